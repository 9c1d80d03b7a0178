/*
 * Runs one shell command line through a pipe and returns what it printed together with its exit
 * status. RunProgram, RunProgramIn and RunProgramPiped differ only in the text they put around the
 * quoted program path and the arguments; RunCommand then reads the pipe to its end before it
 * closes it, since the status comes from closing. How a pipe is opened and closed, a text quoted
 * and a folder entered depends on the shell, so each of these has a Windows and a POSIX form.
 */
#include "tests/batch/program_run.h"

#include <array>
#include <cstdio>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/wait.h>
#endif

#include "imaging/file_stream.h"
#include "platform/file_names.h"

namespace talvik::testing {

namespace {

#if defined(_WIN32)
std::wstring Wide(const std::string& utf8) {
  // UTF-16 never takes more units than UTF-8 takes bytes, so this size is enough; it is cut to the
  // length written below.
  std::wstring wide(utf8.size(), L'\0');
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                                         static_cast<int>(wide.size()));
  wide.resize(static_cast<size_t>(length));
  return wide;
}

// The command goes to cmd.exe in UTF-16, so that no letter is lost to the
// ANSI code page; cmd takes the outer pair of quotes off the line.
std::FILE* OpenPipe(const std::string& command) { return _wpopen(Wide("\"" + command + "\"").c_str(), L"r"); }
int ClosePipe(std::FILE* pipe) { return _pclose(pipe); }
// With its drive, so that it is found from a working folder on another one.
std::string ProgramPath() {
  std::filesystem::path path = std::filesystem::absolute(PathFromUtf8(TALVIK_BATCH_PROGRAM));
  return PathText(path.make_preferred());
}
// Without /d, cd would not change the drive; && keeps the program from running in the wrong
// folder.
std::string InFolder(const std::filesystem::path& folder) { return "cd /d " + ShellQuoted(PathText(folder)) + " && "; }
#else
std::FILE* OpenPipe(const std::string& command) { return popen(command.c_str(), "r"); }
int ClosePipe(std::FILE* pipe) {
  const int status = pclose(pipe);
  // pclose gives a wait status, not an exit code; a shell ended by a signal gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
std::string ProgramPath() { return TALVIK_BATCH_PROGRAM; }
std::string InFolder(const std::filesystem::path& folder) { return "cd " + ShellQuoted(PathText(folder)) + " && "; }
#endif

ProgramResult RunCommand(const std::string& command) {
  ProgramResult result;
  std::FILE* pipe = OpenPipe(command);
  // Status stays -1 and the output empty.
  if (pipe == nullptr) return result;
  std::array<char, 4096> buffer;
  while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) result.output.append(buffer.data(), n);
  result.status = ClosePipe(pipe);
  return result;
}

}  // namespace

#if defined(_WIN32)
std::string ShellQuoted(const std::string& text) { return "\"" + text + "\""; }
#else
std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  // Nothing can be escaped within single quotes, so the quote is closed, \' added and a new one
  // opened: it's becomes 'it'\''s'.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}
#endif

ProgramResult RunProgram(const std::string& arguments) {
  return RunCommand(ShellQuoted(ProgramPath()) + " " + arguments + " 2>&1");
}

ProgramResult RunProgramIn(const std::filesystem::path& folder, const std::string& arguments) {
  return RunCommand(InFolder(folder) + ShellQuoted(ProgramPath()) + " " + arguments + " 2>&1");
}

ProgramResult RunProgramPiped(const std::string& arguments, const std::filesystem::path& input,
                              const std::filesystem::path& output) {
  // The order counts: 2>&1 first points standard error at the pipe, then > moves standard output
  // alone to the file.
  return RunCommand(ShellQuoted(ProgramPath()) + " " + arguments + " < " + ShellQuoted(PathText(input)) + " 2>&1 > " +
                    ShellQuoted(PathText(output)));
}

}  // namespace talvik::testing

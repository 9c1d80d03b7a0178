// Runs the talvik-batch program as a user's shell would, on Linux and under
// wine alike, and answers what it said and its exit status.
#pragma once

#include <filesystem>
#include <string>

namespace talvik::testing {

struct ProgramResult {
  int status = -1;
  std::string output;  // standard output and standard error together
};

// The text quoted for the shell that runs the program (cmd.exe on Windows).
std::string ShellQuoted(const std::string& text);

// "talvik-batch ARGUMENTS", the arguments as the shell takes them.
ProgramResult RunProgram(const std::string& arguments);
// The same, in the working folder given.
ProgramResult RunProgramIn(const std::filesystem::path& folder, const std::string& arguments);
// Standard input from the file, standard output into the other; the output
// holds standard error only.
ProgramResult RunProgramPiped(const std::string& arguments, const std::filesystem::path& input,
                              const std::filesystem::path& output);

}  // namespace talvik::testing

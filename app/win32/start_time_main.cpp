// Measures how long a window program takes from its start to its first
// painted window: the time from creating its process until its message
// queue first waits for input (WaitForInputIdle), by which its window has
// been shown and painted; then closes the window. Prints each run and the
// median: talvik-start-time PROGRAM [RUNS].
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/win32/utf16.h"
#include "platform/command_line.h"

namespace {

struct Search {
  DWORD process;
  HWND window;
};

BOOL CALLBACK FindShownWindow(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<Search*>(lParam);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != search->process || !IsWindowVisible(window)) return TRUE;
  search->window = window;
  return FALSE;
}

// Milliseconds to the first wait for input, or a negative number on failure.
double OneStart(const std::wstring& program) {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  std::wstring commandLine = L"\"" + program + L"\"";
  LARGE_INTEGER frequency, started, idle;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&started);
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return -1;
  const DWORD waited = WaitForInputIdle(process.hProcess, 30000);
  QueryPerformanceCounter(&idle);
  Search search{process.dwProcessId, nullptr};
  EnumWindows(FindShownWindow, reinterpret_cast<LPARAM>(&search));
  if (search.window != nullptr) PostMessageW(search.window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  if (waited != 0 || search.window == nullptr) return -1;
  return static_cast<double>(idle.QuadPart - started.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::vector<std::string> arguments = talvik::CommandLineArguments(argc, argv);
  if (arguments.empty()) {
    std::fprintf(stderr, "usage: talvik-start-time PROGRAM [RUNS]\n");
    return 2;
  }
  const int runs = arguments.size() > 1 ? std::max(1, std::stoi(arguments[1])) : 5;
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const double time = OneStart(talvik::Utf16(arguments[0]));
    if (time < 0) {
      std::fprintf(stderr, "run %d: the program showed no window\n", i + 1);
      return 1;
    }
    std::printf("run %d: %.0f ms to the first painted window\n", i + 1, time);
    times.push_back(time);
  }
  std::sort(times.begin(), times.end());
  std::printf("median of %d runs: %.0f ms\n", runs, times[times.size() / 2]);
  return 0;
}

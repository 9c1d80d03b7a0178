// The program's command-line arguments as UTF-8 text, the form in which the
// program keeps every name.
#pragma once

#include <string>
#include <vector>

namespace talvik {

// The arguments after the program's name. On Windows they are taken from the
// system's UTF-16 command line, since main's arguments there are in the ANSI
// code page and lose every letter it lacks; elsewhere they are argv as given.
std::vector<std::string> CommandLineArguments(int argc, char* argv[]);

}  // namespace talvik

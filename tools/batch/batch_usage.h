// What talvik-batch says about itself: the texts around the option table
// (synopsis, description, inputs, examples, exit status), shared by --help
// and the manual page, and --help itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace talvik {

struct UsageExample {
  std::string_view command;         // with "%/" for the system's separator in paths
  std::string_view windowsCommand;  // where Windows's shell needs another; empty: the same
  std::string_view meaning;
};

// The forms of the command, after "talvik-batch".
std::vector<std::string> SynopsisForms();
// Paragraphs, one a line feed.
std::string DescriptionText();
std::string InputText();
const std::vector<UsageExample>& UsageExamples();
std::string FilesText();
std::string ExitStatusText();

// The text with "%/" written as the separator of this system's paths.
std::string WithNativeSeparators(std::string_view text);

// The command of an example on this system.
std::string ExampleCommand(const UsageExample& example);

// --help: the texts above and every option the build offers, in 80 columns.
std::string BatchUsage();

}  // namespace talvik

// The options of talvik-batch, listed once: the one table that drives the
// parser, the --help text, the manual page, the shell completion and the
// README's table of options, so that the five never disagree. Each entry
// says how the option is spelled, what it takes, which road it belongs to,
// whether it decides what a run makes, how it is explained, and how it
// sets the run's options.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace talvik {

struct BatchOptions;

// Where an option stands in the help and the manual page.
enum class OptionGroup { Input, Output, Size, Format, Run, Feedback, Program };

// What the option's value is, for the completion.
enum class ValueKind {
  None,    // a flag: the option takes no value
  Text,    // anything: nothing to complete
  File,    // a file's name
  Folder,  // a folder's name
  Words,   // one of the option's words (OptionSpec::words)
};

// The road an option belongs to: thumbnail-road options are refused with
// --as-window, which takes the window's choices only.
enum class OptionRoad { Both, Thumbnail };

// How an option counts among the settings a run is fixed to (its journal
// and run record): by its value, by its presence only (--root: the root may
// be mounted elsewhere on each machine), or not at all (where things are,
// how fast to go, what to report).
enum class RunSetting { Value, Presence, Neutral };

struct OptionSpec {
  std::string_view name;       // "--output"
  char shortName = 0;          // 'o'; 0 for none
  std::string_view valueName;  // "TEMPLATE"; empty for a flag
  ValueKind kind = ValueKind::None;
  OptionGroup group = OptionGroup::Run;
  OptionRoad road = OptionRoad::Both;
  RunSetting setting = RunSetting::Value;
  // One line for the README's table.
  std::string_view brief;
  // The explanation, one paragraph a line feed, for --help and the manual
  // page; it may name what this build offers (formats, filters).
  std::string (*help)() = nullptr;
  // The values a Words option takes, for the completion.
  std::vector<std::string> (*words)() = nullptr;
  // Sets the option in the run's options from its value ("" for a flag);
  // raises std::invalid_argument with a one-line reason for a bad value.
  void (*apply)(BatchOptions& options, const std::string& value) = nullptr;
  // Whether this build shows the option (a setting of formats it does not
  // write is still taken, but not offered); null: always.
  bool (*offered)() = nullptr;

  bool TakesValue() const { return kind != ValueKind::None; }
  bool Offered() const { return offered == nullptr || offered(); }
};

// Every option, in the order of the help.
const std::vector<OptionSpec>& BatchOptionTable();

// The entry of "--name" (long names only); null when there is none.
const OptionSpec* FindOption(std::string_view name);

// The heading of a group in the help and the manual page ("Output").
std::string_view GroupHeading(OptionGroup group);

// "-o, --output TEMPLATE" or "--keep-dates".
std::string OptionSpelling(const OptionSpec& option);

}  // namespace talvik

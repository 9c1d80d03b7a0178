/*
 * Walks the arguments once, front to back, and sorts them into options and operands. Splitter goes
 * by the leading dashes, looks the name up in the table and, where the option takes a value, cuts
 * it from the argument or steps on to the next one. Each option is kept with a pointer to its row,
 * so the table must outlive the result. Values are passed on unchecked.
 */
#include "tools/batch/option_parser.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace talvik {

namespace {

// A typed name this close to an option's (letters added, left out or
// changed) is taken for a typing mistake and the option is suggested.
constexpr size_t kMostEditsSuggested = 2;

// The count of letters to add, leave out or change to make one word the other.
size_t EditDistance(std::string_view a, std::string_view b) {
  // Only two rows are kept: previous holds the distances from the letters of a handled so far to
  // every prefix of b. From --sise to --size the answer is 1.
  std::vector<size_t> previous(b.size() + 1);
  std::vector<size_t> current(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t changed = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, changed});
    }
    std::swap(previous, current);
  }
  return previous[b.size()];
}

[[noreturn]] void Unknown(const std::vector<OptionSpec>& table, const std::string& typed) {
  const OptionSpec* closest = nullptr;
  size_t distance = kMostEditsSuggested + 1;
  // A short option gets no suggestion: -t is only 2 edits from --to, so names would match by
  // chance.
  if (typed.size() > 2) {
    for (const OptionSpec& option : table) {
      const size_t d = EditDistance(typed, option.name);
      // The strict comparison leaves a tie with the option that comes first in the table.
      if (d < distance) {
        distance = d;
        closest = &option;
      }
    }
  }
  std::string message = "unknown option " + typed;
  if (closest != nullptr) message += " (did you mean " + std::string(closest->name) + "?)";
  throw std::invalid_argument(message);
}

const OptionSpec* LongOption(const std::vector<OptionSpec>& table, std::string_view name) {
  for (const OptionSpec& option : table)
    if (option.name == name) return &option;
  return nullptr;
}

const OptionSpec* ShortOption(const std::vector<OptionSpec>& table, char name) {
  for (const OptionSpec& option : table)
    if (option.shortName == name) return &option;
  return nullptr;
}

class Splitter {
public:
  Splitter(const std::vector<OptionSpec>& table, const std::vector<std::string>& arguments)
      : table_(table), arguments_(arguments) {}

  SplitArguments Split() {
    // next_ is a member because NextValue moves it past a value taken from the following argument;
    // the loop then goes on after that value.
    for (; next_ < arguments_.size(); ++next_) {
      const std::string& argument = arguments_[next_];
      if (argument == "--") {
        split_.operands.insert(split_.operands.end(), arguments_.begin() + static_cast<std::ptrdiff_t>(next_) + 1,
                               arguments_.end());
        break;
      }
      if (argument.size() > 2 && argument.compare(0, 2, "--") == 0)
        TakeLong(argument);
      else if (argument.size() > 1 && argument[0] == '-')
        TakeShorts(argument);
      else
        split_.operands.push_back(argument);
    }
    return std::move(split_);
  }

private:
  // "--name", "--name value" or "--name=value".
  void TakeLong(const std::string& argument) {
    // The first equals sign ends the name, so a value may hold more of them; without one, substr
    // takes the whole argument.
    const size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    const OptionSpec* option = LongOption(table_, name);
    if (option == nullptr) Unknown(table_, name);
    if (equals != std::string::npos) {
      if (!option->TakesValue()) throw std::invalid_argument(name + " takes no value");
      Give(*option, argument.substr(equals + 1));
    } else {
      Give(*option, option->TakesValue() ? NextValue(name) : std::string());
    }
  }

  // "-n", "-nv", "-j4", "-j 4", "-o name": flags may go together, and the
  // first short option that takes a value takes the rest of the argument,
  // or the next one.
  void TakeShorts(const std::string& argument) {
    // In -nj4, n is a flag and the loop goes on; j takes a value, gets 4, and ends the argument.
    for (size_t i = 1; i < argument.size(); ++i) {
      const OptionSpec* option = ShortOption(table_, argument[i]);
      if (option == nullptr) Unknown(table_, "-" + std::string(1, argument[i]));
      if (!option->TakesValue()) {
        Give(*option, {});
        continue;
      }
      const std::string typed = "-" + std::string(1, argument[i]);
      Give(*option, i + 1 < argument.size() ? argument.substr(i + 1) : NextValue(typed));
      return;
    }
  }

  std::string NextValue(const std::string& typed) {
    if (next_ + 1 >= arguments_.size()) throw std::invalid_argument(typed + " needs a value");
    // The next argument is taken whatever it looks like, which lets --from - name standard input.
    return arguments_[++next_];
  }

  void Give(const OptionSpec& option, std::string value) { split_.options.push_back({&option, std::move(value)}); }

  const std::vector<OptionSpec>& table_;
  const std::vector<std::string>& arguments_;
  size_t next_ = 0;
  SplitArguments split_;
};

}  // namespace

SplitArguments SplitCommandLine(const std::vector<OptionSpec>& table, const std::vector<std::string>& arguments) {
  return Splitter(table, arguments).Split();
}

}  // namespace talvik

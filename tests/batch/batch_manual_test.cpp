// The manual page, the bash completion and the README's table of options
// say what the option table says, as --help does: every option the build
// offers is in each, the page renders without a warning, and the
// completion completes options and their words.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "tests/support/temp_folder.h"
#include "tools/batch/batch_manual.h"
#include "tools/batch/batch_usage.h"
#include "tools/batch/option_table.h"
#include "talvik_version.h"

namespace talvik::testing {
namespace {

// Roff source writes a literal minus as "\-", so "--fit" becomes "\-\-fit" here; the plain name
// would not be found in the page's source.
std::string Escaped(std::string_view name) {
  std::string roff;
  for (const char c : name) roff += c == '-' ? std::string("\\-") : std::string(1, c);
  return roff;
}

// Only standard output comes back, so a command whose messages matter has to add 2>&1 itself, as
// the groff check does.
std::string CommandOutput(const std::string& command) {
  std::string output;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  std::array<char, 4096> buffer;
  while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
  pclose(pipe);
  return output;
}

TEST(BatchManual, HelpPageCompletionAndReadmeNameEveryOption) {
  const std::string help = BatchUsage();
  const std::string page = BatchManualPage(TALVIK_VERSION);
  const std::string completion = BatchBashCompletion();
  const std::string table = BatchOptionsMarkdown();
  for (const OptionSpec& option : BatchOptionTable()) {
    // An option this build leaves out is not looked for in any of the four texts.
    if (!option.Offered()) continue;
    const std::string name(option.name);
    EXPECT_NE(help.find(OptionSpelling(option)), std::string::npos) << name;
    // The closing \fR is part of the search, so that "--output" in bold does not pass for "--out".
    EXPECT_NE(page.find("\\fB" + Escaped(name) + "\\fR"), std::string::npos) << name;
    EXPECT_NE(completion.find(" " + name), std::string::npos) << name;
    EXPECT_NE(table.find("`" + OptionSpelling(option) + "`"), std::string::npos) << name;
  }
  // Searching backwards from position 0 can match only at the very start, so the title line must
  // open the page.
  EXPECT_EQ(page.rfind(".TH TALVIK-BATCH 1 \"\" \"Talvik " TALVIK_VERSION "\"", 0), 0u);

  std::ifstream readme(TALVIK_SOURCE_DIR "/README.md");
  const std::string text(std::istreambuf_iterator<char>(readme), {});
  // The whole table must stand in the README byte for byte; one changed description in the option
  // table fails here until the README is updated too.
  EXPECT_NE(text.find(table), std::string::npos) << "README.md's table of options is not talvik-batch-docs markdown:\n"
                                                 << table;
}

#if !defined(_WIN32)
TEST(BatchManual, ThePageRendersWithoutWarnings) {
  if (std::system("command -v groff >/dev/null 2>&1") != 0) GTEST_SKIP() << "no groff to render the page";
  TempFolder folder;
  const auto page = folder.Write("talvik-batch.1", BatchManualPage(TALVIK_VERSION));
  // With -z groff prints no page and with -ww it gives every warning, so whatever is captured is a
  // complaint.
  const std::string warnings = CommandOutput("groff -man -Tutf8 -ww -z '" + page.string() + "' 2>&1");
  EXPECT_EQ(warnings, "");
  // The -P-cbou flags keep the terminal driver from overstriking bold and underlined letters,
  // which would split "--on-exist WHAT" and defeat the search.
  const std::string text = CommandOutput("groff -man -Tascii -P-cbou '" + page.string() + "' 2>/dev/null");
  EXPECT_NE(text.find("--on-exist WHAT"), std::string::npos) << text.substr(0, 2000);
}

// What bash offers at the end of each command line.
TEST(BatchManual, TheCompletionCompletesOptionsAndTheirWords) {
  if (std::system("command -v bash >/dev/null 2>&1") != 0) GTEST_SKIP() << "no bash";
  TempFolder folder;
  const auto script = folder.Write("talvik-batch", BatchBashCompletion());
  folder.Write("photos/a.png", "x");
  // Sets the variables bash itself would set, with the cursor on the last word, then prints the
  // offers joined by spaces. The words are pasted into shell source, so \"\" stands for an empty
  // word, and echo's newline remains when nothing is offered.
  const auto complete = [&](const std::string& words) {
    return CommandOutput("cd '" + folder.Text() + "' && bash -c '. ./talvik-batch; COMP_WORDS=(talvik-batch " + words +
                         "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _talvik_batch; echo \"${COMPREPLY[*]}\"'");
  };
  EXPECT_EQ(complete("--fi"), "--fit --first-frame --filter\n");
  EXPECT_EQ(complete("--fit \"\""), "inside outside fill cover contain\n");
  EXPECT_EQ(complete("--gravity north"), "north northeast northwest\n");
  // Bash breaks words at "=", so a typed "--fit=o" reaches the completion as these three words.
  EXPECT_EQ(complete("--fit = o"), "outside\n");
  // Here the word being completed is the "=" itself, so the offers must carry it or bash would
  // replace it.
  EXPECT_EQ(complete("--on-exist ="), "=number =overwrite =skip =fail\n");
  EXPECT_EQ(complete("--to p"), "png\n");
  EXPECT_EQ(complete("--out ph"), "photos\n");
  EXPECT_EQ(complete("--width 8"), "\n");
  EXPECT_EQ(complete("photos/"), "photos/a.png\n");
  // Searched for rather than compared whole, so an option added elsewhere does not break this
  // line.
  EXPECT_NE(complete("-").find("-o --on-exist"), std::string::npos);
  (void)script;
}
#endif

}  // namespace
}  // namespace talvik::testing

// Resumable runs: what a journal holds, how a run settles what a stopped one
// left, and that a run given its journal does each source once.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/file_names.h"
#include "platform/locked_append_file.h"
#include "tests/batch/flat_json.h"
#include "tests/support/image_files.h"
#include "tests/support/temp_folder.h"
#include "tools/batch/batch_run.h"
#include "tools/batch/journal.h"
#include "tools/batch/journal_line.h"

namespace talvik::testing {
namespace {

namespace fs = std::filesystem;

std::string Line(const std::string& source, const std::string& result, std::string_view status,
                 const std::string& detail = {}) {
  return FormatJournalLine({source, result, std::string(status), detail});
}

std::vector<JournalLine> JournalLines(const fs::path& journal) {
  std::vector<JournalLine> lines;
  std::istringstream text(ReadFileBytes(journal));
  for (std::string line; std::getline(text, line);)
    if (std::optional<JournalLine> parsed = ParseJournalLine(line)) lines.push_back(*parsed);
  return lines;
}

std::vector<std::string> FileNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(Utf8FromPath(entry.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

// A stopped run leaves, for each source, its last line and the files it had
// made; the next run knows from both which sources are done.
TEST(Journal, ARestartSettlesTheMovesAStoppedRunLeft) {
  TempFolder folder;
  const auto path = [&](const char* name) { return Utf8FromPath(folder.Path() / name); };
  folder.Write("unmoved.tmp", "whole result");
  folder.Write("moved.png", "whole result");
  folder.Write("linked.tmp", "whole result");
  fs::create_hard_link(folder.Path() / "linked.tmp", folder.Path() / "linked.png");
  folder.Write("taken.tmp", "mine");
  folder.Write("taken.png", "someone else's");
  folder.Write("reserved.tmp", "whole result");
  folder.Write("reserved.png", "");
  folder.Write("unfilled.png", "");
  const fs::path journalPath = folder.Write(
      "journal", Line("", "", kJournalRun, "r1") +
                     Line("unmoved", path("unmoved.png"), kJournalMoving, path("unmoved.tmp")) +
                     Line("moved", path("moved.png"), kJournalMoving, path("moved.tmp")) +
                     Line("linked", path("linked.png"), kJournalMoving, path("linked.tmp")) +
                     Line("taken", path("taken.png"), kJournalMoving, path("taken.tmp")) +
                     Line("vanished", path("vanished.png"), kJournalMoving, path("vanished.tmp")) +
                     Line("reserved", path("reserved.png"), kJournalMoving, path("reserved.tmp")) +
                     Line("unfilled", path("unfilled.png"), kJournalMoving, path("unfilled.tmp")) +
                     Line("done", "d.png", kJournalOk) + Line("done", "", kJournalFailed, "later failure") +
                     Line("failed", "", kJournalFailed, "Wrong image format") +
                     Line("moved-then-failed", "x.png", kJournalMoving, path("gone.tmp")) +
                     Line("moved-then-failed", "", kJournalFailed, "Stream write error") + "cut\tshort\to");
  {
    Journal journal(journalPath);
    journal.Begin();
    const struct {
      const char* source;
      const char* result;  // null: not done
    } cases[] = {
        {"unmoved", nullptr},  {"moved", "moved.png"},  {"linked", "linked.png"}, {"taken", nullptr},
        {"vanished", nullptr}, {"done", nullptr},       {"failed", nullptr},      {"moved-then-failed", nullptr},
        {"cut", nullptr},      {"reserved", nullptr},   {"unfilled", nullptr},
    };
    for (const auto& c : cases) {
      const std::optional<std::string> result = journal.DoneResult(c.source);
      if (c.result == nullptr) {
        EXPECT_TRUE(!result || std::string(c.source) == "done") << c.source;
      } else {
        ASSERT_TRUE(result.has_value()) << c.source;
        EXPECT_EQ(*result, path(c.result));
      }
    }
    EXPECT_EQ(*journal.DoneResult("done"), "d.png");  // once done, done for good
    EXPECT_TRUE(journal.IsEarlierRun("r1"));
    EXPECT_FALSE(journal.IsEarlierRun(journal.RunName()));
    // The temporary files and the empty reservations are gone; the results,
    // and what is not the run's, stay.
    EXPECT_EQ(FileNames(folder.Path()), (std::vector<std::string>{"journal", "linked.png", "moved.png", "taken.png"}));
  }
  // What was settled is recorded, after the cut line, so the next run reads the same.
  const std::vector<JournalLine> lines = JournalLines(journalPath);
  std::vector<std::string> settled;
  for (size_t i = 14; i < lines.size(); ++i) settled.push_back(lines[i].source + " " + lines[i].status);
  std::sort(settled.begin(), settled.end());
  EXPECT_EQ(settled, (std::vector<std::string>{" run", "linked ok", "moved ok", "reserved interrupted",
                                               "taken interrupted", "unfilled interrupted", "unmoved interrupted",
                                               "vanished interrupted"}));
  Journal again(journalPath);
  EXPECT_TRUE(again.DoneResult("moved").has_value());
  EXPECT_FALSE(again.DoneResult("unmoved").has_value());
}

// What a run given the journal says before it stops with the exit status.
std::string ErrorsOfARunWith(const fs::path& journal, const fs::path& output, int status) {
  BatchOptions options;
  options.inputs = {"a.png"};
  options.outputFolder = Utf8FromPath(output);
  options.journal = Utf8FromPath(journal);
  std::ostringstream errors;
  EXPECT_EQ(RunBatch(options, errors, nullptr), status);
  return errors.str();
}

TEST(Journal, OneRunAtATime) {
  TempFolder folder;
  const fs::path journalPath = folder.Path() / "journal";
  Journal first(journalPath);
  EXPECT_THROW(Journal{journalPath}, EFileInUse);
  const std::string journal = Utf8FromPath(journalPath);
  EXPECT_EQ(ErrorsOfARunWith(journalPath, folder.Path() / "out", kExitTryAgain),
            journal + ": File \"" + journal + "\" is in use by another process\n");
}

// A journal's lines are bounded: a file of one endless line (/dev/zero) is
// refused at the bound, naming the line, and a line at the bound is read.
TEST(Journal, AnEndlessLineIsRefusedAtTheBound) {
  TempFolder folder;
  const std::string longest(kMaxJournalLineBytes - 1, 'x');
  const fs::path fits = folder.Write("fits", Line("", "", kJournalRun, "r1") + longest + "\n");
  EXPECT_NO_THROW(Journal{fits});
  const fs::path endless = folder.Write("endless", Line("", "", kJournalRun, "r1") + longest + "x");
  std::vector<fs::path> journals = {endless};
  if (fs::exists("/dev/zero")) journals.push_back("/dev/zero");
  for (const fs::path& journal : journals) {
    const std::string name = Utf8FromPath(journal);
    const int line = journal == endless ? 2 : 1;
    EXPECT_EQ(ErrorsOfARunWith(journal, folder.Path() / "out", 1),
              name + ": File \"" + name + "\" is not a journal: line " + std::to_string(line) +
                  " is longer than 1048576 bytes\n");
  }
}

class JournaledRun : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* name : {"a.png", "b.png", "c.bmp"})
      WriteImageFile(sources.Path() / name, name[2] == 'p' ? FileType::Png : FileType::Bmp, 10, 6, PixelFormat::pf24bit);
    options.inputs = {sources.Text(), Utf8FromPath(sources.Path() / "missing.png")};
    options.outputFolder = Utf8FromPath(output.Path());
    options.journal = Utf8FromPath(output.Path() / "journal");
    options.jsonReport = true;
    options.jobs = 2;
  }

  // The status of each source in the report.
  std::map<std::string, std::string> Run() {
    std::ostringstream errors, report;
    RunBatch(options, errors, nullptr, &report);
    std::map<std::string, std::string> statuses;
    std::istringstream lines(report.str());
    for (std::string line; std::getline(lines, line);) {
      auto fields = ParseFlatJson(line).value();
      statuses[Utf8FromPath(PathFromUtf8(fields["source"]).filename())] = fields["status"];
    }
    return statuses;
  }

  TempFolder sources;
  TempFolder output;
  BatchOptions options;
};

// A second run does only what the first did not: the failed source again.
TEST_F(JournaledRun, ASecondRunSkipsWhatIsDone) {
  EXPECT_EQ(Run(), (std::map<std::string, std::string>{
                       {"a.png", "ok"}, {"b.png", "ok"}, {"c.bmp", "ok"}, {"missing.png", "failed"}}));
  const std::vector<std::string> written = FileNames(output.Path());
  EXPECT_EQ(written, (std::vector<std::string>{"a.png", "b.png", "c.bmp", "journal"}));
  EXPECT_EQ(Run(), (std::map<std::string, std::string>{
                       {"a.png", "skipped"}, {"b.png", "skipped"}, {"c.bmp", "skipped"}, {"missing.png", "failed"}}));
  EXPECT_EQ(FileNames(output.Path()), written);
}

// Temporary files of the journal's earlier runs are removed where this run
// writes; those of other runs (another journal's, or none) are left alone.
TEST_F(JournaledRun, TemporaryFilesOfEarlierRunsAreRemoved) {
  const std::string earlier = "00000000000000aa";
  const std::string other = "00000000000000bb";
  output.Write("journal", Line("", "", kJournalRun, earlier));
  output.Write(".talvik-tmp-" + earlier + "-3.png", "half");
  output.Write(".talvik-tmp-" + other + "-3.png", "someone else's");
  Run();
  EXPECT_EQ(FileNames(output.Path()), (std::vector<std::string>{".talvik-tmp-" + other + "-3.png", "a.png", "b.png",
                                                                "c.bmp", "journal"}));
}

}  // namespace
}  // namespace talvik::testing

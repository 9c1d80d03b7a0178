// One report of a whole run from its shards' journals, and the compact
// store of the sources a journal has done.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <unordered_map>

#include "platform/file_names.h"
#include "platform/file_search.h"
#include "tests/batch/flat_json.h"
#include "tests/support/image_files.h"
#include "tests/support/temp_folder.h"
#include "tools/batch/batch_run.h"
#include "tools/batch/done_sources.h"
#include "tools/batch/journal_line.h"
#include "tools/batch/json_report.h"
#include "tools/batch/run_summary.h"

namespace talvik::testing {
namespace {

namespace fs = std::filesystem;

// The detail comes before the result here, but after the status in the journal line's own fields:
// source, result, status, detail.
std::string Line(const std::string& source, std::string_view status, const std::string& detail = {},
                 const std::string& result = {}) {
  return FormatJournalLine({source, result, std::string(status), detail});
}

// A run opens with two lines that have no source: its mark and its settings, such as "shard 0/3
// --size 8". The summary takes the shard and the options from the second, so journals given
// different options here belong to different runs.
std::string RunStart(const std::string& shard, const std::string& options = "--size 8") {
  return Line("", kJournalRun, "0123456789abcdef") + Line("", kJournalSettings, "shard " + shard + " " + options);
}

// A journal whose last RunStart has no such line after it counts as a shard not done.
std::string RunEnd(size_t ok, size_t failed, size_t skipped) {
  return Line("", kJournalEnd, "ok " + std::to_string(ok) + " failed " + std::to_string(failed) + " skipped " +
                                   std::to_string(skipped));
}

struct Summarized {
  int status;
  std::string text;
  std::string json;
};

// Runs the summary twice over the same journals, as text and as JSON, and expects the same exit
// status from both. The error output of both calls is appended to the text, so a test can look for
// problems and report lines in one string.
Summarized Summarize(const std::vector<fs::path>& journals) {
  std::vector<std::string> names;
  for (const fs::path& journal : journals) names.push_back(Utf8FromPath(journal));
  std::ostringstream text, json, errors;
  const int status = RunSummaryCommand(names, false, text, errors);
  EXPECT_EQ(RunSummaryCommand(names, true, json, errors), status);
  return {status, text.str() + errors.str(), json.str()};
}

// A failure holds until the source is done, or until a run that went
// through its sources does not repeat it; a stopped run's end is missing.
TEST(RunSummary, FailuresOnceWithTheirLastMessageAndTheShardsNotDone) {
  TempFolder folder;
  // Two runs of one shard. bad.png fails in both and is reported once, with the second message.
  // gone.png fails only in the first; the second run reaches its end without naming it, so that
  // failure is dropped. fixed.png is done later, which ends its failure. One failure is left of
  // the three.
  const fs::path shard0 = folder.Write(
      "s0", RunStart("0/3") + Line("a.png", kJournalOk, {}, "out/a.png") + Line("bad.png", kJournalFailed, "JPEG error") +
                Line("gone.png", kJournalFailed, "Unable to open file") + Line("fixed.png", kJournalFailed, "x") +
                RunEnd(1, 3, 0) + Line("fixed.png", kJournalOk, {}, "out/fixed.png") + RunStart("0/3") +
                Line("bad.png", kJournalFailed, "Wrong image format") + Line("fixed.png", kJournalOk, {}, "o") +
                RunEnd(1, 1, 1));
  // No RunEnd follows, so this shard is not done, whatever its lines say. The damaged lines at the
  // end must not stop the summary or become a problem in its report.
  const fs::path shard2 =
      folder.Write("s2", RunStart("2/3") + Line("c.png", kJournalOk, {}, "out/c.png") +
                             Line("d.png", kJournalMoving, "out/.talvik-tmp-1-0.png", "out/d.png") +
                             Line(std::string(3 << 20, 'x'), kJournalOk) + "cut\tsho");  // damage: too long, cut
  // The journals are given with shard 2 first; the report still lists shard 0 before it, and the
  // shard that has no journal after both.
  const Summarized summary = Summarize({shard2, shard0});
  EXPECT_EQ(summary.status, kExitShardsNotDone);
  EXPECT_EQ(summary.text, "Run of 3 shards (--size 8): 4 done, 1 failed; 1 of 3 shards done\n"
                          "Shard 0/3 (" + Utf8FromPath(shard0) + "): done, last run 1 ok, 1 failed, 1 skipped\n"
                          "Shard 2/3 (" + Utf8FromPath(shard2) + "): not done\n"
                          "Shard 1/3: no journal\n"
                          "Failed: bad.png: Wrong image format\n");
  // The fields' order is part of the check, since the text must start at position 0. Only shard 1
  // is in missingShards: shard 2 has a journal, though an unfinished one.
  const std::string& json = summary.json;
  EXPECT_EQ(json.find("{\"complete\":false,\"shards\":3,\"options\":\"--size 8\",\"ok\":4,\"failed\":1,"), 0u) << json;
  EXPECT_NE(json.find("\"missingShards\":[1],\"problems\":[],\"failures\":[{\"source\":\"bad.png\",\"message\":"
                      "\"Wrong image format\",\"journal\":" + JsonString(Utf8FromPath(shard0)) + "}]}\n"),
            std::string::npos) << json;
}

TEST(RunSummary, TheExitStatusSaysWhetherTheRunIsOver) {
  TempFolder folder;
  const fs::path good0 = folder.Write("g0", RunStart("0/2") + Line("a", kJournalOk, {}, "r") + RunEnd(1, 0, 0));
  const fs::path good1 = folder.Write("g1", RunStart("1/2") + RunEnd(0, 0, 0));
  const fs::path failed1 = folder.Write("f1", RunStart("1/2") + Line("b", kJournalFailed, "m") + RunEnd(0, 1, 0));
  const fs::path other = folder.Write("o1", RunStart("1/2", "--size 9") + RunEnd(0, 0, 0));
  // The first run ended, but the second start has no end after it, and the latest run decides.
  const fs::path restarted = folder.Write("r1", RunStart("1/2") + RunEnd(0, 0, 0) + RunStart("1/2"));
  // 0 means that both shards are done without a failure, 1 that they are done but a source failed.
  // kExitShardsNotDone stands for a shard without a journal or without the end of its last run. 2
  // is for journals that do not add up to one run: other options, the same shard twice, or a file
  // that does not exist.
  const struct {
    std::vector<fs::path> journals;
    int status;
  } cases[] = {
      {{good0, good1}, 0},      {{good0, failed1}, 1}, {{good0}, kExitShardsNotDone},
      {{good0, restarted}, kExitShardsNotDone},        {{good0, other}, 2},
      {{good0, good0}, 2},      {{good0, folder.Path() / "missing"}, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(Summarize(c.journals).status, c.status) << Summarize(c.journals).text;
  EXPECT_NE(Summarize({good0, other}).text.find("Problem: Journal \"" + Utf8FromPath(other) +
                                                "\" records shard 1/2 --size 9, another run than \"" +
                                                Utf8FromPath(good0) + "\" (shard 0/2 --size 8)\n"),
            std::string::npos);
}

// What real runs write: the done record of each shard, and settings that
// the summary reads back.
TEST(RunSummary, OfTheJournalsRealShardsWrite) {
  TempFolder sources, out;
  for (int i = 0; i < 6; ++i)
    WriteImageFile(sources.Path() / ("p" + std::to_string(i) + ".png"), FileType::Png, 9 + i, 7, PixelFormat::pf24bit);
  // The PNG signature alone makes it a picture to look at, so it is taken as a source and then
  // fails when it is read.
  sources.Write("broken.png", "\x89PNG\r\n\x1a\n broken");
  std::vector<fs::path> journals;
  for (int k = 0; k < 2; ++k) {
    journals.push_back(out.Path() / ("shard-" + std::to_string(k)));
    // Both shards share the sources, the size and the output folder; only the shard and the
    // journal differ. The settings they record must therefore agree, or the summary would answer
    // 2.
    const BatchOptions options =
        ParseBatchOptions({"--size", "5", "--shard", std::to_string(k) + "/2", "--journal", Utf8FromPath(journals.back()),
                           "--out", Utf8FromPath(out.Path() / "thumbs"), sources.Text()},
                          1);
    std::ostringstream errors;
    RunBatch(options, errors, nullptr);
    RunBatch(options, errors, nullptr);  // resubmitted: all skipped but the broken file
  }
  // Seven sources went through two runs each, yet the report counts each once: 6 done and 1
  // failed. The test does not depend on which shard got the broken file.
  const Summarized summary = Summarize(journals);
  EXPECT_EQ(summary.status, 1) << summary.text;
  EXPECT_EQ(summary.text.substr(0, summary.text.find('\n')), "Run of 2 shards (--size 5): 6 done, 1 failed; complete");
  EXPECT_NE(summary.text.find("Failed: " + FolderPrefix(sources.Text()) + "broken.png: "), std::string::npos)
      << summary.text;
  // Four lines: the run, its two shards and the one failure. A failure repeated by the second run
  // would make a fifth.
  EXPECT_EQ(std::count(summary.text.begin(), summary.text.end(), '\n'), 4) << summary.text;
}

// Adds the same pairs to DoneSources and to a plain map, then compares every answer. The results
// are made to share much, little or nothing with their sources, so that a compact store has to
// give each back byte for byte.
TEST(DoneSources, FindsWhatWasAddedAsAMapWould) {
  DoneSources done;
  std::unordered_map<std::string, std::string> reference;
  // The fixed seed gives the same names in each run, so a failure can be repeated.
  std::mt19937 random(7);
  const auto word = [&](size_t length) {
    std::string text;
    for (size_t i = 0; i < length; ++i) text += static_cast<char>('a' + random() % 26);
    return text;
  };
  for (int i = 0; i < 30000; ++i) {
    // One to three letters make few enough folders that many names share one. The number i keeps
    // each name unique, so each Add must return true.
    const std::string folder = "photos/" + word(1 + random() % 3);
    const std::string name = folder + "/IMG_" + std::to_string(i) + ".jpg";
    std::string result;
    // For photos/ab/IMG_5.jpg, case 5 gives /archive/thumbs/photos/ab/IMG_50.jpg: nearly the
    // source's name, but with a digit put in before the extension. In case 3 the result is empty,
    // which Find must still tell apart from a source that was not added.
    switch (i % 6) {
      case 0: result = "/archive/thumbs/" + name; break;                           // the tree kept
      case 1: result = "/thumbs/IMG_" + std::to_string(i) + ".jpg"; break;         // flat
      case 2: result = word(random() % 40); break;                                 // nothing in common
      case 3: result = ""; break;
      case 4: result = "/archive/thumbs/" + name.substr(0, name.size() - 3) + "png"; break;  // another type
      case 5: result = "/archive/thumbs/" + folder + "/IMG_" + std::to_string(i) + "0.jpg"; break;  // numbered
    }
    EXPECT_TRUE(done.Add(name, result));
    reference.emplace(name, result);
  }
  // A source of 3 MiB and an empty one are the extremes of length; both must be kept like the
  // others.
  const std::string huge(3 << 20, 'h');
  EXPECT_TRUE(done.Add(huge, "r"));
  reference.emplace(huge, "r");
  EXPECT_TRUE(done.Add("", "empty"));
  reference.emplace("", "empty");
  // A source added again is refused and keeps its first result: the count and the comparison below
  // would show a change.
  EXPECT_FALSE(done.Add(reference.begin()->first, "again"));
  EXPECT_EQ(done.Count(), reference.size());
  for (const auto& [source, result] : reference) {
    const std::optional<std::string> found = done.Find(source);
    // ASSERT, as the next line reads the value. The message is cut to 40 letters because one
    // source is 3 MiB long.
    ASSERT_TRUE(found.has_value()) << source.substr(0, 40);
    EXPECT_EQ(*found, result);
  }
  // Parts of names must not match: a folder alone, a file name without its folder, a path one
  // letter short.
  for (const char* absent : {"photos/a", "IMG_1.jpg", "photos/a/IMG_1.jp", "x"}) EXPECT_FALSE(done.Contains(absent));
  done.Clear();
  EXPECT_EQ(done.Count(), 0u);
  // The empty source was added above, so it must be gone too.
  EXPECT_FALSE(done.Contains(""));
}

}  // namespace
}  // namespace talvik::testing

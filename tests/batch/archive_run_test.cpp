// Runs over an archive: sources named below a root, whatever the spelling
// of their paths; the settings a run is fixed to; the sources of one shard.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/file_names.h"
#include "tests/batch/flat_json.h"
#include "tests/support/image_files.h"
#include "tests/support/temp_folder.h"
#include "tools/batch/batch_run.h"
#include "tools/batch/byte_shares.h"
#include "tools/batch/journal_line.h"
#include "tools/batch/run_settings.h"
#include "tools/batch/shard.h"
#include "tools/batch/shard_listing.h"

namespace talvik::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> TreeNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : TreeContents(folder)) names.push_back(name);
  return names;
}

class Archive : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* name : {"2019/cover.png", "2019/trip/cover.png", "2020/cover.png", "2020/b.bmp", "top.png"}) {
      fs::create_directories((root.Path() / name).parent_path());
      WriteImageFile(root.Path() / name, name[std::string(name).size() - 1] == 'p' ? FileType::Bmp : FileType::Png,
                     10 + static_cast<int>(std::string(name).size()), 8, PixelFormat::pf24bit);
    }
    out = work.Path() / "out";
  }

  // Runs talvik-batch with the arguments (and --out); answers the exit
  // status, the report's statuses by source and the error text.
  struct Outcome {
    int status;
    std::map<std::string, std::string> statuses;
    std::string errors;
  };
  Outcome Run(std::vector<std::string> arguments) {
    arguments.insert(arguments.end(), {"--out", Utf8FromPath(out), "--report", "json"});
    const BatchOptions options = ParseBatchOptions(arguments, 2);
    std::ostringstream errors, report;
    Outcome outcome{RunBatch(options, errors, nullptr, &report), {}, errors.str()};
    std::istringstream lines(report.str());
    for (std::string line; std::getline(lines, line);) {
      auto fields = ParseFlatJson(line).value();
      outcome.statuses[fields["source"]] = fields["status"];
    }
    return outcome;
  }

  fs::path List(const std::string& name, const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& entry : entries) text += entry + "\n";
    return work.Write(name, text);
  }

  TempFolder root;
  TempFolder work;
  fs::path out;
};

// Every spelling of a source inside the root gives it one name, and its
// result keeps its folder under --out, so sources of one base name in
// different folders never meet.
TEST_F(Archive, SourcesAreNamedByTheirPathBelowTheRootAndKeepTheirTree) {
  const std::string elsewhere = work.Text() + "/x.png";
  const fs::path list = List("list", {"2019/cover.png", "./2019/trip/../trip/cover.png", root.Text() + "//2020/cover.png",
                                      root.Text() + "/./top.png", elsewhere, "../x.png"});
  const Outcome first = Run({"--root", root.Text(), "--from", Utf8FromPath(list), "--journal", work.Text() + "/j",
                             "--size", "50%", "--recursive", "2020/b.bmp"});
  EXPECT_EQ(first.status, 1);
  EXPECT_EQ(first.statuses, (std::map<std::string, std::string>{{"2019/cover.png", "ok"},
                                                                 {"2019/trip/cover.png", "ok"},
                                                                 {"2020/cover.png", "ok"},
                                                                 {"2020/b.bmp", "ok"},
                                                                 {"top.png", "ok"},
                                                                 {elsewhere, "failed"},
                                                                 {"../x.png", "failed"}}));
  const std::string outside = ": Outside the root folder \"" + root.Text() + "\"\n";
  EXPECT_NE(first.errors.find(elsewhere + outside), std::string::npos) << first.errors;
  EXPECT_NE(first.errors.find("../x.png" + outside), std::string::npos) << first.errors;
  EXPECT_EQ(TreeNames(out), (std::vector<std::string>{"2019/cover.png", "2019/trip/cover.png", "2020/b.bmp",
                                                      "2020/cover.png", "top.png"}));

  // The root by another path (a link to it, where links are made freely),
  // its folders walked: the same names, so the journal knows them all as done.
#if defined(_WIN32)
  const std::string mounted = root.Text() + "/2019/..";
#else
  fs::create_directory_symlink(root.Path(), work.Path() / "mounted");
  const std::string mounted = Utf8FromPath(work.Path() / "mounted");
#endif
  const Outcome again = Run({"--root", mounted, "--recursive", "--journal",
                             work.Text() + "/j", "--size", "50%", root.Text() + "/2019", "2020", "."});
  EXPECT_EQ(again.status, 0) << again.errors;
  ASSERT_EQ(again.statuses.size(), 5u);
  for (const auto& [source, status] : again.statuses) EXPECT_EQ(status, "skipped") << source;
  EXPECT_EQ(TreeNames(out).size(), 5u);
}

TEST_F(Archive, AShardListsTheSourcesItsHashOfTheirNamesGivesIt) {
  const fs::path list = List("list", {root.Text()});
  std::vector<std::string> all;
  for (uint64_t k = 0; k < 3; ++k) {
    BatchOptions options = ParseBatchOptions({"--root", root.Text(), "--recursive", "--from", Utf8FromPath(list),
                                              "--list-shard", std::to_string(k) + "/3"},
                                             1);
    std::ostringstream listed, errors;
    EXPECT_EQ(ListShard(options, listed, errors), 0);
    std::istringstream lines(listed.str());
    for (std::string name; std::getline(lines, name);) {
      EXPECT_TRUE(InShard(name, {k, 3})) << name;
      all.push_back(name);
    }
  }
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, TreeNames(root.Path()));
}

// A process given another shard count or other options than its run's is
// refused before it records anything; one that differs only in where
// things are, how fast it goes and what it reports joins the run.
TEST_F(Archive, ARunIsFixedToItsShardCountAndOptions) {
  const std::string journal = work.Text() + "/shard-1.journal";
  const std::vector<std::string> run = {"--root", root.Text(), "--recursive", "--size", "800x600>", "--journal",
                                        journal, root.Text()};
  const auto with = [&](std::vector<std::string> more) {
    more.insert(more.end(), run.begin(), run.end());
    return more;
  };
  ASSERT_EQ(Run(with({"--shard", "1/2"})).status, 0);
  const std::string journalBefore = ReadFileBytes(journal);
  const std::string recordBefore = ReadFileBytes(out / ".talvik-run");
  EXPECT_EQ(recordBefore, "\t\tsettings\t2 shards --recursive --root --size '800x600>'\n");
  const auto refused = [&](std::vector<std::string> arguments, const std::string& message) {
    const Outcome outcome = Run(arguments);
    EXPECT_EQ(outcome.status, kExitUsage);
    EXPECT_EQ(outcome.errors, "talvik-batch: " + message + "\n");
    EXPECT_EQ(ReadFileBytes(journal), journalBefore);
    EXPECT_EQ(ReadFileBytes(out / ".talvik-run"), recordBefore);
  };
  refused(with({"--shard", "1/4"}), "Journal \"" + journal +
                                        "\" records shard 1/2 --recursive --root --size '800x600>'; this run gives "
                                        "shard 1/4 --recursive --root --size '800x600>'. Give the journal's shard "
                                        "and options, or --new-run to start it afresh");
  refused(with({"--shard", "1/2", "--to", "png"}),
          "Journal \"" + journal + "\" records shard 1/2 --recursive --root --size '800x600>'; this run gives "
          "shard 1/2 --recursive --root --size '800x600>' --to png. Give the journal's shard and options, or "
          "--new-run to start it afresh");
  // A new shard's journal still meets the run record beside the results.
  refused({"--shard", "5/8", "--size", "800x600>", "--root", root.Text(), "--recursive", "--journal",
           work.Text() + "/shard-5.journal", root.Text()},
          "The run in \"" + Utf8FromPath(out) + "\" has 2 shards --recursive --root --size '800x600>'; this "
          "process gives 8 shards --recursive --root --size '800x600>'. Give the run's shard count and options, or "
          "--new-run to start a new run there");
  EXPECT_FALSE(fs::exists(work.Path() / "shard-5.journal") && !ReadFileBytes(work.Path() / "shard-5.journal").empty());

  // Resubmitted as it was, with other jobs and paths spelled otherwise, it redoes nothing.
  const auto resultsBefore = TreeContents(out);
  const Outcome resubmitted = Run(with({"--jobs", "1", "--shard", "1/2", "--root", root.Text() + "/"}));
  EXPECT_EQ(resubmitted.status, 0) << resubmitted.errors;
  for (const auto& [source, status] : resubmitted.statuses) EXPECT_EQ(status, "skipped") << source;
  EXPECT_EQ(TreeContents(out), resultsBefore);

  // Told to start afresh, it does its sources again, beside the earlier results.
  const Outcome afresh = Run(with({"--shard", "1/2", "--to", "png", "--new-run"}));
  EXPECT_EQ(afresh.status, 0) << afresh.errors;
  EXPECT_FALSE(afresh.statuses.empty());
  for (const auto& [source, status] : afresh.statuses) EXPECT_EQ(status, "ok") << source;
  EXPECT_EQ(ReadFileBytes(out / ".talvik-run"), "\t\tsettings\t2 shards --recursive --root --size '800x600>' --to png\n");
  EXPECT_EQ(TreeContents(out).size(), resultsBefore.size() + afresh.statuses.size());
  // A task started again with the same words goes on from there.
  const Outcome requeued = Run(with({"--shard", "1/2", "--to", "png", "--new-run"}));
  for (const auto& [source, status] : requeued.statuses) EXPECT_EQ(status, "skipped") << source;
}

// Each entry of a sized list goes to the lightest shard so far, the lowest
// index among equals: the same split in every process that reads the list.
TEST(ByteShares, TheLightestShardTakesTheNextEntry) {
  ByteShares shares(3);
  std::vector<uint64_t> shards;
  for (const uint64_t bytes : {10, 1, 1, 1, 7, 3, 0, 0}) shards.push_back(shares.Take(bytes));
  // loads after each: 10,0,0  10,1,0  10,1,1  10,2,1  10,2,8  10,5,8  10,5,8  10,5,8
  EXPECT_EQ(shards, (std::vector<uint64_t>{0, 1, 2, 1, 2, 1, 1, 1}));
  const struct {
    std::string entry;
    std::optional<uint64_t> bytes;
    std::string path;
  } cases[] = {
      {"123 a b.jpg", 123, "a b.jpg"}, {"0 x", 0, "x"},     {"18446744073709551615 x", std::nullopt, ""},
      {"x a.jpg", std::nullopt, ""},   {"12", std::nullopt, ""}, {"12 ", std::nullopt, ""},
      {" 12 a", std::nullopt, ""},     {"1 2 3", 1, "2 3"},
  };
  for (const auto& c : cases) {
    const std::optional<SizedEntry> sized = SplitSizedEntry(c.entry);
    EXPECT_EQ(sized.has_value(), c.bytes.has_value()) << c.entry;
    if (sized && c.bytes) {
      EXPECT_EQ(sized->bytes, *c.bytes);
      EXPECT_EQ(sized->path, c.path);
    }
  }
}

// Shards of a sized list hold each entry once, split by bytes; a listed
// folder still shares its files out by their names.
TEST_F(Archive, ASizedListSharesItsEntriesOutByBytes) {
  std::vector<std::string> entries;
  const uint64_t sizes[] = {900, 100, 100, 100, 100, 100, 100, 100, 100, 100, 5, 5};
  for (size_t i = 0; i < std::size(sizes); ++i) entries.push_back(std::to_string(sizes[i]) + " f" + std::to_string(i) + ".png");
  entries.push_back("4096 2019");
  const fs::path list = List("sized", entries);
  std::map<std::string, uint64_t> shardOf;
  std::vector<uint64_t> bytes(2, 0);
  for (uint64_t k = 0; k < 2; ++k) {
    const BatchOptions options = ParseBatchOptions(
        {"--root", root.Text(), "--recursive", "--sized", "--from", Utf8FromPath(list), "--list-shard", std::to_string(k) + "/2"}, 1);
    std::ostringstream listed, errors;
    EXPECT_EQ(ListShard(options, listed, errors), 0) << errors.str();
    std::istringstream lines(listed.str());
    for (std::string name; std::getline(lines, name);) {
      EXPECT_TRUE(shardOf.emplace(name, k).second) << name;
      if (name[0] == 'f') bytes[k] += sizes[std::stoul(name.substr(1))];
      else EXPECT_TRUE(InShard(name, {k, 2})) << name;
    }
  }
  EXPECT_EQ(shardOf.size(), std::size(sizes) + 2);  // the folder's two pictures
  EXPECT_EQ(bytes, (std::vector<uint64_t>{900 + 5, 900 + 5}));
  // An entry without its size is refused; --sized needs a list.
  const fs::path unsized = List("unsized", {"f1.png"});
  std::ostringstream listed, errors;
  EXPECT_EQ(ListShard(ParseBatchOptions({"--sized", "--from", Utf8FromPath(unsized), "--list-shard", "0/2"}, 1), listed,
                      errors),
            1);
  EXPECT_EQ(errors.str(), "f1.png: Not an entry of a sized list (SIZE PATH)\n");
  EXPECT_THROW(ParseBatchOptions({"--sized", "--out", "o", "a.png"}, 1), std::invalid_argument);
}

TEST(RunSettings, OptionsThatDecideResultsInOneOrder) {
  const auto noted = [](const std::vector<std::string>& arguments) {
    return ParseBatchOptions(arguments, 1).runOptions;
  };
  EXPECT_EQ(noted({"--to", "png", "--size", "50%", "--jobs", "3", "--out", "o", "--journal", "j", "--report", "json",
                   "--from", "l", "--null", "--shard", "0/2", "--new-run", "a.png"}),
            "--size 50% --to png");
  EXPECT_EQ(noted({"--size", "50%", "--to", "png", "--out", "elsewhere", "b.png"}), "--size 50% --to png");
  EXPECT_EQ(noted({"--root", "/mnt/archive", "--name", "my trip", "--size", "8x8^", "--strip", "--out", "o", "a"}),
            "--name 'my trip' --root --size '8x8^' --strip");
  EXPECT_EQ(noted({"--name", "it's", "--out", "o", "a"}), "--name 'it'\\''s'");
  EXPECT_EQ(noted({"--out", "o", "a"}), "");
}

}  // namespace
}  // namespace talvik::testing

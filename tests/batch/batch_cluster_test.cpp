// talvik-batch as a cluster's job runner starts it: shards run as separate
// processes into one folder, a run killed part-way and started again with
// its journal, and a list of a million paths (POSIX systems only).
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/file_names.h"
#include "tests/batch/child_program.h"
#include "tests/support/image_files.h"
#include "tests/support/temp_folder.h"
#include "tools/batch/journal_line.h"

namespace talvik::testing {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> FolderFiles(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) files[Utf8FromPath(entry.path().filename())] = ReadFileBytes(entry.path());
  return files;
}

size_t JournalCount(const fs::path& journal, std::string_view status) {
  std::ifstream file(journal, std::ios::binary);
  size_t count = 0;
  for (std::string line; std::getline(file, line);) {
    const std::optional<JournalLine> parsed = ParseJournalLine(line);
    if (parsed && parsed->status == status) ++count;
  }
  return count;
}

// Pictures of different sizes with distinct names, so that results are
// named alike by any run that makes them.
class Corpus : public ::testing::Test {
protected:
  void MakeCorpus(int count, int side) {
    for (int i = 0; i < count; ++i) {
      const FileType type = i % 3 == 0 ? FileType::Bmp : FileType::Png;
      WriteImageFile(sources.Path() / ("p" + std::to_string(i) + "." + ExtensionForType(type)), type, side + i,
                     side * 2 / 3 + i, PixelFormat::pf24bit);
    }
  }

  // One unsharded run with one job: the results every other way must give.
  std::map<std::string, std::string> Reference(const std::vector<std::string>& options) {
    std::vector<std::string> arguments = options;
    arguments.insert(arguments.end(), {"--jobs", "1", "--out", Utf8FromPath(work.Path() / "reference"), sources.Text()});
    ChildProgram run(arguments, work.Path() / "reference.log");
    run.CloseInput();
    EXPECT_EQ(run.Wait().exitStatus, 0) << ReadFileBytes(work.Path() / "reference.log");
    return FolderFiles(work.Path() / "reference");
  }

  TempFolder sources;
  TempFolder work;
};

TEST_F(Corpus, FourShardsInParallelGiveTheResultsOfOneRunEachOnce) {
  MakeCorpus(24, 40);
  const std::vector<std::string> common = {"--size", "20x20", "--to", "png"};
  const auto reference = Reference(common);
  ASSERT_EQ(reference.size(), 24u);
  const fs::path out = work.Path() / "sharded";
  std::vector<std::unique_ptr<ChildProgram>> shards;
  for (int k = 0; k < 4; ++k) {
    std::vector<std::string> arguments = common;
    arguments.insert(arguments.end(), {"--shard", std::to_string(k) + "/4", "--jobs", "2", "--out", Utf8FromPath(out),
                                       "--journal", Utf8FromPath(work.Path() / ("shard" + std::to_string(k))),
                                       sources.Text()});
    shards.push_back(std::make_unique<ChildProgram>(arguments, work.Path() / "shards.log"));
    shards.back()->CloseInput();
  }
  size_t journaled = 0;
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(shards[static_cast<size_t>(k)]->Wait().exitStatus, 0) << ReadFileBytes(work.Path() / "shards.log");
    const size_t done = JournalCount(work.Path() / ("shard" + std::to_string(k)), kJournalOk);
    EXPECT_GT(done, 0u) << "shard " << k << " did nothing";
    journaled += done;
  }
  EXPECT_EQ(journaled, reference.size());
  // Beside the results, the run's record of its shard count and options.
  std::map<std::string, std::string> written = FolderFiles(out);
  EXPECT_EQ(written[".talvik-run"], "\t\tsettings\t4 shards --size 20x20 --to png\n");
  written.erase(".talvik-run");
  EXPECT_EQ(written, reference);
}

// The run reads its list from a pipe the test holds open, so it cannot end
// before it is killed; it is killed as soon as its journal shows results,
// while it is busy with the others.
TEST_F(Corpus, AKilledRunStartedAgainWithItsJournalWritesEachResultOnce) {
  MakeCorpus(40, 300);
  const std::vector<std::string> common = {"--size", "150x150", "--filter", "lanczos3"};
  const auto reference = Reference(common);
  std::string list;
  for (const auto& entry : fs::directory_iterator(sources.Path())) list += Utf8FromPath(entry.path()) + "\n";
  const fs::path out = work.Path() / "resumed";
  const fs::path journal = work.Path() / "journal";
  std::vector<std::string> arguments = common;
  arguments.insert(arguments.end(), {"--jobs", "2", "--out", Utf8FromPath(out), "--journal", Utf8FromPath(journal),
                                     "--from", "-"});
  {
    ChildProgram run(arguments, work.Path() / "killed.log");
    run.Send(list);
    constexpr auto kPatience = std::chrono::minutes(2);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (JournalCount(journal, kJournalOk) < 3 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    run.Kill();
    EXPECT_EQ(run.Wait().signal, SIGKILL);
  }
  const size_t doneBeforeKill = JournalCount(journal, kJournalOk);
  ASSERT_GE(doneBeforeKill, 3u);
  ASSERT_LT(doneBeforeKill, reference.size()) << "the run ended before it was killed";

  const fs::path listFile = work.Write("list", list);
  arguments.back() = Utf8FromPath(listFile);
  ChildProgram restart(arguments, work.Path() / "restart.log");
  restart.CloseInput();
  EXPECT_EQ(restart.Wait().exitStatus, 0) << ReadFileBytes(work.Path() / "restart.log");
  // Each source's result once, whole, and nothing else: no temporary file.
  EXPECT_EQ(FolderFiles(out), reference);
}

// A list of a million paths, of which a few exist, costs what a list of a
// thousand costs: the peak memory of the two runs differs by less than a
// few MiB (the million paths alone hold 50 MiB). The list comes down a pipe
// with the existing files last; once their results are written every path
// has been through the run, and the peak is read while the run waits for
// the end of its list.
TEST_F(Corpus, AMillionLineListIsReadInAFewMebibytes) {
  MakeCorpus(3, 20);
  std::string existing;
  for (const auto& entry : fs::directory_iterator(sources.Path())) existing += Utf8FromPath(entry.path()) + "\n";
  const auto peakKiB = [&](size_t missing) {
    const fs::path out = work.Path() / ("out" + std::to_string(missing));
    // The memory checker's quarantine of freed memory is not the run's.
    ChildProgram run({"--from", "-", "--jobs", "2", "--out", Utf8FromPath(out)}, "/dev/null",
                     {"ASAN_OPTIONS=quarantine_size_mb=0:detect_leaks=0"});
    constexpr size_t kLinesPerSend = 10'000;
    std::string lines;
    for (size_t i = 0; i < missing; ++i) {
      lines += "/nonexistent/archive/2024/IMG_" + std::to_string(i) + ".jpg\n";
      if ((i + 1) % kLinesPerSend == 0 || i + 1 == missing) {
        run.Send(lines);
        lines.clear();
      }
    }
    run.Send(existing);
    constexpr auto kPatience = std::chrono::minutes(10);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while ((!fs::exists(out) || FolderFiles(out).size() < 3) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const long peak = run.PeakKiB();
    run.CloseInput();
    EXPECT_EQ(run.Wait().exitStatus, 1);  // the missing files fail
    EXPECT_EQ(FolderFiles(out).size(), 3u);
    return peak;
  };
  const long small = peakKiB(1000);
  if (small < 0) GTEST_SKIP() << "the system does not tell a process's peak memory";
  const long large = peakKiB(1'000'000);
  constexpr long kFewMiB = 4 * 1024;
  EXPECT_LT(large - small, kFewMiB) << "peak " << large << " KiB against " << small << " KiB";
}

}  // namespace
}  // namespace talvik::testing

// A run with a journal stopped between any two steps of a save (killed in a
// child process) leaves under a real name only a whole result or an empty
// reservation, and the run started again with the journal settles it: each
// source ends with exactly one whole result, under its first free name, and
// nothing else is left in the output folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <map>
#include <sstream>
#include <string>

#include "platform/file_names.h"
#include "road/resize_file.h"
#include "tests/faults/child_process.h"
#include "tests/faults/fault_support.h"
#include "tests/support/image_files.h"
#include "tests/support/temp_folder.h"
#include "tools/batch/batch_options.h"
#include "tools/batch/batch_run.h"
#include "tools/batch/journal.h"
#include "tools/batch/result_saver.h"

namespace talvik::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSourceNames[] = {"a.png", "b.png", "c.png"};
// The source whose save is stopped.
constexpr const char* kStopped = "b.png";

const SaveStep kSteps[] = {SaveStep::TemporaryWritten, SaveStep::MoveRecorded, SaveStep::NameReserved,
                           SaveStep::Renamed,          SaveStep::FolderSynced, SaveStep::DoneRecorded};

class InterruptedSave : public ::testing::TestWithParam<SaveStep> {
protected:
  void SetUp() override {
    for (const char* name : kSourceNames) {
      WriteImageFile(sources.Path() / name, FileType::Png, 12, 9, PixelFormat::pf24bit,
                     [name](int x, int y) { return PatternColor(x + name[0], y); });
      EncodedResult result;
      ResizeToMemory(Request(name), result);
      expected[name] = std::string(reinterpret_cast<const char*>(result.bytes.Memory()),
                                   static_cast<size_t>(result.bytes.Size()));
    }
  }

  ResizeRequest Request(const std::string& name) const {
    return RequestFor(sources.Path() / name, FileType::Png, DepthChoice::Auto, "0", "0");
  }
  std::string Source(const std::string& name) const { return Utf8FromPath(sources.Path() / name); }

  TempFolder sources;
  TempFolder output;
  TempFolder records;
  std::map<std::string, std::string> expected;
};

TEST_P(InterruptedSave, LeavesAWholeResultOrAReservationThatTheNextRunSettles) {
  const fs::path journal = records.Path() / "journal";
  const SaveStep stopAt = GetParam();
  const std::string child = RunInChild([&] {
    Journal records(journal);
    records.Begin();
    ResultSaver saver(output.Path(), &records);
    std::string saving;
    saver.ObserveSteps([&](SaveStep step) {
      if (saving == kStopped && step == stopAt) _exit(0);
    });
    for (const char* name : kSourceNames) {
      saving = name;
      EncodedResult result;
      ResizeToMemory(Request(name), result);
      saver.Save(Source(name), ResultName{output.Path(), result.baseName, result.extension, Numbering::Window}, result);
    }
    return std::string("not stopped");
  });
  ASSERT_EQ(child, "");

  // What the stop left under real names: whole results, or an empty file.
  for (const auto& [name, bytes] : ContentOf(output.Path())) {
    if (name.rfind(".talvik-tmp-", 0) == 0) continue;
    ASSERT_TRUE(expected.count(name) != 0) << name;
    EXPECT_TRUE(bytes == expected[name] || (name == kStopped && bytes.empty())) << name << ": " << bytes.size();
  }

  BatchOptions options;
  options.asWindow = true;
  for (const char* name : kSourceNames) options.inputs.push_back(Source(name));
  options.outputFolder = Utf8FromPath(output.Path());
  options.journal = Utf8FromPath(journal);
  std::ostringstream errors;
  ASSERT_EQ(RunBatch(options, errors, nullptr), 0) << errors.str();
  FolderContent settled = ContentOf(output.Path());
  EXPECT_EQ(settled.size(), expected.size());
  for (const auto& [name, bytes] : expected) EXPECT_TRUE(settled[name] == bytes) << name;
}

std::string StepName(const ::testing::TestParamInfo<SaveStep>& info) {
  constexpr const char* kNames[] = {"TemporaryWritten", "MoveRecorded", "NameReserved",
                                    "Renamed",          "FolderSynced", "DoneRecorded"};
  return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Steps, InterruptedSave, ::testing::ValuesIn(kSteps), StepName);

}  // namespace
}  // namespace talvik::testing

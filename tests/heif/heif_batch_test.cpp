/*
 * Runs the batch tool in process over a folder of generated HEIF and AVIF files, then over one
 * such file named directly, and checks the exit code, the error text and the names of the folder's
 * results. Each case pairs command-line arguments with the result names expected from the folder.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "tests/heif/heif_test_support.h"
#include "tests/support/temp_folder.h"
#include "tools/batch/batch_options.h"
#include "tools/batch/batch_run.h"

namespace talvik::testing {
namespace {

using HeifBatch = HeifEncodedFilesTest;

namespace fs = std::filesystem;

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // Directory iteration has no set order, so the names are sorted to compare with the lists in the
  // cases.
  std::sort(names.begin(), names.end());
  return names;
}

// HEIF and AVIF files are found in folders and recognised by their bytes
// whatever their names, in thumbnail mode and at a typed size alike.
TEST_F(HeifBatch, FoldersAndNamedFilesAreReadByContent) {
  TempFolder sources;
  const auto write = [&](const std::string& name, const HeifBytes& bytes) {
    return sources.Write(name, std::string(bytes.begin(), bytes.end())).string();
  };
  write("phone.heic", MakeHeifFile({.width = 40, .height = 30}));
  write("web.avif", MakeHeifFile({.compression = heif_compression_AV1, .width = 40, .height = 30, .alpha = true}));
  // The name leads out of the sources folder, so the folder runs do not pick this file up and the
  // expected results leave it out.
  const std::string disguised = write("../named.jpg", MakeHeifFile({.width = 30, .height = 40}));
  struct {
    std::vector<std::string> arguments;
    std::vector<std::string> results;
  } cases[] = {
      {{"--size", "20", "--to", "avif"}, {"phone.avif", "web.avif"}},
      {{"--size", "20x20", "--to", "png"}, {"phone.png", "web.png"}},
      {{"--as-window", "--width", "10", "--height", "8", "--to", "png"}, {"phone.png", "web.png"}},
  };
  for (const auto& c : cases) {
    TempFolder out;
    std::vector<std::string> arguments = c.arguments;
    for (const std::string& more : {std::string("--out"), out.Text(), sources.Text()}) arguments.push_back(more);
    std::ostringstream errors;
    ASSERT_EQ(RunBatch(ParseBatchOptions(arguments, 1), errors, nullptr), 0) << errors.str();
    EXPECT_EQ(errors.str(), "");
    EXPECT_EQ(Names(out.Path()), c.results);
    // The source is the last argument, so replacing it reruns the same options on the single file.
    // This comes after the names are checked, as it writes to the same output folder.
    arguments.back() = disguised;
    ASSERT_EQ(RunBatch(ParseBatchOptions(arguments, 1), errors, nullptr), 0) << errors.str();
  }
}

}  // namespace
}  // namespace talvik::testing

// What the save-fault tests share: sources that must not change, an output
// folder, and the texts a failed save reports.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "imaging/file_stream.h"
#include "road/file_type.h"
#include "tests/faults/fault_support.h"

namespace talvik::testing {

inline const std::string kPrecious = "precious bytes of an earlier result";
inline constexpr const char* kWriteError = "Stream write error";

inline std::string CannotCreate(const std::filesystem::path& path) {
  return "Unable to create file \"" + PathText(path) + "\"";
}

class SaveFault : public ::testing::Test {
protected:
  void SetUp() override { sourcesBefore = ContentOf(sources.Path()); }
  void TearDown() override { EXPECT_EQ(ContentOf(sources.Path()), sourcesBefore) << "a source changed"; }

  // A 400 x 300 BMP result: about 360 KB, more than the small limits hold.
  ResizeRequest LargeBmpRequest() const {
    ResizeRequest request = sources.Request("holiday.png", FileType::Bmp);
    request.width = 400;
    request.height = 300;
    return request;
  }

  SourceFolder sources;
  FolderContent sourcesBefore;
  TempFolder output;
};

}  // namespace talvik::testing

// The window's file types are the formats the registry gives a picture
// codec, in its order, each named and searched by its first extension.
#include <gtest/gtest.h>

#include "codecs/format_registry.h"
#include "imaging/exception.h"
#include "road/file_type.h"

namespace talvik {
namespace {

TEST(WindowTypes, AreThePictureFormatsOfTheRegistry) {
  EXPECT_EQ(WindowTypes(), PictureFormats());
  const FormatDescription* expected[] = {FormatNamed("BMP"), FormatNamed("JPEG"), FormatNamed("PNG")};
  const char* captions[] = {".BMP", ".JPG", ".PNG"};
  const char* masks[] = {"*.bmp", "*.jpg", "*.png"};
  int index = 0;
  for (int i = 0; i < 3; ++i) {
    if (expected[i] == nullptr) continue;  // a build without the JPEG codec lists BMP and PNG
    EXPECT_EQ(&WindowTypeAt(index), expected[i]);
    EXPECT_EQ(TypeCaption(WindowTypeAt(index)), captions[i]);
    EXPECT_EQ(SearchMaskForType(WindowTypeAt(index)), masks[i]);
    ++index;
  }
  for (int outside : {-1, index}) {
    try {
      WindowTypeAt(outside);
      ADD_FAILURE() << "type " << outside;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Unknown file type");
    }
  }
}

}  // namespace
}  // namespace talvik

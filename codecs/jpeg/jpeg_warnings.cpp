/*
 * Sorts libjpeg's warning codes into three kinds and turns a set of kinds into texts.
 * JpegWarningOf gives one bit or 0 for each message, and the caller gathers the bits and passes
 * them back as before.
 */
#include "codecs/jpeg/jpeg_warnings.h"

#include <array>

#include "codecs/jpeg/jpeg_library.h"

#include <jerror.h>

namespace talvik {

namespace {

constexpr JpegWarnings kEndsEarly = 1u << 0;
constexpr JpegWarnings kCorruptData = 1u << 1;
constexpr JpegWarnings kExtraneousBytes = 1u << 2;

struct WarningText {
  JpegWarnings kind;
  const char* text;
};

constexpr std::array<WarningText, 3> kTexts{{
    {kEndsEarly, "the file ends early; the missing part is grey"},
    {kCorruptData, "the file holds corrupt data; parts of the picture may be wrong"},
    {kExtraneousBytes, "the file holds stray bytes between its parts"},
}};

}  // namespace

JpegWarnings JpegWarningOf(int messageCode, JpegWarnings before) {
  switch (messageCode) {
    case JWRN_JPEG_EOF:
      return kEndsEarly;
    case JWRN_HIT_MARKER:
      // After the early end the source supplies a made-up end marker, and the decoder running into
      // it is a result of that end. Without an earlier kEndsEarly the marker cut real data short.
      return (before & kEndsEarly) != 0 ? 0 : kCorruptData;
    case JWRN_HUFF_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
      return kCorruptData;
    case JWRN_EXTRANEOUS_DATA:
      return kExtraneousBytes;
    default:
      return 0;
  }
}

std::vector<std::string> JpegWarningTexts(JpegWarnings warnings) {
  std::vector<std::string> texts;
  // The order of kTexts is the order of the result, whichever warning came first.
  for (const WarningText& entry : kTexts)
    if ((warnings & entry.kind) != 0) texts.emplace_back(entry.text);
  return texts;
}

}  // namespace talvik

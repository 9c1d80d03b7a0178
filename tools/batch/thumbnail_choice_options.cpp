/*
 * Parses the encoding options into one ThumbnailChoices, checks them together and builds their
 * help text. The caller offers arguments one at a time to ParseThumbnailChoice, and
 * CheckThumbnailChoices then judges the collected result, since options may come in any order. The
 * help asks the format registry what can be written, so its format-dependent lines follow the
 * build.
 */
#include "tools/batch/thumbnail_choice_options.h"

#include <stdexcept>
#include <string_view>

#include "codecs/format_registry.h"
#include "tools/batch/option_number.h"
#include "tools/batch/written_format_list.h"

namespace talvik {

namespace {

ChromaSubsampling ParseSubsampling(const std::string& text) {
  if (text == "420") return ChromaSubsampling::Sub420;
  if (text == "422") return ChromaSubsampling::Sub422;
  if (text == "444") return ChromaSubsampling::Sub444;
  throw std::invalid_argument("--subsample takes 420, 422 or 444, not \"" + text + "\"");
}

// The name of the first choice that differs from the defaults; null for none.
const char* FirstChoiceGiven(const ThumbnailChoices& choices) {
  // Choices are recognised by their difference from a default-made value, so a new field needs its
  // own test here. The order of the tests decides which name is reported: with both --progressive
  // and --strict set, the message names --progressive.
  const ThumbnailChoices defaults;
  if (choices.progressive != defaults.progressive) return "--progressive";
  if (choices.subsampling != defaults.subsampling) return "--subsample";
  if (choices.lossless != defaults.lossless) return "--lossless";
  if (choices.effort != defaults.effort) return "--effort";
  if (choices.pngLevel != defaults.pngLevel) return "--png-level";
  if (choices.keepProfile != defaults.keepProfile) return "--keep-profile";
  if (choices.strip != defaults.strip) return "--strip";
  if (choices.strict != defaults.strict) return "--strict";
  return nullptr;
}

// Eighteen spaces, the column at which the descriptions start in the help lines below.
constexpr std::string_view kUsageIndent = "                  ";

// What --effort means for each format this build writes that takes it, a
// line of the help each.
std::string EffortMeanings() {
  std::string lines;
  for (const FormatDescription* format : WrittenFormatsTaking(&EncoderSettingsTaken::effort)) {
    // A format's meaning may hold several lines, and each needs the indent. "a\nb" gives two
    // indented lines; a closing line end adds no empty third one, because nothing is left after
    // it.
    std::string_view meaning = format->takes.effortMeaning;
    while (!meaning.empty()) {
      const size_t end = meaning.find('\n');
      lines.append(kUsageIndent).append(meaning.substr(0, end)).append("\n");
      // The last line has no line end after it: removing all that remains ends the loop, where end
      // + 1 would wrap round to 0 and repeat the line for ever.
      meaning.remove_prefix(end == std::string_view::npos ? meaning.size() : end + 1);
    }
  }
  return lines;
}

// The --lossless and --effort lines, for the formats this build writes.
std::string LossyFormatChoicesUsage() {
  const std::string lossless = WrittenFormatList(&EncoderSettingsTaken::lossless);
  // When no written format takes --lossless, the --effort lines are left out with it, and the
  // empty text leaves no gap in the help.
  if (lossless.empty()) return "";
  return "  --lossless      " + lossless + ": lossless instead of --quality\n"
         "  --effort N      0 (fastest) to 9 (smallest files), for the formats that trade\n"
         "                  speed for bytes (default: each format's own)\n" +
         EffortMeanings();
}

// The formats this build writes that carry an ICC profile: "JPEG, PNG and TIFF".
std::string ProfileFormatList() {
  std::vector<std::string_view> names;
  // A format must both be writable here and carry a profile; one that can only be read is not
  // named.
  for (const FormatDescription* format : RegisteredFormats())
    if (format->CanWrite() && format->carries.icc) names.push_back(format->name);
  return JoinedInSentence(names, " and ");
}

}  // namespace

// value() is called only in the branches whose option takes a value, so a plain switch does not
// consume the argument after it. An argument that is not one of these options leaves the choices
// untouched, and the caller can try it elsewhere.
bool ParseThumbnailChoice(const std::string& argument, const std::function<const std::string&()>& value,
                          ThumbnailChoices& choices) {
  if (argument == "--progressive") {
    choices.progressive = true;
  } else if (argument == "--subsample") {
    // A bad value throws before the assignment, so the earlier choice stays as it was.
    choices.subsampling = ParseSubsampling(value());
  } else if (argument == "--lossless") {
    choices.lossless = true;
  } else if (argument == "--effort") {
    // The argument is passed along as the option's name, with the inclusive range its number must
    // lie in.
    choices.effort = ParseOptionNumber(argument, value(), 0, kMaxEffort);
  } else if (argument == "--png-level") {
    choices.pngLevel = ParseOptionNumber(argument, value(), 0, kMaxPngLevel);
  } else if (argument == "--keep-profile") {
    choices.keepProfile = true;
  } else if (argument == "--strip") {
    choices.strip = true;
  } else if (argument == "--strict") {
    choices.strict = true;
  } else {
    return false;
  }
  return true;
}

void CheckThumbnailChoices(const ThumbnailChoices& choices, bool thumbnailMode) {
  // Outside thumbnail mode one differing choice is enough to refuse the command line, and this
  // comes before the conflict test: --keep-profile with --strip but no --size is reported as
  // missing --size.
  if (const char* given = FirstChoiceGiven(choices); given != nullptr && !thumbnailMode)
    throw std::invalid_argument(std::string(given) + " goes with --size");
  // One asks for the source's profile in the result and the other for no profile at all, so
  // neither could win silently.
  if (choices.keepProfile && choices.strip) throw std::invalid_argument("--keep-profile cannot be given with --strip");
}

std::string ThumbnailChoicesUsage() {
  // Neighbouring literals join into one, but each call needs a + on both sides. The called parts
  // bring their own line ends, except the format list, which stands inside a sentence and gets its
  // line end from the literal after it.
  return "  With --size, how results are encoded and what they carry (JPEG files always\n"
         "  get Huffman tables fitted to the picture, and one channel when every pixel is\n"
         "  grey; PNG files a palette, or grey, at the smallest depth that keeps every\n"
         "  pixel when the picture has at most 256 colours, alpha included):\n"
         "  --progressive   JPEG: a progressive file (default: one sequential scan)\n"
         "  --subsample S   JPEG chroma subsampling, 420, 422 or 444 (default 420 below\n"
         "                  quality 90, 444 from 90 up)\n"
         + LossyFormatChoicesUsage() +
         "  --png-level N   PNG deflate level, 0 (stored) to 9 (smallest) (default: by\n"
         "                  content: 9 for palettes and grey below 8 bits a pixel, 5 for\n"
         "                  8-bit palettes, flat art and text, 6 for photographs)\n"
         "  --keep-profile  colour sources: write the source's own ICC profile, unchanged,\n"
         "                  instead of converting to sRGB, into results of\n"
         "                  " + ProfileFormatList() + "\n"
         "                  (grey sources, BMP results and colours given by a gamma,\n"
         "                  chromaticities or code points are still converted)\n"
         "  --strip         write no metadata (EXIF, XMP, comments, text; kept by\n"
         "                  default) and no colour profile\n"
         "  --strict        a warning about a source (a repair by its decoder, metadata\n"
         "                  left out) fails it: nothing is written\n";
}

}  // namespace talvik

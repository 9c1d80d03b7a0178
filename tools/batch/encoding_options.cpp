/*
 * Fills the option table with the rows for the result's type, its encoding and its metadata, and
 * refuses combinations that contradict each other. Each row pairs its help text with an apply
 * function that turns the option's text into a field of BatchOptions. The format lists in the help
 * and in the error messages are built from the registered formats, so both follow what this build
 * can write. A row sees only its own value, so CheckEncodingOptions has to run after the options
 * have been applied.
 */
#include "tools/batch/encoding_options.h"

#include <stdexcept>
#include <string_view>

#include "codecs/format_registry.h"
#include "tools/batch/batch_options.h"
#include "tools/batch/option_number.h"
#include "tools/batch/written_format_list.h"

// The table's rows name the fields they set; every other field keeps its
// default, which GCC 12 would warn about for each row.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif

namespace talvik {

namespace {

// Any extension of a format this build writes, or its name, in any case.
const FormatDescription& ParseType(const std::string& text) {
  // An extension match wins; the text is tried as a format's name only when no extension fits.
  const FormatDescription* format = FormatForExtension(text);
  if (format == nullptr) format = FormatNamed(text);
  // A format that this build can only read is refused just like an unknown word, and the message
  // lists the types that can be written.
  if (format == nullptr || !format->CanWrite())
    throw std::invalid_argument("--to takes " + WrittenTypeList() + ", not \"" + text + "\"");
  // The --to row stores the address of this object in BatchOptions, so it must stay a reference to
  // the looked-up description and not become a local copy.
  return *format;
}

// Compares the exact text, so "024" or "AUTO" raises. The four words are repeated in the message
// here and in the words, brief and help of the --depth row, so a new depth has to be added in each
// of these places.
DepthChoice ParseDepth(const std::string& text) {
  if (text == "24") return DepthChoice::Depth24;
  if (text == "32") return DepthChoice::Depth32;
  if (text == "auto") return DepthChoice::Auto;
  if (text == "16") return DepthChoice::Depth16;
  throw std::invalid_argument("--depth takes 24, 32, auto or 16, not \"" + text + "\"");
}

// The formats this build writes with 16-bit samples: "PNG or TIFF".
std::string DeepFormatList() {
  // Selects by keepsDeepSamples, the same flag CheckEncodingOptions tests, so its message cannot
  // recommend a format that it refuses.
  return WrittenFormatsWith([](const FormatDescription& f) { return f.keepsDeepSamples; }, " or ");
}

// The formats this build writes that carry an ICC profile: "JPEG, PNG and TIFF".
std::string ProfileFormatList() {
  return WrittenFormatsWith([](const FormatDescription& f) { return f.carries.icc; }, " and ");
}

// Takes the three digits without separators: "422" gives Sub422, while "4:2:2" raises.
ChromaSubsampling ParseSubsampling(const std::string& text) {
  if (text == "420") return ChromaSubsampling::Sub420;
  if (text == "422") return ChromaSubsampling::Sub422;
  if (text == "444") return ChromaSubsampling::Sub444;
  throw std::invalid_argument("--subsample takes 420, 422 or 444, not \"" + text + "\"");
}

std::vector<std::string> WrittenTypes() {
  std::vector<std::string> types;
  // Gives one word for each writable format, its first extension, so a writable format must have
  // at least one. ParseType also takes the other extensions and the format names, which are not
  // listed here.
  for (const FormatDescription* format : RegisteredFormats())
    if (format->CanWrite()) types.emplace_back(format->extensions.front());
  return types;
}

// What --effort means for each format this build writes that takes it, a
// line each.
std::string EffortMeanings() {
  std::string lines;
  for (const FormatDescription* format : WrittenFormatsTaking(&EncoderSettingsTaken::effort)) {
    // A copy, because the loop below changes characters in it and the format's own description
    // must keep its text.
    std::string meaning(format->takes.effortMeaning);
    for (char& c : meaning)
      if (c == '\n') c = ' ';
    // The break goes before each meaning because the help text ahead of it ends in a colon on its
    // own line. A meaning "a\nb" is added as a break and then "a b"; with no such format the
    // result is empty.
    lines += "\n" + meaning;
  }
  return lines;
}

bool WritesLosslessFormats() { return !WrittenFormatsTaking(&EncoderSettingsTaken::lossless).empty(); }

}  // namespace

// Rows are appended in the order written here, after whatever the table already holds. Rows that
// write into the thumbnail settings are marked with the Thumbnail road; --to, --depth and
// --quality write to BatchOptions itself and leave the road at its default.
void AddEncodingOptions(std::vector<OptionSpec>& table) {
  // Sets the group in one place, so that a new row wrapped in this call cannot be left out of it.
  const auto format = [](OptionSpec spec) {
    spec.group = OptionGroup::Format;
    return spec;
  };
  // Without this option outputFormat is not set here, and CheckEncodingOptions reads a null there
  // as no type chosen.
  table.push_back(format({
      .name = "--to",
      .valueName = "TYPE",
      .kind = ValueKind::Words,
      .brief = "the result's type (default: the source's own)",
      .help = [] {
        return "the result's type: " + WrittenTypeList() +
               " (default: the source's own type, PNG for a type this build only reads)";
      },
      .words = WrittenTypes,
      .apply = [](BatchOptions& o, const std::string& v) { o.outputFormat = &ParseType(v); },
  }));
  table.push_back(format({
      .name = "--depth",
      .valueName = "D",
      .kind = ValueKind::Words,
      .brief = "bit depth: 24, 32, auto or 16",
      .help = [] {
        return "bit depth: 24, 32, auto or 16 (the default: 32 bits for a source with alpha, 8-bit grey "
               "for a grey source, else 24, and 16-bit samples from a 16-bit source where the result's format "
               "keeps them; with --as-window the source's own depth, 32 bits where it has alpha); 16: 16-bit "
               "samples (" + DeepFormatList() + "), not with --as-window";
      },
      .words = [] { return std::vector<std::string>{"24", "32", "auto", "16"}; },
      .apply = [](BatchOptions& o, const std::string& v) { o.depth = ParseDepth(v); },
  }));
  // The help takes its default from kDefaultQuality, but the brief spells out 75, so a change of
  // the constant needs a change of the brief too. The lower bound is 1, so 0 is out of range.
  table.push_back(format({
      .name = "--quality",
      .valueName = "N",
      .kind = ValueKind::Text,
      .brief = "quality of lossy results, 1 to 100 (default 75)",
      .help = [] {
        return WrittenFormatList(&EncoderSettingsTaken::quality) + " quality, 1 to 100 (default " +
               std::to_string(kDefaultQuality) + ")";
      },
      .apply = [](BatchOptions& o, const std::string& v) { o.quality = ParseOptionNumber("--quality", v, 1, 100); },
  }));
  // Takes no value, so apply ignores its text argument and just sets the flag, as the other
  // switches below do.
  table.push_back(format({
      .name = "--progressive",
      .road = OptionRoad::Thumbnail,
      .brief = "JPEG: a progressive file",
      .help = [] { return std::string("JPEG: a progressive file (default: one sequential scan)"); },
      .apply = [](BatchOptions& o, const std::string&) { o.thumbnail.progressive = true; },
  }));
  table.push_back(format({
      .name = "--subsample",
      .valueName = "S",
      .kind = ValueKind::Words,
      .road = OptionRoad::Thumbnail,
      .brief = "JPEG chroma subsampling: 420, 422 or 444",
      .help = [] {
        return std::string("JPEG chroma subsampling, 420, 422 or 444 (default 420 below quality 90, 444 from 90 up)");
      },
      .words = [] { return std::vector<std::string>{"420", "422", "444"}; },
      .apply = [](BatchOptions& o, const std::string& v) { o.thumbnail.subsampling = ParseSubsampling(v); },
  }));
  // Sets only the flag: a --quality given as well stays stored in the options and is not cleared
  // here. The row is offered only when at least one written format takes the lossless setting.
  table.push_back(format({
      .name = "--lossless",
      .road = OptionRoad::Thumbnail,
      .brief = "WebP and AVIF: lossless instead of --quality",
      .help = [] { return WrittenFormatList(&EncoderSettingsTaken::lossless) + ": lossless instead of --quality"; },
      .apply = [](BatchOptions& o, const std::string&) { o.thumbnail.lossless = true; },
      .offered = WritesLosslessFormats,
  }));
  table.push_back(format({
      .name = "--effort",
      .valueName = "N",
      .kind = ValueKind::Text,
      .road = OptionRoad::Thumbnail,
      .brief = "0 (fastest) to 9 (smallest files)",
      .help = [] {
        return "0 (fastest) to 9 (smallest files), for the formats that trade speed for bytes (default: each "
               "format's own):" +
               EffortMeanings();
      },
      .apply = [](BatchOptions& o,
                  const std::string& v) { o.thumbnail.effort = ParseOptionNumber("--effort", v, 0, kMaxEffort); },
      .offered = WritesLosslessFormats,
  }));
  table.push_back(format({
      .name = "--png-level",
      .valueName = "N",
      .kind = ValueKind::Text,
      .road = OptionRoad::Thumbnail,
      .brief = "PNG deflate level, 0 (stored) to 9 (smallest)",
      .help = [] {
        return std::string("PNG deflate level, 0 (stored) to 9 (smallest) (default: by content: 9 for palettes and "
                           "grey below 8 bits a pixel, 5 for 8-bit palettes, flat art and text, 6 for photographs)");
      },
      .apply = [](BatchOptions& o, const std::string& v) {
        // Storing 0 is a real choice, deflate without compression, and differs from leaving the
        // option out, where the level is chosen by content.
        o.thumbnail.pngLevel = ParseOptionNumber("--png-level", v, 0, kMaxPngLevel);
      },
  }));
  // Excludes --strip, which drops the profile this option would keep. Neither apply function
  // checks for the other, since the two may come in either order.
  table.push_back(format({
      .name = "--keep-profile",
      .road = OptionRoad::Thumbnail,
      .brief = "keep the source's ICC profile instead of converting to sRGB",
      .help = [] {
        return "colour sources: write the source's own ICC profile, unchanged, instead of converting to sRGB, "
               "into results of " + ProfileFormatList() + " (grey sources, BMP results and colours given by a "
               "gamma, chromaticities or code points are still converted)";
      },
      .apply = [](BatchOptions& o, const std::string&) { o.thumbnail.keepProfile = true; },
  }));
  table.push_back(format({
      .name = "--strip",
      .road = OptionRoad::Thumbnail,
      .brief = "write no metadata and no colour profile",
      .help = [] {
        return std::string("write no metadata (EXIF, XMP, comments, text; kept by default) and no colour profile");
      },
      .apply = [](BatchOptions& o, const std::string&) { o.thumbnail.strip = true; },
  }));
  table.push_back(format({
      .name = "--strict",
      .road = OptionRoad::Thumbnail,
      .brief = "a warning about a source fails it",
      .help = [] {
        return std::string("a warning about a source (a repair by its decoder, metadata left out) fails it: "
                           "nothing is written");
      },
      .apply = [](BatchOptions& o, const std::string&) { o.thumbnail.strict = true; },
  }));
}

// Stops at the first conflict it finds, so one call reports one problem even when several are
// present.
void CheckEncodingOptions(const BatchOptions& options) {
  if (options.thumbnail.keepProfile && options.thumbnail.strip)
    throw std::invalid_argument("--keep-profile cannot be given with --strip");
  // The checks below concern 16-bit samples only. The profile check stands above this return
  // because it holds for every depth.
  if (options.depth != DepthChoice::Depth16) return;
  if (options.asWindow) throw std::invalid_argument("--depth 16 cannot be given with --as-window");
  // With no type chosen the result takes its source's type, which is not known here, so --depth 16
  // passes. With a type chosen, its keepsDeepSamples flag decides.
  if (options.outputFormat != nullptr && !options.outputFormat->keepsDeepSamples)
    throw std::invalid_argument("--depth 16 goes with " + DeepFormatList() + " results, not " +
                                std::string(options.outputFormat->name));
}

}  // namespace talvik

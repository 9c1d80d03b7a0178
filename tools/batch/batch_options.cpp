#include "tools/batch/batch_options.h"

#include <stdexcept>
#include <vector>

#include "codecs/format_registry.h"
#include "imaging/resample/filter_names.h"
#include "tools/batch/option_number.h"
#include "tools/batch/run_settings.h"
#include "tools/batch/thumbnail_choice_options.h"
#include "tools/batch/written_format_list.h"

namespace talvik {

namespace {

constexpr int kMaxJobs = 256;
constexpr int kMaxSide = 1 << 30;

DepthChoice ParseDepth(const std::string& text) {
  if (text == "24") return DepthChoice::Depth24;
  if (text == "32") return DepthChoice::Depth32;
  if (text == "auto") return DepthChoice::Auto;
  if (text == "16") return DepthChoice::Depth16;
  throw std::invalid_argument("--depth takes 24, 32, auto or 16, not \"" + text + "\"");
}

// The names of the formats this build writes with 16-bit samples: "PNG or TIFF".
std::string DeepFormatList() {
  std::vector<std::string_view> names;
  for (const FormatDescription* format : RegisteredFormats())
    if (format->CanWrite() && format->keepsDeepSamples) names.push_back(format->name);
  return JoinedInSentence(names, " or ");
}

// --depth 16 makes thumbnails of a format that keeps 16-bit samples.
void CheckDeepDepth(const BatchOptions& options) {
  if (options.depth != DepthChoice::Depth16) return;
  if (!options.size) throw std::invalid_argument("--depth 16 goes with --size");
  if (options.outputFormat != nullptr && !options.outputFormat->keepsDeepSamples)
    throw std::invalid_argument("--depth 16 goes with " + DeepFormatList() + " results, not " +
                                std::string(options.outputFormat->name));
}

// The writable formats by the extension their results get: "bmp, jpg or png".
std::string OutputTypeList() {
  std::vector<std::string_view> names;
  for (const FormatDescription* format : RegisteredFormats())
    if (format->CanWrite()) names.push_back(format->extensions.front());
  return JoinedInSentence(names, " or ");
}

// Any extension of a format this build writes, or its name, in any case.
const FormatDescription& ParseType(const std::string& text) {
  const FormatDescription* format = FormatForExtension(text);
  if (format == nullptr) format = FormatNamed(text);
  if (format == nullptr || !format->CanWrite())
    throw std::invalid_argument("--to takes " + OutputTypeList() + ", not \"" + text + "\"");
  return *format;
}

ResampleFilter ParseFilter(const std::string& text) {
  if (const std::optional<ResampleFilter> filter = FilterFromName(text)) return *filter;
  throw std::invalid_argument("--filter takes " + FilterNameList() + ", not \"" + text + "\"");
}

Geometry ParseSize(const std::string& text) {
  try {
    return ParseGeometry(text);
  } catch (const std::invalid_argument& e) {
    throw std::invalid_argument(std::string("--size ") + e.what());
  }
}

}  // namespace

std::string BatchUsage() {
  return std::string("Usage: talvik-batch [options] --out DIR INPUT...\n"
         "       talvik-batch [options] --out DIR --from LIST [INPUT...]\n"
         "       talvik-batch --summary [--report json] JOURNAL...\n"
         "Resizes image files (") + ReadableFormatNames() + ")\nthe way the Talvik window saves them.\n"
         "\n"
         "  INPUT           a file of any of these formats, known by its content whatever\n"
         "                  its name, or a folder whose files of these formats are taken;\n"
         "                  a folder says on the error output how many entries it skipped\n"
         "                  and why. An animated WebP or GIF file gives its first frame\n"
         "  --from LIST     more inputs, read from the file LIST (- : standard input), one\n"
         "                  a line, after those of the command line; read as the run goes,\n"
         "                  so a list of any length costs the same memory\n"
         "  --null          the list's entries end with a NUL byte instead (find -print0)\n"
         "  --sized         each entry of the list is SIZE PATH, as find -printf\n"
         "                  '%s %p\\n' writes them, and --shard shares them out by bytes:\n"
         "                  each goes to the shard with the fewest bytes so far\n"
         "  --recursive     walk the subfolders of folders too; each result goes into the\n"
         "                  same subfolder under --out\n"
         "  --out DIR       output folder (created when missing; required)\n"
         "  --width N       target width; 0 or absent keeps the source's\n"
         "  --height N      target height; 0 or absent keeps the source's\n"
         "  --size GEOMETRY thumbnail mode: the size from a geometry, keeping the aspect\n"
         "                  ratio: WxH fits inside, W or Wx sets the width, xH the height,\n"
         "                  WxH! is exact, WxH^ covers; a trailing > only shrinks, < only\n"
         "                  enlarges, also after ! or ^ (WxH!>: each side at most W, H);\n"
         "                  N% scales both sides. JPEG files are turned upright by their\n"
         "                  EXIF orientation. Not with --width or --height.\n"
         "  --filter NAME   " + FilterNameList() + "\n"
         "                  (default lanczos3 with --size, or box when flat art such as\n"
         "                  screenshots, text and diagrams shrinks; with --width and\n"
         "                  --height the window's nearest-pixel sampling, byte for byte)\n"
         "  --no-rotate     with --size: keep the stored pixel order of JPEG files\n"
         "  --linear        with --size: resample in linear light (the sRGB curve undone\n"
         "                  before filtering, applied again after), so that fine light\n"
         "                  and dark detail keeps its brightness; somewhat slower\n"
         "  --depth D       24, 32, auto or 16 (default auto: the source's channels and,\n"
         "                  with --size, its 16-bit samples where the format keeps them);\n"
         "                  16: with --size, 16-bit samples (" + DeepFormatList() + ")\n"
         "  --to TYPE       " + OutputTypeList() + "\n"
         "                  (default: the source's own type, PNG for a type this build\n"
         "                  only reads)\n"
         "  --name BASE     new base name; the source's trailing digits are appended\n"
         "  --quality N     " + WrittenFormatList(&EncoderSettingsTaken::quality) + " quality, 1 to 100 (default " +
         std::to_string(kDefaultQuality) + ")\n" +
         ThumbnailChoicesUsage() +
         "  --jobs N        files processed in parallel (default: processors); the jobs\n"
         "                  share half the physical memory (at least 1 GiB), and a file\n"
         "                  waits until the memory its size needs is free\n"
         "  --root DIR      name each source by its path relative to DIR (an INPUT that\n"
         "                  is not absolute lies below DIR): the name keys the shard, the\n"
         "                  journal and the report, and each result keeps its folder\n"
         "                  under --out, whatever path or mount the sources are read by\n"
         "  --shard K/N     do only shard K of N, K from 0 to N-1: the files whose name\n"
         "                  (the path as given or as found in a folder, or relative to\n"
         "                  --root) has a 64-bit FNV-1a hash (of its UTF-8 bytes) equal\n"
         "                  to K modulo N. N processes given the same inputs and\n"
         "                  K = 0 ... N-1 do every file exactly once:\n"
         "                    Kubernetes indexed Job:  --shard \"$JOB_COMPLETION_INDEX/N\"\n"
         "                    Slurm array --array=0-(N-1):\n"
         "                      --shard \"$SLURM_ARRAY_TASK_ID/N\" (N a number, not the\n"
         "                      array's task count, which a resubmission changes)\n"
         "                  The run keeps N and its options in its journals and in\n"
         "                  --out (.talvik-run); a process given others is refused\n"
         "  --list-shard K/N  write the names of shard K's sources, one a line, and stop\n"
         "  --journal FILE  record each finished source in FILE (created when missing);\n"
         "                  a run given a journal skips the sources it lists as done, so a\n"
         "                  stopped run started again writes every result exactly once.\n"
         "                  One run at a time may use a journal: give each shard its own\n"
         "  --new-run       start afresh where the journal or --out holds other settings\n"
         "                  than this process's: their sources are done again\n"
         "  --summary JOURNAL...  sum up a run from its shards' journals: results, failed\n"
         "                  sources, shards not done (JSON with --report json); exit\n"
         "                  status 0 complete, 1 complete with failures, 3 not done\n"
         "  --report json   one JSON object a line per source on standard output: source,\n"
         "                  result, status (ok, failed, skipped), message, bytes,\n"
         "                  milliseconds\n"
         "  --help          this text\n"
         "  --version       the program's version\n"
         "\n"
         "Examples:\n"
         "  talvik-batch --size 800x600 --out thumbs photos/\n"
         "      every picture in photos/ fitted inside 800 x 600, upright, Lanczos-3\n"
         "  talvik-batch --size 50% --filter mitchell --to png --out half a.jpg b.bmp\n"
         "      two pictures at half their size, written as PNG\n"
         "\n"
         "  find photos -name '*.jpg' -print0 | talvik-batch --size 800 --from - --null \\\n"
         "      --shard 0/4 --journal shard0.journal --out thumbs\n"
         "      the first of four shards of a list, resumable\n"
         "\n"
         "Existing files are never overwritten: names are numbered instead. A result is\n"
         "written under a temporary name (.talvik-tmp-...) and then given its own, so no\n"
         "result is ever left half-written.\n"
         "Exit status: 0 all files done, 1 some failed, 2 usage error or other settings\n"
         "than the run's, 75 journal in use by another process (try again later).\n";
}

BatchOptions ParseBatchOptions(const std::vector<std::string>& arguments, int defaultJobs) {
  BatchOptions options;
  options.jobs = defaultJobs < 1 ? 1 : defaultJobs;
  bool outGiven = false;
  bool sideGiven = false;
  std::vector<std::string> runOptions;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const size_t first = i;
    const std::string& argument = arguments[i];
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= arguments.size()) throw std::invalid_argument(argument + " needs a value");
      return arguments[++i];
    };
    if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--version") {
      options.version = true;
    } else if (argument == "--out") {
      options.outputFolder = value();
      outGiven = true;
    } else if (argument == "--width") {
      options.width = ParseOptionNumber(argument, value(), 0, kMaxSide);
      sideGiven = true;
    } else if (argument == "--height") {
      options.height = ParseOptionNumber(argument, value(), 0, kMaxSide);
      sideGiven = true;
    } else if (argument == "--size") {
      options.size = ParseSize(value());
    } else if (argument == "--filter") {
      options.filter = ParseFilter(value());
    } else if (argument == "--no-rotate") {
      options.rotate = false;
    } else if (argument == "--linear") {
      options.linear = true;
    } else if (ParseThumbnailChoice(argument, value, options.thumbnail)) {
      // an encoding, profile or metadata choice of thumbnail mode
    } else if (argument == "--depth") {
      options.depth = ParseDepth(value());
    } else if (argument == "--to") {
      options.outputFormat = &ParseType(value());
    } else if (argument == "--name") {
      options.newName = value();
    } else if (argument == "--quality") {
      options.quality = ParseOptionNumber(argument, value(), 1, 100);
    } else if (argument == "--jobs") {
      options.jobs = ParseOptionNumber(argument, value(), 1, kMaxJobs);
    } else if (argument == "--from") {
      options.listFile = value();
      if (options.listFile.empty()) throw std::invalid_argument("--from needs a file name or -");
    } else if (argument == "--null") {
      options.nullSeparated = true;
    } else if (argument == "--sized") {
      options.sizedList = true;
    } else if (argument == "--recursive") {
      options.recursive = true;
    } else if (argument == "--root") {
      options.root = value();
      if (options.root.empty()) throw std::invalid_argument("--root needs a folder");
    } else if (argument == "--shard") {
      options.shard = ParseShard(value());
    } else if (argument == "--list-shard") {
      options.listShard = ParseShard(value(), "--list-shard");
    } else if (argument == "--journal") {
      options.journal = value();
      if (options.journal.empty()) throw std::invalid_argument("--journal needs a file name");
    } else if (argument == "--new-run") {
      options.newRun = true;
    } else if (argument == "--summary") {
      options.summary = true;
    } else if (argument == "--report") {
      if (value() != "json") throw std::invalid_argument("--report takes json, not \"" + arguments[i] + "\"");
      options.jsonReport = true;
    } else if (argument == "--") {
      options.inputs.insert(options.inputs.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                            arguments.end());
      break;
    } else if (argument.size() > 1 && argument[0] == '-') {
      throw std::invalid_argument("unknown option " + argument);
    } else {
      options.inputs.push_back(argument);
    }
    NoteRunOption(arguments, first, i, runOptions);
  }
  options.runOptions = RunOptionsText(std::move(runOptions));
  if (options.help || options.version) return options;
  if (options.summary) {
    if (options.inputs.empty()) throw std::invalid_argument("--summary needs the run's journals");
    return options;
  }
  if (options.listShard && options.shard) throw std::invalid_argument("--list-shard cannot be given with --shard");
  if (!options.listShard && (!outGiven || options.outputFolder.empty()))
    throw std::invalid_argument("--out DIR is required");
  if (options.inputs.empty() && options.listFile.empty()) throw std::invalid_argument("no INPUT given");
  if (options.nullSeparated && options.listFile.empty()) throw std::invalid_argument("--null goes with --from");
  if (options.sizedList && options.listFile.empty()) throw std::invalid_argument("--sized goes with --from");
  if (options.size && sideGiven) throw std::invalid_argument("--size cannot be given with --width or --height");
  if (options.linear && !options.size) throw std::invalid_argument("--linear goes with --size");
  CheckDeepDepth(options);
  CheckThumbnailChoices(options.thumbnail, options.size.has_value());
  return options;
}

}  // namespace talvik

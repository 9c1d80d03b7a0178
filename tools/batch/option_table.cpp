/*
 * Builds the table of talvik-batch's options, from which names are looked up and help text is
 * drawn. Each Add function pushes the rows of one group, and MakeTable calls them in the order the
 * table keeps; the encoding rows come from AddEncodingOptions. A row carries its spelling, its
 * help as a function, and an apply function that writes the value to BatchOptions, throwing
 * std::invalid_argument for one it refuses. BatchOptionTable builds the table on its first call
 * and hands out the same one afterwards. Apply is given one option at a time, so the rows do not
 * compare options with each other.
 */
#include "tools/batch/option_table.h"

#include <array>
#include <stdexcept>

#include "imaging/resample/filter_names.h"
#include "tools/batch/batch_options.h"
#include "tools/batch/encoding_options.h"
#include "tools/batch/named_values.h"
#include "tools/batch/option_number.h"
#include "tools/batch/output_template.h"

// The table's rows name the fields they set; every other field keeps its
// default, which GCC 12 would warn about for each row.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif

namespace talvik {

namespace {

constexpr int kMaxJobs = 256;
// 1073741824 has 10 digits, just as many as ParseOptionNumber accepts, so the largest side passes
// its length test and is judged by the range.
constexpr int kMaxSide = 1 << 30;

// The ways --fit meets both sides, by name.
constexpr std::array<NamedValue<Fit>, 5> kFitNames = {{
    {"inside", Fit::Inside},
    {"outside", Fit::Outside},
    {"fill", Fit::Fill},
    {"cover", Fit::Cover},
    {"contain", Fit::Contain},
}};

// Taken from kFitNames, so the words offered for --fit are the names ParseFit accepts.
std::vector<std::string> FitNames() { return NamesOf(kFitNames); }

Fit ParseFit(const std::string& text) {
  if (const std::optional<Fit> fit = ValueNamed(kFitNames, text)) return *fit;
  // The names are written out by hand here, so a new row in kFitNames needs its name added to this
  // message and to the help of --fit.
  throw std::invalid_argument("--fit takes inside, outside, fill, cover or contain, not \"" + text + "\"");
}

// Cuts FilterNameList at each bar, so the words of --filter follow that list without a second
// table.
std::vector<std::string> FilterNames() {
  std::vector<std::string> names;
  const std::string list = FilterNameList();
  for (size_t start = 0; start <= list.size();) {
    // find gives npos after the last bar, and min turns that into the end of the list. For "a|bc"
    // the pieces are 0 to 1 and 2 to 4; start then becomes 5, past the size of 4, and the loop
    // ends.
    const size_t end = std::min(list.find('|', start), list.size());
    names.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

ResampleFilter ParseFilter(const std::string& text) {
  if (const std::optional<ResampleFilter> filter = FilterFromName(text)) return *filter;
  throw std::invalid_argument("--filter takes " + FilterNameList() + ", not \"" + text + "\"");
}

// Puts the option's name before ParseGeometry's message, so that the line a user sees tells which
// option was wrong. Exceptions of other types pass through unchanged.
Geometry ParseSize(const std::string& text) {
  try {
    return ParseGeometry(text);
  } catch (const std::invalid_argument& e) {
    throw std::invalid_argument(std::string("--size ") + e.what());
  }
}

// An empty value can reach a row through --out= or an empty quoted argument, since the parser
// passes it on. Options that need a name refuse it here; the last parameter completes the
// sentence, as in "--out needs a folder".
std::string NotEmpty(const char* option, const std::string& value, const char* what) {
  if (value.empty()) throw std::invalid_argument(std::string(option) + " needs " + what);
  return value;
}

// The names of the thumbnail road's options, for the help of --as-window.
std::string ThumbnailRoadOptions() {
  // Reads BatchOptionTable, so it may run only once the table is built. A call while MakeTable
  // runs would enter the static's initialization again, which the language leaves undefined.
  std::string names;
  for (const OptionSpec& option : BatchOptionTable()) {
    if (option.road != OptionRoad::Thumbnail || !option.Offered()) continue;
    if (!names.empty()) names += ", ";
    names += option.name;
  }
  return names;
}

void AddInputOptions(std::vector<OptionSpec>& table) {
  // Sets the group after the row is written, so a row added below cannot land under another
  // heading; setting stays with the row.
  const auto input = [](OptionSpec spec) {
    spec.group = OptionGroup::Input;
    return spec;
  };
  table.push_back(input({
      .name = "--from",
      .valueName = "LIST",
      .kind = ValueKind::File,
      .setting = RunSetting::Neutral,
      .brief = "more inputs, one a line, from a file or - (standard input)",
      .help = [] {
        return std::string("more inputs, read from the file LIST (- for standard input), one a line, after those of "
                           "the command line; read as the run goes, so a list of any length costs the same memory");
      },
      .apply = [](BatchOptions& o, const std::string& v) { o.listFile = NotEmpty("--from", v, "a file name or -"); },
  }));
  table.push_back(input({
      .name = "--null",
      .setting = RunSetting::Neutral,
      .brief = "the list's entries end with a NUL byte",
      .help = [] { return std::string("the list's entries end with a NUL byte instead (find -print0)"); },
      .apply = [](BatchOptions& o, const std::string&) { o.nullSeparated = true; },
  }));
  // Left at the default setting, unlike --from and --null: this flag changes which shard a file
  // goes to. With two shards at 100 and 30 bytes, the next entry goes to the second, whatever its
  // own size.
  table.push_back(input({
      .name = "--sized",
      .brief = "the list's entries are SIZE PATH; shards shared by bytes",
      .help = [] {
        return std::string("each entry of the list is SIZE PATH, as find -printf '%s %p\\n' writes them, and "
                           "--shard shares them out by bytes: each goes to the shard with the fewest bytes so far");
      },
      .apply = [](BatchOptions& o, const std::string&) { o.sizedList = true; },
  }));
  table.push_back(input({
      .name = "--recursive",
      .brief = "walk the subfolders of folders too",
      .help = [] {
        return std::string("walk the subfolders of folders too; each result goes into the same subfolder under "
                           "--out (the {dir} of a template)");
      },
      .apply = [](BatchOptions& o, const std::string&) { o.recursive = true; },
  }));
  // With DIR /data, the source /data/a/1.jpg is named a/1.jpg; under another mount of the same
  // tree it gets the same name. The setting is Presence, which no other row written here has.
  table.push_back(input({
      .name = "--root",
      .valueName = "DIR",
      .kind = ValueKind::Folder,
      .setting = RunSetting::Presence,
      .brief = "name each source by its path relative to DIR",
      .help = [] {
        return std::string("name each source by its path relative to DIR (an INPUT that is not absolute lies below "
                           "DIR): the name keys the shard, the journal and the report, and each result keeps its "
                           "folder under --out (the {dir} of a template), whatever path or mount the sources are "
                           "read by");
      },
      .apply = [](BatchOptions& o, const std::string& v) { o.root = NotEmpty("--root", v, "a folder"); },
  }));
}

void AddOutputOptions(std::vector<OptionSpec>& table) {
  const auto output = [](OptionSpec spec) {
    spec.group = OptionGroup::Output;
    return spec;
  };
  table.push_back(output({
      .name = "--out",
      .valueName = "DIR",
      .kind = ValueKind::Folder,
      .setting = RunSetting::Neutral,
      .brief = "the folder results go into",
      .help = [] {
        return std::string("the folder results go into (created when missing), each under its source's name with "
                           "its format's extension; with -o, the folder the template's names start from");
      },
      .apply = [](BatchOptions& o, const std::string& v) { o.outputFolder = NotEmpty("--out", v, "a folder"); },
  }));
  table.push_back(output({
      .name = "--output",
      .shortName = 'o',
      .valueName = "TEMPLATE",
      .kind = ValueKind::File,
      .brief = "the result's name, a template of names, or - (standard output)",
      .help = [] {
        return std::string("the result's file name, or a template of names with fields in braces: {stem} (the source's name "
               "without its extension), {ext} (the result's extension), {name} (the source's name), {dir} (its "
               "folder below its input folder or --root), {width} and {height} (the result's), {index} (the "
               "source's place in the run, from 1); as thumbs%/{stem}.{ext} or {dir}%/{stem}_{width}x{height}.jpg "
               "({{ and }} write braces). A plain extension (.webp) chooses the result's type; a name without one "
               "gets its type's; a name without fields is one source's. - writes the one result to standard "
               "output.");
      },
      .apply = [](BatchOptions& o, const std::string& v) {
        // Only an empty template is refused here; its fields and braces are stored unread.
        o.outputTemplate = NotEmpty("--output", v, "a file name, a template or -");
      },
  }));
  table.push_back(output({
      .name = "--on-exist",
      .valueName = "WHAT",
      .kind = ValueKind::Words,
      .brief = "a taken name: number (default), overwrite, skip or fail",
      .help = [] {
        return std::string("what a result whose name is taken gets: number (the default: photo-1.jpg, photo-2.jpg "
                           "...; with --as-window the window's photo0.jpg, photo1.jpg ...), overwrite (the result "
                           "replaces the file in one rename, so no half-written file is ever left; a source of the "
                           "run is never replaced), skip (nothing is made, and nothing decoded), fail (the source "
                           "fails)");
      },
      .words = OnExistNames,
      .apply = [](BatchOptions& o, const std::string& v) {
        // OnExistFromName gives none for a word it does not know; the message repeats the four
        // words by hand and must follow OnExistNames.
        const std::optional<OnExist> onExist = OnExistFromName(v);
        if (!onExist) throw std::invalid_argument("--on-exist takes number, overwrite, skip or fail, not \"" + v + "\"");
        o.onExist = *onExist;
      },
  }));
  table.push_back(output({
      .name = "--keep-dates",
      .brief = "each result takes its source's modification time",
      .help = [] { return std::string("give each result its source's modification time"); },
      .apply = [](BatchOptions& o, const std::string&) { o.keepDates = true; },
  }));
  table.push_back(output({
      .name = "--name",
      .valueName = "BASE",
      .kind = ValueKind::Text,
      .brief = "a new base name, with the source's trailing digits",
      .help = [] {
        return std::string("new base name; the source's trailing digits are appended (trip for IMG_0042.jpg gives "
                           "trip0042.jpg, and trip_0.jpg for a name without digits)");
      },
      .apply = [](BatchOptions& o, const std::string& v) { o.newName = v; },
  }));
}

void AddSizeOptions(std::vector<OptionSpec>& table) {
  // Sets the group only. Rows that belong to the thumbnail road say so themselves; --width,
  // --height and --as-window do not, as the window's road takes a width and a height too.
  const auto size = [](OptionSpec spec) {
    spec.group = OptionGroup::Size;
    return spec;
  };
  // The range starts at 0 because 0 is a value with --as-window, where it keeps the source's
  // width. A sign is refused: -5 fails the digit test of ParseOptionNumber before any range is
  // looked at.
  table.push_back(size({
      .name = "--width",
      .valueName = "N",
      .kind = ValueKind::Text,
      .brief = "the result's width; alone, the height keeps the ratio",
      .help = [] {
        return std::string("the result's width: alone, the height keeps the aspect ratio; with --height the result "
                           "meets both as --fit says. Without any size the result keeps the source's. With "
                           "--as-window exactly N, and 0 keeps the source's width");
      },
      .apply = [](BatchOptions& o, const std::string& v) { o.width = ParseOptionNumber("--width", v, 0, kMaxSide); },
  }));
  table.push_back(size({
      .name = "--height",
      .valueName = "N",
      .kind = ValueKind::Text,
      .brief = "the result's height; alone, the width keeps the ratio",
      .help = [] { return std::string("the result's height, as --width"); },
      .apply = [](BatchOptions& o, const std::string& v) { o.height = ParseOptionNumber("--height", v, 0, kMaxSide); },
  }));
  // For a 400 x 200 source and a 100 x 100 box, inside gives 100 x 50, outside 200 x 100, and
  // fill, cover and contain exactly 100 x 100.
  table.push_back(size({
      .name = "--fit",
      .valueName = "HOW",
      .kind = ValueKind::Words,
      .road = OptionRoad::Thumbnail,
      .brief = "both sides: inside (default), outside, fill, cover or contain",
      .help = [] {
        return std::string("how a result meets both --width and --height: inside (the default: the whole picture "
                           "within them), outside (covering them, no side shorter, nothing cut off), fill (exactly "
                           "them, stretched), cover (exactly them: covered, and what lies outside cut off, as "
                           "--gravity says), contain (exactly them: the whole picture within them, padded with "
                           "--background, placed as --gravity says)");
      },
      .words = FitNames,
      .apply = [](BatchOptions& o, const std::string& v) { o.fit = ParseFit(v); },
  }));
  // Kept in a field of its own, apart from width and height, so this row does not notice when both
  // forms are given. For a 400 x 200 source, 100x100 gives 100 x 50 and 50% gives 200 x 100.
  table.push_back(size({
      .name = "--size",
      .valueName = "GEOMETRY",
      .kind = ValueKind::Text,
      .road = OptionRoad::Thumbnail,
      .brief = "the size as a geometry: WxH, W, xH, WxH!, WxH^, >, <, N%",
      .help = [] {
        return std::string("the size as a geometry, instead of --width and --height: WxH fits inside, W or Wx sets "
                           "the width, xH the height, WxH! is exact, WxH^ covers; a trailing > only shrinks, < only "
                           "enlarges, also after ! or ^ (WxH!>: each side at most W, H); N% scales both sides");
      },
      .apply = [](BatchOptions& o, const std::string& v) { o.size = ParseSize(v); },
  }));
  table.push_back(size({
      .name = "--gravity",
      .valueName = "WHERE",
      .kind = ValueKind::Words,
      .road = OptionRoad::Thumbnail,
      .brief = "what --fit cover keeps, where --fit contain puts the picture",
      .help = [] {
        return std::string("what --fit cover keeps of the picture and where --fit contain places it in the box: "
                           "centre (the default; or center), north, south, east, west, northeast, northwest, "
                           "southeast, southwest; for cover also entropy (the part with the most detail) or "
                           "attention (the most edges, saturated colour and skin tones)");
      },
      .words = GravityNames,
      .apply = [](BatchOptions& o, const std::string& v) {
        const std::optional<Gravity> gravity = GravityNamed(v);
        // The names are spelled out again in this message and in the help, apart from
        // GravityNames, so a new gravity means changing all three.
        if (!gravity)
          throw std::invalid_argument("--gravity takes centre, north, south, east, west, northeast, northwest, "
                                      "southeast, southwest, entropy or attention, not \"" + v + "\"");
        o.gravity = *gravity;
      },
  }));
  // Apply stores the box as typed, since the source's size is not known while options are read. On
  // a source 400 pixels wide, 100x100+350+0 is later cut to the 50 columns that lie inside.
  table.push_back(size({
      .name = "--crop",
      .valueName = "WxH+X+Y",
      .kind = ValueKind::Text,
      .road = OptionRoad::Thumbnail,
      .brief = "take this box of the source first, in its pixels",
      .help = [] {
        return std::string("take only the box W x H at X, Y of the source (in its pixels, upright unless "
                           "--no-rotate; a box partly outside is cut to the picture), then size it; without a size "
                           "the box is the result");
      },
      .apply = [](BatchOptions& o, const std::string& v) {
        // ParseCropBox is given only the value, so the option's name is put before its message
        // here; the caught exception is replaced, not passed on.
        try {
          o.crop = ParseCropBox(v);
        } catch (const std::invalid_argument& e) {
          throw std::invalid_argument(std::string("--crop ") + e.what());
        }
      },
  }));
  table.push_back(size({
      .name = "--background",
      .valueName = "COLOUR",
      .kind = ValueKind::Text,
      .road = OptionRoad::Thumbnail,
      .brief = "padding, and what transparency becomes without alpha",
      .help = [] {
        return std::string("#rrggbb, #rrggbbaa, white, black or transparent: the padding of --fit contain (default "
                           "white), and what transparent pixels are laid over in a result without alpha (default "
                           "white for JPEG; at --depth 24 other types show them over black, as the window does)");
      },
      .apply = [](BatchOptions& o, const std::string& v) {
        try {
          o.background = ParseColour(v);
        } catch (const std::invalid_argument& e) {
          throw std::invalid_argument(std::string("--background ") + e.what());
        }
      },
  }));
  table.push_back(size({
      .name = "--first-frame",
      .road = OptionRoad::Thumbnail,
      .brief = "an animation gives a still picture of its first frame",
      .help = [] {
        return std::string("an animated GIF or WebP gives a still picture of its first frame. Without it, an "
                           "animation written as WebP or GIF keeps every frame, each resized, with its time and the "
                           "loop count; written in a type that holds one picture, its first frame is kept with a "
                           "warning");
      },
      .apply = [](BatchOptions& o, const std::string&) { o.firstFrame = true; },
  }));
  // Help, words and ParseFilter's refusal all draw on FilterNameList, so a filter added there
  // shows up in the three of them. The default named in the help is plain text and has to be kept
  // in step by hand.
  table.push_back(size({
      .name = "--filter",
      .valueName = "NAME",
      .kind = ValueKind::Words,
      .road = OptionRoad::Thumbnail,
      .brief = "the resampling filter (default lanczos3)",
      .help = [] {
        return FilterNameList() +
               " (default lanczos3, or box when flat art such as screenshots, text and diagrams shrinks)";
      },
      .words = FilterNames,
      .apply = [](BatchOptions& o, const std::string& v) { o.filter = ParseFilter(v); },
  }));
  // Stored sRGB values do not grow evenly with light: averaging black and white as stored gives
  // about 128, while half the light is stored as about 188. Fine light detail on dark therefore
  // comes out too dim without this.
  table.push_back(size({
      .name = "--linear",
      .road = OptionRoad::Thumbnail,
      .brief = "resample in linear light",
      .help = [] {
        return std::string("resample in linear light (the sRGB curve undone before filtering, applied again after), "
                           "so that fine light and dark detail keeps its brightness; somewhat slower");
      },
      .apply = [](BatchOptions& o, const std::string&) { o.linear = true; },
  }));
  // The one flag written here that sets its field to false, so it has an effect only while rotate
  // starts out true.
  table.push_back(size({
      .name = "--no-rotate",
      .road = OptionRoad::Thumbnail,
      .brief = "keep the stored pixel order (no EXIF turn)",
      .help = [] {
        return std::string("keep the stored pixel order instead of turning pictures upright by their EXIF "
                           "orientation");
      },
      .apply = [](BatchOptions& o, const std::string&) { o.rotate = false; },
  }));
  table.push_back(size({
      .name = "--as-window",
      .brief = "the window's road, byte for byte",
      .help = [] {
        // The list of options this road does not take is made from the table when the help is
        // asked for, so a new Thumbnail row appears in it by itself. The call must stay inside
        // this function, which runs after BatchOptionTable has finished building.
        return "the window's road, byte for byte as the Talvik window saves: nearest-pixel sampling to exactly "
               "--width x --height (a side 0 or absent keeps the source's), the window's naming (the source's name "
               "up to its first dot, numbered name0, name1 ...), and nothing but the pixels taken: no turning "
               "upright, no colour conversion, no metadata. Takes --depth, --to, --name and --quality; not " +
               ThumbnailRoadOptions() + ", -o or standard input";
      },
      .apply = [](BatchOptions& o, const std::string&) { o.asWindow = true; },
  }));
}

void AddRunOptions(std::vector<OptionSpec>& table) {
  // Group and setting are both overwritten, so a setting written in one of the rows below would be
  // lost. A run option that must not be Neutral cannot go through this helper as it stands.
  const auto run = [](OptionSpec spec) {
    spec.group = OptionGroup::Run;
    spec.setting = RunSetting::Neutral;
    return spec;
  };
  // The least value is 1, so 0 does not stand for the default; leaving the option out does that.
  // The number is an upper bound: files also wait for memory, so fewer can be at work.
  table.push_back(run({
      .name = "--jobs",
      .shortName = 'j',
      .valueName = "N",
      .kind = ValueKind::Text,
      .brief = "files processed in parallel (default: processors)",
      .help = [] {
        return std::string("files processed in parallel (default: processors); the jobs share half the physical "
                           "memory (at least 1 GiB), and a file waits until the memory its size needs is free");
      },
      .apply = [](BatchOptions& o, const std::string& v) { o.jobs = ParseOptionNumber("--jobs", v, 1, kMaxJobs); },
  }));
  // With N = 4, a name whose hash is 10 goes to shard 2, since 10 modulo 4 is 2. The hash is taken
  // of the name, so processes that spell a path differently may disagree; --root gives them a
  // common name.
  table.push_back(run({
      .name = "--shard",
      .valueName = "K/N",
      .kind = ValueKind::Text,
      .brief = "do only shard K of N (0 to N-1)",
      .help = [] {
        return std::string(
            "do only shard K of N, K from 0 to N-1: the files whose name (the path as given or as found in a "
            "folder, or relative to --root) has a 64-bit FNV-1a hash (of its UTF-8 bytes) equal to K modulo N. N "
            "processes given the same inputs and K = 0 ... N-1 do every file exactly once. The run keeps N and its "
            "options in its journals and in --out (.talvik-run); a process given others is refused.\n"
            "Kubernetes indexed Job: --shard \"$JOB_COMPLETION_INDEX/N\"; Slurm array --array=0-(N-1): --shard "
            "\"$SLURM_ARRAY_TASK_ID/N\" (N a number, not the array's task count, which a resubmission changes)");
      },
      .apply = [](BatchOptions& o, const std::string& v) { o.shard = ParseShard(v); },
  }));
  // Only fills listShard; main then calls ListShard in place of a run. ParseShard gets the
  // option's name as a second argument, which the --shard row leaves out.
  table.push_back(run({
      .name = "--list-shard",
      .valueName = "K/N",
      .kind = ValueKind::Text,
      .brief = "write the names of shard K's sources and stop",
      .help = [] { return std::string("write the names of shard K's sources, one a line, and stop"); },
      .apply = [](BatchOptions& o, const std::string& v) { o.listShard = ParseShard(v, "--list-shard"); },
  }));
  table.push_back(run({
      .name = "--journal",
      .valueName = "FILE",
      .kind = ValueKind::File,
      .brief = "record each finished source; a rerun skips them",
      .help = [] {
        return std::string("record each finished source in FILE (created when missing); a run given a journal "
                           "skips the sources it lists as done, so a stopped run started again writes every result "
                           "exactly once. One run at a time may use a journal: give each shard its own");
      },
      .apply = [](BatchOptions& o, const std::string& v) { o.journal = NotEmpty("--journal", v, "a file name"); },
  }));
  table.push_back(run({
      .name = "--new-run",
      .brief = "start afresh where the journal holds other settings",
      .help = [] {
        return std::string("start afresh where the journal or --out holds other settings than this process's: "
                           "their sources are done again");
      },
      .apply = [](BatchOptions& o, const std::string&) { o.newRun = true; },
  }));
  // main looks at this flag before any run starts and passes the inputs on as journals. Being a
  // flag, it takes no value, so the journals are operands.
  table.push_back(run({
      .name = "--summary",
      .brief = "sum up a run from the journals given as inputs",
      .help = [] {
        return std::string("sum up a run from its shards' journals, given as the inputs: results, failed sources, "
                           "shards not done (JSON with --report json); exit status 0 complete, 1 complete with "
                           "failures, 3 not done");
      },
      .apply = [](BatchOptions& o, const std::string&) { o.summary = true; },
  }));
  // The field serves two commands: main hands jsonReport to RunSummaryCommand as well, so with
  // --summary this option gives the summary as JSON.
  table.push_back(run({
      .name = "--report",
      .valueName = "FORMAT",
      .kind = ValueKind::Words,
      .brief = "json: one JSON object a line per source on standard output",
      .help = [] {
        return std::string("json: one JSON object a line per source on standard output: source, result, status "
                           "(ok, failed, skipped), message, bytes, milliseconds, warnings");
      },
      .words = [] { return std::vector<std::string>{"json"}; },
      .apply = [](BatchOptions& o, const std::string& v) {
        if (v != "json") throw std::invalid_argument("--report takes json, not \"" + v + "\"");
        o.jsonReport = true;
      },
  }));
}

void AddFeedbackOptions(std::vector<OptionSpec>& table) {
  const auto feedback = [](OptionSpec spec) {
    spec.group = OptionGroup::Feedback;
    spec.setting = RunSetting::Neutral;
    return spec;
  };
  // Needed only where standard error is no terminal, which main finds out and passes to
  // ConsoleFeedback.
  table.push_back(feedback({
      .name = "--progress",
      .brief = "the progress line on a pipe too",
      .help = [] {
        return std::string("show the progress (files done of the total, the rate and the time left) on a pipe too, "
                           "as plain lines at most one a second; on a terminal it shows by itself");
      },
      .apply = [](BatchOptions& o, const std::string&) { o.progress = true; },
  }));
  // Shares the verbosity field with --verbose, so the two cannot both hold: whichever is applied
  // last stands.
  table.push_back(feedback({
      .name = "--quiet",
      .shortName = 'q',
      .brief = "say nothing but errors",
      .help = [] { return std::string("say nothing but errors: no warnings, notes, progress or summary"); },
      .apply = [](BatchOptions& o, const std::string&) { o.verbosity = Verbosity::Quiet; },
  }));
  table.push_back(feedback({
      .name = "--verbose",
      .shortName = 'v',
      .brief = "one line a file",
      .help = [] {
        return std::string("one line a file: what it became (result, size, type, bytes) or why it was skipped");
      },
      .apply = [](BatchOptions& o, const std::string&) { o.verbosity = Verbosity::Verbose; },
  }));
  table.push_back(feedback({
      .name = "--dry-run",
      .shortName = 'n',
      .brief = "say what each source would become; write nothing",
      .help = [] {
        return std::string("say on standard output what each source would become (result name, size, type), and "
                           "write nothing");
      },
      .apply = [](BatchOptions& o, const std::string&) { o.dryRun = true; },
  }));
}

// These two rows are pushed as they stand, without a helper, so each names its group and its
// setting itself.
void AddProgramOptions(std::vector<OptionSpec>& table) {
  table.push_back({
      .name = "--help",
      .shortName = 'h',
      .group = OptionGroup::Program,
      .setting = RunSetting::Neutral,
      .brief = "every option, with examples",
      .help = [] { return std::string("this text"); },
      .apply = [](BatchOptions& o, const std::string&) { o.help = true; },
  });
  table.push_back({
      .name = "--version",
      .group = OptionGroup::Program,
      .setting = RunSetting::Neutral,
      .brief = "the program's version",
      .help = [] { return std::string("the program's version"); },
      .apply = [](BatchOptions& o, const std::string&) { o.version = true; },
  });
}

std::vector<OptionSpec> MakeTable() {
  // The order of the calls is the order of the table, and it matters: for an unknown name the
  // parser suggests the first of equally close options, and ThumbnailRoadOptions lists names in
  // this order.
  std::vector<OptionSpec> table;
  AddInputOptions(table);
  AddOutputOptions(table);
  AddSizeOptions(table);
  AddEncodingOptions(table);
  AddRunOptions(table);
  AddFeedbackOptions(table);
  AddProgramOptions(table);
  return table;
}

}  // namespace

const std::vector<OptionSpec>& BatchOptionTable() {
  // A local static is built once, on the first call, even when threads race for it. The table is
  // const and lives until the program exits, so pointers to its rows, such as FindOption returns,
  // stay valid for a whole run.
  static const std::vector<OptionSpec> table = MakeTable();
  return table;
}

// The name is given with its dashes: "--size" is found, "size" and the short "-o" are not. Callers
// must be ready for nullptr.
const OptionSpec* FindOption(std::string_view name) {
  for (const OptionSpec& option : BatchOptionTable())
    if (option.name == name) return &option;
  return nullptr;
}

std::string_view GroupHeading(OptionGroup group) {
  // With no default case, a compiler that checks enum switches can point out a new group without a
  // heading; the empty view below covers a value outside the enum.
  switch (group) {
    case OptionGroup::Input: return "Inputs";
    case OptionGroup::Output: return "Output";
    case OptionGroup::Size: return "Size and road";
    case OptionGroup::Format: return "Type and encoding";
    case OptionGroup::Run: return "Runs, shards and journals";
    case OptionGroup::Feedback: return "What a run says";
    case OptionGroup::Program: return "The program";
  }
  return {};
}

std::string OptionSpelling(const OptionSpec& option) {
  std::string spelling;
  // Starting from a std::string matters: a bare "-" plus a char would be pointer arithmetic. The
  // result is "-o, --output TEMPLATE", "-q, --quiet", or plainly "--sized" for a flag without a
  // letter.
  if (option.shortName != 0) spelling = std::string("-") + option.shortName + ", ";
  spelling += option.name;
  if (option.TakesValue()) spelling += " " + std::string(option.valueName);
  return spelling;
}

}  // namespace talvik

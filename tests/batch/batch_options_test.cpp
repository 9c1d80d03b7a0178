/*
 * Checks how talvik-batch's command line becomes a BatchOptions, and which command lines are
 * refused. The tests hand their arguments to Parse and then either compare the fields of the
 * result or catch std::invalid_argument and compare its message. Refusals are kept in tables of
 * arguments, mostly with the beginning of the message, so a reworded message has to be changed
 * here as well. Two further tests hold the usage text to the formats this build writes and to a
 * width of eighty columns. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "codecs/format_registry.h"
#include "tools/batch/batch_options.h"
#include "tools/batch/batch_usage.h"

namespace talvik {
namespace {

// The 4 stands in for the caller's default number of jobs: it comes back in jobs when the
// arguments hold no --jobs or -j.
BatchOptions Parse(std::vector<std::string> arguments) { return ParseBatchOptions(arguments, 4); }

TEST(BatchOptions, DefaultsAndEveryOption) {
  const BatchOptions defaults = Parse({"--out", "o", "a.png"});
  EXPECT_EQ(defaults.width, 0);
  EXPECT_EQ(defaults.height, 0);
  EXPECT_EQ(defaults.depth, DepthChoice::Auto);
  // A null format means that no type was chosen, neither by --to nor by an output template.
  EXPECT_EQ(defaults.outputFormat, nullptr);
  EXPECT_EQ(defaults.quality, 75);
  EXPECT_EQ(defaults.jobs, 4);
  EXPECT_FALSE(defaults.asWindow);
  EXPECT_EQ(defaults.fit, Fit::Inside);
  EXPECT_EQ(defaults.onExist, OnExist::Number);
  EXPECT_EQ(defaults.verbosity, Verbosity::Normal);
  // Joined with "or" inside EXPECT_FALSE, so one flag that is on by default is enough to fail,
  // though the failure does not say which.
  EXPECT_FALSE(defaults.keepDates || defaults.dryRun || defaults.progress);

  // The lone "--" ends the options, which is why "--y" after it becomes an input instead of an
  // unknown option.
  const BatchOptions all = Parse({"--width", "640", "--height", "480", "--depth", "24", "--to", "PNG", "--name",
                                  "trip", "--quality", "90", "--jobs", "2", "--out", "o", "x", "--", "--y"});
  EXPECT_EQ(all.width, 640);
  EXPECT_EQ(all.height, 480);
  EXPECT_EQ(all.depth, DepthChoice::Depth24);
  // Formats are compared by address, so this holds only while the registry hands out the same
  // description for a name on each call.
  EXPECT_EQ(all.outputFormat, FormatNamed("PNG"));
  EXPECT_EQ(all.newName, "trip");
  EXPECT_EQ(all.quality, 90);
  EXPECT_EQ(all.jobs, 2);
  EXPECT_EQ(all.inputs, (std::vector<std::string>{"x", "--y"}));
  // --width and --height fill their own fields and leave size empty; size belongs to --size, and
  // the two ways of giving a size exclude each other.
  EXPECT_FALSE(all.size.has_value());
  EXPECT_FALSE(all.filter.has_value());
  EXPECT_TRUE(all.rotate);
  // The journal is a string rather than a flag, so it joins the others as "not empty".
  EXPECT_FALSE(all.recursive || all.nullSeparated || all.jsonReport || all.shard || !all.journal.empty());
}

TEST(BatchOptions, ListsShardsJournalsAndReports) {
  // A list alone is input enough.
  const BatchOptions listed = Parse({"--from", "-", "--null", "--recursive", "--shard", "3/4", "--journal", "j.txt",
                                     "--report", "json", "--out", "o"});
  // The "-" is kept as it was typed; opening standard input is left to whoever reads the list.
  EXPECT_EQ(listed.listFile, "-");
  EXPECT_TRUE(listed.nullSeparated);
  EXPECT_TRUE(listed.recursive);
  // An ASSERT, not an EXPECT, because the next lines dereference the optional.
  ASSERT_TRUE(listed.shard.has_value());
  EXPECT_EQ(listed.shard->index, 3u);
  EXPECT_EQ(listed.shard->count, 4u);
  EXPECT_EQ(listed.journal, "j.txt");
  EXPECT_TRUE(listed.jsonReport);
  EXPECT_TRUE(listed.inputs.empty());
  // The smallest shard count, one shard that is the whole run, and on the next line the largest.
  // Shards count from 0, so the last of 1000000 is 999999.
  EXPECT_EQ(Parse({"--shard", "0/1", "--out", "o", "a"}).shard->count, 1u);
  EXPECT_EQ(Parse({"--shard", "999999/1000000", "--out", "o", "a"}).shard->index, 999999u);
  // Archives: a root, a shard listed, a run summed up; the last two need no --out.
  const BatchOptions archive = Parse({"--root", "/archive", "--new-run", "--out", "o", "a"});
  EXPECT_EQ(archive.root, "/archive");
  EXPECT_TRUE(archive.newRun);
  const BatchOptions listing = Parse({"--list-shard", "2/5", "--from", "l"});
  ASSERT_TRUE(listing.listShard.has_value());
  EXPECT_EQ(listing.listShard->index, 2u);
  const BatchOptions summary = Parse({"--summary", "--report", "json", "j0", "j1"});
  // With --summary the plain arguments are journals, yet they arrive in inputs like any source.
  EXPECT_TRUE(summary.summary && summary.jsonReport);
  EXPECT_EQ(summary.inputs, (std::vector<std::string>{"j0", "j1"}));
}

TEST(BatchOptions, ThumbnailModeTakesAGeometryAFilterAndTheRotation) {
  const BatchOptions thumbnails =
      Parse({"--size", "800x600>", "--filter", "catrom", "--no-rotate", "--linear", "--out", "o", "a"});
  ASSERT_TRUE(thumbnails.size.has_value());
  EXPECT_EQ(thumbnails.size->kind, Geometry::Kind::Fit);
  // The ">" at the end of "800x600>" becomes Only::Shrink, while the "x" form with two sizes gives
  // the kind Fit.
  EXPECT_EQ(thumbnails.size->only, Geometry::Only::Shrink);
  EXPECT_EQ(thumbnails.size->width, 800u);
  EXPECT_EQ(thumbnails.filter, ResampleFilter::CatmullRom);
  EXPECT_FALSE(thumbnails.rotate);
  EXPECT_TRUE(thumbnails.linear);
  // Checks the default as well, since the parse above would pass even if linear were on from the
  // start.
  EXPECT_FALSE(Parse({"--size", "800", "--out", "o", "a"}).linear);
  // A filter also goes with the window's exact sizes.
  EXPECT_EQ(Parse({"--width", "10", "--filter", "box", "--out", "o", "a"}).filter, ResampleFilter::Box);
}

TEST(BatchOptions, ThumbnailModeTakesEncodingAndMetadataChoices) {
  const ThumbnailChoices defaults = Parse({"--size", "800", "--out", "o", "a"}).thumbnail;
  EXPECT_EQ(defaults.subsampling, ChromaSubsampling::Auto);
  // Effort and PNG level hold this value when not given, so a reader of the options must test for
  // it before using them as numbers.
  EXPECT_EQ(defaults.effort, kFormatsOwnChoice);
  EXPECT_EQ(defaults.pngLevel, kFormatsOwnChoice);
  const ThumbnailChoices given = Parse({"--size", "800", "--progressive", "--subsample", "422", "--lossless", "--effort",
                                        "9", "--png-level", "0", "--keep-profile", "--strict", "--out", "o", "a"})
                                     .thumbnail;
  EXPECT_TRUE(given.progressive);
  EXPECT_EQ(given.subsampling, ChromaSubsampling::Sub422);
  EXPECT_TRUE(given.lossless);
  EXPECT_EQ(given.effort, 9);
  // Zero is a level the user may ask for and must come through as given, not be treated as a
  // missing value.
  EXPECT_EQ(given.pngLevel, 0);
  EXPECT_TRUE(given.keepProfile);
  EXPECT_FALSE(given.strip);
  EXPECT_TRUE(given.strict);
  // Parsed on its own because --strip and --keep-profile refuse each other, and the arguments
  // above already hold --keep-profile.
  EXPECT_TRUE(Parse({"--size", "800", "--strip", "--out", "o", "a"}).thumbnail.strip);
}

// The help offers a format's settings only where the build writes it (the
// Windows build's library writes no AVIF, say).
TEST(BatchOptions, UsageNamesOnlyFormatsTheBuildWrites) {
  const std::string usage = BatchUsage();
  const size_t quality = usage.find("--quality N");
  ASSERT_NE(quality, std::string::npos);
  // Cuts out the one line of the help that starts at "--quality N", so a format named elsewhere in
  // the text does not count.
  const std::string qualityLine = usage.substr(quality, usage.find('\n', quality) - quality);
  for (const char* name : {"JPEG", "WebP", "AVIF"}) {
    const FormatDescription* format = FormatNamed(name);
    // A name the registry does not know gives null and counts as a format the build does not
    // write.
    const bool writes = format != nullptr && format->CanWrite();
    // Compares two truths, so it fails both when a written format is missing from the line and
    // when an unwritten one is named.
    EXPECT_EQ(qualityLine.find(name) != std::string::npos, writes) << qualityLine;
    if (std::string(name) != "JPEG") {
      // Looks for "WebP: " or "AVIF: " with the colon, the form in which the help introduces
      // options meant for one format.
      EXPECT_EQ(usage.find(std::string(name) + ": ") != std::string::npos, writes) << name;
    }
  }
}

TEST(BatchOptions, UsageLinesFitEightyColumns) {
  std::istringstream usage(BatchUsage());
  // The size is in bytes, so a character outside ASCII would count more than once; a line of
  // exactly 80 passes.
  for (std::string line; std::getline(usage, line);) EXPECT_LE(line.size(), 80u) << line;
}

TEST(BatchOptions, UsageErrors) {
  // These cases need only be refused; the tables further down also check the wording.
  const std::vector<std::vector<std::string>> bad = {
      {"a.png"},                                    // no --out
      {"--out", "o"},                               // no input
      {"--out"},                                    // no value
      {"--out", "o", "--width", "-3", "a"},         // not a whole number
      {"--out", "o", "--width", "abc", "a"},
      {"--out", "o", "--depth", "12", "a"},
      {"--out", "o", "--to", "xcf", "a"},
      {"--out", "o", "--quality", "0", "a"},
      {"--out", "o", "--quality", "101", "a"},
      {"--out", "o", "--jobs", "0", "a"},
      {"--out", "o", "--frobnicate", "a"},
      {"--out", "o", "--null", "a"},                 // --null without a list
      {"--out", "o", "--from", "", "a"},
      {"--out", "o", "--journal", "", "a"},
      {"--out", "o", "--report", "xml", "a"},
      {"--out", "o", "--root", "", "a"},
      {"--summary"},                                 // no journals
      {"--list-shard", "0/2", "--shard", "0/2", "a"},
      {"--list-shard", "2/2", "a"},
  };
  // Prints only the last argument on failure, often just "a", so look up the case by its other
  // arguments.
  for (const auto& arguments : bad) EXPECT_THROW(Parse(arguments), std::invalid_argument) << arguments.back();
  // Thumbnail mode: each refusal says what is wrong.
  const struct {
    // An option counts as given even with its default value: "--height 0" beside --size is refused
    // although height is 0 anyway.
    std::vector<std::string> arguments;
    const char* reason;
  } thumbnailCases[] = {
      {{"--out", "o", "--size", "800x600", "--width", "10", "a"}, "--size cannot be given with --width or --height"},
      {{"--out", "o", "--height", "0", "--size", "50%", "a"}, "--size cannot be given with --width or --height"},
      {{"--out", "o", "--size", "0x600", "a"}, "--size \"0x600\" has a zero size"},
      {{"--out", "o", "--size", "-5x5", "a"}, "--size \"-5x5\" has a negative size"},
      {{"--out", "o", "--size", "big", "a"}, "--size \"big\" is not a geometry"},
      {{"--out", "o", "--filter", "cubic", "a"},
       "--filter takes nearest|box|triangle|catrom|mitchell|lanczos3, not \"cubic\""},
      {{"--out", "o", "--size"}, "--size needs a value"},
      {{"--out", "o", "--as-window", "--linear", "a"}, "--linear cannot be given with --as-window"},
      {{"--out", "o", "--png-level", "9", "--as-window", "a"}, "--png-level cannot be given with --as-window"},
      {{"--out", "o", "--as-window", "--strict", "a"}, "--strict cannot be given with --as-window"},
      {{"--out", "o", "--as-window", "--size", "5", "a"}, "--size cannot be given with --as-window"},
      {{"--out", "o", "--as-window", "--width", "10", "--depth", "16", "a"},
       "--depth 16 cannot be given with --as-window"},
      {{"--out", "o", "--size", "8", "--depth", "16", "--to", "bmp", "a"}, "--depth 16 goes with PNG"},
      {{"-o", "x.webp", "--depth", "16", "a"}, "--depth 16 goes with PNG"},
      {{"--out", "o", "--size", "8", "--depth", "48", "a"}, "--depth takes 24, 32, auto or 16, not \"48\""},
      {{"--out", "o", "--size", "8", "--subsample", "411", "a"}, "--subsample takes 420, 422 or 444, not \"411\""},
      {{"--out", "o", "--size", "8", "--effort", "10", "a"}, "--effort must be from 0 to 9"},
      {{"--out", "o", "--size", "8", "--strip", "--keep-profile", "a"},
       "--keep-profile cannot be given with --strip"},
  };
  // Every malformed shard is refused with the form it takes.
  for (const char* shard : {"4/4", "1", "1/0", "-1/4", "a/4", "0/", "/4", "1/2/3", "0/1000001", "0/99999999"}) {
    try {
      Parse({"--out", "o", "--shard", shard, "a"});
      // Reached only if Parse returned, which means the malformed shard was taken.
      ADD_FAILURE() << "accepted --shard " << shard;
    } catch (const std::invalid_argument& e) {
      // Compared whole, unlike the other messages, because it must quote the shard as typed. "4/4"
      // fails since four shards are 0 to 3, and "0/1000001" since it is one shard over the limit.
      EXPECT_EQ(std::string(e.what()), "--shard takes K/N, a shard K from 0 to N-1 of N shards (N at most 1000000), "
                                       "not \"" + std::string(shard) + "\"");
    }
  }
  for (const auto& c : thumbnailCases) {
    try {
      Parse(c.arguments);
      ADD_FAILURE() << "accepted " << c.reason;
    } catch (const std::invalid_argument& e) {
      // Cuts the message to the length of the expected reason, so a row may give just its
      // beginning and the rest may go on to explain more.
      EXPECT_EQ(std::string(e.what()).substr(0, std::string(c.reason).size()), c.reason);
    }
  }
  // Both are accepted with neither an input nor --out, which other command lines are refused for.
  EXPECT_TRUE(Parse({"--help"}).help);
  EXPECT_TRUE(Parse({"--version"}).version);
}

// Options as command-line tools take them: "--name=value", short forms with
// their value apart or attached, flags together, "--" and "-".
TEST(BatchOptions, TakesEveryUsualSpelling) {
  // "-j3" has its value attached, "-nv" is -n and -v in one, and "-" is an input. After "--" even
  // "-x.png" is an input, so the inputs are "-" and "-x.png".
  const BatchOptions a = Parse({"--size=800x600>", "-j3", "-nv", "-o", "t/{stem}.png", "--quality=90", "-", "--",
                                "-x.png"});
  ASSERT_TRUE(a.size.has_value());
  EXPECT_EQ(a.size->width, 800u);
  EXPECT_EQ(a.jobs, 3);
  EXPECT_TRUE(a.dryRun);
  EXPECT_EQ(a.verbosity, Verbosity::Verbose);
  EXPECT_EQ(a.outputTemplate, "t/{stem}.png");
  EXPECT_EQ(a.outputFormat, FormatNamed("PNG"));  // the template's extension
  EXPECT_EQ(a.quality, 90);
  EXPECT_EQ(a.inputs, (std::vector<std::string>{"-", "-x.png"}));
  EXPECT_EQ(Parse({"-j", "5", "-q", "--out", "o", "a"}).jobs, 5);
  EXPECT_EQ(Parse({"-q", "--out", "o", "a"}).verbosity, Verbosity::Quiet);
  // Everything after the "o" is the value, so "-oout.webp" names out.webp and is not read as a
  // group of flags.
  EXPECT_EQ(Parse({"-oout.webp", "a"}).outputTemplate, "out.webp");
  // A run is fixed to its options whatever their spelling.
  EXPECT_EQ(Parse({"--size=50%", "--out", "o", "a"}).runOptions, Parse({"--size", "50%", "--out", "o", "a"}).runOptions);
  // Jobs, dry run and output folder do not appear in runOptions, so a run may change them and
  // still count as the same. Height comes before width although width was typed first: the order
  // typed does not matter either.
  EXPECT_EQ(Parse({"-j2", "-n", "--out", "o", "--fit=fill", "--width", "4", "--height", "3", "a"}).runOptions,
            "--fit fill --height 3 --width 4");
}

// Each misuse is one line that names the option as it was typed.
TEST(BatchOptions, MisusedOptionsAreNamed) {
  // Rows with a short form expect it back in the message: "-o" without a value is reported as
  // "-o", and of "-nx" only the unknown "-x" is named.
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{"--sise", "800", "--out", "o", "a"}, "unknown option --sise (did you mean --size?)"},
      {{"--frobnicate", "--out", "o", "a"}, "unknown option --frobnicate"},
      {{"-x", "--out", "o", "a"}, "unknown option -x"},
      {{"-nx", "--out", "o", "a"}, "unknown option -x"},
      {{"--strip=yes", "--out", "o", "a"}, "--strip takes no value"},
      {{"--out", "o", "a", "-o"}, "-o needs a value"},
      {{"a", "--out"}, "--out needs a value"},
      {{"--out", "o", "--fit", "crop", "--width", "3", "--height", "3", "a"},
       "--fit takes inside, outside, fill, cover or contain, not \"crop\""},
      {{"--out", "o", "--gravity", "north", "--width", "3", "--height", "3", "a"},
       "--gravity goes with --fit cover or --fit contain"},
      {{"--out", "o", "--fit", "contain", "--gravity", "entropy", "--width", "3", "--height", "3", "a"},
       "--gravity entropy goes with --fit cover"},
      {{"--out", "o", "--fit", "cover", "--gravity", "top", "--width", "3", "--height", "3", "a"},
       "--gravity takes centre, north,"},
      {{"--out", "o", "--crop", "10x10-1+0", "a"}, "--crop \"10x10-1+0\" is not a crop box (WxH+X+Y)"},
      {{"--out", "o", "--background", "#fff", "a"}, "--background \"#fff\" is not a colour"},
      {{"--as-window", "--out", "o", "--first-frame", "a"}, "--first-frame cannot be given with --as-window"},
      {{"--out", "o", "--fit", "fill", "--width", "3", "a"}, "--fit goes with both --width and --height"},
      {{"--out", "o", "--on-exist", "replace", "a"}, "--on-exist takes number, overwrite, skip or fail, not \"replace\""},
      {{"a"}, "no output given: --out DIR, or -o with a file name or template"},
      {{"-o", "-", "a", "b"}, "-o - writes one result: give one INPUT"},
      {{"-o", "-", "--from", "l"}, "-o - writes one result: give one INPUT"},
      {{"-o", "-", "--report", "json", "a"}, "-o - cannot be given with --report json"},
      {{"-o", "-", "--keep-dates", "a"}, "--keep-dates cannot be given with -o -"},
      {{"-o", "{stem}.txt", "a"}, "--output ends in .txt, which is no type this build writes"},
      {{"-o", "small.png", "a", "b"}, "--output \"small.png\" names one file: give one INPUT, or fields such as {stem}"},
      {{"-o", "{stem}.png", "--to", "bmp", "a"}, "--to BMP disagrees with the .png of --output"},
      {{"-o", "{base}.png", "a"}, "--output \"{base}.png\" has an unknown field {base}"},
      {{"-o", "{stem.png", "a"}, "--output \"{stem.png\" has a { without its }"},
      {{"-o", "thumbs/", "a"}, "--output \"thumbs/\" names no file"},
      {{"--as-window", "-o", "x.png", "a"}, "--output cannot be given with --as-window"},
      {{"--as-window", "--out", "o", "-"}, "- (standard input) cannot be given with --as-window"},
      {{"--out", "o", "-", "-"}, "- (standard input) is given more than once"},
      {{"--out", "o", "--from", "-", "-"}, "- (standard input) cannot be an input and the list of --from - at once"},
      {{"-q", "-v", "--out", "o", "a"}, "--quiet cannot be given with --verbose"},
      {{"-q", "--progress", "--out", "o", "a"}, "--progress cannot be given with --quiet"},
      {{"-n", "--journal", "j", "--out", "o", "a"}, "--dry-run cannot be given with --journal"},
  };
  // Each row runs on its own, so one accepted misuse is reported and the rows after it are still
  // checked.
  for (const auto& c : cases) {
    try {
      Parse(c.arguments);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const std::invalid_argument& e) {
      // Only the beginning is compared, which lets the --gravity row stop after "centre, north,"
      // without listing the remaining words.
      EXPECT_EQ(std::string(e.what()).substr(0, std::string(c.message).size()), c.message);
      // Looks through the whole message, including the part beyond the compared beginning, for a
      // line break.
      EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace talvik

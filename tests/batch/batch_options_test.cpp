#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "codecs/format_registry.h"
#include "tools/batch/batch_options.h"

namespace talvik {
namespace {

BatchOptions Parse(std::vector<std::string> arguments) { return ParseBatchOptions(arguments, 4); }

TEST(BatchOptions, DefaultsAndEveryOption) {
  const BatchOptions defaults = Parse({"--out", "o", "a.png"});
  EXPECT_EQ(defaults.width, 0);
  EXPECT_EQ(defaults.height, 0);
  EXPECT_EQ(defaults.depth, DepthChoice::Auto);
  EXPECT_EQ(defaults.outputFormat, nullptr);
  EXPECT_EQ(defaults.quality, 75);
  EXPECT_EQ(defaults.jobs, 4);

  const BatchOptions all = Parse({"--width", "640", "--height", "480", "--depth", "24", "--to", "PNG", "--name",
                                  "trip", "--quality", "90", "--jobs", "2", "--out", "o", "x", "--", "--y"});
  EXPECT_EQ(all.width, 640);
  EXPECT_EQ(all.height, 480);
  EXPECT_EQ(all.depth, DepthChoice::Depth24);
  EXPECT_EQ(all.outputFormat, FormatNamed("PNG"));
  EXPECT_EQ(all.newName, "trip");
  EXPECT_EQ(all.quality, 90);
  EXPECT_EQ(all.jobs, 2);
  EXPECT_EQ(all.inputs, (std::vector<std::string>{"x", "--y"}));
  EXPECT_FALSE(all.size.has_value());
  EXPECT_FALSE(all.filter.has_value());
  EXPECT_TRUE(all.rotate);
  EXPECT_FALSE(all.recursive || all.nullSeparated || all.jsonReport || all.shard || !all.journal.empty());
}

TEST(BatchOptions, ListsShardsJournalsAndReports) {
  // A list alone is input enough.
  const BatchOptions listed = Parse({"--from", "-", "--null", "--recursive", "--shard", "3/4", "--journal", "j.txt",
                                     "--report", "json", "--out", "o"});
  EXPECT_EQ(listed.listFile, "-");
  EXPECT_TRUE(listed.nullSeparated);
  EXPECT_TRUE(listed.recursive);
  ASSERT_TRUE(listed.shard.has_value());
  EXPECT_EQ(listed.shard->index, 3u);
  EXPECT_EQ(listed.shard->count, 4u);
  EXPECT_EQ(listed.journal, "j.txt");
  EXPECT_TRUE(listed.jsonReport);
  EXPECT_TRUE(listed.inputs.empty());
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
  EXPECT_TRUE(summary.summary && summary.jsonReport);
  EXPECT_EQ(summary.inputs, (std::vector<std::string>{"j0", "j1"}));
}

TEST(BatchOptions, ThumbnailModeTakesAGeometryAFilterAndTheRotation) {
  const BatchOptions thumbnails =
      Parse({"--size", "800x600>", "--filter", "catrom", "--no-rotate", "--linear", "--out", "o", "a"});
  ASSERT_TRUE(thumbnails.size.has_value());
  EXPECT_EQ(thumbnails.size->kind, Geometry::Kind::Fit);
  EXPECT_EQ(thumbnails.size->only, Geometry::Only::Shrink);
  EXPECT_EQ(thumbnails.size->width, 800u);
  EXPECT_EQ(thumbnails.filter, ResampleFilter::CatmullRom);
  EXPECT_FALSE(thumbnails.rotate);
  EXPECT_TRUE(thumbnails.linear);
  EXPECT_FALSE(Parse({"--size", "800", "--out", "o", "a"}).linear);
  // A filter also goes with the window's exact sizes.
  EXPECT_EQ(Parse({"--width", "10", "--filter", "box", "--out", "o", "a"}).filter, ResampleFilter::Box);
}

TEST(BatchOptions, ThumbnailModeTakesEncodingAndMetadataChoices) {
  const ThumbnailChoices defaults = Parse({"--size", "800", "--out", "o", "a"}).thumbnail;
  EXPECT_EQ(defaults.subsampling, ChromaSubsampling::Auto);
  EXPECT_EQ(defaults.effort, kFormatsOwnChoice);
  EXPECT_EQ(defaults.pngLevel, kFormatsOwnChoice);
  const ThumbnailChoices given = Parse({"--size", "800", "--progressive", "--subsample", "422", "--lossless", "--effort",
                                        "9", "--png-level", "0", "--keep-profile", "--strict", "--out", "o", "a"})
                                     .thumbnail;
  EXPECT_TRUE(given.progressive);
  EXPECT_EQ(given.subsampling, ChromaSubsampling::Sub422);
  EXPECT_TRUE(given.lossless);
  EXPECT_EQ(given.effort, 9);
  EXPECT_EQ(given.pngLevel, 0);
  EXPECT_TRUE(given.keepProfile);
  EXPECT_FALSE(given.strip);
  EXPECT_TRUE(given.strict);
  EXPECT_TRUE(Parse({"--size", "800", "--strip", "--out", "o", "a"}).thumbnail.strip);
}

// The help offers a format's settings only where the build writes it (the
// Windows build's library writes no AVIF, say).
TEST(BatchOptions, UsageNamesOnlyFormatsTheBuildWrites) {
  const std::string usage = BatchUsage();
  const size_t quality = usage.find("--quality N");
  ASSERT_NE(quality, std::string::npos);
  const std::string qualityLine = usage.substr(quality, usage.find('\n', quality) - quality);
  for (const char* name : {"JPEG", "WebP", "AVIF"}) {
    const FormatDescription* format = FormatNamed(name);
    const bool writes = format != nullptr && format->CanWrite();
    EXPECT_EQ(qualityLine.find(name) != std::string::npos, writes) << qualityLine;
    if (std::string(name) != "JPEG") {
      EXPECT_EQ(usage.find(std::string(name) + ": ") != std::string::npos, writes) << name;
    }
  }
}

TEST(BatchOptions, UsageLinesFitEightyColumns) {
  std::istringstream usage(BatchUsage());
  for (std::string line; std::getline(usage, line);) EXPECT_LE(line.size(), 80u) << line;
}

TEST(BatchOptions, UsageErrors) {
  const std::vector<std::vector<std::string>> bad = {
      {"a.png"},                                    // no --out
      {"--out", "o"},                               // no input
      {"--out"},                                    // no value
      {"--out", "o", "--width", "-3", "a"},         // not a whole number
      {"--out", "o", "--width", "abc", "a"},
      {"--out", "o", "--depth", "16", "a"},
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
  for (const auto& arguments : bad) EXPECT_THROW(Parse(arguments), std::invalid_argument) << arguments.back();
  // Thumbnail mode: each refusal says what is wrong.
  const struct {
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
      {{"--out", "o", "--width", "10", "--linear", "a"}, "--linear goes with --size"},
      {{"--out", "o", "--width", "10", "--depth", "16", "a"}, "--depth 16 goes with --size"},
      {{"--out", "o", "--size", "8", "--depth", "16", "--to", "bmp", "a"},
       "--depth 16 goes with PNG"},
      {{"--out", "o", "--size", "8", "--depth", "48", "a"}, "--depth takes 24, 32, auto or 16, not \"48\""},
      {{"--out", "o", "--width", "10", "--png-level", "9", "a"}, "--png-level goes with --size"},
      {{"--out", "o", "--strict", "a"}, "--strict goes with --size"},
      {{"--out", "o", "--size", "8", "--subsample", "411", "a"}, "--subsample takes 420, 422 or 444, not \"411\""},
      {{"--out", "o", "--size", "8", "--effort", "10", "a"}, "--effort must be from 0 to 9"},
      {{"--out", "o", "--size", "8", "--strip", "--keep-profile", "a"},
       "--keep-profile cannot be given with --strip"},
  };
  // Every malformed shard is refused with the form it takes.
  for (const char* shard : {"4/4", "1", "1/0", "-1/4", "a/4", "0/", "/4", "1/2/3", "0/1000001", "0/99999999"}) {
    try {
      Parse({"--out", "o", "--shard", shard, "a"});
      ADD_FAILURE() << "accepted --shard " << shard;
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), "--shard takes K/N, a shard K from 0 to N-1 of N shards (N at most 1000000), "
                                       "not \"" + std::string(shard) + "\"");
    }
  }
  for (const auto& c : thumbnailCases) {
    try {
      Parse(c.arguments);
      ADD_FAILURE() << "accepted " << c.reason;
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()).substr(0, std::string(c.reason).size()), c.reason);
    }
  }
  EXPECT_TRUE(Parse({"--help"}).help);
  EXPECT_TRUE(Parse({"--version"}).version);
}

}  // namespace
}  // namespace talvik

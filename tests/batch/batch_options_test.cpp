#include <gtest/gtest.h>

#include <stdexcept>

#include "tools/batch/batch_options.h"

namespace talvik {
namespace {

BatchOptions Parse(std::vector<std::string> arguments) { return ParseBatchOptions(arguments, 4); }

TEST(BatchOptions, DefaultsAndEveryOption) {
  const BatchOptions defaults = Parse({"--out", "o", "a.png"});
  EXPECT_EQ(defaults.width, "0");
  EXPECT_EQ(defaults.height, "0");
  EXPECT_EQ(defaults.depth, DepthChoice::Auto);
  EXPECT_FALSE(defaults.outputType.has_value());
  EXPECT_EQ(defaults.quality, 75);
  EXPECT_EQ(defaults.jobs, 4);

  const BatchOptions all = Parse({"--width", "640", "--height", "480", "--depth", "24", "--to", "jpg", "--name",
                                  "trip", "--quality", "90", "--jobs", "2", "--out", "o", "x", "--", "--y"});
  EXPECT_EQ(all.width, "640");
  EXPECT_EQ(all.height, "480");
  EXPECT_EQ(all.depth, DepthChoice::Depth24);
  EXPECT_EQ(all.outputType, FileType::Jpeg);
  EXPECT_EQ(all.newName, "trip");
  EXPECT_EQ(all.quality, 90);
  EXPECT_EQ(all.jobs, 2);
  EXPECT_EQ(all.inputs, (std::vector<std::string>{"x", "--y"}));
}

TEST(BatchOptions, UsageErrors) {
  const std::vector<std::vector<std::string>> bad = {
      {"a.png"},                                    // no --out
      {"--out", "o"},                               // no input
      {"--out"},                                    // no value
      {"--out", "o", "--width", "-3", "a"},         // not a whole number
      {"--out", "o", "--width", "abc", "a"},
      {"--out", "o", "--depth", "16", "a"},
      {"--out", "o", "--to", "gif", "a"},
      {"--out", "o", "--quality", "0", "a"},
      {"--out", "o", "--quality", "101", "a"},
      {"--out", "o", "--jobs", "0", "a"},
      {"--out", "o", "--frobnicate", "a"},
  };
  for (const auto& arguments : bad) EXPECT_THROW(Parse(arguments), std::invalid_argument) << arguments.back();
  EXPECT_TRUE(Parse({"--help"}).help);
  EXPECT_TRUE(Parse({"--version"}).version);
}

}  // namespace
}  // namespace talvik

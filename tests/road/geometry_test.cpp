/*
 * Checks the size a typed geometry gives a source picture, and the errors for text that is not
 * one. Rows of a table go through ParseGeometry and then SizeForGeometry, and both sides of the
 * result are compared with the sides the row expects. A separate table holds texts that must fail
 * while parsing, so no source size takes part there. The tests share the row type and nothing
 * else, and can run in any order.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "road/geometry.h"

namespace talvik {
namespace {

struct SizeCase {
  const char* geometry;
  uint32_t sourceWidth, sourceHeight;
  // Expected sides are 64-bit though source sides are 32-bit, so a row can state an enlarged side
  // that no longer fits 32 bits.
  uint64_t width, height;
};

TEST(Geometry, GivesTheSizeOfEachForm) {
  // Plain "800x600" of 2400 x 1600 takes the smaller scale, 1/3, giving 800 x 533; "^" takes the
  // larger, 0.375, giving 900 x 600. Halves round up: 12.5 becomes 13. With "^", the flags ">" and
  // "<" judge the covering scale: "250x40^>" of 200 x 50 would enlarge by 1.25, so the source size
  // stays. With "!" each side is judged alone: "100x100!>" of 200 x 50 cuts the width to 100 and
  // keeps the height at 50.
  const SizeCase cases[] = {
      {"800x600", 2400, 1600, 800, 533},     {"x600", 2400, 1600, 900, 600},
      {"800x600^", 2400, 1600, 900, 600},    {"4000x4000>", 2400, 1600, 2400, 1600},
      {"1000x1000<", 2400, 1600, 2400, 1600}, {"3000x3000<", 2400, 1600, 3000, 2000},
      {"50%", 2400, 1600, 1200, 800},        {"800", 2400, 1600, 800, 533},
      {"800x", 2400, 1600, 800, 533},        {"800x600!", 2400, 1600, 800, 600},
      {"600x800", 2400, 1600, 600, 400},     {"800x600>", 2400, 1600, 800, 533},
      {"800x600<", 400, 300, 800, 600},      {"800x600<", 400, 1300, 400, 1300},
      {"33.5%", 1000, 3, 335, 1},            {"12.5%", 100, 100, 13, 13},
      {"200%", 3, 2, 6, 4},                  {"10x10", 1, 1, 10, 10},
      // Rounded to the nearest side, and never below one pixel.
      {"100x100", 3000, 2, 100, 1},          {"x1", 3000, 2, 1500, 1},
      {"1x1^", 3000, 2, 1500, 1},            {"1%", 20, 20, 1, 1},
      {"5", 2, 3, 5, 8},                     {"3", 2, 1, 3, 2},
      {"1", 10000, 1, 1, 1},                 {"50%>", 40, 30, 20, 15},
      {"150%>", 40, 30, 40, 30},             {"150%<", 40, 30, 60, 45},
      // "X" for "x", and the flag pairs, in either order.
      {"10X10", 200, 50, 10, 3},             {"X25", 200, 50, 100, 25},
      {"100x100!>", 200, 50, 100, 50},       {"100x100>!", 200, 50, 100, 50},
      {"100x100!<", 200, 50, 200, 100},      {"300x300<!", 200, 50, 300, 300},
      {"100x100^>", 200, 50, 200, 50},       {"100x40^>", 200, 50, 160, 40},
      {"300x300^<", 200, 50, 1200, 300},     {"300x10<^", 200, 50, 300, 75},
      {"100x100^<", 200, 50, 400, 100},       {"250x40^>", 200, 50, 200, 50},
  };
  for (const SizeCase& c : cases) {
    const TargetSize size = SizeForGeometry(ParseGeometry(c.geometry), c.sourceWidth, c.sourceHeight);
    EXPECT_EQ(size.width, c.width) << c.geometry << " of " << c.sourceWidth << " x " << c.sourceHeight;
    EXPECT_EQ(size.height, c.height) << c.geometry << " of " << c.sourceWidth << " x " << c.sourceHeight;
  }
}

// A damaged file may declare an empty side: no form divides by it, and the
// side it would scale comes out as the least, 1.
TEST(Geometry, SourceWithAnEmptySideGivesTheLeastSide) {
  // A side asked for outright survives an empty source side: "800" of 0 x 50 stays 800 wide, and
  // only the derived height falls to 1. A percentage scales each side by itself, so "50%" of 0 x
  // 40 gives 1 x 20.
  const SizeCase cases[] = {
      {"x64", 117440523, 0, 1, 64},   {"800", 0, 50, 800, 1},      {"800x600", 117440523, 0, 800, 1},
      {"800x600^", 0, 30, 800, 1},    {"800x600>", 0, 0, 1, 1},    {"50%", 0, 40, 1, 20},
  };
  for (const SizeCase& c : cases) {
    const TargetSize size = SizeForGeometry(ParseGeometry(c.geometry), c.sourceWidth, c.sourceHeight);
    EXPECT_EQ(size.width, c.width) << c.geometry << " of " << c.sourceWidth << " x " << c.sourceHeight;
    EXPECT_EQ(size.height, c.height) << c.geometry << " of " << c.sourceWidth << " x " << c.sourceHeight;
  }
}

TEST(Geometry, RefusesWhatIsNotAGeometryAndSaysWhy) {
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"", "is not a geometry"},         {"x", "is not a geometry"},       {"abc", "is not a geometry"},
      {"800x600x5", "is not a geometry"}, {"800xx600", "is not a geometry"}, {"80 0", "is not a geometry"},
      {"800x600!^", "is not a geometry"}, {"%", "is not a geometry"},
      {"800x600<>", "is not a geometry"}, {"800x600!!", "is not a geometry"}, {"800x600>!>", "is not a geometry"},       {"50.%", "is not a geometry"},
      {"50%!", "is not a geometry"},     {"1.5x2", "is not a geometry"},   {"99999999999", "is not a geometry"},
      {"0x600", "has a zero size"},      {"800x0", "has a zero size"},     {"0", "has a zero size"},
      {"0%", "scales to nothing"},       {"-800x600", "negative"},         {"800x-6", "negative"},
      {"800!", "needs a width and a height"}, {"x600^", "needs a width and a height"},
  };
  // A text that is wrongly accepted is recorded and the loop goes on, but an exception of a type
  // other than std::invalid_argument leaves the loop and the later rows go unchecked.
  for (const auto& c : cases) {
    try {
      ParseGeometry(c.text);
      ADD_FAILURE() << "accepted \"" << c.text << "\"";
    } catch (const std::invalid_argument& e) {
      // The reason is looked for anywhere in the message, so the wording around it may change.
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
      // The message must also repeat the text exactly as typed, in double quotes.
      EXPECT_NE(std::string(e.what()).find(std::string("\"") + c.text + "\""), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace talvik

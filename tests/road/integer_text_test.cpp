/*
 * Checks StrToInt on decimal texts up to both ends of the 32-bit range, and the EConvertError it
 * throws for others.
 */
#include <gtest/gtest.h>

#include "road/integer_text.h"

namespace talvik {
namespace {

TEST(StrToInt, AcceptsSignedThirtyTwoBitDecimals) {
  // The lowest value is written as a subtraction because 2147483648 does not fit an int.
  const struct {
    const char* text;
    int value;
  } cases[] = {{"0", 0}, {"1", 1}, {"007", 7}, {"-5", -5}, {"+12", 12}, {"2147483647", 2147483647},
               {"-2147483648", -2147483647 - 1}};
  for (const auto& c : cases) EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
}

TEST(StrToInt, RejectsWithTheTextInTheMessage) {
  for (const char* text : {"", "-", "2147483648", "99999999999999999999", "12a", " 1", "0x10"}) {
    try {
      StrToInt(text);
      ADD_FAILURE() << "accepted " << text;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), std::string("\"") + text + "\" is an invalid integer");
    }
  }
}

}  // namespace
}  // namespace talvik

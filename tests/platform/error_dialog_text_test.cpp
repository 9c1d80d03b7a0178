/*
 * Pins the dialog text: the message gains a full stop unless it already ends in one, an empty
 * message included, and fixed instructions follow it.
 */
#include <gtest/gtest.h>

#include "platform/error_dialog_text.h"

namespace talvik {
namespace {

TEST(ErrorDialogText, AddsAFullStopOnlyWhenMissing) {
  const char* tail = "\n\nPress OK to ignore and risk data corruption.\nPress Abort to kill the program.";
  EXPECT_EQ(ErrorDialogText("Wrong image format"), std::string("Wrong image format.") + tail);
  EXPECT_EQ(ErrorDialogText("Done."), std::string("Done.") + tail);
  EXPECT_EQ(ErrorDialogText(""), std::string(".") + tail);
}

}  // namespace
}  // namespace talvik

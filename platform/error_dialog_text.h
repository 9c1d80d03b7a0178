#pragma once

#include <string>

namespace talvik {

// The text of the standard error dialog: the message with a full stop added
// when it has none, a blank line, and the two instructions for its buttons.
std::string ErrorDialogText(const std::string& message);

}  // namespace talvik

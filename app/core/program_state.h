// The program-wide state the handlers share.
#pragma once

#include <cstdint>
#include <string>

namespace talvik {

// 0: Hungarian texts shown, 1: English texts shown.
extern uint8_t LanguageFlag;
// The folder last chosen in the folder dialog, as the dialog returned it
// (UTF-8).
extern std::string SelectedFolder;

}  // namespace talvik

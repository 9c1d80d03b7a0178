// The program-wide state the handlers share.
#pragma once

#include <QString>
#include <cstdint>

namespace talvik {

// 0: Hungarian texts shown, 1: English texts shown.
extern uint8_t LanguageFlag;
// The folder last chosen in the folder dialog, as the dialog returned it.
extern QString SelectedFolder;

}  // namespace talvik

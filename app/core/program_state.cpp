/*
 * Defines the handlers' shared state: Hungarian texts and no folder at start.
 */
#include "app/core/program_state.h"

namespace talvik {

uint8_t LanguageFlag = 0;
std::string SelectedFolder;

}  // namespace talvik

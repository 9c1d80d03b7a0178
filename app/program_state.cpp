/*
 * Holds the starting values: Hungarian texts and no folder chosen.
 */
#include "app/program_state.h"

namespace talvik {

uint8_t LanguageFlag = 0;
QString SelectedFolder;

}  // namespace talvik

// The command identifiers of the window's controls: one per row of the
// control table, and one per radio button, which reports for its group.
#pragma once

#include <optional>

#include "app/core/control_table.h"

namespace talvik {

int CommandIdOf(ControlId id);
int RadioCommandId(ControlId group, int index);
// The control that sends the command (a radio button's group for its own).
std::optional<ControlId> ControlOfCommandId(int id);

}  // namespace talvik

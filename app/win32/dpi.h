// Scaling of the control table's 96-pixels-per-inch numbers for a window's
// monitor, through the per-monitor functions where the system has them
// (Windows 10 1607 and later) and the system's resolution elsewhere.
#pragma once

#include <windows.h>

#include "app/core/control_table.h"

namespace talvik {

inline constexpr int kDesignDpi = 96;

// The resolution the window is shown at.
int DpiOfWindow(HWND window);
inline int Scaled(int value, int dpi) { return MulDiv(value, dpi, kDesignDpi); }
RECT ScaledRect(const DesignRect& rect, int dpi);
// The outer size of a window with the style whose client area is the rect.
RECT WindowRectForClient(RECT client, DWORD style, DWORD exStyle, int dpi);
// The system's message font (the GUI font) at the resolution.
HFONT CreateGuiFont(int dpi);

}  // namespace talvik

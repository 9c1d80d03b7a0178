// The preview area on Win32: a window class of its own that draws the core's
// preview from the top-left corner with StretchDIBits, one to one, from the
// pixels our own stretch picked.
#pragma once

#include <windows.h>

#include "app/core/preview.h"

namespace talvik {

inline constexpr const wchar_t* kPreviewClassName = L"TalvikImage";

// The preview window for the core's preview, which must outlive it.
HWND CreatePreviewWindow(HWND parent, int id, Preview& preview);
// The preview changed: the pixels are made again and drawn.
void RedrawPreview(HWND preview);

}  // namespace talvik

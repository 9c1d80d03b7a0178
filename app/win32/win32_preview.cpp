/*
 * Paints the core's preview in a child window and keeps the composed pixels between paints. The
 * Preview pointer travels through CreateWindowExW to WM_NCCREATE, where a PreviewWindow is
 * allocated and tied to the window until WM_NCDESTROY frees it. Each paint fills the background,
 * asks the preview for its drawn size and cuts that to the client area. The pixels are made again
 * only when the preview's generation or one of the sizes has changed.
 */
#include "app/win32/win32_preview.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace talvik {

namespace {

constexpr int kBytesPerPixel = 4;

// What a preview window keeps: the core's preview and the pixels last made
// of it, for the drawn and shown sizes they were made for.
struct PreviewWindow {
  Preview* preview = nullptr;
  std::vector<uint8_t> pixels;  // blue, green, red, unused; rows top-down
  // The preview's generation when the pixels were made; a different one now means they are stale.
  unsigned generation = 0;
  // The size of the whole drawn picture, which may be larger than the window; pixels covers just
  // the shown part.
  PreviewRect drawn;
  PreviewRect shown;
  // False until the first MakePixels, so that the initial generation of 0 cannot pass for a match.
  bool valid = false;
};

PreviewWindow* StateOf(HWND window) { return reinterpret_cast<PreviewWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA)); }

// Alpha is shown over the window's background colour, as a picture with
// transparency lies over the window.
void ComposeOverBackground(std::vector<uint8_t>& pixels, COLORREF background) {
  // Ordered blue, green, red like the bytes in pixels, so one index serves both.
  const int back[3] = {GetBValue(background), GetGValue(background), GetRValue(background)};
  for (size_t i = 0; i < pixels.size(); i += kBytesPerPixel) {
    const int alpha = pixels[i + 3];
    if (alpha == 255) continue;
    // Adding 127 rounds the division to the nearest value. A channel of 200 with alpha 128 over a
    // background of 240 gives (25600 + 30480 + 127) / 255 = 220.
    for (int c = 0; c < 3; ++c)
      pixels[i + static_cast<size_t>(c)] =
          static_cast<uint8_t>((pixels[i + static_cast<size_t>(c)] * alpha + back[c] * (255 - alpha) + 127) / 255);
  }
}

void MakePixels(PreviewWindow& state, PreviewRect drawn, PreviewRect shown) {
  state.pixels.assign(static_cast<size_t>(shown.width) * static_cast<size_t>(shown.height) * kBytesPerPixel, 0);
  SamplePreviewPixels(state.preview->GetPicture().GetGraphic()->Raster(), drawn.width, drawn.height, shown.width,
                      shown.height, state.pixels.data(), static_cast<ptrdiff_t>(shown.width) * kBytesPerPixel);
  // This is the colour Paint fills the area with, so transparent parts blend into their
  // surroundings.
  ComposeOverBackground(state.pixels, GetSysColor(COLOR_BTNFACE));
  state.generation = state.preview->Generation();
  state.drawn = drawn;
  state.shown = shown;
  state.valid = true;
}

void Paint(HWND window, PreviewWindow& state) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT area;
  GetClientRect(window, &area);
  // WM_ERASEBKGND draws nothing, so the whole area is filled here, including what the picture
  // leaves free.
  FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
  const PreviewRect drawn = state.preview->DrawnSize(area.right, area.bottom);
  // A picture drawn at 800 x 300 in an area of 500 x 400 is shown at 500 x 300, cut on the right
  // rather than shrunk.
  const PreviewRect shown{std::min(drawn.width, static_cast<int>(area.right)),
                          std::min(drawn.height, static_cast<int>(area.bottom))};
  // An empty preview or a window without area gets just the background, and EndPaint still runs.
  if (shown.width > 0 && shown.height > 0 && !state.preview->Empty()) {
    if (!state.valid || state.generation != state.preview->Generation() || state.drawn.width != drawn.width ||
        state.drawn.height != drawn.height || state.shown.width != shown.width || state.shown.height != shown.height)
      MakePixels(state, drawn, shown);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = shown.width;
    info.bmiHeader.biHeight = -shown.height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // Source and target sizes are equal, so nothing is scaled here.
    StretchDIBits(dc, 0, 0, shown.width, shown.height, 0, 0, shown.width, shown.height, state.pixels.data(), &info,
                  DIB_RGB_COLORS, SRCCOPY);
  }
  EndPaint(window, &paint);
}

LRESULT CALLBACK PreviewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PreviewWindow* state = StateOf(window);
  switch (message) {
    case WM_NCCREATE: {
      auto* created = reinterpret_cast<CREATESTRUCTW*>(lParam);
      auto owned = std::make_unique<PreviewWindow>();
      owned->preview = static_cast<Preview*>(created->lpCreateParams);
      // From here the window owns the state; release() keeps the unique_ptr from deleting it.
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owned.release()));
      break;
    }
    case WM_NCDESTROY:
      // Deleting null does nothing, and clearing the slot keeps a later lookup from finding freed
      // memory.
      delete state;
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      break;
    case WM_ERASEBKGND:
      return 1;  // painted whole in WM_PAINT
    case WM_PAINT:
      // The state is null before WM_NCCREATE and after WM_NCDESTROY.
      if (state != nullptr) {
        Paint(window, *state);
        return 0;
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterPreviewClass() {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  // Success means an earlier preview window has already registered the class.
  if (GetClassInfoExW(GetModuleHandleW(nullptr), kPreviewClassName, &windowClass)) return;
  windowClass.lpfnWndProc = PreviewProcedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kPreviewClassName;
  RegisterClassExW(&windowClass);
}

}  // namespace

// The window starts with no size and must be placed by its creator. The address of the preview
// arrives in WM_NCCREATE as lpCreateParams.
HWND CreatePreviewWindow(HWND parent, int id, Preview& preview) {
  RegisterPreviewClass();
  // Clipped by its siblings: the save run's bar lies over it.
  return CreateWindowExW(0, kPreviewClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_GROUP, 0, 0, 0, 0,
                         parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), &preview);
}

// Merely asks for a paint; the comparison of generations in Paint decides whether the pixels are
// made again.
void RedrawPreview(HWND preview) { InvalidateRect(preview, nullptr, FALSE); }

}  // namespace talvik

// Renders the window offscreen in each language and saves the pictures as
// PNG through the program's own writer: docs/window-hu.png, docs/window-en.png.
#include <QApplication>
#include <QImage>
#include <iostream>

#include "app/core/screenshot_png.h"
#include "app/qt/qt_dialogs.h"
#include "app/qt/qt_window.h"

namespace {

void SavePng(QWidget& window, const std::string& path) {
  const QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
  talvik::SaveScreenshotPng(image.constBits(), image.width(), image.height(), image.bytesPerLine(), path);
}

}  // namespace

int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const std::string folder = argc > 1 ? argv[1] : "docs";
  talvik::QtDialogs dialogs;
  talvik::QtWindow window(dialogs);
  window.show();
  SavePng(window, folder + "/window-hu.png");
  window.Button3->click();
  SavePng(window, folder + "/window-en.png");
  std::cout << "Saved " << folder << "/window-hu.png and " << folder << "/window-en.png\n";
  return 0;
}

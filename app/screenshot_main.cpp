// Renders the window offscreen in each language and saves the pictures as
// PNG through the program's own writer: docs/window-hu.png, docs/window-en.png.
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <iostream>

#include "app/form1.h"
#include "app/qt_dialogs.h"
#include "platform/file_names.h"
#include "platform/graphic.h"

namespace {

void SavePng(const QImage& picture, const std::string& path) {
  // The loop below reads scan lines as QRgb values, so the picture must first be in this 32-bit
  // layout.
  const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  talvik::Graphic png(talvik::BuiltFormat("PNG"));
  png.SetSize(image.width(), image.height());
  png.SetPixelFormat(talvik::PixelFormat::pf24bit);
  talvik::RasterImage& raster = png.Raster();
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    // Multiplying by 257 spreads an 8-bit channel over the full 16 bits: 0 stays 0, 128 becomes
    // 32896 and 255 becomes 65535. Alpha is not carried over.
    for (int x = 0; x < image.width(); ++x)
      raster.SetColor(x, y,
                      talvik::MakeColor(static_cast<uint16_t>(qRed(line[x]) * 257),
                                        static_cast<uint16_t>(qGreen(line[x]) * 257),
                                        static_cast<uint16_t>(qBlue(line[x]) * 257)));
  }
  // A file that does not exist is no error here, so a first run passes; other failures throw.
  std::filesystem::remove(talvik::PathFromUtf8(path));
  png.SaveToFile(path);
}

}  // namespace

int main(int argc, char* argv[]) {
  // Qt reads this variable while QApplication is constructed, so it must be set before that.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const std::string folder = argc > 1 ? argv[1] : "docs";
  talvik::QtDialogs dialogs;
  talvik::Form1 form(dialogs);
  form.show();
  SavePng(form.grab().toImage(), folder + "/window-hu.png");
  // The click is handled before the call returns, so the next grab shows its result.
  form.Button3->click();
  SavePng(form.grab().toImage(), folder + "/window-en.png");
  std::cout << "Saved " << folder << "/window-hu.png and " << folder << "/window-en.png\n";
  return 0;
}

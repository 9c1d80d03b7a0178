/*
 * Starts the window and its dialogs; the dialogs are declared first, so they outlive the window
 * that refers to them.
 */
#include <QApplication>

#include "app/core/ui_texts.h"
#include "app/qt/qt_dialogs.h"
#include "app/qt/qt_window.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(talvik::kApplicationTitle));
  talvik::QtDialogs dialogs;
  talvik::QtWindow window(dialogs);
  dialogs.SetParent(&window);
  window.show();
  return QApplication::exec();
}

/*
 * Starts Qt, shows the program's one window and runs the event loop until it ends.
 */
#include <QApplication>

#include "app/core/ui_texts.h"
#include "app/form1.h"
#include "app/qt_dialogs.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(talvik::kApplicationTitle));
  // Declared before the form, which keeps a reference to it and is destroyed first.
  talvik::QtDialogs dialogs;
  talvik::Form1 form(dialogs);
  form.show();
  return QApplication::exec();
}

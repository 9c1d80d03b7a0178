#include "app/qt_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include "app/core/ui_texts.h"

namespace talvik {

namespace {

// A message box whose caption is the application title and whose text is
// shown as it stands: a message that looks like markup keeps its characters
// and its line breaks.
QMessageBox::StandardButton AskPlainText(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                         QMessageBox::StandardButtons buttons) {
  QMessageBox box(icon, QString::fromUtf8(kApplicationTitle), text, buttons, parent);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Ok);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

std::optional<QString> QtDialogs::ChooseFolder(QWidget* parent) {
  const QString folder = QFileDialog::getExistingDirectory(parent);
  if (folder.isEmpty()) return std::nullopt;
  return QDir::toNativeSeparators(folder);
}

void QtDialogs::ShowMessage(QWidget* parent, const QString& text) {
  AskPlainText(parent, QMessageBox::Information, text, QMessageBox::Ok);
}

Dialogs::ErrorChoice QtDialogs::ShowError(QWidget* parent, const QString& text) {
  const auto answer = AskPlainText(parent, QMessageBox::Critical, text, QMessageBox::Ok | QMessageBox::Abort);
  return answer == QMessageBox::Abort ? ErrorChoice::Abort : ErrorChoice::Ok;
}

}  // namespace talvik

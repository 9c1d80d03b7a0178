#include "app/qt/qt_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include "app/core/ui_texts.h"

namespace talvik {

namespace {

// A message box whose caption is the application title and whose text is
// shown as it stands: a message that looks like markup keeps its characters
// and its line breaks.
QMessageBox::StandardButton AskPlainText(QWidget* parent, QMessageBox::Icon icon, const std::string& text,
                                         QMessageBox::StandardButtons buttons) {
  QMessageBox box(icon, QString::fromUtf8(kApplicationTitle), QString::fromStdString(text), buttons, parent);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Ok);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

std::optional<std::string> QtDialogs::ChooseFolder() {
  const QString folder = QFileDialog::getExistingDirectory(parent_);
  if (folder.isEmpty()) return std::nullopt;
  return QDir::toNativeSeparators(folder).toStdString();
}

void QtDialogs::ShowMessage(const std::string& text) {
  AskPlainText(parent_, QMessageBox::Information, text, QMessageBox::Ok);
}

Dialogs::ErrorChoice QtDialogs::ShowError(const std::string& text) {
  const auto answer = AskPlainText(parent_, QMessageBox::Critical, text, QMessageBox::Ok | QMessageBox::Abort);
  return answer == QMessageBox::Abort ? ErrorChoice::Abort : ErrorChoice::Ok;
}

}  // namespace talvik

#include "app/qt_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include "app/core/ui_texts.h"

namespace talvik {

std::optional<QString> QtDialogs::ChooseFolder(QWidget* parent) {
  const QString folder = QFileDialog::getExistingDirectory(parent);
  if (folder.isEmpty()) return std::nullopt;
  return QDir::toNativeSeparators(folder);
}

void QtDialogs::ShowMessage(QWidget* parent, const QString& text) {
  QMessageBox::information(parent, QString::fromUtf8(kApplicationTitle), text, QMessageBox::Ok);
}

Dialogs::ErrorChoice QtDialogs::ShowError(QWidget* parent, const QString& text) {
  const auto answer = QMessageBox::critical(parent, QString::fromUtf8(kApplicationTitle), text,
                                            QMessageBox::Ok | QMessageBox::Abort, QMessageBox::Ok);
  return answer == QMessageBox::Abort ? ErrorChoice::Abort : ErrorChoice::Ok;
}

}  // namespace talvik

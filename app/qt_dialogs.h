// The modal dialogs the window uses, behind a small interface so that tests
// can answer them without showing anything.
#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace talvik {

class Dialogs {
public:
  enum class ErrorChoice { Ok, Abort };

  virtual ~Dialogs() = default;
  // The chosen folder's full path, or nothing when the user cancels.
  virtual std::optional<QString> ChooseFolder(QWidget* parent) = 0;
  // A message with an OK button.
  virtual void ShowMessage(QWidget* parent, const QString& text) = 0;
  // The standard error dialog (OK and Abort).
  virtual ErrorChoice ShowError(QWidget* parent, const QString& text) = 0;
};

// The real dialogs; their caption is the application title and their texts
// are shown as plain text.
class QtDialogs : public Dialogs {
public:
  std::optional<QString> ChooseFolder(QWidget* parent) override;
  void ShowMessage(QWidget* parent, const QString& text) override;
  ErrorChoice ShowError(QWidget* parent, const QString& text) override;
};

}  // namespace talvik

// The real dialogs on Qt; their caption is the application title and their
// texts are shown as plain text.
#pragma once

#include "app/core/window_view.h"

class QWidget;

namespace talvik {

class QtDialogs : public Dialogs {
public:
  // The dialogs open over the parent once it is set.
  void SetParent(QWidget* parent) { parent_ = parent; }

  std::optional<std::string> ChooseFolder() override;
  void ShowMessage(const std::string& text) override;
  ErrorChoice ShowError(const std::string& text) override;

private:
  QWidget* parent_ = nullptr;
};

}  // namespace talvik

// Dialogs that answer from a script and remember what they were shown.
#pragma once

#include <QString>
#include <deque>
#include <optional>
#include <vector>

#include "app/qt_dialogs.h"

namespace talvik::testing {

class FakeDialogs : public Dialogs {
public:
  std::deque<std::optional<QString>> folderAnswers;  // nullopt: the user cancels
  ErrorChoice errorAnswer = ErrorChoice::Ok;
  std::vector<QString> messages;
  std::vector<QString> errors;

  std::optional<QString> ChooseFolder(QWidget*) override {
    if (folderAnswers.empty()) return std::nullopt;
    std::optional<QString> answer = folderAnswers.front();
    folderAnswers.pop_front();
    return answer;
  }
  void ShowMessage(QWidget*, const QString& text) override { messages.push_back(text); }
  ErrorChoice ShowError(QWidget*, const QString& text) override {
    errors.push_back(text);
    return errorAnswer;
  }
};

}  // namespace talvik::testing

// Dialogs that answer from a script and remember what they were shown.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/core/window_view.h"

namespace talvik::testing {

class FakeDialogs : public Dialogs {
public:
  std::deque<std::optional<std::string>> folderAnswers;  // nullopt: the user cancels
  ErrorChoice errorAnswer = ErrorChoice::Ok;
  std::vector<std::string> messages;
  std::vector<std::string> errors;

  std::optional<std::string> ChooseFolder() override {
    if (folderAnswers.empty()) return std::nullopt;
    std::optional<std::string> answer = folderAnswers.front();
    folderAnswers.pop_front();
    return answer;
  }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  ErrorChoice ShowError(const std::string& text) override {
    errors.push_back(text);
    return errorAnswer;
  }
};

}  // namespace talvik::testing

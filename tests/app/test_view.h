// A view without a toolkit: it keeps what the core sets and answers with
// what the test put in, so the handlers run as a front-end would run them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/core/window_view.h"

namespace talvik::testing {

class TestView : public WindowView {
public:
  TestView() {
    for (ControlId edit : {ControlId::Edit1, ControlId::Edit2, ControlId::Edit3})
      texts[edit] = ControlText(edit, kHungarian);
    for (ControlId group : {ControlId::RadioGroup1, ControlId::RadioGroup2, ControlId::RadioGroup3})
      itemIndexes[group] = InitialItemIndex(group);
  }

  std::string Text(ControlId edit) const override { return texts.at(edit); }
  int ItemIndex(ControlId control) const override { return itemIndexes.at(control); }
  void SetCaption(ControlId control, const std::string& text) override {
    captions[control] = text;
    textsSet.push_back(text);
  }
  void SetItemText(ControlId group, int index, const std::string& text) override {
    items[{group, index}] = text;
    textsSet.push_back(text);
  }
  void SetListEntries(const std::vector<std::string>& entries) override {
    list = entries;
    itemIndexes[ControlId::ListBox1] = -1;
  }
  void PreviewChanged() override { ++previewChanges; }
  DesignRect ClientRect() const override { return client; }
  std::unique_ptr<ProgressBar> CreateProgressBar(const DesignRect& rect) override {
    progressBars.push_back(rect);
    return std::make_unique<Bar>(*this);
  }

  std::map<ControlId, std::string> texts;  // the edits
  std::map<ControlId, int> itemIndexes{{ControlId::ListBox1, -1}};
  std::map<ControlId, std::string> captions;
  std::map<std::pair<ControlId, int>, std::string> items;
  std::vector<std::string> textsSet;  // every caption and item text, in the order set
  std::vector<std::string> list;
  int previewChanges = 0;
  DesignRect client{0, 0, 640, 480};
  std::vector<DesignRect> progressBars;  // where each run's bar was placed
  std::vector<int> positions;            // every position a bar was set to
  int barsAlive = 0;

private:
  class Bar : public ProgressBar {
  public:
    explicit Bar(TestView& view) : view_(view) { ++view_.barsAlive; }
    ~Bar() override { --view_.barsAlive; }
    void SetPosition(int position) override { view_.positions.push_back(position); }

  private:
    TestView& view_;
  };
};

}  // namespace talvik::testing

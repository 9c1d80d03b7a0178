// The window on Qt 6: its controls, created from the control table, shown
// to the window's core through the view interface; the controls' events go
// to the core's handlers.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "app/core/form1.h"
#include "app/qt/image_view.h"
#include "app/qt/list_box.h"
#include "app/qt/radio_group.h"

namespace talvik {

class QtWindow : public QWidget, public WindowView {
  Q_OBJECT

public:
  // The dialogs answer the folder choice, the closing message and the error
  // dialog; they must outlive the window. The window runs FormCreate.
  explicit QtWindow(Dialogs& dialogs, QWidget* parent = nullptr);

  Form1& Core() { return form_; }
  // The control of the table's row.
  QWidget* Widget(ControlId id) const;

  // WindowView
  std::string Text(ControlId edit) const override;
  int ItemIndex(ControlId control) const override;
  void SetCaption(ControlId control, const std::string& text) override;
  void SetItemText(ControlId group, int index, const std::string& text) override;
  void SetListEntries(const std::vector<std::string>& entries) override;
  void PreviewChanged() override;
  DesignRect ClientRect() const override;
  std::unique_ptr<ProgressBar> CreateProgressBar(const DesignRect& rect) override;

  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QLineEdit* Edit3 = nullptr;
  ImageView* Image1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  ListBox* ListBox1 = nullptr;
  RadioGroup* RadioGroup1 = nullptr;
  RadioGroup* RadioGroup2 = nullptr;
  RadioGroup* RadioGroup3 = nullptr;

private:
  void CreateControls();
  void WireHandlers();
  void SetTabOrder();
    RadioGroup* Group(ControlId id) const;

  Form1 form_;
};

}  // namespace talvik

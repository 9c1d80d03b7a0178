#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <vector>

namespace talvik {

// A captioned group of radio buttons laid out one per line, each stretched to
// the group's width, the lines sharing the group's height evenly. Tab stops
// once in the group, on its checked button; Up and Down move the check.
class RadioGroup : public QGroupBox {
  Q_OBJECT

public:
  explicit RadioGroup(QWidget* parent = nullptr);

  void SetItems(const QStringList& items);
  void SetItemText(int index, const QString& text);
  QString ItemText(int index) const;
  int ItemCount() const { return static_cast<int>(buttons_.size()); }
  // The selected item, -1 when none.
  int ItemIndex() const;
  void SetItemIndex(int index);
  // The checked button, nullptr when none is checked.
  QAbstractButton* CheckedButton() const { return group_.checkedButton(); }

signals:
  // The selected item changed.
  void Click();

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void LayOutButtons();
  void UpdateTabStop();

  QButtonGroup group_;
  std::vector<QRadioButton*> buttons_;
};

}  // namespace talvik

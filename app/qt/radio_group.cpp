#include "app/qt/radio_group.h"

#include "app/core/control_table.h"

namespace talvik {

// The group itself never takes the focus: the keyboard reaches it through
// its buttons.
RadioGroup::RadioGroup(QWidget* parent) : QGroupBox(parent) {
  setFocusPolicy(Qt::NoFocus);
  connect(&group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    if (!checked) return;
    UpdateTabStop();
    emit Click();
  });
}

void RadioGroup::SetItems(const QStringList& items) {
  for (QRadioButton* button : buttons_) delete button;
  buttons_.clear();
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], this);
    group_.addButton(button, i);
    buttons_.push_back(button);
  }
  UpdateTabStop();
  LayOutButtons();
}

void RadioGroup::SetItemText(int index, const QString& text) { buttons_.at(static_cast<size_t>(index))->setText(text); }

QString RadioGroup::ItemText(int index) const { return buttons_.at(static_cast<size_t>(index))->text(); }

int RadioGroup::ItemIndex() const { return group_.checkedId(); }

void RadioGroup::SetItemIndex(int index) {
  if (index >= 0 && index < ItemCount()) buttons_[static_cast<size_t>(index)]->setChecked(true);
}

// Only the checked button (the first when none is checked) is a tab stop;
// the others take the focus from a click or from the arrow keys, which move
// the check within the group.
void RadioGroup::UpdateTabStop() {
  QAbstractButton* stop = group_.checkedButton();
  if (stop == nullptr && !buttons_.empty()) stop = buttons_.front();
  for (QRadioButton* button : buttons_) button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  LayOutButtons();
}

void RadioGroup::LayOutButtons() {
  const int count = static_cast<int>(buttons_.size());
  const DesignRect group{0, 0, width(), height()};
  for (int i = 0; i < count; ++i) {
    const DesignRect r = RadioButtonRect(group, i, count);
    buttons_[static_cast<size_t>(i)]->setGeometry(r.left, r.top, r.width, r.height);
  }
}

}  // namespace talvik

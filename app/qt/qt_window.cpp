/*
 * Adapts the Qt widgets to the view interface the window's core works through. User events go to
 * the core as control ids; a view call names its control by id, which Widget turns into a pointer
 * and a cast into the expected kind. An id of the wrong kind is no error: reads give empty text or
 * -1, and writes do nothing. Texts cross this boundary as UTF-8.
 */
#include "app/qt/qt_window.h"

#include <QProgressBar>

namespace talvik {

namespace {

QString QText(const std::string& utf8) { return QString::fromStdString(utf8); }

// Labels size themselves to their text, keeping their place and height.
void SetLabelText(QLabel* label, const QString& text) {
  label->setText(text);
  label->resize(label->sizeHint().width(), label->height());
}

// The bar is repainted at each position, so it is seen while the run keeps
// the thread busy.
class QtProgressBar : public ProgressBar {
public:
  QtProgressBar(QWidget* parent, const DesignRect& rect) : bar_(parent) {
    bar_.setGeometry(rect.left, rect.top, rect.width, rect.height);
    bar_.setRange(0, kProgressMaximum);
    bar_.setValue(0);
    bar_.show();
  }
  void SetPosition(int position) override {
    bar_.setValue(position);
    bar_.repaint();
  }

private:
  // A child of the window, yet a member of this object: the object must be destroyed before the
  // window, which would otherwise try to delete the member itself.
  QProgressBar bar_;
};

}  // namespace

// The controls must exist before they are connected. Connecting them only afterwards also keeps
// the initial radio selections, which emit Click, from reaching the core.
QtWindow::QtWindow(Dialogs& dialogs, QWidget* parent) : QWidget(parent), form_(*this, dialogs) {
  CreateControls();
  WireHandlers();
  form_.FormCreate();
}

void QtWindow::WireHandlers() {
  const std::pair<QPushButton*, ControlId> buttons[] = {
      {Button1, ControlId::Button1}, {Button2, ControlId::Button2}, {Button3, ControlId::Button3}};
  for (const auto& [button, id] : buttons)
    connect(button, &QPushButton::clicked, this, [this, id = id] { form_.Click(id); });
  connect(ListBox1, &ListBox::Click, this, [this] { form_.Click(ControlId::ListBox1); });
  connect(RadioGroup1, &RadioGroup::Click, this, [this] { form_.Click(ControlId::RadioGroup1); });
}

std::string QtWindow::Text(ControlId edit) const {
  const auto* control = qobject_cast<const QLineEdit*>(Widget(edit));
  return control == nullptr ? std::string() : control->text().toStdString();
}

int QtWindow::ItemIndex(ControlId control) const {
  if (control == ControlId::ListBox1) return ListBox1->ItemIndex();
  const RadioGroup* group = Group(control);
  return group == nullptr ? -1 : group->ItemIndex();
}

void QtWindow::SetCaption(ControlId control, const std::string& text) {
  QWidget* widget = Widget(control);
  if (widget == this) {
    setWindowTitle(QText(text));
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    SetLabelText(label, QText(text));
  } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
    button->setText(QText(text));
  } else if (auto* group = qobject_cast<RadioGroup*>(widget)) {
    group->setTitle(QText(text));
  }
}

void QtWindow::SetItemText(ControlId group, int index, const std::string& text) {
  // An index outside the group's items makes the vector's at() throw.
  if (RadioGroup* control = Group(group)) control->SetItemText(index, QText(text));
}

void QtWindow::SetListEntries(const std::vector<std::string>& entries) {
  // Clearing drops the selection too, so ItemIndex gives -1 until an entry is selected again.
  ListBox1->clear();
  for (const std::string& entry : entries) ListBox1->addItem(QText(entry));
}

void QtWindow::PreviewChanged() { Image1->PictureChanged(); }

DesignRect QtWindow::ClientRect() const { return {0, 0, width(), height()}; }

std::unique_ptr<ProgressBar> QtWindow::CreateProgressBar(const DesignRect& rect) {
  return std::make_unique<QtProgressBar>(this, rect);
}

}  // namespace talvik

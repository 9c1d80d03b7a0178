// Creation and placement of the window's controls from the control table.
// Positions and sizes are the 96-pixels-per-inch design values; Qt scales
// them to the screen.
#include <QFontInfo>
#include <QRegularExpressionValidator>
#include <climits>

#include "app/qt/qt_window.h"

namespace talvik {

namespace {

QRect Geometry(const DesignRect& rect) { return QRect(rect.left, rect.top, rect.width, rect.height); }

// Creates a control at the place its table row gives; the parent owns it and deletes it.
template <typename Control>
Control* Place(QWidget* parent, ControlId id) {
  auto* control = new Control(parent);
  control->setGeometry(Geometry(ControlOf(id).rect));
  return control;
}

QString QText(const std::string& utf8) { return QString::fromStdString(utf8); }

QLineEdit* PlaceEdit(QWidget* parent, ControlId id) {
  auto* edit = Place<QLineEdit>(parent, id);
  // The validator limits what is typed, not what setText puts in. Its pattern also matches no
  // digits at all, so a reader of the text must expect an empty string.
  if (ControlOf(id).digitsOnly)
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
  if (id == ControlId::Edit3) edit->setMaxLength(INT_MAX);  // no length limit
  edit->setText(QText(ControlText(id, kHungarian)));
  return edit;
}

RadioGroup* PlaceGroup(QWidget* parent, ControlId id) {
  auto* group = Place<RadioGroup>(parent, id);
  QStringList items;
  for (const std::string& item : RadioItems(id, kHungarian)) items << QText(item);
  // The items come first: SetItemIndex ignores an index outside the current items, so on a group
  // still empty the initial selection would be lost.
  group->SetItems(items);
  group->SetItemIndex(InitialItemIndex(id));
  return group;
}

// The layout was designed for the Windows interface font. Elsewhere the
// narrow DejaVu face at 8 points comes closest to its metrics.
void UseDesignFont(QWidget* form) {
#if !defined(_WIN32)
  QFont font("DejaVu Sans Condensed");
  font.setPointSize(8);
  // Qt substitutes another font when the named one is not installed. QFontInfo tells the family
  // really found, so without the condensed face the form keeps its default font.
  if (QFontInfo(font).family().contains("Condensed")) form->setFont(font);
#else
  (void)form;
#endif
}

}  // namespace

// Runs once, from the constructor, before any handler is connected. The texts and the tab order
// come last because both find their controls through Widget, which gives nullptr for one not yet
// created; SetCaption would skip it silently, and SetTabOrder would dereference it.
void QtWindow::CreateControls() {
  setGeometry(Geometry(ControlOf(ControlId::Form1).rect));
  UseDesignFont(this);
  Label1 = Place<QLabel>(this, ControlId::Label1);
  Edit1 = PlaceEdit(this, ControlId::Edit1);
  Label2 = Place<QLabel>(this, ControlId::Label2);
  Edit2 = PlaceEdit(this, ControlId::Edit2);
  Label3 = Place<QLabel>(this, ControlId::Label3);
  Button1 = Place<QPushButton>(this, ControlId::Button1);
  ListBox1 = Place<ListBox>(this, ControlId::ListBox1);
  Image1 = Place<ImageView>(this, ControlId::Image1);
  Image1->SetPreview(form_.GetPreview());
  Label4 = Place<QLabel>(this, ControlId::Label4);
  Edit3 = PlaceEdit(this, ControlId::Edit3);
  Button2 = Place<QPushButton>(this, ControlId::Button2);
  RadioGroup1 = PlaceGroup(this, ControlId::RadioGroup1);
  RadioGroup2 = PlaceGroup(this, ControlId::RadioGroup2);
  RadioGroup3 = PlaceGroup(this, ControlId::RadioGroup3);
  Button3 = Place<QPushButton>(this, ControlId::Button3);
  Button3->setText(QText(ControlText(ControlId::Button3, kHungarian)));
  form_.ApplyTexts(kHungarian);
  SetTabOrder();
}

// The radio groups take their place in the order with their buttons; the
// groups themselves never take the focus.
void QtWindow::SetTabOrder() {
  std::vector<QWidget*> order;
  for (ControlId id : TabOrder()) order.push_back(Widget(id));
  for (QWidget* control : order)
    if (qobject_cast<RadioGroup*>(control) == nullptr) control->setFocusPolicy(Qt::StrongFocus);
  // Links neighbours from front to back: for A, B, C it sets A before B, then B before C. A list
  // of none or one needs no link.
  for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

// The one place that ties ids to controls; a new id needs its case here, or it is treated as
// having no control. The window itself stands for Form1, and the const_cast lets const readers and
// the setters share this lookup.
QWidget* QtWindow::Widget(ControlId id) const {
  switch (id) {
    case ControlId::Form1: return const_cast<QtWindow*>(this);
    case ControlId::Label1: return Label1;
    case ControlId::Edit1: return Edit1;
    case ControlId::Label2: return Label2;
    case ControlId::Edit2: return Edit2;
    case ControlId::Label3: return Label3;
    case ControlId::Button1: return Button1;
    case ControlId::ListBox1: return ListBox1;
    case ControlId::Image1: return Image1;
    case ControlId::Label4: return Label4;
    case ControlId::Edit3: return Edit3;
    case ControlId::Button2: return Button2;
    case ControlId::RadioGroup1: return RadioGroup1;
    case ControlId::RadioGroup2: return RadioGroup2;
    case ControlId::RadioGroup3: return RadioGroup3;
    case ControlId::Button3: return Button3;
  }
  return nullptr;
}

// Gives nullptr for an id of another kind as well as for a group not yet created, so callers test
// the result.
RadioGroup* QtWindow::Group(ControlId id) const { return qobject_cast<RadioGroup*>(Widget(id)); }

}  // namespace talvik

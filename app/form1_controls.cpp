// Creation, placement and texts of the window's controls. Positions and sizes
// are the 96-pixels-per-inch design values; Qt scales them to the screen.
#include <QFontInfo>
#include <QRegularExpressionValidator>
#include <climits>

#include "app/form1.h"
#include "app/program_state.h"
#include "road/file_type.h"

namespace talvik {

namespace {

constexpr QRect kFormGeometry(655, 169, 640, 480);

template <typename Control>
Control* Place(QWidget* parent, int left, int top, int width, int height) {
  auto* control = new Control(parent);
  control->setGeometry(left, top, width, height);
  return control;
}

QLineEdit* DigitsOnlyEdit(QWidget* parent, int left, int top, const QString& text) {
  auto* edit = Place<QLineEdit>(parent, left, top, 80, 23);
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
  edit->setText(text);
  return edit;
}

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// Labels size themselves to their text, keeping their place and height.
void SetLabelText(QLabel* label, const std::string& text) {
  label->setText(Text(text));
  label->resize(label->sizeHint().width(), label->height());
}

// The layout was designed for the Windows interface font. Elsewhere the
// narrow DejaVu face at 8 points comes closest to its metrics.
void UseDesignFont(QWidget* form) {
#if !defined(_WIN32)
  QFont font("DejaVu Sans Condensed");
  font.setPointSize(8);
  if (QFontInfo(font).family().contains("Condensed")) form->setFont(font);
#else
  (void)form;
#endif
}

}  // namespace

void Form1::CreateControls() {
  setGeometry(kFormGeometry);
  UseDesignFont(this);
  Label1 = Place<QLabel>(this, 8, 16, 113, 15);
  Edit1 = DigitsOnlyEdit(this, 136, 16, "1");
  Label2 = Place<QLabel>(this, 9, 50, 118, 15);
  Edit2 = DigitsOnlyEdit(this, 137, 49, "1");
  Label3 = Place<QLabel>(this, 8, 112, 206, 15);
  Button1 = Place<QPushButton>(this, 9, 138, 75, 25);
  ListBox1 = Place<ListBox>(this, 8, 185, 211, 272);
  Image1 = Place<ImageView>(this, 240, 185, 384, 271);
  Label4 = Place<QLabel>(this, 242, 18, 208, 15);
  Edit3 = Place<QLineEdit>(this, 464, 18, 80, 23);
  Edit3->setMaxLength(INT_MAX);
  Button2 = Place<QPushButton>(this, 552, 18, 75, 25);
  RadioGroup1 = Place<RadioGroup>(this, 242, 55, 94, 105);
  QStringList types;
  for (const FormatDescription* type : WindowTypes()) types.push_back(Text(TypeCaption(*type)));
  RadioGroup1->SetItems(types);
  RadioGroup1->SetItemIndex(2);
  RadioGroup2 = Place<RadioGroup>(this, 360, 57, 145, 105);
  RadioGroup2->SetItems({"", ""});
  RadioGroup2->SetItemIndex(0);
  RadioGroup3 = Place<RadioGroup>(this, 528, 58, 185, 105);
  RadioGroup3->SetItems({"", "", ""});
  RadioGroup3->SetItemIndex(2);
  Button3 = Place<QPushButton>(this, 9, 80, 75, 25);
  Button3->setText("L");
  ApplyTexts(kHungarian);
  SetTabOrder();
}

// The radio groups take their place in the order with their buttons; the
// groups themselves never take the focus.
void Form1::SetTabOrder() {
  QWidget* order[] = {Edit1, Edit2, Button1, ListBox1, Edit3, Button2, RadioGroup1, RadioGroup2, RadioGroup3, Button3};
  for (QWidget* control : order)
    if (qobject_cast<RadioGroup*>(control) == nullptr) control->setFocusPolicy(Qt::StrongFocus);
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

// Sets the texts of one language in the window's order: caption, labels,
// buttons, then the radio groups' captions and items.
void Form1::ApplyTexts(Language language) {
  const WindowTexts& texts = TextsFor(language);
  setWindowTitle(Text(WindowCaption(language)));
  SetLabelText(Label1, texts.label1);
  SetLabelText(Label2, texts.label2);
  SetLabelText(Label3, texts.label3);
  SetLabelText(Label4, texts.label4);
  Button1->setText(Text(texts.button1));
  Button2->setText(Text(texts.button2));
  RadioGroup1->setTitle(Text(texts.radioGroup1Caption));
  RadioGroup2->setTitle(Text(texts.radioGroup2Caption));
  for (int i = 0; i < 2; ++i) RadioGroup2->SetItemText(i, Text(texts.radioGroup2Items[static_cast<size_t>(i)]));
  RadioGroup3->setTitle(Text(texts.radioGroup3Caption));
  for (int i = 0; i < 3; ++i) RadioGroup3->SetItemText(i, Text(texts.radioGroup3Items[static_cast<size_t>(i)]));
}

}  // namespace talvik

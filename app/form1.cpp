/*
 * Runs the window on Qt widgets: signals lead through RunHandler to the handlers, and exceptions
 * end in the error dialog. The list widget itself holds the entries, and a row's text joined to
 * SelectedFolder is the file's path. Choosing a folder fills the list, a click on it loads the
 * preview, and the save run takes its rows from it. The constructor must create the controls
 * before it wires them, because their pointers are null until then.
 */
#include "app/form1.h"

#include <QCoreApplication>
#include <cstdlib>
#include <exception>
#include <memory>

#include "road/file_type.h"
#include "road/resize_file.h"
#include "app/program_state.h"
#include "platform/error_dialog_text.h"
#include "platform/file_names.h"
#include "platform/file_search.h"

namespace talvik {

namespace {

constexpr int kProgressWidth = 100;
constexpr int kProgressHeight = 20;
constexpr int kProgressMaximum = 100;

std::string Utf8(const QString& text) { return text.toStdString(); }

}  // namespace

Form1::Form1(Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), dialogs_(dialogs), outputFolder_(ProgramFolder()), abortAction_([] { std::_Exit(EXIT_FAILURE); }) {
  CreateControls();
  WireHandlers();
  FormCreate();
}

void Form1::WireHandlers() {
  // The window is the connection's context object, so Qt drops the connection when the window is
  // destroyed and the captured pointer is not used after that.
  connect(Button1, &QPushButton::clicked, this, [this] { RunHandler([this] { Button1Click(); }); });
  connect(Button2, &QPushButton::clicked, this, [this] { RunHandler([this] { Button2Click(); }); });
  connect(Button3, &QPushButton::clicked, this, [this] { RunHandler([this] { Button3Click(); }); });
  connect(ListBox1, &ListBox::Click, this, [this] { RunHandler([this] { ListBox1Click(); }); });
  connect(RadioGroup1, &RadioGroup::Click, this, [this] { RunHandler([this] { RadioGroup1Click(); }); });
}

void Form1::RunHandler(const std::function<void()>& handler) {
  QString message;
  try {
    handler();
    return;
  } catch (const std::exception& e) {
    message = QString::fromUtf8(e.what());
  } catch (...) {
    message = "Unknown error";
  }
  // Reached only after an exception, as a handler that succeeds has already returned. The dialog
  // opens outside the catch blocks.
  if (dialogs_.ShowError(this, QString::fromStdString(ErrorDialogText(Utf8(message)))) == Dialogs::ErrorChoice::Abort)
    abortAction_();
}

void Form1::FormCreate() { LanguageFlag = 0; }

void Form1::Button3Click() {
  // Switches between 0 and 1, the two values the cast to Language accepts.
  LanguageFlag = LanguageFlag == 0 ? 1 : 0;
  ApplyTexts(static_cast<Language>(LanguageFlag));
}

void Form1::Button1Click() {
  const std::optional<QString> folder = dialogs_.ChooseFolder(this);
  if (!folder) return;
  SelectedFolder = *folder;
  const std::vector<std::string> found = FindFiles(Utf8(SelectedFolder), SearchMaskForType(WindowTypeAt(RadioGroup1->ItemIndex())));
  // Cleared after the search, so a search that throws leaves the old entries in the list.
  ListBox1->clear();
  for (const std::string& path : found) ListBox1->addItem(QString::fromStdString(FileNameOfPath(path)));
}

void Form1::RadioGroup1Click() {
  // The entries belong to the type chosen before, so they go together with the preview.
  ListBox1->clear();
  Image1->ClearPicture();
}

// The row must exist in the list. No separator is added between folder and entry, so the entry's
// text has to begin with it.
std::string Form1::EntryPath(int row) const { return Utf8(SelectedFolder + ListBox1->item(row)->text()); }

void Form1::ListBox1Click() {
  const int row = ListBox1->ItemIndex();
  // No entry is selected.
  if (row < 0) return;
  const std::string path = EntryPath(row);
  if (!FileExists(path)) return;
  // Clearing before the load means that a file that fails to load does not leave the previous
  // picture behind. Stretching is turned on again only after a load that succeeded.
  Image1->ClearPicture();
  Image1->SetStretch(false);
  Image1->GetPicture().LoadFromFile(path);
  Image1->SetProportional(true);
  Image1->SetStretch(true);
  Image1->PictureChanged();
}

void Form1::Button2Click() {
  std::vector<int> rows;
  switch (RadioGroup2->ItemIndex()) {
    case 0:
      // Without a selected entry there is no run and no closing message.
      if (ListBox1->ItemIndex() < 0) return;
      rows.push_back(ListBox1->ItemIndex());
      break;
    case 1:
      if (ListBox1->count() == 0) return;
      for (int row = 0; row < ListBox1->count(); ++row) rows.push_back(row);
      break;
    default:
      return;
  }
  SaveEntries(rows);
  // Shown only after a full run; an exception from SaveEntries skips it.
  dialogs_.ShowMessage(this, QString::fromStdString(TextsFor(static_cast<Language>(LanguageFlag)).closingMessage));
}

// The run is synchronous; the bar shows the share of files done and is
// repainted after each file so it is seen while the run works.
void Form1::SaveEntries(const std::vector<int>& rows) {
  progressOfLastRun_.clear();
  // The window is the bar's parent, but the unique_ptr deletes it first, on a normal end and on an
  // exception alike; a deleted child takes itself off its parent, so it is not deleted twice.
  auto bar = std::make_unique<QProgressBar>(this);
  bar->setGeometry(width() / 2, height() / 2, kProgressWidth, kProgressHeight);
  bar->setRange(0, kProgressMaximum);
  bar->setValue(0);
  // Qt does not show a child by itself when it is added to a window already visible.
  bar->show();
  // The choices are read once; a side that holds no number is refused
  // after the first file's load, by the road.
  ResizeRequest request;
  request.outputFormat = &WindowTypeAt(RadioGroup1->ItemIndex());
  request.width = SideChoice::FromText(Utf8(Edit1->text()));
  request.height = SideChoice::FromText(Utf8(Edit2->text()));
  request.depth = DepthChoiceAtIndex(RadioGroup3->ItemIndex());
  request.newName = Utf8(Edit3->text());
  for (size_t done = 0; done < rows.size(); ++done) {
    request.entry = Utf8(ListBox1->item(rows[done])->text());
    request.sourcePath = EntryPath(rows[done]);
    ResizeAndSave(request, outputFolder_);
    // Multiplied before the division, so 1 of 4 files gives 100 / 4 = 25 and the last file gives
    // 100.
    bar->setValue(static_cast<int>((done + 1) * kProgressMaximum / rows.size()));
    // Paints at once; update() would wait for the event loop, which does not run during this loop.
    bar->repaint();
    progressOfLastRun_.push_back(bar->value());
  }
}

}  // namespace talvik

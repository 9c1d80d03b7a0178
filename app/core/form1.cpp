/*
 * Turns clicks into folder searches, previews, language switches and save runs, without knowing
 * the toolkit. Click passes a control's handler to RunHandler, which turns an exception into the
 * error dialog. A folder search fills entries_ and the view's list together, so a row of the list
 * is also an index into entries_. Previews and save runs join that entry to the program-wide
 * SelectedFolder to get the file's path. The save run reads its choices from the view when it
 * starts and writes to outputFolder_.
 */
#include "app/core/form1.h"

#include <cstdlib>
#include <exception>

#include "app/core/program_state.h"
#include "platform/error_dialog_text.h"
#include "platform/file_names.h"
#include "platform/file_search.h"
#include "road/file_type.h"
#include "road/resize_file.h"

namespace talvik {

// The default abort action uses std::_Exit, which ends the process without running destructors or
// atexit functions.
Form1::Form1(WindowView& view, Dialogs& dialogs)
    : view_(view), dialogs_(dialogs), outputFolder_(ProgramFolder()), abortAction_([] { std::_Exit(EXIT_FAILURE); }) {}

// Controls without a case, such as the edits and the other two radio groups, need no handler:
// their state is read from the view when a save run starts.
void Form1::Click(ControlId control) {
  switch (control) {
    case ControlId::Button1: return RunHandler([this] { Button1Click(); });
    case ControlId::Button2: return RunHandler([this] { Button2Click(); });
    case ControlId::Button3: return RunHandler([this] { Button3Click(); });
    case ControlId::ListBox1: return RunHandler([this] { ListBox1Click(); });
    case ControlId::RadioGroup1: return RunHandler([this] { RadioGroup1Click(); });
    default: return;
  }
}

void Form1::RunHandler(const std::function<void()>& handler) {
  // The text is kept outside the try block so that the dialog opens after the exception has been
  // handled. What the dialog or the abort action throws is not caught here.
  std::string message;
  try {
    handler();
    return;
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
    message = "Unknown error";
  }
  if (dialogs_.ShowError(ErrorDialogText(message)) == Dialogs::ErrorChoice::Abort) abortAction_();
}

// Sets the program-wide flag but sends no texts to the view.
void Form1::FormCreate() { LanguageFlag = 0; }

void Form1::Button3Click() {
  // Any value other than 0 goes back to 0, so the flag stays a valid Language for the cast.
  LanguageFlag = LanguageFlag == 0 ? 1 : 0;
  ApplyTexts(static_cast<Language>(LanguageFlag));
}

void Form1::ApplyTexts(Language language) {
  for (ControlId control : {ControlId::Form1, ControlId::Label1, ControlId::Label2, ControlId::Label3, ControlId::Label4,
                            ControlId::Button1, ControlId::Button2})
    view_.SetCaption(control, ControlText(control, language));
  // The type group's items are the same in both languages.
  view_.SetCaption(ControlId::RadioGroup1, ControlText(ControlId::RadioGroup1, language));
  for (ControlId group : {ControlId::RadioGroup2, ControlId::RadioGroup3}) {
    view_.SetCaption(group, ControlText(group, language));
    const std::vector<std::string> items = RadioItems(group, language);
    // The index ties each text to its existing item, so the number of items in the view must match
    // RadioItems.
    for (size_t i = 0; i < items.size(); ++i) view_.SetItemText(group, static_cast<int>(i), items[i]);
  }
}

// Changes of the entries go through here, which keeps entries_ and the shown list row for row the
// same.
void Form1::SetEntries(std::vector<std::string> entries) {
  entries_ = std::move(entries);
  view_.SetListEntries(entries_);
}

void Form1::Button1Click() {
  const std::optional<std::string> folder = dialogs_.ChooseFolder();
  // Cancelling leaves the folder and the list as they were.
  if (!folder) return;
  SelectedFolder = *folder;
  const std::vector<std::string> found =
      FindFiles(SelectedFolder, SearchMaskForType(WindowTypeAt(view_.ItemIndex(ControlId::RadioGroup1))));
  std::vector<std::string> entries;
  entries.reserve(found.size());
  for (const std::string& path : found) entries.push_back(FileNameOfPath(path));
  SetEntries(std::move(entries));
}

// The listed files were found with the previous type's mask, so the list is emptied; the new type
// is used at the next folder choice.
void Form1::RadioGroup1Click() {
  SetEntries({});
  preview_.Clear();
  view_.PreviewChanged();
}

// Nothing is put between the two parts, so the entry has to begin with the separator: "/pictures"
// and "/a.bmp" give "/pictures/a.bmp". A row outside the list throws from at().
std::string Form1::EntryPath(size_t row) const { return SelectedFolder + entries_.at(row); }

void Form1::ListBox1Click() {
  const int row = view_.ItemIndex(ControlId::ListBox1);
  if (row < 0 || static_cast<size_t>(row) >= entries_.size()) return;
  const std::string path = EntryPath(static_cast<size_t>(row));
  // The file may have gone since the search; the preview then keeps its present picture.
  if (!FileExists(path)) return;
  // The old picture is cleared and the view told before the load, so a load that throws leaves an
  // empty preview, not the picture of another entry.
  preview_.Clear();
  preview_.stretch = false;
  view_.PreviewChanged();
  preview_.GetPicture().LoadFromFile(path);
  // The load went through the picture itself, which does not raise the generation, so it is raised
  // here before the view draws again.
  preview_.PictureChanged();
  preview_.proportional = true;
  preview_.stretch = true;
  view_.PreviewChanged();
}

void Form1::Button2Click() {
  std::vector<size_t> rows;
  switch (view_.ItemIndex(ControlId::RadioGroup2)) {
    case 0: {
      const int selected = view_.ItemIndex(ControlId::ListBox1);
      if (selected < 0 || static_cast<size_t>(selected) >= entries_.size()) return;
      rows.push_back(static_cast<size_t>(selected));
      break;
    }
    case 1:
      // With nothing to save the handler ends without a bar or a closing message.
      if (entries_.empty()) return;
      for (size_t row = 0; row < entries_.size(); ++row) rows.push_back(row);
      break;
    // Also taken when no item is selected (-1).
    default:
      return;
  }
  SaveEntries(rows);
  // Reached only when every row was saved, since a failure leaves SaveEntries as an exception.
  dialogs_.ShowMessage(TextsFor(static_cast<Language>(LanguageFlag)).closingMessage);
}

// The run is synchronous; the bar shows the share of files done after each
// file. It is removed on every way out of the run.
void Form1::SaveEntries(const std::vector<size_t>& rows) {
  progressOfLastRun_.clear();
  const DesignRect client = view_.ClientRect();
  const std::unique_ptr<ProgressBar> bar = view_.CreateProgressBar(ProgressBarRect(client.width, client.height));
  // The choices are read once; a side that holds no number is refused
  // after the first file's load, by the road.
  ResizeRequest request;
  request.outputFormat = &WindowTypeAt(view_.ItemIndex(ControlId::RadioGroup1));
  request.width = SideChoice::FromText(view_.Text(ControlId::Edit1));
  request.height = SideChoice::FromText(view_.Text(ControlId::Edit2));
  request.depth = DepthChoiceAtIndex(view_.ItemIndex(ControlId::RadioGroup3));
  request.newName = view_.Text(ControlId::Edit3);
  // A file that throws ends the run: later rows are not tried, and progressOfLastRun_ holds
  // positions just for the files finished before it.
  for (size_t done = 0; done < rows.size(); ++done) {
    request.entry = entries_.at(rows[done]);
    request.sourcePath = EntryPath(rows[done]);
    ResizeAndSave(request, outputFolder_);
    // The file just saved counts as done, hence the + 1: three files give 33, 66 and 100.
    const int position = ProgressPosition(done + 1, rows.size());
    bar->SetPosition(position);
    progressOfLastRun_.push_back(position);
  }
}

}  // namespace talvik

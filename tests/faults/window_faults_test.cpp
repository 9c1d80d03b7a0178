// The window's save run when its output folder disappears after the run has
// started: the error dialog names the file that could not be created, no
// closing message follows, no source changes and nothing is written.
#include <QChildEvent>
#include <QEvent>
#include <QObject>
#include <filesystem>

#include "road/file_type.h"
#include "imaging/file_stream.h"
#include "platform/error_dialog_text.h"
#include "tests/app/window_fixture.h"
#include "tests/faults/fault_support.h"
#include "tests/support/image_files.h"

namespace talvik::testing {
namespace {

namespace fs = std::filesystem;

// Moves the folder away when the window creates its first child widget
// after being armed: the progress bar that opens a save run.
class MoveFolderOnRunStart : public QObject {
public:
  MoveFolderOnRunStart(fs::path folder, fs::path movedTo) : folder_(std::move(folder)), movedTo_(std::move(movedTo)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ChildAdded && !moved_) {
      fs::rename(folder_, movedTo_);
      moved_ = true;
    }
    return QObject::eventFilter(watched, event);
  }
  bool Moved() const { return moved_; }

private:
  fs::path folder_;
  fs::path movedTo_;
  bool moved_ = false;
};

class WindowFault : public WindowTest {};

TEST_F(WindowFault, OutputFolderRemovedDuringARun) {
  TempFolder sources;
  WriteImageFile(sources.Path() / "holiday.png", FileType::Png, 30, 20, PixelFormat::pf24bit);
  WriteImageFile(sources.Path() / "trip.png", FileType::Png, 30, 20, PixelFormat::pf32bit);
  const FolderContent sourcesBefore = ContentOf(sources.Path());
  const fs::path folder = output.Path() / "results";
  fs::create_directory(folder);
  window->Core().SetOutputFolder(folder);
  ChooseFolder(sources);
  window->RadioGroup2->SetItemIndex(1);

  MoveFolderOnRunStart mover(folder, output.Path() / "moved");
  window->installEventFilter(&mover);
  window->Button2->click();
  window->removeEventFilter(&mover);

  ASSERT_TRUE(mover.Moved());
  ASSERT_EQ(dialogs.errors.size(), 1u);
  const std::string firstName = window->ListBox1->item(0)->text().toStdString().substr(1);
  EXPECT_EQ(dialogs.errors[0],
            ErrorDialogText("Unable to create file \"" + PathText(folder / firstName) + "\""));
  EXPECT_TRUE(dialogs.messages.empty()) << "no closing message after a failed run";
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_TRUE(ContentOf(output.Path() / "moved").empty());
  EXPECT_EQ(ContentOf(sources.Path()), sourcesBefore);
}

}  // namespace
}  // namespace talvik::testing

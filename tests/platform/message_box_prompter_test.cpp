/*
 * Drives MessageBoxPrompter's real Qt dialogs and checks what each answers. A test arms one of the
 * WhenThe...Shows helpers before the blocking prompter call. The helper's zero-delay timer then
 * fires inside the dialog's modal loop, finds the active modal widget, and re-arms itself until a
 * widget of the expected type is up; only then does it inspect the dialog and press, type or
 * accept. The ProgramEnding fixture installs an ender that ends modal dialogs, so its tests can
 * check how open and later dialogs answer once the program's end is requested.
 */
#include "platform/ui/message_box_prompter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "platform/help.h"
#include "platform/program_end.h"
#include "platform/ui/modal_end.h"
#include "tests/support/event_loop.h"
#include "tests/support/temp_program_folder.h"

namespace {

// Waits for the next modal box, hands it to act, and lets act press a button.
void WhenTheBoxShows(std::function<void(QMessageBox&)> act) {
  // A zero timeout runs after control returns to the event loop, which is the modal loop of the
  // box the prompter is about to show. If no message box is active yet, the helper schedules
  // itself again and keeps polling each pass until one is.
  QTimer::singleShot(0, [act] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
      WhenTheBoxShows(act);
      return;
    }
    act(*box);
  });
}

// Waits for the next modal file or folder dialog and hands it to act.
void WhenTheFileDialogShows(std::function<void(QFileDialog&)> act) {
  // Same polling as above; qobject_cast makes it wait past any modal widget that is not a file
  // dialog.
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      WhenTheFileDialogShows(act);
      return;
    }
    act(*dialog);
  });
}

// Waits for the next modal text question and hands it to act.
void WhenTheTextQuestionShows(std::function<void(QInputDialog&)> act) {
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      WhenTheTextQuestionShows(act);
      return;
    }
    act(*dialog);
  });
}

}  // namespace

// Both "\r" and "\r\n" in the request text become a single newline. MessageIcon::Exclamation shows
// as QMessageBox::Warning, and the three requested buttons appear with No as default. Pressing Yes
// makes Message answer mbYes.
TEST(MessageBoxPrompter, ShowsTheRequestAndAnswersTheButtonPressed) {
  MessageBoxPrompter prompter;
  MessageRequest request{"Error", "Critical error in\rTest\r\n\xB5s", MessageIcon::Exclamation,
                         mbYes | mbNo | mbCancel, mbNo};
  QString title, text, defaultText;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
  WhenTheBoxShows([&](QMessageBox& box) {
    title = box.windowTitle();
    text = box.text();
    icon = box.icon();
    buttons = static_cast<int>(box.buttons().size());
    defaultText = box.defaultButton() ? box.defaultButton()->text() : QString();
    box.button(QMessageBox::Yes)->click();
  });
  EXPECT_EQ(prompter.Message(request), mbYes);
  EXPECT_EQ(title, "Error");
  EXPECT_EQ(text, QString::fromUtf8("Critical error in\nTest\n\u00B5s"));
  EXPECT_EQ(icon, QMessageBox::Warning);
  EXPECT_EQ(buttons, 3);
  // The expected text comes from a fresh box's standard No button, so the check holds whatever
  // language Qt uses for button texts.
  EXPECT_EQ(defaultText, QMessageBox().addButton(QMessageBox::No)->text());
}

// Escape answers Cancel when Cancel is offered. With only Yes and No it answers No, even though
// Yes is the default. Pressing Help, with context 12, does not end the Message call: the box is
// still the active modal widget on the next pass, so shown reaches 2 before Ok answers.
TEST(MessageBoxPrompter, EscapeAnswersCancelElseNoAndHelpKeepsTheBoxOpen) {
  MessageBoxPrompter prompter;
  auto escape = [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); };
  WhenTheBoxShows(escape);
  EXPECT_EQ(prompter.Message({"Q", "Save?", MessageIcon::Question, mbYes | mbNo | mbCancel}),
            mbCancel);
  WhenTheBoxShows(escape);
  EXPECT_EQ(prompter.Message({"Q", "Delete?", MessageIcon::Question, mbYes | mbNo, mbYes}), mbNo);

  int shown = 0;
  // Held in a named std::function so the lambda can re-arm itself with its own reference; the
  // helper copies it, so the copy also sees shown through the reference capture.
  std::function<void(QMessageBox&)> pressHelpThenOk = [&](QMessageBox& box) {
    if (++shown == 1) {
      box.button(QMessageBox::Help)->click();
      WhenTheBoxShows(pressHelpThenOk);
    } else {
      box.button(QMessageBox::Ok)->click();
    }
  };
  WhenTheBoxShows(pressHelpThenOk);
  EXPECT_EQ(prompter.Message({"Info", "Done", MessageIcon::Information, mbOk | mbHelp, mbNone, 12}),
            mbOk);
  EXPECT_EQ(shown, 2);
}

// The password question shows "*" for each character typed and answers the text itself; an
// unmasked question shows the text.
TEST(MessageBoxPrompter, AMaskedTextQuestionShowsAStarForEachCharacter) {
  // Runs once masked and once unmasked. Both times the answer is the typed text. Masking is
  // checked two ways: by displayText, and by the pixels the edit's style draws compared with a
  // plain edit that holds "****".
  MessageBoxPrompter prompter;
  for (const bool masked : {true, false}) {
    SCOPED_TRACE(masked);
    QString shown;
    QImage drawn, stars;
    WhenTheTextQuestionShows([&](QInputDialog& dialog) {
      auto* edit = dialog.findChild<QLineEdit*>();
      ASSERT_NE(edit, nullptr);
      QTest::keyClicks(edit, "9371");
      shown = edit->displayText();
      // What the edit's style draws for the typed text, beside a plain edit that holds "****".
      QLineEdit typed, plain;
      for (QLineEdit* e : {&typed, &plain}) {
        // Same style and size for both edits, so the two grabs compare pixel for pixel and differ
        // only by what the text draws as.
        e->setStyle(edit->style());
        e->resize(edit->size());
      }
      typed.setEchoMode(edit->echoMode());
      typed.setText("9371");
      plain.setText("****");
      drawn = typed.grab().toImage();
      stars = plain.grab().toImage();
      dialog.accept();
    });
    // The request's fields are title, label, initial text (empty here) and the masked flag taken
    // from the loop.
    EXPECT_EQ(prompter.AskText({"Password", "Enter password:", "", masked}), "9371");
    EXPECT_EQ(shown, masked ? "****" : "9371");
    EXPECT_EQ(drawn == stars, masked);
  }
}

namespace {

// A help viewer that records what it was asked to show.
class RecordingViewer final : public Help::IHelpViewer {
 public:
  // Records the context number of each request and returns false; popups are ignored.
  bool ShowContext(const std::filesystem::path&, std::uint32_t context) override {
    contexts.push_back(context);
    return false;
  }
  bool ShowPopup(const std::filesystem::path&, std::uint32_t, int, int) override { return false; }
  std::vector<std::uint32_t> contexts;
};

}  // namespace

// Two Help presses each call the installed viewer with the request's context 7. The default button
// stays Ok after Help, and Enter still answers mbOk. The viewer is a stack object, so it is
// uninstalled before the test ends.
TEST(MessageBoxPrompter, HelpAsksForHelpAndEnterStillAnswersWithTheDefault) {
  RecordingViewer viewer;
  Help::SetViewer(&viewer);
  MessageBoxPrompter prompter;
  QMessageBox* shownBox = nullptr;
  int helpPresses = 0;
  QString defaultAfterHelp;
  std::function<void(QMessageBox&)> pressHelpTwiceThenEnter = [&](QMessageBox& box) {
    shownBox = &box;
    box.button(QMessageBox::Help)->click();
    box.button(QMessageBox::Help)->click();
    helpPresses = 2;
    defaultAfterHelp = box.defaultButton() ? box.defaultButton()->text() : QString();
    // Enter goes to the widget that has the focus, as a user's key press would.
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &box;
    QTest::keyClick(focus, Qt::Key_Return);
  };
  WhenTheBoxShows(pressHelpTwiceThenEnter);
  EXPECT_EQ(prompter.Message({"Error", "Lost", MessageIcon::Error, mbOk | mbHelp, mbNone, 7}),
            mbOk);
  Help::SetViewer(nullptr);
  EXPECT_EQ(helpPresses, 2);
  EXPECT_EQ(defaultAfterHelp, QMessageBox().addButton(QMessageBox::Ok)->text());
  EXPECT_EQ(viewer.contexts, (std::vector<std::uint32_t>{7, 7}));
}

// The program's end as the main block installs it: every dialog ends.
class ProgramEnding : public testing::Test {
 protected:
  // The ender calls ModalEnd::EndAll, so a request ends the open modal dialogs. The destructor
  // installs empty callables, so no ender outlives the fixture.
  ProgramEnding() {
    ProgramEnd::Install({}, [] { ModalEnd::EndAll(); });
  }
  ~ProgramEnding() override { ProgramEnd::Install({}, {}); }
};

// A request made while the box is up ends it with Cancel, the answer closing gives. After that,
// later requests return without showing anything. The Yes/No question answers No, as Escape would.
// The Ok/Help message answers Ok and goes to standard error, prefixed with the application name
// and with its CR turned into a space ("Lost\rline" becomes "Lost line"). Text and file questions
// answer nullopt.
TEST_F(ProgramEnding, TheOpenBoxAnswersAsClosedAndLaterOnesAtOnce) {
  MessageBoxPrompter prompter;
  bool shown = false;
  WhenTheBoxShows([&](QMessageBox&) {
    shown = true;
    ProgramEnd::Request();
  });
  EXPECT_EQ(prompter.Message({"Q", "Save?", MessageIcon::Question, mbYes | mbNo | mbCancel}),
            mbCancel);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(ProgramEnd::Requested());

  // Later boxes never show: no one could answer them. What one only tells goes to standard
  // error instead; a question's closed answer is its asker's affair.
  testing::internal::CaptureStderr();
  EXPECT_EQ(prompter.Message({"Q", "Delete?", MessageIcon::Question, mbYes | mbNo, mbYes}), mbNo);
  EXPECT_EQ(prompter.Message({"Error", "Lost\rline", MessageIcon::Error, mbOk | mbHelp}), mbOk);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            QCoreApplication::applicationName().toStdString() + ": Lost line\n");
  EXPECT_EQ(prompter.AskText({"Password", "Enter", "", true}), std::nullopt);
  SaveFileRequest saveAs;
  saveAs.title = "Save as";
  EXPECT_EQ(prompter.SaveFileName(saveAs), std::nullopt);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Stubborn's empty reject means Escape or Cancel could not close it. It still ends as Rejected, so
// the end does not go through reject. The popup menu opened beside it is closed too.
TEST_F(ProgramEnding, EveryOtherDialogIsCancelledTheOpenOneAndThoseShownLater) {
  // A dialog of the program's own that refuses Cancel while its value is wrong.
  class Stubborn final : public QDialog {
   public:
    void reject() override {}
  };
  Stubborn open;
  QMenu menu;
  menu.addAction("Properties");
  int ended = 0;
  // With &open as context, the timer fires inside open.exec()'s loop, after the dialog is showing.
  QTimer::singleShot(0, &open, [&] {
    menu.popup(QPoint(10, 10));
    ProgramEnd::Request();
  });
  EXPECT_EQ(open.exec(), QDialog::Rejected);
  ++ended;
  // Lets the menu's closing be processed before its visibility is checked.
  LetEventsRun();
  EXPECT_FALSE(menu.isVisible());

  // One shown after the end was asked for closes as soon as its loop runs.
  Stubborn later;
  // The guard would accept later after 5 s. A Rejected result with the guard still running shows
  // the dialog ended as soon as its loop ran.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, &later, [&] { later.done(QDialog::Accepted); });
  guard.start(5000);
  EXPECT_EQ(later.exec(), QDialog::Rejected);
  EXPECT_TRUE(guard.isActive()) << "ended at once, not by the test's guard";
  ++ended;
  EXPECT_EQ(ended, 2);
}

// The filter alternates label and pattern, separated by "|". Only the labels become name filters,
// and they already name their patterns, so they are kept as written. The dialog is opened for an
// existing file; accepting it answers the selected path, and rejecting answers nullopt.
TEST(MessageBoxPrompter, AnOpenQuestionOffersTheFilterAndAnswersTheFileChosen) {
  TempProgramFolder folder;
  const std::filesystem::path chosen = folder / "Bath.vorn";
  std::ofstream(chosen) << "[Header]\r\n";
  MessageBoxPrompter prompter;
  OpenFileRequest request;
  request.title = "Open file";
  request.fileName = "*.vorn";
  request.initialFolder = folder.path();
  request.defaultExt = ".vorn";
  request.filter = "Kestrum files (*.vorn)|*.vorn|All files (*.*)|*.*";
  QString title;
  QStringList filters;
  QFileDialog::FileMode mode = QFileDialog::AnyFile;
  WhenTheFileDialogShows([&](QFileDialog& dialog) {
    title = dialog.windowTitle();
    filters = dialog.nameFilters();
    mode = dialog.fileMode();
    dialog.selectFile(QString::fromStdString(chosen.string()));
    QMetaObject::invokeMethod(&dialog, "accept");
  });
  EXPECT_EQ(prompter.OpenFileName(request), chosen);
  EXPECT_EQ(title, "Open file");
  EXPECT_EQ(filters, (QStringList{"Kestrum files (*.vorn)", "All files (*.*)"}));
  EXPECT_EQ(mode, QFileDialog::ExistingFile);

  WhenTheFileDialogShows([](QFileDialog& dialog) { dialog.reject(); });
  EXPECT_EQ(prompter.OpenFileName(request), std::nullopt);
}

// A requested position places the box exactly there. Without one, WA_Moved stays false, so the
// prompter never moved the box and the system places it.
TEST(MessageBoxPrompter, PlacesTheBoxAtTheRequestedScreenPositionElseLeavesItToTheSystem) {
  MessageBoxPrompter prompter;
  QPoint placed;
  WhenTheBoxShows([&](QMessageBox& box) {
    placed = box.pos();
    box.button(QMessageBox::Ok)->click();
  });
  MessageRequest request{"Warning", "This will restore the original waveform.",
                         MessageIcon::Exclamation, mbOk | mbCancel};
  request.position = ScreenPosition{37, 54};
  EXPECT_EQ(prompter.Message(request), mbOk);
  EXPECT_EQ(placed, QPoint(37, 54));

  bool moved = true;
  WhenTheBoxShows([&](QMessageBox& box) {
    moved = box.testAttribute(Qt::WA_Moved);
    box.button(QMessageBox::Cancel)->click();
  });
  request.position.reset();
  EXPECT_EQ(prompter.Message(request), mbCancel);
  EXPECT_FALSE(moved);
}

// The folder name carries the process id so concurrent runs do not share it. "recipes" is selected
// relative to the start folder top, and the string answer is compared as a path.
TEST(MessageBoxPrompter, TheFolderQuestionAnswersTheFolderChosenOrNothingOnCancel) {
  namespace fs = std::filesystem;
  const fs::path top =
      fs::temp_directory_path() / ("kestrum-folders-" + std::to_string(::getpid()));
  fs::create_directories(top / "recipes");
  MessageBoxPrompter prompter;
  FolderRequest request{"Select directory...", top};
  QString title;
  WhenTheFileDialogShows([&](QFileDialog& dialog) {
    title = dialog.windowTitle();
    dialog.selectFile("recipes");
    QMetaObject::invokeMethod(&dialog, "accept");
  });
  const std::optional<std::string> chosen = prompter.AskFolder(request);
  EXPECT_EQ(title, "Select directory...");
  ASSERT_TRUE(chosen);
  EXPECT_EQ(fs::path(*chosen), top / "recipes");

  WhenTheFileDialogShows([](QFileDialog& dialog) { dialog.reject(); });
  EXPECT_EQ(prompter.AskFolder(request), std::nullopt);
  fs::remove_all(top);
}

// The label "Intel Hex files (.hex)" does not contain its pattern, so " (*.hex)" is appended;
// compare "Kestrum files (*.vorn)" above, which kept its label unchanged. Both BOOT.HEX and
// app.hex are listed, and notes.txt is not, so the pattern matches regardless of case.
TEST(MessageBoxPrompter, OpenFileNameListsTheFilesOfItsFilterWhateverTheirCase) {
  TempProgramFolder folder;
  for (const char* name : {"BOOT.HEX", "app.hex", "notes.txt"})
    std::ofstream(folder / name) << "x";
  MessageBoxPrompter prompter;
  OpenFileRequest request;
  request.filter = "Intel Hex files (.hex)|*.hex|All files (*.*)|*.*";
  request.defaultExt = "*.hex";
  request.initialFolder = folder.path();
  QStringList filters;
  QStringList listed;
  WhenTheFileDialogShows([&](QFileDialog& dialog) {
    filters = dialog.nameFilters();
    auto* model = dialog.findChild<QFileSystemModel*>();
    const QModelIndex root = model->index(QString::fromStdString(folder.path().string()));
    // QFileSystemModel fills in the folder asynchronously, so the listing is read only after two
    // rows have appeared.
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount(root) == 2; }));
    for (int row = 0; row < model->rowCount(root); ++row)
      listed << model->index(row, 0, root).data().toString();
    // Typing the bare name and accepting makes the prompter answer the full path in the shown
    // folder.
    dialog.findChild<QLineEdit*>("fileNameEdit")->setText("BOOT.HEX");
    // The user types the name and presses Open.
    QMetaObject::invokeMethod(&dialog, "accept");
  });
  EXPECT_EQ(prompter.OpenFileName(request), folder / "BOOT.HEX");
  EXPECT_EQ(filters, (QStringList{"Intel Hex files (.hex) (*.hex)", "All files (*.*)"}));
  listed.sort();
  EXPECT_EQ(listed, (QStringList{"BOOT.HEX", "app.hex"}));
}

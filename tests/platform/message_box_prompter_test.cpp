#include "platform/ui/message_box_prompter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <fstream>
#include <functional>

#include "tests/support/temp_program_folder.h"

namespace {

// Waits for the next modal box, hands it to act, and lets act press a button.
void WhenTheBoxShows(std::function<void(QMessageBox&)> act) {
  QTimer::singleShot(0, [act] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
      WhenTheBoxShows(act);
      return;
    }
    act(*box);
  });
}

}  // namespace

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
  EXPECT_EQ(defaultText, QMessageBox().addButton(QMessageBox::No)->text());
}

TEST(MessageBoxPrompter, EscapeAnswersCancelElseNoAndHelpKeepsTheBoxOpen) {
  MessageBoxPrompter prompter;
  auto escape = [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); };
  WhenTheBoxShows(escape);
  EXPECT_EQ(prompter.Message({"Q", "Save?", MessageIcon::Question, mbYes | mbNo | mbCancel}),
            mbCancel);
  WhenTheBoxShows(escape);
  EXPECT_EQ(prompter.Message({"Q", "Delete?", MessageIcon::Question, mbYes | mbNo, mbYes}), mbNo);

  int shown = 0;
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
  std::function<void()> pick = [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      QTimer::singleShot(0, pick);
      return;
    }
    filters = dialog->nameFilters();
    auto* model = dialog->findChild<QFileSystemModel*>();
    const QModelIndex root = model->index(QString::fromStdString(folder.path().string()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount(root) == 2; }));
    for (int row = 0; row < model->rowCount(root); ++row)
      listed << model->index(row, 0, root).data().toString();
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText("BOOT.HEX");
    // The user types the name and presses Open.
    QMetaObject::invokeMethod(dialog, "accept");
  };
  QTimer::singleShot(0, pick);
  EXPECT_EQ(prompter.OpenFileName(request), folder / "BOOT.HEX");
  EXPECT_EQ(filters, (QStringList{"Intel Hex files (.hex) (*.hex)", "All files (*.*)"}));
  listed.sort();
  EXPECT_EQ(listed, (QStringList{"BOOT.HEX", "app.hex"}));
}

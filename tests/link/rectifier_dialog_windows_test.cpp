// The rectifier dialogs' windows, offscreen: what "Rectifier properties" shows and frees as the
// user clicks, OK and "Write data" with a bad value, the service view, the help contexts and the
// right click's "What's This", and the IR-compensation, "Rectifier action", line-test and files
// windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <memory>

#include "link/com_setup.h"
#include "link/net_form.h"
#include "link/objects_tree.h"
#include "link/options.h"
#include "link/rectifier.h"
#include "link/ui/flash_data_dialog_window.h"
#include "link/ui/ir_comp_form_window.h"
#include "link/ui/rect_files_dlg_window.h"
#include "link/ui/rectifier_params_dlg_window.h"
#include "link/ui/stop_rect_dialog_window.h"
#include "link/ui/term_resist_dlg_window.h"
#include "platform/help.h"
#include "platform/ui/help_popups.h"
#include "tests/support/recording_help.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/typed_length.h"

namespace {

using Lines = std::vector<std::string>;

// Runs act on the dialog once it shows modally.
void WhenShown(QWidget& dialog, std::function<void()> act) {
  // A zero-delay timer runs once the modal dialog's event loop is spinning. Until the dialog
  // shows, the timer schedules itself again. The dialog is captured by reference, so it must
  // outlive the call.
  QTimer::singleShot(0, [&dialog, act] {
    if (!dialog.isVisible()) {
      WhenShown(dialog, act);
      return;
    }
    act();
  });
}

// Saves what the window looks like into the folder KESTRUM_SNAPSHOTS names, for a person to
// look at; nothing without it.
void Snapshot(QWidget& window, const char* name) {
  // Unless the variable names a folder, nothing is saved.
  const QString folder = qEnvironmentVariable("KESTRUM_SNAPSHOTS");
  if (!folder.isEmpty())
    window.grab().save(QString("%1/%2.png").arg(folder, name));
}

// A click on a button's indicator, where a check box or radio button takes it.
void Click(QAbstractButton* button) {
  // Clicking 6 pixels in, at half height, hits the indicator rather than the label text.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Records which of the three actions the dialog asked for, in order, without doing any of them.
class RecordingActions final : public TRectifierParamsDlg::IActions {
 public:
  void ConnectCmd() override { calls.push_back("ConnectCmd"); }
  void UploadFlashData() override { calls.push_back("UploadFlashData"); }
  void DownloadFlashData() override { calls.push_back("DownloadFlashData"); }
  Lines calls;
};

// Two installed ports, COM1 and COM2, for the dialog made after it.
struct TwoPorts {
  // The port table is used from index 1 here, with two ports.
  TwoPorts() {
    ComSetup::InitPortTable();
    ComSetup::NoOfComPorts = 2;
    ComSetup::PortSettings[1].Name = "COM1";
    ComSetup::PortSettings[2].Name = "COM2";
  }
  // Restores the default table so later tests do not see these ports.
  ~TwoPorts() { ComSetup::InitPortTable(); }
};

class RectifierDialogWindows : public testing::Test {
 protected:
  RectifierDialogWindows() {
    // The tree owns the rectifier, and the fixture keeps only a raw pointer to it.
    auto item = std::make_unique<TRectifier>();
    item->Number = 1;
    item->PCPort = "COM2";
    item->Polarity = polUnipolar;
    rectifier = item.get();
    rectifier->UpdateNode(3, tree.AddChild(tree.RectifiersNode(), "New", std::move(item)));
  }
  // Tests change the global Options, so they are reset to defaults afterwards.
  ~RectifierDialogWindows() override { Options = TOptions(); }

  // Declared first, so the ports exist before the window's combo box is filled and are reset only
  // after the window has gone.
  TwoPorts ports;
  ScriptedPrompter prompter;
  TNetForm net;
  TObjectsTree tree;
  RecordingActions actions;
  RectFilesDlgWindow files;
  // Declared after net, actions and files, which it holds references to.
  RectifierParamsDlgWindow window{net, actions, files};
  TRectifier* rectifier = nullptr;
};

TEST_F(RectifierDialogWindows, ClicksFreeTheControlsTheModesAllow) {
  bool checked = false;
  WhenShown(window, [&] {
    Snapshot(window, "rectifier-properties");
    EXPECT_EQ(window.windowTitle(), "Rectifier properties");
    EXPECT_EQ(window.PCPortComboBox()->currentText(), "COM2");
    // A unipolar rectifier starts with the asymmetry and anodic-limit controls disabled, the flash
    // group hidden and a red lamp.
    EXPECT_FALSE(window.CheckBox("AsymmetricalCheckBox")->isEnabled());
    EXPECT_FALSE(window.Edit("MaxIaEdit")->isEnabled());
    EXPECT_FALSE(window.FlashDataGroup()->isVisibleTo(&window));
    EXPECT_EQ(window.ConnectButton()->text(), "Connect");
    EXPECT_TRUE(window.ConnectedLamp()->styleSheet().contains("red"));
    EXPECT_FALSE(window.ReportedLabel("TypeLabel")->isEnabled());

    // Choosing bipolar frees the asymmetry box; checking it frees the anodic current limit.
    Click(window.RadioButton("BipolarRadioButton"));
    EXPECT_TRUE(window.CheckBox("AsymmetricalCheckBox")->isEnabled());
    Click(window.CheckBox("AsymmetricalCheckBox"));
    EXPECT_TRUE(window.Edit("MaxIaEdit")->isEnabled());
    // Unchecking current disables both current limits and the current unit.
    Click(window.CheckBox("CurrentCheckBox"));
    EXPECT_FALSE(window.Edit("MaxIcEdit")->isEnabled());
    EXPECT_FALSE(window.Edit("MaxIaEdit")->isEnabled());
    EXPECT_FALSE(window.Edit("CurrentUnitEdit")->isEnabled());

    // Leaving the cathodic voltage limit of a symmetrical rectifier copies it.
    Click(window.CheckBox("AsymmetricalCheckBox"));
    window.Edit("MaxUcEdit")->clear();
    QTest::keyClicks(window.Edit("MaxUcEdit"), "42");
    QTest::keyClick(window.Edit("MaxUcEdit"), Qt::Key_Return);
    EXPECT_EQ(window.Edit("MaxUaEdit")->text(), "42");

    // The service view shows the flash group. Write data stays disabled because the rectifier is
    // not connected.
    window.Logic().SetServiceView(true);
    EXPECT_TRUE(window.FlashDataGroup()->isVisibleTo(&window));
    EXPECT_TRUE(window.SpeedGroup()->isEnabled());
    EXPECT_FALSE(window.WriteDataButton()->isEnabled());
    Snapshot(window, "rectifier-properties-service");
    checked = true;
    window.reject();
  });
  // Cancelling gives false and writes nothing back, so the polarity is still unipolar.
  EXPECT_FALSE(window.Logic().Execute(*rectifier));
  EXPECT_TRUE(checked);
  EXPECT_EQ(rectifier->Polarity, polUnipolar);
}

TEST_F(RectifierDialogWindows, OkWithABadNumberKeepsTheDialogOpenOnThatEdit) {
  int step = 0;
  WhenShown(window, [&] {
    // An invalid number sits next to a valid note change.
    window.Edit("MaxUcEdit")->setText("12x");
    window.Edit("NoteEdit")->setText("Bath");
    QTest::mouseClick(window.OkButton(), Qt::LeftButton);
    // The first OK is refused: one message, focus on the bad edit, and no field written, not even
    // the valid note.
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(prompter.Texts(), Lines{"'12x' is not a valid integer value."});
    EXPECT_EQ(window.focusWidget(), window.Edit("MaxUcEdit"));
    EXPECT_EQ(rectifier->Name, "New");
    window.Edit("MaxUcEdit")->setText("12");
    step = 1;
    QTest::mouseClick(window.OkButton(), Qt::LeftButton);
  });
  EXPECT_TRUE(window.Logic().Execute(*rectifier));
  EXPECT_EQ(step, 1);
  EXPECT_EQ(rectifier->Name, "Bath");
  EXPECT_EQ(rectifier->MaxUc, 12);
  // The tree node's text is rebuilt from the saved values, including the new limit and note.
  EXPECT_EQ(tree.RectifiersNode()->Item(0)->Text(), "1: 12V 100A Bath");
}

TEST_F(RectifierDialogWindows, ValuesLongerThanTheirEditsStayWholeThroughAnUntouchedOk) {
  // From rectifiers.cfg and the rectifier's report: longer than each edit lets the user type.
  rectifier->MaxUc = rectifier->MaxUa = 1234567;
  rectifier->MaxIc = rectifier->MaxIa = -123456;
  rectifier->MaxRefc = rectifier->MaxRefa = 2000000;
  rectifier->UUnit = "mV/cm2";
  rectifier->IUnit = "mA/cm2";
  rectifier->RefUnit = "mV/SCE";
  rectifier->ReportedSerial = "SN-0123456789-A";
  rectifier->FlashData.Applications = "Pulse plating, reverse";
  rectifier->FlashData.Manufacturer = "Kestrum rectifier works";
  const std::pair<const char*, const char*> shown[] = {
      {"MaxUcEdit", "1234567"},
      {"MaxIcEdit", "-123456"},
      {"MaxRefcEdit", "2000000"},
      {"VoltageUnitEdit", "mV/cm2"},
      {"CurrentUnitEdit", "mA/cm2"},
      {"RefUnitEdit", "mV/SCE"},
      {"SerialNumberEdit", "SN-0123456789-A"},
      {"ApplicationsEdit", "Pulse plating, reverse"},
      {"ManufacturerEdit", "Kestrum rectifier works"}};
  WhenShown(window, [&] {
    for (const auto& [name, text] : shown)
      EXPECT_EQ(window.Edit(name)->text(), text) << name;
    QTest::mouseClick(window.OkButton(), Qt::LeftButton);
  });
  // An untouched OK keeps them all whole and shows no message.
  EXPECT_TRUE(window.Logic().Execute(*rectifier));
  EXPECT_TRUE(prompter.Texts().empty());
  EXPECT_EQ(rectifier->MaxUc, 1234567);
  EXPECT_EQ(rectifier->MaxUa, 1234567);
  EXPECT_EQ(rectifier->MaxIc, -123456);
  EXPECT_EQ(rectifier->MaxRefa, 2000000);
  EXPECT_EQ(rectifier->UUnit, "mV/cm2");
  EXPECT_EQ(rectifier->IUnit, "mA/cm2");
  EXPECT_EQ(rectifier->RefUnit, "mV/SCE");
}

TEST(FlashDataWindow, ReportedValuesLongerThanTheirEditsAreShownWhole) {
  ScriptedPrompter prompter;
  TNetForm net;
  TRectifier rectifier;
  FlashDataDialogWindow window(net);
  // Fields are filled directly before the dialog shows, so the edits show them as given.
  TFlashDataDialog::TFields& fields = window.Logic().Fields();
  fields.SerialNumber = "SN-0123456789-A";
  fields.FlashCycle = "123456";
  fields.MaxUc = "123456789012345678901";
  fields.Manufacturer = "Kestrum rectifier works";
  bool checked = false;
  WhenShown(window, [&] {
    EXPECT_EQ(window.Edit("SerialNumberEdit")->text(), "SN-0123456789-A");
    EXPECT_EQ(window.Edit("FlashCycleEdit")->text(), "123456");
    EXPECT_EQ(window.Edit("MaxUcEdit")->text(), "123456789012345678901");
    EXPECT_EQ(window.Edit("ManufacturerEdit")->text(), "Kestrum rectifier works");
    // What the user types stays within each edit's length.
    EXPECT_EQ(TypedLength(window.Edit("SerialNumberEdit")), 13);
    EXPECT_EQ(TypedLength(window.Edit("FlashCycleEdit")), 5);
    EXPECT_EQ(TypedLength(window.Edit("ManufacturerEdit")), 20);
    checked = true;
    window.reject();
  });
  window.Logic().Execute(rectifier);
  EXPECT_TRUE(checked);
}

TEST_F(RectifierDialogWindows, WriteDataWithABadValueOrNoTimeUnitSendsNothing) {
  // Connected, with a time unit and flash settings chosen so that Write data is enabled.
  rectifier->SetConnected(true);
  rectifier->MinTimeUnit = tuDays;
  Options.AlwaysUseFlashParams = false;
  WhenShown(window, [&] {
    window.Logic().SetServiceView(true);
    ASSERT_TRUE(window.WriteDataButton()->isEnabled());
    QTest::mouseClick(window.WriteDataButton(), Qt::LeftButton);
    // Without a time unit, Write data asks for one, leaves the combo box empty and sends nothing.
    EXPECT_EQ(prompter.Texts(), Lines{"Select a time unit."});
    EXPECT_EQ(window.MinTimeUnitComboBox()->currentIndex(), -1);
    window.MinTimeUnitComboBox()->setCurrentIndex(1);
    window.Edit("ReversePauseEdit")->setText("70000");
    QTest::mouseClick(window.WriteDataButton(), Qt::LeftButton);
    // 70000 is rejected as an integer, and no action is called.
    EXPECT_EQ(prompter.Texts().back(), "'70000' is not a valid integer value.");
    EXPECT_TRUE(actions.calls.empty());
    window.Edit("ReversePauseEdit")->setText("7");
    QTest::mouseClick(window.WriteDataButton(), Qt::LeftButton);
    // Write data leads to DownloadFlashData, and Read data leads to UploadFlashData.
    EXPECT_EQ(actions.calls, Lines{"DownloadFlashData"});
    QTest::mouseClick(window.ReadDataButton(), Qt::LeftButton);
    EXPECT_EQ(actions.calls.back(), "UploadFlashData");
    window.reject();
  });
  window.Logic().Execute(*rectifier);
}

TEST_F(RectifierDialogWindows, ControlsCarryTheirHelpContexts) {
  const std::pair<const char*, std::uint32_t> contexts[] = {
      {"DefaultCheckBox", 60},
      {"NoteEdit", 45},
      {"NumberEdit", 44},
      {"SerialNumberEdit", 46},
      {"AddressEdit", 48},
      {"MaxIcEdit", 50},
      {"MaxIaEdit", 50},
      {"MaxUcEdit", 51},
      {"MaxRefaEdit", 52},
      {"CurrentCheckBox", 53},
      {"VoltageCheckBox", 54},
      {"RefCheckBox", 55},
      {"UnipolarRadioButton", 56},
      {"ZeroRadioButton", 57},
      {"MinTimeScaleEdit", 58},
      {"ReversePauseEdit", 59},
      {"AsymmetricalCheckBox", 61},
      {"BothCheckBox", 85},
      {"ConnectButton", 76},
      {"PCPortComboBox", 80},
      {"ReportedGroup", 49},
  };
  // Each control is looked up by object name, so a renamed control fails here.
  for (const auto& [name, context] : contexts) {
    const QWidget* control = window.findChild<QWidget*>(name);
    ASSERT_NE(control, nullptr) << name;
    EXPECT_EQ(HelpPopups::HelpContext(control), context) << name;
  }
  // The labels FormCreate empties start empty, and the flash group's edits keep their lengths.
  EXPECT_EQ(window.ReportedLabel("VersionLabel")->text(), "");
  EXPECT_EQ(TypedLength(window.Edit("SerialNumberEdit")), 13);
  EXPECT_EQ(TypedLength(window.Edit("ApplicationsEdit")), 20);
  // These are the edits' typing limits, set regardless of what values are shown.
  EXPECT_EQ(TypedLength(window.Edit("MaxIcEdit")), 6);
  EXPECT_EQ(TypedLength(window.Edit("CurrentUnitEdit")), 5);
}

TEST_F(RectifierDialogWindows, TheIRWindowOutlivesItsRectifierHarmlessly) {
  IRCompFormWindow ir(net);
  // ShowFor shows the window without a modal loop, so the test goes on while it is open.
  ir.Logic().ShowFor(rectifier);
  EXPECT_TRUE(ir.isVisible());
  EXPECT_EQ(ir.windowTitle(), "IR compensation, rectifier #1");
  EXPECT_TRUE(ir.windowFlags() & Qt::WindowStaysOnTopHint);
  // The label follows the slider value. The slider runs from 0 to 255 with a tick every 16.
  ir.IRCompTrackBar()->setValue(77);
  EXPECT_EQ(ir.IRCompLabel()->text(), "77");
  EXPECT_EQ(ir.IRCompTrackBar()->maximum(), 255);
  EXPECT_EQ(ir.IRCompTrackBar()->tickInterval(), 16);
  Snapshot(ir, "ir-compensation");
  // The rectifier is deleted through its tree node while the window still refers to it.
  TreeChildUnit::FindNode(rectifier)->Data()->Delete();
  // Preview afterwards disables the button and shows no message.
  QTest::mouseClick(ir.PreviewButton(), Qt::LeftButton);
  EXPECT_FALSE(ir.PreviewButton()->isEnabled());
  EXPECT_TRUE(prompter.shown.empty());
}

TEST(RectifierActionWindow, StopIsTheDefaultAndEachButtonAnswers) {
  ScriptedPrompter prompter;
  StopRectDialogWindow box;
  struct Case {
    std::function<QPushButton*()> button;
    int answer;
  };
  // Each button's return value from Execute.
  const Case buttons[] = {
      {[&] { return box.StopButton(); }, 6},
      {[&] { return box.KeepActiveButton(); }, 7},
      {[&] { return box.CancelButton(); }, 2},
  };
  for (const Case& c : buttons) {
    WhenShown(box, [&] {
      EXPECT_EQ(box.windowTitle(), "Rectifier action");
      // The CR in the given text shows as a newline in the read-only memo.
      EXPECT_EQ(box.Memo()->toPlainText(), "Stop the rectifier?\nNow");
      EXPECT_TRUE(box.Memo()->isReadOnly());
      EXPECT_TRUE(box.StopButton()->isDefault());
      Snapshot(box, "rectifier-action");
      QTest::mouseClick(c.button(), Qt::LeftButton);
    });
    EXPECT_EQ(box.Logic().Execute("Stop the rectifier?\rNow"), c.answer);
  }
  EXPECT_EQ(box.StopButton()->toolTip(), "Stop experiment as window closes");
  EXPECT_EQ(box.KeepActiveButton()->toolTip(), "Leaves experiment running and closes window");
  EXPECT_EQ(box.CancelButton()->toolTip(), "Do nothing");
  EXPECT_EQ(HelpPopups::HelpContext(box.StopButton()), 68u);
  EXPECT_EQ(HelpPopups::HelpContext(box.KeepActiveButton()), 69u);
  EXPECT_EQ(HelpPopups::HelpContext(box.CancelButton()), 1102u);
  // Each of the three Execute calls beeps once.
  EXPECT_EQ(prompter.beeps, 3);
}

TEST(LineTestWindow, ClosingStopsTheTimer) {
  ScriptedPrompter prompter;
  TNetForm net;
  TermResistDlgWindow dialog(net);
  // The port list holds four entries.
  EXPECT_EQ(dialog.PCPortComboBox()->count(), 4);
  WhenShown(dialog, [&] {
    dialog.BurstTimer()->start();
    dialog.close();
  });
  dialog.Logic().Execute();
  // Closing the dialog stopped the burst timer that was started while it showed; the timer's 100
  // ms interval is kept.
  EXPECT_FALSE(dialog.BurstTimer()->isActive());
  EXPECT_EQ(dialog.BurstTimer()->interval(), 100);
}

TEST_F(RectifierDialogWindows, HelpButtonsAskForTheirContexts) {
  RecordingHelp help;
  WhenShown(window, [&] {
    window.findChild<QPushButton*>("HelpBtn")->click();
    window.reject();
  });
  window.Logic().Execute(*rectifier);
  StopRectDialogWindow box;
  WhenShown(box, [&] {
    box.findChild<QPushButton*>("HelpButton")->click();
    box.reject();
  });
  box.Logic().Execute("Stop?");
  // Properties help asks for context 27, and the action box for context 70.
  EXPECT_EQ(help.calls, (Lines{" context 27", " context 70"}));
}

// The items of a menu as the user reads them ("" for a separator).
Lines Items(const QMenu& menu) {
  // Action texts in order; a separator has empty text.
  Lines items;
  for (const QAction* action : menu.actions())
    items.push_back(action->text().toStdString());
  return items;
}

// A right click on a control (on a memo, on its text): the menu it opens, nullptr for none.
QMenu* RightClick(QWidget* control, const QPoint& at) {
  // The event is delivered synchronously, so any menu it opens is already the active popup when
  // this returns.
  QContextMenuEvent click(QContextMenuEvent::Mouse, at, control->mapToGlobal(at));
  QApplication::sendEvent(control, &click);
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// A right click on any control of "Rectifier properties" offers "What's This", which shows the
// pop-up of the control's help context where the click was; a control without one of its own
// stands for the group that holds it, and where neither has one the item is greyed. An edit the
// user may change keeps its editing items above it; a greyed one offers only "What's This".
TEST_F(RectifierDialogWindows, ARightClickOffersWhatsThisOnEveryControl) {
  struct Case {
    const char* control;
    bool editingItems;
    std::uint32_t context;  // 0: "What's This" greyed
  };
  // Greyed controls get only "What's This"; a context of 0 means the item is greyed.
  const Case cases[] = {
      {"NoteEdit", true, 45},         // an edit
      {"NumberEdit", true, 44},       // read-only: copying only
      {"MaxIaEdit", false, 50},       // greyed: a unipolar rectifier's anodic limit
      {"ConnectButton", false, 76},   // a button
      {"PCPortComboBox", false, 80},  // a list
      {"VersionLabel", false, 49},    // a label of the "Reported by rectifier" group
      {"CurrentUnitEdit", true, 0},   // an edit without help
      {"DiskMemo", true, 0},          // a memo, clicked on its text
  };
  RecordingHelp help;
  // Help calls carry this file name. It is cleared at the end so other tests do not see it.
  Help::SetApplicationHelpFile("Kestrum.html");
  // The note's text that the "Select All" check below expects to see selected.
  rectifier->Name = "Bath line";
  int shown = 0;

  // One control: its menu, and "What's This" chosen where it is offered.
  const auto look = [&](const Case& c) {
    auto* control = window.findChild<QWidget*>(c.control);
    ASSERT_NE(control, nullptr);
    QWidget* clicked = control;
    // A memo's text lives in its viewport, so the click goes there.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
      clicked = memo->viewport();
    const QPoint at(3, 4);
    QMenu* menu = RightClick(clicked, at);
    ASSERT_NE(menu, nullptr);
    Lines expected;
    if (c.editingItems) {
      // The edit's own menu, then a separator.
      auto* line = qobject_cast<QLineEdit*>(control);
      // The control's standard menu is built here only to compare its item texts, and it is freed
      // right away.
      std::unique_ptr<QMenu> own(
          line ? line->createStandardContextMenu()
               : qobject_cast<QPlainTextEdit*>(control)->createStandardContextMenu());
      expected = Items(*own);
      EXPECT_FALSE(expected.empty());
      expected.push_back("");
    }
    expected.push_back("What's This");
    EXPECT_EQ(Items(*menu), expected);
    QAction* whatsThis = menu->actions().last();
    EXPECT_EQ(whatsThis->isEnabled(), c.context != 0);
    if (c.context == 0)
      return;
    help.calls.clear();
    // Choosing "What's This" asks for the context's pop-up at the screen position of the right
    // click, and then closes the menu.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(whatsThis).center());
    const QPoint screen = clicked->mapToGlobal(at);
    EXPECT_EQ(help.calls, (Lines{"Kestrum.html popup " + std::to_string(c.context) + " at " +
                                 std::to_string(screen.x()) + "," + std::to_string(screen.y())}));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    ++shown;
  };
  WhenShown(window, [&] {
    // The service view is switched on before any control is right-clicked.
    window.Logic().SetServiceView(true);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.control);
      look(c);
      // Greyed cases leave their menu open, so it is closed before the next control.
      if (QWidget* menu = QApplication::activePopupWidget())
        menu->close();
    }
    // The editing items still edit: "Select All" of the note's menu selects its text.
    QLineEdit* note = window.Edit("NoteEdit");
    if (QMenu* menu = RightClick(note, QPoint(3, 4)))
      for (QAction* action : menu->actions())
        if (action->text().startsWith("Select All"))
          QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    EXPECT_EQ(note->selectedText(), "Bath line");
    if (QWidget* menu = QApplication::activePopupWidget())
      menu->close();
    window.reject();
  });
  window.Logic().Execute(*rectifier);
  Help::SetApplicationHelpFile({});
  // Six cases have a context: note, number, anodic limit, connect, port list and version label.
  EXPECT_EQ(shown, 6);
}

TEST(RectFilesWindow, ShowsItsPlaceholderFiles) {
  RectFilesDlgWindow files;
  ASSERT_EQ(files.FlashFilesList()->count(), 3);
  EXPECT_EQ(files.FlashFilesList()->item(2)->text(), "File 3");
  EXPECT_TRUE(files.FlashFilesList()->acceptDrops());
  Snapshot(files, "rectifier-files");
}

// A drag over the list is accepted, but dropping an entry of the list itself (moved or copied)
// or some text leaves the three fixed entries as they were.
TEST(RectFilesWindow, ADropOnTheListChangesNothing) {
  RectFilesDlgWindow files;
  QListWidget& list = *files.FlashFilesList();
  // The list is shown so its items get geometry for the drop point.
  files.show();
  QWidget* viewport = list.viewport();
  const QPoint onFirst = list.visualItemRect(list.item(0)).center();
  // The third entry's own drag data, as a drag from within the list would carry it.
  std::unique_ptr<QMimeData> entry(list.model()->mimeData({list.model()->index(2, 0)}));
  QMimeData text;
  text.setText("File 4");
  const QMimeData* const sources[] = {entry.get(), &text};
  for (const QMimeData* data : sources)
    for (const Qt::DropAction action : {Qt::MoveAction, Qt::CopyAction}) {
      QDragEnterEvent enter(onFirst, action, data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(viewport, &enter);
      EXPECT_TRUE(enter.isAccepted());
      QDragMoveEvent move(onFirst, action, data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(viewport, &move);
      EXPECT_TRUE(move.isAccepted());
      QDropEvent drop(onFirst, action, data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(viewport, &drop);
      // Drag enter and drag move are accepted, but the drop is refused for both sources and both
      // actions.
      EXPECT_FALSE(drop.isAccepted());
      // Lets any deferred removal run before the entries are counted.
      QApplication::processEvents();
      ASSERT_EQ(list.count(), 3);
      for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list.item(i)->text(), QString("File %1").arg(i + 1));
    }
}

}  // namespace

// The port setup dialog: what it shows, and what OK and Cancel do to the port.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <functional>

#include "serial/com_exception.h"
#include "serial/com_hooks.h"
#include "serial/ui/com_combo_box.h"
#include "serial/ui/com_setup_frm_window.h"
#include "tests/serial/serial_test_support.h"
#include "tests/serial/setting_control_support.h"

namespace {

// This returns the first visible setup dialog among the top-level widgets, or nullptr, which the
// tests use to check that the dialog has closed.
ComSetupFrmWindow* OpenDialog() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<ComSetupFrmWindow*>(widget); dialog && dialog->isVisible())
      return dialog;
  return nullptr;
}

// Acts as the user once the dialog is up; a dialog the action leaves open is cancelled, so a
// failed check never leaves the test waiting.
void WhenShown(std::function<void(ComSetupFrmWindow&)> act) {
  // A zero-delay single shot runs once the event loop turns, which happens inside the modal dialog
  // that the call under test opens.
  QTimer::singleShot(0, [act] {
    ComSetupFrmWindow* dialog = OpenDialog();
    if (!dialog) {
      ADD_FAILURE() << "the setup dialog is not shown";
      return;
    }
    act(*dialog);
    // The dialog is rejected if the action left it open, so the modal call returns.
    if (dialog->isVisible())
      dialog->reject();
  });
}

// The base fixture provides port, fake, folder, NewPort and Choose. The hook is installed for each
// test and removed afterwards, so later tests see no dialog.
class SetupDialogTest : public SettingControlTest {
 protected:
  SetupDialogTest() { SerialPortSetup::InstallSetupDialog(); }
  ~SetupDialogTest() override { ComPortHooks::SetSetupDialog(nullptr); }

  // Opens the port with settings away from the defaults.
  void OpenPort() {
    port->SetDataBits(dbSeven);
    port->SetStopBits(sbTwoStopBits);
    port->Parity().SetBits(prOdd);
    port->FlowControl().SetFlowControl(fcHardware);
    port->Open();
    // The log is cleared so the checks see only the calls the dialog causes.
    fake->ClearCalls();
  }
};

int Count(const std::vector<std::string>& calls, const std::string& call) {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

}  // namespace

TEST_F(SetupDialogTest, CaptionsAndControlsInTheirOrder) {
  ComSetupFrmWindow dialog;
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Setup");
  EXPECT_EQ(dialog.size(), QSize(231, 216));
  // Equal minimum and maximum sizes make the dialog fixed-size.
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());

  auto* group = dialog.findChild<QGroupBox*>();
  ASSERT_TRUE(group);
  EXPECT_EQ(group->title(), " Settings ");
  const TComComboBox* combos[] = {dialog.PortCombo,     dialog.BaudRateCombo,
                                  dialog.DataBitsCombo, dialog.StopBitsCombo,
                                  dialog.ParityCombo,   dialog.FlowControlCombo};
  const std::pair<const char*, TComProperty> rows[] = {
      {"Port", cpPort},          {"Baud rate", cpBaudRate}, {"Data bits", cpDataBits},
      {"Stop bits", cpStopBits}, {"Parity", cpParity},      {"Flow control", cpFlowControl}};
  const QList<QLabel*> labels = group->findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 6);
  int top = -1;
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(rows[i].first);
    const QLabel* label = labels[i];
    EXPECT_EQ(label->text(), rows[i].first);
    EXPECT_EQ(label->buddy(), combos[i]);
    EXPECT_EQ(combos[i]->ComProperty(), rows[i].second);
    // No combo applies on its own, which is why nothing is written before OK.
    EXPECT_FALSE(combos[i]->AutoApply());
    // Top to bottom, the list right of its label, nothing cut off.
    EXPECT_GT(combos[i]->y(), top);
    top = combos[i]->y();
    // The combo must start to the right of the label's right edge.
    EXPECT_GT(combos[i]->x(), label->x() + label->width() - 1);
    EXPECT_GE(combos[i]->height(), combos[i]->minimumSizeHint().height());
    EXPECT_TRUE(group->rect().contains(combos[i]->geometry()));
  }
  EXPECT_EQ(dialog.OkButton->text(), "OK");
  EXPECT_TRUE(dialog.OkButton->isDefault());
  EXPECT_EQ(dialog.CancelButton->text(), "Cancel");
  for (const QWidget* widget :
       {static_cast<QWidget*>(group), static_cast<QWidget*>(dialog.OkButton),
        static_cast<QWidget*>(dialog.CancelButton)})
    EXPECT_TRUE(dialog.rect().contains(widget->geometry()));
  // The buttons must sit below the group box.
  EXPECT_GT(dialog.OkButton->y(), group->y() + group->height() - 1);
}

TEST_F(SetupDialogTest, ShowsThePortAndOkAppliesTheChoiceOnceAtTheEnd) {
  OpenPort();
  bool shown = false;
  WhenShown([&](ComSetupFrmWindow& dialog) {
    shown = true;
    EXPECT_TRUE(dialog.isModal());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE((dialog.geometry().center() - screen.center()).manhattanLength(), 2);
    // COM2 and 19200 come from the fixture, since OpenPort sets neither.
    EXPECT_EQ(dialog.PortCombo->Text(), "COM2");
    EXPECT_EQ(dialog.BaudRateCombo->Text(), "19200");
    EXPECT_EQ(dialog.DataBitsCombo->Text(), "7");
    EXPECT_EQ(dialog.StopBitsCombo->Text(), "2");
    EXPECT_EQ(dialog.ParityCombo->Text(), "Odd");
    EXPECT_EQ(dialog.FlowControlCombo->Text(), "Hardware");
    Choose(*dialog.BaudRateCombo, "9600");
    EXPECT_EQ(port->BaudRate(), br19200) << "nothing is written before OK";
    QTest::mouseClick(dialog.OkButton, Qt::LeftButton);
  });
  port->ShowSetupDialog();
  EXPECT_TRUE(shown);

  EXPECT_EQ(port->BaudRate(), br9600);
  EXPECT_EQ(port->Port(), "COM2");
  EXPECT_EQ(port->DataBits(), dbSeven);
  EXPECT_EQ(port->FlowControl().FlowControl(), fcHardware);
  EXPECT_TRUE(port->Connected());
  const std::vector<std::string> calls = fake->Calls();
  // OK writes every field in one batch. The port name is unchanged, so there is no reopen, and
  // each group is applied once at the batch's end.
  EXPECT_EQ(calls, (std::vector<std::string>{"SetBuffers 1024 1024", "SetState", "SetTimeouts"}));
  EXPECT_EQ(fake->State().BaudRate, 9600u);
  EXPECT_EQ(OpenDialog(), nullptr);
}

TEST_F(SetupDialogTest, CancelWritesNothingWhateverWasChosen) {
  OpenPort();
  WhenShown([&](ComSetupFrmWindow& dialog) {
    Choose(*dialog.PortCombo, "COM1");
    Choose(*dialog.BaudRateCombo, "110");
    Choose(*dialog.DataBitsCombo, "8");
    Choose(*dialog.StopBitsCombo, "1");
    Choose(*dialog.ParityCombo, "None");
    Choose(*dialog.FlowControlCombo, "None");
    QTest::mouseClick(dialog.CancelButton, Qt::LeftButton);
  });
  SerialPortSetup::EditComPort(*port);

  EXPECT_EQ(port->Port(), "COM2");
  EXPECT_EQ(port->BaudRate(), br19200);
  EXPECT_EQ(port->DataBits(), dbSeven);
  EXPECT_EQ(port->StopBits(), sbTwoStopBits);
  EXPECT_EQ(port->Parity().Bits(), prOdd);
  EXPECT_EQ(port->FlowControl().FlowControl(), fcHardware);
  // Cancel leaves every setting as it was and makes no device call.
  EXPECT_TRUE(fake->Calls().empty());
}

TEST_F(SetupDialogTest, OkKeepsANameThatIsNotInTheList) {
  for (bool anyInstalled : {true, false}) {
    SCOPED_TRACE(anyInstalled ? "other ports installed" : "no port installed");
    // In the second round the ports folder is removed, so the list is empty. With it in place the
    // list holds two ports.
    if (!anyInstalled)
      std::filesystem::remove_all(folder / "ports");
    port = NewPort();
    port->SetPort("COM9");
    OpenPort();
    WhenShown([&](ComSetupFrmWindow& dialog) {
      EXPECT_EQ(dialog.PortCombo->count(), anyInstalled ? 2 : 0);
      // A name missing from the list shows as empty text, and OK still keeps the port's own name,
      // with no reopen and a single SetState.
      EXPECT_EQ(dialog.PortCombo->Text(), "");
      QTest::mouseClick(dialog.OkButton, Qt::LeftButton);
    });
    SerialPortSetup::EditComPort(*port);

    EXPECT_EQ(port->Port(), "COM9");
    EXPECT_TRUE(port->Connected());
    EXPECT_EQ(Count(fake->Calls(), "Close"), 0);
    EXPECT_EQ(Count(fake->Calls(), "SetState"), 1);
  }
}

TEST_F(SetupDialogTest, AFailedWriteEndsTheBatchAndPassesOn) {
  OpenPort();
  fake->Fail("Open", ENOENT);
  WhenShown([&](ComSetupFrmWindow& dialog) {
    Choose(*dialog.PortCombo, "COM1");
    Choose(*dialog.BaudRateCombo, "9600");
    QTest::mouseClick(dialog.OkButton, Qt::LeftButton);
  });
  // OK writes the port name first. The reopen fails, and the error passes out of ShowSetupDialog
  // after the dialog closes, leaving the baud rate unwritten.
  EComPort error = Raised([&] { port->ShowSetupDialog(); });
  EXPECT_EQ(error.Code, 1);
  EXPECT_EQ(OpenDialog(), nullptr);

  // The name was written and the port could not reopen; nothing after it was written.
  EXPECT_EQ(port->Port(), "COM1");
  EXPECT_FALSE(port->Connected());
  EXPECT_EQ(port->BaudRate(), br19200);

  // The batch is over: opening applies the settings at once.
  fake->Fail("Open", 0);
  fake->ClearCalls();
  port->Open();
  // The failed write ended the batch, so a plain Open applies the state once, at once.
  EXPECT_EQ(Count(fake->Calls(), "SetState"), 1);
}

// The port-setting drop-down list: its items, binding to a port, the user's choice and AutoApply.
#include "serial/ui/com_combo_box.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "tests/serial/setting_control_support.h"
#include "tests/support/scripted_prompter.h"

using Texts = std::vector<std::string>;

namespace {

// Collects the item texts in list order as std::string, so a case can compare the whole list with
// one vector.
Texts Items(const QComboBox& combo) {
  Texts items;
  for (int i = 0; i < combo.count(); ++i)
    items.push_back(QtText::FromQString(combo.itemText(i)));
  return items;
}

}  // namespace

// A fresh control starts unbound with cpNone, AutoApply off and not editable. SetComProperty
// without a port fills the list and shows its first item, or "" for cpNone, which lists nothing.
TEST_F(SettingControlTest, EachSettingListsItsTextsAndSelectsTheFirstWithoutAPort) {
  const std::pair<TComProperty, Texts> cases[] = {
      {cpNone, {}},
      {cpPort, {"COM1", "COM2"}},
      {cpBaudRate,
       {"Custom", "110", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400",
        "56000", "57600", "115200", "128000", "256000"}},
      {cpDataBits, {"5", "6", "7", "8"}},
      {cpStopBits, {"1", "1.5", "2"}},
      {cpParity, {"None", "Odd", "Even", "Mark", "Space"}},
      {cpFlowControl, {"Hardware", "Software", "None", "Custom"}},
  };
  for (const auto& [property, texts] : cases) {
    TComComboBox combo;
    EXPECT_EQ(combo.ComProperty(), cpNone);
    EXPECT_FALSE(combo.AutoApply());
    EXPECT_FALSE(combo.isEditable());
    combo.SetComProperty(property);
    EXPECT_EQ(Items(combo), texts) << int(property);
    EXPECT_EQ(combo.Text(), texts.empty() ? "" : texts[0]);
    // Nothing chosen yet: the pending values are where they start.
    const TComSelect& select = combo.Select();
    // The pending port name stays "" even though "COM1" is shown for cpPort. Each other pending
    // value equals the first item of its own list, such as brCustom for "Custom".
    EXPECT_EQ(select.Port(), "");
    EXPECT_EQ(select.BaudRate(), brCustom);
    EXPECT_EQ(select.DataBits(), dbFive);
    EXPECT_EQ(select.StopBits(), sbOneStopBit);
    EXPECT_EQ(select.Parity(), prNone);
    EXPECT_EQ(select.FlowControl(), fcHardware);
  }
}

// The baud rate is not set here, so "19200" is the rate the fixture's port already has. Both
// binding orders must end on the same item.
TEST_F(SettingControlTest, BindingSelectsThePortsCurrentValue) {
  // The lower-case name shows as the item "COM2", and the pending name taken from the port is
  // "COM2" too.
  port->SetPort("com2");
  port->SetDataBits(dbSeven);
  port->SetStopBits(sbTwoStopBits);
  port->Parity().SetBits(prEven);
  port->FlowControl().SetControlRTS(rtsToggle);  // matches no preset
  const std::pair<TComProperty, const char*> cases[] = {
      {cpPort, "COM2"},  {cpBaudRate, "19200"}, {cpDataBits, "7"},
      {cpStopBits, "2"}, {cpParity, "Even"},    {cpFlowControl, "Custom"}};
  for (const auto& [property, text] : cases) {
    TComComboBox bindFirst;
    bindFirst.SetComPort(port.get());
    bindFirst.SetComProperty(property);
    TComComboBox fillFirst;
    fillFirst.SetComProperty(property);
    fillFirst.SetComPort(port.get());
    EXPECT_EQ(bindFirst.Text(), text);
    EXPECT_EQ(fillFirst.Text(), text);
    EXPECT_EQ(fillFirst.ComPort(), port.get());
  }

  TComComboBox name, flow;
  name.SetComProperty(cpPort);
  name.SetComPort(port.get());
  EXPECT_EQ(name.Select().Port(), "COM2");
  flow.SetComProperty(cpFlowControl);
  flow.SetComPort(port.get());
  // With RTS toggling, the port reads as fcCustom, and so does the pending flow control.
  EXPECT_EQ(flow.Select().FlowControl(), fcCustom);
  // Applying "Custom" changes no flag.
  flow.ApplySettings();
  EXPECT_EQ(port->FlowControl().ControlRTS(), rtsToggle);
  EXPECT_EQ(port->FlowControl().FlowControl(), fcCustom);
}

TEST_F(SettingControlTest, APortNameThatIsNotInstalledShowsNoSelectionAndIsKept) {
  port->SetPort("COM9");
  TComComboBox combo;
  combo.SetComProperty(cpPort);
  combo.SetComPort(port.get());
  // "COM9" is not among the items, so nothing is selected, the text is empty and the pending name
  // is "".
  EXPECT_EQ(combo.currentIndex(), -1);
  EXPECT_EQ(combo.Text(), "");
  EXPECT_EQ(combo.Select().Port(), "");
  // Applying an empty pending name leaves the port's own name as it was.
  combo.ApplySettings();
  EXPECT_EQ(port->Port(), "COM9");
}

TEST_F(SettingControlTest, OnlyTheUsersChoiceIsAppliedAtOnce) {
  port->Open();
  // The port is open and its device log is emptied, so any device call seen later comes from the
  // combo.
  fake->ClearCalls();
  TComComboBox combo;
  combo.SetAutoApply(true);
  combo.SetComProperty(cpBaudRate);
  TBaudRate rateWhenChanged = brCustom;
  // The handler reads the port's rate when changed fires, which shows the rate is written before
  // the signal.
  QObject::connect(&combo, &TComComboBox::changed, [&] { rateWhenChanged = port->BaudRate(); });
  QSignalSpy changed(&combo, &TComComboBox::changed);

  // Binding and selecting from code are no choice of the user.
  combo.SetComPort(port.get());
  combo.setCurrentIndex(combo.findText("9600"));
  combo.SetText("4800");
  // Neither the selection by index nor SetText reached the port, the device or the signal.
  EXPECT_EQ(port->BaudRate(), br19200);
  EXPECT_TRUE(fake->Calls().empty());
  EXPECT_EQ(changed.count(), 0);

  // Unlike the calls from code, Choose gets the rate applied at once, written through to the open
  // device, with one changed signal.
  Choose(combo, "9600");
  EXPECT_EQ(port->BaudRate(), br9600);
  EXPECT_EQ(fake->State().BaudRate, 9600u);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(rateWhenChanged, br9600);

  // Without AutoApply the choice waits for ApplySettings.
  combo.SetAutoApply(false);
  Choose(combo, "38400");
  EXPECT_EQ(combo.Select().BaudRate(), br38400);
  EXPECT_EQ(port->BaudRate(), br9600);
  // changed still fires for the choice; only the applying waits, and ApplySettings then writes the
  // pending rate.
  EXPECT_EQ(changed.count(), 2);
  combo.ApplySettings();
  EXPECT_EQ(port->BaudRate(), br38400);
}

TEST_F(SettingControlTest, AChoiceThatCannotBeAppliedIsShownAndNotSignalled) {
  ScriptedPrompter prompter;
  port->Open();
  // Opening on the fake device fails with ENOENT, so applying the new port name, which needs an
  // open, fails.
  fake->Fail("Open", ENOENT);
  TComComboBox combo;
  combo.SetComProperty(cpPort);
  combo.SetComPort(port.get());
  combo.SetAutoApply(true);
  QSignalSpy changed(&combo, &TComComboBox::changed);

  Choose(combo, "COM1");
  // The failure is shown once through the prompter, and its text starts with "Unable to open com
  // port"; rfind at position 0 tests only that prefix.
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text.rfind("Unable to open com port", 0), 0u);
  EXPECT_EQ(changed.count(), 0);
  EXPECT_FALSE(port->Connected());
}

TEST_F(SettingControlTest, TextSelectsAnItemWhateverItsCase) {
  TComComboBox combo;
  combo.SetComProperty(cpParity);
  combo.SetComPort(port.get());
  EXPECT_EQ(combo.Text(), "None");
  // The match ignores case, and the item's own spelling is shown.
  combo.SetText("eVEN");
  EXPECT_EQ(combo.Text(), "Even");
  EXPECT_EQ(combo.Select().Parity(), prEven);
  // Neither a text that matches no item nor an empty text changes the selection.
  combo.SetText("Evens");
  combo.SetText("");
  EXPECT_EQ(combo.Text(), "Even");
  combo.ApplySettings();
  EXPECT_EQ(port->Parity().Bits(), prEven);
}

TEST_F(SettingControlTest, ThePortsDestructionUnbindsAndSelectsTheFirstItem) {
  auto combo = std::make_unique<TComComboBox>();
  combo->SetComProperty(cpBaudRate);
  combo->SetComPort(port.get());
  EXPECT_EQ(combo->Text(), "19200");
  // The port's destruction reaches the combo: its pointer is cleared and the list falls back to
  // its first item.
  port.reset();
  EXPECT_EQ(combo->ComPort(), nullptr);
  EXPECT_EQ(combo->Text(), "Custom");
  combo->ApplySettings();  // no port: nothing to write to

  // A control gone before its port is forgotten by the port.
  port = NewPort();
  combo->SetComPort(port.get());
  // The combo goes first, so destroying the port afterwards must not reach the destroyed control.
  combo.reset();
  port.reset();
}

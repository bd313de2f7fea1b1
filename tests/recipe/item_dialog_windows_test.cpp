// The item dialogs' windows, offscreen: what they show, what OK stores, the new-number
// messages, Help and the help pop-ups.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include "link/objects_tree.h"
#include "platform/help.h"
#include "recipe/ui/device_params_dlg_window.h"
#include "recipe/ui/electrolyte_params_dlg_window.h"
#include "recipe/ui/new_device_dialog_window.h"
#include "tests/support/event_loop.h"
#include "tests/support/recording_help.h"
#include "tests/support/scripted_prompter.h"

namespace {

// Fixture that points the help system at a help file for each test and clears it afterwards, so
// recorded help calls name that file and the next test starts with none; the tree holds the items
// the dialogs edit.
class ItemDialogWindowsTest : public testing::Test {
 protected:
  ItemDialogWindowsTest() { Help::SetApplicationHelpFile("/opt/kestrum/Kestrum.hlp"); }
  ~ItemDialogWindowsTest() override { Help::SetApplicationHelpFile({}); }

  // Adds an item with the given number under a branch and returns a reference to it; the reference
  // is taken before ownership moves into the tree, so it stays valid as long as the tree lives.
  template <class Item>
  Item& Add(TTreeNode* branch, std::uint16_t number) {
    auto item = std::make_unique<Item>();
    item->Number = number;
    Item& added = *item;
    added.UpdateNode(3, tree.AddChild(branch, "New", std::move(item)));
    return added;
  }

  TObjectsTree tree;
};

// Collects a combo box's item texts in order, so a whole list can be compared in one assertion.
QStringList Items(const QComboBox& list) {
  QStringList items;
  for (int i = 0; i < list.count(); ++i)
    items << list.itemText(i);
  return items;
}

TEST_F(ItemDialogWindowsTest, DeviceSetupShowsEachDeviceAndStoresOk) {
  // com2 is the device edited; com3 and com7 check that reopening the same dialog shows each
  // device's own port, including one outside the standard list.
  TDevice& com2 = Add<TDevice>(tree.DevicesNode(), 2);
  com2.PCPort = "COM2";
  com2.CommandEndChars = leLF;
  com2.Name = "Pump \xB5";
  TDevice& com3 = Add<TDevice>(tree.DevicesNode(), 3);
  com3.PCPort = "COM3";
  TDevice& com7 = Add<TDevice>(tree.DevicesNode(), 7);
  com7.PCPort = "COM7";
  DeviceParamsDlgWindow dialog;
  EXPECT_EQ(dialog.windowTitle(), "Devices setup");

  // The callback runs while the dialog is open: it checks the fields filled from com2, takes a
  // snapshot, edits every field and presses OK, so Execute below returns true.
  WhenShown(dialog, [&] {
    EXPECT_EQ(dialog.NumberEdit()->text(), "2");
    EXPECT_TRUE(dialog.NumberEdit()->isReadOnly());
    EXPECT_EQ(dialog.NumberEdit()->toolTip(), "Number in lab");
    EXPECT_EQ(dialog.NoteEdit()->text(), QString::fromUtf8("Pump \u00B5"));
    // COM1 to COM4 are listed, so index 3 below picks COM4.
    EXPECT_EQ(Items(*dialog.PCPortComboBox()), QStringList({"COM1", "COM2", "COM3", "COM4"}));
    EXPECT_EQ(dialog.PCPortComboBox()->currentText(), "COM2");
    // The order fixes the index: 3 below selects "CR+LF", which is stored as leCRLF.
    EXPECT_EQ(Items(*dialog.CommandEndComboBox()), QStringList({"CR", "LF", "LF+CR", "CR+LF"}));
    EXPECT_EQ(dialog.CommandEndComboBox()->currentText(), "LF");
    EXPECT_EQ(dialog.DefaultCheckBox()->text(), "Default device");
    Snapshot(dialog, "devices_setup");
    dialog.NoteEdit()->setText("Dosing pump");
    // Three characters are typed but only "12" is stored, so OK cuts the address to two
    // characters.
    dialog.AddressEdit()->setText("123");
    dialog.PCPortComboBox()->setCurrentIndex(3);
    dialog.CommandEndComboBox()->setCurrentIndex(3);
    dialog.DefaultCheckBox()->setChecked(true);
    dialog.accept();
  });
  ASSERT_TRUE(dialog.Logic().Execute(com2));
  EXPECT_EQ(com2.Name, "Dosing pump");
  EXPECT_EQ(com2.NetAddress, "12");
  EXPECT_EQ(com2.PCPort, "COM4");
  EXPECT_EQ(com2.CommandEndChars, leCRLF);
  EXPECT_TRUE(com2.Default);
  // The node is relabelled from the new name, in brackets now that the device is the default.
  EXPECT_EQ(TreeChildUnit::FindNode(&com2)->Text(), "2: [Dosing pump]");

  // Opened again for another device, it shows that device's port.
  QString shownPort;
  WhenShown(dialog, [&] {
    shownPort = dialog.PCPortComboBox()->currentText();
    dialog.reject();
  });
  // Cancel makes Execute return false; the port shown comes from com3, not from the COM4 chosen
  // for com2.
  EXPECT_FALSE(dialog.Logic().Execute(com3));
  EXPECT_EQ(shownPort, "COM3");

  // A port outside the list is shown as an extra item and kept by OK.
  QStringList ports;
  WhenShown(dialog, [&] {
    ports = Items(*dialog.PCPortComboBox());
    shownPort = dialog.PCPortComboBox()->currentText();
    dialog.accept();
  });
  // COM7 is appended after the four standard ports and selected, so OK with nothing changed writes
  // it back as it was.
  EXPECT_TRUE(dialog.Logic().Execute(com7));
  EXPECT_EQ(ports, QStringList({"COM1", "COM2", "COM3", "COM4", "COM7"}));
  EXPECT_EQ(shownPort, "COM7");
  EXPECT_EQ(com7.PCPort, "COM7");
}

TEST_F(ItemDialogWindowsTest, NewNumberDialogRefusesUntilTheNumberIsFree) {
  // Devices 1 and 4 exist, so "4" is refused as taken while "12" is free.
  Add<TDevice>(tree.DevicesNode(), 1);
  Add<TDevice>(tree.DevicesNode(), 4);
  ScriptedPrompter prompter;
  RecordingHelp help;
  NewDeviceDialogWindow dialog;
  EXPECT_EQ(dialog.windowTitle(), "New device");
  EXPECT_EQ(dialog.HelpBtn()->text(), "&Help");

  bool openAfterRefusals = false;
  bool editFocused = false;
  QString shownText;
  // Help, then text that is no number, then a taken number: each refusal shows one message box and
  // leaves the dialog open with focus on the number edit, which is checked before the free number
  // 12 closes it.
  WhenShown(dialog, [&] {
    shownText = dialog.NumberEdit()->text();
    Snapshot(dialog, "new_device");
    dialog.HelpBtn()->click();
    dialog.NumberEdit()->setText("x");
    dialog.OKBtn()->click();
    dialog.NumberEdit()->setText("4");
    dialog.OKBtn()->click();
    openAfterRefusals = dialog.isVisible();
    editFocused = dialog.focusWidget() == dialog.NumberEdit();
    dialog.NumberEdit()->setText("12");
    dialog.OKBtn()->click();
  });
  // number is both input and output: the dialog opens showing 1 and writes 12 only when OK
  // succeeds.
  std::uint16_t number = 1;
  EXPECT_TRUE(dialog.Logic().Execute(tree.DevicesNode(), number));
  EXPECT_EQ(number, 12);
  EXPECT_EQ(shownText, "1");
  EXPECT_TRUE(openAfterRefusals);
  EXPECT_TRUE(editFocused);
  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_EQ(prompter.shown[0].text, "A valid number is from 1 to 255");
  EXPECT_EQ(prompter.shown[1].text, "The device number already exists.");
  EXPECT_EQ(prompter.shown[1].caption, "Number error");
  EXPECT_EQ(prompter.shown[1].icon, MessageIcon::Exclamation);
  // Exactly one help call, from the Help button, naming the fixture's help file.
  EXPECT_EQ(help.calls, std::vector<std::string>{"/opt/kestrum/Kestrum.hlp context 0"});

  // Cancel keeps the number.
  WhenShown(dialog, [&] {
    dialog.NumberEdit()->setText("9");
    dialog.reject();
  });
  // Cancel returns false and leaves number at 12 although 9 was typed.
  EXPECT_FALSE(dialog.Logic().Execute(tree.DevicesNode(), number));
  EXPECT_EQ(number, 12);
}

TEST_F(ItemDialogWindowsTest, ElectrolyteSetupShowsFormatsStoresAndHasHelpPopups) {
  TElectrolyte& copper = Add<TElectrolyte>(tree.ElectrolytesNode(), 5);
  copper.Name = "Copper acid";
  copper.Metal = "Cu";
  copper.Density = 8.96f;
  copper.AtomicWeight = 63.546f;
  // 7 is not one of the listed states "+1" to "+4", so the editable combo shows it as the typed
  // text "+7".
  copper.OxidationState = 7;
  RecordingHelp help;
  ElectrolyteParamsDlgWindow dialog;
  EXPECT_EQ(dialog.windowTitle(), "Electrolyte setup");

  WhenShown(dialog, [&] {
    EXPECT_EQ(dialog.NumberLabel()->text(), "5");
    EXPECT_EQ(dialog.NoteEdit()->text(), "Copper acid");
    // Density shows three decimals and efficiency one; efficiency was not set, so 100.0 is the
    // value the item starts with.
    EXPECT_EQ(dialog.DensityEdit()->text(), "8.960");
    EXPECT_EQ(dialog.AtomicWeightEdit()->text(), "63.546");
    EXPECT_EQ(dialog.EfficiencyEdit()->text(), "100.0");
    EXPECT_TRUE(dialog.OxidationComboBox()->isEditable());
    EXPECT_EQ(Items(*dialog.OxidationComboBox()), QStringList({"+1", "+2", "+3", "+4"}));
    EXPECT_EQ(dialog.OxidationComboBox()->currentText(), "+7");
    EXPECT_EQ(dialog.DefaultCheckBox()->text(), "Default electrolyte");
    Snapshot(dialog, "electrolyte_setup");

    // What's-this on the density edit asks for its pop-up where the pointer is.
    QHelpEvent query(QEvent::QueryWhatsThis, QPoint(2, 2), QPoint(120, 340));
    EXPECT_TRUE(QApplication::sendEvent(dialog.DensityEdit(), &query));
    QHelpEvent whatsThis(QEvent::WhatsThis, QPoint(2, 2), QPoint(120, 340));
    QApplication::sendEvent(dialog.DensityEdit(), &whatsThis);

    dialog.EfficiencyEdit()->setText("92.5");
    dialog.DefaultCheckBox()->setChecked(true);
    dialog.accept();
  });
  ASSERT_TRUE(dialog.Logic().Execute(copper));
  EXPECT_EQ(copper.Efficiency, 92.5f);
  EXPECT_EQ(copper.OxidationState, 7) << "kept: its text was left as it was";
  EXPECT_TRUE(copper.Default);
  EXPECT_EQ(TreeChildUnit::FindNode(&copper)->Text(), "5: [Copper acid]");
  // The pop-up request is the only help call, made at the global point of the what's-this event.
  EXPECT_EQ(help.calls, std::vector<std::string>{"/opt/kestrum/Kestrum.hlp popup 79 at 120,340"});

  // A typed state that is an item stores its position; one that is not stores 0.
  for (const auto& [typed, stored] : {std::pair{"+3", 3}, std::pair{"three", 0}}) {
    // The init-capture copies typed into the lambda, since a structured binding cannot be captured
    // by name before C++20.
    WhenShown(dialog, [&, typed = typed] {
      dialog.OxidationComboBox()->setEditText(typed);
      dialog.accept();
    });
    ASSERT_TRUE(dialog.Logic().Execute(copper));
    EXPECT_EQ(copper.OxidationState, stored) << typed;
  }
}

}  // namespace

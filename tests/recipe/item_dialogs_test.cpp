// The logic of the item dialogs: the new-number checks and what the device and electrolyte setup
// dialogs show and store.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "link/objects_tree.h"
#include "link/rectifier.h"
#include "recipe/device_params_dlg.h"
#include "recipe/devices.h"
#include "recipe/electrolyte_params_dlg.h"
#include "recipe/electrolytes.h"
#include "recipe/new_device_dialog.h"
#include "tests/support/scripted_prompter.h"

namespace {

// Same as the windows test's Add but with a name, which the dialogs show as the note and the tree
// labels show.
class ItemDialogsTest : public testing::Test {
 protected:
  template <class Item>
  Item& Add(TTreeNode* branch, std::uint16_t number, const std::string& name = "New") {
    auto item = std::make_unique<Item>();
    item->Number = number;
    item->Name = name;
    Item& added = *item;
    added.UpdateNode(3, tree.AddChild(branch, "New", std::move(item)));
    return added;
  }

  TObjectsTree tree;
};

// A rectifier 2, devices 1 and 4 and an electrolyte 1 exist; the cases show that a number is
// refused as taken only within its own branch, and that electrolyte 1 is accepted although it is
// taken.
TEST_F(ItemDialogsTest, NewNumberChecks) {
  Add<TRectifier>(tree.RectifiersNode(), 2);
  Add<TDevice>(tree.DevicesNode(), 1);
  Add<TDevice>(tree.DevicesNode(), 4);
  Add<TElectrolyte>(tree.ElectrolytesNode(), 1);
  const std::string range = "A valid number is from 1 to 255";
  const std::string device = "The device number already exists.";
  const std::string rectifier = "The rectifier number already exists.";
  struct Case {
    TTreeNode* branch;
    const char* text;
    int number;
    std::string message;
  };
  // Out of 1..255, negative, empty, letters, a trailing space and an overflowing value all give
  // the range message; a leading space and a plus sign are accepted.
  const Case cases[] = {
      {tree.DevicesNode(), "0", 0, range},
      {tree.DevicesNode(), "256", 0, range},
      {tree.DevicesNode(), "-3", 0, range},
      {tree.DevicesNode(), "x", 0, range},
      {tree.DevicesNode(), "", 0, range},
      {tree.DevicesNode(), "3 ", 0, range},
      {tree.DevicesNode(), "99999999999", 0, range},
      {tree.DevicesNode(), "4", 4, device},
      {tree.DevicesNode(), "1", 1, device},  // also the item's own number
      {tree.DevicesNode(), "3", 3, ""},
      {tree.DevicesNode(), " 255", 255, ""},
      {tree.DevicesNode(), "+2", 2, ""},
      {tree.RectifiersNode(), "2", 2, rectifier},
      {tree.RectifiersNode(), "4", 4, ""},
      {tree.RectifiersNode(), "0", 0, range},
      {tree.ElectrolytesNode(), "1", 1, ""},
      {tree.ElectrolytesNode(), "256", 0, range},
  };
  // The number is compared only when the text was accepted; a refused check's number is not relied
  // on.
  for (const Case& c : cases) {
    const NewDeviceDlg::TNumberCheck check = NewDeviceDlg::CheckNumber(c.branch, c.text);
    EXPECT_EQ(check.message, c.message) << c.branch->Text() << " '" << c.text << "'";
    if (c.message.empty()) {
      EXPECT_EQ(check.number, c.number) << c.text;
    }
  }
}

// Plays the new-number dialog: each OK press with the next text, until one closes the dialog
// or the texts run out (Cancel).
class ScriptedNumberView final : public TNewDeviceDialog::IView {
 public:
  // Records the text the dialog opened with, then feeds the queued texts to OkClick in order; the
  // first accepted one returns true as OK would, and an empty queue returns false as Cancel.
  bool ShowModal(const std::string& text) override {
    shownWith = text;
    while (!texts.empty()) {
      const std::string next = texts.front();
      texts.pop_front();
      if (dialog->OkClick(next))
        return true;
    }
    return false;
  }
  // Set after TNewDeviceDialog is constructed, since the dialog takes the view first and the view
  // then needs the dialog back.
  TNewDeviceDialog* dialog = nullptr;
  std::deque<std::string> texts;
  std::string shownWith;
};

TEST_F(ItemDialogsTest, NewNumberDialogStaysOpenWithABoxPerRefusal) {
  Add<TDevice>(tree.DevicesNode(), 1);
  Add<TDevice>(tree.DevicesNode(), 4);
  ScriptedPrompter prompter;
  ScriptedNumberView view;
  TNewDeviceDialog dialog(view);
  view.dialog = &dialog;

  // "x" is refused by range and "4" as taken, so exactly two boxes appear before "7" is accepted.
  view.texts = {"x", "4", "7"};
  std::uint16_t number = 1;
  EXPECT_TRUE(Devices::AskDeviceNumber(&dialog, tree.DevicesNode(), number));
  EXPECT_EQ(number, 7);
  // The caller's number 1 is what the dialog shows at first.
  EXPECT_EQ(view.shownWith, "1");
  ASSERT_EQ(prompter.shown.size(), 2u);
  for (const MessageRequest& box : prompter.shown) {
    EXPECT_EQ(box.caption, "Number error");
    EXPECT_EQ(box.icon, MessageIcon::Exclamation);
    EXPECT_EQ(box.buttons, unsigned{mbOk});
  }
  EXPECT_EQ(prompter.shown[0].text, "A valid number is from 1 to 255");
  EXPECT_EQ(prompter.shown[1].text, "The device number already exists.");

  // Cancel leaves the caller's number.
  view.texts = {"300"};
  // "300" is refused, then the queue is empty, so the call ends as a cancel and number keeps 7.
  EXPECT_FALSE(Devices::AskDeviceNumber(&dialog, tree.DevicesNode(), number));
  EXPECT_EQ(number, 7);
  // A null dialog returns false and leaves number as it was.
  EXPECT_FALSE(Devices::AskDeviceNumber(nullptr, tree.DevicesNode(), number)) << "no dialog";
}

// A dialog window that lets a test edit the fields, then presses OK (or Cancel).
template <class Fields>
class FieldsView {
 public:
  // Copies the fields as shown into opened before the test's edit runs, so opened keeps what the
  // dialog displayed while the edit changes what Execute gets back; ok plays OK (true) or Cancel
  // (false).
  bool Show(Fields& fields) {
    opened.push_back(fields);
    if (edit)
      edit(fields);
    return ok;
  }
  // Empty means OK or Cancel with nothing edited.
  std::function<void(Fields&)> edit;
  bool ok = true;
  std::vector<Fields> opened;
};

// Adapts FieldsView to the device dialog's view interface.
struct DeviceView final : TDeviceParamsDlg::IView, FieldsView<TDeviceParamsDlg::TFields> {
  bool ShowModal(TDeviceParamsDlg::TFields& fields) override { return Show(fields); }
};

TEST_F(ItemDialogsTest, DeviceDialogShowsAndStores) {
  TDevice& first = Add<TDevice>(tree.DevicesNode(), 10, "Pump");
  first.SetDefault(true);
  first.UpdateNode(2, nullptr);
  TDevice& second = Add<TDevice>(tree.DevicesNode(), 2, "Meter");
  second.PCPort = "COM2";
  second.CommandEndChars = leLFCR;
  DeviceView view;
  TDeviceParamsDlg dialog(view);

  // Cancel changes nothing.
  view.ok = false;
  // Cancel with an edit: only the copy handed to the view changes, so Name stays "Meter".
  view.edit = [](auto& f) { f.Note = "changed"; };
  EXPECT_FALSE(dialog.Execute(second));
  EXPECT_EQ(second.Name, "Meter");
  const TDeviceParamsDlg::TFields& shown = view.opened.back();
  EXPECT_EQ(shown.Number, "2");
  EXPECT_EQ(shown.PCPorts, (std::vector<std::string>{"COM1", "COM2", "COM3", "COM4"}));
  // Indices count from 0: COM2 is item 1, and leLFCR ("LF+CR") is item 2.
  EXPECT_EQ(shown.PCPort, 1);
  EXPECT_EQ(shown.CommandEnds, (std::vector<std::string>{"CR", "LF", "LF+CR", "CR+LF"}));
  EXPECT_EQ(shown.CommandEnd, 2);
  EXPECT_FALSE(shown.DefaultDevice);

  view.ok = true;
  view.edit = [](auto& f) {
    f.Note = "Meter 2";
    f.DefaultDevice = true;
    // Port 3 is COM4 and CommandEnd 3 is "CR+LF"; the three-character address is stored cut to
    // "12".
    f.PCPort = 3;
    f.NetAddress = "123";
    f.CommandEnd = 3;
  };
  EXPECT_TRUE(dialog.Execute(second));
  EXPECT_EQ(second.Name, "Meter 2");
  EXPECT_EQ(second.PCPort, "COM4");
  EXPECT_EQ(second.NetAddress, "12");
  EXPECT_EQ(second.CommandEndChars, leCRLF);
  EXPECT_TRUE(second.Default);
  // Making the second device the default clears the first's flag.
  EXPECT_FALSE(first.Default);
  // The branch is relabelled (the old default loses its brackets) and sorted as text.
  EXPECT_EQ(tree.DevicesNode()->Item(0)->Text(), "10: Pump");
  EXPECT_EQ(tree.DevicesNode()->Item(1)->Text(), "2: [Meter 2]");

  // No port selected stores an empty port.
  view.edit = [](auto& f) { f.PCPort = -1; };
  EXPECT_TRUE(dialog.Execute(second));
  EXPECT_EQ(second.PCPort, "");
}

TEST_F(ItemDialogsTest, DeviceDialogKeepsAPortOutsideItsList) {
  TDevice& device = Add<TDevice>(tree.DevicesNode(), 1);
  device.PCPort = "COM7";
  DeviceView view;
  TDeviceParamsDlg dialog(view);
  EXPECT_TRUE(dialog.Execute(device));
  // A port outside the list is added as a fifth item at index 4 and selected, so an unchanged OK
  // stores it back.
  EXPECT_EQ(view.opened[0].PCPorts.back(), "COM7");
  EXPECT_EQ(view.opened[0].PCPort, 4);
  EXPECT_EQ(device.PCPort, "COM7");

  // Choosing a listed port then drops the extra item for the next device.
  view.edit = [](auto& f) { f.PCPort = 2; };
  EXPECT_TRUE(dialog.Execute(device));
  EXPECT_EQ(device.PCPort, "COM3");
  view.edit = nullptr;
  EXPECT_TRUE(dialog.Execute(device));
  // The third opening shows only the four standard ports, now that the device holds a listed one.
  EXPECT_EQ(view.opened[2].PCPorts.size(), 4u);
}

// Adapts FieldsView to the electrolyte dialog's view interface.
struct ElectrolyteView final : TElectrolyteParamsDlg::IView,
                               FieldsView<TElectrolyteParamsDlg::TFields> {
  bool ShowModal(TElectrolyteParamsDlg::TFields& fields) override { return Show(fields); }
};

TEST_F(ItemDialogsTest, ElectrolyteDialogShowsAndStores) {
  TElectrolyte& other = Add<TElectrolyte>(tree.ElectrolytesNode(), 9, "Zinc");
  // Zinc starts as the default so the test can see it lose that flag.
  other.SetDefault(true);
  TElectrolyte& copper = Add<TElectrolyte>(tree.ElectrolytesNode(), 1, "Copper acid");
  copper.Metal = "Cu";
  copper.Density = 8.96f;
  copper.AtomicWeight = 63.546f;
  copper.OxidationState = 2;
  ElectrolyteView view;
  TElectrolyteParamsDlg dialog(view);

  view.edit = [](auto& f) {
    f.Note = "Copper bright";
    f.Metal = "Cu";
    f.Density = "8.92";
    f.AtomicWeight = "bad";  // keeps the value it had
    f.OxidationState = "+1";
    f.Efficiency = "97.5";
    f.DefaultElectrolyte = true;
  };
  EXPECT_TRUE(dialog.Execute(copper));
  const TElectrolyteParamsDlg::TFields& shown = view.opened[0];
  EXPECT_EQ(shown.Number, "1");
  EXPECT_EQ(shown.Density, "8.960");
  EXPECT_EQ(shown.AtomicWeight, "63.546");
  EXPECT_EQ(shown.OxidationStates, (std::vector<std::string>{"+1", "+2", "+3", "+4"}));
  // State 2 is shown as the text of the matching item, "+2".
  EXPECT_EQ(shown.OxidationState, "+2");
  EXPECT_EQ(shown.Efficiency, "100.0");
  EXPECT_EQ(copper.Name, "Copper bright");
  EXPECT_EQ(copper.Density, 8.92f);
  // "bad" could not be parsed, so the atomic weight keeps 63.546.
  EXPECT_EQ(copper.AtomicWeight, 63.546f);
  EXPECT_EQ(copper.OxidationState, 1);
  EXPECT_EQ(copper.Efficiency, 97.5f);
  EXPECT_TRUE(copper.Default);
  EXPECT_FALSE(other.Default);
  EXPECT_EQ(tree.ElectrolytesNode()->Item(0)->Text(), "1: [Copper bright]");
  EXPECT_EQ(tree.ElectrolytesNode()->Item(1)->Text(), "9: Zinc");

  // Oxidation states: a typed text that is no item stores 0; an unusual state is kept while
  // its text is left as it opened.
  struct Case {
    int before;
    const char* typed;  // nullptr: left as shown
    // The text shown on opening: the item's text for 1 to 4, otherwise the number itself, as "+7"
    // for 7 but "0" and "-2" with no plus.
    const char* shownText;
    int after;
  };
  // Worked cases: from 2, "+5" stores 0 since it is no item, and "3" without a plus also stores 0;
  // 7 left untouched stays 7 though it is no item, while typing "+3" over it stores 3.
  const Case cases[] = {
      {2, "+5", "+2", 0},   {2, "3", "+2", 0},       {2, "+4", "+2", 4}, {7, nullptr, "+7", 7},
      {0, nullptr, "0", 0}, {-2, nullptr, "-2", -2}, {7, "+3", "+7", 3},
  };
  for (const Case& c : cases) {
    // OxidationState is an int8_t; the table's ints all fit its range.
    copper.OxidationState = static_cast<std::int8_t>(c.before);
    view.edit = [&c](auto& f) {
      if (c.typed)
        f.OxidationState = c.typed;
    };
    EXPECT_TRUE(dialog.Execute(copper));
    EXPECT_EQ(view.opened.back().OxidationState, c.shownText);
    EXPECT_EQ(copper.OxidationState, c.after) << c.before << " " << (c.typed ? c.typed : "-");
  }

  // Cancel stores nothing.
  view.ok = false;
  view.edit = [](auto& f) { f.Note = "x"; };
  // Cancel after an edit leaves Name as the last OK stored it.
  EXPECT_FALSE(dialog.Execute(copper));
  EXPECT_EQ(copper.Name, "Copper bright");
}

}  // namespace

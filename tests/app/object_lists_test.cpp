// The three object lists in the running main window: loaded and sorted at the deferred
// start-up, shown with their icons, saved when the window closes.
#include "app/object_lists.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <QTreeWidgetItem>

#include "app/ui/kestrum_form_window.h"
#include "app/ui/objects_tree_view.h"
#include "link/log_list.h"
#include "link/net_form.h"
#include "link/options.h"
#include "link/rectifier.h"
#include "link/shared_utils.h"
#include "tests/link/net_test_support.h"
#include "tests/support/event_loop.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_folder.h"

namespace {

// Collects the first-column text of each direct child of a tree item, in display order.
QStringList Texts(const QTreeWidgetItem* root) {
  QStringList texts;
  for (int i = 0; i < root->childCount(); ++i)
    texts << root->child(i)->text(0);
  return texts;
}

// One rectifier section in the config file's format, with CRLF line ends and a blank line closing
// the section.
std::string Rectifier(int number, const std::string& note) {
  return "[Rectifier]\r\nNumber=" + std::to_string(number) + "\r\nNote=" + note +
         "\r\nPolarity=Unipolar\r\nVoltageMode=FALSE\r\n\r\n";
}

class ObjectLists : public testing::Test {
 protected:
  // Each test starts with ConnectAtStartup off, both in the global options and in configs.cfg, so
  // the start-up tries no connection.
  ObjectLists() {
    SharedUtils::Initialization();
    Options = TOptions{};
    Options.ConnectAtStartup = false;
    std::ofstream(folder / "configs.cfg", std::ios::binary)
        << "[Rectifiers]\r\nConnectAtStartup=FALSE\r\n\r\n";
  }
  // Resets the global options so the next test does not inherit this one's.
  ~ObjectLists() override {
    SharedUtils::Finalization();
    Options = TOptions{};
  }

  TempProgramFolder folder;
  ScriptedPrompter prompter;
  // The engine, and the rectifiers' line where nothing answers: connecting fails without a word.
  ScriptedLine silentLine{"COM1"};
  TNetForm net;
};

TEST_F(ObjectLists, LoadedSortedAndShownAtStartUpAndSavedAtClose) {
  WriteFileBytes(folder / "rectifiers.cfg",
                 Rectifier(2, "Bath B") + Rectifier(10, "Bath J") + Rectifier(1, "Bath A"));
  WriteFileBytes(folder / "devices.cfg",
                 "[SerialDevice]\r\nNumber=3\r\nNote=Pump\r\n\r\n"
                 "[SerialDevice]\r\nNumber=1\r\nNote=Meter\r\nDefault=TRUE\r\n\r\n");
  WriteFileBytes(folder / "electrolytes.cfg",
                 "[Electrolyte]\r\nNumber=2\r\nName=Nickel\r\n\r\n"
                 "[Electrolyte]\r\nNumber=1\r\nName=Copper\r\n\r\n");
  TObjectLists lists;
  TKestrumFormContext context;
  context.ObjectLists = &lists;
  {
    KestrumFormWindow window(net, context);
    window.show();
    // The start-up is deferred, so the event loop runs until the form clears StartUpPending.
    ASSERT_TRUE(RunUntil([&] { return !window.Form().StartUpPending; }));

    // Labels sort as text; electrolytes keep the file's order.
    ObjectsTreeView* view = window.TreeView();
    // Text order puts "10: …" before "1: …", because '0' sorts before ':'.
    EXPECT_EQ(Texts(view->topLevelItem(0)),
              QStringList({"10: 100A Bath J", "1: 100A Bath A", "2: 100A Bath B"}));
    // The default device's note is shown in brackets.
    EXPECT_EQ(Texts(view->topLevelItem(1)), QStringList({"1: [Meter]", "3: Pump"}));
    EXPECT_EQ(Texts(view->topLevelItem(2)), QStringList({"2: Nickel", "1: Copper"}));
    // The config and each of the three lists log one success line, in this order.
    EXPECT_EQ(
        SharedUtils::LogList,
        (std::vector<std::string>{"LoadConfigFile......Success", "LoadRectifiers......Success",
                                  "LoadDevices......Success", "LoadElectrolytes......Success"}));

    // The icons follow the rectifiers' state.
    TTreeNode* branch = window.Form().RectifiersNode;
    // Two rectifiers are set connected and connected-and-paused; every node of every branch must
    // then have an icon.
    auto* connected = dynamic_cast<TRectifier*>(branch->Item(1)->Data());
    connected->SetConnected(true);
    auto* paused = dynamic_cast<TRectifier*>(branch->Item(2)->Data());
    paused->SetConnected(true);
    paused->SetRunState(Paused);
    for (QTreeWidgetItem* root :
         {view->topLevelItem(0), view->topLevelItem(1), view->topLevelItem(2)})
      for (int i = 0; i < root->childCount(); ++i)
        EXPECT_FALSE(root->child(i)->icon(0).isNull()) << root->child(i)->text(0).toStdString();
    view->expandAll();
    // A PNG of the expanded tree is saved only when KESTRUM_SNAPSHOTS names a folder.
    const QString snapshots = qEnvironmentVariable("KESTRUM_SNAPSHOTS");
    if (!snapshots.isEmpty())
      view->grab().save(snapshots + "/objects_tree.png");

    // Closing the window is what saves the lists, before the window leaves scope.
    window.close();
  }

  // Devices are written back in sorted order, with PCPort, NetAddress and CommandEndChars for
  // each; Default appears only for the default device.
  EXPECT_EQ(ReadFileBytes(folder / "devices.cfg"),
            "[SerialDevice]\r\nNumber=1\r\nNote=Meter\r\nPCPort=COM1\r\nNetAddress=\r\n"
            "CommandEndChars=CR\r\nDefault=TRUE\r\n\r\n"
            "[SerialDevice]\r\nNumber=3\r\nNote=Pump\r\nPCPort=COM1\r\nNetAddress=\r\n"
            "CommandEndChars=CR\r\n\r\n");
  const std::string rectifiers = ReadFileBytes(folder / "rectifiers.cfg");
  // Rectifiers are saved in the tree's order 10, 1, 2. "Number=1" is matched with its CRLF so that
  // "Number=10" does not count.
  EXPECT_LT(rectifiers.find("Number=10"), rectifiers.find("Number=1\r\n"));
  EXPECT_LT(rectifiers.find("Number=1\r\n"), rectifiers.find("Number=2\r\n"));
  // Electrolytes are only checked to have been saved.
  EXPECT_NE(ReadFileBytes(folder / "electrolytes.cfg").find("Name=Nickel"), std::string::npos);
  EXPECT_TRUE(prompter.shown.empty());
}

// FormClose before the start-up ran leaves the rectifier file's bytes unchanged and creates no
// device file.
TEST_F(ObjectLists, ClosedBeforeTheStartUpRanLeavesTheFilesAlone) {
  const std::string rectifiers = Rectifier(1, "Bath A");
  WriteFileBytes(folder / "rectifiers.cfg", rectifiers);
  TObjectLists lists;
  TKestrumFormContext context;
  context.ObjectLists = &lists;
  {
    KestrumFormWindow window(net, context);
    window.Form().FormClose();
  }
  EXPECT_EQ(ReadFileBytes(folder / "rectifiers.cfg"), rectifiers);
  EXPECT_FALSE(std::filesystem::exists(folder / "devices.cfg"));
}

}  // namespace

// Recipe windows in the main window's recipe area: listed while they live, the active one known,
// closed through their close guard, gone before the main window's logic; and drags out of the
// objects tree.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPointer>

#include "app/ui/kestrum_form_window.h"
#include "app/ui/objects_tree_view.h"
#include "link/net_form.h"
#include "link/options.h"
#include "link/shared_utils.h"
#include "link/tree_drag.h"
#include "recipe/ui/mdi_child_window.h"
#include "tests/link/net_test_support.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_folder.h"

namespace {

class RecipeArea : public testing::Test {
 protected:
  RecipeArea() {
    SharedUtils::Initialization();
    Options = TOptions{};
  }
  ~RecipeArea() override {
    SharedUtils::Finalization();
    Options = TOptions{};
  }

  TempProgramFolder folder;
  ScriptedPrompter prompter;
  // The engine, and the rectifiers' line where nothing answers: connecting fails without a word.
  ScriptedLine silentLine{"COM1"};
  TNetForm net;
};

TEST_F(RecipeArea, RecipeWindowsAreListedWhileTheyLiveAndCloseThroughTheirGuard) {
  auto main = std::make_unique<KestrumFormWindow>(net);
  main->show();
  MDIChildWindow& first = main->AddRecipeWindow();
  QPointer<MDIChildWindow> second = &main->AddRecipeWindow();
  EXPECT_EQ(main->Form().MDIChildren(),
            (std::vector<TMDIChild*>{&first.Child(), &second->Child()}));
  main->MdiArea()->setActiveSubWindow(main->MdiArea()->subWindowList().front());
  TMDIChild* active = nullptr;
  ASSERT_TRUE(main->Form().GetActiveChild(active));
  EXPECT_EQ(active, &first.Child());

  // A modified window asks; Cancel keeps it, No lets it go.
  second->Child().SetCaption("plate.vorn");
  second->Child().SetModified(true);
  QMdiSubWindow* sub = main->MdiArea()->subWindowList().back();
  prompter.Answer(mbCancel);
  EXPECT_FALSE(sub->close());
  EXPECT_FALSE(second.isNull());
  prompter.Answer(mbNo);
  EXPECT_TRUE(sub->close());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(second.isNull());
  EXPECT_EQ(main->Form().MDIChildren(), (std::vector<TMDIChild*>{&first.Child()}));
  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_EQ(prompter.shown[0].caption, "plate.vorn has been modified");

  // Closing the main window asks the recipe windows left; the main window then goes with them.
  first.Child().SetModified(true);
  prompter.Answer(mbCancel);
  EXPECT_FALSE(main->Form().FormCloseQuery());
  main.reset();
}

TEST_F(RecipeArea, ATreeNodeIsDraggedAsItsPath) {
  KestrumFormWindow main(net);
  ObjectsTreeView* view = main.TreeView();
  TTreeNode* electrolytes = main.Form().Tree().ElectrolytesNode();
  QTreeWidgetItem* item = view->ItemOf(electrolytes);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(view->NodeOf(item), electrolytes);
  EXPECT_EQ(view->model()->mimeTypes(), QStringList{TreeDrag::MimeType});
  std::unique_ptr<QMimeData> data(view->model()->mimeData({view->indexFromItem(item)}));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(TreeDrag::Decode(main.Form().Tree(), data->data(TreeDrag::MimeType).toStdString()),
            electrolytes);
}

}  // namespace

// The user's way to the designer: a waveform element of a recipe window of the main window opens
// it as the program wires it (the designer handed to the main window, whose recipe dialogs open
// it), and what the designer hands back shows in the element and the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/ui/kestrum_form_window.h"
#include "designer/ui/design_form_window.h"
#include "designer/ui/xy_frame_window.h"
#include "link/net_form.h"
#include "link/options.h"
#include "link/quantity_texts.h"
#include "link/shared_utils.h"
#include "recipe/electrolyte.h"
#include "recipe/link_types.h"
#include "recipe/ui/mdi_child_window.h"
#include "recipe/wf_link.h"
#include "tests/recipe/same_waveform.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_folder.h"

namespace {

class DesignerPath : public testing::Test {
 protected:
  DesignerPath() {
    SharedUtils::Initialization();
    SharedUtils::LinkTypeList.Clear();
    WFLink::Initialization();
    Options = TOptions{};
  }
  ~DesignerPath() override {
    SharedUtils::LinkTypeList.Clear();
    SharedUtils::Finalization();
    Options = TOptions{};
  }

  // Runs script on the designer once it is up, while the element's Edit waits for it to close.
  void WhenTheDesignerShows(const std::function<void(DesignFormWindow&)>& script) {
    QTimer::singleShot(0, [this, script] {
      auto* shown = qobject_cast<DesignFormWindow*>(QApplication::activeModalWidget());
      if (shown == nullptr || !shown->isActiveWindow()) {
        if (shown != nullptr)
          shown->activateWindow();
        WhenTheDesignerShows(script);
        return;
      }
      shown->FrameWindow()->PaintBox()->repaint();
      script(*shown);
    });
  }

  TempProgramFolder folder;
  ScriptedPrompter prompter;
  TNetForm net;
};

}  // namespace

TEST_F(DesignerPath, AnElementsEditOpensTheDesignerAndTheEditShowsInTheRecipeWindow) {
  DesignFormWindow designer;
  TKestrumFormContext context;
  context.WaveformDesigner = &designer.Form();
  KestrumFormWindow main(net, context);

  // Rectifier 3 (100 A, bipolar) and a copper bath in the tree; a recipe window bound to both.
  auto rectifierItem = std::make_unique<TRectifier>();
  rectifierItem->Number = 3;
  main.Form().Tree().AddChild(main.Form().Tree().RectifiersNode(), "3", std::move(rectifierItem));
  auto bath = std::make_unique<TElectrolyte>();
  bath->Number = 1;
  bath->AtomicWeight = 63.55f;
  bath->OxidationState = 2;
  bath->Density = 8.96f;
  main.Form().Tree().AddChild(main.Form().Tree().ElectrolytesNode(), "1", std::move(bath));
  MDIChildWindow& recipeWindow = main.AddRecipeWindow();
  TRecipe& recipe = recipeWindow.Child().Recipe();
  recipe.BindRectifier(3);
  recipe.BindElectrolyte(1);
  recipe.SetArea(1);
  auto& element = *static_cast<TWaveformLink*>(recipe.AddLink("Waveform", nullptr));
  element.Recalculate();
  recipe.SetModified(false);
  const TWaveform before = element.Waveform;

  // A click at 30 ms, 50 A on the current track, then "&Update Chain".
  std::string statusLine;
  WhenTheDesignerShows([&](DesignFormWindow& shown) {
    EXPECT_EQ(&shown, &designer);
    EXPECT_EQ(shown.windowTitle(), QString("Editing element %1").arg(element.Number));
    const TCanvasPoint pixel = shown.Form().Frame().PointToScreen({30, 500});
    QTest::mouseClick(shown.FrameWindow()->PaintBox(), Qt::LeftButton, {},
                      QPoint(pixel.X, pixel.Y));
    statusLine = shown.findChild<QLabel*>("StatusLine")->text().toStdString();
    shown.MenuItem("UpdateChain1")->trigger();
  });
  element.Edit();
  ASSERT_EQ(element.Waveform.CurrentHigh, 1);
  EXPECT_EQ(element.Waveform.CurrentPoints[1].X, 30);
  EXPECT_EQ(element.Waveform.CurrentPoints[1].Y, 500);
  EXPECT_EQ(element.DurationLabel, SharedUtils::DurationToText(30000));
  EXPECT_TRUE(recipe.Modified);
  EXPECT_NE(statusLine.find("Thickness: "), std::string::npos) << statusLine;

  // "E&xit (abandon)" leaves the waveform as it was.
  const TWaveform edited = element.Waveform;
  WhenTheDesignerShows([&](DesignFormWindow& shown) {
    const TCanvasPoint pixel = shown.Form().Frame().PointToScreen({60, -500});
    QTest::mouseClick(shown.FrameWindow()->PaintBox(), Qt::LeftButton, {},
                      QPoint(pixel.X, pixel.Y));
    EXPECT_EQ(shown.Form().Working->GetHigh(), 2);
    shown.MenuItem("ExitAbandon1")->trigger();
  });
  element.Edit();
  EXPECT_TRUE(SameWaveform(element.Waveform, edited));
  EXPECT_FALSE(SameWaveform(element.Waveform, before));
}

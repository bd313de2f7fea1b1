// The user's way to the designer: a waveform element of a recipe window of the main window opens
// it as the program wires it (the designer handed to the main window, whose recipe dialogs open
// it), and what the designer hands back shows in the element and the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "app/ui/kestrum_form_window.h"
#include "designer/ui/design_form_window.h"
#include "designer/ui/grid_dialog.h"
#include "designer/ui/scale_amp_dialog.h"
#include "designer/ui/setup_dialog.h"
#include "designer/ui/vertex_dialog.h"
#include "designer/ui/xy_frame_window.h"
#include "link/net_form.h"
#include "link/options.h"
#include "link/quantity_texts.h"
#include "link/shared_utils.h"
#include "recipe/electrolyte.h"
#include "recipe/link_types.h"
#include "recipe/ui/mdi_child_window.h"
#include "recipe/wf_link.h"
#include "tests/designer/dialog_steps.h"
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
    // The pieces' spaces shown as no-break spaces, a slash joined to what follows.
    statusLine = shown.findChild<QLabel*>("StatusLine")
                     ->text()
                     .replace(QChar(0x00A0), ' ')
                     .remove(QChar(0x2060))
                     .toStdString();
    shown.MenuItem("UpdateChain")->trigger();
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
    shown.MenuItem("ExitAbandon")->trigger();
  });
  element.Edit();
  EXPECT_TRUE(SameWaveform(element.Waveform, edited));
  EXPECT_FALSE(SameWaveform(element.Waveform, before));
}

namespace {

// The main window with rectifier 3 (100 A, bipolar) and a recipe window bound to it, whose
// waveform element goes to 250 ms on an axis of 5000 ms: an opening shortens the axis to 300, so
// a copy handed back shows in the element.
class DesignerToolsPath : public DesignerPath {
 protected:
  DesignerToolsPath() {
    context.WaveformDesigner = &designer.Form();
    main = std::make_unique<KestrumFormWindow>(net, context);
    auto rectifierItem = std::make_unique<TRectifier>();
    rectifierItem->Number = 3;
    main->Form().Tree().AddChild(main->Form().Tree().RectifiersNode(), "3",
                                 std::move(rectifierItem));
    TRecipe& recipe = main->AddRecipeWindow().Child().Recipe();
    recipe.BindRectifier(3);
    element = static_cast<TWaveformLink*>(recipe.AddLink("Waveform", nullptr));
    element->Waveform.XScale = 5000;
    element->Waveform.CurrentHigh = 1;
    element->Waveform.CurrentPoints[1] = {250, 500};
  }

  // Opens the dialog's command on the designer and runs act in the dialog once it is up.
  static void Use(DesignFormWindow& shown, QDialog& dialog, const char* item,
                  const std::function<void()>& act) {
    WhenActive(dialog, act);
    shown.MenuItem(item)->trigger();
  }
  static void Click(QDialog& dialog, const char* name) {
    QTest::mouseClick(dialog.findChild<QPushButton*>(name), Qt::LeftButton);
  }
  static void AddPoint(QDialog& dialog, const char* x, const char* y) {
    TypeInto(dialog.findChild<QLineEdit*>("XEdit"), x);
    TypeInto(dialog.findChild<QLineEdit*>("YEdit"), y);
    Click(dialog, "AddButton");
  }

  DesignFormWindow designer;
  TKestrumFormContext context;
  std::unique_ptr<KestrumFormWindow> main;
  TWaveformLink* element = nullptr;
};

}  // namespace

TEST_F(DesignerToolsPath, TheToolsFromTheDesignersMenusAndMouseReachTheElement) {
  std::unique_ptr<TWaveform> edited;
  WhenTheDesignerShows([&](DesignFormWindow& shown) {
    const TWaveform& working = *shown.Form().Working;
    // A sine on the axis of 300 ms: 15 ms a step, full scale at 75 ms.
    shown.MenuItem("CreateSine")->trigger();
    ASSERT_EQ(working.CurrentHigh, 20);
    EXPECT_EQ(working.CurrentPoints[5].X, 75);
    EXPECT_EQ(working.CurrentPoints[5].Y, 1000);

    // Scaled by a typed 50 %.
    Use(shown, *shown.ScaleAmpDlg(), "OtherAmplitude", [&] {
      QTest::keyClicks(shown.ScaleAmpDlg()->ScaleEdit(), "50");
      QTest::mouseClick(shown.ScaleAmpDlg()->OkButton(), Qt::LeftButton);
    });
    EXPECT_EQ(working.CurrentPoints[5].Y, 500);

    // A point from the point list editor, another from a right click on the plot.
    Use(shown, *shown.VertexDlg(), "VertexEditor", [&] {
      AddPoint(*shown.VertexDlg(), "5", "10");
      Click(*shown.VertexDlg(), "OkButton");
    });
    WhenActive(*shown.VertexDlg(), [&] {
      AddPoint(*shown.VertexDlg(), "10", "-20");
      Click(*shown.VertexDlg(), "OkButton");
    });
    QTest::mouseClick(shown.FrameWindow()->PaintBox(), Qt::RightButton, {}, QPoint(100, 100));
    ASSERT_EQ(working.CurrentHigh, 22);
    EXPECT_EQ(working.CurrentPoints[1].X, 5);
    EXPECT_EQ(working.CurrentPoints[1].Y, 100);
    EXPECT_EQ(working.CurrentPoints[2].X, 10);
    EXPECT_EQ(working.CurrentPoints[2].Y, -200);

    // Function: seconds; the axes follow.
    Use(shown, *shown.SetupDlg(), "WaveformFunction", [&] {
      ClickButton(shown.SetupDlg()->findChild<QRadioButton*>("SecondsRadioButton"));
      Click(*shown.SetupDlg(), "OKBtn");
    });
    EXPECT_EQ(working.XUnit, tuSeconds);
    EXPECT_EQ(shown.Form().Frame().XUnit, "s");

    // Grid: the small one.
    Use(shown, *shown.GridDlg(), "Grid", [&] {
      ClickButton(shown.GridDlg()->findChild<QRadioButton*>("SmallRadioButton"));
      Click(*shown.GridDlg(), "OKBtn");
    });
    EXPECT_EQ(working.GridStyle, gsSmall);
    EXPECT_TRUE(shown.findChild<QToolButton*>("SmallGridSpeedButton")->isChecked());

    edited = std::make_unique<TWaveform>(working);
    shown.MenuItem("UpdateChain")->trigger();
  });
  element->Edit();
  ASSERT_NE(edited, nullptr);
  EXPECT_TRUE(SameWaveform(element->Waveform, *edited));
  EXPECT_EQ(element->Waveform.CurrentHigh, 22);
  EXPECT_EQ(element->Waveform.XUnit, tuSeconds);
}

TEST_F(DesignerToolsPath, TheCommitRuleWithTheTools) {
  const TWaveform before = element->Waveform;
  // "&Other %" cancelled: nothing to hand back.
  WhenTheDesignerShows([&](DesignFormWindow& shown) {
    Use(shown, *shown.ScaleAmpDlg(), "OtherAmplitude", [&] {
      QTest::keyClicks(shown.ScaleAmpDlg()->ScaleEdit(), "50");
      Click(*shown.ScaleAmpDlg(), "CancelBtn");
    });
    EXPECT_EQ(shown.Form().Modified, 0);
    shown.close();
  });
  element->Edit();
  EXPECT_TRUE(SameWaveform(element->Waveform, before));

  // Function, then Cancel, then the close box: the copy goes back, with its shortened axis.
  WhenTheDesignerShows([&](DesignFormWindow& shown) {
    Use(shown, *shown.SetupDlg(), "WaveformFunction", [&] {
      ClickButton(shown.SetupDlg()->findChild<QRadioButton*>("SecondsRadioButton"));
      Click(*shown.SetupDlg(), "CancelBtn");
    });
    shown.close();
  });
  element->Edit();
  EXPECT_EQ(element->Waveform.XScale, 300);
  EXPECT_EQ(element->Waveform.XUnit, before.XUnit);

  // Two adds in the point list editor, Cancel, close: a copy equal to the waveform as it was.
  const TWaveform handedBack = element->Waveform;
  element->Waveform.XScale = 5000;
  WhenTheDesignerShows([&](DesignFormWindow& shown) {
    Use(shown, *shown.VertexDlg(), "VertexEditor", [&] {
      AddPoint(*shown.VertexDlg(), "20", "10");
      AddPoint(*shown.VertexDlg(), "40", "20");
      EXPECT_EQ(shown.Form().Working->CurrentHigh, 3);
      Click(*shown.VertexDlg(), "CancelButton");
    });
    EXPECT_EQ(shown.Form().Modified, 1);
    shown.close();
  });
  element->Edit();
  EXPECT_TRUE(SameWaveform(element->Waveform, handedBack));
}

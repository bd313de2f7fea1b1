#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "designer/design_form.h"
#include "link/objects_tree.h"
#include "link/options.h"
#include "link/rectifier.h"
#include "recipe/electrolyte.h"
#include "recipe/link_types.h"
#include "recipe/recipe.h"
#include "recipe/wf_link.h"
#include "tests/designer/fake_dialog_views.h"
#include "tests/designer/recording_canvas.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/scripted_recipe_dialogs.h"

// The designer's window as its logic sees it: the modal showing runs the test's script, and what
// the logic asks is recorded.
class FakeDesignView final : public IDesignFormView {
 public:
  void ShowModal() override {
    ++showings;
    if (script)
      script();
  }
  void Close() override { ++closes; }
  void StateChanged() override { ++stateChanges; }
  void RepaintPlot() override { ++repaints; }
  void InvalidatePlot(const TCanvasRect& rect) override { invalidated.push_back(rect); }
  TCanvasSize ScrollBoxSize() const override { return scrollBox; }
  TCanvasSize PlotSize() const override { return plot; }
  ScreenPosition CursorPosition() const override { return cursor; }
  void CopyPlotToClipboard() override { ++copies; }
  void ClearActiveControl() override { ++focusCleared; }

  std::function<void()> script;
  TCanvasSize scrollBox{600, 334};
  TCanvasSize plot{600, 334};
  ScreenPosition cursor{120, 80};
  int showings = 0;
  int closes = 0;
  int stateChanges = 0;
  int repaints = 0;
  int copies = 0;
  int focusCleared = 0;
  std::vector<TCanvasRect> invalidated;
};

// The waveform's track becomes these points.
inline void SetTrack(TWaveform& w, TActiveParam track, const std::vector<TWaveformPoint>& points) {
  w.SetTrackHigh(track, static_cast<std::int32_t>(points.size()) - 1);
  for (std::size_t i = 0; i < points.size(); ++i)
    w.TrackPoints(track)[i] = points[i];
}

// A recipe bound to a rectifier (bipolar, 10 A, 20 V, 1000 mV) in an objects tree, with one
// waveform element, number 2. Default settings; a scripted prompter.
class DesignerRecipeTest : public testing::Test {
 protected:
  DesignerRecipeTest() {
    Options = TOptions{};
    SharedUtils::LinkTypeList.Clear();
    WFLink::Initialization();
    auto item = std::make_unique<TRectifier>();
    item->Number = 3;
    item->Polarity = polBipolar;
    item->MaxIc = 10;
    item->IUnit = "A";
    item->MaxUc = 20;
    item->UUnit = "V";
    item->MaxRefc = 1000;
    item->RefUnit = "mV";
    rectifier = item.get();
    tree.AddChild(tree.RectifiersNode(), "3: Bath", std::move(item));
    recipe.BindRectifier(3);
    link = static_cast<TWaveformLink*>(recipe.AddLink("Waveform", nullptr));
    link->Number = 2;
  }
  ~DesignerRecipeTest() override {
    SharedUtils::LinkTypeList.Clear();
    Options = TOptions{};
  }

  TElectrolyte& AddElectrolyte(std::uint16_t number) {
    auto item = std::make_unique<TElectrolyte>();
    item->Number = number;
    TElectrolyte& electrolyte = *item;
    tree.AddChild(tree.ElectrolytesNode(), "e", std::move(item));
    return electrolyte;
  }

  ScriptedPrompter prompter;
  ScriptedRecipeDialogs dialogs;
  TObjectsTree tree;
  TRecipe recipe{tree, nullptr, dialogs};
  TRectifier* rectifier = nullptr;
  TWaveformLink* link = nullptr;
};

// The designer's logic on a fake window, for the recipe of DesignerRecipeTest.
class DesignerTest : public DesignerRecipeTest {
 protected:
  // Opens the designer on the element; the script runs while it is shown, activated and painted
  // once at the fake plot's size.
  void Edit(const std::function<void()>& script) {
    view.script = [&] {
      form.FormActivate();
      Paint();
      script();
    };
    form.EditWaveform(recipe, *link);
  }

  // Paints the plot at the fake plot's size.
  RecordingCanvas Paint(TCanvasRect exposed = {0, 0, 100000, 100000}) {
    RecordingCanvas canvas(exposed);
    form.PaintPlot(canvas, view.plot);
    return canvas;
  }

  // A left click on the pixel of a waveform point.
  void ClickAt(TCanvasPoint pixel) {
    form.PlotMouseDown(TMouseButton::Left, pixel);
    form.PlotMouseUp(TMouseButton::Left, pixel);
  }

  FakeDesignView view;
  FakeScaleAmpView scaleAmpView;
  TScaleAmpDlg scaleAmp{scaleAmpView};
  FakeVertexView vertexView;
  TVertexDlg vertex{vertexView};
  FakeSetupView setupView;
  TSetupDlg setup{setupView};
  FakeGridView gridView;
  TGridDlg grid{gridView};
  TDesignForm form{view, {scaleAmp, vertex, setup, grid}};
};

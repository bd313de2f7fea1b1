// The designer's plot painted offscreen, zoomed in on a waveform with two full tracks and the
// Small grid: what one repaint of the visible part costs, at zoom 1 and at the zoom limit.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>
#include <memory>

#include "bench/offscreen_program.h"
#include "designer/ui/design_form_window.h"
#include "designer/ui/xy_frame_window.h"
#include "link/objects_tree.h"
#include "link/rectifier.h"
#include "recipe/recipe.h"
#include "recipe/recipe_dialogs.h"

namespace {

// Two full tracks of 201 points over 1000 ms, both drawn (CurrentVoltage), on a 100 A bipolar
// rectifier, the Small grid shown.
void FillWaveform(TWaveform& w) {
  w.FuncType = ftCurrentVoltage;
  w.ActiveParam = apCurrent;
  w.GridStyle = gsSmall;
  w.GridEnable = true;
  for (std::int32_t i = 0; i < WaveformTrackSize; ++i) {
    w.CurrentPoints[i] = {5 * i, i % 2 == 0 ? 800 : -800};
    w.VoltagePoints[i] = {5 * i, i % 3 == 0 ? 400 : -400};
  }
  w.CurrentHigh = WaveformTrackSize - 1;
  w.VoltageHigh = WaveformTrackSize - 1;
}

// Argument: the zoom factor of both axes. The designer is open on an 800 x 600 window, scrolled
// to the middle of its plot; each iteration repaints what the scroll box shows.
void BM_DesignerPlotPaint(benchmark::State& state) {
  OffscreenProgram program;
  TObjectsTree tree;
  auto item = std::make_unique<TRectifier>();
  item->Number = 1;
  item->MaxIc = 100;
  item->Polarity = polBipolar;
  tree.AddChild(tree.RectifiersNode(), "1", std::move(item));
  IRecipeDialogs dialogs;
  TRecipe recipe(tree, nullptr, dialogs);
  recipe.BindRectifier(1);
  auto& element = *static_cast<TWaveformLink*>(recipe.AddLink("Waveform", nullptr));
  FillWaveform(element.Waveform);

  DesignFormWindow window;
  window.resize(800, 600);
  const double zoom = static_cast<double>(state.range(0));
  bool dense = false;
  std::function<void()> measure;
  measure = [&] {
    // The content is painted once the window is on the screen and was activated.
    if (!window.isVisible() || window.windowHandle() == nullptr ||
        !window.windowHandle()->isExposed() || !window.Form().Activated) {
      window.activateWindow();
      QTimer::singleShot(1, measure);
      return;
    }
    TXYFrame& frame = window.Form().Frame();
    frame.ZoomX = zoom;
    frame.ZoomY = zoom;
    frame.ZoomOriginX = 0.5;
    frame.ZoomOriginY = 0.5;
    frame.ZoomPending = true;
    window.FrameWindow()->LayoutPlot();
    QWidget* plot = window.FrameWindow()->PaintBox();
    plot->repaint();
    dense = window.Form().GridDense;
    for (auto _ : state)
      plot->repaint();
    state.counters["plot_width"] = plot->width();
    state.counters["grid_dense"] = dense ? 1 : 0;
    window.close();
  };
  QTimer::singleShot(0, measure);
  window.Form().EditWaveform(recipe, element);
  if (zoom >= 50 && !dense)
    state.SkipWithError("the Small grid is not dense at this zoom");
}
BENCHMARK(BM_DesignerPlotPaint)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace

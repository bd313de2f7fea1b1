#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "designer/plot_canvas.h"
#include "designer/vertex_object.h"
#include "designer/xy_frame.h"
#include "platform/prompter.h"
#include "recipe/recipe_dialogs.h"
#include "recipe/std_link.h"
#include "recipe/waveform.h"

class TGridDlg;
class TRecipe;
class TRectifier;
class TScaleAmpDlg;
class TSetupDlg;
class TVertexDlg;
class TWaveformLink;

// The dialogs of the designer tools, made once with the designer's window.
struct TDesignerDialogs {
  TScaleAmpDlg& ScaleAmp;
  TVertexDlg& Vertex;
  TSetupDlg& Setup;
  TGridDlg& Grid;
};

// What the designer's logic asks of its window (DesignFormWindow). Main thread only.
class IDesignFormView {
 public:
  virtual ~IDesignFormView() = default;
  // Shows the window modally; returns once it has closed.
  virtual void ShowModal() = 0;
  // Closes the window as its close box does.
  virtual void Close() = 0;
  // What the window shows (TDesignForm::Shown) changed: show it again.
  virtual void StateChanged() = 0;
  // The whole plot is painted again, at the size its zoom gives it; a zoom's scroll positions
  // are taken then.
  virtual void RepaintPlot() = 0;
  // Only this part of the plot is painted again.
  virtual void InvalidatePlot(const TCanvasRect& rect) = 0;
  // The size of the plot's scroll box, its scroll bars included, and of the plot itself.
  virtual TCanvasSize ScrollBoxSize() const = 0;
  virtual TCanvasSize PlotSize() const = 0;
  // The mouse cursor's place on the screen.
  virtual ScreenPosition CursorPosition() const = 0;
  // The visible part of the plot as a bitmap on the clipboard.
  virtual void CopyPlotToClipboard() = 0;
  // No control of the window keeps the focus.
  virtual void ClearActiveControl() = 0;
};

// What the designer's window shows, as its logic sets it. Texts are CP1252.
struct TDesignFormShown {
  std::string Caption;
  std::string XYLabel = "(xxxx,yyyy)";
  std::string StatusLine;
  std::string ZoomLabel;
  bool ZoomDown = false;  // the zoom toggle is pressed: the plot shows the zoom cursor
  bool ZoomEnabled = true;
  TGridStyle GridButton = gsLarge;  // the grid button pressed
  bool ShowGridChecked = true;
  bool VoltageEnabled = true;
  bool CurrentEnabled = true;
  TActiveParam ParamButton = apCurrent;  // U or I pressed
  bool VocPanelVisible = false;
  bool ShowVocChecked = true;
  TCanvasColour YAxisColor = 0x000000;
  std::optional<TCanvasRect> VertexObject;  // the test handle on the plot, when there is one

  bool operator==(const TDesignFormShown&) const = default;
};

// The waveform designer: one modal window that edits the waveform of one waveform element of a
// recipe. It works on a private copy of the element's waveform (Working) and hands it back only
// when an edit set Modified to 1: points added and removed with the mouse on the x/y plot (the
// frame, TXYFrame, maps and zooms; this class paints what lies inside the axes and snaps clicks
// to the grid), and the commands of the designer tools. The status line tells cycles, duration,
// charges and the plated thickness. Made once with its window (DesignFormWindow), which owns it
// and is its view, and kept until the program ends; the recipe and its element belong to their
// recipe window. Main thread only.
class TDesignForm final : public IWaveformDesigner {
 public:
  // FormCreate: the plot frame is made with the designer.
  TDesignForm(IDesignFormView& view, const TDesignerDialogs& dialogs);
  TDesignForm(const TDesignForm&) = delete;
  TDesignForm& operator=(const TDesignForm&) = delete;

  // The one entry. The owner must be a recipe (TRecipe) bound to a rectifier; any other owner,
  // or a recipe whose rectifier number names no rectifier, opens nothing.
  void EditWaveform(ILinkOwner& window, TWaveformLink& element) override;
  void EditWaveform(TRecipe& recipe, TWaveformLink& element);

  // --- Life
  void FormActivate();
  void FormClose();

  // --- Commands
  void UpdateChainClick();
  void AbandonChangesClick();
  void CopyToClipboardClick();
  void ExitAbandonClick();
  void HelpClick();
  void SmallGridSpeedButtonClick() { GridSpeedButtonClick(gsSmall); }
  void MediumGridSpeedButtonClick() { GridSpeedButtonClick(gsMedium); }
  void LargeGridSpeedButtonClick() { GridSpeedButtonClick(gsLarge); }
  void ShowGridCheckBoxClick(bool checked);
  void Zoom1SpeedButtonClick();
  void ZoomSpeedButtonClick(bool down);
  void TimeAxisUpDownChanging(bool up);
  void VoltageSpeedButtonClick() { ParamSpeedButtonClick(apVoltage); }
  void CurrentSpeedButtonClick() { ParamSpeedButtonClick(apCurrent); }
  void ShowVocCheckBoxClick(bool checked);
  // The Voc preview lasts while the button is held.
  void ApplyVocSpeedButtonMouseDown();
  void ApplyVocSpeedButtonMouseUp();
  // "&Vertex Editor", also a right click on the plot: the point list editor.
  void VertexEditorClick();

  // --- The designer tools: each works on the active track of the working copy.
  // Special shapes and Clear replace the track without the point rules.
  void CreateSineClick();
  void CreateSquareClick();
  void CreateSawtoothClick();
  void ClearWaveformClick();
  void Amp10Click() { ScaleAmplitude(10); }
  void Amp25Click() { ScaleAmplitude(25); }
  void Amp50Click() { ScaleAmplitude(50); }
  void Amp75Click() { ScaleAmplitude(75); }
  void Amp110Click() { ScaleAmplitude(110); }
  void Amp125Click() { ScaleAmplitude(125); }
  void Amp150Click() { ScaleAmplitude(150); }
  void Amp200Click() { ScaleAmplitude(200); }
  // Every amplitude times percent / 100 (above zero output on a unipolar rectifier), held
  // within full scale; repeated points go where the point rules allow.
  void ScaleAmplitude(std::uint16_t percent);
  // "&Other %": the percentage asked for; nothing on Cancel.
  void OtherAmplitudeClick();
  // "&Function": the function dialog, then the axes follow.
  void WaveformFunctionClick();
  // "&Grid": the grid dialog.
  void GridClick();
  // The hidden "Debug" menu's "ShowPoints": the raw points in the point list editor.
  void ShowPointsClick();
  // The hidden "O" button: the test handle at its place on the plot.
  void TestHandleClick();
  // The handle pressed: it drags from now on; the mouse cursor goes to the centre it returns.
  std::optional<TCanvasPoint> VertexObjectMouseDown();
  void VertexObjectMouseUp();
  // Something dragged over the plot at point: accepted (and moved along) only the handle.
  bool PlotDragOver(const TVertexObject* source, TCanvasPoint point);

  // --- The plot
  // Paints the plot of the given size: geometry, grid values, axes, hit rectangle, content.
  void PaintPlot(IPlotCanvas& canvas, TCanvasSize size);
  void PlotMouseDown(TMouseButton button, TCanvasPoint point);
  // activeWindow: the designer is the active window (only then does a move count).
  void PlotMouseMove(TCanvasPoint point, bool activeWindow);
  void PlotMouseUp(TMouseButton button, TCanvasPoint point);

  // --- Axes, buttons, status
  void SetupAxes();
  void UpdateParamButtons();
  void UpdateStatusLine();
  void ShowCursorPosition(TCanvasPoint point);

  // --- Grid, content, editing
  void ApplyGridStyle();
  void CalcYGridStep();
  void PaintContent(IPlotCanvas& canvas);
  void CalcGridGeometry();
  void DrawGrid(IPlotCanvas& canvas) const;
  void DrawVocLine(IPlotCanvas& canvas) const;
  void DrawTrace(IPlotCanvas& canvas);
  // Marks the point at index of the active track (-1: none).
  void HighlightPoint(std::int32_t index);
  // The whole plot painted again, the status line with it.
  void Refresh();
  // The pixel snapped to the grid, in time and y units.
  TPlotValue ScreenToWaveform(TCanvasPoint point) const;
  // Removes the point when the point rules allow, else adds it when they allow; true when one
  // was removed or added.
  bool TogglePointAt(const TWaveformPoint& point);
  void InsertPointAt(const TWaveformPoint& point);
  void DeletePointAt(const TWaveformPoint& point);
  // Whether clicks can be snapped to the grid now: a scale on the y axis and a plot with room.
  bool CanSnap() const;
  // Round(rows × PixPerStep), from the whole numbers PixPerStep is the ratio of.
  std::int32_t RowPixels(std::int64_t rows) const;

  TXYFrame& Frame() { return Frame_; }
  const TXYFrame& Frame() const { return Frame_; }

  // What the window shows.
  TDesignFormShown Shown;

  // --- Fields
  std::uint8_t Modified = 0;  // 0 nothing to hand back, 1 hand back on close, 2 abandoned
  bool StatusActive = false;  // the status line is rebuilt only once the window was activated
  TWaveformLink* Link = nullptr;
  TWaveform* Source = nullptr;  // the element's own waveform
  TRecipe* Recipe = nullptr;
  bool Activated = false;      // the plot content is painted only once the window was activated
  std::int32_t VocOffset = 0;  // per-mille added to every drawn point while Apply is held
  std::int32_t XDiv = 10;      // x grid divisions
  std::int32_t YDiv = 1;       // y grid rows per axis step
  TRectifier* Rectifier = nullptr;
  std::int32_t Highlight = -1;                  // index of the marked point, -1 none
  std::unique_ptr<TWaveform> Working;           // the copy edited, while the designer is open
  std::int32_t GridSteps = 0;                   // whole axis steps up to YMax
  std::int32_t GridPixels = 0;                  // their height in pixels (PixPerStep's numerator)
  double YGridStep = 0;                         // y value of one grid row
  std::int32_t GridRows = 0;                    // grid rows up to YMax
  bool MaxOnGrid = false;                       // YMax lies on a grid row
  bool GridDense = false;                       // x grid spacing above 3 pixels
  std::uint8_t CursorDecimals = 0;              // decimals of the y value in the cursor label
  std::unique_ptr<TVertexObject> VertexObject;  // the "O" button's test handle

 private:
  void GridSpeedButtonClick(TGridStyle style);
  void ParamSpeedButtonClick(TActiveParam param);
  void ZoomToRect(TCanvasPoint end);
  void SetShown(const TDesignFormShown& shown);
  // The pixel of point i of a track with the Voc preview's shift.
  TCanvasPoint TracePixel(const TWaveformPoints& points, std::int32_t i) const;
  void DrawTrack(IPlotCanvas& canvas, TActiveParam track) const;
  // The area the segments between points first..last of the active track and their circles
  // cover; indices outside the track are left out.
  TCanvasRect TraceArea(std::int32_t first, std::int32_t last) const;
  TCanvasRect HighlightArea(std::int32_t index) const;
  // After a tool changed the active track: marked modified, painted again.
  void TrackEdited();
  void ShowVertexObject();

  IDesignFormView& view_;
  TDesignerDialogs dialogs_;
  TXYFrame Frame_;
};

#pragma once

#include <QDialog>

#include "designer/design_form.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QMenuBar;
class QToolButton;
class QWidget;
class GridDialog;
class ScaleAmpDialog;
class SetupDialog;
class VertexDialog;
class XYFrameWindow;

// The waveform designer's window: the tool panel (cursor position, grid, zoom, U and I, Voc,
// help), the menu, the plot (XYFrameWindow) and the status line. It owns the designer's logic
// (TDesignForm), is its view and forwards its events to it, and makes the dialogs of the
// designer tools (scale amplitude, point list editor, function, grid) that the logic shows. Made
// once by the program's main block and kept until exit; every opening shows it modally
// (EditWaveform). Main thread only.
class DesignFormWindow final : public QDialog, private IDesignFormView {
  Q_OBJECT

 public:
  explicit DesignFormWindow(QWidget* parent = nullptr);
  ~DesignFormWindow() override;

  TDesignForm& Form() { return form_; }

  // Controls by their names, for the designer tools and for tests.
  QAction* MenuItem(const char* name) const;
  XYFrameWindow* FrameWindow() const { return frameWindow_; }
  ScaleAmpDialog* ScaleAmpDlg() const { return scaleAmpDialog_; }
  VertexDialog* VertexDlg() const { return vertexDialog_; }
  SetupDialog* SetupDlg() const { return setupDialog_; }
  GridDialog* GridDlg() const { return gridDialog_; }

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QMenuBar* BuildMenus();
  QWidget* BuildSpeedPanel();
  QWidget* BuildBottomPanel();
  // The window shows what its logic set (TDesignForm::Shown).
  void ShowState();

  // IDesignFormView
  void ShowModal() override;
  void Close() override;
  void StateChanged() override;
  void RepaintPlot() override;
  void InvalidatePlot(const TCanvasRect& rect) override;
  TCanvasSize ScrollBoxSize() const override;
  TCanvasSize PlotSize() const override;
  ScreenPosition CursorPosition() const override;
  void CopyPlotToClipboard() override;
  void ClearActiveControl() override;

  // The tools' dialogs are made before the logic that is handed them.
  ScaleAmpDialog* scaleAmpDialog_;
  VertexDialog* vertexDialog_;
  SetupDialog* setupDialog_;
  GridDialog* gridDialog_;
  TDesignForm form_;
  XYFrameWindow* frameWindow_ = nullptr;
  QLabel* xyLabel_ = nullptr;
  QButtonGroup* gridButtons_ = nullptr;
  QCheckBox* showGridCheckBox_ = nullptr;
  QToolButton* zoomButton_ = nullptr;
  QLabel* zoomLabel_ = nullptr;
  QToolButton* voltageButton_ = nullptr;
  QToolButton* currentButton_ = nullptr;
  QWidget* vocPanel_ = nullptr;
  QCheckBox* showVocCheckBox_ = nullptr;
  QLabel* statusLine_ = nullptr;
};

#pragma once

#include <QTableWidget>

// The Samples page's grid of the recipe window (VinStringGrid): a row per sampler channel with
// its name, its latest reading and its unit, and in the same row the channel's two controls
// (into the spreadsheet, the scope's channel), so that each channel's controls stand on its row
// at any font. A row is as high as a line of the font or the controls, whichever is higher; the
// reading and unit take what their texts need and the name takes the rest, so a name is elided
// only when the grid is too narrow for it. The grid is as high as its rows: the page around it
// scrolls when it is lower. Owned by the recipe window; main thread only.
class ChannelGrid final : public QTableWidget {
  Q_OBJECT

 public:
  static constexpr int Channels = 8;
  // The columns of the texts, then those of the controls.
  enum TColumn { NameColumn, ValueColumn, UnitColumn, XLColumn, ScopeColumn, ColumnCount };

  explicit ChannelGrid(QWidget* parent = nullptr);

  // Puts a channel's two controls into its row.
  void SetControls(int channel, QWidget* xlBox, QWidget* scopeButton);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // Row heights and the controls' columns for the font and the controls.
  void FitToFont();
};

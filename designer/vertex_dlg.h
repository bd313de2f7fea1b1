#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recipe/waveform.h"

class TDesignForm;

// What the point list editor shows, as its logic sets it. Texts are CP1252.
struct TVertexDlgShown {
  std::vector<std::string> Items;  // the point list, one row per point
  std::int32_t ItemIndex = -1;     // the selected row, -1 none
  std::string XText;               // XEdit
  std::string YText;               // YEdit
  bool AddEnabled = false;
  bool DeleteEnabled = false;
  bool AddDefault = false;  // Add is the default button; else Save is

  bool operator==(const TVertexDlgShown&) const = default;
};

// A list row split at its separator: the two texts and the numbers they hold.
struct TVertexItem {
  std::string XText;
  std::string YText;
  double X = 0;
  double Y = 0;
};

// "Vertex editor", the point list editor: lists the points of the designer's active track in the
// time and y units of the plot, and adds and deletes points by typed values. It works live on the
// designer's working copy; Cancel (also Escape and the close box) restores the copy as it was at
// the opening, "&Save" keeps the changes. Each row stays bound to the point it shows, so that
// selecting and deleting act on that point whatever its two-decimal text turns back into. Its
// window (VertexDialog) holds it and shows TVertexDlg::Shown; made once with the designer's
// window. Main thread only.
class TVertexDlg {
 public:
  static constexpr const char* XRangeError = "X value is out of range";
  static constexpr const char* YRangeError = "Y value is out of range";
  static constexpr const char* AddError =
      "Can not add the point because it already exists or \rthere are too many points in the "
      "waveform";

  class IView {
   public:
    virtual ~IView() = default;
    // Shows the dialog modally; true when it closed with "&Save".
    virtual bool ShowModal() = 0;
    // Shown changed: show it again.
    virtual void StateChanged() = 0;
  };

  explicit TVertexDlg(IView& view) : view_(view) {}

  // The point list editor on the designer's working copy (nothing without one).
  void Execute(TDesignForm& designer);
  // The debugging list of the hidden "Debug" menu: the raw points as whole X " ; " Y, in the same
  // dialog.
  void ShowPoints(TDesignForm& designer);

  // --- The dialog's events
  void FormActivate();
  void PointListClick(std::int32_t index);
  void XEditChange(std::string_view text);
  void YEditChange(std::string_view text);
  // A key pressed in XEdit or YEdit.
  void YEditKeyDown();
  void AddButtonClick();
  void DeleteButtonClick();

  // The row of a point in the list: x with 0 decimals, " ; ", y with 2 decimals.
  static std::string ItemText(double x, double y);
  // A row split at " ; ": nothing when the separator is missing or begins the row.
  static std::optional<TVertexItem> ParseItem(std::string_view item);

  TVertexDlgShown Shown;
  // The waveform as it was at the opening, while the dialog is shown.
  std::unique_ptr<TWaveform> Backup;

 private:
  enum class TListStyle : std::uint8_t { Values, RawPoints };

  // Backup, list, show; Cancel restores the backup.
  void Run(TDesignForm& designer, TListStyle style);
  // The rows from the active track.
  void FillList(TVertexDlgShown& shown);
  void ShowError(const char* text) const;
  void SetShown(const TVertexDlgShown& shown);

  IView& view_;
  TDesignForm* designer_ = nullptr;
  TListStyle style_ = TListStyle::Values;
  std::vector<TWaveformPoint> rows_;  // the point each row shows
};

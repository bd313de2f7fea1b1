#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// "Scale Amplitude": asks for the percentage by which the designer's "&Other %" scales every
// amplitude of the active track. The percentage is typed into ScaleEdit, which starts empty,
// keeps its text between showings and has the focus at each; OK closes only with a whole number
// from 0 to 65535. Its window (ScaleAmpDialog) holds it; made once with the designer's window.
// Main thread only.
class TScaleAmpDlg {
 public:
  class IView {
   public:
    virtual ~IView() = default;
    // Shows the dialog modally, the edit focused; true when it closed with OK.
    virtual bool ShowModal() = 0;
    // The text of ScaleEdit.
    virtual std::string ScaleText() const = 0;
    // ScaleEdit takes the focus.
    virtual void FocusScaleEdit() = 0;
  };

  explicit TScaleAmpDlg(IView& view) : view_(view) {}

  // Shows the dialog: true with the percentage on OK; false, percent untouched, on Cancel.
  bool Execute(std::uint16_t& percent);

  // Closing with OK: true when text is a whole number from 0 to 65535; otherwise the
  // "Value error" box has been shown, the edit has the focus and the dialog stays.
  bool FormCloseQuery(std::string_view text);

  // The percentage a text stands for, if it is one.
  static std::optional<std::uint16_t> ParsePercent(std::string_view text);

 private:
  IView& view_;
};

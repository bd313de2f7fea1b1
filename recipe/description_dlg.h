#pragma once

#include <cstddef>
#include <string>

// The "Description" dialog: an element's description in a memo and its creator in an edit. Its
// window (DescriptionDlgWindow) shows the two texts and gives them back on OK. Made once by the
// recipe dialogs' windows; main thread only.
class TDescriptionDlg {
 public:
  static constexpr std::size_t MemoMaxLength = 255;

  // The texts the dialog opens with; the memo holds at most MemoMaxLength characters.
  void SetFields(const std::string& description, const std::string& creator);
  // The edited texts, each cut to the length its caller keeps.
  void GetFields(std::string& description, std::size_t descriptionMax, std::string& creator,
                 std::size_t creatorMax) const;

  std::string DescriptionMemo;
  std::string CreatorEdit;
};

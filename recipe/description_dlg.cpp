/*
 * Moves the two texts into and out of the dialog, cutting the memo to MemoMaxLength going in and
 * each text to its caller's limit going out.
 */
#include "recipe/description_dlg.h"

void TDescriptionDlg::SetFields(const std::string& description, const std::string& creator) {
  DescriptionMemo = description.substr(0, MemoMaxLength);
  CreatorEdit = creator;
}

void TDescriptionDlg::GetFields(std::string& description, std::size_t descriptionMax,
                                std::string& creator, std::size_t creatorMax) const {
  description = DescriptionMemo.substr(0, descriptionMax);
  creator = CreatorEdit.substr(0, creatorMax);
}

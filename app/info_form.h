#pragma once

#include <cstddef>
#include <string>

// What the information window shows: a caption and a read-only memo of at most 255 characters.
// The main window owns one; opening a recipe file empties it; InfoFormWindow shows it. Main
// thread only.
class TInfoForm {
 public:
  static constexpr std::size_t MaxText = 255;
  static constexpr char DefaultCaption[] = "Information";

  const std::string& Caption() const { return caption_; }
  const std::string& Text() const { return text_; }
  void SetCaption(const std::string& caption) { caption_ = caption; }
  // Longer texts are cut to MaxText characters.
  void SetText(const std::string& text) { text_ = text.substr(0, MaxText); }
  // The memo emptied and the caption back to "Information".
  void Clear() {
    text_.clear();
    caption_ = DefaultCaption;
  }

 private:
  std::string caption_ = DefaultCaption;
  std::string text_;
};

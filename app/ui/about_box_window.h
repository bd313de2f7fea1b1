#pragma once

#include <QDialog>
#include <filesystem>

#include "app/small_forms.h"

class QLabel;

// The About box: TAboutBox's texts and the project's picture (decoded with libjpeg; a damaged or
// missing one shows no picture). Made the first time Help|About... shows it, modally, and kept.
// Main thread only.
class AboutBoxWindow final : public QDialog {
  Q_OBJECT

 public:
  // The picture is about.jpg, which ships beside the executable.
  explicit AboutBoxWindow(QWidget* parent = nullptr);
  AboutBoxWindow(const std::filesystem::path& picture, QWidget* parent);
  const TAboutBox& Box() const { return box_; }
  // Whether the picture could be decoded.
  bool HasPicture() const { return hasPicture_; }

 private:
  TAboutBox box_;
  bool hasPicture_ = false;
};

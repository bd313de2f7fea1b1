#pragma once

#include <QIcon>
#include <QPixmap>
#include <map>
#include <tuple>

// The objects tree's image list: small pictures drawn here, by index (0 rectifier, 3 rectifier
// cut off for a serial-number conflict, 4 serial device, 5 rectifier running, 6 rectifier in
// alarm, 7 electrolyte; 2, 8 and 10 are marks drawn over another picture), and the overlays:
// overlay n draws a registered image over a node's picture. Owned by the main window; main
// thread only.
class TreeImageList {
 public:
  static constexpr int ImageSize = 16;

  // Registers image as overlay number overlay.
  void SetOverlay(int image, int overlay) {
    overlays_[overlay] = image;
    icons_.clear();
  }

  // One picture; a null pixmap for an index without one.
  static QPixmap Image(int index);

  // A node's icon: image with the overlay drawn over it (overlay -1: none), and selectedImage
  // when the node is selected. Nothing to draw gives a null icon. Each is drawn once and kept:
  // every node of a tree shows one of a few.
  QIcon Icon(int image, int selectedImage, int overlay) const;

 private:
  QIcon Drawn(int image, int selectedImage, int overlay) const;
  QPixmap WithOverlay(int image, int overlay) const;

  std::map<int, int> overlays_;
  mutable std::map<std::tuple<int, int, int>, QIcon> icons_;
};

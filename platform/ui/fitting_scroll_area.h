#pragma once

#include <QScrollArea>

// A scroll area as large as what it holds: its window opens at the size the contents want, and
// the area scrolls only when the window is smaller than that (a large font on a small screen,
// where the window is fitted onto the screen). Without a frame; owned by its parent widget; main
// thread only.
class FittingScrollArea final : public QScrollArea {
  Q_OBJECT

 public:
  explicit FittingScrollArea(QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // Works out the contents' size again, with the controls shown or hidden since, before a
  // window that is not shown yet is sized by it.
  void ContentsChanged();
};

#pragma once

#include <QLayout>
#include <QList>

// A layout that sets its widgets side by side, left to right, and starts a new row below when the
// next one would pass its right edge: a tool strip that wraps onto a second row in a narrow window
// or a large font, rather than cutting its controls. Each widget keeps its size hint (never less
// than its minimum); a row is as high as its highest widget, the others centred on it. Its height
// follows its width (height for width), so the layout above gives it the rows it needs. Owned by
// the widget it lays out; main thread only.
class FlowLayout final : public QLayout {
 public:
  explicit FlowLayout(QWidget* parent = nullptr, int spacing = 6);
  ~FlowLayout() override;
  FlowLayout(const FlowLayout&) = delete;
  FlowLayout& operator=(const FlowLayout&) = delete;

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  int spacing() const override { return spacing_; }
  void setSpacing(int spacing) override;

  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  // One row of everything.
  QSize sizeHint() const override;
  // The widest widget alone on its row.
  QSize minimumSize() const override;
  void setGeometry(const QRect& rect) override;

 private:
  // Sets the widgets in rows inside rect (only measures when place is false); the height used.
  int Arrange(const QRect& rect, bool place) const;

  QList<QLayoutItem*> items_;
  int spacing_;
};

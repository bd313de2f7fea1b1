#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QString>

class PaintedPixels;

// A label for a value that changes often (a remaining time, a charge, the task the poll is on).
// While a new text needs the same room as the one shown, the label keeps the place its layout
// gave it, held there (its minimum and maximum size set to that place's size), so that the new
// text repaints the label's own rectangle and nothing else: no layout runs again and nothing
// around the label is drawn again. A text that needs other room lets the place go before it is
// shown, and the layout sizes the label by its text as it sizes any label; so do a resize of the
// widget the label sits in, a layout request there from anything else in it (a neighbour that
// needs other room), a new font, style or margin, and a new text while the label is hidden (on a
// page not shown: it is not measured then, and is laid out when it shows). The room is worked out
// as a label works out its size hint for plain text; rich text, word wrap and pictures are always
// shown the ordinary way. Margins, indent and alignment are set before the label is used.
//
// While held, a label on a background of one colour fills its rectangle with that colour itself
// and is opaque to Qt, so that a new text draws the label alone, not the widgets under it again.
// The colour is what the window shows under the label the next time the label is painted whole
// after it was held: drawn there by the widgets under it, as under any label, and read back
// before the label draws. A text the label has drawn twice on that colour it keeps as the pixels
// it drew, and draws again from them (the texts a label shows by turns, the task panel's). A new
// palette, style, place or size, or hiding it, makes it read the colour again; so the widgets
// under a label draw the same there as long as it keeps its place and palette (a panel's
// background, a tab page's frame; not a strip whose colour shows a state).
//
// For labels whose place the layout gives whatever their text needs as long as it fits (a value
// column of a panel of fixed width, the stretching cell of a row of fixed captions): there,
// holding the place changes nothing shown. Owned by its parent widget; main thread only.
class SteadyLabel final : public QLabel {
  Q_OBJECT

 public:
  explicit SteadyLabel(QWidget* parent = nullptr);

  // Shows text; the text shown already changes nothing.
  void SetText(const QString& text);
  // Sets the text of any label when it differs from the one shown, a steady label's through
  // SetText.
  static void SetTextOf(QLabel& label, const QString& text);

  // Whether the label is held at its place.
  bool Held() const { return held_; }
  // Whether the label fills its rectangle itself with the colour under it.
  bool Covers() const { return cover_.isValid(); }
  // The room text takes: the size hint the label has with it (and its own minimum size, not the
  // held one).
  QSize Room(const QString& text);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // Whether text is shown as a block of plain text, whose room Room works out (an empty text is
  // sized otherwise).
  bool Plain(const QString& text) const;
  // Whether text is one line without tabs or spaces at its ends, all in the label's own font:
  // its room follows from its advance alone.
  bool OneLine(const QString& text) const;
  // Whether text takes the held room.
  bool HeldRoomFits(const QString& text);
  // The advance of text in the label's font when it is one line (OneLine); else negative.
  qreal OneLineAdvance(const QString& text);
  // Lays out what waits to be laid out, then holds the label at the place it got with the text
  // shown.
  void Hold(QSize room, const QString& shown);
  void Release();
  // Whether nothing but the widgets the label sits in can show through under it, up to the
  // nearest that fills its background (the window at the latest); remembers that widget and where
  // the label is in it.
  bool CoverPlace();
  // Whether the label is where it was in that widget when the colour was read.
  bool CoverStillFits() const;
  // Fills the label with the colour under it from its next whole paint on, where there is one.
  void Cover();
  // From now on fills the label with colour, read under it (invalid: not one colour).
  void TakeCover(const QColor& colour);
  void Uncover();
  // What the label's pixels depend on besides its text, its font, palette and style.
  struct TLook {
    QRgb cover = 0;
    QSize size;
    int alignment = 0, indent = 0, margin = 0, frameStyle = 0, lineWidth = 0, midLineWidth = 0;
    int group = 0, direction = 0;
    bool enabled = false;
    bool operator==(const TLook&) const = default;
  };
  TLook Look() const;
  // After the text shown was drawn: keeps the pixels of a text drawn for the second time.
  void Keep(const PaintedPixels& pixels);
  void ForgetKept();

  static constexpr int MaxRooms = 64;

  bool held_ = false;
  QSize heldRoom_;
  // The advance of the text shown when the label was held, if it is one line; else negative.
  qreal heldAdvance_ = -1;
  // The rooms of texts worked out lately, before the minimum size.
  QHash<QString, QSize> rooms_;
  // The size limits the label had before it was held.
  QSize freeMinimum_;
  QSize freeMaximum_;
  // The widget the label sits in while held, whose resizes let it go.
  QPointer<QWidget> around_;
  // The advances of one-line texts worked out lately (negative: not one line).
  QHash<QString, qreal> advances_;
  // The colour the label fills itself with while held; invalid when it does not.
  QColor cover_;
  // Whether the colour under the label was sought since it was held or last changed place,
  // palette or style, and whether it is still to be read at the next whole paint.
  bool coverTried_ = false;
  bool coverWanted_ = false;
  QPointer<QWidget> coverBase_;
  QPoint coverAt_;
  // The pixels of texts drawn on the cover colour, for the look they were drawn in; the texts
  // drawn once lately.
  QHash<QString, QImage> kept_;
  QSet<QString> drawnOnce_;
  TLook keptLook_;
};

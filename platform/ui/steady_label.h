#pragma once

#include <QColor>
#include <QHash>
#include <QLabel>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>

// A label for a value that changes often (a remaining time, a charge, the task the poll is on).
// While a new text needs the same room as the one shown, the label keeps the place its layout
// gave it, held there (its minimum and maximum size set to that place's size), so that the new
// text repaints the label's own rectangle and nothing else: no layout runs again and nothing
// around the label is drawn again. A text that needs other room lets the place go before it is
// shown, and the layout sizes the label by its text as it sizes any label; so do a resize of the
// widget the label sits in, a layout request there from anything else in it (a neighbour that
// needs other room), and a new font, style or margin. The room is worked out as a label
// works out its size hint for plain text; rich text, word wrap and pictures are always shown the
// ordinary way. Margins, indent and alignment are set before the label is used.
//
// While held, a label on a background of one colour (what the widgets under it draw in its
// rectangle, worked out when it is held) fills its rectangle with that colour itself and is
// opaque to Qt, so that a new text draws the label alone, not the widgets under it again. A new
// palette, style, place or size, or hiding it, makes it work the colour out again; so the widgets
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
  // Lays out what waits to be laid out, then holds the label at the place it got with the text
  // shown.
  void Hold(QSize room, const QString& shown);
  void Release();
  // The colour the widgets under the label draw in its whole rectangle; invalid when they draw
  // more than one colour there, or something else could show through.
  // Remembers the widget that fills the background under the label and where the label is in it.
  QColor ColourUnder();
  // Whether the label is where it was in that widget when the colour was worked out.
  bool CoverStillFits() const;
  // Fills the label with the colour under it from now on, where there is one.
  void Cover();
  void Uncover();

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
  // The colour the label fills itself with while held; invalid when it does not.
  QColor cover_;
  // Whether the colour under the label was worked out since it was held or last changed place,
  // palette or style.
  bool coverTried_ = false;
  QPointer<QWidget> coverBase_;
  QPoint coverAt_;
};

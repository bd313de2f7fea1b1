#include "platform/ui/steady_label.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLayout>
#include <QMargins>
#include <QPaintEvent>
#include <QPainter>
#include <QRect>
#include <QStyle>
#include <QTextDocument>

#include "platform/ui/painted_pixels.h"

SteadyLabel::SteadyLabel(QWidget* parent) : QLabel(parent) {}

void SteadyLabel::SetTextOf(QLabel& label, const QString& text) {
  if (auto* steady = qobject_cast<SteadyLabel*>(&label))
    steady->SetText(text);
  else if (label.text() != text)
    label.setText(text);
}

void SteadyLabel::SetText(const QString& text) {
  const QString shown = this->text();
  if (text == shown)
    return;
  if (!Plain(text) || !Plain(shown)) {
    Release();
    setText(text);
    return;
  }
  if (held_ && isVisible() && HeldRoomFits(text)) {
    if (!coverTried_ || !CoverStillFits())
      Cover();
    setText(text);
    return;
  }
  Release();
  // A shown label whose place fits the new text as it fits the one shown is held there before
  // the new text goes in; one that needs other room is laid out again by its text. A hidden one
  // (on a page not shown) lets its place go and is laid out when it shows, as any label: it is
  // not measured now.
  if (isVisible()) {
    const QSize room = Room(text);
    if (Room(shown) == room)
      Hold(room, shown);
  }
  setText(text);
}

bool SteadyLabel::HeldRoomFits(const QString& text) {
  // A text of one line as wide as the held one takes the same room; the poll's new values mostly
  // are (a digit for a digit).
  if (heldAdvance_ >= 0 && !rooms_.contains(text) && OneLineAdvance(text) == heldAdvance_)
    return true;
  return Room(text) == heldRoom_;
}

qreal SteadyLabel::OneLineAdvance(const QString& text) {
  // The texts a label shows by turns are measured once.
  if (const auto found = advances_.constFind(text); found != advances_.cend())
    return *found;
  const qreal advance = OneLine(text) ? QFontMetricsF(font()).horizontalAdvance(text) : -1;
  if (advances_.size() >= MaxRooms)
    advances_.clear();
  advances_.insert(text, advance);
  return advance;
}

bool SteadyLabel::OneLine(const QString& text) const {
  if (text.isEmpty() || text.front().isSpace() || text.back().isSpace())
    return false;
  const QFontMetrics metrics = fontMetrics();
  for (const QChar c : text)
    if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
        c == QChar::LineSeparator || c == QChar::ParagraphSeparator || !metrics.inFont(c))
      return false;
  return true;
}

bool SteadyLabel::Plain(const QString& text) const {
  const Qt::TextFormat format = textFormat();
  const bool rich = format == Qt::RichText || format == Qt::MarkdownText ||
                    (format == Qt::AutoText && Qt::mightBeRichText(text));
  const bool selectable =
      textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  return !text.isEmpty() && !rich && !selectable && !wordWrap() && pixmap().isNull() &&
         movie() == nullptr && buddy() == nullptr;
}

QSize SteadyLabel::Room(const QString& text) {
  const QSize minimum = held_ ? freeMinimum_ : minimumSize();
  if (const auto found = rooms_.constFind(text); found != rooms_.cend())
    return found->expandedTo(minimum);
  ensurePolished();
  // As a label sizes plain text: the text's bounds, twice the margin, the indent on the sides
  // the text is aligned to (a label with a frame and no indent set indents by an "x"), the
  // contents margins, and at least the label's minimum size.
  const QFontMetrics metrics = fontMetrics();
  const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
  int across = 2 * margin();
  int down = across;
  int indentBy = indent();
  if (indentBy < 0 && frameWidth() != 0)
    indentBy = metrics.horizontalAdvance(QLatin1Char('x')) - 2 * margin();
  if (indentBy > 0) {
    if (align & (Qt::AlignLeft | Qt::AlignRight))
      across += indentBy;
    if (align & (Qt::AlignTop | Qt::AlignBottom))
      down += indentBy;
  }
  const int flags =
      static_cast<int>(align & ~(Qt::AlignVCenter | Qt::AlignHCenter)) | Qt::TextExpandTabs;
  const QRect bounds = metrics.boundingRect(0, 0, 2000, 2000, flags, text);
  const QMargins contents = contentsMargins();
  const QSize room(bounds.width() + across + contents.left() + contents.right(),
                   bounds.height() + down + contents.top() + contents.bottom());
  // The texts a label shows by turns (the task panel's) are worked out once.
  if (rooms_.size() >= MaxRooms)
    rooms_.clear();
  rooms_.insert(text, room);
  return room.expandedTo(minimum);
}

void SteadyLabel::Hold(QSize room, const QString& shown) {
  QWidget* around = parentWidget();
  QLayout* layout = around != nullptr ? around->layout() : nullptr;
  if (layout == nullptr)
    return;  // placed by hand: no layout runs for a new text
  // The place is the one the layout gives for what the widget around shows now.
  layout->activate();
  freeMinimum_ = minimumSize();
  freeMaximum_ = maximumSize();
  held_ = true;
  heldRoom_ = room;
  heldAdvance_ = OneLineAdvance(shown);
  setMinimumSize(size());
  setMaximumSize(size());
  // Laid out at once with the label held, which changes no place; the request the hold posted
  // is spent, and any that comes from now on is someone else's.
  layout->activate();
  QCoreApplication::removePostedEvents(around, QEvent::LayoutRequest);
  around_ = around;
  around_->installEventFilter(this);
  if (!coverTried_ || !CoverStillFits())
    Cover();
}

bool SteadyLabel::CoverStillFits() const {
  return !cover_.isValid() || (coverBase_ && mapTo(coverBase_, QPoint(0, 0)) == coverAt_);
}

bool SteadyLabel::CoverPlace() {
  coverBase_ = nullptr;
  if (autoFillBackground() || testAttribute(Qt::WA_StyledBackground) || graphicsEffect() != nullptr)
    return false;
  // The widgets under the label, from its parent up to the nearest that fills its background
  // (the window at the latest).
  const QWidget* above = this;
  for (QWidget* widget = parentWidget(); widget != nullptr; widget = widget->parentWidget()) {
    // A widget placed beneath the label's or one of the widgets it sits in (earlier among its
    // parent's children) would show through where it overlaps, and may change there on its own.
    const QRect place(mapTo(widget, QPoint(0, 0)), size());
    for (const QObject* child : widget->children()) {
      if (child == above)
        break;
      const auto* sibling = qobject_cast<const QWidget*>(child);
      if (sibling != nullptr && !sibling->isWindow() && sibling->isVisible() &&
          sibling->geometry().intersects(place))
        return false;
    }
    if (widget->isWindow() || (widget->autoFillBackground() &&
                               widget->palette().brush(widget->backgroundRole()).isOpaque())) {
      coverBase_ = widget;
      coverAt_ = mapTo(widget, QPoint(0, 0));
      return true;
    }
    above = widget;
  }
  return false;
}

void SteadyLabel::Cover() {
  // The label is drawn over what lies under it once more, as any label, and reads it then.
  Uncover();
  coverTried_ = true;
  coverWanted_ = true;
}

void SteadyLabel::TakeCover(const QColor& colour) {
  coverWanted_ = false;
  if (!CoverPlace())
    return;
  cover_ = colour;
  setAttribute(Qt::WA_OpaquePaintEvent, cover_.isValid());
}

void SteadyLabel::Uncover() {
  coverTried_ = false;
  coverWanted_ = false;
  if (!cover_.isValid())
    return;
  cover_ = QColor();
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

SteadyLabel::TLook SteadyLabel::Look() const {
  TLook look;
  look.cover = cover_.rgba();
  look.size = size();
  look.alignment = static_cast<int>(alignment());
  look.indent = indent();
  look.margin = margin();
  look.frameStyle = frameStyle();
  look.lineWidth = lineWidth();
  look.midLineWidth = midLineWidth();
  look.group = static_cast<int>(palette().currentColorGroup());
  look.direction = static_cast<int>(layoutDirection());
  look.enabled = isEnabled();
  return look;
}

void SteadyLabel::paintEvent(QPaintEvent* event) {
  QPoint offset;
  const PaintedPixels pixels(*this, *event, QLabel::redirected(&offset), offset);
  // What the widgets under the label drew in this pass, before it draws over it.
  if (coverWanted_ && pixels.Valid())
    TakeCover(pixels.OneColour());
  if (!cover_.isValid()) {
    QLabel::paintEvent(event);
    return;
  }
  const bool keeps = pixels.Valid() && Plain(text());
  if (keeps) {
    if (const TLook look = Look(); look != keptLook_) {
      ForgetKept();
      keptLook_ = look;
    }
    if (const auto found = kept_.constFind(text()); found != kept_.cend() && pixels.Show(*found))
      return;
  }
  {
    QPainter painter(this);
    painter.fillRect(event->rect(), cover_);
  }
  QLabel::paintEvent(event);
  if (keeps)
    Keep(pixels);
}

void SteadyLabel::Keep(const PaintedPixels& pixels) {
  const QString shown = text();
  if (!drawnOnce_.contains(shown)) {
    if (drawnOnce_.size() >= MaxRooms)
      drawnOnce_.clear();
    drawnOnce_.insert(shown);
    return;
  }
  if (kept_.size() >= MaxRooms)
    kept_.clear();
  kept_.insert(shown, pixels.Copy());
}

void SteadyLabel::ForgetKept() {
  kept_.clear();
  drawnOnce_.clear();
}

void SteadyLabel::Release() {
  if (!held_)
    return;
  held_ = false;
  if (around_)
    around_->removeEventFilter(this);
  around_ = nullptr;
  setMinimumSize(freeMinimum_);
  setMaximumSize(freeMaximum_);
}

bool SteadyLabel::event(QEvent* event) {
  // What the room or the place depends on changed.
  switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::ContentsRectChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::ParentChange:
      Release();
      rooms_.clear();
      advances_.clear();
      Uncover();
      ForgetKept();
      break;
    case QEvent::PaletteChange:
      Uncover();
      ForgetKept();
      break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Hide:
    case QEvent::EnabledChange:
    case QEvent::ActivationChange:
      // What is under the label may be another colour now.
      Uncover();
      break;
    default:
      break;
  }
  return QLabel::event(event);
}

bool SteadyLabel::eventFilter(QObject* watched, QEvent* event) {
  // The widget around it resized, or something else in it asks for room: the layout may have
  // another place for the label.
  // The layout has just placed everything with the label held: it does so again at once with the
  // label free, before anything is drawn.
  if (watched == around_ &&
      (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
    QWidget* around = around_;
    Release();
    if (QLayout* layout = around->layout()) {
      layout->activate();
      QCoreApplication::removePostedEvents(around, QEvent::LayoutRequest);
    }
  }
  return QLabel::eventFilter(watched, event);
}

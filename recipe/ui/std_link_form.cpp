#include "recipe/ui/std_link_form.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "recipe/ui/form_look.h"
#include "recipe/ui/mouse_buttons.h"

namespace {

constexpr int TopPanelHeight = 15;

// The title strip paints its own colour, whatever style sheet the chain area has, and gives the
// number on it the text colour that stands out on that colour. The strip stands on a window's
// background, not on the chain area's white base, so its label writes in the strip's text colour.
class TitleStrip final : public QWidget {
 public:
  explicit TitleStrip(QWidget* parent) : QWidget(parent) { setBackgroundRole(QPalette::Window); }

  QColor Colour() const { return colour_; }
  void SetColour(const QColor& colour) {
    if (colour == colour_)
      return;
    colour_ = colour;
    QPalette strip = palette();
    strip.setColor(QPalette::Window, colour);
    strip.setColor(QPalette::WindowText, FormLook::CaptionTextColour(colour));
    setPalette(strip);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), colour_);
  }

 private:
  QColor colour_;
};

}  // namespace

TStdLinkForm::TStdLinkForm(TStdLink& link, QWidget* parent) : QFrame(parent), link_(&link) {
  setFont(FormLook::FrameFont());
  setFixedSize(link.Width, link.Height);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  borderPanel_ = new QFrame(this);
  borderPanel_->setObjectName("BorderPanel");
  borderPanel_->setFrameStyle(QFrame::Box | QFrame::Plain);
  borderPanel_->setLineWidth(1);
  outer->addWidget(borderPanel_);

  auto* inner = new QVBoxLayout(borderPanel_);
  inner->setContentsMargins(0, 0, 0, 0);
  inner->setSpacing(0);
  topPanel_ = new TitleStrip(borderPanel_);
  topPanel_->setObjectName("TopPanel");
  topPanel_->setFixedHeight(TopPanelHeight);
  topPanel_->installEventFilter(this);
  inner->addWidget(topPanel_);

  auto* title = new QHBoxLayout(topPanel_);
  title->setContentsMargins(2, 0, 2, 0);
  topLabel_ = new QLabel(topPanel_);
  topLabel_->setObjectName("TopLabel");
  topLabel_->setFont(FormLook::BoldFrameFont());
  topLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // A press on the number is a press on the strip.
  topLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
  title->addWidget(topLabel_);
  title->addStretch();

  body_ = new QWidget(borderPanel_);
  inner->addWidget(body_, 1);

  link.SetView(this);
}

QColor TStdLinkForm::TopPanelColour() const {
  return static_cast<const TitleStrip*>(topPanel_)->Colour();
}

TStdLinkForm::~TStdLinkForm() {
  if (link_ != nullptr)
    link_->SetView(nullptr);
}

void TStdLinkForm::LinkChanged() {
  if (link_ != nullptr)
    ShowLink(*link_);
}

void TStdLinkForm::LinkDestroyed() {
  link_ = nullptr;
  hide();
  deleteLater();
}

void TStdLinkForm::ShowLink(const TStdLink& link) {
  // An element tells of every change, the remaining time of a running one on every poll: each
  // part is set only when it differs, so that only what changed is drawn again (a move, even to
  // the same place, has every widget of the window work out again what it covers).
  static_cast<TitleStrip*>(topPanel_)->SetColour(FormLook::TitleColour(link.TopPanelColour));
  topText_.Show(*topLabel_, link.TopLabel);
  hint_.ShowToolTip(*this, link.Hint);
  if (pos() != QPoint(link.Left, link.Top))
    move(link.Left, link.Top);
  setVisible(link.Visible);
}

bool TStdLinkForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == topPanel_ && link_ != nullptr &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The element may be freed by what its window does with the click.
    link_->TopPanelMouseDown(MouseButtons::FromQt(mouse->button()),
                             mouse->modifiers().testFlag(Qt::ControlModifier),
                             event->type() == QEvent::MouseButtonDblClick);
    return true;
  }
  return QFrame::eventFilter(watched, event);
}

#include "recipe/ui/device_link_form.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "link/objects_tree.h"
#include "link/tree_drag.h"
#include "platform/ui/qt_text.h"
#include "recipe/ui/form_look.h"

namespace {

constexpr int DeviceStripHeight = 15;
constexpr int TxRxStripHeight = 18;

QLabel* StripLabel(const char* name, const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setObjectName(name);
  return label;
}

}  // namespace

TDeviceLinkForm::TDeviceLinkForm(TDeviceLink& link, QWidget* parent) : TStdLinkForm(link, parent) {
  auto* column = new QVBoxLayout(Body());
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  panel2_ = new QWidget(Body());
  panel2_->setObjectName("Panel2");
  panel2_->setFixedHeight(DeviceStripHeight);
  auto* deviceStrip = new QHBoxLayout(panel2_);
  deviceStrip->setContentsMargins(2, 0, 2, 0);
  deviceNumberLabel_ = new QLabel(panel2_);
  deviceNumberLabel_->setObjectName("DeviceNumberLabel");
  deviceNumberLabel_->setFont(FormLook::BoldFrameFont());
  QPalette blue = deviceNumberLabel_->palette();
  blue.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFF));
  deviceNumberLabel_->setPalette(blue);
  deviceStrip->addWidget(deviceNumberLabel_);
  column->addWidget(panel2_);

  // The description: read-only, borderless, in the frame's colour, with the arrow cursor.
  memo2_ = new QPlainTextEdit(Body());
  memo2_->setObjectName("Memo2");
  memo2_->setReadOnly(true);
  memo2_->setFrameStyle(QFrame::NoFrame);
  memo2_->setTextInteractionFlags(Qt::NoTextInteraction);
  memo2_->viewport()->setCursor(Qt::ArrowCursor);
  memo2_->viewport()->setAutoFillBackground(false);
  memo2_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
  memo2_->setFocusPolicy(Qt::NoFocus);
  memo2_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo2_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Drops go to the frame, like on every other control of it.
  memo2_->setAcceptDrops(false);
  memo2_->viewport()->setAcceptDrops(false);
  column->addWidget(memo2_, 1);

  panel3_ = new QWidget(Body());
  panel3_->setObjectName("Panel3");
  panel3_->setFixedHeight(TxRxStripHeight);
  QPalette maroon = panel3_->palette();
  maroon.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00));
  panel3_->setPalette(maroon);
  auto* txRxStrip = new QHBoxLayout(panel3_);
  txRxStrip->setContentsMargins(4, 0, 4, 0);
  txLabel_ = StripLabel("TxLabel", "Tx", panel3_);
  txLabel_->installEventFilter(this);
  rxLabel_ = StripLabel("RxLabel", "Rx", panel3_);
  txRxStrip->addWidget(txLabel_);
  txRxStrip->addStretch();
  txRxStrip->addWidget(rxLabel_);
  column->addWidget(panel3_);

  setAcceptDrops(true);
}

void TDeviceLinkForm::ShowLink(const TStdLink& link) {
  TStdLinkForm::ShowLink(link);
  const auto& device = static_cast<const TDeviceLink&>(link);
  deviceNumberLabel_->setText(QtText::ToQString(device.DeviceNumberLabel));
  const QString description = QtText::ToQString(device.Memo2);
  if (memo2_->toPlainText() != description)
    memo2_->setPlainText(description);
  txLabel_->setToolTip(QtText::ToQString(device.TxHint));
}

bool TDeviceLinkForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txLabel_ && event->type() == QEvent::Enter && DeviceLink() != nullptr)
    DeviceLink()->TxLabelMouseEnter();
  return TStdLinkForm::eventFilter(watched, event);
}

void TDeviceLinkForm::dragEnterEvent(QDragEnterEvent* event) {
  if (DeviceLink() != nullptr && DeviceLink()->FrameDragOver(DraggedNode(*event)))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TDeviceLinkForm::dragMoveEvent(QDragMoveEvent* event) {
  if (DeviceLink() != nullptr && DeviceLink()->FrameDragOver(DraggedNode(*event)))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TDeviceLinkForm::dropEvent(QDropEvent* event) {
  const TTreeNode* node = DraggedNode(*event);
  if (DeviceLink() == nullptr || !DeviceLink()->FrameDragOver(node)) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  DeviceLink()->FrameDragDrop(node);
}

TDeviceLink* TDeviceLinkForm::DeviceLink() const {
  return static_cast<TDeviceLink*>(Link());
}

const TTreeNode* TDeviceLinkForm::DraggedNode(const QDropEvent& event) const {
  const TObjectsTree* tree =
      Link() != nullptr && Link()->Owner() != nullptr ? Link()->Owner()->GetTree() : nullptr;
  const QMimeData* data = event.mimeData();
  if (tree == nullptr || data == nullptr || !data->hasFormat(TreeDrag::MimeType))
    return nullptr;
  return TreeDrag::Decode(*tree, data->data(TreeDrag::MimeType).toStdString());
}

/*
 * Builds the body of a serial-device element's frame as a column of three parts: a fixed-height
 * strip with the device number in bold blue, a borderless read-only description that takes the
 * remaining height, and a fixed-height maroon strip with Tx and Rx at its ends. ShowLink copies
 * the link's texts into these widgets after the base class has shown its own part. Mouse entry on
 * Tx and drags over the frame are passed on to the link, which decides whether a dragged
 * objects-tree node is accepted and what a drop does. The widget itself only turns a drag's MIME
 * data back into a node.
 */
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

// The label is parented to the strip, which owns and deletes it with the strip.
QLabel* StripLabel(const char* name, const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setObjectName(name);
  return label;
}

}  // namespace

TDeviceLinkForm::TDeviceLinkForm(TDeviceLink& link, QWidget* parent) : TStdLinkForm(link, parent) {
  // The column fills the base form's Body() with no margins or spacing, so the strips and the
  // description meet edge to edge.
  auto* column = new QVBoxLayout(Body());
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  deviceStrip_ = new QWidget(Body());
  deviceStrip_->setObjectName("DeviceStrip");
  deviceStrip_->setFixedHeight(DeviceStripHeight);
  auto* deviceStrip = new QHBoxLayout(deviceStrip_);
  deviceStrip->setContentsMargins(2, 0, 2, 0);
  deviceNumberLabel_ = new QLabel(deviceStrip_);
  deviceNumberLabel_->setObjectName("DeviceNumberLabel");
  deviceNumberLabel_->setFont(FormLook::BoldFrameFont());
  QPalette blue = deviceNumberLabel_->palette();
  blue.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFF));
  deviceNumberLabel_->setPalette(blue);
  deviceStrip->addWidget(deviceNumberLabel_);
  column->addWidget(deviceStrip_);

  // The description: read-only, borderless, in the frame's colour, with the arrow cursor.
  descriptionMemo_ = new QPlainTextEdit(Body());
  descriptionMemo_->setObjectName("DescriptionMemo");
  descriptionMemo_->setReadOnly(true);
  descriptionMemo_->setFrameStyle(QFrame::NoFrame);
  descriptionMemo_->setTextInteractionFlags(Qt::NoTextInteraction);
  descriptionMemo_->viewport()->setCursor(Qt::ArrowCursor);
  descriptionMemo_->viewport()->setAutoFillBackground(false);
  descriptionMemo_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
  descriptionMemo_->setFocusPolicy(Qt::NoFocus);
  // With both scroll bars off, a description longer than the memo is cut off rather than scrolled.
  descriptionMemo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  descriptionMemo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Drops go to the frame, like on every other control of it.
  descriptionMemo_->setAcceptDrops(false);
  // The viewport is the widget that actually receives drop events in a scroll area, so it has to
  // refuse them as well as the editor.
  descriptionMemo_->viewport()->setAcceptDrops(false);
  // Stretch 1 gives the description all the height left after the two fixed strips.
  column->addWidget(descriptionMemo_, 1);

  txRxStrip_ = new QWidget(Body());
  txRxStrip_->setObjectName("TxRxStrip");
  txRxStrip_->setFixedHeight(TxRxStripHeight);
  QPalette maroon = txRxStrip_->palette();
  maroon.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00));
  txRxStrip_->setPalette(maroon);
  auto* txRxStrip = new QHBoxLayout(txRxStrip_);
  txRxStrip->setContentsMargins(4, 0, 4, 0);
  txLabel_ = StripLabel("TxLabel", "Tx", txRxStrip_);
  // Only Tx is watched, so only entry on Tx reaches the link through eventFilter.
  txLabel_->installEventFilter(this);
  rxLabel_ = StripLabel("RxLabel", "Rx", txRxStrip_);
  txRxStrip->addWidget(txLabel_);
  txRxStrip->addStretch();
  txRxStrip->addWidget(rxLabel_);
  column->addWidget(txRxStrip_);

  // The frame takes drops itself; the three drag handlers below decide each one.
  setAcceptDrops(true);
}

void TDeviceLinkForm::ShowLink(const TStdLink& link) {
  TStdLinkForm::ShowLink(link);
  // The cast relies on the form being built for a TDeviceLink, as the constructor requires;
  // DeviceLink() relies on the same.
  const auto& device = static_cast<const TDeviceLink&>(link);
  deviceNumberLabel_->setText(QtText::ToQString(device.DeviceNumberLabel));
  const QString description = QtText::ToQString(device.DescriptionMemo);
  // The text is set only when it differs, which skips reloading the memo on repeated shows of the
  // same description.
  if (descriptionMemo_->toPlainText() != description)
    descriptionMemo_->setPlainText(description);
  txLabel_->setToolTip(QtText::ToQString(device.TxHint));
}

bool TDeviceLinkForm::eventFilter(QObject* watched, QEvent* event) {
  // Only Enter on Tx is forwarded, and only while a link is attached; every event still goes on to
  // the base filter, so nothing is swallowed here.
  if (watched == txLabel_ && event->type() == QEvent::Enter && DeviceLink() != nullptr)
    DeviceLink()->TxLabelMouseEnter();
  return TStdLinkForm::eventFilter(watched, event);
}

void TDeviceLinkForm::dragEnterEvent(QDragEnterEvent* event) {
  // Enter and move ask the link the same question, so acceptance can change as the pointer moves;
  // a foreign drag arrives as nullptr.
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
  // The check is repeated at drop time, so FrameDragDrop is reached only for a node that
  // FrameDragOver accepts at that moment.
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
  // The tree comes from the link's owner; with no link, owner or tree there is nothing to decode
  // against, and the drag is treated like a foreign one.
  const TObjectsTree* tree =
      Link() != nullptr && Link()->Owner() != nullptr ? Link()->Owner()->GetTree() : nullptr;
  const QMimeData* data = event.mimeData();
  if (tree == nullptr || data == nullptr || !data->hasFormat(TreeDrag::MimeType))
    return nullptr;
  // The payload under TreeDrag::MimeType is decoded against that tree, and whatever Decode returns
  // is passed on as is.
  return TreeDrag::Decode(*tree, data->data(TreeDrag::MimeType).toStdString());
}

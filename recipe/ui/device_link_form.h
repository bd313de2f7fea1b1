#pragma once

#include "recipe/device_links.h"
#include "recipe/ui/std_link_form.h"

class QLabel;
class QPlainTextEdit;

// The frame of a serial-device element: the device strip with DeviceNumberLabel, the
// description and the Tx/Rx strip. A device dragged from the objects tree may be
// dropped anywhere on it.
class TDeviceLinkForm final : public TStdLinkForm {
  Q_OBJECT

 public:
  TDeviceLinkForm(TDeviceLink& link, QWidget* parent);

  QPlainTextEdit* DescriptionMemo() const { return descriptionMemo_; }
  QWidget* DeviceStrip() const { return deviceStrip_; }
  QLabel* DeviceNumberLabel() const { return deviceNumberLabel_; }
  QWidget* TxRxStrip() const { return txRxStrip_; }
  QLabel* TxLabel() const { return txLabel_; }
  QLabel* RxLabel() const { return rxLabel_; }

 protected:
  void ShowLink(const TStdLink& link) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  TDeviceLink* DeviceLink() const;
  // The node of the element's objects tree that a drag carries; nullptr for any other drag.
  const TTreeNode* DraggedNode(const QDropEvent& event) const;

  QPlainTextEdit* descriptionMemo_;
  QWidget* deviceStrip_;
  QLabel* deviceNumberLabel_;
  QWidget* txRxStrip_;
  QLabel* txLabel_;
  QLabel* rxLabel_;
};

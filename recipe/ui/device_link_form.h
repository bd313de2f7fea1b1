#pragma once

#include "recipe/device_links.h"
#include "recipe/ui/std_link_form.h"

class QLabel;
class QPlainTextEdit;

// The frame of a serial-device element: the device strip (Panel2 with DeviceNumberLabel), the
// description (Memo2) and the Tx/Rx strip (Panel3). A device dragged from the objects tree may be
// dropped anywhere on it.
class TDeviceLinkForm final : public TStdLinkForm {
  Q_OBJECT

 public:
  TDeviceLinkForm(TDeviceLink& link, QWidget* parent);

  QPlainTextEdit* Memo2() const { return memo2_; }
  QWidget* Panel2() const { return panel2_; }
  QLabel* DeviceNumberLabel() const { return deviceNumberLabel_; }
  QWidget* Panel3() const { return panel3_; }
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

  QPlainTextEdit* memo2_;
  QWidget* panel2_;
  QLabel* deviceNumberLabel_;
  QWidget* panel3_;
  QLabel* txLabel_;
  QLabel* rxLabel_;
};

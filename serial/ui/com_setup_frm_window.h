#pragma once

#include <QDialog>
#include <array>

#include "serial/com_setup_frm.h"

class QPushButton;
class TComComboBox;
class TCustomComPort;

// The port setup window "Setup": a group " Settings " with the port, baud rate, data bits, stop
// bits, parity and flow control lists, and OK and Cancel. Fixed size, centred
// on the screen, modal. Holds the TComSetupFrm logic; one window per EditComPort. Main thread.
class ComSetupFrmWindow : public QDialog, private TComSetupFrm::View {
  Q_OBJECT

 public:
  explicit ComSetupFrmWindow(QWidget* parent = nullptr);
  ~ComSetupFrmWindow() override;

  // Shows the port's settings and on OK writes the chosen ones (TComSetupFrm::Execute).
  void Execute(TCustomComPort& port) { frm_.Execute(port); }

  TComComboBox* PortCombo;
  TComComboBox* BaudRateCombo;
  TComComboBox* DataBitsCombo;
  TComComboBox* StopBitsCombo;
  TComComboBox* ParityCombo;
  TComComboBox* FlowControlCombo;
  QPushButton* OkButton;
  QPushButton* CancelButton;

 private:
  // TComSetupFrm::View
  std::array<TComSelect*, 6> Combos() override;
  bool ShowModal() override;

  TComSetupFrm frm_{*this};
};

namespace SerialPortSetup {

// Shows the setup dialog for a port; the port holds the outcome. A failure while writing the
// chosen settings passes on, after the dialog is gone.
void EditComPort(TCustomComPort& port);

// Makes EditComPort the dialog every port's ShowSetupDialog opens (once, at start-up).
void InstallSetupDialog();

}  // namespace SerialPortSetup

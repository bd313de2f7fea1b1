/*
 * Builds the setup dialog's widgets and hands them to the TComSetupFrm logic through its View
 * interface. Combos gives the six list controls in a fixed order, and ShowModal runs the dialog
 * centred on the primary screen. EditComPort creates a new dialog for each call, and
 * InstallSetupDialog registers EditComPort as the ports' setup hook.
 */
#include "serial/ui/com_setup_frm_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <memory>

#include "serial/com_hooks.h"
#include "serial/ui/com_combo_box.h"

ComSetupFrmWindow::ComSetupFrmWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Setup");

  auto* group = new QGroupBox(" Settings ", this);
  auto* grid = new QGridLayout(group);
  grid->setContentsMargins(8, 2, 8, 4);
  grid->setVerticalSpacing(2);
  grid->setColumnStretch(1, 1);
  // This table's order fixes both the grid row and the array index of each combo, and the member
  // assignments below depend on that.
  const std::pair<const char*, TComProperty> rows[] = {
      {"Port", cpPort},          {"Baud rate", cpBaudRate}, {"Data bits", cpDataBits},
      {"Stop bits", cpStopBits}, {"Parity", cpParity},      {"Flow control", cpFlowControl}};
  std::array<TComComboBox*, 6> combos{};
  for (int row = 0; row < 6; ++row) {
    auto* label = new QLabel(rows[row].first, group);
    auto* combo = new TComComboBox(group);
    combo->SetComProperty(rows[row].second);
    label->setBuddy(combo);
    grid->addWidget(label, row, 0);
    grid->addWidget(combo, row, 1);
    combos[static_cast<std::size_t>(row)] = combo;
  }
  // The indices follow the rows table: 0 Port, 1 Baud rate, 2 Data bits, 3 Stop bits, 4 Parity, 5
  // Flow control. Combos returns the same order.
  PortCombo = combos[0];
  BaudRateCombo = combos[1];
  DataBitsCombo = combos[2];
  StopBitsCombo = combos[3];
  ParityCombo = combos[4];
  FlowControlCombo = combos[5];

  OkButton = new QPushButton("OK", this);
  OkButton->setDefault(true);
  CancelButton = new QPushButton("Cancel", this);
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  buttons->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 6, 8, 6);
  layout->addWidget(group);
  layout->addStretch();
  layout->addLayout(buttons);

  // As designed, or larger where a larger font needs more room.
  setFixedSize(QSize(231, 216).expandedTo(layout->totalSizeHint()));
}

ComSetupFrmWindow::~ComSetupFrmWindow() = default;

std::array<TComSelect*, 6> ComSetupFrmWindow::Combos() {
  return {&PortCombo->Select(),     &BaudRateCombo->Select(), &DataBitsCombo->Select(),
          &StopBitsCombo->Select(), &ParityCombo->Select(),   &FlowControlCombo->Select()};
}

bool ComSetupFrmWindow::ShowModal() {
  // With no primary screen, the dialog keeps its own position.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    setGeometry(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
  // exec blocks in a local event loop until accept or reject is called, so only the OK button
  // leads to true.
  return exec() == QDialog::Accepted;
}

namespace SerialPortSetup {

void EditComPort(TCustomComPort& port) {
  // The dialog has no parent and is owned by the unique_ptr, so it is destroyed when EditComPort
  // returns or when Execute throws.
  auto dialog = std::make_unique<ComSetupFrmWindow>();
  dialog->Execute(port);
}

void InstallSetupDialog() {
  ComPortHooks::SetSetupDialog([](TCustomComPort& port) { EditComPort(port); });
}

}  // namespace SerialPortSetup

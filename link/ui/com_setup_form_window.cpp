/*
 * Builds the Qt communication setup dialog: a port list and five setting lists whose choices go to
 * the form logic (form_). The form fills and selects the lists through the Set and Select methods.
 * ShowModal runs the dialog and reports whether OK closed it.
 */
#include "link/ui/com_setup_form_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/qt_text.h"

namespace {

// Replaces every item in the list.
void Fill(QComboBox* list, const std::vector<std::string>& texts) {
  list->clear();
  for (const std::string& text : texts)
    list->addItem(QtText::ToQString(text));
}

}  // namespace

ComSetupFormWindow::ComSetupFormWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("ComSetupForm");
  setWindowTitle("Communication setup");

  auto* portLabel = new QLabel("Port", this);
  PortList = new QComboBox(this);
  PortList->setObjectName("PortList");
  portLabel->setBuddy(PortList);
  // activated fires only on a user's choice, so the form's own SelectPort does not echo back into
  // PortListClick.
  connect(PortList, &QComboBox::activated, this, [this](int index) { form_.PortListClick(index); });

  auto* group = new QGroupBox(" Settings ", this);
  auto* grid = new QGridLayout(group);
  // Column 1 takes the spare width, so the lists widen while the labels stay narrow.
  grid->setColumnStretch(1, 1);
  const std::array<const char*, 5> labels = {"Baud rate", "Data bits", "Stop bits", "Parity",
                                             "Flow control"};
  for (std::size_t row = 0; row < labels.size(); ++row) {
    auto* label = new QLabel(labels[row], group);
    auto* list = new QComboBox(group);
    label->setBuddy(list);
    grid->addWidget(label, static_cast<int>(row), 0);
    grid->addWidget(list, static_cast<int>(row), 1);
    // The label order must match TComSetting's ordinals, since the row number is cast straight to
    // the setting.
    const auto setting = static_cast<TComSetting>(row);
    connect(list, &QComboBox::activated, this,
            [this, setting](int index) { form_.SettingListClick(setting, index); });
    // SettingLists is indexed by the same ordinal in SetSettingItems and SelectSetting.
    SettingLists[row] = list;
  }

  OkButton = new QPushButton("OK", this);
  OkButton->setDefault(true);
  CancelButton = new QPushButton("Cancel", this);
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

  auto* portRow = new QHBoxLayout;
  portRow->addWidget(portLabel);
  portRow->addWidget(PortList, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(portRow);
  layout->addWidget(group);
  // The stretch keeps the buttons at the bottom when the dialog grows taller.
  layout->addStretch();
  layout->addLayout(buttons);
  setMinimumWidth(260);

  // Called last, after every list is built, so the form's fill calls find the lists in place.
  form_.FillLists();
}

void ComSetupFormWindow::SetPortItems(const std::vector<std::string>& names) {
  Fill(PortList, names);
}

void ComSetupFormWindow::SetSettingItems(TComSetting setting,
                                         const std::vector<std::string>& texts) {
  // The setting's ordinal indexes SettingLists with no check, so it must be one of the five.
  Fill(SettingLists[static_cast<std::size_t>(setting)], texts);
}

void ComSetupFormWindow::SelectPort(int index) {
  PortList->setCurrentIndex(index);
}

void ComSetupFormWindow::SelectSetting(TComSetting setting, int index) {
  SettingLists[static_cast<std::size_t>(setting)]->setCurrentIndex(index);
}

bool ComSetupFormWindow::ShowModal() {
  // True only for OK; Cancel or closing the dialog gives false.
  return exec() == QDialog::Accepted;
}

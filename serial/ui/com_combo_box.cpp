#include "serial/ui/com_combo_box.h"

#include <exception>

#include "platform/ui/qt_text.h"
#include "serial/com_hooks.h"

TComComboBox::TComComboBox(QWidget* parent)
    : QComboBox(parent),
      select_(std::make_unique<TComSelect>(static_cast<ComSelectItems&>(*this))) {
  setEditable(false);
  // Only a choice of the user counts: currentIndexChanged also follows the selections the
  // control makes itself while binding, which must not reach the port.
  connect(this, &QComboBox::activated, this, &TComComboBox::OnActivated);
}

TComComboBox::~TComComboBox() = default;

void TComComboBox::OnActivated() {
  try {
    select_->UserSelected();
  } catch (const std::exception& error) {
    ComPortHooks::ShowError(error);
    return;
  }
  emit changed();
}

void TComComboBox::SetItems(const std::vector<std::string>& texts) {
  clear();
  for (const std::string& text : texts)
    addItem(QtText::ToQString(text));
  setCurrentIndex(-1);
}

std::string TComComboBox::Item(int index) const {
  return QtText::FromQString(itemText(index));
}

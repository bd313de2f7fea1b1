#pragma once

#include <QComboBox>
#include <memory>
#include <string>
#include <vector>

#include "serial/com_select.h"

class TCustomComPort;

// A drop-down list (no typing) bound to one setting of a serial port: it lists the setting's
// values, shows the port's current one and keeps the user's choice for ApplySettings. It owns
// its TComSelect, which fills and reads this control's items. Main thread.
class TComComboBox : public QComboBox, private ComSelectItems {
  Q_OBJECT

 public:
  explicit TComComboBox(QWidget* parent = nullptr);
  ~TComComboBox() override;

  TCustomComPort* ComPort() const { return select_->ComPort(); }
  void SetComPort(TCustomComPort* value) { select_->SetComPort(value); }
  // cpNone by default: no items.
  TComProperty ComProperty() const { return select_->ComProperty(); }
  void SetComProperty(TComProperty value) { select_->SetComProperty(value); }
  // False by default; when set, each choice of the user goes to the port at once.
  bool AutoApply() const { return select_->AutoApply(); }
  void SetAutoApply(bool value) { select_->SetAutoApply(value); }
  // The selected item's text (CP1252), empty when none; writing selects an item by its text.
  std::string Text() const { return select_->Text(); }
  void SetText(const std::string& text) { select_->SetText(text); }

  void ApplySettings() { select_->ApplySettings(); }
  void UpdateSettings() { select_->UpdateSettings(); }
  TComSelect& Select() { return *select_; }

 signals:
  // The user chose an item, after it became the pending value (and, with AutoApply, reached the
  // port). Not emitted when the choice could not be written.
  void changed();

 private:
  void OnActivated();

  // ComSelectItems
  void SetItems(const std::vector<std::string>& texts) override;
  int Count() const override { return count(); }
  std::string Item(int index) const override;
  int ItemIndex() const override { return currentIndex(); }
  void SetItemIndex(int index) override { setCurrentIndex(index); }

  std::unique_ptr<TComSelect> select_;
};

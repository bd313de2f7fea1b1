#pragma once

#include <QWidget>

#include "link/net_monitor.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTextEdit;
class TNetForm;

// The communication window "ComDDE": the monitor of all traffic under "All communication",
// requests in red, and the controls to use the port by hand (send a raw line, open or close the
// port, its setup dialog, store and load its settings, clear and copy the monitor). It shows the
// engine it is given, listens to its monitor and forwards its controls to it; the engine outlives
// it. Main thread only.
class NetFormWindow : public QWidget, private INetMonitorListener {
  Q_OBJECT

 public:
  explicit NetFormWindow(TNetForm& form, QWidget* parent = nullptr);
  ~NetFormWindow() override;

  TNetForm& Form() { return form_; }

 private:
  // INetMonitorListener
  void LineAdded(const TMonitorLine& line) override;
  void Cleared() override;

  void AppendLine(const TMonitorLine& line);
  void SendButtonClick();
  void CopyClick();

  TNetForm& form_;
  QTextEdit* MonitorText;
  QLineEdit* DataEdit;
  QPushButton* SendButton;
  QCheckBox* NewLineCheckBox;
  QPushButton* OpenButton;
  QPushButton* SettingsButton;
  QPushButton* StoreButton;
  QPushButton* LoadButton;
  QPushButton* ClearMemoButton;
  QPushButton* CopyButton;
};

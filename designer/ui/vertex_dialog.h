#pragma once

#include <QDialog>

#include "designer/vertex_dlg.h"

class QLineEdit;
class QListWidget;
class QPushButton;

// The "Vertex editor" dialog on the screen: the list of points (PointList), XEdit ("X axis") and
// YEdit ("Y axis"), "&Add", "&Delete", "&Save" and "&Cancel" (also Escape and the close box). It
// holds the dialog's logic (TVertexDlg), shows what it sets and hands it the user's clicks, keys
// and edits. Made once by the designer's window, which is its parent; main thread only.
class VertexDialog final : public QDialog, private TVertexDlg::IView {
  Q_OBJECT

 public:
  explicit VertexDialog(QWidget* parent = nullptr);

  TVertexDlg& Logic() { return logic_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // TVertexDlg::IView
  bool ShowModal() override;
  void StateChanged() override;

  TVertexDlg logic_;
  QListWidget* listBox_;
  QLineEdit* xEdit_;
  QLineEdit* yEdit_;
  QPushButton* addButton_;
  QPushButton* deleteButton_;
  QPushButton* okButton_;
  std::vector<std::string> listed_;  // the rows the list shows now
};

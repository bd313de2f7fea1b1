/*
 * Builds the rectifier files dialog from two captioned columns, a memo and a drag-aware list,
 * above OK, Cancel and Help buttons. OK and Cancel only close the dialog. Help opens the
 * application help file at HelpContext.
 */
#include "link/ui/rect_files_dlg_window.h"

#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/help.h"

namespace {

// Every drag over the list is accepted; a drop changes nothing, and an entry
// dragged away is only copied, so the fixed entries stay as they are.
class AcceptingList final : public QListWidget {
 public:
  using QListWidget::QListWidget;

 protected:
  // Accepting enter and move events shows the drop cursor over the list. The ignored drop then
  // leaves the list unchanged.
  void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }
  void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
  void dropEvent(QDropEvent* event) override { event->ignore(); }
  // Whatever actions the view allows, a drag offers only copy, so a drop elsewhere never removes
  // the entry from the list.
  void startDrag(Qt::DropActions) override { QListWidget::startDrag(Qt::CopyAction); }
};

}  // namespace

RectFilesDlgWindow::RectFilesDlgWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("RectFilesDlg");
  setWindowTitle(tr("Rectifier files"));

  auto* ram = new QLabel(tr("RAM drive"), this);
  auto* flash = new QLabel(tr("Flash drive"), this);
  ramFiles_ = new QPlainTextEdit(this);
  ramFiles_->setObjectName("RamFilesMemo");
  flashFiles_ = new AcceptingList(this);
  flashFiles_->setObjectName("FlashFilesList");
  flashFiles_->addItems({"File 1", "File 2", "File 3"});
  // Dragging and dropping are switched on so the overrides in AcceptingList get the events; those
  // overrides decide the outcome.
  flashFiles_->setDragEnabled(true);
  flashFiles_->setAcceptDrops(true);
  flashFiles_->setDragDropMode(QAbstractItemView::DragDrop);

  auto* grid = new QGridLayout;
  grid->addWidget(ram, 0, 0);
  grid->addWidget(flash, 0, 1);
  grid->addWidget(ramFiles_, 1, 0);
  grid->addWidget(flashFiles_, 1, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  QPushButton* help = buttons->addButton(tr("&Help"), QDialogButtonBox::HelpRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this,
          [] { Help::Request(Help::ApplicationHelpFile(), Help::Context, HelpContext); });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
}

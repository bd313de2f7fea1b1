/*
 * Builds a modal dialog with four buttons for the Voc update. Each button records its TVocChoice
 * in choice_ and closes the dialog, accepting for every choice except Cancel. Show fills the two
 * variable captions and the online button's enabled state from the TVocDlg, resets choice_ to
 * Cancel and runs the dialog. Closing it without pressing a button therefore yields Cancel.
 */
#include "recipe/ui/voc_dlg_window.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/qt_text.h"
#include "recipe/ui/form_look.h"

VocDlgWindow::VocDlgWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("VocDlg");
  setWindowTitle(QStringLiteral("Update Voc"));
  // Without WindowCloseButtonHint the title bar offers no close button. Escape still rejects,
  // which leaves choice_ at Cancel.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFont(FormLook::SmallFont());

  auto* layout = new QVBoxLayout(this);
  QStringList lines;
  for (const char* line : TVocDlg::TextLines)
    lines << QtText::ToQString(line);
  textLabel_ = new QLabel(lines.join('\n'), this);
  textLabel_->setObjectName("TextLabel");
  layout->addWidget(textLabel_);

  auto addButton = [&](const char* name, const QString& caption, TVocChoice choice) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    // Auto-default is off so that Enter goes only to the button made default below.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, choice] {
      choice_ = choice;
      if (choice == TVocChoice::Cancel)
        reject();
      else
        accept();
    });
    layout->addWidget(button);
    return button;
  };
  // These two captions start empty because Show sets them on each call.
  addOnlineVocButton_ = addButton("AddOnlineVocButton", QString(), TVocChoice::AddOnlineVoc);
  addExpVocButton_ = addButton("AddExpVocButton", QString(), TVocChoice::AddExpVoc);
  dontAddAnythingButton_ = addButton("DontAddAnythingButton", QStringLiteral("Set Voc = 0"),
                                     TVocChoice::DontAddAnything);
  cancelButton_ = addButton("CancelButton", QStringLiteral("Cancel download"), TVocChoice::Cancel);
  addExpVocButton_->setDefault(true);
}

TVocChoice VocDlgWindow::Show(const TVocDlg& dialog) {
  addOnlineVocButton_->setText(QtText::ToQString(dialog.AddOnlineVocCaption()));
  // A failed reading is no value to take: 0 mV would be a real potential.
  addOnlineVocButton_->setEnabled(dialog.ActualVocRead);
  addExpVocButton_->setText(QtText::ToQString(dialog.AddExpVocCaption()));
  choice_ = TVocChoice::Cancel;
  // The captions can change length between calls, so the window is resized to fit them before it
  // is shown.
  adjustSize();
  exec();
  return choice_;
}

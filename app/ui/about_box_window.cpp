/*
 * Builds the About dialog from a TAboutBox. It stacks the picture, the product, version and note
 * labels and an OK button in one column, sizes itself to fit and centres on the primary screen.
 * The picture's file is read whole and decoded as JPEG. If decoding fails, the label stays empty
 * and hasPicture_ is not set.
 */
#include "app/ui/about_box_window.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <fstream>
#include <sstream>

#include "platform/jpeg_image.h"
#include "platform/program_folder.h"
#include "platform/ui/qt_text.h"

AboutBoxWindow::AboutBoxWindow(QWidget* parent)
    : AboutBoxWindow(ProgramFolder::ShippedFile("about.jpg"), parent) {}

AboutBoxWindow::AboutBoxWindow(const std::filesystem::path& picture, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("AboutBox");
  box_.FormCreate();
  setWindowTitle(QtText::ToQString(box_.Caption));
  auto* layout = new QVBoxLayout(this);

  auto* image = new QLabel(this);
  image->setObjectName("Picture");
  image->setToolTip(QtText::ToQString(box_.ImageHint));
  image->setFixedSize(240, 120);
  image->setScaledContents(true);
  std::ifstream in(picture, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  if (const auto decoded = JpegImage::Decode(bytes.str())) {
    // The QImage only views the decoded bytes (three per pixel, so each row is Width * 3 bytes).
    // That is why it is copied before the pixmap is made, since decoded ends with this if.
    const QImage view(decoded->Rgb.data(), decoded->Width, decoded->Height, decoded->Width * 3,
                      QImage::Format_RGB888);
    image->setPixmap(QPixmap::fromImage(view.copy()));
    hasPicture_ = true;
  }
  layout->addWidget(image, 0, Qt::AlignHCenter);

  auto label = [this, layout](const char* name, const std::string& text) {
    auto* l = new QLabel(QtText::ToQString(text), this);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignHCenter);
    layout->addWidget(l);
    return l;
  };
  QFont big = label("ProductLabel", box_.ProductLabel)->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  // The enlarged bold font is set on the label found again by its object name: six points above
  // the font it started with.
  findChild<QLabel*>("ProductLabel")->setFont(big);
  label("VersionLabel", box_.VersionLabel);
  label("ModifiedNoteLabel", box_.ModifiedNoteLabel);

  auto* ok = new QPushButton(tr("OK"), this);
  ok->setObjectName("OKButton");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  ok->setFocus();

  adjustSize();
  // With no primary screen, the dialog keeps its default position.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - rect().center());
}

/*
 * Carries a print job onto Qt's QPrinter through one QPainter that lives as long as the target. A
 * job runs AskOutput, then BeginDoc, which opens the painter and, for a PDF, the temporary file;
 * then drawing and NewPage calls; then EndDoc, which closes the painter and renames the temporary
 * file over the named one. Abort, also reached from the destructor while the painter is active,
 * drops the job and its temporary file.
 */
#include "app/printing/qt_print_target.h"

#include <QFontMetrics>
#include <QImage>
#include <QPageLayout>
#include <QPen>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "platform/prompter.h"
#include "platform/ui/qt_text.h"
#include "recipe/ui/mdi_child_window.h"

namespace {

QColor Colour(TCanvasColour colour) {
  return QColor::fromRgb(static_cast<QRgb>(colour));
}

}  // namespace

// A fresh high-resolution printer takes only the given printer's name and page layout from it.
QtPrintTarget::QtPrintTarget(const QPrinter& printer)
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  printer_->setPrinterName(printer.printerName());
  printer_->setPageLayout(printer.pageLayout());
  Prepare();
}

QtPrintTarget::QtPrintTarget(const std::filesystem::path& pdfFile)
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  pdf_ = true;
  printer_->setOutputFormat(QPrinter::PdfFormat);
  pdfFile_ = pdfFile;
  Prepare();
}

bool QtPrintTarget::AskOutput() {
  // A printer, or a PDF already named, needs nothing more; only an unnamed PDF asks for a file,
  // and a cancelled dialog returns false.
  if (!pdf_ || !pdfFile_.empty())
    return true;
  SaveFileRequest request;
  request.title = "Print to PDF file";
  request.fileName = "Kestrum.pdf";
  request.defaultExt = ".pdf";
  request.filter = "PDF file|*.pdf";
  const std::optional<std::filesystem::path> file = Prompter::Current().SaveFileName(request);
  if (!file)
    return false;
  pdfFile_ = *file;
  return true;
}

QtPrintTarget::~QtPrintTarget() {
  // An active painter means BeginDoc ran without EndDoc or Abort, so the unfinished job is dropped
  // here.
  if (painter_.isActive())
    Abort();
}

void QtPrintTarget::Prepare() {
  // The page is the printable area: positions are taken from its top left corner.
  printer_->setFullPage(false);
  font_ = QFont("DejaVu Sans", 10);
}

std::int32_t QtPrintTarget::ResolutionX() const {
  return printer_->pageLayout().paintRectPixels(printer_->resolution()).width();
}
std::int32_t QtPrintTarget::ResolutionY() const {
  return printer_->pageLayout().paintRectPixels(printer_->resolution()).height();
}
double QtPrintTarget::SizeMmX() const {
  return printer_->pageLayout().paintRect(QPageLayout::Millimeter).width();
}
double QtPrintTarget::SizeMmY() const {
  return printer_->pageLayout().paintRect(QPageLayout::Millimeter).height();
}

std::int32_t QtPrintTarget::TextWidth(const std::string& text) const {
  return QFontMetrics(font_, printer_.get()).horizontalAdvance(QtText::ToQString(text));
}
std::int32_t QtPrintTarget::TextHeight(const std::string& text) const {
  (void)text;
  // Every line is as tall as the font's line height whatever the text, so text blocks advance by a
  // fixed step.
  return QFontMetrics(font_, printer_.get()).height();
}

void QtPrintTarget::BeginDoc() {
  if (!pdfFile_.empty()) {
    // The PDF goes to a temporary file made for it beside the one named, which Qt is given by
    // a name that reaches that very file.
    temporary_ = TemporaryFile::ForNewFile(pdfFile_);
    if (!temporary_)
      throw std::runtime_error("Cannot save " + pdfFile_.string());
    printer_->setOutputFileName(QString::fromStdString(temporary_->OpenName().string()));
  }
  if (!painter_.begin(printer_.get()))
    throw std::runtime_error("The printer cannot start the document");
  painter_.setFont(font_);
}

void QtPrintTarget::NewPage() {
  if (!printer_->newPage())
    throw std::runtime_error("The printer cannot start a new page");
}

void QtPrintTarget::DrawPicture(std::int32_t x, std::int32_t y, const TPrintPicture& picture) {
  painter_.save();
  painter_.translate(x, y);
  // From here on, coordinates start at (x, y) and are clipped to the picture; restore undoes this
  // and any scale DrawFrames adds.
  painter_.setClipRect(0, 0, picture.Width, picture.Height);
  MDIChildWindow* window =
      picture.Window != nullptr ? MDIChildWindow::WindowOf(*picture.Window) : nullptr;
  if (window == nullptr) {
    DrawFrames(picture);
  } else {
    // The window draws its chain into a picture of its own size, finer than the screen as the
    // scale allows (three times at most: a picture of a full-screen window stays some 30 MB).
    const double fine = std::clamp(std::max(picture.ScaleX, picture.ScaleY), 1.0, 3.0);
    // The image covers the window's own area: a 2000 x 1500 picture at scales 2.5 and 2 covers 800
    // x 750 window pixels; fine is 2.5, so the image is 2000 x 1875 pixels, while the window still
    // draws in 800 x 750 through the device pixel ratio.
    const QSize size(std::max(1, static_cast<int>(std::lround(picture.Width / picture.ScaleX))),
                     std::max(1, static_cast<int>(std::lround(picture.Height / picture.ScaleY))));
    QImage image(size * fine, QImage::Format_RGB32);
    image.setDevicePixelRatio(fine);
    image.fill(Qt::white);
    {
      QPainter drawing(&image);
      window->RenderChain(drawing);
    }
    painter_.drawImage(QRect(0, 0, picture.Width, picture.Height), image);
  }
  painter_.restore();
}

void QtPrintTarget::DrawFrames(const TPrintPicture& picture) {
  painter_.scale(picture.ScaleX, picture.ScaleY);
  // The picture's font: the window's point size as screen pixels.
  QFont font("DejaVu Sans");
  font.setPixelSize(
      std::max(1, static_cast<int>(std::lround(picture.FontSize / picture.ScaleY * 4 / 3))));
  painter_.setFont(font);
  const QFontMetrics metrics(font, printer_.get());
  for (const TPrintFrame& frame : picture.Frames) {
    const int strip = std::min(frame.Height, metrics.height() + 4);
    painter_.setPen(QPen(Qt::black, 1));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(frame.Left, frame.Top, frame.Width, frame.Height);
    painter_.fillRect(frame.Left, frame.Top, frame.Width, strip, QColor(0xC0, 0xC0, 0xC0));
    painter_.drawText(QRect(frame.Left + 2, frame.Top, frame.Width - 4, strip),
                      Qt::AlignVCenter | Qt::AlignLeft, QtText::ToQString(frame.Title));
  }
  for (const TChainPrimitive& step : picture.Loops) {
    if (step.Kind == TChainPrimitive::TKind::Polyline) {
      painter_.setPen(QPen(Colour(step.Colour), std::max(1, step.PenWidth)));
      QPolygon line;
      for (const TCanvasPoint& point : step.Points)
        line << QPoint(point.X, point.Y);
      painter_.drawPolyline(line);
    } else if (!step.Points.empty()) {
      painter_.setPen(Colour(step.Colour));
      painter_.drawText(step.Points[0].X, step.Points[0].Y + metrics.ascent(),
                        QtText::ToQString(step.Text));
    }
  }
}

void QtPrintTarget::TextOut(std::int32_t x, std::int32_t y, const std::string& text) {
  // Qt draws text from its baseline, so adding the ascent makes y the text's top.
  painter_.drawText(x, y + QFontMetrics(font_, printer_.get()).ascent(), QtText::ToQString(text));
}

void QtPrintTarget::SetBold(bool bold) {
  font_.setBold(bold);
  // With no job running the font is only stored, and BeginDoc applies it.
  if (painter_.isActive())
    painter_.setFont(font_);
}

void QtPrintTarget::EndDoc() {
  // The painter ends first so the temporary file is complete before it replaces the named one; a
  // printer job has no temporary file and stops here.
  if (!painter_.end())
    throw std::runtime_error("The printer cannot finish the document");
  if (!temporary_)
    return;
  const int failure = temporary_->RenameOver(pdfFile_);
  temporary_.reset();
  if (failure != 0)
    throw std::runtime_error("Cannot save " + pdfFile_.string());
}

void QtPrintTarget::Abort() {
  // The printer's own abort runs only for a begun job; the temporary file is dropped in every
  // case.
  if (painter_.isActive()) {
    printer_->abort();
    painter_.end();
  }
  temporary_.reset();
}

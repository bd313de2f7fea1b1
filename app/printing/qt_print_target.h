#pragma once

#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/print_target.h"
#include "platform/temporary_file.h"

// A print job on a printer, or into a PDF file when the printer is a PDF printer: Qt's printer
// at high resolution, the page being the printable area. A PDF goes to a temporary file made
// beside the one named when the job starts (TemporaryFile: no name anyone could plant a link at)
// and replaces it only when the job ends well; a job that fails or is abandoned, also when the
// program ends meanwhile, leaves nothing of itself and an earlier file whole. The picture of a
// recipe window on the screen is the window's own drawing of its chain, at up to three times the
// screen's resolution, scaled to the picture's size. Main thread only.
class QtPrintTarget final : public IPrintTarget {
 public:
  // Prints on the printer set up as printer (copied).
  explicit QtPrintTarget(const QPrinter& printer);
  // Prints into the PDF file; an empty name is asked for by AskOutput.
  explicit QtPrintTarget(const std::filesystem::path& pdfFile);
  ~QtPrintTarget() override;

  std::int32_t ResolutionX() const override;
  std::int32_t ResolutionY() const override;
  double SizeMmX() const override;
  double SizeMmY() const override;
  std::int32_t PageWidth() const override { return ResolutionX(); }
  std::int32_t PageHeight() const override { return ResolutionY(); }
  std::int32_t TextWidth(const std::string& text) const override;
  std::int32_t TextHeight(const std::string& text) const override;
  bool AskOutput() override;
  void BeginDoc() override;
  void NewPage() override;
  void DrawPicture(std::int32_t x, std::int32_t y, const TPrintPicture& picture) override;
  void TextOut(std::int32_t x, std::int32_t y, const std::string& text) override;
  void SetBold(bool bold) override;
  void EndDoc() override;
  void Abort() override;

 private:
  void Prepare();
  // The picture's element frames and loops as the logic gave them (a window not on the screen).
  void DrawFrames(const TPrintPicture& picture);

  std::unique_ptr<QPrinter> printer_;
  QPainter painter_;
  QFont font_;
  std::filesystem::path pdfFile_;  // empty for a printer
  bool pdf_ = false;               // a PDF file, not a printer
  // The PDF's file while a job runs; removed when the job fails or the target goes unfinished.
  std::optional<TemporaryFile> temporary_;
};

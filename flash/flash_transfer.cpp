// The block transfer of the loaded image into the flash loader, and the Update button around it.
#include <string>

#include "flash/flash_blocks.h"
#include "flash/flash_form.h"
#include "link/exchange.h"
#include "link/firmware_gates.h"
#include "link/net_form.h"
#include "link/rectifier.h"
#include "platform/clock.h"
#include "platform/program_end.h"
#include "platform/prompter.h"

namespace {

using FirmwareGates::LoaderBlockFormat;

// The loader writes a block into its flash before it answers.
constexpr std::uint16_t BlockReplyMs = 8000;
// The oldest loaders answer nothing; each block is given this long.
constexpr std::int64_t RawBlockMs = 500;

// A block the loader did not take: true to go on with the next reply line or block. The two
// hexadecimal formats word their question differently.
bool ContinueAfterFailedBlock(LoaderBlockFormat format) {
  // The program is to end once the transfer is done: nobody is asked, the transfer goes on.
  if (ProgramEnd::Requested())
    return true;
  MessageRequest box;
  box.caption = "Flash Error";
  box.text = format == LoaderBlockFormat::CheckedHexLine ? "Flash Error\r Continue?"
                                                         : "Flash Error\rContinue?";
  box.icon = MessageIcon::Error;
  box.buttons = mbOk | mbCancel;
  return Prompter::Current().Message(box) == mbOk;
}

// Sends one block in the loader's format: one checked line, the digit pairs one by one, or the
// bytes one by one. Each piece sent by itself is a send of its own.
void SendBlock(TExchange& exchange, LoaderBlockFormat format, const FlashMain::TFlashImage& image,
               int block) {
  switch (format) {
    case LoaderBlockFormat::CheckedHexLine:
      exchange.Send(FlashBlocks::HexDigits(image, block) +
                    FlashMain::WordToHex(FlashBlocks::Checksum(image, block), false));
      return;
    case LoaderBlockFormat::HexDigits:
      exchange.SendPiece(exchange.Prefix());
      for (int i = 0; i < FlashBlocks::BlockSize; ++i)
        exchange.SendPiece(FlashMain::WordToHex(image[static_cast<std::size_t>(block + i)], false));
      exchange.SendPiece(Cr);
      return;
    case LoaderBlockFormat::RawBytes:
      exchange.SendPiece(exchange.Prefix());
      for (int i = 0; i < FlashBlocks::BlockSize; ++i)
        exchange.SendPiece(
            std::string(1, static_cast<char>(image[static_cast<std::size_t>(block + i)])));
      return;
  }
}

}  // namespace

bool TFlashForm::LineGone() {
  // A line the engine knows dead is told once; a port that failed has been told by the engine.
  if (net_.LineDead(Rectifier->PCPort))
    Rectifier->LineGone(net_);
  return false;
}

bool TFlashForm::SectorHasData(int block) const {
  return FlashBlocks::SectorHasData(FlashImage, block);
}

void TFlashForm::UpdateButtonClick() {
  Shown.ExitButtonEnabled = false;
  Shown.FileMenuEnabled = false;
  Shown.HelpMenuEnabled = false;
  bool finished = false;
  {
    // No Exit, Escape or close while the loader is being written, whatever ends the transfer.
    Transferring = true;
    struct Done {
      bool& flag;
      ~Done() { flag = false; }
    } done{Transferring};
    finished = Transfer();
  }
  Shown.UpdateButtonEnabled = false;
  Shown.ExitButtonEnabled = true;
  Shown.FileMenuEnabled = true;
  Shown.HelpMenuEnabled = true;
  Shown.FinishedLabelVisible = true;
  Shown.FinishedLabelCaption = finished ? "Finished" : "Not finished";
}

bool TFlashForm::Transfer() {
  // A transfer under way is finished before the program ends: a half-written chip stays in its
  // loader.
  const ProgramEnd::TFinishFirst finish;
  const LoaderBlockFormat format = FirmwareGates::BlockFormat(LoaderVersion);
  Shown.UpdateButtonEnabled = false;
  Shown.ProgressGaugeVisible = true;
  view_.Repaint();

  const FlashBlocks::TBlockRange range = FlashBlocks::Range(CodeAreaStart, CodeAreaEnd);
  Shown.StatusLabel = FlashBlocks::SectorsText(range);
  view_.Repaint();

  TExchange exchange(net_, "Transfer", *Rectifier);
  if (!exchange)
    return false;
  bool allTaken = true;
  // At least the first block is handled; the counter is an int, so FF80 is the last one.
  for (int block = range.First; block <= range.Last;) {
    if (SectorHasData(block)) {
      exchange.Send("LoadSectorHex");
      exchange.Send(std::to_string(block));
      SendBlock(exchange, format, FlashImage, block);
      // The line is gone: no block reaches the loader any more, and the raw form would otherwise
      // end as if every block had been written.
      if (exchange.LineLost())
        return LineGone();
      if (format == LoaderBlockFormat::RawBytes) {
        Clock::Current().SleepMs(RawBlockMs);
      } else if (const TExchangeOutcome outcome = exchange.WaitForLines(1, BlockReplyMs);
                 outcome == TExchangeOutcome::LineLost) {
        // The line died while the loader had the block: nothing more can be sent.
        return LineGone();
      } else if (outcome != TExchangeOutcome::Answered) {
        // No answer in time: the block may not be in the flash.
        allTaken = false;
        if (!ContinueAfterFailedBlock(format))
          return false;
      } else {
        while (const std::optional<std::string> reply = exchange.PopReply()) {
          if (*reply == "Ok")
            continue;
          allTaken = false;
          if (!ContinueAfterFailedBlock(format))
            return false;
        }
      }
    }
    block += FlashBlocks::BlockSize;
    Shown.ProgressGaugePosition = FlashBlocks::GaugeProgress(range, block);
    view_.Repaint();
  }
  exchange.Send("IncFlashCount");
  Prompter::Current().Beep();
  return allTaken;
}

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "recipe/link_owner.h"
#include "recipe/link_view.h"
#include "recipe/waveform.h"

class LineWriter;
class TBinaryRecordReader;

// The colour of an element's title strip.
enum class TTitleColour : std::uint8_t { InactiveCaption, Blue, Red };

enum class TMouseButton : std::uint8_t { Left, Right, Middle };

// A recipe element: one link of a recipe's chain, shown as a small frame with a numbered title
// strip in the recipe's window. The recipe owns its elements; an element is freed only through
// DeleteLink (or a TLinkPtr, which calls it). An element owns whatever its type adds. The texts and
// colours it decides are public fields its frame (ILinkView) shows. Element types derive from it,
// plug-in types too, and register a factory in LinkTypeList. Main thread only.
class TStdLink {
 public:
  // Frame size in pixels.
  static constexpr std::int32_t FrameWidth = 130;
  static constexpr std::int32_t FrameHeight = 150;
  static constexpr std::size_t MaxTextLength = 255;

  explicit TStdLink(ILinkOwner* owner);
  virtual ~TStdLink();
  TStdLink(const TStdLink&) = delete;
  TStdLink& operator=(const TStdLink&) = delete;

  // The operations every element answers, in their fixed order.

  // Frees the element; it must not be used afterwards.
  virtual void DeleteLink();
  // A new element of the same type owned by owner; the caller frees it through DeleteLink.
  virtual TStdLink* NewLink(ILinkOwner* owner);
  // Opens the element's editor. The base takes the window off-line and clears its remaining
  // chain time; every type calls it first.
  virtual void Edit();
  virtual void UpdateHint();
  // Copies the common data: Art, Description, Creator, BitmapFileName, HasDuration, Duration and
  // Charge. Types copy their own data when source is of their type.
  virtual void CopyFrom(const TStdLink& source);
  virtual void PaintPreview(ILinkCanvas& canvas);
  // What the element does when the running recipe reaches it.
  virtual void RunSelectedAction();
  // The reply lines of the poll's "Info" while this element runs; the element takes its own.
  virtual void UpdateStatus(std::vector<std::string>& lines);
  // The lines the download gauge reckons for this element.
  virtual std::int32_t DownloadLineCount() const;
  // The lines sent after "LoadLink" for this element.
  virtual void AddDownloadLines(std::vector<std::string>& lines) const;
  virtual void SetSelected(bool value);
  // Brings Duration and Charge up to date.
  virtual void Recalculate();
  // The element's own lines of its [Link] block in a recipe file.
  virtual bool SaveToText(LineWriter& file) const;
  // The element's own record in a previous binary recipe file; throws EFileRead when short.
  virtual bool LoadFromBinary(TBinaryRecordReader& file);
  // One line of the element's [Link] block; lines that are not the element's are ignored.
  virtual bool LoadTextLine(std::string_view line);
  virtual void SetDescription(std::string_view text);

  // The number shown in the title strip.
  void SetNumber(std::int32_t number);
  // Colours the title strip by selection and the window's run state.
  void UpdateTopPanel();
  // A mouse press on the title strip: tells the window the click kind and this element.
  void TopPanelMouseDown(TMouseButton button, bool ctrl, bool doubleClick);
  // Where the frame stands in the recipe window's chain area, and whether it is shown; the
  // window decides both.
  void SetBounds(std::int32_t left, std::int32_t top);
  void SetVisible(bool visible);

  ILinkOwner* Owner() const { return owner_; }
  // A held element moves between recipes: the recipe that hands it out leaves it without an
  // owner, the one that takes it in becomes its owner.
  void SetOwner(ILinkOwner* owner) { owner_ = owner; }
  // The frame showing the element (not owned); nullptr for none.
  ILinkView* View() const { return view_; }
  void SetView(ILinkView* view) { view_ = view; }

  // Shown by the frame.
  TTitleColour TopPanelColour = TTitleColour::InactiveCaption;
  std::string TopLabel;
  std::string Hint;
  std::int32_t Width = FrameWidth;
  std::int32_t Height = FrameHeight;
  std::int32_t Left = 0;  // in the chain area's visible part, scrolling taken off
  std::int32_t Top = 0;
  bool Visible = true;

  bool Selected = false;
  std::int32_t Number = 0;
  std::string Description;
  std::string Art = "StdLink";  // the element's type name in LinkTypeList
  std::string Creator;
  std::string BitmapFileName;
  TStdLink* Prev = nullptr;
  TStdLink* Next = nullptr;
  TStdLink* LoopTarget = nullptr;  // on a loop end: the element where the loop starts
  bool HasDuration = false;
  std::int64_t Duration = 0;  // microseconds
  TChargeData Charge;
  std::int32_t LoopCount = 0;  // the loop ending here runs LoopCount + 1 times
  // Working fields of the recipe window's loop walks and totals.
  std::int32_t LoopCounter = 0;
  std::uint16_t LoopLevel = 0;
  TStdLink* NextLoopEnd = nullptr;
  std::int64_t LoopDuration = 0;
  TChargeData LoopCharge;

 protected:
  // Tells the frame to show the element again.
  void Changed();

 private:
  ILinkOwner* owner_;
  ILinkView* view_ = nullptr;
};

// Frees an element through its DeleteLink.
struct TLinkDeleter {
  void operator()(TStdLink* link) const { link->DeleteLink(); }
};
using TLinkPtr = std::unique_ptr<TStdLink, TLinkDeleter>;

namespace StdLink {

// The click kind of a title-strip press: 1 with Ctrl, else 2 for the right button, else 3 for a
// double click, else 0.
int ClickKind(TMouseButton button, bool ctrl, bool doubleClick);

// A new element of the registered type name for owner, its Art set to name as written. An
// unregistered name gives nullptr and shows nothing; a factory that makes nothing shows "Not this
// class" and gives nullptr, as does one that fails.
TLinkPtr CreateLink(std::string_view name, ILinkOwner* owner);

}  // namespace StdLink

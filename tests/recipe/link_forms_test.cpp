/*
 * Tests the frames that show recipe chain elements: LinkForms::CreateForm picks a frame class for
 * each element type and ties it to the element as its view, so the element's setters update the
 * frame. The fixture registers the built-in frame types, gives the recording owner a tree and
 * supplies the parent widget for the frames. The tests cover sizes and labels, the title strip's
 * colours and their contrast, presses reported to the owner with their kind, a frame's lifetime
 * when its element is freed, the waveform preview and remaining-time repaints, drops of tree items
 * on the device frame, and output boxes that no input can tick.
 */
#include "recipe/ui/link_forms.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <vector>

#include "link/objects_tree.h"
#include "link/tree_drag.h"
#include "platform/ui/qt_text.h"
#include "recipe/device.h"
#include "recipe/device_links.h"
#include "recipe/out_link.h"
#include "recipe/ui/chain_scroll_box.h"
#include "recipe/ui/device_link_form.h"
#include "recipe/ui/form_look.h"
#include "recipe/ui/output_link_form.h"
#include "recipe/ui/std_link_form.h"
#include "recipe/ui/waveform_link_form.h"
#include "recipe/wf_link.h"
#include "tests/recipe/link_owner_fake.h"
#include "tests/support/type_of.h"

namespace {

// Reads the title strip's colour through the frame's accessor; the colour tests share it.
QColor StripColour(const TStdLinkForm& form) {
  return form.TopPanelColour();
}

class LinkForm : public testing::Test {
 protected:
  LinkForm() {
    // Registering comes first, so CreateForm knows the frame for each element type.
    LinkForms::RegisterBuiltIn();
    owner.tree = &tree;
  }

  DefaultOptions options;
  TObjectsTree tree;
  RecordingOwner owner;
  QWidget area;  // the recipe window's chain area
};

TEST_F(LinkForm, EachTypeGetsItsFrameAndOthersTheBaseFrame) {
  TLinkPtr plain(new TStdLink(&owner));
  TWaveformLink waveform(&owner);
  TDeviceLink device(&owner);
  TOutputLink output(&owner);
  // TypeOf gives the dynamic type, so each frame is matched exactly, not just by a base class.
  EXPECT_EQ(TypeOf(*LinkForms::CreateForm(*plain, &area)), typeid(TStdLinkForm));
  EXPECT_EQ(TypeOf(*LinkForms::CreateForm(waveform, &area)), typeid(TWaveformLinkForm));
  EXPECT_EQ(TypeOf(*LinkForms::CreateForm(device, &area)), typeid(TDeviceLinkForm));
  EXPECT_EQ(TypeOf(*LinkForms::CreateForm(output, &area)), typeid(TOutputLinkForm));
  // Creating the frame sets it as the element's view; the frame found among area's children is
  // that view.
  EXPECT_EQ(plain->View(), static_cast<ILinkView*>(
                               static_cast<TStdLinkForm*>(area.findChildren<TStdLinkForm*>()[0])));
}

TEST_F(LinkForm, TheBaseFrameShowsNumberHintAndTitleColour) {
  TStdLink link(&owner);
  TStdLinkForm* form = LinkForms::CreateForm(link, &area);
  EXPECT_EQ(form->size(), QSize(130, 150));
  EXPECT_EQ(form->TopPanel()->height(), 15);
  EXPECT_TRUE(form->TopLabel()->font().bold());
  EXPECT_EQ(form->font().pointSize(), 8);
  EXPECT_EQ(form->BorderPanel()->frameShape(), QFrame::Box);
  EXPECT_EQ(form->BorderPanel()->frameShadow(), QFrame::Plain);

  link.SetNumber(4);
  link.SetDescription("Rinse");
  // The description reaches the tooltip through UpdateHint.
  link.UpdateHint();
  EXPECT_EQ(form->TopLabel()->text(), "4");
  EXPECT_EQ(form->toolTip(), "Rinse");
  // Unselected, the strip takes the inactive title colour.
  EXPECT_EQ(StripColour(*form), FormLook::TitleColour(TTitleColour::InactiveCaption));

  link.SetSelected(true);
  EXPECT_EQ(StripColour(*form), QColor(Qt::blue));
  // A running window turns a selected strip red after UpdateTopPanel; once the run has ended it is
  // blue again.
  owner.runState = Running;
  link.UpdateTopPanel();
  EXPECT_EQ(StripColour(*form), QColor(Qt::red));
  owner.runState = Ended;
  link.UpdateTopPanel();
  EXPECT_EQ(StripColour(*form), QColor(Qt::blue));
  link.SetSelected(false);
  EXPECT_EQ(StripColour(*form), FormLook::TitleColour(TTitleColour::InactiveCaption));
}

// The contrast of two colours as it is measured for text: 1 (none) to 21 (black on white).
double Contrast(const QColor& a, const QColor& b) {
  // Relative luminance: each channel is made linear, then weighted, green most and blue least.
  auto luminance = [](const QColor& c) {
    auto linear = [](double v) {
      return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  // The 0.05 keeps the ratio finite for black: black on white gives (1 + 0.05) / (0 + 0.05) = 21,
  // and two equal colours give 1.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The number on the title strip, in the chain area (a scroll area's white viewport, as in the
// recipe window), reads well on each of the strip's colours, which stay apart from each other.
TEST_F(LinkForm, TheNumberStandsOutOnEachColourOfTheTitleStrip) {
  // The real chain area, so the label sits over the same white viewport as in the recipe window.
  ChainScrollBox chainArea(nullptr);
  TStdLink link(&owner);
  TStdLinkForm* form = LinkForms::CreateForm(link, chainArea.viewport());
  link.SetNumber(7);
  chainArea.show();
  QLabel& number = *form->TopLabel();
  std::vector<QColor> strips;
  // Three strip colours: unselected, selected, and selected while running.
  const std::pair<bool, TRunState> states[] = {{false, Passive}, {true, Passive}, {true, Running}};
  for (const auto& [selected, state] : states) {
    owner.runState = state;
    link.SetSelected(selected);
    link.UpdateTopPanel();
    const QColor strip = StripColour(*form);
    const QColor text = number.palette().color(number.foregroundRole());
    // 4.5 is the ratio commonly asked of normal-size text.
    EXPECT_GE(Contrast(text, strip), 4.5)
        << strip.name().toStdString() << " under " << text.name().toStdString();
    // What the label draws: its number in that colour.
    const QImage drawn = number.grab().toImage();
    bool textColourDrawn = false;
    for (int y = 0; y < drawn.height() && !textColourDrawn; ++y)
      for (int x = 0; x < drawn.width() && !textColourDrawn; ++x)
        textColourDrawn = QColor(drawn.pixel(x, y)) == text;
    EXPECT_TRUE(textColourDrawn) << strip.name().toStdString();
    strips.push_back(strip);
  }
  EXPECT_NE(strips[0], strips[1]);
  EXPECT_NE(strips[1], strips[2]);
  EXPECT_NE(strips[0], strips[2]);
}

TEST_F(LinkForm, PressesOnTheTitleStripReachTheWindowWithTheirKind) {
  TStdLink link(&owner);
  TStdLinkForm* form = LinkForms::CreateForm(link, &area);
  link.SetNumber(1);
  QWidget* strip = form->TopPanel();
  const QPoint onNumber = form->TopLabel()->geometry().center();

  // Presses on the number and on a spot right of it both belong to the strip, so each reaches the
  // owner.
  QTest::mousePress(strip, Qt::LeftButton, Qt::NoModifier, onNumber);
  QTest::mousePress(strip, Qt::LeftButton, Qt::ControlModifier, QPoint(100, 7));
  QTest::mousePress(strip, Qt::RightButton, Qt::ControlModifier, QPoint(100, 7));
  QTest::mousePress(strip, Qt::RightButton, Qt::NoModifier, QPoint(100, 7));
  // Kinds per press: plain left 0, control with either button 1, plain right 2; each report names
  // the link pressed.
  const std::vector<int> kinds = {0, 1, 1, 2};
  ASSERT_EQ(owner.clicks.size(), kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    EXPECT_EQ(owner.clicks[i].first, kinds[i]);
    EXPECT_EQ(owner.clicks[i].second, &link);
  }

  owner.clicks.clear();
  QTest::mouseDClick(strip, Qt::LeftButton, Qt::NoModifier, QPoint(100, 7));
  ASSERT_FALSE(owner.clicks.empty());
  // A double click's last report is kind 3; the reports from its presses before it are not
  // checked.
  EXPECT_EQ(owner.clicks.back().first, 3);

  // A press on the body is not a click on the element.
  owner.clicks.clear();
  QTest::mousePress(form->BorderPanel(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 100));
  EXPECT_TRUE(owner.clicks.empty());
}

// A window that frees the element it is told about, as deleting it from a click would.
class DeletingOwner final : public ILinkOwner {
 public:
  // Stubs returning nothing or zero; only LinkClick acts, freeing the element as soon as a press
  // on its frame is reported.
  TRectifier* GetRectifier() const override { return nullptr; }
  TNetForm* GetNet() const override { return nullptr; }
  const TObjectsTree* GetTree() const override { return nullptr; }
  IRecipeDialogs& GetDialogs() const override { return dialogs; }
  std::uint16_t GetRectifierNumber() const override { return 0; }
  double GetVoc() const override { return 0; }
  bool GetOldPointTimes() const override { return false; }
  TRunState WindowRunState() override { return Passive; }
  void SetOnline(bool) override {}
  void SetChainRemainsText(const std::string&) override {}
  void SetModified(bool) override {}
  TChainDuration GetDesignDuration() const override { return {}; }
  bool GetRepeatForever() const override { return false; }
  void SetElapsedSeconds(std::int64_t) override {}
  void LinkClick(int, TStdLink& link) override { link.DeleteLink(); }
  // mutable so the const GetDialogs can return a non-const reference.
  mutable IRecipeDialogs dialogs;
};

TEST_F(LinkForm, AFreedElementsFrameLeavesAfterItsEvent) {
  DeletingOwner deleting;
  // Made with new and owned by nothing in the test, since the press frees it.
  auto* link = new TWaveformLink(&deleting);
  QPointer<TStdLinkForm> form = LinkForms::CreateForm(*link, &area);
  QTest::mousePress(form->TopPanel(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 7));
  // The frame is not deleted inside its own mouse event: it is detached from the element, hidden
  // and left for deferred deletion, which the QPointer lets the test observe.
  ASSERT_FALSE(form.isNull());  // still inside its own event's aftermath
  EXPECT_EQ(form->Link(), nullptr);
  EXPECT_FALSE(form->isVisibleTo(&area));
  // Running the DeferredDelete events destroys the frame, and the QPointer then reads null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form.isNull());

  // A frame that goes first leaves its element without a view.
  TOutputLink output(&owner);
  // Deleting the frame clears the element's view, so a later setter such as SetNumber has no frame
  // to update.
  delete LinkForms::CreateForm(output, &area);
  EXPECT_EQ(output.View(), nullptr);
  output.SetNumber(2);  // nothing to tell
}

TEST_F(LinkForm, TheWaveformFrameShowsDurationRemainingTimeAndPreview) {
  TRectifier rectifier;
  rectifier.Number = 1;
  owner.rectifier = &rectifier;
  TWaveformLink link(&owner);
  auto* form = static_cast<TWaveformLinkForm*>(LinkForms::CreateForm(link, &area));
  EXPECT_EQ(form->size(), QSize(130, 139));
  EXPECT_EQ(form->DurationLabel()->text(), "00:00:00");
  EXPECT_EQ(form->DurationLabel()->toolTip(), "Duration");
  EXPECT_EQ(form->DurationStrip()->height(), 18);
  EXPECT_EQ(form->RemainsLabel()->text(), "");

  link.Waveform.SetTrackHigh(apCurrent, 1);
  link.Waveform.CurrentPoints[1] = {10, 0};
  link.Recalculate();
  // Recalculate refreshes the duration text, and the frame shows the link's DurationLabel.
  EXPECT_EQ(form->DurationLabel()->text(), QtText::ToQString(link.DurationLabel));
  // A status line "Duration:<seconds>" gives the elapsed time; the frame shows the RemainsLabel
  // the link produces from it.
  std::vector<std::string> status = {"Duration:0"};
  link.UpdateStatus(status);
  EXPECT_EQ(form->RemainsLabel()->text(), QtText::ToQString(link.RemainsLabel));
  EXPECT_NE(form->RemainsLabel()->text(), "");
  // Deselecting clears the remaining time.
  link.SetSelected(false);
  EXPECT_EQ(form->RemainsLabel()->text(), "");

  // A flat line at zero across the middle of the preview, in green.
  area.resize(200, 200);
  const QImage image = form->PreviewArea()->grab().toImage();
  // The waveform's zero lies on the middle row, drawn in 0x008000 green; ten rows above it is not
  // green.
  const int mid = image.height() / 2;
  EXPECT_EQ(image.pixelColor(image.width() / 2, mid), QColor(0x00, 0x80, 0x00));
  EXPECT_NE(image.pixelColor(image.width() / 2, mid - 10), QColor(0x00, 0x80, 0x00));
}

// Records the area the paint events of a widget cover.
class PaintedArea final : public QObject {
 public:
  // Union of every region painted since the test last cleared it.
  QRegion painted;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      painted += static_cast<QPaintEvent*>(event)->region();
    // Returning false lets the paint event still reach the widget.
    return false;
  }
};

TEST_F(LinkForm, ANewRemainingTimeDrawsItsBandWhereTheWholeAreaWouldShowIt) {
  TWaveformLink link(&owner);
  link.Waveform.SetTrackHigh(apCurrent, 1);
  link.Waveform.CurrentPoints[1] = {1000, 0};
  // Many cycles make the remaining time long, so its text changes width as the elapsed seconds
  // cross digit counts.
  link.Waveform.Cycles = 100000;
  link.Recalculate();
  auto* form = static_cast<TWaveformLinkForm*>(LinkForms::CreateForm(link, &area));
  area.resize(200, 200);
  area.show();
  QCoreApplication::processEvents();
  QLabel* remains = form->RemainsLabel();
  PaintedArea preview;
  form->PreviewArea()->installEventFilter(&preview);
  // screen is what the window really shows, including anything left from earlier paints; whole
  // renders the widget afresh; equal images mean no stale pixels remain.
  auto screen = [&] {
    return QGuiApplication::primaryScreen()
        ->grabWindow(area.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  };
  auto whole = [&] { return area.grab().toImage().convertToFormat(QImage::Format_RGB32); };
  // Remaining times of several widths, longer and shorter, as a run brings them.
  for (const int elapsed : {0, 1, 2, 59, 3599, 3600, 99999, 100000, 5, 6}) {
    std::vector<std::string> status = {"Duration:" + std::to_string(elapsed)};
    preview.painted = QRegion();
    link.UpdateStatus(status);
    QCoreApplication::processEvents();
    const QRect drawn = preview.painted.boundingRect();
    const QImage shown = screen();
    EXPECT_EQ(shown, whole()) << elapsed << ": nothing of an earlier time is left";
    // The text stands where a label over the whole area draws it.
    const QMargins band = remains->contentsMargins();
    remains->setContentsMargins(0, 0, 0, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(screen(), shown) << elapsed;
    remains->setContentsMargins(band);
    QCoreApplication::processEvents();
    // From 5 to 6 seconds the text keeps its width, so the repaint covers less than half the
    // preview's height.
    if (elapsed == 6) {
      EXPECT_LT(drawn.height(), form->PreviewArea()->height() / 2)
          << "a time of the same width draws its band alone";
    }
  }
  EXPECT_EQ(remains->text(), QtText::ToQString(link.RemainsLabel));
}

TEST_F(LinkForm, TheDeviceFrameShowsItsLabelsAndTakesDropsEverywhere) {
  TDeviceLink link(&owner);
  link.CommandMemo = {"Start", "Stop"};
  auto* form = static_cast<TDeviceLinkForm*>(LinkForms::CreateForm(link, &area));
  EXPECT_EQ(form->size(), QSize(130, 150));
  // With no device chosen the label reads "No device".
  EXPECT_EQ(form->DeviceNumberLabel()->text(), "No device");
  EXPECT_TRUE(form->DeviceNumberLabel()->font().bold());
  EXPECT_EQ(form->DeviceNumberLabel()->palette().color(QPalette::WindowText), QColor(Qt::blue));
  EXPECT_EQ(form->DeviceStrip()->height(), 15);
  EXPECT_EQ(form->TxRxStrip()->height(), 18);
  EXPECT_EQ(form->TxRxStrip()->palette().color(QPalette::WindowText), QColor(0x80, 0x00, 0x00));
  EXPECT_EQ(form->TxLabel()->text(), "Tx");
  EXPECT_EQ(form->RxLabel()->text(), "Rx");
  EXPECT_EQ(form->DescriptionMemo()->toPlainText(), "Do nothing");
  EXPECT_TRUE(form->DescriptionMemo()->isReadOnly());

  link.SetDescription("Dose acid");
  EXPECT_EQ(form->DescriptionMemo()->toPlainText(), "Dose acid");

  // On Enter the Tx label's tooltip is filled from the command lines, joined by newlines.
  QEvent enter(QEvent::Enter);
  QCoreApplication::sendEvent(form->TxLabel(), &enter);
  EXPECT_EQ(form->TxLabel()->toolTip(), "Start\nStop");

  // A device dragged from the tree is taken; a rectifier is refused.
  auto device = std::make_unique<TDevice>();
  device->Number = 6;
  TTreeNode* deviceNode = tree.AddChild(tree.DevicesNode(), "6", std::move(device));
  TTreeNode* rectifierNode =
      tree.AddChild(tree.RectifiersNode(), "1", std::make_unique<TRectifier>());
  // Builds the tree-drag MIME data for a node and plays an enter and then a drop on the frame at a
  // point over the description memo; a refused enter ends it as false.
  auto drag = [&](const TTreeNode& node) {
    QMimeData data;
    data.setData(TreeDrag::MimeType, QByteArray::fromStdString(TreeDrag::Encode(node)));
    const QPoint onMemo = form->DescriptionMemo()->mapTo(form, QPoint(5, 5));
    QDragEnterEvent enter(onMemo, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form, &enter);
    if (!enter.isAccepted())
      return false;
    QDropEvent drop(QPointF(onMemo), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form, &drop);
    return drop.isAccepted();
  };
  // A rectifier is refused at enter and marks nothing modified.
  EXPECT_FALSE(drag(*rectifierNode));
  EXPECT_TRUE(owner.modified.empty());
  // Taking the device sets its number, relabels the frame and marks the owner modified once.
  EXPECT_TRUE(drag(*deviceNode));
  EXPECT_EQ(link.DeviceNumber, 6);
  EXPECT_EQ(form->DeviceNumberLabel()->text(), "Device no: 6");
  EXPECT_EQ(owner.modified, std::vector<bool>{true});

  // Only the frame takes drops: Qt hands a drop on any control to it.
  EXPECT_TRUE(form->acceptDrops());
  // No child accepts drops itself, so every drop lands on the frame.
  for (QWidget* child : form->findChildren<QWidget*>())
    EXPECT_FALSE(child->acceptDrops()) << child->objectName().toStdString();
}

TEST_F(LinkForm, TheOutputFrameShowsTheEightOutputsNamedOnesEnabled) {
  Options.OutBit = {"&Pump", "n/a", "Heater", "n/a", "n/a", "Valve", "n/a", "Alarm"};
  TOutputLink link(&owner);
  link.SetStates({true, false, false, false, false, false, false, true});
  auto* form = static_cast<TOutputLinkForm*>(LinkForms::CreateForm(link, &area));
  // Two columns of four: x 4 and 68, rows at 8, 21, 34 and 48; left boxes are 61 wide, right ones
  // 57.
  const int x[] = {4, 4, 4, 4, 68, 68, 68, 68};
  const int y[] = {8, 21, 34, 48, 8, 21, 34, 48};
  for (int i = 0; i < 8; ++i) {
    QCheckBox* box = form->OutBox(i);
    EXPECT_EQ(box->objectName(), QString("Out%1CheckBox").arg(i + 1));
    // The text is the setting as it stands, ampersand included.
    EXPECT_EQ(box->text(), QString::fromStdString(Options.OutBit[i]));
    // As the user sees it: a named output drawn enabled, an unused one greyed.
    EXPECT_EQ(box->isEnabled(), Options.OutBit[i] != "n/a");
    EXPECT_EQ(box->isChecked(), i == 0 || i == 7);
    EXPECT_EQ(box->geometry().topLeft(), QPoint(x[i], y[i]));
    EXPECT_EQ(box->width(), i < 4 ? 61 : 57);
  }
  // An empty state list clears the ticks shown.
  link.SetStates({});
  EXPECT_FALSE(form->OutBox(0)->isChecked());
}

TEST_F(LinkForm, NoClickOrKeyTicksAnOutputOfTheFrame) {
  Options.OutBit = {"&Pump", "n/a", "Heater", "n/a", "n/a", "Valve", "n/a", "Alarm"};
  TOutputLink link(&owner);
  link.SetStates({true, false, false, false, false, false, false, false});
  auto* form = static_cast<TOutputLinkForm*>(LinkForms::CreateForm(link, &area));
  area.show();
  area.activateWindow();
  // The window must be active for the key presses and the Alt mnemonic to reach it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
  QWidget* panel = form->OutputsPanel();
  auto states = [&] {
    std::vector<bool> checked;
    for (int i = 0; i < 8; ++i)
      checked.push_back(form->OutBox(i)->isChecked());
    return checked;
  };
  const std::vector<bool> shown = states();
  for (int i : {0, 2}) {
    QCheckBox* box = form->OutBox(i);
    SCOPED_TRACE(box->text().toStdString());
    // No focus, so the keyboard cannot move to a box.
    EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
    // A click where the box stands is the frame's.
    const QPoint centre = box->geometry().center();
    // childAt returning nullptr means the box takes no mouse events there; the click sent through
    // the window at that point goes to what lies below.
    EXPECT_EQ(panel->childAt(centre), nullptr);
    QTest::mouseClick(area.windowHandle(), Qt::LeftButton, {}, panel->mapTo(&area, centre));
    EXPECT_EQ(states(), shown) << "a click where the box stands";
    // Even pressed on the box itself, or the box given a key or told to click.
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(states(), shown) << "a click on the box";
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_EQ(states(), shown) << "the space bar";
    box->click();
    EXPECT_EQ(states(), shown) << "a click";
  }
  // The first output's name gives it a mnemonic: it presses the box, and ticks nothing either.
  QTest::keyClick(&area, Qt::Key_P, Qt::AltModifier);
  EXPECT_TRUE(form->OutBox(0)->isDown());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !form->OutBox(0)->isDown(); }));
  EXPECT_EQ(states(), shown) << "the mnemonic";
  // None of these inputs reported a modification to the owner.
  EXPECT_TRUE(owner.modified.empty());
}

}  // namespace

/*
 * Drives one emulated rectifier on the line. While the flash loader is active it gets every
 * decoded line; otherwise the intake mode picks the handler, moving from Command to Values, the
 * element states or File and back. A command with all its value lines runs through
 * RectifierCommands against the shared RectifierState. Every reply passes the armed faults before
 * it is queued in the outbox. Poll closes an element download after a gap without lines, and
 * Control serves the emulator's own verbs.
 */
#include "emulator/rectifier_unit.h"

#include "emulator/control_words.h"
#include "emulator/rectifier_commands.h"
#include "emulator/wire_text.h"
#include "link/firmware_gates.h"

namespace {

// The line that ends a PutFile upload, compared after decoding.
constexpr std::string_view EndMark = "\x1A";

}  // namespace

// state_ is declared before loader_, so state_.options already holds the moved options when the
// loader reads its flash count. Each fault given at start is armed here.
RectifierUnit::RectifierUnit(LineContext& line, UnitOptions options, bool reportsStrays)
    : Unit(line, options.address, LineCutter::Ends::CarriageReturn, reportsStrays),
      state_(std::move(options)),
      loader_(state_.options.flashCount) {
  for (const FaultPlan::Fault& fault : state_.options.faults)
    faults_.Add(fault);
}

std::string RectifierUnit::Decoded(const std::string& payload) const {
  return WireText::DecodeQuick(payload);
}

// The arrival time is kept for Poll's element gap. Once the loader is entered, it takes each line
// before the intake modes see it.
void RectifierUnit::Take(const std::string& payload) {
  std::string line = WireText::DecodeQuick(payload);
  lastLineMs_ = line_.clock.MonotonicMs();
  if (loader_.active()) {
    LoaderStep(loader_.TakeLine(line, state_.options));
    return;
  }
  switch (intake_) {
    case Intake::Command:
      TakeCommand(line);
      break;
    case Intake::Values:
      values_.push_back(line);
      // The command runs only when its last value arrives: a command needing 2 values runs on its
      // second value line. Intake is back to commands before it runs.
      if (static_cast<int>(values_.size()) == valuesNeeded_) {
        intake_ = Intake::Command;
        Run(command_, values_);
      }
      break;
    case Intake::ElementStart:
    case Intake::Element:
      TakeElementLine(line);
      break;
    case Intake::File:
      TakeFileLine(line);
      break;
  }
}

void RectifierUnit::TakeBytes(const std::string& bytes) {
  LoaderStep(loader_.TakeRawBlock(bytes));
}

// One step may note, reply and announce a raw block. ExpectBytes then makes the next BlockSize
// bytes, after the prefix, bypass line cutting.
void RectifierUnit::LoaderStep(const FlashLoader::Step& step) {
  if (!step.note.empty())
    Note(step.command, step.note);
  if (step.done)
    Reply(step.command, step.reply);
  if (step.rawBlockFollows)
    ExpectBytes(FlashLoader::BlockSize);
}

// Values are cleared so a new command never sees lines left from an earlier one. RunOnChip,
// LoadLink and PutFile have their own intake and are handled before any value count is looked up.
void RectifierUnit::TakeCommand(const std::string& command) {
  command_ = command;
  values_.clear();
  // The firmware restarts into its loader, without a word.
  if (command == "RunOnChip") {
    loader_.Enter();
    return;
  }
  if (command == "LoadLink") {
    intake_ = Intake::ElementStart;
    return;
  }
  if (command == "PutFile") {
    intake_ = Intake::File;
    // The stored file is dropped as soon as a new upload begins, so an upload that never ends
    // leaves no file.
    state_.file.reset();
    values_.clear();
    Reply(command, {"Ok"});
    return;
  }
  // No count means an unknown command, which is noted and gets no reply. A count of zero runs at
  // once.
  std::optional<int> count = RectifierCommands::ValueCount(command);
  if (!count) {
    Note(command, "unknown command");
    return;
  }
  if (*count == 0) {
    Run(command, {});
    return;
  }
  valuesNeeded_ = *count;
  intake_ = Intake::Values;
}

void RectifierUnit::TakeElementLine(const std::string& line) {
  if (intake_ == Intake::ElementStart) {
    // The first line starts the element. Whether it takes a step table depends on the current
    // version parsed as a decimal; a version that is no number gives false.
    std::optional<double> version = WireText::ParseDecimal(state_.version);
    element_.emplace(line, version && FirmwareGates::TakesStepTable(*version));
    intake_ = Intake::Element;
  } else {
    element_->Add(line);
  }
  if (element_->status() != ElementReader::Status::NeedsLines)
    FinishElement(element_->status());
}

void RectifierUnit::FinishElement(ElementReader::Status status) {
  intake_ = Intake::Command;
  // The chain is full when the player already holds maxLinks elements: with max-links 10 and 10
  // elements, the eleventh gets Error. element_ may be empty when Poll closed the download before
  // any line came.
  bool full = static_cast<int>(state_.player.size()) >= state_.options.maxLinks;
  if (status == ElementReader::Status::Malformed) {
    Note(element_ ? element_->problem() : "no element lines", "element malformed");
    Reply("LoadLink", {"Error"});
  } else if (full) {
    Note(element_->element().summary, "chain full");
    Reply("LoadLink", {"Error"});
  } else {
    state_.player.Append(element_->element());
    Reply("LoadLink", {"Ok"});
  }
  element_.reset();
}

// Every line up to the end mark is the file's, the name first; each one is acknowledged.
void RectifierUnit::TakeFileLine(const std::string& line) {
  // values_ collects the upload, the name first. An end mark with nothing before it stores no
  // file.
  if (line == EndMark) {
    intake_ = Intake::Command;
    if (!values_.empty()) {
      // For example, "a.rcp", "x", "y" and then the end mark store file a.rcp with lines x and y.
      StoredFile file{values_.front(), {values_.begin() + 1, values_.end()}};
      state_.file = std::move(file);
    }
    values_.clear();
    return;
  }
  values_.push_back(line);
  Reply("PutFile", {"Ok"});
}

void RectifierUnit::Run(const std::string& command, const std::vector<std::string>& values) {
  // Execute works on the shared state at the current emulated time in microseconds.
  RectifierCommands::Result result = RectifierCommands::Execute(state_, command, values, NowUs());
  if (!result.note.empty())
    Note(command, result.note);
  Reply(command, std::move(result.lines));
}

void RectifierUnit::Reply(const std::string& command, std::vector<std::string> lines) {
  // Fire is told whether a reply exists. The fault may rewrite the lines, and a hangup drops the
  // line with nothing sent.
  if (std::optional<FaultKind> fault = faults_.Fire(command, !lines.empty())) {
    Note(command, "fault " + std::string(FaultWord(*fault)));
    lines = FaultPlan::Apply(*fault, std::move(lines));
    if (*fault == FaultKind::Hangup) {
      line_.hangUp();
      return;
    }
  }
  if (lines.empty())
    return;
  // Lines go out after the command's own delay or the general one, spaced by the line gap.
  std::int64_t now = line_.clock.MonotonicMs();
  line_.outbox.Queue(address(), lines, now + state_.options.DelayFor(command),
                     state_.options.lineGapMs, state_.options.crlf);
}

void RectifierUnit::Poll() {
  // Poll acts only while a download waits for lines and GapMs have passed since the last one. A
  // download with no first line ends malformed; one under way ends as the reader decides at a gap.
  bool waiting =
      intake_ == Intake::ElementStart || (intake_ == Intake::Element && element_ &&
                                          element_->status() == ElementReader::Status::NeedsLines);
  if (!waiting || line_.clock.MonotonicMs() < lastLineMs_ + ElementReader::GapMs)
    return;
  if (intake_ == Intake::ElementStart)
    FinishElement(ElementReader::Status::Malformed);
  else
    FinishElement(element_->EndAtGap());
}

std::optional<std::int64_t> RectifierUnit::NextDueMs() const {
  // Only an element download has a deadline: a last line at 1000 ms gives 1000 + GapMs.
  if (intake_ == Intake::ElementStart || intake_ == Intake::Element)
    return lastLineMs_ + ElementReader::GapMs;
  return std::nullopt;
}

std::string RectifierUnit::Control(std::string_view verb, std::string_view arguments) {
  std::int64_t now = NowUs();
  if (verb == "state") {
    std::optional<RunState> state = RunStateFromWord(arguments);
    if (!state)
      return "error: state takes Running, Paused, Stopped, Ended, AntiBurning or Passive";
    state_.player.Force(*state, now);
    return "ok state " + std::string(RunStateWord(*state));
  }
  if (verb == "alarm") {
    if (arguments != "on" && arguments != "off")
      return "error: alarm takes on or off";
    state_.alarm = arguments == "on";
    return "ok alarm " + std::string(arguments);
  }
  // A panel request needs the panel enabled and, for load, a name. It is stored as the line the
  // rectifier reports, so "panel load R1" stores "LoadRecipe R1".
  if (verb == "panel") {
    auto [what, name] = ControlWords::Split(arguments);
    if (what != "load" && what != "force")
      return "error: panel takes load NAME or force";
    if (!state_.panelEnabled)
      return "error: panel disabled";
    if (what == "load" && name.empty())
      return "error: panel load needs a recipe name";
    state_.panelRequest = what == "load" ? "LoadRecipe " + std::string(name) : "ForcePanel";
    return "ok panel " + state_.panelRequest;
  }
  if (verb == "fault")
    return faults_.Control(arguments);
  if (verb == "set")
    return SetOption(arguments);
  if (verb == "show")
    return Show();
  if (verb == "image") {
    if (arguments.empty())
      return "error: image needs a file";
    if (std::optional<std::string> error = loader_.SaveImage(std::string(arguments)))
      return "error: image " + *error;
    return "ok image " + std::to_string(FlashLoader::ImageSize) + " bytes";
  }
  return "error: unknown command";
}

std::string RectifierUnit::SetOption(std::string_view arguments) {
  auto [name, value] = ControlWords::Split(arguments);
  if (name == "address" || name == "instrument")
    return "error: " + std::string(name) + " cannot change while the emulator runs";
  // The option is applied to a copy that holds the live flash block and no faults. That way only
  // faults this command adds get armed, and an error changes nothing.
  UnitOptions changed = state_.options;
  changed.block = state_.block;
  changed.faults.clear();
  std::optional<std::string_view> given;
  if (!value.empty())
    given = value;
  std::string error = UnitOptionNames::Apply(changed, name, given);
  if (!error.empty())
    return "error: " + std::string(name) + " " + error;
  // The copy then takes back the start faults, so options.faults keeps only those given at start.
  for (const FaultPlan::Fault& fault : changed.faults)
    faults_.Add(fault);
  changed.faults = state_.options.faults;
  // Version, outputs, dual and flash count also live outside the options, and each is copied out
  // only when it is the option being set. Setting another option therefore keeps a version that
  // RunVorn changed.
  if (name == "version")
    state_.version = changed.version;
  if (name == "outputs")
    state_.player.SetOutputs(static_cast<std::uint8_t>(changed.outputs));
  if (name == "dual")
    state_.dual = changed.dual;
  if (name == "flash-count")
    loader_.SetFlashCount(changed.flashCount);
  // The block is copied back every time, since serial, flash and vin edit it.
  state_.block = changed.block;
  state_.options = std::move(changed);
  state_.ApplyPlayerSettings();
  return "ok " + std::string(name);
}

std::string RectifierUnit::Show() {
  std::int64_t now = NowUs();
  ChainPlayer& player = state_.player;
  // The player is asked for state, position and elapsed time at the same instant.
  std::string text = "ok state=" + std::string(RunStateWord(player.State(now)));
  text += " element=" + std::to_string(player.Position(now)) + "/" + std::to_string(player.size());
  text += " loops=";
  if (player.loops().empty())
    text += "none";
  for (std::size_t i = 0; i < player.loops().size(); ++i) {
    const ChainPlayer::Loop& loop = player.loops()[i];
    // Each loop shows end>target:counter/count, comma-separated, for example 5>2:1/3.
    text += (i ? "," : "") + std::to_string(loop.end) + ">" + std::to_string(loop.target) + ":" +
            std::to_string(loop.counter) + "/" + std::to_string(loop.count);
  }
  text += " repeat=" + std::string(player.repeatForever() ? "on" : "off");
  text += " outputs=" + std::to_string(player.outputs());
  text += " power=" + std::string(state_.powerOn ? "on" : "off");
  text += " mode=" + state_.outputMode;
  text += " end=" + (state_.endState.empty() ? std::string("-") : state_.endState);
  text += " panel=" + std::string(state_.panelEnabled ? "enabled" : "disabled");
  text += " alarm=" + std::string(state_.alarm ? "on" : "off");
  text += " dual=" + std::to_string(state_.dual) + "%";
  text += " version=" + state_.version;
  text += " chip=" + std::string(loader_.active() ? "loader" : "firmware");
  text += " flash-count=" + std::to_string(loader_.flashCount());
  text += " elapsed=" + std::to_string(player.TotalElapsedUs(now) / 1000) + "ms";
  text += " file=" + (state_.file ? state_.file->name + "(" +
                                        std::to_string(state_.file->lines.size()) + " lines)"
                                  : std::string("none"));
  std::string staged = state_.block.StagedText();
  text += " staged=" + (staged.empty() ? std::string("none") : staged);
  text += " faults=" + faults_.Describe();
  return WireText::Escape(text);
}

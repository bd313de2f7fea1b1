#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/name_tables.h"
#include "link/run_state.h"
#include "link/tree_child.h"

class IConnectActions;
class TNetForm;

// One of a rectifier's eight sampler inputs. Present comes from the rectifier; Enabled, Name and
// Unit are the user's and are kept in rectifiers.cfg.
struct TSamplerChannel {
  bool Present = false;
  bool Enabled = false;
  std::string Name = "n/a";
  std::string Unit = "n/a";
};

// The block a rectifier reports about itself in answer to "GetRectifierInfo". The initial values
// are the cleared ones, except the three unit texts, which clearing keeps.
struct TFlashData {
  std::string Applications;
  std::string Manufacturer;
  bool Flashable = false;
  std::uint16_t FlashCycle = 0;
  bool Asymmetrical = false;
  bool peControlSignals = false;
  std::int32_t MaxIc = 0;
  std::int32_t MaxIa = 0;
  std::string IUnit;
  std::int32_t MaxUc = 0;
  std::int32_t MaxUa = 0;
  std::string UUnit;
  std::int32_t MaxRefc = 0;
  std::int32_t MaxRefa = 0;
  std::string RefUnit;
  std::uint8_t Polarity = 1;
  std::uint8_t EndModeOptions = 15;     // Remote 1, Local 2, Idle 4, Zero 8
  std::uint8_t ControlModeOptions = 7;  // Current 1, Voltage 2, Ref 4, Both 8
  std::int32_t MinTimeScaleValue = 1;
  std::uint8_t MinTimeScaleUnit = 1;  // a TTimeUnit ordinal
  std::int32_t ReversePause = 1;
  std::string DacType;
  bool QMeter = false;
  std::int32_t QRes = 0;
  bool DualShunt = false;
  bool HasVin = false;
};

// The program's picture of one rectifier on a serial line: the limits and modes the user set,
// where it hangs (PC port and net address), what it reported at its last connection, its sampler
// channels and the run state the program tracks. An item of the objects tree's Rectifiers branch,
// owned by its node; its changes go to its listeners (the tree, which draws its node and tells the
// recipe windows). Main thread only.
class TRectifier : public TTreeChild {
 public:
  TRectifier();

  // --- Item slots
  // (Delete is the item's: the recipe windows bound to this rectifier, by number or holding this
  // object, unbind when they hear that it goes.)
  // The rectifier's parameters dialog, when the caller has one; on OK the bound recipe windows
  // are refreshed.
  void Properties(TItemDialogs& dialogs) override;
  // Flags bit 0: icon and overlay by connection, alarm and run state (and StatusPollDue is
  // cleared); bit 1: the label. Node nullptr: the rectifier's own node; none, nothing.
  void UpdateNode(std::uint8_t flags, TTreeNode* node) override;

  // Empties what the rectifier reported about itself: identity, firmware, the reported block
  // (its unit texts stay), the channels' Present marks and the scope. The user's channel
  // settings (Enabled, Name, Unit), which rectifiers.cfg keeps, stay as they are.
  void ClearSystemInfo();

  // The only writers of RunState, Alarm and Connected: a change is stored and announced (the icon
  // is redrawn and the bound recipe windows refresh their binding); the same value again does
  // nothing.
  void SetRunState(TRunState state);
  void SetAlarm(bool flag);
  void SetConnected(bool flag);
  // Announces that the recipe windows bound to this rectifier's number refresh their binding.
  void RefreshRecipeWindows();

  // Connects through the engine's handshake unless connected already; node nullptr: the
  // rectifier's own. After the handshake the main window's actions (nullptr: none) read the
  // reported block and check the recipe the rectifier runs.
  void Connect(TNetForm& net, TTreeNode* node, IConnectActions* actions);
  // Marks the rectifier disconnected; nothing is sent to it.
  void Disconnect();
  // A reply did not come in time: disconnects, beeps and shows the communication-lost box naming
  // the engine's current process. On a line the engine knows dead, every rectifier on that line is
  // disconnected and the loss is told once, in one box naming them, the line and the process.
  void CommunicationLost(TNetForm& net);
  // The rectifier's line is known dead: as CommunicationLost there.
  void LineGone(TNetForm& net);
  // Copies the reported limits, units and modes into the configuration. A reported polarity or
  // time unit outside its enumeration leaves that field as it is; EndMode is never touched.
  void ApplyFlashParams();

  // --- Single-command operations on the engine; each names itself, holds the port for its
  // exchange and gives its failure result when the port is refused or the reply does not come.
  // Asks "RunStatus" and stores the parsed state; Running on any failure (a time-out also
  // reports the lost communication).
  TRunState GetRunStatus(TNetForm& net);
  // The name and date of the recipe in the rectifier; empty on failure (a time-out also reports
  // the lost communication).
  std::string GetChainName(TNetForm& net);
  std::string GetChainDate(TNetForm& net);
  // Free memory; 0 on failure or a reply that is not a whole number.
  std::uint16_t GetMemory(TNetForm& net);
  // The files stored in the rectifier, into list (emptied first).
  void Dir(TNetForm& net, std::vector<std::string>& list);
  // Whether a recipe file is stored in the rectifier.
  bool IsExpPresent(TNetForm& net);
  // RAM in use, per cent; 25 when no reply comes, 0 for a reply that is not a number.
  std::uint8_t GetRamUsage(TNetForm& net);
  // The reference voltage after "SetIdle"; 0 when not connected, while a recipe runs, on failure
  // or for a reply that is not a number. Keeps the current process name.
  double GetVref(TNetForm& net);
  // The same reading, nothing where GetVref gives 0 for a failure.
  std::optional<double> ReadVref(TNetForm& net);
  // Sends "Stop"; the run state becomes Stopped when the port was granted. Keeps the current
  // process name.
  void Stop(TNetForm& net);

  // Reads one run-status line: sets or clears the alarm ("!" first), takes a front-panel recipe
  // request ("LoadRecipe") or panel take-over ("ForcePanel"), else the state word (any case).
  // Stores nothing else; the caller stores the state.
  TRunState ParseRunStatus(std::string line);

  // The per-mille value of a reference potential in mV: bipolar 1000 / MaxRefc * potential,
  // unipolar 2000 / MaxRefc * potential - 1000, rounded half to even in extended precision.
  // MaxRefc 0, or a value that does not fit in 32 bits, gives 0.
  std::int32_t RefToDac(double potential) const;

  // Written only through SetRunState, SetAlarm and SetConnected.
  TRunState RunState = Passive;
  bool Alarm = false;
  bool Connected = false;
  bool Asymmetrical = false;
  std::int32_t MaxUc = 10;
  std::int32_t MaxUa = 10;
  std::string UUnit = "V";
  std::int32_t MaxIc = 100;
  std::int32_t MaxIa = 100;
  std::string IUnit = "A";
  std::int32_t MaxRefc = 3;
  std::int32_t MaxRefa = 3;
  std::string RefUnit = "mV";
  bool CurrentMode = true;
  bool VoltageMode = true;
  bool BothMode = false;
  bool RefMode = false;
  TPolarity Polarity = polBipolar;
  TEndMode EndMode = emIdle;
  std::int32_t MinTimeScale = 1;
  TTimeUnit MinTimeUnit = tuMilliseconds;
  std::uint16_t ReversePause = 0;
  std::string PCPort = "COM1";
  std::string NetAddress;  // at most 2 characters; empty or "00": no net address
  std::string SerialNumber;
  bool UseSerialNumber = false;
  std::string ReportedSerial;
  std::string SysName;
  std::string SysDate;
  std::uint16_t SysArt = 0;
  double SysVersion = 0;
  TFlashData FlashData;
  std::array<TSamplerChannel, 8> SamplerChannels;
  bool HasScope = false;
  bool StatusPollDue = true;
  bool ForcePanel = false;
  bool LoadRecipePending = false;
  std::string LoadRecipeFile;
};

#pragma once

#include <cstdint>
#include <string>

#include "link/name_tables.h"
#include "link/tree_child.h"

// An auxiliary serial instrument (pump, meter, switch) that serial-device elements of a recipe
// send commands to: where it hangs and how its commands end. An item of the objects tree's
// Devices branch, owned by its node. Main thread only.
class TDevice : public TTreeChild {
 public:
  TDevice();

  // The device setup dialog, when the caller has one.
  void Properties(TItemDialogs& dialogs) override;
  // Flags bit 0: image 4; bit 1: the label "n: Note", the note in brackets for the default.
  // Node nullptr: the device's own node; none, nothing.
  void UpdateNode(std::uint8_t flags, TTreeNode* node) override;

  std::string PCPort = "COM1";
  std::string NetAddress;  // at most 2 characters; empty or "00": no address prefix
  TLineEnd CommandEndChars = leCR;
  // How long an element waits for the device's "EndOfInfo", ms. Never stored.
  std::int32_t ReplyTimeout = 1000;
};

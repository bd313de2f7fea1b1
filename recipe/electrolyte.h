#pragma once

#include <cstdint>
#include <string>

#include "link/tree_child.h"

// A plating bath as the theoretical thickness needs it: the metal with its density, atomic
// weight and oxidation state, and the current efficiency. An item of the objects tree's
// Electrolytes branch, owned by its node; recipe windows refer to it by number. Main thread only.
class TElectrolyte : public TTreeChild {
 public:
  TElectrolyte();

  // The electrolyte setup dialog, when the caller has one; on OK the recipe windows bound to it
  // show the change.
  void Properties(TItemDialogs& dialogs) override;
  // Flags bit 0: image 7; bit 1: the label "n: Name", the name in brackets for the default.
  // Node nullptr: the electrolyte's own node; none, nothing.
  void UpdateNode(std::uint8_t flags, TTreeNode* node) override;

  std::string Metal;
  float Density = 1.0f;       // g/cm3
  float AtomicWeight = 1.0f;  // g/mol
  std::int8_t OxidationState = 1;
  float Efficiency = 100.0f;  // per cent
};

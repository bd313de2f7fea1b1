#pragma once

#include <cstdint>
#include <memory>

class TStdLink;

// One loop of a recipe chain for a single totals computation or drawing: the element that ends
// it and its length in steps from its start (1 for neighbours). The list runs from the shortest
// loop to the longest; among loops of one length the one met later in the chain comes first.
struct TLoopListNode {
  TStdLink* LoopEnd = nullptr;
  std::uint16_t Length = 0;
  std::unique_ptr<TLoopListNode> Next;
};

// A loop list owns its nodes; freeing the first frees them all.
using TLoopList = std::unique_ptr<TLoopListNode>;

#pragma once

#include <cstdint>

class TTreeChild;

// What of an objects-tree item changed, as flags that combine.
using TItemChanges = std::uint8_t;
namespace ItemChange {
// The node's icon: a rectifier's run state, alarm or connection.
inline constexpr TItemChanges Image = 1;
// The node's label.
inline constexpr TItemChanges Label = 2;
// What the recipe windows bound to the item show of it: a rectifier's state and the ratings the
// designed totals depend on, an electrolyte's data for the thickness.
inline constexpr TItemChanges Bindings = 4;
}  // namespace ItemChange

// What an objects-tree item announces to whoever listens: the objects tree that holds it, and
// through the tree the recipe windows and the main window. Each listener overrides what it needs.
// Called on the main thread; a listener never deletes the item that tells it.
class ITreeChildListener {
 public:
  virtual ~ITreeChildListener() = default;

  // item changed in what (ItemChange flags).
  virtual void ItemChanged(TTreeChild& item, TItemChanges what) {
    (void)item;
    (void)what;
  }
  // item is about to be freed by its Delete; it is still whole and still in its tree.
  virtual void ItemDeleting(TTreeChild& item) { (void)item; }
};

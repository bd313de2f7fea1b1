#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class TRectifier;

// What the objects-tree items need of an open recipe window: its bindings by number, and the
// displays to refresh when a bound rectifier or electrolyte changes. The recipe windows implement
// it. Main thread only.
class IRecipeWindow {
 public:
  virtual ~IRecipeWindow() = default;

  // The number of the bound rectifier; 0 for none.
  virtual std::uint16_t RectifierNumber() const = 0;
  // The rectifier object the window holds, which may be one that no longer carries its number
  // (after a renumber); nullptr for none.
  virtual const TRectifier* Rectifier() const = 0;
  // The number of the bound electrolyte; 0 for none.
  virtual std::uint16_t ElectrolyteNumber() const = 0;

  // Looks the rectifier up by number again and redraws what depends on it.
  virtual void RefreshRectifierBinding() = 0;
  // Binds the rectifier with this number; 0 unbinds.
  virtual void BindRectifier(std::uint16_t number) = 0;
  // Redraws the electrolyte display.
  virtual void ShowElectrolyte() = 0;
  // Whether the window shows the recipe downloaded into its rectifier.
  virtual void SetOnline(bool online) = 0;
};

namespace RecipeWindows {

// Lists the open recipe windows, first to last in the main window's order.
using TSource = std::function<std::vector<IRecipeWindow*>()>;

// Installs the list's source (the main window); an empty one means no recipe windows.
void SetSource(TSource source);

// The open recipe windows, last to first, the order in which the items walk them.
std::vector<IRecipeWindow*> LastToFirst();

}  // namespace RecipeWindows

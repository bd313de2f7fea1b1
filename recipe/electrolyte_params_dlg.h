#pragma once

#include <string>
#include <vector>

#include "link/properties_dialog.h"
#include "recipe/electrolyte.h"

// The electrolyte setup dialog ("Electrolyte setup"): name, metal, density, atomic weight,
// oxidation state, efficiency and default mark of an electrolyte. No input is checked and no
// message shown: a number that does not read keeps the value it had. Its window
// (ElectrolyteParamsDlgWindow) holds it and shows the fields; the program keeps one. Main thread
// only.
class TElectrolyteParamsDlg final : public IPropertiesDialog<TElectrolyte> {
 public:
  // What the dialog's controls show and the user edits.
  struct TFields {
    std::string Number;  // shown beside "Key-ID:"
    std::string Note;
    std::string Metal;
    std::string Density;                       // three decimals
    std::string AtomicWeight;                  // three decimals
    std::vector<std::string> OxidationStates;  // "+1" to "+4"
    std::string OxidationState;                // the combo's text, typed or picked
    std::string Efficiency;                    // one decimal
    bool DefaultElectrolyte = false;
  };

  class IView {
   public:
    virtual ~IView() = default;
    // Shows fields modally; on OK the edited values are back in fields and the result is true.
    virtual bool ShowModal(TFields& fields) = 0;
  };

  explicit TElectrolyteParamsDlg(IView& view) : view_(view) {}

  // Shows the electrolyte's settings; on OK stores them, redraws the branch's labels and sorts
  // it.
  bool Execute(TElectrolyte& electrolyte) override;

  // The fields the dialog opens with. An oxidation state outside 1..4 shows as its number.
  static TFields Fields(const TElectrolyte& electrolyte);
  // Stores what OK takes from the fields, in order: name, metal, density, atomic weight,
  // oxidation state (the item's position + 1, 0 for a text that is no item, kept when the text
  // is the one the dialog opened with), efficiency, default mark.
  static void Store(const TFields& opened, const TFields& fields, TElectrolyte& electrolyte);

 private:
  IView& view_;
};

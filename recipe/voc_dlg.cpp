/*
 * Runs the Voc question for a recipe. It reads the rectifier's reading through the engine when
 * there is one, stores it beside the recipe's own Voc, hands itself to the recipe dialogs and
 * passes the chosen value back through a callback. The caption methods read the fields Execute
 * fills, so their text depends on the last Execute.
 */
#include "recipe/voc_dlg.h"

#include "link/quantity_texts.h"
#include "link/rectifier.h"
#include "recipe/mdi_child.h"

const std::array<const char*, 6> TVocDlg::TextLines = {
    "Your experiment uses a reference electrode.",
    "",
    "The open circuit potential (Voc) will be added to the ",
    "relevant waveforms.",
    "",
    "Here's your chance to change Voc.",
};

bool TVocDlg::Execute(IRecipeDialogs& dialogs, TNetForm* net, TRectifier* rectifier, double voc,
                      const std::function<void(double)>& setVoc) {
  if (rectifier == nullptr)
    return false;
  const std::optional<double> reading =
      net != nullptr ? rectifier->ReadVref(*net) : std::optional<double>();
  // Without an engine or a reading, the flag goes false and ActualVoc is 0. The first caption then
  // says no actual value is available.
  ActualVocRead = reading.has_value();
  ActualVoc = reading.value_or(0);
  StoredVoc = voc;
  // The fields are set before the dialogs get this object, so the captions they read show the
  // values just taken.
  const TVocChoice choice = dialogs.ShowVocDlg(*this);
  switch (choice) {
    case TVocChoice::AddOnlineVoc:
      setVoc(ActualVoc);
      return true;
    case TVocChoice::AddExpVoc:
      setVoc(StoredVoc);
      return true;
    case TVocChoice::DontAddAnything:
      // No Voc is stored as 0, so the recipe's earlier Voc is replaced rather than kept.
      setVoc(0);
      return true;
    case TVocChoice::Cancel:
      break;
  }
  return false;
}

bool TVocDlg::Execute(TMDIChild& window) {
  Window = &window;
  TRecipe& recipe = window.Recipe();
  // The lambda holds recipe by reference and is called only inside this Execute, while the window
  // is still alive.
  return Execute(recipe.GetDialogs(), recipe.GetNet(), recipe.Rectifier, recipe.Voc,
                 [&recipe](double voc) { recipe.SetVoc(voc); });
}

std::string TVocDlg::AddOnlineVocCaption() const {
  if (!ActualVocRead)
    return "Actual Voc not available";
  return "Update Voc to actual value = " + SharedUtils::FixedText(ActualVoc, 0) + " mV";
}

std::string TVocDlg::AddExpVocCaption() const {
  return "Keep Voc = " + SharedUtils::FixedText(StoredVoc, 0) + " mV";
}

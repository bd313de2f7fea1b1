#pragma once

#include <string>

class IWorkbook;
class TMDIChild;

// What a recipe window needs of the main window: its save and stop commands for a given window,
// the element and file-property commands its clicks lead to, and the main status bar's message
// panel. The main window implements it and hands itself to each recipe window it makes. Main
// thread only.
class IRecipeHost {
 public:
  virtual ~IRecipeHost() = default;

  // Saves window; KeepName False lets a never-named window go through the save-as question.
  // True when it was saved.
  virtual bool SaveChild(bool KeepName, TMDIChild* Window) = 0;
  // Stops the recipe window's run in its rectifier; True when the port was taken and what the
  // run state needs was sent.
  virtual bool StopRecipe(TMDIChild& window) = 0;
  // The element description command (the element's right click).
  virtual void ElementDescriptionClick() = 0;
  // The element edit command for window (a double click).
  virtual void EditElementClick(TMDIChild& window) = 0;
  // The file properties command (a click on the area).
  virtual void FilePropertiesClick() = 0;
  // The text of the main status bar's message panel.
  virtual void ShowMessageText(const std::string& text) = 0;
  // Opens the spreadsheet link as the settings allow: the workbook samples go into, or nullptr
  // when there is no link. Without a spreadsheet link there is never one.
  virtual IWorkbook* OpenExcelLink() { return nullptr; }
};

/*
 * Every dialog hook falls back to the IRecipeDialogs base implementation when its std::function is
 * empty, so a test sets only the dialogs it expects and leaves the rest to the program's behaviour
 * without windows. The functions get the same arguments by reference, so a script answers by
 * editing them in place and returning the dialog's result.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "recipe/recipe_dialogs.h"

// The recipe dialogs as a test scripts them: each dialog a test sets answers through its
// function; one left empty does what the program does without its window (the stop question
// goes to the prompter).
class ScriptedRecipeDialogs final : public IRecipeDialogs {
 public:
  bool ExecuteOutDialog(TOutStates& states) override {
    // A set function decides both the result and any change to states; the base is then not called
    // at all.
    return outDialog ? outDialog(states) : IRecipeDialogs::ExecuteOutDialog(states);
  }
  bool ExecuteDeviceDlg(std::vector<std::string>& commandLines,
                        const std::vector<std::string>& replyLines) override {
    return deviceDlg ? deviceDlg(commandLines, replyLines)
                     : IRecipeDialogs::ExecuteDeviceDlg(commandLines, replyLines);
  }
  TVocChoice ShowVocDlg(const TVocDlg& dialog) override {
    return vocDlg ? vocDlg(dialog) : IRecipeDialogs::ShowVocDlg(dialog);
  }
  int AskStopRect(const std::string& text) override {
    return stopRect ? stopRect(text) : IRecipeDialogs::AskStopRect(text);
  }
  bool ExecuteFilePropDlg(TMDIChild& window) override {
    return fileProperties ? fileProperties(window) : IRecipeDialogs::ExecuteFilePropDlg(window);
  }
  bool EditProcessParams(TProcessParams& params, const std::string& fileName) override {
    return processParams ? processParams(params, fileName)
                         : IRecipeDialogs::EditProcessParams(params, fileName);
  }
  // Unlike the other hooks, an unset editWaveform does nothing rather than calling the base, so
  // this code leaves the element untouched.
  void EditWaveform(ILinkOwner& window, TWaveformLink& element) override {
    if (editWaveform)
      editWaveform(window, element);
  }

  bool EditDescription(std::string& description, std::string& creator) override {
    return editDescription ? editDescription(description, creator)
                           : IRecipeDialogs::EditDescription(description, creator);
  }
  // The script edits count through its reference; whatever it returns is passed back unchanged.
  bool EditLoopCycles(std::int32_t& count) override {
    return editLoopCycles ? editLoopCycles(count) : IRecipeDialogs::EditLoopCycles(count);
  }
  bool EditOhmicDrop(TMDIChild& window) override {
    return editOhmicDrop ? editOhmicDrop(window) : IRecipeDialogs::EditOhmicDrop(window);
  }
  bool EditReferenceElectrode(TMDIChild& window) override {
    return editReferenceElectrode ? editReferenceElectrode(window)
                                  : IRecipeDialogs::EditReferenceElectrode(window);
  }

  // Each field replaces one dialog. Assign a lambda before the code under test opens that dialog,
  // and clear it to go back to the base behaviour.
  std::function<bool(TOutStates& states)> outDialog;
  std::function<bool(std::vector<std::string>& commandLines,
                     const std::vector<std::string>& replyLines)>
      deviceDlg;
  std::function<TVocChoice(const TVocDlg& dialog)> vocDlg;
  std::function<int(const std::string& text)> stopRect;
  std::function<bool(TMDIChild& window)> fileProperties;
  std::function<bool(TProcessParams& params, const std::string& fileName)> processParams;
  std::function<void(ILinkOwner& window, TWaveformLink& element)> editWaveform;
  std::function<bool(std::string& description, std::string& creator)> editDescription;
  std::function<bool(std::int32_t& count)> editLoopCycles;
  std::function<bool(TMDIChild& window)> editOhmicDrop;
  std::function<bool(TMDIChild& window)> editReferenceElectrode;
};

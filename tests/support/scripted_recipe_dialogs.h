#pragma once

#include <functional>
#include <string>
#include <vector>

#include "recipe/recipe_dialogs.h"

// The recipe dialogs as a test scripts them: each dialog a test sets answers through its
// function; one left empty does what the program does without its window (the stop question
// goes to the prompter).
class ScriptedRecipeDialogs final : public IRecipeDialogs {
 public:
  bool EditDescription(std::string& description, std::size_t descriptionMax, std::string& creator,
                       std::size_t creatorMax) override {
    return descriptionDlg
               ? descriptionDlg(description, creator)
               : IRecipeDialogs::EditDescription(description, descriptionMax, creator, creatorMax);
  }
  bool EditOhmicDrop(TMDIChild& window) override {
    return ohmicDrop ? ohmicDrop(window) : IRecipeDialogs::EditOhmicDrop(window);
  }
  bool EditLoopCycles(std::int32_t& count) override {
    return loopCycles ? loopCycles(count) : IRecipeDialogs::EditLoopCycles(count);
  }
  bool EditReferenceElectrode(TMDIChild& window) override {
    return referenceElectrode ? referenceElectrode(window)
                              : IRecipeDialogs::EditReferenceElectrode(window);
  }
  std::function<bool(std::string& description, std::string& creator)> descriptionDlg;
  std::function<bool(TMDIChild& window)> ohmicDrop;
  std::function<bool(std::int32_t& count)> loopCycles;
  std::function<bool(TMDIChild& window)> referenceElectrode;

  bool ExecuteOutDialog(TOutStates& states) override {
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
  void EditWaveform(ILinkOwner& window, TWaveformLink& element) override {
    if (editWaveform)
      editWaveform(window, element);
  }

  std::function<bool(TOutStates& states)> outDialog;
  std::function<bool(std::vector<std::string>& commandLines,
                     const std::vector<std::string>& replyLines)>
      deviceDlg;
  std::function<TVocChoice(const TVocDlg& dialog)> vocDlg;
  std::function<int(const std::string& text)> stopRect;
  std::function<bool(TMDIChild& window)> fileProperties;
  std::function<bool(TProcessParams& params, const std::string& fileName)> processParams;
  std::function<void(ILinkOwner& window, TWaveformLink& element)> editWaveform;
};

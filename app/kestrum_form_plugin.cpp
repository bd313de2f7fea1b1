// Options|Extensions: the element type of a plug-in library in the program folder.
#include <array>
#include <filesystem>

#include "app/general_error.h"
#include "app/kestrum_form.h"
#include "platform/cp1252.h"
#include "platform/dynamic_library.h"
#include "platform/program_folder.h"
#include "platform/prompter.h"
#include "recipe/mdi_child.h"
#include "recipe/plugin_api.h"

bool TKestrumForm::PluginPresent() const {
  try {
    std::error_code error;
    return std::filesystem::is_regular_file(ProgramFolder::Get() / PluginFileName, error);
  } catch (const std::exception&) {
    return false;  // no program folder, no plug-in
  }
}

void TKestrumForm::ExtensionsClick() {
  // One library per run: a second load would register its type again.
  if (PluginHandle != nullptr)
    return;
  // A missing or refused library leaves the handle empty, so the command may be given again.
  // Only a library no other user can have put code into is loaded; a refusal says why.
  std::string refusal;
  PluginHandle = DynamicLibrary::OpenOwn(ProgramFolder::Get() / PluginFileName, refusal);
  if (!refusal.empty()) {
    MessageRequest box;
    box.caption = "Warning";
    box.text = std::string(PluginFileName) + " was not loaded: " + Cp1252::FromUtf8(refusal) +
               ".\rA plug-in is loaded only when it and its folder are yours (or the "
               "system's) and no one else may change them.";
    box.icon = MessageIcon::Exclamation;
    Prompter::Current().Message(box);
  }
  if (PluginHandle == nullptr)
    return;
  // Without the export the library stays loaded and blocks later attempts.
  TAddLinkTypeProc addLinkType = nullptr;
  if (!DynamicLibrary::Function(PluginHandle, AddLinkTypeExport, addLinkType))
    return;

  // The plug-in's own code runs here: whatever it throws is shown, and the program goes on.
  GeneralError::Guard([&] {
    std::array<unsigned char, PluginNameBufferSize> nameBuffer{};
    TLinkFactory factory = nullptr;
    addLinkType(nameBuffer.data(), PluginNameMaxLength, &typeid(TMDIChild), this, &factory);
    if (factory == nullptr)
      return false;
    const std::string name(reinterpret_cast<const char*>(nameBuffer.data()) + 1, nameBuffer[0]);
    SharedUtils::LinkTypeList.Add(name, factory);
    frame_.AddLinkTypeItem(SharedUtils::LinkTypeList.Count() - 1, name);
    return true;
  });
}

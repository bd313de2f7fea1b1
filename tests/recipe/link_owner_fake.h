#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "link/options.h"
#include "recipe/link_owner.h"
#include "tests/support/scripted_recipe_dialogs.h"

// A recipe window for element tests: answers from its fields and records what elements ask.
class RecordingOwner final : public ILinkOwner {
 public:
  TRectifier* GetRectifier() const override { return rectifier; }
  TNetForm* GetNet() const override { return net; }
  const TObjectsTree* GetTree() const override { return tree; }
  IRecipeDialogs& GetDialogs() const override {
    return windowDialogs != nullptr ? *windowDialogs : dialogs;
  }
  std::uint16_t GetRectifierNumber() const override {
    return rectifier != nullptr ? rectifier->Number : 0;
  }
  double GetVoc() const override { return voc; }
  bool GetOldPointTimes() const override { return oldPointTimes; }
  TRunState WindowRunState() override { return runState; }
  void SetOnline(bool value) override { online.push_back(value); }
  void SetChainRemainsText(const std::string& text) override { chainRemains.push_back(text); }
  void SetModified(bool value) override { modified.push_back(value); }
  TChainDuration GetDesignDuration() const override { return designDuration; }
  bool GetRepeatForever() const override { return repeatForever; }
  void SetElapsedSeconds(std::int64_t seconds) override { elapsedSeconds = seconds; }
  void LinkClick(int kind, TStdLink& link) override { clicks.emplace_back(kind, &link); }

  // What the window answers.
  TRectifier* rectifier = nullptr;
  TNetForm* net = nullptr;
  const TObjectsTree* tree = nullptr;
  // The element editors the window opens, as the test scripts them; or other dialogs it was
  // handed.
  mutable ScriptedRecipeDialogs dialogs;
  IRecipeDialogs* windowDialogs = nullptr;
  double voc = 0;
  bool oldPointTimes = false;
  TRunState runState = Passive;
  TChainDuration designDuration;
  bool repeatForever = false;

  // What it was told, in order.
  std::vector<bool> online;
  std::vector<std::string> chainRemains;
  std::vector<bool> modified;
  std::optional<std::int64_t> elapsedSeconds;
  std::vector<std::pair<int, TStdLink*>> clicks;
};

// Settings back to their defaults before and after a test.
class DefaultOptions {
 public:
  DefaultOptions() { Options = TOptions{}; }
  ~DefaultOptions() { Options = TOptions{}; }
  DefaultOptions(const DefaultOptions&) = delete;
  DefaultOptions& operator=(const DefaultOptions&) = delete;
};

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "link/recipe_windows.h"

// Recipe windows for tests: each records the calls the objects-tree items make on it, in one log
// shared by all ("2 BindRectifier 0", "1 RefreshRectifierBinding"). Installs itself as the
// program's recipe window list for its lifetime; windows are listed first to last as added.
class RecordingRecipeWindows {
 public:
  class Window final : public IRecipeWindow {
   public:
    Window(int id, std::vector<std::string>& log) : id_(id), log_(log) {}

    std::uint16_t RectifierNumber() const override { return rectifierNumber; }
    const TRectifier* Rectifier() const override { return rectifier; }
    std::uint16_t ElectrolyteNumber() const override { return electrolyteNumber; }
    void RefreshRectifierBinding() override { Record("RefreshRectifierBinding"); }
    void BindRectifier(std::uint16_t number) override {
      Record("BindRectifier " + std::to_string(number));
      rectifierNumber = number;
      rectifier = nullptr;
    }
    void ShowElectrolyte() override { Record("ShowElectrolyte"); }
    void SetOnline(bool value) override {
      Record("SetOnline " + std::to_string(value));
      online = value;
    }

    std::uint16_t rectifierNumber = 0;
    const TRectifier* rectifier = nullptr;
    std::uint16_t electrolyteNumber = 0;
    bool online = false;

   private:
    void Record(const std::string& call) { log_.push_back(std::to_string(id_) + " " + call); }

    int id_;
    std::vector<std::string>& log_;
  };

  RecordingRecipeWindows() {
    RecipeWindows::SetSource([this] {
      std::vector<IRecipeWindow*> list;
      for (const auto& window : windows_)
        list.push_back(window.get());
      return list;
    });
  }
  ~RecordingRecipeWindows() { RecipeWindows::SetSource({}); }
  RecordingRecipeWindows(const RecordingRecipeWindows&) = delete;
  RecordingRecipeWindows& operator=(const RecordingRecipeWindows&) = delete;

  // A new window, last in the list, numbered from 1.
  Window& Add(std::uint16_t rectifierNumber = 0, std::uint16_t electrolyteNumber = 0) {
    windows_.push_back(std::make_unique<Window>(static_cast<int>(windows_.size()) + 1, log));
    windows_.back()->rectifierNumber = rectifierNumber;
    windows_.back()->electrolyteNumber = electrolyteNumber;
    return *windows_.back();
  }

  std::vector<std::string> log;

 private:
  std::vector<std::unique_ptr<Window>> windows_;
};

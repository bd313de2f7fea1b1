#pragma once

#include <string>
#include <vector>

#include "link/tree_child.h"

// Listens to objects-tree items (or to a tree) and records each notice in a log, which may be
// shared by several listeners: "[name ]<number> changed image bindings", "[name ]<number>
// deleting".
class RecordingItemListener final : public ITreeChildListener {
 public:
  explicit RecordingItemListener(std::vector<std::string>& log, std::string name = "")
      : log_(log), prefix_(name.empty() ? name : name + " ") {}

  void ItemChanged(TTreeChild& item, TItemChanges what) override {
    std::string line = prefix_ + std::to_string(item.Number) + " changed";
    if (what & ItemChange::Image)
      line += " image";
    if (what & ItemChange::Label)
      line += " label";
    if (what & ItemChange::Bindings)
      line += " bindings";
    log_.push_back(line);
  }
  void ItemDeleting(TTreeChild& item) override {
    log_.push_back(prefix_ + std::to_string(item.Number) + " deleting");
  }

 private:
  std::vector<std::string>& log_;
  std::string prefix_;
};

#pragma once

#include <array>
#include <string>
#include <vector>

class TTreeNode;

// The objects tree's three lists, each kept in a file of its own.
enum class TObjectList { Rectifiers, Devices, Electrolytes };

// What the main window loads at its deferred start-up and saves when it closes through other
// modules: the objects tree's lists (rectifiers.cfg, devices.cfg, electrolytes.cfg) and the port
// table's sections of configs.cfg. The main window is handed one at construction; each default
// reads nothing and saves nothing. Main thread only.
class IObjectLists {
 public:
  virtual ~IObjectLists() = default;

  // Reads the list's file into the branch under root and adds its start-log line.
  virtual void Load(TObjectList list, TTreeNode& root) {
    (void)list;
    (void)root;
  }
  // Writes the branch under root; true when it was saved (nothing to save counts as saved). A
  // throw counts as a failure.
  virtual bool Save(TObjectList list, const TTreeNode& root) {
    (void)list;
    (void)root;
    return true;
  }
  // The port table's sections of configs.cfg, each closed by its empty line.
  virtual std::vector<std::string> PortSectionLines() { return {}; }
};

// The program's lists: the three files beside the program and the port table of the
// communication setup. A list is saved only once it was loaded: a program closed before its
// deferred start-up ran (a signal at start) holds empty branches that must not replace the
// files. Made by the main block before the main window; main thread only.
class TObjectLists final : public IObjectLists {
 public:
  void Load(TObjectList list, TTreeNode& root) override;
  bool Save(TObjectList list, const TTreeNode& root) override;
  std::vector<std::string> PortSectionLines() override;

 private:
  std::array<bool, 3> loaded_{};
};

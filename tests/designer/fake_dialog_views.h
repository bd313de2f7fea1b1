#pragma once

#include <functional>
#include <string>
#include <vector>

#include "designer/grid_dlg.h"
#include "designer/scale_amp_dlg.h"
#include "designer/vertex_dlg.h"
#include "designer/wave_st_up.h"

// The designer tools' dialogs as their logic sees them: each showing runs the test's script,
// whose result says whether the dialog closed with OK; without a script it closes with Cancel.
struct FakeShowing {
  bool Show() {
    ++showings;
    return script ? script() : false;
  }
  std::function<bool()> script;
  int showings = 0;
};

class FakeScaleAmpView final : public TScaleAmpDlg::IView, public FakeShowing {
 public:
  bool ShowModal() override { return Show(); }
  std::string ScaleText() const override { return text; }
  void FocusScaleEdit() override { ++focuses; }

  std::string text;
  int focuses = 0;
};

class FakeVertexView final : public TVertexDlg::IView, public FakeShowing {
 public:
  bool ShowModal() override { return Show(); }
  void StateChanged() override { ++stateChanges; }

  int stateChanges = 0;
};

class FakeSetupView final : public TSetupDlg::IView, public FakeShowing {
 public:
  bool ShowModal() override { return Show(); }
  void StateChanged() override { ++stateChanges; }
  void Focus(TSetupControl control) override { focused.push_back(control); }

  int stateChanges = 0;
  std::vector<TSetupControl> focused;
};

class FakeGridView final : public TGridDlg::IView, public FakeShowing {
 public:
  bool ShowModal() override { return Show(); }
  void StateChanged() override { ++stateChanges; }

  int stateChanges = 0;
};

#pragma once

#include <functional>

#include "app/rectifier_dialogs.h"

// The rectifier dialogs as a test plays them: each goes to the function a test sets (none:
// nothing); the flash-data dialog is offered when it has a function.
class FakeRectifierDialogs final : public IRectifierDialogs {
 public:
  TRectifier* ParamsRectifier() const override { return paramsRectifier; }
  void SetParamsRectifier(TRectifier* rectifier) override {
    paramsRectifier = rectifier;
    if (setParamsRectifier)
      setParamsRectifier(rectifier);
  }
  bool GetRectifierInfo() override { return getRectifierInfo ? getRectifierInfo() : false; }
  void SetRectifierInfo() override {
    if (setRectifierInfo)
      setRectifierInfo();
  }
  bool FlashDataOffered() const override { return static_cast<bool>(flashDataDialog); }
  void FlashDataDialog(TRectifier& rectifier) override {
    if (flashDataDialog)
      flashDataDialog(rectifier);
  }

  TRectifier* paramsRectifier = nullptr;
  std::function<void(TRectifier* rectifier)> setParamsRectifier;
  std::function<bool()> getRectifierInfo;
  std::function<void()> setRectifierInfo;
  std::function<void(TRectifier& rectifier)> flashDataDialog;
};

#pragma once

#include <QWidget>

#include "app/small_forms.h"

// The splash window: no border, stays on top, a sky-blue panel with "Kestrum", "Loading......"
// and the version; placed by TSplashForm. The program does not make it (it was never shown).
// Main thread only.
class SplashFormWindow final : public QWidget {
  Q_OBJECT

 public:
  explicit SplashFormWindow(QWidget* parent = nullptr);
  const TSplashForm& Form() const { return form_; }

 private:
  TSplashForm form_;
};

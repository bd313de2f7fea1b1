#pragma once

#include "app/kestrum_form.h"

// The objects tree's three lists as the main window loads them at its deferred start-up and
// saves them when it closes: rectifiers.cfg, devices.cfg and electrolytes.cfg.
namespace ObjectLists {

// Fills the Rectifiers, Devices and Electrolytes hooks with the lists' loaders and savers.
void Install(TKestrumFormHooks& hooks);

}  // namespace ObjectLists

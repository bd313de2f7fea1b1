#pragma once

// The serial ports' way to the main thread in a Qt program: a port that delivers its events on
// the main thread (smThreadSync, smWindowSync) has its event thread post each call into the
// application object's event loop, where the main thread runs it when it next handles events.
namespace MainThreadPoster {

// Installs the poster (ComPortHooks::SetMainThreadPoster). Call it on the main thread once the
// application object exists; calls posted after the application is gone are dropped, and a
// closing port then serves them itself.
void Install();

}  // namespace MainThreadPoster

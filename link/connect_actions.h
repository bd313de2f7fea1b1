#pragma once

class TRectifier;

// What connecting a rectifier asks of the main window once the handshake succeeded: reading the
// block the rectifier reports about itself, and re-attaching the recipe it may be running. The
// main window hands its actions to TRectifier::Connect; without them a connection reads nothing
// and checks nothing. Main thread only.
class IConnectActions {
 public:
  virtual ~IConnectActions() = default;

  // Points the parameters dialog at the rectifier and reads its reported block into FlashData;
  // true when the read succeeded.
  virtual bool UploadFlashData(TRectifier& rectifier) = 0;
  // Compares the recipe the rectifier holds with its file and re-opens or rebuilds it.
  virtual void CheckRecipeSource(TRectifier& rectifier) = 0;
};

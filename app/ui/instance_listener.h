#pragma once

#include <QObject>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "platform/owned_fd.h"

class QSocketNotifier;

// The running instance's ear: listens on the guard's socket for new instances. A new instance's
// request ("1") makes it come forward (the callback), then it answers ("2"); other messages are
// ignored. Owned by the program's main block; main thread only (it is served by the main
// thread's event loop).
class InstanceListener final : public QObject {
  Q_OBJECT

 public:
  explicit InstanceListener(std::function<void()> comeForward, QObject* parent = nullptr);
  ~InstanceListener() override;

  // Removes a socket left by a program that died, then listens at socketFile, a socket only its
  // owner may use. False when it cannot.
  bool Listen(const std::filesystem::path& socketFile);

 private:
  // One new instance on the line.
  struct Caller {
    OwnedFd fd;
    std::string input;
    std::unique_ptr<QSocketNotifier> notifier;
  };

  void Accept();
  // Answers the caller's whole lines; false once the caller is to go (hung up, or talks too
  // long a line).
  bool Serve(Caller& caller);
  void Hang(std::list<Caller>::iterator caller);

  std::function<void()> comeForward_;
  std::filesystem::path socketFile_;
  OwnedFd listener_;
  std::unique_ptr<QSocketNotifier> listening_;
  std::list<Caller> callers_;
};

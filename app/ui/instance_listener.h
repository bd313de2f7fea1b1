#pragma once

#include <QObject>
#include <filesystem>
#include <functional>

class QLocalServer;

// The running instance's ear: listens on the guard's socket for new instances. A new instance's
// request ("1") makes it come forward (the callback), then it answers ("2"); other messages are
// ignored. Owned by the program's main block; main thread only.
class InstanceListener final : public QObject {
  Q_OBJECT

 public:
  explicit InstanceListener(std::function<void()> comeForward, QObject* parent = nullptr);
  ~InstanceListener() override;

  // Removes a socket left by a program that died, then listens at socketFile.
  bool Listen(const std::filesystem::path& socketFile);

 private:
  void Accept();

  std::function<void()> comeForward_;
  QLocalServer* server_;
};

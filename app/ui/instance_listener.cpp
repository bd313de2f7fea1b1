#include "app/ui/instance_listener.h"

#include <QLocalServer>
#include <QLocalSocket>

#include "app/mult_inst.h"

InstanceListener::InstanceListener(std::function<void()> comeForward, QObject* parent)
    : QObject(parent), comeForward_(std::move(comeForward)), server_(new QLocalServer(this)) {
  connect(server_, &QLocalServer::newConnection, this, &InstanceListener::Accept);
}

InstanceListener::~InstanceListener() {
  server_->close();
}

bool InstanceListener::Listen(const std::filesystem::path& socketFile) {
  const QString name = QString::fromStdString(socketFile.string());
  QLocalServer::removeServer(name);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  return server_->listen(name);
}

void InstanceListener::Accept() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      while (socket->canReadLine()) {
        const QByteArray line = socket->readLine().trimmed();
        if (line != QByteArray(MultInst::NewInstanceAsks.data(),
                               static_cast<qsizetype>(MultInst::NewInstanceAsks.size())))
          continue;
        if (comeForward_)
          comeForward_();
        socket->write(QByteArray(MultInst::RunningInstanceAnswers.data(),
                                 static_cast<qsizetype>(MultInst::RunningInstanceAnswers.size())) +
                      "\n");
        socket->flush();
      }
      if (socket->bytesAvailable() > 1024)
        socket->abort();  // no line of ours is that long
    });
  }
}

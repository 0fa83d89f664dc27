#include "sandbox/server/LoopbackServer.h"

#include <QHttpServer>
#include <QPointer>
#include <QTcpSocket>

#include "sandbox/wire/ElsewhereWork.h"

namespace vantelo::sandbox {

LoopbackServer::LoopbackServer(AppServer& server) : http_(std::make_unique<QHttpServer>()) {
    http_->setMissingHandler([&server](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        // The answer may come late, twice or never, so it is written to the socket itself, which is then closed.
        server.handle(
            request.url().path(), request.body(),
            ElsewhereWork::counted([socket = QPointer(responder.socket())](const auto& response) {
                if (!socket || socket->state() != QTcpSocket::ConnectedState) return;
                if (!response) return socket->abort();
                socket->write(QString("HTTP/1.1 %1 Sandbox\r\nContent-Length: %2\r\nConnection: close\r\n\r\n")
                                  .arg(response->status)
                                  .arg(response->body.size())
                                  .toLatin1());
                // Apart from its head, so that a body of megabytes is not copied to be sent.
                socket->write(response->body);
                socket->disconnectFromHost();
            }));
    });
    address_ = QString("http://127.0.0.1:%1").arg(http_->listen(QHostAddress::LocalHost));
}

LoopbackServer::~LoopbackServer() = default;

}  // namespace vantelo::sandbox

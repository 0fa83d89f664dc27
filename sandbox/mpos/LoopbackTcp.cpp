/*
 * Bridges real loopback sockets to a sandbox server, giving it a line for each connection and
 * passing on the bytes that arrive.
 */
#include "sandbox/mpos/LoopbackTcp.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include "platform/core/QtBytes.h"

namespace vantelo::sandbox {
namespace {

void serve(TcpServer& server, QPointer<QTcpSocket> socket) {
    // Turns off the merging of small writes, so pieces are not held back.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // The QPointer turns null with the socket, so a late reply does nothing.
    const auto send = [socket](const Bytes& bytes) {
        if (socket && socket->write(toByteArray(bytes)) > 0) socket->flush();
    };
    const auto close = [socket] {
        if (socket) socket->disconnectFromHost();
    };
    // The connection owns the server's hearer, which therefore goes when the socket is deleted.
    QObject::connect(socket, &QTcpSocket::readyRead,
                     [socket, hear = server.accept({send, close})] { hear(toBytes(viewOf(socket->readAll()))); });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

}  // namespace

LoopbackTcp::LoopbackTcp(TcpServer& server) : listener_(std::make_unique<QTcpServer>()) {
    QObject::connect(listener_.get(), &QTcpServer::newConnection,
                     [this, &server] { serve(server, listener_->nextPendingConnection()); });
    // Without a port given, the system picks a free one, which port() reads back.
    listener_->listen(QHostAddress::LocalHost);
}

LoopbackTcp::~LoopbackTcp() = default;

std::uint16_t LoopbackTcp::port() const {
    return listener_->serverPort();
}

}  // namespace vantelo::sandbox

#include "platform/devices/qt/QtTcp.h"

#include <QTcpSocket>

#include "platform/core/QtBytes.h"

namespace vantelo {
namespace {

class QtTcpSocket : public TcpSocket, private Owner {
public:
    QtTcpSocket(const QString& host, std::uint16_t port, TcpSocketDelegate& delegate, RunLoop& loop)
        : delegate_(&delegate), loop_(loop) {
        QObject::connect(&socket_, &QTcpSocket::connected, [this] {
            tell(&TcpSocketDelegate::onConnected);
            socket_.write(std::exchange(early_, {}));
        });
        QObject::connect(&socket_, &QTcpSocket::readyRead, [this] { receive(); });
        QObject::connect(&socket_, &QTcpSocket::errorOccurred, [this] { end(); });
        socket_.connectToHost(host, port);
    }

    ~QtTcpSocket() override {
        socket_.disconnect();
        if (socket_.state() == QTcpSocket::ConnectedState) socket_.flush();
    }

    void send(ByteView bytes) override {
        if (socket_.state() == QTcpSocket::ConnectedState)
            socket_.write(toByteArray(bytes));
        else if (socket_.state() != QTcpSocket::UnconnectedState)
            early_ += toByteArray(bytes);
    }

private:
    void receive() {
        if (socket_.bytesAvailable() == 0) return;
        const QByteArray received = socket_.readAll();
        tell(&TcpSocketDelegate::onReceived, Bytes(received.begin(), received.end()));
    }

    // Qt reports the peer's closing as an error too.
    void end() {
        receive();
        socket_.disconnect();
        tell(&TcpSocketDelegate::onClosed);
    }

    void tell(auto method, auto... arguments) {
        loop_.post(*this, [=, this] {
            if (delegate_) (delegate_.get()->*method)(arguments...);
        });
    }

    Weak<TcpSocketDelegate> delegate_;
    RunLoop& loop_;
    QTcpSocket socket_;
    // What was sent before the connection was up.
    QByteArray early_;
};

}  // namespace

std::unique_ptr<TcpSocket> QtTcp::connect(const QString& host, std::uint16_t port, TcpSocketDelegate& delegate,
                                          RunLoop& loop) {
    return std::make_unique<QtTcpSocket>(host, port, delegate, loop);
}

}  // namespace vantelo

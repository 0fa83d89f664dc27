#include "platform/devices/qt/QtHttp.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"

namespace vantelo {
namespace {

VANTELO_LOG(httpLog, "http");

// When a connection closes before the reply, Qt rewinds the body and silently sends the request again, which would
// charge a card twice. With a body that cannot be rewound it gives up instead.
class OneShotBody : public QIODevice {
public:
    explicit OneShotBody(QByteArray bytes) : rest_(std::move(bytes)) { open(ReadOnly | Unbuffered); }

    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return rest_.size(); }

private:
    qint64 readData(char* data, qint64 most) override {
        if (rest_.isEmpty()) return -1;
        const qint64 count = std::min<qint64>(most, rest_.size());
        std::copy_n(rest_.constData(), count, data);
        rest_.remove(0, count);
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

    QByteArray rest_;
};

QNetworkRequest networkRequest(const HttpRequest& request) {
    QNetworkRequest result(request.url);
    result.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Otherwise Qt would copy the body into a buffer that it can rewind.
    result.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    result.setHeader(QNetworkRequest::ContentLengthHeader, request.form ? request.form->size() : 0);
    // With no second try, a request must not be lost on a kept connection that has gone stale.
    result.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    result.setRawHeader("Connection", "close");
    // Qt hides the length of a body that it unpacks, and the length is what shows a cut.
    result.setRawHeader("Accept-Encoding", "identity");
    result.setHeader(QNetworkRequest::UserAgentHeader, "Vantelo");
    if (request.form)
        result.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded; charset=utf-8");
    return result;
}

bool endsWithItsConnection(const QNetworkReply& reply) {
    return !reply.hasRawHeader("Content-Length") && !reply.hasRawHeader("Transfer-Encoding");
}

bool cameWhole(const QNetworkReply& reply, int status) {
    constexpr int kFirstErrorStatus = 400;
    if (!reply.isFinished() || status == 0) return false;
    if (reply.error() == QNetworkReply::NoError) return true;
    // When such a reply comes very fast, Qt reads all of it and still takes the closing as a reason to resend.
    if (reply.error() == QNetworkReply::ContentReSendError) return endsWithItsConnection(reply);
    // Qt calls a status from 400 an error too. The failures of the connection are numbered below those.
    return status >= kFirstErrorStatus && reply.error() >= QNetworkReply::ContentAccessDenied &&
           reply.error() != QNetworkReply::ProtocolFailure;
}

// How much of a body Qt may hold before it is taken. Without a limit it would read all of it, however large.
constexpr qint64 kPiece = 64 * 1024;

}  // namespace

struct QtHttp::Exchange : Owner {
    std::unique_ptr<QNetworkReply> reply;
    Completion completion;
    Timer timeout;
    // What has come of the body so far.
    QByteArray body;
    bool isTooLarge = false;

    // Takes what has come, and gives the reply up once it is known to be larger than the bound.
    void take() {
        if (isTooLarge) return;
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        body += reply->readAll();
        const std::size_t most = largestReply();
        isTooLarge = std::size_t(body.size()) > most || (announced.isValid() && announced.toULongLong() > most);
        if (!isTooLarge) return;
        body = {};
        reply->abort();
    }

    std::optional<HttpResponse> response() {
        take();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (!isTooLarge && cameWhole(*reply, status)) return HttpResponse{status, std::move(body)};
        if (isTooLarge)
            qCDebug(httpLog) << reply->url().path() << "failed: larger than network/largestReply";
        else
            qCDebug(httpLog) << reply->url().path()
                             << "failed:" << (reply->isFinished() ? reply->error() : QNetworkReply::TimeoutError);
        return std::nullopt;
    }
};

QtHttp::QtHttp() = default;
QtHttp::~QtHttp() = default;

void QtHttp::send(const HttpRequest& request, Completion completion) {
    QNetworkReply* reply = start(request);
    Exchange& exchange = *(exchanges_[reply] = std::make_unique<Exchange>());
    exchange.reply.reset(reply);
    exchange.completion = std::move(completion);

    const Work end = [this, reply] { finish(reply); };
    exchange.timeout = RunLoop::main().after(exchange, request.timeout, end);
    reply->setReadBufferSize(kPiece);
    const auto take = [&exchange, end] {
        exchange.take();
        if (exchange.isTooLarge) RunLoop::main().post(exchange, end);
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, take);
    QObject::connect(reply, &QNetworkReply::readyRead, take);
    QObject::connect(reply, &QNetworkReply::finished, [&exchange, end] { RunLoop::main().post(exchange, end); });
}

QNetworkReply* QtHttp::start(const HttpRequest& request) {
    if (!manager_) manager_ = std::make_unique<QNetworkAccessManager>();
    // A GET has such a body too, an empty one, so that it is not repeated either.
    auto* body = new OneShotBody(request.form.value_or(QByteArray()));
    QNetworkReply* reply = manager_->sendCustomRequest(networkRequest(request), request.form ? "POST" : "GET", body);
    body->setParent(reply);
    return reply;
}

void QtHttp::finish(QNetworkReply* reply) {
    std::unique_ptr<Exchange> exchange = std::move(exchanges_.extract(reply).mapped());
    const std::optional<HttpResponse> response = exchange->response();
    const Completion completion = std::move(exchange->completion);
    exchange->timeout.cancel();
    reply->abort();
    exchange.reset();
    completion(response);
}

}  // namespace vantelo

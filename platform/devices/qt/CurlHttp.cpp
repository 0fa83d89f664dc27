#include "platform/devices/qt/CurlHttp.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <QSocketNotifier>
#include <map>

#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/devices/qt/HostLookup.h"

namespace vantelo {
namespace {

VANTELO_LOG(httpLog, "http");

// One request and what has come of its reply.
struct Exchange : Owner {
    Exchange() { curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error); }
    ~Exchange() override {
        curl_easy_cleanup(handle);
        curl_slist_free_all(headers);
        curl_slist_free_all(addresses);
    }

    void addHeader(const char* line) {
        if (curl_slist* added = curl_slist_append(headers, line)) headers = added;
    }

    CURL* handle = curl_easy_init();
    curl_slist* headers = nullptr;
    // The addresses found for the host, handed to libcurl in place of a lookup of its own.
    curl_slist* addresses = nullptr;
    QString path;
    QString host;
    int port = 0;
    // Whether it waits for the addresses of its host.
    bool isLookingUp = false;
    // libcurl reads the body from here as it sends it.
    QByteArray form;
    Http::Completion completion;
    Timer timeout;
    std::size_t headBytes = 0;
    // Whether the head of the last response that began has come to its empty line.
    bool isHeadWhole = false;
    QByteArray body;
    // What libcurl made of the transfer, once it is done with it.
    std::optional<CURLcode> outcome;
    char error[CURL_ERROR_SIZE] = {};
};

// Each piece of a reply goes through these two as it is read. Refusing a piece stops the transfer at once, so that no
// more of a reply larger than the bound is read, whatever its shape.
std::size_t takeHead(char* data, std::size_t, std::size_t count, void* context) {
    auto& exchange = *static_cast<Exchange*>(context);
    exchange.headBytes += count;
    if (exchange.headBytes > largestReply()) return 0;
    // libcurl takes a head that the connection cuts short for a whole one.
    const QByteArrayView line(data, qsizetype(count));
    if (line.startsWith("HTTP/")) exchange.isHeadWhole = false;
    if (line == "\r\n" || line == "\n") exchange.isHeadWhole = true;
    return count;
}

std::size_t takeBody(char* data, std::size_t, std::size_t count, void* exchange) {
    QByteArray& body = static_cast<Exchange*>(exchange)->body;
    if (std::size_t(body.size()) + count > largestReply()) return CURL_WRITEFUNC_ERROR;
    body.append(data, qsizetype(count));
    return count;
}

// Whether libcurl reads the host as an address without a lookup: the forms that inet_pton reads, as its own check.
bool isAddress(const QString& host) {
    const QByteArray text = host.toLatin1();
    in6_addr address{};
    return inet_pton(AF_INET, text.constData(), &address) == 1 || inet_pton(AF_INET6, text.constData(), &address) == 1;
}

// libcurl's resolver runs on a thread that removing the request waits for, however long the lookup takes; every
// name is looked up before the request is handed over, so a lookup of libcurl's own is refused.
int refuseLookup(void*, void*, void* exchange) {
    qCWarning(httpLog) << static_cast<Exchange*>(exchange)->path << "failed: libcurl would have looked up the host";
    return 1;
}

// libcurl's form of the addresses that a name stands for: "name:port:address,[address]".
QByteArray entryOf(const Exchange& exchange, const QStringList& addresses) {
    QStringList written;
    for (const QString& address : addresses) written.append(address.contains(':') ? '[' + address + ']' : address);
    return QString("%1:%2:%3").arg(exchange.host).arg(exchange.port).arg(written.join(',')).toLatin1();
}

bool wasTooLarge(CURLcode outcome) {
    // The second is libcurl's own refusal of an announced length beyond the bound.
    return outcome == CURLE_WRITE_ERROR || outcome == CURLE_FILESIZE_EXCEEDED;
}

std::optional<HttpResponse> responseOf(Exchange& exchange) {
    long status = 0;
    if (exchange.outcome == CURLE_OK && exchange.isHeadWhole)
        curl_easy_getinfo(exchange.handle, CURLINFO_RESPONSE_CODE, &status);
    if (status > 0) return HttpResponse{int(status), std::move(exchange.body)};
    if (!exchange.outcome)
        qCDebug(httpLog) << exchange.path << "failed: no whole reply in time";
    else if (*exchange.outcome == CURLE_OK)
        qCDebug(httpLog) << exchange.path << "failed: the head was cut";
    else if (wasTooLarge(*exchange.outcome))
        qCDebug(httpLog) << exchange.path << "failed: larger than network/largestReply";
    else
        qCDebug(httpLog) << exchange.path << "failed:" << curl_easy_strerror(*exchange.outcome) << exchange.error;
    return std::nullopt;
}

}  // namespace

struct CurlHttp::Engine : Owner {
    explicit Engine(QByteArray trusted);
    ~Engine() override;

    void send(const HttpRequest& request, Completion completion);
    bool prepare(Exchange& exchange, const HttpRequest& request) const;
    void lookUp(Exchange& exchange);
    void found(const QString& host, const HostLookup::Answer& answer);
    void stopLookingUp(Exchange& exchange);
    void start(Exchange& exchange);
    void fail(Exchange& exchange, CURLcode outcome);
    void act(curl_socket_t socket, int events);
    void finish(Exchange& exchange);

    static int onSocket(CURL*, curl_socket_t socket, int what, void* engine, void*);
    static int onTimer(CURLM*, long milliseconds, void* engine);
    void watch(std::unique_ptr<QSocketNotifier>& notifier, curl_socket_t socket, QSocketNotifier::Type type, int event,
               bool isWanted);

    QByteArray authorities;
    CURLM* multi = nullptr;
    Timer timer;
    struct Watch {
        std::unique_ptr<QSocketNotifier> reading, writing;
    };
    std::map<curl_socket_t, Watch> watches;
    std::map<const Exchange*, std::unique_ptr<Exchange>> exchanges;
    // One lookup for each host at a time, shared by the requests that wait for it and dropped with the last of them.
    struct Lookup {
        std::unique_ptr<HostLookup> running;
        std::vector<Exchange*> waiting;
    };
    std::map<QString, Lookup> lookups;
};

CurlHttp::Engine::Engine(QByteArray trusted) : authorities(std::move(trusted)) {
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (initialised != CURLE_OK) qCWarning(httpLog) << "libcurl failed to start:" << curl_easy_strerror(initialised);
    multi = curl_multi_init();
    curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &Engine::onSocket);
    curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &Engine::onTimer);
    curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
    curl_multi_setopt(multi, CURLMOPT_PIPELINING, long(CURLPIPE_NOTHING));
}

CurlHttp::Engine::~Engine() {
    retire();
    // A lookup still running is left to end on its own.
    lookups.clear();
    // Removing a transfer calls back into the watches and the timer, which must still be there.
    for (const auto& [key, exchange] : exchanges) curl_multi_remove_handle(multi, exchange->handle);
    exchanges.clear();
    curl_multi_cleanup(multi);
    watches.clear();
}

void CurlHttp::Engine::send(const HttpRequest& request, Completion completion) {
    auto owned = std::make_unique<Exchange>();
    Exchange& exchange = *owned;
    exchanges.emplace(&exchange, std::move(owned));
    exchange.completion = std::move(completion);
    const Work end = [this, &exchange] { finish(exchange); };
    exchange.timeout = RunLoop::main().after(exchange, request.timeout, end);
    if (!multi || !prepare(exchange, request)) return fail(exchange, CURLE_FAILED_INIT);
    if (exchange.host.isEmpty() || isAddress(exchange.host)) return start(exchange);
    lookUp(exchange);
}

// The system's lookup of a name may never end, so it runs on a thread that nobody waits for, timed by the request.
void CurlHttp::Engine::lookUp(Exchange& exchange) {
    Lookup& lookup = lookups[exchange.host];
    if (!lookup.running) {
        lookup.running = std::make_unique<HostLookup>(
            exchange.host, [this, host = exchange.host](const HostLookup::Answer& answer) { found(host, answer); });
    }
    lookup.waiting.push_back(&exchange);
    exchange.isLookingUp = true;
}

void CurlHttp::Engine::found(const QString& host, const HostLookup::Answer& answer) {
    const auto ended = lookups.extract(host);
    if (ended.empty()) return;
    for (Exchange* exchange : ended.mapped().waiting) {
        exchange->isLookingUp = false;
        if (answer.addresses.isEmpty()) {
            qstrncpy(exchange->error, answer.failure.toLocal8Bit().constData(), sizeof exchange->error);
            fail(*exchange, CURLE_COULDNT_RESOLVE_HOST);
            continue;
        }
        exchange->addresses = curl_slist_append(nullptr, entryOf(*exchange, answer.addresses).constData());
        if (!exchange->addresses ||
            curl_easy_setopt(exchange->handle, CURLOPT_RESOLVE, exchange->addresses) != CURLE_OK)
            fail(*exchange, CURLE_FAILED_INIT);
        else
            start(*exchange);
    }
}

void CurlHttp::Engine::stopLookingUp(Exchange& exchange) {
    const auto lookup = lookups.find(exchange.host);
    if (lookup == lookups.end()) return;
    std::erase(lookup->second.waiting, &exchange);
    if (lookup->second.waiting.empty()) lookups.erase(lookup);
}

void CurlHttp::Engine::start(Exchange& exchange) {
    if (curl_multi_add_handle(multi, exchange.handle) != CURLM_OK) fail(exchange, CURLE_FAILED_INIT);
}

void CurlHttp::Engine::fail(Exchange& exchange, CURLcode outcome) {
    exchange.outcome = outcome;
    RunLoop::main().post(exchange, [this, &exchange] { finish(exchange); });
}

bool CurlHttp::Engine::prepare(Exchange& exchange, const HttpRequest& request) const {
    CURL* const handle = exchange.handle;
    if (!handle) return false;
    exchange.path = request.url.path();
    exchange.host = request.url.host(QUrl::FullyEncoded);
    exchange.port = request.url.port(request.url.scheme() == "https" ? 443 : 80);
    exchange.form = request.form.value_or(QByteArray());
    exchange.addHeader("Connection: close");
    // The length of a body that is not packed is what shows a cut.
    exchange.addHeader("Accept-Encoding: identity");
    // The body goes with the request, so that no server's early answer can leave it half sent.
    exchange.addHeader("Expect:");
    // A GET has a body too, an empty one.
    exchange.addHeader(request.form ? "Content-Type: application/x-www-form-urlencoded; charset=utf-8"
                                    : "Content-Length: 0");

    bool isSet = exchange.headers != nullptr;
    const auto set = [&](CURLoption option, auto value) {
        isSet = curl_easy_setopt(handle, option, value) == CURLE_OK && isSet;
    };
    set(CURLOPT_PRIVATE, &exchange);
    set(CURLOPT_URL, request.url.toEncoded().constData());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    set(CURLOPT_HTTPHEADER, exchange.headers);
    set(CURLOPT_USERAGENT, "Vantelo");
    // Requests go straight to the server, whatever proxy the environment names.
    set(CURLOPT_PROXY, "");
    // A request is sent once, on a connection of its own: no connection is kept to be found stale and tried again.
    set(CURLOPT_FRESH_CONNECT, 1L);
    set(CURLOPT_FORBID_REUSE, 1L);
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!authorities.isEmpty()) {
        curl_blob blob{const_cast<char*>(authorities.constData()), std::size_t(authorities.size()), CURL_BLOB_COPY};
        set(CURLOPT_CAINFO_BLOB, &blob);
        // The given list alone is trusted: libcurl would look in the system's file and folder as well.
        set(CURLOPT_CAINFO, static_cast<const char*>(nullptr));
        set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
    }
    if (!isAddress(exchange.host)) {
        set(CURLOPT_RESOLVER_START_FUNCTION, &refuseLookup);
        set(CURLOPT_RESOLVER_START_DATA, &exchange);
    }
    set(CURLOPT_MAXFILESIZE_LARGE, curl_off_t(largestReply()));
    set(CURLOPT_HEADERFUNCTION, &takeHead);
    set(CURLOPT_HEADERDATA, &exchange);
    set(CURLOPT_WRITEFUNCTION, &takeBody);
    set(CURLOPT_WRITEDATA, &exchange);
    if (request.form) {
        set(CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(exchange.form.size()));
        set(CURLOPT_POSTFIELDS, exchange.form.constData());
    } else {
        set(CURLOPT_HTTPGET, 1L);
    }
    return isSet;
}

// A socket's readiness is handed to libcurl as work of the main loop, never inside the notifier's own signal, so that
// libcurl may close the socket and its notifiers go with it.
void CurlHttp::Engine::watch(std::unique_ptr<QSocketNotifier>& notifier, curl_socket_t socket,
                             QSocketNotifier::Type type, int event, bool isWanted) {
    if (!notifier && !isWanted) return;
    if (!notifier) {
        notifier = std::make_unique<QSocketNotifier>(socket, type);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [this, socket, event] {
            RunLoop::main().post(*this, [this, socket, event] { act(socket, event); });
        });
    }
    notifier->setEnabled(isWanted);
}

int CurlHttp::Engine::onSocket(CURL*, curl_socket_t socket, int what, void* self, void*) {
    auto& engine = *static_cast<Engine*>(self);
    if (what == CURL_POLL_REMOVE) {
        engine.watches.erase(socket);
        return 0;
    }
    Watch& watch = engine.watches[socket];
    engine.watch(watch.reading, socket, QSocketNotifier::Read, CURL_CSELECT_IN, what & CURL_POLL_IN);
    engine.watch(watch.writing, socket, QSocketNotifier::Write, CURL_CSELECT_OUT, what & CURL_POLL_OUT);
    return 0;
}

int CurlHttp::Engine::onTimer(CURLM*, long milliseconds, void* self) {
    auto& engine = *static_cast<Engine*>(self);
    if (milliseconds < 0) {
        engine.timer.cancel();
        return 0;
    }
    engine.timer = RunLoop::main().after(engine, std::chrono::milliseconds(milliseconds),
                                         [&engine] { engine.act(CURL_SOCKET_TIMEOUT, 0); });
    return 0;
}

void CurlHttp::Engine::act(curl_socket_t socket, int events) {
    int running = 0;
    curl_multi_socket_action(multi, socket, events, &running);
    int left = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi, &left)) {
        Exchange* exchange = nullptr;
        if (message->msg != CURLMSG_DONE ||
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &exchange) != CURLE_OK || !exchange)
            continue;
        exchange->outcome = message->data.result;
        RunLoop::main().post(*exchange, [this, exchange] { finish(*exchange); });
    }
}

void CurlHttp::Engine::finish(Exchange& exchange) {
    if (exchange.isLookingUp) stopLookingUp(exchange);
    std::unique_ptr<Exchange> owned = std::move(exchanges.extract(&exchange).mapped());
    curl_multi_remove_handle(multi, owned->handle);
    const std::optional<HttpResponse> response = responseOf(*owned);
    const Completion completion = std::move(owned->completion);
    owned.reset();
    completion(response);
}

CurlHttp::CurlHttp(QByteArray authorities) : engine_(std::make_unique<Engine>(std::move(authorities))) {}

CurlHttp::~CurlHttp() = default;

void CurlHttp::send(const HttpRequest& request, Completion completion) {
    engine_->send(request, std::move(completion));
}

}  // namespace vantelo

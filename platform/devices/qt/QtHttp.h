#pragma once

#include <map>
#include <memory>

#include "platform/devices/Http.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace vantelo {

// HTTP and HTTPS through Qt Network. Certificates are verified, and no redirect is followed.
class QtHttp : public Http {
public:
    QtHttp();
    ~QtHttp() override;

    void send(const HttpRequest& request, Completion completion) override;

private:
    struct Exchange;

    QNetworkReply* start(const HttpRequest& request);
    void finish(QNetworkReply* reply);

    std::unique_ptr<QNetworkAccessManager> manager_;
    std::map<QNetworkReply*, std::unique_ptr<Exchange>> exchanges_;
};

}  // namespace vantelo

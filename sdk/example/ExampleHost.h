#pragma once

#include <QTextStream>

#include "sdk/Common.h"
#include "sdk/Orvek.h"

namespace vantelo::sdk {

// Connects the first reader in reach, asks it for a card and prints the end of the card's number.
class ExampleHost : public OrvekDelegate {
public:
    explicit ExampleHost(QTextStream& out) : out_(out) {
        orvek_.setDelegate(this);
        orvek_.scan();
    }

    bool isDone = false;

private:
    void onFoundDevice(const FoundDevice& device, const FoundDevices&) override {
        if (!device.advertisementData.localName.startsWith("0411") || std::exchange(hasReader_, true)) return;
        orvek_.connect(device);
    }
    void onScanFinished(const FoundDevices&) override {
        if (!hasReader_) finish("No reader in reach");
    }
    void onConnectFailed() override { finish("The reader is not one of ours"); }
    void onDeviceDisconnected() override { finish("The reader is gone"); }

    void onDeviceConnected() override {
        out_ << "Swipe or insert a card" << Qt::endl;
        orvek_.exec(MSG_TYPE_READ_CARD, R"({"trade_type":2})");
    }

    void onResponse(int, const QString& data, int code, const QString&) override {
        const QJsonValue answer = Common::jsonStringToObject(data);
        const QString status = answer["status"].toString();
        if (status == "A0")
            orvek_.exec(MSG_TYPE_IC_CARD_DATA);
        else if (status == "00")
            finish("Card ending in " + orvek_.decryptData(answer["PAN"].toString()).right(4));
        else
            finish(QString("Not read: code %1, status %2").arg(code).arg(status));
    }

    void finish(const QString& outcome) {
        out_ << outcome << Qt::endl;
        isDone = true;
    }

    QTextStream& out_;
    Orvek orvek_{ENCRYPT_TYPE_FIXED_KEY, ""};
    bool hasReader_ = false;
};

}  // namespace vantelo::sdk

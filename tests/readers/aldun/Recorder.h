#pragma once

#include <gmock/gmock.h>

#include "platform/core/RunLoop.h"
#include "readers/aldun/AldunListener.h"

namespace vantelo::aldun {

// A listener that writes down each callback as a line of text, and the run loop that it came on.
template <class Listener>
struct Recorder : Listener {
    std::vector<std::string> events;
    std::vector<std::string> loops;
    RetData record;
    DecodedCard card;

    // What has been heard since the last call, once the time has passed.
    std::vector<std::string> heard(Duration wait = 1s) {
        runFor(wait);
        return std::exchange(events, {});
    }

    void note(const QString& event) {
        events.push_back(event.trimmed().toStdString());
        loops.push_back(RunLoop::current().name());
    }

    void dataArrive(const RetData* arrived, int status) override {
        if (!arrived) return note(QString("no record %1").arg(status));
        record = *arrived;
        note(QString::asprintf("record %02X%02X %02X", record.command & 0xFF, record.command >> 8, record.status));
    }
    void onDecodeCompleted(const DecodedCard& decoded) override {
        card = decoded;
        note(QString("card %1").arg(card.cardType));
    }
    void onWaitingForCardSwipe() override { note("waiting"); }
    void EmvOperationWaitiing() override { note("busy"); }
    void onTimeout() override { note("timeout"); }
    void onError(int code, const QString& msg) override { note(QString("error %1 %2").arg(code).arg(msg)); }
    void onDeviceKind(int kind) override { note(QString("kind %1").arg(kind)); }
    void onLoadParam(const QString& param) override { note("param " + param); }
    void onICResponse(int result, const QString& script, const QString& data) override {
        note(QString("chip %1 %2 %3").arg(result).arg(script, data));
    }
    void onGetKsnCompleted(const QString& ksn) override { note("ksn " + ksn); }
    void onGetKsnAndVersionCompleted(const QStringList& both) override { note("version " + both.value(1)); }
    void didfinishICUpdate() override { note("repaired"); }
    void initComplete() override { note("initialised"); }
    void desEncComplete(const QString& result) override { note("encrypted " + result); }
    void desDecComplete(const QString& result) override { note("decrypted " + result); }
    void tranPinComplete(const QString& pinBlock) override { note("pin " + pinBlock); }
};

using Events = std::vector<std::string>;

}  // namespace vantelo::aldun

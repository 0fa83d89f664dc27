#pragma once

#include <deque>

#include "sdk/Common.h"
#include "sdk/OrvekDelegate.h"

namespace vantelo::sdk {

// A host that only listens.
class RecordingHost : public OrvekDelegate {
public:
    struct Answer {
        int type = 0;
        QString data;
        int code = 0;
        QString frame;

        QString operator[](const char* key) const {
            return Common::jsonStringToObject(data).toObject()[key].toString();
        }
    };

    // The oldest answer not yet taken, waited for; of type 0 if none comes.
    Answer nextAnswer(Duration patience = 30s) {
        if (!driveUntil([this] { return !answers.empty(); }, patience)) return {};
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // Waits for the event, and takes it with all before it.
    bool hears(const QString& event) {
        if (!driveUntil([&] { return events.contains(event); }, 30s)) return false;
        events.remove(0, events.indexOf(event) + 1);
        return true;
    }

    QStringList events;
    FoundDevices found;
    std::deque<Answer> answers;

private:
    void onFoundDevice(const FoundDevice&, const FoundDevices& all) override {
        events << "found";
        found = all;
    }
    void onScanFinished(const FoundDevices&) override { events << "scan finished"; }
    void onDeviceConnected() override { events << "connected"; }
    void onConnectFailed() override { events << "connect failed"; }
    void onDeviceDisconnected() override { events << "disconnected"; }
    void headsetPluggIn() override { events << "plugged in"; }
    void headsetPullOut() override { events << "pulled out"; }
    void onResponse(int type, const QString& data, int code, const QString& frame) override {
        answers.push_back({type, data, code, frame});
    }
};

}  // namespace vantelo::sdk

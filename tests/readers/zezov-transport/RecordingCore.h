/*
 * Records the transport's callbacks as short text lines and stored frames, so that a test can
 * compare a whole sequence at once. take() makes it the delegate of the shared transport and sets
 * that up. The callbacks then fill the lists in the order they arrive, and three of them also keep
 * the name of the run loop they ran on.
 */
#pragma once

#include "readers/zezov-transport/GA_GenericAudioController.h"

namespace vantelo::zezov {

// A reader core that only writes down what the transport tells it.
struct RecordingCore : GA_GenericAudioControllerDelegate {
    void take(int clientCode) {
        transport.setDelegate(this);
        transport.setClientCode(clientCode);
        transport.setDetectDeviceChange(true);
    }
    // Leaves an empty list behind, so the next check sees only newer lines; frames and results
    // stay as they are.
    std::vector<std::string> takeEvents() { return std::exchange(events, {}); }
    void note(const char* what, int code) { events.push_back(what + std::to_string(code)); }

    void onEvent(TransportEvent event) override {
        note("event ", static_cast<int>(event));
        loop = RunLoop::current().name();
        // Runs after the line and the loop name are stored, so the hook can look at both.
        if (onAnyEvent) onAnyEvent();
    }
    void onAudioStateChange(AudioState state) override { note("state ", static_cast<int>(state)); }
    void onDataReceived(const ReceivedFrame& frame) override {
        frames.push_back(frame);
        loop = RunLoop::current().name();
    }
    void onChannelDataReceived(const ChannelResult& result) override {
        results.push_back(result);
        loop = RunLoop::current().name();
    }
    void onDevicePlugged() override { events.push_back("plugged"); }
    void onDeviceUnplugged() override { events.push_back("unplugged"); }
    void onBTv2DeviceConnected() override { events.push_back("classic connected"); }
    void onBTv2Error(int code) override { note("classic error ", code); }
    void onBTv4DeviceConnected() override { events.push_back("connected"); }
    void onBTv4DeviceDisconnectedWithDict(const QVariantMap&) override { events.push_back("disconnected"); }
    void onBTv4Error(int code) override { note("error ", code); }
    void onBTv4DidWriteData() override { events.push_back("written"); }

    GA_GenericAudioController& transport = GA_GenericAudioController::sharedController();
    std::vector<std::string> events;
    std::vector<ReceivedFrame> frames;
    std::vector<ChannelResult> results;
    std::string loop;
    Work onAnyEvent;
};

}  // namespace vantelo::zezov

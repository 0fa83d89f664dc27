#pragma once

#include "platform/core/BackendModule.h"
#include "platform/core/RunLoop.h"
#include "platform/devices/AudioJack.h"
#include "platform/devices/BluetoothCentral.h"
#include "platform/devices/Camera.h"
#include "platform/devices/Http.h"
#include "platform/devices/Location.h"
#include "platform/devices/TcpSocket.h"

// What stands for a device whose backend cannot be opened: each answers as that device does on a machine without it,
// and each operation that needs the device is refused with BackendModule::refuse(), so that the merchant is told that
// the program is incomplete rather than that the line, the radio or the sound failed.
namespace vantelo::missing {

// Nothing is sent, and the request fails as if the line were down.
class NoHttp : public Http, private Owner {
public:
    void send(const HttpRequest&, Completion completion) override {
        BackendModule::refuse("http");
        RunLoop::main().post(*this, [completion] { completion(std::nullopt); });
    }
};

// As if no host would take the connection.
class NoTcp : public Tcp {
public:
    std::unique_ptr<TcpSocket> connect(const QString&, std::uint16_t, TcpSocketDelegate& delegate,
                                       RunLoop& loop) override {
        BackendModule::refuse("tcp");
        return std::make_unique<Socket>(delegate, loop);
    }

private:
    struct Socket : TcpSocket, Owner {
        Socket(TcpSocketDelegate& delegate, RunLoop& loop) {
            loop.post(*this, [delegate = Weak(&delegate)] {
                if (delegate) delegate->onClosed();
            });
        }
        void send(ByteView) override {}
    };
};

// As a machine without an adapter.
class NoBluetooth : public Bluetooth {
public:
    std::unique_ptr<BluetoothCentral> openCentral(BluetoothCentralDelegate& delegate, RunLoop& loop) override {
        return std::make_unique<Central>(delegate, loop);
    }

private:
    class Central : public UnconnectedCentral, Owner {
    public:
        Central(BluetoothCentralDelegate& delegate, RunLoop& loop) : delegate_(&delegate), loop_(loop) {
            tell([this](BluetoothCentralDelegate& to) {
                state_ = BluetoothState::Unsupported;
                to.onStateChanged(state_);
            });
        }

        BluetoothState state() const override { return state_; }
        void scan() override { BackendModule::refuse("bluetooth"); }
        void stopScan() override {}
        void connect(const Peripheral& peripheral) override {
            BackendModule::refuse("bluetooth");
            tell([peripheral](BluetoothCentralDelegate& to) { to.onConnectFailed(peripheral, "Bluetooth is off"); });
        }

    private:
        void tell(std::function<void(BluetoothCentralDelegate&)> call) {
            loop_.post(*this, [this, call = std::move(call)] {
                if (delegate_) call(*delegate_.get());
            });
        }

        Weak<BluetoothCentralDelegate> delegate_;
        RunLoop& loop_;
        BluetoothState state_ = BluetoothState::Unknown;
    };
};

// As a phone whose location service is off.
class NoLocation : public Location {
public:
    bool isAllowed() override {
        BackendModule::refuse("location");
        return false;
    }
    void locate(const Owner& owner, Completion completion) override {
        BackendModule::refuse("location");
        RunLoop::main().post(owner, [completion] { completion(std::nullopt); });
    }
};

class NoCamera : public Camera {
public:
    bool isAvailable() override {
        BackendModule::refuse("camera");
        return false;
    }
    void start(const Owner&, std::function<void(const QImage&)>) override { BackendModule::refuse("camera"); }
    void stop() override {}
};

// As a machine without a sound server: nothing plays and nothing is recorded.
class NoAudioJack : public AudioJack {
public:
    std::optional<AudioRoute> route() const override {
        BackendModule::refuse("sound");
        return std::nullopt;
    }
    bool isMicrophoneAllowed() const override { return true; }
    bool isOtherAudioPlaying() const override { return false; }
    float volume() const override { return volume_; }
    void setVolume(float volume) override { volume_ = std::clamp(volume, 0.0f, 1.0f); }
    std::unique_ptr<AudioStream> play(AudioFormat, Render) override {
        BackendModule::refuse("sound");
        return nullptr;
    }
    std::unique_ptr<AudioStream> record(int, Capture) override {
        BackendModule::refuse("sound");
        return nullptr;
    }

private:
    float volume_ = 1;
};

}  // namespace vantelo::missing

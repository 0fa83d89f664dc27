#include "platform/devices/qt/QtDevices.h"

#include "platform/devices/Contacts.h"
#include "platform/devices/Devices.h"
#include "platform/devices/Push.h"
#include "platform/devices/qt/FolderPhotoAlbum.h"
#include "platform/devices/qt/MissingDevices.h"
#include "platform/devices/qt/NominatimGeocoder.h"
#include "platform/devices/qt/QtAppState.h"

namespace vantelo {
namespace {

// A device whose backend module is opened at the first call; when it cannot be, the missing device stands in.
template <class Device, class Missing>
class Lazy {
public:
    Lazy(const QString& folder, const char* module) : folder_(folder), module_(module) {}

    Device* operator->() const {
        if (!device_) device_ = BackendModule::open<Device>(folder_, module_);
        if (!device_) device_ = std::make_unique<Missing>();
        return device_.get();
    }

private:
    QString folder_;
    const char* module_;
    mutable std::unique_ptr<Device> device_;
};

class LazyHttp : public Http {
public:
    explicit LazyHttp(const QString& folder) : backend_(folder, "http") {}

    void send(const HttpRequest& request, Completion completion) override {
        backend_->send(request, std::move(completion));
    }

private:
    Lazy<Http, missing::NoHttp> backend_;
};

class LazyTcp : public Tcp {
public:
    explicit LazyTcp(const QString& folder) : backend_(folder, "tcp") {}

    std::unique_ptr<TcpSocket> connect(const QString& host, std::uint16_t port, TcpSocketDelegate& delegate,
                                       RunLoop& loop) override {
        return backend_->connect(host, port, delegate, loop);
    }

private:
    Lazy<Tcp, missing::NoTcp> backend_;
};

class LazyBluetooth : public Bluetooth {
public:
    explicit LazyBluetooth(const QString& folder) : backend_(folder, "bluetooth") {}

    std::unique_ptr<BluetoothCentral> openCentral(BluetoothCentralDelegate& delegate, RunLoop& loop) override {
        return backend_->openCentral(delegate, loop);
    }

private:
    Lazy<Bluetooth, missing::NoBluetooth> backend_;
};

class LazyLocation : public Location {
public:
    explicit LazyLocation(const QString& folder) : backend_(folder, "location") {}

    bool isAllowed() override { return backend_->isAllowed(); }
    void locate(const Owner& owner, Completion completion) override { backend_->locate(owner, std::move(completion)); }

private:
    Lazy<Location, missing::NoLocation> backend_;
};

class LazyCamera : public Camera {
public:
    explicit LazyCamera(const QString& folder) : backend_(folder, "camera") {}

    bool isAvailable() override { return backend_->isAvailable(); }
    void start(const Owner& owner, std::function<void(const QImage&)> onFrame) override {
        backend_->start(owner, std::move(onFrame));
    }
    void stop() override { backend_->stop(); }

private:
    Lazy<Camera, missing::NoCamera> backend_;
};

class LazyAudioJack : public AudioJack {
public:
    explicit LazyAudioJack(const QString& folder) : backend_(folder, "sound") {}

    std::optional<AudioRoute> route() const override { return backend_->route(); }
    bool isMicrophoneAllowed() const override { return backend_->isMicrophoneAllowed(); }
    bool isOtherAudioPlaying() const override { return backend_->isOtherAudioPlaying(); }
    float volume() const override { return backend_->volume(); }
    void setVolume(float volume) override { backend_->setVolume(volume); }
    int prepareSession() override { return backend_->prepareSession(); }
    bool setSessionActive(bool isActive) override { return backend_->setSessionActive(isActive); }
    void setCategory(AudioCategory category) override { backend_->setCategory(category); }
    void forceOutputToSpeaker(bool isForced) override { backend_->forceOutputToSpeaker(isForced); }
    void hideVolumeOverlay() override { backend_->hideVolumeOverlay(); }
    std::unique_ptr<AudioStream> play(AudioFormat format, Render render) override {
        return backend_->play(format, std::move(render));
    }
    std::unique_ptr<AudioStream> record(int sampleRate, Capture capture) override {
        return backend_->record(sampleRate, std::move(capture));
    }

private:
    Lazy<AudioJack, missing::NoAudioJack> backend_;
};

}  // namespace

struct QtDevices::Backends {
    explicit Backends(const QString& modules)
        : audioJack(modules), bluetooth(modules), camera(modules), http(modules), location(modules), tcp(modules) {}

    QtAppState appState;
    LazyAudioJack audioJack;
    LazyBluetooth bluetooth;
    LazyCamera camera;
    Contacts contacts;
    NominatimGeocoder geocoder;
    LazyHttp http;
    LazyLocation location;
    FolderPhotoAlbum photoAlbum;
    Push push;
    LazyTcp tcp;
};

QtDevices::QtDevices(const QString& modules) : backends_(std::make_unique<Backends>(modules)) {
    devices() = {
        .appState = &backends_->appState,
        .audioJack = &backends_->audioJack,
        .bluetooth = &backends_->bluetooth,
        .camera = &backends_->camera,
        .contacts = &backends_->contacts,
        .geocoder = &backends_->geocoder,
        .http = &backends_->http,
        .location = &backends_->location,
        .photoAlbum = &backends_->photoAlbum,
        .push = &backends_->push,
        .tcp = &backends_->tcp,
    };
}

QtDevices::~QtDevices() {
    devices() = {};
}

}  // namespace vantelo

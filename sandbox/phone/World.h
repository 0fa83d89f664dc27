#pragma once

#include "platform/devices/AppState.h"
#include "sandbox/links/SandboxAudioJack.h"
#include "sandbox/links/SandboxBluetooth.h"
#include "sandbox/links/SandboxTcp.h"
#include "sandbox/phone/Surroundings.h"
#include "sandbox/readers/CardReader.h"
#include "sandbox/server/DirectHttp.h"
#include "sandbox/server/LoopbackServer.h"

namespace vantelo::sandbox {

// The whole outside world. Making one installs its ends as the phone's devices.
class World {
public:
    World();

    // From now on the phone reaches the server over real HTTP, which needs the real clock.
    void serveOverHttp();

    // The demo merchants' readers, one of each kind, then a new reader of each family; none of them present at first.
    const std::vector<std::unique_ptr<CardReader>>& readers() const { return readers_; }
    // Null for a serial of no reader here.
    CardReader* reader(const QString& serial) const;
    template <class Reader>
    Reader& reader(const QString& serial) const {
        return dynamic_cast<Reader&>(*reader(serial));
    }

    AppServer server;
    AppState appState;
    SandboxAudioJack jack;
    SandboxBluetooth bluetooth;
    SandboxCamera camera;
    SandboxContacts contacts;
    SandboxGeocoder geocoder;
    SandboxLocation location;
    SandboxPhotoAlbum album;
    SandboxPush push;
    SandboxTcp tcp;

private:
    std::vector<std::unique_ptr<CardReader>> readers_;
    std::unique_ptr<LoopbackServer> loopback_;
    std::unique_ptr<Http> http_ = std::make_unique<DirectHttp>(server);
};

}  // namespace vantelo::sandbox

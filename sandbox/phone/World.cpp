/*
 * Connects the simulated devices, the server and the readers when a world is made. Requests are
 * first answered in-process; serveOverHttp() replaces that by a real client and a loopback server.
 */
#include "sandbox/phone/World.h"

#include "platform/core/Configuration.h"
#include "platform/devices/Devices.h"
#include "platform/devices/qt/CurlHttp.h"
#include "sandbox/readers/aldun/AldunBluetoothReader.h"
#include "sandbox/readers/library/LibraryReader.h"
#include "sandbox/readers/zezov/ZezovLegacyReader.h"
#include "sandbox/readers/zezov/ZezovReader.h"

namespace vantelo::sandbox {

World::World() {
    // The device table gets plain pointers to members of this world, so the phone must not use
    // them after the world is gone.
    devices() = {.appState = &appState,
                 .audioJack = &jack,
                 .bluetooth = &bluetooth,
                 .camera = &camera,
                 .contacts = &contacts,
                 .geocoder = &geocoder,
                 .http = http_.get(),
                 .location = &location,
                 .photoAlbum = &album,
                 .push = &push,
                 .tcp = &tcp};
    Configuration::set("server/address", "https://sandbox.invalid");
    // Closes the loop for pushes: what the server sends comes out at the phone's push device.
    server.sendPush = [this](const QString& channelId, const QJsonObject& userInfo) {
        push.deliver(channelId, userInfo);
    };
    readers_.push_back(std::make_unique<LibraryReader>(bluetooth));
    readers_.push_back(std::make_unique<ZezovReader>(jack));
    readers_.push_back(std::make_unique<ZezovLegacyReader>(jack));
    readers_.push_back(std::make_unique<AldunBluetoothReader>(bluetooth));
    readers_.push_back(std::make_unique<LibraryReader>(bluetooth, serials::kNewLibrary));
    readers_.push_back(std::make_unique<ZezovReader>(jack, serials::kNewZezov));
    readers_.push_back(std::make_unique<AldunBluetoothReader>(bluetooth, serials::kNewAldun));
}

void World::serveOverHttp() {
    loopback_ = std::make_unique<LoopbackServer>(server);
    // The loopback server must exist before its address can be set.
    Configuration::set("server/address", loopback_->address());
    http_ = std::make_unique<CurlHttp>();
    // Must follow the replacement of http_ directly, since the table still points to the client
    // just destroyed.
    devices().http = http_.get();
}

CardReader* World::reader(const QString& serial) const {
    for (const auto& reader : readers_)
        if (reader->serial() == serial) return reader.get();
    return nullptr;
}

}  // namespace vantelo::sandbox

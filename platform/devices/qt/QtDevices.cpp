#include "platform/devices/qt/QtDevices.h"

#include "platform/devices/Contacts.h"
#include "platform/devices/Devices.h"
#include "platform/devices/Push.h"
#include "platform/devices/qt/CurlHttp.h"
#include "platform/devices/qt/FolderPhotoAlbum.h"
#include "platform/devices/qt/NominatimGeocoder.h"
#include "platform/devices/qt/QtAppState.h"
#include "platform/devices/qt/QtAudioJack.h"
#include "platform/devices/qt/QtBluetooth.h"
#include "platform/devices/qt/QtCamera.h"
#include "platform/devices/qt/QtLocation.h"
#include "platform/devices/qt/QtTcp.h"

namespace vantelo {

struct QtDevices::Backends {
    QtAppState appState;
    QtAudioJack audioJack;
    QtBluetooth bluetooth;
    QtCamera camera;
    Contacts contacts;
    NominatimGeocoder geocoder;
    CurlHttp http;
    QtLocation location;
    FolderPhotoAlbum photoAlbum;
    Push push;
    QtTcp tcp;
};

QtDevices::QtDevices() : backends_(std::make_unique<Backends>()) {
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

#pragma once

namespace vantelo {

class AppState;
class AudioJack;
class Bluetooth;
class Camera;
class Contacts;
class Geocoder;
class Http;
class Location;
class PhotoAlbum;
class Push;
class Tcp;

// The phone's devices. A program fills in all of them before it starts; a library's host, those that it uses.
struct Devices {
    AppState* appState = nullptr;
    AudioJack* audioJack = nullptr;
    Bluetooth* bluetooth = nullptr;
    Camera* camera = nullptr;
    Contacts* contacts = nullptr;
    Geocoder* geocoder = nullptr;
    Http* http = nullptr;
    Location* location = nullptr;
    PhotoAlbum* photoAlbum = nullptr;
    Push* push = nullptr;
    Tcp* tcp = nullptr;
};

Devices& devices();

}  // namespace vantelo

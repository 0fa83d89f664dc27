/*
 * Provides location, geocoding, camera, photo album, contacts and push from plain fields, so that
 * their owner can steer what the phone perceives. Changed fields count from the next request on.
 */
#pragma once

#include <QImage>

#include "platform/core/RunLoop.h"
#include "platform/devices/Camera.h"
#include "platform/devices/Contacts.h"
#include "platform/devices/Geocoder.h"
#include "platform/devices/PhotoAlbum.h"
#include "platform/devices/Push.h"

// Stand-ins for the phone's small devices.
namespace vantelo::sandbox {

struct SandboxLocation : Location {
    bool isAllowed() override { return !isDenied; }
    void locate(const Owner& owner, Completion completion) override;

    bool isDenied = false;
    // Longitude comes first. An empty position gives the same answer as a denied one, though
    // isAllowed() still says yes.
    std::optional<Coordinate> position = Coordinate{116.417, 39.928};
    Duration delay = 20ms;
};

struct SandboxGeocoder : Geocoder {
    void reverseGeocode(const Owner& owner, Coordinate coordinate, Completion completion) override;

    std::optional<Address> address = Address{"北京市", "北京市", "东城区", "青禾路", "18号"};
    Duration delay = 20ms;
};

// Sees a drawn card on a desk.
struct SandboxCamera : Camera {
    bool isAvailable() override { return isPresent; }
    void start(const Owner& owner, std::function<void(const QImage&)> onFrame) override;
    void stop() override { frames.cancel(); }

    // Looked at by start() only; clearing it does not stop frames that are already running, which
    // takes stop().
    bool isPresent = true;
    Timer frames;
};

struct SandboxPhotoAlbum : PhotoAlbum {
    bool save(const QImage& photo) override;

    QList<QImage> photos;
};

struct SandboxContacts : Contacts {
    QList<Contact> all() const override { return contacts; }

    // One number is written with dashes and one with spaces, so users of all() cannot count on
    // bare digits.
    QList<Contact> contacts = {{"王五", "139-0000-0011"}, {"赵六", "137 0000 0022"}};
};

class SandboxPush : public Push {
public:
    // bindChannel() reports this id to the delegate, and deliver() accepts no other.
    static constexpr char kChannelId[] = "5000000000000000001";

    void bindChannel(PushDelegate& delegate) override;
    // A push for another channel goes to another phone.
    void deliver(const QString& channelId, const QJsonObject& userInfo);

private:
    Weak<PushDelegate> delegate_;
};

}  // namespace vantelo::sandbox

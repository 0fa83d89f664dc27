#pragma once

#include <QString>

#include "platform/devices/PhotoAlbum.h"

namespace vantelo {

// Keeps photos as PNG files in the folder that the setting phone/album names.
class FolderPhotoAlbum : public PhotoAlbum {
public:
    bool save(const QImage& photo) override;

private:
    // The folder last told to be left wider than its owner's, so that the log says it once, not at every photo.
    QString toldWide_;
};

}  // namespace vantelo

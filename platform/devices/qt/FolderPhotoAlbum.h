#pragma once

#include "platform/devices/PhotoAlbum.h"

namespace vantelo {

// Keeps photos as PNG files in the folder that the setting phone/album names.
class FolderPhotoAlbum : public PhotoAlbum {
public:
    bool save(const QImage& photo) override;
};

}  // namespace vantelo

#pragma once

class QImage;

namespace vantelo {

class PhotoAlbum {
public:
    virtual ~PhotoAlbum() = default;
    virtual bool save(const QImage& photo) = 0;
};

}  // namespace vantelo

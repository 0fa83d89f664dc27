#pragma once

#include <QImage>
#include <vector>

namespace vantelo::pictures {

struct Picture {
    // The file's name in docs/.
    QString name;
    QImage image;
};

// Walks the README's first payment through the application beside its panel, and takes each picture on the way. The
// process must be a repeatable one (TestProcess): the same pixels come out every time.
std::vector<Picture> takePictures();

}  // namespace vantelo::pictures

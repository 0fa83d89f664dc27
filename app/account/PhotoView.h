#pragma once

#include <QImage>
#include <QWidget>

namespace vantelo {

// A photo that fills the view, cut to its rounded outline.
class PhotoView : public QWidget {
public:
    const QImage& photo() const { return photo_; }
    void setPhoto(const QImage& photo);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage photo_;
};

}  // namespace vantelo

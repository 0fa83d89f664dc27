#pragma once

#include <QImage>
#include <QWidget>

namespace vantelo {

// The cardholder's signature on a sales slip.
class SignatureView : public QWidget {
public:
    // From a PNG in Base64. Anything else leaves the box empty.
    explicit SignatureView(const QString& sign);

    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage image_;
    QImage fitted_;
};

}  // namespace vantelo

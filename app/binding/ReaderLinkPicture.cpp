#include "app/binding/ReaderLinkPicture.h"

namespace vantelo {

using namespace ui;

ReaderLinkPicture::ReaderLinkPicture(const ReaderFamily& family)
    : Box(QBoxLayout::LeftToRight, {}, kGap),
      frames_(family.driver == ReaderFamily::Zezov ? QStringList{"media1", "media2"} : QStringList{"lanya1", "lanya2"}),
      signal_(new ImageView(frames_.first(), {scaled(64), scaled(40)})) {
    const QSize size(scaled(72), scaled(108));
    add(stretch())->add(new ImageView("phone", size))->add(signal_);
    add(new ImageView(family.picture, size))->add(stretch());
}

}  // namespace vantelo

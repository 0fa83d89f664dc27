/*
 * Lays out phone, signal and reader in a row, with a stretch at both ends to keep the group in the
 * middle.
 */
#include "app/binding/ReaderLinkPicture.h"

namespace vantelo {

using namespace ui;

ReaderLinkPicture::ReaderLinkPicture(const ReaderFamily& family)
    : ReaderLinkPicture(family, {scaled(72), scaled(108)}) {}

// frames_ is declared before signal_ and so is filled first; in the other order signal_ would take
// its first frame from an unbuilt list.
ReaderLinkPicture::ReaderLinkPicture(const ReaderFamily& family, QSize readerSize)
    : Box(QBoxLayout::LeftToRight, {}, kGap),
      frames_(family.driver == ReaderFamily::Zezov ? QStringList{"media1", "media2"} : QStringList{"lanya1", "lanya2"}),
      signal_(new ImageView(frames_.first(), {scaled(64), scaled(40)})) {
    const QSize size(scaled(72), scaled(108));
    add(stretch())->add(new ImageView("phone", size))->add(signal_);
    add(centred(new ImageView(family.picture, readerSize)))->add(stretch());
}

}  // namespace vantelo

#pragma once

#include "platform/ui/Kit.h"

namespace vantelo {

// A reader's picture above its model, its kind of link and its serial, in a plain list with a line across the screen
// above, between and under the rows.
inline QWidget* readerInfoPage(const QString& image, const QString& model, const QString& link, const QString& serial) {
    using namespace ui;
    const ListLines lines{.top = Rule{}, .between = Rule{}, .bottom = Rule{}};
    return page({column({centred(icon(image, 140))})->padded(0, 28),
                 plainList({valueRow("设备类型", model), valueRow("链接类型", link), valueRow("SN号", serial)}, lines)},
                0, 0);
}

}  // namespace vantelo

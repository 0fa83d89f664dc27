#pragma once

#include "platform/ui/Kit.h"

namespace vantelo {

// A reader's picture above its model, its kind of link and its serial.
inline QWidget* readerInfoPage(const QString& image, const QString& model, const QString& link, const QString& serial) {
    using namespace ui;
    return page({card({column({centred(icon(image, 140))})->padded(0, 28)}),
                 card({valueRow("设备类型", model), valueRow("链接类型", link), valueRow("SN号", serial)})});
}

}  // namespace vantelo

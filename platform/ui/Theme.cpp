/*
 * Builds the interface font and derives, from the configured screen size, the factors that enlarge
 * sizes stated for the design.
 */
#include "platform/ui/Theme.h"

#include "platform/core/Configuration.h"

namespace vantelo::ui {
namespace {

const auto kWidth = numberSetting("screen/width", 320, 1080);
const auto kHeight = numberSetting("screen/height", 480, 2400);

constexpr QSizeF kDesign(320, 568);

// Height alone decides for both factors, so a 320 x 480 screen keeps 1 instead of shrinking.
bool isTall() {
    return screenSize().height() > kDesign.height();
}

}  // namespace

QFont font(int size, Weight weight) {
    QFont font("Noto Sans CJK SC");
    font.setPixelSize(size);
    font.setBold(weight == Weight::Bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

QSize screenSize() {
    return {kWidth(), kHeight()};
}

// At 375 x 667 this is 375 / 320, about 1.17, so scaled(14) gives 16.
double autoSizeScaleX() {
    return isTall() ? screenSize().width() / kDesign.width() : 1;
}

double autoSizeScaleY() {
    return isTall() ? screenSize().height() / kDesign.height() : 1;
}

}  // namespace vantelo::ui

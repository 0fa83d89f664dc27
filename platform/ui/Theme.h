#pragma once

#include <QColor>
#include <QFont>
#include <QSize>

// The look of every screen: colours, type and spacing.
namespace vantelo::ui {

constexpr QColor kGreen(28, 191, 28);
constexpr QColor kPaleGreen(178, 224, 181);
constexpr QColor kOrange(247, 102, 16);
constexpr QColor kRed(234, 59, 12);
constexpr QColor kBlue(38, 132, 255);
constexpr QColor kViolet(124, 92, 230);
constexpr QColor kInk(47, 47, 47);
constexpr QColor kDarkGrey(85, 85, 85);
constexpr QColor kSecondary(122, 126, 133);
constexpr QColor kGrey(168, 168, 168);
constexpr QColor kLine(221, 221, 221);
constexpr QColor kBackground(240, 240, 240);
constexpr QColor kWhite(255, 255, 255);
constexpr QColor kBar(30, 39, 52);
constexpr QColor kOnBarSecondary(160, 171, 186);
constexpr QColor kClear(0, 0, 0, 0);
constexpr QColor kPressed(0, 0, 0, 22);
// The background of a list's row while it is pressed.
constexpr QColor kRowPressed(217, 217, 217);
constexpr QColor kDimming(0, 0, 0, 110);
// Dark grey at 0.9, laid over a screen under a box that asks for a code.
constexpr QColor kVeil(85, 85, 85, 230);

constexpr int kCaption = 13;
constexpr int kBody = 15;
constexpr int kTitle = 17;
constexpr int kFigure = 26;
constexpr int kAmount = 38;

constexpr int kGap = 12;
// Where most rows start their text.
constexpr int kMargin = 15;
constexpr int kRadius = 10;
constexpr int kRowHeight = 52;
constexpr int kButtonHeight = 48;
constexpr int kBarHeight = 52;

enum class Weight { Regular, Bold };
QFont font(int size, Weight weight = Weight::Regular);

// In portrait, from the settings.
QSize screenSize();
// The phone screens that the settings choose among, in points. A few layouts are given for one of them by its display
// mode, in pixels: 640 x 960, 640 x 1136, 750 x 1334 and 1242 x 2208 are these four at two or three pixels a point.
constexpr QSize kScreen320x480(320, 480);
constexpr QSize kScreen320x568(320, 568);
constexpr QSize kScreen375x667(375, 667);
constexpr QSize kScreen414x736(414, 736);
inline bool isScreen(QSize points) {
    return screenSize() == points;
}
// Sizes that are stated for a 320 x 568 design grow by these factors on a taller screen.
double autoSizeScaleX();
double autoSizeScaleY();
inline int scaled(double size) {
    return qRound(size * autoSizeScaleX());
}
inline int scaledY(double size) {
    return qRound(size * autoSizeScaleY());
}
// The type of a row's texts and of a button's title, as most screens state them.
inline int rowType() {
    return scaled(14);
}
inline int buttonType() {
    return scaled(18);
}

}  // namespace vantelo::ui

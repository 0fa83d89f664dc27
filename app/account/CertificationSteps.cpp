/*
 * Builds the page that both steps share, with the strip drawn from the current step alone. The
 * first step always counts as reached; in FillInDetails its number gives way to a check mark and
 * the second step turns green as well.
 */
#include "app/account/CertificationSteps.h"

#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

constexpr int kCircleSize = 30;
constexpr int kBarThickness = 4;

int type() {
    return scaled(14);
}

QWidget* step(QWidget* sign, const QString& title, bool isReached) {
    const QColor color = isReached ? kGreen : kLine;
    // Bars on both sides of the circle grow to the edges of the half, so the two halves join into
    // one line.
    const auto bar = [color] { return grow(row({})->filled(color, kBarThickness / 2)->withHeight(kBarThickness)); };
    // A radius of half the side, 15 of 30, makes the square a circle, which is why the size is
    // fixed below.
    Box* circle = row({centred(sign)})->filled(color, kCircleSize / 2);
    circle->setFixedSize(kCircleSize, kCircleSize);
    Box* half = column({row({bar(), circle, bar()}, 0), label(title, type(), isReached ? kInk : kLine)->centred()}, 8);
    // Ignoring the width hint keeps the longer title from claiming more than its half of the
    // strip.
    half->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return half;
}

QWidget* number(const char* digit) {
    return label(digit, type(), kWhite)->bold();
}

}  // namespace

QWidget* certificationPage(CertificationStep current, const QString& buttonTitle, Work onTap) {
    const bool isCardRead = current == CertificationStep::FillInDetails;
    Box* strip = row({grow(step(isCardRead ? icon("check", 20, kWhite) : number("1"), "刷卡验证", true)),
                      grow(step(number("2"), "填写银行卡信息", isCardRead))},
                     0);
    Label* reassurance = label(
        "刷卡验证是要使用银行卡信息，我们验证银行卡的真实性及有效性，不会扣任何费用，也不涉及您的银行卡的安全问题。",
        type(), kGrey);
    return column({strip, space(36), button(buttonTitle, std::move(onTap))->sized(type(), scaledY(40)),
                   reassurance->wrapped(), stretch()},
                  kMargin)
        ->filled(kWhite)
        ->padded(20, 28);
}

}  // namespace vantelo

/*
 * Paints a bank's disc from its code, which it looks up afresh at each paint, so a change of code
 * needs nothing more than a repaint.
 */
#include "app/shell/BankBadge.h"

#include <QPainter>

#include "app/quickpay/BankCodeNames.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"

namespace vantelo {
namespace {

constexpr int kMostLetters = 5;

}  // namespace

BankBadge::BankBadge(const QString& code, int size, Style style) : code_(code), style_(style) {
    setFixedSize(size, size);
}

void BankBadge::setCode(const QString& code) {
    code_ = code;
    update();
}

void BankBadge::paintEvent(QPaintEvent*) {
    const BankLook bank = BankCodeNames::lookUp(code_);
    if (bank.logo.isNull()) return;
    QColor disc = bank.logo == BankCodeNames::kUnknownBank ? ui::kGrey : bank.color, ink = ui::kWhite;
    if (style_ == Style::Inverted) std::swap(disc, ink);

    QPainter painter(this);
    ui::fillRounded(painter, rect(), disc, width() / 2.0);
    // A longer logo text would not be legible as letters, so the building icon takes its place,
    // inset by a fifth of the width: in a badge 40 wide, 8 on each side leaves 24.
    if (bank.logo.size() > kMostLetters) {
        const int inset = width() / 5;
        return ui::drawImage(painter, rect().adjusted(inset, inset, -inset, -inset), "account_balance", ink);
    }
    // The letters shrink as their number grows, and fewer than three count as three so that a
    // short code is not oversized: at width 60, three letters give 120 / 6 = 20 and five give 120
    // / 8 = 15.
    painter.setFont(ui::font(width() * 2 / (std::max<int>(3, bank.logo.size()) + 3), ui::Weight::Bold));
    painter.setPen(ink);
    painter.drawText(rect(), Qt::AlignCenter, bank.logo);
}

}  // namespace vantelo

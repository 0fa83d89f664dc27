#include "app/records/PayListTableViewCell.h"

#include "app/quickpay/BankCodeNames.h"
#include "app/records/Wallets.h"
#include "app/shell/BankBadge.h"
#include "app/shell/TextTools.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

constexpr QColor kPaid(98, 195, 76);
constexpr QColor kNotPaid(230, 0, 18);
constexpr int kIconSize = 38;

QString titleOf(const Bill& bill) {
    if (bill.hasSlip()) return shownMasked(bill.pan, 4, 4, 5);
    const Wallet* wallet = walletOfType(bill.type);
    return wallet ? wallet->word + QString("支付") : "其他交易";
}

QWidget* iconOf(const Bill& bill) {
    if (const Wallet* wallet = walletOfType(bill.type)) return icon(wallet->image, kIconSize);
    // The server's text only ever picks one of the known banks, and never names a file.
    const QString logo = BankCodeNames::lookUp(bill.bankInfo).logo;
    if (logo.isNull() || logo == BankCodeNames::kUnknownBank) return icon("UNKNOWNBANK.png", kIconSize);
    return new BankBadge(bill.bankInfo, kIconSize);
}

}  // namespace

PayListTableViewCell::PayListTableViewCell(const Bill& bill, bool isLastOfDay) : Box(QBoxLayout::TopToBottom, {}, 0) {
    const QColor outcome = bill.isSuccessful() ? kPaid : kNotPaid;
    Box* what =
        column({stretch(), label(titleOf(bill), scaled(14), kInk), label(bill.time, scaled(14), kGrey), stretch()}, 0);
    Box* amount = row({label(Amount::fromText(bill.amount).text(), scaled(17), outcome)->rightAligned(),
                       label("元", kCaption, outcome), icon("chevron_right", 20, kGrey)},
                      2);
    add(grow(row({iconOf(bill), grow(what), amount}, 10)->padded(kGap, 0)))->filled(kWhite);
    if (!isLastOfDay) add(rule({.left = kGap, .right = kGap}));
}

}  // namespace vantelo

#include "app/account/CertificationListCell.h"

#include "app/quickpay/BankCodeNames.h"
#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

constexpr int kDateLength = 10;

QString bankNameOf(const CertificationModel& card) {
    const bool isUnknown = card.raw["bankInfo"].isNull() || card.bankInfo == BankCodeNames::kUnknownBank;
    return isUnknown ? "未知银行" : BankCodeNames::lookUp(card.bankInfo).name;
}

}  // namespace

CertificationListCell::CertificationListCell(const CertificationModel& card) : Box(QBoxLayout::TopToBottom, {}, 4) {
    Label* verdict =
        card.status == u"TRUE" ? label("审核通过", scaled(14), kGreen) : label("审核失败", scaled(14), kRed);
    const QString validity =
        card.expireTime.size() < kDateLength ? "" : "有效期至 " + card.expireTime.left(kDateLength);
    add(stretch());
    add(row({grow(label(bankNameOf(card), scaled(14))), verdict})->padded(kMargin, 0));
    add(row({grow(label(card.pan, scaled(12), kSecondary)), label(validity, scaled(11), kGrey)})->padded(kMargin, 0));
    add(stretch())->add(separator())->filled(kWhite);
}

}  // namespace vantelo

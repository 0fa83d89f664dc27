/*
 * Opens the bills, the balance inquiry and the list of readers. The inquiry depends on a reader
 * check whose outcome picks the next screen; the other two work from what is already held.
 */
#include <QSet>

#include "app/binding/BindPosViewController.h"
#include "app/binding/LanyaViewController.h"
#include "app/binding/MultiDevicesSelectVC.h"
#include "app/binding/ZezovLink.h"
#include "app/payment/BCardEnterViewController.h"
#include "app/records/PayListViewController.h"
#include "app/shell/mainViewController.h"
#include "platform/ui/Label.h"

namespace vantelo {

void mainViewController::openBills() {
    auto bills = std::make_unique<PayListViewController>();
    // Passes on the label's text as shown, which is "--" until the first figures arrive.
    bills->Text = balanceLabel_->text();
    push(std::move(bills));
}

void mainViewController::openInquiry() {
    if (current_.posSn.isEmpty()) return push(std::make_unique<BindPosViewController>());
    // The callback reads current_ when the outcome comes, not when the check starts. A different
    // reader ends in a message, an unconnected one leads to the connect screen, and otherwise the
    // card is read.
    readiness_.check(current_.posSn, [this](ReaderReadiness::Outcome outcome) {
        if (outcome == ReaderReadiness::Outcome::OtherReader) return showZezovMismatch();
        if (outcome == ReaderReadiness::Outcome::NotConnected) {
            auto connect = std::make_unique<LanyaViewController>();
            connect->posSn_lanyaVC = current_.posSn;
            connect->customerNo = current_.customerNo;
            connect->merchantName = current_.merchantName;
            connect->ada = true;
            return push(std::move(connect));
        }
        auto read = std::make_unique<BCardEnterViewController>();
        read->posSn_please_card = current_.posSn;
        read->customerNo = current_.customerNo;
        push(std::move(read));
    });
}

void mainViewController::openReaders() {
    QList<MerchantChoice> firstOfEachFamily;
    QSet<const ReaderFamily*> families;
    for (const MerchantList& row : merchants_) {
        const ReaderFamily* family = ReaderFamily::of(row.posSn);
        // Serials of no known family are skipped. Families are compared by address, so the first
        // merchant in list order stands for each family.
        if (!family || families.contains(family)) continue;
        families.insert(family);
        firstOfEachFamily.append({row.merchantName, row.posSn, row.customerNo});
    }
    // With a single family there is nothing to choose, so its connect screen opens directly. None
    // or several lead to the list.
    if (firstOfEachFamily.size() == 1) return push(MultiDevicesSelectVC::makeConnectScreen(firstOfEachFamily.first()));
    auto list = std::make_unique<MultiDevicesSelectVC>();
    list->dataArr = firstOfEachFamily;
    push(std::move(list));
}

}  // namespace vantelo

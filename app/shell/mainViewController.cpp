/*
 * Builds the home screen and keeps its header in step with the merchant being worked under.
 * Merchants come from the constructor's list, from notices and from server replies; takeMerchants
 * reconciles each new list with current_, and showMerchant writes the name and serial labels. The
 * day's figures arrive separately through loadFigures into figures_, which some tile handlers read
 * without checking, so tapTile has to stay their gate. makeHeader creates the labels and must run
 * before anything shows a merchant or figures.
 */
#include "app/shell/mainViewController.h"

#include <algorithm>

#include "app/quickpay/ServiceMerchants.h"
#include "app/shell/AccountInfo.h"
#include "app/shell/Amount.h"
#include "platform/ui/Kit.h"
#include "platform/ui/ScrollView.h"

namespace vantelo {

using namespace ui;

// makeTiles lays these out in this order, three to a row. The number of entries is tied to the
// bound in the header and has to stay a multiple of three.
const mainViewController::Tile mainViewController::kTiles[] = {
    {"刷卡", "credit_card", kGreen, &mainViewController::openCardPayment},
    {"快捷支付", "bolt", kOrange, &mainViewController::openQuickPayment},
    {"实名认证", "verified_user", kBlue, &mainViewController::openCertification},
    {"余额查询", "account_balance_wallet", kViolet, &mainViewController::openInquiry},
    {"扫码支付", "qr_code_2", kGreen, &mainViewController::chooseWallet},
    {"提现", "payments", kOrange, &mainViewController::openWithdrawal},
    {"手机充值", "smartphone", kGrey, nullptr},
    {"信用卡还款", "event_available", kGrey, nullptr},
    {"更多", "more_horiz", kGrey, nullptr},
};

mainViewController::mainViewController(const QList<MerchantList>& merchants) : merchants_(merchants) {}

void mainViewController::viewDidLoad() {
    setNavigationItem({"霁榕", {"账户", "person_outline"}, {"账单"}});
    setContent(column({makeHeader(), grow(new ScrollView(column({makeTiles()})->padded(kGap, kGap)))}, 0));

    // The header has to exist by now, since showMerchant writes into its labels. The list is taken
    // before changeCustomer so that a stored choice whose reader is gone is forgotten before
    // AccountInfo is asked for its default.
    takeMerchants(merchants_);
    changeCustomer({nameOfMerchant(Util::get_customerNo()), Util::get_posSn(), Util::get_customerNo()});
    NotificationCenter::observe(*this, notices::kQueryBasicInfo, [this] { loadFigures(); });
    NotificationCenter::observe(*this, notices::kChangeCustomer,
                                [this](const auto& merchant) { changeCustomer(merchant); });
}

void mainViewController::viewWillAppear() {
    BaseViewController::viewWillAppear();
    // Both handlers stop observing at their first notice, so each appearance arms them again.
    // viewWillDisappear leaves them in place, so a notice posted while another screen is in front
    // is still heard.
    NotificationCenter::observe(*this, notices::kAddCustomer, [this](const auto& merchant) { addCustomer(merchant); });
    NotificationCenter::observe(*this, notices::kAddDevices, [this](const auto& merchant) { addDevices(merchant); });
    loadFigures();
    aldunWatch_.start(current_.posSn);
}

void mainViewController::viewWillDisappear() {
    BaseViewController::viewWillDisappear();
    readiness_.release();
    aldunWatch_.stop();
}

QWidget* mainViewController::makeHeader() {
    nameLabel_ = label({}, kTitle, kWhite)->bold();
    serialLabel_ = label({}, kCaption, kOnBarSecondary);
    todayLabel_ = label("--", scaled(28), kWhite)->bold();
    balanceLabel_ = label("--", kBody, kWhite);

    auto* head = new Tappable(badge("storefront", kGreen, 44), [this] { openAccount(); });
    head->setAccessibleName("头像");
    Button* readers = outlinedButton("机具", [this] { openReaders(); })->colored(kOnBarSecondary)->sized(kCaption, 30);
    QWidget* merchant = row({head, grow(column({nameLabel_, serialLabel_}, 0)), readers});
    QWidget* figures = column({label("今日收款", kCaption, kOnBarSecondary), todayLabel_,
                               row({label("今天剩余额度", kCaption, kOnBarSecondary), balanceLabel_, stretch()}, 8)},
                              0);
    return column({merchant, new Tappable(figures, [this] { openBills(); }), space(12)}, kMargin)
        ->padded(20, 6)
        ->filled(kBar);
}

QWidget* mainViewController::makeTiles() {
    constexpr std::size_t kColumns = 3;
    Box* grid = column({}, 0)->filled(kWhite, kRadius)->padded(6, 6);
    for (std::size_t first = 0; first < std::size(kTiles); first += kColumns) {
        Box* line = row({}, 0);
        // Rows start at tiles 0, 3 and 6. subspan needs three tiles left at each start; a count
        // that is no multiple of three would reach past the table.
        for (const Tile& tile : std::span(kTiles).subspan(first, kColumns)) {
            Box* face = column({stretch(), centred(badge(tile.image, tile.color, scaled(40))),
                                label(tile.title, 14)->centred(), stretch()},
                               6);
            // The tile can be captured by reference because it is an element of the static table,
            // which outlives the button.
            auto* button = new Tappable(face->padded(0, 4), [this, &tile] { tapTile(tile); });
            // With its width hint ignored, a long title cannot make its column wider than the
            // others.
            button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            line->add(grow(button));
        }
        grid->add(line);
    }
    return grid;
}

// Checks the merchant, then the figures, then the service; the first check that fails shows its
// message and opens nothing. A current merchant that is not in the list passes the first check.
void mainViewController::tapTile(const Tile& tile) {
    const MerchantList* merchant = merchantNamed(current_.merchantName);
    if (merchant && merchant->isSpecial()) return CustomAlertView::showMsg("该商户此功能不可用\n请切换到其他商户");
    // openCertification and makeAmountScreen dereference figures_, so no handler may run before
    // the first successful reply. The tap is not remembered: the user has to tap again once the
    // figures are in.
    if (!figures_) {
        loadFigures();
        return CustomAlertView::showMsg("商户信息还未获取，请稍等");
    }
    if (!tile.open) return CustomAlertView::showMsg("功能上线中，敬请期待!");
    (this->*tile.open)();
}

// Only a successful reply touches figures_ and the two labels. After a refusal or a network
// failure the earlier figures stay on the screen and in use.
void mainViewController::loadFigures() {
    request<UserVO>(Call::Read, "QueryBasicInfoNew.action", loginParams(),
                    {
                        .onSuccess =
                            [this](const UserVO& figures) {
                                figures_ = figures;
                                todayLabel_->setText("￥" + Amount::fromText(figures.todayAmount).text());
                                balanceLabel_->setText("￥" + Amount::fromText(figures.balance).text());
                            },
                        .onRefusal = [this](const UserVO& refusal) { alertIfInView(refusal.msg); },
                        .onNetworkFailure = [this] { alertIfInView("当前网络异常，请稍后重试！"); },
                    });
}

// Only success leads to takeMerchants, so after a failed request an announced merchant keeps
// waiting in announced_ for the next list.
void mainViewController::loadMerchants() {
    requestMerchants({
        .onSuccess = [this](const RetrunVO& reply) { takeMerchants(merchantsOf(reply)); },
        .onRefusal = [this](const RetrunVO& refusal) { alertIfInView(refusal.msg); },
        .onNetworkFailure = [this] { alertIfInView("当前网络异常，请稍后重试！"); },
    });
}

void mainViewController::takeMerchants(const QList<MerchantList>& merchants) {
    merchants_ = merchants;
    // A stored choice whose reader the account no longer has would send payments to nowhere.
    const std::optional<AccountInfo> stored = AccountInfo::load();
    // The match is on the reader's serial alone, so a changed merchant name does not cost the user
    // the stored choice.
    if (stored && std::ranges::find(merchants_, stored->merchant.posSn, &MerchantList::posSn) == merchants_.end())
        AccountInfo::forget();

    // An announced merchant that the acquirer has not opened, as after a refused first order, is never named.
    if (const auto announced = std::exchange(announced_, std::nullopt);
        announced && merchantNamed(announced->merchantName))
        showMerchant(*announced);
    // A merchant that was announced before the server had listed it gets its missing half.
    if (const MerchantList* named = merchantNamed(current_.merchantName)) {
        // Found by name, the merchant gets its number from the list and keeps its reader. If the
        // name is unknown but the number is listed, the branch below fills in the name instead.
        // With neither listed, current_ stays as it is.
        current_.customerNo = named->customerNo;
    } else if (const QString name = nameOfMerchant(current_.customerNo); !name.isNull()) {
        showMerchant({name, current_.posSn, current_.customerNo});
    }
}

// Replaces current_ as a whole, so an empty field in the argument clears the old value. Without a
// merchant name the header falls back to the user name.
void mainViewController::showMerchant(const MerchantChoice& merchant) {
    current_ = merchant;
    nameLabel_->setText(merchant.merchantName.isEmpty() ? Util::get_username() : merchant.merchantName);
    // A service merchant has no reader to miss.
    if (!merchant.posSn.isEmpty())
        serialLabel_->setText(sentence("终端号 %1", merchant.posSn));
    else
        serialLabel_->setText(isServiceMerchant(merchant.merchantName) ? QString() : "未绑定刷卡器");
}

// Null when no listed merchant has the name. The pointer should not be kept across takeMerchants,
// which replaces the list.
const MerchantList* mainViewController::merchantNamed(const QString& name) const {
    return firstNamed(merchants_, name);
}

// A null string says that the number is not listed, and takeMerchants tests for exactly that.
QString mainViewController::nameOfMerchant(const QString& customerNo) const {
    const auto found = std::ranges::find(merchants_, customerNo, &MerchantList::customerNo);
    return found == merchants_.end() ? QString() : found->merchantName;
}

// A merchant without a reader is shown as given. For one with a reader the stored default wins,
// and the argument is used only when there is no default.
void mainViewController::changeCustomer(const MerchantChoice& merchant) {
    showMerchant(merchant.posSn.isEmpty() ? merchant : AccountInfo::defaultMerchant().value_or(merchant));
}

// A listed merchant is shown at once. An unlisted one waits in announced_ for the reply to
// loadMerchants, where takeMerchants shows it if it is listed by then and otherwise drops it.
void mainViewController::addCustomer(const MerchantChoice& merchant) {
    NotificationCenter::stopObserving(*this, notices::kAddCustomer);
    if (merchantNamed(merchant.merchantName))
        showMerchant(merchant);
    else
        announced_ = merchant;
    loadMerchants();
}

void mainViewController::addDevices(const MerchantChoice& merchant) {
    NotificationCenter::stopObserving(*this, notices::kAddDevices);
    // The name is looked up by number, and the one in the notice is not used. If the number is not
    // listed yet, the name is null and the user name stands in the header until takeMerchants
    // finds the number in a fresh list.
    showMerchant({nameOfMerchant(merchant.customerNo), merchant.posSn, merchant.customerNo});
    loadMerchants();
}

}  // namespace vantelo

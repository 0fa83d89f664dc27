/*
 * Declares the home screen's controller, whose methods are grouped by subject into several source
 * files but work on one shared state: the merchant list, the current merchant and the latest
 * figures. The tiles hold pointers to its private methods, which tapTile calls once its checks
 * have passed. Merchants and figures are requested separately, so either can be fresher than the
 * other.
 */
#pragma once

#include "app/binding/IdleAldunWatch.h"
#include "app/binding/ReaderReadiness.h"
#include "app/shell/BaseViewController.h"
#include "app/shell/Notices.h"

namespace vantelo {

namespace ui {
class Label;
}
class ConsumeViewController;
enum class PayType;

// The home screen: the current merchant, today's figures and a tile for each service.
class mainViewController : public BaseViewController {
public:
    explicit mainViewController(const QList<MerchantList>& merchants);

    // Empty until the first figures arrive, as is systemLimit.
    QString realName() const { return figures_ ? figures_->legalPerson : QString(); }
    QString systemLimit() const { return figures_ ? figures_->systemLimit : QString(); }

private:
    struct Tile {
        const char* title;
        const char* image;
        QColor color;
        // Null for a service that is still to come.
        void (mainViewController::*open)();
    };
    static const Tile kTiles[9];

    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    QWidget* makeHeader();
    QWidget* makeTiles();
    void tapTile(const Tile& tile);

    void openCardPayment();
    // True when the current merchant or any listed one has a reader of a known family.
    bool hasBoundReader() const;
    // With today's limits.
    std::unique_ptr<ConsumeViewController> makeAmountScreen(PayType payType) const;

    void rightItemButton() override { openBills(); }
    void openBills();
    void openInquiry();
    void openReaders();

    void backItemButton() override { openAccount(); }
    void openAccount();
    void openCertification();
    void openWithdrawal();

    void openQuickPayment();
    void chooseWallet();

    void loadFigures();
    void loadMerchants();
    void takeMerchants(const QList<MerchantList>& merchants);
    void showMerchant(const MerchantChoice& merchant);
    const MerchantList* merchantNamed(const QString& name) const;
    QString nameOfMerchant(const QString& customerNo) const;

    void changeCustomer(const MerchantChoice& merchant);
    void addCustomer(const MerchantChoice& merchant);
    void addDevices(const MerchantChoice& merchant);

    QList<MerchantList> merchants_;
    // Name, reader and number can become known at different times; takeMerchants completes a
    // missing name or number from the list.
    MerchantChoice current_;
    // Shown once the merchant list has it.
    std::optional<MerchantChoice> announced_;
    // Nothing until the first reply.
    std::optional<UserVO> figures_;
    // Used by openInquiry, and released each time the screen is about to disappear.
    ReaderReadiness readiness_{*this};
    IdleAldunWatch aldunWatch_;

    // These four are null until viewDidLoad has built the header.
    ui::Label* nameLabel_ = nullptr;
    ui::Label* serialLabel_ = nullptr;
    ui::Label* todayLabel_ = nullptr;
    ui::Label* balanceLabel_ = nullptr;
};

}  // namespace vantelo

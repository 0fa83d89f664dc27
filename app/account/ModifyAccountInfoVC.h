#pragma once

#include "app/shell/Notices.h"
#include "app/shell/ViewController.h"

namespace vantelo {

// The menu of changes: settlement card, identity photos and password. An approved merchant changes the card only
// through an audited request (a "bill"), and sees the open ones here.
class ModifyAccountInfoVC : public ViewController {
public:
    MerchantChoice merchant;
    UserVO details;

private:
    void viewDidLoad() override;
    void viewWillAppear() override;

    bool isApproved() const { return details.appAuditStatus == u"TRUE"; }
    void loadData();
    void showMenu(const QList<C005BillVO>& bills);
    qsizetype countOf(QStringView status) const;

    void changeCard();
    void changeIdentity();
    void chooseOwner();
    void startRequest(const QString& ownerId);
    void resubmit(const C005BillVO& bill);

    QList<C005BillVO> bills_;
    ui::Box* sections_ = nullptr;
};

}  // namespace vantelo

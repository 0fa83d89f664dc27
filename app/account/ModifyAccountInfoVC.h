#pragma once

#include "app/shell/Notices.h"
#include "app/shell/ViewController.h"
#include "platform/ui/TableView.h"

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
    QWidget* makeRow(ui::IndexPath index) const;
    QString menuTitle(int row) const;
    Work menuAction(int row);
    qsizetype countOf(QStringView status) const;

    void changeCard();
    void changeIdentity();
    void chooseOwner();
    void startRequest(const QString& ownerId);
    void resubmit(const C005BillVO& bill);

    // The menus, then the bills that are audited and those that were rejected, each under the last.
    enum Section { kMenus, kAuditing, kRejected, kSections };

    QList<C005BillVO> bills_;
    // The bills of each section.
    ui::TableData<std::array<QList<C005BillVO>, kSections>> listed_;
    ui::TableView* table_ = nullptr;
};

}  // namespace vantelo

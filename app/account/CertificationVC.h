#pragma once

#include "app/shell/BaseViewController.h"
#include "platform/ui/TableView.h"

namespace vantelo {

// The cards that were certified under their holders' real names, and the way to certify another.
class CertificationVC : public BaseViewController {
private:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void backItemButton() override { popToHome(); }

    void getWhiteListData();
    void showCards(const QList<CertificationModel>& cards);
    void deleteCard(const QString& id);
    void addCardCertification();

    ui::TableData<QList<CertificationModel>> cards_;
    ui::TableView* table_ = nullptr;
};

}  // namespace vantelo

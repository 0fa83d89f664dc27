#pragma once

#include "app/shell/BaseViewController.h"

namespace vantelo {

namespace ui {
class TableView;
}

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

    QList<CertificationModel> cards_;
    ui::TableView* table_ = nullptr;
};

}  // namespace vantelo

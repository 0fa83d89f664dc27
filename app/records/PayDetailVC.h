#pragma once

#include "app/shell/BaseViewController.h"

namespace vantelo {

// The sales slip of one card or quick payment.
class PayDetailVC : public BaseViewController {
public:
    // The record of a payment that has just been made. Going back then leads home.
    std::optional<OrdersVODetail2> noCardvo2;
    // Or an order of the bill list.
    QString externalId;
    QString datetime;
    bool isfromList = false;

private:
    void viewDidLoad() override;
    void backItemButton() override;

    void fetch(const QString& order, const QString& time);
    void creatUI(const OrdersVODetail2& order);
    QWidget* makeSlip();
    void locationBtnClick();
    // A successful card payment.
    bool isSigned() const;

    OrdersVODetail2 orderDetail2_;
};

}  // namespace vantelo

#pragma once

#include <QImage>

#include "app/shell/BaseViewController.h"

namespace vantelo {

namespace ui {
class TextField;
}

// Withdraws the money of one card payment: finds it by its receipt, then sends a photo of receipt and card.
class DrawMoneyViewController : public BaseViewController {
private:
    void viewDidLoad() override;
    void showOnly(QWidget* button);

    void checkBtnAction();
    // Asks what the server holds of the order; `tell` and showing it follow a success, and a refusal leaves.
    void queryOrder(const std::function<void(const T0posVO&)>& tell);
    void showOrder(const T0posVO& order);
    void photoBtnAction();
    void drawBtnAction();
    void alertThenLeave(const QString& message);

    // Both steps send the same keys; the query leaves the order's empty.
    Dictionary params_;

    ui::TextField* cardTail_ = nullptr;
    ui::TextField* reference_ = nullptr;
    ui::Box* payStateView_ = nullptr;
    QImage photo_;
    QWidget* checkBtn_ = nullptr;
    QWidget* photoBtn_ = nullptr;
    QWidget* drawBtn_ = nullptr;
};

}  // namespace vantelo

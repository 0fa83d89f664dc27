#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

#include "platform/core/RunLoop.h"

namespace vantelo {

namespace ui {
class TextField;
}

// Asks for the SMS code over the screen that it covers, dimming it; the navigation bar stays in use. "确定" with an
// empty field does nothing; either button closes the box otherwise.
class SmsCodeBox : public QWidget {
public:
    SmsCodeBox(QWidget& screen, std::function<void(const QString& code)> onConfirm);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    void close();

    ui::TextField* field_;
    QRect panel_;
    std::vector<QPointer<QWidget>> covered_;
};

}  // namespace vantelo

#include "app/quickpay/SmsCodeBox.h"

#include <QPainter>

#include "platform/ui/Kit.h"

namespace vantelo {

using namespace ui;

namespace {

constexpr int kPanelRadius = 5;
constexpr QSize kTitleSize(50, 30);
constexpr int kTitleToField = 15;

}  // namespace

SmsCodeBox::SmsCodeBox(QWidget& screen, std::function<void(const QString& code)> onConfirm) : QWidget(&screen) {
    setGeometry(screen.rect());
    const int width = screen.width();
    panel_ = QRect(scaled(30), scaled(90), width - 2 * scaled(30), scaled(120));

    auto* title = label("提示", kTitle)->bold()->centred();
    title->setParent(this);
    title->setGeometry(
        QRect(QPoint(panel_.center().x() - kTitleSize.width() / 2, panel_.top() + scaled(20)), kTitleSize));

    field_ = (new TextField("请输入短信验证码"))->digitsOnly()->secure();
    field_->setAlignment(Qt::AlignCenter);
    field_->setMinimumHeight(0);
    QWidget* frame = bordered(field_);
    frame->setParent(this);
    frame->setGeometry(panel_.left() + scaled(20), title->geometry().bottom() + 1 + kTitleToField,
                       panel_.width() - scaled(40), scaled(30));

    const QRect buttons(panel_.left(), panel_.bottom() + 1, panel_.width(), scaled(40));
    Button* cancel = textButton("取消", [this] { close(); })->colored(kGrey)->sized(kTitle, buttons.height());
    Button* confirm = textButton("确定",
                                 [this, onConfirm = std::move(onConfirm)] {
                                     const std::optional<QString> code = field_->text();
                                     if (!code || code->isEmpty()) return;
                                     close();
                                     onConfirm(*code);
                                 })
                          ->colored(kGreen)
                          ->sized(kTitle, buttons.height());
    cancel->setParent(this);
    confirm->setParent(this);
    cancel->setGeometry(buttons.left(), buttons.top(), buttons.width() / 2, buttons.height());
    confirm->setGeometry(cancel->geometry().right() + 1, buttons.top(), buttons.width() - cancel->width(),
                         buttons.height());

    // What the box covers takes no taps or keys meanwhile.
    for (QWidget* covered : screen.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (covered == this || !covered->isEnabled()) continue;
        covered->setEnabled(false);
        covered_.push_back(covered);
    }
    show();
    raise();
}

void SmsCodeBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kVeil);
    const QRect whole = panel_.adjusted(0, 0, 0, scaled(40));
    fillRounded(painter, whole, kWhite, kPanelRadius);
    painter.setPen(kLine);
    painter.drawLine(whole.left(), panel_.bottom() + 1, whole.right(), panel_.bottom() + 1);
    painter.drawLine(whole.center().x(), panel_.bottom() + 1, whole.center().x(), whole.bottom());
}

void SmsCodeBox::mousePressEvent(QMouseEvent*) {
    field_->clearFocus();
}

void SmsCodeBox::close() {
    field_->clearFocus();
    for (const QPointer<QWidget>& covered : covered_)
        if (covered) covered->setEnabled(true);
    discard(this);
}

}  // namespace vantelo

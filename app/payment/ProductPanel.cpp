#include "app/payment/ProductPanel.h"

#include <QPainter>

#include "platform/ui/Button.h"
#include "platform/ui/Layout.h"

namespace vantelo {

using namespace ui;

namespace {

struct Category {
    const char* label;
    const char* value = label;
};

constexpr Category kCategories[] = {
    {"生活服务"}, {"男装女装"}, {"珠宝配饰"}, {"鞋靴箱包"}, {"家具办公", "家电办公"},
    {"母婴用品"}, {"护肤彩妆"}, {"家居家纺"}, {"家装设计"}, {"汇吃美食"},
    {"日用百货"}, {"汽车摩托"}, {"花鸟文娱"}, {"运动户外"}, {"其他", "其它"},
};

constexpr std::size_t kColumns = 3;
constexpr int kHeight = 270;
// A category's frame in a 320-point design.
constexpr double kCategoryWidth = 90;
constexpr double kCategoryHeight = 30;
constexpr double kCategoryGap = 12.5;
constexpr double kLineHeight = 50;
constexpr double kTop = 20;
constexpr int kTitleSize = 14;
constexpr QColor kBlack(0, 0, 0);
constexpr Duration kSlideTime = 300ms;
constexpr int kSlideSteps = 15;

}  // namespace

// A category: its title on white, or white on green once chosen, within a hairline.
class ProductButton : public Button {
public:
    ProductButton(const QString& title, Work onTap) : Button(title, std::move(onTap), Style::Plain) {
        sized(kTitleSize, scaled(kCategoryHeight));
        setFixedWidth(scaled(kCategoryWidth));
        rounded(height() / 4.0);
    }

    void setChosen(bool isChosen) {
        isChosen_ = isChosen;
        colored(isChosen ? kGreen : kBlack)->setStyle(isChosen ? Style::Filled : Style::Plain);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        const qreal radius = height() / 4.0;
        if (!isChosen_) {
            QPainter painter(this);
            fillRounded(painter, rect(), kWhite, radius);
        }
        Button::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(kBackground);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }

private:
    bool isChosen_ = false;
};

ProductPanel::ProductPanel(QWidget& screen) : QWidget(&screen) {
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, kBackground);
    setPalette(colors);
    setGeometry(screenSize().width(), 0, screenSize().width(), scaled(kHeight));
    hide();
}

QString ProductPanel::product() const {
    return kCategories[chosen_].value;
}

void ProductPanel::toggle() {
    // Most payments never open it.
    if (buttons_.empty()) makeButtons();
    isOpen_ = !isOpen_;
    show();
    raise();
    sliding_ = RunLoop::main().every(*this, kSlideTime / kSlideSteps, [this] { slide(); });
}

void ProductPanel::makeButtons() {
    for (std::size_t index = 0; index < std::size(kCategories); ++index) {
        const auto column = static_cast<double>(index % kColumns), line = static_cast<double>(index / kColumns);
        auto* button = new ProductButton(kCategories[index].label, [=, this] { choose(index); });
        button->setParent(this);
        button->move(scaled(kCategoryWidth * column + kCategoryGap * (column + 1)), scaled(kLineHeight * line + kTop));
        button->show();
        buttons_.push_back(button);
    }
    markChoice();
}

void ProductPanel::choose(std::size_t index) {
    chosen_ = index;
    markChoice();
    isOpen_ = false;
    sliding_.cancel();
    move(width(), 0);
    hide();
}

void ProductPanel::markChoice() {
    for (std::size_t index = 0; index < buttons_.size(); ++index) buttons_[index]->setChosen(index == chosen_);
}

void ProductPanel::slide() {
    const int step = (width() + kSlideSteps - 1) / kSlideSteps;
    move(std::clamp(x() + (isOpen_ ? -step : step), 0, width()), 0);
    if (x() != (isOpen_ ? 0 : width())) return;
    sliding_.cancel();
    setVisible(isOpen_);
}

}  // namespace vantelo

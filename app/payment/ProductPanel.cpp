#include "app/payment/ProductPanel.h"

#include "platform/ui/Button.h"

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
constexpr Duration kSlideTime = 300ms;
constexpr int kSlideSteps = 15;

}  // namespace

ProductPanel::ProductPanel(QWidget& screen, Work onChoice)
    : Box(QBoxLayout::TopToBottom, {}, 0), onChoice_(std::move(onChoice)) {
    setParent(&screen);
    filled(kDimming);
    setGeometry(screenSize().width(), 0, screenSize().width(), screenSize().height());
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
    Box* grid = column({}, scaled(kGap))->filled(kBackground)->padded(kGap, kGap)->withHeight(scaled(kHeight));
    Box* line = nullptr;
    for (std::size_t index = 0; index < std::size(kCategories); ++index) {
        if (index % kColumns == 0) grid->add(line = row({}));
        buttons_.push_back(textButton(kCategories[index].label, [=, this] { choose(index); })->sized(14, scaled(36)));
        buttons_.back()->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        line->add(grow(row({buttons_.back()})->filled(kWhite, kRadius)));
    }
    // Below the categories, a tap anywhere closes the panel; a button alone would keep to its own height.
    auto* rest = new Tappable(column({stretch()}), [this] { toggle(); });
    rest->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    add(grid->add(stretch()))->add(grow(rest));
    markChoice();
}

void ProductPanel::choose(std::size_t index) {
    chosen_ = index;
    markChoice();
    isOpen_ = false;
    move(width(), 0);
    slide();
    onChoice_();
}

void ProductPanel::markChoice() {
    for (Button* button : buttons_) {
        const bool isChosen = button == buttons_[chosen_];
        button->colored(isChosen ? kGreen : kInk)->setStyle(isChosen ? Button::Style::Filled : Button::Style::Plain);
    }
}

void ProductPanel::slide() {
    const int step = (width() + kSlideSteps - 1) / kSlideSteps;
    move(std::clamp(x() + (isOpen_ ? -step : step), 0, width()), 0);
    if (x() != (isOpen_ ? 0 : width())) return;
    sliding_.cancel();
    setVisible(isOpen_);
}

}  // namespace vantelo

#include "app/payment/KeyBardViewController.h"

#include "app/payment/keyBoard.h"
#include "platform/core/Bytes.h"
#include "platform/ui/Layout.h"

namespace vantelo {
namespace {

constexpr QStringView kZero = u"0.00";
// The point and the two decimals.
constexpr int kTailLength = 3;
// With the decimals, the twelve digits of a reader's amount field.
constexpr int kMostIntegerDigits = 10;
// What each grid leaves of the screen's height: the bars, a line above the grid and the room below it.
constexpr int kTallerGridRest = 64 + 71 + 123;
constexpr int kShorterGridRest = 64 + 71 + 211;
// Four rows of keys that a finger can still tell apart.
constexpr int kLeastHeight = 4 * 34;

}  // namespace

KeyBardViewController::KeyBardViewController(Mode mode, Grid grid)
    : mode_(mode), height_(ui::screenSize().height() - (grid == Grid::Taller ? kTallerGridRest : kShorterGridRest)) {
    ui::fillWith(*this, new keyBoard([this](char key) { keyBoardClick(key); }, mode == Mode::Amount));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setMaximumHeight(height_);
    clearText();
}

KeyBardViewController::~KeyBardViewController() {
    wipe(string_);
}

QSize KeyBardViewController::sizeHint() const {
    return {ui::screenSize().width(), height_};
}

QSize KeyBardViewController::minimumSizeHint() const {
    return {0, kLeastHeight};
}

void KeyBardViewController::clearText() {
    wipe(string_);
    // A text that had to grow would leave its beginning behind in freed memory.
    string_.reserve(kMostIntegerDigits + kTailLength);
    if (mode_ == Mode::Amount) string_ += kZero;
    havepoint_ = pointNum_ = false;
}

void KeyBardViewController::keyBoardClick(char key) {
    const bool isTaken = mode_ == Mode::Amount ? takeAmountKey(key) : takePinKey(key);
    if (isTaken && keyBoardValue) keyBoardValue(string_);
}

bool KeyBardViewController::takePinKey(char key) {
    if (key == keyBoard::kDelete) {
        string_.chop(1);
        return true;
    }
    if (key == keyBoard::kPoint || string_.size() == kPinLength) return false;
    string_ += key;
    return true;
}

bool KeyBardViewController::takeAmountKey(char key) {
    const qsizetype integerDigits = string_.size() - kTailLength;
    if (key == keyBoard::kPoint) {
        havepoint_ = true;
        return false;
    }
    if (key == keyBoard::kDelete) {
        checkAccount();
        if (string_ == kZero && !pointNum_) havepoint_ = false;
        pointNum_ = false;
    } else if (havepoint_) {
        addDecimal(key);
    } else if (string_.startsWith(u"0.")) {
        string_[0] = key;
    } else if (integerDigits < kMostIntegerDigits) {
        string_.insert(integerDigits, key);
    }
    return true;
}

void KeyBardViewController::addDecimal(char digit) {
    QChar& first = string_[string_.size() - 2];
    QChar& second = string_.back();
    if (second != '0') return;
    if (first != '0') {
        second = digit;
    } else {
        (pointNum_ ? second : first) = digit;
        pointNum_ = !pointNum_;
    }
}

void KeyBardViewController::checkAccount() {
    const qsizetype point = string_.size() - kTailLength;
    for (const qsizetype decimal : {point + 2, point + 1}) {
        if (std::exchange(string_[decimal], '0') != '0') return;
        havepoint_ = false;
    }
    if (point > 1)
        string_.remove(point - 1, 1);
    else
        string_[0] = '0';
}

}  // namespace vantelo

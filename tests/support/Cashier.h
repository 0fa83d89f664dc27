#pragma once

#include <QtMath>

#include "app/payment/MyView.h"
#include "sandbox/readers/CardReader.h"
#include "tests/support/Phone.h"

namespace vantelo {

// From the tap on the pay button through the merchant choice and the reader's, where they come, choosing the reader
// of the serial, until `isThere`. Each asks once, but a 确定 may want tapping again while an audio reader that has not
// settled from the payment before answers its check late, as a merchant taps again; a way that asks on and on is
// stuck.
inline void walkTowardsTheReader(Phone& phone, const QString& serial, const std::function<bool()>& isThere) {
    constexpr int kMostSteps = 32;
    for (int steps = 0; !isThere(); ++steps) {
        if (steps == kMostSteps)
            throw Phone::Stuck(QString("The way to the reader asked for 确定 %1 times. On show: %2")
                                   .arg(kMostSteps)
                                   .arg(phone.texts().join(" | "))
                                   .toStdString());
        phone.waitUntil([&] { return isThere() || phone.canTap("确定"); }, "the way to the reader");
        if (isThere()) break;
        const bool isOffered = phone.sees("请选择已绑定的设备");
        phone.tap("确定");
        if (isOffered) phone.tap(serial);
    }
}

// The steps of a card payment as merchant and cardholder take them, with a reader of any family.
class Cashier {
public:
    Cashier(Phone& phone, sandbox::CardReader& reader) : phone_(phone), reader_(reader) {}

    // From the home screen to the amount typed, once the phone knows where it is.
    Cashier& typeAmount(const QString& keys) {
        phone_.tap("刷卡").keys(keys).wait(kTimeToLocate);
        return *this;
    }

    // From the home screen to the tap on the pay button.
    Cashier& enterAmount(const QString& keys) {
        typeAmount(keys);
        phone_.tap("请刷卡");
        return *this;
    }

    // From there until the reader waits, through the merchant choice and the connect screen where they come.
    Cashier& reachReader() {
        walkTowardsTheReader(phone_, reader_.serial(), [this] { return phone_.sees("请插卡或刷卡"); });
        return awaitReader();
    }

    Cashier& awaitReader() {
        phone_.waitUntil([this] { return reader_.isWaitingForCard(); }, "the reader to wait for a card");
        return *this;
    }

    // Inserts a chip card and swipes any other.
    Cashier& present(const sandbox::Card& card) {
        awaitReader();
        card.hasChip() ? reader_.insert(card) : reader_.swipe(card);
        return *this;
    }

    // On the reader's keypad or on the phone, whichever asks. Ends on the screen with that text: the signature's.
    Cashier& enterPin(const std::string& pin, const QString& next = "重签") {
        phone_.waitUntil([&] { return reader_.isWaitingForPin() || phone_.sees("输入密码") || phone_.sees(next); },
                         "the question for the PIN");
        if (reader_.isWaitingForPin()) reader_.enterPin(pin);
        if (phone_.sees("输入密码")) phone_.keys(QString::fromStdString(pin)).tap("确定");
        phone_.waitFor(next);
        return *this;
    }

    // Writes 张三 plainly, ten strokes across 260 x 100 points in the middle of the pad, once nothing covers it (as a
    // message may for a moment after a bad frame from the reader).
    Cashier& sign() {
        MyView& pad = phone_.widget<MyView>();
        if (!pad.isEnabled()) phone_.waitUntil([&] { return pad.isEnabled(); }, "the signature pad to be uncovered");
        static const QList<QList<QPoint>> kZhangSan = {
            {{5, 10}, {40, 10}, {40, 38}},
            {{8, 38}, {40, 38}},
            {{8, 38}, {6, 66}, {42, 66}, {40, 92}, {30, 88}},
            {{95, 6}, {70, 30}},
            {{55, 52}, {115, 50}},
            {{68, 10}, {68, 90}, {85, 80}},
            {{78, 55}, {95, 75}, {115, 95}},
            {{165, 18}, {245, 16}},
            {{172, 50}, {238, 49}},
            {{150, 88}, {260, 86}},
        };
        const QPoint corner = pad.rect().center() - QPoint(130, 50);
        for (const QList<QPoint>& stroke : kZhangSan) phone_.drag(pad, handwritten(stroke, corner));
        return *this;
    }

    // From the home screen to the status screen.
    Cashier& pay(const QString& keys, const sandbox::Card& card) {
        enterAmount(keys).reachReader().present(card).enterPin(card.pin).sign();
        phone_.tap("提交");
        return *this;
    }

private:
    static constexpr Duration kTimeToLocate = 50ms;

    // A point every 4 along the lines between the corners, as a hand that trembles a little moves the mouse.
    static QList<QPoint> handwritten(const QList<QPoint>& corners, QPoint origin) {
        QList<QPoint> path{origin + corners.first()};
        for (qsizetype end = 1; end < corners.size(); ++end) {
            const QPointF from = corners[end - 1], to = corners[end];
            const int steps = qMax(1, qRound(QLineF(from, to).length() / 4));
            for (int step = 1; step <= steps; ++step) {
                const QPointF on = from + (to - from) * step / steps;
                const QPointF tremble(0.8 * qSin(on.y() * 0.21 + end), 0.8 * qSin(on.x() * 0.17 + end));
                path.append(origin + (on + tremble).toPoint());
            }
        }
        return path;
    }

    Phone& phone_;
    sandbox::CardReader& reader_;
};

}  // namespace vantelo

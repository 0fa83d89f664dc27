#pragma once

#include <QWidget>
#include <functional>

namespace vantelo {

// The application's own keypad, which keeps the text that is typed on it.
class KeyBardViewController : public QWidget {
public:
    // An amount always reads like "12.50" and fills as on a cash register. A PIN is up to six digits.
    enum class Mode { Amount, Pin };
    // The grid spans the screen's width, and its height is the screen's less the room that the host keeps for its own
    // views, which is the less under the taller grid. A host that leaves it less gets a lower grid.
    enum class Grid { Taller, Shorter };
    static constexpr int kPinLength = 6;

    KeyBardViewController(Mode mode, Grid grid);
    ~KeyBardViewController() override;

    // After each key that was not ignored. Whoever keeps a copy of a PIN defeats its wiping.
    std::function<void(const QString& text)> keyBoardValue;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    const QString& text() const { return string_; }
    // Overwrites the text with "0.00" or nothing. No callback.
    void clearText();

private:
    void keyBoardClick(char key);
    bool takePinKey(char key);
    bool takeAmountKey(char key);
    void addDecimal(char digit);
    void checkAccount();

    const Mode mode_;
    const int height_;
    QString string_;
    // Digits go to the decimals.
    bool havepoint_ = false;
    // The first decimal has been typed, which tells "1.0" from "1.".
    bool pointNum_ = false;
};

}  // namespace vantelo

#pragma once

#include <QWidget>

namespace vantelo {

// A bank's logo: a disc in the bank's colour that is lettered with its code. A code that BankCodeNames lacks gets a
// grey disc with a bank building, and a null one nothing.
class BankBadge : public QWidget {
public:
    // Inverted is a white disc, for a card that has the bank's colour itself.
    enum class Style { Filled, Inverted };

    BankBadge(const QString& code, int size, Style style = Style::Filled);

    void setCode(const QString& code);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString code_;
    Style style_;
};

}  // namespace vantelo

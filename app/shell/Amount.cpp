#include "app/shell/Amount.h"

#include <QRegularExpression>

namespace vantelo {

std::optional<Amount> Amount::parse(QStringView text) {
    // Thirteen integer digits leave room to add up tens of thousands of the largest amounts.
    static const QRegularExpression decimal(R"(\A([+-]?)(?=\.?[0-9])([0-9]{0,13})(?:\.([0-9]*))?\z)");
    const QRegularExpressionMatch match = decimal.match(text.trimmed().toString());
    if (!match.hasMatch()) return std::nullopt;
    const std::int64_t thousandths = (match.captured(2) + match.captured(3).leftJustified(3, '0', true)).toLongLong();
    const std::int64_t fen = (thousandths + 5) / 10;
    return Amount(match.captured(1) == u"-" ? -fen : fen);
}

QString Amount::text() const {
    const std::int64_t size = std::abs(fen_);
    return QString("%1%2.%3").arg(fen_ < 0 ? "-" : "").arg(size / 100).arg(size % 100, 2, 10, QChar('0'));
}

}  // namespace vantelo

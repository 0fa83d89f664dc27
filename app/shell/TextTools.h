#pragma once

#include <QString>

namespace vantelo {

// An 11-digit mainland mobile number.
bool checkPhoneNumInput(const QString& text);
// An 18-character identity-card number.
bool checkIdentityCardNumberInput(const QString& text);

// The first and last characters with asterisks between them: as many as are hidden (at least one), or the number
// given. A text that is too short shows less, and never a character twice; an empty one stays empty.
QString masked(const QString& text, int head, int tail, int asterisks = -1);
// The same as it is shown beside the asterisks, each end an outside text isolated, so that neither moves them; what a
// field holds and sends back is masked() alone.
QString shownMasked(const QString& text, int head, int tail, int asterisks = -1);
// A number that the server wrote as a text, or 0 for any other text. Reading a text costs far more than its length,
// so one longer than any double's plain decimal is no number.
double numberOf(const QString& text);
// A rate such as "0.0055" as "0.55%".
QString percentText(const QString& fraction);
// For a value that the server wants even when there is none.
inline QString orEmpty(const QString& text) {
    return text.isNull() ? "" : text;
}

}  // namespace vantelo

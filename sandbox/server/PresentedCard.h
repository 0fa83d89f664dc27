#pragma once

#include <QJsonObject>

#include "sandbox/cards/Card.h"

// How the acquirer and the issuer read what any family of reader took from a card.
namespace vantelo::sandbox {

// The card behind an enciphered number, whole or masked, from this kind of reader ("noUsing20"). Null for none.
const Card* findCard(const QString& readerKind, const QString& pan);

struct PresentedCard {
    // Null when it is refused.
    const Card* card = nullptr;
    QString refusal;
    // What a chip has put its cryptogram to.
    std::optional<std::int64_t> chipAmountFen;
};

// Checks a request's card number, entry mode, track or chip data, and PIN. Field 55 is under the key given.
PresentedCard presentCard(const QJsonObject& params, const QString& field55Key);

}  // namespace vantelo::sandbox

#pragma once

#include <QVariantMap>

#include "platform/core/Bytes.h"
#include "readers/zezov/GlobalEmvEnum.h"

// What the bytes in an old-firmware reader's messages mean. Nothing here has state.
namespace vantelo::zezov::legacy {

inline constexpr std::size_t kKsnSize = 10;
inline constexpr std::size_t kShortestDeviceInfo = 12;

// Nothing for an unknown status.
std::optional<Global> checkCardResultOf(std::uint8_t status);
std::optional<Global> transactionResultOf(std::uint8_t status);
bool carriesStripeData(Global checkCardResult);
// Nothing for a message that only the reader shows.
std::optional<Global> displayTextOf(std::uint8_t code);

// Nothing when a byte that the reply needs is missing.
std::optional<QVariantMap> parseDeviceInfo(ByteView reply);
// Empty when the reply is too short.
QVariantMap parseKsn(ByteView reply);
// The card's data as the application gets it, or only "Error".
QVariantMap parseSwipe(ByteView packet);
// "TransactionResult", "IsNewEmvKernel" and, from a new kernel, "ReceiptData".
QVariantMap parseTransactionResult(Global result, ByteView reply);
// The masked number (tag C4) without its padding.
QString cardNumberIn(const QString& tlv);
// Nothing for a name that is cut off.
std::optional<QString> parseApplicationName(ByteView piece);

}  // namespace vantelo::zezov::legacy

#pragma once

#include <QStringList>

#include "readers/zezov-transport/TransportTypes.h"

// The readers' TLV. Parsing is flat and never fails: it ends at a 00 tag or an incomplete element with what it has.
namespace vantelo::zezov {

enum class TlvDictFormat { Value, WholeElement };

TextDict convertTlvDataToDict(ByteView tlv, TlvDictFormat format = TlvDictFormat::Value);
TextDict convertTlvHexStringToDict(const QString& tlv, TlvDictFormat format = TlvDictFormat::Value);
// The tags, and beside the reader's own ones their names, such as "maskedPAN" for C4.
TextDict decodeTlv(const QString& tlv);
// The elements with the given tags, in the order of their tags' texts.
QString filterTlv(const QString& tlv, const QStringList& includeTags);
// Empty when a value is longer than 65535 bytes.
QString convertTlvDictToHexString(const TextDict& values);

// The tags of the integrated core's protocol by field name.
const TextDict& getCustomTagDict();

}  // namespace vantelo::zezov

#pragma once

#include <QStringList>
#include <QVariantMap>

#include "readers/zezov-legacy/swiper/ZAdirud_FormatProtocol.h"

namespace vantelo::zezov {

// By key: the encryption key index, the date and time, and the APDU, in hexadecimal.
using SwiperApduBatch = QMap<int, QStringList>;

// What the swiper core remembers of the command in flight. Every reset starts it afresh.
struct ZAdirud_CmdTempData {
    const SwiperCommand* currCmd = nullptr;
    std::optional<std::uint8_t> currReceivedCmdID;

    // The entries not yet sent, the key of the one in flight, and the answers so far.
    SwiperApduBatch batchDataDict;
    std::optional<int> currKeyOfSentBatch;
    QMap<int, QString> batchResponseResultDict;

    // The swiped card, until its PIN entry ends in any way: it must never meet the next customer's PIN block.
    QVariantMap cardDataDictForPinEntry;

    bool isBlockingCommunication = false;
    QString blockMode_ResultString = "";
    // The firmware query only asks whether a reader is there.
    bool isGettingProductInfo = false;
    bool isWaitingKeyPinAck = false;

    bool isSent(SwiperCmd cmd) const { return currCmd && currCmd->cmd == cmd; }
    bool isSent(std::initializer_list<SwiperCmd> any) const { return currCmd && std::ranges::count(any, currCmd->cmd); }
};

}  // namespace vantelo::zezov

#pragma once

#include <set>

#include "readers/zezov/OperationInputs.h"
#include "readers/zezov/OutputQueue.h"
#include "readers/zezov/Replies.h"

namespace vantelo::zezov {

enum class CommunicationMode { None, Audio, BTv2, BTv4 };
enum class ApiCore { EmvDevice, DezErezo0, ZezeZuz0 };

// All that the integrated core remembers, grouped by when it is forgotten.
struct EmvDevice_CmdTempData {
    // The command that is being sent, or was sent last.
    struct Command {
        CommandName apiCommandName;
        ChannelRequest request;
        // The whole API frame of a command that goes in blocks.
        Bytes allBlockData;
    };

    // The blocks of a reply. They stay after its last one, so that a repeat of that one is known for what it is.
    struct ReceivedBlocks {
        int maxBlockIndex = 0;
        std::vector<Bytes> inOrder;

        bool isComplete() const { return std::ssize(inOrder) > maxBlockIndex; }
    };

    // What the reader has told about itself.
    struct Product {
        std::optional<QString> deviceProductID;
        std::uint32_t firmwareMaxReceiveBlockSize = 0;
        int checkCardTimeout = 0;
        bool isDeviceRequireLowOutputFreq = false;
        bool isLogChannelCommand = true;
        // The operation that waits until the reader is identified.
        Work heldBackCall;
    };

    struct Amount {
        std::optional<AmountInput> presetAmount;
        bool isRequestSetAmountByDevice = false;
    };

    struct Batch {
        // The command data of the entries that are still to be sent.
        QMap<QString, Bytes> batchDataDict;
        std::optional<QString> currKeyOfSentBatch;
        QVariantMap batchResponseResultDict;
    };

    struct Bluetooth {
        // A Bluetooth 2 search is being watched. The transport cannot make one, so only its end is ever seen.
        bool isMonitoringBTv2 = false;
        bool isMonitoringBTv4 = false;
        bool isConnectingBTDevice = false;
        bool isRetryingConnectionBTv4 = false;
        bool isCalledInit0x50AfterBT0x55 = false;
        int connectRetryCountBTv4 = 0;
        int connectBTv4Timeout = 10;
        QVariant tempConnectingPeripheral;
    };

    static RunLoop& timerThread() { return RunLoop::named("timerThread"); }
    static RunLoop& sendAndDecodeThread() { return RunLoop::named("sendAndDecodeThread"); }

    void clearCmdTempData() { numOfApplicationList = sendTryLeft = 0; }
    void clearDeviceProductDict() { product = {}; }
    void clearPresetAmountData() { amount = {}; }
    void clearDiduzBatchExApduTempData() { batch = {}; }
    void addCommandHistory_Sent(CommandName name) { commandHistoryArray_Sent.insert(name); }
    void addCommandHistory_Received(CommandName name) { commandHistoryArray_Received.insert(name); }
    void clearCommandHistory() {
        commandHistoryArray_Sent.clear();
        commandHistoryArray_Received.clear();
    }
    // The data may be a PIN or a card number.
    void wipeCommandData() {
        wipe(command.request.apiCommandData);
        wipe(command.allBlockData);
    }
    void forgetReaderMessage() {
        wipe(readerMessage.data);
        readerMessage = {};
    }

    CommunicationMode communicationMode = CommunicationMode::None;
    ApiCore currApiCore = ApiCore::EmvDevice;
    Product product;
    Amount amount;
    Batch batch;
    Bluetooth bluetooth;

    Command command;
    ReplyFlags flags;
    bool isAfterSwipeStartPinEntry = false;
    int sendTryLeft = 0;
    // Set while the last frame sent is an acknowledgement, which a NACK then asks for again.
    std::optional<OutgoingFrame> lastAcknowledgement;
    int acknowledgementRepeats = 0;
    ReceivedBlocks received;
    // The last message that the reader sent of its own accord, such as a card's result, until the next command. Its
    // data may be card data.
    struct ReaderMessage {
        CommandName name;
        Bytes data;
    } readerMessage;
    int receivedInvalidCommandCounter = 0;
    int numOfApplicationList = 0;

    // Each name once, so that they cannot grow without bound.
    std::set<CommandName> commandHistoryArray_Sent;
    std::set<CommandName> commandHistoryArray_Received;
};

}  // namespace vantelo::zezov

#pragma once

#include <QVariantMap>
#include <set>

#include "platform/core/Shared.h"
#include "readers/zezov-legacy/DezErezo0_FormatProtocol.h"
#include "readers/zezov/GlobalEmvEnum.h"
#include "readers/zezov/OperationInputs.h"

namespace vantelo::zezov {

// What the legacy core remembers of its dialogue with the reader. What belongs to one frame or one event is not here:
// it travels with the work that handles it, so that the next frame cannot overwrite it.
struct DezErezo0_CmdTempData {
    enum class CommandFormat { Unchecked = -1, Old, New };
    static constexpr char kProductName[] = "DezErezo";

    // A message that the reader is sending in numbered pieces.
    struct Assembly {
        legacy::Cmd id = legacy::Cmd::None;
        std::vector<Bytes> pieces;
    };

    struct Encryption {
        QStringList tempEncryptDataInputArray;
        // From 1; 0 when no answer is due.
        int currSendEncryptDataIndex = 0;
        QString tempEncryptDataResult;
        QString tempEncryptDataKsn;
    };

    struct Batch {
        // The entries that are still to be sent.
        ApduBatch batchDataDict;
        std::optional<QString> currKeyOfSentBatch;
        QVariantMap batchResponseResultDict;
    };

    static DezErezo0_CmdTempData& sharedInstance() {
        static Shared<DezErezo0_CmdTempData> record([] { return new DezErezo0_CmdTempData; });
        return *record;
    }

    void clearCmdTempData() {
        currCmdID = lastAssembledID = legacy::Cmd::None;
        wipe(currCmdData);
        resentCmdCount = numOfApplicationList = 0;
        isJustSendAck = isGettingProductInfo = false;
        assembly = {};
    }
    void clearPresetAmountData() {
        presetAmount.reset();
        isRequestSetAmountByDevice = false;
        tempTerminalTime.clear();
    }
    void clearBatchDataTempValue() { batch = {}; }
    // The reader's identity, which a plug or unplug forgets.
    void clearunifiedDeviceInfoDict() {
        commandFormat = CommandFormat::Unchecked;
        productName.clear();
    }

    // The command in flight. Its data may be a PIN.
    legacy::Cmd currCmdID = legacy::Cmd::None;
    Bytes currCmdData;
    int resentCmdCount = 0;
    bool isJustSendAck = false;
    // Set by a resend: the reader does not seem to hear the fast rate.
    bool isDeviceRequireLowOutputFreq = false;

    // Two operations can share a command; these say which of them is waiting for its reply.
    bool isGettingProductInfo = false;
    bool isUsingGetEmvCardNumber = false;
    bool isSendApduWithPkcs7 = false;

    Assembly assembly;
    // The message last put together since the reader acknowledged a command.
    legacy::Cmd lastAssembledID = legacy::Cmd::None;
    // The pieced messages that this transaction has had.
    std::set<legacy::Cmd> ignoreCmdArray;

    // The transaction.
    int tempCheckCardTimeout = kDefaultTimeout;
    Global tempEmvOption = Global::EmvOption0;
    QString tempTerminalTime;
    bool isNewStartEmv_AutoSkipSetTerminalTimeAndOnlineConnectivityCheck = false;
    int numOfApplicationList = 0;
    // The data of the amount command, when it was given before the reader asked.
    std::optional<Bytes> presetAmount;
    bool isRequestSetAmountByDevice = false;
    bool isCalledSendOnlineProcessResult = false;
    // The last refusal of an amount, which is reported a moment later.
    Global setAmountErrorType = Global::InvalidInput;
    QString setAmountErrorMessage;
    QString tempOnlineProcessResult;
    // The last transaction result with its receipt, of which the event carries only the result.
    QVariantMap tempTransactionResultData;

    Encryption encryption;
    Batch batch;

    CommandFormat commandFormat = CommandFormat::Unchecked;
    // kProductName once the command format is known.
    QString productName;
    legacy::Cmd tempCmdAfterCheckedDeviceCommandFormat = legacy::Cmd::None;
    bool isUsingNewCommandFormat = false;
};

}  // namespace vantelo::zezov

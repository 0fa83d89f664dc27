#pragma once

#include <algorithm>

#include "platform/core/RunLoop.h"
#include "readers/aldun/AldunListener.h"
#include "readers/aldun/DebugLog.h"
#include "readers/aldun/Transactioninfo.h"
#include "readers/aldun/protocol/HandleData.h"
#include "readers/aldun/protocol/Reply.h"

namespace vantelo::aldun {

// The arguments of a card read. Only the low byte of each number reaches the reader.
struct CardRead {
    int mode = 0;
    int PINKeyIndex = 0;
    int DESKeyInex = 0;
    int MACKeyIndex = 0;
    Bytes CtrlMode;  // Four bytes.
    Bytes ParameterRandom;
    Bytes cash;  // The amount's characters.
    Bytes appendData;
    int time = 0;  // Seconds.
    Transactioninfo transactioninfo;
};

// What the Bluetooth and the audio-jack facade share: the command set, the command timer and the reply parser.
// Commands go one at a time, and the listener gets the outcome. One whose arguments do not fit is not sent, and ends
// at once as if its time had run out.
class AldunFacade : public virtual Owner {
public:
    static constexpr int kNoKeyIndex = -1;

    static QString GetSDKVerson() { return "aldun sdk ver 5.10 2015-02-09"; }
    static QString HexValue(ByteView bytes) { return hexText(bytes, HexCase::Lower); }
    // Makes the text of HexValue() and shows it nowhere.
    static void HexPrint(ByteView bytes) { static_cast<void>(HexValue(bytes)); }

    // Chooses among the layouts of a card reply.
    void setCustomer(int variant) { context_.customerVariant = variant; }

    // The reader itself.
    void Request_GetExtKsn();
    void Request_VT();
    void Request_ReNewVT(ByteView vendor, ByteView terid);
    void Request_InitApp();
    void Request_BatLevel();
    void Request_ReTrans();
    void getTerminalType();
    void Request_GetDateTime();
    void Request_SetDateTime(ByteView dateTime, int timeOut);
    void Request_FlowNumber();
    void Request_SaveDataToDevice(ByteView data, int timeOut);
    void Request_GetDataFromDevice(int item);
    void Request_GetDataFromDevice1(const std::vector<int>& items);
    void saveData(ByteView data, int timeOut);
    void UpdateTerminalParameters(int kind, int pageNum, ByteView data, int time);
    void Request_ThroughOrders(int kind, int OrdersIndex, ByteView OrdersData, int TimeOut);
    // Sends the next of the CA public keys; the replies call for the rest, up to didfinishICUpdate().
    void publickeyRepair();

    // Cards and the keypad.
    void stat_DezErezor(const CardRead& read);
    // Passes the issuer's answer to the chip, behind two head bytes.
    void secondIssuance(ByteView head, ByteView data, int time);
    void Request_GetCardNo(int time);
    void Request_GetTrackPlaintext(int time);
    void Request_GetDes(int mode, int keyIndex, ByteView random, int time);
    void Request_GetPin(int mode, int keyIndex, ByteView cash, ByteView random, ByteView panData, int time);
    void Get_Userinput(int mode, int timeout, int min, int max, int keyindex, ByteView random, ByteView title);
    void Request_ConOper(int mode, ByteView ParameterRandom, ByteView cash, ByteView appendData, int time);
    void Request_ExtConOper(int mode, ByteView ParameterRandom, ByteView cash, ByteView appendData, int time);
    void Request_ExtCtrlConOper(int mode, int PINKeyIndex, int DESKeyInex, int MACKeyIndex, int CtrlMode,
                                ByteView ParameterRandom, ByteView cash, ByteView appendData, int time);

    // Keys and ciphers. An empty working key is left out.
    void Request_ReNewKey(int index, ByteView PinKey, ByteView MacKey, ByteView DesKey);
    void Request_ReNewTMK(ByteView mainKey, int time);
    void Request_ReNewTMK3(ByteView keyRecords, int time);
    void Request_GetRandom(int count);
    void Request_DataEnc(int keyIndex, int TimeOut, int Mode, ByteView ParameterRandom, ByteView data);
    void Request_DESEnc(int mode, int pinIndex, ByteView random, ByteView data, int timeOut);
    void Request_DESDec(int mode, int pinIndex, ByteView random, ByteView data, int timeOut);
    void TransPinEnc(ByteView pin, ByteView random, int timeOut);

    // MACs. Only the two with otherData take kNoKeyIndex.
    void Request_GetMac(int mode, int keyIndex, ByteView random, ByteView data);
    void Request_GetMac1(int mode, int keyIndex, ByteView random, ByteView otherData, ByteView data);
    void Request_GetMac2(int keepsData, int mode, int keyIndex, ByteView random, ByteView otherData, ByteView data);
    // Data of 12 bytes or more end in the MAC to be checked.
    void Request_CheckMac(int mode, int keyIndex, ByteView random, ByteView data);
    void Request_CheckMac2(int mode, int keyIndex, ByteView random, ByteView data, ByteView mac);
    void Request_CheckMacEx(int mode, int keyIndex, ByteView random, ByteView data, ByteView mac);

    // Printer and display.
    void Request_PrtState();
    void Request_PrtData(int package, int totalPackage, int count, ByteView data);
    // Sends the first package of a job, whose replies call for the rest. Gives 0, or -1 for a job that is refused.
    int rmPrint2(const QStringList& lines, int pCnt);
    int rmPrint3(const QStringList& lines, int pCnt, int /*pakLen*/) { return rmPrint2(lines, pCnt); }
    // Prints nothing and gives 0: jobs go through rmPrint2().
    static int rmPrint(const QStringList& /*lines*/, int /*dataLen*/, int /*printCnt*/) { return 0; }
    void display(const QString& text, int timer);

    // Fills the record from a whole reply frame and makes the callbacks that carry decoded data.
    ParseCode ParseResult(ByteView frame, RetData& res);

    struct TrackCipher {
        Bytes cdbuf, pan, rand;
    };
    struct ExtKsn {
        Bytes ksn, hardNo;
    };
    // These read a reply frame ...
    static Bytes GetEnPinData(ByteView frame) { return HandleData::GetEnPinData(frame); }
    static std::optional<TrackCipher> getEn23CiDao(ByteView frame);
    // ... and these the last one, which only the audio link keeps.
    std::optional<ExtKsn> GetExtKsnRetData() const;
    QString GetKsnRetData() const;
    void SetNullToRetData();

protected:
    // Where the two links' commands differ.
    struct Dialect {
        int getMac1Seconds;
        bool remembersMac;
        // Whether the last control byte asks for the record's date and time in place of the clock's.
        bool (*takesRecordTime)(std::uint8_t ctrlMode);
    };

    enum class Decode { OnSuccess, Always };

    // One row of a dispatch table. The first row that fits a reply handles it.
    template <class Facade>
    struct ReplyRow {
        Op op;
        void (*layout)(Reply&) = nullptr;
        ParseCode (Facade::*report)(Reply&) = nullptr;
        Decode when = Decode::OnSuccess;
        bool (Facade::*applies)() const = nullptr;
    };

    explicit AldunFacade(Dialect dialect) : dialect_(dialect) {}

    virtual AldunListener* listener() const = 0;
    virtual void transmit(std::string_view commandText) = 0;
    // What the link reports when the time of a command has run out.
    virtual void reportTimeout() = 0;
    // The link's own rows, which come before the shared ones.
    virtual std::optional<ParseCode> dispatch(Reply& reply) = 0;

    // For a report that comes before the rest of its reply is read.
    ParseCode decodeRest(Reply& reply, void (*layout)(Reply&)) {
        return decode(reply, layout, Decode::OnSuccess) ? ParseCode::Record : ParseCode::Malformed;
    }

    void send(const HandleData& command);
    void sendCardRead(const CardRead& read, const QString& dateTime, std::initializer_list<ByteView> titles);
    // Nothing for a text too short to be a command.
    std::optional<Duration> announce(std::string_view commandText) const;
    // Replaces the timer of the command before.
    void armTimer(Duration interval);
    // A command that cannot go out ends at once, as if its time had run out, so that no caller waits for its answer.
    virtual void refuse();
    void endKeyRepair();

    template <class Facade, std::size_t count>
    std::optional<ParseCode> dispatchBy(const ReplyRow<Facade> (&rows)[count], Reply& reply) {
        Facade* facade = static_cast<Facade*>(this);
        const auto row = std::ranges::find_if(
            rows, [&](const auto& row) { return row.op == reply.op && (!row.applies || (facade->*row.applies)()); });
        if (row == std::end(rows)) return std::nullopt;
        if (row->layout && !decode(reply, row->layout, row->when)) return ParseCode::Malformed;
        return row->report ? (facade->*row->report)(reply) : ParseCode::Record;
    }

    template <class Callback, class... Arguments>
    void tell(Callback callback, const Arguments&... arguments) {
        if (AldunListener* receiver = listener()) (receiver->*callback)(arguments...);
    }
    template <class Callback, class... Arguments>
    void tellOnMain(Callback callback, const Arguments&... arguments) {
        RunLoop::main().perform([&] { tell(callback, arguments...); });
    }
    template <class Callback, class... Arguments>
    void tellLaterOnMain(Callback callback, Arguments... arguments) {
        RunLoop::main().post(*this, [=, this] { tell(callback, arguments...); });
    }

    // Reports that both links make. Each passes on decoded data only if the reply is a success.
    void calldelegateksn(const QString& ksn) { tellLaterOnMain(&AldunListener::onGetKsnCompleted, ksn); }
    ParseCode calldelegateksnAndVersion(Reply& reply);
    ParseCode calldeInitComplete(Reply& reply);
    ParseCode calledEncComplete(Reply& reply);
    ParseCode calledDecComplete(Reply& reply);
    void calldelegateICCompleted(const Reply& reply);
    void calldelegateUser() { tellOnMain(&AldunListener::EmvOperationWaitiing); }
    void publickeyRepairFinished() { tellOnMain(&AldunListener::didfinishICUpdate); }
    // True when the reply has brought the repair to a good end.
    bool continueKeyRepair(const Reply& reply);

    DebugLog log_;
    ReplyContext context_;
    Timer itTimer_;
    bool keyRepairActive_ = false;
    Bytes retdata_;
    std::size_t ksnRetDataSize_ = 0;

private:
    static bool decode(Reply& reply, void (*layout)(Reply&), Decode when);
    ParseCode parse(Reply& reply);
    ParseCode reportOperation(Reply& reply);
    ParseCode logOutcome(Reply& reply);
    ParseCode printNextPackage(Reply& reply);

    const Dialect dialect_;
    std::size_t keyRepairPage_ = 0;
    std::vector<Bytes> printPackages_;
    int printCopies_ = 0;
};

}  // namespace vantelo::aldun

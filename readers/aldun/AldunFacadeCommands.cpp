#include "platform/core/Configuration.h"
#include "readers/aldun/AldunFacade.h"
#include "readers/aldun/protocol/Hex.h"
#include "readers/aldun/protocol/PrintPackages.h"
#include "readers/aldun/protocol/ReplyLayouts.h"

namespace vantelo::aldun {
namespace {

// In the order in which they are loaded.
const Setting<Bytes> kCaKeyRecords[] = {hexSetting("aldun/caKeyRecord03", 235), hexSetting("aldun/caKeyRecord02", 203)};

// The seconds that the reader is allowed, where the caller does not say.
constexpr int kBrief = 4;
constexpr int kDeviceInfoSeconds = 3;
constexpr int kClockSeconds = 5;
constexpr int kInitSeconds = 8;
constexpr int kRepairSeconds = 10;
constexpr int kStoreSeconds = 16;
constexpr int kPrintSeconds = 25;
constexpr int kLongMacSeconds = 32;

enum MacTask { Compute = 0, Check = 1 };

HandleData macCommand(int seconds, int mode, MacTask task, std::optional<int> keyIndex, ByteView random) {
    HandleData command(Op::Mac, seconds);
    command.byte(mode).byte(task);
    if (keyIndex) command.byte(*keyIndex);
    return command.field(random);
}

std::optional<int> optionalKey(int keyIndex) {
    return keyIndex == AldunFacade::kNoKeyIndex ? std::nullopt : std::optional(keyIndex);
}

HandleData keyedCommand(Op op, int seconds, int mode, int keyIndex, ByteView random) {
    return HandleData(op, seconds).byte(mode).byte(keyIndex).field(random);
}

}  // namespace

void AldunFacade::send(const HandleData& command) {
    std::optional<std::string> text = command.text();
    if (!text) return refuse();
    transmit(*text);
    wipe(*text);
}

std::optional<Duration> AldunFacade::announce(std::string_view commandText) const {
    const Bytes header = hexToBytes(commandText.substr(0, 2 * HandleData::kHeaderSize));
    if (header.size() <= HandleData::kTimeoutPosition) return std::nullopt;
    log_("command", HexValue(ByteView(header).subspan(1, 2)), "length", commandText.size() / 2);
    return std::chrono::seconds(header[HandleData::kTimeoutPosition]);
}

void AldunFacade::armTimer(Duration interval) {
    itTimer_ = RunLoop::named("aldun.timer").after(*this, interval, [this] {
        endKeyRepair();
        reportTimeout();
    });
}

void AldunFacade::refuse() {
    qCWarning(aldunLog, "A command whose arguments do not fit is not sent.");
    armTimer(0s);
}

void AldunFacade::Request_GetExtKsn() {
    send({Op::GetExtKsn, kBrief});
}

void AldunFacade::Request_VT() {
    send({Op::GetVendorTerminal, kBrief});
}

void AldunFacade::Request_ReNewVT(ByteView vendor, ByteView terid) {
    send(HandleData(Op::ReNewVendorTerminal, kBrief).field(vendor).field(terid));
}

void AldunFacade::Request_InitApp() {
    send({Op::InitApp, kInitSeconds});
}

void AldunFacade::Request_BatLevel() {
    send({Op::BatteryLevel, kBrief});
}

void AldunFacade::Request_ReTrans() {
    send({Op::RepeatAnswer, kBrief});
}

void AldunFacade::getTerminalType() {
    send({Op::DeviceInfo, kDeviceInfoSeconds});
}

void AldunFacade::Request_GetDateTime() {
    send({Op::GetDateTime, kClockSeconds});
}

void AldunFacade::Request_SetDateTime(ByteView dateTime, int timeOut) {
    send(HandleData(Op::SetDateTime, timeOut).raw(dateTime));
}

void AldunFacade::Request_FlowNumber() {
    send({Op::FlowNumber, kClockSeconds});
}

void AldunFacade::Request_SaveDataToDevice(ByteView data, int timeOut) {
    send(HandleData(Op::SaveParameters, timeOut).raw(data));
}

void AldunFacade::Request_GetDataFromDevice(int item) {
    Request_GetDataFromDevice1({item});
}

void AldunFacade::Request_GetDataFromDevice1(const std::vector<int>& items) {
    send(HandleData(Op::GetParameters, kStoreSeconds).raw(Bytes(items.begin(), items.end())));
}

void AldunFacade::saveData(ByteView data, int timeOut) {
    send(HandleData(Op::StoreData, timeOut).raw(data));
}

void AldunFacade::UpdateTerminalParameters(int kind, int pageNum, ByteView data, int time) {
    send(HandleData(Op::UpdateParameters, time).byte(kind).byte(pageNum).raw(data));
}

void AldunFacade::Request_ThroughOrders(int kind, int OrdersIndex, ByteView OrdersData, int TimeOut) {
    send(HandleData(Op::PassThrough, TimeOut).byte(kind).byte(OrdersIndex).raw(OrdersData));
}

void AldunFacade::publickeyRepair() {
    // With every record sent there is nothing to send, and no repair is left waiting for an answer.
    if (keyRepairPage_ >= std::size(kCaKeyRecords)) return endKeyRepair();
    keyRepairActive_ = true;
    log_(QString("默认更新公钥第%1包数据").arg(keyRepairPage_));
    const Bytes record = kCaKeyRecords[keyRepairPage_++]();
    UpdateTerminalParameters(0, keyRepairPage_, record, kRepairSeconds);
}

void AldunFacade::endKeyRepair() {
    keyRepairActive_ = false;
    keyRepairPage_ = 0;
}

void AldunFacade::stat_DezErezor(const CardRead& read) {
    if (read.CtrlMode.size() == context_.lastCtrlMode.size())
        std::ranges::copy(read.CtrlMode, context_.lastCtrlMode.begin());
    context_.swipeMode = context_.lastCtrlMode.front();
    const bool takesRecordTime = dialect_.takesRecordTime(context_.lastCtrlMode.back());
    sendCardRead(read, takesRecordTime ? read.transactioninfo.dateTimeString() : QString(), {});
}

// A null date and time stands for the clock's.
void AldunFacade::sendCardRead(const CardRead& read, const QString& dateTime, std::initializer_list<ByteView> titles) {
    constexpr std::size_t kDateTimeSize = 7;
    Bytes packedTime = ADHexToBin(dateTime.isNull() ? Clock::now().toString("yyyyMMddHHmmss") : dateTime);
    packedTime.resize(kDateTimeSize);
    const Bytes emvBlock = ADHexToBin(read.transactioninfo.getString());
    context_.lastCardReadMode = read.mode;

    HandleData command(Op::ReadCard, read.time);
    command.require(read.CtrlMode.size() == context_.lastCtrlMode.size());
    command.require(!emvBlock.empty() && emvBlock.size() == 1U + emvBlock.front());
    command.byte(read.mode).raw(read.CtrlMode).raw(packedTime);
    command.byte(read.PINKeyIndex).byte(read.DESKeyInex).byte(read.MACKeyIndex);
    for (const ByteView title : titles) command.field(title);
    send(command.field(read.ParameterRandom).field(read.cash).raw(emvBlock).field(read.appendData));
}

void AldunFacade::secondIssuance(ByteView head, ByteView data, int time) {
    constexpr std::size_t kHeadSize = 2;
    ByteReader in(head);
    const ByteView headBytes = in.take(kHeadSize);
    send(HandleData(Op::CompleteChip, time).require(in.ok()).raw(headBytes).raw(data));
}

void AldunFacade::Request_GetCardNo(int time) {
    send({Op::GetCardNo, time});
}

void AldunFacade::Request_GetTrackPlaintext(int time) {
    send({Op::GetTrackPlaintext, time});
}

void AldunFacade::Request_GetDes(int mode, int keyIndex, ByteView random, int time) {
    send(keyedCommand(Op::GetTrackCipher, time, mode, keyIndex, random));
}

void AldunFacade::Request_GetPin(int mode, int keyIndex, ByteView cash, ByteView random, ByteView panData, int time) {
    const Bytes pan = panData.size() == layout::kPanSize ? toBytes(panData) : Bytes(layout::kPanSize);
    send(HandleData(Op::GetPin, time).byte(mode).byte(keyIndex).field(cash).field(random).raw(pan));
}

void AldunFacade::Get_Userinput(int mode, int timeout, int min, int max, int keyindex, ByteView random,
                                ByteView title) {
    send(HandleData(Op::UserInput, timeout).byte(mode).byte(min).byte(max).byte(keyindex).field(random).field(title));
}

void AldunFacade::Request_ConOper(int mode, ByteView ParameterRandom, ByteView cash, ByteView appendData, int time) {
    send(HandleData(Op::ConOper, time).byte(mode).field(ParameterRandom).field(cash).field(appendData));
}

void AldunFacade::Request_ExtConOper(int mode, ByteView ParameterRandom, ByteView cash, ByteView appendData, int time) {
    send(HandleData(Op::ExtConOper, time).byte(mode).field(ParameterRandom).field(cash).field(appendData));
}

void AldunFacade::Request_ExtCtrlConOper(int mode, int PINKeyIndex, int DESKeyInex, int MACKeyIndex, int CtrlMode,
                                         ByteView ParameterRandom, ByteView cash, ByteView appendData, int time) {
    context_.lastExtOperMode = mode;
    HandleData command(Op::ExtCtrlConOper, time);
    command.byte(mode).byte(CtrlMode).byte(PINKeyIndex).byte(DESKeyInex).byte(MACKeyIndex);
    send(command.field(ParameterRandom).field(cash).field(appendData));
}

void AldunFacade::Request_ReNewKey(int index, ByteView PinKey, ByteView MacKey, ByteView DesKey) {
    // The key types are 1, 2 and 3, in this order.
    const std::array keys = {PinKey, MacKey, DesKey};
    HandleData command(Op::ReNewKey, kBrief);
    command.byte(index).byte(std::ranges::count_if(keys, [](ByteView key) { return !key.empty(); }));
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (!keys[i].empty()) command.byte(i + 1).field(keys[i]);
    send(command);
}

// One key, of index 0.
void AldunFacade::Request_ReNewTMK(ByteView mainKey, int time) {
    send(HandleData(Op::ReNewMasterKeys, time).byte(1).byte(0).field(mainKey));
}

void AldunFacade::Request_ReNewTMK3(ByteView keyRecords, int time) {
    send(HandleData(Op::ReNewMasterKeyRecord, time).raw(keyRecords));
}

void AldunFacade::Request_GetRandom(int count) {
    send(HandleData(Op::GetRandom, kBrief).byte(count));
}

void AldunFacade::Request_DataEnc(int keyIndex, int TimeOut, int Mode, ByteView ParameterRandom, ByteView data) {
    Request_DESEnc(Mode, keyIndex, ParameterRandom, data, TimeOut);
}

void AldunFacade::Request_DESEnc(int mode, int pinIndex, ByteView random, ByteView data, int timeOut) {
    send(keyedCommand(Op::Encrypt, timeOut, mode, pinIndex, random).raw(data));
}

void AldunFacade::Request_DESDec(int mode, int pinIndex, ByteView random, ByteView data, int timeOut) {
    send(keyedCommand(Op::Decrypt, timeOut, mode, pinIndex, random).raw(data));
}

void AldunFacade::TransPinEnc(ByteView pin, ByteView random, int timeOut) {
    send(HandleData(Op::EncryptPin, timeOut).field(random).field(pin));
}

void AldunFacade::Request_GetMac(int mode, int keyIndex, ByteView random, ByteView data) {
    context_.expectedMac = {};
    send(macCommand(kBrief, mode, Compute, keyIndex, random).fold(data));
}

void AldunFacade::Request_GetMac1(int mode, int keyIndex, ByteView random, ByteView otherData, ByteView data) {
    context_.expectedMac = {};
    send(macCommand(dialect_.getMac1Seconds, mode, Compute, optionalKey(keyIndex), random).field(otherData).fold(data));
}

void AldunFacade::Request_GetMac2(int keepsData, int mode, int keyIndex, ByteView random, ByteView otherData,
                                  ByteView data) {
    context_.expectedMac = {};
    HandleData command = macCommand(kLongMacSeconds, mode, Compute, optionalKey(keyIndex), random).field(otherData);
    send(keepsData ? command.raw(data) : command.fold(data));
}

// The reader only computes the MAC; the reply is compared with the one that was left out.
void AldunFacade::Request_CheckMac(int mode, int keyIndex, ByteView random, ByteView data) {
    constexpr std::size_t kShortestWithMac = 12, kRememberedSize = 4;
    if (data.size() >= kShortestWithMac) {
        if (dialect_.remembersMac)
            std::ranges::copy(data.last(layout::kMacSize).first(kRememberedSize), context_.expectedMac.begin());
        data = data.first(data.size() - layout::kMacSize);
    }
    send(macCommand(kBrief, mode, Compute, keyIndex, random).fold(data));
}

void AldunFacade::Request_CheckMac2(int mode, int keyIndex, ByteView random, ByteView data, ByteView mac) {
    context_.expectedMac = {};
    ByteReader in(mac);
    const ByteView checked = in.take(data.empty() ? 0 : layout::kMacSize);
    send(macCommand(kBrief, mode, Check, keyIndex, random).require(in.ok()).fold(data).raw(checked));
}

void AldunFacade::Request_CheckMacEx(int mode, int keyIndex, ByteView random, ByteView data, ByteView mac) {
    send(macCommand(kBrief, mode, Check, keyIndex, random).fold(data).raw(mac));
}

void AldunFacade::Request_PrtState() {
    send({Op::PrinterState, kBrief});
}

void AldunFacade::Request_PrtData(int package, int totalPackage, int count, ByteView data) {
    send(
        HandleData(Op::Print, kPrintSeconds).byte((package & 0x0F) << 4 | (totalPackage & 0x0F)).byte(count).raw(data));
}

int AldunFacade::rmPrint2(const QStringList& lines, int pCnt) {
    printCopies_ = pCnt;
    printPackages_.clear();
    auto packed = packLines(lines);
    if (const auto* refusal = std::get_if<PrintRefusal>(&packed)) {
        if (*refusal == PrintRefusal::TooMuchText)
            tell(&AldunListener::dataArrive, nullptr, arrival::kPrintTextTooLong);
        return -1;
    }
    printPackages_ = std::get<std::vector<Bytes>>(std::move(packed));
    Request_PrtData(1, printPackages_.size(), pCnt, printPackages_.front());
    return 0;
}

void AldunFacade::display(const QString& text, int timer) {
    send(HandleData(Op::Display, timer).raw(inPrintEncoding(text)));
}

}  // namespace vantelo::aldun

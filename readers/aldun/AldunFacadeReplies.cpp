#include "readers/aldun/AldunFacade.h"
#include "readers/aldun/protocol/Hex.h"
#include "readers/aldun/protocol/ReplyLayouts.h"

namespace vantelo::aldun {

ParseCode AldunFacade::ParseResult(ByteView frame, RetData& res) {
    if (frame.size() < Reply::kMinSize) {
        res = {};
        res.readbuf.assign(frame);
        return ParseCode::TooShort;
    }
    Reply reply(frame, context_, res);
    log_("reply", HexValue(frame.subspan(Reply::kClassPosition, 2)), "status", reply.status, "length", frame.size());
    const bool answersRepair = keyRepairActive_ && reply.op == Op::UpdateParameters;
    const ParseCode code = parse(reply);
    // A failed step ends the repair, or every later parameter reply would be taken for a step of it.
    if (answersRepair && (!reply.succeeded() || code == ParseCode::Malformed)) {
        log_("ic更新出错error =", reply.status);
        endKeyRepair();
    }
    return code;
}

ParseCode AldunFacade::parse(Reply& reply) {
    using namespace layout;
    static constexpr ReplyRow<AldunFacade> kRows[] = {
        {Op::Decrypt, wholeData<&RetData::desResult>, &AldunFacade::calledDecComplete},
        {Op::UserInput, wholeData<&RetData::userInput>, nullptr, Decode::Always},
        {Op::GetVendorTerminal, vendorAndTerminal, nullptr, Decode::Always},
        {Op::GetExtKsn, psamAndSerial, nullptr, Decode::Always},
        {Op::GetPin, wholeData<&RetData::pin>, nullptr, Decode::Always},
        {Op::ExtCtrlConOper, operation, &AldunFacade::reportOperation, Decode::Always},
        {Op::PassThrough, passThrough},
        {Op::Print, nullptr, &AldunFacade::printNextPackage},
        {Op::SetDateTime, nullptr, &AldunFacade::logOutcome},
        {Op::SaveParameters, nullptr, &AldunFacade::logOutcome},
        {Op::GetDateTime, wholeData<&RetData::dateTime>, &AldunFacade::logOutcome},
        {Op::GetParameters, wholeData<&RetData::savedParam>, &AldunFacade::logOutcome},
        {Op::FlowNumber, wholeData<&RetData::flowNumber>, &AldunFacade::logOutcome},
        {Op::StoreData, storedData, &AldunFacade::logOutcome},
    };

    if (std::ranges::count(status::kDispatched, reply.status) == 0) return ParseCode::Record;
    if (reply.status == status::kTimedOut) return ParseCode::TimedOut;
    if (const auto code = dispatch(reply)) return *code;
    return dispatchBy(kRows, reply).value_or(ParseCode::Record);
}

// A refusal need not carry data, so only a success can be malformed.
bool AldunFacade::decode(Reply& reply, void (*layout)(Reply&), Decode when) {
    if (when == Decode::OnSuccess && !reply.succeeded()) return true;
    layout(reply);
    if (reply.ok()) return true;
    reply.clearRecord();
    return !reply.succeeded();
}

ParseCode AldunFacade::calldelegateksnAndVersion(Reply& reply) {
    if (!reply.succeeded()) return ParseCode::Record;
    const QString ksn = reply.record.ksn.hex();
    calldelegateksn(ksn);
    tellLaterOnMain(&AldunListener::onGetKsnAndVersionCompleted, QStringList{ksn, reply.record.ver.text()});
    return ParseCode::KsnDelivered;
}

ParseCode AldunFacade::calldeInitComplete(Reply& reply) {
    if (reply.succeeded()) tellOnMain(&AldunListener::initComplete);
    return ParseCode::Busy;
}

ParseCode AldunFacade::calledEncComplete(Reply& reply) {
    if (reply.succeeded()) tellOnMain(&AldunListener::desEncComplete, reply.record.desResult.hex());
    return ParseCode::Record;
}

ParseCode AldunFacade::calledDecComplete(Reply& reply) {
    if (reply.succeeded()) tellOnMain(&AldunListener::desDecComplete, reply.record.desResult.hex());
    return ParseCode::Record;
}

void AldunFacade::calldelegateICCompleted(const Reply& reply) {
    tellOnMain(&AldunListener::onDecodeCompleted, layout::decodedCard(reply));
}

ParseCode AldunFacade::reportOperation(Reply& reply) {
    if (reply.status != status::kWaitingForCard)
        return reply.status == status::kBadSwipe ? ParseCode::TimedOut : ParseCode::Record;
    reply.record.status = status::kSuccess;
    return ParseCode::WaitingForCard;
}

ParseCode AldunFacade::logOutcome(Reply& reply) {
    static constexpr struct {
        Op op;
        const char* success;
        const char* failure;
    } kLines[] = {
        {Op::SetDateTime, "设置设备日期时间成功", "设置设备日期时间失败"},
        {Op::SaveParameters, "保存参数数据成功", "保存参数数据失败"},
        {Op::GetDateTime, "读取设备日期时间成功"},
        {Op::GetParameters, "获取设备保存参数成功!"},
        {Op::FlowNumber, "获取自增流水号成功!"},
        {Op::StoreData, "获取存储的数据！"},
    };
    for (const auto& [op, success, failure] : kLines)
        if (const char* line = reply.succeeded() ? success : failure; line && op == reply.op) log_(line);
    return ParseCode::Record;
}

// The reader names the package that it wants next, and the total.
ParseCode AldunFacade::printNextPackage(Reply& reply) {
    constexpr Duration kPause = 200us;
    const std::uint8_t wish = reply.succeeded() ? reply.u8() : 0;
    const std::size_t wanted = wish >> 4, total = wish & 0x0F;
    if (wanted == 0 || wanted > total || wanted > printPackages_.size()) return ParseCode::Record;
    RunLoop::current().after(*this, kPause, [=, this, package = printPackages_[wanted - 1]] {
        Request_PrtData(wanted, total, printCopies_, package);
    });
    return wanted < total ? ParseCode::PackageSent : ParseCode::Record;
}

bool AldunFacade::continueKeyRepair(const Reply& reply) {
    constexpr int kLastPage = 2;
    if (!reply.succeeded()) return false;
    if (decimalOfDigits(reply.record.param.bytes()) != kLastPage) {
        RunLoop::named("aldun.repair").post(*this, [this] { publickeyRepair(); });
        return false;
    }
    endKeyRepair();
    publickeyRepairFinished();
    return true;
}

std::optional<AldunFacade::TrackCipher> AldunFacade::getEn23CiDao(ByteView frame) {
    ByteReader in(frame);
    in.skip(Reply::kLengthPosition);
    TrackCipher cipher{.cdbuf = in.bytes(in.u16()), .pan = in.bytes(layout::kPanSize)};
    if (in.remaining() > 1) cipher.rand = in.bytes(in.u8());
    return in.ok() ? std::optional(cipher) : std::nullopt;
}

std::optional<AldunFacade::ExtKsn> AldunFacade::GetExtKsnRetData() const {
    ByteReader in(retdata_);
    in.skip(Reply::kDataPosition);
    ExtKsn numbers{.ksn = in.bytes(layout::kKsnSize), .hardNo = in.bytes(layout::kSerialSize)};
    return in.ok() ? std::optional(numbers) : std::nullopt;
}

QString AldunFacade::GetKsnRetData() const {
    return HexValue(ByteView(retdata_).first(std::min(ksnRetDataSize_, retdata_.size())));
}

void AldunFacade::SetNullToRetData() {
    constexpr std::size_t kClearedSize = 25;
    std::fill_n(retdata_.begin(), std::min(kClearedSize, retdata_.size()), 0);
}

}  // namespace vantelo::aldun

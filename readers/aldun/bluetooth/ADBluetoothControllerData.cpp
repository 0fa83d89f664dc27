#include "readers/aldun/bluetooth/ADBluetoothController.h"

namespace vantelo::aldun {
namespace {

constexpr std::size_t kPieceSize = 45;
constexpr std::size_t kMaxFrameData = 2044;

// One loop for all replies and their errors, so that none overtakes another.
RunLoop& replyLoop() {
    return RunLoop::named("aldun.reply");
}

}  // namespace

void ADBluetoothController::sendTransparentData(ByteView command) {
    // Whatever part of a reply has come is dropped, and the next notification may begin a frame.
    assembler_.reset();
    isRecieveData_ = false;
    if (!connectedPeripheral_ || command.size() > kMaxFrameData) return;

    connectedPeripheral_->readHardwareRevision();
    const Bytes frame = commandFrame(command);
    for (std::size_t at = 0; at < frame.size(); at += kPieceSize)
        connectedPeripheral_->sendTransparentData(ByteView(frame).subspan(at, std::min(kPieceSize, frame.size() - at)),
                                                  WriteType::WithResponse);
}

void ADBluetoothController::didReceiveTransparentData(AldunMyPeripheral&, ByteView data) {
    for (const ReplyAssembler::Outcome& outcome : assembler_.accept(data)) {
        if (const auto* frame = std::get_if<Bytes>(&outcome)) {
            replyLoop().post(*this, [this, frame = *frame] { calldelegateBluetoothReceive(frame); });
        } else {
            log_("回调数据错误");
            replyLoop().post(*this, [this, text = QString(std::get<ReplyAssembler::Damaged>(outcome).text)] {
                tell(&AldunListener::onError, kDamagedReply, text);
            });
        }
    }
}

void ADBluetoothController::calldelegateBluetoothReceive(const Bytes& frame) {
    isRecieveData_ = true;
    RetData record;
    switch (client_.parse(frame, record)) {
        case ParseCode::Record:
            return tell(&AldunListener::dataArrive, &record, arrival::kParsed);
        case ParseCode::WaitingForCard:
            return tell(&AldunListener::onWaitingForCardSwipe);
        case ParseCode::TimedOut:
            return tell(&AldunListener::onTimeout);
        case ParseCode::Busy:
            return tell(&AldunListener::EmvOperationWaitiing);
        // A reply whose fields run past its frame is reported as one of the wrong length.
        case ParseCode::Malformed:
            return tell(&AldunListener::onError, kDamagedReply, QString(kLengthErrorText));
        default:
            return;
    }
}

void ADBluetoothController::isOverTime(long timeout) {
    if (runUntil([this] { return isRecieveData_; }, wholeSeconds(timeout))) return;
    log_("发送数据超时");
    replyLoop().post(*this, [this] { tell(&AldunListener::onTimeout); });
}

}  // namespace vantelo::aldun

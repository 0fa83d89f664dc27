#pragma once

#include "platform/core/RunLoop.h"
#include "readers/zezov-transport/FrameFields.h"
#include "readers/zezov-transport/TransportTypes.h"

namespace vantelo::zezov {

enum class ValidationState { Valid = 1, CrcError, LengthError, InvalidFrame, Channel };

// Checks a received frame in the format of a client code, keeps what it holds, and publishes the verdict. Nothing is
// published for no bytes, for a C11 frame that is cut short, or for a C06 fragment that is still being collected.
class GA_ValidateSignalResult : public Owner {
public:
    explicit GA_ValidateSignalResult(std::function<void(ValidationState)> onValidateFinished);

    // Pairs of hexadecimal digits from the start; an odd last digit is left out.
    static Bytes hexStringToBytes(const QString& hex);

    void validateSignalResult(int clientCode, ByteView byteResult, int subProtocol = 0, bool isBTv2Data = false);
    void clearTempResult() { frame.data.clear(); }
    void reset();

    // The C04 check asks it which ids begin unframed card data.
    CmdSetDict cmdSetDict;
    ReceivedFrame frame;
    ChannelResult channelResult;
    QString Debug_ReceivedHexString = "";

private:
    using Verdict = std::optional<ValidationState>;
    struct LogTexts;

    Verdict validate(int clientCode, ByteView bytes, int subProtocol, bool isBTv2Data);
    Verdict validateSignalResult_C01(ByteView escaped);
    Verdict validateSignalResult_C03(ByteView bytes);
    Verdict validateSignalResult_C04(ByteView bytes);
    Verdict validateSignalResult_C05(ByteView bytes);
    Verdict validateSignalResult_C05_WithoutSpecialChecking(ByteView bytes);
    Verdict validateSignalResult_C06(ByteView bytes, bool mayBeFragment);
    Verdict validateSignalResult_C07(ByteView bytes);
    Verdict validateSignalResult_C08(ByteView bytes, int subProtocol);
    Verdict validateSignalResult_C11(ByteView bytes);
    Verdict validateSignalResult_ZAdirudGenericCommand(ByteView bytes);
    Verdict collectOrReject(ByteView bytes, bool mayBeFragment);
    void finalValidateBTv2Data();

    ValidationState accept(ByteView data);
    ValidationState acceptIfSound(ByteView bytes, DataRange data, LogTexts log);

    const std::function<void(ValidationState)> onValidateFinished_;
    Bytes tempBTv2Data_;
    Timer collectionTimer_;
};

}  // namespace vantelo::zezov

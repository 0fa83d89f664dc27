#pragma once

#include "readers/zezov-transport/TransportTypes.h"

namespace vantelo::zezov {

// Holds the settings of the active client code and builds frames in its format. An empty result means that the
// command has no frame: the format is unknown, or the data does not fit its length field.
class GA_CommandFormatBuilder : public ClientSettings {
public:
    void setDefaultSettingByClientCode();

    // Audio frames need the preamble and the dummy byte; the formats that Bluetooth shares can do without.
    Bytes getWholeCommandData(std::uint8_t command, bool isResend, ByteView dataOut,
                              bool isRequirePreambleAndDummy = true, int commandFormat = 0);
    Bytes getWholeCommandData_C11(const ChannelRequest& request);
    static Bytes getChannelData_C11(const ChannelRequest& request);

    int clientCode = 0;
    int subProtocolVersion = 0;
    // Both of the last frame built; the time in seconds.
    double signalPlayingTime = 0;
    QString Debug_SendHexString = "";

private:
    struct Layout;

    Bytes getWholeCommandData_C01(ByteView data);
    Bytes getWholeCommandData_C03(std::uint8_t command, ByteView data);
    Bytes getWholeCommandData_C04(std::uint8_t command, ByteView data);
    Bytes getWholeCommandData_C05(std::uint8_t command, bool isResend, ByteView data, bool isPadded, int commandFormat);
    Bytes getWholeCommandData_C06(std::uint8_t command, bool isResend, ByteView data);
    Bytes getWholeCommandData_C07(std::uint8_t command, bool isResend, ByteView data);
    Bytes getWholeCommandData_C08(std::uint8_t command, ByteView data, bool isPadded);
    Bytes getWholeCommandData_C09(ByteView data);
    Bytes getWholeCommandData_C10(std::uint8_t command, ByteView data);
    Bytes getWholeCommandData_ZAdirudGenericCommand(std::uint16_t cmdSetID, ByteView data);

    Bytes assemble(const Layout& layout);
    void updataSignalPlayingTime(std::size_t byteCount);
};

}  // namespace vantelo::zezov

#include "sdk/BusinessLib/ProcessState.h"

#include "sdk/BusinessLib/FirmwareTransfer.h"
#include "sdk/BusinessLib/Host.h"
#include "sdk/BusinessLib/OrvekServer/lib8583/Orvek8583.h"
#include "sdk/BusinessLib/OrvekServer/liborvek/KeyServer.h"
#include "sdk/BusinessLib/Pboc/Kernel.h"
#include "sdk/BusinessLib/Pboc/RecordFile.h"
#include "sdk/BusinessLib/Server/ServerState.h"
#include "sdk/BusinessLib/State.h"

namespace vantelo::businesslib {

void resetProcessState() {
    resetFirmwareTransfer();
    resetKeyServer();
    pboc::file_close();
    pboc::kernel() = {};
    state() = {};
    serverState() = {};
    host() = {};
    while (Orvek8583_GetfromList()) {
    }
}

}  // namespace vantelo::businesslib

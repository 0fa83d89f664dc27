#include "sdk/PlatformHost.h"

#include <QFile>

#include "platform/core/Configuration.h"
#include "platform/core/QtBytes.h"
#include "platform/core/Random.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Shared.h"
#include "platform/core/UserSettings.h"
#include "platform/core/WholeFile.h"
#include "sdk/BusinessLib/Host.h"
#include "sdk/BusinessLib/ProcessState.h"
#include "sdk/Log.h"

namespace vantelo::sdk {
namespace {

constexpr std::size_t kKeySize = 16;

const auto kFixedKey = hexSetting("library/fixedKey", kKeySize);
const auto kRootAuthKey = hexSetting("library/rootAuthKey", kKeySize);
const auto kRootMasterKey = hexSetting("library/rootMasterKey", kKeySize);
const auto kRootAppKey = hexSetting("library/rootAppKey", kKeySize);
const auto kDeployKey = hexSetting("library/deployKey", kKeySize);
const auto kTransportKey = hexSetting("library/transportKey", kKeySize);
const auto kRootTmkKeys = textSetting("library/rootTmkKeys", "([[:xdigit:]]{32};){1,10}");
const auto kTmkPlaceholder = textSetting("library/tmkPlaceholder", "([[:xdigit:]]{16}){1,2}");
const auto kKernelPin = textSetting("kernel/onlinePin", "([0-9]{6})?");

// The lower layer keeps its state for the process, as the platform's shared instances do, and ends with them.
struct LowerLayer {
    ~LowerLayer() { businesslib::resetProcessState(); }
};

}  // namespace

void installPlatformHost() {
    static Shared<LowerLayer> lowerLayer([] { return new LowerLayer; });
    *lowerLayer;
    businesslib::Host& host = businesslib::host();
    host.log = [](std::string_view line) { qCDebug(sdkLog).noquote() << toQString(line); };
    host.randomBytes = Random::bytes;
    host.now = [] { return Clock::now().toSecsSinceEpoch(); };
    host.wait = runFor;
    // As fopen() would leave them to others, since the lower layer names its files itself.
    host.writeFile = [](const std::string& path, ByteView content) {
        const QByteArrayView bytes(content.data(), static_cast<qsizetype>(content.size()));
        return writeWholeFile(QFile::decodeName(path.c_str()), bytes, {.access = FileAccess::AsBefore}).toStdString();
    };

    host.gFixedKey = kFixedKey();
    host.rootAuthKey = kRootAuthKey();
    host.rootMasterKey = kRootMasterKey();
    host.rootAppKey = kRootAppKey();
    host.deployKey = kDeployKey();
    host.transportKey = kTransportKey();
    host.rootTmkKeys = kRootTmkKeys().toStdString();
    host.tmkPlaceholder = kTmkPlaceholder().toStdString();
    host.kernelPin = kKernelPin().toStdString();
    host.dataDirectory = privateDataDirectory().toStdString();
}

}  // namespace vantelo::sdk

#include <QFile>
#include <QStandardPaths>
#include <cstdio>

#include "readers/zezov-legacy/DezErezo0Controller.h"
#include "readers/zezov-legacy/LegacyLog.h"
#include "readers/zezov-transport/Tlv.h"
#include "readers/zezov/IntegratedAPI_Configuration.h"

namespace vantelo::zezov {

QString DezErezo0Controller::getApiBuildNumber() {
    return IntegratedAPI_Configuration::transportBuildNumber() + ".1114.T1" + getApiVersion();
}

QMap<QString, QString> DezErezo0Controller::getIntegratedApiVersion() {
    return IntegratedAPI_Configuration::getIntegratedApiVersion();
}

QMap<QString, QString> DezErezo0Controller::getIntegratedApiBuildNumber() {
    return IntegratedAPI_Configuration::getIntegratedApiBuildNumber();
}

void DezErezo0Controller::testState_PrintCurrentState() const {
    qCInfo(legacyLog, "DezErezo0 objDezErezo0ControllerState: %d", static_cast<int>(state_));
}

void DezErezo0Controller::testTlvDecode() {
    // An amount, a currency and a verification by signature.
    constexpr char kSample[] = "9F02060000000012345F2A0201569F34031E0300";
    qCInfo(legacyLog) << "Testing - testTlvDecode";
    qCInfo(legacyLog) << "Testing - Decode Result - tlvDictC:" << convertTlvHexStringToDict(kSample);
}

bool DezErezo0Controller::redirectConsoleLogToDocumentFolder() {
    QFile log(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/console.log");
    // Tried first, as a failed freopen() would leave the stream closed.
    return log.open(QIODevice::Append) && std::freopen(QFile::encodeName(log.fileName()), "a", stderr);
}

}  // namespace vantelo::zezov

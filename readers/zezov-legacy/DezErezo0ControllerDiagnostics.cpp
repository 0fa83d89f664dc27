#include <QFile>
#include <QStandardPaths>
#include <cstdio>

#include "readers/zezov-legacy/DezErezo0Controller.h"
#include "readers/zezov-legacy/LegacyLog.h"
#include "readers/zezov-transport/Conversions.h"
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

// An amount, a currency and a verification by signature.
constexpr char kSample[] = "9F02060000000012345F2A0201569F34031E0300";

void DezErezo0Controller::testTlvDecode() {
    qCInfo(legacyLog) << "Testing - testTlvDecode";
    qCInfo(legacyLog) << "Testing - Decode Result - tlvDictC:" << convertTlvHexStringToDict(kSample);
}

void DezErezo0Controller::test_checkPaperSignatureRequired() {
    // The cardholder's name and the amount authorised.
    constexpr char kCardholderAndAmount[] = "5F200A4C49552F58494F4E47208A023030";
    checkPaperSignatureRequired(QString::asprintf("%s%s", kSample, kCardholderAndAmount));
}

void DezErezo0Controller::checkPaperSignatureRequired(const QString& tlv) {
    const Bytes bytes = hexStringToBytes(tlv);
    const TextDict values = convertTlvDataToDict(ByteView(bytes).first(tlv.size() / 2));
    const QStringList tags = values.keys();
    const auto cvmResults = std::ranges::find_if(tags, [](const QString& tag) { return tag.toUpper() == u"9F34"; });
    const QString method = cvmResults == tags.end() ? "" : values[*cvmResults].left(2);
    qCDebug(legacyLog) << "DezErezoLog_CVM" << method;
}

bool DezErezo0Controller::redirectConsoleLogToDocumentFolder() {
    QFile log(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/console.log");
    // Tried first, as a failed freopen() would leave the stream closed.
    return log.open(QIODevice::Append) && std::freopen(QFile::encodeName(log.fileName()), "a", stderr);
}

}  // namespace vantelo::zezov

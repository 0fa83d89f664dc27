#pragma once

#include <QStringList>
#include <variant>

#include "readers/zezov-legacy/swiper/ZAdirud_CmdTempData.h"

// The data of the swiper's commands that need checking. Keys and data are given in hexadecimal.
namespace vantelo::zezov {

// The fields of a command, or why it cannot be sent.
using SwiperRequest = std::variant<Bytes, SwiperError>;

struct WorkingKeys {
    int numOfKeys = 0;
    // In bytes. The plain swipe has none.
    int keyLength = 0;
    QStringList encWorkingKeys;
    QStringList kcvOfWorkingKeys;
};

struct EncryptionSettings {
    std::optional<int> encryptionMethod;
    std::optional<int> encryptionKeySource;
    std::optional<int> encryptionPaddingMethod;
    std::optional<int> macLength;
    QString randomNumber;
    QString encWorkingKey;
    QString kcvOfWorkingKey;
    int keyUsage = 0;
    QString data;
    QString initialVector;
};

// Error -12; the detail brings its own separator.
SwiperError invalidInput(const QString& detail = {});

// Whole bytes and at least one; the name goes into the error.
SwiperRequest hexRequest(const QString& hex, const QString& name);
SwiperRequest encryptWithWorkingKeyRequest(const QString& data, const QString& randomNumber);
SwiperRequest swipeRequest(const WorkingKeys& keys);
SwiperRequest padSwipeRequest(const WorkingKeys& keys, const std::optional<QString>& amount);
SwiperRequest masterKeyRequest(const WorkingKeys& keys);
SwiperRequest encryptionRequest(const EncryptionSettings& settings);
std::optional<SwiperError> checkBatch(const SwiperApduBatch& batch);
Bytes batchEntryRequest(const QStringList& entry);

}  // namespace vantelo::zezov

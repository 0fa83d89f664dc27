#include "app/shell/AccountInfo.h"

#include <QHash>
#include <QJsonArray>

#include "app/net/Util.h"
#include "platform/core/Log.h"
#include "platform/core/Shared.h"
#include "platform/core/UserSettings.h"

namespace vantelo {
namespace {

VANTELO_LOG(logAccount, "shell.account");

constexpr char kKey[] = "accountInfo";

constexpr std::pair<const char*, QString MerchantChoice::*> kFields[] = {
    {"posSn", &MerchantChoice::posSn},
    {"customerNo", &MerchantChoice::customerNo},
    {"merchantName", &MerchantChoice::merchantName},
    {"fee", &MerchantChoice::fee},
    {"upperLimit", &MerchantChoice::upperLimit},
};

// A choice that the settings file could never take, such as one with a merchant's name of megabytes from a server,
// lasts for the run by user, as it is: its texts stay those the screens hold, where the settings would keep a copy of
// their own and make another at each reading. The other users' choices are saved as ever.
QHash<QString, AccountInfo>& unsavable() {
    static Shared<QHash<QString, AccountInfo>> choices([] { return new QHash<QString, AccountInfo>; });
    return *choices;
}

// Counted on the texts as they are, since writing a name of megabytes out would cost as much again.
bool isTooLargeToSave(const AccountInfo& info) {
    qint64 utf8Bytes = 0;
    for (const auto& [key, field] : kFields)
        for (const QChar each : info.merchant.*field)
            utf8Bytes += each.unicode() < 0x80 ? 1 : each.unicode() < 0x800 || each.isSurrogate() ? 2 : 3;
    return utf8Bytes > UserSettings::kLargestFile;
}

QJsonArray allRecords() {
    return UserSettings::standard().value(kKey).toArray();
}

std::optional<qsizetype> indexOfUser(const QJsonArray& records) {
    for (qsizetype index = 0; index < records.size(); ++index)
        if (records[index][u"tel"] == Util::get_username()) return index;
    return std::nullopt;
}

QJsonArray recordsOfOthers() {
    QJsonArray records = allRecords();
    if (const auto index = indexOfUser(records)) records.removeAt(*index);
    return records;
}

}  // namespace

std::optional<AccountInfo> AccountInfo::load() {
    if (const auto kept = unsavable().constFind(Util::get_username()); kept != unsavable().constEnd()) return *kept;
    const QJsonArray records = allRecords();
    const auto index = indexOfUser(records);
    if (!index) return std::nullopt;
    const QJsonObject record = records[*index].toObject();
    AccountInfo info{.isDefaultSelected = record["isDefaultSelected"].toString().toInt() != 0};
    for (const auto& [key, field] : kFields) info.merchant.*field = record[key].toString();
    return info;
}

std::optional<MerchantChoice> AccountInfo::defaultMerchant() {
    const std::optional<AccountInfo> info = load();
    return info && info->isDefaultSelected ? std::optional(info->merchant) : std::nullopt;
}

void AccountInfo::store() const {
    if (isTooLargeToSave(*this)) {
        unsavable().insert(Util::get_username(), *this);
        qCWarning(logAccount) << "The merchant chosen is kept for this run only: its texts are longer than the user "
                                 "settings take";
        return;
    }
    unsavable().remove(Util::get_username());
    QJsonObject record{{"tel", Util::get_username()}, {"isDefaultSelected", isDefaultSelected ? "1" : "0"}};
    for (const auto& [key, field] : kFields)
        if (!(merchant.*field).isNull()) record[key] = merchant.*field;
    UserSettings::standard().set(kKey, recordsOfOthers() += record);
}

void AccountInfo::forget() {
    unsavable().remove(Util::get_username());
    UserSettings::standard().set(kKey, recordsOfOthers());
}

}  // namespace vantelo

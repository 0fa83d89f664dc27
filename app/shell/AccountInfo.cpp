#include "app/shell/AccountInfo.h"

#include <QJsonArray>

#include "app/net/Util.h"
#include "platform/core/UserSettings.h"

namespace vantelo {
namespace {

constexpr char kKey[] = "accountInfo";

constexpr std::pair<const char*, QString MerchantChoice::*> kFields[] = {
    {"posSn", &MerchantChoice::posSn},
    {"customerNo", &MerchantChoice::customerNo},
    {"merchantName", &MerchantChoice::merchantName},
    {"fee", &MerchantChoice::fee},
    {"upperLimit", &MerchantChoice::upperLimit},
};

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
    QJsonObject record{{"tel", Util::get_username()}, {"isDefaultSelected", isDefaultSelected ? "1" : "0"}};
    for (const auto& [key, field] : kFields)
        if (!(merchant.*field).isNull()) record[key] = merchant.*field;
    UserSettings::standard().set(kKey, recordsOfOthers() += record);
}

void AccountInfo::forget() {
    UserSettings::standard().set(kKey, recordsOfOthers());
}

}  // namespace vantelo

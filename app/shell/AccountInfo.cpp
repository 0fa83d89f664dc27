#include "app/shell/AccountInfo.h"

#include <QHash>
#include <QJsonArray>

#include "app/net/Util.h"
#include "platform/core/Shared.h"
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

// A choice that the settings could not write, such as one with a merchant's name of megabytes from a server, lasts for
// the run by user, as it is: its texts stay those the screens hold. The file keeps the user's record from before, and
// the other users' choices are written as ever.
QHash<QString, AccountInfo>& keptForThisRun() {
    static Shared<QHash<QString, AccountInfo>> choices([] { return new QHash<QString, AccountInfo>; });
    return *choices;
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
    if (const auto kept = keptForThisRun().constFind(Util::get_username()); kept != keptForThisRun().constEnd())
        return *kept;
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
    UserSettings::Record record{{"tel", Util::get_username()}, {"isDefaultSelected", isDefaultSelected ? "1" : "0"}};
    for (const auto& [key, field] : kFields)
        if (!(merchant.*field).isNull()) record.insert(key, merchant.*field);
    if (UserSettings::standard().setIfWritable(kKey, recordsOfOthers(), record))
        keptForThisRun().remove(Util::get_username());
    else
        keptForThisRun().insert(Util::get_username(), *this);
}

void AccountInfo::forget() {
    keptForThisRun().remove(Util::get_username());
    UserSettings::standard().set(kKey, recordsOfOthers());
}

}  // namespace vantelo

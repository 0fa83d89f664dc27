#include "app/shell/AccountInfo.h"

#include <QJsonArray>

#include "app/net/Util.h"
#include "platform/core/UserSettings.h"

namespace vantelo {
namespace {

// Each user's choice is a key of its own, so that the settings keep or write it alone: one that the file could never
// take, such as a merchant's name of megabytes from a server, lasts for the run, and the other users' are written as
// ever. Files of before held every user's record in one list; a user's record there is read until the user chooses
// again, and is dropped once the new choice is written.
constexpr char kListKey[] = "accountInfo";

constexpr std::pair<const char*, QString MerchantChoice::*> kFields[] = {
    {"posSn", &MerchantChoice::posSn},
    {"customerNo", &MerchantChoice::customerNo},
    {"merchantName", &MerchantChoice::merchantName},
    {"fee", &MerchantChoice::fee},
    {"upperLimit", &MerchantChoice::upperLimit},
};

QString usersKey() {
    return QString(kListKey) + '/' + Util::get_username();
}

// The user's first record in the list of before.
std::optional<qsizetype> indexInList(const QJsonArray& records) {
    for (qsizetype index = 0; index < records.size(); ++index)
        if (records[index][u"tel"] == Util::get_username()) return index;
    return std::nullopt;
}

void dropFromList() {
    UserSettings& settings = UserSettings::standard();
    QJsonArray records = settings.value(kListKey).toArray();
    const auto index = indexInList(records);
    if (!index) return;
    records.removeAt(*index);
    if (records.isEmpty()) return settings.remove(kListKey);
    settings.set(kListKey, records);
}

std::optional<UserSettings::Record> usersRecord() {
    const UserSettings& settings = UserSettings::standard();
    if (std::optional<UserSettings::Record> own = settings.record(usersKey())) return own;
    const QJsonArray records = settings.value(kListKey).toArray();
    const auto index = indexInList(records);
    return index ? UserSettings::recordOf(records[*index]) : std::nullopt;
}

}  // namespace

std::optional<AccountInfo> AccountInfo::load() {
    const std::optional<UserSettings::Record> record = usersRecord();
    if (!record) return std::nullopt;
    AccountInfo info{.isDefaultSelected = record->value("isDefaultSelected").toInt() != 0};
    for (const auto& [key, field] : kFields) info.merchant.*field = record->value(key);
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
    UserSettings& settings = UserSettings::standard();
    settings.setRecord(usersKey(), record);
    // A choice kept for this run only leaves the one of before to the next start.
    if (!settings.isKeptForThisRunOnly(usersKey())) dropFromList();
}

void AccountInfo::forget() {
    UserSettings::standard().remove(usersKey());
    dropFromList();
}

}  // namespace vantelo

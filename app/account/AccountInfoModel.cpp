/*
 * Turns a merchant's record into a JSON object and back, both ways walking one table of keys and
 * member pointers, so a new text field needs a single new entry there. The flag goes separately,
 * as 1 or 0.
 */
#include "app/account/AccountInfoModel.h"

namespace vantelo {
namespace {

constexpr std::pair<const char*, QString AccountDetailModel::*> kTexts[] = {
    {"telphone", &AccountDetailModel::telphone},
    {"posSn", &AccountDetailModel::posSn},
    {"customerNo", &AccountDetailModel::customerNo},
    {"merchantName", &AccountDetailModel::merchantName},
    {"fee", &AccountDetailModel::fee},
    {"upperLimit", &AccountDetailModel::upperLimit},
};

}  // namespace

QJsonObject AccountInfoModel::encode() const {
    QJsonObject archive{{"isSelected", isSelected ? 1 : 0}};
    // A null text gets no key, and decode reads a missing key as a null text again.
    for (const auto& [key, text] : kTexts)
        if (!(this->*text).isNull()) archive[key] = this->*text;
    return archive;
}

AccountInfoModel AccountInfoModel::decode(const QJsonObject& archive) {
    AccountInfoModel model;
    for (const auto& [key, text] : kTexts) model.*text = archive[key].toString();
    // A missing or non-numeric flag reads as 0, so not selected.
    model.isSelected = archive["isSelected"].toInteger() != 0;
    return model;
}

}  // namespace vantelo

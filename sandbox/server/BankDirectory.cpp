/*
 * Builds branches on demand from two small tables, so the same bank and city give the same names
 * and numbers every time. find() keeps no index: it takes the city digits out of the number,
 * builds that city's branches again and compares.
 */
#include "sandbox/server/BankDirectory.h"

#include <QMap>
#include <QStringList>

namespace vantelo::sandbox::BankDirectory {
namespace {

constexpr struct {
    const char* code;
    const char* number;
    const char* name;
    bool isNationwide = false;
} kBanks[] = {
    {"ICBC", "102", "中国工商银行", true},
    {"ABC", "103", "中国农业银行", true},
    {"BOC", "104", "中国银行", true},
    {"CCB", "105", "中国建设银行", true},
    {"BCOM", "301", "交通银行", true},
    {"PSBC", "403", "中国邮政储蓄银行", true},
    {"CITIC", "302", "中信银行"},
    {"CEB", "303", "中国光大银行"},
    {"HXB", "304", "华夏银行"},
    {"CMBC", "305", "中国民生银行"},
    {"CGB", "306", "广发银行"},
    {"SZPAB", "307", "平安银行"},
    {"CMB", "308", "招商银行"},
    {"CIB", "309", "兴业银行"},
    {"SPDB", "310", "浦东发展银行"},
    {"BOB", "313", "北京银行"},
};

// Keys end in 00, because find() has only the city's first four digits and appends 00 to them.
const QMap<QString, QStringList> kDistricts{
    {"110100", {"北京东城", "北京朝阳", "北京海淀"}},
    {"310100", {"上海黄浦", "上海浦东", "上海徐汇"}},
    {"440100", {"广州天河", "广州越秀"}},
    {"440300", {"深圳福田", "深圳南山"}},
    {"500100", {"重庆渝中", "重庆江北"}},
};

}  // namespace

QList<BankBranch> branches(const QString& bankCode, const QString& cityCode) {
    QList<BankBranch> found;
    for (const auto& bank : kBanks) {
        // A code of another length yields nothing, which also covers a number too short to hold
        // the city's digits.
        if (bankCode != bank.code || cityCode.size() != 6) continue;
        const QStringList elsewhere = bank.isNationwide ? QStringList{"中心", "开发区"} : QStringList();
        // Serials follow the order of the districts, so reordering them renumbers the branches:
        // ICBC in 440100 gets 102440100001, then 102440100002.
        for (const QString& district : kDistricts.value(cityCode, elsewhere))
            found.append({bankCode, cityCode, bank.name + district + "支行",
                          bank.number + cityCode.left(4) + QString::number(found.size() + 1).rightJustified(5, '0')});
    }
    return found;
}

std::optional<BankBranch> find(const QString& alliedBankCode) {
    for (const auto& bank : kBanks)
        for (const BankBranch& branch : branches(bank.code, alliedBankCode.mid(3, 4) + "00"))
            if (branch.alliedBankCode == alliedBankCode) return branch;
    return std::nullopt;
}

}  // namespace vantelo::sandbox::BankDirectory

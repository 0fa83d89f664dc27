#pragma once

#include "app/net/InterfaceVO.h"

// The records of the app server's replies. Amounts are texts in yuan, rates are fractions; the spellings are the
// server's.
namespace vantelo {

// The merchant. `balance` is what is left of today's limit.
struct UserVO : InterfaceVO {
    VANTELO_FIELDS(code, msg, username, customerNo, posSn, legalPerson, identityNo, agentNo, balance, todayAmount,
                   maxAmount, systemLimit, fee, upperLimitFee, pan, bankInfo, alliedBankCode, cityCode, appAuditStatus,
                   appAuditMsg)
};

// One terminal of the account.
struct MerchantList : InterfaceVO {
    VANTELO_FIELDS(posSn, merchantName, customerNo, fee, upperLimitFee, mcc, msg)

    bool isSpecial() const { return mcc == u"9997"; }
};

// A line of the bill list.
struct OrdersVO : InterfaceVO {
    VANTELO_FIELDS(totalAmount, transDate, transTime, amount, externalId, transaction_id, pan, type, status, time,
                   bankInfo)
};

struct OrdersVODetail : InterfaceVO {
    VANTELO_FIELDS(code, msg)
};

// One transaction.
struct OrdersVODetail2 : InterfaceVO {
    VANTELO_FIELDS(code, msg, externalId, orderId, status, type, transTime, amount, merchantName, prdtName, merchantNo,
                   sn, bankInfo, pan, coordinate, latitude, longitude, sign, remark, transaction_id, customerNo)

    bool isUseValidCode() const { return textOf(raw["isUseValidCode"]).toDouble() != 0; }
};

// A wallet order that waits for the customer.
struct OrderNoModel : InterfaceVO {
    VANTELO_FIELDS(code, msg, externalId, url, aLiCustomerNo)
};

struct AliPayVO : InterfaceVO {
    VANTELO_FIELDS(code, msg, send_pay_date, trade_no, externalId, buyer_logon_id, trade_status, amount)
};

// A saved quick-payment card.
struct NoCardConstanceVO : InterfaceVO {
    VANTELO_FIELDS(bankInfo, cid, cvv, expireDate, name, pan, tel, uid, id)
};

// A transaction that may be withdrawn.
struct T0posVO : InterfaceVO {
    VANTELO_FIELDS(code, msg, amount, orderDateTime, customerNo, orderCreditStatus, orderStatus, orderId)
};

// A merchant's limits and rates.
struct RateModel : InterfaceVO {
    VANTELO_FIELDS(code, msg, duration, dayLimitBalance, userName, weChatCustomerFee, customerNo, merchartName,
                   dayLimitAmount, fee, upperLimitFee)

    QJsonValue mapList() const { return raw["mapList"]; }
};

// A bank's branch.
struct FindBank : InterfaceVO {
    VANTELO_FIELDS(NAME, ALLIED_BANK_CODE)
};

// A certified card.
struct CertificationModel : InterfaceVO {
    VANTELO_FIELDS(code, msg, bankInfo, pan, status, expireTime, Id)
};

// A request to change the settlement card.
struct C005BillVO : InterfaceVO {
    VANTELO_FIELDS(PROCESS_INSTANCE_ID, BILL_STATUS, ID, BANK_ACCOUNT_NAME, BANK_ACCOUNT_NO, CITY, OPEN_BANK_NAME,
                   OWNER_ID, AGENT_NO, BANK_CODE, ALLIED_BANK_CODE, SETTLE_ACCOUNT_TYPE, FULL_NAME, REMARK)
};

// The settlement account.
struct C005LoadInfoVO : InterfaceVO {
    VANTELO_FIELDS(code, msg, settleAccountType, alliedBankCode, bankAccountNo, openBankName, bankCode, bankAccountName,
                   city)
};

}  // namespace vantelo

#pragma once

#include <QDir>

#include "app/payment/BCardConsumeEnterViewController.h"
#include "app/payment/BCardInfoModel.h"
#include "app/payment/ConsumeViewController.h"
#include "app/records/PayDetailVC.h"
#include "platform/core/UserSettings.h"
#include "tests/support/Cashier.h"
#include "tests/support/Journey.h"
#include "tests/support/LogCapture.h"

namespace vantelo {

// A merchant on the home screen, with their reader at hand.
template <class Reader, const char* login, const char* serial>
class PaymentJourney : public Journey {
protected:
    void SetUp() override {
        reader.setPresent(true);
        logIn(login);
    }

    QList<QJsonObject> transactions() const { return server.requests("DoTrans.action"); }
    QString sent(const QString& key) const { return transactions().last()[key].toString(); }

    // Ends on the slip.
    void expectCharged(std::int64_t fen, const sandbox::Card& card) {
        phone.waitForScreen<PayDetailVC>();
        phone.waitFor(sandbox::yuanText(fen) + "元");
        ASSERT_FALSE(server.ledger().empty());
        EXPECT_EQ(server.ledger().back().amountFen, fen);
        EXPECT_EQ(server.ledger().back().pan.toStdString(), card.pan);
    }

    void goHome() { phone.back().waitForScreen<mainViewController>(); }

    void expectNoTraceOf(const sandbox::Card& card, const LogCapture& log) {
        QByteArray stored;
        for (const QFileInfo& entry : QDir(privateDataDirectory()).entryInfoList(QDir::Files))
            if (QFile file(entry.filePath()); file.open(QFile::ReadOnly)) stored += file.readAll();
        ASSERT_TRUE(stored.contains(serial));
        for (const std::string& secret : {card.pan, card.track2().substr(card.pan.size() + 1), card.pin,
                                          sent("pin").toStdString(), sent("track2").toStdString()}) {
            EXPECT_FALSE(log.reveals(secret)) << secret;
            EXPECT_FALSE(stored.contains(secret.c_str())) << secret;
        }
        EXPECT_TRUE(BCardInfoModel::shareInterface().dSignImg.isEmpty());
    }

    sandbox::Account& account = *server.account(login);
    Reader& reader = world.reader<Reader>(serial);
    Cashier cashier{phone, reader};
};

}  // namespace vantelo

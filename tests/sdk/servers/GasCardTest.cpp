#include <QTemporaryFile>

#include "platform/core/QtBytes.h"
#include "platform/core/Random.h"
#include "sandbox/cards/RsaKey.h"
#include "sandbox/readers/library/GasCardReader.h"
#include "sandbox/wire/Ciphers.h"
#include "sdk/BusinessLib/FirmwareTransfer.h"
#include "sdk/BusinessLib/GasCard/GasCard.h"
#include "sdk/OrvekServer.h"
#include "tests/sdk/LibraryBench.h"

namespace vantelo::sdk {
namespace {

using sandbox::GasCardReader;

const QString kMaster = "0123456789ABCDEFFEDCBA9876543210", kAuth = "11223344556677888877665544332211";
const QString kNewMaster = "A1B2C3D4E5F60718293A4B5C6D7E8F90", kNewAuth = "0F1E2D3C4B5A69788796A5B4C3D2E1F0";

QString with(const char* key, const QString& value) {
    return QString(R"({"%1":"%2"})").arg(key, value);
}

class GasCard : public LibraryBench {
protected:
    GasCard() {
        gas.setPresent(true);
        start(ENCRYPT_TYPE_NONE, "", WORK_MODE_XLCARD);
        orvek->connect(found(gas));
        EXPECT_TRUE(host.hears("connected"));
    }

    QString random() { return ask(MSG_TYPE_XLCARD_GET_RANDOM, R"({"num":8})")["random"]; }
    bool acceptsMaster(const QString& key) {
        const QString proof = OrvekServer::xlcardExternalAuthWithKey(key, sn, random());
        return ask(MSG_TYPE_XLCARD_EXTERNAL_AUTH, with("encrypt_data", proof))["status"] == "00";
    }
    int judgeReader(const QString& key) {
        const QString challenge = hexText(Random::bytes(8).value());
        const QString proof = ask(MSG_TYPE_XLCARD_DEVICE_AUTH, with("random", challenge))["encrypt_data"];
        return OrvekServer::xlcardDeviceAuthWithKey(key, sn, challenge, proof);
    }
    Bytes beginUpdate(std::size_t size) {
        const Bytes content = Random::bytes(size).value();
        EXPECT_TRUE(file.open() && file.resize(0));
        file.write(toByteArray(content));
        file.close();
        orvek->exec(MSG_TYPE_XLCARD_UPDATE_FIRMWARE, with("filename", file.fileName()));
        return content;
    }
    void awaitBlocks(std::size_t count) {
        ASSERT_TRUE(driveUntil([&] { return gas.requests(GasCardReader::kFirmwareBlock).size() == count; }, 60s));
    }

    GasCardReader gas{air, *fromHexText(kMaster), *fromHexText(kAuth)};
    const QString sn = hexText(gas.deviceSerial());
    QTemporaryFile file;
};

TEST_F(GasCard, AuthenticatesBothWaysLoadsKeysAndWritesTheCard) {
    EXPECT_EQ(judgeReader(kAuth), 0);
    EXPECT_EQ(judgeReader(kNewAuth), -1);
    EXPECT_FALSE(acceptsMaster(kNewMaster));
    EXPECT_TRUE(acceptsMaster(kMaster));

    const auto load = OrvekServer::xlcardSyncAuthKeyWithMasterKey(kMaster, sn, random(), kNewMaster, kNewAuth).value();
    const QString keys = QString(R"({"key":"%1","mac":"%2"})").arg(load.Encrypt, load.Mac);
    EXPECT_EQ(ask(MSG_TYPE_XLCARD_SYNC_AUTH_KEY, keys)["status"], "00");
    EXPECT_EQ(judgeReader(kNewAuth), 0);
    EXPECT_TRUE(acceptsMaster(kNewMaster));

    const sandbox::RsaKey& rsa = sandbox::RsaKey::named("gas utility", 128, 65537);
    const QString modulus = hexText(rsa.modulus);
    const QString wrapped = ask(MSG_TYPE_XLCARD_GET_TSK, with("pub_key", modulus))["encrypt_tsk"];
    const QString tsk =
        OrvekServer::xlcardGetTskWidthPubKey(modulus, hexText(rsa.privateExponent).rightJustified(256, '0'), wrapped);
    const QString topUp = with("data", "20" + OrvekServer::xlcardTskEncryptWithKey(tsk, "0000015000"));
    EXPECT_EQ(ask(MSG_TYPE_XLCARD_WRITE, topUp)["status"], "01");
    const QString password = OrvekServer::xlcardTskEncryptWithKey(tsk, "B62C09");
    EXPECT_EQ(ask(MSG_TYPE_XLCARD_VERIFY, with("data", password))["status"], "00");
    EXPECT_EQ(ask(MSG_TYPE_XLCARD_WRITE, topUp)["status"], "00");
    EXPECT_EQ(gas.memory[0x23], 0x50);
    const QString read = ask(MSG_TYPE_XLCARD_READ, with("data", "2005"))["data"];
    EXPECT_EQ(OrvekServer::xlcardTskDecryptWithKey(tsk, read), "0000015000000000");
}

TEST_F(GasCard, RefusesWhatIsMalformed) {
    const std::pair<int, QString> requests[] = {
        {MSG_TYPE_XLCARD_SYNC_AUTH_KEY, with("key", "00")},
        {MSG_TYPE_XLCARD_READ, with("data", "123")},
        {MSG_TYPE_XLCARD_WRITE, with("data", QString(2050, '0'))},
        {MSG_TYPE_XLCARD_DEVICE_AUTH, with("random", QString(72, '0'))},
        {MSG_TYPE_XLCARD_GET_RANDOM, "{}"},
        {MSG_TYPE_XLCARD_UPDATE_FIRMWARE, with("filename", "/nowhere/image.bin")},
        {MSG_TYPE_READ_CARD, R"({"amount":1})"},
    };
    for (const auto& [type, params] : requests) EXPECT_EQ(ask(type, params).code, ERROR_BUSINESSLIB_REQUEST) << type;
    gas.refuseNext(GasCardReader::kRead, GasCardReader::kBatteryLow);
    EXPECT_EQ(ask(MSG_TYPE_XLCARD_READ, with("data", "0001")).data, R"({"status":"5A"})");
    gas.reply(GasCardReader::kGetTsk, GasCardReader::kOk, Bytes(3));
    EXPECT_EQ(host.nextAnswer().data, R"({"status":"02"})");

    EXPECT_TRUE(OrvekServer::xlcardExternalAuthWithKey(kMaster, "0411", "0011223344556677").isNull());
    EXPECT_TRUE(OrvekServer::xlcardTskEncryptWithKey("0011", "00").isNull());
    EXPECT_EQ(OrvekServer::xlcardDeviceAuthWithKey(kAuth, sn, "0011223344556677", "123"), -2);
    EXPECT_FALSE(OrvekServer::xlcardSyncAuthKeyWithMasterKey(kMaster, sn, "00", kNewMaster, kNewAuth));
}

TEST_F(GasCard, FirmwareArrivesByteForByteDespiteRefusalsAndLoss) {
    for (const std::size_t size : {600, 512, 1}) {
        gas.faults.refuse = 15;
        gas.faults.lose = 1;
        const Bytes content = beginUpdate(size);
        const Answer done = host.nextAnswer(120s);
        EXPECT_EQ(done.type, MSG_TYPE_FIRMWARE_UPDATE);
        EXPECT_EQ(done["status"], "00");
        EXPECT_EQ(gas.firmware, content);
    }
}

TEST_F(GasCard, FirmwareTransferReportsProgressAndFailures) {
    EXPECT_EQ(ask(MSG_TYPE_XLCARD_UPDATE_SCHEDULE).data, R"({"schedule":0})");
    beginUpdate(256 * 98);
    awaitBlocks(10);
    EXPECT_EQ(ask(MSG_TYPE_XLCARD_UPDATE_SCHEDULE).data, R"({"schedule":10})");
    EXPECT_EQ(ask(MSG_TYPE_FIRMWARE_PROGRESS).data, R"({"status":"00","schedule":10})");
    file.resize(256 * 40);
    EXPECT_EQ(host.nextAnswer(300s).code, ERROR_BUSINESSLIB_RECV_MPOS);

    beginUpdate(0);
    EXPECT_EQ(host.nextAnswer().code, ERROR_BUSINESSLIB_RECV_MPOS);
    gas.faults.refuse = 21;
    beginUpdate(10);
    EXPECT_EQ(host.nextAnswer().code, ERROR_BUSINESSLIB_RECV_MPOS);
    EXPECT_TRUE(gas.firmware.empty());
}

TEST_F(GasCard, ModulesOwnTransferBeginsOnlyForAKnownModel) {
    using namespace businesslib;
    ASSERT_TRUE(file.open());
    const auto begin = [&](std::string_view model) {
        const std::string params = R"({"fw_devicename":"a","fw_swversion":"1","fw_hwversion":"1","filename":")" +
                                   file.fileName().toStdString() + "\"}";
        EXPECT_EQ(xlcard_update_firmware(params), mpos_read_firmware_info());
        return xlcard_parse_read_firmware_info({.data = concat(Bytes(18), asBytes(model), Bytes(2))});
    };
    EXPECT_EQ(begin("VT-K20").value.bytes, businesslib_sendto_mpos(Command::FirmwareBlock, "0000 07 5A"_hex));
    const auto refusal = begin("XX-000");
    EXPECT_EQ(refusal.code, -1);
    EXPECT_EQ(asText(refusal.value.bytes), R"({"status":"01"})");

    const Bytes key = Random::bytes(16).value(), block = Random::bytes(8).value();
    EXPECT_EQ(diversify_key(block, key), sandbox::diversify(key, block));
    EXPECT_THAT(toHex(sandbox::retailMac(key, block)), testing::StartsWith(toHex(*get_mac({}, key, block))));
}

}  // namespace

}  // namespace vantelo::sdk

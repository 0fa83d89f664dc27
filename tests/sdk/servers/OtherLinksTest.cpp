#include <numeric>

#include "platform/core/QtBytes.h"
#include "sandbox/readers/library/LibraryAudioPlug.h"
#include "sandbox/wire/Ciphers.h"
#include "sdk/Audio/AudioCodec.h"
#include "sdk/Audio/AudioHelper.h"
#include "sdk/BusinessLib/CardGlue.h"
#include "sdk/BusinessLib/Dispatcher.h"
#include "sdk/BusinessLib/ExtendedGlue.h"
#include "sdk/BusinessLib/ReaderCommands.h"
#include "sdk/Controllers/ZezeZuzController.h"
#include "tests/sdk/LibraryBench.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/ReaderCrowd.h"

namespace vantelo::sdk {
namespace {

using testing::ElementsAre;

class AudioLink : public LibraryBench {
protected:
    AudioLink() { devices().audioJack = &jack; }
    ~AudioLink() override { orvek.reset(); }

    sandbox::SandboxAudioJack jack;
    sandbox::LibraryAudioPlug plug{reader};
};

TEST_F(AudioLink, CardIsReadOverAnInvertedAndAttenuatedLine) {
    EXPECT_EQ(orvek->startAudio(), 0);
    orvek->initAudio();
    jack.plug(&plug);
    wait(990ms);
    EXPECT_TRUE(host.events.isEmpty());
    EXPECT_TRUE(host.hears("plugged in") && orvek->hasHeadset());

    plug.gain = -0.25;
    jack.noise = 2000;
    orvek->adjustVolume(1);
    EXPECT_EQ(jack.volume(), 1);
    EXPECT_EQ(orvek->startAudio(), 1);
    orvek->connectByAudio();
    const QString params = QString(R"({"device_sn":"%1","random_num":8,"pin_key_request":17,"encrypt_key_request":19})")
                               .arg(host.nextAnswer()["device_sn"]);
    EXPECT_EQ(ask(MSG_TYPE_DEVICE_AUTH, params)["status"], "00");
    EXPECT_EQ(ask(MSG_TYPE_SYNC_WORK_KEYS, params)["status"], "00");
    EXPECT_EQ(opened(swipe(sandbox::cards::debitStripe)["PAN"]), sandbox::cards::debitStripe.pan);

    EXPECT_EQ(orvek->stopAudio(), 1);
    EXPECT_EQ(ask(MSG_TYPE_CANCEL).type, 0);
    jack.plug(nullptr);
    EXPECT_TRUE(host.hears("pulled out"));
}

TEST(AudioModem, CarriesEveryByteAboveItsThreshold) {
    Bytes all(256);
    std::iota(all.begin(), all.end(), 0);
    const auto wave = audio_codec_pack_wave(all);
    ASSERT_EQ(wave.size(), 256 * 220U);
    for (const auto& [amplitude, expected] : {std::pair{5001, all}, {-5001, all}, {5000, {}}}) {
        AudioCodec codec;
        Bytes heard;
        for (const auto sample : wave)
            if (const auto byte =
                    codec.audio_codec_handle_wave(static_cast<Sample>(sample > 0 ? amplitude : -amplitude)))
                heard.push_back(*byte);
        EXPECT_EQ(heard, expected) << amplitude;
    }
}

TEST_F(AudioLink, HelperFollowsTheRouteAndKeepsARecordingsCategory) {
    std::vector<std::string_view> posted;
    for (const Notice<> notice :
         {AudioHelper::kUnpluggingHeadset, AudioHelper::kPlugInMicrophone, AudioHelper::kLostMicrophone})
        NotificationCenter::observe(host, notice, [&, notice] { posted.push_back(notice.name); });
    AudioHelper helper(jack);
    helper.initSession();
    EXPECT_TRUE(jack.isSpeakerForced);
    EXPECT_TRUE(helper.checkAndPrepareCategoryForRecording());
    jack.plug(&plug);
    EXPECT_FALSE(jack.isSpeakerForced);
    EXPECT_EQ(jack.category, AudioCategory::PlayAndRecord);
    helper.cleanUpForEndRecording();
    EXPECT_EQ(jack.category, AudioCategory::Playback);

    jack.plug(nullptr);
    jack.missesMicrophone = true;
    jack.plug(&plug);
    jack.hidesRoute = true;
    jack.plug(nullptr);
    EXPECT_THAT(posted, ElementsAre("ununpluggingHeadset", "pluggInMicrophone", "lostMicroPhone"));
}

class SecondController : public LibraryBench, public ZEZOVCtrlDelegate {
protected:
    void handleZEZOVCtrlDelegate(int type, const Message& message) override { reports.emplace_back(type, message); }

    std::vector<std::pair<int, Message>> reports;
};

TEST_F(SecondController, ListsEachReaderOnceConnectsAndRelaysRequests) {
    Reader other(air, "9900", Reader::Service::FFF0), ours(air, "041177", Reader::Service::FFF0);
    other.setPresent(true);
    ours.setPresent(true);
    ZEZOVCtrl controller;
    controller.delegate = this;
    for (const int rssi : {-40, -70}) {
        ours.rssi = rssi;
        controller.exec(ZEZOVCtrl::kScan, QVariantMap{{"DeviceNames", QStringList{"WP", "1177"}}});
        wait(21s);
    }
    controller.exec(ZEZOVCtrl::kConnect, QVariantMap{{"UUID", other.peripheral.identifier}});
    controller.exec(ZEZOVCtrl::kConnect, QVariantMap{{"UUID", ours.peripheral.identifier}});
    wait(2s);
    EXPECT_FALSE(other.isLinked() || controller.isConnected);
    controller.exec(MSG_TYPE_GET_DEVICE_INFO);
    wait(2s);
    controller.exec(ZEZOVCtrl::kDisconnect);
    wait(2s);

    using testing::Key;
    ASSERT_THAT(reports,
                ElementsAre(Key(kDeviceList), Key(MSG_TYPE_NONE), Key(MSG_TYPE_GET_DEVICE_INFO), Key(kDisconnected)));
    EXPECT_EQ(std::get<FoundDevices>(reports[0].second).size(), 1);
    EXPECT_TRUE(std::get<QString>(reports[2].second).contains("04117700"));
    EXPECT_FALSE(ours.isLinked());
}

struct ListeningCtrl : ZEZOVCtrl {
    void exec(int type, const QVariant& params) override { sent = QString::number(type, 16) + params.toString(); }
    QString sent;
};

struct ZezeZuzHost : ZezeZuzControllerDelegate {
    MOCK_METHOD(void, onZezeZuzReturnDeviceInfo, (const QVariantMap&), (override));
    MOCK_METHOD(void, onZezeZuzReturnCheckCardResult, (int, const std::optional<QVariantMap>&), (override));
    MOCK_METHOD(void, onZezeZuzReturnPinEntryResult, (int, const QVariantMap&), (override));
    MOCK_METHOD(void, onZezeZuzReturnCancelCheckCardResult, (bool), (override));
    MOCK_METHOD(void, onZezeZuzRequestSelectApplication, (const QStringList&), (override));
    MOCK_METHOD(void, onZezeZuzBTv4DeviceListRefresh, (const QList<Peripheral>&), (override));
};

TEST_F(SecondController, ZezeZuzWritesItsRequests) {
    auto* link = new ListeningCtrl;
    ZezeZuzController controller{std::unique_ptr<ZEZOVCtrl>(link)};
    controller.checkCard();
    EXPECT_EQ(link->sent, "5002");
    EXPECT_TRUE(controller.setAmount("12.5", "0", "156", 1, {"Y", "U", "A", "N"}));
    EXPECT_EQ(link->sent, R"(5004{"amount":12.500000,"cashback_amount":0.000000,"currency_code":156,)"
                          R"("transaction_type":1,"currency_characters":"Y,U,A,N"})");
    controller.startPinEntry();
    EXPECT_TRUE(link->sent.startsWith(R"(5007{"pin_entry_timeout":60,"random_number":"c2d80f5b1e6a93d7")"));
    EXPECT_EQ(link->sent.count("61D4B0F29A7E35C8D0E6A41B7F2C95E3"), 3);
    const QString pinEntry = link->sent;
    link->sent.clear();
    controller.checkCard(QVariantMap{{"any", 1}});
    EXPECT_EQ(link->sent, pinEntry);
    controller.encryptData("A\"");
    EXPECT_TRUE(link->sent.startsWith(R"(5012{"data":"A\"","encryption_method":0,"encryption_key_source":1,)"));
    controller.startEmvWithData({{"emvOption", 1}, {"checkCardTimeout", "30"}});
    EXPECT_TRUE(link->sent.startsWith(R"(5003{"zeze_zuz_emv_option":1,"data":{"check_card_timeout":30,)"));
}

TEST_F(SecondController, ZezeZuzTurnsReportsIntoCallbacks) {
    testing::StrictMock<ZezeZuzHost> listener;
    ZezeZuzController controller;
    controller.delegate = &listener;
    EXPECT_CALL(listener, onZezeZuzReturnDeviceInfo(QVariantMap{{"productID", "7"}}));
    EXPECT_CALL(listener, onZezeZuzReturnCheckCardResult(3, std::optional(QVariantMap{{"PAN", "62"}})));
    EXPECT_CALL(listener, onZezeZuzReturnCheckCardResult(0, std::optional<QVariantMap>()));
    EXPECT_CALL(listener, onZezeZuzReturnPinEntryResult(5, QVariantMap()));
    EXPECT_CALL(listener, onZezeZuzReturnCancelCheckCardResult(false));
    EXPECT_CALL(listener, onZezeZuzRequestSelectApplication(QStringList{"PBOC"}));
    EXPECT_CALL(listener, onZezeZuzBTv4DeviceListRefresh(QList{reader.peripheral}));
    const std::pair<int, QString> answers[] = {
        {0x5000, R"({"data":{"product_id":"7","other":1}})"},
        {0x5002, R"({"data":{"zeze_zuz_check_card_result":"3","card_data":{"pan":"62"}}})"},
        {0x5002, R"({"data":{"card_data":"text"}})"},
        {0x5007, "no JSON"},
        {0x500C, R"({"status":"01"})"},
        {0x500E, R"({"data":[{"application":"PBOC"},{},3]})"},
    };
    for (const auto& [type, text] : answers) controller.handleZEZOVCtrlDelegate(type, text);
    controller.checkCard();
    controller.scanBTv4({"0411"}, 1);
    wait(2s);
}

// However many readers came before, each heard costs what one of the first did: the link keeps its list without
// copies, and the delegate is told of the list as it grows. Counted in blocks allocated (not under AddressSanitizer).
TEST_F(SecondController, EachReaderHeardCostsAsOneOfTheFirst) {
    ReaderCrowd crowd("04119", 12);
    devices().bluetooth = &crowd;
    struct Listener : ZezeZuzControllerDelegate {
        void onZezeZuzBTv4DeviceListRefresh(const QList<Peripheral>& all) override { last = all.last(); }
        Peripheral last;
    } listener;
    ZezeZuzController controller;
    controller.delegate = &listener;
    controller.scanBTv4({"0411"}, 60);
    const auto hear = [&](int readers) {
        const PeakMemory memory;
        for (int reader = 0; reader < readers; ++reader) crowd.hearNext();
        wait(0s);
        return memory.allocations();
    };
    hear(10);
    const std::size_t early = hear(100);
    hear(790);
    EXPECT_LE(hear(100), early + early / 10) << early;
    EXPECT_EQ(listener.last.name, crowd.nameOf(999));
}

using OtherGlue = LibraryBench;

TEST_F(OtherGlue, CallerKeepsTheChipsStepItself) {
    using namespace businesslib;
    connect();
    beginRead();
    reader.insert(sandbox::cards::debitChip);
    host.nextAnswer();
    Bytes reply;
    reader.otherLink = [&](ByteView frame) { reply = toBytes(frame); };
    const auto run = [&](IcStep step, std::string_view params = {}, const std::string& pin = "") {
        reply.clear();
        reader.receive(change_mpos_read_iccard_zezov(params, step).value());
        reader.enterPin(pin);
        EXPECT_TRUE(driveUntil([&] { return !reply.empty(); }, 5s));
        return Answer{.data = toQString(change_server_lib_get_iccard_data_zezov(reply, step).value())};
    };
    EXPECT_EQ(run(IcStep::DebitSent, R"({"amount":12.345})").data, "{}");
    EXPECT_EQ(reader.debitedFen(), 1234);
    EXPECT_EQ(opened(run(IcStep::Continue)["PAN"]), sandbox::cards::debitChip.pan);
    reader.refuseNext(Reader::kDebit, Reader::kTimedOut);
    EXPECT_EQ(run(IcStep::Pin).data, R"({"status":"01"})");
    EXPECT_EQ(opened(run(IcStep::Pin, {}, "246810")["pin_data"]), "246810");
    EXPECT_EQ(run(IcStep::IssuerData, R"({"bank_data":"00"})")["status"], "00");
    EXPECT_EQ(state().gICTradeStatus, IcStep::FirstDebit);
}

TEST_F(OtherGlue, ExtendedReaderIsCheckedAtItsOwnOffset) {
    using namespace businesslib;
    start(ENCRYPT_TYPE_NONE, "", WORK_MODE_EX_MPOS);
    ASSERT_TRUE(ex_change_server_lib_get_random(R"({"device_sn":"04110000000100000000","random_num":8})"));
    const Bytes random = state().grandom_buf, key = sandbox::diversify(reader.authKey, random);
    for (const auto& [offset, status] : {std::pair{8, "00"}, {6, "01"}}) {
        const Bytes proof = sandbox::encryptEcb(key, concat(Bytes(offset), random, Bytes(8 - offset)));
        const auto answer = businesslib_recv_mpos(Reader::replyFrame(Reader::kDeviceAuth, 0, concat(proof, Bytes(6))));
        EXPECT_EQ(asText(answer.value.bytes), statusAnswer(status));
    }

    const Bytes master = sandbox::diversify(sandbox::library::demoKeys().rootMaster, "0000000100000000"_hex);
    EXPECT_EQ(change_server_lib_external_auth(R"({"random":"0011223344556677"})"),
              mpos_external_auth(sandbox::encryptEcb(master, "0011223344556677"_hex)));
    EXPECT_FALSE(ex_change_server_lib_external_auth("001"));
    const Bytes wrapper = sandbox::diversify("6D2B9A40E7C1F583B06A4D92C75E183A"_hex, "0011223344556677"_hex);
    EXPECT_EQ(c_json_parse(ex_change_server_lib_update_secure_Key("0011223344556677").value()).bytes("master_key"),
              sandbox::encryptEcb(wrapper, master));
    EXPECT_EQ(ex_change_server_lib_update_secure_Key("001"), R"({"auth_key":"","app_key":"","master_key":""})");
    EXPECT_TRUE(ex_change_server_lib_update_Wkey(R"({"device_sn":"0411","pin_key_request":17})"));
    EXPECT_EQ(state().pin_key_string.size(), 16U);
}

}  // namespace

}  // namespace vantelo::sdk

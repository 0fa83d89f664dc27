/*
 * Records the calls of the facade so that a test can compare them as plain text. Each override
 * hands note a short name and the arguments it keeps. note turns every argument into a word, joins
 * the words with spaces and appends the line to a list. A map doesn't fit on a line, so it is set
 * aside in dict and leaves no word. A test reads the list afterwards, or sets onLine to react
 * while the call is still running.
 */
#pragma once

#include <functional>

#include "readers/zezov/DezErezoControllerDelegate.h"

namespace vantelo::zezov {

// Notes each call of the facade as a line of text: a name, then the arguments.
class Screen : public DezErezoControllerDelegate {
public:
    // Oldest first. Nothing in this class empties the list, so a test that wants only new lines
    // takes or clears the old ones.
    QStringList lines;
    // The dictionary of the last call that had one.
    QVariantMap dict;
    // May stay empty. It runs after the line has joined lines, so a hook finds it there as the
    // last entry.
    std::function<void(const QString& line)> onLine;

    void onError(ErrorType type, const QString& message) override { note("error", type, message); }
    void onInterrupted() override { note("interrupted"); }
    void onNoDeviceDetected() override { note("noDevice"); }
    void onDevicePlugged() override { note("plugged"); }
    void onDeviceUnplugged() override { note("unplugged"); }
    void onDeviceHere(bool isHere) override { note("here", isHere); }
    void onBatteryLow(BatteryStatus status) override { note("battery", status); }
    void onReturnDeviceInfo(const QVariantMap& info) override { note("info", info); }
    void onReturnKsn(const QVariantMap& ksn) override { note("ksn", ksn); }
    void onWaitingForCard() override { note("waiting"); }
    // A result of 1 gives "card 1"; the map is found in dict.
    void onReturnCheckCardResult(CheckCardResult result, const QVariantMap& card) override {
        note("card", result, card);
    }
    void onReturnCancelCheckCardResult(bool isCancelled) override { note("cancelled", isCancelled); }
    void onReturnEmvCardNumber(const QString& number) override { note("number", number); }
    void onReturnEmvCardDataResult(const QString& tlv) override { note("cardData", tlv); }
    void onRequestTerminalTime() override { note("time?"); }
    void onRequestSetAmount() override { note("amount?"); }
    // The names are joined first because word takes no list: "application? AB|CD". An empty list
    // leaves just "application?".
    void onRequestSelectApplication(const QStringList& names) override { note("application?", names.join('|')); }
    void onRequestPinEntry() override { note("pin?"); }
    void onRequestVerifyID(const QString& tlv) override { note("identity?", tlv); }
    void onRequestFinalConfirm() override { note("confirm?"); }
    void onRequestOnlineProcess(const QString& tlv) override { note("online?", tlv); }
    void onRequestDisplayText(int text) override { note("display", text); }
    void onRequestCheckServerConnectivity() override { note("connected?"); }
    void onRequestClearDisplay() override { note("clear"); }
    void onReturnBatchData(const QString& tlv) override { note("batch", tlv); }
    void onReturnReversalData(const QString& tlv) override { note("reversal", tlv); }
    // The map is dropped here, so dict keeps what an earlier call stored.
    void onReturnTransactionResult(int result, const QVariantMap&) override { note("result", result); }
    void onReturnPowerOnIccResult(bool isOn, const QString& ksn, const QString& atr, int length) override {
        note("iccOn", isOn, ksn, atr, length);
    }
    void onReturnPowerOffIccResult(bool isOff) override { note("iccOff", isOff); }
    void onReturnApduResult(bool isDone, const QString& apdu, int length) override {
        note("apdu", isDone, apdu, length);
    }
    void onReturnApduResultWithPkcs7Padding(bool isDone, const QString& apdu) override { note("padded", isDone, apdu); }
    void onReturnDiduzExchangeApduResult(const QString& apdu) override { note("diduz", apdu); }
    void onReturnDiduzBatchExchangeApduResult(const QVariantMap& apdus) override { note("diduzBatch", apdus); }
    void onReturnPowerOnNfcResult(bool isOn, const QString& response, int length) override {
        note("nfcOn", isOn, response, length);
    }
    void onReturnPowerOffNfcResult(bool isOff) override { note("nfcOff", isOff); }
    void onReturnNfcDataResult(NfcStatus status, const QString& data, int length) override {
        note("nfc", status, data, length);
    }
    void onReturnEncryptPinResult(const QString& block, const QString& ksn) override { note("pinBlock", block, ksn); }
    void onReturnEncryptDataResult(const QString& data, const QString& ksn) override { note("cipher", data, ksn); }
    void onReturnReadTerminalSettingResult(int status, const QString& value) override {
        note("setting", status, value);
    }
    void onReturnUpdateTerminalSettingResult(int status) override { note("updated", status); }

private:
    QString word(const QString& text) { return text; }
    // An empty map still replaces the dictionary of the call before.
    QString word(const QVariantMap& values) {
        dict = values;
        return {};
    }
    // Serves bool, integers and enums; the cast is needed because scoped enums don't convert by
    // themselves. true becomes "1".
    template <class Number>
    QString word(const Number& number) {
        return QString::number(static_cast<int>(number));
    }

    template <class... Arguments>
    void note(const char* name, const Arguments&... arguments) {
        // The braces fix the order of the word calls from left to right. simplified reduces each
        // run of white space to one space, so an empty word leaves no gap: "nfcOn", "1", "" and
        // "0" give "nfcOn 1 0". White space inside a message is reduced too.
        const QString line = QStringList{name, word(arguments)...}.join(' ').simplified();
        lines << line;
        // line is a local copy, so it stays valid even if the hook empties lines.
        if (onLine) onLine(line);
    }
};

}  // namespace vantelo::zezov

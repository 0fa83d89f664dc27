#include "sdk/BusinessLib/Pboc/IssuerScripts.h"

#include <algorithm>

#include "sdk/BusinessLib/Pboc/Apdu.h"
#include "sdk/BusinessLib/Pboc/DataObjects.h"
#include "sdk/BusinessLib/Pboc/Numbers.h"

namespace vantelo::businesslib::pboc {
namespace {

constexpr std::size_t kIdentifierBytes = 4, kCommandHeaderBytes = 5;
// The most script data that the terminal takes in one transaction.
constexpr std::size_t kLongestScriptTotal = 256;
constexpr std::uint8_t kResultFailed = 0x10, kResultSuccessful = 0x20;
constexpr int kLastSequenceNumber = 0x0F;

// How far one script has come.
struct Progress {
    enum { Running, CommandFailed, Malformed, Stopped } state = Running;
    int commandsSent = 0;
    Bytes identifier = Bytes(kIdentifierBytes);
};

bool isElectronicCashKind(const Kernel& k) {
    return k.kind <= TransactionKind::CashUnload;
}

Status emv_read_rcript(Transaction& t) {
    t.scripts.clear();
    for (ByteView rest = t.issuerData; !rest.empty();) {
        const auto script =
            rest[0] == tag::kScriptBefore || rest[0] == tag::kScriptAfter ? firstObject(rest) : std::nullopt;
        t.scripts.push_back({script ? toBytes(script->encoded) : Bytes()});
        if (!script) return kBadScriptData;
        rest = rest.subspan(script->encoded.size());
    }
    return kOk;
}

// ISO 7816-3 keeps odd instructions and those of 6x and 9x for the transport.
bool isSoundCommand(ByteView command) {
    if (command.size() < kCommandHeaderBytes || command.size() != command[4] + kCommandHeaderBytes) return false;
    const std::uint8_t instruction = command[1];
    return instruction % 2 == 0 && instruction >> 4 != 0x6 && instruction >> 4 != 0x9;
}

bool loadsAboveLimit(const Kernel& k, ByteView command) {
    const DataElement& limit = k.terminfo[tag::kCashLimit];
    ByteReader in(command.subspan(kCommandHeaderBytes));
    return startsWith(command, "04 DA 9F 79"_hex) && in.bigEndian(limit.value().size()) > limit.number();
}

bool isAccepted(std::uint16_t status) {
    return status == sw::kOk || status >> 8 == 0x62 || status >> 8 == 0x63;
}

void runCommand(Kernel& k, ByteView command, Progress& progress) {
    if (!isSoundCommand(command)) {
        progress.state = Progress::Malformed;
    } else if (isElectronicCashKind(k)) {
        if (loadsAboveLimit(k, command) || !isAccepted(pboc_script_command(command).status))
            progress.state = Progress::Stopped;
        else
            ++progress.commandsSent;
    } else {
        ++progress.commandsSent;
        if (!isAccepted(pboc_script_command(command).status)) progress.state = Progress::CommandFailed;
    }
}

Progress runScript(Kernel& k, ByteView encoded) {
    Progress progress;
    for (ByteView rest = firstObject(encoded)->value; !rest.empty() && progress.state == Progress::Running;) {
        const auto object = firstObject(rest);
        if (!object || object->encoded.data() != rest.data()) {
            progress.state = Progress::Malformed;
            break;
        }
        rest = rest.subspan(object->encoded.size());
        if (object->tag == tag::kScriptCommand)
            runCommand(k, object->value, progress);
        else if (object->tag == tag::kScriptIdentifier && object->value.size() == kIdentifierBytes)
            progress.identifier = toBytes(object->value);
        else if (object->tag != tag::kScriptIdentifier || !object->value.empty())
            progress.state = Progress::Malformed;
    }
    return progress;
}

// A script of which no command was sent stays "not performed".
void report(Kernel& k, IssuerScript& script, const Progress& progress) {
    const bool isMalformed = progress.state == Progress::Malformed;
    const bool hasFailed = isMalformed || progress.state == Progress::CommandFailed;
    k.setIf(hasFailed, script.encoded[0] == tag::kScriptBefore ? tvr::kScriptFailedBefore : tvr::kScriptFailedAfter);
    if (progress.commandsSent > 0) {
        const int failingCommand = std::min(progress.commandsSent + isMalformed, kLastSequenceNumber);
        script.result = hasFailed ? kResultFailed + failingCommand : kResultSuccessful;
        script.identifier = progress.identifier;
    }
    append(k.sys_val.scriptResults, concat(script.result, script.identifier));
}

}  // namespace

Status deal_issu_script(Kernel& k) {
    k.sys_val.scriptResults.clear();
    emv_read_rcript(k.sys_val);  // What could be read is run.
    return emv_script_process(k, tag::kScriptBefore);
}

Status emv_script_process(Kernel& k, Tag templateTag) {
    if (isElectronicCashKind(k) && k.sys_val.scripts.size() > 1) return kTooManyScripts;
    std::size_t total = 0;
    for (IssuerScript& script : k.sys_val.scripts) {
        total += script.encoded.size();
        if (script.encoded.empty() || script.encoded[0] != templateTag) continue;
        k.set(tsi::kScriptProcessing);
        const Progress progress =
            total > kLongestScriptTotal ? Progress{Progress::Malformed} : runScript(k, script.encoded);
        report(k, script, progress);
        if (progress.state == Progress::Stopped) return kScriptStopped;
    }
    return kOk;
}

}  // namespace vantelo::businesslib::pboc

#pragma once

#include "readers/zezov-legacy/DezErezo0Controller.h"
#include "sandbox/readers/zezov/ZezovLegacyReader.h"
#include "tests/readers/zezov/ZezovBench.h"

namespace vantelo::zezov {

inline const QString kNoAnswer = "error 7 ErrorType_CommError - DeviceNoRespond";

// The same bench with an old-firmware reader in the jack. The new one lies beside it.
class LegacyBench : public ZezovBench {
protected:
    LegacyBench() {
        DezErezo0Controller::joinIntegratedCore();
        facade().setDelegate(&screen);
        old.onHeard = [this](const sandbox::HostFrame& frame) {
            frames.push_back(frame);
            const auto command = sandbox::ZezovCommandFrame::fromHost(frame.bytes).value();
            const QString again = command.sequence == 1 ? "again " : "";
            heard << (again + hexText(Bytes{command.id}) + ' ' + hexText(command.data)).trimmed();
        };
        replug(reader, old);
    }

    static DezErezo0Controller& legacyCore() { return DezErezo0Controller::sharedController(); }

    void replug(sandbox::CardReader& out, sandbox::CardReader& in) {
        out.setPresent(false);
        pass(1s);
        in.setPresent(true);
        rest(1s);
    }
    void insertChip() {
        awaitCard();
        old.insert(cards::debitChip);
        ASSERT_EQ(next(), "card 1");
        forgetFrames();
    }
    // Answers the reader's requests as the card screen does, and gives the first line that is none of them, or the
    // request at which it is to stop.
    QString answerRequests(const QString& last = {}) {
        // A payment asks for each a few times at most; a reader that asks on and on fails the test.
        constexpr int kMostRequests = 64;
        for (int request = 0; request < kMostRequests; ++request) {
            const QString line = next();
            if (line == last) return line;
            if (line == "time?")
                facade().sendTerminalTime("231205143009");
            else if (line == "amount?")
                facade().setAmount("12.34", "", "840", transaction::kGoods);
            else if (line == "pin?")
                facade().sendPinEntryResult("82647");
            else if (line == "confirm?")
                facade().sendFinalConfirmResult(true);
            else
                return line;
        }
        ADD_FAILURE() << "the reader asked more than " << kMostRequests << " times";
        return {};
    }
    QString runDialogue(const QString& last = {}) {
        insertChip();
        facade().startEmv(1);
        return answerRequests(last);
    }
    // From here on the reader only acknowledges, in the middle of a chip dialogue.
    void script() {
        old.isScripted = true;
        facade().startEmv(1);
        pass(1500ms);
        legacyCore().updateControllerState(ControllerState::Idle);
        forgetFrames();
    }

    sandbox::ZezovLegacyReader old{jack};
};

}  // namespace vantelo::zezov

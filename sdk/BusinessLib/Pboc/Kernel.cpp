#include "sdk/BusinessLib/Pboc/Kernel.h"

#include "sdk/BusinessLib/Host.h"
#include "sdk/BusinessLib/Pboc/Defaults.h"
#include "sdk/BusinessLib/Pboc/Hooks.h"
#include "sdk/BusinessLib/Pboc/Numbers.h"

namespace vantelo::businesslib::pboc {

const DataElement* Kernel::find(Tag tag) const {
    const DataElement* element = terminfo.find(tag);
    return element ? element : cardinfo.find(tag);
}

bool Kernel::has(Flag flag) const {
    return (*find(flag.tag))[flag.byte - 1] & flag.mask;
}

void Kernel::set(Flag flag, bool isOn) {
    std::uint8_t& byte = terminfo[flag.tag][flag.byte - 1];
    byte = isOn ? byte | flag.mask : byte & ~flag.mask;
}

void Kernel::noteCdaFailure() {
    sys_val.cdaFailed = true;
    set(tvr::kCdaFailed);
    set(tsi::kOfflineAuthentication);
}

Kernel& kernel() {
    static auto* instance = new Kernel;
    return *instance;
}

int pboc_init() {
    Kernel& k = kernel();
    if (k.isBusy) return kOutOfSequence;
    pboc_term_data_init(k.terminfo);
    pboc_read_aid_param(k.aid_para);
    k.pin_ic = concat(host().kernelPin.size(), resized(EMVPinAscToBcd(host().kernelPin), 3, 0xFF));
    k.ICC_TRANS_STEP = Step::None;
    k.val_system_info.isCardPresent = false;
    return 0;
}

bool pboc_terminal_set(int index, ByteView data) {
    const std::span<DataElement> items = kernel().terminfo.elements();
    if (index < kFirstTerminalItem || index >= kFirstTerminalItem + std::ssize(items)) return false;
    DataElement& element = items[index - kFirstTerminalItem];
    if (data.size() > element.item().maxLength) return false;
    element.write(data);
    return true;
}

bool pboc_aid_set(TableOperation operation, ByteView aid, ByteView entry) {
    constexpr std::size_t kLongestAid = 16, kAidOffset = 1;
    return aid.size() <= kLongestAid && kernel().aid_para.apply(operation, aid, kAidOffset, concat(aid.size(), entry));
}

bool pboc_capk_set(TableOperation operation, ByteView identifier, ByteView key) {
    return kernel().term_capk.apply(operation, identifier, 0, key);
}

int pboc_iccard_check() {
    const int result = iccard_check();
    kernel().val_system_info.isCardPresent = result == 0;
    return result;
}

}  // namespace vantelo::businesslib::pboc

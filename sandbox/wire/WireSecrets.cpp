/*
 * Collects copies of noted secrets in the recorder made last; while none is current, notes are
 * dropped.
 */
#include "sandbox/wire/WireSecrets.h"

namespace vantelo::sandbox {
namespace {

WireSecrets* recording = nullptr;

}  // namespace

WireSecrets::WireSecrets() {
    recording = this;
}

WireSecrets::~WireSecrets() {
    // A newer recorder that has taken over stays current.
    if (recording == this) recording = nullptr;
}

void WireSecrets::note(ByteView secret) {
    if (recording && !secret.empty()) recording->seen_.push_back(toBytes(secret));
}

}  // namespace vantelo::sandbox

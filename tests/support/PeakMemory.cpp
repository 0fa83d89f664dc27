#include "tests/support/PeakMemory.h"

#include <malloc.h>

#include <QFile>
#include <QRegularExpression>

namespace vantelo {
namespace {

// The allocator's own default, which it raises after a large block is freed unless it is set.
constexpr int kLeastMappedBlock = 128 << 10;

std::size_t peakResident() {
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    const auto line = QRegularExpression("VmHWM:\\s*(\\d+) kB").match(status.readAll());
    return line.captured(1).toULongLong() * 1024;
}

}  // namespace

PeakMemory::PeakMemory() {
    // Large blocks are mapped alone and given back when freed, whatever came before, so that the peak holds only what
    // was in use at once. Memory freed before is given back too, so that reusing it counts as growth.
    mallopt(M_MMAP_THRESHOLD, kLeastMappedBlock);
    malloc_trim(0);
    // Linux lowers the peak to what is resident now.
    QFile peak("/proc/self/clear_refs");
    peak.open(QIODevice::WriteOnly);
    peak.write("5");
    peak.close();
    start_ = peakResident();
}

std::size_t PeakMemory::growth() const {
    // The kernel counts resident pages a little late, so the peak can seem to lie below the start.
    return std::max(peakResident(), start_) - start_;
}

}  // namespace vantelo

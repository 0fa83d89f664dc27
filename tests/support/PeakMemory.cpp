#include "tests/support/PeakMemory.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

namespace vantelo {
namespace {

// Bytes in use in blocks of the allocator, and the most since the last start. Constant-initialised, since the first
// blocks are allocated before any constructor of this program runs.
constinit std::atomic<std::int64_t> inUse{0};
constinit std::atomic<std::int64_t> peak{0};
// Every block allocated or moved so far.
constinit std::atomic<std::int64_t> allocated{0};

}  // namespace

PeakMemory::PeakMemory() : start_(std::size_t(inUse.load())), allocatedAtStart_(std::size_t(allocated.load())) {
    peak.store(std::int64_t(start_));
}

std::int64_t PeakMemory::held() const {
    return inUse.load() - std::int64_t(start_);
}

std::size_t PeakMemory::allocations() const {
    return std::size_t(allocated.load()) - allocatedAtStart_;
}

std::size_t PeakMemory::growth() const {
    return std::size_t(std::max<std::int64_t>(peak.load(), start_)) - start_;
}

}  // namespace vantelo

#ifndef __SANITIZE_ADDRESS__
// The C library lets a program stand in front of its allocator: every allocation of every library of the process then
// comes to the functions below, Qt's and the C++ library's included, which count it and hand it on.
namespace vantelo {
namespace {

void change(std::int64_t bytes) {
    const std::int64_t now = inUse.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    std::int64_t top = peak.load(std::memory_order_relaxed);
    while (now > top && !peak.compare_exchange_weak(top, now, std::memory_order_relaxed)) {
    }
}

std::int64_t sizeOf(void* block) {
    return block ? std::int64_t(malloc_usable_size(block)) : 0;
}

void* counted(void* block) {
    if (block) allocated.fetch_add(1, std::memory_order_relaxed);
    change(sizeOf(block));
    return block;
}

}  // namespace
}  // namespace vantelo

extern "C" {
// The C library's own entry points.
void* __libc_malloc(std::size_t size);
void __libc_free(void* block);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);

#define VANTELO_EXPORTED __attribute__((visibility("default")))

VANTELO_EXPORTED void* malloc(std::size_t size) {
    return vantelo::counted(__libc_malloc(size));
}

VANTELO_EXPORTED void free(void* block) {
    vantelo::change(-vantelo::sizeOf(block));
    __libc_free(block);
}

VANTELO_EXPORTED void* calloc(std::size_t count, std::size_t size) {
    return vantelo::counted(__libc_calloc(count, size));
}

VANTELO_EXPORTED void* realloc(void* block, std::size_t size) {
    const std::int64_t before = vantelo::sizeOf(block);
    void* moved = __libc_realloc(block, size);
    // A failed realloc keeps the block; one to no bytes frees it.
    if (moved || size == 0) vantelo::change(vantelo::sizeOf(moved) - before);
    if (moved) vantelo::allocated.fetch_add(1, std::memory_order_relaxed);
    return moved;
}

VANTELO_EXPORTED void* memalign(std::size_t alignment, std::size_t size) {
    return vantelo::counted(__libc_memalign(alignment, size));
}

VANTELO_EXPORTED void* aligned_alloc(std::size_t alignment, std::size_t size) {
    return vantelo::counted(__libc_memalign(alignment, size));
}

VANTELO_EXPORTED int posix_memalign(void** block, std::size_t alignment, std::size_t size) {
    if (alignment == 0 || alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* aligned = vantelo::counted(__libc_memalign(alignment, size));
    if (!aligned) return ENOMEM;
    *block = aligned;
    return 0;
}

VANTELO_EXPORTED void* valloc(std::size_t size) {
    return vantelo::counted(__libc_valloc(size));
}

VANTELO_EXPORTED void* pvalloc(std::size_t size) {
    return vantelo::counted(__libc_pvalloc(size));
}
}
#endif

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/counting_allocator.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own interface (its header is not installed beside every compiler).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*allocated)(const volatile void*, std::size_t),
                                                         void (*freed)(const volatile void*));
#else
#include <unistd.h>
#endif

namespace {
std::atomic<bool> counting{false};
// Atomic because any thread may allocate. Relaxed order suffices for the additions: they are plain
// tallies and guard no other data.
std::atomic<std::int64_t> made{0}, cMalloc{0};
// Set while operator new takes its memory, so the C allocator's count leaves it out.
thread_local bool inNew = false;

void CountMalloc() {
    if (!inNew && counting.load(std::memory_order_relaxed)) cMalloc.fetch_add(1, std::memory_order_relaxed);
}

// Shared by every operator new. Returns null on failure and leaves throwing to the caller; an
// alignment of 0 means the default. The request is counted before the memory is taken, so a failed
// one counts too.
void* Take(std::size_t size, std::size_t alignment) {
    if (counting.load(std::memory_order_relaxed)) made.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which the throwing forms would take for exhaustion.
    if (size == 0) size = 1;
    // The malloc functions below run inside this call on the same thread; without the flag each
    // new would be counted in both tallies.
    inNew = true;
    // aligned_alloc is given a whole multiple of the alignment: 100 bytes at 64 become 163 / 64 *
    // 64 = 128.
    void* p = alignment <= alignof(std::max_align_t)
                  ? std::malloc(size)
                  : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    inNew = false;
    return p;
}
}  // namespace

namespace counting_allocator {
void Start() {
    // Cleared before counting is switched on, so no allocation counted in this run is wiped.
    made = 0, cMalloc = 0;
    counting = true;
}
std::int64_t Stop() { return StopBoth().made; }
Counts StopBoth() {
    counting = false;
    return {made.load(), cMalloc.load()};
}
}  // namespace counting_allocator

void* operator new(std::size_t size) {
    if (void* p = Take(size, 0)) return p;
    throw std::bad_alloc();
}
// Array forms that forward are counted once, in the form they call.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t a) {
    if (void* p = Take(size, static_cast<std::size_t>(a))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t a) { return operator new(size, a); }
// Hands a null from Take straight to the caller instead of throwing.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Take(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Take(size, 0); }
// Take uses only malloc and aligned_alloc, and free releases memory from both, so every delete,
// sized or aligned, comes down to it.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer owns the C allocator and tells of every allocation it makes.
namespace {
void Allocated(const volatile void*, std::size_t) { CountMalloc(); }
// Frees aren't counted, but the hooks are installed as a pair.
void Freed(const volatile void*) {}
// Exists for its initializer, which installs the hooks during static initialization.
[[maybe_unused]] const int hooked = __sanitizer_install_malloc_and_free_hooks(Allocated, Freed);
}  // namespace
#else
// The C library's allocator under its usual names, so every C caller in the process passes
// through here.
extern "C" {
// glibc's own entry points. The replacements must call these, as calling the usual names would
// recurse.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) noexcept {
    CountMalloc();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    CountMalloc();
    return __libc_calloc(count, size);
}
// Every call counts as one allocation, even if the block stays where it is.
void* realloc(void* p, std::size_t size) noexcept {
    CountMalloc();
    return __libc_realloc(p, size);
}
void free(void* p) noexcept { __libc_free(p); }
// The aligned functions below all go through here, so each is counted once.
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    CountMalloc();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept { return memalign(alignment, size); }
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    // Must be a multiple of the pointer size and a power of two: with 8-byte pointers 4 fails the
    // first test, and 24 passes it but fails the second, as 24 & 23 is 16.
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return 22;  // EINVAL
    void* p = memalign(alignment, size);
    // Errors are returned as codes, and *out is left untouched.
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
void* valloc(std::size_t size) noexcept { return memalign(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), size); }
void* pvalloc(std::size_t size) noexcept {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // Rounds up to whole pages: with 4096-byte pages, 5000 bytes become 8192.
    return memalign(page, (size + page - 1) / page * page);
}
}
#endif

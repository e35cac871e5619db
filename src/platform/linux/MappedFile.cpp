// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/MappedFile.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace dayscape {

namespace {

// The mappings open now, as begin and end addresses, for the signal handler to tell its own faults
// from others; a free place holds 0. Few files are mapped at once: the settings file, and its next
// version during a save.
constexpr std::size_t MaxMappings = 16;
std::array<std::atomic<std::uintptr_t>, MaxMappings> mappingBegin{};
std::array<std::atomic<std::uintptr_t>, MaxMappings> mappingEnd{};
struct sigaction previousHandler {};

// A page of a mapping past the file's end: a page of zeros takes its place, and the read that
// faulted reads it. Any other SIGBUS goes to the handler that was there before, or ends the program
// as it would have.
void onBusError(int signal, siginfo_t* info, void* context) {
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (std::size_t i = 0; i < MaxMappings; ++i) {
        const std::uintptr_t begin = mappingBegin[i].load(std::memory_order_acquire);
        if (begin != 0 && address >= begin && address < mappingEnd[i].load(std::memory_order_acquire)) {
            const int saved = errno;
            const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
            void* page = reinterpret_cast<void*>(address & ~(pageSize - 1));
            const bool patched =
                mmap(page, pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == page;
            errno = saved;
            if (patched)
                return;
        }
    }
    if (previousHandler.sa_flags & SA_SIGINFO) {
        previousHandler.sa_sigaction(signal, info, context);
        return;
    }
    if (previousHandler.sa_handler != SIG_DFL && previousHandler.sa_handler != SIG_IGN) {
        previousHandler.sa_handler(signal);
        return;
    }
    // The fault happens again on return, now with the default action.
    std::signal(SIGBUS, SIG_DFL);
}

void guardAgainstTruncation() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, &previousHandler);
    });
}

} // namespace

MappedFile::MappedFile(int fd, std::size_t size) {
    if (size == 0)
        return;
    guardAgainstTruncation();
    std::size_t slot = 0;
    for (std::uintptr_t expected = 0; slot < MaxMappings; ++slot, expected = 0) {
        // Claimed with a marker first, so that the handler never sees a half-made range.
        if (mappingBegin[slot].compare_exchange_strong(expected, 1, std::memory_order_acq_rel))
            break;
    }
    if (slot == MaxMappings)
        return;
    const auto pageSize = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t length = (size + pageSize - 1) / pageSize * pageSize;
    // The page tables are filled at once: the pages are in the page cache, and a fault for each
    // would cost more than the mapping itself.
    void* at = mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (at == MAP_FAILED) {
        mappingBegin[slot].store(0, std::memory_order_release);
        return;
    }
    m_begin = static_cast<const char*>(at);
    m_size = size;
    m_length = length;
    mappingEnd[slot].store(reinterpret_cast<std::uintptr_t>(at) + length, std::memory_order_release);
    mappingBegin[slot].store(reinterpret_cast<std::uintptr_t>(at), std::memory_order_release);
}

MappedFile::~MappedFile() {
    if (!m_begin)
        return;
    const auto begin = reinterpret_cast<std::uintptr_t>(m_begin);
    for (std::size_t i = 0; i < MaxMappings; ++i) {
        if (mappingBegin[i].load(std::memory_order_acquire) == begin) {
            mappingBegin[i].store(0, std::memory_order_release);
            break;
        }
    }
    munmap(const_cast<char*>(m_begin), m_length);
}

} // namespace dayscape

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the about box reports of the machine: the processor's class and flags, and how much of the
// memory and of the task slots is still free.

#include <cstdint>

namespace dayscape {

inline constexpr std::uint32_t WF_CPU286 = 0x0002;
inline constexpr std::uint32_t WF_CPU386 = 0x0004;
inline constexpr std::uint32_t WF_CPU486 = 0x0008;
inline constexpr std::uint32_t WF_ENHANCED = 0x0020;
inline constexpr std::uint32_t WF_80x87 = 0x0400;

struct SystemReadings {
    std::uint32_t winFlags = 0;  // the processor's class and flags, WF_ bits
    int gdiPercent = 0;          // the share of memory still available, in percent
    int userPercent = 0;         // the share of task slots still free, in percent
    std::uint64_t freeBytes = 0; // free memory in bytes
};

class SystemInfo {
public:
    virtual ~SystemInfo() = default;
    // Measures afresh at each call.
    virtual SystemReadings read() const = 0;
};

} // namespace dayscape

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A one-shot timer of the window's thread: the window's next sync is due after a delay.

#include <chrono>

namespace dayscape {

class Alarm {
public:
    virtual ~Alarm() = default;
    // Rings once after delay, through the form's SyncDue event; a later set replaces the earlier one.
    virtual void set(std::chrono::milliseconds delay) = 0;
    // No ring until the next set.
    virtual void cancel() = 0;
};

} // namespace dayscape

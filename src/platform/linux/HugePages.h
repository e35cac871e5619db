// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Large buffers asked to be backed by 2 MB pages: filling tens of megabytes 4 KB at a time costs a
// page fault for each, which for a settings file of a million notes is a good part of the start.

#include <cstddef>

namespace dayscape {

// Advises the kernel to back the whole 2 MB pages inside [begin, begin + size) with huge pages.
// Call it before the memory is first written; buffers under a few pages are left alone.
void preferHugePages(const void* begin, std::size_t size);

} // namespace dayscape

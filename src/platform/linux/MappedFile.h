// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file's bytes seen through a private, read-only mapping of its pages in the page cache: no copy,
// and no fresh memory that the kernel must clear first. Should another program cut the file short
// meanwhile, the pages past its new end read as zeros instead of ending the program with SIGBUS;
// whoever reads them learns of the change from the file's changed stamp.

#include <cstddef>
#include <string_view>

namespace dayscape {

class MappedFile {
public:
    // Maps size bytes of the file open at fd. Nothing is mapped (and mapped() is false) when the
    // mapping fails, size is 0, or too many mappings are open already.
    MappedFile(int fd, std::size_t size);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool mapped() const { return m_begin != nullptr; }
    std::string_view bytes() const { return {m_begin, m_size}; }

private:
    const char* m_begin = nullptr;
    std::size_t m_size = 0;
    std::size_t m_length = 0; // whole pages
};

} // namespace dayscape

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file written in pieces as they are made. A regular file, or one about to be made, is written
// beside its target and renamed over it once whole and on the disk, so that a program reading it never
// sees half of it and a failure leaves the old one as it was. Anything else (a device, a pipe, a
// terminal) cannot be replaced and is written directly: a rename over /dev/full would put a regular
// file in the device's place. Every failure keeps the system's own reason.

#include <string>
#include <string_view>

namespace dayscape {

class OutputFile {
public:
    explicit OutputFile(std::string path);
    ~OutputFile(); // an unfinished temporary file goes
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool open();
    bool write(std::string_view bytes);
    // Everything written reaches the file; false (and error()) when it did not.
    bool commit();
    // Why the last step failed, as the system says it ("No space left on device").
    const std::string& error() const { return m_error; }

private:
    bool flush();
    bool failed(int code);

    std::string m_path;
    std::string m_temporary; // empty when writing directly
    int m_fd = -1;
    std::string m_buffer;
    std::string m_error;
};

} // namespace dayscape

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What tells one version of a file from another without reading it: the file it is (device and
// inode, which a rename changes), its size, and the times of its last write and last change.

#include <ctime>
#include <sys/stat.h>
#include <sys/types.h>

namespace dayscape {

struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    static FileStamp of(const struct stat& st) { return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim}; }

    bool operator==(const FileStamp& other) const {
        return device == other.device && inode == other.inode && size == other.size && same(modified, other.modified) &&
               same(changed, other.changed);
    }

private:
    static bool same(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }
};

} // namespace dayscape

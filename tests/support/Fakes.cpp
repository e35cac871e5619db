// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Fakes.h"

#include "core/Utf8.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <random>
#include <sstream>

namespace dayscape::test {

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// bytes above 0x7F would be where char is signed.
std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// A bare name belongs to dir, one with a "/" is taken as it stands: with "/config/", "WIN.INI"
// becomes "/config/WIN.INI". No separator is added, so dir must end with one.
std::string fullName(const std::string& dir, const std::string& file) {
    return file.find('/') == std::string::npos ? dir + file : file;
}

} // namespace

std::string MemoryProfile::readPrivate(std::string_view section, std::string_view key, std::string_view fallback,
                                       int readSize, const std::string& file) const {
    // The log keeps the case the caller used; only the lookup below is lower-cased.
    if (logReads)
        log().add(call::Read, fullName(dir, file) + "|" + std::string(section) + "|" + std::string(key));
    std::string result(fallback);
    // Uses find() at each level because operator[] would create entries and is not available in a
    // const method. A missing file, section or key leaves the fallback.
    if (auto f = files.find(lower(fullName(dir, file))); f != files.end()) {
        if (auto s = f->second.find(lower(section)); s != f->second.end()) {
            if (auto k = s->second.find(lower(key)); k != s->second.end())
                result = k->second;
        }
    }
    // readSize counts a terminator, as for a C buffer: 10 leaves a limit of 9, and 0 or less gives
    // a limit of 0. The fallback is cut in the same way.
    return utf8::left(result, static_cast<std::size_t>(std::max(0, readSize - 1)));
}

bool MemoryProfile::writePrivate(std::string_view section, std::string_view key, std::string_view value,
                                 const std::string& file) {
    // Logged before the failure check, so writes() also lists the writes that were refused.
    log().add(call::Write,
              fullName(dir, file) + "|" + std::string(section) + "|" + std::string(key) + "=" + std::string(value));
    if (failWrites)
        return false;
    // Creates file and section on first use and replaces an earlier value. The names are
    // lower-cased, the value is kept as given.
    files[lower(fullName(dir, file))][lower(section)][lower(key)] = std::string(value);
    return true;
}

// Names come back lower-cased and in the map's sorted order, not in the order they were written.
std::vector<std::string> MemoryProfile::keysOf(std::string_view section, const std::string& file) const {
    std::vector<std::string> names;
    if (auto f = files.find(lower(fullName(dir, file))); f != files.end()) {
        if (auto s = f->second.find(lower(section)); s != f->second.end()) {
            for (const auto& entry : s->second)
                names.push_back(entry.first);
        }
    }
    return names;
}

std::string MemoryProfile::readSystem(std::string_view section, std::string_view key, std::string_view fallback,
                                      int readSize) const {
    return readPrivate(section, key, fallback, readSize, dir + "WIN.INI");
}

// Tells a key with an empty value from a missing one, which value() returns alike.
bool MemoryProfile::has(const std::string& file, std::string_view section, std::string_view key) const {
    auto f = files.find(lower(fullName(dir, file)));
    if (f == files.end())
        return false;
    auto s = f->second.find(lower(section));
    return s != f->second.end() && s->second.count(lower(key)) > 0;
}

// For a test's own checks: unlike readPrivate(), it neither logs nor shortens the value.
std::string MemoryProfile::value(const std::string& file, std::string_view section, std::string_view key) const {
    const auto f = files.find(lower(fullName(dir, file)));
    if (f == files.end())
        return {};
    const auto s = f->second.find(lower(section));
    if (s == f->second.end())
        return {};
    const auto k = s->second.find(lower(key));
    return k == s->second.end() ? std::string() : k->second;
}

TempDir::TempDir() {
    std::random_device random;
    auto base = std::filesystem::temp_directory_path();
    do {
        // create_directory() returns false if the folder already exists, so the loop draws another
        // number and never adopts a folder left by another run. Other failures throw.
        m_path = base / ("dayscape-test-" + std::to_string(random()));
    } while (!std::filesystem::create_directory(m_path));
}

TempDir::~TempDir() {
    // The overloads taking an error code keep a failed clean-up from throwing out of the
    // destructor.
    std::error_code ignored;
    // Tests may leave read-only folders behind; give the rights back before removing.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempDir::write(const std::string& name, std::string_view bytes) const {
    auto file = m_path / name;
    // Lets name contain subfolders, such as "a/b.ini".
    std::filesystem::create_directories(file.parent_path());
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // its name is returned.
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file.string();
}

// A file that cannot be opened reads as "", the same as an empty one.
std::string TempDir::read(const std::string& name) const {
    std::ifstream in(m_path / name, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::vector<std::string> LeftBehind(const std::filesystem::path& folder, std::initializer_list<std::string> saved,
                                    std::initializer_list<std::string> others) {
    std::vector<std::string> allowed(others);
    for (const std::string& name : saved) {
        allowed.push_back(name);
        allowed.push_back(name + ".bak");
        allowed.push_back("." + name + ".lock");
    }
    std::vector<std::string> left;
    // Looks at the folder itself without descending; a subfolder counts by its name like a file.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (std::find(allowed.begin(), allowed.end(), name) == allowed.end())
            left.push_back(name);
    }
    // Directory iteration has no defined order, so sorting lets tests compare against a fixed
    // list.
    std::sort(left.begin(), left.end());
    return left;
}

} // namespace dayscape::test

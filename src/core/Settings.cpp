// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Settings.h"

#include "core/Ascii.h"
#include "core/Folder.h"
#include "core/Types.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace dayscape {

namespace {

constexpr std::array<SettingInfo, 9> Table{{
    {"Country", 30, ""},
    {"ImageDir", 255, ""},
    {"Mode", 30, "Monthly"},
    {"UsingWallPaper", 30, "0"},
    // The user's own wallpaper program, for desktops the setter does not know; "" for none.
    {"WallpaperCommand", 1024, ""},
    {"X", 30, "0"},
    {"Y", 30, "0"},
    // The screen's device pixel ratio in the last windowed run, for wallpapers made without a display.
    {"WallpaperScale", 30, "1"},
    // The CalDAV collection the notes are synced with; "" when they are not synced.
    {"SyncUrl", 1024, ""},
}};

constexpr double MinScale = 1;
constexpr double MaxScale = 4;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

const SettingInfo& InfoOf(Setting s) { return Table[static_cast<std::size_t>(s)]; }

std::string ReadSetting(const ProfileService& p, const std::string& file, Setting s) {
    const SettingInfo& info = InfoOf(s);
    return p.readPrivate(SettingsSection, info.key, info.fallback, info.readSize, file);
}

bool WriteSetting(ProfileService& p, const std::string& file, Setting s, std::string_view value) {
    return p.writePrivate(SettingsSection, InfoOf(s).key, value, file);
}

bool WriteSettings(ProfileService& p, const std::string& file, std::span<const SettingValue> values) {
    std::vector<ProfileEntry> entries;
    entries.reserve(values.size());
    for (const SettingValue& v : values)
        entries.push_back({SettingsSection, InfoOf(v.setting).key, v.value});
    return p.writePrivateAll(entries, file);
}

int NumberAtStart(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';

    // The whole part saturates just past the range of int, so no text can overflow it.
    constexpr std::int64_t Limit = std::int64_t{INT_MAX} + 2;
    std::int64_t whole = 0;
    while (i < text.size() && isDigit(text[i])) {
        whole = std::min(Limit, whole * 10 + (text[i] - '0'));
        ++i;
    }
    // Rounding half to even, as a conversion of a fractional number to a whole one does.
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (i < text.size() && isDigit(text[i])) {
            const int first = text[i++] - '0';
            bool beyondHalf = false;
            for (; i < text.size() && isDigit(text[i]); ++i)
                beyondHalf = beyondHalf || text[i] != '0';
            if (first > 5 || (first == 5 && (beyondHalf || whole % 2 == 1)))
                whole = std::min(Limit, whole + 1);
        }
    }
    const std::int64_t value = negative ? -whole : whole;
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

std::string ModeFromSetting(std::string_view text) {
    std::string mode = ascii::upper(text);
    if (mode == MODE_WEEKLY || mode == MODE_MONTHLY)
        return mode;
    return std::string(MODE_YEARLY);
}

int FlagFromSetting(std::string_view text) { return NumberAtStart(text) != 0 ? -1 : 0; }

std::string NumberText(long value) { return std::to_string(value); }

std::string SettingsDirFrom(std::string windowsDirectory) {
    return windowsDirectory.empty() ? "/" : WithSeparator(std::move(windowsDirectory));
}

double ScaleFromSetting(std::string_view text) {
    // Whatever the locale's decimal mark: the file is shared by every language.
    double scale = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
    if (error != std::errc() || end == text.data() || !(scale >= MinScale && scale <= MaxScale))
        return MinScale;
    return scale;
}

std::string ScaleText(double scale) {
    const long hundredths = std::lround(std::clamp(scale, MinScale, MaxScale) * 100);
    std::string text = std::to_string(hundredths / 100);
    if (hundredths % 100 != 0) {
        text += '.' + std::to_string(hundredths % 100 / 10);
        if (hundredths % 10 != 0)
            text += std::to_string(hundredths % 10);
    }
    return text;
}

} // namespace dayscape

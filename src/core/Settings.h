// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings section "Pavonet Dayscape" of Orbe.INI: its keys as one table, and how their texts
// turn into the values the program holds.

#include "platform/Profile.h"

#include <span>
#include <string>
#include <string_view>

namespace dayscape {

enum class Setting { Country, ImageDir, Mode, UsingWallPaper, WallpaperCommand, X, Y, WallpaperScale, SyncUrl };

struct SettingInfo {
    std::string_view key;
    int readSize; // a value reads at most readSize - 1 characters
    std::string_view fallback;
};

const SettingInfo& InfoOf(Setting s);

// The setting's text from the settings section of file, its default when the key is absent.
std::string ReadSetting(const ProfileService& p, const std::string& file, Setting s);
bool WriteSetting(ProfileService& p, const std::string& file, Setting s, std::string_view value);
// Several settings in one write of the file: all of them are written, or none.
struct SettingValue {
    Setting setting;
    std::string_view value;
};
bool WriteSettings(ProfileService& p, const std::string& file, std::span<const SettingValue> values);

// The number the text starts with (blanks, a sign, digits, a decimal part rounded half to even),
// 0 when it starts with none; held within the range of int.
int NumberAtStart(std::string_view text);
// "WEEKLY" or "MONTHLY" in any case are kept, upper-cased; every other text means "YEARLY".
std::string ModeFromSetting(std::string_view text);
// -1 (on) when the text starts with a nonzero number, else 0 (off).
int FlagFromSetting(std::string_view text);
// The device pixel ratio a wallpaper is drawn at: the number the text gives, from 1 to 4; 1 for any
// other text, so that a hand-edited value can never make a picture of absurd size.
double ScaleFromSetting(std::string_view text);
// The ratio as it is stored: "1", "2", "1.5", "1.25" (at most two decimals).
std::string ScaleText(double scale);
// Decimal text without a leading blank, as numbers are written to the settings file.
std::string NumberText(long value);
// The settings folder from the Windows directory: "/" appended when missing.
std::string SettingsDirFrom(std::string windowsDirectory);

} // namespace dayscape

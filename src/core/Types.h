#pragma once
// Small shared vocabulary: dates as plain integers, Windows colour values, the product's names.

#include <compare>
#include <cstdint>
#include <string_view>

namespace dayscape {

// A calendar date as three plain integers; there is no date object at the interfaces.
struct Date {
    int year = 0;
    int month = 0;
    int day = 0;
    auto operator<=>(const Date&) const = default;
};

// Windows colour value, laid out 0x00BBGGRR (red in the low byte).
using Colour = std::uint32_t;

namespace colours {
inline constexpr Colour Black = 0x000000;
inline constexpr Colour Red = 0x0000FF;
inline constexpr Colour Green = 0x00FF00;
inline constexpr Colour Blue = 0xFF0000;
inline constexpr Colour Yellow = 0x00FFFF;
inline constexpr Colour Cyan = 0xFFFF00;
inline constexpr Colour Magenta = 0xFF00FF;
inline constexpr Colour LightGrey = 0xC0C0C0;
inline constexpr Colour Weekday = Blue;
inline constexpr Colour Weekend = Red;
inline constexpr Colour Today = Black;
// Marks a control property that keeps the system default of its kind.
inline constexpr Colour SystemDefault = 0xFFFFFFFF;
} // namespace colours

// Telephone country codes that pick a language; every other code means English.
inline constexpr int LANG_FRENCH = 33;
inline constexpr int LANG_SPANISH = 34;
inline constexpr int LANG_ENGLISH = 1;

inline constexpr std::string_view ProductTitle = "Dayscape";
inline constexpr std::string_view VersionText = " 1.2";
inline constexpr std::string_view ShortName = "Orbe";
inline constexpr std::string_view SettingsSection = "Pavonet Dayscape";
inline constexpr std::string_view AppointmentSection = "Rendez Vous";

// View modes, always upper case.
inline constexpr std::string_view MODE_WEEKLY = "WEEKLY";
inline constexpr std::string_view MODE_MONTHLY = "MONTHLY";
inline constexpr std::string_view MODE_YEARLY = "YEARLY";

} // namespace dayscape

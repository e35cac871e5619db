// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows colour values, as the settings file and the control records hold them.

#include <cstdint>

namespace dayscape {

// Laid out 0x00BBGGRR (red in the low byte).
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

} // namespace dayscape

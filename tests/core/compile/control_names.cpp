// SPDX-License-Identifier: GPL-3.0-or-later
// Compiled only to fail: each case declares a control name that does not match the design table,
// which must stop the build with the reason in the compiler's message.
#include "core/Controls.h"

namespace dayscape::controls {
using check::array;
using check::single;

#if defined(MISSPELLED)
inline constexpr ControlName Wrong = single(MainTable, "B_qit", Command3D);
#elif defined(OTHER_KIND)
inline constexpr ControlName Wrong = single(MainTable, "B_quit", Panel3D);
#elif defined(SHORT_ARRAY)
inline constexpr ControlArrayName Wrong = array(MainTable, "PC3D_number", Panel3D, 0, 41);
#elif defined(ARRAY_AS_SINGLE)
inline constexpr ControlName Wrong = single(MainTable, "PC3D_number", Panel3D);
#else
inline constexpr ControlName Right = single(MainTable, "B_quit", Command3D);
#endif

} // namespace dayscape::controls

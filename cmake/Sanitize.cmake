# SPDX-License-Identifier: GPL-3.0-or-later
# DAYSCAPE_SANITIZE=ON builds everything under AddressSanitizer and UndefinedBehaviorSanitizer, so the
# unit tests also catch memory faults and undefined behaviour; any finding stops the test that made it.
option(DAYSCAPE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(DAYSCAPE_SANITIZE)
  set(dayscape_sanitizers -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(${dayscape_sanitizers})
  add_link_options(${dayscape_sanitizers})
endif()

# SPDX-License-Identifier: GPL-3.0-or-later
# DAYSCAPE_FUZZ=ON adds the libFuzzer targets, which need clang. The fuzzed sources are compiled into
# the target itself, so only they carry the fuzzer's coverage instrumentation.
option(DAYSCAPE_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(DAYSCAPE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "DAYSCAPE_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  add_executable(profile_fuzzer ${CMAKE_SOURCE_DIR}/tests/fuzz/profile_fuzzer.cpp
                 ${CMAKE_SOURCE_DIR}/src/platform/linux/IniFile.cpp
                 ${CMAKE_SOURCE_DIR}/src/core/Utf8.cpp)
  target_include_directories(profile_fuzzer PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(profile_fuzzer PRIVATE -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer
                         -fno-sanitize-recover=undefined)
  target_link_options(profile_fuzzer PRIVATE -fsanitize=fuzzer,address,undefined)
  set_target_properties(profile_fuzzer PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endif()

# SPDX-License-Identifier: MIT
# Debian's hardening for every program and library built here: fortified
# libc calls, stack protector, read-only relocations bound at start-up, and
# position-independent executables. A fuzzing build has its own sanitizers.
if(MATRIX_BUILD_FUZZ)
  return()
endif()

include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# Fortifying needs the optimizer; a Debug build would only warn about it.
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security
                    $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE> $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
add_link_options(-Wl,-z,relro,-z,now)

# Cross-compiles for 64-bit Windows with Debian's mingw-w64 toolchain (the POSIX thread model,
# which std::thread and std::mutex need). Programs are linked statically, so Wine runs them
# without the toolchain's DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(DUZOV_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${DUZOV_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DUZOV_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${DUZOV_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${DUZOV_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test discovery and ctest run the programs under Wine.
find_program(DUZOV_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(DUZOV_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${DUZOV_WINE})
endif()

# Header-only nlohmann/json from Debian, without the rest of /usr/include.
set(nlohmann_json_DIR ${CMAKE_CURRENT_LIST_DIR}/windows CACHE PATH "nlohmann/json for Windows")

# The Windows build: the rules, the painter, the replay, the records table and
# the key record's codec as on Linux, over the Win32 services of
# platform/win32/. Nothing of Qt or SDL; the window shell comes later.
find_package(Threads REQUIRED)
# GCC 12 warns wrongly of overlapping copies inside std::string (GCC bug 105329).
add_compile_options(-Wno-restrict)
# What the tests and the build run of ours goes through Wine, in a prefix of
# the build's own.
set(VORDEX_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/wine-run ${VORDEX_WINE_PREFIX})
if(VORDEX_TESTS)
  # Debian's googletest source package, built with the cross compiler.
  set(VORDEX_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  # It names its targets GTest::gtest and GTest::gtest_main itself.
  add_subdirectory(${VORDEX_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  enable_testing()
  include(GoogleTest)
  # Each test program is asked for its tests when ctest runs, under Wine, so
  # building needs no Wine.
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
endif()

add_subdirectory(platform)
add_subdirectory(game)
add_subdirectory(render)
add_subdirectory(records)
add_subdirectory(remote)
add_subdirectory(settings)
add_subdirectory(replay)
add_subdirectory(hosting)
add_subdirectory(headless)
add_subdirectory(tools)
add_subdirectory(app/win32)
add_subdirectory(packaging/windows)
if(VORDEX_TESTS)
  add_subdirectory(testing)
  add_subdirectory(tests)
endif()

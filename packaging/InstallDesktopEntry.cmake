# Part of the install (see CMakeLists.txt beside it): writes the desktop entry
# from VORDEX_DESKTOP_TEMPLATE with Exec set to the absolute path of
# vordex-play under the prefix of this install, and installs it as
# VORDEX_DESKTOP_FILE's name into VORDEX_APPLICATIONS_DIR.
cmake_path(ABSOLUTE_PATH VORDEX_BINDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE OUTPUT_VARIABLE bindir)
set(exec "${bindir}/vordex-play")
# The Exec key's quoting: a path with other characters goes in double quotes,
# where ", `, $ and \ take a backslash, which the key's string escaping then
# doubles; a % is written %%.
if(NOT exec MATCHES "^[A-Za-z0-9/._+-]+$")
  string(REPLACE "\\" "\\\\\\\\" exec "${exec}")
  foreach(character "\"" "`" "$")
    string(REPLACE "${character}" "\\\\${character}" exec "${exec}")
  endforeach()
  set(exec "\"${exec}\"")
endif()
string(REPLACE "%" "%%" exec "${exec}")
file(READ "${VORDEX_DESKTOP_TEMPLATE}" entry)
string(REPLACE "@VORDEX_PLAY@" "${exec}" entry "${entry}")
file(WRITE "${VORDEX_DESKTOP_FILE}" "${entry}")
cmake_path(ABSOLUTE_PATH VORDEX_APPLICATIONS_DIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" OUTPUT_VARIABLE applications)
file(INSTALL DESTINATION "${applications}" TYPE FILE FILES "${VORDEX_DESKTOP_FILE}")

# Run by `cmake --install` (and so by CPack), when the prefix is known: the
# prefix that --prefix gives decides the desktop entry's Exec, and whoever
# installs or packages is the one the changelog names.
#   KRB_DATA_SOURCE  data/ of the sources     KRB_DATA_STAGE  a folder of the build
#   KRB_APP_ID  KRB_BINDIR  KRB_APPS_DIR  KRB_DOC_DIR  KRB_GZIP
# Install and CPack scripts start with no policies set; this file's own
# scope takes the project's.
cmake_policy(VERSION 3.25)
include("${KRB_DATA_SOURCE}/packager.cmake")

get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
# Each install stages its files apart, so installs into two prefixes at once
# (the tests do that) never share one.
string(SHA1 tag "$ENV{DESTDIR}|${prefix}")
set(stage "${KRB_DATA_STAGE}/${tag}")
file(MAKE_DIRECTORY "${stage}")

# --- The desktop entry ----------------------------------------------------------
# Installed under /usr (the Debian package), the executable is on every
# PATH and the entry names it plainly. In any other prefix the desktop's PATH
# may well lack the prefix's bin/ (~/.local/bin is often missing from it), so
# the entry names the executable's full path, quoted as the desktop entry
# format asks when it holds a blank or another reserved character.
if(prefix STREQUAL "/usr")
  set(exec krombiki)
else()
  set(exec "${prefix}/${KRB_BINDIR}/krombiki")
  # Anything but letters, digits and a few plain signs: quoted, with the
  # four signs that stay special inside quotes escaped.
  if(exec MATCHES "[^A-Za-z0-9/._+,=:@-]")
    string(REPLACE "\\" "\\\\" exec "${exec}")
    foreach(sign "\"" "`" "$")
      string(REPLACE "${sign}" "\\${sign}" exec "${exec}")
    endforeach()
    set(exec "\"${exec}\"")
  endif()
  # Then the escapes of any string value: a backslash is written twice, and
  # a per cent sign, which would start a field code, twice too.
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "%" "%%" exec "${exec}")
endif()
file(READ "${KRB_DATA_SOURCE}/${KRB_APP_ID}.desktop" entry)
string(FIND "${entry}" "\nExec=krombiki\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${KRB_APP_ID}.desktop holds no line Exec=krombiki")
endif()
string(REPLACE "\nExec=krombiki\n" "\nExec=${exec}\n" entry "${entry}")
file(WRITE "${stage}/${KRB_APP_ID}.desktop" "${entry}")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${KRB_APPS_DIR}" TYPE FILE FILES "${stage}/${KRB_APP_ID}.desktop")

# --- The changelog ---------------------------------------------------------------
# Signed by the packager, compressed without a time stamp at the strongest
# level, as Debian wants it.
krb_packager(KRB_PACKAGER)
configure_file("${KRB_DATA_SOURCE}/changelog" "${stage}/changelog.Debian" @ONLY)
execute_process(COMMAND "${KRB_GZIP}" -n -9 -c "${stage}/changelog.Debian"
                OUTPUT_FILE "${stage}/changelog.Debian.gz" COMMAND_ERROR_IS_FATAL ANY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${KRB_DOC_DIR}" TYPE FILE FILES "${stage}/changelog.Debian.gz")

# Who makes this copy of the game, its Debian package or its install, named
# the way Debian's own tools (dch, dpkg-buildpackage) find the packager:
# DEBFULLNAME and DEBEMAIL, else NAME and EMAIL, else the login's name and
# the login at this machine's mail name. The game's team has no address of
# its own, so the package's Maintainer and its changelog name the one who
# made it, with a real address of theirs.
#   krb_packager(<out>) sets <out> to "Name <address>".
function(krb_packager out)
  set(name "$ENV{DEBFULLNAME}")
  if(name STREQUAL "")
    set(name "$ENV{NAME}")
  endif()
  set(mail "$ENV{DEBEMAIL}")
  if(mail STREQUAL "")
    set(mail "$ENV{EMAIL}")
  endif()
  # DEBEMAIL and EMAIL may hold "Name <address>" as well.
  if(mail MATCHES "^(.*[^ ]) *<([^>]+)>$")
    if(name STREQUAL "")
      set(name "${CMAKE_MATCH_1}")
    endif()
    set(mail "${CMAKE_MATCH_2}")
  endif()
  execute_process(COMMAND id -un OUTPUT_VARIABLE login OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(mail STREQUAL "")
    set(host "")
    if(EXISTS /etc/mailname)
      file(STRINGS /etc/mailname host LIMIT_COUNT 1)
    endif()
    if(host STREQUAL "")
      cmake_host_system_information(RESULT host QUERY FQDN)
    endif()
    set(mail "${login}@${host}")
  endif()
  if(name STREQUAL "")
    # The login's full name from the password database, as dch takes it.
    execute_process(COMMAND getent passwd "${login}" OUTPUT_VARIABLE entry OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    string(REPLACE ":" ";" fields "${entry}")
    list(LENGTH fields count)
    if(count GREATER 4)
      list(GET fields 4 gecos)
      string(REGEX REPLACE ",.*" "" name "${gecos}")
    endif()
    if(name STREQUAL "")
      set(name "${login}")
    endif()
  endif()
  set(${out} "${name} <${mail}>" PARENT_SCOPE)
endfunction()

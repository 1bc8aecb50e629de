# Run by CPack on the staged files before it makes the Debian package: Debian
# keeps the executables of games in /usr/games. The share folder lies one
# step up from there as it does from bin/, so the game finds it alike.
set(staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr")
if(NOT EXISTS "${staged}/bin/krombiki")
  message(FATAL_ERROR "the staged package holds no usr/bin/krombiki")
endif()
file(MAKE_DIRECTORY "${staged}/games")
file(RENAME "${staged}/bin/krombiki" "${staged}/games/krombiki")
file(GLOB left "${staged}/bin/*")
if(NOT left)
  file(REMOVE_RECURSE "${staged}/bin")
endif()
# The compiler's version notes are of no use in the package.
execute_process(COMMAND "${CPACK_KRB_OBJCOPY}" --remove-section=.comment "${staged}/games/krombiki"
                COMMAND_ERROR_IS_FATAL ANY)

# The Debian package of the game, made by CPack from the install rules:
#   cpack -G DEB   (in the build folder; `make package` runs it)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME krombiki)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The Maintainer is whoever makes the package (package_maintainer.cmake,
# read when cpack runs): the team has no address of its own to give.
set(CPACK_KRB_DATA_DIR ${CMAKE_CURRENT_LIST_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package_maintainer.cmake)
set(CPACK_PACKAGE_VENDOR "Команда Кромбиков")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle of coloured balls on a board of 10 by 10 cells")
set(CPACK_PACKAGE_DESCRIPTION
    "Krombiki (Кромбики) is a puzzle for one player with a Russian user interface.
Click a ball and then a free cell: the ball travels there along a shortest
path of free cells. Five or more balls of one colour in a row, a column or a
diagonal vanish and bring points; a move that removes nothing brings three
new balls. The game ends when the board is full; the ten best scores enter
the table of records. Games can be saved and loaded again.")
set(CPACK_DEBIAN_PACKAGE_NAME krombiki)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the executable links decide the dependencies, and the two the
# sound loads itself with the first cue: the sound server's client library and
# the sound file reader. The windows' font has the Russian letters every
# caption is written in: without it each caption is a row of boxes.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libpulse0, libsndfile1, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_THREADS 0)
set(CPACK_KRB_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/games_dir.cmake)
include(CPack)

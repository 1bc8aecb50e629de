# Read by CPack when it makes the package: its Maintainer is the one who
# makes it, found as packager.cmake says (DEBFULLNAME and DEBEMAIL first).
# Install and CPack scripts start with no policies set; this file's own
# scope takes the project's.
cmake_policy(VERSION 3.25)
include("${CPACK_KRB_DATA_DIR}/packager.cmake")
krb_packager(CPACK_DEBIAN_PACKAGE_MAINTAINER)

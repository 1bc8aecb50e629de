# Read by CPack when it makes the package: its Maintainer is the one who
# makes it, found as packager.cmake says (DEBFULLNAME and DEBEMAIL first).
include("${CPACK_KRB_DATA_DIR}/packager.cmake")
krb_packager(CPACK_DEBIAN_PACKAGE_MAINTAINER)

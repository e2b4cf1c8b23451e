# Settings of the application build. The defaults point at the stand-in shop service on loopback
# that scripts/run starts; point a build at a real shop by setting these at configure time.
set(BRELLOW_SERVICE_BASE_URL "http://127.0.0.1:8710/" CACHE STRING
    "Base address of the shop service (absolute, ending with a slash)")
set(BRELLOW_SECONDARY_UPLOAD_URL "http://127.0.0.1:8710/mirror/upload.php" CACHE STRING
    "Full address of the second upload script for the settings file")
set(BRELLOW_SUPPORT_ADDRESS "support@shop.invalid" CACHE STRING "Support mailbox of the shop")
set(BRELLOW_ESTIMATING_ADDRESS "estimating@shop.invalid" CACHE STRING "Estimating desk of the shop")
# The administrator credentials have no default: scripts/run makes a random password for a local
# installation and hands the same one to the stand-in server. An empty password unlocks nothing.
set(BRELLOW_ADMIN_USER "admin" CACHE STRING "Administrator user name")
set(BRELLOW_ADMIN_PASSWORD "" CACHE STRING "Administrator password")

# The password itself stays in this build folder, readable by its owner only; the app gets only
# its salted slow hash, made from this file at build time (tools/). Written only when it
# changes, so that the hash (random salt) is not made anew at every configure.
set(BRELLOW_ADMIN_PASSWORD_FILE ${CMAKE_BINARY_DIR}/private/admin-password)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/private)
file(CHMOD ${CMAKE_BINARY_DIR}/private DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(_brellow_stored_password "")
set(_brellow_password_known FALSE)
if(EXISTS ${BRELLOW_ADMIN_PASSWORD_FILE})
  file(READ ${BRELLOW_ADMIN_PASSWORD_FILE} _brellow_stored_password)
  set(_brellow_password_known TRUE)
endif()
if(NOT _brellow_password_known OR NOT "${_brellow_stored_password}" STREQUAL "${BRELLOW_ADMIN_PASSWORD}")
  file(WRITE ${BRELLOW_ADMIN_PASSWORD_FILE} "${BRELLOW_ADMIN_PASSWORD}")
endif()
file(CHMOD ${BRELLOW_ADMIN_PASSWORD_FILE} PERMISSIONS OWNER_READ OWNER_WRITE)

configure_file(${CMAKE_CURRENT_LIST_DIR}/buildsettings.h.in
               ${CMAKE_BINARY_DIR}/generated/buildsettings.h @ONLY)

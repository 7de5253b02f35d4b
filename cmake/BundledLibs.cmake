# The libraries the Hub carries inside its program (tools/build-bundled-libs.sh builds them
# outside the clone): `bundled_curl` (HTTP and HTTPS on the system's OpenSSL) and
# `bundled_simdjson`. Static, so the program asks a user's computer only for libraries
# every desktop has.

set(VORN_BUNDLED_NAME "bundled-curl-7.88.1-simdjson-3.0.1")

if(NOT VORN_BUNDLED_LIBS_DIR)
    foreach(candidate
            "$ENV{VORN_HUB_DEPS}/${VORN_BUNDLED_NAME}"
            "/var/cache/vorn-audio-hub/${VORN_BUNDLED_NAME}"
            "$ENV{HOME}/.cache/vorn-audio-hub/${VORN_BUNDLED_NAME}")
        if(EXISTS "${candidate}/.built")
            set(VORN_BUNDLED_LIBS_DIR "${candidate}")
            break()
        endif()
    endforeach()
endif()
set(VORN_BUNDLED_LIBS_DIR "${VORN_BUNDLED_LIBS_DIR}" CACHE PATH "Folder holding the bundled static libraries")

if(NOT EXISTS "${VORN_BUNDLED_LIBS_DIR}/lib/libcurl.a" OR NOT EXISTS "${VORN_BUNDLED_LIBS_DIR}/lib/libsimdjson.a")
    message(FATAL_ERROR "The bundled libraries were not found. Run tools/setup.sh first "
                        "(or set VORN_BUNDLED_LIBS_DIR).")
endif()

find_package(OpenSSL 3 REQUIRED)
find_package(Threads REQUIRED)

add_library(bundled_curl STATIC IMPORTED GLOBAL)
set_target_properties(bundled_curl PROPERTIES
    IMPORTED_LOCATION "${VORN_BUNDLED_LIBS_DIR}/lib/libcurl.a"
    INTERFACE_INCLUDE_DIRECTORIES "${VORN_BUNDLED_LIBS_DIR}/include"
    INTERFACE_COMPILE_DEFINITIONS CURL_STATICLIB
    INTERFACE_LINK_LIBRARIES "OpenSSL::SSL;OpenSSL::Crypto;Threads::Threads")

add_library(bundled_simdjson STATIC IMPORTED GLOBAL)
set_target_properties(bundled_simdjson PROPERTIES
    IMPORTED_LOCATION "${VORN_BUNDLED_LIBS_DIR}/lib/libsimdjson.a"
    INTERFACE_INCLUDE_DIRECTORIES "${VORN_BUNDLED_LIBS_DIR}/include")

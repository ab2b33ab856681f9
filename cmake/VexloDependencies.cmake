# libxml2 (static, cross-built by scripts/build-libxml2.sh), the Boost
# tokenizer headers and GoogleTest from Debian's sources.

set(VEXLO_DEPS "$ENV{VEXLO_DEPS}")
if(NOT VEXLO_DEPS)
  set(VEXLO_DEPS "$ENV{HOME}/.cache/vexlo-deps")
endif()
set(VEXLO_LIBXML2_PREFIX "${VEXLO_DEPS}/libxml2-2.9.14-static" CACHE PATH "Cross-built libxml2")
if(NOT EXISTS "${VEXLO_LIBXML2_PREFIX}/lib/libxml2.a")
  message(FATAL_ERROR "libxml2 not found in ${VEXLO_LIBXML2_PREFIX}: run scripts/setup.sh")
endif()
add_library(vexlo_libxml2 STATIC IMPORTED GLOBAL)
set_target_properties(vexlo_libxml2 PROPERTIES
  IMPORTED_LOCATION "${VEXLO_LIBXML2_PREFIX}/lib/libxml2.a"
  INTERFACE_INCLUDE_DIRECTORIES "${VEXLO_LIBXML2_PREFIX}/include/libxml2"
  INTERFACE_COMPILE_DEFINITIONS LIBXML_STATIC
  INTERFACE_LINK_LIBRARIES "ws2_32;bcrypt")

# The tokenizer is header-only. /usr/include itself must not reach the cross
# compiler (glibc headers would shadow mingw's): expose only boost/.
set(BOOST_INCLUDE_SHIM "${CMAKE_BINARY_DIR}/boost-include")
if(NOT EXISTS "${BOOST_INCLUDE_SHIM}/boost")
  file(MAKE_DIRECTORY "${BOOST_INCLUDE_SHIM}")
  file(CREATE_LINK /usr/include/boost "${BOOST_INCLUDE_SHIM}/boost" SYMBOLIC)
endif()
add_library(vexlo_boost INTERFACE)
target_include_directories(vexlo_boost SYSTEM INTERFACE "${BOOST_INCLUDE_SHIM}")

set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)

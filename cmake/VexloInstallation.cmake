# The installation: the program's folder as a user's machine has it, built
# in one place and used by everything that starts the program (scripts/run.sh
# and the tests):
#
#   install/Vexlo.exe, Vexlo.Grid.dll   the host program and the grid library
#   install/Plugins/                    the plug-ins the host loads ("Vexlo.*.dll")
#   install/Profiles/                   <kind>\<locale>\Analysis\Profile.xml
#   install/Units/                      <locale>\units.xml
#   install/Sample Logs/                logs for a first look, written by
#                                       devtools/samplelogs
#
# Deliverables are built straight into it, so nothing is copied after the
# fact and no test assembles an installation of its own.

set(VEXLO_INSTALL_DIR "${CMAKE_BINARY_DIR}/install")
set(VEXLO_SAMPLE_LOGS_DIR "${VEXLO_INSTALL_DIR}/Sample Logs")

add_custom_target(vexlo_installation ALL)

# vexlo_install_program(<target>): the program, in the installation's folder.
function(vexlo_install_program target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${VEXLO_INSTALL_DIR}")
  add_dependencies(vexlo_installation ${target})
endfunction()

# vexlo_install_plugin(<target>): a plug-in, in the installation's Plugins folder.
function(vexlo_install_plugin target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${VEXLO_INSTALL_DIR}/Plugins")
  add_dependencies(vexlo_installation ${target})
endfunction()

# vexlo_install_folder(<source folder> <folder in the installation>): data
# shipped as it stands in the source tree.
function(vexlo_install_folder source destination)
  string(MAKE_C_IDENTIFIER "vexlo_install_${destination}" name)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS "${source}/*")
  set(stamp "${CMAKE_BINARY_DIR}/install-stamps/${name}")
  add_custom_command(
    OUTPUT "${stamp}"
    COMMAND "${CMAKE_COMMAND}" -E copy_directory "${source}" "${VEXLO_INSTALL_DIR}/${destination}"
    COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
    DEPENDS ${files}
    COMMENT "Installing ${destination}"
    VERBATIM)
  add_custom_target(${name} DEPENDS "${stamp}")
  add_dependencies(vexlo_installation ${name})
endfunction()

# vexlo_install_file(<source file> <file in the installation>)
function(vexlo_install_file source destination)
  string(MAKE_C_IDENTIFIER "vexlo_install_${destination}" name)
  add_custom_command(
    OUTPUT "${VEXLO_INSTALL_DIR}/${destination}"
    COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${source}" "${VEXLO_INSTALL_DIR}/${destination}"
    DEPENDS "${source}"
    COMMENT "Installing ${destination}"
    VERBATIM)
  add_custom_target(${name} DEPENDS "${VEXLO_INSTALL_DIR}/${destination}")
  add_dependencies(vexlo_installation ${name})
endfunction()

# The sample logs, written by the generator built for the build machine
# with the simulator plug-in's log writers.
set(VEXLO_SAMPLELOGS "${CMAKE_BINARY_DIR}/host/samplelogs")
set(VEXLO_SAMPLELOGS_SOURCES
  "${CMAKE_SOURCE_DIR}/devtools/samplelogs/samplelogs.cpp"
  "${CMAKE_SOURCE_DIR}/devtools/samplelogs/RunSlip.cpp"
  "${CMAKE_SOURCE_DIR}/devtools/samplelogs/SideFile.cpp"
  "${CMAKE_SOURCE_DIR}/src/telvane/channels/ChannelTable.cpp"
  "${CMAKE_SOURCE_DIR}/src/telvane/log/DebugLogger.cpp"
  "${CMAKE_SOURCE_DIR}/src/telvane/output/LdWriter.cpp"
  "${CMAKE_SOURCE_DIR}/src/telvane/output/LdxWriter.cpp"
  "${CMAKE_SOURCE_DIR}/src/telvane/sampling/StintResampler.cpp"
  "${CMAKE_SOURCE_DIR}/src/telvane/sampling/TelemetryRecord.cpp")
file(GLOB VEXLO_SAMPLELOGS_HEADERS CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/telvane/include/telvane/*/*.h"
     "${CMAKE_SOURCE_DIR}/devtools/samplelogs/*.h")
add_custom_command(
  OUTPUT "${VEXLO_SAMPLELOGS}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/host"
  COMMAND "${VEXLO_HOST_CXX}" -std=c++20 -O2 -Wall ${VEXLO_HOST_WERROR} -I "${CMAKE_SOURCE_DIR}/src/telvane/include"
          -I "${CMAKE_SOURCE_DIR}/src/platform/include"
          -o "${VEXLO_SAMPLELOGS}" ${VEXLO_SAMPLELOGS_SOURCES}
  DEPENDS ${VEXLO_SAMPLELOGS_SOURCES} ${VEXLO_SAMPLELOGS_HEADERS}
          "${CMAKE_SOURCE_DIR}/src/platform/include/platform/LibrarySingleton.h"
  COMMENT "Building the sample-log generator for the build machine"
  VERBATIM)
set(VEXLO_SAMPLE_LOGS
  "${VEXLO_SAMPLE_LOGS_DIR}/Brandmoor Practice 1.ld" "${VEXLO_SAMPLE_LOGS_DIR}/Brandmoor Practice 1.ldx"
  "${VEXLO_SAMPLE_LOGS_DIR}/Brandmoor Practice 2.ld" "${VEXLO_SAMPLE_LOGS_DIR}/Brandmoor Practice 2.ldx"
  "${VEXLO_SAMPLE_LOGS_DIR}/Dragway Run 1.ld" "${VEXLO_SAMPLE_LOGS_DIR}/Dragway Run 1.ldx")
add_custom_command(
  OUTPUT ${VEXLO_SAMPLE_LOGS}
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${VEXLO_SAMPLE_LOGS_DIR}"
  COMMAND "${VEXLO_SAMPLELOGS}" "${VEXLO_SAMPLE_LOGS_DIR}"
  DEPENDS "${VEXLO_SAMPLELOGS}"
  COMMENT "Writing the sample logs"
  VERBATIM)
add_custom_target(vexlo_sample_logs DEPENDS ${VEXLO_SAMPLE_LOGS})
add_dependencies(vexlo_installation vexlo_sample_logs)

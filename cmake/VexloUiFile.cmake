# Window layouts: text compiled by devtools/uifilec (built for the build
# machine with its own compiler) into UIFILE resources of the target.

find_program(VEXLO_HOST_CXX NAMES c++ g++ clang++ REQUIRED
             DOC "C++ compiler of the build machine, for build tools")
set(VEXLO_UIFILEC "${CMAKE_BINARY_DIR}/host/uifilec")
set(VEXLO_UIFILEC_SOURCE "${CMAKE_SOURCE_DIR}/devtools/uifilec/uifilec.cpp")
add_custom_command(
  OUTPUT "${VEXLO_UIFILEC}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/host"
  COMMAND "${VEXLO_HOST_CXX}" -std=c++17 -O2 -Wall ${VEXLO_HOST_WERROR} -o "${VEXLO_UIFILEC}" "${VEXLO_UIFILEC_SOURCE}"
  DEPENDS "${VEXLO_UIFILEC_SOURCE}"
  COMMENT "Building the layout compiler for the build machine"
  VERBATIM)
add_custom_target(vexlo_uifilec ALL DEPENDS "${VEXLO_UIFILEC}")

# vexlo_uifile(<target> <file.ui.txt>...)
# Compiles each layout and embeds it in the target as the UIFILE resource
# named after the file without ".txt", in capitals, language 1033.
function(vexlo_uifile target)
  set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}_uifiles.rc")
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/uifile")
  file(MAKE_DIRECTORY "${dir}")
  set(content "// The layouts of ${target} (generated).\n")
  set(outputs)
  foreach(file ${ARGN})
    get_filename_component(path "${file}" ABSOLUTE)
    get_filename_component(name "${path}" NAME)
    string(REGEX REPLACE "\\.txt$" "" name "${name}")
    string(TOUPPER "${name}" resource)
    set(out "${dir}/${name}")
    add_custom_command(
      OUTPUT "${out}"
      COMMAND "${VEXLO_UIFILEC}" "${path}" "${out}"
      DEPENDS "${path}" "${VEXLO_UIFILEC}"
      COMMENT "Compiling layout ${name}"
      VERBATIM)
    # A statement between entries: windres joins adjacent quoted strings.
    string(APPEND content "LANGUAGE 9, 1\n\"${resource}\" UIFILE \"${out}\"\n")
    list(APPEND outputs "${out}")
  endforeach()
  # Written only when it changes, so the resources are not rebuilt needlessly.
  file(WRITE "${rc}.new" "${content}")
  configure_file("${rc}.new" "${rc}" COPYONLY)
  set_source_files_properties("${rc}" PROPERTIES OBJECT_DEPENDS "${outputs}")
  target_sources(${target} PRIVATE "${rc}")
endfunction()

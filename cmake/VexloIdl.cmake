# Automation interfaces are written in IDL and compiled with widl.
#
#   vexlo_idl(<library> [TYPELIB <name>] [LIBRARY_PART <file>] FILES <file>...)
#     The files lie in the library's "idl" folder (src/core/idl/VxlUnits.idl)
#     and import one another by file name alone (widl searches its include
#     folders only for plain names), so their names are unique across the
#     libraries. Each gives the library a header of the same name
#     ("VxlUnits.h") and its IID definitions. With TYPELIB, the interfaces of
#     the files also go into that type library wherever it is embedded in a
#     module that links the library: the library statement lists every
#     "interface <Name> : <Base>" that begins a line of the files.
#     LIBRARY_PART names a file (in the same folder) whose declarations go
#     into the library statement itself: modules of constants and
#     enumerations. widl writes modules without their constants; the build's
#     own step writes the text constants from the same file.
#
#   vexlo_typelib(<name> UUID <libid> VERSION <major.minor> HELPSTRING <text>)
#     Declares a type library of the system.
#
#   vexlo_embed_typelib(<target> <name>)
#     Builds the type library from the interface files of every library the
#     executable or DLL links and embeds it as its resource TYPELIB 1, where
#     the automation objects load their type information from. Dual
#     interfaces are marked as automation interfaces on both their sides.

find_program(VEXLO_WIDL NAMES x86_64-w64-mingw32-widl widl REQUIRED)
# The automation base interfaces that every type library imports.
find_path(VEXLO_STDOLE2_DIR stdole2.tlb
  PATHS /usr/lib/x86_64-linux-gnu/wine/x86_64-windows /usr/lib/wine/x86_64-windows
        /usr/lib64/wine/x86_64-windows /usr/local/lib/wine/x86_64-windows
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)

set(VEXLO_IDL_GENERATED "${CMAKE_BINARY_DIR}/generated")

# widl leaves the automation flag off the dispatch side of dual interfaces:
# devtools/tlbflags, built for the build machine, sets it in each type
# library after widl wrote it.
find_program(VEXLO_HOST_CXX NAMES c++ g++ clang++ REQUIRED
             DOC "C++ compiler of the build machine, for build tools")
set(VEXLO_TLBFLAGS "${CMAKE_BINARY_DIR}/host/tlbflags")
set(VEXLO_TLBFLAGS_SOURCE "${CMAKE_SOURCE_DIR}/devtools/tlbflags/tlbflags.cpp")
add_custom_command(
  OUTPUT "${VEXLO_TLBFLAGS}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/host"
  COMMAND "${VEXLO_HOST_CXX}" -std=c++17 -O2 -Wall ${VEXLO_HOST_WERROR} -o "${VEXLO_TLBFLAGS}" "${VEXLO_TLBFLAGS_SOURCE}"
  DEPENDS "${VEXLO_TLBFLAGS_SOURCE}"
  COMMENT "Building the type-library flag setter for the build machine"
  VERBATIM)
add_custom_target(vexlo_tlbflags ALL DEPENDS "${VEXLO_TLBFLAGS}")

# Folders searched for imported interface files, and every interface file
# known so far (what a compiled file may depend on).
define_property(GLOBAL PROPERTY VEXLO_IDL_PATH BRIEF_DOCS "IDL import folders" FULL_DOCS "IDL import folders")
define_property(GLOBAL PROPERTY VEXLO_IDL_FILES BRIEF_DOCS "IDL files" FULL_DOCS "IDL files")

# A folder of interface files that others import.
function(vexlo_idl_import_folder folder)
  get_property(path GLOBAL PROPERTY VEXLO_IDL_PATH)
  if(NOT folder IN_LIST path)
    set_property(GLOBAL APPEND PROPERTY VEXLO_IDL_PATH "${folder}")
    file(GLOB_RECURSE files CONFIGURE_DEPENDS "${folder}/*.idl")
    set_property(GLOBAL APPEND PROPERTY VEXLO_IDL_FILES ${files})
  endif()
endfunction()

function(_vexlo_widl_include_flags out)
  get_property(path GLOBAL PROPERTY VEXLO_IDL_PATH)
  set(flags "")
  foreach(folder ${path})
    list(APPEND flags "-I${folder}")
  endforeach()
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

function(vexlo_idl library)
  cmake_parse_arguments(ARG "" "TYPELIB;LIBRARY_PART" "FILES" ${ARGN})
  set(root "${CMAKE_CURRENT_SOURCE_DIR}/idl")
  if(ARG_TYPELIB AND ARG_LIBRARY_PART)
    set_property(TARGET ${library} APPEND PROPERTY VEXLO_TYPELIB_PARTS_${ARG_TYPELIB} "${root}/${ARG_LIBRARY_PART}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${root}/${ARG_LIBRARY_PART}")
  endif()
  vexlo_idl_import_folder("${root}")
  _vexlo_widl_include_flags(includes)
  get_property(known GLOBAL PROPERTY VEXLO_IDL_FILES)

  set(outputs "")
  foreach(file ${ARG_FILES})
    set(source "${root}/${file}")
    string(REGEX REPLACE "\\.idl$" "" stem "${file}")
    set(header "${VEXLO_IDL_GENERATED}/include/${stem}.h")
    set(iids "${VEXLO_IDL_GENERATED}/iid/${stem}_i.c")
    get_filename_component(header_dir "${header}" DIRECTORY)
    get_filename_component(iid_dir "${iids}" DIRECTORY)
    add_custom_command(
      OUTPUT "${header}" "${iids}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${header_dir}" "${iid_dir}"
      COMMAND ${VEXLO_WIDL} -m64 ${includes} -h -H "${header}" -u -U "${iids}" "${source}"
      DEPENDS "${source}" ${known}
      COMMENT "Compiling interfaces ${file}"
      VERBATIM)
    list(APPEND outputs "${header}" "${iids}")
    list(APPEND known "${source}")
    if(ARG_TYPELIB)
      set_property(TARGET ${library} APPEND PROPERTY VEXLO_TYPELIB_IMPORTS_${ARG_TYPELIB} "${file}")
      set_property(TARGET ${library} APPEND PROPERTY VEXLO_TYPELIB_FILES_${ARG_TYPELIB} "${source}")
      # The type library lists the interfaces read from the file.
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
    endif()
  endforeach()
  target_sources(${library} PRIVATE ${outputs})
  target_include_directories(${library} PUBLIC "${VEXLO_IDL_GENERATED}/include")
endfunction()

function(vexlo_typelib name)
  cmake_parse_arguments(ARG "" "UUID;VERSION;HELPSTRING" "" ${ARGN})
  set_property(GLOBAL PROPERTY VEXLO_TYPELIB_${name}_UUID "${ARG_UUID}")
  set_property(GLOBAL PROPERTY VEXLO_TYPELIB_${name}_VERSION "${ARG_VERSION}")
  set_property(GLOBAL PROPERTY VEXLO_TYPELIB_${name}_HELPSTRING "${ARG_HELPSTRING}")
endfunction()

# The libraries a target links, directly or through other libraries, each
# after the libraries it links itself.
function(_vexlo_linked_libraries target visited_var order_var)
  set(visited ${${visited_var}})
  set(order ${${order_var}})
  get_target_property(type ${target} TYPE)
  set(links "")
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${target} LINK_LIBRARIES)
    if(direct)
      list(APPEND links ${direct})
    endif()
  endif()
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  if(interface)
    list(APPEND links ${interface})
  endif()
  foreach(lib ${links})
    if(TARGET ${lib} AND NOT lib IN_LIST visited)
      list(APPEND visited ${lib})
      _vexlo_linked_libraries(${lib} visited order)
      list(APPEND order ${lib})
    endif()
  endforeach()
  set(${visited_var} ${visited} PARENT_SCOPE)
  set(${order_var} ${order} PARENT_SCOPE)
endfunction()

function(vexlo_embed_typelib target name)
  get_property(uuid GLOBAL PROPERTY VEXLO_TYPELIB_${name}_UUID)
  get_property(version GLOBAL PROPERTY VEXLO_TYPELIB_${name}_VERSION)
  get_property(helpstring GLOBAL PROPERTY VEXLO_TYPELIB_${name}_HELPSTRING)
  if(NOT uuid)
    message(FATAL_ERROR "vexlo_embed_typelib: no type library ${name}")
  endif()

  set(visited "")
  set(libraries "")
  _vexlo_linked_libraries(${target} visited libraries)
  set(imports "")
  set(files "")
  set(parts "")
  foreach(lib ${libraries})
    get_target_property(lib_imports ${lib} VEXLO_TYPELIB_IMPORTS_${name})
    get_target_property(lib_files ${lib} VEXLO_TYPELIB_FILES_${name})
    get_target_property(lib_parts ${lib} VEXLO_TYPELIB_PARTS_${name})
    if(lib_imports)
      list(APPEND imports ${lib_imports})
      list(APPEND files ${lib_files})
    endif()
    if(lib_parts)
      list(APPEND parts ${lib_parts})
    endif()
  endforeach()

  set(body "")
  foreach(import ${imports})
    string(APPEND body "import \"${import}\";\n")
  endforeach()
  string(APPEND body "\n[\n    uuid(${uuid}),\n    version(${version}),\n    lcid(0x409),\n"
                     "    helpstring(\"${helpstring}\")\n]\nlibrary ${name}\n{\n    importlib(\"stdole2.tlb\");\n\n")
  foreach(file ${files})
    file(STRINGS "${file}" declarations REGEX "^[ \t]*interface[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*:")
    foreach(declaration ${declarations})
      string(REGEX REPLACE "^[ \t]*interface[ \t]+([A-Za-z_][A-Za-z0-9_]*).*" "\\1" interface "${declaration}")
      string(APPEND body "    interface ${interface};\n")
    endforeach()
  endforeach()
  foreach(part ${parts})
    file(READ "${part}" declarations)
    string(APPEND body "\n${declarations}")
  endforeach()
  string(APPEND body "}\n")

  set(folder "${CMAKE_CURRENT_BINARY_DIR}/typelib/${target}")
  set(idl "${folder}/${name}.idl")
  set(tlb "${folder}/${name}.tlb")
  set(rc "${folder}/${name}_typelib.rc")
  file(CONFIGURE OUTPUT "${idl}" CONTENT "/* Generated by the build from the interface files. */\n${body}" @ONLY)
  file(CONFIGURE OUTPUT "${rc}" CONTENT "1 TYPELIB \"${tlb}\"\n" @ONLY)
  _vexlo_widl_include_flags(includes)
  add_custom_command(
    OUTPUT "${tlb}"
    COMMAND ${VEXLO_WIDL} -m64 ${includes} "-L${VEXLO_STDOLE2_DIR}" -t -T "${tlb}" "${idl}"
    COMMAND "${VEXLO_TLBFLAGS}" "${tlb}" ${parts}
    DEPENDS "${idl}" ${files} ${parts} "${VEXLO_TLBFLAGS}"
    COMMENT "Building type library ${name} for ${target}"
    VERBATIM)
  set_source_files_properties("${rc}" PROPERTIES OBJECT_DEPENDS "${tlb}")
  target_sources(${target} PRIVATE "${rc}")
endfunction()

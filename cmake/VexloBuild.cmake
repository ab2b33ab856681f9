# Compiler settings shared by every target, and helpers to declare the
# system's libraries, deliverables and test executables.

# Unicode Win32, the Microsoft C runtime's printf rules (mingw's C99 stdio
# would read a wide "%s" as a narrow string), Windows 7 API level.
add_compile_definitions(
  UNICODE _UNICODE NOMINMAX STRICT
  _WIN32_WINNT=0x0601 WINVER=0x0601 _WIN32_IE=0x0800
  __USE_MINGW_ANSI_STDIO=0)
add_compile_options(
  $<$<COMPILE_LANGUAGE:CXX>:-Wall>
  $<$<COMPILE_LANGUAGE:CXX>:-Wextra>
  $<$<COMPILE_LANGUAGE:CXX>:-Wno-unused-parameter>
  $<$<COMPILE_LANGUAGE:CXX>:-Wno-missing-field-initializers>
  $<$<COMPILE_LANGUAGE:CXX>:-Wno-cast-function-type>)

# The product (libraries, deliverables, benchmarks) is built optimised by
# the build type (Release unless configured otherwise). Test code is built
# for speed of building: most of its compile time would go to optimising
# code that runs once.
# GCC 12 falsely reports copies of a constant empty wide string as reads
# past it (-Warray-bounds, "forming offset [2, 3] is out of the bounds
# [0, 2]") once the copy is inlined; tstring copies no empty text, so the
# product builds without the suppressions. The test code has not been checked
# without them yet and keeps them.
set(VEXLO_TEST_COMPILE_OPTIONS -O1 -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)

# Every executable and DLL carries its own C and C++ runtime: Wine does not
# find the mingw runtime DLLs otherwise.
set(VEXLO_STATIC_RUNTIME -static -static-libgcc -static-libstdc++)

# The Windows and C++ headers every source includes, parsed once per target:
# parsing them is most of the compile time of a typical source.
function(vexlo_precompile_windows_headers target)
  set(headers)
  foreach(header windows.h commctrl.h ole2.h shlwapi.h algorithm functional map memory string vector ${ARGN})
    list(APPEND headers "$<$<COMPILE_LANGUAGE:CXX>:<${header}$<ANGLE-R>>")
  endforeach()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# vexlo_library(<name> [DEPENDS <targets>...] [SYSTEM_LIBS <libs>...])
# A static library from every .cpp under the current folder, with the public
# include folder "include".
function(vexlo_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;SYSTEM_LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(sources)
    add_library(${name} STATIC ${sources})
    vexlo_precompile_windows_headers(${name})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)   # headers only, so far
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${CMAKE_CURRENT_SOURCE_DIR}/include)
  target_link_libraries(${name} ${scope} ${ARG_DEPENDS} ${ARG_SYSTEM_LIBS})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/res)
    # Resource fragments (string tables, bitmaps) of the library: the .rc of
    # each deliverable that links it includes them.
    set_property(TARGET ${name} APPEND PROPERTY INTERFACE_VEXLO_RC_DIRS ${CMAKE_CURRENT_SOURCE_DIR}/res)
    set_property(TARGET ${name} APPEND PROPERTY EXPORT_PROPERTIES INTERFACE_VEXLO_RC_DIRS)
  endif()
endfunction()

# The resource folders of a target's libraries, for windres include paths.
# windres writes no dependency file, so the target's .rc files are made to
# depend on every file of those folders.
function(vexlo_resource_includes target)
  cmake_parse_arguments(ARG "" "" "LIBRARIES" ${ARGN})
  set(fragments)
  foreach(lib ${ARG_LIBRARIES})
    get_target_property(dirs ${lib} INTERFACE_VEXLO_RC_DIRS)
    if(dirs)
      foreach(dir ${dirs})
        target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:RC>:-I${dir}>)
        file(GLOB_RECURSE files CONFIGURE_DEPENDS ${dir}/*)
        list(APPEND fragments ${files})
      endforeach()
    endif()
  endforeach()
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.rc$")
  if(sources AND fragments)
    set_property(SOURCE ${sources} APPEND PROPERTY OBJECT_DEPENDS ${fragments})
  endif()
endfunction()

# vexlo_test(<name> LIBRARIES <targets>... [SOURCES ...] [TYPELIB <name>])
# One test executable per library, run by CTest through Wine as one test.
# TYPELIB embeds that automation type library, built from the interfaces of
# the libraries tested.
function(vexlo_test name)
  cmake_parse_arguments(ARG "GUI" "TYPELIB;SHARDS" "LIBRARIES;SOURCES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.rc)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(NOT sources)
    return()   # the library has no tests yet
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.rc)
  add_executable(${name} ${sources} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${VEXLO_TEST_COMPILE_OPTIONS})
  vexlo_precompile_windows_headers(${name} gtest/gtest.h)
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} vexlo_test_support ${VEXLO_STATIC_RUNTIME})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  vexlo_resource_includes(${name} LIBRARIES ${ARG_LIBRARIES})
  if(ARG_TYPELIB)
    vexlo_embed_typelib(${name} ${ARG_TYPELIB})
  endif()
  # SHARDS n: the suites are dealt round into n CTest tests, which a
  # side-by-side run (VEXLO_TEST_JOBS) runs at once.
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last})
    set(test_name ${name})
    set(shard_env "")
    if(ARG_SHARDS GREATER 1)
      set(test_name ${name}_${shard})
      set(shard_env ";VEXLO_TEST_SHARD=${shard}/${ARG_SHARDS}")
    endif()
    add_test(NAME ${test_name} COMMAND ${name} --gtest_color=no
             WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    set_tests_properties(${test_name} PROPERTIES TIMEOUT 900
      ENVIRONMENT "WINEDEBUG=-all;VEXLO_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data${shard_env}")
    if(ARG_SHARDS GREATER 1)
      # The sharded programs are the long ones: a side-by-side run without
      # timings of its own starts them first.
      set_tests_properties(${test_name} PROPERTIES COST 1000)
    endif()
  endforeach()
endfunction()

# vexlo_copy_runtime_dlls(<target>)
# Copies the DLLs the executable links, and those its libraries load at run
# time (INTERFACE_VEXLO_RUNTIME_MODULES, e.g. Vexlo.Grid.dll for the window
# framework), next to it after each build: Wine looks for them in the
# executable's folder.
function(vexlo_copy_runtime_dlls target)
  set(dlls "$<TARGET_RUNTIME_DLLS:${target}>")
  set(visited "")
  set(libraries "")
  _vexlo_linked_libraries(${target} visited libraries)
  foreach(lib ${libraries})
    get_target_property(modules ${lib} INTERFACE_VEXLO_RUNTIME_MODULES)
    if(modules)
      foreach(module ${modules})
        add_dependencies(${target} ${module})
        add_custom_command(TARGET ${target} POST_BUILD
          COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${module}> $<TARGET_FILE_DIR:${target}>)
      endforeach()
    endif()
  endforeach()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E "$<IF:$<BOOL:${dlls}>,copy_if_different;${dlls};$<TARGET_FILE_DIR:${target}>,true>"
    COMMAND_EXPAND_LISTS)
endfunction()

# vexlo_manifest(<target>)
# Embeds the application manifest that asks for version 6 of the common
# controls: resource 1 in a program, 2 (the one the loader reads for a DLL's
# own windows) in a DLL.
function(vexlo_manifest target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(id 1)
  else()
    set(id 2)
  endif()
  set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}_manifest.rc")
  file(WRITE "${rc}.new" "// The application manifest of ${target} (generated).\n${id} 24 \"${PROJECT_SOURCE_DIR}/cmake/manifest/vexlo.manifest\"\n")
  configure_file("${rc}.new" "${rc}" COPYONLY)
  set_source_files_properties("${rc}" PROPERTIES OBJECT_DEPENDS "${PROJECT_SOURCE_DIR}/cmake/manifest/vexlo.manifest")
  target_sources(${target} PRIVATE "${rc}")
endfunction()

# vexlo_module(<target>)
# A deliverable (program or DLL): the linker writes its map (<file>.map) into
# the target's build folder, not beside the module in the installation; the
# checks count from it what our own objects bring into the module
# (scripts/check-static-destructors.sh).
function(vexlo_module target)
  set(map "${CMAKE_CURRENT_BINARY_DIR}/$<TARGET_FILE_NAME:${target}>.map")
  target_link_options(${target} PRIVATE "-Wl,-Map=${map}")
  set_property(GLOBAL APPEND PROPERTY VEXLO_MODULE_MAPS "${map}")
endfunction()

# Checks that every source under SOURCE_DIR includes only what its layer may
# use, and writes STAMP when all do:
#   the software PC (platform/)     platform/
#   the intro (the folders below)   the intro and platform/
#   frontends/common/               the intro, platform/ and common/ itself
#   frontends/inspector/            the intro, platform/, common/ and itself
#   frontends/<one front-end>/      the intro, platform/, common/, inspector/ and itself
#   frontends/native/               everything
#   frontends/web/                  as any front-end, but of common/ only its
#                                   host-free part (the page has no libpng,
#                                   CLI11 or SDL)
# Run as: cmake -DSOURCE_DIR=src -DSTAMP=file -P check_layers.cmake
cmake_minimum_required(VERSION 3.25)

set(intro_folders content control input loader shared show)
# common/'s host-free part, by file name without its extension: the library
# unchained_frontend_core and the plain headers it uses.
set(host_free_common key_script picture_layout run_options run_start screen_file utf8)

# The layer a path below SOURCE_DIR belongs to: platform, intro,
# frontends/<name>, or the empty string for a folder in no layer.
function(layer_of path out)
  string(REGEX MATCH "^[^/]+" top "${path}")
  if(top STREQUAL "platform")
    set(${out} platform PARENT_SCOPE)
  elseif(top IN_LIST intro_folders)
    set(${out} intro PARENT_SCOPE)
  elseif(top STREQUAL "frontends" AND path MATCHES "^frontends/([^/]+)/")
    set(${out} "frontends/${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# Why `from` may not include `to`, or the empty string if it may.
function(fault_of from to out)
  set(fault "")
  if(from STREQUAL "platform")
    if(to STREQUAL "intro")
      set(fault "the software PC may not include the intro")
    elseif(to MATCHES "^frontends/")
      set(fault "the software PC may not include a front-end")
    endif()
  elseif(from STREQUAL "intro")
    if(to MATCHES "^frontends/")
      set(fault "the intro may not include a front-end")
    endif()
  elseif(from STREQUAL "frontends/common")
    if(to MATCHES "^frontends/" AND NOT to STREQUAL from)
      set(fault "the front-ends' common/ may not include a front-end")
    endif()
  elseif(from STREQUAL "frontends/inspector")
    if(to MATCHES "^frontends/" AND NOT to STREQUAL from AND NOT to STREQUAL "frontends/common")
      set(fault "the inspector may include only common/, itself and the layers below, not a front-end")
    endif()
  elseif(NOT from STREQUAL "frontends/native")
    if(to MATCHES "^frontends/" AND NOT to STREQUAL from AND NOT to STREQUAL "frontends/common"
       AND NOT to STREQUAL "frontends/inspector")
      set(fault "a front-end may include only common/, inspector/, itself and the layers below, not another front-end")
    endif()
  endif()
  set(${out} "${fault}" PARENT_SCOPE)
endfunction()

if(NOT SOURCE_DIR OR NOT STAMP)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=src -DSTAMP=file -P check_layers.cmake")
endif()
get_filename_component(root "${SOURCE_DIR}" ABSOLUTE)
get_filename_component(tree "${root}" NAME)
file(GLOB_RECURSE sources RELATIVE "${root}" "${root}/*.h" "${root}/*.cpp")
list(SORT sources)

set(faults "")
foreach(source IN LISTS sources)
  if(NOT source MATCHES "/")
    continue()  # the top of the tree holds no sources of a layer
  endif()
  layer_of("${source}" from)
  if(from STREQUAL "")
    string(REGEX MATCH "^[^/]+" top "${source}")
    list(APPEND faults "${tree}/${top}/ is in no layer: add it to the table in check_layers.cmake")
    continue()
  endif()
  get_filename_component(dir "${root}/${source}" DIRECTORY)
  file(STRINGS "${root}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
    # A name found next to the source, or starting with ./ or ../, is taken
    # from the source's folder, as the compiler does; any other from the top.
    if(EXISTS "${dir}/${included}" OR included MATCHES "^\\.\\.?/")
      get_filename_component(resolved "${dir}/${included}" ABSOLUTE)
    else()
      get_filename_component(resolved "${root}/${included}" ABSOLUTE)
    endif()
    file(RELATIVE_PATH included "${root}" "${resolved}")
    layer_of("${included}" to)
    if(to STREQUAL "")
      continue()  # outside the layers (a generated or third-party header)
    endif()
    fault_of("${from}" "${to}" fault)
    if(fault STREQUAL "" AND from STREQUAL "frontends/web" AND to STREQUAL "frontends/common")
      get_filename_component(stem "${included}" NAME_WE)
      if(NOT stem IN_LIST host_free_common)
        set(fault "the page may include of common/ only its host-free part, unchained_frontend_core")
      endif()
    endif()
    if(NOT fault STREQUAL "")
      list(APPEND faults "${tree}/${source} includes ${included}: ${fault}")
    endif()
  endforeach()
endforeach()

if(faults)
  # One line each, unwrapped, so a message names the file and the rule whole.
  list(REMOVE_DUPLICATES faults)
  foreach(fault IN LISTS faults)
    message(NOTICE "${fault}")
  endforeach()
  list(LENGTH faults count)
  message(FATAL_ERROR "${count} include(s) cross the layers; see above")
endif()
file(TOUCH "${STAMP}")

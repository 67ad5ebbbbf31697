# Keeps the source folders layered: every `#include "…"` under src/ points to
# the same folder or to one below it, never up.
#
#   database, languages   the data store and the interface language (side by
#                         side: neither includes the other)
#   core                  computations and non-widget services, built on them
#   core/widgets          shared input widgets (part of the GUI library)
#   app                   services of the window: dialogs, table look, PDFs,
#                         desktop services, and the shell
#   screens               the pages
#   src itself            main.cpp
#
# Two exceptions name the shell, which sits on top of the pages: the page
# registry (app/pages.cpp) is the one file below screens that knows every
# page, and the shell's window and registry headers (app/main_window.h,
# app/pages.h) are for the shell alone, so no page includes them.
#
#   cmake -DSOURCE_DIR=<src> -P check_include_layers.cmake   check a tree
#   cmake -DSELF_TEST_DIR=<dir> -P check_include_layers.cmake
#       build two small trees in <dir>, one sound and one with upward
#       includes, and check that exactly the planted includes are caught
cmake_minimum_required(VERSION 3.25)

set(LAYER_database 0)
set(LAYER_languages 0)
set(LAYER_core 1)
set(LAYER_core/widgets 2)
set(LAYER_app 3)
set(LAYER_screens 4)
set(LAYER_. 5)
set(SHELL_HEADERS app/main_window.h app/pages.h)
set(PAGE_REGISTRY app/pages.cpp)

# The folder of a path relative to src/ ("." for src itself).
function(folder_of path out)
  get_filename_component(folder "${path}" DIRECTORY)
  if(folder STREQUAL "")
    set(folder ".")
  endif()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

# Sets `out` to the list of faults found under `root` ("file:line: text").
function(check_tree root out)
  get_filename_component(root "${root}" ABSOLUTE)
  set(faults "")
  set(includes_seen 0)
  file(GLOB_RECURSE sources RELATIVE "${root}" "${root}/*.h" "${root}/*.cpp")
  list(SORT sources)
  foreach(source IN LISTS sources)
    folder_of("${source}" from)
    if(NOT DEFINED LAYER_${from})
      list(APPEND faults "${source}: the folder ${from} has no place in the layers")
      continue()
    endif()
    # One list element per line: the characters that CMake's lists give a
    # meaning (";", "\", "[", "]") are taken out first; include lines keep
    # what matters to them.
    file(READ "${root}/${source}" text)
    string(REPLACE "\\" "/" text "${text}")
    string(REPLACE ";" "," text "${text}")
    string(REPLACE "[" "(" text "${text}")
    string(REPLACE "]" ")" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(line_number 0)
    foreach(line IN LISTS lines)
      math(EXPR line_number "${line_number} + 1")
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
        continue()
      endif()
      set(target "${CMAKE_MATCH_1}")
      math(EXPR includes_seen "${includes_seen} + 1")
      if(target MATCHES "/")
        folder_of("${target}" to)
      else()
        # A bare name is a file of the includer's own folder.
        set(to "${from}")
      endif()
      set(where "${source}:${line_number}: #include \"${target}\"")
      if(NOT DEFINED LAYER_${to})
        list(APPEND faults "${where}: the folder ${to} has no place in the layers")
      elseif(target IN_LIST SHELL_HEADERS AND NOT from STREQUAL "app" AND NOT from STREQUAL ".")
        list(APPEND faults "${where}: only the shell (app/) includes the main window and the page registry")
      elseif(from STREQUAL "app" AND to STREQUAL "screens" AND source STREQUAL PAGE_REGISTRY)
        # The page registry builds every page.
      elseif(${LAYER_${to}} GREATER ${LAYER_${from}})
        list(APPEND faults "${where}: ${from} may not include the higher folder ${to}")
      elseif(${LAYER_${to}} EQUAL ${LAYER_${from}} AND NOT to STREQUAL from)
        list(APPEND faults "${where}: ${from} and ${to} stand side by side and include neither other")
      endif()
    endforeach()
  endforeach()
  if(includes_seen EQUAL 0)
    list(APPEND faults "${root}: no #include lines were found (is this the source folder?)")
  endif()
  set(${out} "${faults}" PARENT_SCOPE)
endfunction()

function(write_tree root)
  file(REMOVE_RECURSE "${root}")
  set(files ${ARGN})
  while(files)
    list(POP_FRONT files name text)
    file(WRITE "${root}/${name}" "${text}\n")
  endwhile()
endfunction()

if(DEFINED SELF_TEST_DIR)
  set(sound_files
    database/money.h "#pragma once"
    database/money.cpp "#include \"database/money.h\"\n#include \"connection.h\""
    languages/language.h "#pragma once"
    core/rules.h "#include \"database/money.h\"\n  #  include \"languages/language.h\""
    core/widgets/entry.h "#include \"core/rules.h\""
    app/main_window.h "#include \"core/widgets/entry.h\""
    app/pages.cpp "#include \"app/main_window.h\"\n#include \"screens/page.h\""
    screens/page.h "#include \"app/dialogs.h\"\n#include <QWidget>\n// #include \"main.h\""
    main.cpp "#include \"app/pages.h\"")
  write_tree("${SELF_TEST_DIR}/sound" ${sound_files})
  check_tree("${SELF_TEST_DIR}/sound" faults)
  if(faults)
    list(JOIN faults "\n  " shown)
    message(FATAL_ERROR "A sound tree was refused:\n  ${shown}")
  endif()

  set(planted_files
    database/charges.cpp "#include \"database/charges.h\"\n#include \"core/dates.h\""
    languages/language.cpp "#include \"database/settings.h\""
    core/rules.cpp "#include \"core/widgets/entry.h\""
    core/widgets/entry.cpp "#include \"app/dialogs.h\""
    app/dialogs.cpp "#include \"screens/page.h\""
    screens/page.cpp "#include \"app/main_window.h\"\n#include \"app/pages.h\""
    extra/thing.cpp "#include \"core/rules.h\""
    core/odd.cpp "#include \"tools/x.h\"")
  write_tree("${SELF_TEST_DIR}/planted" ${planted_files})
  check_tree("${SELF_TEST_DIR}/planted" faults)
  set(expected
    "app/dialogs.cpp:1: #include \"screens/page.h\": app may not include the higher folder screens"
    "core/odd.cpp:1: #include \"tools/x.h\": the folder tools has no place in the layers"
    "core/rules.cpp:1: #include \"core/widgets/entry.h\": core may not include the higher folder core/widgets"
    "core/widgets/entry.cpp:1: #include \"app/dialogs.h\": core/widgets may not include the higher folder app"
    "database/charges.cpp:2: #include \"core/dates.h\": database may not include the higher folder core"
    "extra/thing.cpp: the folder extra has no place in the layers"
    "languages/language.cpp:1: #include \"database/settings.h\": languages and database stand side by side and include neither other"
    "screens/page.cpp:1: #include \"app/main_window.h\": only the shell (app/) includes the main window and the page registry"
    "screens/page.cpp:2: #include \"app/pages.h\": only the shell (app/) includes the main window and the page registry")
  if(NOT faults STREQUAL expected)
    list(JOIN faults "\n  " found)
    list(JOIN expected "\n  " wanted)
    message(FATAL_ERROR "The planted includes were not caught as expected.\nFound:\n  ${found}\nExpected:\n  ${wanted}")
  endif()
  message(STATUS "The checker passes a sound tree and catches each planted include")
  return()
endif()

if(NOT DEFINED SOURCE_DIR)
  message(FATAL_ERROR "Give -DSOURCE_DIR=<src folder> or -DSELF_TEST_DIR=<scratch folder>")
endif()
check_tree("${SOURCE_DIR}" faults)
if(faults)
  list(LENGTH faults count)
  list(JOIN faults "\n  " shown)
  message(FATAL_ERROR "${count} fault(s) against the layers "
                      "(database, languages < core < core/widgets < app < screens):\n  ${shown}")
endif()
message(STATUS "Every #include under ${SOURCE_DIR} points to its own folder or below")

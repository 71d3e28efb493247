# The layering check over small trees: each case is one source and the
# header it includes, and the fault the check must name, or "ok".
# Run as: cmake -DCHECKER=check_layers.cmake -DWORK=dir -P layering_test.cmake
cmake_minimum_required(VERSION 3.25)

set(cases
  "show/scroll.cpp|frontends/window/window.h|src/show/scroll.cpp includes frontends/window/window.h: the intro may not include a front-end"
  "shared/state.h|frontends/common/options.h|src/shared/state.h includes frontends/common/options.h: the intro may not include a front-end"
  "show/scroll.cpp|../frontends/terminal/canvas.h|src/show/scroll.cpp includes frontends/terminal/canvas.h: the intro may not include a front-end"
  "platform/pc.cpp|show/scroll.h|src/platform/pc.cpp includes show/scroll.h: the software PC may not include the intro"
  "platform/vga/frame.cpp|frontends/common/png.h|src/platform/vga/frame.cpp includes frontends/common/png.h: the software PC may not include a front-end"
  "frontends/common/loop.cpp|frontends/headless/headless.h|src/frontends/common/loop.cpp includes frontends/headless/headless.h: the front-ends' common/ may not include a front-end"
  "frontends/terminal/canvas.cpp|frontends/window/layout.h|src/frontends/terminal/canvas.cpp includes frontends/window/layout.h: a front-end may include only common/, inspector/, itself and the layers below, not another front-end"
  "frontends/inspector/panel.cpp|frontends/window/window.h|src/frontends/inspector/panel.cpp includes frontends/window/window.h: the inspector may include only common/, itself and the layers below, not a front-end"
  "frontends/common/frontend.cpp|frontends/inspector/view.h|src/frontends/common/frontend.cpp includes frontends/inspector/view.h: the front-ends' common/ may not include a front-end"
  "frontends/web/page.cpp|frontends/common/png_writer.h|src/frontends/web/page.cpp includes frontends/common/png_writer.h: the page may include of common/ only its host-free part, unchained_frontend_core"
  "extras/thing.cpp|platform/pc.h|src/extras/ is in no layer"
  "platform/vga/frame.cpp|platform/pc.h|ok"
  "show/scroll.cpp|shared/state.h|ok"
  "loader/screen.cpp|platform/vga/frame.h|ok"
  "frontends/common/loop.cpp|control/intro.h|ok"
  "frontends/window/window.cpp|frontends/common/loop.h|ok"
  "frontends/terminal/canvas.cpp|frontends/terminal/cells.h|ok"
  "frontends/window/window.cpp|frontends/inspector/view.h|ok"
  "frontends/inspector/view.cpp|frontends/common/picture.h|ok"
  "frontends/inspector/view.cpp|control/intro_view.h|ok"
  "frontends/native/run.cpp|frontends/window/window.h|ok"
  "frontends/native/run.cpp|frontends/terminal/canvas.h|ok"
  "frontends/web/page.cpp|frontends/common/key_script.h|ok"
  "frontends/web/page.cpp|frontends/web/page_link.h|ok"
)

set(failures 0)
set(index 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 source)
  list(GET fields 1 included)
  list(GET fields 2 expected)
  math(EXPR index "${index} + 1")
  set(tree "${WORK}/case-${index}/src")
  file(REMOVE_RECURSE "${WORK}/case-${index}")
  file(WRITE "${tree}/${source}" "#include \"${included}\"\n#include <vector>\n")
  get_filename_component(header "${tree}/${source}/../${included}" ABSOLUTE)
  if(NOT included MATCHES "^\\.")
    set(header "${tree}/${included}")
  endif()
  file(WRITE "${header}" "#pragma once\n")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${tree} -DSTAMP=${WORK}/case-${index}/stamp -P "${CHECKER}"
    RESULT_VARIABLE code ERROR_VARIABLE output)
  if(expected STREQUAL "ok")
    if(NOT code EQUAL 0 OR NOT EXISTS "${WORK}/case-${index}/stamp")
      message("FAIL: ${source} including ${included} was refused:\n${output}")
      math(EXPR failures "${failures} + 1")
    endif()
  else()
    string(FIND "${output}" "${expected}" at)
    if(code EQUAL 0 OR at EQUAL -1 OR EXISTS "${WORK}/case-${index}/stamp")
      message("FAIL: ${source} including ${included} should fail with\n  ${expected}\ngot exit ${code}:\n${output}")
      math(EXPR failures "${failures} + 1")
    endif()
  endif()
endforeach()

list(LENGTH cases count)
message("${count} cases, ${failures} failed")
if(failures GREATER 0)
  message(FATAL_ERROR "the layering check is wrong")
endif()

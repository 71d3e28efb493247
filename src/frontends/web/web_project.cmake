# The browser build, configured with emcmake. The content generators are
# host tools: a native build of this project runs them, and this build
# takes their headers from its generated/ folder (UNCHAINED_HOST_GENERATED),
# as a cross build takes what its build machine made. ./web.sh does both.

set(UNCHAINED_HOST_GENERATED "" CACHE PATH
    "generated/ of a native build of this project (the font and the artwork headers)")
foreach(header platform/cp437_font.h content/built_in_art.h)
  if(NOT EXISTS "${UNCHAINED_HOST_GENERATED}/${header}")
    message(FATAL_ERROR "${UNCHAINED_HOST_GENERATED}/${header} not found: build the native generators first "
                        "(./web.sh does) and pass their folder as -DUNCHAINED_HOST_GENERATED=BUILD/generated")
  endif()
endforeach()

# A run ends by unwinding (the DOS exit), so exceptions must be caught;
# em++ leaves catching off unless asked, at compile and at link time.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Optimised as one program: the page loads every byte of it.
add_compile_options(-flto)
add_link_options(-flto)
# 128-bit SIMD (every current browser has it) halves the cost of turning a
# display frame into the canvas's pixels.
add_compile_options(-msimd128)

add_library(unchained_font INTERFACE)
target_include_directories(unchained_font INTERFACE ${UNCHAINED_HOST_GENERATED})
add_library(unchained_art INTERFACE)
target_include_directories(unchained_art INTERFACE ${UNCHAINED_HOST_GENERATED})

add_subdirectory(src)
# The inspector is drawn at most once a frame, and only while its panels
# are open: small serves the page better than fast there, for it and for
# the register views it reads.
target_compile_options(unchained_inspector PRIVATE -Os)
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/platform/vga/register_view.cpp
  TARGET_DIRECTORY unchained_platform PROPERTIES COMPILE_OPTIONS -Os)

if(UNCHAINED_BUILD_TESTS AND PROJECT_IS_TOP_LEVEL)
  enable_testing()
  add_subdirectory(tests/web)
endif()

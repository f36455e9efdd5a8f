# qvr_juce: the one JUCE library of a build, compiled once and linked into every bundle.
#
# The five GUI modules come from the distribution's module sources. They are built as one static,
# position-independent archive with hidden symbols; every bundle links it, and because bundles are
# linked with --exclude-libs,ALL each bundle keeps a private copy of JUCE's statics.
#
# The distribution's JUCE is built without its bundled image and compression libraries, so the
# system libpng, libjpeg, zlib and freetype are linked through pkg-config. JUCE opens libX11 and
# its extensions at run time; only their headers are needed here.
#
# Nothing builds this target unless something that links it is built.
set(QVR_JUCE_MODULES_DIR /usr/share/juce/modules CACHE PATH "Folder holding the JUCE modules")

set(_qvr_juce_modules juce_core juce_events juce_data_structures juce_graphics juce_gui_basics)

if(NOT EXISTS ${QVR_JUCE_MODULES_DIR}/juce_core/juce_core.h)
  message(FATAL_ERROR "JUCE modules not found in ${QVR_JUCE_MODULES_DIR}: install juce-modules-source-data "
                      "(scripts/deps) or set QVR_JUCE_MODULES_DIR")
endif()

find_package(PkgConfig REQUIRED)
pkg_check_modules(QVR_JUCE_LIBS REQUIRED IMPORTED_TARGET freetype2 libpng libjpeg zlib)
pkg_check_modules(QVR_JUCE_X11 REQUIRED IMPORTED_TARGET x11 xext xrandr xinerama xcursor xrender)
find_package(Threads REQUIRED)

set(_qvr_juce_sources)
foreach(module ${_qvr_juce_modules})
  list(APPEND _qvr_juce_sources ${QVR_JUCE_MODULES_DIR}/${module}/${module}.cpp)
endforeach()

add_library(qvr_juce STATIC ${_qvr_juce_sources})
set_target_properties(qvr_juce PROPERTIES
  POSITION_INDEPENDENT_CODE ON
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON)

# Third-party code: its own warnings are not ours to fix.
target_compile_options(qvr_juce PRIVATE -w)

target_include_directories(qvr_juce SYSTEM PUBLIC ${QVR_JUCE_MODULES_DIR})
# X11 headers only (JUCE loads the libraries itself).
target_include_directories(qvr_juce SYSTEM PRIVATE ${QVR_JUCE_X11_INCLUDE_DIRS})

# Everything that includes a JUCE header must see the same configuration as the library.
target_compile_definitions(qvr_juce PUBLIC
  JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
  JUCE_USE_CURL=0
  JUCE_WEB_BROWSER=0
  JUCE_MODAL_LOOPS_PERMITTED=1
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_REPORT_APP_USAGE=0
  # A bundle inside a host must not write to the host's standard output.
  JUCE_DISABLE_JUCE_VERSION_PRINTING=1
  JUCE_INCLUDE_ZLIB_CODE=0
  JUCE_INCLUDE_PNGLIB_CODE=0
  JUCE_INCLUDE_JPEGLIB_CODE=0
  JUCE_USE_XSHM=1
  JUCE_USE_XRENDER=0)
foreach(module ${_qvr_juce_modules})
  target_compile_definitions(qvr_juce PUBLIC JUCE_MODULE_AVAILABLE_${module}=1)
endforeach()
# Debug builds are JUCE debug builds: its leak detector reports objects still alive when a bundle unloads,
# and failed JUCE assertions are printed (the tests fail on both).
target_compile_definitions(qvr_juce PUBLIC $<$<CONFIG:Debug>:_DEBUG=1>)

target_link_libraries(qvr_juce PUBLIC PkgConfig::QVR_JUCE_LIBS Threads::Threads ${CMAKE_DL_LIBS} rt)

# Test executables of the user interface, and the wrappers some tests need.
#
# velmora_gui_tests(<folder> <label> LIBS <libs>... [GL_SUITES <suite>...])
#   Tests/*.cpp of a folder into one executable; the folder's tests bring their own
#   main, which makes the QApplication. Every test runs on Qt's offscreen platform,
#   except the suites named in GL_SUITES: they need a real OpenGL ES context, which the
#   offscreen platform lacks, so each runs as one test under a virtual X server
#   (xvfb-run) with EGL on Mesa's software rasteriser, and fails (never skips) when no
#   context can be made there.
#
# velmora_secret_service_test(<name> <target> <gtest filter> <label>)
#   Runs the selected (disabled by default) cases of a test executable in a private
#   D-Bus session with an unlocked keyring (SecretServiceSession.sh), time-bounded.

find_program(VELMORA_XVFB_RUN xvfb-run)
# No session bus: with a display and no bus address, Qt's D-Bus link autolaunches a bus
# for the virtual display, and dbus-launch sleeps 3 s before the test can go on.
set(VELMORA_GUI_GL_ENVIRONMENT
  QT_QPA_PLATFORM=xcb QT_XCB_GL_INTEGRATION=xcb_egl LIBGL_ALWAYS_SOFTWARE=1 VELMORA_REQUIRE_GL=1
  DBUS_SESSION_BUS_ADDRESS=disabled:)

# Qt6::Test as the GUI tests link it: its headers and library, without the two definitions
# its CMake target puts on every file (QT_TESTCASE_SOURCEDIR and QT_TESTCASE_BUILDDIR, this
# checkout's absolute paths, read only by QFINDTESTDATA, which our tests do not use): on
# every compile line they would make each GUI test file of a clone in another folder miss
# ccache. Test libraries link it in place of Qt6::Test, and velmora_gui_tests puts it in
# place of a Qt6::Test in its LIBS.
function(velmora_qt_test_library)
  if(TARGET velmora_qt_test)
    return()
  endif()
  add_library(velmora_qt_test INTERFACE)
  target_link_libraries(velmora_qt_test INTERFACE $<LINK_ONLY:Qt6::Test>)
  target_include_directories(velmora_qt_test SYSTEM INTERFACE
    $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(velmora_qt_test INTERFACE QT_TESTLIB_LIB)
endfunction()

function(velmora_gui_tests folder label)
  if(NOT VELMORA_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS;GL_SUITES" ${ARGN})
  if("Qt6::Test" IN_LIST ARG_LIBS)
    velmora_qt_test_library()
    list(TRANSFORM ARG_LIBS REPLACE "^Qt6::Test$" velmora_qt_test)
  endif()
  file(GLOB test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/Tests/*.cpp")
  if(NOT test_sources)
    return()
  endif()
  string(REPLACE "/" "_" name "${folder}")
  string(TOLOWER "velmora_${name}_tests" target)
  add_executable(${target})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  velmora_unity_sources(${target} ${test_sources})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock velmora_warnings)
  velmora_test_compile_setup(${target})
  velmora_test_optimization(${target})
  if(VELMORA_SANITIZE)
    target_sources(${target} PRIVATE "${CMAKE_SOURCE_DIR}/Source/Tests/Support/LeakSanitizerSuppressions.cpp")
  endif()

  set(filter "")
  foreach(suite IN LISTS ARG_GL_SUITES)
    list(APPEND filter "${suite}.*")
  endforeach()
  list(JOIN filter ":" filter)
  if(filter)
    set(filter "-${filter}")
  else()
    set(filter "*")
  endif()
  velmora_suite_tests(${target} FILTER "${filter}"
    PROPERTIES LABELS ${label} ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

  foreach(suite IN LISTS ARG_GL_SUITES)
    if(VELMORA_XVFB_RUN)
      set(launcher ${VELMORA_XVFB_RUN} -a -s "-screen 0 1280x1024x24")
    else()
      set(launcher) # fails with the reason: no display, no GL
    endif()
    add_test(NAME ${suite} COMMAND ${launcher} $<TARGET_FILE:${target}> --gtest_filter=${suite}.*)
    # COST: the GL suites are the longest tests (a real core drawn by the software driver);
    # CTest starts them first, so that none is left running alone at the end of a run.
    set_tests_properties(${suite} PROPERTIES LABELS ${label} TIMEOUT 180 COST 100
      ENVIRONMENT "${VELMORA_GUI_GL_ENVIRONMENT};VELMORA_DATA_PATH=${VELMORA_DATA_DIR}")
  endforeach()
endfunction()

function(velmora_secret_service_test name target filter label)
  if(NOT VELMORA_TESTS)
    return()
  endif()
  add_test(NAME ${name}
    COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/SecretServiceSession.sh
      $<TARGET_FILE:${target}> --gtest_also_run_disabled_tests --gtest_filter=${filter})
  set_tests_properties(${name} PROPERTIES LABELS ${label} TIMEOUT 120
    ENVIRONMENT VELMORA_SECRET_SERVICE_SESSION=1)
endfunction()

# velmora_link_screens(<target> <library>...)
#   Links screen libraries whole into a program (the application, the screenshot
#   harness): their screens and samples register through static objects that nothing
#   calls, which a plain link of a static library would drop.
#   (The library is also linked as usual, for its dependencies and its place in the
#   build order; a library loaded whole once adds nothing when it comes again.)
function(velmora_link_screens target)
  foreach(library IN LISTS ARGN)
    target_link_libraries(${target} PRIVATE ${library})
    # One SHELL: group per library: CMake drops repeated single options, which would
    # leave every library after the first out of the whole-archive bracket.
    target_link_options(${target} PRIVATE
      "SHELL:-Wl,--whole-archive $<TARGET_FILE:${library}> -Wl,--no-whole-archive")
  endforeach()
endfunction()

# The Win32 window, built in the test program with fakes for the dialogs and the shell, run under
# Wine in a virtual desktop (scripts/test-windows.sh starts Xvfb and sets the prefix up).
file(GLOB TREVALLO_WIN32_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/win32/*.cpp)
add_executable(trevallo_win32_tests ${TREVALLO_WIN32_TEST_SOURCES}
  # The test server's side, shared with the Excel client's tests.
  ${CMAKE_CURRENT_SOURCE_DIR}/excel/test_server.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/excel/recorded_traffic.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/excel/excel_run_fixture.cpp
  ${TREVALLO_WINDOWS_RESOURCES})
target_include_directories(trevallo_win32_tests PRIVATE ${PROJECT_SOURCE_DIR}/resources)
target_link_libraries(trevallo_win32_tests PRIVATE trevallo_ui_win32 trevallo_workbook GTest::gmock
  GTest::gtest ole32 oleaut32 uuid advapi32 version comdlg32)
set(TREVALLO_WIN32_RESULT_DIR ${CMAKE_CURRENT_BINARY_DIR}/win32-results)
target_compile_definitions(trevallo_win32_tests PRIVATE
  TREVALLO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  TREVALLO_WIN32_RESULT_DIR="Z:${TREVALLO_WIN32_RESULT_DIR}")
# The test server's DLL beside the tests; trevallo.exe in ../app for its resources.
add_dependencies(trevallo_win32_tests trevallo_test_excel_server trevallo trevallo_win32_probe)
gtest_discover_tests(trevallo_win32_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
  NO_PRETTY_VALUES PROPERTIES TIMEOUT 120 RESOURCE_LOCK trevallo_excel_registration
  FIXTURES_SETUP trevallo_win32_result LABELS win32)

# The saved result of the run without Excel, read back by the peer checks.
# Debian's python3, which has openpyxl (scripts/setup.sh).
set(TREVALLO_PYTHON3 /usr/bin/python3)
if(EXISTS ${TREVALLO_PYTHON3})
  add_test(NAME win32_window_result_peer
    COMMAND ${TREVALLO_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/peer/check_window_result.py
      "${TREVALLO_WIN32_RESULT_DIR}/窗口 结果/扬压力-图表.xlsx"
      ${PROJECT_SOURCE_DIR}/samples/data.xlsx ${PROJECT_SOURCE_DIR}/samples/template.xltx
      start_number=5 unit=月 interval=6)
  set_tests_properties(win32_window_result_peer PROPERTIES FIXTURES_REQUIRED trevallo_win32_result
    TIMEOUT 120 LABELS "win32;peer")
endif()

# The real program: started, its window found and checked, closed.
add_executable(trevallo_win32_probe ${CMAKE_CURRENT_SOURCE_DIR}/win32/probe/window_probe.cpp)
set_target_properties(trevallo_win32_probe PROPERTIES OUTPUT_NAME window_probe)
target_link_options(trevallo_win32_probe PRIVATE -municode)
find_package(ZLIB REQUIRED)
target_link_libraries(trevallo_win32_probe PRIVATE ZLIB::ZLIB gdi32)
target_compile_definitions(trevallo_win32_probe PRIVATE UNICODE _UNICODE)
add_test(NAME win32_program_shows_its_window
  COMMAND trevallo_win32_probe $<TARGET_FILE:trevallo>)
set_tests_properties(win32_program_shows_its_window PROPERTIES TIMEOUT 120 LABELS win32)

# The installer: silent install, the installed program shows its window, silent uninstall.
if(TREVALLO_SETUP)
  add_test(NAME win32_installer
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/win32/installer_test.sh ${TREVALLO_SETUP}
      $<TARGET_FILE:trevallo_win32_probe>)
  set_tests_properties(win32_installer PROPERTIES TIMEOUT 300 LABELS win32)
endif()

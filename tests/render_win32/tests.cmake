# The Windows painter's pictures: under Wine, checked for their parts and compared with the Qt
# painter's reference picture of the same chart. On Linux, the program that draws that reference
# (fixtures/render_win32/sample_chart_qt.png), and the check that it is still the Qt painter's:
#   QT_QPA_PLATFORM=offscreen build/tests/trevallo_qt_reference_chart \
#     tests/fixtures/render_win32/sample_chart_qt.png
if(WIN32)
  add_executable(trevallo_render_win32_tests
    ${CMAKE_CURRENT_LIST_DIR}/gdiplus_painter_test.cpp)
  target_link_libraries(trevallo_render_win32_tests PRIVATE trevallo_render_gdiplus gdiplus
    GTest::gtest_main)
  target_compile_definitions(trevallo_render_win32_tests PRIVATE UNICODE _UNICODE
    TREVALLO_REFERENCE_PICTURE="Z:${CMAKE_CURRENT_LIST_DIR}/../fixtures/render_win32/sample_chart_qt.png"
    TREVALLO_PICTURE_DIR="Z:${CMAKE_CURRENT_BINARY_DIR}/render-win32-pictures")
  gtest_discover_tests(trevallo_render_win32_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES PROPERTIES TIMEOUT 120 LABELS win32)
else()
  add_executable(trevallo_qt_reference_chart ${CMAKE_CURRENT_LIST_DIR}/make_reference.cpp)
  target_link_libraries(trevallo_qt_reference_chart PRIVATE trevallo_render)
  # The committed reference is the Qt painter's picture of today.
  add_test(NAME qt_reference_chart_is_current COMMAND trevallo_qt_reference_chart --check
    ${CMAKE_CURRENT_LIST_DIR}/../fixtures/render_win32/sample_chart_qt.png)
  set_tests_properties(qt_reference_chart_is_current PROPERTIES TIMEOUT 120
    ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endif()

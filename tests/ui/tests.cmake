# The window through its real Qt widgets, offscreen. The geometry tests and the chart tabs run
# again at 144 DPI.
if(NOT TARGET trevallo_ui_qt)
  return()
endif()

file(GLOB UI_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp)
add_executable(trevallo_ui_tests ${UI_TEST_SOURCES})
target_link_libraries(trevallo_ui_tests PRIVATE trevallo_ui_qt Qt6::Test GTest::gmock GTest::gtest)
target_compile_definitions(trevallo_ui_tests PRIVATE
  TREVALLO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  TREVALLO_PUBLISHER_SITE="${TREVALLO_PUBLISHER_SITE}")
# The offscreen screen of a common laptop, 1280 × 900, which the 144 DPI runs scale down to
# 853 × 600 device-independent pixels.
set(UI_TEST_SCREEN "offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/ui/screen-1280x900.json")
set(UI_TEST_ENVIRONMENT "QT_QPA_PLATFORM=${UI_TEST_SCREEN};QT_QUICK_BACKEND=software;PYTHONDONTWRITEBYTECODE=1")
gtest_discover_tests(trevallo_ui_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
  NO_PRETTY_VALUES PROPERTIES TIMEOUT 300 ENVIRONMENT "${UI_TEST_ENVIRONMENT}")
add_test(NAME ui_geometry_at_144_dpi
         COMMAND trevallo_ui_tests --gtest_filter=GeometryTest.*)
set_tests_properties(ui_geometry_at_144_dpi PROPERTIES TIMEOUT 300
  ENVIRONMENT "${UI_TEST_ENVIRONMENT};QT_SCALE_FACTOR=1.5;TREVALLO_TEST_DPI=144")

# The chart tabs drawn at device pixels of a 144 DPI screen, and the result window on it.
add_test(NAME ui_result_charts_at_144_dpi
         COMMAND trevallo_ui_tests --gtest_filter=ResultChartTest.*:ResultWindowTest.FitsTheScreen*)
set_tests_properties(ui_result_charts_at_144_dpi PROPERTIES TIMEOUT 300
  ENVIRONMENT "${UI_TEST_ENVIRONMENT};QT_SCALE_FACTOR=1.5")

# Not a test: makes docs/window.png and docs/result-window.png (scripts/make-screenshots.sh).
add_executable(trevallo_screenshots ${CMAKE_CURRENT_SOURCE_DIR}/ui/screenshots/make_screenshots.cpp)
target_link_libraries(trevallo_screenshots PRIVATE trevallo_ui_qt)

# Excel through OLE Automation, proven against a test automation server of our own: an in-process
# DLL and an out-of-process local server, both registered as "Excel.Application" by the tests.
set(TREVALLO_EXCEL_SERVER_DIR ${CMAKE_CURRENT_SOURCE_DIR}/excel/server)

add_library(trevallo_test_excel_model STATIC
  ${TREVALLO_EXCEL_SERVER_DIR}/class_factory.cpp
  ${TREVALLO_EXCEL_SERVER_DIR}/journal.cpp
  ${TREVALLO_EXCEL_SERVER_DIR}/model.cpp)
target_link_libraries(trevallo_test_excel_model PUBLIC ole32 oleaut32 uuid)

add_library(trevallo_test_excel_server MODULE
  ${TREVALLO_EXCEL_SERVER_DIR}/in_process_server.cpp
  ${TREVALLO_EXCEL_SERVER_DIR}/in_process_server.def)
set_target_properties(trevallo_test_excel_server PROPERTIES PREFIX "")
target_link_libraries(trevallo_test_excel_server PRIVATE trevallo_test_excel_model)

add_executable(trevallo_test_excel_server_exe WIN32 ${TREVALLO_EXCEL_SERVER_DIR}/local_server.cpp)
set_target_properties(trevallo_test_excel_server_exe PROPERTIES OUTPUT_NAME trevallo_test_excel_server)
target_link_libraries(trevallo_test_excel_server_exe PRIVATE trevallo_test_excel_model)

file(GLOB TREVALLO_EXCEL_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/excel/*.cpp)
add_executable(trevallo_excel_tests ${TREVALLO_EXCEL_TEST_SOURCES})
target_link_libraries(trevallo_excel_tests PRIVATE trevallo_excel trevallo_workbook GTest::gmock
  GTest::gtest_main ole32 oleaut32 uuid advapi32 gdiplus) # GDI+: reads the pictures back
target_compile_definitions(trevallo_excel_tests PRIVATE TREVALLO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
# The tests find the server's DLL and EXE beside themselves, trevallo-batch.exe in ../app.
add_dependencies(trevallo_excel_tests trevallo_test_excel_server trevallo_test_excel_server_exe
  trevallo-batch)
# Each test points "Excel.Application" at the server it needs: never two at once.
gtest_discover_tests(trevallo_excel_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
  NO_PRETTY_VALUES PROPERTIES TIMEOUT 120 RESOURCE_LOCK trevallo_excel_registration)

# Checks of trevallo-batch's results against spreadsheet programs we did not write (openpyxl,
# LibreOffice through UNO), and end-to-end cases of the command. They need Debian's python3.
if(NOT TARGET trevallo-batch)
  message(STATUS "peer tests: no trevallo-batch target, not registered")
  return()
endif()

set(TREVALLO_PEER_PYTHON /usr/bin/python3)
set(TREVALLO_PEER_DIR ${CMAKE_CURRENT_SOURCE_DIR}/peer)

function(trevallo_peer_test name script label)
  add_test(NAME ${name}
           COMMAND ${TREVALLO_PEER_PYTHON} ${TREVALLO_PEER_DIR}/${script} $<TARGET_FILE:trevallo-batch>)
  set_tests_properties(${name} PROPERTIES
    TIMEOUT 900
    ENVIRONMENT "PYTHONDONTWRITEBYTECODE=1;PYTHONIOENCODING=utf-8"
    LABELS ${label})
endfunction()

# The peer programs check the files; the command's own failure cases also run under the sanitizers.
trevallo_peer_test(peer_openpyxl check_openpyxl.py peer)
trevallo_peer_test(peer_libreoffice check_libreoffice.py peer)
trevallo_peer_test(cli_end_to_end test_cli.py cli)
trevallo_peer_test(peer_legacy_look check_legacy_look.py peer)
# A legacy data workbook's hyperlinks, validation, conditional formats, autofilter, page setup and
# outline in the result: openpyxl always, LibreOffice (beside its reading of the .xls) when installed.
trevallo_peer_test(peer_legacy_sheet_features check_legacy_sheet_features.py peer)
# LibreOffice is installed by scripts/setup.sh --peer; without it the check says so and skips.
set_tests_properties(peer_libreoffice PROPERTIES SKIP_RETURN_CODE 77)
# Chart templates as users have them (an Excel 97-2003 .xlt chart sheet, charts embedded in a
# worksheet by LibreOffice): openpyxl always, LibreOffice when installed.
trevallo_peer_test(peer_chart_templates check_chart_templates.py peer)
# The chart gallery's reversed, logarithmic, combination and secondary-axis templates: their
# value axes as openpyxl and LibreOffice read the results.
trevallo_peer_test(peer_chart_gallery check_chart_gallery.py peer)
# The charts we draw ourselves: the report's text and table, the pictures (needs poppler-utils).
trevallo_peer_test(render_end_to_end test_render.py cli)
set_tests_properties(render_end_to_end PROPERTIES SKIP_RETURN_CODE 77)
# Our drawing side by side with LibreOffice's rendering of the same result.
trevallo_peer_test(peer_render_libreoffice check_render_libreoffice.py peer)
set_tests_properties(peer_render_libreoffice PROPERTIES SKIP_RETURN_CODE 77)
# The characteristic-values sheet (--stats-sheet) against this script's own computation, read by
# openpyxl always and by LibreOffice when installed (also through a legacy copy of the data).
trevallo_peer_test(peer_stats_sheet check_stats_sheet.py peer)

# The Word report: its parts read back (always), LibreOffice Writer's and python-docx's readings
# of it (each skipped when not installed: libreoffice-writer-nogui, python3-docx).
foreach(mode structure libreoffice python-docx)
  add_test(NAME word_report_${mode}
           COMMAND ${TREVALLO_PEER_PYTHON} ${TREVALLO_PEER_DIR}/test_word_report.py
                   $<TARGET_FILE:trevallo-batch> ${mode})
  set_tests_properties(word_report_${mode} PROPERTIES
    TIMEOUT 900 SKIP_RETURN_CODE 77
    ENVIRONMENT "PYTHONDONTWRITEBYTECODE=1;PYTHONIOENCODING=utf-8")
endforeach()
set_tests_properties(word_report_structure PROPERTIES LABELS cli)
set_tests_properties(word_report_libreoffice word_report_python-docx PROPERTIES LABELS peer)

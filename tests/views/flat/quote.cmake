# The artwork of the flat-sheet quote screen and its job details with the sheet drawing.
brellow_add_test(test_views_flat_quote SOURCES tst_flatsheetspecs2views.cpp ${PROJECT_SOURCE_DIR}/tests/flat/quotesupport.h
  LIBS brellow_flat_screens brellow_flat_screensplugin brellow_settings brellow_test_context brellow_test_views Qt6::Quick GUI)
target_compile_definitions(test_views_flat_quote PRIVATE SCREENSHOT_DIR="${CMAKE_CURRENT_BINARY_DIR}/screenshots")

# The flat-sheet job entry's artwork, with the paper picker over it.
if(TARGET brellow_flat_screens)
  brellow_add_test(test_views_flat_entry SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_flatsheetspecs1views.cpp
    LIBS brellow_flat_screens brellow_flat_screensplugin brellow_widgets brellow_widgetsplugin
    brellow_settings brellow_settingsplugin brellow_test_context brellow_test_views Qt6::Quick GUI)
  target_compile_definitions(test_views_flat_entry PRIVATE SCREENSHOT_DIR="${CMAKE_CURRENT_BINARY_DIR}/screenshots")
endif()

# The artwork of the general settings and the booklet finishing settings.
brellow_add_test(test_views_generalsettings SOURCES tst_generalsettingsviews.cpp
  LIBS brellow_settings brellow_settingsplugin brellow_booklet_screens brellow_booklet_screensplugin
  brellow_test_context brellow_test_views Qt6::Quick GUI)
target_compile_definitions(test_views_generalsettings PRIVATE SCREENSHOT_DIR="${CMAKE_CURRENT_BINARY_DIR}/screenshots")

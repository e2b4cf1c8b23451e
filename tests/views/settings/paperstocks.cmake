# The paper stock catalogue's artwork: the list, the stock pop-up and the delete confirmation.
brellow_add_test(test_views_paperstocks SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_paperstocksviews.cpp
  LIBS brellow_settings brellow_settingsplugin brellow_test_context brellow_test_views Qt6::Quick GUI)
target_compile_definitions(test_views_paperstocks PRIVATE SCREENSHOT_DIR="${CMAKE_CURRENT_BINARY_DIR}/screenshots")

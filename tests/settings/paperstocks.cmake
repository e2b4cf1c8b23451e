# The paper stock catalogue: its rules, the screen, its pop-up and its confirmation.
brellow_add_test(test_paperstocks SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_paperstocks.cpp
  LIBS brellow_settings brellow_test_context)

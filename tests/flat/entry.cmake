# The flat-sheet job entry: its rules driven through the screen, the picker's hand-over, the
# quote screen above it and the start screen below it.
if(TARGET brellow_flat_screens)
  brellow_add_test(test_flat_entry SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_flatsheetspecs1.cpp
    LIBS brellow_flat_screens brellow_startscreen brellow_test_context)
endif()

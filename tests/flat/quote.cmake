# The flat-sheet quote screen with its job details, and the drawing of the press sheet.
brellow_add_test(test_flat_quote SOURCES tst_flatsheetspecs2.cpp quotesupport.h
  LIBS brellow_flat_screens brellow_settings brellow_test_context)
brellow_add_test(test_flat_sheetdrawing SOURCES tst_sheetlayoutdrawing.cpp
  LIBS brellow_flat_screens)
# A whole job from the start screen to the quoted price and its details.
brellow_add_test(test_flat_job SOURCES tst_flatjob.cpp quotesupport.h
  LIBS brellow_flat_screens brellow_startscreen brellow_settings brellow_test_context)

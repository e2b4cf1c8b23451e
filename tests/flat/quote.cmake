# The flat-sheet quote screen with its job details, and the drawing of the press sheet.
brellow_add_test(test_flat_quote SOURCES tst_flatsheetspecs2.cpp quotesupport.h
  LIBS brellow_flat_screens brellow_settings brellow_test_context)
brellow_add_test(test_flat_sheetdrawing SOURCES tst_sheetlayoutdrawing.cpp
  LIBS brellow_flat_screens)

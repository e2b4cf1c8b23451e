# The general settings and the booklet finishing settings.
brellow_add_test(test_generalsettings SOURCES tst_generalsettings.cpp LIBS brellow_settings brellow_test_context)
brellow_add_test(test_bookletsettings SOURCES tst_bookletsettings.cpp LIBS brellow_booklet_screens brellow_test_context)
# From the settings menu to the stand-in service and on to the next starts.
brellow_add_test(test_generalsettings_e2e SOURCES tst_generalsettingse2e.cpp
  LIBS brellow_app brellow_test_live Qt6::Network GUI)

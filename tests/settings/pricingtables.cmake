brellow_add_test(test_settings_pricebreaks SOURCES tst_pricebreaks.cpp pricingtablesupport.h
  LIBS brellow_settings brellow_test_context)
brellow_add_test(test_settings_additionaloperations SOURCES tst_additionaloperations.cpp pricingtablesupport.h
  LIBS brellow_settings brellow_test_context)
# From the settings menu to the stand-in service and on to another installation's next start.
brellow_add_test(test_settings_pricingtables_e2e SOURCES tst_pricingtablese2e.cpp
  LIBS brellow_app brellow_test_live Qt6::Network GUI)

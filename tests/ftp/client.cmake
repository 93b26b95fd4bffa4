# protocol client tests
hb_add_test(tst_ftpclient SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ftpclient.cpp LIBS harbelune_core)

# protocol client tests
hb_add_test(tst_ftpclient_parsers
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ftpclient_parsers.cpp LIBS harbelune_core)
hb_add_test(tst_ftpclient
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ftpclient.cpp ${CMAKE_CURRENT_LIST_DIR}/tst_ftpclient_recorder.h
    LIBS harbelune_core)
hb_add_test(tst_ftpclient_scripted
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ftpclient_scripted.cpp ${CMAKE_CURRENT_LIST_DIR}/tst_ftpclient_recorder.h
    LIBS harbelune_core)

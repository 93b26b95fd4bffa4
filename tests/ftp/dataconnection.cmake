# active data connections that do not work, against vsftpd and a scripted server
hb_add_test(tst_ftpclient_activefallback
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ftpclient_activefallback.cpp ${CMAKE_CURRENT_LIST_DIR}/tst_ftpclient_recorder.h
    LIBS harbelune_core)
hb_add_test(tst_sessionsiteconnection SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_sessionsiteconnection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sessionharness.h LIBS harbelune_widgets)

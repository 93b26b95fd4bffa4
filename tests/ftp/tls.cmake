# FTPS tests: the shared vsftpd fixture, the client over TLS, certificate trust
hb_add_test(tst_vsftpdfixture
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_vsftpdfixture.cpp ${CMAKE_CURRENT_LIST_DIR}/tst_ftpclient_recorder.h
    LIBS harbelune_core)
hb_add_test(tst_ftpclient_tls
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ftpclient_tls.cpp ${CMAKE_CURRENT_LIST_DIR}/tst_ftpclient_recorder.h
    LIBS harbelune_core)
hb_add_test(tst_certificatetrust SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_certificatetrust.cpp
    LIBS harbelune_core)
hb_add_test(tst_sessiontls SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_sessiontls.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sessionharness.h LIBS harbelune_widgets)
hb_add_test(tst_ftpdatachanneltls SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ftpdatachanneltls.cpp
    LIBS harbelune_core)
hb_add_test(tst_sessionplainlogin SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_sessionplainlogin.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sessionharness.h LIBS harbelune_widgets)

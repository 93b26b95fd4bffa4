# FTPS tests: the shared vsftpd fixture, the client over TLS, certificate trust
hb_add_test(tst_vsftpdfixture
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_vsftpdfixture.cpp ${CMAKE_CURRENT_LIST_DIR}/tst_ftpclient_recorder.h
    LIBS harbelune_core)

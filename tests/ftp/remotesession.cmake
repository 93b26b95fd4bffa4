# The session contract, run on the FTP implementation against both servers.
foreach(server pyftpdlib vsftpd)
    hb_add_test(tst_sessioncontract_${server}
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_sessioncontract_${server}.cpp
                ${CMAKE_CURRENT_LIST_DIR}/ftpcontractsession.h
                ${CMAKE_CURRENT_LIST_DIR}/${server}contractserver.h
        LIBS hb_sessioncontract harbelune_core)
endforeach()
hb_add_test(tst_ftpremoteerror
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ftpremoteerror.cpp LIBS harbelune_core)
hb_add_test(tst_ftpremotesession
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ftpremotesession.cpp LIBS harbelune_core)

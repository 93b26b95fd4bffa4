# protocol client sources
target_sources(harbelune_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ftpascii.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ftpascii.h
    ${CMAKE_CURRENT_LIST_DIR}/ftpclient.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ftpclient.h
    ${CMAKE_CURRENT_LIST_DIR}/ftpclientdownload.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ftpclientfallback.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ftpclientrequests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ftpclienttls.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ftpdatachannel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ftpdatachannel.h
    ${CMAKE_CURRENT_LIST_DIR}/ftpdownloadwriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ftpdownloadwriter.h
    ${CMAKE_CURRENT_LIST_DIR}/ftpdatachanneltls.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ftpreply.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ftpreply.h
    ${CMAKE_CURRENT_LIST_DIR}/hostfield.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hostfield.h)

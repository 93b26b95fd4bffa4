# The remote-file session over the protocol client; no widgets.
target_sources(harbelune_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ftpremotesession.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ftpremotesession.h
    ${CMAKE_CURRENT_LIST_DIR}/ftpremotestat.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ftpremotetransfer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ftpremotetime.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ftpremoteerror.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ftpremoteerror.h
    ${CMAKE_CURRENT_LIST_DIR}/ftpsessionfactory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ftpsessionfactory.h)

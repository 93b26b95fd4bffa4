# connection lifecycle, dialogue log
target_sources(harbelune_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/dialogueline.cpp ${CMAKE_CURRENT_LIST_DIR}/dialogueline.h
    ${CMAKE_CURRENT_LIST_DIR}/logcolours.cpp ${CMAKE_CURRENT_LIST_DIR}/logcolours.h
    ${CMAKE_CURRENT_LIST_DIR}/transferprogress.cpp ${CMAKE_CURRENT_LIST_DIR}/transferprogress.h
    ${CMAKE_CURRENT_LIST_DIR}/sessionclock.cpp ${CMAKE_CURRENT_LIST_DIR}/sessionclock.h
    ${CMAKE_CURRENT_LIST_DIR}/transfermode.cpp ${CMAKE_CURRENT_LIST_DIR}/transfermode.h
    ${CMAKE_CURRENT_LIST_DIR}/certificatetrust.cpp ${CMAKE_CURRENT_LIST_DIR}/certificatetrust.h)

target_sources(harbelune_widgets PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/serverlog.cpp ${CMAKE_CURRENT_LIST_DIR}/serverlog.h
    ${CMAKE_CURRENT_LIST_DIR}/connectpanel.cpp ${CMAKE_CURRENT_LIST_DIR}/connectpanel.h
    ${CMAKE_CURRENT_LIST_DIR}/ftpsession.cpp ${CMAKE_CURRENT_LIST_DIR}/ftpsession.h
    ${CMAKE_CURRENT_LIST_DIR}/sessionconnect.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sessiondispatch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sessiontls.cpp
    ${CMAKE_CURRENT_LIST_DIR}/certificatedialog.cpp ${CMAKE_CURRENT_LIST_DIR}/certificatedialog.h
    ${CMAKE_CURRENT_LIST_DIR}/plainlogindialog.cpp ${CMAKE_CURRENT_LIST_DIR}/plainlogindialog.h)

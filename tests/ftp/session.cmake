# session tests
hb_add_test(tst_dialogueline SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dialogueline.cpp
    LIBS harbelune_core)
hb_add_test(tst_colourcontrast SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_colourcontrast.cpp
    LIBS harbelune_core)
hb_add_test(tst_serverlogcolours SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_serverlogcolours.cpp
    LIBS harbelune_widgets)
hb_add_test(tst_transferprogress SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_transferprogress.cpp
    LIBS harbelune_core)
hb_add_test(tst_transfermode SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_transfermode.cpp
    LIBS harbelune_core)
hb_add_test(tst_session SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_session.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sessionharness.h LIBS harbelune_widgets)
hb_add_test(tst_sessionscripted SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_sessionscripted.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sessionharness.h ${CMAKE_CURRENT_LIST_DIR}/sessionscriptedserver.h
    LIBS harbelune_widgets)
target_compile_definitions(tst_sessionscripted PRIVATE
    HB_SESSION_TEST_DIR="${CMAKE_CURRENT_LIST_DIR}")
hb_add_test(tst_sessionwidgets SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_sessionwidgets.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sessionharness.h LIBS harbelune_widgets)
hb_add_test(tst_sessionreconnect SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_sessionreconnect.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sessionharness.h LIBS harbelune_widgets)
hb_add_test(tst_sessionvsftpd SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_sessionvsftpd.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sessionharness.h LIBS harbelune_widgets)

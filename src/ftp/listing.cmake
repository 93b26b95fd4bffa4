# The listing parser: LIST and MLSD bytes in, entries out; no widgets.
target_sources(harbelune_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/listingdate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/listingdate.h
    ${CMAKE_CURRENT_LIST_DIR}/listingmonths.cpp
    ${CMAKE_CURRENT_LIST_DIR}/listingparser.cpp
    ${CMAKE_CURRENT_LIST_DIR}/listingparser.h
    ${CMAKE_CURRENT_LIST_DIR}/listingsupport.h
    ${CMAKE_CURRENT_LIST_DIR}/listingfields.cpp
    ${CMAKE_CURRENT_LIST_DIR}/listingunix.cpp
    ${CMAKE_CURRENT_LIST_DIR}/listingwindows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/listingfacts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/listingsystems.cpp)

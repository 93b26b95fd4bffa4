# Every target links this: warnings and Qt's strictness switches in one place.
add_library(harbelune_strict INTERFACE)
target_compile_options(harbelune_strict INTERFACE -Wall -Wextra)
target_compile_definitions(harbelune_strict INTERFACE
    QT_NO_CONTEXTLESS_CONNECT
    QT_USE_QSTRINGBUILDER
    QT_NO_URL_CAST_FROM_STRING
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_DISABLE_DEPRECATED_UP_TO=0x060000)

# Warnings every target of the project is built with; -Werror unless HL_WERROR is off.
option(HL_WERROR "Treat warnings as errors" ON)
add_library(hl_warnings INTERFACE)
target_compile_options(hl_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow)
if(HL_WERROR)
    target_compile_options(hl_warnings INTERFACE -Werror)
endif()

# Warnings every target of the project is built with. They are errors only with HL_WERROR=ON,
# as the test command builds: a user's or a packager's compiler may warn where ours does not.
option(HL_WERROR "Treat warnings as errors" OFF)
add_library(hl_warnings INTERFACE)
target_compile_options(hl_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow)
if(HL_WERROR)
    target_compile_options(hl_warnings INTERFACE -Werror)
endif()

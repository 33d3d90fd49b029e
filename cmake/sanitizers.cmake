# HL_SANITIZE=ON builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# out-of-range conversions of doubles to integers included, and makes any undefined
# behaviour fatal so that a test run fails on it.
option(HL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(HL_SANITIZE)
    add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

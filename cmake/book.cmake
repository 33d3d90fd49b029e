# HL_BOOK: the base address of the online book that the link line shows and opens.
# It reaches a shell command, so only a plain https address ending in "/book/" is accepted.
set(HL_BOOK "https://hearthledger.example.org/book/" CACHE STRING
    "Base address of the online book (https, path ending in /book/)")
if(NOT HL_BOOK MATCHES "^https://[A-Za-z0-9.-]+(:[0-9]+)?(/[A-Za-z0-9._~-]+)*/book/$")
    message(FATAL_ERROR "HL_BOOK must be a plain https address ending in /book/, got '${HL_BOOK}'")
endif()

# Instrumented builds, each in a build folder of its own (scripts/test-sanitized makes one):
#   CASEBOOK_SANITIZE  AddressSanitizer and UndefinedBehaviorSanitizer on everything; a report
#                      ends the program that made it, so the test that ran it fails.
#   CASEBOOK_FUZZ      the libFuzzer targets of fuzz/ (Clang only); the program's own code
#                      (src/) gets the coverage they steer by. The tests do not: they gain
#                      nothing from it, and Clang 14 fails on some of their coroutines with it
#                      ("Cannot represent a difference across sections").
option(CASEBOOK_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(CASEBOOK_FUZZ "Build the libFuzzer targets (needs Clang)" OFF)

if(CASEBOOK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(CASEBOOK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "CASEBOOK_FUZZ needs Clang: configure with CXX=clang++ (Debian's clang and libclang-rt-14-dev)")
  endif()
  # The sanitizer runtime carries the coverage hooks that the tests' instrumented code calls.
  if(NOT CASEBOOK_SANITIZE)
    message(FATAL_ERROR "CASEBOOK_FUZZ goes with CASEBOOK_SANITIZE=ON (as scripts/test-sanitized builds it)")
  endif()
  set(CASEBOOK_FUZZ_COVERAGE -fsanitize=fuzzer-no-link)
endif()

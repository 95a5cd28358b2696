# Instrumented builds, each in a build folder of its own.
#   CORVEL_SANITIZE: AddressSanitizer and UndefinedBehaviorSanitizer over all of
#     our code; any report stops the program (tools/test-sanitizers.sh).
#   CORVEL_FUZZ: the targets under tests/fuzz become libFuzzer programs, with
#     both sanitizers and coverage feedback over our code (tools/fuzz.sh).
#     Needs clang.
option(CORVEL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(CORVEL_FUZZ "Build the fuzz targets as libFuzzer programs (clang only)" OFF)

if(CORVEL_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "CORVEL_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
endif()

if(CORVEL_SANITIZE OR CORVEL_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
endif()
if(CORVEL_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

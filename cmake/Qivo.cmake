# Helpers shared by every folder of the suite.

# Warnings for our own code.
function(qivo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
  if(QIVO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# qivo_library(name SOURCES ... LIBS ...): a static library of ours.
function(qivo_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  qivo_warnings(${name})
endfunction()

# qivo_test(name SOURCES ... LIBS ... [ARGS ...]): one test program registered with CTest.
# Tests run on the offscreen platform with private data and configuration folders, in English
# whatever the machine's language (a test that wants Spanish installs it itself).
function(qivo_test name)
  cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;LIBS;ARGS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${A_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  qivo_warnings(${name})
  add_test(NAME ${name} COMMAND ${name} ${A_ARGS})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  set(datadir ${CMAKE_BINARY_DIR}/testdata/${name})
  file(MAKE_DIRECTORY ${datadir})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${A_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QIVO_LANG=en;LOCALAPPDATA=${datadir};XDG_RUNTIME_DIR=${datadir};XDG_CONFIG_HOME=${datadir}/config;QT_QPA_FONTDIR=/usr/share/fonts;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tools/lsan.supp:print_suppressions=0;ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()

# qivo_folder_library(name LIBS ...): a library made of every .cpp file of this folder.
# While a folder holds no sources yet, the name stands for an empty interface library.
function(qivo_folder_library name)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(srcs)
    qivo_library(${name} SOURCES ${srcs} ${hdrs} LIBS ${A_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_LIBS})
  endif()
endfunction()

# qivo_folder_tests(LIBS ...): every tst_<name>.cpp of this folder is one test program.
function(qivo_folder_tests)
  cmake_parse_arguments(A "" "PREFIX" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(t IN LISTS tests)
    get_filename_component(n ${t} NAME_WE)
    qivo_test(${A_PREFIX}${n} SOURCES ${t} LIBS ${A_LIBS})
  endforeach()
endfunction()

# The logic libraries of the suite that this build defines (benchmarks and fuzz targets link them).
function(qivo_logic_libs out)
  set(libs)
  foreach(l IN ITEMS qivonet emumapa emucore emupaneles canlink canlog usblink usbdim)
    if(TARGET ${l})
      list(APPEND libs ${l})
    endif()
  endforeach()
  set(${out} ${libs} PARENT_SCOPE)
endfunction()

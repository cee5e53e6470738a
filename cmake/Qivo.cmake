# Helpers shared by every folder of the suite.

# Where an installation puts things. On Windows the suite is one folder: the programs, what they
# ship and the runtime they need side by side (the programs look beside themselves first).
include(GNUInstallDirs)
if(WIN32)
  set(QIVO_DIR_PROGRAMAS .)
  set(QIVO_DIR_DATOS .)
  set(QIVO_DIR_DOC licences)
else()
  set(QIVO_DIR_PROGRAMAS ${CMAKE_INSTALL_BINDIR})
  set(QIVO_DIR_DATOS ${CMAKE_INSTALL_DATADIR}/qivo)
  set(QIVO_DIR_DOC ${CMAKE_INSTALL_DATADIR}/doc/qivo-suite)
endif()

# qivo_programa(target icon-id [BUILD n]): one of the suite's window programs, with the build number
# its window shows beside the suite's version. On Windows it is a windowed program (no console)
# and carries its icon, the one of its desktop entry on Linux.
function(qivo_programa target id)
  cmake_parse_arguments(A "" "BUILD" "" ${ARGN})
  # The program's build number beside the suite's version (uQivoVersion); 0: none.
  if(NOT A_BUILD)
    set(A_BUILD 0)
  endif()
  target_compile_definitions(${target} PRIVATE QIVO_COMPILACION=${A_BUILD})
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  if(WIN32)
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_icono.rc)
    file(WRITE ${rc} "1 ICON \"${PROJECT_SOURCE_DIR}/resources/icons/win/${id}.ico\"\n")
    target_sources(${target} PRIVATE ${rc})
  endif()
endfunction()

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

# Tests that cannot run under Wine, as "name|reason".
include(${CMAKE_CURRENT_LIST_DIR}/QivoWine.cmake)

# qivo_test(name SOURCES ... LIBS ... [ARGS ...]): one test program registered with CTest.
# Tests run on the offscreen platform with private data and configuration folders (given through
# QIVO_DATA_DIR and QIVO_CONFIG_DIR, which every system passes on unchanged), in English
# whatever the machine's language (a test that wants Spanish installs it itself).
function(qivo_test name)
  cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;LIBS;ARGS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${A_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  qivo_warnings(${name})
  # Built for Windows and run under Wine, a test that cannot run there says why and is skipped.
  if(CMAKE_CROSSCOMPILING AND WIN32)
    foreach(omitido IN LISTS QIVO_WINE_OMITIDOS)
      string(FIND "${omitido}" "|" corte)
      string(SUBSTRING "${omitido}" 0 ${corte} quien)
      if(quien STREQUAL name)
        math(EXPR corte "${corte} + 1")
        string(SUBSTRING "${omitido}" ${corte} -1 porque)
        add_test(NAME ${name} COMMAND sh -c "echo 'Skipped under Wine: ${porque}'; exit 77")
        set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
        return()
      endif()
    endforeach()
  endif()
  add_test(NAME ${name} COMMAND ${name} ${A_ARGS})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  set(datadir ${CMAKE_BINARY_DIR}/testdata/${name})
  file(MAKE_DIRECTORY ${datadir})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${A_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QIVO_LANG=en;QIVO_DATA_DIR=${datadir};QIVO_CONFIG_DIR=${datadir}/config/qivo;LOCALAPPDATA=${datadir};XDG_RUNTIME_DIR=${datadir};XDG_CONFIG_HOME=${datadir}/config;QT_QPA_FONTDIR=/usr/share/fonts;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tools/lsan.supp:print_suppressions=0;ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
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

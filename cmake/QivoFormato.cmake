# Checks or applies the tree's .clang-format on every C++ source of the project.
#   cmake -DMODO=comprueba -DRAIZ=<source> -DCLANG_FORMAT=<clang-format> -P QivoFormato.cmake
#   cmake -DMODO=aplica    -DRAIZ=<source> -DCLANG_FORMAT=<clang-format> -P QivoFormato.cmake
# "comprueba" fails naming each file that differs from what clang-format would write.
cmake_minimum_required(VERSION 3.24)

set(carpetas can emulator shared usb tools tests bench fuzz)
set(ficheros "")
foreach(c IN LISTS carpetas)
  file(GLOB_RECURSE encontrados LIST_DIRECTORIES false
       "${RAIZ}/${c}/*.cpp" "${RAIZ}/${c}/*.h" "${RAIZ}/${c}/*.c")
  list(APPEND ficheros ${encontrados})
endforeach()
list(SORT ficheros)
if(NOT ficheros)
  message(FATAL_ERROR "No C++ sources found under ${RAIZ}")
endif()

if(MODO STREQUAL "aplica")
  execute_process(COMMAND ${CLANG_FORMAT} -i --style=file ${ficheros}
                  WORKING_DIRECTORY ${RAIZ} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "clang-format failed (${rc})")
  endif()
  list(LENGTH ficheros n)
  message(STATUS "Formatted ${n} files")
elseif(MODO STREQUAL "comprueba")
  set(distintos "")
  foreach(f IN LISTS ficheros)
    execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror --style=file ${f}
                    WORKING_DIRECTORY ${RAIZ} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
    if(NOT rc EQUAL 0)
      file(RELATIVE_PATH rel ${RAIZ} ${f})
      list(APPEND distintos ${rel})
    endif()
  endforeach()
  if(distintos)
    list(LENGTH distintos n)
    list(JOIN distintos "\n  " lista)
    message(FATAL_ERROR "${n} files differ from .clang-format (bash tools/qivo.sh format rewrites them):\n  ${lista}")
  endif()
  list(LENGTH ficheros n)
  message(STATUS "All ${n} files follow .clang-format")
else()
  message(FATAL_ERROR "MODO must be aplica or comprueba")
endif()

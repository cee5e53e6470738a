# Extraction and check of the translation files, run as a script:
#   cmake -DMODO=extrae    -DRAIZ=<source> -DLUPDATE=<lupdate> -DTS=<a.ts;b.ts> -P QivoTraducciones.cmake
#   cmake -DMODO=comprueba -DRAIZ=<source> -DLUPDATE=<lupdate> -DTS=<a.ts;b.ts> -DCOPIA=<folder> -P ...
# "extrae" brings every .ts file up to date with the texts of the whole source tree (texts no
# longer in the sources are dropped). "comprueba" does the same on copies and fails when an
# entry is unfinished (new or changed text without a finished translation) or no longer used.

# Every top-level folder of the sources that holds program code: new folders count by themselves.
file(GLOB entradas RELATIVE ${RAIZ} ${RAIZ}/*)
set(carpetas)
foreach(e IN LISTS entradas)
  if(IS_DIRECTORY ${RAIZ}/${e} AND NOT e MATCHES "^(\\.|build|tests$|bench$|fuzz$|resources$|cmake$)")
    list(APPEND carpetas ${e})
  endif()
endforeach()
list(SORT carpetas)

set(opciones -recursive -extensions cpp,h -locations relative -no-ui-lines
    -source-language en -target-language es)

if(MODO STREQUAL "extrae")
  foreach(ts IN LISTS TS)
    execute_process(COMMAND ${LUPDATE} ${opciones} -no-obsolete ${carpetas} -ts ${ts}
      WORKING_DIRECTORY ${RAIZ} RESULT_VARIABLE r)
    if(NOT r EQUAL 0)
      message(FATAL_ERROR "lupdate failed on ${ts}")
    endif()
  endforeach()
  message(STATUS "Extracted from: ${carpetas}")
elseif(MODO STREQUAL "comprueba")
  set(fallos 0)
  foreach(ts IN LISTS TS)
    get_filename_component(nombre ${ts} NAME)
    file(MAKE_DIRECTORY ${COPIA})
    file(COPY_FILE ${ts} ${COPIA}/${nombre})
    execute_process(COMMAND ${LUPDATE} ${opciones} ${carpetas} -ts ${COPIA}/${nombre}
      WORKING_DIRECTORY ${RAIZ} RESULT_VARIABLE r OUTPUT_QUIET)
    if(NOT r EQUAL 0)
      message(FATAL_ERROR "lupdate failed on ${ts}")
    endif()
    file(READ ${COPIA}/${nombre} texto)
    # Only for the report below: list separators and brackets would split or glue the entries.
    string(REPLACE ";" "," texto "${texto}")
    string(REPLACE "[" "(" texto "${texto}")
    string(REPLACE "]" ")" texto "${texto}")
    # One entry per message element; report the source text of every bad one.
    string(REGEX MATCHALL "<message[^>]*>([^<]|<[^/]|</[^m])*</message>" mensajes "${texto}")
    foreach(m IN LISTS mensajes)
      if(m MATCHES "type=\"(unfinished|obsolete|vanished)\"")
        set(tipo ${CMAKE_MATCH_1})
        string(REGEX MATCH "<source>[^<]*</source>" fuente "${m}")
        message("${nombre}: ${tipo}: ${fuente}")
        math(EXPR fallos "${fallos} + 1")
      endif()
    endforeach()
  endforeach()
  if(fallos GREATER 0)
    message(FATAL_ERROR "${fallos} texts without a finished translation or no longer used: "
      "build the target qivo_lupdate (or run tools/qivo.sh lupdate), translate them and commit the .ts")
  endif()
  message(STATUS "Every text is translated")
else()
  message(FATAL_ERROR "MODO must be extrae or comprueba")
endif()

# Installing the suite like any desktop program, and its Debian package.
#
#   <prefix>/bin                          the programs this build defines
#   <prefix>/share/qivo/Ayuda, QIVO_Panels  help pages and delivered panels (resources/)
#   <prefix>/share/applications           one desktop entry per program
#   <prefix>/share/icons/hicolor          one icon per program, scalable and in pixel sizes
#   <prefix>/share/metainfo               AppStream data of the suite
#   <prefix>/lib/udev/rules.d             access to the USB cards for the user at the seat
#   <prefix>/share/man/man1, man/es/man1  a manual page per command (with QIVO_MANUALES)
#   <prefix>/share/bash-completion        completion of every command's options and arguments
#   <prefix>/share/doc/qivo-suite         licences (ours and the B612 fonts'), changelog
#
# On Windows the suite installs into one folder instead (cmake/QivoWindows.cmake).
#
# Included after every folder, so that only programs this build defines are installed.
include(GNUInstallDirs)

set(QIVO_MANTENEDOR "QIVO suite maintainers <maintainers@users.noreply.c-seed-56e2067b.example>"
  CACHE STRING "Maintainer of the Debian package (name <address>)")
set(QIVO_WEB "https://qivo-suite.example.org/" CACHE STRING "Home page named in the packages")

set(qivo_res ${PROJECT_SOURCE_DIR}/resources)
set(qivo_tamanos_icono 16 24 32 48 64 128 256)
set(qivo_doc ${QIVO_DIR_DOC})

# Program name and the name of its desktop entry and icon.
set(QIVO_PROGRAMAS qivoemulator CANHalvex CANTrelmont Orvetta USBHalvex)
foreach(programa IN LISTS QIVO_PROGRAMAS)
  if(NOT TARGET ${programa})
    continue()
  endif()
  string(TOLOWER ${programa} id)
  install(TARGETS ${programa} RUNTIME DESTINATION ${QIVO_DIR_PROGRAMAS})
  if(WIN32)
    continue()
  endif()
  install(FILES ${qivo_res}/desktop/${id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${qivo_res}/icons/${id}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(t IN LISTS qivo_tamanos_icono)
    install(FILES ${qivo_res}/icons/${t}/${id}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${t}x${t}/apps)
  endforeach()
endforeach()
# Console programs for script writers: no desktop entry, no icon.
foreach(programa IN ITEMS qivomap qivotest)
  if(TARGET ${programa})
    install(TARGETS ${programa} RUNTIME DESTINATION ${QIVO_DIR_PROGRAMAS})
  endif()
endforeach()
if(TARGET qivotest)
  file(GLOB qivo_ejemplos ${qivo_res}/examples/*.qt)
  install(FILES ${qivo_ejemplos} DESTINATION ${QIVO_DIR_DATOS}/examples)
endif()
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/QivoWindows.cmake)
  return()
endif()
if(TARGET qivoemulator)
  install(FILES ${qivo_res}/desktop/qivoemulator.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

# Every command the suite installs, windowed or not.
set(qivo_ordenes)
foreach(programa IN ITEMS ${QIVO_PROGRAMAS} qivosim cansim qivomap qivotest)
  if(TARGET ${programa})
    list(APPEND qivo_ordenes ${programa})
  endif()
endforeach()

# Manual pages, made from what each program prints for --help and --version (in English and in
# Spanish), so they never differ from it. Making them runs the programs, which a cross-build
# cannot do: only a build for this machine makes them (the package build asks for them).
if(QIVO_MANUALES)
  if(CMAKE_CROSSCOMPILING)
    message(FATAL_ERROR "QIVO_MANUALES needs programs that run on the build machine")
  endif()
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(qivo_manual ${CMAKE_CURRENT_LIST_DIR}/qivo_manual.py)
  set(qivo_paginas)
  foreach(programa IN LISTS qivo_ordenes)
    foreach(idioma IN ITEMS en es)
      if(idioma STREQUAL en)
        set(carpeta man1)
      else()
        set(carpeta ${idioma}/man1)
      endif()
      set(pagina ${PROJECT_BINARY_DIR}/man/${carpeta}/${programa}.1.gz)
      add_custom_command(OUTPUT ${pagina}
        COMMAND Python3::Interpreter ${qivo_manual} $<TARGET_FILE:${programa}> ${pagina} --lang ${idioma}
        DEPENDS ${programa} ${qivo_manual}
        COMMENT "Manual page ${carpeta}/${programa}.1"
        VERBATIM)
      install(FILES ${pagina} DESTINATION ${CMAKE_INSTALL_MANDIR}/${carpeta})
      list(APPEND qivo_paginas ${pagina})
    endforeach()
  endforeach()
  add_custom_target(qivo_manuales ALL DEPENDS ${qivo_paginas})
endif()

# Bash completion: one script, loaded under each command's name (bash-completion looks for a
# file named after the command); it reads the options from the command's own --help.
set(qivo_completado ${PROJECT_BINARY_DIR}/bash-completion)
file(MAKE_DIRECTORY ${qivo_completado})
configure_file(${qivo_res}/completion/qivo-suite ${qivo_completado}/qivo-suite COPYONLY)
set(qivo_enlaces)
foreach(programa IN LISTS qivo_ordenes)
  file(CREATE_LINK qivo-suite ${qivo_completado}/${programa} SYMBOLIC)
  list(APPEND qivo_enlaces ${qivo_completado}/${programa})
endforeach()
install(FILES ${qivo_completado}/qivo-suite ${qivo_enlaces}
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# udev reads <prefix>/lib/udev/rules.d for /usr and /usr/local alike (not lib/<triplet>).
set(qivo_regla_udev ${qivo_res}/udev/60-qivo-usb.rules)
if(EXISTS ${qivo_regla_udev})
  install(FILES ${qivo_regla_udev} DESTINATION lib/udev/rules.d)
endif()

# Licences. The package's copyright file is ours followed by the fonts' (compiled into every
# program); Debian wants its changelog compressed without a time stamp.
set(qivo_gen ${PROJECT_BINARY_DIR}/paquete)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE qivo_licencia)
file(READ ${qivo_res}/fonts/LICENSE-B612.txt qivo_licencia_b612)
file(WRITE ${qivo_gen}/copyright
  "QIVO cockpit suite\n\nThe programs, help pages, panels, icons and desktop files:\n\n${qivo_licencia}\n"
  "----------------------------------------------------------------------------\n\n"
  "The B612 fonts compiled into every program (Debian package fonts-b612):\n\n${qivo_licencia_b612}")
configure_file(${qivo_res}/debian/changelog.in ${qivo_gen}/changelog @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/LICENSE ${qivo_res}/fonts/LICENSE-B612.txt)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${qivo_res}/fonts/LICENSE-B612.txt ${qivo_gen}/copyright
  DESTINATION ${qivo_doc})
find_program(QIVO_GZIP gzip)
if(QIVO_GZIP)
  execute_process(COMMAND ${QIVO_GZIP} -9nc INPUT_FILE ${qivo_gen}/changelog OUTPUT_FILE ${qivo_gen}/changelog.gz)
  install(FILES ${qivo_gen}/changelog.gz DESTINATION ${qivo_doc})
endif()

# ---- Debian package (cpack, or bash tools/qivo.sh package) ----------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qivo-suite)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The QIVO suite developers")
set(CPACK_PACKAGE_CONTACT ${QIVO_MANTENEDOR})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "card emulator and CAN and USB setup tools for QIVO home cockpits")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QIVO_MANTENEDOR})
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QIVO_WEB})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The help opens in the web browser through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
# CPack puts the summary on the first line (the synopsis) and this text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Five desktop programs for builders of home flight-simulator cockpits who
drive their hardware with the QIVO cockpit I/O server: qivoemulator emulates
the server's I/O cards with raw views, drawn front panels and a panel editor;
CANHalvex and CANTrelmont set up the CAN bus dimmer and servo modules through
a CAN-to-Ethernet gateway; Orvetta shows, filters and logs CAN bus traffic;
USBHalvex sets up the USB dimmer cards.")
if(EXISTS ${qivo_regla_udev})
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${qivo_res}/debian/postinst ${qivo_res}/debian/postrm)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
endif()
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR})
include(CPack)

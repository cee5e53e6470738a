# The Windows release: one folder with the programs, the console stand-ins and qivomap, the Qt and
# MinGW runtime they load, the help pages and delivered panels, and the licences; packed as a
# portable zip and as a setup program (NSIS). Included by QivoInstalacion.cmake on Windows.

# Qt's libraries, and the plugins Qt loads from beside the programs: the Windows platform, the
# native style and the picture formats panel images may use (PNG and BMP are built in).
foreach(t IN ITEMS Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network)
  install(FILES $<TARGET_FILE:${t}> DESTINATION .)
endforeach()
foreach(par IN ITEMS QWindowsIntegrationPlugin:platforms QWindowsVistaStylePlugin:styles
                     QJpegPlugin:imageformats QGifPlugin:imageformats QICOPlugin:imageformats)
  string(REPLACE ":" ";" par "${par}")
  list(GET par 0 plugin)
  list(GET par 1 carpeta)
  if(TARGET Qt6::${plugin})
    install(FILES $<TARGET_FILE:Qt6::${plugin}> DESTINATION ${carpeta})
  endif()
endforeach()

# The MinGW runtime the programs and Qt were built against.
foreach(dll IN ITEMS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE ruta OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${ruta}" OR NOT EXISTS "${ruta}")
    find_file(ruta_${dll} ${dll} PATHS /usr/x86_64-w64-mingw32/lib NO_DEFAULT_PATH)
    set(ruta ${ruta_${dll}})
  endif()
  if(NOT ruta)
    message(FATAL_ERROR "The MinGW runtime library ${dll} was not found")
  endif()
  install(FILES ${ruta} DESTINATION .)
endforeach()

# Qt's own dialog texts in Spanish, where Qt looks for them (translations/ beside the programs),
# and the record of which Qt this is.
get_filename_component(qivo_qt_prefijo "${Qt6_DIR}/../../.." ABSOLUTE)
if(EXISTS ${qivo_qt_prefijo}/translations/qtbase_es.qm)
  install(FILES ${qivo_qt_prefijo}/translations/qtbase_es.qm DESTINATION translations)
endif()
set(qivo_qt_fuente "qt6-base ${Qt6_VERSION}")
if(EXISTS ${qivo_qt_prefijo}/SOURCE-VERSION)
  file(STRINGS ${qivo_qt_prefijo}/SOURCE-VERSION qivo_qt_fuente LIMIT_COUNT 1)
endif()
set(qivo_gen ${PROJECT_BINARY_DIR}/paquete)
file(WRITE ${qivo_gen}/Qt-NOTICE.txt
  "The programs of the QIVO cockpit suite use the Qt ${Qt6_VERSION} libraries (Qt Core, Gui,\r\n"
  "Widgets and Network and their plugins), licensed under the GNU Lesser General Public License\r\n"
  "version 3 (LGPL-3.0-only.txt beside this file).\r\n\r\n"
  "They were built unmodified from Debian's source package ${qivo_qt_fuente}\r\n"
  "(the files qt6-base_*.dsc, *.orig.tar.xz and *.debian.tar.xz of that version in Debian's\r\n"
  "archive) for Windows with the MinGW-w64 compilers. Qt's libraries are separate DLL files:\r\n"
  "you may replace them with your own build of the same Qt version.\r\n\r\n"
  "qt6-base-copyright.txt lists the licences of the libraries bundled inside Qt (zlib, PCRE2,\r\n"
  "libpng, libjpeg, FreeType, HarfBuzz, double-conversion and others).\r\n")
install(FILES ${qivo_gen}/Qt-NOTICE.txt DESTINATION ${QIVO_DIR_DOC})
if(EXISTS ${qivo_qt_prefijo}/licences)
  install(DIRECTORY ${qivo_qt_prefijo}/licences/ DESTINATION ${QIVO_DIR_DOC})
endif()
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE RENAME LICENSE.txt DESTINATION ${QIVO_DIR_DOC})
# libqrencode (GNU LGPL 2.1), used by the emulator for the QR code of its panels' address:
# its licence, from the build made for Windows (tools/win/deps.sh), beside the others.
find_file(QIVO_LICENCIA_QRENCODE qrencode-COPYING.txt PATHS ${CMAKE_FIND_ROOT_PATH} PATH_SUFFIXES licences
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(QIVO_LICENCIA_QRENCODE)
  install(FILES ${QIVO_LICENCIA_QRENCODE} DESTINATION ${QIVO_DIR_DOC})
endif()
# The library itself is a DLL of its own beside the programs, which a user may replace.
find_file(QIVO_DLL_QRENCODE libqrencode.dll PATHS ${CMAKE_FIND_ROOT_PATH} PATH_SUFFIXES bin
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(QIVO_DLL_QRENCODE)
  install(FILES ${QIVO_DLL_QRENCODE} DESTINATION .)
endif()
install(FILES ${qivo_res}/fonts/LICENSE-B612.txt DESTINATION ${QIVO_DIR_DOC})

# The icons of the Start menu entries.
foreach(programa IN LISTS QIVO_PROGRAMAS)
  string(TOLOWER ${programa} id)
  install(FILES ${qivo_res}/icons/win/${id}.ico DESTINATION icons)
endforeach()

# ---- zip and setup program (cpack, or bash tools/qivo.sh windows) -------------------------
set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME qivo-suite)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME qivo-suite-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_VENDOR "The QIVO suite developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "card emulator and CAN and USB setup tools for QIVO home cockpits")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "QIVO Suite")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "QIVO Suite")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# The zip unpacks into a folder of its own; the setup program installs the folder's contents.
file(WRITE ${qivo_gen}/CPackOpciones.cmake
  "if(CPACK_GENERATOR STREQUAL \"ZIP\")\n  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)\nelse()\n  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)\nendif()\n")
set(CPACK_PROJECT_CONFIG_FILE ${qivo_gen}/CPackOpciones.cmake)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR})
# The setup program is our own script (cmake/win/NSIS.template.in): per-user install by default,
# all users on request, Start menu entries and an entry in "Apps and features".
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/win)
set(CPACK_NSIS_DISPLAY_NAME "QIVO Suite ${PROJECT_VERSION}")
set(CPACK_NSIS_PACKAGE_NAME "QIVO Suite")
set(CPACK_NSIS_INSTALLED_ICON_NAME qivoemulator.exe)
set(CPACK_NSIS_MUI_ICON ${qivo_res}/icons/win/qivoemulator.ico)
set(CPACK_NSIS_MUI_UNIICON ${qivo_res}/icons/win/qivoemulator.ico)
set(CPACK_NSIS_URL_INFO_ABOUT ${QIVO_WEB})
include(CPack)

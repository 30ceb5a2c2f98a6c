# What `cmake --install` puts where: the two programs, the desktop entry, the
# AppStream metainfo and the manual pages (the application icons are
# installed by resources/CMakeLists.txt). Included from the top
# CMakeLists.txt once every target exists.
#
# Names the desktop matches:
# - korvane.desktop: the desktop entry is named after the program name that
#   the desktop program gives GTK (g_set_prgname("korvane"), src/app), which
#   becomes its windows' X11 WM_CLASS and Wayland app id; that is how the
#   desktop finds the entry, its icon and name for the running windows.
# - org.example.korvane: the AppStream component id, reverse-DNS as
#   AppStream requires (our domain korvane.example.org); its launchable is
#   korvane.desktop.
include(GNUInstallDirs)

set(KORVANE_DESKTOP_ID korvane)
set(KORVANE_APPSTREAM_ID org.example.korvane)

foreach(program korvane korvane-split)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/data/korvane-split.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

if(KORVANE_BUILD_GUI)
  install(FILES ${CMAKE_SOURCE_DIR}/data/${KORVANE_DESKTOP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/data/${KORVANE_APPSTREAM_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${CMAKE_SOURCE_DIR}/data/korvane.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

if(KORVANE_BUILD_TESTS)
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests/install ${CMAKE_BINARY_DIR}/tests/install)
endif()

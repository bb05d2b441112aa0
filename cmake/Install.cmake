# `cmake --install` in the standard layout: the game in bin/, its assets (with the rendered sprites and the
# fonts) in share/satchel-siege/, the desktop entry, the icons and the AppStream metainfo. The game finds its
# assets relative to its executable, so a prefix moved elsewhere still works.

include(GNUInstallDirs)

set(SATCHEL_APP_ID "com.brindlewoodgames.satchelsiege" CACHE STRING "Reverse-DNS id of the desktop entry")
set(SATCHEL_INSTALL_ASSETS_DIR ${CMAKE_INSTALL_DATADIR}/satchel-siege)
# The code has no public licence yet; the art is the game-icons set's (CC BY 3.0).
set(SATCHEL_PROJECT_LICENSE "LicenseRef-proprietary AND CC-BY-3.0" CACHE STRING "SPDX licence of the metainfo")
set(SATCHEL_SCREENSHOT_URL "https://brindlewoodgames.com/satchel-siege/screenshots"
    CACHE STRING "Where the published screenshots (build/screenshots/*.png) are served from")
# The release date is the date of the commit built, so the same commit always makes the same metainfo.
execute_process(COMMAND git -C ${CMAKE_SOURCE_DIR} log -1 --format=%cs OUTPUT_VARIABLE SATCHEL_RELEASE_DATE
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE git_result)
if(NOT git_result EQUAL 0 OR NOT SATCHEL_RELEASE_DATE)
  string(TIMESTAMP SATCHEL_RELEASE_DATE "%Y-%m-%d" UTC)
endif()

# The executable's folder to the installed assets, for Resources' default root.
file(RELATIVE_PATH SATCHEL_ASSETS_FROM_BINARY /${CMAKE_INSTALL_BINDIR} /${SATCHEL_INSTALL_ASSETS_DIR})
set_property(SOURCE ${CMAKE_SOURCE_DIR}/engine/data/Resources.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             SATCHEL_INSTALLED_ASSETS="${SATCHEL_ASSETS_FROM_BINARY}")

configure_file(packaging/app.desktop.in ${CMAKE_BINARY_DIR}/packaging/${SATCHEL_APP_ID}.desktop @ONLY)
configure_file(packaging/app.metainfo.xml.in ${CMAKE_BINARY_DIR}/packaging/${SATCHEL_APP_ID}.metainfo.xml @ONLY)

# The screenshot the metainfo names: the built game plays a roll and a merge headless, with a fixed seed.
set(SCREENSHOT_BACKPACK ${CMAKE_BINARY_DIR}/screenshots/backpack.png)
add_custom_command(
  OUTPUT ${SCREENSHOT_BACKPACK}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/screenshots ${CMAKE_BINARY_DIR}/screenshot-data
  COMMAND satchel-siege --headless --seed 5 --scene Scenes/InventorySandbox
          --script ${CMAKE_SOURCE_DIR}/packaging/screenshot-backpack.json
          --data-dir ${CMAKE_BINARY_DIR}/screenshot-data
          --screenshot ${SCREENSHOT_BACKPACK} > /dev/null
  DEPENDS satchel-siege art ${CMAKE_SOURCE_DIR}/packaging/screenshot-backpack.json
  COMMENT "Drawing the screenshot for the metainfo")
add_custom_target(screenshots ALL DEPENDS ${SCREENSHOT_BACKPACK})

install(TARGETS satchel-siege RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION ${SATCHEL_INSTALL_ASSETS_DIR})
install(FILES ${CMAKE_BINARY_DIR}/packaging/${SATCHEL_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${SATCHEL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${APP_ICON_SVG} RENAME ${SATCHEL_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${APP_ICON_PNG} RENAME ${SATCHEL_APP_ID}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

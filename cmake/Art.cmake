# The art the game loads but the repository does not hold: SVG sprites made from the icon set (installed with
# npm into the build tree) and fonts copied from Debian's font packages.

set(ICON_SET_DIR ${CMAKE_BINARY_DIR}/icon-set)
set(ICON_SET_JSON ${ICON_SET_DIR}/node_modules/@iconify-json/game-icons/icons.json)
set(SPRITE_STAMP ${CMAKE_BINARY_DIR}/sprites.stamp)

include(${CMAKE_CURRENT_LIST_DIR}/NpmTool.cmake)
# Without the icon set the sprite step draws stand-in glyphs.
add_npm_tool(OUTPUT ${ICON_SET_JSON} DIR ${ICON_SET_DIR} PACKAGE ${CMAKE_SOURCE_DIR}/tools/icons/package.json
             NAME "icon set")

add_custom_command(
  OUTPUT ${SPRITE_STAMP}
  COMMAND ${NODE_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/icons/make-sprites.mjs
          ${CMAKE_SOURCE_DIR}/assets/Sprites/icons.json ${ICON_SET_JSON} ${CMAKE_BINARY_DIR}/assets
  COMMAND ${CMAKE_COMMAND} -E touch ${SPRITE_STAMP}
  DEPENDS ${CMAKE_SOURCE_DIR}/assets/Sprites/icons.json ${CMAKE_SOURCE_DIR}/tools/icons/make-sprites.mjs
          ${CMAKE_SOURCE_DIR}/assets/UI/Palettes.json ${ICON_SET_JSON}
  COMMENT "Making sprites from the icon set")

# Font resource names the game asks for, and the Debian files behind them. Copies, not links: the resource
# loader refuses links that lead out of the assets folder.
set(FONT_DIR ${CMAKE_BINARY_DIR}/assets/Fonts)
set(FONT_COPIES
  "DefaultFont.ttf=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  "DefaultFontBold.ttf=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
  "SlavicFont.ttf=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  "ChinaFont.ttc=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
  "IranianSansRegular.ttf=/usr/share/fonts/truetype/farsiweb/nazli.ttf")
set(FONT_OUTPUTS)
set(FONT_NAMES)  # the staging step keeps these in the build's copy of the assets
foreach(entry ${FONT_COPIES})
  string(REPLACE "=" ";" parts ${entry})
  list(GET parts 0 name)
  list(GET parts 1 source)
  list(APPEND FONT_NAMES ${name})
  add_custom_command(OUTPUT ${FONT_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${FONT_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${FONT_DIR}/${name}
    DEPENDS ${source})
  list(APPEND FONT_OUTPUTS ${FONT_DIR}/${name})
endforeach()

add_custom_target(art ALL DEPENDS ${SPRITE_STAMP} ${FONT_OUTPUTS})
add_dependencies(art stage-assets)

# The desktop's icons: the sprite "Sprites/AppIcon" as it is (scalable) and drawn at 256 px as PNG.
set(APP_ICON_SVG ${CMAKE_BINARY_DIR}/assets/Sprites/AppIcon.svg)
set(APP_ICON_PNG ${CMAKE_BINARY_DIR}/icons/AppIcon-256.png)
add_executable(satchel-svg-to-png tools/icons/SvgToPng.cpp)
target_link_libraries(satchel-svg-to-png PRIVATE PkgConfig::SDL2)
add_custom_command(
  OUTPUT ${APP_ICON_PNG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
  COMMAND satchel-svg-to-png ${APP_ICON_SVG} 256 ${APP_ICON_PNG}
  DEPENDS ${SPRITE_STAMP} satchel-svg-to-png
  COMMENT "Drawing the 256 px desktop icon")
add_custom_target(app-icon ALL DEPENDS ${APP_ICON_PNG})

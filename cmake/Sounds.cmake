# The sound effects the game plays but the repository does not hold: WAV files made from the parameter sets
# in assets/Sounds/sounds.json with the jsfxr generator, which npm installs into the build tree.

set(SOUND_GENERATOR_DIR ${CMAKE_BINARY_DIR}/sound-generator)
set(SOUND_GENERATOR ${SOUND_GENERATOR_DIR}/node_modules/jsfxr/package.json)
set(SOUND_STAMP ${CMAKE_BINARY_DIR}/sounds.stamp)

include(${CMAKE_CURRENT_LIST_DIR}/NpmTool.cmake)
# Without the generator the sound step makes nothing and the game is silent.
add_npm_tool(OUTPUT ${SOUND_GENERATOR} DIR ${SOUND_GENERATOR_DIR} PACKAGE ${CMAKE_SOURCE_DIR}/tools/sounds/package.json
             NAME "sound generator")

add_custom_command(
  OUTPUT ${SOUND_STAMP}
  COMMAND ${NODE_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/sounds/make-sounds.mjs
          ${CMAKE_SOURCE_DIR}/assets/Sounds/sounds.json ${SOUND_GENERATOR_DIR} ${CMAKE_BINARY_DIR}/assets
  COMMAND ${CMAKE_COMMAND} -E touch ${SOUND_STAMP}
  DEPENDS ${CMAKE_SOURCE_DIR}/assets/Sounds/sounds.json ${CMAKE_SOURCE_DIR}/tools/sounds/make-sounds.mjs
          ${SOUND_GENERATOR}
  COMMENT "Making the sound effects")

add_custom_target(sounds ALL DEPENDS ${SOUND_STAMP})
add_dependencies(sounds stage-assets)

# The sound effects the game plays but the repository does not hold: WAV files made from the parameter sets
# in assets/Sounds/sounds.json with the jsfxr generator, which npm installs into the build tree.

set(SOUND_GENERATOR_DIR ${CMAKE_BINARY_DIR}/sound-generator)
set(SOUND_GENERATOR ${SOUND_GENERATOR_DIR}/node_modules/jsfxr/package.json)
set(SOUND_STAMP ${CMAKE_BINARY_DIR}/sounds.stamp)

add_custom_command(
  OUTPUT ${SOUND_GENERATOR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SOUND_GENERATOR_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/tools/sounds/package.json ${SOUND_GENERATOR_DIR}/package.json
  # A failed install (no registry) leaves a silent game rather than a broken build.
  COMMAND ${NPM_EXECUTABLE} install --prefix ${SOUND_GENERATOR_DIR} --no-audit --no-fund --ignore-scripts
          --no-package-lock --loglevel=error || ${CMAKE_COMMAND} -E echo "warning: sound generator not installed"
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/sounds/package.json
  COMMENT "Installing the sound generator")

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

# A build-time generator from the npm registry, pinned by its package.json in tools/ and installed into the
# build tree, never committed. Without a registry the install fails softly: the build goes on and says so,
# and the step that uses the tool falls back (stand-in sprites, a silent game).
#   add_npm_tool(OUTPUT file-the-install-makes DIR install-folder PACKAGE tools/x/package.json NAME "what")
find_program(NODE_EXECUTABLE node REQUIRED)
find_program(NPM_EXECUTABLE npm REQUIRED)

function(add_npm_tool)
  cmake_parse_arguments(TOOL "" "OUTPUT;DIR;PACKAGE;NAME" "" ${ARGN})
  add_custom_command(
    OUTPUT ${TOOL_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TOOL_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${TOOL_PACKAGE} ${TOOL_DIR}/package.json
    COMMAND ${NPM_EXECUTABLE} install --prefix ${TOOL_DIR} --no-audit --no-fund --ignore-scripts
            --no-package-lock --loglevel=error || ${CMAKE_COMMAND} -E echo "warning: ${TOOL_NAME} not installed"
    DEPENDS ${TOOL_PACKAGE}
    COMMENT "Installing the ${TOOL_NAME}")
endfunction()

# Mirrors the repository's assets into the build's copy: changed files are copied, files that are gone from
# the source are removed, and what the art and sound steps make there (the sprites of the sprite list and
# their palette variants under Palettes/, the fonts, the sounds of the sound list) stays.
#   cmake -DSOURCE=DIR -DDESTINATION=DIR -DSPRITE_LIST=FILE -DFONTS=a.ttf,b.ttc [-DSOUND_LIST=FILE]
#         -P StageAssets.cmake

cmake_minimum_required(VERSION 3.25)

foreach(variable SOURCE DESTINATION SPRITE_LIST)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "StageAssets: ${variable} is not set")
  endif()
endforeach()

file(GLOB_RECURSE source_files LIST_DIRECTORIES false RELATIVE ${SOURCE} ${SOURCE}/*)
foreach(file ${source_files})
  get_filename_component(folder ${DESTINATION}/${file} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  file(COPY_FILE ${SOURCE}/${file} ${DESTINATION}/${file} ONLY_IF_DIFFERENT)
endforeach()

# Generated files: one SVG per entry of the sprite list, and the font copies.
set(generated_files)
if(EXISTS ${SPRITE_LIST})
  file(READ ${SPRITE_LIST} list_text)
  string(JSON sprite_count ERROR_VARIABLE json_error LENGTH "${list_text}" sprites)
  if(NOT json_error AND sprite_count GREATER 0)
    math(EXPR last "${sprite_count} - 1")
    foreach(index RANGE ${last})
      string(JSON sprite MEMBER "${list_text}" sprites ${index})
      list(APPEND generated_files "${sprite}.svg")
    endforeach()
  endif()
endif()
if(DEFINED SOUND_LIST AND EXISTS ${SOUND_LIST})
  file(READ ${SOUND_LIST} list_text)
  string(JSON sound_count ERROR_VARIABLE json_error LENGTH "${list_text}" sounds)
  if(NOT json_error AND sound_count GREATER 0)
    math(EXPR last "${sound_count} - 1")
    foreach(index RANGE ${last})
      string(JSON sound MEMBER "${list_text}" sounds ${index})
      list(APPEND generated_files "${sound}.wav")
    endforeach()
  endif()
endif()
string(REPLACE "," ";" font_names "${FONTS}")
foreach(font ${font_names})
  list(APPEND generated_files "Fonts/${font}")
endforeach()

file(GLOB_RECURSE staged_files LIST_DIRECTORIES false RELATIVE ${DESTINATION} ${DESTINATION}/*)
foreach(file ${staged_files})
  string(FIND "${file}" "Palettes/" palette_at)
  if(NOT file IN_LIST source_files AND NOT file IN_LIST generated_files AND NOT palette_at EQUAL 0)
    message(STATUS "Staging assets: removing ${file}, which is gone from the assets folder")
    file(REMOVE ${DESTINATION}/${file})
  endif()
endforeach()

# The files the game's version is the hash of, sorted: the folders of the game's layers, the
# resources and the build's own files (its flags decide how the game computes).
function(arcwyn_game_version_inputs source_dir out)
  set(patterns "")
  foreach(dir engine gesture game services spells characters modes ui scenes app resources cmake)
    list(APPEND patterns ${source_dir}/${dir}/*)
  endforeach()
  # At configure time a new file makes the build look again (CONFIGURE_DEPENDS); the script
  # that hashes runs in script mode, where that word does not exist.
  if(CMAKE_SCRIPT_MODE_FILE)
    file(GLOB_RECURSE found LIST_DIRECTORIES false ${patterns})
  else()
    file(GLOB_RECURSE found LIST_DIRECTORIES false CONFIGURE_DEPENDS ${patterns})
  endif()
  list(APPEND found ${source_dir}/CMakeLists.txt ${source_dir}/CMakePresets.json)
  list(SORT found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

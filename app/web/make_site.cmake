# Makes the browser build's web site in SITE_DIR: the page, the game's two files and its packs of
# resources (make_packs.py) under names that carry a hash of their content (a server may let
# browsers keep those for good), the list of packs in the page, the manifest and icons, the
# service worker with this release's version and file list, and a gzip and (where Debian's
# brotli is installed) a brotli copy of every file that compresses.
#   cmake -DGAME_DIR=<arcwyn.js/.wasm> -DPAGE_DIR=app/web -DICON_DIR=resources/app_icons
#         -DRESOURCE_DIR=resources -DFONT=<DejaVuSans.ttf> -DPYTHON=<python3> -DSITE_DIR=<out>
#         -P make_site.cmake
foreach(var GAME_DIR PAGE_DIR ICON_DIR RESOURCE_DIR FONT PYTHON SITE_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "make_site.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${SITE_DIR}")
file(MAKE_DIRECTORY "${SITE_DIR}/icons")

set(cached "./" "index.html" "page.js" "page.css" "arcwyn.webmanifest")
set(version_text "")
foreach(ext js wasm)
  file(SHA256 "${GAME_DIR}/arcwyn.${ext}" hash)
  string(SUBSTRING "${hash}" 0 12 short)
  string(TOUPPER "${ext}" key)
  set(ARCWYN_${key} "arcwyn.${short}.${ext}")
  file(COPY_FILE "${GAME_DIR}/arcwyn.${ext}" "${SITE_DIR}/${ARCWYN_${key}}")
  list(APPEND cached "${ARCWYN_${key}}")
  string(APPEND version_text "${hash}")
endforeach()

# The packs, named after their content; the page gets their list (name, file, size, the scenes
# each opens) in fetch order, and their sizes with the game's so its bar counts every byte.
set(pack_dir "${SITE_DIR}/.packs")
execute_process(COMMAND "${PYTHON}" "${PAGE_DIR}/make_packs.py" "${PAGE_DIR}/packs.json" "${RESOURCE_DIR}" "${FONT}" "${pack_dir}"
  COMMAND_ERROR_IS_FATAL ANY)
file(READ "${pack_dir}/packs.json" packs_json)
string(JSON pack_count LENGTH "${packs_json}")
math(EXPR last_pack "${pack_count} - 1")
foreach(i RANGE ${last_pack})
  string(JSON pack_name GET "${packs_json}" ${i} name)
  file(SHA256 "${pack_dir}/${pack_name}.pack" hash)
  string(SUBSTRING "${hash}" 0 12 short)
  set(pack_file "arcwyn-${pack_name}.${short}.pack")
  file(COPY_FILE "${pack_dir}/${pack_name}.pack" "${SITE_DIR}/${pack_file}")
  string(JSON packs_json SET "${packs_json}" ${i} file "\"${pack_file}\"")
  if(i EQUAL 0)
    set(ARCWYN_FIRST_PACK "${pack_file}")
  endif()
  list(APPEND cached "${pack_file}")
  string(APPEND version_text "${hash}")
endforeach()
file(REMOVE_RECURSE "${pack_dir}")
file(SIZE "${SITE_DIR}/${ARCWYN_WASM}" ARCWYN_WASM_BYTES)
string(REPLACE "\n" "" ARCWYN_PACKS "${packs_json}")

configure_file("${PAGE_DIR}/index.html" "${SITE_DIR}/index.html" @ONLY)
foreach(name page.js page.css arcwyn.webmanifest)
  file(COPY_FILE "${PAGE_DIR}/${name}" "${SITE_DIR}/${name}")
endforeach()
file(GLOB icons RELATIVE "${ICON_DIR}" "${ICON_DIR}/*.png")
foreach(icon ${icons})
  file(COPY_FILE "${ICON_DIR}/${icon}" "${SITE_DIR}/icons/${icon}")
  list(APPEND cached "icons/${icon}")
endforeach()
foreach(name ${cached})
  if(NOT name STREQUAL "./")
    file(SHA256 "${SITE_DIR}/${name}" hash)
    string(APPEND version_text "${hash}")
  endif()
endforeach()

string(SHA256 version "${version_text}")
string(SUBSTRING "${version}" 0 16 ARCWYN_VERSION)
list(TRANSFORM cached PREPEND "\"")
list(TRANSFORM cached APPEND "\"")
list(JOIN cached ", " file_list)
set(ARCWYN_FILES "[${file_list}]")
configure_file("${PAGE_DIR}/sw.js" "${SITE_DIR}/sw.js" @ONLY)
file(WRITE "${SITE_DIR}/version.txt" "${ARCWYN_VERSION}\n")

find_program(GZIP gzip REQUIRED)
find_program(BROTLI brotli)
file(GLOB_RECURSE compressible "${SITE_DIR}/*.html" "${SITE_DIR}/*.js" "${SITE_DIR}/*.css" "${SITE_DIR}/*.wasm"
  "${SITE_DIR}/*.pack" "${SITE_DIR}/*.webmanifest")
foreach(file ${compressible})
  execute_process(COMMAND "${GZIP}" -9 -n -k -f "${file}" COMMAND_ERROR_IS_FATAL ANY)
  if(BROTLI)
    execute_process(COMMAND "${BROTLI}" -q 11 -k -f "${file}" COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()

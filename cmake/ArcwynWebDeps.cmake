# The browser build's libraries: compiled with emscripten by tools/setup_web.sh into a cache
# outside the source tree (ARCWYN_WEB_DEPS, default ~/.cache/arcwyn/web-deps). The targets carry
# the same names as the desktop's, so the engine links them the same way.
if(DEFINED ENV{ARCWYN_WEB_DEPS} AND NOT "$ENV{ARCWYN_WEB_DEPS}" STREQUAL "")
  set(ARCWYN_WEB_DEPS "$ENV{ARCWYN_WEB_DEPS}")
elseif(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(ARCWYN_WEB_DEPS "$ENV{XDG_CACHE_HOME}/arcwyn/web-deps")
else()
  set(ARCWYN_WEB_DEPS "$ENV{HOME}/.cache/arcwyn/web-deps")
endif()
set(ARCWYN_WEB_PREFIX "${ARCWYN_WEB_DEPS}/prefix")
if(NOT EXISTS "${ARCWYN_WEB_DEPS}/recipe")
  message(FATAL_ERROR "The browser build's libraries are not in ${ARCWYN_WEB_DEPS}: run bash tools/setup_web.sh")
endif()

function(arcwyn_web_library target)
  cmake_parse_arguments(LIB "" "" "ARCHIVES;INCLUDES;DEPENDS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED)
  set(archives "")
  foreach(archive ${LIB_ARCHIVES})
    list(APPEND archives "${ARCWYN_WEB_PREFIX}/lib/lib${archive}.a")
  endforeach()
  set(includes "${ARCWYN_WEB_PREFIX}/include")
  foreach(dir ${LIB_INCLUDES})
    list(APPEND includes "${ARCWYN_WEB_PREFIX}/include/${dir}")
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_LINK_LIBRARIES "${archives};${LIB_DEPENDS}")
endfunction()

arcwyn_web_library(PkgConfig::SDL2 ARCHIVES SDL2 INCLUDES SDL2)
arcwyn_web_library(PkgConfig::SDL2_IMAGE ARCHIVES SDL2_image DEPENDS PkgConfig::SDL2)
arcwyn_web_library(PkgConfig::SDL2_TTF ARCHIVES SDL2_ttf freetype INCLUDES freetype2 DEPENDS PkgConfig::SDL2)
arcwyn_web_library(PkgConfig::SDL2_MIXER ARCHIVES SDL2_mixer DEPENDS PkgConfig::SDL2)
arcwyn_web_library(PkgConfig::PUGIXML ARCHIVES pugixml)
arcwyn_web_library(box2d::box2d ARCHIVES box2d)
arcwyn_web_library(nlohmann_json::nlohmann_json)

# The UI font, packed into the page's data file from Debian's fonts-dejavu-core.
find_file(ARCWYN_FONT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED NO_DEFAULT_PATH
  NO_CMAKE_FIND_ROOT_PATH)

# C++ exceptions are caught in the browser only when every compile and link step has them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Its standard library keeps the coroutine types in <experimental/coroutine>, which clang 14
# accepts with a warning (engine/core/coroutine_compat.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)

# Finds the Debian packages the project builds on (installed by tools/setup.sh); the browser
# build's own are in ArcwynWebDeps.cmake.
if(EMSCRIPTEN)
  include(ArcwynWebDeps)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(box2d REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(PostgreSQL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(ZLIB REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
find_package(benchmark QUIET)

find_path(HTTPLIB_INCLUDE_DIR httplib.h REQUIRED)
# cpp-httplib is the tests' HTTP client and stub server. Debian builds it as a shared library;
# its pkg-config file carries the matching defines (TLS, compression), which every user of the
# header must share.
pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET GLOBAL cpp-httplib)
# The leaderboard server's HTTP: Boost.Beast and Boost.Asio, header-only.
find_package(Boost 1.74 REQUIRED)

# The UI font, bundled with the build from Debian's fonts-dejavu-core.
find_file(ARCWYN_FONT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED NO_DEFAULT_PATH)

# The web build: the same engine, framework and game compiled by Emscripten (3.1.6, Debian's)
# into WebAssembly with threads, drawn through WebGL2. `scripts/web` configures it with
# emcmake into build-web/; nothing here is used by the desktop build.
#
# What C++ code must respect so that it also builds and runs on the web:
# - Only what the Debian packages give: the C++ library is libc++ 13. `<coroutine>` and the
#   floating-point overloads of `<charconv>` come from the small shims in cmake/web/include;
#   other C++20 library pieces missing from libc++ 13 (`<format>`, `<ranges>` algorithms,
#   `std::jthread`, `<source_location>`) are not to be used. Its coroutine handles predate
#   C++20's const members: resume() and destroy() need a handle that is not const.
# - No desktop library in the shared code: a module that needs one (OpenSSL, libcurl, SQLite,
#   GLFW, EGL) keeps that code in the files it lists as DESKTOP_SOURCES and gives the same
#   interface a web implementation in its `web/` sub-folder (built for the web only), which
#   uses the browser's own service (WebCrypto, fetch, IndexedDB, Web Audio, vibration).
#   A plain C library that Debian builds for the desktop only (libbson, libogg, libvorbis, PCRE2) is
#   built for the web from Debian's source package by scripts/web and declared below.
# - The frame loop is driven by the browser (one Engine::Frame per animation frame): nothing
#   on the main thread may wait for something that only a later frame or the browser's own
#   event loop brings (a fetch, a timer, another frame). Waiting for a worker thread is fine,
#   and so is Eng::Browser::Call: the browser's services run in a worker of their own.
# - Threads are Web Workers started before main(): a program may have at most
#   MOBRUSH_WEB_THREADS threads besides the main thread at once (see app/web/CMakeLists.txt).
# - No processes (fork, spawn), no sockets, no signals. Files live in the browser's virtual
#   file system: the persistent data folder is IndexedDB-backed and written through after
#   every Eng::Files::SafeWrite (what must last goes through it); everything else is lost
#   when the page closes.
# - Resources are packed into the page's data file from assets/Resources at link time.

set(MOBRUSH_WEB ON)
set(MOBRUSH_BUILD_TESTS OFF CACHE BOOL "No test suite in the web build" FORCE)
set(MOBRUSH_BUILD_BENCH OFF CACHE BOOL "No benchmarks in the web build" FORCE)

# Header-only libraries from Debian's /usr/include, reached through a folder that holds only
# them: /usr/include itself would bring the desktop C library's headers in.
set(MOBRUSH_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${MOBRUSH_WEB_INCLUDE})
foreach(lib nlohmann glm stb)
  if(NOT EXISTS /usr/include/${lib})
    message(FATAL_ERROR "/usr/include/${lib} is missing: run scripts/setup")
  endif()
  if(NOT EXISTS ${MOBRUSH_WEB_INCLUDE}/${lib})
    file(CREATE_LINK /usr/include/${lib} ${MOBRUSH_WEB_INCLUDE}/${lib} SYMBOLIC)
  endif()
endforeach()

# Every translation unit: threads (shared memory), C++ exceptions, the shims before the C++
# library's own headers.
# Coroutines hand over to each other by tail calls (symmetric transfer): -mtail-call.
add_compile_options(-pthread -fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/cmake/web/include ${MOBRUSH_WEB_INCLUDE})
add_link_options(-pthread -fexceptions -mtail-call)

# The targets that desktop modules get from find_package, as the web build provides them.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
add_library(glm::glm INTERFACE IMPORTED GLOBAL)
target_compile_definitions(glm::glm INTERFACE GLM_FORCE_CXX17)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
add_library(PkgConfig::MOBRUSH_STB INTERFACE IMPORTED GLOBAL)
target_include_directories(PkgConfig::MOBRUSH_STB INTERFACE ${MOBRUSH_WEB_INCLUDE}/stb)
# GLES 3.0 is WebGL2: Emscripten's own headers and library (linked by -sMAX_WEBGL_VERSION=2).
add_library(PkgConfig::MOBRUSH_GLES INTERFACE IMPORTED GLOBAL)

# Libraries built for the web from Debian's source packages by scripts/web: libbson, libogg,
# libvorbis, PCRE2.
set(MOBRUSH_WEB_DEPS "${PROJECT_SOURCE_DIR}/build-web/deps" CACHE PATH
    "Install folder of the libraries built for the web")
foreach(lib bson-static-1.0 ogg vorbis vorbisfile pcre2-8)
  if(NOT EXISTS ${MOBRUSH_WEB_DEPS}/lib/lib${lib}.a)
    message(FATAL_ERROR "lib${lib} for the web is missing in ${MOBRUSH_WEB_DEPS}: run scripts/web --build-only")
  endif()
endforeach()
add_library(PkgConfig::LIBBSON STATIC IMPORTED GLOBAL)
set_target_properties(PkgConfig::LIBBSON PROPERTIES
  IMPORTED_LOCATION ${MOBRUSH_WEB_DEPS}/lib/libbson-static-1.0.a
  INTERFACE_INCLUDE_DIRECTORIES ${MOBRUSH_WEB_DEPS}/include/libbson-1.0
  INTERFACE_COMPILE_DEFINITIONS BSON_STATIC)
add_library(PkgConfig::MOBRUSH_VORBISFILE INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::MOBRUSH_VORBISFILE PROPERTIES
  INTERFACE_LINK_LIBRARIES "${MOBRUSH_WEB_DEPS}/lib/libvorbisfile.a;${MOBRUSH_WEB_DEPS}/lib/libvorbis.a;${MOBRUSH_WEB_DEPS}/lib/libogg.a"
  INTERFACE_INCLUDE_DIRECTORIES ${MOBRUSH_WEB_DEPS}/include)
add_library(PkgConfig::LIBPCRE2 STATIC IMPORTED GLOBAL)
set_target_properties(PkgConfig::LIBPCRE2 PROPERTIES
  IMPORTED_LOCATION ${MOBRUSH_WEB_DEPS}/lib/libpcre2-8.a
  INTERFACE_INCLUDE_DIRECTORIES ${MOBRUSH_WEB_DEPS}/include
  INTERFACE_COMPILE_DEFINITIONS PCRE2_STATIC)

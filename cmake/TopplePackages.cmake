# Third-party libraries, all from Debian's packages (scripts/setup installs them).
if(EMSCRIPTEN)
    include(ToppleWebPackages)
    return()
endif()

# The browser's host and page runner; the desktop has its own.
set(TOPPLE_SKIP_SOURCES "/(engine/platform/WebPlatform|app/BrowserRun)\\.cpp$")

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)
find_package(Bullet REQUIRED)
find_package(tsl-robin-map REQUIRED)
pkg_check_modules(GLFW3 REQUIRED IMPORTED_TARGET glfw3)
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
# What the window, the GL context, the offscreen surface and the sound device need.
add_library(topple_platform_libs INTERFACE)
target_link_libraries(topple_platform_libs INTERFACE PkgConfig::GLFW3 PkgConfig::GLESV2 PkgConfig::EGL
                                                     PkgConfig::OPENAL Threads::Threads)

add_library(topple_bullet INTERFACE)
target_include_directories(topple_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(topple_bullet INTERFACE ${BULLET_LIBRARIES})

# Fonts are read and their glyphs drawn by FreeType, which is made for files from outside: the
# system's, or one built from its source by scripts/freetype (the sanitizer tree's).
set(TOPPLE_FREETYPE "" CACHE PATH "FreeType built by scripts/freetype; empty for the system's")
add_library(topple_freetype INTERFACE)
if(TOPPLE_FREETYPE)
    if(NOT EXISTS "${TOPPLE_FREETYPE}/lib/libfreetype.a")
        message(FATAL_ERROR "TOPPLE_FREETYPE holds no FreeType: `make test-asan` or `make fuzz` builds it")
    endif()
    target_include_directories(topple_freetype SYSTEM INTERFACE ${TOPPLE_FREETYPE}/include)
    target_link_libraries(topple_freetype INTERFACE ${TOPPLE_FREETYPE}/lib/libfreetype.a)
else()
    find_package(Freetype REQUIRED)
    target_link_libraries(topple_freetype INTERFACE Freetype::Freetype)
endif()

# Debian builds the stb implementations into one static library.
pkg_check_modules(STB REQUIRED stb)
add_library(topple_stb INTERFACE)
target_include_directories(topple_stb SYSTEM INTERFACE ${STB_INCLUDE_DIRS})
target_link_libraries(topple_stb INTERFACE ${STB_LINK_LIBRARIES})

# Checks that shaders stay within what GLSL ES 3.00 allows.
find_program(GLSLANG_VALIDATOR glslangValidator REQUIRED)

if(TOPPLE_TESTS)
    find_package(GTest REQUIRED)
    include(GoogleTest)
endif()
if(TOPPLE_BENCH)
    find_package(benchmark REQUIRED)
endif()

# Peers the benchmarks and tests measure against.
pkg_check_modules(SIGCPP REQUIRED IMPORTED_TARGET sigc++-3.0)
find_library(CSV_LIBRARY NAMES csv REQUIRED)
add_library(topple_peers INTERFACE)
target_link_libraries(topple_peers INTERFACE PkgConfig::SIGCPP ${CSV_LIBRARY})

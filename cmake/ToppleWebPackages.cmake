# The browser build's libraries: Debian's header-only ones through a folder of links (never all of
# /usr/include, which holds the desktop's system headers), Bullet and FreeType built for the
# browser by web/bullet and scripts/freetype, stb's implementations compiled here, and emscripten's own
# WebGL 2.
set(TOPPLE_SKIP_SOURCES "/(engine/platform/(GlfwPlatform|OffscreenPlatform)|app/(DesktopRun|ContentReload))\\.cpp$")

set(TOPPLE_WEB_BULLET "" CACHE PATH "Bullet built for the browser (web/bullet writes it)")
set(TOPPLE_WEB_FREETYPE "" CACHE PATH "FreeType built for the browser (scripts/freetype writes it)")
set(TOPPLE_HOST_ATLAS "" CACHE FILEPATH "topple_atlas of a desktop build, which packs the sprites")
foreach(setting TOPPLE_WEB_BULLET TOPPLE_WEB_FREETYPE TOPPLE_HOST_ATLAS)
    if(NOT EXISTS "${${setting}}")
        message(FATAL_ERROR "The browser build needs ${setting}: build it with `make web`")
    endif()
endforeach()

set(links ${CMAKE_BINARY_DIR}/system-include)
file(MAKE_DIRECTORY ${links})
foreach(folder glm nlohmann tsl)
    file(CREATE_LINK /usr/include/${folder} ${links}/${folder} SYMBOLIC)
endforeach()
function(topple_header_library name)
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    target_include_directories(${name} SYSTEM INTERFACE ${links} ${ARGN})
endfunction()
topple_header_library(nlohmann_json::nlohmann_json)
topple_header_library(glm::glm)
topple_header_library(tsl::robin_map)

add_library(topple_bullet INTERFACE)
target_include_directories(topple_bullet SYSTEM INTERFACE ${TOPPLE_WEB_BULLET}/include)
target_link_libraries(topple_bullet INTERFACE ${TOPPLE_WEB_BULLET}/lib/libBulletCollision.a
                                              ${TOPPLE_WEB_BULLET}/lib/libLinearMath.a)

add_library(topple_freetype INTERFACE)
target_include_directories(topple_freetype SYSTEM INTERFACE ${TOPPLE_WEB_FREETYPE}/include)
target_link_libraries(topple_freetype INTERFACE ${TOPPLE_WEB_FREETYPE}/lib/libfreetype.a)

set(stb_source ${CMAKE_BINARY_DIR}/stb_implementation.c)
file(WRITE ${stb_source}.new "#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n"
                             "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n"
                             "#define STB_RECT_PACK_IMPLEMENTATION\n#include <stb_rect_pack.h>\n")
file(COPY_FILE ${stb_source}.new ${stb_source} ONLY_IF_DIFFERENT)
add_library(topple_stb STATIC ${stb_source})
target_include_directories(topple_stb SYSTEM PUBLIC /usr/include/stb)
target_compile_options(topple_stb PRIVATE -w)

add_library(topple_platform_libs INTERFACE)
target_link_options(topple_platform_libs INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
                                                   -sALLOW_MEMORY_GROWTH=1 -lidbfs.js -lopenal)

add_executable(topple_atlas IMPORTED)
set_target_properties(topple_atlas PROPERTIES IMPORTED_LOCATION ${TOPPLE_HOST_ATLAS})

find_program(GLSLANG_VALIDATOR glslangValidator REQUIRED)

# What the renderer needs from the build: its shaders, checked against GLSL ES 3.00 and embedded as
# strings, and the fonts it ships, copied from Debian's font package when the build is configured.

function(topple_embed_shaders target dir)
    file(GLOB shaders CONFIGURE_DEPENDS "${dir}/*.vert" "${dir}/*.frag")
    set(checked)
    foreach(shader ${shaders})
        get_filename_component(name ${shader} NAME)
        set(stamp ${CMAKE_CURRENT_BINARY_DIR}/shaders/${name}.checked)
        add_custom_command(OUTPUT ${stamp}
            COMMAND ${GLSLANG_VALIDATOR} ${shader}
            COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
            DEPENDS ${shader}
            COMMENT "Checking the shader ${name} against GLSL ES 3.00"
            VERBATIM)
        list(APPEND checked ${stamp})
    endforeach()
    set(embedded ${CMAKE_CURRENT_BINARY_DIR}/ShaderSources.cpp)
    add_custom_command(OUTPUT ${embedded}
        COMMAND ${CMAKE_COMMAND} -DDIR=${dir} -DOUT=${embedded} -P ${CMAKE_SOURCE_DIR}/cmake/EmbedShaders.cmake
        DEPENDS ${shaders} ${checked} ${CMAKE_SOURCE_DIR}/cmake/EmbedShaders.cmake
        COMMENT "Embedding the shaders"
        VERBATIM)
    # Generated during the build, so it is compiled alone: the batches are written, and read by
    # clang-tidy, before it exists.
    set_source_files_properties(${embedded} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    target_sources(${target} PRIVATE ${embedded})
endfunction()

# The browser build ships each font cut to the characters the glyph pages hold
# (GlyphAtlas::DefaultRanges), with its kerning and without hinting, which the rasteriser ignores:
# some 25 KB a font instead of 700.
set(TOPPLE_FONT_CHARACTERS "U+0020-007E,U+00A0-00FF,U+2013-2014,U+2018-201D,U+2022,U+2026,U+20AC,U+FFFD")

function(topple_ship_fonts target)
    set(folder ${CMAKE_BINARY_DIR}/fonts)
    if(EMSCRIPTEN)
        find_program(PYFTSUBSET pyftsubset PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    endif()
    foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
        find_file(font_${font} ${font} PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH
                  NO_CMAKE_FIND_ROOT_PATH REQUIRED)
        if(NOT EMSCRIPTEN)
            configure_file(${font_${font}} ${folder}/${font} COPYONLY)
        elseif(${font_${font}} IS_NEWER_THAN ${folder}/${font})
            file(MAKE_DIRECTORY ${folder})
            execute_process(COMMAND ${PYFTSUBSET} ${font_${font}} --unicodes=${TOPPLE_FONT_CHARACTERS}
                                    --layout-features=kern --legacy-kern --no-hinting --drop-tables+=MATH
                                    --output-file=${folder}/${font}
                            RESULT_VARIABLE cut ERROR_QUIET)
            if(NOT cut EQUAL 0)
                message(FATAL_ERROR "pyftsubset could not cut ${font_${font}}")
            endif()
        endif()
    endforeach()
    # The browser build ships the folder at its root.
    if(EMSCRIPTEN)
        target_compile_definitions(${target} PRIVATE TOPPLE_FONT_DIR="/fonts")
    else()
        target_compile_definitions(${target} PRIVATE TOPPLE_FONT_DIR="${folder}")
    endif()
endfunction()

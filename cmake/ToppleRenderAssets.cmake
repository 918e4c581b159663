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

function(topple_ship_fonts target)
    set(folder ${CMAKE_BINARY_DIR}/fonts)
    foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
        find_file(font_${font} ${font} PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH
                  NO_CMAKE_FIND_ROOT_PATH REQUIRED)
        configure_file(${font_${font}} ${folder}/${font} COPYONLY)
    endforeach()
    # The browser build ships the folder at its root.
    if(EMSCRIPTEN)
        target_compile_definitions(${target} PRIVATE TOPPLE_FONT_DIR="/fonts")
    else()
        target_compile_definitions(${target} PRIVATE TOPPLE_FONT_DIR="${folder}")
    endif()
endfunction()

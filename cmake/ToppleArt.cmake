# The 2-D art. Each content/art/ATLAS/SPRITE.svg is rasterised at its own size with rsvg-convert,
# and the sprites of each folder are packed into ${TOPPLE_ATLAS_DIR}/ATLAS.png, with the pixel
# rectangle of every sprite in ATLAS.rects.json beside it (format: tools/atlas/AtlasPacker.h).
# pngquant then stores the atlas with a palette of 256 colours and alpha: an eighth of the bytes,
# which the page downloads and the game reads alike.

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(PNGQUANT pngquant REQUIRED)
set(TOPPLE_ATLAS_DIR ${CMAKE_BINARY_DIR}/content/atlases)

function(topple_pack_art)
    set(art ${CMAKE_SOURCE_DIR}/content/art)
    file(GLOB folders LIST_DIRECTORIES true CONFIGURE_DEPENDS ${art}/*)
    set(atlases)
    foreach(folder ${folders})
        if(NOT IS_DIRECTORY ${folder})
            continue()
        endif()
        get_filename_component(atlas ${folder} NAME)
        file(GLOB svgs CONFIGURE_DEPENDS ${folder}/*.svg)
        if(NOT svgs)
            continue()
        endif()
        set(pngs)
        foreach(svg ${svgs})
            get_filename_component(sprite ${svg} NAME_WE)
            set(png ${CMAKE_BINARY_DIR}/art/${atlas}/${sprite}.png)
            add_custom_command(OUTPUT ${png}
                COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/art/${atlas}
                COMMAND ${RSVG_CONVERT} --format=png --output=${png} ${svg}
                DEPENDS ${svg}
                COMMENT "Rasterising ${atlas}/${sprite}.svg"
                VERBATIM)
            list(APPEND pngs ${png})
        endforeach()
        set(out ${TOPPLE_ATLAS_DIR}/${atlas})
        add_custom_command(OUTPUT ${out}.png ${out}.rects.json
            COMMAND topple_atlas pack ${out} ${pngs}
            COMMAND ${PNGQUANT} --force --strip --speed 1 --nofs --ext .png -- ${out}.png
            DEPENDS topple_atlas ${pngs}
            COMMENT "Packing the ${atlas} atlas"
            VERBATIM)
        list(APPEND atlases ${out}.png ${out}.rects.json)
    endforeach()
    add_custom_target(topple_art ALL DEPENDS ${atlases})
endfunction()

topple_pack_art()
# The game reads the atlases, so building it (as `make play` does) packs them.
add_dependencies(topple topple_art)

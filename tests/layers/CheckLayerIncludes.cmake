# Fails when a source includes a header of a layer above its own, or beside it on the same tier.
# cmake -DSOURCE_DIR=DIR -P CheckLayerIncludes.cmake scans DIR/engine, DIR/framework, DIR/ui, DIR/game
# and DIR/app. Tiers run lowest first, each a comma-separated list of layers; a source may include
# its own layer and the layers of lower tiers. Inside the engine every folder is a layer, and a
# folder missing from the tiers is reported, so that a new module is given its place.
set(tiers
    engine/core
    "engine/input,engine/physics,engine/tween,engine/anim,engine/text,engine/audio"
    "engine/platform,engine/ui"
    engine/render
    framework
    ui
    game
    app)
set(number 0)
foreach(tier IN LISTS tiers)
    string(REPLACE "," ";" members "${tier}")
    foreach(member IN LISTS members)
        set(tier_of_${member} ${number})
    endforeach()
    math(EXPR number "${number} + 1")
endforeach()

# The layer a path below SOURCE_DIR (or an include's path) belongs to, "" outside every layer, or
# "?WHAT" for a part of the engine that is no module of the tiers.
function(layer_of path out)
    set(layer "")
    if(path MATCHES "^engine/([^/]+)/")
        set(layer "engine/${CMAKE_MATCH_1}")
        if(NOT DEFINED tier_of_${layer})
            set(layer "?the folder ${layer}")
        endif()
    elseif(path MATCHES "^engine/")
        set(layer "?a file outside the engine's folders")
    elseif(path MATCHES "^(framework|ui|game|app)/")
        set(layer ${CMAKE_MATCH_1})
    endif()
    set(${out} "${layer}" PARENT_SCOPE)
endfunction()

set(problems "")
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/engine/*.h" "${SOURCE_DIR}/engine/*.cpp"
     "${SOURCE_DIR}/framework/*.h" "${SOURCE_DIR}/framework/*.cpp" "${SOURCE_DIR}/ui/*.h"
     "${SOURCE_DIR}/ui/*.cpp" "${SOURCE_DIR}/game/*.h" "${SOURCE_DIR}/game/*.cpp" "${SOURCE_DIR}/app/*.h"
     "${SOURCE_DIR}/app/*.cpp")
foreach(source IN LISTS sources)
    layer_of("${source}" layer)
    if(layer MATCHES "^\\?(.*)")
        string(APPEND problems "${source}: ${CMAKE_MATCH_1} has no place in the engine's tiers\n")
        continue()
    endif()
    file(STRINGS "${SOURCE_DIR}/${source}" lines)
    set(line_number 0)
    foreach(line IN LISTS lines)
        math(EXPR line_number "${line_number} + 1")
        if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]")
            continue()
        endif()
        layer_of("${CMAKE_MATCH_1}" included)
        if(included STREQUAL "" OR included STREQUAL layer)
            continue()
        endif()
        if(included MATCHES "^\\?(.*)")
            string(APPEND problems "${source}:${line_number}: ${CMAKE_MATCH_1} has no place in the engine's tiers\n")
        elseif(NOT tier_of_${included} LESS tier_of_${layer})
            string(APPEND problems "${source}:${line_number}: ${layer} must not include ${included}\n")
        endif()
    endforeach()
endforeach()
if(problems)
    message(FATAL_ERROR "Includes that point up or across the layers:\n${problems}")
endif()

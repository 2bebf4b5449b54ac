# hlvry_add_resources(target script.rc [LAYER Program|Framework] [DEPENDS files...])
#
# Compiles the resource script with tools/rc at build time and adds the generated source to
# `target`. The compiler writes a dependency file, so the script, the headers it includes and
# the icon files it names all trigger a rebuild. The generated object registers its table when
# the program starts; for a static library, consumers are told to keep that object
# (-Wl,--undefined on its anchor symbol), since nothing else refers to it.
function(hlvry_add_resources target script)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "LAYER" "DEPENDS")
    if(NOT arg_LAYER)
        set(arg_LAYER Program)
    endif()
    get_filename_component(script_path ${script} ABSOLUTE)
    get_filename_component(script_name ${script} NAME_WE)
    string(MAKE_C_IDENTIFIER "hlvry_resources_${target}_${script_name}" anchor)
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${script_name}.rc.cpp)
    add_custom_command(
        OUTPUT ${output}
        COMMAND hlvry_rc -I ${CMAKE_SOURCE_DIR} --layer ${arg_LAYER} --anchor ${anchor}
                --depfile ${output}.d -o ${output} ${script_path}
        DEPENDS hlvry_rc ${script_path} ${arg_DEPENDS}
        DEPFILE ${output}.d
        COMMENT "Compiling resources ${script}"
        VERBATIM)
    target_sources(${target} PRIVATE ${output})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
        target_link_options(${target} INTERFACE "LINKER:--undefined=${anchor}")
    endif()
endfunction()

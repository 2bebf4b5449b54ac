# What the installed programs have in common beyond their sources.
#
# hlvry_program(target [APP_ID id ICON drawing.svg USAGE usage.txt]): with APP_ID, the program
# knows its desktop entry (id.desktop), its version (the project's) and the usage text of its
# --help, and carries the icon the entry names: the drawing rendered at each of
# HLVRY_ICON_SIZES by rsvg-convert into ${CMAKE_BINARY_DIR}/icons/<size>/id.png, the very files
# the package installs into the icon theme, compiled into the program (cmake/WriteProgramInfo.cmake)
# so that its windows show the same icon in the task bar and the window switcher at every size a
# desktop asks for. Without rsvg-convert the program carries no icon and says so at configure time.
#
# And for every program: the C++ run time (libstdc++ and libgcc) goes into the program. A clock
# uses a small part of it, and the shared library costs a long-running process about a megabyte
# of resident memory for its symbol tables and relocations alone, and its start-up the time to
# bind them. The C libraries the programs load (X11, fontconfig, FreeType) use no C++ run time,
# so there is no second copy of it in the process.
option(HLVRY_STATIC_CXX_RUNTIME "Link the programs' C++ run time into them" ON)

set(HLVRY_ICON_SIZES 16 32 48 64 128 256)
find_program(HLVRY_RSVG_CONVERT rsvg-convert)

function(hlvry_program target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "APP_ID;ICON;USAGE" "")
    if(arg_APP_ID)
        set(pngs)
        if(HLVRY_RSVG_CONVERT)
            foreach(size ${HLVRY_ICON_SIZES})
                set(png ${CMAKE_BINARY_DIR}/icons/${size}/${arg_APP_ID}.png)
                add_custom_command(OUTPUT ${png}
                    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}
                    COMMAND ${HLVRY_RSVG_CONVERT} --width ${size} --height ${size}
                            --output ${png} ${arg_ICON}
                    DEPENDS ${arg_ICON} VERBATIM)
                list(APPEND pngs ${png})
            endforeach()
        else()
            message(WARNING "rsvg-convert not found (apt-get install librsvg2-bin): ${target} "
                            "carries no icon, and the package no PNG icons")
        endif()
        # The version as people write it: 1.5.0 is "1.5".
        string(REGEX REPLACE "(\\.0)+$" "" version ${PROJECT_VERSION})
        set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}ProgramInfo.cpp)
        string(REPLACE ";" "|" png_arg "${pngs}")
        add_custom_command(OUTPUT ${source}
            COMMAND ${CMAKE_COMMAND} -DOUTPUT=${source} -DAPP_ID=${arg_APP_ID}
                    -DVERSION=${version} -DUSAGE=${arg_USAGE} "-DPNGS=${png_arg}"
                    -P ${CMAKE_SOURCE_DIR}/cmake/WriteProgramInfo.cmake
            DEPENDS ${pngs} ${arg_USAGE} ${CMAKE_SOURCE_DIR}/cmake/WriteProgramInfo.cmake
            COMMENT "Writing the desktop facts of ${target}" VERBATIM)
        target_sources(${target} PRIVATE ${source})
    endif()
    # The sanitizers' run times expect the shared C++ run time.
    if(HLVRY_STATIC_CXX_RUNTIME AND NOT HLVRY_SANITIZE AND NOT HLVRY_FUZZ)
        target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
    endif()
endfunction()

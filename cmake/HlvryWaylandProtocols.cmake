# Wayland protocol code made at build time by wayland-scanner. Sets HLVRY_WAYLAND_CLIENT when the
# client library (libwayland-dev), the scanner (libwayland-bin) and the system's protocol
# descriptions (wayland-protocols, in WAYLAND_PROTOCOLS_DIR) are there; nothing Wayland is built
# otherwise. Our own descriptions, of protocols no Debian package ships, are in
# platform/display/wayland/protocols.
#
#   hlvry_wayland_protocol(<target> <xml>...)
#
# makes <target> a static library of the interfaces of each <xml> (absolute, or relative to the
# source tree's top) whose users include "<name>-client-protocol.h", <name> being the file's name
# less ".xml". Each library writes into a folder of its own, so that two may be made of one file
# (but no program should link both).
pkg_check_modules(WAYLAND_CLIENT IMPORTED_TARGET wayland-client)
pkg_check_modules(WAYLAND_PROTOCOLS wayland-protocols)
find_program(HLVRY_WAYLAND_SCANNER wayland-scanner)
set(HLVRY_WAYLAND_CLIENT OFF)
if(WAYLAND_CLIENT_FOUND AND WAYLAND_PROTOCOLS_FOUND AND HLVRY_WAYLAND_SCANNER)
    set(HLVRY_WAYLAND_CLIENT ON)
    pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
else()
    message(STATUS "Wayland clients left out (need libwayland-dev, libwayland-bin and "
                   "wayland-protocols)")
endif()

function(hlvry_wayland_protocol target)
    set(out ${CMAKE_BINARY_DIR}/generated/wayland/${target})
    file(MAKE_DIRECTORY ${out})
    set(sources)
    foreach(xml ${ARGN})
        cmake_path(ABSOLUTE_PATH xml BASE_DIRECTORY ${CMAKE_SOURCE_DIR})
        cmake_path(GET xml STEM name)
        add_custom_command(
            OUTPUT ${out}/${name}-client-protocol.h ${out}/${name}-protocol.c
            COMMAND ${HLVRY_WAYLAND_SCANNER} --strict client-header ${xml}
                    ${out}/${name}-client-protocol.h
            COMMAND ${HLVRY_WAYLAND_SCANNER} --strict private-code ${xml}
                    ${out}/${name}-protocol.c
            DEPENDS ${xml}
            COMMENT "Generating the ${name} protocol's code"
            VERBATIM)
        list(APPEND sources ${out}/${name}-protocol.c ${out}/${name}-client-protocol.h)
    endforeach()
    add_library(${target} STATIC ${sources})
    # The scanner's code is no code of ours: it sees no warning options.
    target_include_directories(${target} SYSTEM PUBLIC ${out})
    target_compile_options(${target} PRIVATE -w)
    target_link_libraries(${target} PUBLIC PkgConfig::WAYLAND_CLIENT)
endfunction()

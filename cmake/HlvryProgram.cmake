# What the installed programs have in common beyond their sources.
#
# hlvry_program(target): the C++ run time (libstdc++ and libgcc) goes into the program. A clock
# uses a small part of it, and the shared library costs a long-running process about a megabyte
# of resident memory for its symbol tables and relocations alone, and its start-up the time to
# bind them. The C libraries the programs load (X11, fontconfig, FreeType) use no C++ run time,
# so there is no second copy of it in the process.
option(HLVRY_STATIC_CXX_RUNTIME "Link the programs' C++ run time into them" ON)

function(hlvry_program target)
    # The sanitizers' run times expect the shared C++ run time.
    if(HLVRY_STATIC_CXX_RUNTIME AND NOT HLVRY_SANITIZE AND NOT HLVRY_FUZZ)
        target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
    endif()
endfunction()

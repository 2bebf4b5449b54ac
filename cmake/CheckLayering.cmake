# The include rules of the layers (docs/layout.md), checked over the sources:
#   cmake -DROOT=<tree> -P cmake/CheckLayering.cmake
# reads every #include line of the files under the layers' folders and stops with one line per
# include that breaks a rule, naming the file, the line and the include. The suite runs it on the
# tree (test Layering) and on a small tree that breaks every rule (tests/layering).
#
# Start at the table below: each layer is a folder (every file under it, sub-folders included,
# belongs to it; the deepest folder that matches wins) and the layers it may include, itself
# always. The arrows point down only: a layer lists what its arrows reach.
cmake_minimum_required(VERSION 3.20)

set(layers
    # layer    folder               may include
    "kernel    platform/kernel"
    "crt       platform/crt         kernel"
    "gdi       platform/gdi         kernel"
    # The display interface uses its own plain types: no Windows-style header here, and the X11
    # back end only behind Backend.h. The xkbcommon keyboard serves the back ends that hand
    # their clients a keymap: no X11 there.
    "display   platform/display     x11 xkb"
    "x11       platform/display/x11 display"
    "xkb       platform/display/xkb display"
    "user      platform/user        gdi kernel display"
    "comdlg    platform/comdlg      user gdi kernel display"
    "shell     platform/shell       user gdi kernel display"
    "entry     platform/entry       user gdi kernel display"
    "winapi    platform/WinApi.h    comdlg shell entry user gdi kernel"
    "afx       platform/afx         winapi comdlg shell entry user gdi kernel display"
    # The programs. They see the platform only through its program headers (below) and share
    # nothing beyond it: HlvryLite uses the window system directly, never the framework.
    "shaped    shaped               afx winapi"
    "clock     clock                shaped afx winapi crt"
    "app       app                  clock shaped afx winapi crt"
    "lite      lite                 winapi")

# The layers whose headers outside an internal/ folder are public: what the programs' includes
# expand to. A public header includes only public headers, but for the exceptions below.
set(public_layers kernel crt gdi user comdlg shell entry winapi afx)
# The programs, and the only headers of the platform they include: the Windows-style calls, the
# run time, and the framework's headers.
set(program_layers shaped clock app lite)
set(program_headers platform/WinApi.h platform/crt/Crt.h platform/afx/)
# Where X11 headers may appear (tests and benchmarks aside, which this does not read); the other
# folders read here only for them.
set(x11_layers x11)
set(other_folders tools fuzz)

# Public headers that include what is not public, each for the reason said at the include too.
set(exceptions
    # SetRectRgn and CombineRgn are inline for the shape scan, which calls them once per run.
    "platform/gdi/RegionObject.h platform/gdi/internal/RegionObject.h"
    # fromHandleAs is a template over the whole map from handles to wrappers.
    "platform/afx/CGdiObject.h platform/afx/internal/HandleMap.h"
    # The virtual-key numbers are the display's plain key codes, which its back ends map onto.
    "platform/user/VirtualKeys.h platform/display/KeyCodes.h")

if(NOT ROOT)
    message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P CheckLayering.cmake")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

# The table, deepest folder first, so that the first folder a path starts with is its layer.
set(folders)
foreach(row IN LISTS layers)
    string(REGEX MATCHALL "[^ ]+" words "${row}")
    list(POP_FRONT words name folder)
    set(layer_at_${folder} ${name})
    set(reaches_${name} ${name} ${words})
    list(APPEND folders ${folder})
endforeach()
list(SORT folders ORDER DESCENDING)

# The layer of a path from the tree's root, or "" outside every layer.
function(layer_of path out)
    foreach(folder IN LISTS folders)
        if(path STREQUAL folder OR path MATCHES "^${folder}/")
            set(${out} ${layer_at_${folder}} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${out} "" PARENT_SCOPE)
endfunction()

function(is_public path layer out)
    set(${out} FALSE PARENT_SCOPE)
    if(layer IN_LIST public_layers AND NOT path MATCHES "(^|/)internal/" AND path MATCHES "\\.h$")
        set(${out} TRUE PARENT_SCOPE)
    endif()
endfunction()

set(problems)
set(exceptions_seen)
# One problem: "file:line: #include <what>: why", the line number found from the line's text
# (${line}, the caller's), the reason from the arguments after the include.
function(report file include)
    string(CONCAT why ${ARGN})
    file(READ "${ROOT}/${file}" text)
    string(FIND "${text}" "${line}" at)
    string(SUBSTRING "${text}" 0 ${at} before)
    string(REGEX REPLACE "[^\n]" "" newlines "${before}")
    string(LENGTH "${newlines}" line)
    math(EXPR line "${line} + 1")
    set(problems ${problems} "${file}:${line}: #include ${include}: ${why}" PARENT_SCOPE)
endfunction()

set(include_line "^[ \t]*#[ \t]*include[ \t]*([\"<][^\">]*[\">])")
set(x11_include "^<(X11|SM|ICE|xcb)/")

set(sources)
foreach(top IN ITEMS platform shaped clock app lite ${other_folders})
    file(GLOB_RECURSE found RELATIVE "${ROOT}" "${ROOT}/${top}/*.h" "${ROOT}/${top}/*.hpp"
         "${ROOT}/${top}/*.c" "${ROOT}/${top}/*.cpp" "${ROOT}/${top}/*.inc")
    list(APPEND sources ${found})
endforeach()

foreach(file IN LISTS sources)
    layer_of("${file}" layer)
    string(REGEX MATCH "^[^/]+" top "${file}")
    if(NOT layer AND NOT top IN_LIST other_folders)
        list(APPEND problems "${file}: in no layer: its folder needs a row in the table")
        continue()
    endif()
    is_public("${file}" "${layer}" public)
    file(STRINGS "${ROOT}/${file}" lines REGEX "${include_line}")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "${include_line}.*" "\\1" include "${line}")
        if(include MATCHES "${x11_include}")
            if(NOT layer IN_LIST x11_layers)
                report("${file}" "${include}" "X11 headers belong to platform/display/x11 only")
            endif()
            continue()
        endif()
        if(NOT include MATCHES "^\"" OR NOT layer)
            continue() # a system header; tools and fuzz targets include what they like
        endif()
        string(REGEX REPLACE "^\"(.*)\"$" "\\1" target "${include}")
        layer_of("${target}" target_layer)
        if(NOT target_layer)
            report("${file}" "${include}"
                   "not a header of a layer: includes are written from the tree's root")
        elseif(NOT target_layer IN_LIST reaches_${layer})
            list(JOIN reaches_${layer} ", " may)
            report("${file}" "${include}"
                   "${layer} may include only ${may}, not ${target_layer}")
        elseif(layer IN_LIST program_layers AND NOT target_layer IN_LIST program_layers)
            set(allowed FALSE)
            foreach(header IN LISTS program_headers)
                string(FIND "${target}" "${header}" at)
                if(at EQUAL 0)
                    set(allowed TRUE)
                endif()
            endforeach()
            is_public("${target}" "${target_layer}" target_public)
            if(NOT allowed OR NOT target_public)
                report("${file}" "${include}" "programs include the platform only through "
                       "platform/WinApi.h, platform/crt/Crt.h and the framework's public headers")
            endif()
        elseif(public)
            is_public("${target}" "${target_layer}" target_public)
            if(target_public)
            elseif("${file} ${target}" IN_LIST exceptions)
                list(APPEND exceptions_seen "${file} ${target}")
            else()
                report("${file}" "${include}" "a public header includes only public headers")
            endif()
        endif()
    endforeach()
endforeach()


# An exception whose header no longer needs it goes from the table and from docs/layout.md.
foreach(exception IN LISTS exceptions)
    string(REGEX MATCH "^[^ ]+" file "${exception}")
    if(EXISTS "${ROOT}/${file}" AND NOT exception IN_LIST exceptions_seen)
        list(APPEND problems "${file}: no longer includes what its exception says: drop it")
    endif()
endforeach()

if(problems)
    list(JOIN problems "\n" text)
    message(NOTICE "${text}") # as it stands: one line per include, for editors to jump to
    message(FATAL_ERROR "includes against the layering (docs/layout.md), listed above")
endif()

# The layering check on a small tree that breaks each rule once (wrong-way/): it must fail and
# name every wrong include by file, line and include, and none of the right ones.
#   cmake -DCHECKER=<cmake/CheckLayering.cmake> -P CheckLayeringTest.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_CURRENT_LIST_DIR}/wrong-way -P ${CHECKER}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
    message(FATAL_ERROR "the check passed a tree with wrong includes:\n${output}")
endif()

set(wrong
    "platform/gdi/Up.h:5: #include \"platform/user/Window.h\""
    "platform/gdi/Public.h:4: #include \"platform/gdi/internal/Thing.h\""
    "platform/gdi/Relative.cpp:2: #include \"internal/Thing.h\""
    "platform/user/dialog/Dialog.cpp:3: #include \"platform/afx/CWnd.h\""
    "platform/user/Keys.cpp:4: #include <X11/Xlib.h>"
    "platform/display/x11/Backend.cpp:3: #include \"platform/kernel/Types.h\""
    "platform/afx/Program.cpp:2: #include \"clock/Clock.h\""
    "platform/sound/Sound.h: in no layer"
    "lite/Lite.cpp:3: #include \"platform/afx/Afx.h\""
    "lite/Lite.cpp:4: #include \"shaped/RgnWnd.h\""
    "clock/Clock.cpp:4: #include \"platform/crt/Time.h\""
    "clock/Clock.cpp:5: #include \"platform/user/internal/Desktop.h\""
    "tools/Tool.cpp:4: #include <X11/Xlib.h>"
    "platform/user/VirtualKeys.h: no longer includes")
set(right
    "platform/gdi/Thing.cpp:"
    "platform/gdi/internal/Thing.h:"
    "platform/gdi/Up.h:4:"
    "platform/user/dialog/Dialog.cpp:4:"
    "platform/user/Keys.cpp:2:"
    "platform/display/x11/Backend.cpp:2:"
    "platform/display/x11/Backend.cpp:5:"
    "lite/Lite.cpp:2:"
    "clock/Clock.cpp:2:"
    "clock/Clock.cpp:3:"
    "tools/Tool.cpp:2:"
    "platform/afx/CGdiObject.h:")

set(faults)
foreach(line IN LISTS wrong)
    string(FIND "${output}" "${line}" at)
    if(at EQUAL -1)
        list(APPEND faults "not named: ${line}")
    endif()
endforeach()
foreach(line IN LISTS right)
    string(FIND "${output}" "${line}" at)
    if(NOT at EQUAL -1)
        list(APPEND faults "named though right: ${line}")
    endif()
endforeach()
if(faults)
    list(JOIN faults "\n" faults)
    message(FATAL_ERROR "${faults}\nthe check said:\n${output}")
endif()

# Run with cmake -P. Fails when a test program of the layers below the widgets depends on the Qt Widgets
# library, directly or through another library.
#   -DPROGRAMS=<the test programs, separated by ;>
cmake_minimum_required(VERSION 3.25)

set(faults "")
foreach(program ${PROGRAMS})
    file(GET_RUNTIME_DEPENDENCIES EXECUTABLES ${program} RESOLVED_DEPENDENCIES_VAR resolved
         UNRESOLVED_DEPENDENCIES_VAR unresolved)
    foreach(library ${resolved} ${unresolved})
        if(library MATCHES "Qt6Widgets")
            get_filename_component(name ${program} NAME)
            list(APPEND faults "${name} links ${library}")
        endif()
    endforeach()
endforeach()
if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Test programs below the widgets that link widgets:\n  ${text}")
endif()

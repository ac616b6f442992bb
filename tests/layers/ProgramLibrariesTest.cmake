# Run with cmake -P. Fails when the program needs libcurl to start: libcurl and the libraries it brings along are
# loaded at the first transfer, after the main window has shown.
#   -DPROGRAM=<the program>
cmake_minimum_required(VERSION 3.25)

file(GET_RUNTIME_DEPENDENCIES EXECUTABLES ${PROGRAM} RESOLVED_DEPENDENCIES_VAR resolved
     UNRESOLVED_DEPENDENCIES_VAR unresolved)
foreach(library ${resolved} ${unresolved})
    if(library MATCHES "libcurl")
        message(FATAL_ERROR "The program loads ${library} at its start")
    endif()
endforeach()

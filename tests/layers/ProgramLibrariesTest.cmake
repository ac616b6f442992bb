# Run with cmake -P. Fails when the program needs libcurl or Qt Network to start: libcurl and the libraries it
# brings along are loaded at the first transfer, after the main window has shown; Qt Network, with the Kerberos and
# proxy libraries it needs, the program does without (they cost every start time and memory).
#   -DPROGRAM=<the program>
cmake_minimum_required(VERSION 3.25)

file(GET_RUNTIME_DEPENDENCIES EXECUTABLES ${PROGRAM} RESOLVED_DEPENDENCIES_VAR resolved
     UNRESOLVED_DEPENDENCIES_VAR unresolved)
foreach(library ${resolved} ${unresolved})
    if(library MATCHES "libcurl|libQt6Network")
        message(FATAL_ERROR "The program loads ${library} at its start")
    endif()
endforeach()

# With Ninja, moc only notices changes to the headers it scanned before: a file that a glob adds later
# would never be moc'ed in an existing build folder. When a target's globbed file list changes, drop the
# target's autogen stamp so that moc runs again.
function(kvelta_rerun_moc_when_files_change target)
    string(JOIN "\n" file_list ${ARGN})
    set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_files.txt)
    set(old_list "")
    if(EXISTS ${list_file})
        file(READ ${list_file} old_list)
    endif()
    if(NOT old_list STREQUAL file_list)
        file(WRITE ${list_file} "${file_list}")
        file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    endif()
endfunction()

# Run with cmake -P. Plants small source trees, runs the layer check on each and fails unless the check
# refuses exactly the trees that include against the direction of the layers.
#   -DCHECK=<cmake/CheckLayers.cmake>  -DWORK=<a scratch folder>
cmake_minimum_required(VERSION 3.25)

# Each case: a name, whether the check must refuse it, the file that includes, and its include line.
set(cases
    "same folder|pass|core/Store.cpp|#include \"Schema.h\""
    "layer below by path|pass|gateway/Route.cpp|#include \"core/Schema.h\""
    "layer below by ..|pass|core/Store.cpp|#include \"../platform/Clock.h\""
    "layer above by path|fail|core/Store.cpp|#include \"gateway/RouteBook.h\""
    "layer above by ..|fail|core/Store.cpp|#include \"../gateway/RouteBook.h\""
    "layer above through own folder|fail|core/Store.cpp|#include \"core/../gateway/RouteBook.h\""
    "layer above in angle brackets|fail|core/Store.h|#include <gateway/RouteBook.h>"
    "window beside window by ..|fail|messages/winSent.cpp|  #  include \"../settings/winPreferences.h\""
    "widget header below the controls|fail|core/Store.cpp|#include <QWidget>"
    "widget header in the platform|fail|platform/Boxes.cpp|#include <QtWidgets/QLineEdit>"
    "widget header in the controls|pass|controls/Field.cpp|#include <QtWidgets/QLineEdit>")

set(failures "")
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 expected)
    list(GET fields 2 file)
    list(GET fields 3 line)

    set(tree ${WORK}/${name})
    file(REMOVE_RECURSE ${tree})
    foreach(header core/Schema.h platform/Clock.h gateway/RouteBook.h settings/winPreferences.h)
        file(WRITE ${tree}/${header} "#pragma once\n")
    endforeach()
    file(WRITE ${tree}/${file} "${line}\n")
    set(widgets ${WORK}/${name}-widgets)
    file(WRITE ${widgets}/QWidget "")
    file(WRITE ${widgets}/QLineEdit "")

    execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -DWIDGET_HEADERS=${widgets} -P ${CHECK}
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    set(refused OFF)
    if(NOT result EQUAL 0)
        set(refused ON)
    endif()
    if(expected STREQUAL "fail" AND NOT refused)
        list(APPEND failures "${name}: the check let ${file} with '${line}' pass")
    elseif(expected STREQUAL "pass" AND refused)
        list(APPEND failures "${name}: the check refused ${file} with '${line}':\n${output}")
    endif()
    file(REMOVE_RECURSE ${tree} ${widgets})
endforeach()

if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "The layer check judged wrongly:\n  ${text}")
endif()
message(STATUS "The layer check judged every planted tree rightly")

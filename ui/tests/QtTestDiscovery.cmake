# Lists every test function of a Qt Test program as a test of its own, named
# after the program and the function, the way gtest_discover_tests lists
# GoogleTest's: after each build the program is asked for its functions.
#
#   vorlo_discover_qt_tests(target [PREFIX name] [TIMEOUT seconds]
#                           [ENVIRONMENT VAR=value ...])
#
# Run with -P, this file writes the list for one program.

if(CMAKE_SCRIPT_MODE_FILE)
    string(REPLACE "|" ";" environment "${ENVIRONMENT}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} ${PROGRAM} -functions
        OUTPUT_VARIABLE listing ERROR_QUIET RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${PROGRAM} -functions failed: ${result}")
    endif()
    string(REGEX MATCHALL "[A-Za-z0-9_]+\\(\\)" functions "${listing}")
    set(tests "")
    foreach(function IN LISTS functions)
        string(REPLACE "()" "" function "${function}")
        set(name "${PREFIX}.${function}")
        string(APPEND tests "add_test([==[${name}]==] [==[${PROGRAM}]==] [==[${function}]==])\n"
            "set_tests_properties([==[${name}]==] PROPERTIES "
            "ENVIRONMENT [==[${environment}]==] TIMEOUT ${TIMEOUT})\n")
    endforeach()
    file(WRITE "${OUTPUT}" "${tests}")
    return()
endif()

set(VORLO_QT_TEST_DISCOVERY "${CMAKE_CURRENT_LIST_FILE}")

function(vorlo_discover_qt_tests target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "PREFIX;TIMEOUT" "ENVIRONMENT")
    if(NOT arg_PREFIX)
        set(arg_PREFIX ${target})
    endif()
    if(NOT arg_TIMEOUT)
        set(arg_TIMEOUT 60)
    endif()
    # A list cannot pass through the command line whole.
    string(REPLACE ";" "|" environment "${arg_ENVIRONMENT}")
    set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${arg_PREFIX}_tests.cmake")
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} "-DPROGRAM=$<TARGET_FILE:${target}>" "-DPREFIX=${arg_PREFIX}"
                "-DENVIRONMENT=${environment}" "-DTIMEOUT=${arg_TIMEOUT}"
                "-DOUTPUT=${list_file}" -P "${VORLO_QT_TEST_DISCOVERY}"
        BYPRODUCTS "${list_file}"
        VERBATIM)
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${list_file}")
endfunction()

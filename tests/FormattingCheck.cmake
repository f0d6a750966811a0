# Fails when a C++ file of the tree differs from what clang-format makes of it.
file(GLOB_RECURSE _files ${ROOT}/src/*.cpp ${ROOT}/src/*.h ${ROOT}/tests/*.cpp ${ROOT}/tests/*.h
     ${ROOT}/bench/*.cpp ${ROOT}/bench/*.h ${ROOT}/fuzz/*.cpp ${ROOT}/fuzz/*.h)
set(_bad "")
foreach(_f IN LISTS _files)
    execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${_f} RESULT_VARIABLE _rc OUTPUT_QUIET ERROR_QUIET)
    if(NOT _rc EQUAL 0)
        list(APPEND _bad ${_f})
    endif()
endforeach()
if(_bad)
    list(JOIN _bad "\n  " _list)
    message(FATAL_ERROR "Not formatted with .clang-format (run clang-format -i):\n  ${_list}")
endif()

# Fails when a C++ file of the tree differs from what clang-format makes of it.
file(GLOB_RECURSE _files ${ROOT}/src/*.cpp ${ROOT}/src/*.h ${ROOT}/tests/*.cpp ${ROOT}/tests/*.h
     ${ROOT}/bench/*.cpp ${ROOT}/bench/*.h ${ROOT}/fuzz/*.cpp ${ROOT}/fuzz/*.h)
if(NOT _files)
    message(FATAL_ERROR "No C++ files found under ${ROOT}")
endif()
# A few calls over many files each, not one program per file: starting clang-format costs far more
# than formatting a file, and on a busy machine hundreds of starts took minutes. Each call reports
# every file that differs (one line each) and goes on to the next.
set(_batch 200)
list(LENGTH _files _count)
set(_bad "")
set(_start 0)
while(_start LESS _count)
    list(SUBLIST _files ${_start} ${_batch} _some)
    math(EXPR _start "${_start} + ${_batch}")
    execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror --ferror-limit=1 ${_some}
                    RESULT_VARIABLE _rc OUTPUT_QUIET ERROR_VARIABLE _err)
    if(_rc EQUAL 0)
        continue()
    endif()
    string(REGEX MATCHALL "[^\n]+:[0-9]+:[0-9]+: (error|warning): code should be clang-formatted" _found
           "${_err}")
    if(NOT _found)
        # Not a file that differs: a file it could not read, or clang-format itself failed.
        message(FATAL_ERROR "clang-format failed (${_rc}):\n${_err}")
    endif()
    foreach(_line IN LISTS _found)
        string(REGEX REPLACE ":[0-9]+:[0-9]+: (error|warning): code should be clang-formatted$" "" _f "${_line}")
        list(APPEND _bad ${_f})
    endforeach()
endwhile()
if(_bad)
    list(REMOVE_DUPLICATES _bad)
    list(JOIN _bad "\n  " _list)
    message(FATAL_ERROR "Not formatted with .clang-format (run clang-format -i):\n  ${_list}")
endif()
message(STATUS "${_count} files formatted with .clang-format")

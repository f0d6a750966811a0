# The layer check on a small tree of its own: each way of writing an include of a higher layer, or
# of the desktop below it, is found and named with its file; what a layer may include passes.
# Run with -DCHECK=<LayersCheck.cmake> -DWORK=<a folder to write the tree in>.
set(_tree ${WORK}/layers-tree)
file(REMOVE_RECURSE ${_tree})

# Each case: a file of the tree, its text, and what the check says of it after "<file>: ", or "-"
# when it must not name the file.
set(_higher "\"platform/Higher.h\"")
set(_cases
    src/platform/Higher.h           "#pragma once"                      -
    src/base/Lowest.h               "#pragma once"                      -
    src/xml/Doc.h                   "#include \"files/Lower.h\""        -
    src/files/Lower.h               "#include \"base/Lowest.h\"\n#include \"Lower.h\"\n#include <QString>"  -
    src/files/Quoted.h              "#include ${_higher}"               "#include ${_higher}"
    src/files/Angled.cpp            "#include <platform/Higher.h>"      "#include <platform/Higher.h>"
    src/files/Spaced.cpp            "  #   include\t  <platform/Higher.h>"  "#   include\t  <platform/Higher.h>"
    src/files/Stepped.cpp           "#include \"files/../platform/Higher.h\""  "#include \"files/../platform/Higher.h\""
    src/files/Beside.cpp            "#include \"./../platform/Higher.h\""  "#include \"./../platform/Higher.h\""
    src/files/deep/er/Nested.h      "#include ${_higher}"               "#include ${_higher}"
    src/files/Inline.inl            "#include ${_higher}"               "#include ${_higher}"
    src/files/Windows.cpp           "#include <platform/Higher.h>\r"    "#include <platform/Higher.h>"
    src/files/Next.h                "#include_next <platform/Higher.h>"  "#include_next <platform/Higher.h>"
    src/files/Continued.cpp         "#include \\\n${_higher}"          "#include ${_higher}"
    src/files/Commented.cpp         "/* why */ #include ${_higher}"     "/* why */ #include ${_higher}"
    src/files/Made.cpp              "#include ZL_HEADER"                "#include ZL_HEADER: an include the check cannot read"
    src/base/Value.h                "#include <QColor>\n#include <QtGui/QImage>"  -
    src/base/Palette.cpp            "#include <QGuiApplication>"        "#include <QGuiApplication>: a desktop call below the desktop"
    src/xml/Label.cpp               "#include <QtWidgets/QLabel>"       "#include <QtWidgets/QLabel>: a desktop call below the desktop"
    src/commands/Box.cpp            "#include <QMessageBox>"            "#include <QMessageBox>: a desktop call below the desktop"
    src/platform/Desktop.cpp        "#include <QGuiApplication>\n#include <QMessageBox>"  -
    qt/QtWidgets/QMessageBox        "#pragma once"                      -
    tests/support/Doubles.h         "#include \"Desk.h\""               -
    tests/support/Desk.h            "#include \"Doubles.h\"\n#include ${_higher}"  -
    tests/support/Palettes.h        "#include <QApplication>"           -
    tests/support/Plain.h           "#include \"files/Lower.h\"\n#include <QString>"  -
    tests/files/DirectTest.cpp      "#include \"xml/Doc.h\""            "#include \"xml/Doc.h\""
    tests/files/ThroughTest.cpp     "#include \"support/Doubles.h\""
        "#include \"support/Doubles.h\", through tests/support/Desk.h: #include ${_higher}"
    tests/base/PaletteTest.cpp      "#include <support/Palettes.h>"
        "#include <support/Palettes.h>, through tests/support/Palettes.h: #include <QApplication>: a desktop call below the desktop"
    tests/files/CleanTest.cpp       "#include \"support/Plain.h\"\n#include \"files/Lower.h\""  -
    tests/platform/DesktopTest.cpp  "#include \"support/Palettes.h\"\n#include \"support/Doubles.h\""  -
    src/extra/Thing.h               "#pragma once"                      -
)
# Said of no one file of the table: a folder that is no layer, and where a test belongs.
set(_also
    "src/extra: a folder no layer names"
    "tests/files/DirectTest.cpp keeps the rule of tests/xml"
    "tests/files/ThroughTest.cpp keeps the rule of tests/platform"
    "tests/base/PaletteTest.cpp keeps the rule of tests/platform"
)

list(LENGTH _cases _length)
math(EXPR _last "${_length} - 1")
foreach(_at RANGE 0 ${_last} 3)
    list(SUBLIST _cases ${_at} 3 _case)
    list(GET _case 0 _file)
    list(GET _case 1 _text)
    file(WRITE ${_tree}/${_file} "${_text}\n")
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${_tree} -DQT_HEADERS=${_tree}/qt -P ${CHECK}
                RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
set(_all "\n${_out}${_err}")
if(_rc EQUAL 0)
    message(FATAL_ERROR "The check passed a tree with includes of higher layers:${_all}")
endif()
set(_missed "")
foreach(_at RANGE 0 ${_last} 3)
    list(SUBLIST _cases ${_at} 3 _case)
    list(GET _case 0 _file)
    list(GET _case 2 _said)
    if(_said STREQUAL "-")
        string(FIND "${_all}" "\n${_file}:" _found)
        if(NOT _found EQUAL -1)
            string(APPEND _missed "named, though it may include what it does: ${_file}\n")
        endif()
    else()
        string(FIND "${_all}" "\n${_file}: ${_said}\n" _found)
        if(_found EQUAL -1)
            string(APPEND _missed "not found: ${_file}: ${_said}\n")
        endif()
    endif()
endforeach()
foreach(_said IN LISTS _also)
    string(FIND "${_all}" "\n${_said}\n" _found)
    if(_found EQUAL -1)
        string(APPEND _missed "not said: ${_said}\n")
    endif()
endforeach()
if(_missed)
    message(FATAL_ERROR "${_missed}The check said:${_all}")
endif()
file(REMOVE_RECURSE ${_tree})
message(STATUS "The check found every include of a higher layer and passed the others")

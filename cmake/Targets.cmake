include(GoogleTest)

# Adds every folder below this one that has a CMakeLists.txt.
function(vantelo_subdirectories)
    file(GLOB lists CONFIGURE_DEPENDS */CMakeLists.txt)
    foreach(list ${lists})
        cmake_path(GET list PARENT_PATH folder)
        add_subdirectory(${folder})
    endforeach()
endfunction()

# Qt's headers are compiled once for each of four kinds of source: product or test, with or without widgets.
function(vantelo_precompiled name)
    cmake_parse_arguments(arg "" "" "HEADERS;LINK;OPTIONS" ${ARGN})
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/empty.cpp CONTENT "")
    add_library(pch_${name} OBJECT EXCLUDE_FROM_ALL ${PROJECT_BINARY_DIR}/empty.cpp)
    target_link_libraries(pch_${name} PRIVATE ${arg_LINK})
    target_compile_options(pch_${name} PRIVATE ${arg_OPTIONS})
    set_target_properties(pch_${name} PROPERTIES OPTIMISATION "${arg_OPTIONS}")
    target_precompile_headers(pch_${name} PRIVATE ${arg_HEADERS})
endfunction()

# A source must be optimised as its precompiled header was. Screens and tests trade speed for a shorter build.
function(vantelo_use_precompiled target name)
    target_compile_options(${target} PRIVATE $<TARGET_PROPERTY:pch_${name},OPTIMISATION>)
    target_precompile_headers(${target} REUSE_FROM pch_${name})
endfunction()

set(core_headers <algorithm> <any> <array> <chrono> <deque> <functional> <map> <memory> <optional> <span> <string>
    <vector> <QDateTime> <QJsonArray> <QJsonDocument> <QJsonObject> <QLoggingCategory> <QMap> <QString> <QUuid>
    <QVariant>)
set(widget_headers ${core_headers} <QBoxLayout> <QAbstractButton> <QLabel> <QLineEdit> <QPainter> <QPointer> <QWidget>)
set(test_headers <gmock/gmock.h> [["tests/support/Printers.h"]])
vantelo_precompiled(core HEADERS ${core_headers} LINK Qt6::Core)
vantelo_precompiled(widgets HEADERS ${widget_headers} LINK Qt6::Widgets OPTIONS -O1)
vantelo_precompiled(core_tests HEADERS ${core_headers} ${test_headers} LINK Qt6::Core GTest::gmock OPTIONS -O0)
vantelo_precompiled(widgets_tests HEADERS ${widget_headers} ${test_headers} LINK Qt6::Widgets GTest::gmock OPTIONS -O0)

# vantelo_library(name [SHARED|OBJECT] [PCH core|widgets] [SOURCES patterns...] [LINK ...] [PRIVATE_LINK ...])
# A library of this folder's *.cpp, or of the patterns given.
function(vantelo_library name)
    cmake_parse_arguments(arg "SHARED;OBJECT" "PCH" "SOURCES;LINK;PRIVATE_LINK" ${ARGN})
    if(NOT arg_SOURCES)
        set(arg_SOURCES *.cpp)
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${arg_SOURCES})
    if(arg_SHARED)
        add_library(${name} SHARED ${sources})
        install(TARGETS ${name} LIBRARY)
    elseif(arg_OBJECT)
        add_library(${name} OBJECT ${sources})
    else()
        add_library(${name} STATIC ${sources})
    endif()
    target_link_libraries(${name} PUBLIC ${arg_LINK} PRIVATE ${arg_PRIVATE_LINK})
    if(arg_PCH)
        vantelo_use_precompiled(${name} ${arg_PCH})
    endif()
endfunction()

# vantelo_tests(name LABEL label [WIDGETS] [SOURCES patterns...] [LINK ...])
# A test program of this folder's *.cpp. CTest runs each test in a process of its own; tools/together runs the program
# whole, where each case starts afresh all the same (tests/support/TestProcess.h).
function(vantelo_tests name)
    cmake_parse_arguments(arg "WIDGETS" "LABEL" "SOURCES;LINK" ${ARGN})
    if(NOT arg_SOURCES)
        set(arg_SOURCES *.cpp)
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${arg_SOURCES})
    set(kind core)
    if(arg_WIDGETS)
        set(kind widgets)
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE test_main_${kind} ${arg_LINK})
    vantelo_use_precompiled(${name} ${kind}_tests)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                         PROPERTIES LABELS ${arg_LABEL} TIMEOUT 300)
    set_property(GLOBAL APPEND PROPERTY vantelo_test_programs $<TARGET_FILE:${name}>)
endfunction()

# Lists every test program in test-programs.txt, for tools/together, which runs each of them whole.
function(vantelo_list_test_programs)
    get_property(programs GLOBAL PROPERTY vantelo_test_programs)
    file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/test-programs.txt CONTENT "$<JOIN:${programs},\n>\n")
endfunction()

# The dynamic loader looks up each symbol in the libraries in the order the program was linked with them, and finds
# most of a window's in Qt and in the C and C++ runtimes: so those come first, ahead of the program's own libraries.
function(vantelo_look_in_qt_first target)
    if(NOT VANTELO_SANITIZE AND NOT VANTELO_FUZZ)
        target_link_options(${target} PRIVATE LINKER:--push-state,--no-as-needed $<TARGET_FILE:Qt6::Widgets>
                            $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Core> LINKER:-lstdc++,-lm,-lc,--pop-state)
    endif()
endfunction()

# How long a test may run before it counts as hung. Under the sanitizers every step takes several times as long, and so
# may a test.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
    set(NIVAR_TEST_TIMEOUT 720)
else()
    set(NIVAR_TEST_TIMEOUT 240)
endif()

# The three precompiled headers, built once and reused by every target.
function(nivar_precompiled_headers)
    set(rules <algorithm> <functional> <map> <memory> <optional> <set> <source_location> <stdexcept> <variant>
              <vector> <QDateTime> <QHash> <QMap> <QSet> <QString> <QStringList> <QVariant>)
    set(windows ${rules} <QAction> <QApplication> <QBoxLayout> <QDialog> <QKeyEvent> <QLabel> <QLineEdit>
                <QPushButton> <QTableView> <QTimer>)
    set(tests ${windows} <gmock/gmock.h> <gtest/gtest.h>)
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/empty.cpp CONTENT "")
    foreach(kind rules windows tests)
        add_library(headers_${kind} OBJECT ${CMAKE_BINARY_DIR}/empty.cpp)
        target_precompile_headers(headers_${kind} PRIVATE ${${kind}})
    endforeach()
    target_link_libraries(headers_rules PRIVATE Qt6::Core)
    target_link_libraries(headers_windows PRIVATE Qt6::Widgets)
    target_link_libraries(headers_tests PRIVATE Qt6::Widgets GTest::gmock)
endfunction()

# Every program of the project, and every test program, allocates through mimalloc: a posting makes thousands of
# small blocks for its texts, rows and values, and glibc's allocator spends about a sixth of a sale's instructions on
# them. Under the sanitizers their own allocator stays, since it is the one that finds the faults.
set(NIVAR_ALLOCATOR OFF)
if(NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    find_package(mimalloc REQUIRED CONFIG)
    set(NIVAR_ALLOCATOR ON)
endif()

# nivar_program(TARGET): what a program links whatever it is made of. The allocator is a needed library even though
# no code names it, and comes before the C library, whose malloc it replaces.
function(nivar_program target)
    if(NIVAR_ALLOCATOR)
        target_link_libraries(${target} PRIVATE "-Wl,--push-state,--no-as-needed" mimalloc "-Wl,--pop-state")
        target_compile_definitions(${target} PRIVATE NIVAR_ALLOCATOR_MIMALLOC)
    endif()
endfunction()

function(nivar_library target headers sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARGN})
    target_precompile_headers(${target} REUSE_FROM headers_${headers})
endfunction()

# nivar_module(NAME [RULES libraries...] [UI libraries...] [TESTS libraries...] [ALL_UI])
#
# Makes up to three targets of the current folder:
#   NAME        the rules: everything outside ui/. It does not see QtWidgets.
#   NAME_ui     the windows in ui/, on top of NAME and the form framework.
#   test_NAME   the tests in tests/NAME/.
# With ALL_UI the whole folder is windows, in the one target NAME. A main.cpp, in any folder, is a program's.
function(nivar_module name)
    cmake_parse_arguments(arg "ALL_UI" "" "RULES;UI;TESTS" ${ARGN})
    file(GLOB_RECURSE rules RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS *.cpp)
    # A main.cpp, in any folder, is a program's.
    list(FILTER rules EXCLUDE REGEX "(^|/)main\\.cpp$")
    set(windows ${rules})
    list(FILTER windows INCLUDE REGEX "^ui/")
    list(FILTER rules EXCLUDE REGEX "^ui/")

    set(tested ${name})
    if(arg_ALL_UI)
        nivar_library(${name} windows "${rules};${windows}" Qt6::Widgets ${arg_UI})
    else()
        nivar_library(${name} rules "${rules}" Qt6::Core ${arg_RULES})
        if(windows)
            nivar_library(${name}_ui windows "${windows}" ${name} forms ${arg_UI})
            set(tested ${name}_ui)
        endif()
    endif()

    file(GLOB tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${name}/*.cpp)
    if(tests)
        add_executable(test_${name} ${tests})
        target_link_libraries(test_${name} PRIVATE ${tested} test_support ${arg_TESTS})
        nivar_program(test_${name})
        target_precompile_headers(test_${name} REUSE_FROM headers_tests)
        gtest_discover_tests(test_${name} TEST_PREFIX ${name}. DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                             WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} NO_PRETTY_VALUES PROPERTIES TIMEOUT ${NIVAR_TEST_TIMEOUT})
    endif()
endfunction()

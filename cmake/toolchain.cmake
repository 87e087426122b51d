set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

option(NIVAR_WARNINGS_ARE_ERRORS "Fail the build on a warning" ON)

# Descriptions are written with designated initializers that leave most members out.
add_compile_options(-fPIC -Wall -Wextra -Wno-missing-field-initializers -Wno-maybe-uninitialized
                    -fmacro-prefix-map=../=)
if(NIVAR_WARNINGS_ARE_ERRORS)
    add_compile_options(-Werror)
endif()
add_compile_definitions(QT_NO_KEYWORDS)

find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()

# Paths are made relative to the checkout, so that all work trees share one cache.
find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

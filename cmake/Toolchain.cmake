set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_OPTIMIZE_DEPENDENCIES ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)

# The build tree has the shape of the installed one: bin/, lib/ and etc/ side by side.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(CMAKE_INSTALL_LIBDIR lib)
# Both trees find their libraries beside the programs, and only there: the build tree is linked with the installed
# tree's search path, which CMake would otherwise pad with empty entries, each of them the current folder.
set(CMAKE_INSTALL_RPATH "$ORIGIN/../lib")
set(CMAKE_BUILD_WITH_INSTALL_RPATH ON)

include_directories(${PROJECT_SOURCE_DIR})
add_compile_definitions(QT_NO_KEYWORDS _GLIBCXX_ASSERTIONS)
add_compile_options(-fPIC -Wall -Wextra -Werror -Wno-missing-field-initializers -ffp-contract=off)
if(NOT CMAKE_BUILD_TYPE)
    add_compile_options(-O2 -g1)
endif()

# GCC 12 raises these inside std::vector, std::string and std::optional on correct code.
if(CMAKE_CXX_COMPILER_ID STREQUAL GNU AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    add_compile_options(-Wno-restrict -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread
                        -Wno-free-nonheap-object -Wno-maybe-uninitialized)
endif()

if(VANTELO_SANITIZE OR VANTELO_FUZZ)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
# GCC 12's LeakSanitizer crashes on the thread-local block of a library that a plugin loads later (libjpeg, through
# Qt's image plugin), so the sanitized programs load it at start-up, where its block is static.
find_file(VANTELO_LIBJPEG libjpeg.so.62 PATHS /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu /usr/lib /lib NO_CACHE)
if(VANTELO_SANITIZE AND VANTELO_LIBJPEG)
    add_link_options(LINKER:--push-state,--no-as-needed ${VANTELO_LIBJPEG} LINKER:--pop-state)
endif()
if(VANTELO_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
# Clang stamps a precompiled header with the time it was built, and ccache would then find nothing built with it.
if(CMAKE_CXX_COMPILER_ID STREQUAL Clang)
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
        CCACHE_INODECACHE=1 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

find_program(MOLD mold)
if(MOLD AND NOT VANTELO_FUZZ)
    add_link_options(-fuse-ld=mold)
endif()

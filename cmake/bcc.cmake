# DOS programs in C, compiled by bcc (Debian's bcc, bin86 and elks-libc:
# `bcc -Md` makes a .COM program with its DOS C library). The SDK's
# examples and the tests' C programs are built with it; no binary is kept
# in the repository.
find_program(BCC bcc)
if(NOT BCC)
  message(FATAL_ERROR "bcc compiles the kit's DOS C programs: scripts/setup installs it (bcc, bin86, elks-libc)")
endif()

# vt_bcc_program(FILE SOURCES src... [OPTIONS opt...] [INCLUDES dir...] [DEPENDS file...]):
# the C sources (relative to the calling directory, or absolute) compiled
# and linked by `bcc -Md` into FILE, a full path. OPTIONS go to bcc (-ansi,
# -DNAME); DEPENDS are the headers the sources include. FILE is appended to
# the caller's VT_BCC_OUTPUTS, for the target that builds them.
function(vt_bcc_program file)
  cmake_parse_arguments(B "" "" "SOURCES;OPTIONS;INCLUDES;DEPENDS" ${ARGN})
  set(sources)
  foreach(source ${B_SOURCES})
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND sources ${source})
  endforeach()
  set(includes)
  foreach(dir ${B_INCLUDES})
    list(APPEND includes -I${dir})
  endforeach()
  get_filename_component(dir ${file} DIRECTORY)
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${file}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${BCC} -Md ${B_OPTIONS} ${includes} -o ${file} ${sources}
    DEPENDS ${sources} ${B_DEPENDS}
    COMMENT "Compiling ${name} with bcc"
    VERBATIM)
  set(VT_BCC_OUTPUTS ${VT_BCC_OUTPUTS} ${file} PARENT_SCOPE)
endfunction()

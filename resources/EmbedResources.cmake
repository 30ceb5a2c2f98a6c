# Writes one C++ source that holds the bytes of the program's pictures and a
# table from resource name to bytes, so the program needs no files beside it
# at run time. The name of a picture is its file name without the extension.
#
#   cmake -P EmbedResources.cmake <output.cpp> <picture>...
#
# Runs at build time whenever a picture changes; needs nothing but CMake.
cmake_minimum_required(VERSION 3.25)

if(CMAKE_ARGC LESS 4)
  message(FATAL_ERROR "usage: cmake -P EmbedResources.cmake <output.cpp> <picture>...")
endif()
math(EXPR last "${CMAKE_ARGC} - 1")
set(output "${CMAKE_ARGV3}")

set(arrays "")
set(rows "")
set(seen "")
set(index 0)
if(CMAKE_ARGC GREATER 4)
  foreach(arg RANGE 4 ${last})
    set(path "${CMAKE_ARGV${arg}}")
    get_filename_component(file "${path}" NAME)
    # Everything before the last dot is the name: "tb_add.svg" is "tb_add".
    string(REGEX MATCH "^(.+)\\.([A-Za-z0-9]+)$" matched "${file}")
    if(NOT matched)
      message(FATAL_ERROR "${path}: a picture needs a name and an extension")
    endif()
    set(name "${CMAKE_MATCH_1}")
    string(TOLOWER "${CMAKE_MATCH_2}" type)
    # Lookups ignore case; lower-case file names keep two spellings of one
    # name from both being embedded.
    if(NOT name MATCHES "^[a-z0-9_]+$")
      message(FATAL_ERROR "${path}: picture names use a-z, 0-9 and _ only")
    endif()
    if(name IN_LIST seen)
      message(FATAL_ERROR "${path}: a picture named \"${name}\" is already embedded")
    endif()
    list(APPEND seen "${name}")

    file(READ "${path}" hex HEX)
    string(LENGTH "${hex}" digits)
    math(EXPR size "${digits} / 2")
    if(size EQUAL 0)
      message(FATAL_ERROR "${path}: the file is empty")
    endif()
    # 16 bytes a line: "0x3c,0x73,..."
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REPEAT "0x[0-9a-f][0-9a-f]," 16 line)   # CMake regexes have no {16}
    string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
    string(REGEX REPLACE "[ \n]+$" "" bytes "${bytes}")

    string(APPEND arrays "// ${file}, ${size} bytes\nconstexpr unsigned char kData${index}[] = {\n    ${bytes}\n};\n\n")
    string(APPEND rows "    {\"${name}\", \"${type}\", {kData${index}, sizeof kData${index}}},\n")
    math(EXPR index "${index} + 1")
  endforeach()
endif()

if(index EQUAL 0)
  set(table "std::span<const TResource> AllResources()\n{\n    return {};\n}\n")
else()
  set(table "constexpr TResource kResources[] = {\n${rows}};\n\n} // namespace\n\nstd::span<const TResource> AllResources()\n{\n    return kResources;\n}\n")
  set(arrays "namespace {\n\n${arrays}")
endif()

set(content "// Generated from the pictures under resources/art by EmbedResources.cmake.\n// Do not edit: change the pictures instead.\n\n#include \"resources/EmbeddedResources.h\"\n\nnamespace res {\n\n${arrays}${table}\n} // namespace res\n")

# Rewrite only on change, so the library is not rebuilt needlessly.
if(EXISTS "${output}")
  file(READ "${output}" previous)
  if(previous STREQUAL content)
    return()
  endif()
endif()
file(WRITE "${output}" "${content}")

# Writes a C++ source that holds each named file as a resource of the program.
# Called as: cmake -DOUTPUT=file.cpp -DRESOURCES="id|type|path@..." -P embed_resources.cmake
string(REPLACE "@" ";" RESOURCES "${RESOURCES}")
set(body "")
set(table "")
set(index 0)
foreach(entry IN LISTS RESOURCES)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 id)
    list(GET fields 1 type)
    list(GET fields 2 path)
    file(READ "${path}" hex HEX)
    string(LENGTH "${hex}" hexLength)
    math(EXPR size "${hexLength} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
    string(APPEND body "const std::uint8_t resource${index}[${size}] = {\n${bytes}\n};\n")
    string(APPEND table "    {${id}, \"${type}\", resource${index}, ${size}},\n")
    math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Made by the build from assets/: do not edit.
#include \"kit/resources.h\"

#include <cstring>

namespace {
${body}
const Resource resources[] = {
${table}};
}  // namespace

const Resource* FindResource(int id, const char* type)
{
    for (const Resource& r : resources)
        if (r.id == id && std::strcmp(r.type, type) == 0) return &r;
    return nullptr;
}
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")

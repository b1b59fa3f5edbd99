# cmake -D OUTPUT=file.cpp -D ENTRIES="key=path|key=path" -P EmbedFiles.cmake
# Writes a C++ source whose EmbeddedPictures::file(key) gives the bytes of each file. The MD5 of
# every file stands in the source, so a changed picture changes the source (and its cache key).
set(body "")
set(table "")
set(index 0)
string(REPLACE "|" ";" ENTRIES "${ENTRIES}")
foreach(entry ${ENTRIES})
  string(FIND "${entry}" "=" at)
  string(SUBSTRING "${entry}" 0 ${at} key)
  math(EXPR from "${at} + 1")
  string(SUBSTRING "${entry}" ${from} -1 path)
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "embedded picture ${key}: ${path} does not exist")
  endif()
  file(READ "${path}" hex HEX)
  file(MD5 "${path}" digest)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
  string(APPEND body "// ${key}: MD5 ${digest}\nconst std::uint8_t FILE_${index}[] = {\n${bytes}\n};\n")
  string(APPEND table "        {\"${key}\", {FILE_${index}, sizeof FILE_${index}}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.part" "// Generated at build time from the baked pictures; not to be edited.
#include \"utils/assets/EmbeddedPictures.h\"

#include <cstdint>
#include <map>

namespace vortalis {

namespace {
${body}
}  // namespace

std::span<const std::uint8_t> EmbeddedPictures::file(std::string_view key) {
    static const std::map<std::string_view, std::span<const std::uint8_t>> files{
${table}    };
    const auto found = files.find(key);
    return found == files.end() ? std::span<const std::uint8_t>{} : found->second;
}

}  // namespace vortalis
")
file(COPY_FILE "${OUTPUT}.part" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.part")

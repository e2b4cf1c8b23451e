# Writes OUTPUT, a C++ source defining brandLogoPng() and dividerGif() from the two artwork files
# (cmake -DLOGO=... -DDIVIDER=... -DOUTPUT=... -P embed.cmake).
function(bytes_of file var)
  file(READ "${file}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," hex "${hex}")
  set(${var} "${hex}" PARENT_SCOPE)
endfunction()
bytes_of("${LOGO}" logo)
bytes_of("${DIVIDER}" divider)
file(WRITE "${OUTPUT}" "// Made by server/artwork/embed.cmake from server/artwork; do not edit.
#include \"artwork.h\"
namespace brellow::server {
namespace {
constexpr char logo[] = {${logo}};
constexpr char divider[] = {${divider}};
}  // namespace
std::string_view brandLogoPng() { return {logo, sizeof logo}; }
std::string_view dividerGif() { return {divider, sizeof divider}; }
}  // namespace brellow::server
")

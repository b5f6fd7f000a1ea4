# Writes the net file NET as a C++ source OUT holding its bytes
# (zq::embedded_net_data, zq::embedded_net_size, and zq::embedded_net_kept:
# KEPT is ON when games have kept the net, so that the strong style plays
# it): the net built into the binary.
# Run by the build:  cmake -DNET=... -DKEPT=ON|OFF -DOUT=... -P nets/embed_net.cmake
if(KEPT)
  set(kept true)
else()
  set(kept false)
endif()
file(READ "${NET}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR bytes "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){32})" "\\1\n" body "${body}")
file(WRITE "${OUT}.new" "// Generated from ${NET} by nets/embed_net.cmake: do not edit.\n#include <cstddef>\n\nnamespace zq {\n\nextern const unsigned char embedded_net_data[];\nextern const size_t embedded_net_size;\nextern const bool embedded_net_kept;\nalignas(32) const unsigned char embedded_net_data[] = {\n${body}\n};\nconst size_t embedded_net_size = ${bytes};\nconst bool embedded_net_kept = ${kept};\n\n}  // namespace zq\n")
file(RENAME "${OUT}.new" "${OUT}")

# cmake -DMO=file.mo -DOUT=file.cpp -DNAME=kName -P embed_catalogue.cmake:
# writes the bytes of MO as the array NAME (with NAME##Size) in OUT.
file(READ ${MO} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUT} "// Generated from ${NAME}'s .mo file by cmake/embed_catalogue.cmake.\n"
  "extern const unsigned char ${NAME}[] = {\n${bytes}0};\n"
  "extern const unsigned ${NAME}Size = ${size};\n")

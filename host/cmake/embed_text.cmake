# cmake -DINPUT=file -DOUTPUT=header.h -DNAME=kName -P embed_text.cmake
# Writes a header holding INPUT's text as `inline constexpr std::string_view NAME`.
file(READ "${INPUT}" text)
set(delimiter "velmor_text")
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} contains the raw string delimiter ${delimiter}")
endif()
get_filename_component(source_name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${source_name} at build time. Do not edit.\n"
  "#pragma once\n\n"
  "#include <string_view>\n\n"
  "namespace velmor::host {\n\n"
  "inline constexpr std::string_view ${NAME} = R\"${delimiter}(${text})${delimiter}\";\n\n"
  "}  // namespace velmor::host\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")

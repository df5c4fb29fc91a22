# Fails when a krosmadel source or test includes a header of the console's
# shared code (console/common): the game is written against
# console/console.h alone. Run by ctest with -DGAME=<krosmadel dir>
# -DCOMMON=<console/common dir>.
file(GLOB common_headers RELATIVE ${COMMON} ${COMMON}/*.h)
file(GLOB_RECURSE files ${GAME}/src/* ${GAME}/tests/*.h ${GAME}/tests/*.cpp)
set(found "")
foreach(file ${files})
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${includes})
    foreach(header ${common_headers})
      string(REPLACE "." "\\." pattern ${header})
      if(line MATCHES "[\"</]${pattern}[\">]")
        list(APPEND found "${file}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n" found)
  message(FATAL_ERROR "console/common headers included:\n${found}")
endif()
list(LENGTH files count)
message(STATUS "${count} files, none includes a console/common header")

# The toolkit's knot kept untied: errors includes no other module of the
# toolkit, and the drawing layer (autopaint) none but the records, the
# drawing context and errors, so that the modules which include them are
# not included back.
#   cmake -DROOT=<source tree> -P knot.cmake
cmake_minimum_required(VERSION 3.25)
set(rules
    "errors|errors"
    "autopaint|autopaint errors window_record ups")
set(failed FALSE)
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 module)
  list(GET parts 1 allowed)
  string(REPLACE " " ";" allowed "${allowed}")
  foreach(file ${ROOT}/toolkit/windows/${module}.hpp ${ROOT}/toolkit/windows/${module}.cpp)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"toolkit/")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE ".*\"toolkit/(windows/)?([^\"]*)\\.hpp\".*" "\\2" included "${line}")
      if(NOT included IN_LIST allowed)
        message(SEND_ERROR "${file}: includes toolkit module ${included}")
        set(failed TRUE)
      endif()
    endforeach()
  endforeach()
endforeach()
if(NOT failed)
  message(STATUS "errors and autopaint include only what they may")
endif()

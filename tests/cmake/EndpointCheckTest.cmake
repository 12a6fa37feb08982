# The configure step's check on the outside addresses, as a table: run with `cmake -P`.
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/Endpoints.cmake")

set(accepted
  ""
  "https://reports.example.org/crash"
  "HTTPS://Example.org:8443/a?b=c"
  "http://127.0.0.1:8080/report"
  "http://localhost/report"
  "http://[::1]:9000/"
  "https://example.org/r?a=1&b=%20x&c=$d#frag(1)*'!+,")
set(refused
  "http://reports.example.org/crash"   # plain http off this machine
  "ftp://example.org/"
  "file:///etc/passwd"
  "reports.example.org/crash"          # no scheme
  "http://127.0.0.1.example.org/"      # looks local, is not
  "http://localhost@evil.example.org/" # a login hiding the real host
  "https://user:secret@example.org/"   # credentials in the build
  "https://example.org/a b"
  "https://example.org/\"quote"
  "https://example.org/a\\b"
  "https://example.org/a\;b"
  "https://example.org/\ttab"
  "https://")

set(failures 0)
foreach(url IN LISTS accepted)
  icefall_endpoint_problem("${url}" problem)
  if(NOT problem STREQUAL "")
    message(SEND_ERROR "'${url}' should be accepted, got: ${problem}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
# A list cannot hold an empty first item reliably; check it apart as well.
icefall_endpoint_problem("" problem)
if(NOT problem STREQUAL "")
  message(SEND_ERROR "an empty address should be accepted (the feature off)")
endif()
foreach(url IN LISTS refused)
  icefall_endpoint_problem("${url}" problem)
  if(problem STREQUAL "")
    message(SEND_ERROR "'${url}' should be refused")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures EQUAL 0)
  message(STATUS "endpoint check: all cases as expected")
endif()

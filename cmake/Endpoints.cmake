# The check on the game's outside addresses (ICEFALL_CRASH_REPORT_URL, ICEFALL_SUPPORT_URL).
# An address is empty (the feature is off), https to any host, or http to this machine only
# (127.0.0.1, ::1, localhost: a test server). No login in the address, no spaces or quotes.
#
# icefall_endpoint_problem(URL OUT): sets OUT to "" when URL is acceptable, else to the reason.
function(icefall_endpoint_problem url out)
  set(problem "")
  if(url STREQUAL "")
    # Off.
  elseif(NOT url MATCHES "^[][A-Za-z0-9._~:/?#@!$&'()*+,=%-]+$")
    # What an address may hold (RFC 3986), less ';', which CMake reads as a list separator:
    # no space, quote, backslash or control character reaches the compiled-in string.
    set(problem "it holds a character an address may not hold (a space, a quote, ';' ...)")
  elseif(NOT url MATCHES "^([A-Za-z][A-Za-z0-9+.-]*)://([^/?#]*)(.*)$")
    set(problem "it is not an absolute address (scheme://host/...)")
  else()
    string(TOLOWER "${CMAKE_MATCH_1}" scheme)
    string(TOLOWER "${CMAKE_MATCH_2}" authority)
    if(authority MATCHES "@")
      set(problem "it carries a login (user@host); addresses hold no credentials")
    elseif(NOT authority MATCHES "^(\\[[0-9a-f:.]+\\]|[a-z0-9._-]+)(:[0-9]+)?$")
      set(problem "its host '${authority}' is not a host name or address")
    else()
      set(host "${CMAKE_MATCH_1}")
      if(scheme STREQUAL "https")
        # Any host.
      elseif(scheme STREQUAL "http")
        if(NOT host MATCHES "^(127\\.0\\.0\\.1|\\[::1\\]|localhost)$")
          set(problem "plain http is only allowed to this machine (127.0.0.1, [::1], localhost); use https")
        endif()
      else()
        set(problem "its scheme is '${scheme}'; use https")
      endif()
    endif()
  endif()
  set(${out} "${problem}" PARENT_SCOPE)
endfunction()

# Stops the configure step with a clear message when NAME's value is not acceptable.
function(icefall_check_endpoint name)
  icefall_endpoint_problem("${${name}}" problem)
  if(NOT problem STREQUAL "")
    message(FATAL_ERROR "${name} is '${${name}}': ${problem}. Leave it empty to turn the feature off.")
  endif()
endfunction()

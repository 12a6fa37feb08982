# The build version's commit time (cmake/CommitTime.cmake): run with `cmake -DWORK_DIR=... -P`.
# A folder that is no checkout gives 0; a checkout gives its last commit's time, whatever the
# clock says now; a second run with nothing new leaves the header alone.
set(script "${CMAKE_CURRENT_LIST_DIR}/../../cmake/CommitTime.cmake")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/tarball" "${WORK_DIR}/clone")

function(commit_time_of dir out)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${dir} -DOUTPUT=${WORK_DIR}/out.h -P "${script}"
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "CommitTime.cmake failed on ${dir}")
  endif()
  file(STRINGS "${WORK_DIR}/out.h" line REGEX "kCommitUnixTime")
  string(REGEX REPLACE ".*= ([0-9]+)LL.*" "\\1" value "${line}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

commit_time_of("${WORK_DIR}/tarball" t)
if(NOT t STREQUAL "0")
  message(SEND_ERROR "outside a checkout the commit time is 0, got ${t}")
endif()

find_program(GIT git)
if(GIT)
  set(ENV{GIT_COMMITTER_DATE} "2026-12-25T11:00:00Z")
  set(ENV{GIT_AUTHOR_DATE} "2001-01-01T00:00:00Z")  # the committer's date counts
  execute_process(COMMAND "${GIT}" init -q WORKING_DIRECTORY "${WORK_DIR}/clone")
  file(WRITE "${WORK_DIR}/clone/a.txt" "a\n")
  execute_process(COMMAND "${GIT}" add a.txt WORKING_DIRECTORY "${WORK_DIR}/clone")
  execute_process(COMMAND "${GIT}" -c user.name=t -c user.email=t@example.org -c commit.gpgsign=false
                          commit -q -m first WORKING_DIRECTORY "${WORK_DIR}/clone" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "could not make a commit for the test")
  endif()
  commit_time_of("${WORK_DIR}/clone" t)
  if(NOT t STREQUAL "1798196400")
    message(SEND_ERROR "the checkout's commit time should be 1798196400 (2026-12-25 11:00 UTC), got ${t}")
  endif()
  # A folder inside the checkout is not a checkout of its own (a tarball unpacked in one).
  file(MAKE_DIRECTORY "${WORK_DIR}/clone/sub")
  commit_time_of("${WORK_DIR}/clone/sub" t)
  if(NOT t STREQUAL "0")
    message(SEND_ERROR "a folder inside another checkout should give 0, got ${t}")
  endif()
  # Unchanged: the header is not rewritten, so nothing is rebuilt.
  commit_time_of("${WORK_DIR}/clone" t)
  file(TIMESTAMP "${WORK_DIR}/out.h" before "%s")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E sleep 1.1)
  commit_time_of("${WORK_DIR}/clone" t)
  file(TIMESTAMP "${WORK_DIR}/out.h" after "%s")
  if(NOT before STREQUAL after)
    message(SEND_ERROR "an unchanged commit time rewrote the header")
  endif()
endif()
file(REMOVE_RECURSE "${WORK_DIR}")

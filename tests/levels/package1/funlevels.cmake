# Wrong attempts at FunBridge, FunVolcanoEruption and FunBubblesTutorial, played by the game
# program from tests/levels/package1/<level>.wrong.json. Each entry is
# "<level>|<frame of the restart tap>": up to that frame the level is not completed (status 5
# when the frames run out), and the replay goes on after the restart to complete it, with no
# error logged either way. Each run has a save folder of its own.
set(package1_replays "${CMAKE_CURRENT_SOURCE_DIR}/levels/package1")
set(package1_fun_wrong_attempts "FunBridge|480" "FunVolcanoEruption|700" "FunBubblesTutorial|700")
foreach(entry ${package1_fun_wrong_attempts})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 level)
  list(GET parts 1 restart)
  math(EXPR before "${restart} - 1")
  set(wrong --headless --level ${level} --expect-level-complete --replay "${package1_replays}/${level}.wrong.json")
  add_test(NAME app.LevelReplay.${level}.wrong.StaysUnfinished
           COMMAND sh -c "\"$0\" \"$@\" 2>&1; echo \"exit status $?\"" $<TARGET_FILE:icefall> ${wrong} --frames ${before})
  set_tests_properties(app.LevelReplay.${level}.wrong.StaysUnfinished PROPERTIES
                       ENVIRONMENT "${ICEFALL_TEST_ENV};XDG_DATA_HOME=${CMAKE_CURRENT_BINARY_DIR}/app-data/wrong-${level}"
                       PASS_REGULAR_EXPRESSION "level '${level}' was not completed in ${before} frames.*exit status 5"
                       FAIL_REGULAR_EXPRESSION "logged during the run")
  add_test(NAME app.LevelReplay.${level}.wrong.CompletesAfterTheRestart
           COMMAND sh -c "\"$0\" \"$@\" 2>&1; echo \"exit status $?\"" $<TARGET_FILE:icefall> ${wrong} --frames 3600)
  set_tests_properties(app.LevelReplay.${level}.wrong.CompletesAfterTheRestart PROPERTIES
                       ENVIRONMENT "${ICEFALL_TEST_ENV};XDG_DATA_HOME=${CMAKE_CURRENT_BINARY_DIR}/app-data/wrong-restart-${level}"
                       PASS_REGULAR_EXPRESSION "level ${level} completed after [0-9]+ frames.*exit status 0"
                       FAIL_REGULAR_EXPRESSION "logged during the run")
endforeach()

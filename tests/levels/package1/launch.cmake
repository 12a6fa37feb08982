# The wrong attempt at FunMammothLaunch, played by the game program from
# tests/levels/package1/FunMammothLaunch.wrong.json: the ice cut too early drops short of the
# launch pad, so up to the restart tap (frame 420) the lava burns on and the level is not
# completed (status 5 when the frames run out); after the restart the replay cuts while the
# bubble waits over the pad, the pad flings the half over the wall and the level completes.
# No error may be logged either way. Each run has a save folder of its own.
set(_launch_replay "${CMAKE_CURRENT_SOURCE_DIR}/levels/package1/FunMammothLaunch.wrong.json")
set(_launch_run --headless --level FunMammothLaunch --expect-level-complete --replay "${_launch_replay}")
add_test(NAME app.LevelReplay.FunMammothLaunch.wrong.StaysUnfinished
         COMMAND sh -c "\"$0\" \"$@\" 2>&1; echo \"exit status $?\"" $<TARGET_FILE:icefall> ${_launch_run} --frames 419)
set_tests_properties(app.LevelReplay.FunMammothLaunch.wrong.StaysUnfinished PROPERTIES
                     ENVIRONMENT "${ICEFALL_TEST_ENV};XDG_DATA_HOME=${CMAKE_CURRENT_BINARY_DIR}/app-data/wrong-FunMammothLaunch"
                     PASS_REGULAR_EXPRESSION "level 'FunMammothLaunch' was not completed in 419 frames.*exit status 5"
                     FAIL_REGULAR_EXPRESSION "logged during the run")
add_test(NAME app.LevelReplay.FunMammothLaunch.wrong.CompletesAfterTheRestart
         COMMAND sh -c "\"$0\" \"$@\" 2>&1; echo \"exit status $?\"" $<TARGET_FILE:icefall> ${_launch_run} --frames 3600)
set_tests_properties(app.LevelReplay.FunMammothLaunch.wrong.CompletesAfterTheRestart PROPERTIES
                     ENVIRONMENT "${ICEFALL_TEST_ENV};XDG_DATA_HOME=${CMAKE_CURRENT_BINARY_DIR}/app-data/wrong-restart-FunMammothLaunch"
                     PASS_REGULAR_EXPRESSION "level FunMammothLaunch completed after [0-9]+ frames.*exit status 0"
                     FAIL_REGULAR_EXPRESSION "logged during the run")

# The first package's levels played by the game program (each completing replay is played by
# app.CheckLevel.<ID>; the gtests beside this file check what happens inside the levels).
# Every run keeps its save in a data folder of its own, and nothing may be logged as an error.
set(package1_replays "${CMAKE_CURRENT_LIST_DIR}")

# A typical wrong attempt, <level>.wrong.json: "<level>|<frames>". Within those frames the
# level is not completed (the program exits 5 when the frames run out); played on, the replay
# takes the way out (a restart, or a second cut) and completes the level.
set(package1_wrong_attempts
  "FunBridge|479" "FunVolcanoEruption|699" "FunBubblesTutorial|699"
  "EqualShares1|590" "EqualShares2|1300" "EqualShares3|610" "EqualShares4|550" "FunChainReaction|440"
  "EqualShares5|550" "EqualShares6|490" "EqualShares7|510" "EqualShares8|510" "FunMammothLaunch|419")
foreach(entry ${package1_wrong_attempts})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 level)
  list(GET parts 1 frames)
  set(wrong --headless --level ${level} --expect-level-complete --replay "${package1_replays}/${level}.wrong.json")
  add_test(NAME app.LevelReplay.${level}.wrong.StaysUnfinished
           COMMAND sh -c "\"$0\" \"$@\" 2>&1; echo \"exit status $?\"" $<TARGET_FILE:icefall> ${wrong} --frames ${frames})
  set_tests_properties(app.LevelReplay.${level}.wrong.StaysUnfinished PROPERTIES
                       ENVIRONMENT "${ICEFALL_TEST_ENV};XDG_DATA_HOME=${CMAKE_CURRENT_BINARY_DIR}/app-data/wrong-${level}"
                       PASS_REGULAR_EXPRESSION "level '${level}' was not completed in ${frames} frames.*exit status 5"
                       FAIL_REGULAR_EXPRESSION "logged during the run")
  add_test(NAME app.LevelReplay.${level}.wrong.CompletesAfterTheWayOut
           COMMAND sh -c "\"$0\" \"$@\" 2>&1; echo \"exit status $?\"" $<TARGET_FILE:icefall> ${wrong} --frames 3600)
  set_tests_properties(app.LevelReplay.${level}.wrong.CompletesAfterTheWayOut PROPERTIES
                       ENVIRONMENT "${ICEFALL_TEST_ENV};XDG_DATA_HOME=${CMAKE_CURRENT_BINARY_DIR}/app-data/wrong-out-${level}"
                       PASS_REGULAR_EXPRESSION "level ${level} completed after [0-9]+ frames.*exit status 0"
                       FAIL_REGULAR_EXPRESSION "logged during the run")
endforeach()

# Each world's reward, played by the game program, leaves the catalogue's hat won and worn in
# the save a later launch reads: "<level>|<hat>".
set(package1_rewards "RewardSplitGroups|WinterHat" "RewardSymbRepA|ReindeerHat" "RewardSymbRepB|OctopusHat")
foreach(entry ${package1_rewards})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 level)
  list(GET parts 1 hat)
  set(home "${CMAKE_CURRENT_BINARY_DIR}/app-data/reward-${level}")
  add_test(NAME levels.package1.${level}.TheMammothWearsThe${hat}
           COMMAND sh -c "rm -rf \"$2\" && XDG_DATA_HOME=\"$2\" \"$1\" --headless --level $3 --frames 3600 --expect-level-complete --replay \"$4\" && XDG_DATA_HOME=\"$2\" \"$1\" --save-info"
                   sh $<TARGET_FILE:icefall> "${home}" ${level} "${package1_replays}/${level}.json")
  set_tests_properties(levels.package1.${level}.TheMammothWearsThe${hat} PROPERTIES
                       ENVIRONMENT "ICEFALL_ASSETS=${ICEFALL_BUILD_ASSETS};SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy"
                       PASS_REGULAR_EXPRESSION "level ${level} completed after.*Worn hat: ${hat}.*Unlocked hats: 1: ${hat}"
                       FAIL_REGULAR_EXPRESSION "logged during the run")
endforeach()

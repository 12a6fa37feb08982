# The EqualShares world of package 1, played by the game program from the recorded swipes
# beside this file: each level's own replay completes it, and a wrong attempt replayed on its
# own never does. A wrong replay that goes on past the restart completes the level after it.
# Each run keeps its save in a data folder of its own.
set(equalshares_replays "${CMAKE_CURRENT_LIST_DIR}")
# "<level>|<replay>|<frames>|<expected output>"
set(equalshares_cases
  "EqualShares1|EqualShares1|2400|level EqualShares1 completed after [0-9]+ frames.*exit status 0"
  "EqualShares1|EqualShares1.wrong|590|level 'EqualShares1' was not completed in 590 frames.*exit status 5"
  "EqualShares1|EqualShares1.wrong|2400|level EqualShares1 completed after [0-9]+ frames.*exit status 0"
  "EqualShares2|EqualShares2|2400|level EqualShares2 completed after [0-9]+ frames.*exit status 0"
  "EqualShares2|EqualShares2.wrong|1300|level 'EqualShares2' was not completed in 1300 frames.*exit status 5"
  "EqualShares2|EqualShares2.wrong|2400|level EqualShares2 completed after [0-9]+ frames.*exit status 0"
  "EqualShares3|EqualShares3|2400|level EqualShares3 completed after [0-9]+ frames.*exit status 0"
  "EqualShares3|EqualShares3.wrong|610|level 'EqualShares3' was not completed in 610 frames.*exit status 5"
  "EqualShares3|EqualShares3.wrong|2400|level EqualShares3 completed after [0-9]+ frames.*exit status 0"
  "EqualShares4|EqualShares4|2400|level EqualShares4 completed after [0-9]+ frames.*exit status 0"
  "EqualShares4|EqualShares4.wrong|550|level 'EqualShares4' was not completed in 550 frames.*exit status 5"
  "EqualShares4|EqualShares4.wrong|2400|level EqualShares4 completed after [0-9]+ frames.*exit status 0"
  "FunChainReaction|FunChainReaction|2400|level FunChainReaction completed after [0-9]+ frames.*exit status 0"
  "FunChainReaction|FunChainReaction.wrong|440|level 'FunChainReaction' was not completed in 440 frames.*exit status 5"
  "FunChainReaction|FunChainReaction.wrong|2400|level FunChainReaction completed after [0-9]+ frames.*exit status 0"
  "EqualShares5|EqualShares5|2400|level EqualShares5 completed after [0-9]+ frames.*exit status 0"
  "EqualShares5|EqualShares5.wrong|550|level 'EqualShares5' was not completed in 550 frames.*exit status 5"
  "EqualShares5|EqualShares5.wrong|2400|level EqualShares5 completed after [0-9]+ frames.*exit status 0"
  "EqualShares6|EqualShares6|2400|level EqualShares6 completed after [0-9]+ frames.*exit status 0"
  "EqualShares6|EqualShares6.wrong|490|level 'EqualShares6' was not completed in 490 frames.*exit status 5"
  "EqualShares6|EqualShares6.wrong|2400|level EqualShares6 completed after [0-9]+ frames.*exit status 0"
  "EqualShares7|EqualShares7|2400|level EqualShares7 completed after [0-9]+ frames.*exit status 0"
  "EqualShares7|EqualShares7.wrong|510|level 'EqualShares7' was not completed in 510 frames.*exit status 5"
  "EqualShares7|EqualShares7.wrong|2400|level EqualShares7 completed after [0-9]+ frames.*exit status 0"
  "EqualShares8|EqualShares8|2400|level EqualShares8 completed after [0-9]+ frames.*exit status 0"
  "EqualShares8|EqualShares8.wrong|510|level 'EqualShares8' was not completed in 510 frames.*exit status 5"
  "EqualShares8|EqualShares8.wrong|2400|level EqualShares8 completed after [0-9]+ frames.*exit status 0"
  "RewardEqualShares|RewardEqualShares|2400|level RewardEqualShares completed after [0-9]+ frames.*exit status 0")
foreach(entry ${equalshares_cases})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 level)
  list(GET parts 1 replay)
  list(GET parts 2 frames)
  list(GET parts 3 expected)
  set(name "app.LevelReplay.${replay}.${frames}")
  add_test(NAME ${name}
           COMMAND sh -c "\"$0\" \"$@\" 2>&1; echo \"exit status $?\"" $<TARGET_FILE:icefall>
                   --headless --level ${level} --frames ${frames} --expect-level-complete
                   --replay "${equalshares_replays}/${replay}.json")
  set_tests_properties(${name} PROPERTIES
                       ENVIRONMENT "${ICEFALL_TEST_ENV};XDG_DATA_HOME=${CMAKE_CURRENT_BINARY_DIR}/app-data/${replay}-${frames}"
                       PASS_REGULAR_EXPRESSION "${expected}"
                       FAIL_REGULAR_EXPRESSION "logged during the run")
endforeach()

# The SplitGroups world played by the game program from its recorded swipes
# (tests/levels/package1/<LevelID>[.wrong].json), each run in a data folder of its own and
# failing on any error logged.
set(_sg_dir "${CMAKE_CURRENT_SOURCE_DIR}/levels/package1")
set(_sg_env "ICEFALL_ASSETS=${ICEFALL_BUILD_ASSETS};SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")

# A wrong attempt: "<level>|<frames before its restart>". Up to the restart the level stays
# unfinished; the whole replay, restart and right cut included, then completes it.
function(icefall_add_wrong_attempt level before_restart)
  set(home "${CMAKE_CURRENT_BINARY_DIR}/splitgroups-home/${level}")
  add_test(NAME levels.package1.${level}.WrongAttemptLeavesItUnfinished
           COMMAND icefall --headless --level ${level} --frames ${before_restart} --expect-level-complete
                   --replay "${_sg_dir}/${level}.wrong.json")
  add_test(NAME levels.package1.${level}.RestartAfterTheWrongAttemptCompletesIt
           COMMAND icefall --headless --level ${level} --frames 3600 --expect-level-complete
                   --replay "${_sg_dir}/${level}.wrong.json")
  set_tests_properties(levels.package1.${level}.WrongAttemptLeavesItUnfinished PROPERTIES
                       ENVIRONMENT "${_sg_env};XDG_DATA_HOME=${home}-unfinished"
                       PASS_REGULAR_EXPRESSION "level '${level}' was not completed in ${before_restart} frames"
                       FAIL_REGULAR_EXPRESSION "logged during the run")
  set_tests_properties(levels.package1.${level}.RestartAfterTheWrongAttemptCompletesIt PROPERTIES
                       ENVIRONMENT "${_sg_env};XDG_DATA_HOME=${home}-restarted"
                       PASS_REGULAR_EXPRESSION "level ${level} completed after"
                       FAIL_REGULAR_EXPRESSION "logged during the run")
endfunction()

icefall_add_wrong_attempt(SplitGroups1 890)
icefall_add_wrong_attempt(SplitGroups2 690)
icefall_add_wrong_attempt(FunRopesTutorial 790)

# The reward: completing it leaves the catalogue's hat won and worn in the save.
set(_sg_reward_home "${CMAKE_CURRENT_BINARY_DIR}/splitgroups-home/RewardSplitGroups")
add_test(NAME levels.package1.RewardSplitGroups.TheMammothWearsTheWinterHat
         COMMAND sh -c "rm -rf \"$2\" && XDG_DATA_HOME=\"$2\" \"$1\" --headless --level RewardSplitGroups --frames 3600 --expect-level-complete --replay \"$3\" && XDG_DATA_HOME=\"$2\" \"$1\" --save-info"
                 sh $<TARGET_FILE:icefall> "${_sg_reward_home}" "${_sg_dir}/RewardSplitGroups.json")
set_tests_properties(levels.package1.RewardSplitGroups.TheMammothWearsTheWinterHat PROPERTIES
                     ENVIRONMENT "${_sg_env}"
                     PASS_REGULAR_EXPRESSION "level RewardSplitGroups completed after.*Worn hat: WinterHat.*Unlocked hats: 1: WinterHat"
                     FAIL_REGULAR_EXPRESSION "logged during the run")

# The SplitGroups world's own checks beyond its replays (tests/levels/package1/
# SplitGroupsWorldTest.cpp plays the replays and the wrong attempts): the reward, played by the
# game program in a data folder of its own, leaves the catalogue's hat won and worn in the save.
set(_sg_dir "${CMAKE_CURRENT_SOURCE_DIR}/levels/package1")
set(_sg_reward_home "${CMAKE_CURRENT_BINARY_DIR}/splitgroups-home/RewardSplitGroups")
add_test(NAME levels.package1.RewardSplitGroups.TheMammothWearsTheWinterHat
         COMMAND sh -c "rm -rf \"$2\" && XDG_DATA_HOME=\"$2\" \"$1\" --headless --level RewardSplitGroups --frames 3600 --expect-level-complete --replay \"$3\" && XDG_DATA_HOME=\"$2\" \"$1\" --save-info"
                 sh $<TARGET_FILE:icefall> "${_sg_reward_home}" "${_sg_dir}/RewardSplitGroups.json")
set_tests_properties(levels.package1.RewardSplitGroups.TheMammothWearsTheWinterHat PROPERTIES
                     ENVIRONMENT "ICEFALL_ASSETS=${ICEFALL_BUILD_ASSETS};SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy"
                     PASS_REGULAR_EXPRESSION "level RewardSplitGroups completed after.*Worn hat: WinterHat.*Unlocked hats: 1: WinterHat"
                     FAIL_REGULAR_EXPRESSION "logged during the run")

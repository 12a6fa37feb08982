# The SymbRepB world's own checks beyond its replays (tests/levels/package1/
# SymbRepBWorldTest.cpp plays the replays and the wrong attempts): the reward, played by the
# game program in a data folder of its own, leaves the catalogue's hat won and worn in the save.
set(_srb_dir "${CMAKE_CURRENT_SOURCE_DIR}/levels/package1")
set(_srb_reward_home "${CMAKE_CURRENT_BINARY_DIR}/symbrepb-home/RewardSymbRepB")
add_test(NAME levels.package1.RewardSymbRepB.TheMammothWearsTheOctopusHat
         COMMAND sh -c "rm -rf \"$2\" && XDG_DATA_HOME=\"$2\" \"$1\" --headless --level RewardSymbRepB --frames 3600 --expect-level-complete --replay \"$3\" && XDG_DATA_HOME=\"$2\" \"$1\" --save-info"
                 sh $<TARGET_FILE:icefall> "${_srb_reward_home}" "${_srb_dir}/RewardSymbRepB.json")
set_tests_properties(levels.package1.RewardSymbRepB.TheMammothWearsTheOctopusHat PROPERTIES
                     ENVIRONMENT "ICEFALL_ASSETS=${ICEFALL_BUILD_ASSETS};SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy"
                     PASS_REGULAR_EXPRESSION "level RewardSymbRepB completed after.*Worn hat: OctopusHat.*Unlocked hats: 1: OctopusHat"
                     FAIL_REGULAR_EXPRESSION "logged during the run")

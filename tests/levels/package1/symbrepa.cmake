# The SymbRepA world's own checks beyond its replays (tests/levels/package1/SymbRepAWorldTest.cpp
# plays the replays and the wrong attempts): the reward, played by the game program in a data
# folder of its own, leaves the catalogue's hat won and worn in the save.
set(_srA_dir "${CMAKE_CURRENT_SOURCE_DIR}/levels/package1")
set(_srA_reward_home "${CMAKE_CURRENT_BINARY_DIR}/symbrepa-home/RewardSymbRepA")
add_test(NAME levels.package1.RewardSymbRepA.TheMammothWearsTheReindeerHat
         COMMAND sh -c "rm -rf \"$2\" && XDG_DATA_HOME=\"$2\" \"$1\" --headless --level RewardSymbRepA --frames 3600 --expect-level-complete --replay \"$3\" && XDG_DATA_HOME=\"$2\" \"$1\" --save-info"
                 sh $<TARGET_FILE:icefall> "${_srA_reward_home}" "${_srA_dir}/RewardSymbRepA.json")
set_tests_properties(levels.package1.RewardSymbRepA.TheMammothWearsTheReindeerHat PROPERTIES
                     ENVIRONMENT "ICEFALL_ASSETS=${ICEFALL_BUILD_ASSETS};SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy"
                     PASS_REGULAR_EXPRESSION "level RewardSymbRepA completed after.*Worn hat: ReindeerHat.*Unlocked hats: 1: ReindeerHat"
                     FAIL_REGULAR_EXPRESSION "logged during the run")

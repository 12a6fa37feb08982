#!/usr/bin/env python3
"""Writes the level FunMammothLaunch and its replays.

Run by hand from the repository root (python3 tools/make-launch.py); its output is committed.
It builds on the SymbRepB world's kit (tools/make-symbrepb.py, itself on
tools/make-splitgroups.py) and the shared level pieces. The new piece is the launch pad: a
springy snow cushion on a rock base. A block of ice that lands on it is flung east at a set
speed, by an `onCollision` command the ice carries (kept in its pieces) that asks for a
sprite on the object it hits: the pad is the only object here drawn by a sprite on its own
collider's object. World units; the ground's top is y = -4.5; the safe picture for every
aspect ratio is x in [-12, 12], y in [-7.5, 7.7].
"""

import importlib.util
import os

_here = os.path.dirname(os.path.abspath(__file__))


def _load(name, file):
    found = importlib.util.spec_from_file_location(name, os.path.join(_here, file))
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


srb = _load("symbrepb_kit", "make-symbrepb.py")
kit = srb.kit
r = kit.r
GROUND_Y = kit.GROUND_Y

# The bubble's trip, in seconds from the level's start: it waits at its home, drifts out over
# the pad, waits there, and drifts home again, over and over (a wait of 2.5 s at each end).
DRIFT_START = 1.5
DRIFT_TIME = 2.0
WAIT_OVER_PAD = 2.5
PERIOD = 9.0
# Where the pad flings the ice (units per second): over the wall and down onto the lava.
LAUNCH_VELOCITY = [4.2, 8.0]


def finger(lv, prefix, start, end, first_delay, condition):
    """A hand tracing the cut from `start` to `end` once every bubble trip, while the bubble
    waits over the pad, on the plays `condition` lets through. Its runs are named "finger_"
    and `prefix`, so one stop ends every hand."""
    name = prefix + "Finger"
    lv.objects.append({"name": name, "template": "levels/hint/HintFinger",
                       "transform": {"position": [r(start[0]), r(start[1]), 0]}})
    steps = [
        ("Home", {"type": "OffsetPositionCommand", "positionOffset": [0, 0], "duration": 0.01}, 0.0),
        ("Show", {"type": "ChangeAlphaCommand", "alpha": 1, "duration": 0.3}, 0.05),
        ("Swipe", {"type": "OffsetPositionCommand", "positionOffset": [r(end[0] - start[0]), r(end[1] - start[1])],
                   "duration": 1.1, "transition": "easeInOutSine"}, 0.6),
        ("Fade", {"type": "ChangeAlphaCommand", "alpha": 0, "duration": 0.4}, 2.0),
    ]
    for step, command, at in steps:
        asset = prefix.lower() + "Finger" + step
        lv.assets[asset] = {"type": "GameObjectsCommandHolder", "goFinder": {"goName": name},
                            "conditionChecker": condition, "command": command}
        lv.level_events.append({"commandName": "finger_" + asset, "trigger": asset,
                                "delay": r(first_delay + at), "frequency": PERIOD})
    lv.assets["hide" + name] = {"type": "GameObjectsCommandHolder", "goFinder": {"goName": name},
                                "command": {"type": "ChangeAlphaCommand", "alpha": 0, "duration": 0.25}}
    return {"commandName": "hide" + name, "trigger": "hide" + name, "triggerOnce": False}


def launch_pad(lv, x, top):
    """The pad standing on a rock at height `top`: its base drawn on the collider's own object
    (what the ice's launch checker asks for), the springy top in "Graphics", which dips when
    ice lands on it and springs back."""
    lv.objects.append({"name": "LaunchPad", "transform": {"position": [r(x), r(top), 0]}, "components": [
        {"type": "BoxCollider2D", "size": [2.7, 1.45], "offset": [0, 0.73], "friction": 0.8},
        {"type": "SpriteRenderer", "sprite": {"path": "sprites/props/launch_pad_base", "pixelsPerUnit": 100,
                                              "pivot": [0.5, 0]}, "sortingOrder": 2}],
        "children": [{"name": "Graphics", "transform": {"position": [0, 0.45, 0]}, "components": [
            {"type": "SpriteRenderer", "sprite": {"path": "sprites/props/launch_pad_top", "pixelsPerUnit": 100,
                                                  "pivot": [0.5, 0]}, "sortingOrder": 1}]}]})
    lv.assets["onThePad"] = {"type": "CollisionEventConditionChecker", "executeIfOtherGOHasComponent": "SpriteRenderer"}
    lv.assets["launch"] = {"type": "GameObjectsCommandHolder", "goFinder": {"goName": "go1"},
                           "conditionChecker": "onThePad",
                           "command": {"type": "SetVelocityCommand", "linearVelocity": LAUNCH_VELOCITY}}
    lv.assets["padDips"] = {"type": "GameObjectsCommandHolder", "goFinder": {"goName": "LaunchPad"},
                            "conditionChecker": "onThePad",
                            "command": {"type": "OffsetPositionCommand", "positionOffset": [0, 0.15],
                                        "duration": 0.06}}
    lv.assets["padSprings"] = {"type": "GameObjectsCommandHolder", "goFinder": {"goName": "LaunchPad"},
                               "conditionChecker": "onThePad",
                               "command": {"type": "OffsetPositionCommand", "positionOffset": [0, 0.45],
                                           "duration": 0.4, "transition": "easeOutBack"}}
    # Not once: a piece that comes down on the pad again is flung again.
    return [{"trigger": "launch", "triggerOnce": False, "duplicateInClonesAndSplits": True},
            {"trigger": "padDips", "triggerOnce": False, "duplicateInClonesAndSplits": True},
            {"commandName": "padSpring", "trigger": "padSprings", "delay": 0.06, "triggerOnce": False,
             "duplicateInClonesAndSplits": True}]


def fun_mammoth_launch():
    """A push: a whole ice block hangs from a bubble that drifts over a high rock ledge to a
    launch pad, waits there and drifts home. A rock wall at the ledge's end stands between the
    pad and the lava of 1/2 on the path below. Cut the ice across its middle while it waits
    over the pad: the lower half lands on the pad and is flung over the wall onto the lava."""
    lv = kit.Level("FunMammothLaunch")
    srb.shared_scenery(lv)
    lv.objects.append(srb.flat_ground())
    ledge_top = -1.0
    lv.objects.append(kit.shelf("Ledge", -18.0, 0.2, ledge_top, 0.6))
    wall = [(-0.9, ledge_top), (0.2, ledge_top), (0.2, 0.6), (-0.15, 1.0), (-0.55, 1.0), (-0.9, 0.6)]
    lv.objects.append(kit.rock("Wall", [wall[::-1]], wall[1:] + wall[:1]))
    pad_x = -4.6
    pad_events = launch_pad(lv, pad_x, ledge_top)

    lv.mammoth(-10.2)
    srb.wait_then_walk(lv, -6.6, 6.0)
    srb.lava(lv, "Lava", 3.4, 4.0, 2.0, 1, 2)

    home_x, bubble_y = -8.8, 6.55
    lv.assets["driftOut"] = {"type": "GameObjectsCommandHolder", "goFinder": {"goName": "Bubble"},
                             "command": {"type": "OffsetPositionCommand", "positionOffset": [r(pad_x - home_x), 0],
                                         "duration": DRIFT_TIME, "transition": "easeInOutSine"}}
    lv.assets["driftHome"] = {"type": "GameObjectsCommandHolder", "goFinder": {"goName": "Bubble"},
                              "command": {"type": "OffsetPositionCommand", "positionOffset": [0, 0],
                                          "duration": DRIFT_TIME, "transition": "easeInOutSine"}}
    lv.assets["firstPlay"] = {"type": "OnRestartEventConditionChecker", "count": 0, "playUpToCount": 1}
    lv.assets["afterTwoRestarts"] = {"type": "OnRestartEventConditionChecker", "count": 2}
    lv.assets["stopFingers"] = {"type": "StopCommandCommand", "nameOfCommandToStop": "finger_", "nameIsPrefix": True}

    ice_y = 3.3
    right = srb.cut(pad_x - 3.4, ice_y, pad_x + 3.0, ice_y)
    # The hand swipes in the middle of the bubble's wait over the pad.
    swipe_at = DRIFT_START + DRIFT_TIME + 0.5
    hide = [finger(lv, "Tutorial", *right, swipe_at - 0.6, "firstPlay"),
            finger(lv, "Hint", *right, swipe_at - 0.6, "afterTwoRestarts")]
    stop = [{"trigger": "stopFingers", "triggerOnce": False}] + hide

    lv.objects.append({"id": "bubble", "name": "Bubble", "template": "props/Bubble",
                       "transform": {"position": [home_x, bubble_y, 0], "scale": [1.3, 1.3, 1]},
                       "components": [{"type": "GameObjectEventBehaviour", "events": {
                           "onStart": [{"commandName": "drift_out", "trigger": "driftOut", "delay": DRIFT_START,
                                        "frequency": PERIOD},
                                       {"commandName": "drift_home", "trigger": "driftHome",
                                        "delay": DRIFT_START + DRIFT_TIME + WAIT_OVER_PAD, "frequency": PERIOD}],
                           "onTouchEnter": stop}}]})
    ice = srb.block("IceBlock", "Ice", home_x, ice_y, 4.0, 4.0, 1, 1, snaps=1,
                    events={"onAfterSplit": stop, "onCollision": pad_events})
    ice["id"] = "ice"
    lv.objects.append(ice)
    lv.objects.append({"name": "BubbleChain", "components": [
        {"type": "AutoChainSpringJointBehaviour", "firstAnchorObject": "bubble", "secondAnchorObject": "ice",
         "firstAnchorPos": [0, -0.6], "secondAnchorPos": [0, 2.0], "chainLinkPrefab": "blocks/ChainLink",
         "chainLinkMaterial": "materials/blocks/Chain", "chainLinksPerUnits": 1.0,
         "secondObjectLinearDrag": 2.0, "secondObjectAngularDrag": 4.0},
        {"type": "AutoChainDampingCachingBehaviour"}]})
    lv.write()
    cut_frame = int(round((swipe_at + 0.2) * 60))
    kit.write_replay("FunMammothLaunch", [(cut_frame, *right)])
    # Cut too early, before the bubble sets off: the half drops on the ledge far short of the
    # pad and the lava burns on. The restart, then the cut while the bubble waits over the pad.
    restart = 420
    kit.write_replay("FunMammothLaunch.wrong", [(60, *srb.cut(home_x - 3.0, ice_y, home_x + 3.4, ice_y)),
                                                (restart + cut_frame + 20, *right)], restart_at=restart)


if __name__ == "__main__":
    fun_mammoth_launch()

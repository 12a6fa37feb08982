#!/usr/bin/env python3
"""Writes the SymbRepB world's scenes and their replays.

Run by hand from the repository root (python3 tools/make-symbrepb.py); its output is
committed. It builds on the SplitGroups kit (tools/make-splitgroups.py: nodes, rocks, caps,
the mammoth's reactions, replays) and the shared level pieces (levels/terrain/Slab,
TundraScenery, HomeFlag; levels/hint/HintFinger). From this world on the blocks show their
fractions: every block is sized to its value (a whole of ice is 16 square units, so a
quarter lava is 4) and is at least 2 units tall, which keeps its digits well above 24 px at
1024x768. World units; the ground's top is y = -4.5; the safe picture for every aspect
ratio is x in [-12, 12], y in [-7.5, 7.7].
"""

import importlib.util
import os

_here = os.path.dirname(os.path.abspath(__file__))
_found = importlib.util.spec_from_file_location("splitgroups_kit", os.path.join(_here, "make-splitgroups.py"))
kit = importlib.util.module_from_spec(_found)
_found.loader.exec_module(kit)

GROUND_Y = kit.GROUND_Y
r = kit.r
WHOLE = 16.0  # the area of a whole (1) in square world units
SMALL_LAVA_DIGIT_SCALE = 1.25


def slab(name, x0, x1, top, depth):
    """A rock slab from x0 to x1, its top edge at `top`, `depth` deep."""
    return {"name": name, "template": "levels/terrain/Slab",
            "transform": {"position": [r((x0 + x1) / 2), r(top), 0], "scale": [r(x1 - x0), r(depth), 1]}}


def flat_ground():
    return slab("Ground", -18.0, 18.0, GROUND_Y, 7.5)


def shared_scenery(lv, flag_x=9.6):
    lv.objects.append({"name": "Scenery", "template": "levels/terrain/TundraScenery"})
    lv.objects.append({"name": "HomeFlag", "template": "levels/terrain/HomeFlag",
                       "transform": {"position": [flag_x, GROUND_Y, 0]}})


def block(kind, name, x, y, w, h, num, den, template="Reduced16Denom", snaps=None, events=None, extra=None):
    """A block of w x h units showing its fraction; w * h must be its value times WHOLE."""
    assert abs(w * h - WHOLE * num / den) < 1e-6, (name, w * h, WHOLE * num / den)
    b = kit.block(kind, name, x, y, w, h, num, den, template, snaps, events, extra)
    b["components"][0]["displayFraction"] = True
    return b


def lava(lv, name, x, w, h, num, den, template="Reduced16Denom", y_base=GROUND_Y):
    """A lava block lying on the ground; the mammoth looks up again when it goes out. A small
    lava's fraction is drawn larger than the fit inside it, filling the block, so its digits
    stay well readable (a lava is never cut, so the scale stays its own)."""
    b = block("LavaBlock", name, x, y_base + h / 2, w, h, num, den, template)
    if w * h < WHOLE / 2 - 1e-6:
        b["children"].append({"name": "FractionRender", "components": [
            {"type": "FractionRender", "additionalFractionScale": SMALL_LAVA_DIGIT_SCALE}]})
    kit.lava_watch(lv, b)


def hint(lv, start, end, restarts=2):
    """The shared hint hand tracing the right cut, from the given number of restarts on."""
    events = kit.hint_after_restarts(lv, start, end, restarts)
    for o in lv.objects:
        if o.get("name") == "HintFinger":
            o["template"] = "levels/hint/HintFinger"
    return events


def wait_then_walk(lv, wait_x, clear_x, far_x=8.9):
    """The mammoth walks in to `wait_x`, looks down at what blocks the way and thinks after a
    while; once the ground up to `clear_x` is clear it walks on to the flag."""
    lv.node(wait_x, events={"onTravelNodeReached": [
        {"commandName": "look", "trigger": "lookDown", "delay": 0.25},
        {"commandName": "think", "trigger": "think", "delay": 6.0}]})
    lv.node(clear_x, area=(wait_x + 0.05, GROUND_Y + 0.05, clear_x - 0.05, GROUND_Y + 3.2), check_next=True,
            events={"onTravelNodeReached": [{"trigger": "stopThinking"}]})
    lv.final(far_x)


def cut(x0, y0, x1, y1):
    return (x0, y0), (x1, y1)


# --- the levels -------------------------------------------------------------------------

def symbolic_not_3():
    """One quarter by name: a lava showing 1/4 on the path, a whole ice bar on the shelf above
    it with its east quarter sticking out. The cut where the shelf ends drops the quarter."""
    lv = kit.Level("SymbolicNot3")
    shared_scenery(lv)
    lv.objects.append(flat_ground())
    # The shelf ends a little past the quarter mark: the quarter falls, a half (centre at
    # the mark) stays, so the wrong cut can still be followed by the right one.
    lv.objects.append(slab("Shelf", -18.0, 1.2, 0.3, 0.7))
    lv.mammoth(-10.2)
    wait_then_walk(lv, -6.0, 4.6)
    lava(lv, "Lava", 2.0, 2.0, 2.0, 1, 4)
    right = cut(1.0, 3.4, 1.0, -0.3)
    events = hint(lv, *right)
    lv.objects.append(block("IceBlock", "Ice", -1.0, 0.3 + 1.0, 8.0, 2.0, 1, 1, snaps=3,
                            events={"onAfterSplit": events}))
    lv.write()
    kit.write_replay("SymbolicNot3", [(150, *right)])
    # A half instead of a quarter: it stays on the shelf and the lava keeps burning; cutting
    # the half at the shelf's end then drops the quarter.
    kit.write_replay("SymbolicNot3.wrong", [(150, *cut(-1.0, 3.4, -1.0, -0.3)), (500, *right)])


def symbolic_not_4():
    """Three quarters by name: a square of ice (1) hangs from a rock beam by a chain over a
    lava of 3/4. A cut across a quarter below the top drops the three quarters; the quarter
    left keeps hanging high above the mammoth."""
    lv = kit.Level("SymbolicNot4")
    shared_scenery(lv)
    lv.objects.append(flat_ground())
    beam = kit.shelf("Beam", -0.3, 2.3, 7.3, 0.6)
    beam["id"] = "beam"
    beam["components"].append({"type": "Rigidbody2D", "bodyType": "Static"})
    lv.objects.append(beam)
    lv.mammoth(-10.2)
    wait_then_walk(lv, -5.8, 4.8)
    lava(lv, "Lava", 1.0, 4.0, 3.0, 3, 4)
    right = cut(-1.8, 2.2, 3.8, 2.2)
    events = hint(lv, *right)
    ice = block("IceBlock", "HangingIce", 1.0, 2.3, 4.0, 4.0, 1, 1, snaps=3, events={"onAfterSplit": events})
    ice["id"] = "hangingIce"
    lv.objects.append(ice)
    lv.objects.append({"name": "BeamChain", "components": [
        {"type": "AutoChainSpringJointBehaviour", "firstAnchorObject": "beam", "secondAnchorObject": "hangingIce",
         "firstAnchorPos": [1.0, 6.7], "secondAnchorPos": [0, 2.0], "chainLinkPrefab": "blocks/ChainLink",
         "chainLinkMaterial": "materials/blocks/Chain", "chainLinksPerUnits": 1.0,
         "secondObjectLinearDrag": 1.0, "secondObjectAngularDrag": 2.0},
        {"type": "AutoChainDampingCachingBehaviour"}]})
    lv.write()
    kit.write_replay("SymbolicNot4", [(150, *right)])
    # The middle cut drops a half: the lava shrinks to 1/4 and still blocks the way. The half
    # left on the chain, cut across its middle, gives the quarter that finishes it.
    kit.write_replay("SymbolicNot4.wrong", [(150, *cut(-1.8, 1.2, 3.8, 1.2)), (600, *cut(-1.8, 2.6, 3.8, 2.6))])


def symbolic_not_5():
    """A third by name: a tall ice block (1) stands on a high shelf reaching in from the east,
    its west third sticking out over a lava of 1/3. The cut where the shelf ends drops that
    third straight onto it."""
    lv = kit.Level("SymbolicNot5")
    shared_scenery(lv)
    lv.objects.append(flat_ground())
    lv.objects.append(kit.shelf("Shelf", 0.0, 18.0, 0.8))
    lv.mammoth(-10.2)
    wait_then_walk(lv, -5.4, 6.0)
    lava(lv, "Lava", -0.5333, 2.0, 8.0 / 3.0, 1, 3, template="Denom3")
    right = cut(0.0, 6.4, 0.0, 0.4)
    events = hint(lv, *right)
    lv.objects.append(block("IceBlock", "Ice", 3.2 / 2 - 3.2 / 3, 0.8 + 2.5, 3.2, 5.0, 1, 1, template="Denom3", snaps=2,
                            events={"onAfterSplit": events}))
    lv.write()
    kit.write_replay("SymbolicNot5", [(150, *right)])


def symbolic_not_6():
    """Names and sizes together: a whole ice bar balanced on a rock cap, a lava of 1/4 west of
    it and one of 3/4 east. One cut at the west quarter: the quarter tips onto the small lava,
    the three quarters onto the big one."""
    lv = kit.Level("SymbolicNot6")
    shared_scenery(lv)
    lv.objects.append(flat_ground())
    lv.objects.append(kit.cap("Cap", 0.0, 0.0, 0.5))
    lv.mammoth(-10.2)
    wait_then_walk(lv, -7.6, 6.6)
    lava(lv, "LavaSmall", -3.0, 2.0, 2.0, 1, 4)
    lava(lv, "LavaBig", 3.4, 4.0, 3.0, 3, 4)
    right = cut(-2.0, 3.4, -2.0, -0.4)
    events = hint(lv, *right)
    lv.objects.append(block("IceBlock", "Ice", 0.0, 1.0, 8.0, 2.0, 1, 1, snaps=3,
                            events={"onAfterSplit": events}))
    lv.write()
    kit.write_replay("SymbolicNot6", [(150, *right)])
    # The middle cut: each lava gets a half. The small one goes out with a quarter of ice left
    # in the way, a quarter of the big one burns on. The restart, then the quarter cut.
    kit.write_replay("SymbolicNot6.wrong", [(150, *cut(0.0, 3.4, 0.0, -0.4)), (1000, *right)], restart_at=700)


def reward_symb_rep_b():
    """The end of the first world: a half of ice drops on a half of lava with one cut down
    the middle, and the mammoth finds the octopus hat on a snowy rock before the flag. The way
    goes on past the flag, off to the next world."""
    lv = kit.Level("RewardSymbRepB")
    shared_scenery(lv)
    lv.objects.append(flat_ground())
    # The bar's middle is just on the shelf: cut there, its east half tips off onto the lava.
    lv.objects.append(kit.shelf("Shelf", -18.0, 0.5, 0.6))
    hat_rock = kit.rock("HatRock", [[(5.6, -3.5), (7.0, -3.5), (7.4, GROUND_Y), (5.2, GROUND_Y)]],
                        [(5.2, GROUND_Y), (5.6, -3.5), (7.0, -3.5), (7.4, GROUND_Y)], collide=False, order=-6)
    lv.objects.append(hat_rock)
    lv.objects.append(kit.sprite("OctopusHat", "sprites/hats/octopus_hat", 6.3, -3.5, 0.9, 3, (0.5, 0.05)))
    # A signpost by the flag, pointing east: the way leads on.
    lv.objects.append({"name": "Signpost", "children": [
        kit.line("SignPole", [(8.2, GROUND_Y), (8.2, -1.6)], -1, 0.16),
        {"name": "SignArrow", "components": [
            {"type": "MeshFilter", "mesh": kit.poly_mesh([[(7.6, -1.6), (8.7, -1.6), (8.7, -2.4), (7.6, -2.4)],
                                                          [(8.7, -1.3), (9.35, -2.0), (8.7, -2.7)]])},
            {"type": "MeshRenderer", "sortingOrder": -1, "materials": [{"color": "#C98A4B"}]}]}]})
    lv.assets["grabHat"] = {"type": "GameObjectsCommandHolder", "goFinder": {"goName": "Traveler001"},
                            "command": {"type": "ChangeTravelerStateCommand", "state": "grabHat"}}
    lv.assets["walkOn"] = {"type": "GameObjectsCommandHolder", "goFinder": {"goName": "Traveler001"},
                           "command": {"type": "ChangeTravelerStateCommand", "state": "evaluate"}}
    lv.assets["hatGone"] = {"type": "GameObjectsCommandHolder", "goFinder": {"goName": "OctopusHat"},
                            "command": {"type": "ChangeAlphaCommand", "alpha": 0, "duration": 0.3}}
    lv.mammoth(-10.2)
    lv.node(-6.0, events={"onTravelNodeReached": [
        {"commandName": "look", "trigger": "lookDown", "delay": 0.25},
        {"commandName": "think", "trigger": "think", "delay": 6.0}]})
    n = lv.node(5.0, area=(-5.95, GROUND_Y + 0.05, 4.95, GROUND_Y + 3.2), check_next=True, events={
        "onTravelNodeReached": [
            {"trigger": "stopThinking"},
            {"commandName": "hat", "trigger": "grabHat", "delay": 0.05},
            {"commandName": "hatGone", "trigger": "hatGone", "delay": 0.4},
            {"commandName": "walkOn", "trigger": "walkOn", "delay": 2.6}]})
    lv.nodes[n]["components"][0]["isHatNode"] = True
    lv.final(8.9)
    lava(lv, "Lava", 2.6, 4.0, 2.0, 1, 2)
    right = cut(0.0, 4.4, 0.0, 0.2)
    events = hint(lv, *right)
    lv.objects.append(block("IceBlock", "Ice", 0.0, 0.6 + 1.0, 8.0, 2.0, 1, 1, snaps=1,
                            events={"onAfterSplit": events}))
    lv.write()
    kit.write_replay("RewardSymbRepB", [(150, *right)])


if __name__ == "__main__":
    symbolic_not_3()
    symbolic_not_4()
    symbolic_not_5()
    symbolic_not_6()
    reward_symb_rep_b()

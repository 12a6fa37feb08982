#!/usr/bin/env python3
"""Writes the SymbRepA world's scenes and their replays.

Run by hand from the repository root (python3 tools/make-symbrepa.py); its output is
committed. The world builds on the SplitGroups kit (tools/make-splitgroups.py: ground, shelves,
caps, nodes, the mammoth's reactions, the finger, the replays), imported from there, and adds
what this world teaches with: lava hanging on chains, line-bound ice whose guide lines mark
equal parts, and blocks that show their fraction. World units; the ground's top is y = -4.5;
the safe picture for every aspect ratio is x in [-12, 12], y in [-7.5, 7.7].
"""

import importlib.util
import os

_here = os.path.dirname(os.path.abspath(__file__))
_found = importlib.util.spec_from_file_location("splitgroups", os.path.join(_here, "make-splitgroups.py"))
sg = importlib.util.module_from_spec(_found)
_found.loader.exec_module(sg)

GROUND_Y = sg.GROUND_Y
r = sg.r


def block(kind, name, x, y, w, h, num, den, show=False, template="Reduced16Denom", snaps=None,
          lines=None, events=None, extra=None):
    """An ice or lava block of w x h world units; `show` puts its fraction on it. `lines`
    (vertical guide lines at these x offsets from the block's middle) make it line-bound:
    it can only be cut along them."""
    obj = sg.block(kind, name, x, y, w, h, num, den, template=template, snaps=snaps, events=events,
                   extra=extra)
    obj["components"][0]["displayFraction"] = show
    if lines is not None:
        slicing = {"type": "SliceableBehaviour", "unsliceable": True,
                   "preSlicingLines": [{"start": [r(lx), r(h / 2)], "end": [r(lx), r(-h / 2)]} for lx in lines]}
        obj["components"].insert(1, slicing)
    return obj


def beam(lv, name, x0, x1, top, thick=0.6):
    """A static rock beam chains hang from; its id is the name in lower case."""
    b = sg.shelf(name, x0, x1, top, thick)
    b["id"] = name.lower()
    b["components"].append({"type": "Rigidbody2D", "bodyType": "Static"})
    lv.objects.append(b)
    return b["id"]


def chain(lv, name, first, second, first_pos, second_pos, links_per_unit=1.0):
    """A chain from `first` to `second` (ids), anchored at the positions given in each one's
    own frame."""
    lv.objects.append({"name": name, "components": [
        {"type": "AutoChainSpringJointBehaviour", "firstAnchorObject": first, "secondAnchorObject": second,
         "firstAnchorPos": [r(first_pos[0]), r(first_pos[1])], "secondAnchorPos": [r(second_pos[0]), r(second_pos[1])],
         "chainLinkPrefab": "blocks/ChainLink", "chainLinkMaterial": "materials/blocks/Chain",
         "chainLinksPerUnits": links_per_unit, "secondObjectLinearDrag": 1.0, "secondObjectAngularDrag": 2.0},
        {"type": "AutoChainDampingCachingBehaviour"}]})


def waiting(key):
    """The mammoth at a node before an obstacle: looks at it, thinks after a while."""
    return {"onTravelNodeReached": [{"commandName": "look_" + key, "trigger": "lookDown", "delay": 0.25},
                                    {"commandName": "think_" + key, "trigger": "think", "delay": 6.0}]}


def walking_on():
    return {"onTravelNodeReached": [{"trigger": "stopThinking"}]}


def watch(lv, lava):
    """The mammoth looks ahead when the lava goes (it cheers by itself once the way home is
    clear)."""
    lava["components"].append({"type": "GameObjectEventBehaviour", "events": {"onDestroy": [
        {"trigger": "lookForward"}]}})
    lv.objects.append(lava)


def overhang(lv, name, edge, top, w, h, towards, back=0.5, **kw):
    """A whole ice bar on a ledge whose edge is at x = `edge`, sticking out `towards` (+1 east,
    -1 west) with its middle `back` units back on the ledge, so it stays; a piece cut off whose
    middle is past the edge tips off."""
    x = edge - towards * back
    obj = block("IceBlock", name, x, top + h / 2, w, h, 1, 1, **kw)
    lv.objects.append(obj)
    return obj


def fun_chained_lava_blocks():
    """Chained lava: two lava blocks hang on chains from a rock beam, low over the path. An
    ice bar lies on a ledge beside each, its end over the lava. Cut the west bar in the middle:
    the half over the lava tips onto it and both vanish; the mammoth walks on to the second
    lava and waits, and the east bar is cut the same way."""
    lv = sg.Level("FunChainedLavaBlocks")
    lv.objects += sg.scenery([(-9.5, 6.0, 0.8), (9.0, 6.3, 0.7)])
    lv.objects.append(sg.ground([]))
    beam_id = beam(lv, "Beam", -5.2, 5.2, 7.1)
    lv.objects.append(sg.shelf("LedgeWest", -18.0, -4.9, 0.9))
    lv.objects.append(sg.shelf("LedgeEast", 4.9, 18.0, 0.9))
    lv.objects.append(sg.flag(9.8, 3.8))
    lv.mammoth(-10.4)
    lv.node(-7.4, events=waiting("west"))
    # Not looking past the east lava: the mammoth walks on as soon as the west one is out.
    lv.node(0.0, area=(-7.35, GROUND_Y + 0.05, -0.05, GROUND_Y + 2.2),
            events={"onTravelNodeReached": [{"trigger": "stopThinking"},
                                            {"commandName": "look_east", "trigger": "lookDown", "delay": 0.25},
                                            {"commandName": "think_east", "trigger": "think", "delay": 6.0}]})
    lv.final(8.6)
    lv.nodes[-1]["components"].append({"type": "GameObjectEventBehaviour", "events": walking_on()})
    cut = lv.finger((-5.4, 2.9), (-5.4, 0.3), first_delay=2.5)
    for side, x in (("West", -3.6), ("East", 3.6)):
        lava = block("LavaBlock", "Lava" + side, x, -3.05, 2.0, 1.2, 1, 2)
        lava["id"] = "lava" + side.lower()
        watch(lv, lava)
        chain(lv, "Chain" + side, beam_id, lava["id"], (x, 6.5), (0.0, 0.6))
    overhang(lv, "IceWest", -4.9, 0.9, 4.0, 1.2, +1, snaps=1, events={"onAfterSplit": cut})
    overhang(lv, "IceEast", 4.9, 0.9, 4.0, 1.2, -1, snaps=1)
    lv.write()
    sg.write_replay("FunChainedLavaBlocks", [(240, (-5.4, 2.9), (-5.4, 0.3)), (720, (5.4, 2.9), (5.4, 0.3))])


def outlines_intro_1():
    """Outlines mark equal parts: a line-bound ice bar lies on the east ledge, its west end over
    a lava pit; one guide line down its middle is the only way it can be cut. Cut along it:
    the west half tips into the pit."""
    lv = sg.Level("OutlinesIntro1")
    pits = [(-3.4, 0.8, 1.0)]
    lv.objects += sg.scenery([(-8.0, 6.2, 0.9), (3.0, 6.8, 0.7)])
    lv.objects.append(sg.ground(pits))
    lv.objects.append(sg.shelf("Ledge", 1.0, 18.0, 1.2))
    lv.objects.append(sg.flag(9.8, 3.8))
    lv.mammoth(-10.2)
    lv.pit_walk(-3.4, 0.8, 1.0, -7.0)
    lv.final(8.6)
    cut = lv.finger((1.5, 4.3), (1.5, 0.9), first_delay=1.5)
    watch(lv, block("LavaBlock", "Lava", -1.3, -5.5 + 0.5, 3.8, 1.0, 1, 2))
    overhang(lv, "Ice", 1.0, 1.2, 4.0, 1.9, -1, lines=[0.0],
             events={"onAfterSplit": cut})
    lv.write()
    sg.write_replay("OutlinesIntro1", [(150, (1.5, 4.3), (1.5, 0.9))])


def outlines_intro_2():
    """Quarters: the line-bound bar carries three guide lines, in quarters; it lies on the west
    ledge with its east quarter and a bit over a lava pit of a half. Cut along the middle line
    and the east half tips in; cut along the outer line first and only a quarter drops (the
    lava shrinks to a quarter), then the middle line drops the other. The first line cuts off
    three quarters: too much ice for the lava, and the quarter left over lies in the pit in the
    mammoth's way; the restart is the way out."""
    lv = sg.Level("OutlinesIntro2")
    pits = [(-1.2, 4.6, 1.0)]
    lv.objects += sg.scenery([(-9.0, 6.6, 0.8), (7.0, 6.0, 0.9)])
    lv.objects.append(sg.ground(pits))
    lv.objects.append(sg.shelf("Ledge", -18.0, -1.5, 2.0))
    lv.objects.append(sg.flag(9.6))
    lv.mammoth(-10.2)
    lv.pit_walk(-1.2, 4.6, 1.0, -4.2)
    lv.final(8.9)
    hand = sg.hint_after_restarts(lv, (-2.0, 4.6), (-2.0, 1.6))
    watch(lv, block("LavaBlock", "Lava", 1.7, -5.5 + 0.5, 5.2, 1.0, 1, 2, template="Denom4"))
    # 8 wide, its middle half a unit back from the edge: the east half and the quarter next to
    # the middle line each have their middle past the edge, the west three quarters too.
    overhang(lv, "Ice", -1.5, 2.0, 8.0, 1.3, +1, template="Denom4", lines=[-2.0, 0.0, 2.0],
             events={"onAfterSplit": hand})
    lv.write()
    sg.write_replay("OutlinesIntro2", [(150, (-2.0, 4.6), (-2.0, 1.6))])
    # The outer line first: a quarter drops and the lava shows less; the middle line then
    # drops the other quarter.
    sg.write_replay("OutlinesIntro2.quarters", [(150, (0.0, 4.6), (0.0, 1.6)), (330, (-2.0, 4.6), (-2.0, 1.6))])
    # The west line: three quarters drop on the half, a quarter of ice stays in the pit;
    # the restart, then the middle line.
    sg.write_replay("OutlinesIntro2.wrong", [(150, (-4.0, 4.6), (-4.0, 1.6)), (1000, (-2.0, 4.6), (-2.0, 1.6))],
                    restart_at=700)


def symbolic_not_1():
    """Parts have names: the lava on the path shows 1/2, the ice on the ledge above shows 1.
    Cut the ice in the middle: each half shows 1/2, the one over the edge drops on the lava
    and both vanish. A quarter cut shows 1/4 and the lava left shows 1/4: a second quarter
    puts it out."""
    lv = sg.Level("SymbolicNot1")
    lv.objects += sg.scenery([(-9.0, 6.3, 0.8), (5.0, 6.8, 0.8)])
    lv.objects.append(sg.ground([]))
    lv.objects.append(sg.shelf("Ledge", -18.0, -1.6, 0.8))
    lv.objects.append(sg.flag(9.6))
    lv.mammoth(-10.2)
    lv.node(-7.4, events=waiting("lava"))
    lv.node(3.6, area=(-7.35, GROUND_Y + 0.05, 3.55, GROUND_Y + 2.2), check_next=True,
            events=walking_on())
    lv.final(8.9)
    cut = lv.finger((-1.95, 4.6), (-1.95, 0.3), first_delay=1.5)
    watch(lv, block("LavaBlock", "Lava", 0.2, GROUND_Y + 1.25, 2.6, 2.5, 1, 2, show=True, template="Denom4"))
    # Quarters (its pieces count in quarters, whatever the snap points of a cut piece give);
    # they are 1.25 wide; the middle 0.35 back from the edge, so both the east half
    # and the quarter next to the middle tip off.
    overhang(lv, "Ice", -1.6, 0.8, 5.0, 2.6, +1, back=0.35, show=True, template="Denom4", snaps=3, events={"onAfterSplit": cut})
    lv.write()
    sg.write_replay("SymbolicNot1", [(150, (-1.95, 4.6), (-1.95, 0.3))])
    # A quarter first: the lava is left with 1/4, which the next quarter puts out.
    sg.write_replay("SymbolicNot1.wrong", [(150, (-0.7, 4.6), (-0.7, 0.3)), (420, (-1.95, 4.6), (-1.95, 0.3))])


def symbolic_not_2():
    """Names on a chain: the whole ice (1) hangs on a chain from an arch over a lava pit of 1/2
    and sways. Cut it across the middle: the lower half (1/2) drops into the pit, the upper
    half stays on the chain, high above the mammoth."""
    lv = sg.Level("SymbolicNot2")
    pits = [(-1.0, 2.8, 1.4)]
    lv.objects += sg.scenery([(-9.0, 6.0, 0.8), (8.0, 6.6, 0.8)])
    lv.objects.append(sg.ground(pits))
    beam_id = beam(lv, "Beam", -0.9, 2.7, 7.3)
    lv.objects.append(sg.flag(9.6))
    lv.mammoth(-10.2)
    lv.pit_walk(-1.0, 2.8, 1.4, -5.0)
    lv.final(8.9)
    hand = sg.hint_after_restarts(lv, (-1.4, 2.1), (3.4, 2.1))
    # Taller than the pit is deep, and the ice taller than wide, so that the digits on the
    # lava and on both halves can be big.
    watch(lv, block("LavaBlock", "Lava", 0.9, GROUND_Y - 1.4 + 1.175, 2.3, 2.35, 1, 2, show=True))
    # It settles half a unit lower on the chain's springs, its middle at y = 2.1.
    ice = block("IceBlock", "HangingIce", 0.9, 2.6, 3.0, 3.6, 1, 1, show=True, snaps=1,
                events={"onAfterSplit": hand})
    ice["id"] = "hangingIce"
    lv.objects.append(ice)
    chain(lv, "BeamChain", beam_id, "hangingIce", (0.9, 6.7), (0.0, 1.8))
    lv.write()
    sg.write_replay("SymbolicNot2", [(260, (-1.4, 2.1), (3.4, 2.1))])
    # Cut high: the 3/4 piece drops on the 1/2 lava, 1/4 of ice is left in the pit and blocks
    # the way; the restart, then the middle cut.
    sg.write_replay("SymbolicNot2.wrong", [(260, (-1.4, 2.9), (3.4, 2.9)), (1100, (-1.4, 2.1), (3.4, 2.1))],
                    restart_at=800)


def reward_symb_rep_a():
    """The celebration: a half of ice over the lava pit is one easy cut away, and past the pit
    the reindeer antlers wait on a snowy rock; the mammoth puts them on and walks home."""
    lv = sg.Level("RewardSymbRepA")
    pits = [(-5.0, 1.0, 1.6)]
    lv.objects += sg.scenery([(-8.0, 6.2, 0.8), (1.0, 6.9, 0.7), (8.5, 5.8, 0.8)])
    lv.objects.append(sg.ground(pits))
    lv.objects.append(sg.cap("Cap", -2.0, -2.2, 0.9))
    lv.objects.append(sg.flag(9.6))
    hat_rock = sg.rock("HatRock", [[(4.3, -3.5), (5.9, -3.5), (6.3, GROUND_Y), (3.9, GROUND_Y)]],
                       [(3.9, GROUND_Y), (4.3, -3.5), (5.9, -3.5), (6.3, GROUND_Y)], collide=False, order=-6)
    lv.objects.append(hat_rock)
    lv.objects.append(sg.sprite("ReindeerHat", "sprites/hats/reindeer_hat", 5.1, -3.5, 0.9, 3, (0.5, 0.05)))
    lv.assets["grabHat"] = {"type": "GameObjectsCommandHolder", "goFinder": {"goName": "Traveler001"},
                            "command": {"type": "ChangeTravelerStateCommand", "state": "grabHat"}}
    lv.assets["walkOn"] = {"type": "GameObjectsCommandHolder", "goFinder": {"goName": "Traveler001"},
                           "command": {"type": "ChangeTravelerStateCommand", "state": "evaluate"}}
    lv.assets["hatGone"] = {"type": "GameObjectsCommandHolder", "goFinder": {"goName": "ReindeerHat"},
                            "command": {"type": "ChangeAlphaCommand", "alpha": 0, "duration": 0.3}}
    lv.mammoth(-10.2)
    lv.pit_walk(-5.0, 1.0, 1.6, -7.6)
    n = lv.node(3.7, area=lv.stretch_to(3.7), events={"onTravelNodeReached": [
        {"commandName": "hat", "trigger": "grabHat", "delay": 0.05},
        {"commandName": "hatGone", "trigger": "hatGone", "delay": 0.4},
        {"commandName": "walkOn", "trigger": "walkOn", "delay": 2.6}]})
    lv.nodes[n]["components"][0]["isHatNode"] = True
    lv.final(8.9)
    hand = sg.hint_after_restarts(lv, (-2.0, 1.6), (-2.0, -2.4))
    watch(lv, block("LavaBlock", "Lava", -2.0, GROUND_Y - 1.6 + 1.0, 3.6, 2.0, 1, 1, show=True))
    # A whole (1) balanced on the cap over the lava of 1: the middle cut tips a half off each
    # side of the cap, the first puts out half the lava (it shows 1/2), the second the rest.
    lv.objects.append(block("IceBlock", "Ice", -2.0, -2.2 + 1.0, 3.6, 2.0, 1, 1, show=True, snaps=1,
                            events={"onAfterSplit": hand}))
    lv.write()
    sg.write_replay("RewardSymbRepA", [(150, (-2.0, 1.6), (-2.0, -2.4))])


if __name__ == "__main__":
    fun_chained_lava_blocks()
    outlines_intro_1()
    outlines_intro_2()
    symbolic_not_1()
    symbolic_not_2()
    reward_symb_rep_a()

#!/usr/bin/env python3
"""Writes the SplitGroups world's scenes and their replays.

Run by hand from the repository root (python3 tools/make-splitgroups.py); its output is
committed. The levels share one kit: a ground profile with lava pits, rock caps the ice rests
on (drawn with a far-away pillar under them so the mammoth walks in front), shelves, the
mammoth's nodes, the tutorial finger (templates/levels/hint/HintFinger) and the
mammoth's reactions. World units; the ground's top is y = -4.5; the safe picture for every
aspect ratio is x in [-12, 12], y in [-7.5, 7.7].
"""

import json
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GROUND_Y = -4.5
ROCK = "#B9A58C"
ROCK_SHADE = "#8C7A63"
ROCK_EDGE = "#4A3F33"
FAR_ROCK = "#C9D6E0"  # pillars far behind the path: paler and bluish, so they read as distant
FAR_ROCK_EDGE = "#8FA3B3"


def r(v):
    return round(v, 4)


def pt(x, y):
    return [r(x), r(y)]


def poly_mesh(polys):
    """Convex polygons as one mesh (a fan per polygon)."""
    verts, tris = [], []
    for p in polys:
        base = len(verts)
        verts += [pt(*v) for v in p]
        for i in range(1, len(p) - 1):
            tris += [base, base + i, base + i + 1]
    return {"vertices": verts, "triangles": tris}


def line(name, points, order, width=0.08, color=ROCK_EDGE, loop=False):
    c = {"type": "LineRenderer", "positions": [pt(*p) for p in points], "startWidth": width,
         "endWidth": width, "startColor": color, "endColor": color, "sortingOrder": order}
    if loop:
        c["loop"] = True
    return {"name": name, "components": [c]}


def rock(name, polys, top_edge, shade_polys=None, order=-4, collide=True, friction=0.8):
    """A static rock: convex polygons drawn and collided, a shade and its outline."""
    comps = [{"type": "MeshFilter", "mesh": poly_mesh(polys)},
             {"type": "MeshRenderer", "sortingOrder": order, "materials": [{"color": ROCK}]}]
    if collide:
        comps.append({"type": "PolygonCollider2D", "friction": friction,
                      "paths": [[pt(*v) for v in p] for p in polys]})
    children = []
    if shade_polys:
        children.append({"name": name + "Shade", "components": [
            {"type": "MeshFilter", "mesh": poly_mesh(shade_polys)},
            {"type": "MeshRenderer", "sortingOrder": order + 1, "materials": [{"color": ROCK_SHADE}]}]})
    children.append(line(name + "Edge", top_edge, order + 2))
    return {"name": name, "components": comps, "children": children}


def ground(pits):
    """The ground from x -18 to 18 with rectangular pits [(x0, x1, depth)], left to right."""
    prof = [(-18.0, GROUND_Y)]
    for x0, x1, depth in pits:
        prof += [(x0, GROUND_Y), (x0, GROUND_Y - depth), (x1, GROUND_Y - depth), (x1, GROUND_Y)]
    prof.append((18.0, GROUND_Y))
    bottom = -12.0
    polys = []
    for (xa, ya), (xb, yb) in zip(prof, prof[1:]):
        if xb - xa > 1e-6:
            # Overlapping a little, so no seam of background shows between the pieces.
            polys.append([(xa - 0.02, ya), (xb + 0.02, yb), (xb + 0.02, bottom), (xa - 0.02, bottom)])
    shade = [[(-18.0, -7.0), (18.0, -7.0), (18.0, bottom), (-18.0, bottom)]]
    return rock("Ground", polys, prof, shade)


def shelf(name, x0, x1, top, thick=0.7):
    polys = [[(x0, top), (x1, top), (x1, top - thick), (x0, top - thick)]]
    shade = [[(x0, top - thick * 0.6), (x1, top - thick * 0.6), (x1, top - thick), (x0, top - thick)]]
    edge = [(x0, top - thick), (x0, top), (x1, top), (x1, top - thick)] if x0 > -17 else \
        [(x0, top), (x1, top), (x1, top - thick)]
    return rock(name, polys, edge, shade)


def cap(name, x, top, width=0.9):
    """A rounded rock cap the ice rests on, carried by a far pillar down to the ground."""
    hw = width / 2
    cap_poly = [(x - hw, top), (x + hw, top), (x + hw + 0.35, top - 0.45), (x + hw, top - 0.8),
                (x - hw, top - 0.8), (x - hw - 0.35, top - 0.45)]
    shade = [[(x - hw - 0.35, top - 0.45), (x + hw + 0.35, top - 0.45), (x + hw, top - 0.8),
              (x - hw, top - 0.8)]]
    obj = rock(name, [cap_poly], cap_poly + [cap_poly[0]], shade, order=-4)
    pw = 0.45
    pillar = [[(x - pw, top - 0.6), (x + pw, top - 0.6), (x + pw + 0.25, GROUND_Y),
               (x - pw - 0.25, GROUND_Y)]]
    obj["children"].append({"name": name + "Pillar", "components": [
        {"type": "MeshFilter", "mesh": poly_mesh(pillar)},
        {"type": "MeshRenderer", "sortingOrder": -7, "materials": [{"color": FAR_ROCK}]}]})
    obj["children"].append(line(name + "PillarEdge", [pillar[0][3], pillar[0][0], pillar[0][1], pillar[0][2]],
                                -6, 0.06, FAR_ROCK_EDGE))
    return obj


def sprite(name, path, x, y, scale=1.0, order=-8, pivot=(0.5, 0.5)):
    return {"name": name, "transform": {"position": [r(x), r(y), 0], "scale": [scale, scale, 1]},
            "components": [{"type": "SpriteRenderer", "sprite": {
                "path": path, "pixelsPerUnit": 100, "pivot": list(pivot)}, "sortingOrder": order}]}


def scenery(clouds):
    objs = [sprite("Hills", "sprites/shell/hills", 0, -4.9, 1, -9, (0.5, 0))]
    objs[0]["transform"]["scale"] = [5.2, 1.9, 1]
    for i, (x, y, s) in enumerate(clouds):
        objs.append(sprite("Cloud%d" % i, "sprites/scriptingdemo/cloud", x, y, s))
    return objs


def flag(x, h=4.2, y=GROUND_Y):
    return {"name": "HomeFlag", "children": [
        line("FlagPole", [(x, y), (x, y + h)], 1, 0.14),
        {"name": "FlagCloth", "components": [
            {"type": "MeshFilter", "mesh": poly_mesh([[(x + 0.05, y + h - 0.05), (x + 1.5, y + h - 0.55),
                                                      (x + 0.05, y + h - 1.05)]])},
            {"type": "MeshRenderer", "sortingOrder": 2, "materials": [{"color": "#FF7A2F"}]}]}]}


def rect_vertices(w, h):
    return [pt(-w / 2, -h / 2), pt(w / 2, -h / 2), pt(w / 2, h / 2), pt(-w / 2, h / 2)]


def block(kind, name, x, y, w, h, num, den, template="Reduced16Denom", snaps=None, events=None,
          extra=None):
    """An ice or lava block of w x h world units showing no digits; its whole (1) would be
    w * h * den / num in area, which is what keeps its value and its size together."""
    fraction = {"type": "FractionBehaviours", "displayFraction": False,
                "MasterFractionHolderDef": {"num": num, "den": den, "fractionTemplateID": template}}
    comps = [fraction]
    if snaps is not None:
        comps.append({"type": "SliceableBehaviour", "snapPointsPerEdge": snaps})
    if events:
        comps.append({"type": "GameObjectEventBehaviour", "events": events})
    if extra:
        comps += extra
    return {"name": name, "template": "blocks/" + kind, "transform": {"position": [r(x), r(y), 0]},
            "components": comps,
            "children": [{"name": "Graphics", "components": [{
                "type": "PolygonRendererBehaviour", "polygonSource": "Vector",
                "vertices": rect_vertices(w, h), "areaWhenFullScale": r(w * h * den / num)}]}]}


def anim(target, seq):
    return {"type": "GameObjectsCommandHolder", "goFinder": {"goName": target},
            "command": {"type": "AnimationCommand", "sequenceName": seq}}


class Level:
    def __init__(self, level_id):
        self.id = level_id
        self.assets = {
            "lookDown": anim("Traveler001", "LookDown"),
            "lookForward": anim("Traveler001", "LookForward"),
            "think": anim("Traveler001", "Thinking"),
            "stopThinking": {"type": "StopCommandCommand", "nameOfCommandToStop": "think",
                             "nameIsPrefix": True},
        }
        self.level_events = []
        self.objects = [{"id": "level", "name": "Level", "template": "levels/LevelEssentials"}]
        self.nodes = []

    def mammoth(self, x, y=GROUND_Y):
        self.objects.append({"name": "Traveler001", "template": "traveler/Mammoth",
                             "transform": {"position": [r(x), r(y), 0]}})

    def node(self, x, y=GROUND_Y, area=None, check_next=False, events=None, rotation=0.0):
        """The next travel node; `area` (x0, y0, x1, y1) is the ground leading to it, where a
        block in the way stops the mammoth."""
        n = len(self.nodes)
        comps = [{"type": "TravelNode", "nodeId": n, "isFinalNode": False,
                  "checkNextNodeBeforeTraveling": check_next}]
        if area:
            x0, y0, x1, y1 = area
            self.objects.append({"id": "informant%d" % n, "name": "TravelNodeInformant%d" % n,
                                 "template": "traveler/TravelNodeInformant",
                                 "transform": {"position": [r((x0 + x1) / 2), r((y0 + y1) / 2), 0]},
                                 "components": [{"type": "BoxCollider2D", "size": [r(x1 - x0), r(y1 - y0)],
                                                 "isTrigger": True}]})
            comps[0]["backInformant"] = "informant%d" % n
        if events:
            comps.append({"type": "GameObjectEventBehaviour", "events": events})
        obj = {"id": "node%d" % n, "name": "TravelNode%d" % n, "template": "traveler/TravelNode",
               "transform": {"position": [r(x), r(y), 0]}, "components": comps}
        if rotation:
            obj["transform"]["rotation"] = r(rotation)
        self.nodes.append(obj)
        self.objects.append(obj)
        return n

    def pit_walk(self, x0, x1, depth, wait_x, informant_top=GROUND_Y + 2.2, check_next=False,
                 look=True):
        """Nodes through a pit: a wait before it (looking down, thinking after a while; none
        when `wait_x` is None, right after another pit), the pit's rim, the floor's middle, the
        far rim. The floor node's area is the pit; a block in it stops
        the mammoth at the wait node."""
        key = "pit%d" % len(self.nodes)
        events = {"onTravelNodeReached": [
            {"commandName": "look_" + key, "trigger": "lookDown", "delay": 0.25},
            {"commandName": "think_" + key, "trigger": "think", "delay": 6.0}]} if look else None
        floor = GROUND_Y - depth
        mid = (x0 + x1) / 2
        down = math.degrees(math.atan2(-depth, mid - x0))
        if wait_x is not None:
            # The first node never asks for the way beyond it: the mammoth always walks in to it.
            self.node(wait_x, area=self.stretch_to(wait_x), check_next=check_next and bool(self.nodes),
                      events=events)
        # The rim: the pit is the way to it, so a block in the pit keeps the mammoth waiting.
        from_x = self.nodes[-1]["transform"]["position"][0]
        self.node(x0 + 0.1, area=(from_x + 0.05, floor + 0.05, x1 + 0.05, informant_top),
                  check_next=True, rotation=down)
        self.node(mid, floor, check_next=True,
                  events={"onTravelNodeReached": [{"trigger": "stopThinking"}]}, rotation=-down)
        self.node(x1 + 0.1, check_next=check_next)

    def stretch_to(self, x):
        """The ground from the last node to x, where a piece lying in the way stops the
        mammoth; none before the first node."""
        if not self.nodes:
            return None
        x0 = self.nodes[-1]["transform"]["position"][0]
        return (x0 + 0.05, GROUND_Y + 0.05, x - 0.05, GROUND_Y + 2.2)

    def final(self, x):
        n = self.node(x, area=self.stretch_to(x))
        self.nodes[n]["components"][0]["isFinalNode"] = True

    def finger(self, start, end, first_delay=1.5, period=3.2, condition=None, name="TutorialFinger"):
        """The hand tracing the cut from `start` to `end`, over and over, from the level's
        start (or after enough restarts, with `condition`)."""
        dx, dy = end[0] - start[0], end[1] - start[1]
        self.objects.append({"name": name, "template": "levels/hint/HintFinger",
                             "transform": {"position": [r(start[0]), r(start[1]), 0]}})
        target = {"goName": name}
        steps = [
            ("fingerHome", {"type": "OffsetPositionCommand", "positionOffset": [0, 0], "duration": 0.01}, 0.0),
            ("fingerShow", {"type": "ChangeAlphaCommand", "alpha": 1, "duration": 0.3}, 0.05),
            ("fingerSwipe", {"type": "OffsetPositionCommand", "positionOffset": [r(dx), r(dy)], "duration": 1.1,
                             "transition": "easeInOutSine"}, 0.6),
            ("fingerFade", {"type": "ChangeAlphaCommand", "alpha": 0, "duration": 0.4}, 2.0),
        ]
        for asset, command, at in steps:
            holder = {"type": "GameObjectsCommandHolder", "goFinder": dict(target), "command": command}
            if condition:
                holder["conditionChecker"] = condition
            self.assets[asset] = holder
            self.level_events.append({"commandName": "finger_" + asset, "trigger": asset,
                                      "delay": r(first_delay + at), "frequency": period})
        self.assets["stopFinger"] = {"type": "StopCommandCommand", "nameOfCommandToStop": "finger_",
                                     "nameIsPrefix": True}
        self.assets["hideFinger"] = {"type": "GameObjectsCommandHolder", "goFinder": dict(target),
                                     "command": {"type": "ChangeAlphaCommand", "alpha": 0, "duration": 0.25}}
        return [{"trigger": "stopFinger", "triggerOnce": False},
                {"commandName": "hideFinger", "trigger": "hideFinger", "triggerOnce": False}]

    def write(self):
        if self.level_events:
            self.objects[0]["components"] = [{"type": "LevelEventBehaviour",
                                              "events": {"onRestart": self.level_events}}]
        scene = {"assets": self.assets, "objects": self.objects}
        with open(os.path.join(ROOT, "assets", "scenes", self.id + ".json"), "w") as f:
            json.dump(scene, f, indent=2)
            f.write("\n")


def swipe_events(start, end, frame, steps=10):
    ev = [{"frame": frame, "type": "down", "x": r(start[0]), "y": r(start[1])}]
    for i in range(1, steps + 1):
        t = i / steps
        ev.append({"frame": frame + i, "type": "move", "x": r(start[0] + (end[0] - start[0]) * t),
                   "y": r(start[1] + (end[1] - start[1]) * t)})
    ev.append({"frame": frame + steps + 1, "type": "up", "x": r(end[0]), "y": r(end[1])})
    return ev


# The restart button's middle in world units on the 1280x720 screen the level checks run on
# (72 px, 16 px in from the top right corner).
RESTART_BUTTON = (13.93, 7.29)


def write_replay(name, swipes, restart_at=None):
    events = []
    for frame, start, end in swipes:
        events += swipe_events(start, end, frame)
    restarts = [] if restart_at is None else restart_at if isinstance(restart_at, list) else [restart_at]
    x, y = RESTART_BUTTON
    for frame in restarts:
        events += [{"frame": frame, "type": "down", "x": x, "y": y},
                   {"frame": frame + 3, "type": "up", "x": x, "y": y}]
    events.sort(key=lambda e: e["frame"])
    path = os.path.join(ROOT, "tests", "levels", "package1", name + ".json")
    with open(path, "w") as f:
        f.write('{\n  "units": "world",\n  "events": [\n')
        f.write(",\n".join("    " + json.dumps(e) for e in events))
        f.write("\n  ]\n}\n")


# --- the levels -------------------------------------------------------------------------

def split_groups_1():
    """One whole, two parts: a bar balanced on a cap between two equal lava pits. Cut down
    the middle and each half tips into its own pit."""
    lv = Level("SplitGroups1")
    pits = [(-6.4, -1.6, 1.0), (1.6, 6.4, 1.0)]
    lv.objects += scenery([(-9.0, 6.4, 0.9), (6.5, 6.6, 0.8)])
    lv.objects.append(ground(pits))
    lv.objects.append(cap("Cap", 0.0, -0.2))
    lv.objects.append(flag(9.6))
    lv.mammoth(-10.2)
    # The mammoth walks to the first pit and waits there; then through it to the middle,
    # and through the second.
    lv.pit_walk(-6.4, -1.6, 1.0, -8.7)
    lv.pit_walk(1.6, 6.4, 1.0, 0.0)
    lv.final(8.9)
    cut_events = lv.finger((0.0, 3.3), (0.0, -0.9), first_delay=1.2)
    lv.objects.append(block("LavaBlock", "LavaWest", -4.0, -4.6, 4.0, 1.8, 1, 2))
    lv.objects.append(block("LavaBlock", "LavaEast", 4.0, -4.6, 4.0, 1.8, 1, 2))
    lv.objects.append(block("IceBlock", "Ice", 0.0, 0.8, 8.0, 2.0, 1, 1, snaps=1,
                            events={"onAfterSplit": cut_events}))
    for lava in lv.objects[-3:-1]:
        lava["components"].append({"type": "GameObjectEventBehaviour", "events": {
            "onDestroy": [{"trigger": "lookForward"}]}})
    lv.write()
    write_replay("SplitGroups1", [(150, (0.0, 3.3), (0.0, -0.9))])
    # Off the middle: a quarter and three quarters, one pit still burning, ice left in the
    # other; the restart is the way out and the middle cut then finishes it.
    write_replay("SplitGroups1.wrong", [(150, (-2.0, 3.3), (-2.0, -0.9)),
                                        (1200, (0.0, 3.3), (0.0, -0.9))], restart_at=900)


def lava_watch(lv, lava):
    lava["components"].append({"type": "GameObjectEventBehaviour", "events": {
        "onDestroy": [{"trigger": "lookForward"}]}})
    lv.objects.append(lava)


def hint_after_restarts(lv, start, end, restarts=2):
    """The hand tracing the first cut, from the given number of restarts on."""
    lv.assets["afterRestarts"] = {"type": "OnRestartEventConditionChecker", "count": restarts}
    return lv.finger(start, end, first_delay=2.0, condition="afterRestarts", name="HintFinger")


def fun_ropes_tutorial():
    """Chains hold blocks: an ice block hangs from a rock arch by a chain, swinging at first,
    over the lava on the path. Cut it across: the lower half is free and drops on the lava;
    the upper half keeps swinging on the chain, high above the mammoth."""
    lv = Level("FunRopesTutorial")
    lv.objects += scenery([(-9.0, 6.0, 0.8), (8.0, 5.4, 0.7)])
    lv.objects.append(ground([]))
    beam = shelf("Beam", -0.6, 2.6, 7.2, 0.6)
    beam["id"] = "beam"
    beam["components"].append({"type": "Rigidbody2D", "bodyType": "Static"})
    lv.objects.append(beam)
    lv.objects.append(flag(9.6))
    lv.mammoth(-10.2)
    lv.node(-7.2, events={"onTravelNodeReached": [
        {"commandName": "look", "trigger": "lookDown", "delay": 0.25},
        {"commandName": "think", "trigger": "think", "delay": 6.0}]})
    lv.node(4.6, area=(-7.15, GROUND_Y + 0.05, 4.55, GROUND_Y + 2.2), check_next=True,
            events={"onTravelNodeReached": [{"trigger": "stopThinking"}]})
    lv.final(8.9)
    cut_events = lv.finger((-2.2, 1.25), (4.2, 1.25), first_delay=2.5)
    lava_watch(lv, block("LavaBlock", "Lava", 1.0, -3.5, 4.0, 2.0, 1, 2))
    ice = block("IceBlock", "HangingIce", 1.0, 2.2, 4.0, 4.0, 1, 1, snaps=1,
                events={"onAfterSplit": cut_events},
                extra=[{"type": "InitializePhysicOnCreationBehaviour", "initialVelocity": [1.0, 0.0]}])
    ice["id"] = "hangingIce"
    lv.objects.append(ice)
    lv.objects.append({"name": "BeamChain", "components": [
        {"type": "AutoChainSpringJointBehaviour", "firstAnchorObject": "beam", "secondAnchorObject": "hangingIce",
         "firstAnchorPos": [1.0, 6.6], "secondAnchorPos": [0, 2.0], "chainLinkPrefab": "blocks/ChainLink",
         "chainLinkMaterial": "materials/blocks/Chain", "chainLinksPerUnits": 1.0,
         "secondObjectLinearDrag": 1.0, "secondObjectAngularDrag": 2.0},
        {"type": "AutoChainDampingCachingBehaviour"}]})
    lv.write()
    write_replay("FunRopesTutorial", [(260, (-2.2, 1.25), (4.2, 1.25))])
    # Cut near the top: the free piece is bigger than the lava, and the ice left over lies
    # in the way; the restart, then the cut across the middle.
    write_replay("FunRopesTutorial.wrong", [(260, (-2.2, 2.6), (4.2, 2.6)),
                                            (1100, (-2.2, 1.25), (4.2, 1.25))], restart_at=800)


def split_groups_2():
    """Three parts: a long bar spans the gap between two shelves over three lava pits; the
    bar's cuts snap to its thirds. The middle third drops straight down, the outer ones tip
    off the shelves' ends into the outer pits."""
    lv = Level("SplitGroups2")
    pits = [(-5.6, -2.4, 0.8), (-1.6, 1.6, 0.8), (2.4, 5.6, 0.8)]
    lv.objects += scenery([(-3.0, 6.6, 0.9), (7.5, 5.9, 0.7)])
    lv.objects.append(ground(pits))
    lv.objects.append(shelf("ShelfWest", -18.0, -5.4, 0.0))
    lv.objects.append(shelf("ShelfEast", 5.4, 18.0, 0.0))
    lv.objects.append(flag(9.6, 3.6))
    lv.mammoth(-10.2)
    # The rims between the pits are too narrow to wait on: the mammoth sets off once all
    # three are out.
    lv.pit_walk(-5.6, -2.4, 0.8, -8.7, check_next=True)
    lv.pit_walk(-1.6, 1.6, 0.8, None, check_next=True)
    lv.pit_walk(2.4, 5.6, 0.8, None, check_next=True)
    lv.final(8.9)
    for i, x in enumerate((-4.0, 0.0, 4.0)):
        lava_watch(lv, block("LavaBlock", "Lava%d" % i, x, -5.3 + 0.65, 2.8, 1.3, 1, 3, template="Denom3"))
    hint = hint_after_restarts(lv, (-2.0, 2.6), (-2.0, -1.0))
    lv.objects.append(block("IceBlock", "Ice", 0.0, 0.75, 12.0, 1.5, 1, 1, template="Denom3", snaps=2,
                            events={"onAfterSplit": hint}))
    lv.write()
    write_replay("SplitGroups2", [(150, (-2.0, 2.6), (-2.0, -1.0)), (200, (2.0, 2.6), (2.0, -1.0))])
    # Two restarts and no cut: the hint hand's test.
    write_replay("SplitGroups2.hint", [], restart_at=[100, 300])


def split_groups_3():
    """Four parts: the bar rests on two caps, one under the middle of each half. The middle
    cut leaves both halves balanced; cutting each half above its cap tips its quarters into
    the pits on either side."""
    lv = Level("SplitGroups3")
    pits = [(-6.7, -3.8, 0.8), (-3.2, -0.3, 0.8), (0.3, 3.2, 0.8), (3.8, 6.7, 0.8)]
    lv.objects += scenery([(-8.5, 6.2, 0.8), (2.0, 6.9, 0.9)])
    lv.objects.append(ground(pits))
    lv.objects.append(cap("CapWest", -3.5, -0.3, 0.7))
    lv.objects.append(cap("CapEast", 3.5, -0.3, 0.7))
    lv.objects.append(flag(9.6))
    lv.mammoth(-10.2)
    lv.pit_walk(-6.7, -3.8, 0.8, -9.0, check_next=True)
    for x0, x1, _ in pits[1:]:
        lv.pit_walk(x0, x1, 0.8, None, check_next=True)
    lv.final(8.9)
    for i, (x0, x1, _) in enumerate(pits):
        lava_watch(lv, block("LavaBlock", "Lava%d" % i, (x0 + x1) / 2, -5.3 + 0.55, 2.5, 1.1, 1, 4))
    hint = hint_after_restarts(lv, (0.0, 2.2), (0.0, -1.2))
    lv.objects.append(block("IceBlock", "Ice", 0.0, -0.3 + 0.575, 14.0, 1.15, 1, 1, snaps=3,
                            events={"onAfterSplit": hint}))
    lv.write()
    write_replay("SplitGroups3", [(150, (0.0, 2.2), (0.0, -1.2)), (210, (-3.5, 2.2), (-3.5, -1.2)),
                                  (270, (3.5, 2.2), (3.5, -1.2))])
    # The west half cut far off its middle: only a sliver drops, the west pit still burns and
    # the rest stays on the cap, leaning on the east half. More cuts could still save it; here
    # the restart, then the three right cuts.
    write_replay("SplitGroups3.wrong", [(150, (0.0, 2.2), (0.0, -1.2)), (210, (-5.2, 2.2), (-5.2, -1.2)),
                                        (1050, (0.0, 2.2), (0.0, -1.2)), (1110, (-3.5, 2.2), (-3.5, -1.2)),
                                        (1170, (3.5, 2.2), (3.5, -1.2))], restart_at=800)


def split_groups_4():
    """Parts of different sizes: the bar's west end lies on a shelf, its east half on a cap.
    The middle cut tips the west half into the big pit; the east half, cut above its cap,
    tips a quarter into each small pit."""
    lv = Level("SplitGroups4")
    pits = [(-6.0, -1.0, 0.8), (0.3, 3.2, 0.8), (3.8, 6.7, 0.8)]
    lv.objects += scenery([(-6.0, 6.5, 0.9), (8.0, 6.0, 0.7)])
    lv.objects.append(ground(pits))
    lv.objects.append(shelf("Shelf", -18.0, -6.5, 0.5))
    lv.objects.append(cap("Cap", 3.5, 0.5, 0.7))
    lv.objects.append(flag(9.6))
    lv.mammoth(-10.2)
    lv.pit_walk(-6.0, -1.0, 0.8, -8.9, check_next=True)
    lv.pit_walk(0.3, 3.2, 0.8, None, check_next=True)
    lv.pit_walk(3.8, 6.7, 0.8, None, check_next=True)
    lv.final(8.9)
    lava_watch(lv, block("LavaBlock", "LavaBig", -3.5, -5.3 + 0.7, 4.6, 1.4, 1, 2))
    for i, (x0, x1, _) in enumerate(pits[1:]):
        lava_watch(lv, block("LavaBlock", "LavaSmall%d" % i, (x0 + x1) / 2, -5.3 + 0.55, 2.5, 1.1, 1, 4))
    hint = hint_after_restarts(lv, (0.0, 3.0), (0.0, -0.4))
    lv.objects.append(block("IceBlock", "Ice", 0.0, 0.5 + 0.575, 14.0, 1.15, 1, 1, snaps=3,
                            events={"onAfterSplit": hint}))
    lv.write()
    write_replay("SplitGroups4", [(150, (0.0, 3.0), (0.0, -0.4)), (330, (3.5, 3.0), (3.5, -0.4))])


def reward_split_groups():
    """The celebration: one easy cut puts out the lava pit, and on the way home the mammoth
    finds the winter hat on a snowy rock and puts it on."""
    lv = Level("RewardSplitGroups")
    pits = [(-3.2, 1.2, 0.9)]
    lv.objects += scenery([(-8.0, 6.4, 0.9), (0.5, 6.9, 0.7), (8.5, 5.6, 0.8)])
    lv.objects.append(ground(pits))
    lv.objects.append(shelf("Shelf", -18.0, -3.0, 0.6))
    lv.objects.append(flag(9.6))
    hat_rock = rock("HatRock", [[(4.6, -3.4), (6.0, -3.4), (6.4, GROUND_Y), (4.2, GROUND_Y)]],
                    [(4.2, GROUND_Y), (4.6, -3.4), (6.0, -3.4), (6.4, GROUND_Y)], collide=False, order=-6)
    lv.objects.append(hat_rock)
    lv.objects.append(sprite("WinterHat", "sprites/hats/winter_hat", 5.3, -3.4, 0.9, 3, (0.5, 0.05)))
    lv.assets["grabHat"] = {"type": "GameObjectsCommandHolder", "goFinder": {"goName": "Traveler001"},
                            "command": {"type": "ChangeTravelerStateCommand", "state": "grabHat"}}
    lv.assets["walkOn"] = {"type": "GameObjectsCommandHolder", "goFinder": {"goName": "Traveler001"},
                           "command": {"type": "ChangeTravelerStateCommand", "state": "evaluate"}}
    lv.assets["hatGone"] = {"type": "GameObjectsCommandHolder", "goFinder": {"goName": "WinterHat"},
                            "command": {"type": "ChangeAlphaCommand", "alpha": 0, "duration": 0.3}}
    lv.mammoth(-10.2)
    lv.pit_walk(-3.2, 1.2, 0.9, -6.0)
    n = lv.node(4.0, area=lv.stretch_to(4.0), events={"onTravelNodeReached": [
        {"commandName": "hat", "trigger": "grabHat", "delay": 0.05},
        {"commandName": "hatGone", "trigger": "hatGone", "delay": 0.4},
        {"commandName": "walkOn", "trigger": "walkOn", "delay": 2.6}]})
    lv.nodes[n]["components"][0]["isHatNode"] = True
    lv.final(8.9)
    lava_watch(lv, block("LavaBlock", "Lava", -1.0, -5.4 + 0.9, 4.0, 1.8, 1, 2))
    hint = hint_after_restarts(lv, (-1.0, 4.4), (-1.0, 0.0))
    lv.objects.append(block("IceBlock", "Ice", -3.0, 0.6 + 2.0, 4.0, 4.0, 1, 1, snaps=1,
                            events={"onAfterSplit": hint}))
    lv.write()
    write_replay("RewardSplitGroups", [(150, (-3.0, 5.2), (-3.0, 0.0))])


if __name__ == "__main__":
    split_groups_1()
    fun_ropes_tutorial()
    split_groups_2()
    split_groups_3()
    split_groups_4()
    reward_split_groups()

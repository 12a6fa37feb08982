#!/usr/bin/env python3
"""Writes the mammoth's template, its animation clips and its animator controller:

    assets/templates/traveler/Mammoth.json
    assets/animations/traveler/<Clip>.json and MammothController.json
    assets/scenes/MammothGallery.json (every clip side by side, each looping)
    assets/scenes/HatGallery.json (every hat of Xml/hats.xml worn, in catalogue order)

Run by hand from the repository root (python3 tools/make-mammoth.py); the output is
committed and is the same on every run.

The rest pose of every part lives here once and both the template and the clips are built
from it. A clip sets only what it keys and the animator does not put other parts back, so
every clip keys every animated property of every part (at its rest value when the clip
leaves it alone): no pose lingers from the clip before. Reactions start and end on the rest
pose, and the walk starts on it, so a change of state never makes a part jump.

Units are world units at 150 pixels a unit (the pixel size the parts and the hats are drawn
at), the mammoth facing right, its origin between its soles; rotations are degrees,
counter-clockwise.
"""

import json
import math
import os
import xml.etree.ElementTree as ET

PPU = 150.0
SPRITES = "sprites/traveler/"
ANIM = "animations/traveler/"

# name -> (parent path, position in the parent, sprite file or None, sprite size in px,
#          pivot in px from the image's top-left corner, sorting order)
# The head's children are placed from the head's pivot (the neck).
PARTS = [
    ("Graphics", "", (0.0, 0.0), None, None, None, None),
    ("LegFarBack", "Graphics", (-0.72, 0.82), "leg_far", (90, 140), (45, 14), 10),
    ("LegFarFront", "Graphics", (0.74, 0.82), "leg_far", (90, 140), (45, 14), 10),
    ("Tail", "Graphics", (-1.53, 1.62), "tail", (80, 100), (66, 14), 10),
    ("LegBack", "Graphics", (-1.02, 0.82), "leg", (90, 140), (45, 14), 11),
    ("LegFront", "Graphics", (0.46, 0.82), "leg", (90, 140), (45, 14), 11),
    ("Body", "Graphics", (-0.3, 1.5), "body", (420, 310), (210, 155), 12),
    ("Head", "Graphics", (0.6, 1.95), "head", (258, 258), (54, 187), 14),
    ("Ear", "Graphics/Head", (0.04, 0.6), "ear", (90, 100), (76, 30), 13),
    ("Eye", "Graphics/Head", (0.77, 0.5), "eye", (84, 96), (42, 48), 16),
    ("Pupil", "Graphics/Head/Eye", (0.035, -0.01), "pupil", (48, 55), (24, 27.6), 17),
    ("Brow", "Graphics/Head", (0.78, 0.9), "brow", (70, 34), (35, 17), 17),
    ("Trunk", "Graphics/Head", (1.165, 0.067), "trunk", (90, 160), (45, 22), 16),
    ("TrunkTip", "Graphics/Head/Trunk", (-0.007, -0.72), "trunk_tip", (120, 130), (38, 20), 15),
    ("Tusk", "Graphics/Head", (1.086, -0.123), "tusk", (140, 110), (28, 33), 17),
    # The hat anchor: the top of the crown, half-way across it (see Xml/hats.xml).
    ("HatAnchor", "Graphics/Head", (0.504, 1.176), None, None, None, None),
    ("Hat", "Graphics/Head/HatAnchor", (0.0, 0.0), None, None, None, 19),
]


def path_of(name):
    for n, parent, *_ in PARTS:
        if n == name:
            return (parent + "/" + n) if parent else n
    raise KeyError(name)


REST = {n: (pos, 0.0, (1.0, 1.0)) for n, _, pos, *_ in PARTS}

# What the clips animate: (part, property). Every clip keys all of them.
ANIMATED = [
    ("Graphics", "position"), ("Graphics", "rotation"), ("Graphics", "scale"),
    ("Body", "position"), ("Body", "rotation"), ("Body", "scale"),
    ("Head", "position"), ("Head", "rotation"),
    ("Ear", "rotation"),
    ("Eye", "scale"), ("Eye", "sprite"),
    ("Pupil", "position"), ("Pupil", "scale"), ("Pupil", "active"),
    ("Brow", "position"), ("Brow", "rotation"),
    ("Trunk", "rotation"), ("TrunkTip", "rotation"),
    ("Tail", "rotation"),
    ("LegFront", "position"), ("LegFront", "rotation"),
    ("LegBack", "position"), ("LegBack", "rotation"),
    ("LegFarFront", "position"), ("LegFarFront", "rotation"),
    ("LegFarBack", "position"), ("LegFarBack", "rotation"),
    ("HatAnchor", "position"), ("HatAnchor", "rotation"), ("HatAnchor", "scale"),
]


def sprite_ref(name):
    for n, _, _, sprite, size, pivot, _ in PARTS:
        if sprite == name:
            return {"path": SPRITES + name, "pixelsPerUnit": PPU,
                    "pivot": [r(pivot[0] / size[0]), r(1.0 - pivot[1] / size[1])]}
    # The eye's other faces share the open eye's box and pivot.
    return {"path": SPRITES + name, "pixelsPerUnit": PPU, "pivot": [0.5, 0.5]}


def r(v):
    v = round(v, 4)
    return 0.0 if v == 0 else v


class Clip:
    """Keys for one clip. Positions are offsets from the rest position, scales and
    rotations absolute; times in seconds."""

    def __init__(self, length):
        self.length = length
        self.keys = {}

    def key(self, part, prop, *pairs):
        assert (part, prop) in ANIMATED, (part, prop)
        self.keys[(part, prop)] = list(pairs)
        return self

    def json(self):
        curves = []
        for part, prop in ANIMATED:
            rest_pos, rest_rot, rest_scale = REST[part]
            pairs = self.keys.get((part, prop))
            if pairs is None:
                pairs = [(0.0, {"position": (0, 0), "rotation": 0.0, "scale": (1, 1),
                                "sprite": "eye", "active": True}[prop])]
            keys = []
            for t, v in pairs:
                assert 0.0 <= t <= self.length + 1e-9, (part, prop, t)
                if prop == "position":
                    value = [r(rest_pos[0] + v[0]), r(rest_pos[1] + v[1]), 0.0]
                elif prop == "scale":
                    value = [r(v[0]), r(v[1]), 1.0]
                elif prop == "rotation":
                    value = r(v)
                elif prop == "sprite":
                    value = sprite_ref(v)
                else:
                    value = bool(v)
                keys.append({"time": r(t), "value": value})
            curves.append({"path": path_of(part), "property": prop, "keys": keys})
        return {"length": self.length, "curves": curves}


def swing(t0, period, amp, n, phase=0.0):
    """Keys of a sine swing sampled at eighths of the period, n periods from t0."""
    out = []
    steps = 8 * n
    for i in range(steps + 1):
        t = t0 + period * i / 8.0
        out.append((t, amp * math.sin(2 * math.pi * (i / 8.0) + phase)))
    return out


# --- the walk: diagonal pairs swing together; 0.72 s a cycle, a footfall every 0.36 s (the
# footstep sound's rhythm). At 0 every leg is upright, as in the rest pose.
STEP = 0.72


def walk(clip, cycles, stride=18.0, lift=0.06, bob=0.04):
    end = STEP * cycles
    for leg, sign in (("LegFront", 1), ("LegFarBack", 1), ("LegBack", -1), ("LegFarFront", -1)):
        clip.key(leg, "rotation", *[(t, sign * v) for t, v in swing(0.0, STEP, stride, cycles)])
        # The leg that swings forward lifts its foot as it passes under the hip.
        keys = []
        for c in range(cycles):
            b = c * STEP
            if sign > 0:
                keys += [(b, (0, lift)), (b + 0.18, (0, 0)), (b + 0.54, (0, 0))]
            else:
                keys += [(b, (0, 0)), (b + 0.18, (0, 0)), (b + 0.36, (0, lift)), (b + 0.54, (0, 0))]
        keys.append((end, (0, lift) if sign > 0 else (0, 0)))
        clip.key(leg, "position", *keys)
    # The body is lowest when the legs stand apart, so the standing feet stay on the ground.
    gy = []
    for i in range(cycles * 4 + 1):
        gy.append((i * STEP / 4, (0, 0 if i % 2 == 0 else -bob)))
    return gy, end


def clips():
    out = {}

    # Idle: two slow breaths, a nod, a swaying trunk, a flick of the ear and tail, a blink.
    c = Clip(3.0)
    c.key("Body", "scale", (0, (1, 1)), (0.75, (1.0, 1.025)), (1.5, (1, 1)), (2.25, (1.0, 1.025)), (3.0, (1, 1)))
    c.key("Head", "position", (0, (0, 0)), (0.75, (0, 0.02)), (1.5, (0, 0)), (2.25, (0, 0.02)), (3.0, (0, 0)))
    c.key("Head", "rotation", (0, 0), (0.8, 1.5), (1.6, 0), (2.3, -1.2), (3.0, 0))
    c.key("Trunk", "rotation", (0, 0), (0.8, 4), (1.6, 0), (2.3, -3), (3.0, 0))
    c.key("TrunkTip", "rotation", (0, 0), (0.9, -7), (1.7, 0), (2.4, 6), (3.0, 0))
    c.key("Ear", "rotation", (0, 0), (1.9, 0), (2.05, -12), (2.2, 0), (2.3, -6), (2.45, 0), (3.0, 0))
    c.key("Tail", "rotation", (0, 0), (0.9, 0), (1.1, 12), (1.3, -8), (1.5, 6), (1.7, 0), (3.0, 0))
    c.key("Eye", "sprite", (0, "eye"), (2.55, "eye_closed"), (2.7, "eye"))
    c.key("Pupil", "active", (0, True), (2.55, False), (2.7, True))
    out["Idle"] = c

    # Move: the walk cycle with a rocking body, a swinging trunk and tail.
    c = Clip(STEP)
    gy, end = walk(c, 1)
    c.key("Graphics", "position", *gy)
    c.key("Body", "rotation", (0, 0), (0.18, 1.2), (0.36, 0), (0.54, -1.2), (0.72, 0))
    c.key("Head", "rotation", (0, 0), (0.18, -1.5), (0.36, 0), (0.54, -1.5), (0.72, 0))
    c.key("Trunk", "rotation", *swing(0.0, STEP, 6.0, 1))
    c.key("TrunkTip", "rotation", *swing(0.0, STEP, 9.0, 1, math.pi))
    c.key("Tail", "rotation", *swing(0.0, STEP, 10.0, 1, math.pi))
    c.key("Ear", "rotation", (0, 0), (0.18, -4), (0.36, 0), (0.54, -4), (0.72, 0))
    out["Move"] = c

    # Thinking: looks up, trunk curled to the chin, one brow raised, a slow "hmm" tilt.
    c = Clip(2.6)
    c.key("Head", "rotation", (0, 0), (0.35, 7), (0.9, 4), (1.4, 7), (1.9, 4), (2.3, 1), (2.6, 0))
    c.key("Pupil", "position", (0, (0, 0)), (0.3, (0.04, 0.08)), (2.2, (0.04, 0.08)), (2.5, (0, 0)))
    c.key("Brow", "position", (0, (0, 0)), (0.3, (0, 0.07)), (2.2, (0, 0.07)), (2.5, (0, 0)))
    c.key("Brow", "rotation", (0, 0), (0.3, 12), (2.2, 12), (2.5, 0))
    c.key("Trunk", "rotation", (0, 0), (0.45, 40), (2.1, 40), (2.6, 0))
    c.key("TrunkTip", "rotation", (0, 0), (0.45, 70), (1.0, 62), (1.5, 72), (2.1, 70), (2.6, 0))
    c.key("Ear", "rotation", (0, 0), (1.1, 0), (1.25, -10), (1.4, 0), (2.6, 0))
    c.key("Tail", "rotation", (0, 0), (0.6, 6), (1.3, 0), (1.9, 6), (2.6, 0))
    c.key("Body", "scale", (0, (1, 1)), (1.0, (1.0, 1.02)), (2.0, (1, 1)), (2.6, (1, 1)))
    out["Thinking"] = c

    # JoyIdle: a crouch and a big hop with the trunk up like a trumpet, a second small hop,
    # eyes squeezed with joy.
    c = Clip(1.7)
    c.key("Graphics", "position", (0, (0, 0)), (0.15, (0, 0)), (0.42, (0, 0.5)), (0.7, (0, 0)),
          (0.95, (0, 0)), (1.12, (0, 0.22)), (1.3, (0, 0)), (1.7, (0, 0)))
    c.key("Graphics", "scale", (0, (1, 1)), (0.15, (1.06, 0.92)), (0.3, (0.96, 1.06)), (0.55, (1, 1)),
          (0.72, (1.06, 0.93)), (0.9, (1, 1)), (1.02, (1.03, 0.96)), (1.14, (0.98, 1.03)),
          (1.32, (1.03, 0.96)), (1.5, (1, 1)), (1.7, (1, 1)))
    c.key("Head", "rotation", (0, 0), (0.3, 9), (1.3, 9), (1.65, 0), (1.7, 0))
    c.key("Trunk", "rotation", (0, 0), (0.35, 105), (1.25, 105), (1.6, 0), (1.7, 0))
    c.key("TrunkTip", "rotation", (0, 0), (0.35, 35), (0.6, 50), (0.85, 35), (1.1, 50), (1.25, 35),
          (1.6, 0), (1.7, 0))
    c.key("Eye", "sprite", (0, "eye"), (0.1, "eye_happy"), (1.45, "eye"))
    c.key("Pupil", "active", (0, True), (0.1, False), (1.45, True))
    c.key("Brow", "position", (0, (0, 0)), (0.1, (0, 0.06)), (1.45, (0, 0.06)), (1.6, (0, 0)))
    c.key("Ear", "rotation", *(swing(0.1, 0.2, -14.0, 6) + [(1.7, 0)]))
    c.key("Tail", "rotation", *(swing(0.1, 0.16, 16.0, 9) + [(1.7, 0)]))
    for leg, a in (("LegFront", 14), ("LegFarFront", 14), ("LegBack", -14), ("LegFarBack", -14)):
        c.key(leg, "rotation", (0, 0), (0.25, 0), (0.42, a), (0.62, 0), (1.05, 0), (1.12, a / 2),
              (1.25, 0), (1.7, 0))
    out["JoyIdle"] = c

    # JoyWalk: two bouncy walk cycles with the trunk up and happy eyes.
    c = Clip(2 * STEP)
    gy, end = walk(c, 2, stride=20.0, bob=0.0)
    c.key("Graphics", "position", *[(t, (0, 0.12 * abs(math.sin(2 * math.pi * t / STEP)))) for t, _ in
                                    swing(0.0, STEP, 1.0, 2)])
    c.key("Head", "rotation", (0, 0), (0.25, 8), (1.2, 8), (1.44, 0))
    c.key("Trunk", "rotation", (0, 0), (0.3, 100), (1.1, 100), (1.44, 0))
    c.key("TrunkTip", "rotation", (0, 0), (0.3, 35), (0.55, 50), (0.8, 35), (1.1, 45), (1.44, 0))
    c.key("Eye", "sprite", (0, "eye"), (0.08, "eye_happy"), (1.3, "eye"))
    c.key("Pupil", "active", (0, True), (0.08, False), (1.3, True))
    c.key("Ear", "rotation", *(swing(0.0, 0.24, -12.0, 6)))
    c.key("Tail", "rotation", *(swing(0.0, 0.18, 16.0, 8)))
    out["JoyWalk"] = c

    def scared_face(c, end):
        hold = end - 0.25
        c.key("Eye", "scale", (0, (1, 1)), (0.1, (1.15, 1.15)), (hold, (1.15, 1.15)), (end, (1, 1)))
        c.key("Pupil", "scale", (0, (1, 1)), (0.1, (0.62, 0.62)), (hold, (0.62, 0.62)), (end, (1, 1)))
        c.key("Pupil", "position", (0, (0, 0)), (0.1, (-0.05, 0.0)), (hold, (-0.05, 0.0)), (end, (0, 0)))
        c.key("Brow", "position", (0, (0, 0)), (0.1, (0, 0.08)), (hold, (0, 0.08)), (end, (0, 0)))
        c.key("Brow", "rotation", (0, 0), (0.1, -16), (hold, -16), (end, 0))
        c.key("Ear", "rotation", (0, 0), (0.12, 22), (hold, 22), (end, 0))
        c.key("Tail", "rotation", (0, 0), (0.15, -28), (hold, -28), (end, 0))
        c.key("Trunk", "rotation", (0, 0), (0.15, -12), (hold, -12), (end, 0))
        c.key("TrunkTip", "rotation", (0, 0), (0.15, 55), (hold, 55), (end, 0))

    # ScaredIdle: a flinch backwards and down, big eyes with small pupils, a shiver.
    c = Clip(1.6)
    scared_face(c, 1.6)
    shiver = [(0, 0.0), (0.12, 0.0)]
    t = 0.12
    s = 1
    while t < 1.2:
        t = round(t + 0.06, 2)
        shiver.append((t, 1.6 * s))
        s = -s
    shiver += [(1.3, 0.0), (1.6, 0.0)]
    c.key("Graphics", "rotation", *shiver)
    c.key("Graphics", "position", (0, (0, 0)), (0.12, (-0.14, 0)), (1.3, (-0.14, 0)), (1.6, (0, 0)))
    c.key("Graphics", "scale", (0, (1, 1)), (0.12, (1.04, 0.93)), (1.3, (1.04, 0.93)), (1.6, (1, 1)))
    c.key("Head", "position", (0, (0, 0)), (0.12, (-0.05, -0.06)), (1.3, (-0.05, -0.06)), (1.6, (0, 0)))
    c.key("Head", "rotation", (0, 0), (0.12, 6), (1.3, 6), (1.6, 0))
    out["ScaredIdle"] = c

    # ScaredWalk: two hurried-looking walk cycles, crouched, with the scared face.
    c = Clip(2 * STEP)
    scared_face(c, 2 * STEP)
    gy, end = walk(c, 2, stride=14.0, bob=0.03)
    c.key("Graphics", "position", *gy)
    c.key("Graphics", "scale", (0, (1, 1)), (0.12, (1.03, 0.95)), (1.2, (1.03, 0.95)), (1.44, (1, 1)))
    c.key("Head", "position", (0, (0, 0)), (0.12, (-0.04, -0.05)), (1.2, (-0.04, -0.05)), (1.44, (0, 0)))
    c.key("Head", "rotation", (0, 0), (0.12, 5), (1.2, 5), (1.44, 0))
    out["ScaredWalk"] = c

    # SurprisedIdle: a little jump, the eyes wide, ears out, the trunk flicked up.
    c = Clip(1.4)
    c.key("Graphics", "position", (0, (0, 0)), (0.12, (0, 0.2)), (0.28, (0, 0)), (1.4, (0, 0)))
    c.key("Graphics", "scale", (0, (1, 1)), (0.1, (0.96, 1.06)), (0.3, (1.04, 0.95)), (0.45, (1, 1)), (1.4, (1, 1)))
    c.key("Head", "rotation", (0, 0), (0.12, 8), (1.0, 8), (1.35, 0), (1.4, 0))
    c.key("Eye", "scale", (0, (1, 1)), (0.1, (1.22, 1.22)), (1.0, (1.22, 1.22)), (1.3, (1, 1)))
    c.key("Pupil", "scale", (0, (1, 1)), (0.1, (0.72, 0.72)), (1.0, (0.72, 0.72)), (1.3, (1, 1)))
    c.key("Brow", "position", (0, (0, 0)), (0.1, (0, 0.12)), (1.0, (0, 0.12)), (1.3, (0, 0)))
    c.key("Ear", "rotation", (0, 0), (0.1, -24), (1.0, -24), (1.3, 0))
    c.key("Trunk", "rotation", (0, 0), (0.15, 50), (0.7, 35), (1.3, 0))
    c.key("TrunkTip", "rotation", (0, 0), (0.15, -25), (0.7, -10), (1.3, 0))
    c.key("Tail", "rotation", (0, 0), (0.12, 24), (1.0, 24), (1.3, 0))
    out["SurprisedIdle"] = c

    # LookForward: head up, eyes to the way ahead, trunk pointing there, then a nod.
    c = Clip(1.8)
    c.key("Head", "rotation", (0, 0), (0.3, 4), (1.2, 4), (1.38, -5), (1.55, 2), (1.8, 0))
    c.key("Pupil", "position", (0, (0, 0)), (0.25, (0.08, 0.02)), (1.5, (0.08, 0.02)), (1.75, (0, 0)))
    c.key("Brow", "position", (0, (0, 0)), (0.25, (0, 0.04)), (1.5, (0, 0.04)), (1.75, (0, 0)))
    c.key("Trunk", "rotation", (0, 0), (0.35, 42), (1.2, 42), (1.7, 0))
    c.key("TrunkTip", "rotation", (0, 0), (0.35, -30), (1.2, -30), (1.7, 0))
    c.key("Ear", "rotation", (0, 0), (0.25, -10), (1.5, -10), (1.75, 0))
    out["LookForward"] = c

    # LookDown: head bowed to the ground ahead, eyes down, the trunk tip sniffing.
    c = Clip(1.8)
    c.key("Head", "rotation", (0, 0), (0.3, -13), (1.45, -13), (1.8, 0))
    c.key("Pupil", "position", (0, (0, 0)), (0.25, (0.04, -0.1)), (1.5, (0.04, -0.1)), (1.75, (0, 0)))
    c.key("Brow", "position", (0, (0, 0)), (0.25, (0, -0.03)), (1.5, (0, -0.03)), (1.75, (0, 0)))
    c.key("Brow", "rotation", (0, 0), (0.25, -6), (1.5, -6), (1.75, 0))
    c.key("Trunk", "rotation", (0, 0), (0.3, 8), (1.45, 8), (1.8, 0))
    c.key("TrunkTip", "rotation", (0, 0), (0.3, -30), (0.5, -18), (0.7, -32), (0.9, -18), (1.1, -30),
          (1.45, -30), (1.8, 0))
    c.key("Eye", "sprite", (0, "eye"), (1.0, "eye_closed"), (1.12, "eye"))
    c.key("Pupil", "active", (0, True), (1.0, False), (1.12, True))
    out["LookDown"] = c

    # HatGrab: looks up, the trunk reaches over the crown and pats the new hat, which pops,
    # then a happy hop.
    c = Clip(2.2)
    c.key("Head", "rotation", (0, 0), (0.3, 8), (1.2, 8), (1.5, 0), (2.2, 0))
    c.key("Pupil", "position", (0, (0, 0)), (0.25, (0.0, 0.1)), (1.2, (0.0, 0.1)), (1.4, (0, 0)))
    # Forward and up the front of the face, the tip curling back onto the brim.
    c.key("Trunk", "rotation", (0, 0), (0.5, 172), (0.95, 172), (1.35, 0), (2.2, 0))
    c.key("TrunkTip", "rotation", (0, 0), (0.5, 40), (0.65, 28), (0.8, 44), (0.95, 34), (1.35, 0), (2.2, 0))
    c.key("HatAnchor", "scale", (0, (1, 1)), (0.6, (1, 1)), (0.7, (1.16, 0.86)), (0.82, (0.92, 1.1)),
          (0.95, (1.04, 0.97)), (1.05, (1, 1)), (2.2, (1, 1)))
    c.key("HatAnchor", "rotation", (0, 0), (0.6, 0), (0.75, -8), (0.9, 6), (1.05, -3), (1.15, 0), (2.2, 0))
    c.key("Eye", "sprite", (0, "eye"), (1.35, "eye_happy"), (2.05, "eye"))
    c.key("Pupil", "active", (0, True), (1.35, False), (2.05, True))
    c.key("Graphics", "position", (0, (0, 0)), (1.4, (0, 0)), (1.62, (0, 0.3)), (1.84, (0, 0)), (2.2, (0, 0)))
    c.key("Graphics", "scale", (0, (1, 1)), (1.4, (1.05, 0.94)), (1.55, (0.97, 1.05)), (1.86, (1.05, 0.94)),
          (2.0, (1, 1)), (2.2, (1, 1)))
    c.key("Tail", "rotation", *(swing(1.35, 0.16, 15.0, 5) + [(2.2, 0)]))
    out["HatGrab"] = c

    # GiveHat: the trunk lifts the hat off by its brim and holds it out with a bow, then puts
    # it back.
    c = Clip(2.4)
    c.key("Trunk", "rotation", (0, 0), (0.45, 172), (0.6, 172), (0.95, 172), (1.45, 172), (1.8, 172),
          (1.95, 172), (2.4, 0))
    c.key("TrunkTip", "rotation", (0, 0), (0.45, 40), (0.6, 40), (0.95, 40), (1.45, 40), (1.8, 40), (2.4, 0))
    c.key("HatAnchor", "position", (0, (0, 0)), (0.6, (0, 0)), (0.95, (0.35, 0.2)), (1.45, (0.35, 0.2)),
          (1.8, (0, 0)), (2.4, (0, 0)))
    c.key("HatAnchor", "rotation", (0, 0), (0.6, 0), (0.95, -22), (1.45, -22), (1.8, 0), (2.4, 0))
    c.key("Head", "rotation", (0, 0), (0.5, 5), (0.95, -9), (1.45, -9), (1.8, 5), (2.2, 0), (2.4, 0))
    c.key("Body", "rotation", (0, 0), (0.95, -3), (1.45, -3), (1.8, 0), (2.4, 0))
    c.key("Eye", "sprite", (0, "eye"), (1.0, "eye_happy"), (1.4, "eye"))
    c.key("Pupil", "active", (0, True), (1.0, False), (1.4, True))
    c.key("Brow", "position", (0, (0, 0)), (0.95, (0, 0.05)), (1.45, (0, 0.05)), (1.8, (0, 0)))
    out["GiveHat"] = c
    return out


BASE_TRIGGERS = ["GotoIdleState", "GotoMoveState"]
REACTIONS = ["Thinking", "Happy", "Scared", "Surprised", "LookForward", "LookDown"]
# trigger -> (state from Idle, state from Move)
REACTION_STATES = {
    "Thinking": ("Thinking", "Thinking"),
    "Happy": ("JoyIdle", "JoyWalk"),
    "Scared": ("ScaredIdle", "ScaredWalk"),
    "Surprised": ("SurprisedIdle", "SurprisedIdle"),
    "LookForward": ("LookForward", "LookForward"),
    "LookDown": ("LookDown", "LookDown"),
}
# The flavours that belong to one base say so when entered, as they may also be played by
# name; the shared ones leave "Walking" as the base set it.
FLAVOUR_WALKING = {"JoyIdle": False, "JoyWalk": True, "ScaredIdle": False, "ScaredWalk": True}
ORDER = ["Idle", "Move", "Thinking", "JoyIdle", "JoyWalk", "ScaredIdle", "ScaredWalk",
         "SurprisedIdle", "LookForward", "LookDown", "HatGrab", "GiveHat"]


def controller():
    states = []
    back = [
        # A base switch asked for meanwhile is taken at the end (and used up) ...
        {"to": "Move", "atEnd": True, "trigger": "GotoMoveState"},
        {"to": "Idle", "atEnd": True, "trigger": "GotoIdleState"},
        # ... else back to the base the reaction came from.
        {"to": "Move", "atEnd": True, "bools": {"Walking": True}},
        {"to": "Idle", "atEnd": True, "bools": {"Walking": False}},
    ]
    for name in ORDER:
        s = {"name": name, "clip": ANIM + name}
        if name in ("Idle", "Move"):
            walking = name == "Move"
            s["loop"] = True
            # The base switch first: "go and cheer" in one frame walks, then cheers walking.
            ts = [{"to": "Idle" if walking else "Move",
                   "trigger": "GotoIdleState" if walking else "GotoMoveState"}]
            for trig in REACTIONS:
                ts.append({"to": REACTION_STATES[trig][1 if walking else 0], "trigger": trig})
            s["transitions"] = ts
            s["setBools"] = {"Walking": walking}
        else:
            s["loop"] = False
            s["transitions"] = back
            if name in FLAVOUR_WALKING:
                s["setBools"] = {"Walking": FLAVOUR_WALKING[name]}
        states.append(s)
    params = [{"name": t, "type": "trigger"} for t in BASE_TRIGGERS + REACTIONS]
    params.append({"name": "Walking", "type": "bool", "default": False})
    return {"parameters": params, "defaultState": "Idle", "states": states}


def template():
    nodes = {}
    root = {
        "name": "Traveler001",
        "components": [
            # Heavy enough that a falling piece of ice nudges it rather than sends it flying.
            {"type": "Rigidbody2D", "useAutoMass": False, "mass": 20, "angularDrag": 2},
            # Wool and legs, a flat base between the soles so it stands where it stops ...
            {"type": "PolygonCollider2D", "friction": 0.8,
             "paths": [[[-1.3, 0.0], [0.8, 0.0], [1.05, 0.75], [1.0, 1.9], [0.4, 2.45],
                        [-0.9, 2.5], [-1.6, 1.95], [-1.65, 0.8]]]},
            # ... and the head.
            {"type": "CircleCollider2D", "friction": 0.8, "offset": [1.1, 2.34], "radius": 0.74},
            {"type": "Animator", "controller": ANIM + "MammothController"},
            # The walk cycle (0.72 s a stride) meets the ground at about 2 units a second.
            {"type": "MammothBehaviour", "hatGameObjects": ["hatslot"],
             "travelerEntityDef": {"speed": 2},
             "startLevelSoundFX": {"soundFXPrefab": "sounds/MammothStart"},
             "happySoundFX": {"soundFXPrefab": "sounds/MammothHappy"},
             "waitingSoundFX": {"soundFXPrefab": "sounds/MammothWaiting"},
             "thinkingSoundFX": {"soundFXPrefab": "sounds/MammothThinking"}},
        ],
        "children": [],
    }
    nodes[""] = root
    for name, parent, pos, sprite, size, pivot, order in PARTS:
        node = {"name": name}
        if name == "Hat":
            node = {"id": "hatslot", "name": name}
        if pos != (0.0, 0.0):
            node["transform"] = {"position": [r(pos[0]), r(pos[1]), 0]}
        comps = []
        if sprite:
            comps.append({"type": "SpriteRenderer", "sprite": sprite_ref(sprite), "sortingOrder": order})
        elif order is not None:
            # The hat slot: the mammoth puts the worn hat's sprite here; empty until then.
            comps.append({"type": "SpriteRenderer", "sortingOrder": order})
        if comps:
            node["components"] = comps
        nodes[(parent + "/" + name) if parent else name] = node
        parent_node = nodes[parent] if parent else root
        parent_node.setdefault("children", []).append(node)
    return root


def dumps(v, indent=0):
    """JSON with small values on one line (numbers, vectors, keys), nesting indented."""
    flat = json.dumps(v)
    if len(flat) <= 96 and not (isinstance(v, dict) and any(isinstance(x, (dict, list)) and x
                                                              and isinstance(x, list) and
                                                              isinstance(x[0], dict)
                                                              for x in v.values())):
        return flat
    pad = "  " * (indent + 1)
    if isinstance(v, list):
        return "[\n" + ",\n".join(pad + dumps(x, indent + 1) for x in v) + "\n" + "  " * indent + "]"
    items = [pad + json.dumps(k) + ": " + dumps(x, indent + 1) for k, x in v.items()]
    return "{\n" + ",\n".join(items) + "\n" + "  " * indent + "}"


# The gallery: three shelves of four mammoths, each looping one clip, its name underneath.
# The camera sees 16 units high, so at 4:3 the four columns (18 units) still fit.
GALLERY_HALF_HEIGHT = 8.0
COLUMNS = [-6.9, -2.3, 2.3, 6.9]
ROWS = [3.4, -1.6, -6.6]  # the shelves' tops, where the soles stand
MAMMOTH_MIDDLE = 0.28  # from the origin to the middle of tail tip .. tusk tip
HAIR = {"path": "sprites/hats/hairhat", "pixelsPerUnit": PPU, "pivot": [0.5, 0.0]}
TOP_HAT = {"path": "sprites/hats/top_hat", "pixelsPerUnit": PPU, "pivot": [0.5, 0.0]}


def quad(x0, y0, x1, y1):
    return {"vertices": [[x0, y1], [x1, y1], [x1, y0], [x0, y0]], "triangles": [0, 1, 2, 0, 2, 3]}


def shelf(name, top):
    return {
        "name": name,
        "components": [
            {"type": "MeshFilter", "mesh": quad(-9.4, top - 0.32, 9.4, top)},
            {"type": "MeshRenderer", "sortingOrder": -1, "materials": [{"color": "#B9A58C"}]},
        ],
        "children": [
            {"name": "Shade", "components": [
                {"type": "MeshFilter", "mesh": quad(-9.4, top - 0.32, 9.4, top - 0.2)},
                {"type": "MeshRenderer", "sortingOrder": 0, "materials": [{"color": "#8C7A63"}]}]},
            {"name": "Edge", "components": [
                {"type": "MeshFilter", "mesh": quad(-9.4, top - 0.05, 9.4, top)},
                {"type": "MeshRenderer", "sortingOrder": 0, "materials": [{"color": "#4A3F33"}]}]},
            {"name": "Collider", "transform": {"position": [0, r(top - 0.16), 0]},
             "components": [{"type": "BoxCollider2D", "size": [18.8, 0.32], "friction": 0.8}]},
        ],
    }


def gallery():
    fov = 2.0 * math.degrees(math.atan(GALLERY_HALF_HEIGHT / 10.0))
    objects = [{
        "name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
        "components": [{"type": "Camera", "fieldOfView": r(fov), "clearFlags": "SolidColor",
                        "backgroundColor": "#DDF3FF"}],
    }]
    for i, top in enumerate(ROWS):
        objects.append(shelf("Shelf%d" % (i + 1), top))
    for n, name in enumerate(ORDER):
        x = COLUMNS[n % 4]
        y = ROWS[n // 4]
        hat = TOP_HAT if name in ("HatGrab", "GiveHat") else HAIR
        sink = 0.08 if hat is TOP_HAT else 0.05  # the hats' offsetY in Xml/hats.xml
        objects.append({
            "name": "Mammoth" + name,
            "template": "traveler/Mammoth",
            "transform": {"position": [r(x - MAMMOTH_MIDDLE), y, 0]},
            "components": [
                {"type": "Animator", "controller": None},
                # Shown, not walking: the gallery plays one clip on each.
                {"type": "MammothBehaviour", "enabled": False},
                {"type": "Animation", "clip": ANIM + name, "wrapMode": "Loop"},
            ],
            "children": [{"name": "Graphics", "children": [{"name": "Head", "children": [
                {"name": "HatAnchor", "children": [
                    {"name": "Hat", "transform": {"position": [0, -sink, 0]},
                     "components": [{"type": "SpriteRenderer", "sprite": hat}]}]}]}]}],
        })
        objects.append({
            "name": "Label" + name,
            "transform": {"position": [x, r(y - 0.68), 0]},
            "components": [{"type": "TextMesh", "text": name, "font": "Andika-Bold", "fontSize": 5,
                            "color": "#1E2A38", "sortingLayerName": "UILayer"}],
        })
    return {"objects": objects}


# The hat gallery: four shelves of four idling mammoths, one hat of the catalogue on each,
# put on by the mammoth's own hat code (HatShowcaseBehaviour), the hat's ID underneath. The
# camera sees 21.6 units high, so at 4:3 the four columns still fit.
HAT_GALLERY_HALF_HEIGHT = 10.8
HAT_ROWS = [6.2, 1.0, -4.2, -9.4]


def hat_ids():
    root = ET.parse("assets/Xml/hats.xml").getroot()
    return [hat.get("ID") for hat in root.findall("Hat")]


def hat_gallery():
    ids = hat_ids()
    if len(ids) > len(COLUMNS) * len(HAT_ROWS):
        raise SystemExit("make-mammoth: %d hats do not fit the hat gallery's %d places"
                         % (len(ids), len(COLUMNS) * len(HAT_ROWS)))
    fov = 2.0 * math.degrees(math.atan(HAT_GALLERY_HALF_HEIGHT / 10.0))
    objects = [{
        "name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
        "components": [{"type": "Camera", "fieldOfView": r(fov), "clearFlags": "SolidColor",
                        "backgroundColor": "#DDF3FF"}],
    }, {
        # The game's services, as a level finds them: the hats catalogue the hats are drawn from.
        "name": "Managers", "template": "shell/Managers",
    }]
    for i, top in enumerate(HAT_ROWS):
        objects.append(shelf("Shelf%d" % (i + 1), top))
    for n, hat in enumerate(ids):
        x = COLUMNS[n % 4]
        y = HAT_ROWS[n // 4]
        objects.append({
            "name": "Mammoth" + hat,
            "template": "traveler/Mammoth",
            "transform": {"position": [r(x - MAMMOTH_MIDDLE), y, 0]},
            "components": [
                {"type": "Animator", "controller": None},
                # Shown, not walking: the idle clip loops and the hat is the gallery's, not the saved one.
                {"type": "MammothBehaviour", "enabled": False},
                {"type": "Animation", "clip": ANIM + "Idle", "wrapMode": "Loop"},
                {"type": "HatShowcaseBehaviour", "hatID": hat},
            ],
        })
        objects.append({
            "name": "Label" + hat,
            "transform": {"position": [x, r(y - 0.68), 0]},
            "components": [{"type": "TextMesh", "text": hat, "font": "Andika-Bold", "fontSize": 5,
                            "color": "#1E2A38", "sortingLayerName": "UILayer"}],
        })
    return {"objects": objects}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(dumps(data) + "\n")


def main():
    write("assets/templates/traveler/Mammoth.json", template())
    for name, clip in clips().items():
        write("assets/animations/traveler/" + name + ".json", clip.json())
    write("assets/animations/traveler/MammothController.json", controller())
    write("assets/scenes/MammothGallery.json", gallery())
    write("assets/scenes/HatGallery.json", hat_gallery())


if __name__ == "__main__":
    main()

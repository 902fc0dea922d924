#!/usr/bin/env python3
"""Writes the passenger stops and the driver of the city levels (assets/scenes/Level1..15.json).

Each level's pick-up and final stop come from the table below. The script owns only the objects
listed in OWNED and the objective's OK-button override; everything else in a level file (the
LevelUI instance with its LevelTime, the objective text, the buses, the pointer, the city, the
light) is kept as it is. Running it twice changes nothing.

    scripts/levels.py            rewrite the levels
    scripts/levels.py --check    exit 1 if a level differs from what the table makes
"""
import json
import math
import pathlib
import sys

SCENES = pathlib.Path(__file__).resolve().parent.parent / "assets" / "scenes"

# The city (prefabs/City.json): roads 14 m wide along x ("X", at z = centre) and along z ("Z", at
# x = centre), with 80 m blocks between them; k picks the road, s the block-long segment between
# two junctions (0 .. 4, west or south first).
ROAD_CENTRES = [-235, -141, -47, 47, 141, 235]
SEGMENT_MIDS = [-188, -94, 0, 94, 188]
LANE = 3.5  # m from the road's centre line to the middle of the lane a bus keeps to (its left)

# A stop: (road axis, road k, segment s, metres along from the segment's middle, heading in
# degrees: 0 = +z, 90 = +x, 180 = -z, 270 = -x). Later levels lie farther apart.
LEVELS = {
    1: dict(pickup=("Z", 2, 2, -20, 0), final=("Z", 2, 3, 6, 0)),
    2: dict(pickup=("Z", 2, 2, 10, 0), final=("X", 3, 3, 0, 90), on_foot=True),
    3: dict(pickup=("Z", 2, 2, -10, 0), final=("X", 4, 1, -10, 270)),
    4: dict(pickup=("X", 2, 3, 0, 90), final=("Z", 4, 3, 0, 0)),
    5: dict(pickup=("Z", 2, 3, 0, 0), final=("X", 4, 4, 0, 90), on_foot=True),
    6: dict(pickup=("X", 1, 2, 0, 90), final=("Z", 3, 4, 0, 0)),
    7: dict(pickup=("Z", 1, 2, 0, 180), final=("X", 5, 2, 0, 90)),
    8: dict(pickup=("X", 3, 1, 0, 270), final=("Z", 4, 1, 0, 180), on_foot=True),
    9: dict(pickup=("Z", 0, 2, 0, 0), final=("X", 1, 3, 0, 90)),
    10: dict(pickup=("X", 4, 2, 0, 90), final=("Z", 5, 1, 0, 180)),
    11: dict(pickup=("Z", 3, 1, 0, 0), final=("X", 5, 0, 0, 270), on_foot=True),
    12: dict(pickup=("X", 0, 2, 0, 90), final=("Z", 0, 4, 0, 0)),
    13: dict(pickup=("Z", 5, 3, 0, 180), final=("X", 0, 0, 0, 270)),
    14: dict(pickup=("X", 2, 0, 0, 270), final=("Z", 5, 4, 0, 0), on_foot=True),
    15: dict(pickup=("Z", 0, 0, 0, 180), final=("X", 5, 4, 0, 90)),
}

OWNED = ["driver", "onFoot", "stopUi", "pickupShelter", "pickupCamera", "pickupStop", "boarding",
         "finalShelter", "finalCamera", "finalStop", "alighting"]
OK_OVERRIDE = "ok/Button.onClick"
OK_HANDLER = {"prefabs/ObjectiveTimed.json": "ObjectiveDialogScript",
              "prefabs/ObjectiveFree.json": "ObjectiveFreeMode"}

# In a stop's own axes (x: the bus's right, z: ahead), metres.
PASSENGER = {"pickup": [-5.5, 0.9, 2], "final": [-2, 0.9, 2]}
END_POINT = {"pickup": [-2, 0.9, 2], "final": [-6.5, 0.9, 2]}
CAMERA = [-11.5, 7, -14]
SHELTER = [-7.5, 0, 2]
DRIVER_AT = [-45, 0.9, -196]  # beside bus 1; an on-foot start moves it to the chosen bus


def ref(i):
    return {"ref": i}


def num(v):
    v = round(v, 3)
    return int(v) if v == int(v) else v


def turn(local, yaw):
    """A stop-local offset in world axes (a positive yaw turns clockwise seen from above)."""
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    x, y, z = local
    return [x * c + z * s, y, -x * s + z * c]


def stop_pose(stop):
    axis, k, s, along, yaw = stop
    centre = ROAD_CENTRES[k]
    a = SEGMENT_MIDS[s] + along
    on_line = [centre, 0, a] if axis == "Z" else [a, 0, centre]
    lane = turn([-LANE, 0, 0], yaw)
    return [num(on_line[i] + lane[i]) for i in range(3)], yaw


def at(pose, local):
    (p, yaw) = pose
    d = turn(local, yaw)
    return [num(p[i] + d[i]) for i in range(3)]


def rect(pos, size):
    return {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
            "pivot": [0.5, 0.5], "anchoredPosition": pos, "sizeDelta": size}


def mesh(color):
    return [{"type": "MeshFilter", "mesh": "Box"},
            {"type": "MeshRenderer", "material": {"color": color}}]


def hold(i, name, color):
    return {"id": i, "name": name, "active": False, "components": [
        rect([0, 260], [140, 140]),
        {"type": "Image", "color": color, "fillMethod": "Radial360", "fillAmount": 0,
         "raycastTarget": False}]}


def stop_ui():
    door = {"id": "doorButton", "name": "DoorButton", "active": False, "components": [
        rect([0, -380], [420, 150]),
        {"type": "Image", "sprite": "button", "color": [0.1, 0.6, 1, 1]},
        {"type": "Button", "onClick": [{"target": ref("pickupStop"),
                                        "component": "ParkingPositionScript",
                                        "operation": "DoorOpenButtonClicked"}]}],
            "children": [{"id": "doorLabel", "name": "Label", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                 "pivot": [0.5, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
                {"type": "Text", "text": "OPEN DOOR", "fontSize": 60, "color": [1, 1, 1, 1],
                 "raycastTarget": False}]}]}
    return {"id": "stopUi", "name": "StopUI", "components": [{"type": "Canvas", "sortingOrder": 1}],
            "children": [hold("stopHold", "StopHold", [0.1, 0.6, 1, 1]),
                         hold("finalHold", "FinalHold", [0.2, 0.8, 0.3, 1]), door]}


def camera(i, name, pose):
    return {"id": i, "name": name, "active": False,
            "transform": {"position": at(pose, CAMERA), "rotation": [20, num(40 + pose[1]), 0]},
            "components": [{"type": "Camera", "fieldOfView": 60, "nearClip": 0.3,
                            "farClip": 1500}]}


def shelter(i, name, pose):
    return {"prefab": "prefabs/models/BusStop.json", "id": i, "name": name,
            "transform": {"position": at(pose, SHELTER), "rotation": [0, num(pose[1]), 0]}}


def passenger(prefix, pose, to, color):
    return {"id": prefix + "Passenger", "name": "Passenger", "tag": "passengers",
            "transform": {"position": PASSENGER[prefix], "rotation": [0, 90, 0]},
            "components": [
                {"type": "Rigidbody", "isKinematic": True},
                {"type": "BoxCollider", "size": [0.5, 1.8, 0.5]},
                {"type": "WaypointMover", "enabled": False, "speed": 1.5, "waypoints": [ref(to)]},
                {"type": "Animator", "parameters": [{"name": "walk"}],
                 "states": [{"name": "Walk", "when": "walk"}, {"name": "Idle"}]}],
            "children": [{"prefab": "prefabs/models/Person.json", "id": prefix + "PassengerModel",
                          "name": "Model", "overrides": {
                              "torso/MeshRenderer.material": {"color": color}}}]}


def stop(prefix, name, pose, script, group_active, to):
    kind = {"pickup": "ParkingPositionScript", "final": "FinalPositionScript"}[prefix]
    script = dict({"type": kind}, **script)
    group = {"id": prefix + "Characters", "name": "Characters",
             "children": [passenger(prefix, pose, to, [0.8, 0.3, 0.3, 1] if prefix == "pickup"
                                    else [0.3, 0.6, 0.3, 1])]}
    if not group_active:
        group["active"] = False
    return {"id": prefix + "Stop", "name": name,
            "transform": {"position": pose[0], "rotation": [0, num(pose[1]), 0]},
            "components": [
                {"type": "BoxCollider", "isTrigger": True, "size": [8, 4, 14],
                 "center": [0, 2, 0]}, script],
            "children": [
                {"id": prefix + "StopMarker", "name": "Marker",
                 "transform": {"position": [0, 0.02, 0], "scale": [6, 0.04, 12]},
                 "components": mesh([0.1, 0.6, 1, 1])},
                {"id": prefix + "StopArrow", "name": "arrow",
                 "transform": {"position": [0, 6, 0], "scale": [1, 2, 1]},
                 "components": mesh([1, 0.85, 0.1, 1])},
                group]}


def end_trigger(i, name, pose, local, kind):
    return {"id": i, "name": name, "transform": {"position": at(pose, local)},
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1, 2, 1]},
                           {"type": kind}]}


def owned_objects(level):
    row = LEVELS[level]
    pick, fin = stop_pose(row["pickup"]), stop_pose(row["final"])
    buses = [None] * 6
    objects = [{"prefab": "prefabs/Driver.json", "id": "driver", "active": False,
                "transform": {"position": DRIVER_AT}}]
    if row.get("on_foot"):
        objects.append({"id": "onFoot", "name": "OnFootStart", "components": [
            {"type": "OnFootStart", "exitCar": ref("ui/exitCar")}]})
    objects += [
        stop_ui(),
        shelter("pickupShelter", "PickupShelter", pick),
        camera("pickupCamera", "PickupCamera", pick),
        stop("pickup", "PickupStop", pick, {
            "parkingImage": ref("stopHold"), "MainCamera": ref("ui/mainCamera"),
            "ParkingCamera": ref("pickupCamera"), "Buses": buses,
            "OpenGateButton": ref("doorButton"), "FinalPosition": ref("finalStop")}, True,
             "boarding"),
        end_trigger("boarding", "BoardingPoint", pick, END_POINT["pickup"],
                    "PassengerEndPosition"),
        shelter("finalShelter", "FinalShelter", fin),
        camera("finalCamera", "FinalCamera", fin),
        dict(stop("final", "FinalStop", fin, {
            "parkingImage": ref("finalHold"), "MainCamera": ref("ui/mainCamera"),
            "ParkingCamera": ref("finalCamera"), "Buses": buses,
            "Characters": ref("finalCharacters")}, False, "alighting"), active=False),
        end_trigger("alighting", "AlightingPoint", fin, END_POINT["final"],
                    "PassengerEndPositionFinalPosition"),
    ]
    return objects


def set_ok_override(level, objects):
    """On foot, OK starts the level but leaves the driving controls hidden until boarding."""
    objective = next(o for o in objects if o.get("id") == "objective")
    overrides = objective.setdefault("overrides", {})
    overrides.pop(OK_OVERRIDE, None)
    if LEVELS[level].get("on_foot"):
        handler = OK_HANDLER[objective["prefab"]]
        overrides[OK_OVERRIDE] = [
            {"target": ref("objective"), "component": handler, "operation": "OkButtonClicked"},
            {"target": ref("/ui/manager"), "component": "GameplayScript",
             "operation": "HideGameButtons"}]


def build(level, text):
    doc = json.loads(text)
    kept = [o for o in doc["objects"] if o.get("id") not in OWNED]
    set_ok_override(level, kept)
    doc["objects"] = kept + owned_objects(level)
    return json.dumps(doc, indent=1) + "\n"


def main(argv):
    check = "--check" in argv
    differ = []
    for level in LEVELS:
        path = SCENES / f"Level{level}.json"
        text = path.read_text()
        made = build(level, text)
        if made != text:
            differ.append(path.name)
            if not check:
                path.write_text(made)
    if check and differ:
        print("out of date: " + " ".join(differ))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

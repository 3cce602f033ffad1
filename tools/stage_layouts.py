#!/usr/bin/env python3
"""Writes the stage layout files content/Tables/stage/STAGEcccsss.json for every stage row of the stage table.

The layouts follow one floor plan so that every stage plays the same way and grows with its menu:

    row H-1  upgrade stations, each followed by its three crafting stations (facing front), decorations
    row H-2  where employees stand to work
    row 8    product tables (stages that have them), their serve cells above and receive cells below
    row 7    customer table 2 with its chairs
    row 5    the cash desk (its cashier one row behind, its queue running down column 3)
    row 4    customer table 1 (and table 3 on row 1 from the third stage of a chapter)
    row 0    enter point on the left, exit point on the right

The ground starts at x = 0. Stage 6 of each chapter has product tables, stage 2005 is a self-pickup stage (a
self-pickup desk with waiting spots and product tables), and the wandering store stands from the second stage on,
so every record kind appears somewhere. Run it from the repository root after changing the stage table or the
plan, and commit what it writes.
"""

import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HEIGHT = 12
SELF_PICKUP_STAGES = {"STAGE002005"}
PRODUCT_TABLE_STAGES = {"STAGE001006", "STAGE002006", "STAGE002005"}

# ObjectType values, as the layout files store them.
KIND = {
    "CustomerChair": 0, "CustomerTable": 1, "CustomerTableOrderSpot": 2, "UpgradeStation": 3,
    "CraftingStation": 4, "Employee": 5, "CashDesk": 6, "CashDeskPath": 7, "DecoObject": 8, "Enter": 9,
    "Exit": 10, "ProductTable": 11, "ProductTableEnter": 12, "ProductTableExit": 13, "CashDeskSelfPickup": 14,
    "WanderingStore": 15, "CustomerWaitingSpot": 16,
}
LEFT, RIGHT, FRONT, BACK = 0, 1, 2, 3
# The mergeable counter under the production line; its pieces are COUNTER + "_" + a MergeableType name.
COUNTER = "Sprites/Structure/Counter"
MIRROR_X = [-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]


def cell(x, y):
    return {"x": x, "y": y}


class Layout:
    def __init__(self):
        self.next_index = 1
        self.structures = []
        self.employees = []

    def record(self, kind, x, y, direction=FRONT, key="", custom_key="", models=(), employee=False):
        index = self.next_index
        self.next_index += 1
        data = {
            "uniqueIndex": index,
            "key": key,
            "customKey": custom_key,
            "cell": cell(x, y),
            "direction": direction,
            "type": KIND[kind],
            "modelDatas": [{"cell": cell(mx, my), "path": path} for (mx, my, path) in models],
        }
        (self.employees if employee else self.structures).append(data)
        return index


def tiles(cells_and_names, mirrored=()):
    return {
        "cellList": [cell(x, y) for (x, y, _) in cells_and_names],
        "spriteNameList": [name for (_, _, name) in cells_and_names],
        "tileInfoList": [{"cell": cell(x, y), "matrix": MIRROR_X} for (x, y) in mirrored],
    }


def customer_table(layout, key, x, y, spot_first):
    table = layout.record("CustomerTable", x, y, key=key,
                          models=[(x, y, "Sprites/Structure/CustomerTable"),
                                  (x + 1, y, "Sprites/Structure/CustomerTable")])
    spot = lambda: layout.record("CustomerTableOrderSpot", x, y + 1, custom_key=str(table))
    if spot_first:
        spot()
    layout.record("CustomerChair", x - 1, y, direction=RIGHT, custom_key=str(table),
                  models=[(x - 1, y, "Sprites/Structure/CustomerChair")])
    layout.record("CustomerChair", x + 2, y, direction=LEFT, custom_key=str(table),
                  models=[(x + 2, y, "Sprites/Structure/CustomerChair")])
    if not spot_first:
        spot()


def build(row):
    key = row["key"]
    chapter = int(key[5:8])
    stage = int(key[8:11])
    products = [p["key"] for p in row["productDatas"]]
    upgrades = row["upgradeDatas"]
    width = max(12, 4 * len(products) + 2)
    top = HEIGHT - 1
    self_pickup = key in SELF_PICKUP_STAGES
    layout = Layout()

    # Employees: the main one does any job; the unlockable ones are named by the stage's upgrade rows.
    layout.record("Employee", 3, 9, key="employee_main", employee=True)
    employee_keys = [u["customKey"] for u in upgrades if u["type"] in ("AddNewEmployee", 1)]
    jobs = ["Make", "CashDesk, Serve"]
    for i, employee_key in enumerate(employee_keys):
        layout.record("Employee", 6 + i, 9, key=employee_key, custom_key=jobs[i % len(jobs)], employee=True)

    # The production line along the back wall: each station and its crafting stations stand on one counter, whose
    # pieces (the mergeable set COUNTER) join as the crafting stations are revealed.
    for j, product in enumerate(products):
        x0 = 1 + 4 * j
        station = layout.record("UpgradeStation", x0, top, custom_key=product,
                                models=[(x0, top, COUNTER + "_Single"), (x0, top, "Sprites/Structure/UpgradeStation")])
        for k in range(3):
            x = x0 + 1 + k
            layout.record("CraftingStation", x, top, direction=FRONT, custom_key=str(station),
                          models=[(x, top, COUNTER + "_Single"), (x, top, "Sprites/Structure/CraftingStation_" + product)])

    # The desk and its queue down column 3; a self-pickup desk also has waiting spots beside the queue.
    desk_kind = "CashDeskSelfPickup" if self_pickup else "CashDesk"
    desk = layout.record(desk_kind, 3, 5, direction=FRONT,
                         models=[(2, 5, "Sprites/Structure/CashDesk"), (3, 5, "Sprites/Structure/CashDesk"),
                                 (4, 5, "Sprites/Structure/CashDesk")])
    for y in (4, 3, 2, 1):
        layout.record("CashDeskPath", 3, y, custom_key=str(desk))
    if self_pickup:
        for y in (3, 2, 1):
            layout.record("CustomerWaitingSpot", 1, y, direction=RIGHT, custom_key=str(desk))

    # Customer tables: table_01 is open from the start, the others wait for their upgrade rows.
    table_x = width // 2 + 1
    table_keys = [u["customKey"] for u in upgrades if u["type"] in ("AddNewTable", "AddNewCustomer", 2, 6)]
    customer_table(layout, "table_01", table_x, 4, spot_first=(stage % 2 == 1))
    rows = [7, 1]
    for i, table_key in enumerate(table_keys[:2]):
        customer_table(layout, table_key, table_x, rows[i], spot_first=(i % 2 == 0))

    if key in PRODUCT_TABLE_STAGES:
        for x in (1, 4):
            table = layout.record("ProductTable", x, 8,
                                  models=[(x, 8, "Sprites/Structure/ProductTable"),
                                          (x + 1, 8, "Sprites/Structure/ProductTable")])
            layout.record("ProductTableEnter", x, 9, custom_key=str(table))
            layout.record("ProductTableExit", x + 1, 7, custom_key=str(table))

    layout.record("Enter", 0, 0)
    layout.record("Exit", width - 1, 0)
    layout.record("DecoObject", 0, top, models=[(0, top, "Sprites/Structure/Deco_Plant")])
    layout.record("DecoObject", width - 1, top, models=[(width - 1, top, "Sprites/Structure/Deco_Plant")])
    layout.record("DecoObject", width - 1, 6, models=[(width - 1, 6, "Sprites/Structure/Deco_Shelf"),
                                                      (width - 1, 5, "Sprites/Structure/Deco_Shelf")])
    if stage >= 2:
        layout.record("WanderingStore", width - 2, 9, direction=LEFT)

    floor = "Floor0{}".format(chapter)
    ground = [(x, y, floor if (x + y) % 2 == 0 else floor + "Dark") for y in range(HEIGHT) for x in range(width)]
    background = [(x, y, "Wall01") for y in range(-2, HEIGHT + 2) for x in range(-2, width + 2)
                  if not (0 <= x < width and 0 <= y < HEIGHT)]
    rugs = [(x, y, "Rug01") for y in (3, 4, 5) for x in range(table_x - 1, table_x + 3)]
    lamps = [(x, HEIGHT, "Lamp01") for x in range(1, width, 4)]

    return {
        "isSelfPickupMode": self_pickup,
        "cameraInfo": {
            "clampWidth": round(0.35 * width + 0.7, 2),
            "clampHeight": round(0.35 * HEIGHT + 0.7, 2),
            "zoomSize": 6,
            "position": {"x": round(0.35 * width, 2), "y": round(0.35 * HEIGHT, 2)},
        },
        "employeeDatas": layout.employees,
        "structureDatas": layout.structures,
        "backgroundTileData": tiles(background, mirrored=[(width, y) for y in range(HEIGHT)]),
        "decoBackTileData": tiles(rugs),
        "decoFrontTileData": tiles(lamps, mirrored=[lamps[-1][:2]]),
        "groundTileData": tiles(ground),
    }


def dump(layout):
    """The layout as JSON with one record per line and each tile list on a line of its own, so a change to the
    plan reads as a change to a few lines."""
    compact = lambda value: json.dumps(value, separators=(",", ":"))
    lines = ["{"]
    keys = list(layout.keys())
    for i, key in enumerate(keys):
        value = layout[key]
        end = "," if i + 1 < len(keys) else ""
        if key in ("employeeDatas", "structureDatas"):
            lines.append(' "{}": ['.format(key))
            lines += ["  " + compact(record) + ("," if j + 1 < len(value) else "") for j, record in enumerate(value)]
            lines.append(" ]" + end)
        elif key.endswith("TileData"):
            lines.append(' "{}": {{'.format(key))
            parts = list(value.keys())
            lines += ['  "{}": {}'.format(part, compact(value[part])) + ("," if j + 1 < len(parts) else "")
                      for j, part in enumerate(parts)]
            lines.append(" }" + end)
        else:
            lines.append(' "{}": {}'.format(key, compact(value)) + end)
    lines.append("}")
    return "\n".join(lines) + "\n"


# MergeableType member names, in value order: the pieces of every mergeable set.
MERGEABLE_TYPES = ["Single", "Left", "Right", "Horizontal", "Top", "TopLeft", "TopRight", "BlockedBottom", "Bottom",
                   "BottomLeft", "BottomRight", "BlockedTop", "Vertical", "BlockedRight", "BlockedLeft", "Center"]


def write_descriptor(sprite_path, width, height):
    """A sprite descriptor for a sprite the stages name; an existing one (maybe tuned by hand) is left alone."""
    path = os.path.join(ROOT, "content", sprite_path + ".sprite.json")
    if os.path.exists(path):
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write('{\n  "width": %d,\n  "height": %d,\n  "pixelsPerUnit": 100,\n  "pivot": {"x": 0.5, "y": 0.5}\n}\n'
                % (width, height))
    print("wrote", os.path.relpath(path, ROOT))


def write_sprites(rows):
    """Every product's icon (stations, product tables and order bubbles show it) and every piece of the counter."""
    for row in rows:
        for product in row["productDatas"]:
            write_descriptor("Sprites/Product/" + product["key"], 48, 48)
    for piece in MERGEABLE_TYPES:
        write_descriptor(COUNTER + "_" + piece, 70, 70)


def main():
    with open(os.path.join(ROOT, "content/Tables/json/stageInfo.json")) as f:
        table = json.load(f)
    rows = table if isinstance(table, list) else next(v for v in table.values() if isinstance(v, list))
    out_dir = os.path.join(ROOT, "content/Tables/stage")
    os.makedirs(out_dir, exist_ok=True)
    for row in rows:
        path = os.path.join(out_dir, row["key"] + ".json")
        with open(path, "w") as f:
            f.write(dump(build(row)))
        print("wrote", os.path.relpath(path, ROOT))
    write_sprites(rows)
    return 0


if __name__ == "__main__":
    sys.exit(main())

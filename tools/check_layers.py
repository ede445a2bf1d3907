#!/usr/bin/env python3
"""Keeps the house one-way: fails when a folder includes a folder above it.

The game's subsystem folders are layers, lowest first (LAYERS below). A folder may include its own files
and those of any lower layer; the features share a layer and never include each other. engine/ includes
nothing of game/ or app/, and no CMake file links the game's libraries as a rescanning link group.

Includes that still break the rule while the house is being rebuilt are listed in tools/layers_allow.txt
as "from -> to N": at most N includes from folder `from` into folder `to`. The check fails when a pair
goes over its allowance or a pair that is not listed appears, and says which files are to blame.

Usage: check_layers.py [--root DIR] [--report]   (--report prints every cross-folder pair and count)
"""
import argparse
import collections
import os
import re
import sys

# Lowest first; folders in one tuple are siblings that may not include each other.
LAYERS = [
    ("core",),
    ("data",),
    ("services",),
    ("shell",),
    ("board",),
    ("economy", "rewards", "goals", "sushi"),
    ("main",),
]
RANK = {name: rank for rank, group in enumerate(LAYERS) for name in group}
INCLUDE = re.compile(r'^\s*#\s*include\s*"((?:game|engine|app)/[^"]+)"')
SOURCES = (".h", ".hpp", ".cpp", ".cc")


def sources(root, top):
    for folder, _, files in os.walk(os.path.join(root, top)):
        for name in sorted(files):
            if name.endswith(SOURCES):
                yield os.path.join(folder, name)


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = INCLUDE.match(line)
            if m:
                yield m.group(1)


def allowed_pairs(root):
    allow = {}
    path = os.path.join(root, "tools", "layers_allow.txt")
    if not os.path.exists(path):
        return allow
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            m = re.fullmatch(r"(\w+)\s*->\s*(\w+)\s+(\d+)", line)
            if not m:
                sys.exit(f"check_layers: {path}:{number}: expected 'from -> to N', got '{line}'")
            allow[(m.group(1), m.group(2))] = int(m.group(3))
    return allow


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--report", action="store_true", help="print every cross-folder pair with its count")
    args = parser.parse_args()
    root = os.path.normpath(args.root)
    errors = []

    # The engine stands alone.
    for path in sources(root, "engine"):
        for inc in includes(path):
            if not inc.startswith("engine/"):
                errors.append(f"{os.path.relpath(path, root)} includes {inc}: engine/ includes only engine/")

    # Folder pairs inside game/.
    pairs = collections.Counter()
    blame = collections.defaultdict(list)
    unknown = set()
    for path in sources(root, "game"):
        rel = os.path.relpath(path, root)
        here = rel.split(os.sep)[1]
        for inc in includes(path):
            parts = inc.split("/")
            if parts[0] == "app":
                errors.append(f"{rel} includes {inc}: game/ never includes app/")
                continue
            if parts[0] != "game" or len(parts) < 3 or parts[1] == here:
                continue
            there = parts[1]
            for name in (here, there):
                if name not in RANK:
                    unknown.add(name)
            pairs[(here, there)] += 1
            if RANK.get(there, -1) >= RANK.get(here, -1):
                blame[(here, there)].append(f"{rel} -> {inc}")
    for name in sorted(unknown):
        errors.append(f"game/{name}/ has no layer: add it to LAYERS in tools/check_layers.py")

    allow = allowed_pairs(root)
    upward = 0
    for pair, files in sorted(blame.items()):
        upward += len(files)
        limit = allow.get(pair, 0)
        if len(files) > limit:
            kind = "sideways" if RANK.get(pair[0]) == RANK.get(pair[1]) else "upward"
            errors.append(f"game/{pair[0]} includes game/{pair[1]} {len(files)} times ({kind}; allowed {limit}):")
            errors.extend(f"    {line}" for line in files)

    # No rescanning link group: each library names what it depends on.
    for folder, _, files in os.walk(root):
        if any(part.startswith(("build", ".")) for part in os.path.relpath(folder, root).split(os.sep)):
            continue
        for name in files:
            if name == "CMakeLists.txt" or name.endswith(".cmake"):
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    if "LINK_GROUP" in f.read() and allow.get(("cmake", "link_group"), 0) == 0:
                        errors.append(f"{os.path.relpath(path, root)} uses a LINK_GROUP: name the dependencies instead")

    if args.report:
        for (here, there), n in sorted(pairs.items()):
            mark = "" if RANK.get(there, -1) < RANK.get(here, -1) else "   <- against the layers"
            print(f"{here:>9} -> {there:<9} {n:4d}{mark}")
    print(f"check_layers: {sum(pairs.values())} cross-folder includes in game/, {upward} against the layers")
    if errors:
        print("\n".join(errors), file=sys.stderr)
        print("check_layers: FAILED (the layers are listed at the top of tools/check_layers.py; "
              "a lower layer reaches a higher one through a ...Links table installed from game/main)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

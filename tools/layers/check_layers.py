#!/usr/bin/env python3
"""Checks that no #include runs from a lower layer of the game to a higher one.

The layers, from the bottom: the engine (platform/), the stored records and keys (settings/), the game
controller (game/), the game's ads, the match core, the three modes (local/, solo/ and online/, side by
side), the lobby, the menu (frontend/), the scenes, and the program's main.
The room service (server/) sits apart: it may use only the engine's protocol and ENet start-up, and only
the program (app/, which runs it inside the game) may include it; the engine's network never does.
Exit status 0 when every include keeps to the order; otherwise one line per offending include and 1.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()

RANK = {"platform": 0, "settings": 1, "game": 2, "ads": 3, "match": 4, "local": 5, "solo": 5, "online": 5,
        "lobby": 6, "frontend": 7, "scenes": 8, "app": 9}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(path: pathlib.Path):
    rel = path.relative_to(ROOT).parts
    if not rel:
        return None
    if rel[0] == "server":
        return "server"
    return rel[0] if rel[0] in RANK else None


def resolve(include: str, source: pathlib.Path):
    """The file an include names, searched as the build's include folders do."""
    for base in (source.parent, ROOT, ROOT / "platform", ROOT / "platform" / "net", ROOT / "platform" / "net" / "enet",
                 ROOT / "server", ROOT / "server" / "directory"):
        candidate = (base / include).resolve()
        if candidate.is_file():
            return candidate
    return None  # a system or generated header


def main() -> int:
    faults = []
    for source in sorted(ROOT.rglob("*")):
        if source.suffix not in (".h", ".cpp") or not source.is_file():
            continue
        rel = source.relative_to(ROOT)
        if rel.parts[0].startswith("build") or rel.parts[0] in ("tests", "bench", "tools", "desktop"):
            continue
        own = layer_of(source)
        if own is None:
            continue
        for number, line in enumerate(source.read_text(errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = resolve(m.group(1), source)
            if target is None or ROOT not in target.parents:
                continue
            other = layer_of(target)
            if other is None or other == own:
                continue
            if own == "server":
                ok = any(target.is_relative_to(ROOT / "platform" / "net" / shared) for shared in ("protocol", "enet"))
            elif other == "server":
                # The program runs the room service inside the game (the embedded server).
                ok = own == "app"
            else:
                ok = RANK[other] < RANK[own]
            if not ok:
                faults.append(f"{rel}:{number}: {own} includes {target.relative_to(ROOT)} ({other})")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

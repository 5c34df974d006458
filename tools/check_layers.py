#!/usr/bin/env python3
"""Checks that the folders of src/ depend on each other one way only, by their #include lines.

    tools/check_layers.py [SRC_DIR]

The floors, bottom to top:

    platform <- dictionary
    platform <- core <- screens (lookup, accessories, info, settings, admin) <- app

and the command line (cli) stands on the dictionary, the learning store (learning, itself on the
dictionary and the platform) and the platform only. Every `#include
"folder/file.h"` in a source file under SRC_DIR must name its own folder or one that the rules
below allow; an include without a folder is a file beside it. A folder that the rules do not know,
in SRC_DIR or in an include, is an error too, so that a new one gets its place here first.
Generated headers (`ravelin/...`, in the build tree) depend on nothing and may be included
anywhere.

Prints one line per wrong include and exits 1 if there is any. Standard library only.
"""

import re
import sys
from pathlib import Path

SCREENS = ("lookup", "accessories", "info", "settings", "admin")
GENERATED = "ravelin"

# The folders that each folder may include besides itself.
ALLOWED = {
    "platform": set(),
    "dictionary": {"platform"},
    "core": {"platform"},
    **{screen: {"platform", "dictionary", "core", *SCREENS} for screen in SCREENS},
    "app": {"platform", "dictionary", "core", *SCREENS, "cli"},
    "learning": {"platform", "dictionary"},
    "cli": {"platform", "dictionary", "learning"},
}

# Wrong-way includes that are known and about to go, as (file, include); each must still be there
# (else the entry goes too), so that the list only shrinks. None today.
PENDING = set()

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def includes(path):
    """The quoted includes of a file, with their line numbers."""
    with open(path, encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, start=1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1)


def problem(folder, target):
    """Why `folder` may not include `target`, or None when it may."""
    if "/" not in target:
        return None
    wanted = target.split("/", 1)[0]
    if wanted in (folder, GENERATED):
        return None
    if wanted not in ALLOWED:
        return f"{wanted}/ is no folder that the layers know"
    if wanted not in ALLOWED[folder]:
        return f"{folder}/ may not include {wanted}/"
    return None


def check(src_dir, pending=None):
    """The messages for every wrong include under src_dir (empty when the layers hold)."""
    src_dir = Path(src_dir)
    pending = PENDING if pending is None else pending
    messages = []
    seen_pending = set()
    for path in sorted(src_dir.rglob("*")):
        if not path.is_file() or path.suffix not in SOURCE_SUFFIXES:
            continue
        relative = path.relative_to(src_dir).as_posix()
        folder = relative.split("/", 1)[0]
        if "/" not in relative:
            messages.append(f"{relative}: source files belong in a folder of a layer")
            continue
        if folder not in ALLOWED:
            messages.append(f"{relative}: {folder}/ is no folder that the layers know")
            continue
        for number, target in includes(path):
            why = problem(folder, target)
            if why is None:
                continue
            if (relative, target) in pending:
                seen_pending.add((relative, target))
                continue
            messages.append(f"{relative}:{number}: includes \"{target}\": {why}")
    for relative, target in sorted(set(pending) - seen_pending):
        messages.append(f"{relative}: no longer includes \"{target}\"; "
                        "remove it from PENDING in check_layers.py")
    return messages


def main(argv):
    src_dir = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parent.parent / "src"
    if not src_dir.is_dir():
        print(f"check_layers: {src_dir} is not a folder", file=sys.stderr)
        return 2
    messages = check(src_dir)
    for message in messages:
        print(message)
    return 1 if messages else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

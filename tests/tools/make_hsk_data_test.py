#!/usr/bin/env python3
"""Checks that the committed HSK level files are what a fresh run of their generator makes, and
that the generator refuses lists that are not the pinned ones.

    make_hsk_data_test.py GENERATOR DATA_DIR HSK_DIR

Where the HSK 3.0 lists are not in HSK_DIR the regeneration is skipped (exit 77), unless
RAVELIN_REQUIRE_HSK=1 (as .ci/run sets) or CI is set, which make that a failure.
"""

import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

SKIP = 77
OUTPUTS = ("hsk-words.txt", "hsk-characters.txt")
SOURCES = ("hsk30.csv", "hsk30-chars.csv")


def required():
    return os.environ.get("RAVELIN_REQUIRE_HSK") == "1" or bool(os.environ.get("CI"))


def run(generator, *arguments):
    return subprocess.run([sys.executable, str(generator), *arguments], capture_output=True,
                          text=True, check=False)


def refuses_changed_list(generator, hsk_dir, folder):
    """A list changed by one byte is refused and nothing is written; the message if not."""
    changed = Path(folder) / "changed"
    out = Path(folder) / "out"
    changed.mkdir()
    out.mkdir()
    for name in SOURCES:
        shutil.copy(hsk_dir / name, changed / name)
    with open(changed / "hsk30-chars.csv", "a", encoding="utf-8") as characters:
        characters.write("龘,7-9,,龘,0,龘\n")
    refused = run(generator, "--source", str(changed), "--output", str(out))
    if refused.returncode == 0 or "SHA-256" not in refused.stderr:
        return f"a changed list was not refused: {refused.stderr}"
    if any(out.iterdir()):
        return "files were written from a refused list"
    return ""


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    generator, data_dir, hsk_dir = (Path(argument) for argument in sys.argv[1:])
    if not all((hsk_dir / name).is_file() for name in SOURCES):
        # A clone elsewhere finds the shared data beside the checkout it came from.
        sys.path.insert(0, str(generator.resolve().parent))
        from shared_data import shared_folder  # pylint: disable=import-outside-toplevel
        hsk_dir = shared_folder("hsk30", "hsk30.csv")
    if not all((hsk_dir / name).is_file() for name in SOURCES):
        message = f"the HSK 3.0 lists are not in {hsk_dir}, so the level files were not regenerated"
        if required():
            print(f"FAILED: {message}, and CI or RAVELIN_REQUIRE_HSK=1 requires it",
                  file=sys.stderr)
            return 1
        print(f"Skipped: {message}")
        return SKIP
    with tempfile.TemporaryDirectory() as folder:
        problem = refuses_changed_list(generator, hsk_dir, folder)
        if problem:
            print(f"FAILED: {problem}", file=sys.stderr)
            return 1
        fresh = run(generator, "--source", str(hsk_dir), "--output", folder)
        if fresh.returncode != 0:
            print(f"FAILED: the generator failed: {fresh.stderr}", file=sys.stderr)
            return 1
        for name in OUTPUTS:
            if (Path(folder) / name).read_bytes() != (data_dir / name).read_bytes():
                print(f"FAILED: {name} differs from a fresh run: run `make hsk`",
                      file=sys.stderr)
                return 1
    print(" and ".join(OUTPUTS) + " are what their generator makes")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Checks that the committed reading model is what a fresh run of its generator makes, and that
the generator refuses sentences that are not the pinned ones.

    make_reading_model_test.py GENERATOR TOOL DATA_DIR CPP_DIR

Where CPP's development split is not in CPP_DIR the regeneration is skipped (exit 77), unless
RAVELIN_REQUIRE_CPP=1 (as .ci/run sets) or CI is set, which make that a failure.
"""

import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

SKIP = 77
MODEL = "reading-model.txt"


def required():
    return os.environ.get("RAVELIN_REQUIRE_CPP") == "1" or bool(os.environ.get("CI"))


def run(generator, *arguments):
    return subprocess.run([sys.executable, str(generator), *arguments], capture_output=True,
                          text=True, check=False)


def main():
    if len(sys.argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    generator, tool, data_dir, cpp_dir = (Path(argument) for argument in sys.argv[1:])
    if not (cpp_dir / "dev.sent").is_file():
        # A clone elsewhere finds the shared data beside the checkout it came from.
        sys.path.insert(0, str(generator.resolve().parent))
        from shared_data import shared_folder  # pylint: disable=import-outside-toplevel
        cpp_dir = shared_folder("cpp-dev", "dev.sent")
    if not (cpp_dir / "dev.sent").is_file():
        message = f"CPP's development split is not in {cpp_dir}, so the model was not regenerated"
        if required():
            print(f"FAILED: {message}, and CI or RAVELIN_REQUIRE_CPP=1 requires it",
                  file=sys.stderr)
            return 1
        print(f"Skipped: {message}")
        return SKIP
    with tempfile.TemporaryDirectory() as folder:
        # Sentences that are not the pinned ones are refused and nothing is written.
        for name in ("dev.sent", "dev.lb"):
            shutil.copy(cpp_dir / name, Path(folder) / name)
        with open(Path(folder) / "dev.lb", "a", encoding="utf-8") as labels:
            labels.write("le5\n")
        refused = run(generator, "--tool", tool, "--cpp", folder, "--data", data_dir,
                      "--output", str(Path(folder) / "out"))
        if refused.returncode == 0 or "SHA-256" not in refused.stderr:
            print(f"FAILED: changed sentences were not refused: {refused.stderr}",
                  file=sys.stderr)
            return 1
        if (Path(folder) / "out" / MODEL).exists():
            print("FAILED: a model was written from refused sentences", file=sys.stderr)
            return 1

        fresh = run(generator, "--tool", tool, "--cpp", cpp_dir, "--data", data_dir, "--output",
                    folder)
        if fresh.returncode != 0:
            print(f"FAILED: the generator failed: {fresh.stderr}", file=sys.stderr)
            return 1
        if (Path(folder) / MODEL).read_bytes() != (data_dir / MODEL).read_bytes():
            print(f"FAILED: {MODEL} differs from a fresh run: run `make model`", file=sys.stderr)
            return 1
    print(f"{MODEL} is what its generator makes")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Learns Ravelin's reading model, or measures how well Ravelin reads, from read sentences.

    tools/make_reading_model.py --tool BUILD/src/reading_model [--output DIR] [--measure]
                                [--cpp DIR] [--data DIR]

The sentences are CPP's development split (--cpp, by default ../shared/data/cpp-dev beside the
project), refused unless their SHA-256 are the pinned ones, and the project's own everyday
sentences in tools/readings/. The learning and the measuring are the C++ program `reading_model`
(built with the project: `cmake --build build --target reading_model`), which reads texts with
the same engine as Ravelin; this script checks the sources and runs it. Without --measure it
writes DIR/reading-model.txt (DIR is data/ by default); with --measure it prints the accuracies.

Standard library only.
"""

import argparse
import hashlib
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from shared_data import shared_folder  # noqa: E402

PROJECT = Path(__file__).resolve().parent.parent
DEFAULT_CPP_DIR = shared_folder("cpp-dev", "dev.sent")
EVERYDAY_DIR = PROJECT / "tools" / "readings"
MODEL_NAME = "reading-model.txt"

# CPP (Park and Lee, Interspeech 2020), development split, as kakaobrain/g2pM publishes it under
# the Apache License 2.0.
CPP_FILES = {
    "dev.sent": "57add0fe20514112ee93516ad25491ecae649363a291a12b62f31b5dd355273e",
    "dev.lb": "61d0cbc31e38cddfba8502f73504df95700f85b827c61587cff492b6881e8690",
}


class SourceError(Exception):
    """A source is missing or not the pinned one."""


def checked_cpp(folder):
    """The paths of CPP's sentence and label files, once their checksums are the pinned ones."""
    paths = []
    for name, expected in CPP_FILES.items():
        path = Path(folder) / name
        try:
            actual = hashlib.sha256(path.read_bytes()).hexdigest()
        except OSError as error:
            raise SourceError(f"cannot read {path}: {error.strerror}") from error
        if actual != expected:
            raise SourceError(f"{path} is not CPP's development split: its SHA-256 is {actual}, "
                              f"expected {expected}")
        paths.append(str(path))
    return paths


def sources(cpp_dir):
    """The sentence and label files, in the order the model learns from them."""
    everyday = [str(EVERYDAY_DIR / "everyday.sent"), str(EVERYDAY_DIR / "everyday.lb")]
    found = checked_cpp(cpp_dir)
    if all(Path(path).is_file() for path in everyday):
        found += everyday
    return found


def main(argv=None):
    parser = argparse.ArgumentParser(description="Learns or measures Ravelin's reading model.")
    parser.add_argument("--tool", required=True, help="the built reading_model program")
    parser.add_argument("--cpp", default=str(DEFAULT_CPP_DIR),
                        help="CPP's development split (default: %(default)s)")
    parser.add_argument("--data", default=str(PROJECT / "data"),
                        help="the data folder read from (default: %(default)s)")
    parser.add_argument("--output", help="folder the model is written to (default: --data)")
    parser.add_argument("--measure", action="store_true",
                        help="print the accuracies instead of learning")
    arguments = parser.parse_args(argv)
    try:
        files = sources(arguments.cpp)
    except SourceError as error:
        print(f"make_reading_model: {error}", file=sys.stderr)
        return 1
    if arguments.measure:
        command = [arguments.tool, "measure", arguments.data, *files]
    else:
        output = Path(arguments.output or arguments.data)
        output.mkdir(parents=True, exist_ok=True)
        command = [arguments.tool, "learn", arguments.data, str(output / MODEL_NAME), *files]
    try:
        return subprocess.run(command, check=False).returncode
    except OSError as error:
        print(f"make_reading_model: cannot run {arguments.tool}: {error.strerror}",
              file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())

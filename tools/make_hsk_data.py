#!/usr/bin/env python3
"""Writes Ravelin's HSK 3.0 level files from the published word and character lists.

    tools/make_hsk_data.py [--source DIR] [--output DIR]

The source is the folder holding hsk30.csv and hsk30-chars.csv (by default ../shared/data/hsk30
beside the project), refused unless their SHA-256 are the pinned ones. The output folder (data/ by
default) receives:

    hsk-words.txt       a line per simplified word:      WORD<TAB>LEVEL
    hsk-characters.txt  a line per simplified character: CHARACTER<TAB>LEVEL

after a header of "#" lines naming the source and its licence. LEVEL is 1 to 6, and 7 for the
band "7-9". The lines are sorted by the bytes of their UTF-8 text, a text once.

How rows are read:
- A row that lists several forms ("爸爸|爸", "有（一）些", "称1", "…极了") stands for the forms
  that its Variants column gives, cleaned up: 爸爸 and 爸; 有些 and 有一些; 称; 极了.
- A form that the Variants column marks as an example ("们（朋友们）": 朋友们) only shows how an
  affix is used; it is no word of the list and is left out.
- A word listed at several levels (打 at 1, 4 and 5; 称 at 2 and 5) takes the lowest: a learner
  meets it there first.

Standard library only.
"""

import argparse
import csv
import hashlib
import io
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from shared_data import shared_folder  # noqa: E402

PROJECT = Path(__file__).resolve().parent.parent
DEFAULT_SOURCE = shared_folder("hsk30", "hsk30.csv")
WORD_FILE = "hsk-words.txt"
CHARACTER_FILE = "hsk-characters.txt"

# ivankra/hsk30 at commit 4ff9e3915ce87baaecd7ebe263085573a4ea3192 (2023-11-07), MIT licence.
SOURCE_FILES = {
    "hsk30.csv": "8c2b73f74776240bcf154624730fc6fb2c42c254d5c5d0f88943878b8e575b9b",
    "hsk30-chars.csv": "8c5957108e6dafd120be10518a827a4d834ea3ce29acbfedeff1022cd7d05280",
}
SOURCE_COMMIT = "4ff9e3915ce87baaecd7ebe263085573a4ea3192"
LEVELS = {"1": 1, "2": 2, "3": 3, "4": 4, "5": 5, "6": 6, "7-9": 7}


class SourceError(Exception):
    """A source is missing, not the pinned one, or not as expected."""


def checked_text(folder, name):
    """The text of a source file, once its checksum is the pinned one."""
    path = Path(folder) / name
    try:
        data = path.read_bytes()
    except OSError as error:
        raise SourceError(f"cannot read {path}: {error.strerror}") from error
    actual = hashlib.sha256(data).hexdigest()
    if actual != SOURCE_FILES[name]:
        raise SourceError(f"{path} is not the pinned HSK 3.0 list: its SHA-256 is {actual}, "
                          f"expected {SOURCE_FILES[name]}")
    return data.decode("utf-8")


def level_of(row, path):
    try:
        return LEVELS[row["Level"]]
    except KeyError as error:
        raise SourceError(f"{path}: {row.get('ID') or row.get('Hanzi')}: unknown level "
                          f"{row['Level']!r}") from error


def is_plain_word(text):
    """Whether `text` is a word as written, with no mark of the list's notation."""
    return bool(text) and all(not character.isascii() and character not in "|｜（）…/"
                              for character in text)


def forms_of(row):
    """The simplified words a row of hsk30.csv stands for."""
    if not row["Variants"]:
        return [row["Simplified"]]
    variants = json.loads(row["Variants"])
    return [variant["Simplified"] for variant in variants if not variant.get("Example")]


def lowest(levels, text, level):
    levels[text] = min(level, levels.get(text, level))


def word_levels(text):
    levels = {}
    for row in csv.DictReader(io.StringIO(text)):
        level = level_of(row, "hsk30.csv")
        for form in forms_of(row):
            if not is_plain_word(form):
                raise SourceError(f"hsk30.csv: {row['ID']}: {form!r} is not a plain word")
            lowest(levels, form, level)
    return levels


def character_levels(text):
    levels = {}
    for row in csv.DictReader(io.StringIO(text)):
        character = row["Hanzi"]
        if len(character) != 1 or not is_plain_word(character):
            raise SourceError(f"hsk30-chars.csv: {character!r} is not one character")
        lowest(levels, character, level_of(row, "hsk30-chars.csv"))
    return levels


def level_file(levels, what, source_name):
    header = [
        f"# HSK 3.0 levels of {what}, one a line: the simplified text, a tab, the level",
        "# (1 to 6, and 7 for the band 7-9). Made by tools/make_hsk_data.py from "
        f"{source_name}",
        f"# of github.com/ivankra/hsk30 at commit {SOURCE_COMMIT},",
        "# Copyright (c) 2023 Ivan Krasilnikov, (c) 2021 Shawky, (c) 2021 Pleco Inc.,",
        "# MIT licence: see data/README.md for its full text.",
    ]
    lines = sorted(levels.items(), key=lambda item: item[0].encode("utf-8"))
    return "\n".join(header + [f"{text}\t{level}" for text, level in lines]) + "\n"


def main(argv=None):
    parser = argparse.ArgumentParser(description="Writes Ravelin's HSK 3.0 level files.")
    parser.add_argument("--source", default=str(DEFAULT_SOURCE),
                        help="the folder with hsk30.csv and hsk30-chars.csv "
                             "(default: %(default)s)")
    parser.add_argument("--output", default=str(PROJECT / "data"),
                        help="folder the files are written to (default: %(default)s)")
    arguments = parser.parse_args(argv)
    try:
        words = word_levels(checked_text(arguments.source, "hsk30.csv"))
        characters = character_levels(checked_text(arguments.source, "hsk30-chars.csv"))
    except (SourceError, ValueError, KeyError) as error:
        print(f"make_hsk_data: {error}", file=sys.stderr)
        return 1
    output = Path(arguments.output)
    for name, levels, what, source_name in (
            (WORD_FILE, words, "words", "hsk30.csv"),
            (CHARACTER_FILE, characters, "characters", "hsk30-chars.csv")):
        (output / name).write_text(level_file(levels, what, source_name), encoding="utf-8",
                                   newline="\n")
        counts = [sum(1 for level in levels.values() if level == band) for band in range(1, 8)]
        print(f"{name}: {len(levels)} {what}; by level 1-6 and 7-9: "
              + " ".join(str(count) for count in counts))
    return 0


if __name__ == "__main__":
    sys.exit(main())

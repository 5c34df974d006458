#!/usr/bin/env python3
"""Checks the everyday sentences and their readings before the reading model learns from them.

    tools/readings/check_corpus.py [--sentences FILE] [--labels FILE] [--tones FILE]

By default it checks everyday.sent and everyday.lb beside this script against the project's tone
file (data/Pinyin-cc_cedict-tone.dat). Each line of the sentence file must hold exactly one
character marked on both sides by U+2581, a Chinese character; the same line of the label file
its reading, a key that the tone file gives that character (hao3, lv4). Both files have the same
number of lines, no line is longer than 60 characters, and no marked sentence comes twice.

Prints one line of summary; every problem goes to standard error with its line number, and the
status is then 1. Standard library only.
"""

import argparse
import re
import sys
import unicodedata
from pathlib import Path

HERE = Path(__file__).resolve().parent
PROJECT = HERE.parent.parent
MARK = "\u2581"
LONGEST_LINE = 60
LABEL = re.compile(r"[a-z]+[1-5]")


def read_lines(path, encoding="utf-8"):
    """The lines of a file without their line ends; a missing final line end is no problem."""
    lines = Path(path).read_bytes().decode(encoding).split("\n")
    if lines[-1] == "":
        lines.pop()
    return lines


def tone_keys(lines):
    """Each character's keys in the tone file's lines, records `KEY ... CHARACTER /`."""
    keys = {}
    for line in lines:
        fields = line.split()
        if len(fields) >= 3 and fields[-1] == "/":
            keys[fields[-2]] = set(fields[:-2])
    return keys


def is_chinese(character):
    name = unicodedata.name(character, "")
    return name.startswith(("CJK UNIFIED IDEOGRAPH", "CJK COMPATIBILITY IDEOGRAPH"))


def marked_character(line):
    """The character marked in a sentence, or why there is none."""
    if line.count(MARK) != 2:
        return None, f"has {line.count(MARK)} marks, not 2"
    first = line.index(MARK)
    second = line.index(MARK, first + 1)
    if second - first != 2:
        return None, "its marks do not enclose exactly one character"
    character = line[first + 1]
    if not is_chinese(character):
        return None, f"marks {character!r}, not a Chinese character"
    return character, None


def check(sentences, labels, keys):
    """The problems found, as (file, line number, message), and the characters' readings."""
    problems = []
    if not sentences:
        problems.append(("sentences", 0, "holds no sentence"))
    if len(sentences) != len(labels):
        problems.append(("labels", 0, f"{len(sentences)} sentences but {len(labels)} labels"))
    seen = {}
    readings = {}
    for number, (sentence, label) in enumerate(zip(sentences, labels), start=1):
        for name, text in (("sentences", sentence), ("labels", label)):
            if "\r" in text:
                problems.append((name, number, "has a carriage return"))
            if len(text) > LONGEST_LINE:
                problems.append((name, number, f"is {len(text)} characters long, more than "
                                 f"{LONGEST_LINE}"))
        if sentence in seen:
            problems.append(("sentences", number, f"repeats line {seen[sentence]}"))
        else:
            seen[sentence] = number
        character, why = marked_character(sentence)
        if character is None:
            problems.append(("sentences", number, why))
            continue
        label = label.strip("\r")
        if not LABEL.fullmatch(label):
            problems.append(("labels", number, f"{label!r} is not a lower-case numbered syllable"))
        elif label not in keys.get(character, ()):
            known = " ".join(sorted(keys.get(character, ()))) or "none"
            problems.append(("labels", number, f"{label} is not a reading of {character} in the "
                             f"tone file ({known})"))
        else:
            readings.setdefault(character, set()).add(label)
    return problems, readings


def main(argv=None):
    parser = argparse.ArgumentParser(description="Checks the everyday sentences and readings.")
    parser.add_argument("--sentences", default=str(HERE / "everyday.sent"))
    parser.add_argument("--labels", default=str(HERE / "everyday.lb"))
    parser.add_argument("--tones", default=str(PROJECT / "data" / "Pinyin-cc_cedict-tone.dat"))
    arguments = parser.parse_args(argv)
    files = {"sentences": arguments.sentences, "labels": arguments.labels}
    loaded = {}
    for name, path, encoding in (("tones", arguments.tones, "gbk"),
                                 ("sentences", arguments.sentences, "utf-8"),
                                 ("labels", arguments.labels, "utf-8")):
        try:
            loaded[name] = read_lines(path, encoding)
        except OSError as error:
            print(f"check_corpus: cannot read {path}: {error.strerror}", file=sys.stderr)
            return 1
        except UnicodeDecodeError as error:
            print(f"check_corpus: {path} is not {encoding} text (byte {error.start})",
                  file=sys.stderr)
            return 1
    keys = tone_keys(loaded["tones"])
    sentences, labels = loaded["sentences"], loaded["labels"]
    problems, readings = check(sentences, labels, keys)
    for name, number, message in problems:
        where = f"{files[name]}:{number}" if number else files[name]
        print(f"{where}: {message}", file=sys.stderr)
    verdict = f"{len(problems)} problem{'' if len(problems) == 1 else 's'}" if problems else "ok"
    print(f"everyday corpus: {len(sentences)} lines, {len(readings)} characters, "
          f"{sum(len(found) for found in readings.values())} readings: {verdict}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Measures how well the order of the character files serves each syllable.

    tools/character_order_report.py [--data DIR] [--unihan DIR] [--least N] [--toned] [--all]

A syllable lists its characters in file order, and one order of records serves every syllable.
For each syllable read at least N times in Unihan's kHanyuPinlu (default 1000), this compares
the listing with the syllable's ideal order (GB2312 characters first, then the most often read
with that syllable, then the generator's prior order), for the shipped file and for the prior
order alone (GB2312 first, then by the character's total count: the order used before the
syllables had their say):

- misordered: of all the count differences between two characters of the syllable that the
  ideal order puts apart (both in GB2312 or both outside), the share in pairs listed the wrong
  way round;
- first ten exact: the syllables whose first ten characters are the ideal first ten, in order;
- displacement: how far, on average, the ideal first ten stand from their ideal places.

--toned measures the keys of the tone file (ba1, ma5) instead; --all prints every syllable
whose first ten differ from the ideal.
"""

import argparse
import importlib.util
import sys
from collections import defaultdict
from dataclasses import dataclass
from pathlib import Path

TOOLS = Path(__file__).resolve().parent
TOP = 10


def load_generator():
    sys.dont_write_bytecode = True  # no __pycache__ in the source tree
    spec = importlib.util.spec_from_file_location("make_pinyin_data",
                                                  TOOLS / "make_pinyin_data.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


@dataclass
class SyllableScore:
    syllable: str
    misordered: int  # the count differences of the pairs listed the wrong way round
    differences: int  # all count differences between two characters of the same part
    listed: list  # the characters in the order measured
    ideal: list

    @property
    def first_ten_exact(self):
        return self.listed[:TOP] == self.ideal[:TOP]

    @property
    def displacement(self):
        top = self.ideal[:TOP]
        place = {character: index for index, character in enumerate(self.listed)}
        return sum(abs(place[character] - index) for index, character in enumerate(top)) / len(top)


@dataclass
class Summary:
    syllables: int
    misordered: float  # share, 0 to 1
    first_ten_exact: int
    displacement: float

    def line(self, label):
        return (f"{label}: {self.syllables} syllables, misordered {self.misordered:.3%}, "
                f"first ten exact {self.first_ten_exact}, mean displacement "
                f"{self.displacement:.2f}")


def score(syllable, listed, counts, in_gb2312, prior_place):
    """The score of one syllable's listing. `counts[character]` is the character's count for
    the syllable."""
    ideal = sorted(listed, key=lambda c: (not in_gb2312[c], -counts[c], prior_place[c]))
    misordered = differences = 0
    for index, earlier in enumerate(listed):
        for later in listed[index + 1:]:
            difference = counts[earlier] - counts[later]
            if difference == 0 or in_gb2312[earlier] != in_gb2312[later]:
                continue
            differences += abs(difference)
            if difference < 0:
                misordered -= difference
    return SyllableScore(syllable, misordered, differences, listed, ideal)


def summarise(scores):
    differences = sum(s.differences for s in scores)
    return Summary(len(scores), sum(s.misordered for s in scores) / differences if differences
                   else 0.0, sum(1 for s in scores if s.first_ten_exact),
                   sum(s.displacement for s in scores) / len(scores) if scores else 0.0)


def syllable_counts(character, toned):
    """Key -> the character's kHanyuPinlu count for it, for every key of its record."""
    if not toned:
        return character.syllable_counts
    counts = character.reading_counts
    return {key.toned(): counts.get(key, 0) for key in character.keys}


def measure(order, characters, least, toned):
    """The scores of the syllables read at least `least` times, most read first, for the
    characters (the generator's) listed in `order` (their texts)."""
    by_text = {c.text: c for c in characters}
    prior = sorted(characters, key=GENERATOR.prior_key)
    prior_place = {c.text: index for index, c in enumerate(prior)}
    in_gb2312 = {c.text: "kGB0" in c.fields for c in characters}
    members = defaultdict(list)
    counts = defaultdict(dict)
    for text in order:
        for key, count in syllable_counts(by_text[text], toned).items():
            members[key].append(text)
            counts[key][text] = count
    totals = {key: sum(values.values()) for key, values in counts.items()}
    chosen = sorted((key for key, total in totals.items() if total >= least),
                    key=lambda key: (-totals[key], key))
    return [score(key, members[key], counts[key], in_gb2312, prior_place) for key in chosen]


def read_order(data_dir, toned):
    """The characters of a character file, in file order."""
    name = "Pinyin-cc_cedict-tone.dat" if toned else "Pinyin-cc_cedict.dat"
    text = (Path(data_dir) / name).read_bytes().decode(GENERATOR.FILE_ENCODING)
    return [line.split(" ")[-2] for line in text.splitlines()]


GENERATOR = load_generator()


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--data", default=str(TOOLS.parent / "data"),
                        help="folder of the character files (default: %(default)s)")
    parser.add_argument("--unihan", help="folder of the Unihan files (as make_pinyin_data.py)")
    parser.add_argument("--least", type=int, default=1000,
                        help="measure the syllables read at least this often (default: 1000)")
    parser.add_argument("--toned", action="store_true", help="the keys with tones")
    parser.add_argument("--all", action="store_true",
                        help="print every syllable whose first ten are not the ideal")
    arguments = parser.parse_args(argv)

    unihan_dir = GENERATOR.find_unihan_dir(arguments.unihan)
    if unihan_dir is None:
        print("Unihan not found (Debian: apt-get install unicode-data)", file=sys.stderr)
        return 2
    _, characters = GENERATOR.read_characters(unihan_dir)
    shipped = measure(read_order(arguments.data, arguments.toned), characters, arguments.least,
                      arguments.toned)
    prior = measure([c.text for c in sorted(characters, key=GENERATOR.prior_key)], characters,
                    arguments.least, arguments.toned)
    print(summarise(prior).line("by total frequency"))
    print(summarise(shipped).line("shipped order     "))
    for one in shipped:
        if arguments.all and not one.first_ten_exact:
            print(f"{one.syllable}\tlisted {''.join(one.listed[:TOP])}\t"
                  f"ideal {''.join(one.ideal[:TOP])}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

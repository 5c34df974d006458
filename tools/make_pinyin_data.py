#!/usr/bin/env python3
"""Builds Ravelin's data files (pinyin, glosses, character details) from Unicode's Unihan database.

    tools/make_pinyin_data.py [--unihan DIR] [--output DIR]

Reads the Unihan files (plain or bz2-compressed, as Debian's unicode-data package installs them)
and writes one file per entry of OUTPUTS into the output folder. data/README.md describes the
selection of characters and readings, the record format and the order of the records.

Standard library only, so that the files can be rebuilt on any machine with Python 3.
"""

import argparse
import bz2
import heapq
import os
import re
import sys
import unicodedata
from collections import defaultdict
from dataclasses import dataclass, field
from pathlib import Path

DEFAULT_UNIHAN_DIRS = ("/usr/share/unicode",)  # Debian's unicode-data
DEFAULT_OUTPUT_DIR = Path(__file__).resolve().parent.parent / "data"

# The fields the outputs need, by the Unihan file that holds them.
UNIHAN_FIELDS = {
    "Unihan_Readings.txt": (
        "kTGHZ2013",
        "kXHC1983",
        "kMandarin",
        "kHanyuPinlu",
        "kHanyuPinyin",
        "kDefinition",
    ),
    "Unihan_OtherMappings.txt": ("kGB0", "kTGH"),
    "Unihan_IRGSources.txt": ("kRSUnicode", "kTotalStrokes"),
    "Unihan_Variants.txt": ("kSimplifiedVariant", "kTraditionalVariant"),
}
# Radical numbers (kRSUnicode's "120" and "120'", its simplified form) -> their characters.
RADICALS_FILE = "CJKRadicals.txt"

# The readings of today's standard language. kHanyuPinyin, drawn from a historical dictionary,
# is only the fallback for a character that none of these covers.
MODERN_READING_FIELDS = ("kTGHZ2013", "kXHC1983", "kMandarin", "kHanyuPinlu")
FALLBACK_READING_FIELD = "kHanyuPinyin"

# The program decodes the files with this code page: every character must be two bytes in it.
FILE_ENCODING = "gbk"
# The glosses are English with Chinese cross-references, many outside GBK: UTF-8.
GLOSS_ENCODING = "utf-8"
GLOSS_FIELD = "kDefinition"

TONE_MARKS = {"\u0304": 1, "\u0301": 2, "\u030c": 3, "\u0300": 4}
DIAERESIS = "\u0308"  # ü, typed as v
CIRCUMFLEX = "\u0302"  # ê, typed as plain e
NEUTRAL_TONE = 5


class UnihanError(Exception):
    """The Unihan files are missing or hold something this generator does not understand."""


@dataclass(frozen=True)
class Key:
    """A reading as users type it: an ASCII syllable and a tone digit."""

    syllable: str
    tone: int

    def toned(self):
        return f"{self.syllable}{self.tone}"


@dataclass
class Character:
    code_point: int
    keys: list  # distinct, the most frequent reading first
    fields: dict
    radical: str = ""  # "38:女"; empty without a kRSUnicode
    # Key -> how often the character is read so (kHanyuPinlu); readings without a count are
    # not there.
    reading_counts: dict = field(default_factory=dict)
    # Syllable -> how often the character is read with it, all tones together; every syllable
    # of the keys is there.
    syllable_counts: dict = field(default_factory=dict)

    @property
    def text(self):
        return chr(self.code_point)

    def syllables(self):
        """The toneless keys, the most frequent first (ties: as the toned keys come)."""
        syllables = dict.fromkeys(key.syllable for key in self.keys)
        return sorted(syllables, key=lambda syllable: -self.syllable_counts.get(syllable, 0))


def unihan_search_dirs(explicit=None):
    """Where Unihan is looked for: the folder given, else RAVELIN_UNIHAN_DIR, else the usual
    places."""
    explicit = explicit or os.environ.get("RAVELIN_UNIHAN_DIR")
    return [explicit] if explicit else list(DEFAULT_UNIHAN_DIRS)


def find_unihan_dir(explicit=None):
    """The first search folder holding Unihan_Readings.txt (or .txt.bz2), or None."""
    for folder in unihan_search_dirs(explicit):
        if unihan_file(Path(folder), "Unihan_Readings.txt"):
            return Path(folder)
    return None


def unihan_file(folder, name):
    for candidate in (folder / name, folder / (name + ".bz2")):
        if candidate.is_file():
            return candidate
    return None


def open_unihan(folder, name):
    path = unihan_file(folder, name)
    if path is None:
        raise UnihanError(f"{name} (or {name}.bz2) is not in {folder}")
    if path.suffix == ".bz2":
        return bz2.open(path, "rt", encoding="utf-8")
    return path.open(encoding="utf-8")


def read_unihan(folder):
    """Code point -> {field: value} for the fields of UNIHAN_FIELDS; also the Unicode version."""
    characters = {}
    version = None
    for name, wanted in UNIHAN_FIELDS.items():
        wanted = set(wanted)
        with open_unihan(folder, name) as lines:
            for line in lines:
                if line.startswith("#"):
                    found = re.match(r"#\s*Unicode version:\s*(\S+)", line)
                    if found:
                        version = version or found.group(1)
                    continue
                parts = line.rstrip("\n").split("\t")
                if len(parts) != 3 or parts[1] not in wanted:
                    continue
                code_point = int(parts[0][2:], 16)
                characters.setdefault(code_point, {})[parts[1]] = parts[2]
    return characters, version


def read_radicals(folder):
    """Radical number ("38", "120'") -> the CJK unified ideograph of that radical alone."""
    radicals = {}
    with open_unihan(folder, RADICALS_FILE) as lines:
        for line in lines:
            if line.startswith("#") or not line.strip():
                continue
            number, _, ideograph = (part.strip() for part in line.split(";"))
            radicals[number] = chr(int(ideograph, 16))
    return radicals


def radical_of(fields, radicals):
    """ "38.3" -> 38:女, "120'.3" -> 120:纟 (the simplified form keeps the Kangxi number)."""
    value = fields.get("kRSUnicode")
    if not value:
        return ""
    number = value.split()[0].split(".")[0]
    if number not in radicals:
        raise UnihanError(f"radical {number} of kRSUnicode {value!r} is not in {RADICALS_FILE}")
    return f"{number.rstrip(chr(39))}:{radicals[number]}"


def readings_of(field, value):
    """The pinyin readings (with tone marks) that one field's value lists."""
    if field == "kMandarin":
        return value.split()
    if field == "kHanyuPinlu":
        # "bā(75) ba(2)": a reading and its frequency in the corpus.
        return [re.sub(r"\(\d+\)$", "", item) for item in value.split()]
    # kTGHZ2013, kXHC1983, kHanyuPinyin: "location[,location]:reading[,reading]" items.
    readings = []
    for item in value.split():
        readings.extend(item.rsplit(":", 1)[-1].split(","))
    return readings


def key_of(reading):
    """ "lǜ" -> lv4, "ma" -> ma5, "ế" -> e2; UnihanError for anything else than pinyin."""
    tone = NEUTRAL_TONE
    syllable = []
    for letter in unicodedata.normalize("NFD", reading.lower()):
        if letter in TONE_MARKS and tone == NEUTRAL_TONE:
            tone = TONE_MARKS[letter]
        elif letter == DIAERESIS and syllable and syllable[-1] == "u":
            syllable[-1] = "v"
        elif letter == CIRCUMFLEX and syllable and syllable[-1] == "e":
            pass
        elif "a" <= letter <= "z":
            syllable.append(letter)
        else:
            raise UnihanError(f"unexpected {letter!r} in the reading {reading!r}")
    if not syllable:
        raise UnihanError(f"empty reading {reading!r}")
    return Key("".join(syllable), tone)


def reading_counts(fields):
    """Key -> its count in kHanyuPinlu ("shuō(10245)"); readings without one are not there."""
    counts = {}
    for item in fields.get("kHanyuPinlu", "").split():
        found = re.fullmatch(r"(.+)\((\d+)\)", item)
        if not found:
            raise UnihanError(f"unexpected kHanyuPinlu item {item!r}")
        key = key_of(found.group(1))
        counts[key] = counts.get(key, 0) + int(found.group(2))
    return counts


def keys_of(fields):
    """The distinct keys of a character, the most frequent reading first: its modern readings,
    else its kHanyuPinyin.

    Readings with a kHanyuPinlu count come first, the largest count first; then kMandarin's (its
    first value is the customary reading in the mainland, the second in Taiwan); then the rest in
    ASCII order of the toned keys."""
    readings = []
    for field_name in MODERN_READING_FIELDS:
        if field_name in fields:
            readings.extend(readings_of(field_name, fields[field_name]))
    if not readings and FALLBACK_READING_FIELD in fields:
        readings = readings_of(FALLBACK_READING_FIELD, fields[FALLBACK_READING_FIELD])
    counts = reading_counts(fields)
    customary = [key_of(reading) for reading in readings_of("kMandarin",
                                                              fields.get("kMandarin", ""))]

    def rank(key):
        place = customary.index(key) if key in customary else len(customary)
        return (-counts.get(key, 0), place, key.toned())

    return sorted({key_of(reading) for reading in readings}, key=rank)


def syllable_counts_of(keys, counts):
    """Syllable -> the sum of the `counts` of its toned readings, for every syllable of
    `keys`."""
    syllables = {}
    for key in keys:
        syllables[key.syllable] = syllables.get(key.syllable, 0) + counts.get(key, 0)
    return syllables


def encodes_as_two_bytes(text):
    try:
        return len(text.encode(FILE_ENCODING)) == 2
    except UnicodeEncodeError:
        return False


def pinlu_frequency(fields):
    value = fields.get("kHanyuPinlu", "")
    return sum(int(count) for count in re.findall(r"\((\d+)\)", value))


def tgh_position(fields):
    """Position in the 2013 General Standard Chinese Characters table ("2013:113" -> 113)."""
    value = fields.get("kTGH")
    return int(value.split(":")[1]) if value else None


def prior_key(character):
    """The order before the syllables have their say, and the tie-break after: common
    Simplified characters first."""
    fields = character.fields
    frequency = pinlu_frequency(fields)
    position = tgh_position(fields)
    # A character without kHanyuPinlu has frequency 0 and so follows every one with it.
    return (
        "kGB0" not in fields,
        -frequency,
        position is None,
        position or 0,
        character.code_point,
    )


def order_by_syllables(characters):
    """`characters` (in prior order) reordered so that each syllable's list, which is this order
    restricted to the characters with that syllable, comes as close to the syllable's own
    frequency order as one order can.

    Every two characters that share a syllable should come in the order of their counts for it,
    with a weight of the difference between the counts (summed over the syllables they share).
    These preferences are taken heaviest first, and each is kept unless the ones kept already
    demand the opposite; the characters are then listed in an order that keeps every preference
    kept, in prior order wherever those leave a choice."""
    members = defaultdict(list)  # syllable -> indices of the characters read with it
    for index, character in enumerate(characters):
        for syllable in character.syllable_counts:
            members[syllable].append(index)
    weights = defaultdict(int)  # (earlier index, later index) -> net weight for that order
    for syllable, indices in members.items():
        for place, first in enumerate(indices):
            first_count = characters[first].syllable_counts[syllable]
            for second in indices[place + 1:]:
                weights[first, second] += (
                    first_count - characters[second].syllable_counts[syllable])
    preferences = sorted(
        (-abs(weight), (first, second) if weight >= 0 else (second, first))
        for (first, second), weight in weights.items())

    after = defaultdict(set)  # index -> the indices a kept preference puts after it

    def reaches(start, goal):
        seen = {start}
        waiting = [start]
        while waiting:
            index = waiting.pop()
            if index == goal:
                return True
            for following in after[index] - seen:
                seen.add(following)
                waiting.append(following)
        return False

    for _, (first, second) in preferences:
        if not reaches(second, first):
            after[first].add(second)

    before_count = [0] * len(characters)
    for followers in after.values():
        for index in followers:
            before_count[index] += 1
    ready = [index for index, count in enumerate(before_count) if count == 0]
    heapq.heapify(ready)
    order = []
    while ready:
        index = heapq.heappop(ready)
        order.append(characters[index])
        for following in after[index]:
            before_count[following] -= 1
            if before_count[following] == 0:
                heapq.heappush(ready, following)
    return order


def listing_order(characters):
    """The order of the records: GB2312 characters first; in either part, the characters with
    kHanyuPinlu counts in the order of order_by_syllables, then the others in prior order."""
    characters = sorted(characters, key=prior_key)
    ordered = []
    for in_gb2312 in (True, False):
        part = [c for c in characters if ("kGB0" in c.fields) == in_gb2312]
        ordered += order_by_syllables([c for c in part if "kHanyuPinlu" in c.fields])
        ordered += [c for c in part if "kHanyuPinlu" not in c.fields]
    return ordered


def dictionary_characters(unihan, radicals):
    """Every character with a Mandarin reading that is two bytes in the file encoding, in order."""
    characters = []
    for code_point, fields in unihan.items():
        # The encoding first: it turns down half of Unihan before its readings are parsed.
        if not encodes_as_two_bytes(chr(code_point)):
            continue
        keys = keys_of(fields)
        if keys:
            counts = reading_counts(fields)
            characters.append(Character(code_point, keys, fields, radical_of(fields, radicals),
                                        counts, syllable_counts_of(keys, counts)))
    return listing_order(characters)


def toneless_record(character):
    return " ".join(character.syllables() + [character.text, "/"])


def tone_record(character):
    return " ".join([key.toned() for key in character.keys] + [character.text, "/"])


def gloss_record(character):
    """The character, a tab and its English gloss (empty where Unihan has none)."""
    gloss = character.fields.get(GLOSS_FIELD, "")
    if "\t" in gloss or "\n" in gloss:
        raise UnihanError(f"a tab or line end in the {GLOSS_FIELD} of {character.text}")
    return f"{character.text}\t{gloss}"


def variants_of(character, field):
    """ "U+570B" -> 國; the character itself, which some variant fields list, left out."""
    variants = (chr(int(item[2:], 16)) for item in character.fields.get(field, "").split())
    return " ".join(variant for variant in variants if variant != character.text)


def info_record(character):
    """The character, its radical, strokes, simplified and traditional forms, tab-separated."""
    strokes = character.fields.get("kTotalStrokes", "").split()
    return "\t".join((character.text, character.radical, strokes[0] if strokes else "",
                      variants_of(character, "kSimplifiedVariant"),
                      variants_of(character, "kTraditionalVariant")))


def lines_text(record):
    return lambda characters: "".join(record(character) + "\n" for character in characters)


# Every file the generator writes: its name, how its text is made from the ordered characters,
# and its encoding. A further file is one more row here, with its fields added to UNIHAN_FIELDS.
OUTPUTS = (
    ("Pinyin-cc_cedict.dat", lines_text(toneless_record), FILE_ENCODING),
    ("Pinyin-cc_cedict-tone.dat", lines_text(tone_record), FILE_ENCODING),
    ("Pinyin-cc_cedict-gloss.txt", lines_text(gloss_record), GLOSS_ENCODING),
    ("Pinyin-cc_cedict-info.txt", lines_text(info_record), GLOSS_ENCODING),
)


def read_characters(unihan_dir):
    """The Unihan version, and the dictionary's characters in order."""
    unihan, version = read_unihan(unihan_dir)
    return version, dictionary_characters(unihan, read_radicals(unihan_dir))


def files_of(characters):
    """File name -> (text, encoded bytes) for every output."""
    files = {}
    for name, make_text, encoding in OUTPUTS:
        text = make_text(characters)
        files[name] = (text, text.encode(encoding))
    return files


def render(unihan_dir):
    """The Unihan version, and file name -> (text, encoded bytes) for every output."""
    version, characters = read_characters(unihan_dir)
    return version, files_of(characters)


def write_outputs(files, output_dir):
    output_dir = Path(output_dir)
    output_dir.mkdir(parents=True, exist_ok=True)
    for name, (_, data) in files.items():
        (output_dir / name).write_bytes(data)


def main(argv=None):
    parser = argparse.ArgumentParser(description="Builds the pinyin data files from Unihan.")
    parser.add_argument("--unihan", help="folder of the Unihan files (default: $RAVELIN_UNIHAN_DIR,"
                        " else " + ", ".join(DEFAULT_UNIHAN_DIRS) + ")")
    parser.add_argument("--output", default=str(DEFAULT_OUTPUT_DIR),
                        help="folder the data files are written to (default: %(default)s)")
    arguments = parser.parse_args(argv)

    unihan_dir = find_unihan_dir(arguments.unihan)
    if unihan_dir is None:
        where = ", ".join(unihan_search_dirs(arguments.unihan))
        print(f"Unihan not found in {where} (Debian: apt-get install unicode-data)",
              file=sys.stderr)
        return 2
    try:
        version, files = render(unihan_dir)
    except UnihanError as error:
        print(f"Unihan in {unihan_dir}: {error}", file=sys.stderr)
        return 1
    write_outputs(files, arguments.output)
    print(f"Unihan {version or '(version unknown)'} from {unihan_dir}")
    for name, (text, data) in files.items():
        records = len(text.splitlines())
        print(f"{Path(arguments.output) / name}: {records} records, {len(data)} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())

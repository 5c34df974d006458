#!/usr/bin/env python3
"""Checks the committed data files against their generator and the pinyin files against the
program's decoder (iconv's CP936), and checks the order, key spellings, glosses and character
details that users rely on.

    make_pinyin_data_test.py GENERATOR DATA_DIR

Without Unihan the test is skipped (exit 77), unless RAVELIN_REQUIRE_UNIHAN=1 makes that a
failure.
"""

import importlib.util
import os
import re
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SKIP = 77
PINYIN_FILES = ("Pinyin-cc_cedict.dat", "Pinyin-cc_cedict-tone.dat")
GLOSS_FILE = "Pinyin-cc_cedict-gloss.txt"
INFO_FILE = "Pinyin-cc_cedict-info.txt"
FILES = PINYIN_FILES + (GLOSS_FILE, INFO_FILE)


def load_generator(path):
    sys.dont_write_bytecode = True  # no __pycache__ in the source tree
    spec = importlib.util.spec_from_file_location("make_pinyin_data", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def iconv_decode(path):
    result = subprocess.run(["iconv", "-f", "CP936", "-t", "UTF-8", str(path)],
                            capture_output=True, check=False)
    if result.returncode != 0:
        raise AssertionError(f"iconv cannot decode {path}: {result.stderr.decode().strip()}")
    return result.stdout.decode("utf-8")


def records(text):
    """Each line split into its keys and its character; the line must end in "character /"."""
    parsed = []
    for line in text.splitlines():
        tokens = line.split(" ")
        if len(tokens) < 3 or tokens[-1] != "/" or len(tokens[-2]) != 1:
            raise AssertionError(f"malformed record {line!r}")
        parsed.append((tokens[:-2], tokens[-2]))
    return parsed


class PinyinDataTest(unittest.TestCase):
    generator = None
    data_dir = None
    unihan_dir = None

    @classmethod
    def setUpClass(cls):
        _, cls.generated = cls.generator.render(cls.unihan_dir)
        cls.committed = {name: (cls.data_dir / name).read_bytes() for name in FILES}
        cls.decoded = {name: iconv_decode(cls.data_dir / name) for name in PINYIN_FILES}
        cls.toneless = records(cls.decoded[PINYIN_FILES[0]])
        cls.toned = records(cls.decoded[PINYIN_FILES[1]])
        cls.glosses = [line.split("\t") for line in
                       cls.committed[GLOSS_FILE].decode("utf-8").split("\n")[:-1]]
        cls.details = [line.split("\t") for line in
                       cls.committed[INFO_FILE].decode("utf-8").split("\n")[:-1]]

    def test_regenerated_files_equal_the_committed_ones(self):
        self.assertEqual(set(self.generated), set(FILES))
        with tempfile.TemporaryDirectory() as folder:
            self.generator.write_outputs(self.generated, folder)
            for name in FILES:
                with self.subTest(file=name):
                    fresh = (Path(folder) / name).read_bytes()
                    self.assertTrue(fresh == self.committed[name],
                                    f"{name} differs from a fresh run: run `make data`")

    def test_iconv_decodes_every_file_to_the_generators_text(self):
        for name in PINYIN_FILES:
            with self.subTest(file=name):
                text, data = self.generated[name]
                self.assertEqual(self.decoded[name], text)
                # Two bytes per character: the rest of the file is ASCII.
                characters = sum(1 for letter in text if ord(letter) > 0x7F)
                self.assertEqual(len(data), len(text) + characters)

    def test_keys_are_lower_case_ascii_and_match_between_files(self):
        self.assertEqual([c for _, c in self.toneless], [c for _, c in self.toned])
        for (toneless, character), (toned, _) in zip(self.toneless, self.toned):
            for key in toned:
                self.assertRegex(key, r"^[a-z]+[1-5]$", character)
            syllables = list(dict.fromkeys(key[:-1] for key in toned))
            self.assertEqual(toneless, syllables, character)

    def test_common_characters_lead_the_listings(self):
        expected = {
            "ba": "把罢吧八爸巴拔",
            "ma": "么妈吗马",
            "lv": "律率绿旅",
        }
        for key, leading in expected.items():
            with self.subTest(key=key):
                listed = "".join(c for keys, c in self.toneless if key in keys)
                self.assertEqual(listed[:len(leading)], leading)

    def test_key_spellings(self):
        toned = {character: keys for keys, character in self.toned}
        toneless = {character: keys for keys, character in self.toneless}
        cases = [  # character, a tone key it must have, its toneless keys
            ("律", "lv4", ["lv"]),
            ("略", "lve4", ["lve"]),
            ("虐", "nve4", ["nve"]),
            ("吗", "ma5", ["ma"]),
            ("长", "zhang3", ["chang", "zhang"]),
            ("欸", "e4", ["ai", "e", "ei"]),
        ]
        for character, key, syllables in cases:
            with self.subTest(character=character):
                self.assertIn(key, toned[character])
                self.assertEqual(toneless[character], syllables)

    def test_glosses_follow_the_pinyin_files_line_for_line(self):
        for fields in self.glosses:
            self.assertEqual(len(fields), 2, fields)
        self.assertEqual([c for c, _ in self.glosses], [c for _, c in self.toneless])
        glosses = dict(self.glosses)
        self.assertIn("good", glosses["好"])
        self.assertEqual(glosses["吗"], "final interrogative particle")
        # Most characters have a gloss; the rest have an empty one.
        self.assertGreater(sum(1 for _, gloss in self.glosses if gloss), len(self.glosses) // 2)

    def test_details_follow_the_pinyin_files_line_for_line(self):
        for fields in self.details:
            self.assertEqual(len(fields), 5, fields)
            self.assertRegex(fields[1], r"^[1-9][0-9]*:.$", fields)
            self.assertRegex(fields[2], r"^[1-9][0-9]*$", fields)
        self.assertEqual([c for c, *_ in self.details], [c for _, c in self.toneless])
        details = {fields[0]: fields[1:] for fields in self.details}
        cases = [  # character, radical, strokes, simplified, traditional
            ("好", "38:女", "6", "", ""),
            ("国", "31:囗", "8", "", "國"),
            ("國", "31:囗", "11", "国", ""),
            ("说", "149:讠", "9", "", "說"),  # a simplified radical, 149'
            ("干", "51:干", "3", "", "乾 幹"),
        ]
        for character, *expected in cases:
            with self.subTest(character=character):
                self.assertEqual(details[character], expected)

    def test_reading_conversion(self):
        cases = [("lǜ", "lv4"), ("nüè", "nve4"), ("ma", "ma5"), ("ê̄", "e1"), ("ḿ", "m2"),
                 ("ňg", "ng3"), ("Zhōng", "zhong1")]
        for reading, key in cases:
            with self.subTest(reading=reading):
                self.assertEqual(self.generator.key_of(reading).toned(), key)
        for reading in ("lu:4", "ǎì", ""):
            with self.subTest(reading=reading):
                with self.assertRaises(self.generator.UnihanError):
                    self.generator.key_of(reading)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    generator = load_generator(sys.argv[1])
    unihan_dir = generator.find_unihan_dir()
    if unihan_dir is None:
        where = ", ".join(generator.unihan_search_dirs())
        message = f"Unihan is not in {where} (Debian: apt-get install unicode-data)"
        if os.environ.get("RAVELIN_REQUIRE_UNIHAN") == "1":
            print(f"FAILED: {message}, and RAVELIN_REQUIRE_UNIHAN=1 requires it", file=sys.stderr)
            return 1
        print(f"Skipped: {message}")
        return SKIP
    PinyinDataTest.generator = generator
    PinyinDataTest.data_dir = Path(sys.argv[2])
    PinyinDataTest.unihan_dir = unihan_dir
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(PinyinDataTest)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Checks the layer check on small trees of its own: it passes the allowed includes and names
every wrong-way one.

    check_layers_test.py CHECK_LAYERS_SCRIPT
"""

import importlib
import sys
import tempfile
import unittest
from contextlib import redirect_stdout
from io import StringIO
from pathlib import Path
from unittest import mock


def load_checker(path):
    sys.dont_write_bytecode = True  # no __pycache__ in the source tree
    sys.path.insert(0, str(Path(path).resolve().parent))
    return importlib.import_module(Path(path).stem)


# A tree in the shape of src/, each file with the includes that its floor may make.
SOUND_TREE = {
    "platform/console.h": ["platform/input_buffer.h"],
    "dictionary/scan.cpp": ["dictionary/scan.h", "platform/encoding.h"],
    "core/state.h": [],
    "core/text.h": ["core/state.h", "platform/console.h"],
    "lookup/word_search.cpp": ["lookup/word_search.h", "dictionary/scan.h", "core/text.h"],
    "settings/settings_menu.cpp": ["info/terms_of_service.h", "core/menu_keys.h"],
    "app/main.cpp": ["app/main_menu.h", "cli/command_line.h", "admin/login.h"],
    "cli/command_line.cpp": ["cli/command_line.h", "dictionary/scan.h", "platform/encoding.h",
                             "ravelin/version.h", "beside.h"],
}


def write_tree(root, tree):
    for relative, targets in tree.items():
        path = Path(root) / relative
        path.parent.mkdir(parents=True, exist_ok=True)
        lines = ["#pragma once", "#include <string>"]
        lines += [f'#include "{target}"' for target in targets]
        path.write_text("\n".join(lines) + "\n", encoding="utf-8")


class CheckLayersTest(unittest.TestCase):
    checker = None

    def check(self, extra=None, pending=frozenset()):
        tree = {**SOUND_TREE, **(extra or {})}
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, tree)
            return self.checker.check(root, pending)

    def test_the_sound_tree_passes(self):
        self.assertEqual(self.check(), [])

    def test_every_wrong_way_include_is_named_with_its_line(self):
        cases = [
            ("core/text.cpp", "app/main_menu.h", "core/ may not include app/"),
            ("core/text.cpp", "lookup/word_search.h", "core/ may not include lookup/"),
            ("platform/console.cpp", "core/state.h", "platform/ may not include core/"),
            ("dictionary/scan.h", "core/state.h", "dictionary/ may not include core/"),
            ("admin/key_rebinding.cpp", "app/main_menu.h", "admin/ may not include app/"),
            ("info/credits.h", "cli/command_line.h", "info/ may not include cli/"),
            ("cli/command_line.cpp", "lookup/word_search.h", "cli/ may not include lookup/"),
            ("cli/command_line.cpp", "core/state.h", "cli/ may not include core/"),
            ("lookup/help.h", "tools/thing.h", "tools/ is no folder that the layers know"),
        ]
        for source, target, why in cases:
            with self.subTest(source=source, target=target):
                messages = self.check({source: ["platform/console.h", target]})
                self.assertEqual(messages, [f'{source}:4: includes "{target}": {why}'])

    def test_a_folder_outside_the_layers_is_refused(self):
        self.assertEqual(self.check({"extras/thing.cpp": []}),
                         ["extras/thing.cpp: extras/ is no folder that the layers know"])

    def test_a_pending_include_passes_only_while_it_is_there(self):
        pending = {("core/text.cpp", "app/main_menu.h")}
        self.assertEqual(self.check({"core/text.cpp": ["app/main_menu.h"]}, pending), [])
        messages = self.check({"core/text.cpp": ["core/text.h"]}, pending)
        self.assertEqual(len(messages), 1)
        self.assertIn('core/text.cpp: no longer includes "app/main_menu.h"', messages[0])

    def test_the_command_exits_1_and_prints_each_fault(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {**SOUND_TREE, "core/text.cpp": ["app/main_menu.h"]})
            out = StringIO()
            with mock.patch.object(self.checker, "PENDING", set()), redirect_stdout(out):
                status = self.checker.main(["check_layers.py", root])
        self.assertEqual(status, 1)
        self.assertEqual(out.getvalue(),
                         'core/text.cpp:3: includes "app/main_menu.h": core/ may not include app/\n')


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    CheckLayersTest.checker = load_checker(sys.argv.pop(1))
    unittest.main()

#!/usr/bin/env python3
"""Everything the interactive program writes for a fixed set of piped sessions, in one file: a
guard for changes that must not alter its behaviour by a byte.

    session_transcripts.py BINARY DATA_DIR OUT_FILE [--random N]

Scripted sessions walk every screen in the three display languages, each on a UTF-8 and a GBK
console; N more sessions (300 unless told) come from the random session generator of
tests/fuzz/piped_sessions.py with a fixed seed. The clock is pinned through a preloaded
time(), so the practice questions and the penalty lengths come out the same on every run.
Make the file with the program before a change and after it, then compare the two with cmp.
"""

import argparse
import hashlib
import importlib.util
import os
import pathlib
import random
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
SESSION_TIMEOUT = 60
RANDOM_SEED = 20261213

FIXED_TIME_SOURCE = """
#include <time.h>
time_t time(time_t* out) {
  if (out) *out = 1700000000;
  return 1700000000;
}
"""

# Keys that reach each display language from the main menu: settings, the language dialog, a
# choice and its confirmation.
LANGUAGE_KEYS = {"simplified": "gba ", "english": "gbb ", "traditional": "gbc "}

# One walk over every screen, from the main menu and back to it each time.
SCREEN_WALK = [
    # The word search: toneless, toned, the help, all characters, the tone switch, back.
    "a", "ba\n", " ", "zhong\n", " ", "xx\n", " ", "/help\n", " ", "help\n", " ",
    "tone\n", " ", "ba1\n", " ", "zhong1\n", " ", "tone\n", " ", "lv\n", " ", "back\n",
    # The accessories: the calculator, the practice, a stray key, the exit.
    "b", "1", "1+2*3\n", " ", "1", "5/0\n", " ", "1", "x\n", " ", "1", "99999999999\n", " ",
    "2", "3\n", "1\n2\n3\n", " ", "2", "-1\n", " ", "0\n", " ", "1\n", "7\n", " ", "z", " ",
    "e",
    # The update log, the credits, the help of the menu.
    "c", " ", "d", " ", "h", " ",
    # The settings: the terms of service page by page, the website, the exit.
    "g", "a", " " * 8, "c", " ", "z", "e",
    # The console before a login, a failed login, a retry, a login.
    "t", " ", " ", "|", "nobody\n", "wrong\n", "y", "tolvenra\n", "velthorn\n", " ",
    # The console: every kind of command, the shell refused, the key rebinding unlocked.
    "t", " ", "english\n", " ", "nonsense\n", " ", "chinese\n", " ", "ui\n", " ", "cmd\n", "z",
    "f", "back\n",
    # The key rebinding: a free key, a taken key, a sequence, the end.
    "f", "a", "q", "b", "c", " ", "b", "\x1b[A", " ", "x",
    # The rebound word search, then stray keys up to the penalty, as administrator.
    "q", "ma\n", " ", "back\n",
] + ["9"] * 22


def stray_keys_without_login(count):
    return ["9"] * count


def scripted_sessions():
    """(name, input) pairs: each language's screen walk, and stray keys past the penalty."""
    sessions = []
    for language, keys in LANGUAGE_KEYS.items():
        sessions.append((f"{language} walk", (keys + "".join(SCREEN_WALK) + "e").encode()))
        sessions.append((f"{language} penalty",
                         (keys + "".join(stray_keys_without_login(22)) + "e").encode()))
        sessions.append((f"{language} ended input", (keys + "a" + "ba").encode()))
    sessions.append(("gbk typed words", "a".encode() + "你好\n".encode("gbk") + b" back\ne"))
    sessions.append(("invalid bytes", b"a\xff\xfe\n \xe4\xbd\n back\n\x1b[A\x1b\x01e"))
    return sessions


def random_sessions(count):
    spec = importlib.util.spec_from_file_location(
        "piped_sessions", HERE.parent / "tests" / "fuzz" / "piped_sessions.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    sessions = []
    for number in range(count):
        rng = random.Random(RANDOM_SEED * 1_000_003 + number)
        sessions.append((f"random {number}", module.random_session(rng)))
    return sessions


def fixed_time_library(scratch):
    source = pathlib.Path(scratch) / "fixed_time.c"
    library = pathlib.Path(scratch) / "fixed_time.so"
    source.write_text(FIXED_TIME_SOURCE)
    subprocess.run(["cc", "-shared", "-fPIC", "-o", str(library), str(source)], check=True)
    return str(library)


def run(binary, data_dir, scratch, preload, encoding, session):
    env = {
        "LANG": "C", "LC_ALL": "C", "TERM": "xterm", "HOME": scratch, "PATH": scratch,
        "SHELL": "/bin/true", "RAVELIN_SLEEP_SCALE": "0", "RAVELIN_DATA_DIR": data_dir,
        "RAVELIN_ENCODING": encoding, "RAVELIN_HISTORY": "off", "LD_PRELOAD": preload,
    }
    try:
        result = subprocess.run([binary], input=session, capture_output=True, cwd=scratch,
                                env=env, timeout=SESSION_TIMEOUT, check=False)
    except subprocess.TimeoutExpired:
        return b"no end within the time limit\n"
    return (result.stdout + b"\n--- standard error\n" + result.stderr +
            f"\n--- status {result.returncode}\n".encode())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("data_dir")
    parser.add_argument("out_file")
    parser.add_argument("--random", type=int, default=300)
    args = parser.parse_args()

    binary = os.path.abspath(args.binary)
    data_dir = os.path.abspath(args.data_dir)
    sessions = scripted_sessions() + random_sessions(args.random)
    digest = hashlib.sha256()
    size = 0
    with tempfile.TemporaryDirectory(prefix="ravelin-transcripts-") as scratch, \
            open(args.out_file, "wb") as out:
        preload = fixed_time_library(scratch)
        for name, session in sessions:
            for encoding in ("utf-8", "gbk"):
                block = f"=== {name}, {encoding}\n".encode() + run(
                    binary, data_dir, scratch, preload, encoding, session)
                out.write(block)
                digest.update(block)
                size += len(block)
    print(f"{len(sessions) * 2} sessions, {size} bytes, sha256 {digest.hexdigest()}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Random piped sessions against the interactive program: menu keys, words, numbers, formulas,
administrator commands, control bytes, invalid UTF-8 and GBK bytes, then the end of the input.
Every session must end by itself with status 0 and write nothing to standard error (where a
sanitizer build writes its reports).

    piped_sessions.py BINARY DATA_DIR [--sessions N] [--seconds S] [--seed N] [--jobs J]

Each session follows from the seed and its number alone; the run stops after N sessions or once
S seconds have passed, whichever comes first. A failure names the seed and the session, which
--seed SEED --first K --sessions 1 replays.
"""

import argparse
import concurrent.futures
import os
import random
import subprocess
import sys
import tempfile
import time

SESSION_TIMEOUT = 30  # seconds; a session takes milliseconds, so this only catches a hang

MENU_KEYS = "abcdefghxyzABCEH|t12345e n\n"
WORDS = [
    b"ba", b"ma", b"ni3", b"hao3", b"lv", "lü".encode(), "nü3".encode(), b"zhuang4", b"a", b"xx",
    b"all", b"ALL", b"back", b"return", b"Back", "你".encode(), "你好".encode(), "你好".encode("gbk"),
    "好".encode("gbk"), b"zzzzzzzzzzzzzzzzzzzz", b"tolvenra", b"velthorn", b"cmd", b"/cmd",
    b"/set ui", b"ui", b"english", b"chinese", b"/set lang en", b"y", b"Y", b"n", b"N", b"f", b"F",
    b"T", b"1", b"2", b"3",
]
NUMBERS = [
    "0", "1", "-1", "+7", "2147483647", "-2147483648", "2147483648", "99999999999999999999",
    "-", "+", "007", "1+2", "6*7", "5/0", "1-2-3", "8/2*3", "1+", "3**", "2147483647+1",
]
INVALID = [
    b"\xff", b"\xfe\xfe", b"\xc0\x80", b"\xe4\xbd", b"\xed\xa0\x80", b"\xf4\x90\x80\x80",
    b"\x80", b"\xbb", b"\xa1\x40", b"\x81\x30", b"\x1b[A", b"\x1bOP", b"\x1b",
]
SEPARATORS = [b" ", b"\n", b"\r\n", b"\t", b"", b"\n\n"]


def random_token(rng):
    kind = rng.randrange(9)
    if kind <= 2:
        return rng.choice(MENU_KEYS).encode()
    if kind <= 4:
        return rng.choice(WORDS)
    if kind == 5:
        return rng.choice(NUMBERS).encode()
    if kind == 6:
        return bytes([rng.choice(list(range(0x20)) + [0x7F])])
    if kind == 7:
        return rng.choice(INVALID)
    return bytes(rng.randrange(0x81, 0xFF) for _ in range(rng.randrange(1, 5)))


def random_session(rng):
    parts = []
    for _ in range(rng.randrange(1, 40)):
        parts.append(random_token(rng))
        parts.append(rng.choice(SEPARATORS))
    return b"".join(parts)


def environment(data_dir, scratch, rng):
    return {
        "LANG": "C",
        "LC_ALL": "C",
        "TERM": "xterm",
        "HOME": scratch,
        # Nothing to open a browser with, and a shell that does nothing.
        "PATH": scratch,
        "SHELL": "/bin/true",
        "RAVELIN_SLEEP_SCALE": "0",
        "RAVELIN_DATA_DIR": data_dir,
        "RAVELIN_ENCODING": rng.choice(["utf-8", "gbk"]),
    }


def run_session(binary, data_dir, scratch, seed, number):
    """The fault of session `number`, or None."""
    rng = random.Random(seed * 1_000_003 + number)
    env = environment(data_dir, scratch, rng)
    session = random_session(rng)
    try:
        run = subprocess.run([binary], input=session, capture_output=True, cwd=scratch, env=env,
                             timeout=SESSION_TIMEOUT, check=False)
    except subprocess.TimeoutExpired:
        return f"no end within {SESSION_TIMEOUT} s", session, env
    if run.returncode != 0:
        return f"status {run.returncode}", session, env, run.stderr
    if run.stderr:
        return "wrote to standard error", session, env, run.stderr
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("data_dir")
    parser.add_argument("--sessions", type=int, default=3000)
    parser.add_argument("--seconds", type=float, default=100)
    parser.add_argument("--seed", type=int, default=20240808)
    parser.add_argument("--first", type=int, default=0, help="the first session to run")
    parser.add_argument("--jobs", type=int, default=2, help="sessions at a time")
    args = parser.parse_args()

    deadline = time.monotonic() + args.seconds
    binary = os.path.abspath(args.binary)
    data_dir = os.path.abspath(args.data_dir)
    ran = 0
    with tempfile.TemporaryDirectory(prefix="ravelin-fuzz-") as scratch, \
            concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        numbers = range(args.first, args.first + args.sessions)
        # A batch per worker at a time, so the time limit is kept and the first fault reported.
        for batch_start in range(0, len(numbers), args.jobs):
            if time.monotonic() >= deadline:
                break
            batch = numbers[batch_start:batch_start + args.jobs]
            faults = pool.map(lambda n: (n, run_session(binary, data_dir, scratch, args.seed, n)),
                              batch)
            ran += len(batch)
            for number, fault in faults:
                if fault is None:
                    continue
                print(f"session {number} of seed {args.seed}: {fault[0]}")
                print(f"  replay: --seed {args.seed} --first {number} --sessions 1")
                print(f"  environment: {fault[2]}")
                print(f"  input: {fault[1]!r}")
                if len(fault) > 3:
                    print("  standard error:")
                    print(fault[3].decode("utf-8", "replace"))
                return 1
    print(f"{ran} sessions of seed {args.seed} from {args.first} ended cleanly")
    return 0

if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Random command lines against the one-shot lookups: long joined pinyin (up to 128 KiB, the
most one argument may hold), pinyin that splits many ways or almost, control bytes, bytes that
are not text, Chinese, options and their numbers. Every run must end by itself with status 0, 1
or 2 and no sanitizer report, and no run may take more than MAX_RSS_MB of memory.

    argument_runs.py BINARY DATA_DIR [--runs N] [--seconds S] [--seed N] [--jobs J]

Each run follows from the seed and its number alone; the runs stop after N of them or once S
seconds have passed, whichever comes first. A failure names the seed and the run, which
--seed SEED --first K --runs 1 replays.
"""

import argparse
import concurrent.futures
import os
import random
import resource
import subprocess
import sys
import tempfile
import time

RUN_TIMEOUT = 30  # seconds; a run takes milliseconds, so this only catches a hang
MAX_RSS_MB = 400  # far above any sound run, sanitizers included, and far below a blow-up
LONGEST_ARGUMENT = 128 * 1024 - 1  # Linux's limit on one argument, its ending NUL included
SANITIZER_SIGNS = [b"Sanitizer", b"runtime error:"]

SYLLABLES = ["zhong", "guo", "xi", "an", "xian", "fang", "gan", "e", "a", "n", "ng", "er", "r",
             "lv", "nve", "zhuang", "shuang", "ai", "ou", "tian", "men", "hao", "ba"]
AMBIGUOUS = ["ean", "xian", "tianan", "fangan", "nanan", "ea", "ang"]
MARKED = ["ā", "é", "ǐ", "ò", "ǜ", "ü", "u:", "\u0304", "\u0301", "ḿ", "ê"]
CHINESE = ["中国", "好", "你好", "我喜欢学习中文", "國", "的", "〇"]
OPTIONS = ["-d", "-i", "-e", "--json", "--all", "--", "-h", "-V", "--color", "--color=always",
           "--color=never", "--bogus", "-"]
LIMITS = ["0", "1", "20", "999999999", "1000000000", "18446744073709551615",
          "18446744073709551616", "99999999999999999999999", "-1", "+5", "", "x", "007"]


def control_bytes(rng):
    """C0 controls (no NUL: an argument cannot hold one), DEL, C1 controls and escapes."""
    pieces = [bytes([rng.choice(list(range(1, 0x20)) + [0x7F])]),
              chr(rng.randrange(0x80, 0xA0)).encode(),
              b"\x1b[2J", b"\x1b]0;PWNED\x07", b"\x1b[31m", b"\x9b", b"\r", b"\n"]
    return b"".join(rng.choice(pieces) for _ in range(rng.randrange(1, 6)))


def not_text(rng):
    return rng.choice([b"\xba\xc3", b"\xff", b"\xc0\x80", b"\xe4\xbd", b"\xed\xa0\x80",
                       b"\x81\x30", b"\x80", "好".encode("gbk")])


def long_joined_pinyin(rng):
    """Joined syllables up to 128 KiB, now and then spoilt at the end or in the middle."""
    size = rng.choice([rng.randrange(1, 400), rng.randrange(400, 4096),
                       rng.randrange(4096, LONGEST_ARGUMENT)])
    unit = rng.choice([rng.choice(SYLLABLES), rng.choice(AMBIGUOUS),
                       "".join(rng.choice(SYLLABLES) for _ in range(4))])
    word = (unit * (size // len(unit) + 1))[:size].encode()
    spoil = rng.randrange(4)
    if spoil == 1:
        word = word[:-1] + b"x"
    elif spoil == 2:
        middle = rng.randrange(len(word))
        word = word[:middle] + control_bytes(rng) + word[middle:]
    return word[:LONGEST_ARGUMENT]


def random_word(rng):
    kind = rng.randrange(10)
    if kind <= 2:
        return long_joined_pinyin(rng)
    if kind == 3:
        ending = rng.choice(["", "x", "'", "1"])
        return (rng.choice(AMBIGUOUS) * rng.randrange(1, 60) + ending).encode()
    if kind == 4:
        return control_bytes(rng)
    if kind == 5:
        return not_text(rng)
    if kind == 6:
        return rng.choice(CHINESE).encode() + rng.choice([b"", control_bytes(rng)])
    if kind == 7:
        parts = [rng.choice(SYLLABLES + MARKED + ["'", " ", "1", "4", "5"])
                 for _ in range(rng.randrange(1, 12))]
        return "".join(parts).encode()
    if kind == 8:
        return rng.choice([b"", b" ", b"'", b"all", b"help", b"-x"])
    return bytes(rng.randrange(1, 256) for _ in range(rng.randrange(1, 12)))


def random_arguments(rng):
    arguments = []
    for _ in range(rng.randrange(1, 5)):
        choice = rng.randrange(5)
        if choice == 0:
            arguments.append(rng.choice(OPTIONS).encode())
        elif choice == 1:
            limit = rng.choice(LIMITS)
            arguments += [b"--limit=" + limit.encode()] if rng.randrange(2) else \
                [b"--limit", limit.encode()]
        else:
            arguments.append(random_word(rng))
    return arguments


def environment(data_dir, scratch, rng):
    return {
        "LANG": "C",
        "LC_ALL": "C",
        "TERM": "xterm",
        "HOME": scratch,
        "PATH": scratch,
        "RAVELIN_DATA_DIR": data_dir,
        "RAVELIN_ENCODING": rng.choice(["utf-8", "gbk", "utf-8", "\x1b]0;x\x07"]),
    }


def run_once(binary, data_dir, scratch, seed, number):
    """The fault of run `number`, or None."""
    rng = random.Random(seed * 1_000_003 + number)
    env = environment(data_dir, scratch, rng)
    arguments = random_arguments(rng)
    shown = [argument[:80] + (b"..." if len(argument) > 80 else b"") for argument in arguments]
    try:
        run = subprocess.run([binary] + arguments, stdin=subprocess.DEVNULL, capture_output=True,
                             cwd=scratch, env=env, timeout=RUN_TIMEOUT, check=False)
    except subprocess.TimeoutExpired:
        return f"no end within {RUN_TIMEOUT} s", shown, env
    if run.returncode not in (0, 1, 2):
        return f"status {run.returncode}", shown, env, run.stderr
    if any(sign in run.stderr for sign in SANITIZER_SIGNS):
        return "a sanitizer report", shown, env, run.stderr
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("data_dir")
    parser.add_argument("--runs", type=int, default=1000)
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--seed", type=int, default=20240808)
    parser.add_argument("--first", type=int, default=0, help="the first run")
    parser.add_argument("--jobs", type=int, default=2, help="runs at a time")
    args = parser.parse_args()

    deadline = time.monotonic() + args.seconds
    binary = os.path.abspath(args.binary)
    data_dir = os.path.abspath(args.data_dir)
    ran = 0
    with tempfile.TemporaryDirectory(prefix="ravelin-fuzz-") as scratch, \
            concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        numbers = range(args.first, args.first + args.runs)
        # A batch per worker at a time, so the time limit is kept and the first fault reported.
        for batch_start in range(0, len(numbers), args.jobs):
            if time.monotonic() >= deadline:
                break
            batch = numbers[batch_start:batch_start + args.jobs]
            faults = pool.map(lambda n: (n, run_once(binary, data_dir, scratch, args.seed, n)),
                              batch)
            ran += len(batch)
            for number, fault in faults:
                if fault is None:
                    continue
                print(f"run {number} of seed {args.seed}: {fault[0]}")
                print(f"  replay: --seed {args.seed} --first {number} --runs 1")
                print(f"  environment: {fault[2]}")
                print(f"  arguments (cut to 80 bytes): {fault[1]!r}")
                if len(fault) > 3:
                    print("  standard error:")
                    print(fault[3][:4000].decode("utf-8", "replace"))
                return 1
    # The largest of all the runs, in kilobytes on Linux and bytes on macOS.
    largest = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    largest_mb = largest / (1024 * 1024 if sys.platform == "darwin" else 1024)
    if largest_mb > MAX_RSS_MB:
        print(f"a run of seed {args.seed} took {largest_mb:.0f} MB, more than {MAX_RSS_MB} MB")
        return 1
    print(f"{ran} runs of seed {args.seed} from {args.first} ended cleanly; "
          f"the largest took {largest_mb:.0f} MB")
    return 0


if __name__ == "__main__":
    sys.exit(main())

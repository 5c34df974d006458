#!/usr/bin/env python3
"""How fast `ravelin --read` reads a long text, beside jieba's Rust build in the same run.

    read_throughput.py RAVELIN DATA_FOLDER [--sentences FOLDER] [--megabytes N] [--runs N]
                       [--startup-runs N] [--no-jieba]

The text is the sentences of CPP's development split (../shared/data/cpp-dev, their marks taken
out) repeated to at least N MB (default 10); where that folder is absent, sentences made of the
word file's headwords stand in. Measured as whole processes, each the median of --runs:

- MB/s of `ravelin --read --inline` and `ravelin --read --json` with their output to /dev/null,
  and of @node-rs/jieba (the version pinned in bench/jieba/package-lock.json, installed with
  `npm ci` into a temporary folder) cutting the same text line by line in one node process,
  dictionary only (no HMM, as Ravelin has none);
- linearity: the time of ten times the text over the time of the text;
- peak resident memory of `--read --inline` on the ten-times text (about 100 MB), and on a text
  as large that is one line without a line end;
- start-up: `ravelin --read < /dev/null` against `ravelin ba`, medians of --startup-runs.

Each goal is printed with PASS or FAIL (SKIP where jieba cannot be installed); the exit status is
1 when a goal failed. Times are each whole process's CPU seconds (user and system, all its
threads), which a machine busy with other work disturbs far less than the wall clock; the wall
seconds are shown beside them. The peak memory comes from wait4() on each child, so it is the
child's own.
"""
import argparse
import math
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
JIEBA_LOCK = os.path.join(HERE, "jieba")
# The marks around the polyphone of each sentence of the development split.
MARK = "\u2581"

GOAL_RATIO_TO_JIEBA = 2.0
GOAL_LINEARITY = 11.0
GOAL_PEAK_MB = 64.0
GOAL_STARTUP_RATIO = 1.5

JIEBA_SCRIPT = r"""
const fs = require('fs');
const { Jieba } = require('@node-rs/jieba');
const { dict } = require('@node-rs/jieba/dict');
const jieba = Jieba.withDict(dict);
let words = 0;
for (const line of fs.readFileSync(process.argv[2], 'utf8').split('\n')) {
  words += jieba.cut(line, false).length;
}
process.stdout.write(words + '\n');
"""


def sentences_from_development_split(folder):
    path = os.path.join(folder, "dev.sent")
    with open(path, encoding="utf-8") as file:
        return [line.rstrip("\n").replace(MARK, "") for line in file if line.strip()]


def sentences_from_headwords(data_folder, count=20000):
    """Sentences of 4 to 16 headwords of the word file, drawn by a fixed seed."""
    headwords = []
    with open(os.path.join(data_folder, "cedict-words.txt"), encoding="utf-8") as file:
        for line in file:
            if line.startswith("#"):
                continue
            fields = line.split("\t")
            if fields and fields[0]:
                headwords.append(fields[0])
            if len(headwords) >= 50000:  # the most frequent words come first
                break
    draw = random.Random(20240808)
    return ["".join(draw.choice(headwords) for _ in range(draw.randint(4, 16))) + "。"
            for _ in range(count)]


def write_text(path, sentences, blocks, one_line=False):
    """The sentences `blocks` times over, a line each or one line in all; its size in bytes."""
    separator = "" if one_line else "\n"
    data = (separator.join(sentences) + separator).encode("utf-8")
    with open(path, "wb") as file:
        for _ in range(blocks):
            file.write(data)
    return len(data) * blocks


def run(command, input_path, folder, environment):
    """CPU seconds, wall seconds and peak resident MB of one whole process, its output to
    /dev/null."""
    with open(input_path, "rb") if input_path else open(os.devnull, "rb") as stdin, \
            open(os.devnull, "wb") as stdout:
        start = time.perf_counter()
        process = subprocess.Popen(command, cwd=folder, env=environment, stdin=stdin,
                                   stdout=stdout, stderr=subprocess.PIPE)
        _, status, usage = os.wait4(process.pid, 0)
        seconds = time.perf_counter() - start
        process.returncode = os.waitstatus_to_exitcode(status)
        errors = process.stderr.read().decode("utf-8", "replace")
        process.stderr.close()
    if process.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} ended with {process.returncode}: {errors}")
    return usage.ru_utime + usage.ru_stime, seconds, usage.ru_maxrss / 1024


def median_run(command, input_path, folder, environment, runs):
    """Median CPU and wall seconds and the highest peak resident MB of `runs` runs."""
    results = [run(command, input_path, folder, environment) for _ in range(runs)]
    return (statistics.median(r[0] for r in results), statistics.median(r[1] for r in results),
            max(r[2] for r in results))


def install_jieba(folder):
    """@node-rs/jieba as pinned by the lock file, in `folder`; None with the reason when not."""
    if shutil.which("npm") is None or shutil.which("node") is None:
        return "npm or node is not installed (Debian: npm)"
    for name in ("package.json", "package-lock.json"):
        shutil.copy(os.path.join(JIEBA_LOCK, name), folder)
    result = subprocess.run(["npm", "ci", "--ignore-scripts", "--no-audit", "--no-fund",
                             "--loglevel=error"], cwd=folder, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True, check=False)
    if result.returncode != 0:
        lines = result.stdout.strip().splitlines()
        return "npm ci failed" + (": " + lines[-1] if lines else "")
    with open(os.path.join(folder, "cut.js"), "w", encoding="utf-8") as file:
        file.write(JIEBA_SCRIPT)
    return None


def verdict(passed):
    return "PASS" if passed else "FAIL"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("ravelin")
    parser.add_argument("data")
    parser.add_argument("--sentences", default=os.path.join(HERE, "..", "..", "shared", "data",
                                                            "cpp-dev"))
    parser.add_argument("--megabytes", type=float, default=10)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--startup-runs", type=int, default=40)
    parser.add_argument("--no-jieba", action="store_true")
    arguments = parser.parse_args()
    ravelin = os.path.abspath(arguments.ravelin)
    data = os.path.abspath(arguments.data)
    environment = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": "C.UTF-8",
                   "RAVELIN_ENCODING": "utf-8", "HOME": os.environ.get("HOME", "/tmp")}

    if os.path.isfile(os.path.join(arguments.sentences, "dev.sent")):
        sentences = sentences_from_development_split(arguments.sentences)
        source = "CPP development sentences"
    else:
        sentences = sentences_from_headwords(data)
        source = "sentences of the word file's headwords (no ../shared/data/cpp-dev)"

    with tempfile.TemporaryDirectory(prefix="ravelin-read-bench-") as work:
        text = os.path.join(work, "text.txt")
        large = os.path.join(work, "large.txt")
        one_line = os.path.join(work, "one-line.txt")
        # Whole copies of the sentences, so that the large text is exactly ten times the text.
        block = len("\n".join(sentences).encode("utf-8")) + 1
        blocks = max(1, math.ceil(arguments.megabytes * 1_000_000 / block))
        size = write_text(text, sentences, blocks)
        large_size = write_text(large, sentences, blocks * 10)
        write_text(one_line, sentences, blocks * 10, one_line=True)
        megabytes = size / 1_000_000
        print(f"text: {megabytes:.1f} MB of {source}; {large_size / 1_000_000:.0f} MB for "
              f"linearity and memory; medians of {arguments.runs} runs")

        jieba_problem = "--no-jieba" if arguments.no_jieba else None
        jieba_folder = os.path.join(work, "jieba")
        if jieba_problem is None:
            os.mkdir(jieba_folder)
            jieba_problem = install_jieba(jieba_folder)

        rows = []
        programs = [("ravelin --read --inline", [ravelin, "--read", "--inline"], text, data),
                    ("ravelin --read --json", [ravelin, "--read", "--json"], text, data)]
        if jieba_problem is None:
            programs.append(("jieba (@node-rs/jieba, node)",
                             ["node", os.path.join(jieba_folder, "cut.js"), text], None,
                             jieba_folder))
        # Alternated, so that all meet the same machine.
        results = {name: [] for name, _, _, _ in programs}
        for _ in range(arguments.runs):
            for name, command, stdin, folder in programs:
                results[name].append(run(command, stdin, folder, environment))
        for name, _, _, _ in programs:
            runs = results[name]
            cpu = statistics.median(r[0] for r in runs)
            wall = statistics.median(r[1] for r in runs)
            rows.append((name, megabytes / cpu, cpu, wall, max(r[2] for r in runs)))
        inline_time = rows[0][2]
        jieba_time = rows[2][2] if jieba_problem is None else None

        inline = [ravelin, "--read", "--inline"]
        large_time, large_wall, large_peak = median_run(inline, large, data, environment, 1)
        _, _, one_line_peak = median_run(inline, one_line, data, environment, 1)

        startup_read, startup_ba = [], []
        for _ in range(arguments.startup_runs):
            startup_read.append(run([ravelin, "--read"], None, data, environment))
            startup_ba.append(run([ravelin, "ba"], None, data, environment))
        read_start = statistics.median(r[0] for r in startup_read)
        ba_start = statistics.median(r[0] for r in startup_ba)
        read_wall = statistics.median(r[1] for r in startup_read)
        ba_wall = statistics.median(r[1] for r in startup_ba)

    print()
    print(f"{'program':<32}{'MB/s':>8}{'CPU s':>8}{'wall s':>8}{'peak MB':>10}")
    for name, rate, cpu, wall, peak in rows:
        print(f"{name:<32}{rate:>8.2f}{cpu:>8.2f}{wall:>8.2f}{peak:>10.1f}")
    print()
    print(f"{'goal':<44}{'measured':>12}{'limit':>10}  result")
    failed = False

    def goal(name, measured, limit, passed):
        nonlocal failed
        if passed is None:
            result = "SKIP"
        else:
            result = verdict(passed)
            failed = failed or not passed
        print(f"{name:<44}{measured:>12}{limit:>10}  {result}")

    if jieba_problem is None:
        ratio = jieba_time / inline_time
        goal("--read --inline vs jieba, speed", f"{ratio:.2f}x", ">= 2x", ratio >= GOAL_RATIO_TO_JIEBA)
    else:
        goal("--read --inline vs jieba, speed", "-", ">= 2x", None)
        print(f"  jieba skipped: {jieba_problem}")
    linearity = large_time / inline_time
    goal(f"time of 10x text / 1x text ({large_time:.2f} s CPU)", f"{linearity:.2f}", "<= 11",
         linearity <= GOAL_LINEARITY)
    goal("peak RSS, --inline on 10x text", f"{large_peak:.1f} MB", "<= 64 MB",
         large_peak <= GOAL_PEAK_MB)
    goal("peak RSS, --inline on 10x text in one line", f"{one_line_peak:.1f} MB", "<= 64 MB",
         one_line_peak <= GOAL_PEAK_MB)
    startup = read_start / ba_start
    goal(f"start-up --read </dev/null vs ba ({read_start * 1000:.1f}/{ba_start * 1000:.1f} ms)",
         f"{startup:.2f}", "<= 1.5", startup <= GOAL_STARTUP_RATIO)
    print(f"  wall: 10x text {large_wall:.2f} s; start-up {read_wall * 1000:.1f} ms against "
          f"{ba_wall * 1000:.1f} ms")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

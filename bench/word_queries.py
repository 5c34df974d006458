#!/usr/bin/env python3
"""Whole-process timings of the word queries beside grep on the same file, in the same run.

    word_queries.py RAVELIN DATA_FOLDER [--runs N]

Each query runs as `ravelin ...` with its output to a pipe, beside `grep -c -F -i WORD` on the
word file, also to a pipe; the runs alternate so that both meet the same machine. Prints the
median wall time of each, their ratio, and the peak resident memory of one run of each,
measured by /usr/bin/time (GNU time) where it is installed: a process forked from this script
would carry the script's own memory in its figure.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import time

QUERIES = [
    (["zhongguo"], "zhong1 guo2"),
    (["中国"], "中国"),
    (["-e", "library"], "library"),
    (["xi'an"], "xi1 an1"),
    (["我喜欢学习中文"], "我喜欢学习中文"),
    # characters from across the CJK block: more lines start with a byte the pass must look at
    (["他说这个问题很难回答"], "他说这个问题很难回答"),
]


def run_once(command, folder, environment):
    """Wall seconds of one run, its output read from a pipe."""
    start = time.perf_counter()
    subprocess.run(command, cwd=folder, env=environment, stdout=subprocess.PIPE,
                   stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, check=False)
    return time.perf_counter() - start


def peak_memory(command, folder, environment):
    """Peak resident kilobytes of one run, as text; "-" without GNU time."""
    timer = shutil.which("time", path="/usr/bin")
    if timer is None:
        return "-"
    result = subprocess.run([timer, "-f", "%M", *command], cwd=folder, env=environment,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                            check=False)
    lines = result.stderr.strip().splitlines()
    return lines[-1] if lines else "-"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("ravelin")
    parser.add_argument("data")
    parser.add_argument("--runs", type=int, default=30)
    arguments = parser.parse_args()
    # The look-ups alone: what keeping their history costs is bench/learning_speed.py's.
    environment = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": "C.UTF-8",
                   "RAVELIN_ENCODING": "utf-8", "RAVELIN_HISTORY": "off"}
    word_file = os.path.abspath(os.path.join(arguments.data, "cedict-words.txt"))
    print(f"{'query':<28}{'ravelin ms':>12}{'grep ms':>10}{'ratio':>8}"
          f"{'ravelin KB':>12}{'grep KB':>10}")
    for query, grep_word in QUERIES:
        ravelin = [os.path.abspath(arguments.ravelin), *query]
        grep = ["grep", "-c", "-F", "-i", "--", grep_word, word_file]
        ours, theirs = [], []
        for _ in range(arguments.runs):
            ours.append(run_once(ravelin, arguments.data, environment))
            theirs.append(run_once(grep, arguments.data, environment))
        our_memory = peak_memory(ravelin, arguments.data, environment)
        their_memory = peak_memory(grep, arguments.data, environment)
        mine, grep_time = statistics.median(ours), statistics.median(theirs)
        print(f"{' '.join(query):<28}{mine * 1000:>12.2f}{grep_time * 1000:>10.2f}"
              f"{mine / grep_time:>8.2f}{our_memory:>12}{their_memory:>10}")


if __name__ == "__main__":
    main()

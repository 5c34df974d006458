#!/usr/bin/env python3
"""What the learning database costs, as whole processes in one run.

    learning_speed.py RAVELIN DATA_FOLDER [--runs N] [--saved N]

In a database of its own in a temporary folder:
- a look-up that records its history against the same look-up with --no-history (the goal: at
  most 1 ms more, median against median);
- with N words saved (10,000 by default, the dictionary's most frequent headwords), `--saved`
  and a review that shows its first card and stops (`q`): each under 10 ms.
Prints each figure with PASS or FAIL; the runs of the two look-ups alternate, so both meet the
same machine.
"""
import argparse
import os
import statistics
import subprocess
import tempfile
import time

LOOK_UPS = [["zhongguo"], ["好"], ["-e", "library"]]


def run_once(command, folder, environment, given=b""):
    """Wall seconds of one run, its output read from a pipe."""
    start = time.perf_counter()
    subprocess.run(command, cwd=folder, env=environment, input=given, stdout=subprocess.PIPE,
                   stderr=subprocess.DEVNULL, check=False)
    return time.perf_counter() - start


def frequent_headwords(data, count):
    """The first `count` distinct simplified headwords of the word file, most frequent first."""
    words = []
    seen = set()
    with open(os.path.join(data, "cedict-words.txt"), encoding="utf-8") as lines:
        for line in lines:
            if line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) < 5 or fields[0] in seen:
                continue
            seen.add(fields[0])
            words.append((int(fields[3]) if fields[3].isdigit() else 0, fields[0]))
    words.sort(key=lambda word: -word[0])
    return [word for _, word in words[:count]]


def verdict(passed):
    return "PASS" if passed else "FAIL"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("ravelin")
    parser.add_argument("data")
    parser.add_argument("--runs", type=int, default=30)
    parser.add_argument("--saved", type=int, default=10000)
    arguments = parser.parse_args()
    ravelin = os.path.abspath(arguments.ravelin)
    data = os.path.abspath(arguments.data)
    with tempfile.TemporaryDirectory(prefix="ravelin-learning-bench-") as folder:
        environment = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": "C.UTF-8",
                       "RAVELIN_ENCODING": "utf-8", "TZ": "UTC",
                       "RAVELIN_DB": os.path.join(folder, "bench.sqlite3")}
        print(f"{'look-up':<20}{'history ms':>12}{'none ms':>10}{'added ms':>10}  goal <= 1 ms")
        for query in LOOK_UPS:
            recorded, plain = [], []
            for _ in range(arguments.runs):
                recorded.append(run_once([ravelin, *query], data, environment))
                plain.append(run_once([ravelin, "--no-history", *query], data, environment))
            added = (statistics.median(recorded) - statistics.median(plain)) * 1000
            print(f"{' '.join(query):<20}{statistics.median(recorded) * 1000:>12.2f}"
                  f"{statistics.median(plain) * 1000:>10.2f}{added:>10.2f}  {verdict(added <= 1)}")

        words = frequent_headwords(data, arguments.saved)
        word_list = os.path.join(folder, "words.txt")
        with open(word_list, "w", encoding="utf-8") as listing:
            listing.write("\n".join(words) + "\n")
        subprocess.run([ravelin, "--save-file", word_list], cwd=data, env=environment,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        saved = subprocess.run([ravelin, "--saved"], cwd=data, env=environment,
                               stdout=subprocess.PIPE, check=False).stdout.count(b"\n")
        print(f"\nwith {saved} words saved{'':<8}{'median ms':>10}  goal < 10 ms")
        for name, command, given in [("--saved", ["--saved"], b""),
                                     ("--review, first card", ["--review"], b"q")]:
            times = [run_once([ravelin, *command], data, environment, given)
                     for _ in range(arguments.runs)]
            median = statistics.median(times) * 1000
            print(f"{name:<32}{median:>10.2f}  {verdict(median < 10)}")


if __name__ == "__main__":
    main()

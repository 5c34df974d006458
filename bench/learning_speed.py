#!/usr/bin/env python3
"""What the learning database costs, as whole processes in one run.

    learning_speed.py RAVELIN DATA_FOLDER [--runs N] [--saved N] [--earlier N]

In a database of its own in a temporary folder:
- a look-up that records its history against the same look-up with --no-history (the goal: at
  most 1 ms more, median against median), after --earlier look-ups (300) have been recorded, as
  in a database in use. A look-up appends to the log beside the database, and about one in two
  hundred moves the log into the database; the mean, which counts those, is shown beside;
- with N words saved (10,000 by default, the dictionary's most frequent headwords), `--saved`
  and a review that shows its first card and stops (`q`): each under 10 ms; beside them, in the
  same rounds, a run that does nothing (`--version`), the cost of a process on this machine;
- the same with every word due: the longest queue a review reads, and a listing that shows a
  date for every word.
Prints the medians of CPU time (user + system) and wall time of whole processes, and PASS or
FAIL on CPU time, which load from other processes changes less; the runs of the two look-ups
alternate, so both meet the same machine.
"""
import argparse
import os
import resource
import sqlite3
import statistics
import subprocess
import tempfile
import time

LOOK_UPS = [["zhongguo"], ["好"], ["-e", "library"]]


def run_once(command, folder, environment, given=b""):
    """Wall and CPU (user + system) seconds of one run, its output read from a pipe."""
    start = time.perf_counter()
    process = subprocess.Popen(command, cwd=folder, env=environment, stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    process.communicate(given)
    wall = time.perf_counter() - start
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = usage.ru_utime + usage.ru_stime - run_once.children_cpu
    run_once.children_cpu += cpu
    return wall, cpu


run_once.children_cpu = 0.0


def medians_ms(runs):
    """Median wall and median CPU milliseconds of (wall, cpu) pairs."""
    return (statistics.median(wall for wall, _ in runs) * 1000,
            statistics.median(cpu for _, cpu in runs) * 1000)


def mean_cpu_ms(runs):
    return statistics.mean(cpu for _, cpu in runs) * 1000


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
    parser.add_argument("--earlier", type=int, default=300,
                        help="look-ups recorded before the history is timed")
    arguments = parser.parse_args()
    ravelin = os.path.abspath(arguments.ravelin)
    data = os.path.abspath(arguments.data)
    with tempfile.TemporaryDirectory(prefix="ravelin-learning-bench-") as folder:
        environment = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": "C.UTF-8",
                       "RAVELIN_ENCODING": "utf-8", "TZ": "UTC",
                       "RAVELIN_DB": os.path.join(folder, "bench.sqlite3")}
        print(f"{'look-up':<16}{'history':>18}{'--no-history':>18}{'added':>18}{'mean added':>12}"
              "  goal <= 1 ms")
        print(f"{'':<16}" + f"{'CPU ms':>9}{'wall ms':>9}" * 3 + f"{'CPU ms':>12}")
        # A database in use, not a new one: the history of earlier look-ups, recorded as
        # the program records it.
        for _ in range(arguments.earlier):
            run_once([ravelin, LOOK_UPS[0][0]], data, environment)
        for query in LOOK_UPS:
            recorded, plain = [], []
            for _ in range(arguments.runs):
                recorded.append(run_once([ravelin, *query], data, environment))
                plain.append(run_once([ravelin, "--no-history", *query], data, environment))
            (recorded_wall, recorded_cpu), (plain_wall, plain_cpu) = (medians_ms(recorded),
                                                                      medians_ms(plain))
            added_cpu, added_wall = recorded_cpu - plain_cpu, recorded_wall - plain_wall
            mean_added = mean_cpu_ms(recorded) - mean_cpu_ms(plain)
            print(f"{' '.join(query):<16}{recorded_cpu:>9.2f}{recorded_wall:>9.2f}"
                  f"{plain_cpu:>9.2f}{plain_wall:>9.2f}{added_cpu:>9.2f}{added_wall:>9.2f}"
                  f"{mean_added:>12.2f}  {verdict(added_cpu <= 1)}")

        words = frequent_headwords(data, arguments.saved)
        word_list = os.path.join(folder, "words.txt")
        with open(word_list, "w", encoding="utf-8") as listing:
            listing.write("\n".join(words) + "\n")
        subprocess.run([ravelin, "--save-file", word_list], cwd=data, env=environment,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        saved = subprocess.run([ravelin, "--saved"], cwd=data, env=environment,
                               stdout=subprocess.PIPE, check=False).stdout.count(b"\n")
        # The same words, every one due for review since yesterday: the longest queue.
        due_environment = dict(environment, RAVELIN_DB=os.path.join(folder, "due.sqlite3"))
        # Copied through SQLite, which takes what its write-ahead log holds too.
        source = sqlite3.connect(environment["RAVELIN_DB"])
        database = sqlite3.connect(due_environment["RAVELIN_DB"])
        source.backup(database)
        source.close()
        yesterday = int(time.time()) - 24 * 60 * 60
        database.execute("UPDATE words SET due = ?1, stability = 3.0, difficulty = 5.0, "
                         "last_review = ?1 - 3 * 86400, reviews = 1", (yesterday,))
        database.commit()
        database.close()

        print(f"\nwith {saved} words saved{'':<10}{'CPU ms':>9}{'wall ms':>9}  goal < 10 ms")
        # Round by round, so that each meets the machine as the others do; a run that does
        # nothing (--version) shows what a process costs here at all.
        measured = [("--saved (new)", ["--saved"], b"", environment),
                    ("--saved (all due)", ["--saved"], b"", due_environment),
                    ("--review, first card (new)", ["--review"], b"q", environment),
                    ("--review, first card (all due)", ["--review"], b"q", due_environment),
                    ("(a run that does nothing)", ["--version"], b"", environment)]
        runs = [[] for _ in measured]
        for _ in range(arguments.runs):
            for index, (_, command, given, place) in enumerate(measured):
                runs[index].append(run_once([ravelin, *command], data, place, given))
        for (name, command, _, _), timed in zip(measured, runs):
            wall, cpu = medians_ms(timed)
            mark = "" if command == ["--version"] else f"  {verdict(cpu < 10)}"
            print(f"{name:<34}{cpu:>9.2f}{wall:>9.2f}{mark}")
        print("\nMedians of whole processes; the verdict is on CPU time (user + system), which a "
              "busy machine\nchanges less than wall time.")

if __name__ == "__main__":
    main()

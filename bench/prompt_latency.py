#!/usr/bin/env python3
"""How soon the prompt answers: the time from Enter to the next prompt, through a pty.

    prompt_latency.py RAVELIN DATA_FOLDER [--queries N]

Starts `ravelin --prompt` once in a pseudo-terminal (a large window, --no-pager, no colour, no
history written) in the data folder, and for each kind of query types N lines, each typed first
and seen echoed, then Enter: the clock runs from Enter until the whole answer and the next
prompt have arrived. Prints the median, the 90th percentile and the slowest of each kind, and
whether the median is within the goal of 10 ms. The first line of a kind that opens a table
(the word index, the reading model) pays for it: that is the median's business, not the goal's.
"""
import argparse
import fcntl
import os
import pty
import select
import statistics
import struct
import sys
import termios
import time

GOAL_MS = 10.0
PROMPT = b"ravelin> "

# Each kind with lines that cycle; different words, so no answer is the last one again.
KINDS = [
    ("syllable", ["ba", "hao3", "lv4", "zhong", "ma"]),
    ("character", ["好", "中", "学", "行", "乐"]),
    ("pinyin word", ["zhongguo", "xuexi", "xi'an", "pengyou", "dianhua"]),
    ("Chinese word", ["中国", "学习", "朋友", "电话", "图书馆"]),
    ("sentence", ["我喜欢学习中文", "他说这个问题很难回答", "今天天气很好"]),
    ("-d", ["-d 好", "-d 中国", "-d xuexi"]),
    ("-i", ["-i 好", "-i 学", "-i 乐"]),
    ("-e", ["-e library", "-e to eat", "-e fast", "-e China"]),
    ("--read", ["--read 我喜欢学习中文。他说这个问题很难回答。"]),
]


class Session:
    def __init__(self, program, folder):
        environment = dict(os.environ, NO_COLOR="1", RAVELIN_HISTORY="off",
                           LC_ALL="C.UTF-8", RAVELIN_ENCODING="utf-8")
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(folder)
            os.execve(program, [program, "--prompt", "--no-pager"], environment)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 500, 300, 0, 0))
        self.seen = b""
        self.wait_for(PROMPT)

    def wait_for(self, text, timeout=10.0):
        deadline = time.perf_counter() + timeout
        while text not in self.seen:
            left = deadline - time.perf_counter()
            if left <= 0:
                raise SystemExit(f"no {text!r} from the prompt; it wrote {self.seen[-300:]!r}")
            ready, _, _ = select.select([self.fd], [], [], left)
            if ready:
                self.seen += os.read(self.fd, 1 << 16)
        self.seen = self.seen[self.seen.index(text) + len(text):]

    def ask(self, line):
        """Milliseconds from Enter to the next prompt."""
        typed = line.encode()
        os.write(self.fd, typed)
        self.wait_for(typed)
        start = time.perf_counter()
        os.write(self.fd, b"\r")
        self.wait_for(PROMPT)
        return (time.perf_counter() - start) * 1000

    def close(self):
        os.write(self.fd, b":quit\r")
        os.waitpid(self.pid, 0)
        os.close(self.fd)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("folder")
    parser.add_argument("--queries", type=int, default=100)
    arguments = parser.parse_args()
    session = Session(os.path.abspath(arguments.program), arguments.folder)
    print(f"The prompt, Enter to the next prompt through a pty, {arguments.queries} queries a kind"
          f" (goal: median within {GOAL_MS:g} ms)")
    print(f"{'kind':<14}{'median ms':>10}{'p90 ms':>9}{'slowest':>9}  goal")
    missed = 0
    for kind, lines in KINDS:
        times = sorted(session.ask(lines[i % len(lines)]) for i in range(arguments.queries))
        median = statistics.median(times)
        p90 = times[min(len(times) - 1, int(len(times) * 0.9))]
        met = median <= GOAL_MS
        missed += not met
        print(f"{kind:<14}{median:>10.2f}{p90:>9.2f}{times[-1]:>9.2f}  {'met' if met else 'MISSED'}")
    session.close()
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())

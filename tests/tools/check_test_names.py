#!/usr/bin/env python3
"""Checks the names of the tests that CTest knows in a build folder: each at most 120
characters, none with a printed parameter (`GetParam`), none twice, and each spelled with
letters, digits and `_ . / -` only, so that the name a failure prints selects that test again
with `ctest -R NAME`.

    check_test_names.py CTEST BUILD_DIR

Prints one line per faulty name and exits 1 if there is any. Standard library only.
"""

import re
import subprocess
import sys

LONGEST = 120
SPELLING = re.compile(r"[A-Za-z0-9_./-]+")


def faults(names):
    """What is wrong with `names`, one message per fault."""
    found = []
    seen = set()
    for name in names:
        if len(name) > LONGEST:
            found.append(f"{len(name)} characters (at most {LONGEST}): {name}")
        if "GetParam" in name:
            found.append(f"a printed parameter: {name}")
        if not SPELLING.fullmatch(name):
            found.append(f"a character other than letters, digits and _ . / -: {name!r}")
        if name in seen:
            found.append(f"twice: {name}")
        seen.add(name)
    return found


def test_names(ctest, build_dir):
    # A name may hold any byte, and a byte that is not UTF-8 is a fault to report, not a crash.
    listing = subprocess.run([ctest, "-N"], cwd=build_dir, capture_output=True, check=True).stdout
    listing = listing.decode("utf-8", errors="backslashreplace")
    return re.findall(r"^ *Test +#\d+: (.*)$", listing, re.MULTILINE)


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    # The check itself first: a checker that passed everything would hide every fault below.
    bad = ["a" * (LONGEST + 1), "Cases/Formula.Evaluates/0  # GetParam() = 1+2", "Suite.Test/a+b",
           "Suite.Test<int>", "twice", "twice"]
    if len(faults(bad)) != 6 or faults(["Cases/Formula.Evaluates/0", "a" * LONGEST, "install"]):
        print("the name check does not tell good names from bad ones", file=sys.stderr)
        return 1

    names = test_names(argv[1], argv[2])
    if not names:
        print(f"no tests listed in {argv[2]}", file=sys.stderr)
        return 1
    found = faults(names)
    for fault in found:
        print(fault)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

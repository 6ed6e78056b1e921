#!/usr/bin/env python3
"""Runs zor on every program a generator writes and compares its verdict
(accept: exit 0 or 1; reject: exit 2) with the verdicts stored beside the
generator, which an independent compiler gave when the generator was
written.

    agree.py ZOR GENERATOR VERDICTS EXCEPTIONS

A crash (exit 3 or a signal) always fails.  A disagreement fails unless the
case is listed in EXCEPTIONS with the rule that explains it; a listed case
that agrees fails too, so that the list stays true.
"""

import os
import subprocess
import sys
import tempfile


def read_table(path):
    table = {}
    with open(path) as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            name, rest = line.split(" ", 1)
            table[name] = rest
    return table


def main():
    zor, generator, verdicts_path, exceptions_path = sys.argv[1:5]
    zor = os.path.abspath(zor)
    verdicts = read_table(verdicts_path)
    exceptions = read_table(exceptions_path)
    failures = []
    with tempfile.TemporaryDirectory() as d:
        subprocess.run([sys.executable, generator, d], check=True, stdout=subprocess.DEVNULL)
        for name in sorted(verdicts):
            path = os.path.join(d, name)
            if not os.path.exists(path):
                failures.append(f"{name}: not written by the generator")
                continue
            run = subprocess.run([zor, name], cwd=d, capture_output=True, timeout=20)
            if run.returncode not in (0, 1, 2):
                failures.append(f"{name}: exit {run.returncode}: {run.stderr.decode(errors='replace')[-300:]}")
                continue
            got = "accept" if run.returncode <= 1 else "reject"
            want = verdicts[name]
            if name in exceptions:
                if got == want:
                    failures.append(f"{name}: agrees now; remove it from the exceptions")
            elif got != want:
                failures.append(f"{name}: zor {got}s, the stored verdict is {want}: "
                                f"{run.stderr.decode(errors='replace')[-300:]}")
    for f in failures:
        print(f)
    print(f"{len(verdicts)} cases, {len(exceptions)} listed exceptions, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

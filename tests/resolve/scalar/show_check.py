#!/usr/bin/env python3
"""Checks what the scalarizer and the FORALL/WHERE expansion make of small
programs, through the tree display (-v).

    show_check.py ZOR CASES [NAME...]

CASES is a table of blocks, each opened by '[name]':

    want: TEXT        must appear in the display, after the previous want
    want-re: REGEX    the same as a regular expression (may span lines); {N}
                      stands for the text of group N of the earlier
                      want-re matches of the case, counted in order
    absent: TEXT      must not appear anywhere in the display
    file-absent: F T  file F must be written and must not contain T
    args: OPTIONS     extra options (after -v)
    source:           the rest of the block is the Fortran source (lines
                      starting with '#' left out); a line '@repeat N TEXT'
                      stands for N lines TEXT

Every case must be accepted cleanly (exit 0, 'Warnings: 0  Errors: 0', no
internal error)."""

import os
import re
import subprocess
import sys
import tempfile


def parse(path):
    cases, cur, in_source = [], None, False
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            m = re.match(r"^\[(.+)\]$", line)
            if m:
                cur = {"name": m.group(1), "checks": [], "args": [], "source": []}
                cases.append(cur)
                in_source = False
                continue
            if cur is None:
                continue
            if in_source:
                if line.startswith("#"):
                    continue
                r = re.match(r"^@repeat (\d+) (.*)$", line)
                if r:
                    cur["source"] += [r.group(2)] * int(r.group(1))
                else:
                    cur["source"].append(line)
                continue
            if not line.strip() or line.startswith("#"):
                continue
            key, _, value = line.partition(":")
            value = value.strip()
            if key == "source":
                in_source = True
            elif key == "args":
                cur["args"] += value.split()
            elif key in ("want", "want-re", "absent", "file-absent"):
                cur["checks"].append((key, value))
            else:
                raise SystemExit(f"{path}: unknown key {key!r}")
    return cases


def check(zor, case):
    problems = []
    with tempfile.TemporaryDirectory() as work:
        src = os.path.join(work, "case.f90")
        with open(src, "w", encoding="utf-8") as f:
            f.write("\n".join(case["source"]) + "\n")
        p = subprocess.run([zor, "-v"] + case["args"] + ["case.f90"], cwd=work,
                           capture_output=True, timeout=120)
        out = p.stdout.decode("latin-1")
        err = p.stderr.decode("latin-1")
        if p.returncode != 0 or "Warnings: 0  Errors: 0" not in out or "Internal" in err:
            problems.append(f"not accepted cleanly (exit {p.returncode}):\n{err}")
        pos = 0
        captured = []
        for key, value in case["checks"]:
            if key == "want":
                i = out.find(value, pos)
                if i < 0:
                    where = "after the previous want" if out.find(value) >= 0 else "anywhere"
                    problems.append(f"missing {where}: {value}")
                else:
                    pos = i + len(value)
            elif key == "want-re":
                try:
                    pattern = re.sub(r"\{(\d+)\}",
                                     lambda g: re.escape(captured[int(g.group(1)) - 1]), value)
                except IndexError:
                    problems.append(f"no such earlier group: {value}")
                    continue
                m = re.compile(pattern, re.M).search(out, pos)
                if m is None:
                    problems.append(f"no match: {value}")
                else:
                    pos = m.end()
                    captured += [g or "" for g in m.groups()]
            elif key == "absent":
                if value in out:
                    problems.append(f"present: {value}")
            elif key == "file-absent":
                name, _, text = value.partition(" ")
                path = os.path.join(work, name)
                if not os.path.exists(path):
                    problems.append(f"file not written: {name}")
                elif text in open(path, encoding="latin-1").read():
                    problems.append(f"{name} contains {text}")
        if problems:
            code = "\n".join(l for l in out.splitlines()
                             if not l.lstrip().startswith(("symbol(", "symtree(")) and l.strip())
            problems.append("--- display (symbols left out):\n" + code)
    return problems


def main(argv):
    zor, table = os.path.abspath(argv[1]), argv[2]
    only = set(argv[3:])
    failed = 0
    for case in parse(table):
        if only and case["name"] not in only:
            continue
        problems = check(zor, case)
        if problems:
            failed += 1
            print(f"FAIL [{case['name']}]")
            for p in problems:
                print("  " + p.replace("\n", "\n  "))
    print(f"{failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

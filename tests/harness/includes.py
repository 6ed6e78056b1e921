#!/usr/bin/env python3
"""Checks the include rule of the source tree: reads the table of the
README's layout section (which subsystems each subsystem may include) and
every #include "..." line under src/, and fails on each include the rule
does not allow.  Interface headers are held to the tighter layering the
README states above the table.

    includes.py README.md SRC_DIR
"""

import os
import re
import sys

INCLUDE_RE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
ROW_RE = re.compile(r'^\| `(\w+)` \| ((?:`\w+` ?)+)\|', re.MULTILINE)

# What each interface header may include besides its own subsystem's files.
HEADERS = {
    "base.h": set(),
    "driver/driver.h": {"base"},
    "source/source.h": {"base", "driver"},
    "tree/tree.h": {"base", "driver"},
}
HEADER_DEFAULT = {"base", "driver", "source", "tree"}


def read_rule(readme):
    with open(readme, encoding="utf-8") as f:
        text = f.read()
    layout = text.split("\n## Layout", 1)[1].split("\n## ", 1)[0]
    rule = {}
    for name, allowed in ROW_RE.findall(layout):
        rule[name] = set(re.findall(r"`(\w+)`", allowed))
    return rule


def subsystem_of(included):
    """The subsystem an include names ("base" for base.h), or none."""
    if included == "base.h":
        return "base"
    if "/" in included:
        return included.split("/", 1)[0]
    return None


def check(rule, src):
    problems = []
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".cc", ".h", ".def")):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            own = rel.split("/", 1)[0] if "/" in rel else "base"
            if own != "base" and own not in rule:
                problems.append(f"{rel}: subsystem '{own}' is not in the table")
                continue
            if rel in HEADERS:
                allowed = HEADERS[rel]
            elif name.endswith(".h") and rel == f"{own}/{own}.h":
                allowed = HEADER_DEFAULT
            elif own == "base":
                allowed = set()
            else:
                allowed = rule[own]
            with open(path, encoding="latin-1") as f:
                text = f.read()
            for m in INCLUDE_RE.finditer(text):
                sub = subsystem_of(m.group(1))
                line = text.count("\n", 0, m.start()) + 1
                if sub is None:
                    problems.append(f"{rel}:{line}: include \"{m.group(1)}\" names no subsystem")
                elif sub != own and sub not in allowed:
                    problems.append(f"{rel}:{line}: {own} may not include \"{m.group(1)}\"")
    return problems


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    rule = read_rule(argv[1])
    if len(rule) < 8:
        print(f"the README's layout table names {len(rule)} subsystems, expected 8",
              file=sys.stderr)
        return 1
    problems = check(rule, argv[2])
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

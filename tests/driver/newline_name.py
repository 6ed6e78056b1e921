#!/usr/bin/env python3
"""A source whose name holds a line feed (made here: no such file can be
kept in the tree) still gives exactly one line per message in the one-line
and the JSON form of the messages; the JSON objects give the name as it is.

Usage: newline_name.py ZOR
"""

import json
import os
import subprocess
import sys
import tempfile

SOURCE = "program p\n  0 continue\n  i = 1 +* 2\nend program\n"

CASES = [
    # (file name, option, expected standard error)
    ("a\nb.f90", "-fdiagnostics-plain-output",
     "a\\x0Ab.f90:2:3: Warning: Zero is not a valid statement label at (1) [106]\n"
     "a\\x0Ab.f90:3:10: Error: Syntax error in expression at (1)\n"),
    # No known extension: the name is also in the text of a message.
    ("a\nb", "-fdiagnostics-plain-output",
     "Warning (116): Reading file a\\x0Ab as free form\n"
     "a\\x0Ab:2:3: Warning: Zero is not a valid statement label at (1) [106]\n"
     "a\\x0Ab:3:10: Error: Syntax error in expression at (1)\n"),
    ("a\nb.f90", "-fdiagnostics-format=json",
     '{"kind": "warning", "message": "Zero is not a valid statement label at (1)", '
     '"warning": 106, "locations": [{"file": "a\\nb.f90", "line": 2, "column": 3}], '
     '"include": []}\n'
     '{"kind": "error", "message": "Syntax error in expression at (1)", '
     '"warning": null, "locations": [{"file": "a\\nb.f90", "line": 3, "column": 10}], '
     '"include": []}\n'),
    ("a\nb", "-fdiagnostics-format=json",
     '{"kind": "warning", "message": "Reading file a\\nb as free form", '
     '"warning": 116, "locations": [], "include": []}\n'
     '{"kind": "warning", "message": "Zero is not a valid statement label at (1)", '
     '"warning": 106, "locations": [{"file": "a\\nb", "line": 2, "column": 3}], '
     '"include": []}\n'
     '{"kind": "error", "message": "Syntax error in expression at (1)", '
     '"warning": null, "locations": [{"file": "a\\nb", "line": 3, "column": 10}], '
     '"include": []}\n'),
]


def main(zor):
    failures = 0
    for name, option, want in CASES:
        with tempfile.TemporaryDirectory() as work:
            with open(os.path.join(work, name), "w") as f:
                f.write(SOURCE)
            p = subprocess.run([zor, option, name], cwd=work, capture_output=True,
                               timeout=60, env={"PATH": os.environ.get("PATH", "")})
        err = p.stderr.decode("utf-8")
        problems = []
        if err != want:
            problems.append(f"standard error\n--- expected\n{want}--- got\n{err}")
        messages = want.count("\n")
        if p.stdout != b"Warnings: %d  Errors: 1\n" % (messages - 1):
            problems.append(f"standard output {p.stdout!r}")
        if p.returncode != 2:
            problems.append(f"exit status {p.returncode}")
        if option.endswith("json"):
            for line in err.splitlines():
                obj = json.loads(line)
                for loc in obj["locations"]:
                    if loc["file"] != name:
                        problems.append(f"file {loc['file']!r}, not {name!r}")
        if problems:
            failures += 1
            print(f"FAIL: {name!r} {option}:\n" + "\n".join(problems))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(os.path.abspath(sys.argv[1])))

#!/usr/bin/env python3
"""End-to-end checker: runs the real zor binary on one case and compares
exit status, standard output, standard error and written files with the
expectations written beside the source.

Case files (.f90, .f, ...) carry their expectations in comments:

    x = 1 ! expected-error {{Unclassifiable statement at (1)}}
    ! expected-warning 103 {{Ignoring bad statement label at (1)}}  @-1 style:
    ! expected-error@-1 {{...}}     the message is reported on the line above
    ! expected-error@+2 {{...}}     two lines below
    ! expected-error@none {{...}}   a message without a source position
    ! expected-error@inc.h:2 {{...}} a position in another file
    ! expected-fatal {{Too many errors, aborting.}}
    ! expected-internal {{...}}

and directives, one per comment line:

    ! zor-args: -ffixed-form -Wno=115     options placed before the file name
    ! zor-source: other.f90               run on this file (copied) instead
    ! zor-files: inc.h sub/inc2.h         extra files copied beside the case
    ! zor-env: ZOR_DUMP=                  environment for the run
    ! zor-exit: 3                         exit status (otherwise implied)
    ! zor-count: 1 0                      warnings and errors of the count line
    ! zor-no-count                        no count line expected
    ! zor-no-file: t.zor                  the run must not create this file
    ! zor-filter: ^ZOR module created .*$ text removed (multi-line regular
                                          expression) from both the expected
                                          and the written files before they
                                          are compared; may repeat

Beside the case, CASE.stdout (if present) is the whole expected standard
output, and every file under CASE.expect/ must be written by the run with
exactly that content.  Dump files (.zor) are compared in a canonical form:
the order in which a unit's symbol lines come out follows the shape of the
symbol tree, which shifts whenever any earlier tree insertion of the run is
added or removed (the tree priorities are one run-wide sequence), so each
run of consecutive sym_* lines is sorted, and the object tokens (":B" ...)
are then renumbered in order of first appearance.  The same object must
still carry the same token everywhere.

With --form plain or --form json the case is run again with
-fdiagnostics-plain-output or -fdiagnostics-format=json: the same
expectations must hold, read from the one-line or JSON messages, every line
of the error stream must be one whole message of that form, and the count
line must count exactly the errors and warnings written.

Command-line cases are one table (--table FILE --case NAME); each case is a
block of 'key: value' lines opened by '[name]':

    [missing-dir]
    args: -I
    exit: 3
    stdout: zor: Directory required after -I
    stderr: (text, may repeat for several lines)
    files: a.f90 (copied from the table's directory before the run)
    timeout: 10                    seconds the run may take (a hang fails)
    setup: copy a.f90 m.mod        prepares the directory before the run, one
    setup: fifo m.mod              step a line: copy (from the table's
    setup: link m.mod /dev/zero    directory), fifo, link (symbolic), mkdir
    setup: mkdir m.mod
    memory: 300                    megabytes of address space the run may
                                   use; the case is skipped (status 77) for
                                   a build with the address sanitizer, whose
                                   shadow memory defeats such a limit
    after: entries a.f90 m.mod     the directory holds exactly these entries
    after: same m.mod a.f90        m.mod has the content of the table's a.f90
    after: fifo m.mod              m.mod is a FIFO (dir, link TARGET, file
    after: begins m.mod TEXT       likewise); m.mod's first line begins so
"""

import json
import os
import re
import shlex
import shutil
import stat
import subprocess
import sys
import tempfile

EXPECT_RE = re.compile(
    r"expected-(error|warning|fatal|internal)(@[^\s{]+)?\s*(\d+)?\s*\{\{(.*?)\}\}")
DIRECTIVE_RE = re.compile(
    r"zor-(args|source|files|env|exit|count|no-count|no-file|filter)\b:?\s*(.*)$")
LABEL_RE = re.compile(r"^(Error|Warning \((\d+)\)|Fatal Error|Internal error): ?(.*)$")
INFILE_RE = re.compile(r"^In file (.*):(\d+)$")
TIMEOUT = 60
FORM_OPTIONS = {"plain": "-fdiagnostics-plain-output",
                "json": "-fdiagnostics-format=json"}
PLAIN_RE = re.compile(r"^(.*):(\d+):(\d+): (Error|Warning|Fatal Error|Internal error): "
                      r"(.*?)( \[\(2\) at .*:\d+:\d+\])?( \[(\d+)\])?$")
JSON_KINDS = {"error": "error", "warning": "warning", "fatal error": "fatal",
              "internal error": "internal"}
JSON_KEYS = ["kind", "message", "warning", "locations", "include"]
COUNT_RE = re.compile(r"^Warnings: (\d+)  Errors: (\d+)$", re.MULTILINE)


class Failure(Exception):
    pass


def parse_stderr(text):
    """Splits zor's error stream into (kind, number, text, file, line)."""
    messages = []
    where = None
    for line in text.split("\n"):
        m = INFILE_RE.match(line)
        if m and where is None:
            where = (m.group(1), int(m.group(2)))
            continue
        if line == "<During initialization>":
            where = None
            continue
        m = LABEL_RE.match(line)
        if m:
            label = m.group(1)
            if label.startswith("Warning"):
                kind, num = "warning", int(m.group(2))
            else:
                kind = {"Error": "error", "Fatal Error": "fatal",
                        "Internal error": "internal"}[label]
                num = None
            messages.append((kind, num, m.group(3), where))
            where = None
    return messages


def parse_plain(text):
    """The messages of the one-line form; every line must be one."""
    messages = []
    for line in text.split("\n")[:-1]:
        m = LABEL_RE.match(line)
        if m:
            label = m.group(1)
            num = int(m.group(2)) if m.group(2) else None
            kind = "warning" if num is not None else {
                "Error": "error", "Fatal Error": "fatal",
                "Internal error": "internal"}[label]
            messages.append((kind, num, m.group(3), None))
            continue
        m = PLAIN_RE.match(line)
        if not m:
            raise Failure(f"not a one-line message: {line!r}")
        file_, lineno, _, label, body, _, _, num = m.groups()
        kind = {"Error": "error", "Warning": "warning", "Fatal Error": "fatal",
                "Internal error": "internal"}[label]
        if (kind == "warning") != (num is not None):
            raise Failure(f"warning number misplaced: {line!r}")
        messages.append((kind, int(num) if num else None, body,
                         (file_, int(lineno))))
    if text and not text.endswith("\n"):
        raise Failure("the error stream does not end with a whole line")
    return messages


def parse_json(text):
    """The messages of the JSON form; every line must be one object."""
    try:
        text = text.encode("latin-1").decode("utf-8")
    except UnicodeDecodeError as e:
        raise Failure(f"the error stream is not UTF-8: {e}")
    messages = []
    for line in text.split("\n")[:-1]:
        try:
            obj = json.loads(line)
        except ValueError as e:
            raise Failure(f"not a JSON line: {line!r}: {e}")
        if list(obj) != JSON_KEYS or obj["kind"] not in JSON_KINDS:
            raise Failure(f"not a message object: {line!r}")
        kind = JSON_KINDS[obj["kind"]]
        if (kind == "warning") != isinstance(obj["warning"], int):
            raise Failure(f"warning number misplaced: {line!r}")
        locations = obj["locations"]
        where = None
        if locations:
            where = (locations[0]["file"], locations[0]["line"])
        messages.append((kind, obj["warning"], obj["message"], where))
    if text and not text.endswith("\n"):
        raise Failure("the error stream does not end with a whole line")
    return messages


def parse_case(path):
    name = os.path.basename(path)
    expected = []
    directives = {"args": [], "files": [], "env": {}, "source": None,
                  "exit": None, "count": None, "no-count": False,
                  "no-file": [], "filter": []}
    with open(path, encoding="latin-1") as f:
        lines = f.read().split("\n")
    for number, line in enumerate(lines, start=1):
        for m in EXPECT_RE.finditer(line):
            kind, at, num, text = m.groups()
            where = (name, number)
            if at:
                at = at[1:]
                if at == "none":
                    where = None
                elif re.fullmatch(r"[+-]\d+", at):
                    where = (name, number + int(at))
                elif ":" in at:
                    f_, l_ = at.rsplit(":", 1)
                    where = (f_, int(l_))
                else:
                    raise Failure(f"{name}:{number}: bad position '@{at}'")
            expected.append((kind, int(num) if num else None, text, where))
        m = DIRECTIVE_RE.search(line)
        if m and "expected-" not in line:
            key, value = m.group(1), m.group(2).strip()
            if key == "args":
                directives["args"] += shlex.split(value)
            elif key == "files":
                directives["files"] += value.split()
            elif key == "env":
                k, _, v = value.partition("=")
                directives["env"][k] = v
            elif key == "source":
                directives["source"] = value
            elif key == "exit":
                directives["exit"] = int(value)
            elif key == "count":
                w, e = value.split()
                directives["count"] = (int(w), int(e))
            elif key == "no-count":
                directives["no-count"] = True
            elif key == "no-file":
                directives["no-file"] += value.split()
            elif key == "filter":
                directives["filter"].append(re.compile(value.encode("latin-1"),
                                                       re.MULTILINE))
    return expected, directives


def run_zor(zor, args, workdir, env_extra, stdin=subprocess.DEVNULL, timeout=TIMEOUT,
            memory_mb=None):
    env = {k: v for k, v in os.environ.items() if not k.startswith("ZOR_")}
    env.update(env_extra)
    limit = None
    if memory_mb is not None:
        def limit():
            import resource
            size = memory_mb * 1024 * 1024
            resource.setrlimit(resource.RLIMIT_AS, (size, size))
    try:
        p = subprocess.run([zor] + args, cwd=workdir, env=env, stdin=stdin,
                           capture_output=True, timeout=timeout, preexec_fn=limit)
    except subprocess.TimeoutExpired:
        raise Failure(f"zor did not finish within {timeout} s")
    return (p.returncode, p.stdout.decode("latin-1"), p.stderr.decode("latin-1"))


def compare_messages(expected, got):
    problems = []
    remaining = list(got)
    for e in expected:
        if e in remaining:
            remaining.remove(e)
        else:
            problems.append(f"missing: {fmt(e)}")
    for g in remaining:
        problems.append(f"unexpected: {fmt(g)}")
    return problems


def fmt(msg):
    kind, num, text, where = msg
    loc = f"{where[0]}:{where[1]}" if where else "no position"
    n = f" {num}" if num is not None else ""
    return f"{kind}{n} at {loc}: {text}"


TOKEN_RE = re.compile(r'":[A-P]+"')


def canonical_dump(text):
    """A dump with each run of symbol lines sorted and tokens renumbered."""
    lines = text.split("\n")
    out, run = [], []
    for line in lines + [None]:
        if line is not None and line.startswith("sym_"):
            run.append(line)
            continue
        out += sorted(run, key=lambda l: TOKEN_RE.sub("", l))
        run = []
        if line is not None:
            out.append(line)
    tokens = {}

    def renumber(m):
        return tokens.setdefault(m.group(0), f'"#{len(tokens) + 1}"')
    return TOKEN_RE.sub(renumber, "\n".join(out))


def compare_files(expect_dir, workdir, filters=()):
    problems = []
    for root, _, files in os.walk(expect_dir):
        for f in files:
            want_path = os.path.join(root, f)
            rel = os.path.relpath(want_path, expect_dir)
            got_path = os.path.join(workdir, rel)
            if not os.path.exists(got_path):
                problems.append(f"file not written: {rel}")
                continue
            with open(want_path, "rb") as a, open(got_path, "rb") as b:
                want, got = a.read(), b.read()
            for f_ in filters:
                want, got = f_.sub(b"", want), f_.sub(b"", got)
            if f.endswith(".zor"):
                want = canonical_dump(want.decode("latin-1")).encode("latin-1")
                got = canonical_dump(got.decode("latin-1")).encode("latin-1")
            if want != got:
                problems.append(f"file differs: {rel}\n--- expected\n"
                                f"{want.decode('latin-1')}\n--- got\n"
                                f"{got.decode('latin-1')}")
    return problems


def check_case(zor, path, form=None):
    expected, d = parse_case(path)
    if form:
        d["args"] = [FORM_OPTIONS[form]] + d["args"]
    srcdir = os.path.dirname(os.path.abspath(path))
    base = os.path.splitext(path)[0]
    with tempfile.TemporaryDirectory() as work:
        shutil.copy(path, work)
        for extra in d["files"] + ([d["source"]] if d["source"] else []):
            dest = os.path.join(work, extra)
            os.makedirs(os.path.dirname(dest), exist_ok=True)
            src = os.path.join(srcdir, extra)
            if os.path.isdir(src):
                shutil.copytree(src, dest)
            else:
                shutil.copy(src, dest)
        source = d["source"] or os.path.basename(path)
        status, out, err = run_zor(zor, d["args"] + [source], work, d["env"])

        if form == "plain":
            got = parse_plain(err)
        elif form == "json":
            got = parse_json(err)
        else:
            got = parse_stderr(err)
        problems = compare_messages(expected, got)
        counts = COUNT_RE.findall(out)
        if form and counts:
            w, e = (int(n) for n in counts[-1])
            kinds_got = [g[0] for g in got]
            if (kinds_got.count("warning"), kinds_got.count("error")) != (w, e):
                problems.append(f"the count line says {w} warnings and {e} errors, "
                                f"the messages are {kinds_got.count('warning')} "
                                f"and {kinds_got.count('error')}")
        kinds = [e[0] for e in expected]
        if d["exit"] is not None:
            want_status = d["exit"]
        elif "internal" in kinds:
            want_status = 3
        elif "fatal" in kinds:
            want_status = 1
        elif "error" in kinds:
            want_status = 2
        elif "warning" in kinds:
            want_status = 1
        else:
            want_status = 0
        if status != want_status:
            problems.append(f"exit status {status}, expected {want_status}")

        if os.path.exists(base + ".stdout"):
            with open(base + ".stdout", encoding="latin-1") as f:
                want_out = f.read()
        else:
            quiet = "-quiet" in d["args"] or "-fquiet" in d["args"]
            no_count = (d["no-count"] or quiet or "fatal" in kinds
                        or "internal" in kinds)
            if no_count:
                want_out = ""
            else:
                w, e = d["count"] or (kinds.count("warning"), kinds.count("error"))
                want_out = f"Warnings: {w}  Errors: {e}\n"
        if out != want_out:
            problems.append(f"standard output differs\n--- expected\n{want_out}"
                            f"--- got\n{out}")
        if os.path.isdir(base + ".expect"):
            problems += compare_files(base + ".expect", work, d["filter"])
        for name in d["no-file"]:
            if os.path.exists(os.path.join(work, name)):
                problems.append(f"file written: {name}")
        if problems:
            raise Failure("\n".join(problems) + "\n--- standard error was:\n" + err)


def parse_table(path):
    cases = {}
    current = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("#") or not line.strip():
                continue
            m = re.fullmatch(r"\[(.+)\]", line)
            if m:
                current = {"args": [], "stdout": [], "stderr": [], "exit": 0,
                           "files": [], "stdin": None, "env": {},
                           "timeout": TIMEOUT, "setup": [], "after": [],
                           "memory": None}
                cases[m.group(1)] = current
                continue
            key, _, value = line.partition(":")
            value = value[1:] if value.startswith(" ") else value
            if key == "args":
                current["args"] = shlex.split(value)
            elif key in ("stdout", "stderr"):
                current[key].append(value)
            elif key == "exit":
                current["exit"] = int(value)
            elif key == "files":
                current["files"] += value.split()
            elif key == "env":
                k, _, v = value.partition("=")
                current["env"][k] = v
            elif key == "stdin":
                current["stdin"] = value
            elif key == "timeout":
                current["timeout"] = float(value)
            elif key == "memory":
                current["memory"] = int(value)
            elif key in ("setup", "after"):
                current[key].append(value.split(None, 2) if value.startswith("begins")
                                    else value.split())
            else:
                raise Failure(f"{path}: unknown key '{key}'")
    return cases


def set_up(step, tabledir, work):
    op, args = step[0], step[1:]
    target = os.path.join(work, args[0])
    if op == "copy":
        shutil.copy(os.path.join(tabledir, args[0]), os.path.join(work, args[1]))
    elif op == "fifo":
        os.mkfifo(target)
    elif op == "link":
        os.symlink(args[1], target)
    elif op == "mkdir":
        os.mkdir(target)
    else:
        raise Failure(f"unknown setup step '{op}'")


def check_after(check, tabledir, work):
    """The problems that one 'after:' check finds in the work directory."""
    op, args = check[0], check[1:]
    if op == "entries":
        got = sorted(os.listdir(work))
        return [] if got == sorted(args) else [f"entries {got}, expected {sorted(args)}"]
    path = os.path.join(work, args[0])
    if op == "same":
        with open(os.path.join(tabledir, args[1]), "rb") as f:
            want = f.read()
        ok = os.path.isfile(path) and not os.path.islink(path)
        if ok:
            with open(path, "rb") as f:
                ok = f.read() == want
        return [] if ok else [f"{args[0]} is not the same as {args[1]}"]
    if op == "begins":
        ok = os.path.isfile(path) and not os.path.islink(path)
        if ok:
            with open(path, "rb") as f:
                ok = f.readline().decode("latin-1").startswith(args[1])
        return [] if ok else [f"{args[0]} does not begin with '{args[1]}'"]
    kinds = {"fifo": stat.S_ISFIFO, "dir": stat.S_ISDIR, "file": stat.S_ISREG,
             "link": stat.S_ISLNK}
    if op not in kinds:
        raise Failure(f"unknown after check '{op}'")
    try:
        mode = os.lstat(path).st_mode
    except FileNotFoundError:
        return [f"{args[0]} is missing"]
    if not kinds[op](mode):
        return [f"{args[0]} is not a {op}"]
    if op == "link" and os.readlink(path) != args[1]:
        return [f"{args[0]} links to {os.readlink(path)}, expected {args[1]}"]
    return []


def check_table_case(zor, table, name):
    cases = parse_table(table)
    if name not in cases:
        raise Failure(f"no case '{name}' in {table}")
    c = cases[name]
    tabledir = os.path.dirname(os.path.abspath(table))
    with tempfile.TemporaryDirectory() as work:
        for f in c["files"]:
            shutil.copy(os.path.join(tabledir, f), work)
        stdin = subprocess.DEVNULL
        if c["stdin"] is not None:
            stdin = open(os.path.join(tabledir, c["stdin"]), "rb")
        if c["memory"] is not None:
            with open(zor, "rb") as f:
                if b"__asan_init" in f.read():
                    print("skipped: a memory limit cannot hold under the address sanitizer")
                    sys.exit(77)
        for step in c["setup"]:
            set_up(step, tabledir, work)
        status, out, err = run_zor(zor, c["args"], work, c["env"], stdin,
                                   c["timeout"], c["memory"])
        problems = [p for check in c["after"]
                    for p in check_after(check, tabledir, work)]
        if status != c["exit"]:
            problems.append(f"exit status {status}, expected {c['exit']}")
        want_out = "".join(s + "\n" for s in c["stdout"])
        if out != want_out:
            problems.append(f"standard output differs\n--- expected\n{want_out}"
                            f"--- got\n{out}")
        want_err = "".join(s + "\n" for s in c["stderr"])
        if err != want_err:
            problems.append(f"standard error differs\n--- expected\n{want_err}"
                            f"--- got\n{err}")
        if problems:
            raise Failure("\n".join(problems))


def list_table(table):
    print(";".join(parse_table(table).keys()))


def main(argv):
    if len(argv) > 1:
        argv[1] = os.path.abspath(argv[1])
    try:
        if len(argv) == 3 and argv[1] == "--list":
            list_table(argv[2])
        elif len(argv) == 6 and argv[2] == "--table" and argv[4] == "--case":
            check_table_case(argv[1], argv[3], argv[5])
        elif len(argv) == 3:
            check_case(argv[1], argv[2])
        elif len(argv) == 5 and argv[3] == "--form" and argv[4] in FORM_OPTIONS:
            check_case(argv[1], argv[2], argv[4])
        else:
            print(__doc__)
            return 3
    except Failure as f:
        print(f"FAIL: {f}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

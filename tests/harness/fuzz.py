#!/usr/bin/env python3
"""Robustness fuzzer: mutates valid and invalid Fortran sources and runs
zor on each mutant, flagging every run that does not end in a normal way.

    fuzz.py --zor BUILD/zor [--seed S] [--count N] [--time T] [--jobs J]
            [--out DIR] [--root REPO]

The corpus is every tests/*/e2e/*.f90 and *.f of the repository plus one
fixed-form and one free-form file of 300 lines written by bench/gen.py.
Each mutant is derived from one corpus file by a few random mutations
(byte flips, deleted / duplicated / swapped lines and tokens, truncation,
inserted keywords, operators, parentheses, quotes, '&', digits, very long
lines, deep nesting, huge numbers, non-ASCII bytes, NUL, CR, control-Z,
INCLUDE of a mutated or recursive file) and is run in a fresh directory
with a random choice of "-v", ZOR_DUMP, the source form (by extension or
option) and a few other options.

A run fails when it is killed by a signal, prints a sanitizer report
("ERROR: AddressSanitizer", "runtime error:", "LeakSanitizer"), prints
"Internal error:", exits with a status outside 0..3, or takes longer than
the timeout (5 s).  Memory is capped at 2 GB (by ulimit -v for a plain
build, by the allocator limit for a sanitizer build, whose shadow memory
defeats ulimit -v).  Each failing input is saved under --out with the
command that failed; the run is deterministic from --seed, and mutant
number K can be reproduced alone with --only K.  --ignore REGEX leaves out
the failures whose one-line signature matches.

    fuzz.py --zor BUILD/zor --reduce CASE.f90 [--opts=-v] [--dump] [--inc F]

shrinks a saved failing input (lines, then bytes) while it keeps failing in
the same way, and writes the result to CASE.f90.min.

The exit status is 0 when no run failed, 1 otherwise.
"""

import argparse
import concurrent.futures
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

TIMEOUT = 5
MEMORY_MB = 2048

KEYWORDS = [
    "program", "end", "module", "contains", "subroutine", "function",
    "integer", "real", "complex", "logical", "character", "type", "end type",
    "interface", "end interface", "do", "end do", "if", "then", "else",
    "end if", "select case", "case", "end select", "where", "forall",
    "allocate", "deallocate", "pointer", "target", "dimension", "parameter",
    "intent(in)", "optional", "save", "data", "common", "equivalence",
    "format", "read", "write", "print", "open", "close", "inquire", "call",
    "return", "stop", "goto", "go to", "continue", "exit", "cycle", "use",
    "implicit none", "implicit", "entry", "include", "bind(c)", "value",
    "procedure", "abstract", "enum", "enumerator", "import", "protected",
    "volatile", "asynchronous", "sync all", "critical", "end critical",
    "block", "end block", "associate", "kind=", "len=", "result", "recursive",
    "pure", "elemental", "namelist", "external", "intrinsic", "private",
    "public", "sequence", "nullify", "assign", "pause", "while", "block data",
    "module procedure", "operator(+)", "assignment(=)", "selected_int_kind",
    "huge", "reshape", "transfer", "iso_c_binding", "ieee_arithmetic",
]
OPERATORS = [
    "+", "-", "*", "/", "**", "//", "==", "/=", "<", "<=", ">", ">=", ".eq.",
    ".and.", ".or.", ".not.", ".eqv.", ".neqv.", ".true.", ".false.", "=",
    "=>", "%", ":", "::", ",", ";", "(/", "/)", "[", "]", "(", ")", "'", '"',
    "&", "!", "_", "*(", ".op.", ".", "$", "\\", "?", "@", "#", "(*)", "(:)",
]
NUMBERS = [
    "0", "1", "-1", "2147483647", "2147483648", "9223372036854775807",
    "9223372036854775808", "1" * 60, "1e40", "1e400", "1d308", "1d309",
    "1e-400", "1.0_16", "1_8", "1_3", "z'ff'", "b'101'", "o'777'",
    "x'" + "f" * 40 + "'", "1q4932", "huge(1)", "0.0", "1.e", "1.0e+",
    "99999", "100000", "3h", "5hhello", "1.0_dp", "kind(1)", "10**100",
    "2.0**1024", "1/0", "0/0", "-huge(1)-1", ".5e-45",
]
SPECIAL = [b"\x00", b"\r", b"\x1a", b"\t", b"\x7f", b"\xff", b"\xc3\xa9",
           b"\x80", b"\x0c", b"\x0b", b"\x1b"]
TOKEN_RE = re.compile(rb"[A-Za-z_][A-Za-z_0-9]*|\d+(?:\.\d*)?(?:[eEdD][-+]?\d+)?|\S")


def gen_corpus(root, tmp):
    files = []
    for sub in sorted(os.listdir(os.path.join(root, "tests"))):
        d = os.path.join(root, "tests", sub, "e2e")
        if not os.path.isdir(d):
            continue
        for name in sorted(os.listdir(d)):
            if name.endswith((".f90", ".f")):
                files.append(os.path.join(d, name))
    corpus = []
    for f in files:
        with open(f, "rb") as fh:
            corpus.append((f, fh.read()))
    gen = os.path.join(root, "bench", "gen.py")
    for form, ext in (("fixed", ".f"), ("free", ".f90")):
        out = os.path.join(tmp, "gen-" + form + ext)
        r = subprocess.run([sys.executable, gen, form, "300", "-o", out,
                            "--seed", "1"], capture_output=True)
        if r.returncode == 0 and os.path.exists(out):
            with open(out, "rb") as fh:
                corpus.append((out, fh.read()))
    return corpus


def rand_insert(rng):
    k = rng.random()
    if k < 0.35:
        return rng.choice(KEYWORDS).encode()
    if k < 0.65:
        return rng.choice(OPERATORS).encode()
    if k < 0.85:
        return rng.choice(NUMBERS).encode()
    return rng.choice(SPECIAL)


def mutate_once(rng, data, corpus=()):
    lines = data.split(b"\n")
    kind = rng.randrange(22)
    if kind >= 20 and corpus:  # splice in lines of another corpus file
        other = rng.choice(corpus)[1].split(b"\n")
        i = rng.randrange(len(other))
        piece = other[i:i + rng.randint(1, 15)]
        j = rng.randrange(len(lines) + 1)
        lines[j:j] = piece
        return b"\n".join(lines)
    if kind == 0 and data:  # byte flips
        b = bytearray(data)
        for _ in range(rng.randint(1, 8)):
            i = rng.randrange(len(b))
            b[i] ^= 1 << rng.randrange(8)
        return bytes(b)
    if kind == 1 and len(lines) > 1:  # delete lines
        i = rng.randrange(len(lines))
        del lines[i:i + rng.randint(1, 3)]
    elif kind == 2 and lines:  # duplicate lines
        i = rng.randrange(len(lines))
        n = rng.randint(1, 4)
        lines[i:i] = lines[i:i + n] * rng.randint(1, 3)
    elif kind == 3 and len(lines) > 1:  # swap lines
        i, j = rng.randrange(len(lines)), rng.randrange(len(lines))
        lines[i], lines[j] = lines[j], lines[i]
    elif kind == 4:  # truncation
        return data[:rng.randrange(len(data) + 1)]
    elif kind in (5, 6, 7) and data:  # insert a token somewhere
        i = rng.randrange(len(data) + 1)
        sep = b" " if rng.random() < 0.5 else b""
        return data[:i] + sep + rand_insert(rng) + sep + data[i:]
    elif kind == 8 and data:  # token delete / duplicate / swap
        toks = [m.span() for m in TOKEN_RE.finditer(data)]
        if len(toks) < 2:
            return data
        a = toks[rng.randrange(len(toks))]
        b = toks[rng.randrange(len(toks))]
        if a > b:
            a, b = b, a
        op = rng.randrange(3)
        if op == 0:
            return data[:a[0]] + data[a[1]:]
        if op == 1:
            return data[:a[1]] + b" " + data[a[0]:a[1]] + data[a[1]:]
        if a[1] <= b[0]:
            return (data[:a[0]] + data[b[0]:b[1]] + data[a[1]:b[0]] +
                    data[a[0]:a[1]] + data[b[1]:])
        return data
    elif kind == 9 and lines:  # a very long line
        i = rng.randrange(len(lines))
        piece = rng.choice([b"x", b"a+", b"1", b"'", b"(", b"&", b" ", b"y,"])
        n = rng.choice([200, 1000, 10000, 100000, 400000])
        lines[i] = lines[i] + piece * (n // len(piece))
    elif kind == 10 and lines:  # deep nesting in an expression
        i = rng.randrange(len(lines))
        depth = rng.choice([50, 500, 5000, 50000])
        o, c = rng.choice([(b"(", b")"), (b"(/", b"/)"), (b"[", b"]"),
                           (b"f(", b")"), (b"-", b""), (b".not.", b""),
                           (b"a(", b")")])
        lines[i] = (b"      x = " + o * depth + b"1" + c * depth
                    if rng.random() < 0.7 else lines[i] + o * depth)
    elif kind == 11 and lines:  # deeply nested blocks
        i = rng.randrange(len(lines))
        depth = rng.choice([30, 300, 3000])
        o, c = rng.choice([(b"do", b"end do"), (b"if (.true.) then", b"end if"),
                           (b"block", b"end block"),
                           (b"select case (1)\ncase (1)", b"end select"),
                           (b"where (.true.)", b"end where"),
                           (b"interface", b"end interface"),
                           (b"type t", b"end type")])
        body = [o] * depth + [b"x = 1"] + [c] * (depth if rng.random() < 0.7
                                                else depth // 2)
        lines[i:i] = body
    elif kind == 12 and lines:  # a huge number
        i = rng.randrange(len(lines))
        digits = b"9" * rng.choice([30, 400, 5000, 100000])
        tail = rng.choice([b"", b".0", b"e99999999999", b"_8", b"d-99999999",
                           b"e" + b"9" * 30, b"_" + b"9" * 30])
        lines[i] = lines[i] + b" " + digits + tail
    elif kind == 13 and data:  # special bytes
        b = bytearray(data)
        for _ in range(rng.randint(1, 5)):
            b[rng.randrange(len(b) + 1):0] = rng.choice(SPECIAL)
        return bytes(b)
    elif kind == 14 and lines:  # continuation trouble
        i = rng.randrange(len(lines))
        lines[i] = lines[i] + rng.choice([b"&", b" &", b"&!", b"'&", b"\"&"])
        if rng.random() < 0.5:
            lines[i + 1:i + 1] = [rng.choice([b"&", b"     &", b"     1",
                                              b"&&", b"", b"!"])] * \
                rng.randint(1, 300)
    elif kind == 15:  # CRLF line ends or none at the end
        return data.replace(b"\n", b"\r\n") if rng.random() < 0.5 \
            else data.rstrip(b"\n")
    elif kind == 16 and lines:  # a line of random tokens
        i = rng.randrange(len(lines))
        lines[i] = b" ".join(rand_insert(rng) for _ in range(rng.randint(1, 30)))
    elif kind == 17 and lines:  # labels and odd columns
        i = rng.randrange(len(lines))
        lab = rng.choice([b"0", b"1", b"99999", b"100000", b"12345678901",
                          b"10 10", b"1a", b"c", b"*", b"!", b"     ",
                          b"    \t", b"D"])
        lines[i] = lab + b" " + lines[i].lstrip()
    elif kind == 18 and lines:  # many statements on a line
        i = rng.randrange(len(lines))
        lines[i] = b";".join([lines[i]] * rng.randint(2, 200))
    elif kind == 19 and lines:  # long names and strings
        i = rng.randrange(len(lines))
        n = rng.choice([31, 32, 63, 64, 200, 5000])
        lines[i] = lines[i] + rng.choice([b" x", b" '", b' "', b" 1h"]) + \
            b"a" * n
    return b"\n".join(lines)


def make_case(rng, corpus):
    """Returns (source bytes, extension, include bytes or None, options)."""
    name, data = rng.choice(corpus)
    inc = None
    for _ in range(rng.choice([1, 1, 2, 3, 5])):
        data = mutate_once(rng, data, corpus)
    if rng.random() < 0.12:  # move part of the file into an INCLUDE file
        lines = data.split(b"\n")
        if len(lines) > 3:
            i = rng.randrange(1, len(lines))
            j = min(len(lines), i + rng.randint(1, 20))
            inc = b"\n".join(lines[i:j]) + b"\n"
            if rng.random() < 0.3:
                inc = mutate_once(rng, inc)
            if rng.random() < 0.2:
                inc += b"      include 'inc.h'\n"  # recursive
            lines[i:j] = [b"      include 'inc.h'"]
            data = b"\n".join(lines)
    elif rng.random() < 0.03:
        data += rng.choice([b"\n      include 'nosuch.h'\n",
                            b"\n      include '.'\n",
                            b"\n      include ''\n",
                            b"\n      include 'src.f90'\n",
                            b"\n      include 'src.f'\n"])
    ext = os.path.splitext(name)[1]
    r = rng.random()
    if r < 0.15:
        ext = ".f" if ext == ".f90" else ".f90"
    elif r < 0.2:
        ext = rng.choice([".F", ".txt", ".for", ".f03"])
    opts = []
    if rng.random() < 0.4:
        opts.append("-v")
    if rng.random() < 0.1:
        opts.append(rng.choice(["-ffixed-form", "-ffree-form"]))
    if rng.random() < 0.1:
        opts.append(rng.choice(["-i8", "-r8", "-d8", "-fimplicit-none",
                                "-ffixed-line-length-132", "-fdollar-ok",
                                "-Wline-truncation", "-Wunused-label",
                                "-fno-backslash", "-l1"]))
    dump = rng.random() < 0.5
    return data, ext, inc, opts, dump


def is_sanitized(zor):
    with open(zor, "rb") as fh:
        return b"__asan_init" in fh.read()


def run_case(zor, sanitized, case):
    data, ext, inc, opts, dump = case
    work = tempfile.mkdtemp(prefix="zor-fuzz-")
    try:
        src = os.path.join(work, "src" + ext)
        with open(src, "wb") as fh:
            fh.write(data)
        if inc is not None:
            with open(os.path.join(work, "inc.h"), "wb") as fh:
                fh.write(inc)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin")}
        if dump:
            env["ZOR_DUMP"] = ""
        if sanitized:
            env["ASAN_OPTIONS"] = ("malloc_limit_mb=%d:hard_rss_limit_mb=%d:"
                                   "allocator_may_return_null=1:detect_leaks=1" % (MEMORY_MB, MEMORY_MB))
            env["UBSAN_OPTIONS"] = "print_stacktrace=1"
            pre = None
        else:
            def pre():
                import resource
                lim = MEMORY_MB * 1024 * 1024
                resource.setrlimit(resource.RLIMIT_AS, (lim, lim))
        cmd = [zor] + opts + ["src" + ext]
        try:
            r = subprocess.run(cmd, cwd=work, env=env, capture_output=True,
                               timeout=TIMEOUT, preexec_fn=pre)
        except subprocess.TimeoutExpired:
            return "timeout", "", cmd, None
        err = r.stderr.decode("latin-1")
        why = None
        if r.returncode < 0:
            why = "signal %d" % -r.returncode
        elif "ERROR: AddressSanitizer" in err or "ERROR: LeakSanitizer" in err:
            why = "asan"
        elif "runtime error:" in err:
            why = "ubsan"
        elif "Internal error:" in err:
            why = "internal"
        elif r.returncode not in (0, 1, 2, 3):
            why = "status %d" % r.returncode
        return why, err, cmd, r.returncode
    finally:
        shutil.rmtree(work, ignore_errors=True)


def signature(why, err):
    """A short key that groups failures with the same cause."""
    if why == "internal":
        m = re.search(r"Internal error: ?(.*)", err)
        return "internal: " + (m.group(1)[:80] if m else "")
    if why in ("asan", "ubsan"):
        m = re.search(r"(runtime error: .*|ERROR: \w+Sanitizer: [\w-]+)", err)
        frames = re.findall(r"#\d+ 0x[0-9a-f]+ in (\S+) (\S+)", err)
        # The first frames in zor's own code, past the allocator.
        where = " < ".join([f"{fn} {os.path.basename(loc)}"
                            for fn, loc in frames
                            if "/src/" in loc and "libsanitizer" not in loc
                            and "zor_getmem" not in fn][:2])
        src = re.search(r"^(\S+\.cc:\d+):\d+: runtime error", err, re.M)
        return "%s: %s @ %s" % (why, m.group(1)[:70] if m else "",
                                where or (src.group(1) if src else ""))
    return why


def reduce_case(zor, sanitized, path, opts, dump, inc_path):
    """Shrinks the failing input PATH while the failure keeps its signature
    (lines first, then bytes) and writes the result to PATH.min."""
    with open(path, "rb") as fh:
        data = fh.read()
    inc = None
    if inc_path:
        with open(inc_path, "rb") as fh:
            inc = fh.read()
    ext = os.path.splitext(path)[1]

    def sig_of(d):
        res = run_case(zor, sanitized, (d, ext, inc, opts, dump))
        return signature(res[0], res[1]) if res[0] else None
    want = sig_of(data)
    if not want:
        print("does not fail")
        return 1
    print("reducing:", want)
    for split in (lambda d: d.split(b"\n"), lambda d: [bytes([c]) for c in d]):
        glue = b"\n" if split(b"a\nb") == [b"a", b"b"] else b""
        parts = split(data)
        n = 2
        while len(parts) >= 2:
            chunk = max(1, len(parts) // n)
            reduced = False
            for i in range(0, len(parts), chunk):
                trial = parts[:i] + parts[i + chunk:]
                if sig_of(glue.join(trial)) == want:
                    parts = trial
                    n = max(n - 1, 2)
                    reduced = True
                    break
            if not reduced:
                if chunk == 1:
                    break
                n = min(len(parts), n * 2)
        data = glue.join(parts)
        if len(data) > 2000:
            break
    with open(path + ".min", "wb") as fh:
        fh.write(data)
    print(data.decode("latin-1"))
    return 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--zor", required=True)
    ap.add_argument("--root", default=os.path.dirname(os.path.dirname(
        os.path.dirname(os.path.abspath(__file__)))))
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--count", type=int, default=2000)
    ap.add_argument("--time", type=float, default=600,
                    help="stop starting new runs after this many seconds")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--out", default="fuzz-failures")
    ap.add_argument("--only", type=int, default=None)
    ap.add_argument("--ignore", default=None, metavar="REGEX",
                    help="do not count failures whose signature matches")
    ap.add_argument("--reduce", metavar="FILE",
                    help="shrink this failing input instead of fuzzing")
    ap.add_argument("--opts", default="", help="zor options for --reduce")
    ap.add_argument("--dump", action="store_true", help="ZOR_DUMP for --reduce")
    ap.add_argument("--inc", help="the inc.h for --reduce")
    args = ap.parse_args()

    zor = os.path.abspath(args.zor)
    sanitized = is_sanitized(zor)
    if args.reduce:
        return reduce_case(zor, sanitized, args.reduce, args.opts.split(),
                           args.dump, args.inc)
    tmp = tempfile.mkdtemp(prefix="zor-fuzz-corpus-")
    try:
        corpus = gen_corpus(args.root, tmp)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    cases = []
    for k in range(args.count):
        rng = random.Random("%d/%d" % (args.seed, k))
        cases.append((k, make_case(rng, corpus)))
    if args.only is not None:
        cases = [cases[args.only]]

    deadline = time.monotonic() + args.time
    seen = {}
    statuses = {}
    failed = 0
    done = 0
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        futures = {}
        it = iter(cases)
        def submit():
            for k, case in it:
                if time.monotonic() > deadline:
                    return
                futures[pool.submit(run_case, zor, sanitized, case)] = (k, case)
                return
        for _ in range(args.jobs * 2):
            submit()
        while futures:
            fin, _ = concurrent.futures.wait(
                futures, return_when=concurrent.futures.FIRST_COMPLETED)
            for f in fin:
                k, case = futures.pop(f)
                res = f.result()
                done += 1
                why, err, cmd = res[0], res[1], res[2]
                statuses[res[3]] = statuses.get(res[3], 0) + 1
                sig = signature(why, err) if why else None
                if sig and args.ignore and re.search(args.ignore, sig):
                    sig = None
                if sig:
                    failed += 1
                    first = sig not in seen
                    seen.setdefault(sig, []).append(k)
                    os.makedirs(args.out, exist_ok=True)
                    base = os.path.join(args.out, "case%05d" % k)
                    data, ext, inc, opts, dump = case
                    with open(base + ext, "wb") as fh:
                        fh.write(data)
                    if inc is not None:
                        with open(base + ".inc.h", "wb") as fh:
                            fh.write(inc)
                    # The report has its own suffix: a mutant's source may
                    # itself be a ".txt" file.
                    with open(base + ".report", "w") as fh:
                        fh.write("%s\n%s%s\n\n%s" % (
                            sig, "ZOR_DUMP= " if dump else "",
                            " ".join(cmd), err[-20000:]))
                    if first:
                        print("FAIL %d: %s" % (k, sig), flush=True)
                submit()
    print("%d runs, %d failed, %d distinct; exit statuses %s" % (
        done, failed, len(seen),
        ", ".join("%s: %d" % kv for kv in sorted(statuses.items(), key=str))))
    for sig, ks in sorted(seen.items(), key=lambda x: -len(x[1])):
        print("  %4d  %s  (e.g. case %d)" % (len(ks), sig, ks[0]))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

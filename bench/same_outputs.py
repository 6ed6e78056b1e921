#!/usr/bin/env python3
"""Checks that two zor binaries write the same outputs: for a change that
must not alter behaviour (a refactoring), run the binary before and after
it over every end-to-end case of the suite and, where the real-code kit is
present, over every file of the kit, each with -v, with ZOR_DUMP set and
module files written into a scratch directory, and compare the exit
status, standard output, standard error, dump and module files byte for
byte (the date line of module files aside).

    bench/same_outputs.py OLD_ZOR NEW_ZOR [--keep DIR] [--jobs N]

REALCODE=dir names the kit (default ../shared/realcode beside the
checkout; absent: only the suite's cases).  Prints the differing files and
exits 1 when there are any, else prints the counts and exits 0.  Every run
happens in the same scratch paths, so the paths in messages compare equal.
"""

import argparse
import concurrent.futures as cf
import csv
import filecmp
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "harness"))
import verify  # noqa: E402  (the directives of the end-to-end cases)

DATE = re.compile(rb"^(ZOR module created .*)$", re.M)
SOURCE_SUFFIXES = (".f90", ".f95", ".f03", ".f", ".for")


def run(zor, args, cwd, env_extra):
    env = {k: v for k, v in os.environ.items() if not k.startswith("ZOR_")}
    env.update(env_extra)
    try:
        p = subprocess.run([zor] + args, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                           capture_output=True, timeout=60)
        return str(p.returncode), p.stdout, p.stderr
    except subprocess.TimeoutExpired:
        return "timeout", b"", b""


def store(dest, result, files):
    rc, out, err = result
    os.makedirs(dest, exist_ok=True)
    for name, data in (("_rc", (rc + "\n").encode()), ("_stdout", out), ("_stderr", err)):
        with open(os.path.join(dest, name), "wb") as f:
            f.write(data)
    for name, path in files:
        with open(path, "rb") as f:
            data = f.read()
        if name.endswith(".mod"):
            data = DATE.sub(b"ZOR module created DATE", data, count=1)
        with open(os.path.join(dest, name.replace("/", "__")), "wb") as f:
            f.write(data)


def e2e_cases():
    cases = []
    tests = os.path.join(ROOT, "tests")
    for sub in sorted(os.listdir(tests)):
        d = os.path.join(tests, sub, "e2e")
        if os.path.isdir(d):
            cases += [os.path.join(d, f) for f in sorted(os.listdir(d))
                      if f.endswith(SOURCE_SUFFIXES)]
    return cases


def e2e_case(zor, path, scratch, out):
    _, d = verify.parse_case(path)
    sub = path.split(os.sep)[-3]
    name = os.path.basename(path)
    work = os.path.join(scratch, "e2e", sub, name)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    shutil.copy(path, work)
    for extra in d["files"] + ([d["source"]] if d["source"] else []):
        src = os.path.join(os.path.dirname(path), extra)
        dest = os.path.join(work, extra)
        os.makedirs(os.path.dirname(dest), exist_ok=True)
        if os.path.isdir(src):
            shutil.copytree(src, dest)
        else:
            shutil.copy(src, dest)
    before = {os.path.join(r, f) for r, _, fs in os.walk(work) for f in fs}
    args = d["args"] if "-v" in d["args"] else ["-v"] + d["args"]
    env = {"ZOR_DUMP": ""}
    env.update(d["env"])
    result = run(zor, args + [d["source"] or name], work, env)
    written = sorted(os.path.join(r, f) for r, _, fs in os.walk(work) for f in fs
                     if os.path.join(r, f) not in before)
    store(os.path.join(out, "e2e", sub, name), result,
          [(os.path.relpath(p, work), p) for p in written])


def realcode(zor, kit, corpus, scratch, out, jobs):
    """Runs the kit's files in dependency order, as the kit's runner does."""
    base = os.path.join(scratch, "rc")
    shutil.rmtree(base, ignore_errors=True)
    src = os.path.join(base, "src")
    shutil.copytree(corpus, src)
    with open(os.path.join(kit, "manifest.tsv")) as f:
        rows = list(csv.DictReader(f, delimiter="\t"))
    moddirs = {}

    def moddir(key):
        if key not in moddirs:
            moddirs[key] = os.path.join(base, "mod", re.sub(r"[^A-Za-z0-9_.-]", "_", key))
            os.makedirs(moddirs[key], exist_ok=True)
        return moddirs[key]

    def job(r):
        path = os.path.join(src, r["corpus"], r["path"])
        shared = moddir(r["group"])
        d = moddir(r["group"] + "@" + r["path"]) if r["private"] == "yes" else shared
        args = ["-v", "-ffixed-form" if r["form"] == "fixed" else "-ffree-form",
                "-fmod=" + d, "-I", os.path.dirname(path)]
        if d != shared:
            args += ["-I", shared]
        result = run(zor, args + [path], d, {"ZOR_DUMP": ""})
        dump = os.path.splitext(path)[0] + ".zor"
        files = [("dump.zor", dump)] if os.path.exists(dump) else []
        return r, result, files

    for r in rows:
        moddir(r["group"])
    for level in sorted({int(r["level"]) for r in rows}):
        with cf.ThreadPoolExecutor(jobs) as ex:
            for r, result, files in ex.map(job, [r for r in rows if int(r["level"]) == level]):
                key = (r["corpus"] + "/" + r["path"]).replace("/", "__")
                store(os.path.join(out, "rc", key), result, files)
    for d in moddirs.values():
        mods = [(f, os.path.join(d, f)) for f in sorted(os.listdir(d)) if f.endswith(".mod")]
        if mods:
            store(os.path.join(out, "rcmod", os.path.basename(d)), ("-", b"", b""), mods)
    return len(rows)


def snapshot(zor, scratch, out, corpus, kit, jobs):
    cases = e2e_cases()
    with cf.ThreadPoolExecutor(jobs) as ex:
        list(ex.map(lambda p: e2e_case(zor, p, scratch, out), cases))
    files = realcode(zor, kit, corpus, scratch, out, jobs) if corpus else 0
    return len(cases), files


def differences(a, b, rel=""):
    cmp = filecmp.dircmp(os.path.join(a, rel), os.path.join(b, rel))
    found = [os.path.join(rel, n) for n in cmp.left_only + cmp.right_only + cmp.funny_files]
    _, mismatch, errors = filecmp.cmpfiles(os.path.join(a, rel), os.path.join(b, rel),
                                           cmp.common_files, shallow=False)
    found += [os.path.join(rel, n) for n in mismatch + errors]
    for d in cmp.common_dirs:
        found += differences(a, b, os.path.join(rel, d))
    return found


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("old")
    ap.add_argument("new")
    ap.add_argument("--keep", help="keep the two output trees in this directory")
    ap.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 2))
    a = ap.parse_args()
    kit = os.environ.get("REALCODE") or os.path.join(os.path.dirname(ROOT), "shared", "realcode")
    with tempfile.TemporaryDirectory(prefix="zor-same-") as tmp:
        corpus = None
        if os.path.isfile(os.path.join(kit, "corpus.tar.xz")):
            corpus = os.path.join(tmp, "corpus")
            with tarfile.open(os.path.join(kit, "corpus.tar.xz"), "r:xz") as tf:
                if hasattr(tarfile, "data_filter"):
                    tf.extractall(corpus, filter="data")
                else:
                    tf.extractall(corpus)
        keep = a.keep or os.path.join(tmp, "out")
        scratch = os.path.join(tmp, "scratch")
        outs = []
        for which, zor in (("old", a.old), ("new", a.new)):
            out = os.path.join(keep, which)
            shutil.rmtree(out, ignore_errors=True)
            counts = snapshot(os.path.abspath(zor), scratch, out, corpus, kit, a.jobs)
            outs.append(out)
        diff = differences(*outs)
        for d in diff:
            print("differs:", d)
        stored = sum(len(fs) for _, _, fs in os.walk(outs[1]))
        print(f"{counts[0]} end-to-end cases, {counts[1]} real-code files, {stored} outputs "
              f"compared: {len(diff)} differ")
        return 1 if diff else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The benchmark's realistic rows: the real-code kit checked file by file.

    realcode.py KIT WORK ZOR TOOL...

KIT holds manifest.tsv and corpus.tar.xz; the tarball is unpacked into WORK
(never into this checkout).  TOOL is zor, gfortran or flang.  Each tool checks
the files that both peers of the kit accept and that use only features
within zor's language, one process per file, in the manifest's dependency
order, twice (once for the time, once under /usr/bin/time for the peak), in module directories of its own laid out as
the kit's runner lays them (one per group, one more for a file whose modules
nobody else uses).  Prints one line per corpus and one for the total:

    NAME FILES/ZOR_ACCEPTED LINES ZOR_S GFORTRAN_S FLANG_S ZOR_KB GFORTRAN_KB FLANG_KB

CPU seconds are user+sys summed over the files, memory the largest peak
resident size of one file; "-" for a tool that was not run.
"""
import os
import re
import shutil
import subprocess
import sys
import tarfile
import time


def unpack(kit, work):
    src = os.path.join(work, 'src')
    if os.path.isfile(os.path.join(src, '.complete')):
        return src
    shutil.rmtree(src, ignore_errors=True)
    os.makedirs(src)
    with tarfile.open(os.path.join(kit, 'corpus.tar.xz'), 'r:xz') as tf:
        members = [m for m in tf.getmembers()
                   if not m.name.startswith('/') and '..' not in m.name.split('/')
                   and (m.isfile() or m.isdir())]
        if hasattr(tarfile, 'data_filter'):
            tf.extractall(src, members=members, filter='data')
        else:
            tf.extractall(src, members=members)
    open(os.path.join(src, '.complete'), 'w').close()
    return src


def command(tool, zor, form, moddir, incdirs, path):
    form_flag = '-ffixed-form' if form == 'fixed' else '-ffree-form'
    inc = [x for d in incdirs for x in ('-I', d)]
    if tool == 'zor':
        return [zor, form_flag, '-fmod=' + moddir] + inc + [path]
    if tool == 'gfortran':
        return ['gfortran', '-fsyntax-only', form_flag, '-J', moddir] + inc + [path]
    return ['flang-new-16', '-fsyntax-only', form_flag, '-module-dir', moddir,
            '-I', moddir] + inc + [path]


def run(argv, cwd, timeout=60.0):
    """(cpu seconds, exit status) of one process."""
    with open(os.devnull, 'wb') as null:
        p = subprocess.Popen(argv, cwd=cwd, stdin=subprocess.DEVNULL, stdout=null, stderr=null)
        deadline = time.monotonic() + timeout
        while True:
            pid, status, ru = os.wait4(p.pid, os.WNOHANG)
            if pid:
                break
            if time.monotonic() > deadline:
                p.kill()
                pid, status, ru = os.wait4(p.pid, 0)
                break
            time.sleep(0.001)
    p.returncode = os.waitstatus_to_exitcode(status)
    return ru.ru_utime + ru.ru_stime, p.returncode


def peak_kb(argv, cwd, out, timeout=60.0):
    """Peak resident KB of one process.  A child forked from this script
    would count the script's own size in its peak, so /usr/bin/time, small
    itself, starts the process and reads its peak."""
    run(['/usr/bin/time', '-f', '%M', '-o', out] + argv, cwd, timeout)
    try:
        with open(out) as fh:
            return int(fh.read().split()[-1])
    except (OSError, ValueError, IndexError):
        return 0


def main():
    kit, work, zor, tools = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    os.makedirs(work, exist_ok=True)
    src = unpack(kit, work)
    with open(os.path.join(kit, 'manifest.tsv')) as fh:
        head = fh.readline().rstrip('\n').split('\t')
        rows = [dict(zip(head, line.rstrip('\n').split('\t'))) for line in fh if line.strip()]
    rows = [r for r in rows if r.get('expected') == 'accept' and r.get('scope') == 'in']
    rows.sort(key=lambda r: (int(r['level']), int(r['order'])))
    corpora = list(dict.fromkeys(r['corpus'] for r in rows))
    totals = {}
    for tool in tools:
        root = os.path.join(work, tool)
        shutil.rmtree(root, ignore_errors=True)
        for r in rows:
            key = re.sub(r'[^A-Za-z0-9_.-]', '_', r['corpus'] + '.' + r['group'])
            shared = os.path.join(root, key)
            moddir = shared
            if r['private'] == 'yes':
                moddir = os.path.join(root, key + '@' + re.sub(r'[^A-Za-z0-9_.-]', '_', r['path']))
            os.makedirs(moddir, exist_ok=True)
            path = os.path.join(src, r['corpus'], r['path'])
            incdirs = [os.path.dirname(path)] + ([shared] if moddir != shared else [])
            argv = command(tool, zor, r['form'], moddir, incdirs, path)
            cpu, status = run(argv, moddir)
            kb = peak_kb(argv, moddir, os.path.join(root, 'time.out'))
            for name in (r['corpus'], 'TOTAL'):
                t = totals.setdefault((name, tool), [0.0, 0, 0])
                t[0] += cpu
                t[1] = max(t[1], kb)
                t[2] += status == 0
    for name in corpora + ['TOTAL']:
        mine = [r for r in rows if name in (r['corpus'], 'TOTAL')]
        lines = sum(int(r['lines']) for r in mine)
        cols = []
        for tool in ('zor', 'gfortran', 'flang'):
            cols.append('%.4f' % totals[(name, tool)][0] if tool in tools else '-')
        for tool in ('zor', 'gfortran', 'flang'):
            cols.append('%d' % totals[(name, tool)][1] if tool in tools else '-')
        print(name, '%d/%d' % (len(mine), totals[(name, 'zor')][2]), lines, *cols)


if __name__ == '__main__':
    main()

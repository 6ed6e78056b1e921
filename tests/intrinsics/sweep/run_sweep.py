#!/usr/bin/env python3
"""The intrinsic sweep: runs zor on every case of cases.txt (see
generate.py), each in a tiny program declaring one named constant, and
fails when a run

  - ends with an exit status other than 0, 1 or 2, or by a signal;
  - prints "Internal error";
  - leaves a function reference (a run-time routine) in the constant's
    value, which -v shows as func(...);

and, for every case that both zor and gfortran accept (gfortran's verdicts
and values are stored in gfortran.txt beside this script), when the two
folded values differ, except for the cases listed in DIFFERENCES.

Usage: run_sweep.py ZOR [CASES]"""

import os
import re
import struct
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))

# Cases whose values are meant to differ from gfortran's, each with why.
DIFFERENCES = {
}

# Cases that gfortran rejects and zor accepts, or the other way round,
# are not failures: the sweep checks robustness and values.  The verdicts
# that differ, all by this system's own table, are:
#   - ACOS, ASIN, ATAN, COSH, SINH, TAN, TANH take REAL arguments only;
#   - LOG of a COMPLEX value, SIZEOF, IS_IOSTAT_END, IS_IOSTAT_EOR, ISNAN,
#     ERF, ERFC, GAMMA, ALGAMA and the Bessel functions are not folded, so
#     they give no constant;
#   - DMAX1, DMIN1 and SNGL require their own kind exactly;
#   - the aliases CDABS, CDCOS, CDEXP, CDLOG, CDSIN, CDSQRT, DFLOAT and
#     DREAL are generic, as their generics are, so they accept every
#     argument one of its specifics takes.


def read_cases(path):
    rows = []
    for line in open(path):
        if line.startswith('#') or not line.strip():
            continue
        name, decl, call = line.rstrip('\n').split('\t')
        rows.append((name, decl, call))
    return rows


def read_gfortran(path):
    table = {}
    if not os.path.exists(path):
        return table
    for line in open(path):
        if line.startswith('#'):
            continue
        parts = line.rstrip('\n').split('\t')
        while len(parts) < 4:
            parts.append('')
        table[(parts[0], parts[1])] = (parts[2], parts[3])
    return table


def real_bits(text, kind):
    """The hexadecimal image of a real printed by -v (shortest digits)."""
    m = re.match(r'^(-?[0-9.]+(?:E[+-]?[0-9]+)?)$', text)
    if m is None:
        return None
    x = float(text)
    if kind == 4:
        b = struct.unpack('<I', struct.pack('<f', x))[0]
    else:
        b = struct.unpack('<Q', struct.pack('<d', x))[0]
    return '%X' % b


def unescape(s):
    return re.sub(r'\\x([0-9a-fA-F]{2})', lambda m: chr(int(m.group(1), 16)),
                  s.replace("''", "'"))


def zor_value(decl, value):
    """zor's folded value in gfortran.txt's form, or None."""
    m = re.match(r"^const\('(.*)'\)$", value)
    if m is None:
        return None
    text = m.group(1)
    kind = 8 if '(8)' in decl else 4
    if not decl.startswith('character'):
        text = re.sub(r'_[0-9]+(?= |$)', '', text)
    if decl.startswith('character'):
        s = unescape(text)
        return ' '.join([str(len(s))] + [str(ord(c)) for c in s])
    if decl.startswith('integer'):
        return text
    if decl.startswith('logical'):
        return 'T' if text == '.true.' else 'F'
    if decl.startswith('real'):
        return real_bits(text, kind)
    if decl.startswith('complex'):
        parts = text.split()
        if len(parts) != 2:
            return None
        re_, im = real_bits(parts[0], kind), real_bits(parts[1], kind)
        return None if re_ is None or im is None else re_ + ' ' + im
    return None


def run_case(zor, case):
    name, decl, call = case
    src = 'program sweep\n  implicit none\n  %s, parameter :: v = %s\nend program sweep\n' % (
        decl, call)
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, 's.f90')
        with open(path, 'w') as f:
            f.write(src)
        try:
            r = subprocess.run([zor, '-v', 's.f90'], cwd=d, capture_output=True, text=True,
                               timeout=20, errors='replace')
        except subprocess.TimeoutExpired:
            return case, 'timeout', None
    problems = []
    if r.returncode < 0 or r.returncode not in (0, 1, 2):
        problems.append('exit status %d' % r.returncode)
    if 'Internal error' in r.stderr or 'Internal error' in r.stdout:
        problems.append('internal error: ' + r.stderr.strip().splitlines()[-1])
    value = None
    for line in r.stdout.splitlines():
        if line.startswith("symbol('v',"):
            m = re.search(r"value=(.*)\)$", line)
            value = m.group(1) if m else ''
            if 'func(' in value:
                problems.append('run-time call in the value: ' + value)
    accepted = r.returncode in (0, 1) and value is not None
    return case, '; '.join(problems), (value if accepted else None)


def main():
    zor = os.path.abspath(sys.argv[1])
    cases = read_cases(sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, 'cases.txt'))
    gfortran = read_gfortran(os.path.join(HERE, 'gfortran.txt'))
    failures = []
    compared = agreed = 0
    with ThreadPoolExecutor(max_workers=4) as pool:
        for case, problem, value in pool.map(lambda c: run_case(zor, c), cases):
            name, decl, call = case
            if problem:
                failures.append('%s: %s' % (call, problem))
                continue
            g = gfortran.get((call, decl))
            if value is None or g is None or g[0] != 'accept':
                continue
            mine = zor_value(decl, value)
            compared += 1
            if mine == g[1]:
                agreed += 1
            elif call not in DIFFERENCES:
                failures.append('%s: zor %s (%s), gfortran %s' % (call, mine, value, g[1]))
    print('%d cases, %d values compared with gfortran, %d agree' % (len(cases), compared, agreed))
    for f in failures:
        print('FAIL: ' + f)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())

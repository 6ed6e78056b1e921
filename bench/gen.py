#!/usr/bin/env python3
"""Write large, valid Fortran sources for the checking-speed benchmark.

    gen.py fixed LINES [-o FILE] [--seed S]   FORTRAN 77 in fixed form
    gen.py free LINES [-o FILE] [--seed S]    Fortran 95 in free form
    gen.py small COUNT -d DIR [--seed S]      COUNT files of one small unit each

The output depends only on the arguments: the same seed gives the same bytes.
A file of a few hundred lines or more holds exactly LINES lines (the last few
may be comment lines that pad it to size).  Small files alternate between fixed form (.f) and free form
(.f90), each holding a single program unit that needs no other file.

The fixed-form code is FORTRAN 77 as it is found in old libraries: labelled DO
loops (some sharing one terminal statement), COMMON blocks kept identical in
every unit, DATA, EQUIVALENCE, statement functions, FORMAT statements with
Hollerith and repeat groups, arithmetic IF, computed GO TO, internal files and
statements continued over many lines.  The free-form code is Fortran 95:
modules with derived types, generic interfaces and contained procedures,
external procedures called through interface blocks, nested named constructs,
SELECT CASE, WHERE, FORALL, array syntax, ALLOCATE, pointers and internal and
external I/O.

Every expression is built from typed pieces so that the result passes a full
syntax and semantic check: calls match the procedure that is called, no
constant subexpression can overflow or divide by zero, the operands of an
array expression have the same shape as far as a compiler can tell, and no
jump enters a block.
"""

import argparse
import os
import random
import re
import sys

SEP = '\x01'  # a place where a long statement may be broken across lines


def join(*parts):
    return SEP.join(p for p in parts if p)


def split_spaces(piece):
    """Split a piece before each blank that is outside a character literal."""
    out, start, quote = [], 0, None
    for i, ch in enumerate(piece):
        if quote:
            if ch == quote:
                quote = None
        elif ch in '\'"':
            quote = ch
        elif ch == ' ' and i > start:
            out.append(piece[start:i])
            start = i
    out.append(piece[start:])
    return out


def pack(text, width, first_indent, cont_indent):
    """Break a statement at its SEP marks into pieces of at most width columns."""
    out = []
    cur = ' ' * first_indent
    pieces = []
    for piece in text.split(SEP):
        if len(piece) > width - cont_indent - 10:
            pieces += split_spaces(piece)
        else:
            pieces.append(piece)
    for piece in pieces:
        if not piece:
            continue
        if len(cur) + len(piece) > width and cur.strip():
            out.append(cur.rstrip())
            cur = ' ' * cont_indent + piece.lstrip()
        else:
            cur += piece
    out.append(cur.rstrip())
    for line in out:
        assert len(line) <= width, line
    return out


def call_text(head, args):
    """head followed by the arguments and the closing parenthesis."""
    if not args:
        return head + ')'
    return join(head, *[x + (', ' if k < len(args) - 1 else ')')
                        for k, x in enumerate(args)])


BARE_REF = re.compile(r'^\(?[A-Za-z][\w%]*(\([\w, ]*\))?(%\w+(\([\w, ]*\))?)*\)?$')


def has_operator(text):
    """Whether an expression is more than a bare name, element or constant."""
    return not BARE_REF.match(text.replace(SEP, '')) and \
        not text.replace('.', '').replace('_dp', '').isdigit()


def words(text):
    return text.split()


# ---------------------------------------------------------------------------
# Fixed form (FORTRAN 77)
# ---------------------------------------------------------------------------

F77_TYPES = {'I': 'INTEGER', 'R': 'REAL', 'D': 'DOUBLE PRECISION',
             'L': 'LOGICAL'}

# Every unit that names a COMMON block declares it exactly like this, with the
# 8-byte members first so that no member needs padding.
F77_COMMONS = [
    ('CONST', [('PI', 'D', []), ('TWOPI', 'D', []), ('SMALL', 'D', []),
               ('BIG', 'D', [])]),
    ('GRID', [('XG', 'D', ['NXG']), ('YG', 'D', ['NXG']), ('NXG', 'I', []),
              ('NYG', 'I', [])]),
    ('IOUNIT', [('LUIN', 'I', []), ('LUOUT', 'I', []), ('LUERR', 'I', [])]),
    ('STATS', [('NCALL', 'I', []), ('TSUM', 'R', []), ('TMAX', 'R', []),
               ('IHIST', 'I', ['NHB'])]),
    ('FLOWV', [('UVEL', 'R', ['NFX', 'NFX']), ('VVEL', 'R', ['NFX', 'NFX']),
               ('PRES', 'R', ['NFX', 'NFX'])]),
    ('CNTRL', [('TOLER', 'D', []), ('RELAX', 'D', []), ('MAXITR', 'I', []),
               ('LVERB', 'L', [])]),
    ('WORKSP', [('WRK', 'D', ['NWRK']), ('IWRK', 'I', ['NWRK'])]),
]
# Array extents of the COMMON members, written as literal numbers in the
# declarations; loops over them run to the same numbers.
F77_COMMON_EXTENT = {'NXG': 500, 'NHB': 50, 'NFX': 40, 'NWRK': 2000}

F77_LOCAL = {
    'I': words('NPTS ITER IPOS JCOL KOUNT NSTEP LAST MID NTOT ISUM IDX JDX '
               'KMAX NBAD IOFF JOFF NLEFT NREM ICODE MODE'),
    'R': words('ALPHA BETA DELTA TEMP SCALE RNORM XMAX XMIN SLOPE DIFF RATE '
               'TOTAL FACT WGHT RESID TOL HSTEP THETA OMEGA RHO SIGMA'),
    'D': words('DSUM DPROD DNRM DTMP DMAX DMIN DXX DYY DEPS DFAC DRES DAVG '
               'DVAR DLO DHI DMID'),
    'L': words('LDONE LFIRST LOK LFLAG LCONV LSWAP'),
}
F77_ARRAY = {
    'R': words('WORK TBL COEF HIST VALS WTS'),
    'D': words('DWORK DTAB DCOEF DACC DSAV'),
    'I': words('IPIV IWORK INDX NCNT'),
}
F77_PARAMS = words('NMAX MAXN LDW NWK MXPT')
F77_CHARS = words('TITLE LINE CNAME LABL MSG')
F77_DUMMY_ARRAYS = words('X Y Z W V U A B C P Q R S T')
F77_DUMMY_SCAL = {'D': words('DALPHA DBETA'), 'R': words('RALPHA RBETA')}
F77_STEMS = {  # distinct first letters keep the generated names distinct
    'sub': words('SOL FAC UPD BLD CHK SRT MRG TRN'),
    'D': words('DOT EVL'),
    'R': words('RNM ASM'),
    'I': words('IFD KNT'),
    'L': words('LTS'),
}

COMMENTS = [
    'update the interior points first', 'the boundary values are kept',
    'accumulate the weighted sum', 'scale by the largest entry',
    'guard against a zero divisor', 'one sweep of the relaxation',
    'copy back into the work array', 'the residual decides convergence',
    'tabulate the coefficients', 'keep the running maximum',
    'reset the counters for the next pass', 'check the bounds before use',
    'swap the roles of the two buffers', 'the step is halved on failure',
    'store the result for the caller', 'skip the empty cells',
    'average over the neighbours', 'normalise the weights',
    'report progress now and then', 'the last column is special']

HOLLERITH_WORDS = words('STEP ITER NORM RESID VALUE COUNT TOTAL ERROR '
                        'SWEEP LEVEL CASE BLOCK')


def f77_name(stem, num):
    if num < 1000:
        return '%s%03d' % (stem, num)
    if num < 10000:
        return '%s%04d' % (stem[:2], num)
    return '%s%05d' % (stem[:1], num)


class F77Unit:
    """One FORTRAN 77 program unit under construction."""

    def __init__(self, gen, rng):
        self.gen = gen
        self.rng = rng
        self.cont = rng.choice('&+*$1')
        self.decl = []       # declaration lines
        self.body = []       # executable lines
        self.formats = []    # FORMAT lines, placed before END
        self.scalars = {}    # name -> type letter, assignable
        self.readonly = {}   # name -> type letter, not assignable
        self.arrays = {}     # name -> (type letter, [extent expressions])
        self.active = []     # (loop variable, extent) of the enclosing DO loops
        self.label = 0
        self.fmt_label = 9000
        self.chars = []      # CHARACTER variables
        self.used_names = set()

    # -- lines --------------------------------------------------------------
    def lines_of(self, text, label=None, indent=0):
        parts = pack(text, 66, indent, indent + 3)
        assert len(parts) <= 20, text
        head = ('%5d ' % label) if label else '      '
        res = [head + parts[0]]
        res += ['     ' + self.cont + p for p in parts[1:]]
        return res

    def stmt(self, text, label=None, indent=0):
        self.body += self.lines_of(text, label, indent)

    def spec(self, text):
        self.decl += self.lines_of(text)

    def comment(self, text, where=None):
        (self.body if where is None else where).append(('C     ' + text)[:72])

    def new_label(self):
        self.label += 10
        return self.label

    # -- names --------------------------------------------------------------
    def take(self, pool):
        free = [n for n in pool if n not in self.used_names]
        if not free:
            return None
        name = self.rng.choice(free)
        self.used_names.add(name)
        return name

    def declare_scalar(self, t, name=None):
        name = name or self.take(F77_LOCAL[t])
        if name:
            self.scalars[name] = t
        return name

    # -- expressions --------------------------------------------------------
    def index_for(self, extent):
        for var, ext in reversed(self.active):
            if ext == extent:
                return var
        return '1'

    def element(self, name):
        t, dims = self.arrays[name]
        subs = []
        used = set()
        for ext in dims:
            idx = '1'
            for var, e in reversed(self.active):
                if (e == ext or (ext == '*' and e == 'N')) and \
                        var not in used:
                    idx = var
                    break
            used.add(idx)
            subs.append(idx)
        return '%s(%s)' % (name, ','.join(subs))

    def leaf(self, t, const_ok=True):
        """A variable or array element of numeric type t, or a constant."""
        rng = self.rng
        if const_ok and rng.random() < 0.25:
            return self.const(t), False
        choices = [n for n, ty in self.scalars.items() if ty == t]
        choices += [n for n, ty in self.readonly.items() if ty == t]
        arrays = [n for n, (ty, _) in self.arrays.items() if ty == t]
        if t == 'I':
            choices += [v for v, _ in self.active]
        if arrays and (not choices or rng.random() < 0.5):
            return self.element(rng.choice(arrays)), True
        if choices:
            return rng.choice(choices), True
        other = {'I': 'D', 'R': 'D', 'D': 'R'}[t]
        conv = {'I': 'INT', 'R': 'REAL', 'D': 'DBLE'}[t]
        if any(ty == other for ty in self.scalars.values()):
            inner, _ = self.leaf(other, const_ok=False)
            return '%s(%s)' % (conv, inner), True
        return self.const(t), False

    def const(self, t):
        rng = self.rng
        if t == 'I':
            return str(rng.randint(1, 99))
        if t == 'R':
            return rng.choice(['0.5', '1.0', '2.0', '0.25', '1.5E-3', '3.75',
                               '1.0E-6', '10.0'])
        return rng.choice(['1.0D0', '0.5D0', '2.0D0', '1.0D-8', '0.125D0',
                           '3.0D0', '1.0D-3', '4.5D1'])

    def varied(self, t, depth):
        """An expression of type t that contains a variable, so that no
        intrinsic call is folded into a constant that might not be
        representable."""
        a, av = self.expr(t, depth)
        if not av:
            a, _ = self.leaf(t, const_ok=False)
        return a

    def expr(self, t, depth):
        """An expression of numeric type t; returns (text, has_variable)."""
        rng = self.rng
        if depth <= 0 or rng.random() < 0.2:
            return self.leaf(t)
        r = rng.random()
        if r < 0.55:
            op = rng.choice([' + ', ' - ', '*', ' + ', '*', '/'])
            a, av = self.expr(t, depth - 1)
            b, bv = self.expr(t, depth - 1)
            if not (av or bv):
                b, bv = self.leaf(t, const_ok=False)
            if op == '/':
                if t == 'I':
                    b = str(rng.randint(2, 9))
                else:
                    b = '(%s + ABS(%s))' % (self.const(t), b)
                return join(a, op, b), True
            if op == ' - ' and rng.random() < 0.5:
                b = '(' + b + ')'
            return join(a, op, b), True
        if r < 0.75:
            if t == 'I':
                fn = rng.choice(['MOD', 'MAX', 'MIN', 'ABS'])
            else:
                fn = rng.choice(['SQRT', 'ABS', 'SIN', 'COS', 'MAX', 'MIN',
                                 'EXP', 'LOG'])
            a = self.varied(t, depth - 1)
            if fn in ('MAX', 'MIN'):
                b, _ = self.leaf(t, const_ok=False)
                return '%s(%s,%s%s)' % (fn, a, SEP, b), True
            if fn == 'MOD':
                return 'MOD(%s, %d)' % (a, rng.randint(2, 17)), True
            if fn == 'SQRT':
                return 'SQRT(ABS(%s))' % a, True
            if fn == 'EXP':
                return 'EXP(-ABS(%s))' % a, True
            if fn == 'LOG':
                return 'LOG(%s + ABS(%s))' % (self.const(t), a), True
            return '%s(%s)' % (fn, a), True
        if r < 0.85:
            other = rng.choice([x for x in 'IRD' if x != t])
            conv = {'I': 'INT', 'R': 'REAL', 'D': 'DBLE'}[t]
            a = self.varied(other, depth - 1)
            return '%s(%s)' % (conv, a), True
        if r < 0.92:
            fn = self.gen.pick_function(self, t)
            if fn:
                return fn, True
            if t == 'R' and self.statement_function:
                a, _ = self.expr('R', depth - 1)
                return '%s(%s)' % (self.statement_function, a), True
        a, av = self.expr(t, depth - 1)
        if not av:
            return self.leaf(t, const_ok=False)
        if t != 'I' and rng.random() < 0.4:
            return '%s**2' % self.paren(a), True
        return (('(' + a + ')') if has_operator(a) else a), True

    @staticmethod
    def paren(text):
        return text if text.replace('_', 'A').isalnum() else '(' + text + ')'

    def cond(self, depth=1):
        rng = self.rng
        logicals = [n for n, t in self.scalars.items() if t == 'L']
        if logicals and rng.random() < 0.2:
            return rng.choice(['', '.NOT. ']) + rng.choice(logicals)
        t = rng.choice('IRD')
        a, _ = self.expr(t, 1)
        b, _ = self.leaf(t)
        c = '%s %s %s' % (self.paren(a), rng.choice(
            ['.GT.', '.LT.', '.GE.', '.LE.', '.NE.', '.EQ.']), self.paren(b))
        if depth > 0 and rng.random() < 0.3:
            c = join('(' + c + ')', rng.choice([' .AND. ', ' .OR. ']),
                     '(' + self.cond(0) + ')')
        return c

    def target(self, t=None):
        """An assignable scalar or element, of type t or any numeric type."""
        rng = self.rng
        cands = [(n, ty) for n, ty in self.scalars.items()
                 if ty in ('IRD' if t is None else t)]
        arrs = [(n, ty) for n, (ty, _) in self.arrays.items()
                if ty in ('IRD' if t is None else t)]
        if arrs and (not cands or rng.random() < 0.6):
            n, ty = rng.choice(arrs)
            return self.element(n), ty
        if cands:
            return rng.choice(cands)
        return None, None

    # -- statements ---------------------------------------------------------
    def assign(self, indent, depth=None):
        lhs, t = self.target()
        if lhs is None:
            return
        self.stmt(join(lhs + ' = ', self.rhs(t, depth or
                                             self.rng.randint(1, 3))),
                  indent=indent)

    def rhs(self, t, depth):
        """An expression worth assigning: more than a bare reference."""
        for _ in range(4):
            e, _ = self.expr(t, depth)
            if has_operator(e):
                break
        return e

    def long_assign(self, indent):
        lhs, t = self.target('RD')
        if lhs is None:
            return
        terms = []
        for _ in range(self.rng.randint(8, 30)):
            e, _ = self.expr(t, 2)
            terms.append(e)
        text = join(lhs + ' = ', *[(' + ' if i else '') + x
                                   for i, x in enumerate(terms)])
        if len(pack(text, 66, indent, indent + 3)) > 20:
            text = join(lhs + ' = ', *[(' + ' if i else '') + x
                                       for i, x in enumerate(terms[:6])])
        self.stmt(text, indent=indent)

    def loop_extents(self):
        exts = set()
        for _, dims in self.arrays.values():
            exts.update(dims)
        exts.discard('*')
        return sorted(exts)

    def do_nest(self, indent, depth):
        rng = self.rng
        exts = self.loop_extents()
        if not exts:
            return
        free = [v for v in ('I', 'J', 'K', 'II', 'JJ', 'KK')
                if v not in [a for a, _ in self.active]]
        nest = rng.randint(1, min(3, depth, len(free)))
        shared = nest > 1 and rng.random() < 0.5
        labels = []
        lab = self.new_label()
        for level in range(nest):
            ext = rng.choice(exts)
            var = free[level]
            if not shared and level:
                lab = self.new_label()
            labels.append(lab)
            lo, step = '1', ''
            if rng.random() < 0.15:
                lo, step = ext, ', -1'
                hi = '1'
            else:
                hi = ext
            self.stmt('DO %d %s = %s, %s%s' % (lab, var, lo, hi, step),
                      indent=indent + 3 * level)
            self.active.append((var, ext))
        inner = indent + 3 * nest
        for _ in range(rng.randint(1, 3)):
            r = rng.random()
            if r < 0.6 or depth <= 1:
                self.assign(inner)
            elif r < 0.8:
                self.if_block(inner, depth - 1)
            else:
                self.stmt('IF (%s) GO TO %d' % (self.cond(0), labels[-1]),
                          indent=inner)
                self.assign(inner)
        if shared:
            if rng.random() < 0.5:
                self.body += self.lines_of('CONTINUE', labels[0], indent)
            else:
                lhs, t = self.target()
                e = self.rhs(t, 1)
                self.body += self.lines_of(join(lhs + ' = ', e), labels[0],
                                           indent)
            del self.active[-nest:]
        else:
            for level in reversed(range(nest)):
                self.body += self.lines_of('CONTINUE', labels[level],
                                           indent + 3 * level)
                self.active.pop()

    def if_block(self, indent, depth):
        rng = self.rng
        self.stmt('IF (%s) THEN' % self.cond(), indent=indent)
        self.block_body(indent + 3, depth - 1)
        for _ in range(rng.choice([0, 0, 1, 2])):
            self.stmt('ELSE IF (%s) THEN' % self.cond(), indent=indent)
            self.block_body(indent + 3, depth - 1)
        if rng.random() < 0.5:
            self.stmt('ELSE', indent=indent)
            self.block_body(indent + 3, depth - 1)
        self.stmt('END IF', indent=indent)

    def block_body(self, indent, depth):
        for _ in range(self.rng.randint(1, 2)):
            if depth > 0 and self.rng.random() < 0.3:
                self.do_nest(indent, depth)
            else:
                self.assign(indent)

    def arith_if(self):
        t = self.rng.choice('RD')
        a, _ = self.expr(t, 1)
        b, _ = self.leaf(t, const_ok=False)
        l1, l2, l3, l4 = (self.new_label() for _ in range(4))
        self.stmt('IF (%s - %s) %d, %d, %d' % (a, self.paren(b), l1, l2, l3))
        for lab in (l1, l2):
            lhs, ty = self.target()
            e = self.rhs(ty, 1)
            self.body += self.lines_of(join(lhs + ' = ', e), lab)
            self.stmt('GO TO %d' % l4)
        self.body += self.lines_of('CONTINUE', l3)
        self.assign(0)
        self.body += self.lines_of('CONTINUE', l4)

    def computed_goto(self):
        rng = self.rng
        n = rng.randint(2, 5)
        labs = [self.new_label() for _ in range(n)]
        done = self.new_label()
        sel = [v for v, t in self.scalars.items() if t == 'I']
        if not sel:
            return
        self.stmt(join('GO TO (' + ', '.join(map(str, labs)) + '),',
                       ' ' + rng.choice(sel)))
        self.stmt('GO TO %d' % done)
        for lab in labs:
            lhs, ty = self.target()
            e = self.rhs(ty, 1)
            self.body += self.lines_of(join(lhs + ' = ', e), lab)
            self.stmt('GO TO %d' % done)
        self.body += self.lines_of('CONTINUE', done)

    def fmt_item(self, t):
        rng = self.rng
        if t == 'I':
            return 'I%d' % rng.randint(3, 8)
        if t == 'L':
            return 'L2'
        return rng.choice(['F10.4', 'E14.6', 'F8.2', 'G12.5'] +
                          (['D16.8'] if t == 'D' else []))

    def format_stmt(self, types):
        """A FORMAT for the given item types; returns its label."""
        rng = self.rng
        self.fmt_label += 10
        parts = ['1X']
        if rng.random() < 0.6:
            w = rng.choice(HOLLERITH_WORDS) + rng.choice(['=', ':'])
            parts.append('%dH%s' % (len(w), w))
        else:
            parts.append("'%s'" % rng.choice(HOLLERITH_WORDS))
        i = 0
        while i < len(types):
            j = i
            while j < len(types) and types[j] == types[i]:
                j += 1
            if j - i > 1:
                parts.append('%d(%s, 1X)' % (j - i, self.fmt_item(types[i])))
            else:
                parts.append(self.fmt_item(types[i]))
            i = j
        if rng.random() < 0.3:
            parts += ['/', "' END'"]
        text = 'FORMAT (' + SEP.join(p + ', ' for p in parts[:-1]) + \
            parts[-1] + ')'
        self.formats += self.lines_of(text, self.fmt_label)
        return self.fmt_label

    def write_stmt(self, indent):
        rng = self.rng
        items, types = [], []
        for _ in range(rng.randint(1, 4)):
            name = rng.choice(list(self.scalars) + list(self.arrays))
            if name in self.scalars:
                if self.scalars[name] == 'L' and rng.random() < 0.7:
                    continue
                items.append(name)
                types.append(self.scalars[name])
            else:
                t, dims = self.arrays[name]
                if len(dims) == 1 and dims[0] != '*' and rng.random() < 0.5:
                    v = next(x for x in ('I', 'J', 'K', 'II', 'JJ', 'KK')
                             if x not in [a for a, _ in self.active])
                    items.append('(%s(%s), %s = 1, %s)'
                                 % (name, v, v, rng.choice(['3', '5'])))
                    types += [t] * 3
                else:
                    items.append(self.element(name))
                    types.append(t)
        if not items:
            return
        lab = self.format_stmt(types)
        unit = 'LUOUT' if 'LUOUT' in self.scalars else '6'
        self.stmt(join('WRITE (%s, %d) ' % (unit, lab),
                       *[x + (',' if k < len(items) - 1 else '')
                         for k, x in enumerate(items)]), indent=indent)

    def internal_io(self):
        if not self.chars:
            return
        rng = self.rng
        buf = rng.choice(self.chars)
        t = rng.choice('IRD')
        cands = [n for n, ty in self.scalars.items() if ty == t]
        if not cands:
            return
        v = rng.choice(cands)
        fmt = {'I': "'(I8)'", 'R': "'(F12.5)'", 'D': "'(D20.12)'"}[t]
        if rng.random() < 0.5:
            self.stmt('WRITE (%s, %s) %s' % (buf, fmt, v))
        else:
            self.stmt('READ (%s, %s) %s' % (buf, fmt, v))

    def char_ops(self):
        if len(self.chars) < 2:
            return
        rng = self.rng
        a, b = rng.sample(self.chars, 2)
        r = rng.random()
        if r < 0.4:
            self.stmt("%s = '%s' // %s(1:4)" % (a, rng.choice(HOLLERITH_WORDS),
                                                b))
        elif r < 0.7:
            self.stmt("%s(1:3) = 'ABC'" % a)
        else:
            ints = [n for n, t in self.scalars.items() if t == 'I']
            if ints:
                self.stmt("%s = INDEX(%s, 'E')" % (rng.choice(ints), a))

    def call_stmt(self, indent):
        call = self.gen.pick_subroutine(self)
        if call:
            self.stmt(call, indent=indent)

    def top_section(self, depth):
        rng = self.rng
        r = rng.random()
        if r < 0.30:
            self.do_nest(0, depth)
        elif r < 0.42:
            self.if_block(0, depth)
        elif r < 0.50:
            self.arith_if()
        elif r < 0.56:
            self.computed_goto()
        elif r < 0.66:
            self.write_stmt(0)
        elif r < 0.76:
            self.call_stmt(0)
        elif r < 0.80:
            self.long_assign(0)
        elif r < 0.86:
            self.internal_io()
        elif r < 0.90:
            self.char_ops()
        elif r < 0.94:
            self.stmt('IF (%s) RETURN' % self.cond()) if self.kind != 'main' \
                else self.assign(0)
        else:
            self.assign(0)

    # -- declarations -------------------------------------------------------
    def specs(self, style, pdecl, extra):
        """The declarations, in an order valid for every unit kind."""
        rng = self.rng
        spec = self.spec
        if style == 'dp':
            spec('IMPLICIT DOUBLE PRECISION (A-H,O-Z)')
        elif style == 'none':
            spec('IMPLICIT NONE')
        for d in pdecl + extra:
            spec(d)
        if style == 'none':
            spec('INTEGER I, J, K, II, JJ, KK')
        data = []
        # COMMON blocks, declared alike in every unit.
        for cname, members in rng.sample(F77_COMMONS, rng.randint(0, 2)):
            for m, t, dims in members:
                shape = ''
                if dims:
                    exts = [str(F77_COMMON_EXTENT[d]) for d in dims]
                    shape = '(%s)' % ','.join(exts)
                    self.arrays[m] = (t, exts)
                else:
                    self.scalars[m] = t
                spec('%s %s%s' % (F77_TYPES[t], m, shape))
                self.used_names.add(m)
            spec(join('COMMON /%s/ ' % cname,
                      *[m[0] + (', ' if k < len(members) - 1 else '')
                        for k, m in enumerate(members)]))
        # Local arrays sized by PARAMETER constants.
        for _ in range(rng.randint(0, 2)):
            p = self.take(F77_PARAMS)
            t = rng.choice('RDI')
            a = self.take(F77_ARRAY[t])
            if not p or not a:
                break
            val = rng.choice([8, 10, 16, 20, 24, 32, 50, 64, 100])
            spec('INTEGER %s' % p)
            spec('PARAMETER (%s = %d)' % (p, val))
            self.readonly[p] = 'I'
            spec('%s %s(%s)' % (F77_TYPES[t], a, p))
            self.arrays[a] = (t, [p])
            if rng.random() < 0.5:
                vals = []
                left = val
                while left:
                    k = min(left, rng.randint(1, 6))
                    c = self.const(t)
                    vals.append('%d*%s' % (k, c) if k > 1 else c)
                    left -= k
                data.append(join('DATA %s /' % a,
                                 *[v + (', ' if k < len(vals) - 1 else '/')
                                   for k, v in enumerate(vals)]))
            elif rng.random() < 0.3:
                data.append('DATA (%s(I), I = 1, %s) /%s*%s/'
                            % (a, p, p, self.const(t)))
        # Scalars.
        for t in 'IRDL':
            names = [self.declare_scalar(t) for _ in range(rng.randint(1, 4))]
            names = [n for n in names if n]
            if names:
                spec('%s %s' % (F77_TYPES[t], ', '.join(names)))
            if t == 'L' and names and rng.random() < 0.5:
                data.append('DATA %s /.TRUE./' % names[0])
            if t == 'I' and len(names) > 1 and rng.random() < 0.3:
                data.append('DATA %s, %s /0, 1/' % (names[0], names[1]))
        # Character variables.
        for _ in range(rng.randint(0, 2)):
            c = self.take(F77_CHARS)
            if c:
                spec('CHARACTER*%d %s' % (rng.choice([8, 16, 20, 40]), c))
                self.chars.append(c)
        # Two work arrays sharing storage.
        if rng.random() < 0.3:
            a = self.take(['DSCR'])
            b = self.take(['RSCR'])
            if a and b:
                spec('DOUBLE PRECISION %s(50)' % a)
                spec('REAL %s(100)' % b)
                spec('EQUIVALENCE (%s(1), %s(1))' % (a, b))
                self.arrays[a] = ('D', ['50'])
                self.arrays[b] = ('R', ['100'])
        self.gen.declare_functions(self)
        for d in data:
            spec(d)
        # A statement function.
        reals = [n for n, t in self.scalars.items() if t == 'R']
        self.statement_function = None
        if rng.random() < 0.3 and reals:
            f = self.take(['SQR', 'FLIN', 'FQUAD'])
            if f and self.take(['ARG']):
                spec('REAL %s, ARG' % f)
                spec('%s(ARG) = ARG*ARG + %s' % (f, rng.choice(reals)))
                self.statement_function = f


class F77File:
    """The procedures of one fixed-form file, so that calls match them."""

    def __init__(self, rng):
        self.rng = rng
        self.count = 0
        self.subs = []   # (name, [param kinds])
        self.funcs = []  # (name, type, [param kinds])

    # Parameter kinds: 'N' the extent, 'IS' an integer result, 'DS'/'RS'
    # scalars, 'DA'/'RA'/'IA' arrays of extent N, 'D2' a matrix A(LDA,*).
    def signature(self, rng):
        kinds = ['N']
        limit = {'D2': 2, 'DS': 2, 'RS': 2}
        for _ in range(rng.randint(1, 4)):
            k = rng.choice(['DA', 'DA', 'RA', 'IA', 'DS', 'RS', 'D2'])
            if kinds.count(k) < limit.get(k, 6):
                kinds.append(k)
        if rng.random() < 0.5:
            kinds.append('IS')
        return kinds

    def bind_params(self, unit, kinds):
        """Declare the dummy arguments of a unit; returns their names."""
        rng = self.rng
        names = []
        decl = []
        for k in kinds:
            if k == 'N':
                names.append('N')
                unit.readonly['N'] = 'I'
                decl.append('INTEGER N')
            elif k == 'IS':
                n = unit.take(['IERR', 'INFO'])
                names.append(n)
                unit.scalars[n] = 'I'
                decl.append('INTEGER %s' % n)
            elif k in ('DS', 'RS'):
                n = unit.take(F77_DUMMY_SCAL[k[0]])
                names.append(n)
                unit.readonly[n] = k[0]
                decl.append('%s %s' % (F77_TYPES[k[0]], n))
            elif k == 'D2':
                a = unit.take(['AMAT', 'BMAT'])
                lda = 'LD' + a[0]
                unit.used_names.add(lda)
                names += [a, lda]
                unit.readonly[lda] = 'I'
                unit.arrays[a] = ('D', ['N', '*'])
                decl += ['INTEGER %s' % lda,
                         'DOUBLE PRECISION %s(%s,*)' % (a, lda)]
            else:
                n = unit.take(F77_DUMMY_ARRAYS)
                names.append(n)
                unit.arrays[n] = (k[0], ['N'])
                decl.append('%s %s(N)' % (F77_TYPES[k[0]], n))
        return names, decl

    def actuals(self, unit, kinds):
        """Actual arguments for a call with these parameter kinds, or None."""
        rng = self.rng
        args = []
        for k in kinds:
            if k == 'N':
                ints = [n for n, t in unit.readonly.items() if t == 'I']
                args.append(rng.choice(ints) if ints else '10')
            elif k == 'IS':
                ints = [n for n, t in unit.scalars.items() if t == 'I']
                if not ints:
                    return None
                args.append(rng.choice(ints))
            elif k in ('DS', 'RS'):
                e, _ = unit.expr(k[0], 1)
                args.append(e)
            elif k == 'D2':
                mats = [n for n, (t, d) in unit.arrays.items()
                        if t == 'D' and len(d) == 2]
                if not mats:
                    return None
                m = rng.choice(mats)
                ld = 'LD' + m[0] if unit.arrays[m][1][1] == '*' else \
                    unit.arrays[m][1][0]
                args += [m, ld]
            else:
                arrs = [n for n, (t, d) in unit.arrays.items()
                        if t == k[0] and len(d) == 1]
                if not arrs:
                    return None
                args.append(rng.choice(arrs))
        return args

    def pick_subroutine(self, unit):
        if not self.subs:
            return None
        name, kinds = self.rng.choice(self.subs[-60:])
        args = self.actuals(unit, kinds)
        if args is None:
            return None
        return join('CALL %s (' % name,
                    *[a + (', ' if k < len(args) - 1 else ')')
                      for k, a in enumerate(args)])

    def declare_functions(self, unit):
        """Declare a few earlier functions that the unit may reference."""
        unit.functions = []
        if not self.funcs:
            return
        for name, t, kinds in self.rng.sample(self.funcs[-40:],
                                              min(3, len(self.funcs))):
            unit.spec('%s %s' % (F77_TYPES[t], name))
            if self.rng.random() < 0.5:
                unit.spec('EXTERNAL %s' % name)
            unit.functions.append((name, t, kinds))

    def pick_function(self, unit, t):
        cands = [f for f in getattr(unit, 'functions', []) if f[1] == t]
        if not cands or getattr(unit, 'in_function_args', False):
            return None
        name, _, kinds = self.rng.choice(cands)
        unit.in_function_args = True
        args = self.actuals(unit, kinds)
        unit.in_function_args = False
        if args is None:
            return None
        return join('%s(' % name, *[a + (', ' if k < len(args) - 1 else ')')
                                    for k, a in enumerate(args)])

    # -- units --------------------------------------------------------------
    def unit(self, kind, size):
        """Write one unit of about size lines; returns its lines."""
        rng = self.rng
        self.count += 1
        u = F77Unit(self, rng)
        u.kind = kind
        style = rng.choice(['default', 'dp', 'none'])
        head = []
        if kind == 'main':
            name = 'BMAIN'
            head.append('      PROGRAM %s' % name)
            kinds = []
        else:
            kinds = self.signature(rng)
            if kind == 'sub':
                name = f77_name(rng.choice(F77_STEMS['sub']), self.count)
            else:
                ftype = rng.choice('DDRIL')
                name = f77_name(rng.choice(F77_STEMS[ftype]), self.count)
            u.used_names.add(name)
            params, pdecl = self.bind_params(u, kinds)
            text = join(('SUBROUTINE %s (' % name) if kind == 'sub' else
                        ('%s FUNCTION %s (' % (F77_TYPES[ftype], name)),
                        *[p + (', ' if k < len(params) - 1 else ')')
                          for k, p in enumerate(params)])
            head += u.lines_of(text)
        comments = ['C     ' + '-' * 60,
                    'C     %s: %s' % (name, rng.choice([
                        'ACCUMULATE THE WEIGHTED SUMS OF THE GRID VALUES',
                        'ONE RELAXATION SWEEP OVER THE WORK ARRAYS',
                        'SCALE THE COLUMNS AND RECORD THE LARGEST ENTRY',
                        'SOLVE THE BANDED SYSTEM BY ELIMINATION',
                        'UPDATE THE RUNNING STATISTICS',
                        'TABULATE THE COEFFICIENTS FOR THE NEXT STEP'])),
                    'C     ' + '-' * 60]
        extra = []
        if kind == 'main':
            u.readonly['NMAIN'] = 'I'
            extra = ['INTEGER NMAIN', 'PARAMETER (NMAIN = 200)']
            for t, a in (('D', 'DX'), ('D', 'DY'), ('R', 'RX'), ('I', 'IX')):
                extra.append('%s %s(NMAIN)' % (F77_TYPES[t], a))
                u.arrays[a] = (t, ['NMAIN'])
            extra.append('DOUBLE PRECISION DM(NMAIN,NMAIN)')
            u.arrays['DM'] = ('D', ['NMAIN', 'NMAIN'])
            pdecl = []
        u.specs(style, pdecl, extra)
        while len(u.decl) + len(u.body) + len(u.formats) < size:
            r = rng.random()
            if r < 0.3:
                if r < 0.1:
                    u.body.append('C')
                for _ in range(rng.randint(1, 2)):
                    u.comment(rng.choice(COMMENTS).upper())
            u.top_section(3)
        if kind == 'func':
            e, _ = u.expr(ftype, 2) if ftype != 'L' else (u.cond(), True)
            u.stmt(join('%s = ' % name, e))
        if kind == 'main':
            u.stmt('STOP')
        else:
            u.stmt('RETURN')
        if kind == 'sub':
            self.subs.append((name, kinds))
        elif kind == 'func':
            self.funcs.append((name, ftype, kinds))
        return comments + head + u.decl + u.body + u.formats + ['      END']

    def block_data(self):
        lines = ['C     INITIAL VALUES OF THE SHARED CONSTANTS',
                 '      BLOCK DATA BDINIT']
        for cname, members in F77_COMMONS:
            if cname not in ('CONST', 'CNTRL', 'IOUNIT'):
                continue
            for m, t, _ in members:
                lines.append('      %s %s' % (F77_TYPES[t], m))
            lines.append('      COMMON /%s/ %s' % (
                cname, ', '.join(m[0] for m in members)))
        lines += ['      DATA PI, TWOPI /3.14159265358979D0, 6.28318530717959D0/',
                  '      DATA SMALL, BIG /1.0D-30, 1.0D+30/',
                  '      DATA TOLER, RELAX, MAXITR, LVERB',
                  '     & /1.0D-8, 0.75D0, 100, .FALSE./',
                  '      DATA LUIN, LUOUT, LUERR /5, 6, 0/',
                  '      END']
        return lines


def closing(room, make_main):
    """The main program, made to fill most of the room that is left."""
    size = room - 15
    for _ in range(4):
        main = make_main(max(10, size))
        if len(main) <= room:
            break
        size -= len(main) - room + 20
    return main


def gen_fixed(lines, seed):
    rng = random.Random(seed)
    f = F77File(rng)
    out = ['C     GENERATED FORTRAN 77 BENCHMARK SOURCE, SEED %d' % seed]
    out += f.block_data()
    while len(out) < lines - 250:
        kind = rng.choice(['sub', 'sub', 'sub', 'func'])
        out += f.unit(kind, rng.randint(25, 110))
    return out + closing(lines - len(out), lambda n: f.unit('main', n))


# ---------------------------------------------------------------------------
# Free form (Fortran 95)
# ---------------------------------------------------------------------------

F95_STEMS = words('field grid mesh flux solver stats spline filter queue '
                  'graph tensor quad ode part bound cell wave heat')
F95_VERBS = words('init update smooth scale norm accum solve apply reset '
                  'count eval blend clip advance relax probe')
F95_LOCAL = {
    'R': words('acc tmp err res1 s1 s2 h dx dy rsum rmax rmin avg var scal '
               'fac wgt eps'),
    'I': words('m it cnt pos ioff nsum kmax ierr lo hi idx jdx nbad'),
    'L': words('done ok found conv'),
    'C80': words('line msg'),
    'C16': words('key word tag'),
}
F95_LOCAL_ARRAYS = words('work tmp1 buf1 diff wrk2 grad resid')
F95_DUMMY = {
    'A': words('a b x y w v u f g r'),
    'R': words('alpha beta tol h0 s0 t0 scale'),
    'I': words('niter k0 mode info kount'),
    'L': words('flag verbose'),
    'C*': words('label name'),
}
F95_LOOPVARS = words('i j k l ii jj kk')
F95_CONSTRUCTS = words('outer inner sweep scan rows cols search pass '
                       'refine check')
F95_WORDS = words('alpha beta gamma delta omega sigma kappa theta')


def fpack(text, ind):
    """Free-form lines of one statement, continued with '&' as needed."""
    parts = pack(text, 98, ind, ind + 4)
    assert len(parts) <= 30, text
    return [p + ' &' for p in parts[:-1]] + [parts[-1]]


class FVar:
    """A variable in scope: type code, rank, shape class, definability."""

    def __init__(self, name, t, rank=0, cls=None, assign=True,
                 optional=False, pointer=False):
        self.name, self.t, self.rank, self.cls = name, t, rank, cls
        self.assign, self.optional, self.pointer = assign, optional, pointer


class FType:
    def __init__(self, name, comps):
        self.name = name
        self.comps = comps  # (name, type code, rank, initial value or None)


class FArg:
    def __init__(self, name, t, rank, intent, optional=False):
        self.name, self.t, self.rank = name, t, rank
        self.intent, self.optional = intent, optional


class FProc:
    """A procedure's interface: enough to call it and to declare it."""

    def __init__(self, name, kind, args, rtype=None, prefix=''):
        self.name, self.kind, self.args = name, kind, args
        self.rtype, self.prefix = rtype, prefix


def f95_type(t):
    if t == 'I':
        return 'integer'
    if t == 'R':
        return 'real(dp)'
    if t == 'L':
        return 'logical'
    if t.startswith('C'):
        return 'character(len=%s)' % t[1:]
    return 'type(%s)' % t[2:]


def arg_decl(a, cls_dims):
    attrs = [f95_type(a.t), 'intent(%s)' % a.intent]
    if a.optional:
        attrs.append('optional')
    return '%s :: %s%s' % (', '.join(attrs), a.name, cls_dims(a))


def assumed(a):
    return '' if a.rank == 0 else '(%s)' % ','.join([':'] * a.rank)


def interface_lines(p, dims=assumed):
    """The header and declarations of a procedure (for a body or interface)."""
    names = ', '.join(a.name for a in p.args)
    if p.kind in ('sub', 'ext'):
        head = '%ssubroutine %s(%s)' % (p.prefix, p.name, names)
    else:
        head = '%sfunction %s(%s) result(res)' % (p.prefix, p.name, names)
    decl = [arg_decl(a, dims) for a in p.args]
    if p.kind == 'afunc':
        decl.append('real(dp) :: res(size(%s))' % p.args[0].name)
    elif p.kind not in ('sub', 'ext'):
        decl.append('%s :: res' % f95_type(p.rtype))
    return head, decl


class FScope:
    """The body of one procedure or main program under construction."""

    def __init__(self, gen, rng, pure=False, io=True):
        self.gen, self.rng = gen, rng
        self.pure = pure
        self.io = io and not pure
        self.vars = {}
        self.names = set()
        self.decls = []
        self.pre = []
        self.post = []
        self.body = []
        self.active = []      # (loop variable, class) of enclosing DO loops
        self.frozen = []      # counters of enclosing DO WHILE loops
        self.constructs = []  # names of the enclosing named DO constructs
        self.extent = {}      # class -> extent expression
        self.procs = []       # procedures this scope may call
        self.types = []       # derived types this scope may declare
        self.nconstruct = 0

    # -- output -------------------------------------------------------------
    def emit(self, text, indent):
        self.body += fpack(text, indent)

    # -- names and variables ------------------------------------------------
    def add(self, v):
        self.vars[v.name] = v
        self.names.add(v.name)
        return v

    def fresh(self, pool):
        free = [n for n in pool if n not in self.names]
        if not free:
            return None
        n = self.rng.choice(free)
        self.names.add(n)
        return n

    def establish(self, cls):
        """An expression for the extent of class cls, declaring it if new."""
        if cls in self.extent:
            return self.extent[cls]
        if cls == 'K3':
            return '3'
        name = {'A': 'n', 'M1': 'n1', 'M2': 'n2', 'CA': 'nc'}[cls]
        if name in self.names:
            return None
        self.names.add(name)
        self.decls.append('integer :: %s' % name)
        self.pre.insert(0, '%s = %d' % (name, self.rng.choice([16, 32, 64,
                                                                100])))
        self.extent[cls] = name
        return name

    def local(self, t, rank=0, cls=None):
        """A definable local variable of this kind, made if there is none."""
        rng = self.rng
        for v in self.vars.values():
            if v.t == t and v.rank == rank and v.cls == cls and v.assign \
                    and not v.optional and not v.pointer \
                    and not getattr(v, 'module', False) \
                    and v.name not in self.frozen \
                    and v.name not in [a for a, _ in self.active]:
                if rng.random() < 0.8:
                    return v.name
        if rank == 0:
            pool = F95_LOCAL.get(t, [])
            if t.startswith('T:'):
                pool = ['%s%d' % (t[2:-2], k) for k in range(1, 4)]
            name = self.fresh(pool)
            if not name:
                return None
            self.decls.append('%s :: %s' % (f95_type(t), name))
            self.add(FVar(name, t))
            return name
        if self.pure:
            return None
        if cls in ('M1', 'M2'):
            cls = 'M'
        if rank == 2:
            e1, e2 = self.establish('M1'), self.establish('M2')
            exts = [e1, e2]
        else:
            exts = [self.establish(cls)]
        if None in exts:
            return None
        if t == 'R':
            name = self.fresh(F95_LOCAL_ARRAYS if rank == 1 else
                              ['tmp2', 'wk2', 'acc2'])
        else:
            name = self.fresh(['%ss%d' % (t[2:-2], k) for k in range(1, 4)])
        if not name:
            return None
        dimtext = ','.join([':'] * rank)
        self.decls.append('%s, allocatable :: %s(%s)'
                          % (f95_type(t), name, dimtext))
        self.pre.append('allocate(%s(%s))' % (name, ', '.join(exts)))
        self.post.append('deallocate(%s)' % name)
        self.add(FVar(name, t, rank, cls))
        return name

    # -- expressions --------------------------------------------------------
    def index(self, cls, used=()):
        for var, c in reversed(self.active):
            if c == cls and var not in used:
                return var
        if cls == 'K3':
            return str(self.rng.randint(1, 3))
        return '1'

    def elem(self, v):
        if v.rank == 1:
            return '%s(%s)' % (v.name, self.index(v.cls))
        i = self.index('M1')
        return '%s(%s, %s)' % (v.name, i, self.index('M2', (i,)))

    def refs(self, t, assign=False):
        """Scalar references of type t: variables, elements, components."""
        out = []
        active = [a for a, _ in self.active] + self.frozen
        for v in self.vars.values():
            if v.optional or v.pointer or (assign and not v.assign):
                continue
            if v.t == t:
                if v.rank == 0:
                    if not (assign and v.name in active):
                        out.append(v.name)
                else:
                    out.append(self.elem(v))
            elif v.t.startswith('T:'):
                base = v.name if v.rank == 0 else \
                    '%s(%s)' % (v.name, self.index('CA'))
                for cn, ct, cr, _ in self.gen.types[v.t[2:]].comps:
                    if ct != t:
                        continue
                    if cr == 0:
                        out.append('%s%%%s' % (base, cn))
                    elif cr == 1 and ct == 'R' and cn == 'x':
                        out.append('%s%%x(%s)' % (base, self.index('K3')))
        return out

    def rconst(self):
        return self.rng.choice(['0.5_dp', '1.0_dp', '2.0_dp', '0.25_dp',
                                '1.0e-3_dp', '3.75_dp', '1.0e-6_dp',
                                '10.0_dp', '0.1_dp'])

    def leaf(self, t, const_ok=True):
        rng = self.rng
        if const_ok and rng.random() < 0.2:
            return (self.rconst() if t == 'R' else str(rng.randint(1, 99))), \
                False
        cands = self.refs(t)
        if t == 'I':
            cands += [a for a, _ in self.active]
        if cands:
            return rng.choice(cands), True
        other = 'I' if t == 'R' else 'R'
        cands = self.refs(other)
        if cands:
            x = rng.choice(cands)
            return ('real(%s, dp)' % x if t == 'R' else 'nint(%s)' % x), True
        return (self.rconst() if t == 'R' else '7'), False

    def arrays(self, t='R', cls='A', assign=False):
        return [v.name for v in self.vars.values()
                if v.t == t and v.cls == cls and v.rank == 1 and
                not v.optional and not v.pointer and (v.assign or not assign)]

    def varied(self, t, depth):
        """An expression of type t that contains a variable, so that no
        intrinsic call is folded into a constant that might not be
        representable."""
        a, av = self.expr(t, depth)
        if not av:
            a, _ = self.leaf(t, const_ok=False)
        return a

    def expr(self, t, depth):
        """A scalar expression of type 'I' or 'R': (text, has_variable)."""
        rng = self.rng
        if depth <= 0 or rng.random() < 0.15:
            return self.leaf(t)
        r = rng.random()
        if r < 0.5:
            op = rng.choice([' + ', ' - ', '*', ' + ', '*', '/'])
            a, av = self.expr(t, depth - 1)
            b, bv = self.expr(t, depth - 1)
            if not (av or bv):
                b, bv = self.leaf(t, const_ok=False)
            if op == '/':
                b = str(rng.randint(2, 9)) if t == 'I' else \
                    '(%s + abs(%s))' % (self.rconst(), b)
            elif op == ' - ' and rng.random() < 0.5:
                b = '(%s)' % b
            return join(a, op, b), True
        arrs = self.arrays()
        if r < 0.62 and arrs:
            a = rng.choice(arrs)
            if t == 'R':
                fn = rng.choice(['sum(%s)', 'maxval(abs(%s))', 'minval(%s)',
                                 'dot_product(%s, %s)', 'sum(%s*%s)',
                                 'sqrt(sum(%s**2))'])
                return fn.replace('%s', a, 1).replace('%s', rng.choice(arrs)), \
                    True
            fn = rng.choice(['size(%s)', 'count(%s > 0.0_dp)', 'size(%s, 1)'])
            return fn % a, True
        if r < 0.82:
            a = self.varied(t, depth - 1)
            if t == 'I':
                fn = rng.choice(['mod(%s, 7)', 'abs(%s)', 'max(%s, 1)',
                                 'min(%s, 100)', 'modulo(%s, 5)'])
                return fn % a, True
            b, _ = self.leaf('R', const_ok=False)
            fn = rng.choice(['sqrt(abs(@))', 'abs(@)', 'exp(-abs(@))',
                             'log(1.0_dp + abs(@))', 'sin(@)', 'cos(@)',
                             'tanh(@)', 'max(@, #)', 'min(@, #)',
                             'sign(@, #)'])
            return fn.replace('#', b).replace('@', a), True
        if r < 0.9:
            other = 'I' if t == 'R' else 'R'
            a = self.varied(other, depth - 1)
            return ('real(%s, dp)' % a if t == 'R' else
                    rng.choice(['int(%s)', 'nint(%s)']) % a), True
        if r < 0.95:
            call = self.function_call(t)
            if call:
                return call, True
        a, av = self.expr(t, depth - 1)
        if not av:
            return self.leaf(t, const_ok=False)
        if t == 'R' and rng.random() < 0.3:
            return '(%s)**2' % a, True
        return (('(%s)' % a) if has_operator(a) else a), True

    def cond(self, depth=1):
        rng = self.rng
        r = rng.random()
        logicals = self.refs('L')
        if logicals and r < 0.15:
            return rng.choice(['', '.not. ']) + rng.choice(logicals)
        arrs = self.arrays()
        if arrs and r < 0.25:
            a, _ = self.leaf('R', const_ok=False)
            return '%s(%s > %s)' % (rng.choice(['any', 'all']),
                                    rng.choice(arrs), a)
        t = rng.choice('IRR')
        a, _ = self.expr(t, 1)
        b, _ = self.leaf(t)
        c = '%s %s %s' % (a, rng.choice(['>', '<', '>=', '<=', '/=', '==']),
                          b)
        if depth > 0 and rng.random() < 0.3:
            c = join(c, rng.choice([' .and. ', ' .or. ']), self.cond(0))
        return c

    def aexpr(self, depth):
        """A real array expression of class 'A'."""
        rng = self.rng
        arrs = self.arrays()
        if depth <= 0 or rng.random() < 0.2:
            return rng.choice(arrs)
        r = rng.random()
        if r < 0.45:
            a = self.aexpr(depth - 1)
            if rng.random() < 0.5:
                s, _ = self.leaf('R')
                return join(s, rng.choice(['*', ' + ', ' - ']), a)
            return join(a, rng.choice([' + ', ' - ', '*']), self.aexpr(depth - 1))
        if r < 0.65:
            fn = rng.choice(['abs(%s)', 'sqrt(abs(%s))', 'max(%s, 0.0_dp)',
                             'min(%s, 1.0_dp)', 'exp(-abs(%s))'])
            return fn % self.aexpr(depth - 1)
        if r < 0.8:
            a, b = rng.sample(arrs, 2) if len(arrs) > 1 else (arrs[0], '0.0_dp')
            return 'merge(%s, %s, %s > %s)' % (a, b, a, b)
        ef = [p for p in self.procs if p.kind == 'elem']
        if ef and r < 0.92:
            p = rng.choice(ef)
            args = [self.aexpr(0) if k == 0 else self.leaf('R')[0]
                    for k in range(len(p.args))]
            return '%s(%s)' % (p.name, ', '.join(args))
        return '(%s)' % self.aexpr(depth - 1)

    # -- calls --------------------------------------------------------------
    def actuals(self, p):
        rng = self.rng
        args = []
        keyword = False
        known = {'T:' + t.name for t in self.types}
        taken = set()  # arrays already passed: no argument is passed twice
        for a in p.args:
            if a.t.startswith('T:') and a.t not in known:
                return None
            if a.optional:
                if rng.random() < 0.5:
                    keyword = True
                    continue
            pre = a.name + '=' if keyword or (a.optional and
                                              rng.random() < 0.7) else ''
            if a.optional:
                keyword = True
            if a.t.startswith('C'):
                cs = self.refs('C16') + self.refs('C80')
                args.append(pre + (rng.choice(cs) if cs and rng.random() < 0.5
                                   else "'%s'" % rng.choice(F95_WORDS)))
                continue
            if p.kind == 'ext' and a.name == 'n':
                args.append(self.establish('A') or 'size(%s)' % (
                    self.arrays() or ['n'])[0])
                continue
            if a.rank == 0 and a.intent == 'in' and a.t in 'IR':
                e, _ = self.expr(a.t, 1)
                args.append(pre + e)
                continue
            if a.rank == 0 and a.intent == 'in' and a.t == 'L':
                args.append(pre + self.cond(0))
                continue
            if a.rank == 0:
                refs = self.refs(a.t, assign=True) if a.intent != 'in' else \
                    self.refs(a.t)
                if a.t.startswith('T:'):
                    refs = [r for r in refs if '%' not in r and '(' not in r]
                v = rng.choice(refs) if refs and rng.random() < 0.6 else \
                    self.local(a.t)
                if v is None:
                    return None
                args.append(pre + v)
                continue
            cls = 'M' if a.rank == 2 else ('A' if a.t == 'R' else 'CA')
            cands = [v.name for v in self.vars.values()
                     if v.t == a.t and v.rank == a.rank and not v.optional
                     and not v.pointer and (v.assign or a.intent == 'in')
                     and v.name not in taken]
            v = rng.choice(cands) if cands and rng.random() < 0.8 else \
                self.local(a.t, a.rank, cls)
            if v is None or v in taken:
                return None
            taken.add(v)
            args.append(pre + v)
        return args

    def callable_procs(self, kinds):
        out = []
        for p in self.procs:
            if p.kind in kinds and (not self.pure or 'pure' in p.prefix or
                                    'elemental' in p.prefix):
                out.append(p)
        return out

    def function_call(self, t):
        cands = [p for p in self.callable_procs(('func',)) if p.rtype == t]
        if not cands or getattr(self, 'in_call', False):
            return None
        p = self.rng.choice(cands)
        self.in_call = True
        args = self.actuals(p)
        self.in_call = False
        if args is None:
            return None
        return call_text(p.name + '(', args)

    # -- statements ---------------------------------------------------------
    def s_assign(self, ind):
        rng = self.rng
        t = rng.choice('RRRI')
        targets = self.refs(t, assign=True)
        if not targets:
            targets = [self.local(t)]
            if targets[0] is None:
                return
        lhs = rng.choice(targets)
        for _ in range(4):
            e, _ = self.expr(t, rng.randint(1, 3))
            if has_operator(e):
                break
        self.emit(join(lhs + ' = ', e), ind)
        if rng.random() < 0.08 and len(self.body[-1]) < 80:
            self.body[-1] += '  ! ' + rng.choice(COMMENTS)

    def s_array(self, ind):
        rng = self.rng
        targets = self.arrays(assign=True)
        if not targets:
            t = self.local('R', 1, 'A')
            if not t:
                return self.s_assign(ind)
            targets = [t]
        lhs = rng.choice(targets)
        if rng.random() < 0.3 and 'A' in self.extent:
            n = self.extent['A']
            src = rng.choice(self.arrays())
            self.emit(join('%s(2:%s-1) = ' % (lhs, n),
                           '0.5_dp*(%s(1:%s-2) + %s(3:%s))'
                           % (src, n, src, n)), ind)
            return
        self.emit(join(lhs + ' = ', self.aexpr(2)), ind)

    def s_do(self, ind, depth):
        rng = self.rng
        classes = sorted({v.cls if v.cls != 'M' else rng.choice(['M1', 'M2'])
                          for v in self.vars.values()
                          if v.rank > 0 and v.cls and not v.optional} |
                         ({'K3'} if any(v.t.startswith('T:')
                                        for v in self.vars.values()) else
                          set()))
        free = [v for v in F95_LOOPVARS
                if v not in [a for a, _ in self.active]]
        if not classes or not free:
            return self.s_assign(ind)
        nest = rng.randint(1, min(2, len(free), depth))
        opened = []
        for level in range(nest):
            cls = rng.choice(classes)
            ext = self.extent.get(cls) or self.establish(cls)
            if cls == 'CA' and not ext:
                ext = 'size(%s)' % [v.name for v in self.vars.values()
                                    if v.cls == 'CA'][0]
            if ext is None:
                break
            var = free[level]
            if var not in self.vars:
                self.decls.append('integer :: %s' % var)
                self.add(FVar(var, 'I', assign=False))
            name = None
            if rng.random() < 0.4:
                self.nconstruct += 1
                name = '%s%d' % (rng.choice(F95_CONSTRUCTS), self.nconstruct)
            head = 'do %s = 1, %s' % (var, ext)
            if rng.random() < 0.1:
                head = 'do %s = %s, 1, -1' % (var, ext)
            self.emit(('%s: ' % name if name else '') + head,
                      ind + 2 * level)
            self.active.append((var, cls))
            self.constructs.append(name)
            opened.append(name)
        inner = ind + 2 * len(opened)
        for _ in range(rng.randint(1, 3)):
            r = rng.random()
            if r < 0.5 or depth <= 1:
                self.s_assign(inner)
            elif r < 0.7:
                self.s_if(inner, depth - 1)
            elif r < 0.85:
                names = [c for c in self.constructs if c]
                word = rng.choice(['cycle', 'exit'])
                self.emit('if (%s) %s%s' % (
                    self.cond(0), word,
                    ' ' + rng.choice(names) if names and rng.random() < 0.7
                    else ''), inner)
            else:
                self.s_do(inner, depth - 1)
        for level in reversed(range(len(opened))):
            self.emit('end do' + (' %s' % opened[level] if opened[level]
                                  else ''), ind + 2 * level)
            self.active.pop()
            self.constructs.pop()

    def s_if(self, ind, depth):
        rng = self.rng
        name = None
        if rng.random() < 0.2:
            self.nconstruct += 1
            name = 'check%d' % self.nconstruct
        self.emit(('%s: ' % name if name else '') +
                  'if (%s) then' % self.cond(), ind)
        self.block(ind + 2, depth - 1)
        for _ in range(rng.choice([0, 0, 1, 2])):
            self.emit('else if (%s) then%s' % (self.cond(), ' ' + name
                                               if name else ''), ind)
            self.block(ind + 2, depth - 1)
        if rng.random() < 0.5:
            self.emit('else' + (' ' + name if name else ''), ind)
            self.block(ind + 2, depth - 1)
        self.emit('end if' + (' ' + name if name else ''), ind)

    def block(self, ind, depth):
        for _ in range(self.rng.randint(1, 2)):
            self.statement(ind, depth, top=False)

    def s_select(self, ind, depth):
        rng = self.rng
        chars = self.refs('C16')
        if chars and rng.random() < 0.3:
            self.emit('select case (trim(%s))' % rng.choice(chars), ind)
            ws = rng.sample(F95_WORDS, rng.randint(2, 4))
            for k, w in enumerate(ws):
                if k == 0 and len(ws) > 2:
                    self.emit("case ('%s', '%s')" % (w, ws.pop()), ind)
                else:
                    self.emit("case ('%s')" % w, ind)
                self.block(ind + 2, depth - 1)
            self.emit("case ('x':'z')", ind)
            self.block(ind + 2, depth - 1)
        else:
            sel = self.refs('I') + [a for a, _ in self.active]
            if not sel:
                return self.s_assign(ind)
            self.emit('select case (%s)' % rng.choice(sel), ind)
            v = rng.randint(-2, 2)
            self.emit('case (:%d)' % v, ind)
            self.block(ind + 2, depth - 1)
            for _ in range(rng.randint(1, 3)):
                lo = v + rng.randint(1, 3)
                hi = lo + rng.randint(0, 4)
                v = hi
                if lo == hi:
                    self.emit('case (%d)' % lo, ind)
                elif rng.random() < 0.3:
                    self.emit('case (%d, %d)' % (lo, hi), ind)
                else:
                    self.emit('case (%d:%d)' % (lo, hi), ind)
                self.block(ind + 2, depth - 1)
        if rng.random() < 0.7:
            self.emit('case default', ind)
            self.block(ind + 2, depth - 1)
        self.emit('end select', ind)

    def s_where(self, ind):
        rng = self.rng
        targets = self.arrays(assign=True)
        arrs = self.arrays()
        if not targets:
            return self.s_array(ind)
        a = rng.choice(arrs)
        s, _ = self.leaf('R')
        if rng.random() < 0.3:
            self.emit(join('where (%s > %s) ' % (a, s),
                           '%s = %s' % (rng.choice(targets), self.aexpr(1))),
                      ind)
            return
        self.emit('where (%s %s %s)' % (a, rng.choice(['>', '<', '>=']), s),
                  ind)
        self.emit(join(rng.choice(targets) + ' = ', self.aexpr(2)), ind + 2)
        if rng.random() < 0.6:
            self.emit('elsewhere', ind)
            self.emit(join(rng.choice(targets) + ' = ', self.aexpr(1)),
                      ind + 2)
        self.emit('end where', ind)

    def s_forall(self, ind):
        rng = self.rng
        targets = self.arrays(assign=True)
        free = [v for v in F95_LOOPVARS
                if v not in [a for a, _ in self.active]]
        if not targets or 'A' not in self.extent or not free:
            return self.s_array(ind)
        i = free[0]
        if i not in self.vars:
            self.decls.append('integer :: %s' % i)
            self.add(FVar(i, 'I', assign=False))
        n = self.extent['A']
        b, a = rng.choice(targets), rng.choice(self.arrays())
        if rng.random() < 0.5:
            self.emit(join('forall (%s = 2:%s-1) ' % (i, n),
                           '%s(%s) = 0.25_dp*(%s(%s-1) + 2.0_dp*%s(%s) + %s(%s+1))'
                           % (b, i, a, i, a, i, a, i)), ind)
        else:
            self.emit('forall (%s = 1:%s, %s(%s) /= 0.0_dp)' % (i, n, a, i),
                      ind)
            self.emit('%s(%s) = 1.0_dp/%s(%s)' % (b, i, a, i), ind + 2)
            self.emit('end forall', ind)

    def s_call(self, ind):
        cands = self.callable_procs(('sub', 'ext'))
        if not cands:
            return self.s_assign(ind)
        p = self.rng.choice(cands)
        args = self.actuals(p)
        if args is None:
            return self.s_assign(ind)
        self.emit(call_text('call %s(' % p.name, args), ind)

    def s_write(self, ind):
        rng = self.rng
        r = rng.random()
        e, _ = self.expr('R', 1)
        k, _ = self.expr('I', 1)
        if r < 0.3:
            line = self.local('C80')
            if line is None:
                return
            self.emit(join("write(%s, '(a,i0,a,es12.4)') " % line,
                           "'step ', %s, ' value ', %s" % (k, e)), ind)
            self.emit("write(*, '(a)') trim(%s)" % line, ind)
        elif r < 0.5:
            arrs = self.arrays()
            if arrs:
                self.emit("write(out_unit, '(4(1x,f12.5))') %s(1:4)"
                          % rng.choice(arrs), ind)
            else:
                self.emit(join("print '(a,es14.6)', ", "'value = ', %s" % e),
                          ind)
        elif r < 0.7:
            self.emit(join("write(*, *) '%s', " % rng.choice(F95_WORDS), e,
                           ', ', k), ind)
        else:
            line = self.local('C80')
            ios = self.local('I')
            x = self.local('R')
            if None in (line, ios, x):
                return
            self.emit("write(%s, '(es20.10)') %s" % (line, e), ind)
            self.emit('read(%s, *, iostat=%s) %s' % (line, ios, x), ind)
            self.emit('if (%s /= 0) %s = 0.0_dp' % (ios, x), ind)

    def s_alloc(self, ind):
        rng = self.rng
        n = self.establish('A')
        name = self.fresh(['scratch', 'stage', 'hold'])
        ierr = self.local('I')
        if not name or not n or not ierr:
            return self.s_assign(ind)
        self.decls.append('real(dp), allocatable :: %s(:)' % name)
        self.emit('allocate(%s(%s), stat=%s)' % (name, n, ierr), ind)
        self.emit('if (%s /= 0) then' % ierr, ind)
        self.emit("write(err_unit, '(a)') 'allocation failed'", ind + 2)
        self.emit('return', ind + 2)
        self.emit('end if', ind)
        self.add(FVar(name, 'R', 1, 'A'))
        self.s_array(ind)
        self.s_array(ind)
        self.emit('deallocate(%s)' % name, ind)
        del self.vars[name]

    def s_pointer(self, ind):
        rng = self.rng
        arrs = [v for v in self.vars.values() if v.rank == 1 and v.t == 'R'
                and v.cls == 'A' and v.assign and not v.optional
                and getattr(v, 'target', False)]
        name = self.fresh(['pv', 'view', 'pw'])
        if not arrs or not name or 'A' not in self.extent:
            return self.s_array(ind)
        self.decls.append('real(dp), pointer :: %s(:)' % name)
        a = rng.choice(arrs).name
        self.emit('nullify(%s)' % name, ind)
        self.emit('%s => %s(1:%s:2)' % (name, a, self.extent['A']), ind)
        self.emit('if (associated(%s)) %s = %s*%s'
                  % (name, name, self.rconst(), name), ind)

    def s_types(self, ind):
        rng = self.rng
        tvars = [v for v in self.vars.values()
                 if v.t.startswith('T:') and v.rank == 0 and v.assign]
        if not tvars:
            ts = [t for t in self.types]
            if not ts:
                return self.s_assign(ind)
            n = self.local('T:' + rng.choice(ts).name)
            if n is None:
                return self.s_assign(ind)
            tvars = [self.vars[n]]
        v = rng.choice(tvars)
        t = self.gen.types[v.t[2:]]
        r = rng.random()
        if r < 0.3 and t.ctor:
            vals = []
            for cn, ct, cr, _ in t.comps:
                if ct == 'I':
                    vals.append(self.expr('I', 1)[0])
                elif ct == 'R' and cr == 0:
                    vals.append(self.expr('R', 1)[0])
                elif ct == 'R':
                    vals.append('(/ %s, %s, %s /)' % tuple(
                        self.leaf('R')[0] for _ in range(3)))
                elif ct == 'L':
                    vals.append(rng.choice(['.true.', '.false.']))
                else:
                    vals.append("'%s'" % rng.choice(F95_WORDS))
            self.emit(join('%s = %s(' % (v.name, t.name),
                           *[x + (', ' if k < len(vals) - 1 else ')')
                             for k, x in enumerate(vals)]), ind)
        elif r < 0.45 and t.plus:
            others = [w.name for w in self.vars.values()
                      if w.t == v.t and w.rank == 0]
            self.emit('%s = %s + %s' % (v.name, rng.choice(others),
                                        rng.choice(others)), ind)
        else:
            e, _ = self.expr('R', 2)
            self.emit(join('%s%%x = %s%%x*' % (v.name, v.name), '(', e, ')'),
                      ind)
            self.emit(join('%s%%weight = ' % v.name, self.expr('R', 2)[0]),
                      ind)

    def s_module_var(self, ind):
        mv = [v for v in self.vars.values() if getattr(v, 'module', False)]
        if not mv or self.pure:
            return self.s_assign(ind)
        v = self.rng.choice(mv)
        if v.t == 'I':
            self.emit('%s = %s + 1' % (v.name, v.name), ind)
        else:
            self.emit(join('%s = %s + ' % (v.name, v.name),
                           self.expr('R', 1)[0]), ind)

    def s_dowhile(self, ind, depth):
        it = self.local('I')
        err = self.local('R')
        if it is None or err is None:
            return self.s_assign(ind)
        self.emit('%s = 0' % it, ind)
        self.emit('do while (%s < %d .and. abs(%s) > 1.0e-8_dp)'
                  % (it, self.rng.randint(5, 50), err), ind)
        self.emit('%s = %s + 1' % (it, it), ind + 2)
        self.frozen += [it, err]
        self.block(ind + 2, depth - 1)
        del self.frozen[-2:]
        self.emit(join('%s = %s*' % (err, err), self.expr('R', 1)[0]), ind + 2)
        self.emit('end do', ind)

    def statement(self, ind, depth, top=True):
        rng = self.rng
        r = rng.random()
        if r < 0.25:
            if r < 0.08:
                self.body.append('')
            self.body.append(' ' * ind + '! ' + rng.choice(COMMENTS))
            r = rng.random()
        io = self.io
        if r < 0.22:
            self.s_assign(ind)
        elif r < 0.34:
            self.s_array(ind)
        elif r < 0.50 and depth > 0:
            self.s_do(ind, depth)
        elif r < 0.60 and depth > 0:
            self.s_if(ind, depth)
        elif r < 0.66 and depth > 0:
            self.s_select(ind, depth)
        elif r < 0.71:
            self.s_where(ind)
        elif r < 0.75:
            self.s_forall(ind)
        elif r < 0.82 and not self.pure:
            self.s_call(ind)
        elif r < 0.87 and io:
            self.s_write(ind)
        elif r < 0.89 and top and not self.pure:
            self.s_alloc(ind)
        elif r < 0.91 and not self.pure:
            self.s_pointer(ind)
        elif r < 0.95:
            self.s_types(ind)
        elif r < 0.97 and not self.pure:
            self.s_module_var(ind)
        elif r < 0.99 and depth > 0:
            self.s_dowhile(ind, depth)
        else:
            self.s_assign(ind)


F95_KIND_DECLS = [
    'integer, parameter :: dp = selected_real_kind(15, 307)',
    'integer, parameter :: out_unit = 6, err_unit = 0',
    'real(dp), parameter :: tiny_value = 1.0e-30_dp']


class F95File:
    """The modules and procedures of one free-form file.

    A standalone file declares its kind parameters in each unit instead of
    using the module bench_kinds, so that the unit needs no other file."""

    def __init__(self, rng, standalone=False):
        self.rng = rng
        self.standalone = standalone
        self.count = 0
        self.types = {}     # name -> FType
        self.modules = []   # (name, [public procs], [types], [vars])
        self.externals = []  # FProc of external procedures

    def kinds_module(self):
        return ['module bench_kinds',
                '  implicit none',
                '  public',
                '  integer, parameter :: dp = selected_real_kind(15, 307)',
                '  integer, parameter :: sp = selected_real_kind(6, 37)',
                '  integer, parameter :: i8 = selected_int_kind(18)',
                '  integer, parameter :: out_unit = 6, err_unit = 0',
                '  real(dp), parameter :: pi = 3.141592653589793_dp',
                '  real(dp), parameter :: tiny_value = 1.0e-30_dp',
                'end module bench_kinds', '']

    # -- signatures ---------------------------------------------------------
    def signature(self, name, kind, types):
        rng = self.rng
        used = set()

        def pick(pool):
            n = rng.choice([x for x in pool if x not in used] or [None])
            used.add(n)
            return n
        args = []
        if kind == 'elem':
            for _ in range(rng.randint(1, 2)):
                args.append(FArg(pick(F95_DUMMY['R']), 'R', 0, 'in'))
            return FProc(name, 'func', args, 'R', 'elemental ')
        if kind in ('sub', 'afunc', 'pfunc', 'ext'):
            args.append(FArg(pick(F95_DUMMY['A']), 'R', 1,
                             'in' if kind != 'sub' else
                             rng.choice(['in', 'inout'])))
        intent_any = ['in', 'inout', 'out'] if kind in ('sub', 'ext') else \
            ['in']
        for _ in range(rng.randint(0, 3)):
            r = rng.random()
            if r < 0.3:
                args.append(FArg(pick(F95_DUMMY['A']), 'R', 1,
                                 rng.choice(intent_any)))
            elif r < 0.5:
                args.append(FArg(pick(F95_DUMMY['R']), 'R', 0, 'in'))
            elif r < 0.6 and kind != 'ext':
                args.append(FArg('q', 'R', 2, rng.choice(intent_any))
                            if 'q' not in used else
                            FArg(pick(F95_DUMMY['I']), 'I', 0, 'in'))
                used.add('q')
            elif r < 0.75 and types and kind != 'ext':
                t = rng.choice(types)
                # A derived-type dummy is never INTENT(OUT): nothing would
                # define it before the body reads it.
                intent = rng.choice(intent_any)
                args.append(FArg(pick(['c', 'cell', 'item']), 'T:' + t.name,
                                 rng.choice([0, 0, 1]),
                                 'inout' if intent == 'out' else intent))
            elif r < 0.85 and len(used & set(F95_DUMMY['C*'])) < 2:
                args.append(FArg(pick(F95_DUMMY['C*']), 'C*', 0, 'in'))
            else:
                args.append(FArg(pick(F95_DUMMY['I']), 'I', 0,
                                 rng.choice(intent_any)))
        if kind in ('sub', 'ext') and rng.random() < 0.5:
            args.append(FArg(pick(F95_DUMMY['I']), 'I', 0, 'out'))
        if kind == 'sub' and rng.random() < 0.3:
            args.append(FArg(pick(F95_DUMMY['R']), 'R', 0, 'in', True))
        if kind == 'ext':
            args.insert(0, FArg('n', 'I', 0, 'in'))
            return FProc(name, 'ext', args)
        if kind == 'sub':
            return FProc(name, 'sub', args)
        if kind == 'afunc':
            return FProc(name, 'afunc', args, 'R')
        rtype = rng.choice('RRI')
        return FProc(name, 'func', args, rtype,
                     'pure ' if kind == 'pfunc' else '')

    # -- bodies -------------------------------------------------------------
    def body(self, p, ind, procs, types, module_vars, size):
        """Lines of a procedure body (declarations and statements)."""
        rng = self.rng
        pure = 'pure' in p.prefix or 'elemental' in p.prefix
        s = FScope(self, rng, pure=pure)
        s.procs = [q for q in procs if q is not p]
        s.types = types
        for v in module_vars:
            w = s.add(FVar(v.name, v.t, v.rank, v.cls, assign=not pure))
            w.module = True
        for a in p.args:
            cls = None
            if a.rank == 1:
                cls = 'A' if a.t == 'R' else 'CA'
            elif a.rank == 2:
                cls = 'M'
            v = s.add(FVar(a.name, a.t, a.rank, cls,
                           assign=a.intent != 'in', optional=a.optional))
            if a.rank == 1 and a.t == 'R' and 'A' not in s.extent:
                if p.kind == 'ext':
                    s.extent['A'] = 'n'
                else:
                    s.names.add('n')
                    s.decls.append('integer :: n')
                    s.pre.append('n = size(%s)' % a.name)
                    s.extent['A'] = 'n'
            if a.rank == 2 and 'M1' not in s.extent:
                s.names.update(['n1', 'n2'])
                s.decls.append('integer :: n1, n2')
                s.pre += ['n1 = size(%s, 1)' % a.name,
                          'n2 = size(%s, 2)' % a.name]
                s.extent['M1'], s.extent['M2'] = 'n1', 'n2'
            if a.rank == 1 and cls == 'CA' and 'CA' not in s.extent:
                s.extent['CA'] = 'size(%s)' % a.name
        if p.kind == 'afunc':
            s.add(FVar('res', 'R', 1, 'A'))
        elif p.kind != 'sub' and p.kind != 'ext':
            s.add(FVar('res', p.rtype))
        for a in p.args:
            if a.optional:
                loc = s.local('R')
                if loc:
                    s.pre += ['if (present(%s)) then' % a.name,
                              '  %s = %s' % (loc, a.name), 'else',
                              '  %s = 1.0e-8_dp' % loc, 'end if']
        # An INTENT(OUT) dummy is defined before anything reads it.
        for a in p.args:
            if a.intent == 'out' and a.t in ('I', 'R'):
                s.pre.append('%s = %s' % (a.name, '0' if a.t == 'I' else '0.0_dp'))
        if not pure and rng.random() < 0.3 and 'A' in s.extent:
            name = s.fresh(['stash', 'cache'])
            s.decls.append('real(dp), allocatable, target :: %s(:)' % name)
            s.pre.append('allocate(%s(%s))' % (name, s.extent['A']))
            s.post.append('deallocate(%s)' % name)
            v = s.add(FVar(name, 'R', 1, 'A'))
            v.target = True
            s.pre.append('%s = 0.0_dp' % name)
        while len(s.body) < size:
            s.statement(ind, 3)
        if p.kind == 'afunc':
            s.emit(join('res = ', s.aexpr(2)), ind)
        elif p.kind == 'func':
            if p.rtype == 'L':
                s.emit('res = ' + s.cond(), ind)
            else:
                s.emit(join('res = ', s.expr(p.rtype, 2)[0]), ind)
        return [' ' * ind + x for x in s.decls + s.pre] + s.body + \
            [' ' * ind + x for x in s.post]

    def proc_lines(self, p, ind, procs, types, module_vars, size,
                   dims=assumed, prelude=()):
        head, decl = interface_lines(p, dims)
        lines = ['', ' ' * ind + '!> %s: %s' % (p.name, self.rng.choice([
            'apply one relaxation step to the field',
            'accumulate the weighted values', 'rescale and clip the data',
            'evaluate the local error estimate',
            'update the running statistics'])), ' ' * ind + head]
        lines += [' ' * (ind + 2) + u for u in prelude]
        lines += [' ' * (ind + 2) + d for d in decl]
        lines += self.body(p, ind + 2, procs, types, module_vars, size)
        lines.append(' ' * ind + 'end %s %s' % (
            'subroutine' if p.kind in ('sub', 'ext') else 'function', p.name))
        return lines

    def interface_block(self, ext, ind):
        lines = [' ' * ind + 'interface']
        for p in ext:
            head, decl = interface_lines(p, explicit)
            lines.append(' ' * (ind + 2) + head)
            lines.append(' ' * (ind + 4) + 'use bench_kinds')
            lines.append(' ' * (ind + 4) + 'implicit none')
            lines += [' ' * (ind + 4) + d for d in decl]
            lines.append(' ' * (ind + 2) + 'end subroutine ' + p.name)
        lines.append(' ' * ind + 'end interface')
        return lines

    # -- units --------------------------------------------------------------
    def module(self, size):
        rng = self.rng
        self.count += 1
        k = self.count
        stem = rng.choice(F95_STEMS)
        tag = '%s%d' % (stem, k)
        mname = '%s_mod_%d' % (stem, k)
        deps = rng.sample(self.modules[-12:], min(len(self.modules),
                                                   rng.randint(0, 2)))
        ext = rng.sample(self.externals[-10:], min(len(self.externals),
                                                   rng.randint(0, 2)))
        lines = ['', '!' + '-' * 70, '! %s: %s' % (mname, rng.choice([
            'the field arrays and their update rules',
            'cells of the grid with their statistics',
            'helpers for the iterative solver'])), '!' + '-' * 70,
            'module %s' % mname, '  use bench_kinds']
        procs, types, mvars = [], [], []
        for d in deps:
            if rng.random() < 0.5:
                lines.append('  use %s' % d[0])
            else:
                names = [p.name for p in d[1]] + [t.name for t in d[2]] + \
                    [v.name for v in d[3]] + (['operator(+)'] if d[4] else [])
                lines += fpack(join('use %s, only: ' % d[0],
                                    *[x + (', ' if i < len(names) - 1 else '')
                                      for i, x in enumerate(names)]), 2)
            procs += d[1]
            types += d[2]
        lines += ['  implicit none', '  private']
        if self.standalone:
            del lines[lines.index('  use bench_kinds')]
            lines += ['  ' + d for d in F95_KIND_DECLS]
        # Derived types.
        mytypes = []
        for j in range(rng.randint(1, 2)):
            tname = '%s_%s_t' % (tag, rng.choice(['cell', 'node', 'item'])
                                 if j == 0 else 'rec')
            if j and tname in self.types:
                break
            comps = [('id', 'I', 0, '0'), ('x', 'R', 1, '0.0_dp'),
                     ('weight', 'R', 0, '1.0_dp'), ('name', 'C16', 0, "' '")]
            if rng.random() < 0.5:
                comps.append(('active', 'L', 0, '.true.'))
            t = FType(tname, comps)
            t.ctor = True
            t.plus = False
            if rng.random() < 0.4:
                comps.append(('hist', 'R', 1, None))
                t.ctor = False
            lines.append('  type, public :: %s' % tname)
            for cn, ct, cr, init in comps:
                if cn == 'hist':
                    lines.append('    real(dp), pointer :: hist(:) => null()')
                elif cn == 'x':
                    lines.append('    real(dp) :: x(3) = 0.0_dp')
                else:
                    lines.append('    %s :: %s = %s' % (f95_type(ct), cn,
                                                        init))
            lines.append('  end type %s' % tname)
            self.types[tname] = t
            mytypes.append(t)
        lines += ['  integer, parameter :: nmax_%s = %d' % (tag,
                                                            rng.randint(8, 512)),
                  '  real(dp), parameter :: tol_%s = 1.0e-%d_dp' % (
                      tag, rng.randint(4, 12))]
        ncalls = FVar('ncalls_%s' % tag, 'I')
        total = FVar('total_%s' % tag, 'R')
        mvars = [ncalls, total]
        lines += ['  integer, public, save :: ncalls_%s = 0' % tag,
                  '  real(dp), public, save :: total_%s = 0.0_dp' % tag]
        if ext:
            lines += self.interface_block(ext, 2)
            procs = procs + ext
        # Procedures.
        mine = []
        n = max(2, size // 40)
        for j in range(n):
            kind = rng.choice(['sub', 'sub', 'sub', 'func', 'pfunc', 'elem',
                               'afunc'])
            name = '%s_%s' % (rng.choice(F95_VERBS), tag)
            while name in [p.name for p in mine]:
                name = '%s_%s' % (rng.choice(F95_VERBS), tag)
            mine.append(self.signature(name, kind, types + mytypes))
        generic = None
        if rng.random() < 0.4:
            generic = 'rescale_%s' % tag
            g1 = FProc(generic + '_v', 'sub', [FArg('a', 'R', 1, 'inout'),
                                               FArg('s0', 'R', 0, 'in')])
            g2 = FProc(generic + '_m', 'sub', [FArg('q', 'R', 2, 'inout'),
                                               FArg('s0', 'R', 0, 'in')])
            mine += [g1, g2]
            lines += ['  interface %s' % generic,
                      '    module procedure %s, %s' % (g1.name, g2.name),
                      '  end interface %s' % generic]
        plus = None
        if mytypes[0].ctor and rng.random() < 0.5:
            t = mytypes[0]
            plus = FProc('add_%s' % tag, 'func',
                         [FArg('c1', 'T:' + t.name, 0, 'in'),
                          FArg('c2', 'T:' + t.name, 0, 'in')],
                         'T:' + t.name, 'pure ')
            t.plus = True
            lines += ['  interface operator(+)',
                      '    module procedure %s' % plus.name,
                      '  end interface']
        public = [p.name for p in mine if p not in (plus,)]
        if generic:
            public = [x for x in public if not x.startswith(generic)] + \
                [generic]
        if plus:
            public.append('operator(+)')
        lines += fpack(join('public :: ', *[x + (', ' if i < len(public) - 1
                                                 else '')
                                            for i, x in enumerate(public)]), 2)
        lines.append('')
        lines.append('contains')
        done = []
        for p in mine:
            if p.name.startswith(str(generic)):
                lines += self.generic_body(p)
            else:
                lines += self.proc_lines(p, 2, procs + done, types +
                                         mytypes, mvars,
                                         rng.randint(8, max(10, min(
                                             45, size // n))))
            done.append(p)
        if plus:
            t = mytypes[0]
            lines += ['', '  pure function %s(c1, c2) result(res)' % plus.name,
                      '    type(%s), intent(in) :: c1, c2' % t.name,
                      '    type(%s) :: res' % t.name,
                      '    res = c1',
                      '    res%x = c1%x + c2%x',
                      '    res%weight = c1%weight + c2%weight',
                      '  end function %s' % plus.name]
        lines.append('')
        lines.append('end module %s' % mname)
        exported = [p for p in mine if not p.name.startswith(str(generic))]
        if generic:
            exported.append(FProc(generic, 'sub',
                                  [FArg('a', 'R', 1, 'inout'),
                                   FArg('s0', 'R', 0, 'in')]))
        self.modules.append((mname, exported, mytypes, mvars, plus))
        return lines

    def generic_body(self, p):
        a = p.args[0].name
        return ['', '  subroutine %s(%s, s0)' % (p.name, a),
                '    real(dp), intent(inout) :: %s(%s)' % (
                    a, ':' if p.args[0].rank == 1 else ':,:'),
                '    real(dp), intent(in) :: s0',
                '    if (abs(s0) > tiny_value) then',
                '      %s = %s/s0' % (a, a),
                '    else',
                '      %s = 0.0_dp' % a,
                '    end if',
                '  end subroutine %s' % p.name]

    def external(self, size):
        rng = self.rng
        self.count += 1
        name = 'ext_%s%d' % (rng.choice(F95_VERBS), self.count)
        p = self.signature(name, 'ext', [])
        prelude = ['implicit none'] + F95_KIND_DECLS if self.standalone \
            else ['use bench_kinds', 'implicit none']
        lines = self.proc_lines(p, 0, [], [], [], size, explicit, prelude)
        self.externals.append(p)
        return lines

    def main(self, size):
        rng = self.rng
        lines = ['', 'program bench_main', '  use bench_kinds']
        deps = self.modules[-4:]
        procs, types = [], []
        for d in deps:
            lines.append('  use %s' % d[0])
            procs += d[1]
            types += d[2]
        lines.append('  implicit none')
        if self.standalone:
            del lines[lines.index('  use bench_kinds')]
            lines += ['  ' + d for d in F95_KIND_DECLS]
        ext = self.externals[-3:]
        if ext:
            lines += self.interface_block(ext, 2)
        s = FScope(self, rng)
        s.procs = procs + ext
        s.types = types
        s.names.add('n')
        s.extent['A'] = 'n'
        for a in ('xs', 'ys'):
            s.add(FVar(a, 'R', 1, 'A'))
            s.names.add(a)
        s.decls += ['integer, parameter :: n = 1000',
                    'real(dp) :: xs(n), ys(n)', 'integer :: i']
        s.add(FVar('i', 'I', assign=False))
        s.pre += ['xs = (/ (real(i, dp)/real(n, dp), i = 1, n) /)',
                  'ys = 0.0_dp']
        while len(s.body) < size:
            s.statement(2, 3)
        lines += ['  ' + d for d in s.decls] + ['  ' + x for x in s.pre] + \
            s.body + ['  ' + x for x in s.post]
        lines.append("  write(out_unit, '(a)') 'done'")
        lines.append('end program bench_main')
        return lines


def explicit(a):
    if a.rank == 0:
        return ''
    return '(n)' if a.rank == 1 else '(n, n)'


def gen_free(lines, seed):
    rng = random.Random(seed)
    f = F95File(rng)
    out = ['! Generated Fortran 95 benchmark source, seed %d' % seed]
    out += f.kinds_module()
    while len(out) < lines - 700:
        if rng.random() < 0.15:
            out += f.external(rng.randint(10, 40))
        else:
            out += f.module(min(rng.randint(60, 300), lines - len(out) - 600))
    return out + closing(lines - len(out), f.main)


def gen_small(count, directory, seed):
    """Write count files of one small, self-contained program unit each."""
    os.makedirs(directory, exist_ok=True)
    rng = random.Random(seed)
    for k in range(1, count + 1):
        if k % 2:
            f = F77File(rng)
            f.count = k
            kind = rng.choice(['sub', 'sub', 'func', 'func', 'main'])
            lines = f.unit(kind, rng.randint(10, 40))
            name = 's%05d.f' % k
        else:
            f = F95File(rng, standalone=True)
            f.count = k
            r = rng.random()
            if r < 0.6:
                lines = f.module(rng.randint(20, 60))
            elif r < 0.9:
                lines = f.external(rng.randint(8, 30))
            else:
                lines = f.main(rng.randint(10, 30))
            name = 's%05d.f90' % k
        write_lines(os.path.join(directory, name), lines)


# ---------------------------------------------------------------------------
# Output
# ---------------------------------------------------------------------------

def pad(lines, total, mark):
    """Fill up to total lines with a closing block of comment lines."""
    k = 0
    while len(lines) < total:
        text = COMMENTS[k % len(COMMENTS)]
        lines.append(mark + '     ' + (text.upper() if mark == 'C' else text)
                     if k % 4 else mark)
        k += 1
    return lines


def write_lines(path, lines):
    text = '\n'.join(lines) + '\n'
    if path in (None, '-'):
        sys.stdout.write(text)
    else:
        with open(path, 'w') as f:
            f.write(text)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('mode', choices=['fixed', 'free', 'small'])
    ap.add_argument('count', type=int,
                    help='lines (fixed, free) or files (small)')
    ap.add_argument('-o', '--output', help='output file (default stdout)')
    ap.add_argument('-d', '--dir', help='output directory (small)')
    ap.add_argument('--seed', type=int, default=1)
    a = ap.parse_args()
    if a.count < 1:
        ap.error('count must be positive')
    if a.mode == 'fixed':
        write_lines(a.output, pad(gen_fixed(a.count, a.seed), a.count, 'C'))
    elif a.mode == 'free':
        write_lines(a.output, pad(gen_free(a.count, a.seed), a.count, '!'))
    else:
        if not a.dir:
            ap.error('small needs -d DIR')
        gen_small(a.count, a.dir, a.seed)


if __name__ == '__main__':
    main()

#!/usr/bin/env python3
"""Writes a valid program with one expression nested or chained as far as
the parser allows: parentheses, function references, subscripts of
subscripts, or a long flat chain of operators.  Resolution (and folding)
must take it without exhausting the stack and without a message.

    deep_expr.py paren|call|subscript|chain COUNT
"""
import sys


def expression(kind, n):
    if kind == 'paren':
        return 'x' + ''.join(' + (x' for _ in range(n)) + ')' * n
    if kind == 'call':
        return 'abs(' * n + 'x' + ')' * n
    if kind == 'subscript':
        return 'iv(' * n + '1' + ')' * n
    if kind == 'chain':
        return 'x' + ' + x * y' * n
    sys.exit('unknown kind ' + kind)


def continued(text, width=100):
    # Free-form continuation lines of at most `width` characters, each
    # broken after a parenthesis or a blank so that no name is split.
    pieces = []
    while len(text) > width:
        cut = max(text.rfind(c, 0, width) for c in '() ') + 1
        pieces.append(text[:cut])
        text = text[cut:]
    pieces.append(text)
    return ' &\n'.join(pieces)


if __name__ == '__main__':
    kind, n = sys.argv[1], int(sys.argv[2])
    lhs = 'k' if kind == 'subscript' else 'x'
    print('\n'.join([
        'program deep_expr',
        '  integer :: k, iv(1)',
        '  real :: x, y',
        '  iv = 1',
        '  read *, x, y',
        '  ' + lhs + ' = ' + continued(expression(kind, n)),
        '  print *, x, k',
        'end program deep_expr',
    ]))

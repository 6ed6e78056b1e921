// The work of constant arithmetic, counted rather than timed: every result
// and every intermediate value is a fresh number record stamped with the
// next allocation serial, so the serials used up while an operation runs
// count the numbers it made.  A loop that runs once per digit, per unit of
// an exponent or per element shows as a count that grows with the input; a
// bounded count shows the work does not blow up.
#pragma once

#include "arith/arith.h"

// The serial the next number made will carry (the probe uses one up).
inline int next_number_serial() {
  bignum probe = int_to_bi(12345);
  int serial = probe->serial;
  big_free(probe);
  return serial + 1;
}

// The count of numbers made while f runs.
template <typename F>
long numbers_made(F f) {
  int before = next_number_serial();
  f();
  return static_cast<long>(next_number_serial()) - before - 1;
}

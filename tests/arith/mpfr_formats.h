// The IEEE formats of the real kinds as MPFR sees them: precision and
// exponent range (for mpfr_subnormalize), and the machine type whose
// memory image a zor real of that kind must equal.
#pragma once

#include <mpfr.h>

namespace {

struct K4 {
  using T = float;
  static constexpr int kind = 4, prec = 24, bytes = 4;
  static constexpr mpfr_exp_t emin = -148, emax = 128;
  static void set(mpfr_ptr r, T v) { mpfr_set_flt(r, v, MPFR_RNDN); }
  static T get(mpfr_srcptr r) { return mpfr_get_flt(r, MPFR_RNDN); }
};
struct K8 {
  using T = double;
  static constexpr int kind = 8, prec = 53, bytes = 8;
  static constexpr mpfr_exp_t emin = -1073, emax = 1024;
  static void set(mpfr_ptr r, T v) { mpfr_set_d(r, v, MPFR_RNDN); }
  static T get(mpfr_srcptr r) { return mpfr_get_d(r, MPFR_RNDN); }
};
struct K10 {
  using T = long double;
  static constexpr int kind = 10, prec = 64, bytes = 10;
  static constexpr mpfr_exp_t emin = -16444, emax = 16384;
  static void set(mpfr_ptr r, T v) { mpfr_set_ld(r, v, MPFR_RNDN); }
  static T get(mpfr_srcptr r) { return mpfr_get_ld(r, MPFR_RNDN); }
};

}  // namespace

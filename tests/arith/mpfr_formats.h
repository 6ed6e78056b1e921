// The IEEE formats of the real kinds as MPFR sees them: precision and
// exponent range (for mpfr_subnormalize), and the machine type whose
// memory image a zor real of that kind must equal; and the MPFR reference
// operations in those formats that the exact arithmetic is checked against.
#pragma once

#include <mpfr.h>

#include <cmath>
#include <cstring>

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

// MPFR set to one format's precision and exponent range for the lifetime
// of the record; finish rounds the result `r` into the format.
template <class K>
struct Ref {
  mpfr_exp_t old_min = mpfr_get_emin(), old_max = mpfr_get_emax();
  mpfr_t a, b, r;
  Ref() {
    mpfr_set_emin(K::emin);
    mpfr_set_emax(K::emax);
    mpfr_inits2(K::prec, a, b, r, static_cast<mpfr_ptr>(nullptr));
  }
  ~Ref() {
    mpfr_clears(a, b, r, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_emin(old_min);
    mpfr_set_emax(old_max);
  }
  typename K::T finish(int inexact) {
    inexact = mpfr_check_range(r, inexact, MPFR_RNDN);
    mpfr_subnormalize(r, inexact, MPFR_RNDN);
    return K::get(r);
  }
};

using mpfr1 = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
using mpfr2 = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

// One MPFR operation of one or two operands of format K, rounded into the
// format as a zor real of that kind must be.
template <class K>
typename K::T ref1(mpfr1 f, typename K::T x) {
  Ref<K> m;
  K::set(m.a, x);
  return m.finish(f(m.r, m.a, MPFR_RNDN));
}

template <class K>
typename K::T ref2(mpfr2 f, typename K::T x, typename K::T y) {
  Ref<K> m;
  K::set(m.a, x);
  K::set(m.b, y);
  return m.finish(f(m.r, m.a, m.b, MPFR_RNDN));
}

// Whether two values of format K are the same datum: equal bytes, or both
// NaN.
template <class K>
bool same(typename K::T a, typename K::T b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::memcmp(&a, &b, K::bytes) == 0;
}

}  // namespace

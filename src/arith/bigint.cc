// Big integers: reference-counted arbitrary-precision integers in base
// 2^15, least significant digit first.
//
// The file has four layers.  The record layer allocates numbers from a free
// list, counts references and runs the optional consistency checks.  The
// magnitude layer works on plain digit arrays (std::vector<comp> or a
// pointer and a length): addition, subtraction, schoolbook and Karatsuba
// multiplication, and word-based long division.  The bi_ layer wraps the
// magnitudes with signs and the ownership rule (every operand consumed,
// every result a new reference).  The last layer converts to and from text
// and machine integers and packs numbers into the two's-complement images
// of the integer kinds for the bit operations.

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "arith/arith.h"

namespace {

// Fifteen bits leave headroom for carries: 32767*32767 + 32767 + 32767 is 2^30 - 1, so a digit
// product plus an old digit plus a carry still fits in 32 bits. comp has to be signed, because the
// subtraction loops detect a borrow by testing for a negative digit.
constexpr comp bi_radix = 32768;
constexpr int bi_comp_bits = 15;
constexpr comp digit_mask = bi_radix - 1;

// Products below this many digits (of the shorter operand) are done by
// the schoolbook method.
constexpr int karatsuba_threshold = 11;

using mag = std::vector<comp>;

}  // namespace

// Null until big_initialize builds them. They are permanent, so big_free ignores them and they can
// be handed to consuming operations without a big_copy.
bignum bi_0, bi_1, bi_2, bi_10, bi_m1, bi_maxint, bi_minint;

// Linked through the same next field as active_list, so a record can be on only one of the two
// lists at a time. Records here keep their digit buffers for reuse by alloc.
static bignum free_list;
static int free_count;
static bignum active_list;
static int active_count;   // live numbers
// Lower than active_count whenever numbers were allocated at a check level below 3, since alloc
// only lists them at level 3.
static int listed_count;   // numbers on the active list
// 0 skips the operand checks; 1 tests the reference count and searches the free list for the
// operand; 2 also recounts the free list; 3 replaces the operand's free-list search with a search
// of the active list and recounts both lists. From level 1 up, each check walks a list, so its
// cost grows with the number of records.
static int check_level;
static int serial_counter;

// The number records are records of the run; only the lists and counters
// are reset.
void zor_bigint_reset() {
  // The constants become null, so big_initialize has to run again before they are used.
  bi_0 = bi_1 = bi_2 = bi_10 = bi_m1 = bi_maxint = bi_minint = nullptr;
  free_list = active_list = nullptr;
  free_count = active_count = listed_count = 0;
  check_level = 0;
  serial_counter = 0;
}

// ---------------------------------------------------------------------------
// Records, references and checks
// ---------------------------------------------------------------------------

static void double_check() {
  int n = 0;
  for (bignum p = free_list; p; p = p->next) {
    if (p->refs != 0) zor_internal_error("double_check: non-zero ref on the free list");
    n++;
  }
  if (n != free_count)
    zor_internal_error("double_check: free_count is %d but the free list has %d items",
                       free_count, n);
}

static void triple_check() {
  int n = 0;
  for (bignum p = active_list; p; p = p->next) {
    if (p->refs == 0) zor_internal_error("triple_check: found a zero ref on the active list");
    n++;
  }
  if (n != listed_count)
    zor_internal_error("triple_check: active_count is %d but active_list has %d items",
                       listed_count, n);
}

// The consistency checks made on every operand.
static void check(bignum x) {
  if (check_level == 0) return;
  if (x->refs == 0) zor_internal_error("check: zero refs in bigint");
  if (x->refs < 0) zor_internal_error("check: negative refs in bigint");
  if (check_level < 3) {
    for (bignum p = free_list; p; p = p->next)
      if (p == x) zor_internal_error("check: attempt to use a bigint from the free list");
  }
  if (check_level >= 2) double_check();
  if (check_level >= 3) {
    // A number made before the level was raised to 3 is on no list, so only numbers marked as
    // listed are looked for.
    if (x->listed) {
      bignum p = active_list;
      while (p && p != x) p = p->next;
      if (!p) zor_internal_error("check: using a bigint not on the active list");
    }
    triple_check();
  }
}

// Makes room for n digits; new digits are zero.  The digits are records of
// the run like the number itself, so that a run that ends early frees them.
static void reserve(bignum x, int n) {
  if (n <= x->max_comps) return;
  // At least doubling keeps repeated growth of a recycled record cheap: with room for 4 digits, a
  // request for 5 gives 8, while a request for 20 gives 20.
  int size = std::max(2 * x->max_comps, n);
  auto *p = static_cast<comp *>(zor_getmem(sizeof(comp) * static_cast<size_t>(size)));
  if (x->max_comps > 0) std::memcpy(p, x->comps, sizeof(comp) * static_cast<size_t>(x->max_comps));
  zor_free(x->comps);
  x->comps = p;
  x->max_comps = size;
}

// A fresh number of n zero digits (n >= 1) with refs 1 and sign +1.
static bignum alloc(int n) {
  bignum x;
  // Only a recycled record needs its digits cleared here; the other branch relies on zor_getmem
  // handing out zeroed memory. Callers depend on the zeros, because several of them OR bits into
  // the result or leave its top digit unwritten.
  if (free_list) {
    x = free_list;
    if (check_level >= 1 && x->refs != 0) zor_internal_error("alloc: refs was not 0");
    free_list = x->next;
    free_count--;
    reserve(x, n);
    // Only the first n digits are cleared. Digits between n and max_comps may hold values from an
    // earlier use, so nothing may read past num_comps.
    std::memset(x->comps, 0, sizeof(comp) * n);
  } else {
    x = static_cast<bignum>(zor_getmem(sizeof(_bignum)));
    x->comps = static_cast<comp *>(zor_getmem(sizeof(comp) * static_cast<size_t>(n)));
    x->max_comps = n;
  }
  // Each field is set again because a recycled record still carries the values of the number it
  // last held.
  x->refs = 1;
  x->next = nullptr;
  x->num_comps = n;
  x->sign = 1;
  x->serial = serial_counter++;
  x->typeless = 0;
  x->real_sign = 0;
  x->real_exp = -1;
  x->ff = nullptr;
  x->listed = 0;
  active_count++;
  if (check_level >= 3) {
    x->next = active_list;
    active_list = x;
    x->listed = 1;
    listed_count++;
  }
  return x;
}

// Out-of-range levels are clamped, so 7 acts as 3 and -2 as 0. Raising the level does not list
// numbers that already exist.
void big_set_check_level(int level) { check_level = std::clamp(level, 0, 3); }

int big_active_count() { return active_count; }

// Adds a reference to the same record instead of copying digits, so the digits must not be changed
// while they are shared; big_clone gives a record that may be. A permanent number is not counted,
// which keeps its marker value intact.
bignum big_copy(bignum x) {
  check(x);
  if (x->refs != BIG_PERMANENT) x->refs++;
  return x;
}

// Gives up one reference; null and permanent numbers are accepted and ignored. The two reference
// tests run at every check level, even 0, so a second free of a record still on the free list is
// caught.
void big_free(bignum x) {
  if (!x || x->refs == BIG_PERMANENT) return;
  if (x->refs == 0) zor_internal_error("check: zero refs in bigint");
  if (x->refs < 0) zor_internal_error("check: negative refs in bigint");
  check(x);
  if (--x->refs > 0) return;

  active_count--;
  if (check_level >= 1 && active_count < 0)
    zor_internal_error("big_free: active_count went negative - double-freed bigint?");
  if (x->listed) {
    // Walks the links rather than the records, so that removing the head needs no special case.
    // This has to happen before x->next is overwritten by the free-list link below.
    bignum *link = &active_list;
    while (*link && *link != x) link = &(*link)->next;
    if (*link) *link = x->next;
    x->listed = 0;
    listed_count--;
  }
  x->next = free_list;
  free_list = x;
  free_count++;
}

// The caller must hold the only reference, because the count is replaced by the marker and cannot
// be recovered. The number still counts in active_count until big_terminate takes the marker off
// and frees it.
bignum big_permanent(bignum x) {
  check(x);
  if (check_level >= 1 && x->refs != 1) zor_internal_error("big_permanent: refs was not 1");
  x->refs = BIG_PERMANENT;
  return x;
}

// Sets the count to 1 however many copies were handed out, since copies of a permanent number were
// not counted. The next big_free therefore recycles the record, and no other holder may use it
// after that.
bignum big_depermanent(bignum x) {
  if (x->refs != BIG_PERMANENT) {
    if (check_level >= 1) zor_internal_error("big_depermanent: bignum was not permanent");
    return x;
  }
  x->refs = 1;
  return x;
}

// A copy of x's digits and fields in a new record; x is left alone.
static bignum duplicate(bignum x) {
  bignum y = alloc(x->num_comps);
  std::memcpy(y->comps, x->comps, sizeof(comp) * x->num_comps);
  y->sign = x->sign;
  y->typeless = x->typeless;
  y->real_sign = x->real_sign;
  y->real_exp = x->real_exp;
  y->ff = x->ff;
  return y;
}

// Consumes x and returns a number with one reference that may be changed in place. A sole
// reference is returned as it is; a shared or permanent number is duplicated, which is how
// bi_negate can work on bi_maxint without altering it.
bignum big_clone(bignum x) {
  check(x);
  if (x->refs == 1) return x;
  bignum y = duplicate(x);
  big_free(x);
  return y;
}

void big_initialize() {
  free_list = nullptr;
  free_count = 0;
  active_list = nullptr;
  active_count = listed_count = 0;
  check_level = 0;

  bi_0 = big_permanent(int_to_bi(0));
  bi_1 = big_permanent(int_to_bi(1));
  bi_2 = big_permanent(int_to_bi(2));
  bi_10 = big_permanent(int_to_bi(10));
  bi_m1 = big_permanent(int_to_bi(-1));
  bi_maxint = big_permanent(int_to_bi(INT_MAX));
  // Built from the constant above it, so the order matters: -2147483647 - 1 gives -2147483648.
  // bi_negate duplicates the permanent bi_maxint, and big_permanent then receives a fresh result
  // with a single reference.
  bi_minint = big_permanent(bi_int_subtract(bi_negate(bi_maxint), 1));
}

static void release_list(bignum list) {
  while (list) {
    // The link is read first because the record that holds it is freed in this pass.
    bignum next = list->next;
    zor_free(list->comps);
    zor_free(list);
    list = next;
  }
}

void big_terminate() {
  // The constants go first so that the leak test below counts only numbers that callers left
  // behind. The null test lets this run after a reset or a second time.
  for (bignum *c : {&bi_0, &bi_1, &bi_2, &bi_10, &bi_m1, &bi_maxint, &bi_minint}) {
    if (*c) big_free(big_depermanent(*c));
    *c = nullptr;
  }
  if (check_level >= 1 && active_count != 0)
    zor_internal_error("big_terminate: there were %d un-freed bigints", active_count);
  if (check_level >= 2) double_check();
  if (check_level >= 3) triple_check();

  release_list(free_list);
  release_list(active_list);
  free_list = active_list = nullptr;
  free_count = active_count = listed_count = 0;
}

void big_done() { big_terminate(); }

// ---------------------------------------------------------------------------
// Magnitudes
// ---------------------------------------------------------------------------

// Significant length of a digit array (at least 1 when n >= 1).
static int significant(const comp *a, int n) {
  while (n > 1 && a[n - 1] == 0) n--;
  // An array of zeros gives 1, as zero is held as the single digit 0; n = 0 gives 0.
  return n;
}

// The vector counterpart of significant, except that an empty vector becomes the single digit 0,
// so later code can rely on at least one digit.
static void trim(mag &a) {
  while (a.size() > 1 && a.back() == 0) a.pop_back();
  if (a.empty()) a.push_back(0);
}

// Leading zeros are ignored on both sides, so untrimmed arrays compare correctly. After that the
// top digits are non-zero and a longer number is the larger one; equal lengths are settled by the
// highest digit that differs.
static int cmp_mag(const comp *a, int na, const comp *b, int nb) {
  na = significant(a, na);
  nb = significant(b, nb);
  if (na != nb) return na < nb ? -1 : 1;
  for (int i = na - 1; i >= 0; i--)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

// out (length max(na, nb) + 1) = a + b.
static void add_mag(const comp *a, int na, const comp *b, int nb, comp *out) {
  // With the longer operand in a, the loop needs a bounds test only for b. The carry is at most 1:
  // 32767 + 32767 + 1 is 65535, which leaves digit 32767 and carry 1.
  if (na < nb) {
    std::swap(a, b);
    std::swap(na, nb);
  }
  comp carry = 0;
  for (int i = 0; i < na; i++) {
    comp t = a[i] + (i < nb ? b[i] : 0) + carry;
    out[i] = t & digit_mask;
    carry = t >> bi_comp_bits;
  }
  out[na] = carry;
}

// out (length na) = a - b, where a >= b.
static void sub_mag(const comp *a, int na, const comp *b, int nb, comp *out) {
  // For example 3 - 5 gives -2, stored as 32766 with a borrow of 1 from the next digit. A borrow
  // left at the end is dropped, so the result is only right when a >= b.
  comp borrow = 0;
  for (int i = 0; i < na; i++) {
    comp t = a[i] - (i < nb ? b[i] : 0) - borrow;
    borrow = t < 0;
    out[i] = t + (borrow ? bi_radix : 0);
  }
}

// a (length na) -= b, where the difference is not negative.
static void sub_in_place(comp *a, int na, const comp *b, int nb) {
  comp borrow = 0;
  // Stops as soon as b is used up and no borrow is pending; the higher digits of a stay as they
  // are. The na bound allows b to be given with more digits than a, provided that the excess
  // digits are zero.
  for (int i = 0; i < na && (i < nb || borrow); i++) {
    comp t = a[i] - (i < nb ? b[i] : 0) - borrow;
    borrow = t < 0;
    a[i] = t + (borrow ? bi_radix : 0);
  }
}

// a (length na) += b, dropping a final carry (which is zero whenever the
// true sum fits in na digits).
static void add_in_place(comp *a, int na, const comp *b, int nb) {
  comp carry = 0;
  for (int i = 0; i < na && (i < nb || carry); i++) {
    comp t = a[i] + (i < nb ? b[i] : 0) + carry;
    a[i] = t & digit_mask;
    carry = t >> bi_comp_bits;
  }
}

// out (length na + nb) = a * b by rows.  Each step stays below 2^31.
static void mul_school(const comp *a, int na, const comp *b, int nb, comp *out) {
  std::memset(out, 0, sizeof(comp) * (na + nb));
  for (int i = 0; i < na; i++) {
    std::uint32_t ai = a[i];
    // The row would add nothing, and its top digit is already zero from the memset.
    if (ai == 0) continue;
    std::uint32_t carry = 0;
    for (int j = 0; j < nb; j++) {
      std::uint32_t t = out[i + j] + ai * static_cast<std::uint32_t>(b[j]) + carry;
      out[i + j] = t & digit_mask;
      carry = t >> bi_comp_bits;
    }
    // Plain assignment is enough: earlier rows reached only up to out[i + nb - 1], so this digit
    // has not been written yet.
    out[i + nb] = carry;
  }
}

// out (length na + nb) = a * b; out must not overlap the operands.
// scratch has room for the temporaries of every level (mul_scratch).
static void mul_rec(const comp *a, int na, const comp *b, int nb, comp *out, comp *scratch) {
  if (na < nb) {
    std::swap(a, b);
    std::swap(na, nb);
  }
  if (nb <= karatsuba_threshold) {
    mul_school(a, na, b, nb, out);
    return;
  }

  if (2 * nb <= na) {
    // Very different lengths: slices of the longer operand, each about as
    // long as the shorter one.
    std::memset(out, 0, sizeof(comp) * (na + nb));
    // Each partial product has at most 2 * nb digits, and the recursion gets the scratch behind
    // it. Neighbouring products overlap in out, which is why out is cleared first and each product
    // is added in. For na = 30 and nb = 12 the slices have 12, 12 and 6 digits; the last call
    // swaps its operands and uses the schoolbook method.
    comp *piece = scratch;
    for (int off = 0; off < na; off += nb) {
      int len = std::min(nb, na - off);
      mul_rec(a + off, len, b, nb, piece, scratch + 2 * nb);
      add_in_place(out + off, na + nb - off, piece, len + nb);
    }
    return;
  }

  // Karatsuba: a = a1*B^n + a0, b = b1*B^n + b0, and the middle product
  // (a0+a1)*(b0+b1) - a0*b0 - a1*b1.
  int n = (na + 1) / 2;
  // The slicing test above has ensured 2 * nb > na, so lb1 is not negative. It is zero only when
  // na is odd and nb equals n: for na = 23 and nb = 12, n is 12, b has no high half, and the top
  // 11 digits of out must be cleared instead.
  int la1 = na - n, lb1 = nb - n;
  const comp *a0 = a, *a1 = a + n, *b0 = b, *b1 = b + n;

  // The low product fills digits 0 to 2n-1 of out and the high one fills the rest exactly, so
  // neither needs temporary space. Both may use the whole scratch area because nothing is kept
  // there yet.
  mul_rec(a0, n, b0, n, out, scratch);
  if (lb1 > 0)
    mul_rec(a1, la1, b1, lb1, out + 2 * n, scratch);
  else
    std::memset(out + 2 * n, 0, sizeof(comp) * (na + nb - 2 * n));

  // The sums need n + 1 digits for a possible carry and their product 2n + 2, so this level takes
  // 4n + 4 digits and the recursion starts after them. In base 10, 12 * 34 has outer products 2*4
  // = 8 and 1*3 = 3 and middle product 3*7 - 8 - 3 = 10, giving 300 + 100 + 8 = 408.
  comp *sa = scratch, *sb = sa + n + 1, *z1 = sb + n + 1;
  add_mag(a0, n, a1, la1, sa);
  add_mag(b0, n, b1, lb1, sb);
  mul_rec(sa, n + 1, sb, n + 1, z1, z1 + 2 * n + 2);
  // Both subtractions must come before the addition into out, which overwrites parts of the two
  // outer products they read.
  sub_in_place(z1, 2 * n + 2, out, 2 * n);
  sub_in_place(z1, 2 * n + 2, out + 2 * n, na + nb - 2 * n);
  // z1 can be longer than the room left in out, as with na = 23 and nb = 12, where 26 digits meet
  // 23. The excess digits are zero because the whole product fits in na + nb digits.
  add_in_place(out + n, na + nb - n, z1, 2 * n + 2);
}

// Room for the temporaries of mul_rec: each Karatsuba level takes about
// twice the longer length and halves it, each slice of an unbalanced
// product twice the shorter length.
static std::size_t mul_scratch(int na, int nb) {
  // Two 100-digit operands get 3648 digits. The Karatsuba levels take 4n + 4 each, with n = 50,
  // 26, 14 and 8, which is 204 + 108 + 60 + 36 = 408. The constant covers the few digits by which
  // the sums outgrow an exact halving.
  return 8 * static_cast<std::size_t>(na + nb) + 64 * 32;
}

// Short products skip the scratch allocation. a and b may be the same array, as in bi_square, but
// out must be separate because it is cleared or written while the operands are still being read.
static void mul_mag(const comp *a, int na, const comp *b, int nb, comp *out) {
  if (std::min(na, nb) <= karatsuba_threshold) {
    mul_school(na >= nb ? a : b, std::max(na, nb), na >= nb ? b : a, std::min(na, nb), out);
    return;
  }
  mag scratch(mul_scratch(na, nb));
  mul_rec(a, na, b, nb, out, scratch.data());
}

static mag mul(const mag &a, const mag &b) {
  mag out(a.size() + b.size());
  mul_mag(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), out.data());
  trim(out);
  return out;
}

// Short division of a (length n) by d (1 .. 2^31-1): the quotient goes to
// q (length n, may be a), the remainder is returned.
static std::int64_t short_divide(const comp *a, int n, std::int64_t d, comp *q) {
  std::int64_t r = 0;
  for (int i = n - 1; i >= 0; i--) {
    // r < d, so t / d is below 2^15 and fits a digit; even with d = 2^31, t stays below 2^46. For
    // digits {5, 1}, which is 32773, divided by 7: the top digit gives 0 remainder 1, then 32768 +
    // 5 gives 4681 remainder 6. a[i] is read before q[i] is written, so q may be a.
    std::int64_t t = r * bi_radix + a[i];
    if (q) q[i] = static_cast<comp>(t / d);
    r = t % d;
  }
  return r;
}

// Long division of magnitudes by the classical word algorithm, run on
// 30-bit words (pairs of digits): each quotient word is estimated from the
// top two words of the remainder and the top word of the normalised
// divisor, corrected at most twice, and the divisor is multiplied and
// subtracted once per word.  u has m digits, v has n significant digits
// (n >= 2), m >= n.  q gets m-n+1 digits and r gets n (either may be none).
static void long_divide(const comp *u, int m, const comp *v, int n, comp *q, comp *r) {
  constexpr int wbits = 2 * bi_comp_bits;
  constexpr std::int64_t wbase = std::int64_t{1} << wbits, wmask = wbase - 1;
  auto words = [](const comp *d, int len) {
    std::vector<std::int64_t> w((len + 1) / 2);
    for (int i = 0; i < len; i++) w[i / 2] |= static_cast<std::int64_t>(d[i]) << (i % 2 * bi_comp_bits);
    while (w.size() > 1 && w.back() == 0) w.pop_back();
    return w;
  };
  // Pads with zeros when the words run out. When there are more words than len digits, the part
  // cut off is zero, since a quotient of m by n digits fits in m - n + 1 digits and a remainder in
  // n.
  auto digits = [](const std::vector<std::int64_t> &w, comp *d, int len) {
    for (int i = 0; i < len; i++)
      d[i] = static_cast<comp>(static_cast<std::size_t>(i / 2) < w.size() ? (w[i / 2] >> (i % 2 * bi_comp_bits)) & digit_mask : 0);
  };

  std::vector<std::int64_t> uw = words(u, m), vw = words(v, n);
  int wm = static_cast<int>(uw.size()), wn = static_cast<int>(vw.size());
  // words() drops leading zero words, so u must be at least v in value for wm - wn + 1 to be
  // positive. divide_mag settles the smaller case before calling.
  std::vector<std::int64_t> qw(wm - wn + 1, 0), rw(wn, 0);

  // A one-word divisor is handled apart because the general loop reads a second divisor word,
  // vn[wn - 2].
  if (wn == 1) {
    std::int64_t rem = 0, d = vw[0];
    for (int i = wm - 1; i >= 0; i--) {
      // rem < d < 2^30, so rem * 2^30 + word stays below 2^60.
      std::int64_t t = rem * wbase + uw[i];
      qw[i] = t / d;
      rem = t % d;
    }
    rw[0] = rem;
  } else {
    // Shifting both numbers left until the divisor's top word is at least 2^29 keeps the quotient
    // estimates close without changing the quotient. A top word of 3 needs s = 28. With s = 0 the
    // right shifts by 30 give 0, as each word has only 30 bits. un gets one more word for the bits
    // shifted out of u.
    int s = 0;
    while ((vw[wn - 1] << s) < (wbase >> 1)) s++;
    std::vector<std::int64_t> vn(wn), un(wm + 1);
    for (int i = wn - 1; i > 0; i--) vn[i] = ((vw[i] << s) | (vw[i - 1] >> (wbits - s))) & wmask;
    vn[0] = (vw[0] << s) & wmask;
    un[wm] = uw[wm - 1] >> (wbits - s);
    for (int i = wm - 1; i > 0; i--) un[i] = ((uw[i] << s) | (uw[i - 1] >> (wbits - s))) & wmask;
    un[0] = (uw[0] << s) & wmask;

    const std::int64_t top = vn[wn - 1], next = vn[wn - 2];
    for (int j = wm - wn; j >= 0; j--) {
      std::int64_t num = un[j + wn] * wbase + un[j + wn - 1];
      std::int64_t qhat = num / top, rhat = num % top;
      // qhat < 2^31 and next < 2^30; rhat < 2^30 inside the loop.
      while (qhat >= wbase || qhat * next > rhat * wbase + un[j + wn - 2]) {
        qhat--;
        rhat += top;
        // From here the right side of the test would be at least 2^60, more than qhat * next can
        // reach, so the estimate cannot be lowered further by it.
        if (rhat >= wbase) break;
      }

      // k carries the high half of the product plus any borrow. The right shift of a negative t
      // rounds down: 5 - 7 gives t = -2, which stores 2^30 - 2, and t >> 30 is -1, so k grows by
      // 1.
      std::int64_t k = 0, t;
      for (int i = 0; i < wn; i++) {
        std::int64_t p = qhat * vn[i];
        t = un[i + j] - k - (p & wmask);
        un[i + j] = t & wmask;
        k = (p >> wbits) - (t >> wbits);
      }
      t = un[j + wn] - k;
      un[j + wn] = t;

      // The estimate was still one too large, so the divisor is added back once. The carry from
      // that addition cancels the borrow in the top word.
      if (t < 0) {
        qhat--;
        k = 0;
        for (int i = 0; i < wn; i++) {
          t = un[i + j] + vn[i] + k;
          un[i + j] = t & wmask;
          k = t >> wbits;
        }
        un[j + wn] = (un[j + wn] + k) & wmask;
      }
      qw[j] = qhat;
    }
    // What is left in the low wn words of un is the remainder times 2^s, so it is shifted back
    // down; the quotient needs no such step.
    for (int i = 0; i < wn - 1; i++) rw[i] = ((un[i] >> s) | (un[i + 1] << (wbits - s))) & wmask;
    rw[wn - 1] = un[wn - 1] >> s;
  }
  if (q) digits(qw, q, m - n + 1);
  if (r) digits(rw, r, n);
}

// ---------------------------------------------------------------------------
// Signed operations
// ---------------------------------------------------------------------------

// Drops leading zero digits and gives zero the sign +1.
static bignum normalize(bignum x) {
  // Comparisons and is_zero rely on this form: without it a zero with sign -1 would compare below
  // an ordinary zero, and a number with leading zeros would hide from the one-digit test. It
  // changes x in place, so callers use it on fresh or unshared records.
  x->num_comps = significant(x->comps, x->num_comps);
  if (x->num_comps == 1 && x->comps[0] == 0) x->sign = 1;
  return x;
}

// A fresh number of n digits that carries the first operand's real fields
// and typeless flag, as a clone of it would.
static bignum result_like(bignum a, int n) {
  bignum r = alloc(n);
  r->typeless = a->typeless;
  r->real_sign = a->real_sign;
  r->real_exp = a->real_exp;
  r->ff = a->ff;
  return r;
}

static bignum from_mag(const mag &m, int sign) {
  bignum r = alloc(static_cast<int>(m.size()));
  std::memcpy(r->comps, m.data(), sizeof(comp) * m.size());
  r->sign = sign;
  return normalize(r);
}

// Correct only for normalised numbers, since a zero with several digits is not recognised.
static bool is_zero(bignum x) { return x->num_comps == 1 && x->comps[0] == 0; }

bignum int64_to_bi(std::int64_t i) {
  // The magnitude is formed in unsigned arithmetic because -2^63 has no positive counterpart in a
  // signed 64-bit integer. Five digits hold 75 bits, enough for any value.
  std::uint64_t m = i < 0 ? 0 - static_cast<std::uint64_t>(i) : static_cast<std::uint64_t>(i);
  bignum x = alloc(5);
  for (int k = 0; k < 5; k++) {
    x->comps[k] = static_cast<comp>(m & digit_mask);
    m >>= bi_comp_bits;
  }
  x->sign = i < 0 ? -1 : 1;
  return normalize(x);
}

bignum int_to_bi(int i) { return int64_to_bi(i); }

// The value of x when it lies in -2^63 .. 2^63-1.
static bool to_int64(bignum x, std::int64_t *value) {
  // A normalised number with more than five digits is at least 2^75. Five digits can still exceed
  // 64 bits, so the loop tests the top 15 bits of m before each shift would lose them.
  if (x->num_comps > 5) return false;
  std::uint64_t m = 0;
  for (int k = x->num_comps - 1; k >= 0; k--) {
    if (m >> (64 - bi_comp_bits)) return false;
    m = (m << bi_comp_bits) | static_cast<std::uint64_t>(x->comps[k]);
  }
  if (x->sign > 0) {
    if (m > static_cast<std::uint64_t>(INT64_MAX)) return false;
    *value = static_cast<std::int64_t>(m);
  } else {
    // The negative side reaches one further: a magnitude of 2^63 is accepted here and rejected for
    // a positive number.
    if (m > static_cast<std::uint64_t>(INT64_MAX) + 1) return false;
    *value = static_cast<std::int64_t>(0 - m);
  }
  return true;
}

// Out-of-range values end in an internal error instead of being truncated: -2147483648 passes,
// 2147483648 does not.
int bi_to_int(bignum x) {
  check(x);
  std::int64_t v;
  if (!to_int64(x, &v) || v < INT_MIN || v > INT_MAX) zor_internal_error("bi_to_int: overflow");
  big_free(x);
  return static_cast<int>(v);
}

std::int64_t bi_to_int64(bignum x) {
  check(x);
  std::int64_t v;
  if (!to_int64(x, &v)) zor_internal_error("bi_to_int64: overflow");
  big_free(x);
  return v;
}

bignum bi_2n(int n) {
  if (n < 0) zor_internal_error("bi_2n: negative exponent");
  bignum x = alloc(n / bi_comp_bits + 1);
  // For n = 20 this sets digit 1 to 1 << 5 = 32, and 32 * 32768 is 2^20. The lower digits are zero
  // from alloc and the top one is not, so no normalising is needed.
  x->comps[n / bi_comp_bits] = 1 << (n % bi_comp_bits);
  return x;
}

// a + b when bsign is b's sign, a - b when it is the opposite.
static bignum add_signed(bignum a, bignum b, int bsign) {
  check(a);
  check(b);
  int na = a->num_comps, nb = b->num_comps;
  bignum r = result_like(a, std::max(na, nb) + 1);
  // Equal signs add the magnitudes; otherwise the smaller is taken from the larger and the larger
  // one's sign wins. 5 + (-8) gives magnitude 3 with sign -1. The subtractions leave the extra top
  // digit at the zero alloc gave it, and normalize drops it.
  if (a->sign == bsign) {
    add_mag(a->comps, na, b->comps, nb, r->comps);
    r->sign = a->sign;
  } else if (cmp_mag(a->comps, na, b->comps, nb) >= 0) {
    sub_mag(a->comps, na, b->comps, nb, r->comps);
    r->sign = a->sign;
  } else {
    sub_mag(b->comps, nb, a->comps, na, r->comps);
    r->sign = bsign;
  }
  // Released only after the result is complete, because a freed record goes to the head of the
  // free list and the next alloc may clear it.
  big_free(a);
  big_free(b);
  return normalize(r);
}

bignum bi_add(bignum a, bignum b) { return add_signed(a, b, b->sign); }

// The opposite sign is passed as an argument rather than written into b, which may be shared or
// permanent.
bignum bi_subtract(bignum a, bignum b) { return add_signed(a, b, -b->sign); }

bignum bi_multiply(bignum a, bignum b) {
  check(a);
  check(b);
  bignum r = alloc(a->num_comps + b->num_comps);
  mul_mag(a->comps, a->num_comps, b->comps, b->num_comps, r->comps);
  r->sign = a->sign * b->sign;
  big_free(a);
  big_free(b);
  return normalize(r);
}

// bi_multiply consumes two references, so the same record needs a second one.
bignum bi_square(bignum x) { return bi_multiply(x, big_copy(x)); }

// Quotient and remainder of magnitudes, both truncated, as new records
// with sign +1.  The divisor is not zero.
static void divide_mag(bignum n, bignum d, bignum *q, bignum *r) {
  int nn = n->num_comps, nd = d->num_comps;
  // A smaller dividend gives quotient 0 and itself as the remainder. This also protects
  // long_divide, which needs n to be at least d. The operands are not released here; bi_divmod
  // does that.
  if (cmp_mag(n->comps, nn, d->comps, nd) < 0) {
    if (q) *q = alloc(1);
    if (r) {
      *r = alloc(nn);
      std::memcpy((*r)->comps, n->comps, sizeof(comp) * nn);
    }
    return;
  }
  bignum quot = alloc(nn - nd + 1);
  if (nd == 1) {
    std::int64_t rem = short_divide(n->comps, nn, d->comps[0], quot->comps);
    if (r) *r = int64_to_bi(rem);
  } else {
    bignum rem = alloc(nd);
    long_divide(n->comps, nn, d->comps, nd, quot->comps, rem->comps);
    if (r)
      *r = normalize(rem);
    else
      big_free(rem);
  }
  if (q)
    *q = normalize(quot);
  else
    big_free(quot);
}

void bi_divmod(bignum n, bignum d, bignum *quotient, bignum *remainder) {
  check(n);
  check(d);
  if (is_zero(d)) zor_internal_error("bi_divide: divide by zero");
  bignum q, r;
  divide_mag(n, d, quotient ? &q : nullptr, remainder ? &r : nullptr);
  if (quotient) {
    // Signs are applied afterwards, so division truncates towards zero and the remainder follows
    // the dividend: -7 by 2 gives -3 and -1. Normalising again matters for results of zero: -1 by
    // 2 has quotient 0, which must not keep the sign -1.
    q->sign = n->sign * d->sign;
    *quotient = normalize(q);
  }
  if (remainder) {
    r->sign = n->sign;
    *remainder = normalize(r);
  }
  big_free(n);
  big_free(d);
}

bignum bi_divide(bignum n, bignum d) {
  bignum q;
  bi_divmod(n, d, &q, nullptr);
  return q;
}

bignum bi_rem(bignum a, bignum m) {
  bignum r;
  bi_divmod(a, m, nullptr, &r);
  return r;
}

bignum bi_mod(bignum a, bignum m) {
  check(m);
  if (m->sign < 0 || is_zero(m)) zor_internal_error("bi_mod: zero or negative modulus");
  // bi_rem consumes its divisor, so m is copied to be available for the correction. -7 mod 5 gives
  // remainder -2 and then 3; the result lies in 0 .. m-1. An exact multiple leaves a zero with
  // sign +1 and needs no correction.
  bignum r = bi_rem(a, big_copy(m));
  if (r->sign < 0) return bi_add(r, m);
  big_free(m);
  return r;
}

bignum bi_power(bignum x, int e) {
  check(x);
  if (e < 0) zor_internal_error("bi_power: negative exponent");
  bignum result = int_to_bi(1);
  // Walks the exponent's bits from the lowest while x is squared. For e = 5 the result takes x,
  // then skips x^2, then takes x^4, giving x^5. Leaving before the next squaring saves one large
  // product that nothing would use. e = 0 gives 1, even for x = 0.
  while (true) {
    if (e & 1) result = bi_multiply(result, big_copy(x));
    e >>= 1;
    if (e == 0) break;
    x = bi_square(x);
  }
  big_free(x);
  return result;
}

// The sign is changed on a clone, so other holders of x are not affected, and normalize turns a
// negated zero back to sign +1.
bignum bi_negate(bignum x) {
  x = big_clone(x);
  x->sign = -x->sign;
  return normalize(x);
}

bignum bi_abs(bignum x) {
  x = big_clone(x);
  x->sign = 1;
  return x;
}

// Positive n shifts left, negative n right. Only the magnitude moves and the sign is kept, so
// right shifts truncate towards zero: -5 shifted by -1 gives -2. When there is nothing to do, the
// caller's reference is passed on as the result.
bignum bi_shift_magnitude(bignum x, int n) {
  check(x);
  if (n == 0 || is_zero(x)) return x;
  int nx = x->num_comps;
  bignum r;
  if (n > 0) {
    int words = n / bi_comp_bits, bits = n % bi_comp_bits;
    r = result_like(x, nx + words + 1);
    // The order from the top down matters: each pass assigns a digit, and the next pass ORs the
    // overflow of the lower digit into it. 20000 shifted by 1 gives low digit 7232 and high digit
    // 1, which is 40000.
    for (int i = nx - 1; i >= 0; i--) {
      r->comps[i + words + 1] |= x->comps[i] >> (bi_comp_bits - bits);
      r->comps[i + words] = (x->comps[i] << bits) & digit_mask;
    }
  } else {
    // Widened first, since negating INT_MIN as an int would overflow.
    std::int64_t shift = -static_cast<std::int64_t>(n);
    std::int64_t words = shift / bi_comp_bits;
    int bits = static_cast<int>(shift % bi_comp_bits);
    if (words >= nx) {
      r = result_like(x, 1);
    } else {
      int w = static_cast<int>(words);
      r = result_like(x, nx - w);
      for (int i = 0; i < nx - w; i++) {
        // Each result digit joins the upper bits of one digit with the lower bits of the next;
        // past the top the next digit counts as zero. With bits = 0 the shifted hi is masked away
        // entirely.
        comp hi = i + w + 1 < nx ? x->comps[i + w + 1] : 0;
        r->comps[i] = ((x->comps[i + w] >> bits) | (hi << (bi_comp_bits - bits))) & digit_mask;
      }
    }
  }
  r->sign = x->sign;
  big_free(x);
  return normalize(r);
}

bignum bi_half(bignum x) { return bi_shift_magnitude(x, -1); }

bignum bi_double(bignum x) { return bi_shift_magnitude(x, 1); }

bignum bi_int_add(bignum x, int i) { return bi_add(x, int_to_bi(i)); }

bignum bi_int_subtract(bignum x, int i) { return bi_subtract(x, int_to_bi(i)); }

bignum bi_int_multiply(bignum x, int i) {
  check(x);
  // Held in 64 bits so that INT_MIN can be negated. The multiplier is at most 2^31, which needs
  // three digits, hence the nx + 3 digits of the result.
  std::int64_t m = i;
  if (m < 0) m = -m;
  int nx = x->num_comps;
  bignum r = result_like(x, nx + 3);
  std::int64_t carry = 0;
  for (int k = 0; k < nx; k++) {
    std::int64_t t = x->comps[k] * m + carry;
    r->comps[k] = static_cast<comp>(t & digit_mask);
    carry = t >> bi_comp_bits;
  }
  for (int k = nx; k < nx + 3; k++) {
    r->comps[k] = static_cast<comp>(carry & digit_mask);
    carry >>= bi_comp_bits;
  }
  r->sign = i < 0 ? -x->sign : x->sign;
  big_free(x);
  return normalize(r);
}

bignum bi_int_divide(bignum x, int i) {
  check(x);
  if (i == 0) zor_internal_error("bi_int_divide: divide by zero");
  std::int64_t d = i;
  // The quotient is computed on magnitudes, so it truncates towards zero: -7 by 2 gives -3.
  bignum r = result_like(x, x->num_comps);
  short_divide(x->comps, x->num_comps, d < 0 ? -d : d, r->comps);
  r->sign = i < 0 ? -x->sign : x->sign;
  big_free(x);
  return normalize(r);
}

int bi_int_rem(bignum x, int m) {
  check(x);
  if (m == 0) zor_internal_error("bi_int_rem: divide by zero");
  std::int64_t d = m;
  std::int64_t r = short_divide(x->comps, x->num_comps, d < 0 ? -d : d, nullptr);
  // The remainder takes the sign of x, and the sign of m has no effect. Its magnitude is below
  // that of m, so it fits an int.
  if (x->sign < 0) r = -r;
  big_free(x);
  return static_cast<int>(r);
}

int bi_int_mod(bignum x, int m) {
  if (m <= 0) zor_internal_error("bi_int_mod: zero or negative modulus");
  int r = bi_int_rem(x, m);
  // -7 with m = 5 gives remainder -2 and returns 3. A negative r plus a positive m cannot
  // overflow.
  return r < 0 ? r + m : r;
}

int bi_compare(bignum a, bignum b) {
  check(a);
  check(b);
  int c;
  // The same record on both sides is equal without looking at digits, but both references are
  // still released below. For two negatives the magnitude order is reversed by the sign, so -3
  // ranks above -5.
  if (a == b)
    c = 0;
  else if (a->sign != b->sign)
    c = a->sign < b->sign ? -1 : 1;
  else
    c = a->sign * cmp_mag(a->comps, a->num_comps, b->comps, b->num_comps);
  big_free(a);
  big_free(b);
  return c;
}

int bi_is_zero(bignum x) {
  check(x);
  int r = is_zero(x);
  big_free(x);
  return r;
}

int bi_is_one(bignum x) {
  check(x);
  int r = x->sign > 0 && x->num_comps == 1 && x->comps[0] == 1;
  big_free(x);
  return r;
}

int bi_is_negative(bignum x) {
  check(x);
  int r = x->sign < 0 && !is_zero(x);
  big_free(x);
  return r;
}

int bi_is_odd(bignum x) {
  check(x);
  // The base is even, so the lowest digit alone decides, whatever the sign.
  int r = x->comps[0] & 1;
  big_free(x);
  return r;
}

int bi_bits(bignum x) {
  check(x);
  int n = significant(x->comps, x->num_comps);
  // Full digits below the top one count 15 bits each, then the top digit's bits are added: 32768
  // is {0, 1} and gives 15 + 1 = 16. Zero gives 0, and the sign is ignored.
  int bits = (n - 1) * bi_comp_bits;
  for (comp top = x->comps[n - 1]; top; top >>= 1) bits++;
  big_free(x);
  return bits;
}

// ---------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------

static int digit_value(int c, int base) {
  int v;
  if (c >= '0' && c <= '9')
    v = c - '0';
  else if (c >= 'a' && c <= 'f')
    v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    v = c - 'A' + 10;
  else
    return -1;
  // Rejects characters that are digits only in a larger base, such as 8 in octal or a in decimal,
  // so that they end the number in bi_from_string.
  return v < base ? v : -1;
}

// Decimal digits below this length are read by multiply-and-add.
constexpr std::size_t decimal_chunk = 900;

// Multiply-and-add in groups of nine digits; quadratic, used on short
// pieces only.
static mag decimal_simple(const char *s, std::size_t len) {
  mag m(1, 0);
  std::size_t i = 0;
  while (i < len) {
    // The first group takes the odd length so that the later ones have nine digits: 12345678901 is
    // read as 12 and then 345678901. Each step multiplies m by 10^9 and adds the group; for the
    // first group m is 0, so its factor has no effect.
    std::size_t group = (i == 0 && len % 9) ? len % 9 : 9;
    std::uint64_t factor = 1, chunk = 0;
    for (std::size_t k = 0; k < group; k++) {
      chunk = chunk * 10 + static_cast<std::uint64_t>(s[i + k] - '0');
      factor *= 10;
    }
    i += group;
    std::uint64_t carry = chunk;
    for (comp &d : m) {
      std::uint64_t t = static_cast<std::uint64_t>(d) * factor + carry;
      d = static_cast<comp>(t & digit_mask);
      carry = t >> bi_comp_bits;
    }
    while (carry) {
      m.push_back(static_cast<comp>(carry & digit_mask));
      carry >>= bi_comp_bits;
    }
  }
  trim(m);
  return m;
}

// pow[k] is 10^(decimal_chunk * 2^k); extended on demand.
static mag decimal_split(const char *s, std::size_t len, std::vector<mag> &pow) {
  if (len <= decimal_chunk) return decimal_simple(s, len);
  // Finds the split so that the low part has a length for which a power is kept. For 2000 digits,
  // low becomes 1800 and k = 1; the 200 high digits are multiplied by 10^1800 and the low part is
  // added.
  std::size_t k = 0, low = decimal_chunk;
  while (2 * low < len) {
    low *= 2;
    k++;
  }
  if (pow.empty()) {
    // This text has 901 characters, just over the chunk length, so decimal_simple is called
    // directly; decimal_split would come back here with pow still empty.
    std::string one = "1" + std::string(decimal_chunk, '0');
    pow.push_back(decimal_simple(one.c_str(), one.size()));
  }
  while (pow.size() <= k) pow.push_back(mul(pow.back(), pow.back()));

  mag high = decimal_split(s, len - low, pow);
  mag lowpart = decimal_split(s + len - low, low, pow);
  mag m = mul(high, pow[k]);
  // The low part can be longer than the product when the high digits are zeros, which happens in
  // inner pieces. The extra digit takes the carry.
  m.resize(std::max(m.size(), lowpart.size()) + 1, 0);
  add_in_place(m.data(), static_cast<int>(m.size()), lowpart.data(), static_cast<int>(lowpart.size()));
  trim(m);
  return m;
}

bignum bi_from_string(const char *text, int base) {
  int bits;
  switch (base) {
    case 2: bits = 1; break;
    case 8: bits = 3; break;
    case 10: bits = 0; break;
    case 16: bits = 4; break;
    default: zor_internal_error("bi_from_string(): Bad base %d", base);
  }
  int sign = 1;
  // Reading stops at the first character that is not a digit of the base, so 12x gives 12, and
  // text without digits gives 0. A minus sign before a zero is dropped by normalize.
  if (*text == '-') {
    sign = -1;
    text++;
  }
  std::size_t len = 0;
  while (digit_value(static_cast<unsigned char>(text[len]), base) >= 0) len++;
  // Leading zeros are skipped, but one digit stays, so that text of zeros is still read as a
  // number.
  while (len > 1 && *text == '0') {
    text++;
    len--;
  }
  if (len == 0) return int_to_bi(0);

  if (bits == 0) {
    std::vector<mag> pow;
    return from_mag(decimal_split(text, len, pow), sign);
  }

  // A power-of-two base: the bits are copied from the last digit upwards.
  bignum x = alloc(static_cast<int>((len * bits) / bi_comp_bits + 1));
  // Bits are placed singly because a hex digit can straddle two digits of 15 bits: ffff puts bits
  // 0 to 14 in the first and bit 15 in the second, giving {32767, 1}.
  std::size_t pos = 0;
  for (std::size_t i = len; i-- > 0; pos += bits) {
    int v = digit_value(static_cast<unsigned char>(text[i]), base);
    for (int b = 0; b < bits; b++)
      if (v >> b & 1) x->comps[(pos + b) / bi_comp_bits] |= 1 << ((pos + b) % bi_comp_bits);
  }
  x->sign = sign;
  return normalize(x);
}

std::string bi_to_string_base(bignum x, int base) {
  check(x);
  std::string out;
  int n = x->num_comps;
  if (base == 10) {
    // Convert to base 10^9 from the top, two digits (30 bits) at a time.
    std::vector<std::uint32_t> limbs;
    // Multiplies the base-10^9 number in limbs, lowest limb first, by 2^shift and adds the new
    // digits. A limb below 10^9 shifted by 30 stays below 2^60, so 64 bits are enough.
    auto fold = [&limbs](std::uint64_t add, int shift) {
      std::uint64_t carry = add;
      for (std::uint32_t &l : limbs) {
        std::uint64_t t = (static_cast<std::uint64_t>(l) << shift) + carry;
        carry = t / 1000000000u;
        l = static_cast<std::uint32_t>(t - carry * 1000000000u);
      }
      while (carry) {
        limbs.push_back(static_cast<std::uint32_t>(carry % 1000000000u));
        carry /= 1000000000u;
      }
    };
    int i = n - 1;
    // An odd digit count is evened out by folding the top digit alone, so the rest can go in
    // pairs.
    if (n % 2) fold(static_cast<std::uint64_t>(x->comps[i--]), bi_comp_bits);
    for (; i >= 1; i -= 2)
      fold((static_cast<std::uint64_t>(x->comps[i]) << bi_comp_bits) | static_cast<std::uint64_t>(x->comps[i - 1]),
           2 * bi_comp_bits);
    // Folding in a zero appends no limb, so the number 0 needs one here.
    if (limbs.empty()) limbs.push_back(0);
    out = std::to_string(limbs.back());
    for (std::size_t k = limbs.size() - 1; k-- > 0;) {
      std::string group = std::to_string(limbs[k]);
      // Lower limbs are padded to nine places: limbs {5, 1} must print as 1000000005, not 15.
      out.append(9 - group.size(), '0');
      out += group;
    }
  } else {
    int bits;
    switch (base) {
      case 2: bits = 1; break;
      case 8: bits = 3; break;
      case 16: bits = 4; break;
      default: zor_internal_error("bi_to_string(): Bad base %d", base);
    }
    // Digits are produced from the lowest up and reversed at the end. 15 is not a multiple of 4,
    // so the last hex digit can reach past the number, where bits count as zero.
    std::int64_t total = static_cast<std::int64_t>(n) * bi_comp_bits;
    for (std::int64_t pos = 0; pos < total; pos += bits) {
      int v = 0;
      for (int b = 0; b < bits; b++) {
        std::int64_t p = pos + b;
        if (p < total && (x->comps[p / bi_comp_bits] >> (p % bi_comp_bits) & 1)) v |= 1 << b;
      }
      out += "0123456789abcdef"[v];
    }
    while (out.size() > 1 && out.back() == '0') out.pop_back();
    std::reverse(out.begin(), out.end());
  }
  if (x->sign < 0 && !is_zero(x)) out.insert(out.begin(), '-');
  big_free(x);
  return out;
}

std::string bi_to_string(bignum x) { return bi_to_string_base(x, 10); }

// ---------------------------------------------------------------------------
// Bit images of the integer kinds
// ---------------------------------------------------------------------------

namespace {

// A scratch image, large enough for every integer kind.
constexpr int image_bytes = 32;
struct image {
  unsigned char byte[image_bytes];
};

}  // namespace

zor_integer_info *zor_int_info(int kind) {
  // The table ends with an entry of kind 0; a kind that is not found ends in an internal error.
  for (zor_integer_info *p = zor_integer_kinds; p->kind != 0; p++)
    if (p->kind == kind) return p;
  zor_internal_error("zor_int_info(): Bad kind");
}

int zor_bit_size(int kind) { return zor_int_info(kind)->bit_size; }

static bool mag_bit(bignum x, int i) {
  int d = i / bi_comp_bits;
  // Bits beyond the number read as zero, so callers can loop over the full width of a kind.
  return d < x->num_comps && (x->comps[d] >> (i % bi_comp_bits) & 1);
}

// Bit i goes to byte i / 8, so the lowest byte comes first on any host. The buffer needs room for
// size / 8 bytes. Bits of a value too wide for the kind are dropped without an error.
void zor_pack_int(bignum x, int kind, unsigned char *buffer) {
  check(x);
  int size = zor_bit_size(kind);
  std::memset(buffer, 0, size / 8);
  if (x->sign > 0 || is_zero(x)) {
    for (int i = 0; i < size; i++)
      if (mag_bit(x, i)) buffer[i / 8] |= 1 << (i % 8);
  } else {
    // abs(x)-1 with every bit inverted, the top bit set.
    bignum m = bi_int_subtract(bi_abs(big_copy(x)), 1);
    for (int i = 0; i < size - 1; i++)
      if (!mag_bit(m, i)) buffer[i / 8] |= 1 << (i % 8);
    buffer[(size - 1) / 8] |= 1 << ((size - 1) % 8);
    big_free(m);
  }
  big_free(x);
}

bignum zor_unpack_int(const unsigned char *buffer, int kind) {
  int size = zor_bit_size(kind);
  bool negative = buffer[(size - 1) / 8] >> ((size - 1) % 8) & 1;
  bignum x = alloc(size / bi_comp_bits + 1);
  for (int i = 0; i < size; i++) {
    bool bit = buffer[i / 8] >> (i % 8) & 1;
    // For a negative image this collects the inverted bits: 11111010 gives 5, and the last step
    // makes it -(5 + 1) = -6. The smallest value works too: 10000000 gives 127 and then -128.
    if (bit != negative) x->comps[i / bi_comp_bits] |= 1 << (i % bi_comp_bits);
  }
  normalize(x);
  if (!negative) return x;
  // The complement of the inverted bits: -(inverted + 1).
  return bi_negate(bi_int_add(x, 1));
}

void zor_pack_logical(int value, int kind, unsigned char *buffer) {
  // Any non-zero value is stored as 1, while zor_unpack_logical takes an image with any bit set as
  // true.
  zor_pack_int(int_to_bi(value != 0), kind, buffer);
}

int zor_unpack_logical(const unsigned char *buffer, int kind) {
  return !bi_is_zero(zor_unpack_int(buffer, kind));
}

static image pack(bignum x, int kind) {
  // Cleared in full, so bytes beyond the kind's size are zero. zor_pack_int writes size / 8 bytes,
  // so a kind must not exceed image_bytes.
  image im{};
  zor_pack_int(x, kind, im.byte);
  return im;
}

static bool image_bit(const image &im, int i) { return im.byte[i / 8] >> (i % 8) & 1; }

static void set_image_bit(image &im, int i, bool value) {
  if (value)
    im.byte[i / 8] |= 1 << (i % 8);
  else
    im.byte[i / 8] &= ~(1 << (i % 8));
}

int bi_getbit(bignum x, int kind, int bit) {
  int size = zor_bit_size(kind);
  image im = pack(x, kind);
  // A position outside the kind gives 0; x has already been consumed by pack.
  return bit >= 0 && bit < size && image_bit(im, bit);
}

bignum bi_setbit(bignum x, int kind, int bit, int value) {
  int size = zor_bit_size(kind);
  image im = pack(x, kind);
  // A position outside the kind changes no bit, but the value still goes through the image and
  // comes back reduced to the kind's width.
  if (bit >= 0 && bit < size) set_image_bit(im, bit, value != 0);
  return zor_unpack_int(im.byte, kind);
}

namespace {
enum class bitop { AND, OR, XOR };
}

static bignum combine(bignum a, bignum b, int kind, bitop op) {
  // pack consumes both operands. Working on two's-complement images gives negative numbers their
  // usual bit meaning: with a size of 8, -6 AND 15 is 11111010 & 00001111, which is 10.
  image x = pack(a, kind), y = pack(b, kind);
  for (int i = 0; i < zor_bit_size(kind) / 8; i++) {
    switch (op) {
      case bitop::AND: x.byte[i] &= y.byte[i]; break;
      case bitop::OR: x.byte[i] |= y.byte[i]; break;
      case bitop::XOR: x.byte[i] ^= y.byte[i]; break;
    }
  }
  return zor_unpack_int(x.byte, kind);
}

bignum bi_and(bignum a, bignum b, int kind) { return combine(a, b, kind, bitop::AND); }
bignum bi_or(bignum a, bignum b, int kind) { return combine(a, b, kind, bitop::OR); }
bignum bi_xor(bignum a, bignum b, int kind) { return combine(a, b, kind, bitop::XOR); }

bignum bi_not(bignum a, int kind) {
  image x = pack(a, kind);
  // Inverting the image gives -a - 1, so 5 becomes -6.
  for (int i = 0; i < zor_bit_size(kind) / 8; i++) x.byte[i] = ~x.byte[i];
  return zor_unpack_int(x.byte, kind);
}

bignum bi_shift(bignum a, int kind, int shift, int circular) {
  int size = zor_bit_size(kind);
  image in = pack(a, kind), out = in;
  if (circular <= 0) {
    for (int i = 0; i < size; i++) {
      // Each target bit is fetched from its source position, so positive shifts move towards
      // higher bits and bits from outside are zero. A right shift does not copy the sign: with a
      // size of 8, -1 shifted by -1 gives 127. The 64-bit difference cannot overflow for any
      // shift.
      std::int64_t from = static_cast<std::int64_t>(i) - shift;
      set_image_bit(out, i, from >= 0 && from < size && image_bit(in, static_cast<int>(from)));
    }
  } else {
    // Only the lowest c bits rotate; those above keep their value because out began as a copy of
    // in. Reading from in matters, since out is changed along the way.
    std::int64_t c = std::min(circular, size);
    for (int i = 0; i < c; i++) {
      // The second addition and remainder bring a negative position back into range: for i = 0,
      // shift = 1 and c = 8, -1 becomes 7, so bit 7 wraps round to bit 0.
      std::int64_t from = ((static_cast<std::int64_t>(i) - shift) % c + c) % c;
      set_image_bit(out, i, image_bit(in, static_cast<int>(from)));
    }
  }
  return zor_unpack_int(out.byte, kind);
}

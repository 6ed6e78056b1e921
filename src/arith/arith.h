// Constant arithmetic: big integers, big reals in the exact formats of the
// real kinds, and the arithmetic, conversions, kinds and range checks on
// constants of every kind.
#pragma once

#include "base.h"
#include "driver/driver.h"

#include <cstdint>
#include <string>

// Start-up and shut-down
void big_initialize();
void big_terminate();
void big_done();  // the same as big_terminate
void bg_init();
void bg_done();
void zor_arith_init_1();
void zor_arith_done_1();

// ---------------------------------------------------------------------------
// Big integers (bigint.cc)
// ---------------------------------------------------------------------------
//
// A bignum is a reference-counted arbitrary-precision integer held in base
// 2^15, least significant digit first.  Canonical form, which every
// operation returns: each digit in 0 .. 32767, no leading zero digit except
// for the value zero (one digit 0), and zero has sign +1.
//
// Ownership: every operation that takes a bignum consumes one reference to
// it (predicates, comparisons and conversions included), and every
// operation that returns one returns a new reference owned by the caller.
// Pass big_copy(x) to keep x.  A value with refs 1 may be modified in
// place; a permanent value (refs BIG_PERMANENT) is never modified or freed
// by the reference operations.

struct zor_ff;

using comp = std::int32_t;

constexpr int BIG_PERMANENT = 123456789;

struct _bignum {
  int refs;          // BIG_PERMANENT for a permanent value; 0 only when free
  _bignum *next;     // free list link (and active list link at check level 3)
  int num_comps;     // digits in use, at least 1
  int max_comps;     // capacity of comps
  int sign;          // +1 or -1; zero is always +1
  int serial;        // allocation serial number, for debugging
  int typeless;      // nonzero for a BOZ constant
  int real_sign;     // sign of a real value
  int real_exp;      // biased exponent of a real value; -1 when fresh
  zor_ff *ff;        // format of a real value; none for an integer
  comp *comps;       // the digits
  int listed;        // nonzero while on the active list (check level 3)
};
static_assert(std::is_trivially_copyable_v<_bignum>);

using bignum = _bignum *;

// Permanent constants, valid between big_initialize and big_terminate.
extern bignum bi_0, bi_1, bi_2, bi_10, bi_m1, bi_maxint, bi_minint;

// Life cycle.  big_initialize sets check level 0 and makes the constants;
// big_terminate frees them, reports un-freed numbers at check level >= 1
// ("big_terminate: there were %d un-freed bigints"), and releases every
// record.
// big_set_check_level selects the consistency checks made on every
// operand (0 none, 1 reference counts, 2 also the free list, 3 also the
// list of live numbers, which holds the numbers made while the level is
// 3).  big_active_count is the number of live numbers, permanent ones
// included, at every level.
void big_set_check_level(int level);
int big_active_count();

// Adds a reference (none to a permanent value) and returns x.
bignum big_copy(bignum x);
// Drops a reference; at zero the record goes onto the free list.  Freeing
// a record that is already free is the internal error "check: zero refs in
// bigint" at every check level.
void big_free(bignum x);
// Marks x (refs 1) permanent and returns it; big_depermanent sets a
// permanent x back to refs 1 and returns it.
bignum big_permanent(bignum x);
bignum big_depermanent(bignum x);
// x itself when refs is 1; otherwise a fresh record with x's digits, sign,
// real fields and typeless flag, dropping one reference of x.
bignum big_clone(bignum x);

// Construction and extraction.
bignum int_to_bi(int i);                   // any int, -2^31 included
bignum int64_to_bi(std::int64_t i);        // any 64-bit value
int bi_to_int(bignum x);                   // internal error outside int
std::int64_t bi_to_int64(bignum x);        // internal error outside int64
bignum bi_2n(int n);                       // 2^n, n >= 0

// Reads an optional '-' and then digits of base 2, 8, 10 or 16 (either
// case for 16), stopping at the first character that is not a digit of the
// base; no digits give 0.  A leading '+' is not accepted.
bignum bi_from_string(const char *text, int base);
// Decimal text of x, of any length, with '-' for a negative value.
std::string bi_to_string(bignum x);
// Text of x in base 2, 8, 10 or 16 (lower-case digits).
std::string bi_to_string_base(bignum x, int base);

// Arithmetic, exact, results canonical.
bignum bi_add(bignum a, bignum b);
bignum bi_subtract(bignum a, bignum b);
bignum bi_multiply(bignum a, bignum b);
bignum bi_square(bignum x);
// Truncating division; d = 0 is "bi_divide: divide by zero".
bignum bi_divide(bignum n, bignum d);
// a - (a/m)*m, with the sign of a; m = 0 is "bi_divide: divide by zero".
bignum bi_rem(bignum a, bignum m);
// Remainder in 0 .. m-1; m <= 0 is "bi_mod: zero or negative modulus".
bignum bi_mod(bignum a, bignum m);
// Quotient (truncated) and remainder (sign of n) in one division.
void bi_divmod(bignum n, bignum d, bignum *quotient, bignum *remainder);
// x^e with 0^0 = 1; e < 0 is "bi_power: negative exponent".
bignum bi_power(bignum x, int e);
bignum bi_negate(bignum x);
bignum bi_abs(bignum x);
bignum bi_half(bignum x);                  // x >= 0: floor(x/2)
bignum bi_double(bignum x);
bignum bi_int_add(bignum x, int i);
bignum bi_int_subtract(bignum x, int i);
bignum bi_int_multiply(bignum x, int i);   // abs(i) <= 65536
// Truncating division by i, abs(i) <= 65536; 0 is "bi_int_divide: divide
// by zero".
bignum bi_int_divide(bignum x, int i);
// Remainder by abs(m) with the sign of x; 0 is "bi_int_rem: divide by
// zero"; abs(m) <= 65536.
int bi_int_rem(bignum x, int m);
// Remainder in 0 .. m-1; m <= 0 is "bi_int_mod: zero or negative modulus".
int bi_int_mod(bignum x, int m);
// Magnitude shifted left (n > 0) or right (n < 0, truncating the
// magnitude) by abs(n) bits, sign kept.
bignum bi_shift_magnitude(bignum x, int n);

// Predicates and comparison (consuming their operands).
int bi_compare(bignum a, bignum b);        // -1, 0, +1
int bi_is_zero(bignum x);
int bi_is_one(bignum x);
int bi_is_negative(bignum x);
int bi_is_odd(bignum x);
int bi_bits(bignum x);                     // significant bits of abs(x)

// Integer bit images, little-endian: bit i is bit (i mod 8) of byte i/8.
// An invalid kind is "zor_int_info(): Bad kind".
struct zor_integer_info;
zor_integer_info *zor_int_info(int kind);
int zor_bit_size(int kind);
// Writes the bit_size-bit two's-complement image of x (its low bits
// unchanged when typeless); bits beyond the kind are dropped.
void zor_pack_int(bignum x, int kind, unsigned char *buffer);
// Reads an image as a signed two's-complement value.
bignum zor_unpack_int(const unsigned char *buffer, int kind);
void zor_pack_logical(int value, int kind, unsigned char *buffer);
int zor_unpack_logical(const unsigned char *buffer, int kind);
// Bit `bit` (0 .. bit_size-1; others read as 0 and are not set) of the
// image of x in `kind`.
int bi_getbit(bignum x, int kind, int bit);
bignum bi_setbit(bignum x, int kind, int bit, int value);
// Bitwise operations on the images, results unpacked as signed.
bignum bi_and(bignum a, bignum b, int kind);
bignum bi_or(bignum a, bignum b, int kind);
bignum bi_xor(bignum a, bignum b, int kind);
bignum bi_not(bignum a, int kind);
// circular 0: result bit i is operand bit i-shift when that lies inside the
// image, else 0.  circular c > 0: the low c bits rotate by shift, the
// others are kept.  Result unpacked as signed.
bignum bi_shift(bignum a, int kind, int shift, int circular);

// ---------------------------------------------------------------------------
// Big reals (bigreal.cc)
// ---------------------------------------------------------------------------
//
// A real value is a bignum whose magnitude is the mantissa M (its `sign`
// stays +1) with `real_sign` (+1 or -1; 0 counts as +1), `real_exp` (the
// biased exponent E as the format stores it) and `ff` (the format).  A
// normal number is M * 2^(E - exp_bias - digits + 1) with
// 2^(digits-1) <= M < 2^digits and 1 <= E < exp_nan; a subnormal has E = 0,
// 0 < M < 2^(digits-1) and the scale of E = 1; a zero has M = 0, E = 0; an
// infinity has E = exp_nan and M = 0 (implicit formats) or 2^(digits-1)
// (explicit formats); a NaN has E = exp_nan and any other mantissa.
//
// Every result is rounded once to nearest, ties to even, into its format,
// subnormals included.  All operations consume their bignum arguments and
// return a new reference; both operands of a two-operand operation have the
// same format.  Overflow, division by zero and invalid operations give an
// infinity or a NaN and report warning 128, 133 or 130 at
// zor_arithmetic_locus (when set; the locus is then cleared, so one folded
// operation reports at most one arithmetic warning).

enum ff_endian : int { END_LITTLE = 0, END_BIG = 1 };
enum ff_msb : int { MSB_EXPLICIT = 0, MSB_IMPLICIT = 1 };

// A binary floating-point format.  Bit positions count from the most
// significant bit of the memory image (position 0).
struct zor_ff {
  int kind;          // kind number; 0 ends the kind table, -1 for `super`
  int radix;         // 2
  int endian;        // ff_endian: byte order of the memory image
  int totalsize;     // bits in the memory image; 0: no image
  int sign_start;
  int exp_start, exp_len;
  int exp_bias;
  int exp_nan;       // exponent of infinities and NaNs (all ones)
  int man_start, man_len;
  int msb;           // ff_msb
  // Computed at start-up:
  int digits;        // significant bits
  int min_exponent;  // 2 - exp_bias
  int max_exponent;  // exp_nan - exp_bias
  int range;         // decimal exponent range
  int precision;     // decimal precision
};
static_assert(std::is_trivially_copyable_v<zor_ff>);

enum ff_class : int {
  FF_ZERO = 0,
  FF_NORMAL = 1,
  FF_DENORMAL = 2,
  FF_INFINITY = 3,
  FF_NAN = 4
};

enum awarn : int { AWARN_OVERFLOW = 1, AWARN_ZERODIV = 2, AWARN_INVALID = 3 };

// The real kinds 4, 8 and 10 (IEEE single, IEEE double, x87 extended),
// then an entry of kind 0.
extern zor_ff zor_real_kinds[];

// Permanent constants in the working format (70 bits, 19-bit exponent),
// correctly rounded; valid between bg_init and bg_done.
extern bignum bg_pi, bg_half_pi, bg_two_pi, bg_e, bg_ln2, bg_ln10;

// Where arithmetic warnings are reported; none: they are not reported.
// Callers set it before an operation that may warn and clear it after.
extern zor_locus *zor_arithmetic_locus;

// The format of a real kind; another kind is the internal error
// "zor_get_ff(): Bad kind".
zor_ff *zor_get_ff(int kind);
// The working format for internal computation: 6 more digits and 4 more
// exponent bits than the widest kind.
zor_ff *bg_super_ff();

// The class of x (x is not consumed).
ff_class bg_real_type(bignum x);
// Zero or infinity with the sign, or the quiet NaN, of a kind; another
// class is the internal error "zor_get_exceptional(): Bad type".
bignum bg_get_exceptional(ff_class cls, int kind, int sign);

// Conversions.  bg_to_bi and bg_to_int round to nearest, ties away from
// zero; an infinity or NaN gives the integer its stored fields make.
bignum bg_from_bi(bignum i, zor_ff *ff);
bignum bg_from_int(int n, zor_ff *ff);
bignum bg_halves(int n, zor_ff *ff);       // n/2
bignum bg_to_bi(bignum x);
int bg_to_int(bignum x);                   // internal error outside int
bignum bg_convert(bignum x, zor_ff *ff);

// Arithmetic, each rounded once.
bignum bg_add(bignum a, bignum b);
bignum bg_subtract(bignum a, bignum b);
bignum bg_multiply(bignum a, bignum b);
bignum bg_divide(bignum a, bignum b);
bignum bg_add_int(bignum a, int n);
bignum bg_multiply_int(bignum a, int n);
bignum bg_divide_int(bignum a, int n);
bignum bg_negate(bignum x);                // a NaN is returned unchanged
bignum bg_abs(bignum x);
// Exact remainders: a - trunc(a/p)*p (MOD) and a - floor(a/p)*p (MODULO,
// rounded once when it is not exact).  p = 0 or an infinite a: NaN with
// AWARN_INVALID.
bignum bg_mod(bignum a, bignum p);
bignum bg_modulo(bignum a, bignum p);

// Comparisons.  bg_compare handles no NaN ("bg_compare(): Different
// formats" for mixed formats); the six predicates are 0 when either operand
// is a NaN; bg_compare_int is 0 for a NaN.
int bg_compare(bignum a, bignum b);
int bg_compare_eq(bignum a, bignum b);
int bg_compare_ne(bignum a, bignum b);
int bg_compare_lt(bignum a, bignum b);
int bg_compare_le(bignum a, bignum b);
int bg_compare_gt(bignum a, bignum b);
int bg_compare_ge(bignum a, bignum b);
int bg_compare_int(bignum a, int n);

// Integral values in the same format (bg_round: ties away from zero).
bignum bg_trunc(bignum x);
bignum bg_round(bignum x);
bignum bg_floor(bignum x);
bignum bg_ceiling(bignum x);

// Model functions with Fortran semantics.  bg_nearest moves toward
// +infinity when s > 0, else toward -infinity.  bg_exponent is 0 for a
// zero and HUGE(0) for an infinity or NaN.
bignum bg_nearest(bignum x, int s);
bignum bg_spacing(bignum x);
bignum bg_rrspacing(bignum x);
bignum bg_scale(bignum x, int i);
bignum bg_set_exponent(bignum x, int i);
int bg_exponent(bignum x);
bignum bg_fraction(bignum x);
bignum bg_huge(zor_ff *ff);
bignum bg_tiny(zor_ff *ff);
bignum bg_epsilon(zor_ff *ff);
// 2^(bit_size-1) - 1 of an integer kind.
bignum bi_huge(int kind);

// Powers: a machine-integer exponent (square-and-multiply, each product
// rounded), a bignum integer exponent (the same), and a real exponent
// (correctly rounded; an integral exponent is exact before the one
// rounding).
bignum bg_pow_int(bignum x, int n);
bignum bg_pow(bignum x, bignum e);
bignum bg_power(bignum x, bignum y);

// Square root and elementary functions, rounded once into the argument's
// format (within one ulp; correctly rounded in practice).  Invalid
// arguments give a NaN with AWARN_INVALID.
bignum bg_sqrt(bignum x);
bignum bg_sine(bignum x);
bignum bg_cosine(bignum x);
bignum bg_tangent(bignum x);
bignum bg_arcsine(bignum x);
bignum bg_arccosine(bignum x);
bignum bg_arctangent(bignum x);
bignum bg_arctangent2(bignum y, bignum x);   // result in y's format
bignum bg_hyperbolic_sine(bignum x);
bignum bg_hyperbolic_cosine(bignum x);
bignum bg_hyperbolic_tangent(bignum x);
bignum bg_exponential(bignum x);
bignum bg_ln(bignum x);
bignum bg_log(bignum x);                     // base 10
bignum bg_hypot(bignum a, bignum b);         // result in a's format

// Decimal text.  bg_from_string reads an optional sign, digits with an
// optional point and an optional exponent letter D, E or Q (either case)
// with an optional sign and digits, skipping any other character, and
// rounds once into the format (overflow: infinity with warning 128).
// bg_to_string gives the shortest text that reads back to x: "0.0", "Inf",
// "NaN" (with '-' for a negative zero or infinity), else d.dddE+n.
bignum bg_from_string(const char *text, zor_ff *ff);
std::string bg_to_string(bignum x);

// Memory images of totalsize/8 bytes in the format's byte order.
void zor_pack_real(bignum x, unsigned char *mem);
bignum zor_unpack_real(const unsigned char *mem, zor_ff *ff);

// Reports warning 133 "Integer division by zero at %L" at `where`.
void zor_zero_division(zor_locus *where);

// ---------------------------------------------------------------------------
// Kinds (kinds.cc)
// ---------------------------------------------------------------------------

// One integer kind; min, max and umax are permanent numbers made by
// zor_arith_init_1 (none before it).
struct zor_integer_info {
  int kind;          // 0 ends the table
  int radix;
  int digits;
  int bit_size;
  int range;         // decimal exponent range, set at start-up
  bignum min, max, umax;
};
static_assert(std::is_trivially_copyable_v<zor_integer_info>);

struct zor_logical_info {
  int kind;          // 0 ends the table
  int bit_size;
};
static_assert(std::is_trivially_copyable_v<zor_logical_info>);

// The first entry of each table is the default kind of the type.
extern zor_integer_info zor_integer_kinds[];
extern const zor_logical_info zor_logical_kinds[];
extern const int zor_character_kinds[];   // 1, then 0

// Fills the computed fields of zor_integer_kinds; zor_kinds_done frees the
// bounds.  Called from zor_arith_init_1 and zor_arith_done_1.
void zor_kinds_init();
void zor_kinds_done();

// Index of `kind` in the table of `type` (BT_INTEGER, BT_REAL, BT_COMPLEX,
// BT_LOGICAL, BT_CHARACTER), or -1.  With -l1, logical kind 1 gives the
// default logical entry.  Any other type is the internal error
// "zor_validate_kind(): Got bad type".
int zor_validate_kind(int type, int kind);

// Default kinds.  A nonzero flag lets the options -i8/-r8/-d8 change the
// integer or real default.
int zor_default_integer_kind(int flag);
int zor_default_real_kind(int flag);
int zor_default_double_kind();
int zor_default_logical_kind();
int zor_default_complex_kind();
int zor_default_character_kind();
int zor_extended_kind();
int zor_quad_kind();
int zor_pointer_integer_kind();

// ---------------------------------------------------------------------------
// Constant arithmetic (arith.cc)
// ---------------------------------------------------------------------------
//
// Constants are EXPR_CONSTANT nodes (tree/tree.h) whose numbers are
// permanent bignums owned by the node.  The operator entry points consume
// their operands and return either a folded constant (or constant array
// constructor) or a new EXPR_OP node holding the operands.
//
// An INTEGER result outside its kind gives warning 131 and keeps its exact
// value as long as that value is below 2^(2*bit_size) in magnitude; a larger
// one is kept as +-2^(2*bit_size), still out of range, so that chains of
// overflowing operations stay small.

struct zor_expr;

// A new EXPR_CONSTANT of that type and kind at a copy of `where` (no value
// yet).  Kind -1 asks for the type's default kind.  A null locus is the
// internal error "zor_constant_result(): bad where".
zor_expr *zor_constant_result(int type, int kind, const zor_locus *where);
// An INTEGER constant from the digits of `text` (an optional leading '+'
// is skipped) in radix 2, 8, 10 or 16; no range check.
zor_expr *zor_convert_integer(const char *text, int kind, int radix, const zor_locus *where);
// A REAL constant from literal text, arithmetic warnings reported at `where`.
zor_expr *zor_convert_real(const char *text, int kind, const zor_locus *where);
// A COMPLEX constant with copies of the values of two REAL constants of
// that kind (neither is consumed).
zor_expr *zor_convert_complex(zor_expr *re, zor_expr *im, int kind);

// 1 when `e` is an INTEGER constant outside its kind's range (0 .. umax for
// a typeless BOZ value), else 0.
int zor_range_check(zor_expr *e);

// Conversions of a constant to another type or kind: a new constant at the
// source's position; the source is not consumed.  Range warnings (131) and
// real arithmetic warnings are reported as the conversion goes.
zor_expr *zor_int2int(zor_expr *src, int kind);
zor_expr *zor_int2real(zor_expr *src, int kind);
zor_expr *zor_int2complex(zor_expr *src, int kind);
zor_expr *zor_real2int(zor_expr *src, int kind);
zor_expr *zor_real2real(zor_expr *src, int kind);
zor_expr *zor_real2complex(zor_expr *src, int kind);
zor_expr *zor_complex2int(zor_expr *src, int kind);
zor_expr *zor_complex2real(zor_expr *src, int kind);
zor_expr *zor_complex2complex(zor_expr *src, int kind);
zor_expr *zor_log2log(zor_expr *src, int kind);

// The intrinsic operators.  Each consumes its operands (op2 may be none
// only where the operator has one operand) and returns the folded value or
// an operator node; none only when an operand is missing.
zor_expr *zor_uplus(zor_expr *op1);
zor_expr *zor_uminus(zor_expr *op1);
zor_expr *zor_add(zor_expr *op1, zor_expr *op2);
zor_expr *zor_subtract(zor_expr *op1, zor_expr *op2);
zor_expr *zor_multiply(zor_expr *op1, zor_expr *op2);
zor_expr *zor_divide(zor_expr *op1, zor_expr *op2);
zor_expr *zor_power(zor_expr *op1, zor_expr *op2);
zor_expr *zor_concat(zor_expr *op1, zor_expr *op2);
zor_expr *zor_and(zor_expr *op1, zor_expr *op2);
zor_expr *zor_or(zor_expr *op1, zor_expr *op2);
zor_expr *zor_eqv(zor_expr *op1, zor_expr *op2);
zor_expr *zor_neqv(zor_expr *op1, zor_expr *op2);
zor_expr *zor_not(zor_expr *op1);
zor_expr *zor_eq(zor_expr *op1, zor_expr *op2);
zor_expr *zor_ne(zor_expr *op1, zor_expr *op2);
zor_expr *zor_gt(zor_expr *op1, zor_expr *op2);
zor_expr *zor_ge(zor_expr *op1, zor_expr *op2);
zor_expr *zor_lt(zor_expr *op1, zor_expr *op2);
zor_expr *zor_le(zor_expr *op1, zor_expr *op2);

// Compares two CHARACTER constants over the longer length, the shorter
// padded with blanks, characters as unsigned bytes mapped through `table`
// (256 entries) when it is given: -1, 0 or 1.
int zor_compare_string(zor_expr *a, zor_expr *b, const int *table);
// True for an array constructor expression with no elements.
bool zor_zero_size_array(zor_expr *e);

// ---------------------------------------------------------------------------
// Process-wide state
// ---------------------------------------------------------------------------

// Each puts the state of its source file back as a fresh process has it
// (zor_reset_run_state calls them all at the start and the end of a run).
// None reads a record: after an early end the run's records are about to
// be freed.
void zor_bigint_reset();
void zor_bigreal_reset();
void zor_kinds_reset();

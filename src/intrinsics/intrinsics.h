// Intrinsic procedures: the table of intrinsic functions and subroutines,
// their argument checks, their folding on constant arguments, and the result
// types and run-time names of references that are not folded.
#pragma once

#include "driver/driver.h"
#include "tree/tree.h"

// Start-up and shut-down
void zor_intrinsic_init_1();
void zor_intrinsic_done_1();
void zor_iresolve_init_1();
void zor_iresolve_done_1();
void zor_simplify_init_1();
void zor_simplify_done_1();


// The standard procedures; CONVERSION stands for every type-conversion
// entry and EXTENSION for every procedure beyond Fortran 95 except LOC,
// SIZEOF and MOVE_ALLOC.
enum zor_isym_id : int {
  ZOR_ISYM_NONE = 0, ZOR_ISYM_ABS, ZOR_ISYM_ACHAR, ZOR_ISYM_ACOS,
  ZOR_ISYM_ADJUSTL, ZOR_ISYM_ADJUSTR, ZOR_ISYM_AIMAG, ZOR_ISYM_AINT,
  ZOR_ISYM_ANINT, ZOR_ISYM_ALL, ZOR_ISYM_ALLOCATED, ZOR_ISYM_ANINIT,
  ZOR_ISYM_ANY, ZOR_ISYM_ASIN, ZOR_ISYM_ASSOCIATED, ZOR_ISYM_ATAN,
  ZOR_ISYM_ATAN2, ZOR_ISYM_BIT_SIZE, ZOR_ISYM_BTEST, ZOR_ISYM_CEILING,
  ZOR_ISYM_CHAR, ZOR_ISYM_CMPLX, ZOR_ISYM_CONJG, ZOR_ISYM_COS, ZOR_ISYM_COSH,
  ZOR_ISYM_COUNT, ZOR_ISYM_CPU_TIME, ZOR_ISYM_CSHIFT, ZOR_ISYM_DATE_AND_TIME,
  ZOR_ISYM_DBLE, ZOR_ISYM_DIGITS, ZOR_ISYM_DIM, ZOR_ISYM_DOT_PRODUCT,
  ZOR_ISYM_DPROD, ZOR_ISYM_EOSHIFT, ZOR_ISYM_EPSILON, ZOR_ISYM_EXP,
  ZOR_ISYM_EXPONENT, ZOR_ISYM_FLOOR, ZOR_ISYM_FRACTION, ZOR_ISYM_HUGE,
  ZOR_ISYM_IACHAR, ZOR_ISYM_IAND, ZOR_ISYM_IBCLR, ZOR_ISYM_IBITS,
  ZOR_ISYM_IBSET, ZOR_ISYM_ICHAR, ZOR_ISYM_IEOR, ZOR_ISYM_INDEX, ZOR_ISYM_INT,
  ZOR_ISYM_IOR, ZOR_ISYM_ISHFT, ZOR_ISYM_ISHFTC, ZOR_ISYM_KIND, ZOR_ISYM_LBOUND,
  ZOR_ISYM_LEN, ZOR_ISYM_LEN_TRIM, ZOR_ISYM_LGE, ZOR_ISYM_LGT, ZOR_ISYM_LLE,
  ZOR_ISYM_LLT, ZOR_ISYM_LOC, ZOR_ISYM_LOG, ZOR_ISYM_LOG10, ZOR_ISYM_LOGICAL,
  ZOR_ISYM_MATMUL, ZOR_ISYM_MAX, ZOR_ISYM_MAXEXPONENT, ZOR_ISYM_MAXLOC,
  ZOR_ISYM_MAXVAL, ZOR_ISYM_MERGE, ZOR_ISYM_MIN, ZOR_ISYM_MINEXPONENT,
  ZOR_ISYM_MINLOC, ZOR_ISYM_MINVAL, ZOR_ISYM_MOD, ZOR_ISYM_MODULO,
  ZOR_ISYM_MOVE_ALLOC, ZOR_ISYM_MVBITS, ZOR_ISYM_NEAREST, ZOR_ISYM_NINT,
  ZOR_ISYM_NOT, ZOR_ISYM_NULL, ZOR_ISYM_PACK, ZOR_ISYM_PRECISION,
  ZOR_ISYM_PRESENT, ZOR_ISYM_PRODUCT, ZOR_ISYM_RADIX, ZOR_ISYM_RANDOM_NUMBER,
  ZOR_ISYM_RANDOM_SEED, ZOR_ISYM_RANGE, ZOR_ISYM_REAL, ZOR_ISYM_REPEAT,
  ZOR_ISYM_RESHAPE, ZOR_ISYM_RRSPACING, ZOR_ISYM_SCALE, ZOR_ISYM_SCAN,
  ZOR_ISYM_SELECTED_INT_KIND, ZOR_ISYM_SELECTED_REAL_KIND,
  ZOR_ISYM_SET_EXPONENT, ZOR_ISYM_SHAPE, ZOR_ISYM_SIGN, ZOR_ISYM_SIN,
  ZOR_ISYM_SINH, ZOR_ISYM_SIZE, ZOR_ISYM_SIZEOF, ZOR_ISYM_SPACING,
  ZOR_ISYM_SPREAD, ZOR_ISYM_SQRT, ZOR_ISYM_SUM, ZOR_ISYM_SYSTEM_CLOCK,
  ZOR_ISYM_TAN, ZOR_ISYM_TANH, ZOR_ISYM_TINY, ZOR_ISYM_TRANSFER,
  ZOR_ISYM_TRANSPOSE, ZOR_ISYM_TRIM, ZOR_ISYM_UBOUND, ZOR_ISYM_UNPACK,
  ZOR_ISYM_VERIFY, ZOR_ISYM_CONVERSION, ZOR_ISYM_EXTENSION,
};
static_assert(ZOR_ISYM_VERIFY == 119 && ZOR_ISYM_EXTENSION == 121);

struct zor_intrinsic_sym;

// ---------------------------------------------------------------------------
// Table entries (intrinsic.cc)
// ---------------------------------------------------------------------------
//
// The three routines of an entry take the actual arguments in formal order,
// one parameter per formal (an absent optional argument as none), so each
// slot is a union over the parameter count; the entry's formal count says
// which member is meant.  Exceptions: the MIN/MAX family's check and the
// MINLOC/MAXLOC check take the whole actual list (`list`), the MIN and MAX
// folders take the whole reference (`f1`), the conversion folder takes the
// constant and the target type and kind (`conv`), the MIN/MAX resolver
// takes the reference, the chosen entry and the first argument (`minmax`),
// and a subroutine's resolver takes the code node (`sub`).  An empty slot
// (every member none) means: no such routine.

union zor_check_f {
  zor_try (*f0)();
  zor_try (*f1)(zor_expr *);
  zor_try (*f2)(zor_expr *, zor_expr *);
  zor_try (*f3)(zor_expr *, zor_expr *, zor_expr *);
  zor_try (*f4)(zor_expr *, zor_expr *, zor_expr *, zor_expr *);
  zor_try (*f5)(zor_expr *, zor_expr *, zor_expr *, zor_expr *, zor_expr *);
  zor_try (*list)(zor_actual_arglist *);
};
static_assert(std::is_trivially_copyable_v<zor_check_f>);

// A folder returns the folded value, none (not foldable), or &zor_bad_expr
// after reporting an error.
union zor_simplify_f {
  zor_expr *(*f0)();
  zor_expr *(*f1)(zor_expr *);
  zor_expr *(*f2)(zor_expr *, zor_expr *);
  zor_expr *(*f3)(zor_expr *, zor_expr *, zor_expr *);
  zor_expr *(*f4)(zor_expr *, zor_expr *, zor_expr *, zor_expr *);
  zor_expr *(*f5)(zor_expr *, zor_expr *, zor_expr *, zor_expr *, zor_expr *);
  zor_expr *(*conv)(zor_expr *, bt, int);
};
static_assert(std::is_trivially_copyable_v<zor_simplify_f>);

union zor_resolve_f {
  void (*f0)(zor_expr *);
  void (*f1)(zor_expr *, zor_expr *);
  void (*f2)(zor_expr *, zor_expr *, zor_expr *);
  void (*f3)(zor_expr *, zor_expr *, zor_expr *, zor_expr *);
  void (*f4)(zor_expr *, zor_expr *, zor_expr *, zor_expr *, zor_expr *);
  void (*f5)(zor_expr *, zor_expr *, zor_expr *, zor_expr *, zor_expr *, zor_expr *);
  void (*minmax)(zor_expr *, zor_intrinsic_sym *, zor_expr *);
  void (*sub)(zor_code *);
};
static_assert(std::is_trivially_copyable_v<zor_resolve_f>);

// One formal argument of an entry.
struct zor_intrinsic_arg {
  const char *name;
  zor_typespec ts;              // BT_UNKNOWN accepts any type
  int optional;
  int array_desc;               // passed as an array descriptor
  zor_intent intent;            // INTENT_IN, INTENT_OUT or INTENT_INOUT
  zor_actual_arglist *actual;   // the matched actual while arguments are sorted
  zor_intrinsic_arg *next;
};
static_assert(std::is_trivially_copyable_v<zor_intrinsic_arg>);

// One entry of the intrinsic table.
struct zor_intrinsic_sym {
  const char *name;      // lower case; "" for a hidden entry
  const char *lib_name;  // run-time routine name
  const char *actual;    // name used when passed as an actual argument, or none
  zor_intrinsic_arg *formal;
  zor_typespec ts;       // BT_UNKNOWN: the result type follows the arguments
  int elemental, pure, generic, alias, specific, hidden;
  zor_charlen *len;      // fixed character result length, or none
  zor_simplify_f simplify;
  zor_check_f check;
  zor_resolve_f resolve;
  zor_intrinsic_sym *specific_head;  // first specific of a generic
  zor_intrinsic_sym *next;           // next specific in a generic's chain
  zor_isym_id id;
};
static_assert(std::is_trivially_copyable_v<zor_intrinsic_sym>);

// The name of the intrinsic being checked, the keywords of its first five
// formals (for messages) and the locus of the call.
extern const char *zor_current_intrinsic;
extern const char *zor_current_intrinsic_arg[5];
extern zor_locus *zor_current_intrinsic_where;
// A shared character length of constant 1 (CHAR and ACHAR results).
extern zor_charlen *zor_unity_charlen;

// The first non-hidden function of that name, else the conversion entry of
// that name, else none.  zor_find_subroutine: the same among subroutines.
zor_intrinsic_sym *zor_find_function(const char *name);
zor_intrinsic_sym *zor_find_subroutine(const char *name);
// The id of the function or subroutine of that name, else 0.
int zor_find_id(const char *name);
// Whether the name is an intrinsic function (is_subroutine 0) or subroutine.
int zor_intrinsic_name(const char *name, int is_subroutine);
// A subroutine: whether it exists; a function: its `generic` flag.
int zor_generic_intrinsic(const char *name, int is_subroutine);
// The function's `specific` flag: whether its name may be an actual argument.
int zor_specific_intrinsic(const char *name);
bool zor_is_transformational(zor_intrinsic_sym *isym);
// Whether the list holds an alternate return.
bool zor_has_alt_return(zor_actual_arglist *a);
// 'i', 'r', 'z', 'l', 'c', 'd', or 'u' for any other type.
char zor_type_letter(bt type);

// Resolves a function reference (and folds it): MATCH_NO when the name is
// no intrinsic function or the arguments fit none of its entries (errors
// shown only with error_flag), MATCH_ERROR after an error in folding or in
// marking the symbol, else MATCH_YES with the entry recorded in the
// reference.
match zor_intrinsic_func_interface(zor_expr *e, int error_flag);
// The same for a CALL; a non-elemental intrinsic subroutine called inside
// a PURE procedure is "Subroutine call to intrinsic '%s' at %L is not PURE"
// and MATCH_ERROR.
match zor_intrinsic_sub_interface(zor_code *c, int error_flag);
// Marks the symbol of that name in the current scope (parents searched) as
// an intrinsic procedure.  0 when done or when there is no such symbol, 1
// when adding an attribute failed (the setter reported why).
int zor_intrinsic_symbol(const char *name, int is_function, zor_locus *where);

// Converts `e` in place to the type and kind of `ts`, inserting a call of
// the conversion entry (folded at once for constants).  FAILURE after
// "Can't convert %s to %s at %L" (an internal error when `fatal` and `e`
// is untyped).
zor_try zor_convert_type(zor_expr *e, zor_typespec *ts, int fatal);
// A constant of type `ts` whose memory image is the Hollerith constant's
// first 100 bytes (blank-padded); none after "Can't convert to type %s at %L".
zor_expr *zor_convert_hollerith(zor_expr *e, zor_typespec *ts);

// ---------------------------------------------------------------------------
// Folders (simplify.cc)
// ---------------------------------------------------------------------------

// Shared by the folders of every file.
// An integer result outside its kind: "Result of %s overflows its kind at
// %L" at once, the result freed, &zor_bad_expr; otherwise the result.
zor_expr *range_check(zor_expr *result, const char *name);
// The result kind from an optional KIND argument (none: `default_kind`);
// -1 after "KIND parameter of %s at %L must be an initialization
// expression" or "Invalid KIND parameter of %s at %L".
int get_kind(bt type, zor_expr *k, const char *name, int default_kind);

// The shared marker a folder returns (by address) after reporting an error.
extern zor_expr zor_bad_expr;
// ACHAR's code-to-character table and its inverse used by IACHAR.
extern int zor_ascii_table[256];
extern int zor_xascii_table[256];

zor_expr *zor_simplify_abs(zor_expr *e);
// Elementary functions of a real constant, correctly rounded to its kind.
zor_expr *zor_simplify_sqrt(zor_expr *x);
zor_expr *zor_simplify_exp(zor_expr *x);
zor_expr *zor_simplify_log(zor_expr *x);
zor_expr *zor_simplify_log10(zor_expr *x);
zor_expr *zor_simplify_sin(zor_expr *x);
zor_expr *zor_simplify_cos(zor_expr *x);
zor_expr *zor_simplify_tan(zor_expr *x);
zor_expr *zor_simplify_asin(zor_expr *x);
zor_expr *zor_simplify_acos(zor_expr *x);
zor_expr *zor_simplify_atan(zor_expr *x);
zor_expr *zor_simplify_atan2(zor_expr *y, zor_expr *x);
zor_expr *zor_simplify_sinh(zor_expr *x);
zor_expr *zor_simplify_cosh(zor_expr *x);
zor_expr *zor_simplify_tanh(zor_expr *x);
zor_expr *zor_simplify_achar(zor_expr *e);
zor_expr *zor_simplify_bit_size(zor_expr *e);
zor_expr *zor_simplify_char(zor_expr *e, zor_expr *k);
zor_expr *zor_simplify_cmplx(zor_expr *x, zor_expr *y, zor_expr *k);
zor_expr *zor_simplify_dcmplx(zor_expr *x, zor_expr *y);
zor_expr *zor_simplify_dble(zor_expr *e);
zor_expr *zor_simplify_digits(zor_expr *e);
zor_expr *zor_simplify_epsilon(zor_expr *e);
zor_expr *zor_simplify_float(zor_expr *e);
zor_expr *zor_simplify_huge(zor_expr *e);
zor_expr *zor_simplify_iachar(zor_expr *e);
zor_expr *zor_simplify_ichar(zor_expr *e);
zor_expr *zor_simplify_idint(zor_expr *e);
zor_expr *zor_simplify_idnint(zor_expr *e);
zor_expr *zor_simplify_ifix(zor_expr *e);
zor_expr *zor_simplify_int(zor_expr *e, zor_expr *k);
zor_expr *zor_simplify_kind(zor_expr *e);
zor_expr *zor_simplify_len(zor_expr *e);
zor_expr *zor_simplify_len_trim(zor_expr *e);
zor_expr *zor_simplify_logical(zor_expr *e, zor_expr *k);
// MAX and MIN take the whole reference, whose argument list may shrink.
zor_expr *zor_simplify_max(zor_expr *e);
zor_expr *zor_simplify_min(zor_expr *e);
zor_expr *zor_simplify_maxexponent(zor_expr *e);
zor_expr *zor_simplify_minexponent(zor_expr *e);
zor_expr *zor_simplify_mod(zor_expr *a, zor_expr *p);
zor_expr *zor_simplify_modulo(zor_expr *a, zor_expr *p);

// Folders still to be filled in, grouped by their files; until then a weak
// stand-in (simplify_pending.cc) answers "not foldable".
// Numeric folders (simplify.cc)
zor_expr *zor_simplify_aimag(zor_expr *a);
zor_expr *zor_simplify_aint(zor_expr *a, zor_expr *b);
zor_expr *zor_simplify_dint(zor_expr *a);
zor_expr *zor_simplify_anint(zor_expr *a, zor_expr *b);
zor_expr *zor_simplify_dnint(zor_expr *a);
zor_expr *zor_simplify_ceiling(zor_expr *a, zor_expr *b);
zor_expr *zor_simplify_floor(zor_expr *a, zor_expr *b);
zor_expr *zor_simplify_conjg(zor_expr *a);
zor_expr *zor_simplify_dim(zor_expr *a, zor_expr *b);
zor_expr *zor_simplify_dprod(zor_expr *a, zor_expr *b);
zor_expr *zor_simplify_sign(zor_expr *a, zor_expr *b);
zor_expr *zor_simplify_exponent(zor_expr *a);
zor_expr *zor_simplify_fraction(zor_expr *a);
zor_expr *zor_simplify_rrspacing(zor_expr *a);
zor_expr *zor_simplify_spacing(zor_expr *a);
zor_expr *zor_simplify_scale(zor_expr *a, zor_expr *b);
zor_expr *zor_simplify_set_exponent(zor_expr *a, zor_expr *b);
zor_expr *zor_simplify_nearest(zor_expr *a, zor_expr *b);
// Bit folders (simplify_bits.cc)
zor_expr *zor_simplify_btest(zor_expr *a, zor_expr *b);
zor_expr *zor_simplify_iand(zor_expr *a, zor_expr *b);
zor_expr *zor_simplify_ior(zor_expr *a, zor_expr *b);
zor_expr *zor_simplify_ieor(zor_expr *a, zor_expr *b);
zor_expr *zor_simplify_not(zor_expr *a);
zor_expr *zor_simplify_ibclr(zor_expr *a, zor_expr *b);
zor_expr *zor_simplify_ibset(zor_expr *a, zor_expr *b);
zor_expr *zor_simplify_ibits(zor_expr *a, zor_expr *b, zor_expr *c);
zor_expr *zor_simplify_ishft(zor_expr *a, zor_expr *b);
zor_expr *zor_simplify_ishftc(zor_expr *a, zor_expr *b, zor_expr *c);
// Character folders (simplify_char.cc)
zor_expr *zor_simplify_adjustl(zor_expr *a);
zor_expr *zor_simplify_adjustr(zor_expr *a);
zor_expr *zor_simplify_index(zor_expr *a, zor_expr *b, zor_expr *c);
zor_expr *zor_simplify_scan(zor_expr *a, zor_expr *b, zor_expr *c);
zor_expr *zor_simplify_verify(zor_expr *a, zor_expr *b, zor_expr *c);
zor_expr *zor_simplify_repeat(zor_expr *a, zor_expr *b);
zor_expr *zor_simplify_trim(zor_expr *a);
zor_expr *zor_simplify_lge(zor_expr *a, zor_expr *b);
zor_expr *zor_simplify_lgt(zor_expr *a, zor_expr *b);
zor_expr *zor_simplify_lle(zor_expr *a, zor_expr *b);
zor_expr *zor_simplify_llt(zor_expr *a, zor_expr *b);
zor_expr *zor_simplify_merge(zor_expr *a, zor_expr *b, zor_expr *c);
zor_expr *zor_simplify_new_line(zor_expr *a);
zor_expr *zor_simplify_selected_char_kind(zor_expr *a);
// Array folders (simplify_array.cc, simplify_transfer.cc)
zor_expr *zor_simplify_lbound(zor_expr *a, zor_expr *b);
zor_expr *zor_simplify_ubound(zor_expr *a, zor_expr *b);
zor_expr *zor_simplify_size(zor_expr *a, zor_expr *b);
zor_expr *zor_simplify_shape(zor_expr *a);
zor_expr *zor_simplify_reshape(zor_expr *a, zor_expr *b, zor_expr *c, zor_expr *d);
zor_expr *zor_simplify_transpose(zor_expr *a);
zor_expr *zor_simplify_null(zor_expr *a);
zor_expr *zor_simplify_transfer(zor_expr *a, zor_expr *b, zor_expr *c);
zor_expr *zor_simplify_nint(zor_expr *e, zor_expr *k);
zor_expr *zor_simplify_precision(zor_expr *e);
zor_expr *zor_simplify_radix(zor_expr *e);
zor_expr *zor_simplify_range(zor_expr *e);
zor_expr *zor_simplify_real(zor_expr *e, zor_expr *k);
zor_expr *zor_simplify_selected_int_kind(zor_expr *e);
zor_expr *zor_simplify_selected_real_kind(zor_expr *p, zor_expr *r);
zor_expr *zor_simplify_sngl(zor_expr *e);
zor_expr *zor_simplify_tiny(zor_expr *e);
// The conversion entries' folder: the constant converted to (type, kind);
// &zor_bad_expr when the conversion fails.
zor_expr *zor_convert_constant(zor_expr *e, bt type, int kind);

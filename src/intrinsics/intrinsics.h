// Intrinsic procedures: the table of intrinsic functions and subroutines,
// their argument checks, their folding on constant arguments, and the result
// types and run-time names of references that are not folded.
#pragma once

#include "base.h"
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
// Checks a call of procedure `sym` of an intrinsic module (by its `iproc`
// code) and gives the reference its result: a type, rank and routine name,
// or for the IEEE_SUPPORT_* inquiries the constant .TRUE. and for
// IEEE_SELECTED_REAL_KIND of constants the kind.  FAILURE after the
// matcher's or the check's message.
zor_try zor_check_intrinsic_modfunc(zor_symbol *sym, zor_expr *e);
zor_try zor_check_intrinsic_modsub(zor_symbol *sym, zor_code *c);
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

// The other folders, grouped by their files.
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

// ---------------------------------------------------------------------------
// Resolvers (iresolve.cc)
// ---------------------------------------------------------------------------
//
// Each takes a reference that was matched to its entry and not folded, and
// then the actual arguments in formal order (an absent optional argument as
// none).  It sets the reference's type, kind, character length, rank and,
// where it is known, its shape, names the run-time routine in
// `value.function.iname` (interned), and converts the arguments that the
// routine takes at fixed kinds: DIM, the scalar SHIFT of CSHIFT and
// EOSHIFT, the SHIFT and SIZE of ISHFT and ISHFTC, the I of SCALE and
// SET_EXPONENT and the N of BESJN and BESYN to the first integer kind, and
// a scalar MASK of SUM, PRODUCT, MAXVAL and MINVAL to the default logical
// kind.  ADJUSTL and ADJUSTR leave the routine name alone.
//
// The elemental functions whose resolver is one pattern are the rows of
// elemental_functions.def; their resolvers are declared from it.
#define ZOR_RESOLVER_PARAMS_1(a) zor_expr *a
#define ZOR_RESOLVER_PARAMS_2(a, b) zor_expr *a, zor_expr *b
#define ZOR_RESOLVER_PARAMS_3(a, b, c) zor_expr *a, zor_expr *b, zor_expr *c
#define ZOR_RESOLVER_PICK(_1, _2, _3, name, ...) name
#define ZOR_RESOLVER_PARAMS(...)                                                      \
  ZOR_RESOLVER_PICK(__VA_ARGS__, ZOR_RESOLVER_PARAMS_3, ZOR_RESOLVER_PARAMS_2, \
                    ZOR_RESOLVER_PARAMS_1)(__VA_ARGS__)
#define ZOR_FIRST_ARGUMENT(first, ...) first
#define ZOR_ELEMENTAL(name, form, pattern, ...) \
  void zor_resolve_##name(zor_expr *e, ZOR_RESOLVER_PARAMS(__VA_ARGS__));
#include "intrinsics/elemental_functions.def"
#undef ZOR_ELEMENTAL
void zor_resolve_abs(zor_expr *e, zor_expr *a);
void zor_resolve_achar(zor_expr *e, zor_expr *i);
void zor_resolve_adjustl(zor_expr *e, zor_expr *string);
void zor_resolve_adjustr(zor_expr *e, zor_expr *string);
void zor_resolve_aimag(zor_expr *e, zor_expr *z);
void zor_resolve_aint(zor_expr *e, zor_expr *a, zor_expr *kind);
void zor_resolve_all(zor_expr *e, zor_expr *mask, zor_expr *dim);
void zor_resolve_anint(zor_expr *e, zor_expr *a, zor_expr *kind);
void zor_resolve_any(zor_expr *e, zor_expr *mask, zor_expr *dim);
void zor_resolve_btest(zor_expr *e, zor_expr *i, zor_expr *pos);
void zor_resolve_ceiling(zor_expr *e, zor_expr *a, zor_expr *kind);
void zor_resolve_char(zor_expr *e, zor_expr *i, zor_expr *kind);
void zor_resolve_cmplx(zor_expr *e, zor_expr *x, zor_expr *y, zor_expr *kind);
void zor_resolve_count(zor_expr *e, zor_expr *mask, zor_expr *dim);
void zor_resolve_cshift(zor_expr *e, zor_expr *array, zor_expr *shift, zor_expr *dim);
void zor_resolve_dble(zor_expr *e, zor_expr *a);
void zor_resolve_dot_product(zor_expr *e, zor_expr *a, zor_expr *b);
void zor_resolve_eoshift(zor_expr *e, zor_expr *array, zor_expr *shift, zor_expr *boundary,
                         zor_expr *dim);
void zor_resolve_exponent(zor_expr *e, zor_expr *x);
void zor_resolve_floor(zor_expr *e, zor_expr *a, zor_expr *kind);
void zor_resolve_ichar(zor_expr *e, zor_expr *c);
void zor_resolve_idnint(zor_expr *e, zor_expr *a);
void zor_resolve_int(zor_expr *e, zor_expr *a, zor_expr *kind);
void zor_resolve_ishft(zor_expr *e, zor_expr *i, zor_expr *shift);
void zor_resolve_ishftc(zor_expr *e, zor_expr *i, zor_expr *shift, zor_expr *size);
void zor_resolve_lbound(zor_expr *e, zor_expr *array, zor_expr *dim);
void zor_resolve_len(zor_expr *e, zor_expr *string);
void zor_resolve_len_trim(zor_expr *e, zor_expr *string);
void zor_resolve_logical(zor_expr *e, zor_expr *l, zor_expr *kind);
void zor_resolve_matmul(zor_expr *e, zor_expr *a, zor_expr *b);
void zor_resolve_maxloc(zor_expr *e, zor_expr *array, zor_expr *dim, zor_expr *mask);
void zor_resolve_maxval(zor_expr *e, zor_expr *array, zor_expr *dim, zor_expr *mask);
// MAX, MIN and their specifics: the whole argument list is the reference's.
void zor_resolve_minmax(zor_expr *e, zor_intrinsic_sym *isym, zor_expr *first);
void zor_resolve_minloc(zor_expr *e, zor_expr *array, zor_expr *dim, zor_expr *mask);
void zor_resolve_minval(zor_expr *e, zor_expr *array, zor_expr *dim, zor_expr *mask);
void zor_resolve_nearest(zor_expr *e, zor_expr *x, zor_expr *s);
void zor_resolve_nint(zor_expr *e, zor_expr *a, zor_expr *kind);
void zor_resolve_pack(zor_expr *e, zor_expr *array, zor_expr *mask, zor_expr *vector);
void zor_resolve_product(zor_expr *e, zor_expr *array, zor_expr *dim, zor_expr *mask);
void zor_resolve_real(zor_expr *e, zor_expr *a, zor_expr *kind);
void zor_resolve_repeat(zor_expr *e, zor_expr *string, zor_expr *ncopies);
void zor_resolve_reshape(zor_expr *e, zor_expr *source, zor_expr *shape, zor_expr *pad,
                         zor_expr *order);
void zor_resolve_scale(zor_expr *e, zor_expr *x, zor_expr *i);
void zor_resolve_scan(zor_expr *e, zor_expr *string, zor_expr *set, zor_expr *back);
void zor_resolve_set_exponent(zor_expr *e, zor_expr *x, zor_expr *i);
void zor_resolve_shape(zor_expr *e, zor_expr *source);
void zor_resolve_size(zor_expr *e, zor_expr *array, zor_expr *dim);
void zor_resolve_spread(zor_expr *e, zor_expr *source, zor_expr *dim, zor_expr *ncopies);
void zor_resolve_sum(zor_expr *e, zor_expr *array, zor_expr *dim, zor_expr *mask);
void zor_resolve_transfer(zor_expr *e, zor_expr *source, zor_expr *mold, zor_expr *size);
void zor_resolve_transpose(zor_expr *e, zor_expr *matrix);
void zor_resolve_trim(zor_expr *e, zor_expr *string);
void zor_resolve_ubound(zor_expr *e, zor_expr *array, zor_expr *dim);
void zor_resolve_unpack(zor_expr *e, zor_expr *vector, zor_expr *mask, zor_expr *field);
void zor_resolve_verify(zor_expr *e, zor_expr *string, zor_expr *set, zor_expr *back);
void zor_resolve_is_iostat_end(zor_expr *e, zor_expr *i);
void zor_resolve_is_iostat_eor(zor_expr *e, zor_expr *i);
void zor_resolve_isnan(zor_expr *e, zor_expr *x);
void zor_resolve_besjn(zor_expr *e, zor_expr *n, zor_expr *x);
void zor_resolve_besyn(zor_expr *e, zor_expr *n, zor_expr *x);
void zor_resolve_dtime(zor_expr *e, zor_expr *tarray);
void zor_resolve_etime(zor_expr *e, zor_expr *tarray);
// Subroutine resolvers name the routine in the code node's `sub_name`:
// CPU_TIME, RANDOM_NUMBER and GETARG by the kind of their first argument,
// EXIT by the kind of CODE when it is given.
void zor_resolve_cpu_time(zor_code *c);
void zor_resolve_random_number(zor_code *c);
void zor_resolve_getarg(zor_code *c);
void zor_resolve_exit(zor_code *c);

// ---------------------------------------------------------------------------
// Argument checks (check.cc)
// ---------------------------------------------------------------------------
//
// Each takes the actual arguments of a reference in formal order (an
// absent optional argument as none) and returns SUCCESS, or FAILURE after
// reporting the first rule broken, naming the argument by its keyword in
// zor_current_intrinsic_arg and the intrinsic by zor_current_intrinsic.
// Checks that convert an argument (REPEAT's NCOPIES, SCALE's I, the MIN
// and MAX arguments) do so in place and only on success.

// Numeric functions, inquiries and conversions.
zor_try zor_check_abs(zor_expr *a);
zor_try zor_check_achar(zor_expr *i);
// AINT, ANINT: a REAL A and a real KIND; CEILING, FLOOR, NINT: an integer KIND.
zor_try zor_check_a_xkind(zor_expr *a, zor_expr *kind);
zor_try zor_check_a_ikind(zor_expr *a, zor_expr *kind);
// DIM, MOD, MODULO.
zor_try zor_check_a_p(zor_expr *a, zor_expr *p);
zor_try zor_check_atan2(zor_expr *y, zor_expr *x);
zor_try zor_check_char(zor_expr *i, zor_expr *kind);
zor_try zor_check_cmplx(zor_expr *x, zor_expr *y, zor_expr *kind);
zor_try zor_check_dcmplx(zor_expr *x, zor_expr *y);
zor_try zor_check_dble(zor_expr *a);
zor_try zor_check_digits(zor_expr *x);
zor_try zor_check_huge(zor_expr *x);
zor_try zor_check_radix(zor_expr *x);
zor_try zor_check_range(zor_expr *x);
zor_try zor_check_precision(zor_expr *x);
zor_try zor_check_kind(zor_expr *x);
// A REAL X: EXPONENT, FRACTION, RRSPACING, SPACING (x); EPSILON,
// MAXEXPONENT, MINEXPONENT, TINY (x_ni).
zor_try zor_check_x(zor_expr *x);
zor_try zor_check_x_ni(zor_expr *x);
zor_try zor_check_int(zor_expr *a, zor_expr *kind);
zor_try zor_check_real(zor_expr *a, zor_expr *kind);
zor_try zor_check_logical(zor_expr *l, zor_expr *kind);
zor_try zor_check_idnint(zor_expr *a);
zor_try zor_check_nearest(zor_expr *x, zor_expr *s);
// SCALE converts I to INTEGER(4).
zor_try zor_check_scale(zor_expr *x, zor_expr *i);
zor_try zor_check_set_exponent(zor_expr *x, zor_expr *i);
zor_try zor_check_selected_int_kind(zor_expr *r);
zor_try zor_check_selected_real_kind(zor_expr *p, zor_expr *r);
zor_try zor_check_sign(zor_expr *a, zor_expr *b);
zor_try zor_check_isnan(zor_expr *x);
// BESJN, BESYN (default real X); DBESJN, DBESYN (double X).
zor_try zor_check_besn(zor_expr *n, zor_expr *x);
zor_try zor_check_besn2(zor_expr *n, zor_expr *x);
// IS_IOSTAT_END, IS_IOSTAT_EOR.
zor_try zor_check_iostat(zor_expr *i);
zor_try zor_check_secnds(zor_expr *t);
zor_try zor_check_etime(zor_expr *tarray);
// SIZEOF and LOC accept anything.
zor_try zor_check_sizeof(zor_expr *);
zor_try zor_check_loc(zor_expr *);

// Bit functions.  zor_check_i: BIT_SIZE, NOT.
zor_try zor_check_i(zor_expr *i);
zor_try zor_check_btest(zor_expr *i, zor_expr *pos);
zor_try zor_check_ibclr(zor_expr *i, zor_expr *pos);
zor_try zor_check_ibset(zor_expr *i, zor_expr *pos);
zor_try zor_check_ishft(zor_expr *i, zor_expr *shift);
zor_try zor_check_ibits(zor_expr *i, zor_expr *pos, zor_expr *len);
zor_try zor_check_ishftc(zor_expr *i, zor_expr *shift, zor_expr *size);
zor_try zor_check_iand(zor_expr *i, zor_expr *j);
zor_try zor_check_ieor(zor_expr *i, zor_expr *j);
zor_try zor_check_ior(zor_expr *i, zor_expr *j);

// Character functions.  REPEAT converts NCOPIES to the first integer kind.
zor_try zor_check_index(zor_expr *string, zor_expr *substring, zor_expr *back);
zor_try zor_check_scan(zor_expr *string, zor_expr *set, zor_expr *back);
zor_try zor_check_verify(zor_expr *string, zor_expr *set, zor_expr *back);
zor_try zor_check_repeat(zor_expr *string, zor_expr *ncopies);
zor_try zor_check_trim(zor_expr *string);

// Inquiries about variables and pointers.
zor_try zor_check_allocated(zor_expr *array);
zor_try zor_check_associated(zor_expr *pointer, zor_expr *target);
zor_try zor_check_null(zor_expr *mold);
zor_try zor_check_present(zor_expr *a);
zor_try zor_check_transfer(zor_expr *source, zor_expr *mold, zor_expr *size);

// Array inquiries and reductions.  zor_check_all_any: ALL, ANY;
// zor_check_minval_maxval: MAXVAL, MINVAL.
zor_try zor_check_lbound(zor_expr *array, zor_expr *dim);
zor_try zor_check_ubound(zor_expr *array, zor_expr *dim);
zor_try zor_check_size(zor_expr *array, zor_expr *dim);
zor_try zor_check_shape(zor_expr *source);
zor_try zor_check_all_any(zor_expr *mask, zor_expr *dim);
zor_try zor_check_count(zor_expr *mask, zor_expr *dim);
zor_try zor_check_sum(zor_expr *array, zor_expr *dim, zor_expr *mask);
zor_try zor_check_product(zor_expr *array, zor_expr *dim, zor_expr *mask);
zor_try zor_check_minval_maxval(zor_expr *array, zor_expr *dim, zor_expr *mask);
// MAXLOC, MINLOC on the sorted list (array, dim, mask): a positional
// LOGICAL second argument with no MASK becomes the MASK; on success a
// fourth argument is appended, holding the MASK when it is scalar.
zor_try zor_check_minloc_maxloc(zor_actual_arglist *list);

// MIN and MAX on the unsorted list: at least two INTEGER or REAL arguments
// converted to their common type and kind, or CHARACTER ones.  The
// specific forms require every argument of exactly default INTEGER (MAX0,
// AMAX0, MIN0, AMIN0), default REAL (AMAX1, MAX1, AMIN1, MIN1) or double
// precision (DMAX1, DMIN1).
zor_try zor_check_min_max(zor_actual_arglist *list);
zor_try zor_check_min_max_integer(zor_actual_arglist *list);
zor_try zor_check_min_max_real(zor_actual_arglist *list);
zor_try zor_check_min_max_double(zor_actual_arglist *list);

// Array construction and manipulation.
zor_try zor_check_cshift(zor_expr *array, zor_expr *shift, zor_expr *dim);
zor_try zor_check_eoshift(zor_expr *array, zor_expr *shift, zor_expr *boundary, zor_expr *dim);
zor_try zor_check_dot_product(zor_expr *vector_a, zor_expr *vector_b);
zor_try zor_check_matmul(zor_expr *matrix_a, zor_expr *matrix_b);
zor_try zor_check_merge(zor_expr *tsource, zor_expr *fsource, zor_expr *mask);
zor_try zor_check_pack(zor_expr *array, zor_expr *mask, zor_expr *vector);
zor_try zor_check_reshape(zor_expr *source, zor_expr *shape, zor_expr *pad, zor_expr *order);
zor_try zor_check_spread(zor_expr *source, zor_expr *dim, zor_expr *ncopies);
zor_try zor_check_transpose(zor_expr *matrix);
zor_try zor_check_unpack(zor_expr *vector, zor_expr *mask, zor_expr *field);

// Intrinsic subroutines (SIGNAL also as a function).
zor_try zor_check_signal(zor_expr *signal, zor_expr *handler, zor_expr *third);
zor_try zor_check_getarg(zor_expr *n, zor_expr *arg);
zor_try zor_check_exit(zor_expr *code);
zor_try zor_check_cpu_time(zor_expr *time);
zor_try zor_check_date_and_time(zor_expr *date, zor_expr *time, zor_expr *zone,
                                zor_expr *values);
zor_try zor_check_mvbits(zor_expr *from, zor_expr *frompos, zor_expr *len, zor_expr *to,
                         zor_expr *topos);
zor_try zor_check_random_number(zor_expr *harvest);
zor_try zor_check_random_seed(zor_expr *size, zor_expr *put, zor_expr *get);
zor_try zor_check_system_clock(zor_expr *count, zor_expr *count_rate, zor_expr *count_max);
zor_try zor_check_move_alloc(zor_expr *from, zor_expr *to);

// Procedures of the intrinsic modules.  zor_check_ieee_support: the
// IEEE_SUPPORT_* inquiries with an optional X.
zor_try zor_check_c_loc(zor_expr *x);
zor_try zor_check_c_funloc(zor_expr *x);
zor_try zor_check_c_associated(zor_expr *c_ptr1, zor_expr *c_ptr2);
zor_try zor_check_c_f_pointer(zor_expr *cptr, zor_expr *fptr, zor_expr *shape);
zor_try zor_check_c_f_procpointer(zor_expr *cptr, zor_expr *fptr);
zor_try zor_check_ieee_class(zor_expr *x);
zor_try zor_check_ieee_is_nan(zor_expr *x);
zor_try zor_check_ieee_is_finite(zor_expr *x);
zor_try zor_check_ieee_is_negative(zor_expr *x);
zor_try zor_check_ieee_is_normal(zor_expr *x);
zor_try zor_check_ieee_support(zor_expr *x);
zor_try zor_check_ieee_support_rounding(zor_expr *round, zor_expr *x);
zor_try zor_check_ieee_value(zor_expr *x, zor_expr *cls);
zor_try zor_check_ieee_real2(zor_expr *x, zor_expr *y);
zor_try zor_check_ieee_scalb(zor_expr *x, zor_expr *i);
zor_try zor_check_ieee_support_flag(zor_expr *flag, zor_expr *x);
zor_try zor_check_ieee_selected_real_kind(zor_expr *p, zor_expr *r);
zor_try zor_check_ieee_get_flag(zor_expr *flag, zor_expr *value);
zor_try zor_check_ieee_set_flag(zor_expr *flag, zor_expr *value);
zor_try zor_check_ieee_get_status(zor_expr *status_value);
zor_try zor_check_ieee_set_status(zor_expr *status_value);
zor_try zor_check_ieee_get_rounding_mode(zor_expr *round_value);
zor_try zor_check_ieee_set_rounding_mode(zor_expr *round_value);
zor_try zor_check_ieee_get_underflow_mode(zor_expr *gradual);
zor_try zor_check_ieee_set_underflow_mode(zor_expr *gradual);

// ---------------------------------------------------------------------------
// Process-wide state
// ---------------------------------------------------------------------------

// Each puts the state of its source file back as a fresh process has it
// (zor_reset_run_state calls them all at the start and the end of a run).
// None reads a record: after an early end the run's records are about to
// be freed.
void zor_intrinsic_reset();

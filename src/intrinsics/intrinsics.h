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
// The three routines of an entry have the shapes that their row gives
// them (see "The routines of the entries" below), so each slot is a union
// over those shapes, and the entry's formal count and id say which member
// is meant; the conversion folder takes the constant and the target type
// and kind (`conv`).  An empty slot (every member none) means: no such
// routine.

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
// Helpers shared by the folders (simplify*.cc)
// ---------------------------------------------------------------------------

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

// The conversion entries' folder: the constant converted to (type, kind);
// &zor_bad_expr when the conversion fails.
zor_expr *zor_convert_constant(zor_expr *e, bt type, int kind);

// ---------------------------------------------------------------------------
// The routines of the entries, declared from the rows
// ---------------------------------------------------------------------------
//
// The argument checks (check.cc), folders (simplify*.cc) and resolvers
// (iresolve.cc) are the ones the rows of functions.def, subroutines.def and
// module_procedures.def name, and each row gives its routines' shape:
//
//   check     one zor_expr * per formal of the row, in formal order (an
//             absent optional argument as none); it returns SUCCESS, or
//             FAILURE after reporting the first rule broken, naming the
//             argument by its keyword in zor_current_intrinsic_arg and the
//             intrinsic by zor_current_intrinsic.  A check that converts
//             an argument does so in place and only on success.  MIN, MAX,
//             MINLOC and MAXLOC take the whole actual list instead.
//   folder    one zor_expr * per formal; it returns the folded value, none
//             (not foldable) or &zor_bad_expr after reporting an error.
//             MIN and MAX take the whole reference, whose list may shrink.
//   resolver  the reference, matched to its entry and not folded, then one
//             zor_expr * per formal.  It sets the reference's type, kind,
//             character length, rank and, where it is known, its shape,
//             names the run-time routine in `value.function.iname`
//             (interned), and converts the arguments that the routine takes
//             at fixed kinds: DIM, the scalar SHIFT of CSHIFT and EOSHIFT,
//             the SHIFT and SIZE of ISHFT and ISHFTC, the I of SCALE and
//             SET_EXPONENT and the N of BESJN and BESYN to the first integer
//             kind, and a scalar MASK of SUM, PRODUCT, MAXVAL and MINVAL to
//             the default logical kind.  MIN and MAX take the reference,
//             the chosen entry and the first argument; a subroutine's
//             resolver takes the code node and names the routine in its
//             `sub_name`.
//
// A definition whose parameters disagree with its row declares nothing
// (-Wmissing-declarations) and leaves the row's name an overload set that
// the table's slots do not compile with.

// The number of formals of a row's formal list.
constexpr int zor_formal_count(const char *formals) {
  int n = 0;
  for (const char *p = formals; *p != '\0'; p++)
    if (*p != ' ' && (p == formals || p[-1] == ' ')) n++;
  return n;
}

// R(P..., zor_expr * N times).
template <int N, typename R, typename... P>
struct zor_expr_routine {
  using type = typename zor_expr_routine<N - 1, R, P..., zor_expr *>::type;
};
template <typename R, typename... P>
struct zor_expr_routine<0, R, P...> {
  using type = R(P...);
};

constexpr bool zor_minmax_id(zor_isym_id id) { return id == ZOR_ISYM_MAX || id == ZOR_ISYM_MIN; }
constexpr bool zor_list_check_id(zor_isym_id id) {
  return zor_minmax_id(id) || id == ZOR_ISYM_MINLOC || id == ZOR_ISYM_MAXLOC;
}

template <zor_isym_id Id, int N>
using zor_check_type = std::conditional_t<zor_list_check_id(Id), zor_try(zor_actual_arglist *),
                                          typename zor_expr_routine<N, zor_try>::type>;
template <zor_isym_id Id, int N>
using zor_simplify_type = std::conditional_t<zor_minmax_id(Id), zor_expr *(zor_expr *),
                                             typename zor_expr_routine<N, zor_expr *>::type>;
template <zor_isym_id Id, int N>
using zor_resolve_type =
    std::conditional_t<zor_minmax_id(Id), void(zor_expr *, zor_intrinsic_sym *, zor_expr *),
                       typename zor_expr_routine<N, void, zor_expr *>::type>;
using zor_sub_resolve_type = void(zor_code *);

// ZOR_DECLARE_ROUTINE(r, type...) declares routine r of that type, and
// nothing when the row's slot is nullptr.
#define ZOR_ROUTINE_NONE_nullptr ~, 1
#define ZOR_ROUTINE_SECOND_(a, b, ...) b
#define ZOR_ROUTINE_SECOND(...) ZOR_ROUTINE_SECOND_(__VA_ARGS__)
#define ZOR_ROUTINE_CAT_(a, b) a##b
#define ZOR_ROUTINE_CAT(a, b) ZOR_ROUTINE_CAT_(a, b)
#define ZOR_ROUTINE_DECLARE_0(r, ...) __VA_ARGS__ r;
#define ZOR_ROUTINE_DECLARE_1(r, ...)
#define ZOR_DECLARE_ROUTINE(r, ...)                                                       \
  ZOR_ROUTINE_CAT(ZOR_ROUTINE_DECLARE_, ZOR_ROUTINE_SECOND(ZOR_ROUTINE_NONE_##r, 0, ~)) \
  (r, __VA_ARGS__)

#define ZOR_FN(n, el, id, t, k, act, c, s, r, f)                                   \
  ZOR_DECLARE_ROUTINE(c, zor_check_type<ZOR_ISYM_##id, zor_formal_count(f)>)       \
  ZOR_DECLARE_ROUTINE(s, zor_simplify_type<ZOR_ISYM_##id, zor_formal_count(f)>)    \
  ZOR_DECLARE_ROUTINE(r, zor_resolve_type<ZOR_ISYM_##id, zor_formal_count(f)>)
#define ZOR_HIDDEN2(id, t, s, f) \
  ZOR_DECLARE_ROUTINE(s, zor_simplify_type<ZOR_ISYM_##id, zor_formal_count(f)>)
#define ZOR_SUB(n, el, id, c, r, f)                                          \
  ZOR_DECLARE_ROUTINE(c, zor_check_type<ZOR_ISYM_##id, zor_formal_count(f)>) \
  ZOR_DECLARE_ROUTINE(r, zor_sub_resolve_type)
#define ZOR_MODPROC(id, f, subroutine, c, routine) \
  ZOR_DECLARE_ROUTINE(c, zor_expr_routine<zor_formal_count(f), zor_try>::type)
#define ZOR_GENERIC(n)
#define ZOR_ALIAS(n)
#define ZOR_HIDE()
#define ZOR_LIBRARY(n)
#define ZOR_LENGTH(n)
#include "intrinsics/functions.def"
#include "intrinsics/subroutines.def"
#include "intrinsics/module_procedures.def"
#undef ZOR_FN
#undef ZOR_HIDDEN2
#undef ZOR_SUB
#undef ZOR_MODPROC
#undef ZOR_GENERIC
#undef ZOR_ALIAS
#undef ZOR_HIDE
#undef ZOR_LIBRARY
#undef ZOR_LENGTH

// ---------------------------------------------------------------------------
// Process-wide state
// ---------------------------------------------------------------------------

// Each puts the state of its source file back as a fresh process has it
// (zor_reset_run_state calls them all at the start and the end of a run).
// None reads a record: after an early end the run's records are about to
// be freed.
void zor_intrinsic_reset();

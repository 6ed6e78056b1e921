// Intrinsic procedures: the table of intrinsic functions and subroutines,
// their argument checks, their folding on constant arguments, and the result
// types and run-time names of references that are not folded.
#pragma once

#include "driver/driver.h"

// Start-up and shut-down
void zor_intrinsic_init_1();
void zor_intrinsic_done_1();
void zor_iresolve_init_1();
void zor_iresolve_done_1();
void zor_simplify_init_1();
void zor_simplify_done_1();

// Needed by output; the owner may move this.
#include "tree/tree.h"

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

struct zor_intrinsic_arg;

// One entry of the intrinsic table.  The three routines are kept as opaque
// pointers here until the table defines their types.
struct zor_intrinsic_sym {
  const char *name;      // lower case; "" for a hidden entry
  const char *lib_name;  // run-time routine name
  const char *actual;    // name used when passed as an actual argument, or none
  zor_intrinsic_arg *formal;
  zor_typespec ts;       // BT_UNKNOWN: the result type follows the arguments
  int elemental, pure, generic, alias, specific, hidden;
  int len;
  void *simplify, *check, *resolve;
  zor_intrinsic_sym *specific_head;
  zor_intrinsic_sym *next;
  zor_isym_id id;
};
static_assert(std::is_trivially_copyable_v<zor_intrinsic_sym>);

// Needed by expression utilities; the owner may move this.
// The function entry of that name (or the conversion entry), else none.
zor_intrinsic_sym *zor_find_function(const char *name);
// Resolves (and folds) an intrinsic function reference.
match zor_intrinsic_func_interface(zor_expr *e, int error_flag);
// Converts `e` in place to the type and kind of `ts`.
zor_try zor_convert_type(zor_expr *e, zor_typespec *ts, int fatal);

// Program representation: the records of the program tree, the symbol
// table with its attribute rules, per-statement undo and implicit typing, and
// the expression and array utilities.
//
// Every record here is plain and zero-filled (allocated by zor_getmem) and
// linked by plain pointers; "none" for a pointer field is a null pointer.
// Names are interned strings (zor_get_string): equal names are equal
// pointers.  Per-dimension arrays hold ZOR_MAX_DIMENSIONS entries and every
// writer checks the count before storing into them.
//
// Field names that are C++ keywords carry a trailing underscore:
// `volatile_`, `protected_`, `operator_` and the symbol's `new_` flag.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "base.h"
#include "driver/driver.h"

// Records owned by other subsystems and only pointed to here.
struct _bignum;
typedef _bignum *bignum;  // arbitrary-precision number (arith/arith.h)
struct zor_intrinsic_sym;  // an entry of the intrinsic table

// The maximum rank of arrays and coarrays.
constexpr int ZOR_MAX_DIMENSIONS = 7;

// ---------------------------------------------------------------------------
// Enumerations
// ---------------------------------------------------------------------------

// The type of a value.
enum bt : int {
#define ZOR_BT(c, v, n) c = v,
#include "tree/types.def"
};

constexpr bool zor_intrinsic_type(int t) { return t >= BT_INTEGER && t <= BT_CHARACTER; }
constexpr bool zor_numeric_type(int t) { return t >= BT_INTEGER && t <= BT_COMPLEX; }

// The kind of an expression node.
enum expr_t : int {
  EXPR_UNKNOWN = 1,    // a name, variable or function, settled by resolution
  EXPR_OP = 2,
  EXPR_FUNCTION = 3,
  EXPR_CONSTANT = 4,
  EXPR_VARIABLE = 5,
  EXPR_SUBSTRING = 6,  // a substring of a constant string
  EXPR_STRUCTURE = 7,
  EXPR_ARRAY = 8,
  EXPR_PROCEDURE = 9,  // a procedure name used as a value
  EXPR_NULL = 10       // a reference to NULL()
};

// An operator; also the index of the operator tables of a namespace.
enum zor_intrinsic_op : int {
  INTRINSIC_NONE = -1,
#define ZOR_OP(c, v) c = v,
#include "tree/operators.def"
};
constexpr int ZOR_INTRINSIC_OPS = 22;  // entries of the operator tables
static_assert(INTRINSIC_ASSIGN + 1 == ZOR_INTRINSIC_OPS);

// The value of a constant of an intrinsic-module type.
enum internal_value : int {
  IVALUE_NONE = 0,
  IVALUE_C_NULL_PTR = 1,
  IVALUE_C_NULL_FUNPTR = 2,
  IVALUE_OVERFLOW = 3,
  IVALUE_DIVIDE_BY_ZERO = 4,
  IVALUE_INVALID = 5,
  IVALUE_UNDERFLOW = 6,
  IVALUE_INEXACT = 7,
  IVALUE_SIGNALING_NAN = 8,
  IVALUE_QUIET_NAN = 9,
  IVALUE_NEGATIVE_INF = 10,
  IVALUE_NEGATIVE_DENORMAL = 11,
  IVALUE_NEGATIVE_ZERO = 12,
  IVALUE_NEGATIVE_NORMAL = 13,
  IVALUE_POSITIVE_INF = 14,
  IVALUE_POSITIVE_DENORMAL = 15,
  IVALUE_POSITIVE_ZERO = 16,
  IVALUE_POSITIVE_NORMAL = 17,
  IVALUE_OTHER_VALUE = 18,
  IVALUE_ROUND_NEAREST = 19,
  IVALUE_ROUND_TO_ZERO = 20,
  IVALUE_ROUND_UP = 21,
  IVALUE_ROUND_DOWN = 22,
  IVALUES_DATATYPE = 23,
  IVALUES_DENORMAL = 24,
  IVALUES_DIVIDE = 25,
  IVALUES_HALTING = 26,
  IVALUES_INEXACT_FLAG = 27,
  IVALUES_INF = 28,
  IVALUES_INVALID_FLAG = 29,
  IVALUES_NAN = 30,
  IVALUES_ROUNDING = 31,
  IVALUES_SQRT = 32,
  IVALUES_UNDERFLOW_FLAG = 33
};

enum zor_access : unsigned {
#define ZOR_ACCESS(c, v, n) c = v,
#include "tree/access.def"
};

enum array_type : int {
  AS_EXPLICIT = 1,
  AS_ASSUMED_SHAPE = 2,
  AS_DEFERRED = 3,
  AS_ASSUMED_SIZE = 4,
  AS_UNKNOWN = 5
};

enum coarray_type : int { CAS_ASSUMED = 0, CAS_DEFERRED = 1 };

// The kind of an array reference.
enum ar_type : int { AR_FULL = 1, AR_ELEMENT = 2, AR_SECTION = 3, AR_UNKNOWN = 4 };

// The kind of one subscript.
enum zor_dimen_type : int {
  DIMEN_ELEMENT = 1,
  DIMEN_RANGE = 2,
  DIMEN_VECTOR = 3,
  DIMEN_UNKNOWN = 4
};

enum ref_type : int { REF_ARRAY = 0, REF_COMPONENT = 1, REF_SUBSTRING = 2, REF_COARRAY = 3 };

// How an actual argument is passed.
enum arg_type : int {
  ARG_EXPR = 0,
  ARG_ALT_RETURN = 1,  // "*label"
  ARG_ARRAY = 2,
  ARG_ARRAY_ELEMENT = 3,
  ARG_ARRAY_DESC = 4
};

enum call_by : int { CB_NONE = 0, CB_REFERENCE = 1, CB_VALUE = 2 };

enum sym_flavor : unsigned {
#define ZOR_FL(c, v, n) c = v,
#include "tree/flavors.def"
};

enum procedure_type : unsigned {
#define ZOR_PROC(c, v, n) c = v,
#include "tree/procedures.def"
};

enum zor_intent : unsigned {
#define ZOR_INTENT(c, v, n) c = v,
#include "tree/intents.def"
};

// Where an explicit interface came from.
enum ifsrc : unsigned {
  IFSRC_UNKNOWN = 0,
  IFSRC_DECL = 1,    // the procedure's own definition
  IFSRC_IFBODY = 2,  // an interface body
  IFSRC_USAGE = 3    // built from a reference
};

// The derived types of the intrinsic modules.
enum internal_type : unsigned {
  ITYPE_NONE = 0,
  ITYPE_C_PTR = 1,
  ITYPE_C_FUNPTR = 2,
  ITYPE_IEEE_CLASS = 3,
  ITYPE_IEEE_FLAG = 4,
  ITYPE_IEEE_STATUS = 5,
  ITYPE_IEEE_ROUND = 6,
  ITYPE_IEEE_FEATURES = 7,
  ITYPE_MAX = 8
};

// The procedures of the intrinsic modules.
enum internal_proc : unsigned {
  IPROC_NONE = 0,
  IPROC_C_LOC = 1,
  IPROC_C_FUNLOC = 2,
  IPROC_C_ASSOCIATED = 3,
  IPROC_C_F_POINTER = 4,
  IPROC_C_F_PROCPOINTER = 5,
  IPROC_IEEE_SUPPORT_FLAG = 6,
  IPROC_IEEE_SUPPORT_HALTING = 7,
  IPROC_IEEE_GET_FLAG = 8,
  IPROC_IEEE_GET_HALTING_MODE = 9,
  IPROC_IEEE_SET_FLAG = 10,
  IPROC_IEEE_SET_HALTING_MODE = 11,
  IPROC_IEEE_GET_STATUS = 12,
  IPROC_IEEE_SET_STATUS = 13,
  IPROC_IEEE_SUPPORT_DATATYPE = 14,
  IPROC_IEEE_SUPPORT_DENORMAL = 15,
  IPROC_IEEE_SUPPORT_DIVIDE = 16,
  IPROC_IEEE_SUPPORT_INF = 17,
  IPROC_IEEE_SUPPORT_NAN = 18,
  IPROC_IEEE_SUPPORT_ROUNDING = 19,
  IPROC_IEEE_SUPPORT_SQRT = 20,
  IPROC_IEEE_SUPPORT_STANDARD = 21,
  IPROC_IEEE_SUPPORT_UNDERFLOW_CONTROL = 22,
  IPROC_IEEE_CLASS = 23,
  IPROC_IEEE_COPY_SIGN = 24,
  IPROC_IEEE_IS_FINITE = 25,
  IPROC_IEEE_IS_NAN = 26,
  IPROC_IEEE_IS_NEGATIVE = 27,
  IPROC_IEEE_IS_NORMAL = 28,
  IPROC_IEEE_LOGB = 29,
  IPROC_IEEE_NEXT_AFTER = 30,
  IPROC_IEEE_REM = 31,
  IPROC_IEEE_RINT = 32,
  IPROC_IEEE_SCALB = 33,
  IPROC_IEEE_UNORDERED = 34,
  IPROC_IEEE_VALUE = 35,
  IPROC_IEEE_GET_ROUNDING_MODE = 36,
  IPROC_IEEE_GET_UNDERFLOW_MODE = 37,
  IPROC_IEEE_SET_ROUNDING_MODE = 38,
  IPROC_IEEE_SET_UNDERFLOW_MODE = 39,
  IPROC_IEEE_SELECTED_REAL_KIND = 40,
  IPROC_LAST = 41
};

// The kind of a code node.
enum zor_exec_op : int {
#define ZOR_EXEC(c, v) c = v,
#include "tree/exec.def"
};

enum io_kind : int { M_READ = 0, M_WRITE = 1, M_PRINT = 2, M_INQUIRE = 3 };

// How a statement label is used.
enum zor_sl_type : int {
  ST_LABEL_UNKNOWN = 1,
  ST_LABEL_TARGET = 2,
  ST_LABEL_BAD_TARGET = 3,  // labels a statement that may not be branched to
  ST_LABEL_BAD_TARGET2 = 4,
  ST_LABEL_FORMAT = 5,
  ST_LABEL_REFFED = 6
};

enum annot_type : int {
  ANNOT_PARAMETER = 1,
  ANNOT_DERIVED = 2,
  ANNOT_LABEL = 3,
  ANNOT_OPERATOR = 4
};

enum gsym_type : int {
  GSYM_UNKNOWN = 1,
  GSYM_PROGRAM = 2,
  GSYM_FUNCTION = 3,
  GSYM_SUBROUTINE = 4,
  GSYM_MODULE = 5,
  GSYM_COMMON = 6,
  GSYM_BLOCK_DATA = 7
};

// The result of comparing integer constants.
enum comparison : int { CMP_LT = 0, CMP_EQ = 1, CMP_GT = 2, CMP_UNKNOWN = 3 };

// ---------------------------------------------------------------------------
// Types, lengths and expressions
// ---------------------------------------------------------------------------

struct zor_symbol;
struct zor_namespace;
struct zor_expr;
struct zor_charlen;
struct zor_constructor;
struct zor_packed;
struct zor_actual_arglist;
struct zor_interface;
struct zor_user_op;
struct zor_st_label;
struct zor_label_index;  // private to tree/symbol.cc
struct zor_component;
struct zor_code;

// A type; embedded by value in expressions, symbols and components.
// Clearing one (zor_clear_ts) sets `type` to BT_UNKNOWN and the rest to zero.
struct zor_typespec {
  bt type;
  int kind;                  // kind parameter of an intrinsic type; 0: none
  zor_symbol *derived;       // BT_DERIVED: the type's symbol (FL_DERIVED)
  zor_symbol *interface;     // BT_PROCEDURE: the procedure giving the interface
  zor_charlen *cl;           // BT_CHARACTER: the length node
};
static_assert(std::is_trivially_copyable_v<zor_typespec>);

// A character length, owned by the `cl_list` of the namespace it was made in.
struct zor_charlen {
  zor_expr *length;          // none: an assumed length "*"
  zor_charlen *next;         // the namespace's cl_list chain, newest first
  int resolved;
  void *backend_decl, *save;
};
static_assert(std::is_trivially_copyable_v<zor_charlen>);

// One element of a reference chain, owned by its expression.
struct zor_array_ref {
  ar_type type;
  int dimen;  // number of subscripts
  zor_expr *start[ZOR_MAX_DIMENSIONS], *end[ZOR_MAX_DIMENSIONS],
      *stride[ZOR_MAX_DIMENSIONS];  // none when omitted
  zor_dimen_type dimen_type[ZOR_MAX_DIMENSIONS];
  zor_locus where[ZOR_MAX_DIMENSIONS];
};
static_assert(std::is_trivially_copyable_v<zor_array_ref>);

struct zor_coarray_ref {
  int dimen;
  zor_expr *element[ZOR_MAX_DIMENSIONS];  // the cosubscripts
};
static_assert(std::is_trivially_copyable_v<zor_coarray_ref>);

struct zor_ref {
  ref_type type;
  union {
    zor_array_ref ar;      // REF_ARRAY
    zor_coarray_ref car;   // REF_COARRAY
    struct {               // REF_SUBSTRING
      zor_expr *start, *end;  // none when omitted
      zor_charlen *length;    // the length of the string being cut
    } ss;
    struct {               // REF_COMPONENT
      const char *name;
      zor_symbol *sym;            // the derived type's symbol
      zor_component *component;   // none until resolved
    } c;
  } u;
  zor_locus where;
  zor_ref *next;
};
static_assert(std::is_trivially_copyable_v<zor_ref>);

// An expression node, owned by whatever points to it.
struct zor_expr {
  expr_t type;
  int rank;        // 0: scalar; -1: not yet known
  int serial;      // unique per node for the whole run; copies get a new one
  bignum *shape;   // `rank` extents from the shape pool, or none; not freed with the node
  zor_typespec ts;
  zor_locus where;
  zor_symbol *symbol;
  zor_ref *ref;
  union {
    bignum integer;   // EXPR_CONSTANT, BT_INTEGER
    bignum real;      // EXPR_CONSTANT, BT_REAL
    struct {
      bignum r, i;
    } complex;        // EXPR_CONSTANT, BT_COMPLEX
    int logical;      // EXPR_CONSTANT, BT_LOGICAL: 0 or 1
    struct {          // EXPR_CONSTANT of BT_CHARACTER, and EXPR_SUBSTRING
      int length;
      int hollerith;  // written as a Hollerith constant
      char *string;   // length + 1 bytes, NUL-terminated
    } character;
    struct {          // EXPR_OP
      zor_intrinsic_op operator_;
      zor_expr *op1, *op2;  // op2 none for the unary operators
      zor_user_op *uop;     // INTRINSIC_USER
    } op;
    struct {          // EXPR_FUNCTION
      zor_actual_arglist *actual;
      const char *name;        // the name the function was referenced by
      const char *iname;       // the specific or library routine chosen
      zor_expr *pointer;       // procedure-pointer designator called through
      zor_intrinsic_sym *isym; // for an intrinsic reference
    } function;
    struct {          // EXPR_STRUCTURE, EXPR_ARRAY
      internal_value ivalue;
      zor_constructor *c;
      // EXPR_ARRAY: the elements held as machine values (`c` is then none);
      // none: the elements are the list `c`.
      zor_packed *packed;
    } constructor;
  } value;
};
static_assert(std::is_trivially_copyable_v<zor_expr>);

// ---------------------------------------------------------------------------
// Array specifications, constructors and argument lists
// ---------------------------------------------------------------------------

// Owned by a symbol or component.  Omitted lower bounds of explicit-shape,
// assumed-shape and assumed-size specifications are the INTEGER constant 1.
struct zor_array_spec {
  int rank;  // 1 to ZOR_MAX_DIMENSIONS
  array_type type;
  zor_expr *lower[ZOR_MAX_DIMENSIONS], *upper[ZOR_MAX_DIMENSIONS];
};
static_assert(std::is_trivially_copyable_v<zor_array_spec>);

struct zor_coarray_spec {
  int rank;
  coarray_type type;
  zor_expr *lower[ZOR_MAX_DIMENSIONS], *upper[ZOR_MAX_DIMENSIONS];
};
static_assert(std::is_trivially_copyable_v<zor_coarray_spec>);

// DO statements, constructors and DATA implied DOs.
struct zor_iterator {
  zor_expr *var, *start, *end, *step;  // `var` is a variable expression
};
static_assert(std::is_trivially_copyable_v<zor_iterator>);

struct zor_constructor {
  zor_expr *expr;
  zor_iterator *iterator;  // none unless an implied DO
  zor_locus where;
  zor_constructor *next;
};
static_assert(std::is_trivially_copyable_v<zor_constructor>);

// The elements of a constant array that are all scalar constants of one
// INTEGER, REAL, COMPLEX or LOGICAL type and kind, held as machine values
// (tree/packed.cc): an element costs its value's bytes instead of a list
// node, an expression and a number.  An element is `width` bytes of `data`:
// an int64 for INTEGER, the format's memory image for REAL (two for
// COMPLEX), one byte 0 or 1 for LOGICAL.  Elements sharing a position are
// one run: run k covers the elements from runs[k-1].end to runs[k].end.
struct zor_packed_run {
  long end;
  zor_locus where;
};
static_assert(std::is_trivially_copyable_v<zor_packed_run>);

struct zor_packed {
  bt type;
  int kind;
  int width;  // bytes per element
  long count, capacity;  // elements held, and room for them in `data`
  unsigned char *data;
  long nruns, runs_capacity;
  zor_packed_run *runs;
};
static_assert(std::is_trivially_copyable_v<zor_packed>);

struct zor_actual_arglist {
  const char *name;  // the keyword, or none
  arg_type type;
  call_by cb;
  int pointer;       // passed to a POINTER dummy
  zor_intent intent; // of the matching dummy, once known
  zor_locus start, end;
  union {
    zor_st_label *label;  // ARG_ALT_RETURN
    zor_expr *expr;       // none for an omitted optional argument
  } u;
  bt missing_arg_type;
  zor_actual_arglist *next;
};
static_assert(std::is_trivially_copyable_v<zor_actual_arglist>);

struct zor_formal_arglist {
  zor_symbol *sym;  // none for an alternate return "*"
  zor_locus where;
  call_by cb;
  zor_formal_arglist *next;
};
static_assert(std::is_trivially_copyable_v<zor_formal_arglist>);

// ---------------------------------------------------------------------------
// Components, attributes and symbols
// ---------------------------------------------------------------------------

struct zor_component {
  const char *name;
  zor_typespec ts;
  zor_access access;
  void *backend_decl;
  zor_locus where;
  zor_expr *initializer;  // default initialisation, or none
  int pointer, dimension, allocatable;
  int arg;     // 1-based PASS argument position; 0: none given
  int nopass;
  zor_coarray_spec *cas;
  zor_array_spec *as;
  zor_component *next;
};
static_assert(std::is_trivially_copyable_v<zor_component>);

// Three 32-bit words of bit fields.  A cleared record (zor_clear_attr) has
// every field 0 except `access`, which is ACCESS_UNKNOWN.
struct symbol_attribute {
#define ZOR_ATTR1(name) unsigned name : 1;
#define ZOR_ATTR2(name) unsigned name : 1;
#include "tree/attributes.def"
  procedure_type proc : 3;
  internal_type itype : 4;
  internal_proc iproc : 6;
  sym_flavor flavor : 4;
  zor_access access : 2;
  ifsrc if_source : 2;
  zor_intent intent : 2;
};
static_assert(std::is_trivially_copyable_v<symbol_attribute>);
static_assert(sizeof(symbol_attribute) == 12);

struct zor_namelist {
  zor_symbol *sym;
  const char *name;
  zor_locus where;
  zor_namelist *next;
};
static_assert(std::is_trivially_copyable_v<zor_namelist>);

// A named entity, owned by the namespace in `ns` and shared by reference
// count among the symtrees that point to it.
struct zor_symbol {
  const char *name;
  const char *module;       // the module it was USE-associated from, or none
  zor_locus declared_at;
  zor_typespec ts;
  symbol_attribute attr;
  zor_access component_access;
  zor_formal_arglist *formal;
  zor_namespace *formal_ns;
  zor_symbol *result;       // the function itself when no RESULT clause
  zor_component *components;
  zor_expr *value;
  zor_array_spec *as;
  zor_coarray_spec *cas;
  zor_symbol *common_next;
  const char *bind;         // BIND(C, NAME=...) label, or none
  zor_namelist *namelist, *namelist_tail;
  zor_symbol *old_symbol;   // pre-statement copy kept for undo, or none
  zor_symbol *tlink;        // chain of symbols changed by the statement
  unsigned mark : 1;
  unsigned new_ : 1;        // created by the current statement
  int refs;                 // symtree nodes pointing to the symbol
  zor_namespace *ns;
  void *save, *backend_decl;
};
static_assert(std::is_trivially_copyable_v<zor_symbol>);

// ---------------------------------------------------------------------------
// Name trees and namespaces
// ---------------------------------------------------------------------------

struct common_head;

// A node of a namespace's name tree; begins with the treap header.
struct zor_symtree {
  int priority;
  zor_symtree *left, *right;
  const char *name;
  int ambiguous;   // different entities from different modules
  union {
    zor_symbol *sym;           // sym_root
    zor_user_op *uop;          // uop_root
    common_head *common;       // common_root
    zor_interface *generic;    // generic_root
  } n;
  zor_access access;           // for generic names; ACCESS_UNKNOWN: not given
  zor_symtree *link;           // symtrees created by the current statement
};
static_assert(std::is_trivially_copyable_v<zor_symtree>);
static_assert(offsetof(zor_symtree, priority) == offsetof(zor_treap, priority) &&
              offsetof(zor_symtree, left) == offsetof(zor_treap, left) &&
              offsetof(zor_symtree, right) == offsetof(zor_treap, right));

// One entry of an interface list: generic name, operator, interface block.
struct zor_interface {
  zor_symbol *sym;
  zor_locus where;
  zor_interface *next;
};
static_assert(std::is_trivially_copyable_v<zor_interface>);

// A defined operator such as .plus.
struct zor_user_op {
  const char *name;
  zor_interface *operator_;  // its functions
  zor_namespace *ns;
  zor_access access;
};
static_assert(std::is_trivially_copyable_v<zor_user_op>);

// One record of a common block; a block USE-associated and then extended
// locally has several records chained through `next`.
struct common_head {
  zor_locus where;
  int saved;
  int use_assoc;
  zor_symbol *head;  // first member; the rest chain through common_next
  common_head *next;
  int is_bind_c;             // named in a BIND(C) statement
  const char *bind_label;    // its binding label; none when given blank
};
static_assert(std::is_trivially_copyable_v<common_head>);

struct zor_equiv {
  zor_equiv *next;     // the next set
  zor_equiv *eq;       // the next member of this set
  zor_expr *expr;      // the member, a variable expression
  const char *module;  // the module the set came from, or none
  int common, used;
};
static_assert(std::is_trivially_copyable_v<zor_equiv>);

struct zor_st_label {
  int value;  // internal labels from 100000 up
  zor_sl_type defined, referenced;
  zor_expr *format;  // the text of a FORMAT statement with this label
  int length;
  zor_locus where;   // the definition, or the first reference
  void *backend_decl;
  zor_st_label *prev, *next;
};
static_assert(std::is_trivially_copyable_v<zor_st_label>);

struct zor_data_variable {
  zor_expr *expr;  // none for an implied-DO list
  zor_iterator iter;
  zor_data_variable *list;  // the nested variables of an implied DO
  zor_data_variable *next;
};
static_assert(std::is_trivially_copyable_v<zor_data_variable>);

struct zor_data_value {
  int repeat;
  zor_expr *expr;
  zor_data_value *next;
};
static_assert(std::is_trivially_copyable_v<zor_data_value>);

struct zor_data {
  zor_data_variable *var;
  zor_data_value *value;
  zor_locus where;
  zor_data *next;
};
static_assert(std::is_trivially_copyable_v<zor_data>);

// A dump annotation.
struct zor_annot {
  annot_type type;
  union {
    const char *name;
    zor_symbol *sym;
  } u;
  zor_locus where;
  zor_annot *next;
};
static_assert(std::is_trivially_copyable_v<zor_annot>);

// A scope: program unit, procedure, interface body, BLOCK DATA, module.
struct zor_namespace {
  zor_symtree *sym_root, *uop_root, *common_root, *generic_root;
  int set_flag[26];               // letter's implicit type set explicitly
  zor_typespec default_type[26];  // implicit type per letter a to z
  zor_interface *operator_[ZOR_INTRINSIC_OPS];  // by zor_intrinsic_op
  zor_symbol *proc_name;          // the unit's or procedure's own symbol
  zor_symbol *itypes[ITYPE_MAX];  // intrinsic-module derived types
  zor_namespace *parent;          // the host scope
  zor_namespace *contained;       // first contained scope; rest via sibling
  zor_namespace *sibling;
  zor_code *code;
  zor_equiv *equiv;
  common_head *blank_common;
  zor_access default_access;
  zor_access operator_access[ZOR_INTRINSIC_OPS];
  zor_charlen *cl_list;           // every length node made here, newest first
  zor_charlen *cl0;               // head of cl_list at the last commit
  int state;                      // a zor_compile_state (parse/parse.h)
  const char *unit_name;          // the name of a main program
  int format_label, goto_label;
  int seen_branch_target, seen_use, save_all, seen_save, interface,
      seen_implicit_none, import;
  zor_annot *annotation;          // newest first
  zor_st_label *st_labels;        // newest first
  zor_label_index *label_index;   // lookup of st_labels by number; none
                                  // until the first label is fetched
  zor_data *data;
  zor_locus declared_at, name_pos;
  void *backend_decl;
};
static_assert(std::is_trivially_copyable_v<zor_namespace>);

// ---------------------------------------------------------------------------
// Global symbols
// ---------------------------------------------------------------------------

struct zor_global_ref {
  zor_symbol *sym;
  zor_actual_arglist *actual;
  zor_locus where;
  zor_global_ref *next;
};
static_assert(std::is_trivially_copyable_v<zor_global_ref>);

// A global name; begins with the treap header.
struct zor_gsymbol {
  int priority;
  zor_gsymbol *left, *right;
  const char *name;
  gsym_type type;
  int size;
  int defined, used;
  zor_locus where;
  zor_symbol *global;   // the defining symbol
  zor_global_ref *ref;  // references to compare with the definition
  void *backend_decl;
};
static_assert(std::is_trivially_copyable_v<zor_gsymbol>);

// ---------------------------------------------------------------------------
// Code nodes and their companions
// ---------------------------------------------------------------------------

struct zor_open {
  zor_expr *unit, *file, *status, *access, *form, *recl, *decimal, *blank,
      *position, *action, *delim, *pad, *iostat, *convert;
  zor_st_label *err;
  zor_locus where;
};
static_assert(std::is_trivially_copyable_v<zor_open>);

struct zor_close {
  zor_expr *unit, *status, *iostat;
  zor_st_label *err;
};
static_assert(std::is_trivially_copyable_v<zor_close>);

// BACKSPACE, ENDFILE, REWIND.
struct zor_filepos {
  zor_expr *unit, *iostat;
  zor_st_label *err;
};
static_assert(std::is_trivially_copyable_v<zor_filepos>);

struct zor_flush {
  zor_expr *unit, *iostat, *iomsg;
  zor_st_label *err;
};
static_assert(std::is_trivially_copyable_v<zor_flush>);

struct zor_wait {
  zor_expr *unit, *id, *iostat, *iomsg;
  zor_st_label *err, *end, *eor;
};
static_assert(std::is_trivially_copyable_v<zor_wait>);

struct zor_inquire {
  zor_expr *unit, *file, *iostat, *exist, *opened, *number, *named, *name,
      *access, *sequential, *direct, *form, *formatted, *unformatted, *recl,
      *nextrec, *blank, *position, *action, *read, *write, *readwrite, *delim,
      *pad, *pos, *iolength, *size;
  zor_st_label *err;
  zor_locus where;
};
static_assert(std::is_trivially_copyable_v<zor_inquire>);

// READ, WRITE, PRINT.
struct zor_dt {
  zor_expr *io_unit;  // always present; "*" is the constant -1 with default_unit
  zor_expr *format_expr, *rec, *advance, *iostat, *size;
  zor_expr *ambig;    // a lone parenthesised unit-or-format, settled by resolution
  zor_expr *pos, *decimal;
  zor_symbol *namelist;
  zor_st_label *format_label, *err, *end, *eor;
  zor_locus err_where, eor_where, end_where, namelist_where, where;
  io_kind type;
  int default_unit;
  int have_data_item;
};
static_assert(std::is_trivially_copyable_v<zor_dt>);

struct zor_sync_stat {
  zor_expr *stat, *errmsg;
};
static_assert(std::is_trivially_copyable_v<zor_sync_stat>);

// One CASE selector range.
struct zor_case {
  zor_expr *low, *high;  // equal for a single value; one none for an open range
  zor_locus where;
  int n;
  zor_case *next;           // next range of the same CASE statement
  zor_case *cprev, *cnext;  // neighbours among all sorted ranges of the SELECT
};
static_assert(std::is_trivially_copyable_v<zor_case>);

struct zor_forall_iterator {
  zor_expr *var, *start, *end, *stride;
  zor_symbol *save;
  zor_forall_iterator *next;
};
static_assert(std::is_trivially_copyable_v<zor_forall_iterator>);

// One ALLOCATE or DEALLOCATE object.
struct zor_alloc {
  zor_expr *expr;
  zor_alloc *next;
};
static_assert(std::is_trivially_copyable_v<zor_alloc>);

// An executable statement.  Which fields a kind uses:
//   EXEC_NOP, EXEC_CONTINUE: none
//   EXEC_ASSIGN: expr target, expr2 value
//   EXEC_POINTER_ASSIGN: expr pointer, expr2 target
//   EXEC_GOTO: label; an assigned GOTO has expr (the variable) and no label
//   EXEC_CALL: sym the subroutine, ext.sub
//   EXEC_PAUSE, EXEC_STOP, EXEC_ALL_STOP: expr the character code or none,
//       ext.stop_code the numeric code
//   EXEC_RETURN: expr the alternate-return index or none
//   EXEC_ENTRY: sym the entry symbol
//   EXEC_IF: expr condition, block the THEN list, ext.block the ELSE list
//       (an ELSE IF is an EXEC_IF forming the whole ELSE list)
//   EXEC_ARITHMETIC_IF: expr, label (negative), label2 (zero), label3 (positive)
//   EXEC_DO: ext.iterator, block body, label terminating label, sym construct name
//   EXEC_DO_WHILE: expr condition (none: no control), block, label, sym
//   EXEC_SELECT: expr selector, block the chain of CASE blocks: each an
//       EXEC_SELECT with ext.case_list and its body in next, chained through
//       block; a computed GOTO has no expr, expr2 the index and one EXEC_GOTO
//       per CASE block
//   EXEC_FORALL: ext.forall_iterator, expr mask or none, block body
//   EXEC_WHERE: block the chain of clauses, each an EXEC_WHERE with expr its
//       mask (none: unmasked ELSEWHERE) and its body in next
//   EXEC_CYCLE, EXEC_EXIT: sym the construct name, ext.block the DO node
//   EXEC_LABEL_ASSIGN: expr variable, label
//   EXEC_ALLOCATE, EXEC_DEALLOCATE: ext.alloc_list, expr the STAT variable
//   EXEC_OPEN, CLOSE, FLUSH, WAIT, INQUIRE: ext.open / close / flush / wait / inquire
//   EXEC_BACKSPACE, EXEC_ENDFILE, EXEC_REWIND: ext.filepos
//   EXEC_READ, EXEC_WRITE: ext.dt; followed by one EXEC_TRANSFER per item
//       and an EXEC_DT_END sharing the same ext.dt
//   EXEC_IOLENGTH: expr the IOLENGTH variable; followed as READ/WRITE
//   EXEC_TRANSFER: expr the item, ext.transfer the kind of statement
//   EXEC_SYNC_*: ext.sync, expr the image set (none for "*") or SYNC TEAM's variable
//   EXEC_CRITICAL: block body
//   EXEC_AC_START, EXEC_AC_ASSIGN, EXEC_WHERE_ASSIGN: made by the scalarizer
struct zor_code {
  zor_exec_op type;
  zor_code *block;
  zor_code *next;
  zor_locus where;
  zor_st_label *here;  // the label on this statement, if any
  zor_st_label *label, *label2, *label3;
  zor_symbol *sym;
  zor_expr *expr, *expr2;
  union {
    struct {
      zor_intrinsic_sym *isym;
      const char *name;      // the name the subroutine was called by
      const char *sub_name;  // specific or library name chosen by resolution
      zor_actual_arglist *actual;
      zor_expr *pointer;     // procedure-pointer designator, or none
      int assignment;        // the call stands for a defined assignment
    } sub;
    zor_open *open;
    zor_close *close;
    zor_filepos *filepos;
    zor_flush *flush;
    zor_wait *wait;
    zor_inquire *inquire;
    zor_dt *dt;
    zor_sync_stat sync;
    zor_case *case_list;
    zor_iterator *iterator;
    zor_forall_iterator *forall_iterator;
    zor_alloc *alloc_list;
    zor_code *block;
    int stop_code;
    int end_code;
    io_kind transfer;
    bignum *shape;
  } ext;
  void *backend_decl;
};
static_assert(std::is_trivially_copyable_v<zor_code>);

// The shape pool: blocks of 1000 bignum slots.
constexpr int ZOR_SHAPE_BLOCK = 1000;
struct zor_shapes {
  zor_shapes *next;
  bignum buffer[ZOR_SHAPE_BLOCK];
};
static_assert(std::is_trivially_copyable_v<zor_shapes>);

// ---------------------------------------------------------------------------
// Namespaces and their name trees (symbol.cc)
// ---------------------------------------------------------------------------

extern zor_namespace *zor_current_ns;  // the scope statements are read into

// Makes the first current namespace (no parent, no inherited implicit types).
void zor_symbol_init_2();

// A new zero-filled namespace with all accesses ACCESS_UNKNOWN, the given
// parent and its implicit types set (inherited from the parent when
// `parent_types` is nonzero and there is a parent).
zor_namespace *zor_get_namespace(zor_namespace *parent, int parent_types);

// Frees the namespace with everything it owns (code, trees, lengths,
// labels, equivalences, operator interfaces, annotations, DATA) and then
// every contained namespace.  Symbols are released by reference count.
void zor_free_namespace(zor_namespace *ns);
// Frees the statement labels of `ns` (and their FORMAT texts), leaving it
// none.
void zor_free_st_labels(zor_namespace *ns);

// A new node with the interned name, inserted in the tree at `root`; the
// caller fills the payload.  A name already present is an internal error.
zor_symtree *zor_new_symtree(zor_symtree **root, const char *name);
// The node of that name, or none.
zor_symtree *zor_find_symtree(zor_symtree *st, const char *name);
int zor_compare_symtree(void *a, void *b);
// Removes the node of that name from the tree and frees it (not its payload).
void zor_delete_symtree(zor_symtree **root, const char *name);

// Calls `fn` on every node of sym_root, in order.
void zor_traverse_symtree(zor_namespace *ns, void (*fn)(zor_symtree *));
// Calls `fn` once per distinct symbol of sym_root (marks cleared first,
// then pre-order, marking each symbol visited).
void zor_traverse_ns(zor_namespace *ns, void (*fn)(zor_symbol *));
// Calls `fn` on every node of uop_root, pre-order.
void zor_traverse_user_op(zor_namespace *ns, void (*fn)(zor_user_op *));
void zor_clear_sym_mark(zor_symtree *st);

// ---------------------------------------------------------------------------
// Symbols, host association, undo and commit (symbol.cc)
// ---------------------------------------------------------------------------

// A new symbol: cleared type and attributes, `ns` set, `declared_at` the
// last matched name position, refs 0; not entered in any tree.
zor_symbol *zor_new_symbol(const char *name, zor_namespace *ns);

// Looks the name up in `ns` (none: current) and, with `parent_flag`, in each
// parent.  Stores the symbol (or none) in *result.  Returns 1 after
// reporting an ambiguous name, else 0.
int zor_find_symbol(const char *name, zor_namespace *ns, int parent_flag,
                    zor_symbol **result);
int zor_find_sym_tree(const char *name, zor_namespace *ns, int parent_flag,
                      zor_symtree **result);

// Finds or creates the symbol in `ns` (none: current) for modification,
// saving its state for undo.  Returns 0 on success, 1 after reporting an
// ambiguous name, 2 after "Symbol '%s' at %C has already been host
// associated" (the symbol found belongs to another namespace).
int zor_get_symbol(const char *name, zor_namespace *ns, zor_symbol **result);
int zor_get_sym_tree(const char *name, zor_namespace *ns, zor_symtree **result);

// The lookup with host association for names in executable statements and
// expressions: searches outwards through the scopes that the parser's state
// stack allows, makes a local node for a host symbol found, and creates the
// symbol locally otherwise.  Returns as zor_get_symbol.
int zor_get_ha_symbol(const char *name, zor_symbol **result);
int zor_get_ha_sym_tree(const char *name, zor_symtree **result);

// Records the pre-statement state of `sym` for undo (once per statement;
// nothing for a symbol created by the statement).
void zor_save_symbol_data(zor_symbol *sym);

// Frees the symbol's array and coarray specifications, components, value,
// namelist items, formal namespace, formal list and the record.
void zor_free_symbol(zor_symbol *sym);
// Frees a list of components with their specifications and initializers.
void zor_free_components(zor_component *c);
// Drops one symtree reference; frees the symbol when none is left.
void zor_release_symbol(zor_symbol *sym);

// Restores every symbol changed by the statement and removes the nodes made
// for host association; symbols created by the statement disappear.
void zor_undo_symbols();
// Keeps every change of the statement.
void zor_commit_symbols();
// Internal error "Symbol changes still pending" when changes are pending.
void zor_symbol_state();

// Give the implied-DO variables of an array constructor expression or of a
// DATA variable list statement scope (temporaries in place of the names).
void zor_fixup_ac(zor_expr *e);
void zor_fixup_data(zor_data_variable *var);

// ---------------------------------------------------------------------------
// Attributes (symbol.cc)
// ---------------------------------------------------------------------------
// Every setter sets its attribute and then checks it against the others,
// reporting the first conflict; the attribute stays set on FAILURE (the
// statement's undo removes it).  A position of none means the current one.

zor_try zor_add_allocatable(symbol_attribute *attr, zor_locus *where = nullptr);
zor_try zor_add_dimension(symbol_attribute *attr, const char *name, zor_locus *where = nullptr);
zor_try zor_add_external(symbol_attribute *attr, zor_locus *where = nullptr);
zor_try zor_add_intrinsic(symbol_attribute *attr, zor_locus *where = nullptr);
zor_try zor_add_volatile(symbol_attribute *attr, zor_locus *where = nullptr);
zor_try zor_add_async(symbol_attribute *attr, zor_locus *where = nullptr);
zor_try zor_add_optional(symbol_attribute *attr, const char *name, zor_locus *where = nullptr);
zor_try zor_add_pointer(symbol_attribute *attr, const char *name, zor_locus *where = nullptr);
zor_try zor_add_save(symbol_attribute *attr, const char *name, zor_locus *where = nullptr);
zor_try zor_add_target(symbol_attribute *attr, zor_locus *where = nullptr);
zor_try zor_add_dummy(symbol_attribute *attr, const char *name, zor_locus *where = nullptr);
zor_try zor_add_result(symbol_attribute *attr, const char *name, zor_locus *where = nullptr);
zor_try zor_add_entry(symbol_attribute *attr, const char *name, zor_locus *where = nullptr);
zor_try zor_add_value(symbol_attribute *attr, zor_locus *where = nullptr);
zor_try zor_add_protected(symbol_attribute *attr, zor_locus *where = nullptr);
zor_try zor_add_bind(symbol_attribute *attr, const char *name, zor_locus *where = nullptr);
zor_try zor_add_data(symbol_attribute *attr, const char *name, zor_locus *where = nullptr);
zor_try zor_add_equivalence(symbol_attribute *attr, const char *name, zor_locus *where = nullptr);
zor_try zor_add_sequence(symbol_attribute *attr, const char *name, zor_locus *where = nullptr);
zor_try zor_add_elemental(symbol_attribute *attr, zor_locus *where = nullptr);
zor_try zor_add_pure(symbol_attribute *attr, zor_locus *where = nullptr);
zor_try zor_add_recursive(symbol_attribute *attr, zor_locus *where = nullptr);
// Also makes the symbol a variable unless it is one already.
zor_try zor_add_in_common(symbol_attribute *attr, const char *name, zor_locus *where = nullptr);
// Sets in_namelist and desc; with `override` nonzero a symbol of another
// flavor than variable may still be a namelist object.
zor_try zor_add_in_namelist(symbol_attribute *attr, const char *name, zor_locus *where,
                            int override);
// Also gives flavor FL_PROCEDURE unless the symbol has it.
zor_try zor_add_function(symbol_attribute *attr, const char *name, zor_locus *where = nullptr);
zor_try zor_add_subroutine(symbol_attribute *attr, const char *name, zor_locus *where = nullptr);

zor_try zor_add_flavor(symbol_attribute *attr, sym_flavor f, const char *name,
                       zor_locus *where = nullptr);
// A statement function on a symbol with DIMENSION fails without a message.
zor_try zor_add_procedure(symbol_attribute *attr, procedure_type t, const char *name,
                          zor_locus *where = nullptr);
zor_try zor_add_intent(symbol_attribute *attr, zor_intent intent, zor_locus *where = nullptr);
zor_try zor_add_access(symbol_attribute *attr, zor_access access, const char *name,
                       zor_locus *where = nullptr);
zor_try zor_add_explicit_interface(zor_symbol *sym, ifsrc source,
                                   zor_formal_arglist *formal, zor_locus *where = nullptr);
zor_try zor_add_type(zor_symbol *sym, zor_typespec *ts, zor_locus *where = nullptr);

// Applies every attribute of `src` to `dest` through the setters, stopping
// at the first failure.
zor_try zor_copy_attr(symbol_attribute *dest, symbol_attribute *src, zor_locus *where);
// Whether the two records agree in the attributes that matter for
// interfaces (see symbol.cc).
bool zor_compare_attr(const symbol_attribute *a, const symbol_attribute *b);
void zor_clear_attr(symbol_attribute *attr);

// Marks a use and/or a definition of `sym` at `where` (none: unknown),
// reporting definitions that a PURE or ELEMENTAL procedure or PROTECTED
// forbid.
// Whether `sym`, seen from the current scope, belongs to a host: not the
// current procedure's own result.
bool zor_host_variable(zor_symbol *sym);
void zor_set_usage(zor_symbol *sym, zor_locus *where, int set, int used);

// ---------------------------------------------------------------------------
// Components, derived types and symbol queries (symbol.cc)
// ---------------------------------------------------------------------------

// Appends a component of that name; a duplicate is reported and FAILURE.
zor_try zor_add_component(zor_symbol *sym, const char *name, zor_component **result);
// The complete definition of a derived type symbol, or none after reporting.
zor_symbol *zor_use_derived(zor_symbol *sym);
bool zor_derived_private(zor_symbol *derived);
bool zor_pointer_component(zor_symbol *derived);
bool zor_allocatable_component(zor_symbol *derived);
bool zor_initialized_component(zor_symbol *derived);
bool zor_coarray_component(zor_symbol *derived);
bool zor_pointer_array_component(zor_symbol *derived);

zor_access zor_symbol_access(zor_symbol *sym);
zor_access zor_symtree_access(zor_symtree *st);
bool zor_module_symbol(zor_symbol *sym);
bool zor_static_symbol(zor_symbol *sym);
bool zor_local_symbol(zor_symbol *sym);
// "'module:name'" or "'name'" in a buffer that stays valid until the next call.
const char *zor_symbol_name(zor_symbol *sym);
bool zor_iterator_variable(zor_symbol *sym);

// Generic names and user operators.
zor_symtree *zor_find_generic(const char *name, zor_namespace *ns);
bool zor_generic_name(const char *name);
zor_symtree *zor_get_generic(const char *name, zor_namespace *ns);
zor_user_op *zor_get_uop(const char *name);
zor_user_op *zor_find_uop(const char *name, zor_namespace *ns);

// ---------------------------------------------------------------------------
// Implicit typing (symbol.cc)
// ---------------------------------------------------------------------------

// IMPLICIT type-spec (letter-list) [, ...], after the keyword.
match zor_match_implicit();
// IMPLICIT NONE, after the keywords: the end of the statement.
match zor_match_implicit_none();
// Applies an accepted IMPLICIT statement to the current namespace.
void zor_set_implicit();
// "Duplicate IMPLICIT NONE statement at %C" the second time in a namespace.
zor_try zor_set_implicit_none();
// The default implicit types of a new namespace.
void zor_implicit_types(zor_namespace *ns, int parent_types);
// The implicit type of the symbol's first letter in `ns` (none: the
// symbol's own namespace).
zor_typespec *zor_get_default_type(zor_symbol *sym, zor_namespace *ns);
// Gives an untyped symbol its implicit type; FAILURE when the letter has
// none ("Symbol '%s' at %L has no IMPLICIT type" once, when `report`).
zor_try zor_set_default_type(zor_symbol *sym, int report, zor_namespace *ns);

// ---------------------------------------------------------------------------
// Statement labels (symbol.cc)
// ---------------------------------------------------------------------------

// The label of that number in the current namespace, created if absent; a
// negative number asks for a new internal label (100000 up, for the run).
zor_st_label *zor_get_st_label(int number);
// The label field of a statement of kind `type` at `where`.
void zor_define_st_label(zor_st_label *lp, zor_sl_type type, zor_locus *where);
// A use of the label as `type`; none is success.
zor_try zor_reference_st_label(zor_st_label *lp, zor_sl_type type);
void zor_free_st_label(zor_st_label *lp);

// ---------------------------------------------------------------------------
// Global symbols (symbol.cc)
// ---------------------------------------------------------------------------

extern zor_gsymbol *zor_gsym_root;

zor_gsymbol *zor_find_gsymbol(zor_gsymbol *root, const char *name);
// Found, or created with GSYM_UNKNOWN and the interned name.
zor_gsymbol *zor_get_gsymbol(const char *name);
// Claims the global name for `type`; none after zor_global_used.
zor_gsymbol *zor_check_global(const char *name, gsym_type type, zor_locus *where = nullptr);
// "Global name '%s' at %L is already being used as a %s at %L".
void zor_global_used(zor_gsymbol *sym, zor_locus *where);
void zor_free_gsymbol(zor_gsymbol *root);
void zor_free_global_symbols();

// ---------------------------------------------------------------------------
// Expression utilities (expr.cc) and arrays (array.cc)
// ---------------------------------------------------------------------------
// The symbol table frees and makes these records through the routines
// below.

void zor_expr_done_1();
// Frees the expression with its operands, references and constant data.
void zor_free_expr(zor_expr *e);
void zor_free_actual_arglist(zor_actual_arglist *a);
void zor_free_ref_list(zor_ref *r);
void zor_free_constructor(zor_constructor *c);
void zor_free_array_spec(zor_array_spec *as);
void zor_free_coarray_spec(zor_coarray_spec *cas);
// A new symbol "SC%d" in the current namespace (refs 1), used, artificial,
// a variable of type `ts`; a positive rank makes it a deferred-shape
// ALLOCATABLE array.  Not recorded for undo.
zor_symbol *zor_get_temporary(zor_typespec *ts, int rank);
// Unlinks from the tree of `ns` the temporaries made there that only that
// tree holds, except those in `spared`, and returns them for the caller to
// free (zor_free_symbol): once the code using them is freed, nothing else
// refers to them.
std::vector<zor_symbol *> zor_take_temporaries(
    zor_namespace *ns, const std::unordered_set<const zor_symbol *> &spared);

// Freeing of lists made by the parser and the interface checker (code
// lists are freed by zor_free_statements of parse/parse.h).
void zor_free_interface(zor_interface *intr);
void zor_free_formal_arglist(zor_formal_arglist *f);
void zor_free_equiv(zor_equiv *eq);
void zor_free_data(zor_data *d);
void zor_free_namelist(zor_namelist *n);
void zor_free_iterator(zor_iterator *iter, int flag);


// ---------------------------------------------------------------------------
// Expression utilities (expr.cc)
// ---------------------------------------------------------------------------
// Building, copying, comparing and freeing expressions; temporaries; the
// type of mixed operations; the simplification walk that folds constants
// and substitutes named constants; the initialisation- and
// specification-expression checks; the checks of assignments.  Every
// walker and freeing routine accepts a missing operand.

// The kind of expression being simplified; saved and restored around each
// nested use.
enum simp_t : int { SIMP_REGULAR = 0, SIMP_INIT = 1, SIMP_SPEC = 2 };
extern simp_t zor_simplify_mode;

// A zero-filled node with a cleared type and the next serial number.
zor_expr *zor_get_expr();
// A new length node on the `cl_list` of `ns` (none: the current namespace).
zor_charlen *zor_get_charlen(zor_namespace *ns = nullptr);
// `n` slots of the shape pool, each none; they live until zor_expr_done_1,
// which releases the numbers stored in them.
bignum *zor_get_shape(int n);
// A place in the shape pool.  zor_release_shapes_since releases the numbers
// stored in the slots taken since `mark` and leaves those slots none (the
// slots themselves stay): the shapes of a finished unit, which nothing
// reads again.
struct zor_shape_mark {
  zor_shapes *block;
  int next;
};
zor_shape_mark zor_shape_position();
void zor_release_shapes_since(zor_shape_mark mark);
// A default INTEGER constant with value i at the current position.
zor_expr *zor_int_expr(int i);
// A default LOGICAL constant (i nonzero: .TRUE.) at `where` (none: current).
zor_expr *zor_logical_expr(int i, const zor_locus *where = nullptr);
// A CHARACTER constant of `length` blanks with a new constant length node.
zor_expr *zor_char_expr(int length, int kind, const zor_locus *where = nullptr);
// NULL(): EXPR_NULL of type BT_UNKNOWN and rank -1.
zor_expr *zor_null_expr(const zor_locus *where = nullptr);
// A variable of the symbol's type; an array symbol gets its rank and a
// whole-array reference.
zor_expr *zor_get_variable_expr(zor_symbol *sym, const zor_locus *where);
// A whole-array reference at `where` (none: current).
zor_ref *zor_full_ref(const zor_locus *where = nullptr);
// LEN(arg), a default INTEGER reference of rank 0 at the argument's position.
zor_expr *zor_len_expr(zor_expr *arg);
// A call of `sym` with the argument expressions that follow, ended by a
// null pointer; rank -1.
zor_expr *zor_build_funcall(zor_symbol *sym, ...);
// Temporaries "SC%d" (see zor_get_temporary above): default INTEGER, and
// INTEGER of kind 4.
zor_symbol *zor_get_temporary_int();
zor_symbol *zor_get_array_int();

// Deep copy (none for none) with a new serial number; the shape, interned
// names and table entries are shared.
zor_expr *zor_copy_expr(zor_expr *e);
zor_ref *zor_copy_ref(zor_ref *r);
// Frees the contents of `e`, leaving the node all zero.
void zor_free_expr0(zor_expr *e);
// Frees the destination's contents, moves the source's contents into it and
// frees the source node.
void zor_replace_expr(zor_expr *dest, zor_expr *src);
zor_actual_arglist *zor_copy_actual_arglist(zor_actual_arglist *a);
// Same symbols and positions.
zor_formal_arglist *zor_copy_formal_arglist(zor_formal_arglist *f);

// None with *result set, or the message to report: "Constant expression
// required at %C", "Integer expression required at %C", "Integer value too
// large in expression at %C".
const char *zor_extract_int(zor_expr *e, int *result);
// Whether `e` is constant (none is).
bool zor_is_constant_expr(zor_expr *e);
// A variable whose array section has a vector subscript.
bool zor_vector_subscripts(zor_expr *e);
// A variable with a coarray reference.
bool zor_coindexed_expr(zor_expr *e);
int zor_kind_max(zor_expr *a, zor_expr *b);
bool zor_numeric_ts(const zor_typespec *ts);
// Comparison of INTEGER constants; CMP_UNKNOWN unless both are constants.
comparison zor_compare_expr(zor_expr *a, zor_expr *b);
comparison zor_compare_expr_int(zor_expr *a, int i);
// The intrinsic-module type C_PTR or C_FUNPTR.
bool zor_c_ptr(const zor_typespec *ts);
// The result type of a mixed two-operand operation on the types of a, b.
void zor_binary_result_type(const zor_typespec *a, const zor_typespec *b,
                            zor_typespec *result);
// Brings the operands of a two-operand operator node to their common type
// (inserting or folding conversions) and types the node.
void zor_type_convert_binary(zor_expr *e);

// The simplification walk: folds operators, intrinsic references,
// substrings and constructors, and replaces named constants by their
// values.  FAILURE after reporting; none is SUCCESS.
zor_try zor_simplify_expr(zor_expr *e);
// Resolves, then simplifies in SIMP_INIT mode.
zor_try zor_simplify_init_expr(zor_expr *e);
zor_try zor_simplify_spec_expr(zor_expr *e);

// "Expression at %C is not an initialization expression" and the rules'
// messages; FAILURE after reporting.
zor_try zor_check_init_expr(zor_expr *e);
// An expression that must be an initialisation expression; on failure the
// expression is freed and the result is MATCH_ERROR.
match zor_match_init_expr(zor_expr **result);
// A scalar INTEGER specification expression (none is accepted), converted
// to the default INTEGER kind.
zor_try zor_specification_expr(zor_expr *e);
// The bounds and value of a named constant.
zor_try zor_check_parameter(zor_symbol *sym);
// An assignment `target = value`; the value may be converted in place.
zor_try zor_check_assign(zor_expr *target, zor_expr *value);
zor_try zor_check_pointer_assign(zor_expr *pointer, zor_expr *target);
// The initial value of a symbol: pointer assignment for a POINTER,
// assignment otherwise.
zor_try zor_check_assign_symbol(zor_symbol *sym, zor_expr *value);
// A BOZ constant (a typeless INTEGER constant) reinterpreted as a value of
// type `ts`: a new constant, or none when `e` is no BOZ constant.  `e` is
// not consumed.
zor_expr *zor_assign_boz(const zor_typespec *ts, zor_expr *e);

// ---------------------------------------------------------------------------
// Arrays (array.cc)
// ---------------------------------------------------------------------------
// Specifications, references, constructors and their expansion, element
// extraction, sizes and conformance.  Sizes are bignums owned by the
// caller; none means not known at compile time.

// The most elements (plus implied-DO trips) one expansion of a constructor
// may produce; a larger constructor stays unexpanded, which is an error
// only where a constant is required.  Under the fuzzers' instrumentation a
// legal constant of that size takes longer than a fuzz run may (a 2^24-
// element implied DO about 18 s), so the fuzz build allows fewer.
#ifdef ZOR_FUZZ_BUILD
constexpr long ZOR_MAX_EXPANSION = 1L << 20;
#else
constexpr long ZOR_MAX_EXPANSION = 1L << 24;
#endif

// ( dimension-list ), stored in *result (none on MATCH_NO).  Bad forms are
// reported ("Bad array specification for an explicitly shaped array at %C"
// and the other kinds); MATCH_ERROR after a failed simplification still
// hands the specification back.
match zor_match_array_spec(zor_array_spec **result);
// [ codimension-list ], stored in *result (none on MATCH_NO).
match zor_match_coarray_spec(zor_coarray_spec **result);
zor_array_spec *zor_copy_array_spec(zor_array_spec *as);
zor_coarray_spec *zor_copy_coarray_spec(zor_coarray_spec *cas);
// Adds DIMENSION to `sym` and stores `as` (nothing for none); FAILURE after
// the attribute conflict is reported.
zor_try zor_set_array_spec(zor_symbol *sym, zor_array_spec *as, zor_locus *where);
// 1 when both are none, or of equal rank and kind with equal constant
// bounds for explicit shape; else 0.
int zor_compare_array_spec(zor_array_spec *a, zor_array_spec *b);
// Whether every bound is constant; with `report`, "Array bound at %L must
// be constant" for the first that is not.
int zor_constant_array_spec(zor_array_spec *as, int report);
// Each bound simplified as an initialisation expression.
zor_try zor_simplify_array_spec(zor_array_spec *as);
// Each bound resolved, checked as a specification expression and simplified
// in specification mode.
zor_try zor_resolve_array_spec(zor_array_spec *as);

// A parenthesised subscript list into `ar` (no "(": a whole-array
// reference); with `init`, each subscript must be an initialisation
// expression.  The subscript kinds are guessed from their forms and the
// reference kind follows (section, unknown or element).
match zor_match_array_ref(zor_array_ref *ar, int init);
// [ cosubscript-list ] into `car`; MATCH_NO without "[".
match zor_match_coarray_ref(zor_coarray_ref *car);
// Frees the subscripts and the record.
void zor_free_array_ref(zor_array_ref *ar);
// The first whole-array or section reference of variable `e` and the
// specification it applies to.
void zor_find_array_ref(zor_expr *e, zor_array_ref **ar, zor_array_spec **as);

// (/ ... /) or [ ... ], with an optional "type-spec ::" and implied DOs.
match zor_match_array_constructor(zor_expr **result);
// Forgets where the statement being read had array constructors without a
// leading type (see zor_match_array_constructor); at the start of each
// statement and whenever symbols are taken back.
void zor_forget_constructor_attempts();
// An empty rank-1 EXPR_ARRAY of type `ts` (none: untyped) at `where`.
zor_expr *zor_start_constructor(const zor_typespec *ts, const zor_locus *where);
// Appends `element`; one of another type or kind than a typed array is the
// internal error "zor_append_constructor(): New node has wrong kind".
void zor_append_constructor(zor_expr *array, zor_expr *element);
zor_constructor *zor_copy_constructor(zor_constructor *c);
void zor_free_constructor(zor_constructor *c);

// Applies `check` to every element, the implied-DO variables enclosing it
// counting as constants (zor_check_iter_variable).
zor_try zor_check_constructor(zor_expr *e, zor_try (*check)(zor_expr *));
// Converts every element to the constructor's type when it has one, else
// requires one type and kind (and one CHARACTER length) for all elements,
// which an untyped constructor then takes.
zor_try zor_check_constructor_type(zor_expr *e);
// Resolves every implied-DO part and element, then checks the element types.
zor_try zor_resolve_array_constructor(zor_expr *e);
// SUCCESS when `e` names the variable of an implied DO being expanded or
// enclosing the element being checked.
zor_try zor_check_iter_variable(zor_expr *e);
// Replaces a variable of an implied DO being expanded by its current value.
zor_try zor_simplify_iterator_var(zor_expr *e);

// Runs `fn` (with `arg`) on every scalar element that constructor element
// `c`, an implied DO, produces; `fn` owns the element it is given.
zor_try zor_expand_iterator(zor_constructor *c, zor_try (*fn)(zor_expr *, void *), void *arg);
// Replaces the elements of `e` by the flat list of its simplified scalar
// elements; FAILURE leaves `e` unchanged (a constructor beyond
// ZOR_MAX_EXPANSION is then reported in SIMP_INIT mode).
zor_try zor_expand_constructor(zor_expr *e);
// Whether every implied DO of `e` can be evaluated.
zor_try zor_expand_data_constructor(zor_expr *e);
// No element at any depth has an implied DO.
bool zor_expanded_ac(zor_expr *e);
bool zor_constant_constructor(zor_expr *e);
// A copy of element `n` (from 0, array element order) of an array
// constructor or of a named constant's constructor value; none when there
// is no such element.  Flat constructors are indexed in constant time.
zor_expr *zor_get_array_element(zor_expr *array, int n);

// ---------------------------------------------------------------------------
// Packed constant arrays (packed.cc)
// ---------------------------------------------------------------------------
// A constructor whose elements are all packable constants (see zor_packed)
// holds them packed; every reader of constructor elements either reads the
// packed form through zor_packed_count / zor_packed_element, or asks for
// the list through zor_constructor_list, which unpacks it first.

// Whether EXPR_ARRAY `e` holds its elements packed.
inline bool zor_is_packed(const zor_expr *e) {
  return e != nullptr && e->type == EXPR_ARRAY && e->value.constructor.packed != nullptr;
}
// The number of elements of packed `e`.
long zor_packed_count(const zor_expr *e);
// A new constant for element `n` (from 0) of packed `e`, owned by the caller.
zor_expr *zor_packed_element(const zor_expr *e, long n);
zor_packed *zor_copy_packed(const zor_packed *p);
// Frees `p` and its vectors; none is ignored.
void zor_free_packed(zor_packed *p);
// Turns packed `e` back into a list of constructor elements; anything else
// is left as it is.
void zor_unpack_constructor(zor_expr *e);
// The constructor list of `e` (EXPR_ARRAY or EXPR_STRUCTURE), unpacking it
// first when it is packed.
zor_constructor *zor_constructor_list(zor_expr *e);
// The first element (from 0) of packed `e` that is an INTEGER outside the
// range of its kind; -1 when there is none.
long zor_packed_out_of_range(const zor_expr *e);
// Packs the elements of EXPR_ARRAY `e` when it is a flat list of packable
// constants of one type and kind; otherwise leaves it as it is.
void zor_pack_constructor(zor_expr *e);

// A list of constructor elements under construction that stays packed while
// every element appended to it packs, and becomes a plain list at the first
// one that does not.
struct zor_element_list {
  zor_packed *packed;
  zor_constructor *head, **tail;
};
// Appends element `e` (owned by the list from now on, as `iterator` is)
// at position `where`; an implied DO makes the list plain.
void zor_add_element(zor_element_list *list, zor_expr *e, const zor_locus *where,
                     zor_iterator *iterator = nullptr);
// Moves the elements into `array`, whose list must be empty.
void zor_take_elements(zor_element_list *list, zor_expr *array);
void zor_free_elements(zor_element_list *list);

bignum zor_spec_dimen_size(zor_array_spec *as, int d);
bignum zor_array_spec_size(zor_array_spec *as);
// The number of elements of array constructor `e` from the trip counts of
// its implied DOs, without expanding it: -1 when not known yet, and
// ZOR_MAX_EXPANSION + 1 for any number beyond the expansion budget.
long zor_constructor_trip_size(zor_expr *e);
bignum zor_array_size(zor_expr *e);
bignum zor_array_dimen_size(zor_expr *e, int d);
// The extents of a whole-array or section reference on an explicit-shape
// specification into `shape`, their number into *rank; FAILURE when one is
// unknown (nothing is then left in `shape`).
zor_try zor_array_ref_shape(zor_array_ref *ar, zor_array_spec *as, bignum *shape, int *rank);
// Whether the two operands of `operation` conform; reports "Incompatible
// ranks in %s at %L" and the shape and size mismatches.
zor_try zor_check_conformance(const char *operation, zor_expr *a, zor_expr *b);

// ---------------------------------------------------------------------------
// Process-wide state
// ---------------------------------------------------------------------------

// Each puts the state of its source file back as a fresh process has it
// (zor_reset_run_state calls them all at the start and the end of a run).
// None reads a record: after an early end the run's records are about to
// be freed.
void zor_array_reset();
void zor_expr_reset();
void zor_symbol_reset();

// Modules and output: module files, the intrinsic modules, the program dump
// for the code generator, and the tree display with the registry of C
// binding labels.
#pragma once

#include "base.h"
#include "driver/driver.h"
#include "source/source.h"
#include "tree/tree.h"

// Start-up and shut-down
void zor_module_init_2();
void zor_module_done_2();
void zor_cbinding_init();  // empties the C-binding registry
void zor_cbinding_done();  // frees the C-binding registry at the end of the run

// ---------------------------------------------------------------------------
// Program dump (dump.cc)
// ---------------------------------------------------------------------------

// Writes one program unit (with its contained procedures) to the dump file
// when ZOR_DUMP is set.  The file, named after the source with ".zor" in
// place of its last extension, is opened by the first call that finds
// ZOR_DUMP set; a source name without a full stop gives no dump, silently.
// A dump that would name the source file itself, a file that cannot be
// opened and a write that fails are reported as errors naming the file; no
// dump is written then.  The tree is left as it was found.
void zor_dump(zor_namespace *ns);

// Closes the dump file if one is open, reporting a failure to write it.
void zor_dump_done();

// A new annotation of the given kind (ANNOT_*) at a copy of `where`, linked
// at the head of the current namespace's list; the caller stores the
// payload.
zor_annot *zor_annotate(int kind, const zor_locus *where);

// Forgets the dump token of an object that is about to be freed, so that a
// later object at the same address gets a token of its own.
void zor_dump_forget(const void *object);

// ---------------------------------------------------------------------------
// Tree display and C-binding registry (show.cc)
// ---------------------------------------------------------------------------

// What kind of entity carries a binding label.
enum zor_cbind_type : int {
  CBIND_UNKNOWN = 1,  // not yet known whether a variable or a procedure
  CBIND_VARIABLE = 2,
  CBIND_PROCEDURE = 3,
};

// One node of the C-binding registry, keyed by the label (strcmp order).
struct zor_cbinding {
  int priority;
  zor_cbinding *left, *right;
  const char *name;     // interned binding label
  zor_cbind_type type;  // CBIND_UNKNOWN until a registration fixes it
  zor_locus where;      // the registration that fixed the kind (or the first)
};
static_assert(std::is_trivially_copyable_v<zor_cbinding>);

// Registers binding label `name` for an entity of kind `type` at `where`.
// Returns 0 when the label is new, was still of unknown kind (it takes the
// new kind and position), or is registered with the same kind (or `type` is
// CBIND_UNKNOWN).  Returns 1 after reporting "C-binding name '%s' is %s at
// %L while it is %s at %L" when the label already names the other kind.
int zor_add_cbinding(const char *name, zor_cbind_type type,
                     const zor_locus *where);

// Shows a namespace on the standard output stream: its implicit types,
// operator interfaces, symbols and statements, then each contained
// namespace nested one level deeper.  Nothing for no namespace.
void zor_show_namespace(zor_namespace *ns);

// Shows one expression, without a newline; "expr()" for none.
void zor_show_expr(zor_expr *e);

// Shows a statement list with its nested lists, each statement on its own
// line with the label margin and 2 x level blanks of indentation.
void show_code(int level, zor_code *c);

// ---------------------------------------------------------------------------
// Module files (module.cc)
// ---------------------------------------------------------------------------

// The nature given in a USE statement.
enum zor_module_nature : int {
  MOD_UNKNOWN = 0,  // not specified: a file first, then the intrinsic modules
  MOD_INTRINSIC = 1,
  MOD_NONINTRINSIC = 2,
};

// One item of the rename or ONLY list of a USE statement.
struct zor_use_rename {
  char local_name[64];  // the name in the using scope; empty without "=>"
  char use_name[64];    // the name in the module (a defined operator's name)
  zor_use_rename *next;
  int found;            // the item matched something of the module
  int mark;             // yielded by the current enumeration of local names
  int operator_;        // -1: a name; INTRINSIC_USER or an intrinsic operator
  zor_locus where;
};
static_assert(std::is_trivially_copyable_v<zor_use_rename>);

// USE [, nature ::] name [, rename-list | , ONLY : [only-list]], after the
// keyword.  Fills the rename list and the module name and makes the module
// name a FL_MODULE symbol of the current scope.  MATCH_ERROR after a syntax
// error or an operator missing after OPERATOR (reported with its own
// message; the rename list is freed then); MATCH_NO is never returned once the keyword
// matched.
match zor_match_use();

// Loads the module of the USE statement just accepted into the current
// scope: a module file found through zor_open_included_file, or an
// intrinsic module.  A missing or malformed module file, a version other
// than 8 and the use of a module being defined are fatal errors; names of
// the rename list that the module lacks are errors.
void zor_use_module();

// Writes the module file of the current namespace for module `name`, into
// the "-fmod=" directory or the current directory.  An existing file whose
// contents after the date line would not change is left untouched; any
// other file is written whole under a temporary name and renamed, so no
// half-written file is ever left.  Failures are fatal errors.
void zor_dump_module(const char *name);

// The enumeration of the local names under which a module entity `name` is
// made visible by the current USE statement: call repeatedly until it
// returns none.  Each rename item for the name yields its local name (or
// the name itself) once and is recorded as found; without an item and
// without ONLY the name itself is yielded once.  *where (when given) is set
// to the matching item's position, or none.
const char *zor_find_use_name(const char *name, const zor_locus **where);

// Whether the current USE statement has ONLY.
bool zor_use_only();

// ---------------------------------------------------------------------------
// Shared with the intrinsic modules (module.cc, intrinsic_module.cc)
// ---------------------------------------------------------------------------

// The rename and ONLY items of the current USE statement, in source order.
extern zor_use_rename *rename_list;

// A fresh unique name "@%d" (one counter for the run) for a node that makes
// a symbol reachable without a visible name.
const char *unique_name();

// ---------------------------------------------------------------------------
// Intrinsic modules (intrinsic_module.cc)
// ---------------------------------------------------------------------------

// The module name that marks every entity of an intrinsic module.
inline constexpr const char ZOR_INTRINSIC_MODULE[] = "(intrinsic-module)";

// Enters the entities of intrinsic module `name` ("iso_fortran_env",
// "iso_c_binding", "ieee_exceptions", "ieee_arithmetic", "ieee_features",
// "zor"; compared exactly) into the current scope under the local names
// that the current USE statement's rename and ONLY lists give, and reports
// "Symbol '%s' referenced at %L not found in module '%s'" (or the operator
// forms) for every item that named nothing of the module.  Returns 0 then;
// returns 1, entering and reporting nothing, for any other name.
int zor_use_internal(const char *name);

// Whether `ts` is a derived type whose symbol carries internal type `itype`.
bool zor_internal_derived(const zor_typespec *ts, internal_type itype);

// The entity makers.  Each enters the module entity `name` once for every
// local name that zor_find_use_name yields.  A local name new to the scope
// gets a USE-associated symbol of module ZOR_INTRINSIC_MODULE declared at
// the naming ONLY or rename item (or the current position).  A local name
// that already exists stays as it is when its symbol is the same entity of
// an intrinsic module; otherwise the name becomes ambiguous.

// A named constant: flavor FL_PARAMETER, `set`, the type of `value` and a
// copy of it.  Frees `value`.
void zor_module_parameter(const char *name, zor_expr *value);

// A procedure: flavor FL_PROCEDURE, PROC_MODULE, IFSRC_DECL and code
// `iproc`.  IPROC_C_F_POINTER and IPROC_C_F_PROCPOINTER are subroutines;
// the rest are functions that are their own result: IPROC_C_LOC of the
// scope's C_PTR type, IPROC_C_FUNLOC of its C_FUNPTR type, IPROC_C_ASSOCIATED
// default LOGICAL, the IEEE procedures untyped.  IPROC_NONE is an internal
// error.
void zor_module_proc(const char *name, internal_proc iproc);

// A derived type: flavor FL_DERIVED, private components, code `itype`,
// recorded in the scope's `itypes` entry when that is empty.  When no
// local name got a new symbol, a symbol is still made under a unique name
// and marked `used`, so that the module's constants and procedures have
// their type.
void zor_module_type(const char *name, internal_type itype);

// The type of code `itype` seen from the current scope; when none is
// visible (a procedure of an intrinsic module used through a module file),
// a hidden one is made in the outermost scope of the unit.
zor_symbol *zor_internal_type(internal_type itype);
// Makes sure that the result type of the intrinsic module function `iproc`,
// if it has one of the modules' types, is visible (zor_internal_type), as
// checking a reference to it needs.
void zor_module_result_type(internal_proc iproc);

// ---------------------------------------------------------------------------
// Process-wide state
// ---------------------------------------------------------------------------

// Each puts the state of its source file back as a fresh process has it
// (zor_reset_run_state calls them all at the start and the end of a run).
// None reads a record: after an early end the run's records are about to
// be freed.
void zor_dump_reset();
void zor_show_reset();
void zor_module_reset();

// Semantic analysis: resolution of expressions, statements and
// declarations, interfaces and generics, ENTRY processing, SELECT CASE, the
// expansion of FORALL and WHERE, and the scalarizer.
#pragma once

#include "driver/driver.h"


#include "source/source.h"
#include "tree/tree.h"

// ---------------------------------------------------------------------------
// Resolution (resolve.cc)
// ---------------------------------------------------------------------------

// Resolves a program unit's namespace and its contained procedures;
// FAILURE after reporting what is wrong.
zor_try zor_resolve(zor_namespace *ns);

// Needed by parse; the owner may move this.
// The interface block being parsed.
enum interface_type : int {
  INTERFACE_NAMELESS = 1,
  INTERFACE_GENERIC = 2,
  INTERFACE_INTRINSIC_OP = 3,
  INTERFACE_USER_OP = 4,
  INTERFACE_ABSTRACT = 5,
};
struct zor_interface_info {
  interface_type type;
  zor_namespace *ns;      // the namespace the block belongs to
  zor_user_op *uop;       // INTERFACE_USER_OP
  zor_symtree *generic;   // INTERFACE_GENERIC: the generic name's node
  zor_intrinsic_op op;    // INTERFACE_INTRINSIC_OP
};
static_assert(std::is_trivially_copyable_v<zor_interface_info>);
extern zor_interface_info current_interface;
match zor_match_interface();
match zor_match_abstract_interface();
match zor_match_end_interface();
zor_try zor_add_interface(zor_symbol *sym, zor_locus *where);
void zor_define_global(zor_gsymbol *gsym, zor_symbol *proc);
void zor_check_global_refs();
match zor_match_select();
match zor_match_case();
void zor_process_entry(zor_namespace *ns);
void zor_scalarize(zor_namespace *ns);

// Needed by output; the owner may move this.
// The shared length node of a length not known at compile time.
extern zor_charlen *zor_unknown_charlen;

// Needed by expression utilities; the owner may move this.
// Resolves an expression (none is SUCCESS) and folds it unless
// zor_simplify_mode is set.
zor_try zor_resolve_expr(zor_expr *e);
// Checks an array reference against the array specification it applies to.
zor_try zor_resolve_array_ref(zor_array_ref *ar, zor_array_spec *as, zor_locus *where);
// Gives NULL() its type and rank: from its MOLD argument, else `ts`, `rank`.
zor_try zor_resolve_null(zor_expr *e, zor_typespec *ts, int rank);
// A procedure (none: the current scope's) that is PURE or ELEMENTAL.
bool zor_pure(zor_symbol *sym);
// A variable that a pure procedure may not define.
bool zor_impure_variable(zor_symbol *sym);
// The global references recorded for an actual argument list follow its
// copies and go away before it is freed.
void zor_copy_global_ref(zor_actual_arglist *from, zor_actual_arglist *to);
void zor_delete_global_ref(zor_actual_arglist *a);

// Needed by parse; the owner may move this.
// A generic specification: a name, OPERATOR (op), ASSIGNMENT (=), or
// nothing (INTERFACE_NAMELESS, still MATCH_YES).
match zor_match_generic_spec(interface_type *type, char *name,
                             zor_intrinsic_op *op);
// 0: a self interface was made (*result is its symbol); 1: error reported;
// 2: not a self interface.
int zor_self_interface(const char *name, zor_symbol **result);

// Needed by parse (input/output statements); the owner may move this.
// The resolution of the input/output records matched by parse/io.cc:
// each resolves the specifiers present, checks their types, scalar-ness
// and allowed character values, references the ERR, END and EOR labels as
// branch targets, and reports and returns FAILURE on the first fault.
// zor_resolve_dt takes the READ or WRITE node and also checks the
// combinations of specifiers and verifies a constant format
// (zor_check_format_string).  resolve_tag resolves one specifier (`output`:
// the statement assigns it); the tags are the table of parse/io.cc.
struct io_tag;
zor_try resolve_tag(const io_tag *tag, zor_expr *e, int output);
zor_try zor_resolve_open(zor_open *open);
zor_try zor_resolve_close(zor_close *close);
zor_try zor_resolve_filepos(zor_filepos *fp);
zor_try zor_resolve_dt(zor_code *code);
zor_try zor_resolve_inquire(zor_inquire *inquire);
zor_try zor_resolve_flush(zor_flush *flush);
zor_try zor_resolve_wait(zor_wait *wait);

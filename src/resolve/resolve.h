// Semantic analysis: resolution of expressions, statements and
// declarations, interfaces and generics, ENTRY processing, SELECT CASE, the
// expansion of FORALL and WHERE, and the scalarizer.
#pragma once

#include <vector>

#include "base.h"
#include "driver/driver.h"
#include "source/source.h"
#include "tree/tree.h"

// ---------------------------------------------------------------------------
// Resolution (resolve.cc)
// ---------------------------------------------------------------------------

// Resolves a program unit's namespace and its contained procedures;
// FAILURE after reporting what is wrong.
zor_try zor_resolve(zor_namespace *ns);

// Expression resolution that the other subsystems call too (resolve_expr.cc):
// folding an expression resolves it first, the parser resolves the
// expressions a declaration needs at once, the output reads the shared
// unknown length.

// The shared length node of a length not known at compile time.
extern zor_charlen *zor_unknown_charlen;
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

// ---------------------------------------------------------------------------
// Within the resolver
// ---------------------------------------------------------------------------

// Declarations (resolve_decl.cc), called by the order of passes of
// zor_resolve and by the expression and statement resolvers.

// Checks a symbol's flavor, type, array specification and attributes once
// (a symbol already resolved, or being resolved, is SUCCESS at once).
// FAILURE after reporting the first error.
zor_try resolve_symbol(zor_symbol *sym);
// The procedure that the interface name `ifc` of a PROCEDURE declaration
// stands for: the host's, when the name was met before the host defined it
// (a module procedure contained later).
zor_symbol *zor_interface_symbol(zor_symbol *ifc);
// Every symbol of a namespace's tree; FAILURE when one failed (each is
// still resolved and reports its own first error).
zor_try resolve_symbols(zor_namespace *ns);
// The dummy arguments of procedure `proc`, in order (an alternate return
// stops the checks, not the normalisations, of the dummies after it).
// FAILURE after reporting the first error.
zor_try resolve_formal_arglist(zor_symbol *proc);
// The dummies of every procedure of `ns` that has an interface, then the
// host's symbols of the contained procedures get their types.  FAILURE
// when any error has been counted so far.
zor_try resolve_contained_functions(zor_namespace *ns);
// The unit's own procedure (its symbol in `ns->proc_name`; none is
// SUCCESS).  Also reports warning 139.
zor_try resolve_proc(zor_namespace *ns);
// One character length node, once (its `resolved` flag).
zor_try resolve_charlen(zor_charlen *cl);
// The initial values of the namespace's symbols.
zor_try resolve_initial_values(zor_namespace *ns);
// One DATA statement: its variables, then its values.
zor_try resolve_data(zor_data *d);
// The named COMMON blocks (the first failing block ends the pass), then
// the members of blank COMMON (reported, never failing).
zor_try resolve_common_blocks(zor_namespace *ns);
// COMMON block names against the other entities of `ns`; only reports.
void resolve_common_block1(zor_namespace *ns);
// The EQUIVALENCE sets of `ns` (warning 101 does not fail).
zor_try resolve_equivalences(zor_namespace *ns);
// At the end of the unit: the user operators, the access marks of the
// intrinsic operators, the generic names.
zor_try resolve_uop(zor_namespace *ns);
zor_try mark_intrinsic_operators(zor_namespace *ns);
zor_try check_generic(zor_namespace *ns);

// Statements (resolve.cc).

// Set while the body of a FORALL construct is resolved.
extern int zor_forall_flag;
// Set while the clauses of a WHERE construct are resolved.
extern int zor_where_flag;
// Set while a FORALL statement's own expressions (indices, mask) are resolved.
extern int forall_mask;
// A DO iterator (also the implied DOs of DATA and of array constructors):
// the variable a scalar INTEGER that may be defined, the start, end and
// step scalar INTEGER, a constant step not zero.  FAILURE after reporting.
zor_try zor_resolve_iterator(zor_iterator *it);

// Expressions (resolve_expr.cc).

// The depth of zor_resolve_expr, reset to 0 while an actual argument is
// resolved (a variable that is directly an actual argument sees 1).
extern int actual_resolve;
// Set while DATA statements are resolved: subscripts stay unconverted.
extern int data_flag;
// A variable reference; `used` says whether it counts as a use.
zor_try zor_resolve_variable(zor_expr *e, int used);
// The rank of a variable reference from its reference chain (-1: unknown).
int zor_variable_rank(zor_expr *e);
// Whether `name` is generic seen from `ns` (a subroutine name when `sub`).
bool zor_generic_sym(const char *name, zor_namespace *ns, int sub);
// A procedure with ELEMENTAL.
bool zor_elemental(zor_symbol *sym);
// A derived type with a default initialization of some component.
bool zor_derived_init(zor_symbol *derived);
// An actual argument list of a function reference or CALL.
zor_try resolve_actual_arglist(zor_actual_arglist *arg);
// The defining expression of statement function `sym`.
zor_try resolve_st_function(zor_symbol *sym);

// ---------------------------------------------------------------------------
// SELECT CASE (select.cc)
// ---------------------------------------------------------------------------

// [construct-name :] SELECT CASE ( expr ): new_st becomes an EXEC_SELECT
// with the selector in `expr`.  MATCH_NO (position restored) when the
// statement is not one; MATCH_ERROR after a bad construct label.
match zor_match_select();
// A CASE statement, after the keyword: new_st becomes an EXEC_SELECT with
// its ranges in `ext.case_list` (CASE DEFAULT: one range without bounds;
// a range whose low bound exceeds its high bound is dropped after warning
// 117).  Every failure is MATCH_ERROR after reporting ("Unexpected CASE
// statement at %C" outside a SELECT CASE block), with new_st undone.
match zor_match_case();
// Frees a `next` chain of ranges with their bounds (a single value's one
// expression once).
void zor_free_case_list(zor_case *p);
// Checks a SELECT construct (or the index of a computed GO TO, a SELECT
// without selector): the selector, every case value against it, and that
// no two ranges conflict.  Then links all ranges in ascending order through
// `cprev`/`cnext` and, for an INTEGER selector, brings the selector and
// every bound to one common kind.  FAILURE after reporting the first error;
// at most one conflict between ranges is reported.  The statements of the
// CASE blocks are not visited.
zor_try zor_resolve_select(zor_code *code);

// ---------------------------------------------------------------------------
// ENTRY processing (entry.cc)
// ---------------------------------------------------------------------------

// The entries of a unit: the symbols of its ENTRY statements, in source
// order (numbered 1, 2, ... in that order).
std::vector<zor_symbol *> zor_find_entries(zor_namespace *ns);
// The results of a function's ENTRY points against the function's result;
// FAILURE after reporting.
zor_try zor_resolve_entry(zor_namespace *ns);
// Replaces a procedure with ENTRY statements (or each such procedure of a
// module) by a master procedure and one thin procedure per entry.
void zor_process_entry(zor_namespace *ns);

// ---------------------------------------------------------------------------
// FORALL and WHERE (forall.cc)
// ---------------------------------------------------------------------------

// The index list of a FORALL: each index a scalar INTEGER variable (marked
// as a construct variable), its bounds and stride scalar INTEGER converted
// to the index's kind, no zero constant stride, and no index in the bounds
// or strides of the list.  FAILURE after reporting the first error.
zor_try zor_resolve_forall_iterators(zor_forall_iterator *list);
// Whether `sym` occurs anywhere in `e` (subscripts, substring bounds,
// cosubscripts, actual arguments, constructor elements and iterators too).
bool zor_find_variable(zor_expr *e, zor_symbol *sym);
// Rewrites a FORALL in place: the statement becomes a no-op followed by
// the saved indices, the mask calls, the loop nest of each body statement
// with its copies, and the restored indices.
void zor_expand_forall(zor_code *c);
// The statements of a WHERE construct (mask calls, masked element loops);
// the statement itself becomes a no-op.
zor_code *zor_expand_where(zor_code *c);
// Inside the expansion of a FORALL's WHERE, `list` wrapped in the FORALL's
// loop nest and mask test; otherwise `list` itself.
zor_code *zor_forall_loops(zor_code *list);
bool zor_expanding_forall();

// ---------------------------------------------------------------------------
// Scalarizer (scalarize.cc)
// ---------------------------------------------------------------------------

// Rewrites a resolved unit's array assignments, FORALL and WHERE into
// scalar loops.
void zor_scalarize(zor_namespace *ns);
// How `e` may overlap the variable `target`: a union of 1 (the whole
// array), 2 (a section), 4 (through a subscript or an unknown overlap),
// 8 (a POINTER) and 16 (an EQUIVALENCE member); 0 when it cannot.
int zor_check_dependency(zor_expr *target, zor_expr *e);
// Rewrites the array assignment at *link into its loop nest.
void zor_scalarize_assignment(zor_code **link);
// A function reference that is evaluated element by element.
bool zor_elemental_function(zor_expr *e);
// Scalarizes an expression outside any statement: when that needs
// statements, they are returned, ending with the assignment of the
// expression to the new integer temporary that replaces it; else none.
zor_code *zor_scalarize_spec_expr(zor_expr *e);

// Within the scalarizer and the FORALL and WHERE expansion.  A rewriting
// context: statements go before `current` (at `prev_link`, which then
// advances; none as `current` appends at the end of the list) or, in
// `post`, after it when the context is left.
struct zor_sc_context {
  zor_code *current;
  zor_code **prev_link;
  zor_code *post, **post_tail;
  zor_sc_context *saved;
};
void zor_sc_enter(zor_sc_context *ctx, zor_code **link);
void zor_sc_leave(zor_sc_context *ctx);
void zor_sc_insert(zor_code *list);
void zor_sc_insert_after(zor_code *list);
// Hoists what `e` needs evaluated first (functions, constructors,
// reductions); `expand`: array-valued parts too.
void zor_sc_scan(zor_expr *e, bool expand);
// Replaces array expression `e` by a new allocated temporary holding its
// value (with `copy_out`, written back after the statement); false when
// `e` has no form the loops can take.
bool zor_temp_array(zor_expr *e, bool copy_out);
// A new allocated temporary of type `ts` shaped like `shape_of`, or none.
zor_symbol *zor_shaped_temp(zor_expr *shape_of, const zor_typespec *ts);
// The one aliasing rule of assignments, WHERE and FORALL: whether `source`
// must be copied before its elements are assigned to `target`.
bool zor_needs_copy(zor_expr *target, zor_expr *source);
// Whether `source` refers to the variable of `target` at all, by name or
// through a POINTER, TARGET or EQUIVALENCE that may reach it.
bool zor_refers_to(zor_expr *target, zor_expr *source);
// The element loops (first dimension innermost) over the array terms of the
// `n` expressions `roots`, which become element references, around the
// statement list `inner`; none (nothing changed) when a term cannot loop.
zor_code *zor_element_loops(zor_code *inner, zor_expr **roots, int n, int rank);
// Calls and functions of the run-time library, by name.
zor_code *zor_runtime_call(const char *name, zor_expr *arg1, zor_expr *arg2);
zor_expr *zor_runtime_function(const char *name, bt type, int kind);
zor_code *zor_new_assign(zor_exec_op type, zor_expr *lhs, zor_expr *rhs);
zor_code *zor_new_do(zor_expr *var, zor_expr *start, zor_expr *end, zor_expr *step,
                     zor_code *body);
zor_code *zor_new_alloc(zor_exec_op type, zor_expr *object, zor_expr *stat);
// LBOUND or UBOUND (`name`) of `array` in dimension `dim`.
zor_expr *zor_bound_ref(const char *name, zor_expr *array, int dim);

// ---------------------------------------------------------------------------
// Interfaces and generics (interface.cc)
// ---------------------------------------------------------------------------

// The kind of the interface block being parsed.
enum interface_type : int {
  INTERFACE_NAMELESS = 1,
  INTERFACE_GENERIC = 2,
  INTERFACE_INTRINSIC_OP = 3,  // an intrinsic operator or ASSIGNMENT(=)
  INTERFACE_USER_OP = 4,
  INTERFACE_ABSTRACT = 5,
};

// The interface block being parsed, set by its INTERFACE statement; the
// statement parser restores the enclosing block's record when the block
// ends.
struct zor_interface_info {
  interface_type type;
  zor_namespace *ns;      // the scope of the INTERFACE statement
  zor_user_op *uop;       // INTERFACE_USER_OP: the operator, else none
  zor_symtree *generic;   // INTERFACE_GENERIC: the generic name's node
  zor_intrinsic_op op;    // INTERFACE_INTRINSIC_OP: the operator's list
};
static_assert(std::is_trivially_copyable_v<zor_interface_info>);
extern zor_interface_info current_interface;

// INTERFACE [generic-spec], after the keyword: sets current_interface (and,
// for a generic name, zor_new_block to the generic symbol).  MATCH_ERROR
// after reporting a syntax error or a generic name that cannot be one.
match zor_match_interface();
// ABSTRACT INTERFACE, after the keywords: an INTERFACE_ABSTRACT block.
match zor_match_abstract_interface();
// What follows END INTERFACE: a generic specification that must be the one
// of the block being closed.  MATCH_ERROR after reporting a mismatch or a
// syntax error; the caller restores the position.
match zor_match_end_interface();

// generic-spec: ASSIGNMENT ( = ), OPERATOR ( intrinsic-op ), OPERATOR
// ( .name. ), a name, or nothing, tried in that order.  Stores the kind,
// the name (a buffer of ZOR_MAX_SYMBOL_LEN + 1: the generic name or the
// operator's name without dots; else empty) and the operator (INTRINSIC_USER
// for a defined operator; unary plus and minus come back as the binary
// operators; else INTRINSIC_NONE).  Nothing matched is INTERFACE_NAMELESS
// and MATCH_YES; a bad OPERATOR ( ... ) is MATCH_ERROR ("Syntax error in
// generic specification at %C" or the operator name's own error).
match zor_match_generic_spec(interface_type *type, char *name,
                             zor_intrinsic_op *op);

// Adds `sym` at the head of the list of the current interface block
// (`where`, none meaning the current position, is kept with it).  FAILURE
// after "Entity '%s' at %C is already present in the interface" when the
// symbol is already in that list (for an intrinsic operator: in the lists
// of that operator in the block's scope and every enclosing one).  Nameless
// and abstract blocks keep no list: SUCCESS.
zor_try zor_add_interface(zor_symbol *sym, zor_locus *where);
// The head of the current block's list, and taking back every entry added
// ahead of it: a statement that fails part way leaves no specifics behind
// (its new symbols are freed by the undo).
zor_interface *zor_interface_mark();
void zor_undo_interfaces(zor_interface *mark);

// Called when the name of a FUNCTION or SUBROUTINE statement in an
// interface body collides with a host name.  Inside a nameless interface
// block directly inside the procedure `name` itself, makes that
// procedure's interface body: a symbol kept under "SELF" in the
// procedure's scope (and under `name` in the body's scope), stored in
// *result; returns 0.  Returns 1 after reporting that the procedure's
// interface is already implicit or already given, 2 when this is not such
// an interface body (nothing reported).
int zor_self_interface(const char *name, zor_symbol **result);

// 1 when the two types are the same type, else 0: intrinsic types by type
// and kind; derived types by symbol, by name and module, or, for SEQUENCE
// types without private components, component by component.
int zor_compare_types(zor_typespec *ts1, zor_typespec *ts2);

// Global references.  The first definition of a global procedure is kept
// as `global` of its global symbol; every external reference is kept with
// its actual argument list, newest first, so that zor_check_global_refs
// can compare the references with the definition (or with each other) at
// the end of the file.

// Records `proc`, a FUNCTION or SUBROUTINE unit just resolved, as the
// definition of `gsym` (none: nothing is done); a second definition is
// compared with the first, reporting the first difference as an error.
void zor_define_global(zor_gsymbol *gsym, zor_symbol *proc);
// Records a reference by `sym` to `gsym` (none: nothing is done) with its
// actual list (not owned; none for an empty list) at `where`.
void zor_add_global_ref(zor_gsymbol *gsym, zor_symbol *sym,
                        zor_actual_arglist *actual, zor_locus *where);
// The references recorded for the list `from` are recorded again for its
// copy `to`.
void zor_copy_global_ref(zor_actual_arglist *from, zor_actual_arglist *to);
// Forgets the references recorded for `a`, which is about to be freed.
// Global symbols must outlive every actual list (they are freed last).
void zor_delete_global_ref(zor_actual_arglist *a);
// While `keep` is set (a finished unit's code is being freed), a list with
// recorded references is not freed but kept for the end-of-file checks:
// zor_kept_global_ref_list, asked by the freeing of every list, answers
// true for such a list and keeps it.  zor_free_kept_global_ref_lists frees
// the kept lists once the checks are done (and ends the keeping).
void zor_keep_global_ref_lists(bool keep);
bool zor_kept_global_ref_list(zor_actual_arglist *a);
void zor_free_kept_global_ref_lists();
// Adds the symbols that the expressions of the lists kept since the keeping
// last began refer to (they must outlive those lists).
void zor_kept_list_symbols(std::unordered_set<const zor_symbol *> &symbols);
// zor_begin_statement_refs starts a statement; zor_forget_statement_refs
// forgets the references recorded since, when the statement is taken back.
void zor_begin_statement_refs();
void zor_forget_statement_refs();
// The end-of-file checks read, of a finished unit, only some of its
// symbols: zor_mark_global_refs starts a unit, and once its code has been
// freed, zor_symbols_for_global_checks gives those symbols (the references'
// and the definition's, and all they lead to), so that the rest of the unit
// can be freed.
void zor_mark_global_refs();
void zor_symbols_for_global_checks(std::vector<zor_symbol *> &kept);
// The cross-unit checks of every global FUNCTION and SUBROUTINE, once
// after the last unit: result rank and type against the definition, and
// the actual lists against its dummies (or, without a definition, against
// the newest reference), reported as errors and warnings 154 to 156.
void zor_check_global_refs();

// Judging references.
// The interface checks of one scope (ambiguity of specifics, operator and
// assignment interfaces), reporting every list that fails.
void zor_check_interfaces(zor_namespace *ns);
// Checks a reference to `sym` with its actual list at `where` against what
// is known of the procedure's interface, reporting what is wrong.  With an
// explicit interface the list is associated with the dummies and rebuilt
// in their order (one entry per dummy, empty for an omitted one; the head
// entry keeps its identity), then the intents are checked.
void zor_procedure_use(zor_symbol *sym, zor_actual_arglist **actual, zor_locus *where);
// The specific of the list `intr` that the actual list selects, searching
// subroutines when `sub_flag`, else functions: the first (so the most
// recently added) whose dummies the actuals associate with, nothing being
// reported; the list is then in that specific's dummy order.  None when no
// specific fits, or after "Typeless NULL() at %L must have a MOLD argument"
// when a NULL() without MOLD lets more than one fit.  The caller checks the
// reference with zor_procedure_use.
zor_symbol *zor_search_interface(zor_interface *intr, int sub_flag,
                                 zor_actual_arglist **actual);
// Offers an assignment statement to the ASSIGNMENT(=) interfaces of `ns`
// and its hosts: 0 when it became a CALL of the chosen specific, 1 when it
// stays intrinsic, 2 after a conformance error.
int zor_extend_assign(zor_code *c, zor_namespace *ns);
// An operator expression whose intrinsic rule failed, offered to the
// defined operators: SUCCESS when it became a (resolved) reference to a
// specific function, FAILURE with nothing reported when none fits.
zor_try zor_extend_expr(zor_expr *e);

// ---------------------------------------------------------------------------
// Process-wide state
// ---------------------------------------------------------------------------

// Each puts the state of its source file back as a fresh process has it
// (zor_reset_run_state calls them all at the start and the end of a run).
// None reads a record: after an early end the run's records are about to
// be freed.
void zor_entry_reset();
void zor_forall_reset();
void zor_resolve_reset();
void zor_resolve_decl_reset();
void zor_resolve_expr_reset();
void zor_scalarize_reset();
void zor_interface_reset();

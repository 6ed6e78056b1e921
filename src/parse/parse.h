// Parsing: the matcher, the statement classifier and program-unit parser
// with its statement-order rules, expressions, declarations, executable,
// procedure, attribute and input/output statements, and FORMAT checking.
#pragma once

#include <type_traits>

#include "base.h"
#include "driver/driver.h"
#include "source/source.h"
#include "tree/tree.h"

// The longest name: buffers for names hold this many characters and a zero.
constexpr int ZOR_MAX_SYMBOL_LEN = 63;

// Start-up and shut-down
void zor_io_init();

// ---------------------------------------------------------------------------
// Statement codes, compile states and the state stack (parse.cc)
// ---------------------------------------------------------------------------

// Every kind of statement; ST_NONE means no statement (an empty line, a
// rejected statement, the end of the file).
enum zor_statement : int {
#define ZOR_ST(code, value, name, label_kind) code = value,
#include "parse/statements.def"
#undef ZOR_ST
  ST_NONE
};

// The printable name of a statement code, used in messages.  ST_NONE or a
// value outside the table is the internal error
// "zor_ascii_statement(): Bad statement code".
const char *zor_ascii_statement(zor_statement st);

// The construct the parser is in; also the `state` of each namespace.
enum zor_compile_state : int {
#define ZOR_COMP(code, value, name) code = value,
#include "parse/states.def"
#undef ZOR_COMP
};

// The printable name of a state ("a PROGRAM", "an IF-THEN block", ...);
// COMP_NONE, COMP_CRITICAL and values outside the enumeration are the
// internal error "zor_state_name(): Bad state".
const char *zor_state_name(zor_compile_state state);

// One construct being parsed; the records form a chain from the innermost
// (zor_state_stack) to the bottom record of zor_parse_file (COMP_NONE).
struct zor_state_data {
  zor_compile_state state;
  zor_symbol *sym;          // name symbol of the construct; none if unnamed
  zor_symbol *do_variable;  // DO construct: its loop variable
  zor_code *top;            // DO, CRITICAL: node of the opening statement
  zor_code *head, *tail;    // first and last node added while innermost
  zor_code **next;          // where the next accepted node is stored
  zor_state_data *previous; // the enclosing state
  union {
    zor_st_label *end_do_label;     // DO: label ending the loop, or none
    zor_forall_iterator *iter;      // FORALL: the construct's iterators
  } ext;
};
static_assert(std::is_trivially_copyable_v<zor_state_data>);

extern zor_state_data *zor_state_stack;

// Pushes `p` (a record owned by the caller) as the innermost state `state`
// named by `sym` (none if unnamed); its code list starts empty.  Constructs
// nested deeper than ZOR_MAX_NESTING are the fatal error "Constructs nested
// more than %d deep at %C".
constexpr int ZOR_MAX_NESTING = 1000;
void zor_push_state(zor_state_data *p, zor_compile_state state,
                    zor_symbol *sym);
// Pops the innermost state.
void zor_pop_state();
// The innermost state's construct.
inline zor_compile_state zor_current_state() {
  return zor_state_stack->state;
}

// SUCCESS if `state` is anywhere on the stack, else FAILURE.
zor_try zor_find_state(zor_compile_state state);

// The innermost state that is a program unit (COMP_PROGRAM to
// COMP_BLOCK_DATA), its construct stored through `result` when given; none
// and COMP_PROGRAM when there is no such state.
zor_state_data *zor_enclosing_unit(zor_compile_state *result);

// The name of the innermost state's symbol, or "".
const char *zor_current_block_name();

// 1 after the error "Variable '%s' at %L is a DO-iterator and cannot be
// redefined" (printed at once) when `sym` is the loop variable of a DO on
// the stack; else 0.
int zor_check_do_variable(zor_symbol *sym, zor_locus *where);

// ---------------------------------------------------------------------------
// The statement under construction (parse.cc, st.cc)
// ---------------------------------------------------------------------------

extern zor_code new_st;                      // built by statement matchers
extern zor_st_label *zor_statement_label;    // label of this statement
extern zor_locus zor_statement_locus;        // where this statement starts
extern zor_symbol *zor_new_block;            // symbol this statement opens
extern int zor_spec_flag;                    // in a specification part

// Undoes the current statement: its symbol changes, the code built in
// new_st (freed) and its pending warning; new_st is cleared.
void zor_reject_statement();

// Sets new_st to zero with type EXEC_NOP.
void zor_clear_new_st();

// A statement function definition  name ( [dummy, ...] ) = expr.
// MATCH_NO when the name is an array (the statement is then an assignment
// to an element); every outcome but MATCH_YES undoes the symbols and
// restores the pending error that was there before.
match zor_match_st_function();

// The whole source, one program unit after another: reads every program
// unit, runs resolution and the output steps on each, and stops after the
// first unit with errors or at an unexpected end of file ("Unexpected end of
// file in '%s'").
void zor_parse_file();

// For the tests only: when set, called with each program unit's namespace
// once the unit has been parsed, before it is resolved (a test ends a run
// there with an internal error).  None in the program.
extern void (*zor_unit_parsed_hook)(zor_namespace *ns);

// ---------------------------------------------------------------------------
// Code nodes (st.cc)
// ---------------------------------------------------------------------------

// A new zeroed node of `type` at `where` (the current position when none).
zor_code *zor_get_code(zor_exec_op type, const zor_locus *where);

// Copies new_st into a new node (given the current position if it has
// none), appends it and any nodes chained behind it at the innermost
// state's `next` link, updates that state's head, tail and next, clears
// new_st and returns the new node.
zor_code *zor_add_statement();

// Appends the chain `code` behind the end of the chain `tail` (if any) and
// returns the last node of `code`.
zor_code *zor_append_code(zor_code *tail, zor_code *code);

// Frees a chain of nodes with everything each node owns.  A node type
// outside EXEC_NOP to EXEC_ALL_STOP is the internal error
// "free_statement(): Bad statement".
void zor_free_statements(zor_code *code);

// Frees the block and next chains of new_st and its own parts, then clears
// it.
void zor_undo_statement();

// ---------------------------------------------------------------------------
// The matcher (match.cc)
// ---------------------------------------------------------------------------

extern zor_locus zor_label_locus;  // the label zor_match_st_label looked at

// Matches `pattern` (blanks: optional blanks; "% ": required blank in free
// form; "%%": a percent sign; "%e" expression, "%v" variable (zor_expr **),
// "%n" name (char buffer of ZOR_MAX_SYMBOL_LEN + 1), "%s" symbol
// (zor_symbol **), "%l" statement label (zor_st_label **), "%o" intrinsic
// operator (zor_intrinsic_op *), "%t" end of statement; any other character
// read with zor_next_char).  On failure the position goes back, the
// expressions already produced are freed and their outputs cleared, and the
// failing element's result is returned.
match zor_match(const char *pattern, ...);

// The tails of statement matchers, once the statement is known to be `st`:
// reports "Syntax error in %s statement at %C" and returns MATCH_ERROR.
inline match zor_syntax_error_match(int st) {
  zor_syntax_error(st);
  return MATCH_ERROR;
}
// The result `m` of matching a part that statement `st` requires: MATCH_NO
// becomes the syntax error above; MATCH_YES and MATCH_ERROR pass through.
inline match zor_require(match m, int st) {
  return m == MATCH_NO ? zor_syntax_error_match(st) : m;
}

// Free form: at least one blank or tab, then all following blanks; fixed
// form: MATCH_YES without reading.
match zor_match_space();

// The end of the statement: optional blanks, then a newline, a comment, or
// one or more ";" each followed by optional blanks.
match zor_match_eos();

// Optional blanks, then `c` (given in lower case).
match zor_match_char(int c);

// Optional blanks, then a name into `buffer` (lower case).  Sets
// zor_def_locus to the name's first character.  MATCH_ERROR "Name at %L is
// too long" for more than zor_option.symbol_len characters.
match zor_match_name(char *buffer);

// A name looked up (host_assoc: by host association) or created in the
// current scope; MATCH_ERROR when the lookup reports an error.
match zor_match_symbol(zor_symbol **result, int host_assoc);

// Optional blanks, then digits.  MATCH_ERROR "Too many digits in stop/pause
// code at %L" for a sixth digit when `stop_code` is set, "Integer too large
// at %L" above 99999999; the position is then left after the digits read.
match zor_match_small_literal_int(int *value, int stop_code);

// An expression that reduces to an integer constant fitting a host int.
match zor_match_small_int(int *value);

// Optional blanks, then a statement label 0 to 99999, whose record is
// fetched or created; MATCH_ERROR "Statement label at %C is out of range".
// Zero is accepted whatever `allow_zero` says.
match zor_match_st_label(zor_st_label **label, int allow_zero);

// A construct label "name :"; sets zor_new_block to its symbol (none when
// there is no label).  MATCH_ERROR "Duplicate construct label '%s' at %L".
match zor_match_label();

// The longest of the strings of `table`; returns its tag, or the tag of the
// end row when none matches (the position is then back at the start).
int zor_match_strings(const mstring *table);

// An intrinsic operator ("==" or ".eq." and so on).
match zor_match_intrinsic_op(zor_intrinsic_op *result);

// The text of an operator for messages; "=" for INTRINSIC_ASSIGN.
const char *zor_op2string(zor_intrinsic_op op);

// var = start, end [, step] into `iter` (step: the constant 1 when
// absent).  MATCH_ERROR "Syntax error in iterator at %C" or "Expected a
// step value in iterator at %C"; the expressions are then freed.
match zor_match_iterator(zor_iterator *iter);

// ---------------------------------------------------------------------------
// Expressions: primaries and operators (primary.cc, matchexp.cc)
// ---------------------------------------------------------------------------

// Expressions nest (through parentheses, arguments, subscripts and
// constructors) at most this deep: the fatal error "Expression nested more
// than %d deep at %C".
constexpr int ZOR_MAX_EXPR_DEPTH = 256;
// One expression holds at most this many operator nodes that could not be
// folded: the fatal error "Expression at %L has more than %d operators".
// Both limits keep the recursive walks over a tree within the stack.
constexpr int ZOR_MAX_EXPR_OPERATORS = 10000;
// Brackets one level of nesting; the outermost level restarts the operator
// count.
void zor_enter_expr();
void zor_leave_expr();

// A complete expression: the precedence levels from defined binary
// operators down to primaries, intrinsic operators built (and folded) by
// the constant arithmetic.  MATCH_NO when no expression starts here.
match zor_match_expr(zor_expr **result);
// " . name ." checked as a defined-operator name into `result` (a buffer of
// ZOR_MAX_SYMBOL_LEN + 1).  .true. and .false. are MATCH_NO unless
// `error_flag` is set; reserved names and names with other characters than
// letters are MATCH_ERROR.
match zor_match_defined_op_name(char *result, int error_flag);

// Any literal constant; with `signflag` a leading sign belongs to an integer
// or real literal.
match zor_match_literal_constant(zor_expr **result, int signflag);
// A name with its suffixes, as a value: variable, function reference or
// structure constructor, classified from what the symbol table knows.
match zor_match_rvalue(zor_expr **result);
// A variable designator.  paren_flag: a parenthesis may follow even when the
// symbol is not yet an array or character; local_flag: the name is looked up
// in the current scope only; param_flag: a named constant is accepted.
match zor_match_variable(zor_expr **result, int paren_flag, int local_flag,
                         int param_flag);
// The suffixes of `sym`, already read as a procedure-pointer designator:
// the call's arguments.
match zor_match_call_expr(zor_symbol *sym, zor_expr **result);
// ( actual-argument-list ); sub_flag (a CALL): no "(" is an empty list and
// "*label" an alternate return; st_flag: keywords are refused.  On error
// the list is freed and the position restored.
match zor_match_actual_arglist(int sub_flag, int st_flag, zor_actual_arglist **result);
// The parenthesised part of a constructor of derived type `sym`; MATCH_NO
// for a type without components.
match zor_match_structure_constructor(zor_symbol *sym, zor_expr **result);
// One character of a character literal delimited by `delimiter` (a doubled
// delimiter and backslash escapes read as one); -1 at the closing
// delimiter, -2 at an end of line.
int zor_next_string_char(int delimiter);
// Appends a reference of `type` at `where` (none: the current position) to
// the end of the chain of `e`.
zor_ref *zor_extend_ref(zor_expr *e, ref_type type, const zor_locus *where = nullptr);
// The steps taken so far, over the whole run, walking reference chains to
// find their ends (a measure of work for the tests).
unsigned long zor_ref_walk_steps();
// Whether `e` designates a pointer, may be a pointer target, designates an
// allocatable object.
bool zor_pointer_expr(zor_expr *e);
bool zor_target_expr(zor_expr *e);
bool zor_allocatable_expr(zor_expr *e);

// ---------------------------------------------------------------------------
// Statement matchers, called after the statement's keyword (match.cc,
// decl.cc, io.cc, format.cc).  Each returns MATCH_YES with its result in
// new_st or the symbol table.
// ---------------------------------------------------------------------------

// Executable statements and the specification statements that share their
// file.
match zor_match_assignment();
match zor_match_pointer_assignment();
match zor_match_if(zor_statement *st);
match zor_match_else();
match zor_match_elseif();
match zor_match_elsewhere();
match zor_match_where(zor_statement *st);
match zor_match_forall(zor_statement *st);
match zor_match_do();
match zor_match_critical();
match zor_match_all_stop();
match zor_match_allocate();
match zor_match_assign();
match zor_match_call();
match zor_match_common();
match zor_match_continue();
match zor_match_cycle();
match zor_match_deallocate();
match zor_match_data();
match zor_match_exit();
match zor_match_enum();
match zor_match_enumerator();
match zor_match_equivalence();
match zor_match_goto();
match zor_match_import();
match zor_match_module();
match zor_match_block_data();
match zor_match_nullify();
match zor_match_namelist();
match zor_match_pause();
match zor_match_program();
match zor_match_return();
match zor_match_stop();
match zor_match_sync_all();
match zor_match_sync_images();
match zor_match_sync_memory();

// Declarations, procedure and attribute statements (decl.cc).  Every
// matcher reports its own errors (MATCH_ERROR) and builds its symbols
// through the attribute setters, so the statement parser's undo removes
// whatever a rejected statement made.
extern zor_locus zor_ts_locus;       // FUNCTION prefix type; nextc none: unset
extern char *zor_ts_locus_end;       // where that prefix type ends

// type-spec [attribute-list ::] entity-list.  MATCH_NO when there is no
// type, and when the attribute list has an error (its message stays
// pending).
match zor_match_data_decl();
// A type specification into `ts`; with kind_flag 0 no kind or length
// selector is read.  MATCH_NO leaves `ts` cleared and the position back.
match zor_match_type_spec(zor_typespec *ts, int kind_flag);
// ( [KIND =] expr ) into ts->kind; the position goes back on MATCH_NO and
// MATCH_ERROR ("Missing right paren at %C", kind messages).
match zor_match_kind_spec(zor_typespec *ts);
// NULL ( ) as an initialisation target: an EXPR_NULL at the position of
// "null".  MATCH_ERROR "NULL() initialization at %C is ambiguous".
match zor_match_null(zor_expr **result);
// After "procedure (": procedure entities, or procedure components inside
// a derived type definition.
match zor_match_procedure();
// PARAMETER ( name = expr, ... ) after the keyword.
match zor_match_parameter();
// TYPE [, attributes ::] name: opens a derived type definition, whose
// symbol is left in zor_new_block.  MATCH_NO inside a type definition.
match zor_match_derived_decl();
// Procedure headings: the symbol opened is left in zor_new_block; a
// FUNCTION prefix type is left for the statement parser in zor_ts_locus.
// FUNCTION and SUBROUTINE are MATCH_NO outside the start of a unit, an
// interface block or a CONTAINS section.
match zor_match_function();
match zor_match_subroutine();
match zor_match_entry();
// Whether `ns` is the body whose ENTRY statement made `entry` (read so far
// in the current unit), so that the entry's name stands for its result there.
bool zor_entry_body(const zor_namespace *ns, const zor_symbol *entry);
// Forgets the entries recorded for the current unit, which is being freed.
void zor_forget_module_entries();
// Drops the references that symbols replaced by ENTRY names kept, once the
// code that may point to them is gone.
void zor_release_retired_symbols();
// ( [arg, ...] ) into the explicit interface of `proc` (st_flag: one of
// the FORMAL_ contexts below).  Without "(" MATCH_NO, or MATCH_YES with no
// arguments when `null_flag` is set.
match zor_match_formal_arglist(zor_symbol *proc, int st_flag, int null_flag);
match zor_match_modproc();
match zor_match_save();
// PRIVATE and PUBLIC: *st becomes ST_PRIVATE / ST_PUBLIC for the bare
// statement, ST_ATTR_DECL for the form with a list.
match zor_match_private(zor_statement *st);
match zor_match_public(zor_statement *st);
// The attribute statements, after their keyword ("bind ( c" for BIND).
match zor_match_intent();
match zor_match_intrinsic();
match zor_match_optional();
match zor_match_allocatable();
match zor_match_async();
match zor_match_external();
match zor_match_bind();
match zor_match_value();
match zor_match_volatile();
match zor_match_protected();
match zor_match_target();
match zor_match_pointer();
match zor_match_dimension();
match zor_match_codimension();

// The formal-argument contexts of zor_match_formal_arglist.
enum : int { FORMAL_FUNCTION = 1, FORMAL_ST_FUNCTION = 2, FORMAL_SUBROUTINE = 3 };

// Any END statement; stores its kind (ST_END_PROGRAM, ST_ENDIF, ...) from
// the innermost construct.  On MATCH_ERROR the position is put back.
match zor_match_end(zor_statement *st);

// Input/output statements and FORMAT (io.cc, format.cc).
match zor_match_open();
match zor_match_close();
match zor_match_read();
match zor_match_write();
match zor_match_print();
match zor_match_inquire();
match zor_match_backspace();
match zor_match_rewind();
match zor_match_endfile();
match zor_match_flush();
match zor_match_wait();
match zor_match_format();

// Frees the input/output record of an OPEN, CLOSE, FLUSH, WAIT, INQUIRE,
// BACKSPACE, END FILE, REWIND, READ or WRITE node, with its expressions.
void zor_free_io_record(zor_code *c);

// ---------------------------------------------------------------------------
// Executable statements (exec.cc)
// ---------------------------------------------------------------------------
// The statement matchers themselves are declared with the others above.

// Frees a chain of FORALL iterators with their expressions.
void zor_free_forall_iterator(zor_forall_iterator *iter);

// A new zeroed ALLOCATE object record; zor_free_alloc_list frees a chain of
// them with their expressions.
zor_alloc *zor_get_alloc();
void zor_free_alloc_list(zor_alloc *p);

// The common block `name` (interned) of `ns` (none: the current scope), or
// none when the scope has no such block.
common_head *zor_find_common(const char *name, zor_namespace *ns);

// The common block `name` (interned) of the current scope, created empty at
// `where` (none: the current position) when absent.
common_head *zor_get_common(const char *name, const zor_locus *where);

// ---------------------------------------------------------------------------
// I/O and FORMAT (io.cc, format.cc)
// ---------------------------------------------------------------------------

// The list-directed format "*": value -1, no text.  Set up by zor_io_init;
// shared by every statement that uses it and never freed.
extern zor_st_label zor_format_asterisk;

// Free an input/output record with its expressions (not its labels).
void zor_free_open(zor_open *open);
void zor_free_close(zor_close *close);
void zor_free_filepos(zor_filepos *fp);
void zor_free_dt(zor_dt *dt);
void zor_free_inquire(zor_inquire *inquire);
void zor_free_flush(zor_flush *flush);
void zor_free_wait(zor_wait *wait);

// Resolution of the input/output statements: every specifier is resolved
// and checked against its tag (type, scalar, allowed values), and the ERR=,
// END= and EOR= labels are referenced as branch targets.  FAILURE after
// reporting the first error.  zor_resolve_dt takes the READ or WRITE node
// and also settles READ (x), checks the unit and the combinations of
// specifiers, and checks a constant format.
zor_try zor_resolve_open(zor_open *open);
zor_try zor_resolve_close(zor_close *close);
zor_try zor_resolve_filepos(zor_filepos *fp);
zor_try zor_resolve_inquire(zor_inquire *inquire);
zor_try zor_resolve_flush(zor_flush *flush);
zor_try zor_resolve_wait(zor_wait *wait);
zor_try zor_resolve_dt(zor_code *c);

// Checks the character constant `e` used as the format of a data transfer
// statement: a faulty format is warning 100 "%s in format string at %L" at
// the place where the check stopped, and FAILURE.  When `has_data_item` is
// set and no data edit descriptor was seen, warning 162 "No data
// descriptors seen in format string at %L".  `is_input`: the statement
// reads (a zero width is then not allowed).
zor_try zor_check_format_string(zor_expr *e, int is_input, int has_data_item);

// ---------------------------------------------------------------------------
// Process-wide state
// ---------------------------------------------------------------------------

// Each puts the state of its source file back as a fresh process has it
// (zor_reset_run_state calls them all at the start and the end of a run).
// None reads a record: after an early end the run's records are about to
// be freed.
void zor_decl_reset();
void zor_exec_reset();
void zor_format_reset();
void zor_io_reset();
void zor_match_reset();
void zor_matchexp_reset();
void zor_primary_reset();
void zor_parse_reset();
// The state of semantic analysis, which the parser runs after each unit
// (the driver reaches it through here).
void zor_resolution_reset();

// The statement parser.  Statements are read one at a time (label, source
// form rules, empty statements) and classified by trying the statement
// matchers in a fixed order while messages are buffered; a statement that
// is not taken is undone (symbols and code), one that is taken is committed
// and its code node linked into the innermost construct.  A stack of parser
// states, one record in the frame of each routine that parses a construct,
// decides whether a statement may stand where it stands.  At the top,
// zor_parse_file loops over the program units of the file and runs
// run_unit_pipeline (resolution, the dump, the scalarizer, the module file,
// ENTRY processing, the display) on each.

#include "parse/parse.h"

#include <cctype>
#include <cstring>
#include <functional>
#include <unordered_set>
#include <vector>

#include "output/output.h"
#include "resolve/resolve.h"

zor_state_data *zor_state_stack;
zor_code new_st;
zor_st_label *zor_statement_label;
zor_locus zor_statement_locus;
int zor_spec_flag;
void (*zor_unit_parsed_hook)(zor_namespace *ns);

// Leaves the parser from any depth at an unexpected end of file; caught by
// zor_parse_file.
struct unexpected_eof_exit {};

// Number of records on the state stack, the bottom one included. It changes together with
// zor_state_stack, so code that sets the stack pointer directly and goes on parsing has to set
// this as well.
static int nesting_depth;

// The symbols of freed units that the end-of-file checks still read; the
// list holds one reference to each, dropped once the checks are done.
static std::vector<zor_symbol *> kept_for_checks;

// ---------------------------------------------------------------------------
// Names of statements and states
// ---------------------------------------------------------------------------

static constexpr const char *statement_names[] = {
#define ZOR_ST(code, value, name, label_kind) name,
#include "parse/statements.def"
#undef ZOR_ST
};

// These values exist only for the compile-time check below: the name and label tables are indexed
// by statement code, and the position of a row in statements.def must therefore equal its value.
static constexpr int statement_values[] = {
#define ZOR_ST(code, value, name, label_kind) value,
#include "parse/statements.def"
#undef ZOR_ST
};

// The label definition each statement makes.
static constexpr zor_sl_type statement_label_kinds[] = {
#define ZOR_ST(code, value, name, label_kind) ST_LABEL_##label_kind,
#include "parse/statements.def"
#undef ZOR_ST
};

// Checks that row i of statements.def carries the value i for every code below ST_NONE. A row
// inserted without renumbering the ones after it would otherwise shift names and label kinds onto
// the wrong statements without any message.
static constexpr bool statement_codes_dense() {
  for (int i = 0; i < ST_NONE; i++)
    if (statement_values[i] != i) return false;
  return true;
}
static_assert(statement_codes_dense());
// One row for each code: ST_NONE has no row of its own and equals the number of rows, which makes
// it the upper bound for table lookups.
static_assert(sizeof(statement_names) / sizeof(statement_names[0]) == ST_NONE);

// Only real statements have a name. Passing ST_NONE is an internal error, so callers deal with the
// end of the file before they build a message from the code.
const char *zor_ascii_statement(zor_statement st) {
  if (st < 0 || st >= ST_NONE)
    zor_internal_error("zor_ascii_statement(): Bad statement code");
  return statement_names[st];
}

static constexpr const char *state_names[] = {
#define ZOR_COMP(code, value, name) name,
#include "parse/states.def"
#undef ZOR_COMP
};

static constexpr int state_values[] = {
#define ZOR_COMP(code, value, name) value,
#include "parse/states.def"
#undef ZOR_COMP
};

static constexpr bool state_codes_dense() {
  for (int i = 0; i <= COMP_CRITICAL; i++)
    if (state_values[i] != i) return false;
  return true;
}
static_assert(state_codes_dense());
static_assert(sizeof(state_names) / sizeof(state_names[0]) == COMP_CRITICAL + 1);

const char *zor_state_name(zor_compile_state state) {
  if (state < 0 || state > COMP_CRITICAL || state_names[state] == nullptr)
    zor_internal_error("zor_state_name(): Bad state");
  return state_names[state];
}

// ---------------------------------------------------------------------------
// The state stack
// ---------------------------------------------------------------------------

void zor_push_state(zor_state_data *p, zor_compile_state state,
                    zor_symbol *sym) {
  // Tested before the count goes up: with ZOR_MAX_NESTING records on the stack the next push is
  // fatal. The parsing routines call each other recursively for nested constructs, so this also
  // bounds the recursion.
  if (nesting_depth >= ZOR_MAX_NESTING)
    zor_fatal_error("Constructs nested more than %d deep at %C",
                    ZOR_MAX_NESTING);
  nesting_depth++;
  *p = zor_state_data{};
  p->state = state;
  p->sym = sym;
  // The slot that receives the next code node starts out as the record's own head. Construct
  // parsers redirect it afterwards, for example to the block field of their top node, so that the
  // body hangs directly under that node.
  p->next = &p->head;
  p->previous = zor_state_stack;
  zor_state_stack = p;
}

// Unlinks the top record without freeing it, since the record belongs to the caller's frame. Each
// push must be paired with a pop before that frame returns normally; leaving by exception is
// repaired in zor_parse_file.
void zor_pop_state() {
  nesting_depth--;
  zor_state_stack = zor_state_stack->previous;
}

// Searches the whole stack, not just the top, so it answers whether the current position is
// anywhere inside such a construct, however deep.
zor_try zor_find_state(zor_compile_state state) {
  for (zor_state_data *p = zor_state_stack; p != nullptr; p = p->previous)
    if (p->state == state) return SUCCESS;
  return FAILURE;
}

// A range test: it depends on the program unit states, from COMP_PROGRAM to COMP_BLOCK_DATA, being
// consecutive in the enumeration.
static bool is_unit_state(zor_compile_state s) {
  return s >= COMP_PROGRAM && s <= COMP_BLOCK_DATA;
}

// Walks outwards to the nearest program unit or procedure, passing over block constructs,
// interfaces and CONTAINS records. When there is none, the pointer is null but the state reported
// is COMP_PROGRAM, because statements without a header form an unnamed main program. The result
// argument may be null.
zor_state_data *zor_enclosing_unit(zor_compile_state *result) {
  for (zor_state_data *p = zor_state_stack; p != nullptr; p = p->previous) {
    if (is_unit_state(p->state)) {
      if (result != nullptr) *result = p->state;
      return p;
    }
  }
  if (result != nullptr) *result = COMP_PROGRAM;
  return nullptr;
}

// Gives an empty string for a construct without a name, never null. The stack must not be empty.
const char *zor_current_block_name() {
  zor_symbol *sym = zor_state_stack->sym;
  return sym != nullptr ? sym->name : "";
}

// Compares with the iterator of every enclosing DO, so an outer loop's variable is protected
// inside inner loops too. The symbol must not be null: a DO without an iterator stores a null
// variable, which a null argument would equal.
int zor_check_do_variable(zor_symbol *sym, zor_locus *where) {
  for (zor_state_data *p = zor_state_stack; p != nullptr; p = p->previous) {
    if (p->state == COMP_DO && p->do_variable == sym) {
      zor_error_now("Variable '%s' at %L is a DO-iterator and cannot be "
                    "redefined", sym->name, where);
      return 1;
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Accepting and rejecting
// ---------------------------------------------------------------------------

void zor_clear_new_st() {
  new_st = zor_code{};
  new_st.type = EXEC_NOP;
}

void zor_reject_statement() {
  zor_forget_statement_refs();
  zor_undo_symbols();
  zor_undo_statement();
  zor_clear_warning();
  zor_clear_new_st();
}

// The newest label record of the scope before the current statement was
// read: the records made since are the statement's own.
static zor_st_label *labels_before_statement;

// Frees the record of the statement's own label when nothing defines or
// references it.  A record made earlier stays even then: an earlier
// statement's code may hold it, its references being counted only when
// the code is resolved.
static void drop_label(zor_st_label *label) {
  if (label == nullptr || label->defined != ST_LABEL_UNKNOWN ||
      label->referenced != ST_LABEL_UNKNOWN)
    return;
  for (zor_st_label *lp = zor_current_ns->st_labels; lp != nullptr && lp != labels_before_statement;
       lp = lp->next)
    if (lp == label) {
      zor_free_st_label(label);
      return;
    }
}

static bool is_end_statement(zor_statement st) {
  switch (st) {
  case ST_ENDDO: case ST_END_FUNCTION: case ST_ENDIF: case ST_END_PROGRAM:
  case ST_END_SELECT: case ST_END_SUBROUTINE:
    return true;
  default:
    return false;
  }
}

// Makes the current statement permanent; returns the code node added for
// it, or none.
static zor_code *accept_statement(zor_statement st) {
  zor_code *p = nullptr;
  // Most statements only need their symbols committed and perhaps a node added; the cases listed
  // here have an effect that must wait until the statement is known to be taken. USE and IMPLICIT,
  // for instance, are merely matched before and are carried out now.
  switch (st) {
  case ST_USE:
    zor_use_module();
    break;
  case ST_IMPLICIT_NONE:
    (void)zor_set_implicit_none();
    break;
  case ST_IMPLICIT:
    zor_set_implicit();
    break;
  case ST_FUNCTION: case ST_SUBROUTINE: case ST_MODULE: case ST_BLOCK_DATA:
    // The name was parsed into zor_new_block; from here on the current namespace belongs to that
    // unit. The right namespace must therefore already be current when the header statement is
    // accepted.
    zor_current_ns->proc_name = zor_new_block;
    break;
  case ST_END_FUNCTION: case ST_END_PROGRAM: case ST_END_SUBROUTINE:
    // A labelled END of a procedure is a branch target that returns; an
    // interface body has no executable part to hold one.
    if (zor_statement_label != nullptr && zor_find_state(COMP_INTERFACE) != SUCCESS) {
      new_st.type = EXEC_RETURN;
      p = zor_add_statement();
    }
    break;
  case ST_ENDIF: case ST_END_SELECT:
    // A branch to the label of END IF or END SELECT needs a node to land on, so a labelled one
    // yields an empty statement. The callers pop their record first, which puts the node after the
    // construct and not into its last branch. An unlabelled one adds nothing.
    if (zor_statement_label != nullptr) {
      new_st.type = EXEC_NOP;
      p = zor_add_statement();
    }
    break;
  default:
    // The label kind doubles as the test for executable code: a statement whose label can be a
    // branch target gets a node, a declaration does not. ENDDO is kept out because parse_do_block
    // adds the node for its label itself, inside the loop body.
    if (statement_label_kinds[st] == ST_LABEL_TARGET && !is_end_statement(st))
      p = zor_add_statement();
    break;
  }
  // Past this point the statement cannot be undone. The commit comes before new_st is cleared, and
  // the caller receives the node, which construct parsers use as the root of their block.
  zor_commit_symbols();
  zor_warning_check();
  zor_clear_new_st();
  return p;
}

[[noreturn]] static void unexpected_eof() {
  zor_error("Unexpected end of file in '%s'", zor_source_file);
  // An exception is used because the end of the file can be met at any depth of recursion. It also
  // runs the destructors on the way out, which restore zor_spec_flag in parse_spec.
  throw unexpected_eof_exit{};
}

static void unexpected_statement(zor_statement st) {
  zor_error("Unexpected %s statement at %C", zor_ascii_statement(st));
  zor_reject_statement();
}

// ---------------------------------------------------------------------------
// Classification
// ---------------------------------------------------------------------------

// One row of the keyword table: the keyword, then the matcher (none: the
// keyword alone is the statement) and the statement it gives; or, without
// keyword, a matcher that decides the statement code itself.
struct keyword_row {
  // First letter of the statement, compared before anything is matched, so that only the rows that
  // can apply cost a match attempt.
  char letter;
  const char *keyword;
  match (*matcher)();
  zor_statement st;
  match (*code_matcher)(zor_statement *);
};

// The rows are tried from top to bottom and the first full success wins, so a more specific form
// has to precede a general one that could also accept it, as "module procedure" does before
// "module" and "procedure (" before "procedure". Where a short keyword comes first, as "else" does
// before "else if", its matcher has to turn down the longer statement so that the later row is
// reached.
static const keyword_row keyword_table[] = {
    {'a', "abstract% interface", zor_match_abstract_interface, ST_INTERFACE, nullptr},
    {'a', "all% stop", zor_match_all_stop, ST_ALL_STOP, nullptr},
    {'a', "allocate", zor_match_allocate, ST_ALLOCATE, nullptr},
    {'a', "allocatable", zor_match_allocatable, ST_ATTR_DECL, nullptr},
    {'a', "assign% ", zor_match_assign, ST_ASSIGN, nullptr},
    {'a', "asynchronous", zor_match_async, ST_ATTR_DECL, nullptr},
    {'b', "backspace", zor_match_backspace, ST_BACKSPACE, nullptr},
    {'b', "bind ( c", zor_match_bind, ST_ATTR_DECL, nullptr},
    {'b', "block data", zor_match_block_data, ST_BLOCK_DATA, nullptr},
    {'c', "call% ", zor_match_call, ST_CALL, nullptr},
    {'c', "case", zor_match_case, ST_CASE, nullptr},
    {'c', "close", zor_match_close, ST_CLOSE, nullptr},
    {'c', "codimension", zor_match_codimension, ST_ATTR_DECL, nullptr},
    {'c', "common", zor_match_common, ST_COMMON, nullptr},
    {'c', "contains%t", nullptr, ST_CONTAINS, nullptr},
    {'c', "continue", zor_match_continue, ST_CONTINUE, nullptr},
    {'c', "cycle", zor_match_cycle, ST_CYCLE, nullptr},
    {'d', "deallocate", zor_match_deallocate, ST_DEALLOCATE, nullptr},
    {'d', "data", zor_match_data, ST_DATA, nullptr},
    {'d', "dimension", zor_match_dimension, ST_ATTR_DECL, nullptr},
    {'e', "end file", zor_match_endfile, ST_END_FILE, nullptr},
    {'e', "exit", zor_match_exit, ST_EXIT, nullptr},
    {'e', "else", zor_match_else, ST_ELSE, nullptr},
    {'e', "else where", zor_match_elsewhere, ST_ELSEWHERE, nullptr},
    {'e', "else if", zor_match_elseif, ST_ELSEIF, nullptr},
    {'e', nullptr, nullptr, ST_NONE, zor_match_end},
    {'e', "entry% ", zor_match_entry, ST_ENTRY, nullptr},
    {'e', "enum", zor_match_enum, ST_ENUM, nullptr},
    {'e', "enumerator", zor_match_enumerator, ST_ENUMERATOR, nullptr},
    {'e', "equivalence", zor_match_equivalence, ST_EQUIVALENCE, nullptr},
    {'e', "external", zor_match_external, ST_ATTR_DECL, nullptr},
    {'f', "format", zor_match_format, ST_FORMAT, nullptr},
    {'f', "flush", zor_match_flush, ST_FLUSH, nullptr},
    {'g', "go to", zor_match_goto, ST_GOTO, nullptr},
    {'i', "inquire", zor_match_inquire, ST_INQUIRE, nullptr},
    {'i', "implicit", zor_match_implicit, ST_IMPLICIT, nullptr},
    {'i', "implicit% none", zor_match_implicit_none, ST_IMPLICIT_NONE, nullptr},
    {'i', "import", zor_match_import, ST_IMPORT, nullptr},
    {'i', "interface", zor_match_interface, ST_INTERFACE, nullptr},
    {'i', "intent", zor_match_intent, ST_ATTR_DECL, nullptr},
    {'i', "intrinsic", zor_match_intrinsic, ST_ATTR_DECL, nullptr},
    {'m', "module% procedure% ", zor_match_modproc, ST_MODULE_PROC, nullptr},
    {'m', "module", zor_match_module, ST_MODULE, nullptr},
    {'n', "nullify", zor_match_nullify, ST_NULLIFY, nullptr},
    {'n', "namelist", zor_match_namelist, ST_NAMELIST, nullptr},
    {'o', "open", zor_match_open, ST_OPEN, nullptr},
    {'o', "optional", zor_match_optional, ST_ATTR_DECL, nullptr},
    {'p', "parameter", zor_match_parameter, ST_PARAMETER, nullptr},
    {'p', "pause", zor_match_pause, ST_PAUSE, nullptr},
    {'p', "pointer", zor_match_pointer, ST_ATTR_DECL, nullptr},
    {'p', "print", zor_match_print, ST_WRITE, nullptr},
    {'p', nullptr, nullptr, ST_NONE, zor_match_private},
    {'p', "procedure (", zor_match_procedure, ST_DATA_DECL, nullptr},
    {'p', "procedure", zor_match_modproc, ST_MODULE_PROC, nullptr},
    {'p', "program", zor_match_program, ST_PROGRAM, nullptr},
    {'p', "protected", zor_match_protected, ST_DATA_DECL, nullptr},
    {'p', nullptr, nullptr, ST_NONE, zor_match_public},
    {'r', "read", zor_match_read, ST_READ, nullptr},
    {'r', "return", zor_match_return, ST_RETURN, nullptr},
    {'r', "rewind", zor_match_rewind, ST_REWIND, nullptr},
    {'s', "save", zor_match_save, ST_ATTR_DECL, nullptr},
    {'s', "sequence%t", nullptr, ST_SEQUENCE, nullptr},
    {'s', "stop", zor_match_stop, ST_STOP, nullptr},
    {'s', "sync% all", zor_match_sync_all, ST_SYNC_ALL, nullptr},
    {'s', "sync% images", zor_match_sync_images, ST_SYNC_IMAGES, nullptr},
    {'s', "sync% memory", zor_match_sync_memory, ST_SYNC_MEMORY, nullptr},
    {'t', "target", zor_match_target, ST_ATTR_DECL, nullptr},
    {'t', "type", zor_match_derived_decl, ST_DERIVED_DECL, nullptr},
    {'u', "use", zor_match_use, ST_USE, nullptr},
    {'v', "value", zor_match_value, ST_ATTR_DECL, nullptr},
    {'v', "volatile", zor_match_volatile, ST_ATTR_DECL, nullptr},
    {'w', "wait", zor_match_wait, ST_WAIT, nullptr},
    {'w', "write", zor_match_write, ST_WRITE, nullptr},
};

// Whether the statement at the position is IMPORT or a USE of a module by
// name; the position is left unchanged.
static bool import_or_use_statement() {
  zor_locus start = zor_current_locus;
  bool found = false;
  if (zor_match("import") == MATCH_YES) {
    found = true;
  } else if (zor_match("use") == MATCH_YES) {
    zor_locus after = zor_current_locus;
    // The ", intrinsic ::" part is optional. If it is missing, the position goes back to just
    // after the keyword so that the module name is read from there.
    if (zor_match(" , intrinsic ::") != MATCH_YES) zor_current_locus = after;
    char name[ZOR_MAX_SYMBOL_LEN + 1];
    if (zor_match_name(name) == MATCH_YES &&
        (zor_match_eos() == MATCH_YES || zor_match_char(',') == MATCH_YES))
      found = true;
  }
  zor_clear_error();
  zor_current_locus = start;
  return found;
}

// A FUNCTION whose prefix type could not be settled when its statement was
// read gets that type now, unless this statement is IMPORT or USE (which
// may make the type accessible).
static void deferred_function_type() {
  zor_symbol *proc = zor_current_ns->proc_name;
  // A non-null nextc in zor_ts_locus is the sign that a prefix type is still waiting to be parsed.
  // It is cleared at the end of this routine, so the type is dealt with once per function.
  if (proc == nullptr || !proc->attr.function || zor_ts_locus.nextc == nullptr)
    return;
  if (import_or_use_statement()) return;

  zor_locus start = zor_current_locus;
  zor_symbol *result = proc->result != nullptr ? proc->result : proc;
  if (result->ts.type == BT_UNKNOWN) {
    // The parser jumps back to the text of the FUNCTION statement and reads the type again, now
    // that any USE and IMPORT statements have been processed. The position of the present
    // statement was saved in start and must be restored on every way out.
    zor_current_locus = zor_ts_locus;
    zor_typespec ts;
    match m = zor_match_type_spec(&ts, 1);
    if (m == MATCH_ERROR) {
      zor_error_check();
    } else if (m == MATCH_YES) {
      // The type has to end exactly where the FUNCTION statement's prefix ended. Stopping anywhere
      // else means that part of the prefix was not understood.
      if (zor_current_locus.nextc != zor_ts_locus_end)
        zor_error_now("Syntax error in FUNCTION type at %L",
                      &zor_current_locus);
      zor_commit_symbols();
      zor_current_locus = start;
      // A function cannot have itself as its derived type; storing that would make the symbol's
      // type refer back to the symbol. The position was reset just before, so %C points at the
      // present statement and not into the old one.
      if (ts.type == BT_DERIVED && ts.derived == proc)
        zor_error_now("Conflict between PROCEDURE and DERIVED attribute in "
                      "symbol '%s' at %C", proc->name);
      else
        result->ts = ts;
    }
    zor_undo_symbols();
  } else {
    zor_error_now("Function '%s' at %C already has a type of %s", proc->name,
                  zor_basic_typename(result->ts.type));
  }
  zor_ts_locus = zor_locus{};
  zor_current_locus = start;
}

// Classifies the statement at the position; ST_NONE for an empty or
// unclassifiable one (reported and skipped).
static zor_statement decode_statement() {
  zor_symbol_state();
  zor_clear_error();
  zor_clear_warning();
  zor_statement_locus = zor_current_locus;

  if (zor_match_eos() == MATCH_YES) return ST_NONE;

  deferred_function_type();

  const zor_locus start = zor_current_locus;
  int errors_before;
  zor_get_errors(nullptr, &errors_before);
  auto undo = [&] {
    zor_forget_statement_refs();
    zor_undo_symbols();
    zor_current_locus = start;
  };
  auto reject = [&] {
    zor_reject_statement();
    zor_current_locus = start;
  };

  zor_compile_state cs = zor_current_state();
  if (cs == COMP_NONE || cs == COMP_INTERFACE || cs == COMP_CONTAINS) {
    match m = zor_match_function();
    if (m == MATCH_YES) return ST_FUNCTION;
    if (m == MATCH_ERROR) {
      zor_error_check();
      zor_error_recovery();
      zor_reject_statement();
      return ST_NONE;
    }
    undo();
  }

  if (zor_match_st_function() == MATCH_YES) return ST_STATEMENT_FUNCTION;
  reject();
  if (zor_match_assignment() == MATCH_YES) return ST_ASSIGNMENT;
  reject();
  if (zor_match_pointer_assignment() == MATCH_YES)
    return ST_POINTER_ASSIGNMENT;
  reject();
  if (zor_match_data_decl() == MATCH_YES) return ST_DATA_DECL;
  reject();
  if (zor_match_subroutine() == MATCH_YES) return ST_SUBROUTINE;
  undo();

  zor_statement st = ST_NONE;
  if (zor_match_if(&st) == MATCH_YES) return st;
  undo();
  if (zor_match_where(&st) == MATCH_YES) return st;
  undo();
  if (zor_match_forall(&st) == MATCH_YES) return st;
  undo();
  if (zor_match_do() == MATCH_YES) return ST_DO;
  reject();
  if (zor_match_select() == MATCH_YES) return ST_SELECT_CASE;
  reject();
  if (zor_match_critical() == MATCH_YES) return ST_CRITICAL;
  reject();

  int c = zor_peek_char();
  for (const keyword_row &row : keyword_table) {
    if (row.letter != c) continue;
    if (row.keyword == nullptr) {
      if (row.code_matcher(&st) == MATCH_YES) return st;
    } else if (zor_match(row.keyword) == MATCH_YES) {
      if (row.matcher == nullptr || row.matcher() == MATCH_YES) return row.st;
    }
    reject();
  }

  // An error that a matcher reported at once (an overflowing folded value,
  // say) already told what is wrong with the statement.
  int errors_after;
  zor_get_errors(nullptr, &errors_after);
  if (!zor_error_check() && errors_after == errors_before)
    zor_error_now("Unclassifiable statement at %C");
  zor_reject_statement();
  zor_error_recovery();
  return ST_NONE;
}

// ---------------------------------------------------------------------------
// Statement functions
// ---------------------------------------------------------------------------

static bool has_implicit_letter(const zor_symbol *sym) {
  return sym->name[0] >= 'a' && sym->name[0] <= 'z';
}

// A missing length record or a missing length expression counts as not constant, so a type without
// a stated length is refused by the callers.
static bool constant_length(const zor_typespec &ts) {
  return ts.cl != nullptr && ts.cl->length != nullptr &&
         ts.cl->length->type == EXPR_CONSTANT;
}

// Gives every untyped symbol referenced in `e` its implicit type.  The
// operands are walked with a worklist, so deep expressions are safe.
static void implicit_types_of(zor_expr *e) {
  std::vector<zor_expr *> pending{e};
  while (!pending.empty()) {
    e = pending.back();
    pending.pop_back();
    if (e == nullptr) continue;
    zor_symbol *sym = e->symbol;
    if (sym != nullptr && sym->ts.type == BT_UNKNOWN && has_implicit_letter(sym))
      (void)zor_set_default_type(sym, 0, nullptr);
    if (e->type == EXPR_OP) {
      pending.push_back(e->value.op.op1);
      pending.push_back(e->value.op.op2);
    } else if (e->type == EXPR_FUNCTION) {
      for (zor_actual_arglist *a = e->value.function.actual; a != nullptr;
           a = a->next)
        if (a->type != ARG_ALT_RETURN) pending.push_back(a->u.expr);
    }
    for (zor_ref *r = e->ref; r != nullptr; r = r->next) {
      if (r->type == REF_ARRAY) {
        for (int i = 0; i < r->u.ar.dimen && i < ZOR_MAX_DIMENSIONS; i++) {
          pending.push_back(r->u.ar.start[i]);
          pending.push_back(r->u.ar.end[i]);
          pending.push_back(r->u.ar.stride[i]);
        }
      } else if (r->type == REF_SUBSTRING) {
        pending.push_back(r->u.ss.start);
        pending.push_back(r->u.ss.end);
      }
    }
  }
}

// A quick look at the statement's shape: name ( [name, ...] ) =
static bool looks_like_st_function() {
  char name[ZOR_MAX_SYMBOL_LEN + 1];
  if (zor_match_name(name) != MATCH_YES) return false;
  if (zor_match_char('(') != MATCH_YES) return false;
  if (zor_match_char(')') != MATCH_YES) {
    for (;;) {
      if (zor_match_name(name) != MATCH_YES) return false;
      if (zor_match_char(')') == MATCH_YES) break;
      if (zor_match_char(',') != MATCH_YES) return false;
    }
  }
  return zor_match_char('=') == MATCH_YES;
}

match zor_match_st_function() {
  const zor_locus start = zor_current_locus;
  const bool shape = looks_like_st_function();
  zor_clear_error();
  zor_current_locus = start;
  if (!shape) return MATCH_NO;

  char name[ZOR_MAX_SYMBOL_LEN + 1];
  zor_symbol *sym = nullptr;
  (void)zor_match_name(name);
  zor_current_locus = start;
  if (zor_find_symbol(name, nullptr, 1, &sym) == 0 && sym != nullptr &&
      sym->attr.dimension)
    return MATCH_NO;

  zor_error_buf saved;
  zor_push_error(&saved);
  match m = zor_match_symbol(&sym, 0);
  if (m != MATCH_YES) goto undo;
  // An array, or a procedure that already has its dummy list (the function
  // being compiled, an interface body), is not redefined here: the statement
  // is read as an assignment, which reports it.
  if (sym->attr.dimension || sym->attr.if_source != IFSRC_UNKNOWN) {
    m = MATCH_NO;
    goto undo;
  }
  if (zor_add_procedure(&sym->attr, PROC_ST_FUNCTION, sym->name, nullptr) ==
      FAILURE) {
    m = MATCH_ERROR;
    goto undo;
  }
  sym->result = sym;

  m = zor_match_formal_arglist(sym, FORMAL_ST_FUNCTION, 0);
  if (m != MATCH_YES) goto undo;
  for (zor_formal_arglist *f = sym->formal; f != nullptr; f = f->next) {
    zor_symbol *dummy = f->sym;
    if (dummy == nullptr) continue;
    if (dummy == sym || strcmp(dummy->name, sym->name) == 0) {
      m = MATCH_NO;
      goto undo;
    }
    zor_symbol *var;
    if (zor_get_symbol(dummy->name, nullptr, &var)) {
      m = MATCH_ERROR;
      goto undo;
    }
    if (var->ts.type == BT_UNKNOWN && has_implicit_letter(var))
      (void)zor_set_default_type(var, 0, nullptr);
    dummy->ts = var->ts;
    var->attr.used = 1;
    if (dummy->ts.type == BT_CHARACTER && !constant_length(dummy->ts)) {
      zor_error_now("CHARACTER statement function dummy argument '%s' at %C "
                    "must have a constant length", dummy->name);
      m = MATCH_ERROR;
      goto undo;
    }
  }

  {
    zor_expr *expr = nullptr;
    m = zor_match(" = %e%t", &expr);
    if (m != MATCH_YES) goto undo;
    sym->value = expr;
  }
  if (sym->ts.type == BT_CHARACTER && !constant_length(sym->ts)) {
    zor_error_now("CHARACTER statement function '%s' at %C must have a "
                  "constant length", sym->name);
    m = MATCH_ERROR;
    goto undo;
  }
  implicit_types_of(sym->value);
  return MATCH_YES;

undo:
  zor_undo_symbols();
  zor_pop_error(&saved);
  zor_current_locus = start;
  return m;
}

// ---------------------------------------------------------------------------
// Reading statements
// ---------------------------------------------------------------------------

static zor_statement next_free() {
  // In free form a label is a run of digits at the start of the statement and must be followed by
  // a blank or tab. Whatever has been decided about the label, the rest of the statement is then
  // classified, except when there is nothing after it.
  zor_gobble_whitespace();
  if (isdigit(zor_peek_char())) {
    zor_locus start = zor_current_locus;
    match m = zor_match_st_label(&zor_statement_label, 0);
    int c = m == MATCH_YES ? zor_peek_char() : 0;
    if (m != MATCH_YES || (c != ' ' && c != '\t')) {
      zor_clear_error();
      if (m == MATCH_YES) drop_label(zor_statement_label);
      zor_statement_label = nullptr;
      zor_current_locus = start;
      zor_warning_now(103, "Ignoring bad statement label at %C");
      do c = zor_next_char(); while (isdigit(c));
    } else {
      if (zor_statement_label->value == 0) {
        zor_warning_now(106, "Zero is not a valid statement label at %L",
                        &zor_label_locus);
        drop_label(zor_statement_label);
        zor_statement_label = nullptr;
      }
      zor_gobble_whitespace();
      if (zor_match_eos() == MATCH_YES) {
        zor_warning_now(105, "Ignoring statement label in empty statement "
                             "at %C");
        drop_label(zor_statement_label);
        zor_statement_label = nullptr;
        return ST_NONE;
      }
    }
  }
  return decode_statement();
}

// Fixed form assigns columns: 1 to 5 hold the label, column 6 marks continuation, the statement
// follows. When the position is not at the beginning of a line there are no such columns to read,
// and the text is classified directly.
static zor_statement next_fixed() {
  if (!zor_at_bol()) return decode_statement();

  int label = 0;
  bool digits = false;
  zor_locus label_loc{};
  // Blanks in the label field do not count, so "1 0" gives 1, then 1 * 10 + 0 = 10. With five
  // columns the value is at most 99999 and cannot overflow. A line that ends within the field is
  // treated as blank.
  for (int i = 0; i < 5; i++) {
    zor_locus before = zor_current_locus;
    int c = zor_next_char_literal(0);
    if (c == ' ') continue;
    if (c == '\n') {
      zor_current_locus = before;
      goto blank_line;
    }
    if (!isdigit(c)) {
      zor_current_locus = before;
      zor_error_now("Non-numeric character in statement label at %C");
      zor_skip_comment_line();
      return ST_NONE;
    }
    if (!digits) label_loc = before;
    digits = true;
    label = label * 10 + (c - '0');
  }

  if (digits) {
    zor_label_locus = label_loc;
    if (label == 0) {
      zor_warning_now(106, "Zero is not a valid statement label at %L",
                      &label_loc);
    } else {
      // The lookup may return a record made by an earlier reference to the same number, so its
      // position is filled in only if it has none yet.
      zor_statement_label = zor_get_st_label(label);
      if (zor_statement_label->where.lb == nullptr)
        zor_statement_label->where = label_loc;
    }
  }

  {
    // A blank or a zero in column 6 starts a new statement. Any other character marks a
    // continuation, and one that shows up here has no statement to continue. The enclosing braces
    // keep these variables out of the reach of the earlier jumps to blank_line.
    zor_locus col6 = zor_current_locus;
    int c = zor_next_char_literal(0);
    if (c == '\n') {
      zor_current_locus = col6;
      goto blank_line;
    }
    if (c != ' ' && c != '0') {
      zor_current_locus = col6;
      zor_error_now("Bad continuation line at %C");
      drop_label(zor_statement_label);
      zor_statement_label = nullptr;
      zor_skip_comment_line();
      return ST_NONE;
    }
    // Holds the position before the character just read, so that after the loop the first
    // character that is not a blank can be read again as the start of the statement.
    zor_locus rest;
    do {
      rest = zor_current_locus;
      c = zor_next_char_literal(0);
    } while (c == ' ' || c == '\t');
    zor_current_locus = rest;
    if (c != '\n' && c != '!' && zor_match_eos() != MATCH_YES)
      return decode_statement();
  }

blank_line:
  if (digits) {
    zor_warning_now(107, "Statement label in blank line will be ignored at %C");
    drop_label(zor_statement_label);
    zor_statement_label = nullptr;
  }
  zor_skip_comment_line();
  return ST_NONE;
}

// Defines the statement's label with the kind its statement makes.
static void check_statement_label(zor_statement st) {
  zor_st_label *label = zor_statement_label;
  // Null covers statements without a label, and also those whose label was dropped while reading
  // because it was zero or malformed.
  if (st == ST_NONE || label == nullptr || label->value == 0) return;
  // In a derived type definition, and on INTERFACE and TYPE statements, a label is discarded and
  // zor_statement_label cleared, so that no later step takes it for a branch target or the end of
  // a DO loop.
  if (zor_current_state() == COMP_DERIVED || st == ST_INTERFACE ||
      st == ST_DERIVED_DECL) {
    drop_label(label);
    zor_statement_label = nullptr;
    return;
  }
  // The label is defined before the statement is accepted, and new_st.here ties it to the node
  // that accept_statement may add. check_do_closure compares the same record by address.
  zor_define_st_label(label, statement_label_kinds[st], &zor_label_locus);
  new_st.here = label;
}

// Reads and classifies the next statement, skipping empty ones; ST_NONE
// only at the end of the file.
static zor_statement next_statement() {
  zor_new_block = nullptr;
  zor_statement st = ST_NONE;
  for (;;) {
    zor_statement_label = nullptr;
    zor_buffer_error(1);
    if (zor_at_eol()) zor_advance_line();
    zor_skip_comments();
    if (zor_at_eof()) break;
    labels_before_statement = zor_current_ns->st_labels;
    zor_begin_statement_refs();
    zor_forget_constructor_attempts();
    st = zor_current_form == FORM_FIXED ? next_fixed() : next_free();
    if (st != ST_NONE) break;
  }
  zor_buffer_error(0);
  check_statement_label(st);
  return st;
}

// ---------------------------------------------------------------------------
// Statement order
// ---------------------------------------------------------------------------

enum order_state : int {
  ORDER_START, ORDER_USE, ORDER_IMPORT, ORDER_IMPLICIT_NONE, ORDER_IMPLICIT,
  ORDER_SPEC, ORDER_EXEC
};

struct st_state {
  order_state state;
  zor_statement last_statement;
  zor_locus where;
};

// Keeps the furthest stage reached and refuses a statement that belongs to an earlier one. After a
// declaration (ORDER_SPEC, 5) a USE (1) is out of order, while a second USE after the first passes
// because equal stages are allowed. ST_NONE restarts the record. On failure the record is
// unchanged, so the message names the last statement that was in order.
static zor_try verify_st_order(st_state *p, zor_statement st) {
  order_state target = ORDER_START;
  switch (st) {
  case ST_NONE:
    p->state = ORDER_START;
    return SUCCESS;

  case ST_USE: target = ORDER_USE; goto exact;
  case ST_IMPORT: target = ORDER_IMPORT; goto exact;
  case ST_IMPLICIT_NONE: target = ORDER_IMPLICIT_NONE; goto exact;
  case ST_IMPLICIT: target = ORDER_IMPLICIT; goto exact;
  exact:
    if (p->state > target) goto order;
    p->state = target;
    break;

  case ST_PARAMETER: case ST_ENUM:
    if (p->state > ORDER_SPEC) goto order;
    // PARAMETER and ENUM may be mixed with IMPLICIT statements, so they move the stage only to
    // ORDER_IMPLICIT. A later IMPLICIT is still accepted, but IMPLICIT NONE, one stage lower, is
    // not.
    if (p->state < ORDER_IMPLICIT) p->state = ORDER_IMPLICIT;
    break;

  case ST_ENTRY: case ST_FORMAT:
    // FORMAT and ENTRY may stand almost anywhere. They only rule out a later USE or IMPORT, and
    // never pull the stage back.
    if (p->state < ORDER_IMPLICIT_NONE) p->state = ORDER_IMPLICIT_NONE;
    break;

  case ST_DATA:
    // DATA is never refused here; it raises the stage to ORDER_SPEC if it was lower, after which
    // IMPLICIT statements are too late.
    if (p->state < ORDER_SPEC) p->state = ORDER_SPEC;
    break;

  case ST_ATTR_DECL: case ST_COMMON: case ST_DATA_DECL: case ST_EQUIVALENCE:
  case ST_INTERFACE: case ST_NAMELIST: case ST_PRIVATE: case ST_PUBLIC:
  case ST_TYPE: case ST_STATEMENT_FUNCTION: case ST_DERIVED_DECL:
    if (p->state > ORDER_SPEC) goto order;
    p->state = ORDER_SPEC;
    break;

  case ST_BLOCK_DATA: case ST_CASE: case ST_CONTAINS: case ST_ELSE:
  case ST_ELSEIF: case ST_ELSEWHERE: case ST_END_BLOCK_DATA:
  case ST_END_CRITICAL: case ST_ENDDO: case ST_IMPLIED_ENDDO: case ST_END_ENUM:
  case ST_END_FORALL: case ST_END_FUNCTION: case ST_ENDIF:
  case ST_END_INTERFACE: case ST_END_MODULE: case ST_END_PROGRAM:
  case ST_END_SELECT: case ST_END_SUBROUTINE: case ST_END_WHERE:
  case ST_END_TYPE: case ST_ENUMERATOR: case ST_FUNCTION: case ST_MODULE:
  case ST_MODULE_PROC: case ST_PROGRAM: case ST_SUBROUTINE: case ST_SEQUENCE:
    zor_internal_error("Unexpected %s statement in verify_st_order() at %C",
                       zor_ascii_statement(st));

  default:
    if (p->state < ORDER_EXEC) p->state = ORDER_EXEC;
    break;
  }
  p->last_statement = st;
  p->where = zor_current_locus;
  return SUCCESS;

order:
  zor_error("%s statement at %C cannot follow %s statement at %L",
            zor_ascii_statement(st), zor_ascii_statement(p->last_statement),
            &p->where);
  return FAILURE;
}

// ---------------------------------------------------------------------------
// Block constructs
// ---------------------------------------------------------------------------

static zor_statement parse_executable(zor_statement st);
static zor_statement parse_spec(zor_statement st);
static void parse_progunit(zor_statement st);

// 1: the statement's label ends the innermost DO, which is the innermost
// construct; 2: it ends a DO in a wrong place (reported); 0: neither.
static int check_do_closure() {
  if (zor_statement_label == nullptr) return 0;
  zor_state_data *p = zor_state_stack;
  while (p != nullptr && p->state != COMP_DO) p = p->previous;
  if (p == nullptr) return 0;
  if (p->ext.end_do_label == zor_statement_label) {
    if (p == zor_state_stack) return 1;
    zor_error("End of nonblock DO statement at %C is within another block");
    return 2;
  }
  for (p = p->previous; p != nullptr; p = p->previous) {
    if (p->state == COMP_DO && p->ext.end_do_label == zor_statement_label) {
      zor_error("End of nonblock DO statement at %C is interwoven with another "
                "DO loop");
      return 2;
    }
  }
  return 0;
}

// Accepts the statement `st` that opens a construct and pushes the
// construct's state `state`, named by the statement's block name; the
// statements that follow go into the new node's block.  Returns the node.
static zor_code *open_construct(zor_state_data *s, zor_statement st,
                                zor_compile_state state) {
  zor_symbol *name = zor_new_block;
  zor_code *top = accept_statement(st);
  zor_push_state(s, state, name);
  s->top = top;
  s->next = &top->block;
  return top;
}

static void parse_do_block() {
  zor_symbol *var = nullptr;
  if (new_st.type == EXEC_DO && new_st.ext.iterator != nullptr &&
      new_st.ext.iterator->var != nullptr)
    var = new_st.ext.iterator->var->symbol;
  zor_st_label *end_label = new_st.label;

  zor_state_data s;
  open_construct(&s, ST_DO, COMP_DO);
  s.do_variable = var;
  s.ext.end_do_label = end_label;

  zor_statement st;
  for (;;) {
    st = parse_executable(ST_NONE);
    if (st == ST_ENDDO) {
      if (s.ext.end_do_label != nullptr &&
          s.ext.end_do_label != zor_statement_label)
        zor_error_now("Statement label in ENDDO at %C doesn't match DO label");
      if (zor_statement_label != nullptr) {
        new_st.type = EXEC_NOP;
        zor_add_statement();
      }
      break;
    }
    if (st == ST_IMPLIED_ENDDO) {
      if (s.sym != nullptr)
        zor_error_now("End of DO-loop at %C must end with the '%s' label",
                      s.sym->name);
      break;
    }
    unexpected_statement(st);
  }
  zor_pop_state();
  if (st == ST_ENDDO) accept_statement(st);
}

static void parse_if_block() {
  zor_state_data s;
  zor_code *top = open_construct(&s, ST_IF_BLOCK, COMP_IF);

  zor_code *current = top;  // the IF node whose ELSE list comes next
  bool seen_else = false;
  zor_locus else_locus{};
  zor_statement st;
  for (;;) {
    st = parse_executable(ST_NONE);
    if (st == ST_ENDIF) break;
    switch (st) {
    case ST_ELSEIF: {
      if (seen_else) {
        zor_error("ELSE IF statement at %C cannot follow ELSE statement at %L",
                  &else_locus);
        zor_reject_statement();
        break;
      }
      zor_code *c = zor_get_code(EXEC_IF, &zor_statement_locus);
      c->expr = new_st.expr;
      c->here = new_st.here;
      new_st.expr = nullptr;
      current->ext.block = c;
      current = c;
      s.next = &c->block;
      s.tail = nullptr;
      accept_statement(st);
      break;
    }
    case ST_ELSE:
      if (seen_else) {
        zor_error("Duplicate ELSE statements at %L and %C", &else_locus);
        zor_reject_statement();
        break;
      }
      seen_else = true;
      else_locus = zor_statement_locus;
      s.next = &current->ext.block;
      s.tail = nullptr;
      accept_statement(st);
      break;
    default:
      unexpected_statement(st);
      break;
    }
  }
  zor_pop_state();
  accept_statement(st);
}

static void parse_select_block() {
  zor_state_data s;
  zor_code *top = open_construct(&s, ST_SELECT_CASE, COMP_SELECT);

  zor_statement st;
  for (;;) {
    st = next_statement();
    if (st == ST_NONE) unexpected_eof();
    if (st == ST_CASE || st == ST_END_SELECT) break;
    zor_error("Expected a CASE or END SELECT statement following SELECT CASE "
              "at %C");
    zor_reject_statement();
  }

  zor_code *previous_case = nullptr;
  while (st == ST_CASE) {
    zor_code *c = zor_get_code(EXEC_SELECT, &zor_statement_locus);
    *c = new_st;
    if (c->where.lb == nullptr) c->where = zor_statement_locus;
    zor_clear_new_st();
    if (previous_case != nullptr)
      previous_case->block = c;
    else
      top->block = c;
    previous_case = c;
    s.next = &c->next;
    s.tail = nullptr;
    accept_statement(ST_CASE);
    for (;;) {
      st = parse_executable(ST_NONE);
      if (st == ST_CASE || st == ST_END_SELECT) break;
      unexpected_statement(st);
    }
  }
  zor_pop_state();
  accept_statement(st);
}

static void parse_where_block() {
  zor_code *clause = zor_get_code(EXEC_WHERE, &zor_statement_locus);
  clause->expr = new_st.expr;
  new_st.expr = nullptr;
  zor_state_data s;
  zor_code *top = open_construct(&s, ST_WHERE_BLOCK, COMP_WHERE);
  top->block = clause;  // the first clause; its statements follow it
  s.next = &clause->next;

  bool seen_unmasked = false;
  zor_statement st;
  for (;;) {
    st = next_statement();
    if (st == ST_END_WHERE) break;
    switch (st) {
    case ST_NONE:
      unexpected_eof();
    case ST_WHERE_BLOCK:
      parse_where_block();
      break;
    case ST_ASSIGNMENT: case ST_WHERE:
      accept_statement(st);
      break;
    case ST_ELSEWHERE: {
      if (seen_unmasked) {
        zor_error("ELSEWHERE statement at %C follows previous unmasked "
                  "ELSEWHERE");
        zor_reject_statement();
        break;
      }
      if (new_st.expr == nullptr) seen_unmasked = true;
      zor_code *c = zor_get_code(EXEC_WHERE, &zor_statement_locus);
      c->expr = new_st.expr;
      new_st.expr = nullptr;
      clause->block = c;
      clause = c;
      s.next = &c->next;
      s.tail = nullptr;
      accept_statement(st);
      break;
    }
    default:
      zor_error("Unexpected %s statement in WHERE block at %C",
                zor_ascii_statement(st));
      zor_reject_statement();
      break;
    }
  }
  zor_pop_state();
  accept_statement(st);
}

static void parse_forall_block() {
  zor_state_data s;
  zor_code *top = open_construct(&s, ST_FORALL_BLOCK, COMP_FORALL);
  s.ext.iter = top->ext.forall_iterator;

  zor_statement st;
  for (;;) {
    st = next_statement();
    if (st == ST_END_FORALL) break;
    switch (st) {
    case ST_NONE:
      unexpected_eof();
    case ST_ASSIGNMENT: case ST_POINTER_ASSIGNMENT: case ST_WHERE:
    case ST_FORALL:
      accept_statement(st);
      break;
    case ST_WHERE_BLOCK:
      parse_where_block();
      break;
    case ST_FORALL_BLOCK:
      parse_forall_block();
      break;
    default:
      zor_error("Unexpected %s statement in FORALL block at %C",
                zor_ascii_statement(st));
      zor_reject_statement();
      break;
    }
  }
  zor_pop_state();
  accept_statement(st);
}

static void parse_critical_block() {
  zor_state_data s;
  open_construct(&s, ST_CRITICAL, COMP_CRITICAL);

  zor_statement st = parse_executable(ST_NONE);
  zor_pop_state();
  if (st == ST_END_CRITICAL)
    accept_statement(st);
  else
    unexpected_statement(st);
}

static void parse_derived() {
  // The type symbol may be null, which is why each use of it below is guarded.
  zor_symbol *sym = zor_new_block;
  accept_statement(ST_DERIVED_DECL);
  zor_state_data s;
  zor_push_state(&s, COMP_DERIVED, sym);
  if (sym != nullptr) sym->component_access = ACCESS_PUBLIC;

  // PRIVATE and SEQUENCE apply to the type as a whole: each may appear once, and only before the
  // first component.
  bool seen_component = false, seen_private = false, seen_sequence = false;
  for (;;) {
    zor_statement st = next_statement();
    switch (st) {
    case ST_NONE:
      unexpected_eof();
    case ST_DATA_DECL:
      accept_statement(st);
      seen_component = true;
      break;
    case ST_END_TYPE:
      if (!seen_component)
        zor_error("Derived type definition at %C has no components");
      accept_statement(st);
      zor_pop_state();
      return;
    case ST_PRIVATE:
      if (zor_find_state(COMP_MODULE) == FAILURE) {
        zor_error("PRIVATE statement in TYPE at %C must be inside a MODULE");
      } else if (seen_component) {
        zor_error("PRIVATE statement at %C must precede structure components");
      } else if (seen_private) {
        zor_error("Duplicate PRIVATE statement at %C");
      } else {
        seen_private = true;
        if (sym != nullptr) sym->component_access = ACCESS_PRIVATE;
        // Only the fully valid case accepts and leaves the switch here. The error branches above
        // fall through to the common reject after the chain.
        accept_statement(st);
        break;
      }
      zor_reject_statement();
      break;
    case ST_SEQUENCE:
      if (seen_component) {
        zor_error("SEQUENCE statement at %C must precede structure components");
      } else if (sym != nullptr && sym->attr.bind) {
        zor_error("SEQUENCE statement at %C conflicts with BIND(C) attribute");
      } else if (seen_sequence) {
        zor_error("Duplicate SEQUENCE statement at %C");
      } else {
        if (sym != nullptr && sym->attr.sequence)
          zor_warning(120, "SEQUENCE attribute at %C already specified in "
                           "TYPE statement");
        seen_sequence = true;
        if (sym != nullptr &&
            zor_add_sequence(&sym->attr, sym->name, nullptr) == FAILURE) {
          zor_reject_statement();
          break;
        }
        accept_statement(st);
        break;
      }
      zor_reject_statement();
      break;
    default:
      unexpected_statement(st);
      break;
    }
  }
}

static void parse_enum() {
  accept_statement(ST_ENUM);
  zor_state_data s;
  zor_push_state(&s, COMP_ENUM, nullptr);
  for (;;) {
    zor_statement st = next_statement();
    switch (st) {
    case ST_NONE:
      unexpected_eof();
    case ST_ENUMERATOR:
      accept_statement(st);
      break;
    case ST_END_ENUM:
      accept_statement(st);
      zor_pop_state();
      return;
    default:
      zor_error("Unexpected %s statement in ENUM block at %C",
                zor_ascii_statement(st));
      zor_reject_statement();
      break;
    }
  }
}

static void parse_interface() {
  zor_interface_info saved = current_interface;
  zor_symbol *generic = zor_new_block;
  accept_statement(ST_INTERFACE);
  current_interface.ns = zor_current_ns;
  const zor_interface_info block = current_interface;
  zor_state_data s1;
  zor_push_state(&s1, COMP_INTERFACE, generic);
  zor_namespace *outer = zor_current_ns;

  zor_namespace *body = nullptr;  // fresh scope for the next interface body
  for (;;) {
    if (body == nullptr) {
      body = zor_get_namespace(outer, 0);
      body->interface = 1;
    }
    zor_current_ns = body;
    zor_statement st = next_statement();
    if (st == ST_NONE) {
      // The fresh scope is linked nowhere yet: nothing else frees it.
      zor_current_ns = outer;
      zor_free_namespace(body);
      unexpected_eof();
    }
    if (st == ST_END_INTERFACE) {
      zor_current_ns = outer;
      zor_free_namespace(body);
      accept_statement(st);
      break;
    }
    if (st == ST_MODULE_PROC) {
      accept_statement(st);
      continue;
    }
    if (st != ST_FUNCTION && st != ST_SUBROUTINE) {
      zor_error("Unexpected %s statement in INTERFACE block at %C",
                zor_ascii_statement(st));
      zor_reject_statement();
      // A rejected INTERFACE statement has replaced this block's record
      // when it was matched; the bodies that follow still belong here.
      current_interface = block;
      continue;
    }

    // An interface body.
    zor_compile_state state =
        st == ST_FUNCTION ? COMP_FUNCTION : COMP_SUBROUTINE;
    zor_symbol *proc = zor_new_block;
    accept_statement(st);
    body->state = state;
    body->declared_at = zor_statement_locus;
    // A second body for a procedure that has one already is refused below
    // and read to its end; the first stays the procedure's, and the second
    // scope, which nothing then owns, is freed after it.
    const bool second_body = proc->formal_ns != nullptr && proc->formal_ns != body;
    if (!second_body) proc->formal_ns = body;
    struct unowned_scope {
      zor_namespace *ns;
      ~unowned_scope() { zor_free_namespace(ns); }  // also at an unexpected end of file
    } unowned{second_body ? body : nullptr};
    if (zor_add_explicit_interface(proc, IFSRC_IFBODY, proc->formal,
                                   nullptr) == FAILURE)
      zor_error_check();
    if (current_interface.type == INTERFACE_ABSTRACT) proc->attr.abstract = 1;
    if (current_interface.type == INTERFACE_NAMELESS && !proc->attr.dummy)
      (void)zor_check_global(proc->name,
                             st == ST_FUNCTION ? GSYM_FUNCTION
                                               : GSYM_SUBROUTINE,
                             &zor_statement_locus);
    zor_commit_symbols();

    zor_state_data s2;
    zor_push_state(&s2, state, proc);
    zor_statement end = parse_spec(ST_NONE);
    while (end != ST_END_FUNCTION && end != ST_END_SUBROUTINE) {
      if (end == ST_NONE) unexpected_eof();
      zor_error("Unexpected %s statement at %C in INTERFACE body",
                zor_ascii_statement(end));
      zor_reject_statement();
      end = parse_spec(ST_NONE);
    }
    accept_statement(end);
    zor_pop_state();
    // An INTERFACE block inside the body (for a dummy procedure) has
    // replaced the block being read.
    current_interface = block;

    zor_current_ns = outer;
    if (zor_add_interface(proc, &body->declared_at) == FAILURE)
      zor_error_check();
    for (zor_formal_arglist *f = proc->formal; f != nullptr; f = f->next)
      if (f->sym != nullptr && f->sym->ts.type == BT_UNKNOWN &&
          f->sym->name[0] >= 'a' && f->sym->name[0] <= 'z')
        (void)zor_set_default_type(f->sym, 0, body);
    zor_symbol *result = proc->result;
    if (proc->attr.function && result != nullptr &&
        result->ts.type == BT_UNKNOWN && result->name[0] >= 'a' &&
        result->name[0] <= 'z')
      (void)zor_set_default_type(result, 0, body);
    zor_commit_symbols();
    body = nullptr;
  }
  zor_pop_state();
  current_interface = saved;
}

// ---------------------------------------------------------------------------
// Specification and executable parts
// ---------------------------------------------------------------------------

// Reads the specification part that starts with `st` (ST_NONE: with the
// next statement); returns the first statement that does not belong to it.
static zor_statement parse_spec(zor_statement st) {
  // Saving the flag in an object makes sure it is restored on each return and also when the end of
  // the file throws through this routine. The object must be created before the flag is set to 1.
  struct restore_flag {
    int saved = zor_spec_flag;
    ~restore_flag() { zor_spec_flag = saved; }
  } restore;
  zor_spec_flag = 1;

  st_state ss{};
  (void)verify_st_order(&ss, ST_NONE);
  if (st == ST_NONE) st = next_statement();

  for (;;) {
    const zor_compile_state cs = zor_current_state();
    const bool in_interface = zor_find_state(COMP_INTERFACE) == SUCCESS;
    switch (st) {
    case ST_NONE:
      unexpected_eof();

    case ST_FORMAT: case ST_ENTRY: case ST_DATA:
      // In an interface body none of these statements is part of the specification, so they go
      // back to the caller, which reports them. The tests that follow do the same for modules,
      // where DATA is allowed but FORMAT and ENTRY are not, and for block data.
      if (in_interface) return st;
      if (st != ST_DATA && cs == COMP_MODULE) return st;
      if (st == ST_FORMAT && cs == COMP_BLOCK_DATA) return st;
      break;

    case ST_STATEMENT_FUNCTION:
      if (in_interface || cs == COMP_MODULE || cs == COMP_BLOCK_DATA)
        return st;
      break;

    case ST_INTERFACE: case ST_NAMELIST:
      if (cs == COMP_BLOCK_DATA) return st;
      break;

    case ST_USE:
      zor_current_ns->seen_use = 1;
      break;

    case ST_ATTR_DECL: case ST_COMMON: case ST_DATA_DECL: case ST_ENUM:
    case ST_EQUIVALENCE: case ST_IMPLICIT: case ST_IMPORT:
    case ST_IMPLICIT_NONE: case ST_PARAMETER: case ST_PRIVATE: case ST_PUBLIC:
    case ST_TYPE: case ST_DERIVED_DECL:
      break;

    default:
      return st;
    }

    // A statement out of order is dropped, and reading goes on with the stage unchanged, so one
    // misplaced statement does not make the following ones look misplaced too.
    if (verify_st_order(&ss, st) == FAILURE) {
      zor_reject_statement();
      st = next_statement();
      continue;
    }

    // The constructs with a body of their own are read completely by their routine, including
    // acceptance of the opening statement. All others are accepted here.
    switch (st) {
    case ST_INTERFACE:
      parse_interface();
      break;
    case ST_DERIVED_DECL:
      parse_derived();
      break;
    case ST_ENUM:
      parse_enum();
      break;
    case ST_PUBLIC: case ST_PRIVATE:
      if (cs != COMP_MODULE)
        zor_error("%s statement must appear in a MODULE",
                  zor_ascii_statement(st));
      else if (zor_current_ns->default_access != ACCESS_UNKNOWN)
        zor_error("%s statement at %C follows another accessibility "
                  "specification", zor_ascii_statement(st));
      else
        zor_current_ns->default_access =
            st == ST_PUBLIC ? ACCESS_PUBLIC : ACCESS_PRIVATE;
      accept_statement(st);
      break;
    default:
      accept_statement(st);
      break;
    }
    st = next_statement();
  }
}

// Reads executable statements from `st` (ST_NONE: the next one) until one
// that this level does not handle, which is returned; ST_IMPLIED_ENDDO when
// a labelled statement ended the innermost non-block DO.
static zor_statement parse_executable(zor_statement st) {
  if (st == ST_NONE) st = next_statement();
  for (;;) {
    // Checked before the statement is handled, while the stack still shows the position where the
    // statement begins. After a nested construct has been parsed the answer could be different.
    int close_flag = check_do_closure();
    if (close_flag == 1) {
      bool bad = false;
      switch (st) {
      case ST_GOTO:
        // Only the plain GO TO is barred from ending a loop; one with an expression, such as a
        // computed GO TO, may end it. The barred statements are reported but still processed, and
        // those in the simple list below also close the loop, so the nesting stays in step.
        bad = new_st.type == EXEC_GOTO && new_st.expr == nullptr;
        break;
      case ST_CYCLE: case ST_DO: case ST_END_FUNCTION: case ST_END_PROGRAM:
      case ST_END_SUBROUTINE: case ST_EXIT: case ST_FORALL_BLOCK:
      case ST_RETURN: case ST_STOP: case ST_WHERE_BLOCK: case ST_SELECT_CASE:
      case ST_ASSIGN:
        bad = true;
        break;
      default:
        break;
      }
      if (bad)
        zor_error("%s statement at %C cannot terminate a non-block DO loop",
                  zor_ascii_statement(st));
    }

    switch (st) {
    case ST_NONE:
      unexpected_eof();

    case ST_ARITHMETIC_IF: case ST_ALLOCATE: case ST_BACKSPACE: case ST_CALL:
    case ST_CLOSE: case ST_CONTINUE: case ST_CYCLE: case ST_DATA:
    case ST_DEALLOCATE: case ST_END_FILE: case ST_ENTRY: case ST_EXIT:
    case ST_FORALL: case ST_FORMAT: case ST_FLUSH: case ST_GOTO:
    case ST_INQUIRE: case ST_NULLIFY: case ST_OPEN: case ST_PAUSE:
    case ST_READ: case ST_RETURN: case ST_REWIND: case ST_STOP: case ST_WAIT:
    case ST_WHERE: case ST_WRITE: case ST_ASSIGNMENT:
    case ST_POINTER_ASSIGNMENT: case ST_SIMPLE_IF: case ST_ASSIGN:
    case ST_SYNC_ALL: case ST_SYNC_IMAGES: case ST_SYNC_TEAM:
    case ST_SYNC_MEMORY: case ST_ALL_STOP:
      accept_statement(st);
      // The statement was accepted first, so it belongs to the loop body and runs in each
      // iteration.
      if (close_flag == 1) return ST_IMPLIED_ENDDO;
      break;

    case ST_DO:
      parse_do_block();
      // One label may end several loops. With "do 10 i", "do 10 j" and "10 continue", the CONTINUE
      // closes the inner loop and its record is popped; zor_statement_label still refers to 10 and
      // the outer DO is now on top, so the check gives 1 again and the outer loop closes as well.
      if (check_do_closure() == 1) return ST_IMPLIED_ENDDO;
      break;
    case ST_IF_BLOCK:
      parse_if_block();
      break;
    case ST_SELECT_CASE:
      parse_select_block();
      break;
    case ST_WHERE_BLOCK:
      parse_where_block();
      break;
    case ST_FORALL_BLOCK:
      parse_forall_block();
      break;
    case ST_CRITICAL:
      parse_critical_block();
      break;

    default:
      return st;
    }
    st = next_statement();
  }
}

// ---------------------------------------------------------------------------
// Program units
// ---------------------------------------------------------------------------

// The procedures after CONTAINS, up to and including the host's END.
static void parse_contained(int module) {
  zor_namespace *parent_ns = zor_current_ns;
  accept_statement(ST_CONTAINS);
  zor_state_data s1;
  zor_push_state(&s1, COMP_CONTAINS, nullptr);

  // The host may already own scopes, such as the formal scopes of module
  // procedures read for USE: they stay chained after the procedures.
  zor_namespace *prior = parent_ns->contained;
  // The scopes are chained in source order ahead of the prior ones. With a prior scope M and
  // procedures A and B, the list is A, M after the first and A, B, M after the second.
  zor_namespace *first = nullptr, *last = nullptr;
  zor_namespace *ns = nullptr;  // fresh scope for the next procedure
  zor_statement st;
  for (;;) {
    // Created ahead of the next statement so that the procedure's header is matched in its own
    // scope. A rejected statement leaves the scope in place for the next try.
    if (ns == nullptr) ns = zor_get_namespace(parent_ns, 1);
    zor_current_ns = ns;
    st = next_statement();
    if (st == ST_NONE) {
      // The fresh scope is linked nowhere yet: nothing else frees it.
      zor_current_ns = parent_ns;
      zor_free_namespace(ns);
      unexpected_eof();
    }
    if (st == ST_END_FUNCTION || st == ST_END_MODULE ||
        st == ST_END_PROGRAM || st == ST_END_SUBROUTINE)
      break;
    if (st != ST_FUNCTION && st != ST_SUBROUTINE) {
      zor_error("Unexpected %s statement in CONTAINS section at %C",
                zor_ascii_statement(st));
      zor_reject_statement();
      continue;
    }

    zor_compile_state state =
        st == ST_FUNCTION ? COMP_FUNCTION : COMP_SUBROUTINE;
    zor_symbol *proc = zor_new_block;
    accept_statement(st);
    zor_state_data s2;
    zor_push_state(&s2, state, proc);
    // The body's code goes straight into its namespace, so that the part
    // already parsed is freed with it when the file ends inside the body.
    s2.next = &ns->code;
    ns->declared_at = zor_statement_locus;
    ns->state = state;
    if (last != nullptr)
      last->sibling = ns;
    else
      first = ns;
    last = ns;
    ns->sibling = prior;
    parent_ns->contained = first;

    zor_symbol *sym;
    // The procedure has a second symbol in the host's scope, through which the host refers to it;
    // proc is the one inside its own scope. A duplicate name is reported, but the body is still
    // parsed so that reading stays in step with the source.
    if (zor_get_symbol(proc->name, parent_ns, &sym)) {
      zor_error("Contained procedure '%s' at %C is already ambiguous",
                proc->name);
    } else if (sym->attr.contained) {
      zor_error("Duplicated contained procedure '%s' at %C", sym->name);
    } else {
      sym->attr.contained = 1;
      if (sym->attr.proc == PROC_UNKNOWN)
        (void)zor_add_procedure(&sym->attr,
                                module ? PROC_MODULE : PROC_INTERNAL,
                                sym->name, nullptr);
      if (st == ST_FUNCTION) {
        (void)zor_add_function(&sym->attr, sym->name, nullptr);
      } else {
        (void)zor_add_subroutine(&sym->attr, sym->name, nullptr);
        if (sym->ts.type == BT_UNKNOWN) sym->ts.type = BT_PROCEDURE;
      }
    }
    zor_commit_symbols();

    parse_progunit(ST_NONE);
    ns->code = s2.head;
    zor_pop_state();
    // This scope is now in the host's list. Clearing the pointer makes the loop create another
    // one, and that last one stays unused and is freed after the loop.
    ns = nullptr;
  }

  // The END was read while the unused fresh scope was current: its label
  // belongs to the host.
  zor_current_ns = parent_ns;
  if (zor_statement_label != nullptr) {
    // The number is read from the old record before the namespace it was made in is freed, and is
    // then looked up again with the host's namespace current.
    int value = zor_statement_label->value;
    zor_statement_label = zor_get_st_label(value);
    zor_define_st_label(zor_statement_label, ST_LABEL_TARGET,
                        &zor_label_locus);
    new_st.here = zor_statement_label;
  }
  zor_free_namespace(ns);

  zor_pop_state();
  if (first == nullptr) zor_error("CONTAINS block at %C is empty");
  accept_statement(st);
}

// A program unit's body: the specification part, the executable part and
// the internal procedures, up to and including its END.
static void parse_progunit(zor_statement st) {
  // If the specification part is directly followed by the END or CONTAINS, there is no executable
  // part to read. Any other statement is passed on to parse_executable as its first one.
  st = parse_spec(st);
  switch (st) {
  case ST_CONTAINS:
    goto contains;
  case ST_END_BLOCK_DATA: case ST_END_FUNCTION: case ST_END_PROGRAM:
  case ST_END_SUBROUTINE:
    accept_statement(st);
    return;
  default:
    break;
  }

  for (;;) {
    // parse_executable returns at a statement it does not handle. CONTAINS and END finish the
    // unit; anything else, such as a late declaration or a stray END IF, is reported and the
    // executable part is resumed.
    st = parse_executable(st);
    switch (st) {
    case ST_CONTAINS:
      goto contains;
    case ST_END_BLOCK_DATA: case ST_END_FUNCTION: case ST_END_PROGRAM:
    case ST_END_SUBROUTINE:
      accept_statement(st);
      return;
    default:
      unexpected_statement(st);
      st = next_statement();
      break;
    }
    continue;

  contains: {
    // Counts the CONTAINS sections around this unit, not counting a module's own. In a module
    // procedure the count is 1 - 1 = 0 and CONTAINS is allowed; in an internal procedure of that
    // module procedure it is 2 - 1 = 1 and CONTAINS is refused, as internal procedures cannot be
    // nested further.
    int depth = 0;
    for (zor_state_data *p = zor_state_stack; p != nullptr; p = p->previous)
      if (p->state == COMP_CONTAINS) depth++;
    if (zor_find_state(COMP_MODULE) == SUCCESS) depth--;
    if (depth > 0) {
      zor_error("CONTAINS statement at %C is already in a contained program "
                "unit");
      zor_reject_statement();
      st = next_statement();
      continue;
    }
    parse_contained(0);
    return;
  }
  }
}

static void parse_module() {
  zor_symbol *sym = zor_state_stack->sym;
  if (sym != nullptr) (void)zor_check_global(sym->name, GSYM_MODULE, nullptr);
  zor_statement st = parse_spec(ST_NONE);
  for (;;) {
    switch (st) {
    case ST_CONTAINS:
      parse_contained(1);
      return;
    case ST_END_MODULE:
      accept_statement(st);
      return;
    // A module has no executable part, so whatever parse_spec does not take is dropped. The
    // specification part is then resumed with a new call, which starts the order check afresh.
    default:
      zor_error("Unexpected %s statement in MODULE at %C",
                zor_ascii_statement(st));
      zor_reject_statement();
      st = parse_spec(ST_NONE);
      break;
    }
  }
}

// These last for the whole file, because only one unnamed BLOCK DATA is allowed in it.
// zor_parse_file clears the flag at the start of each file.
static bool seen_blank_block_data;
static zor_locus blank_block_data_locus;

void zor_resolution_reset() {
  zor_entry_reset();
  zor_forall_reset();
  zor_resolve_reset();
  zor_resolve_decl_reset();
  zor_resolve_expr_reset();
  zor_scalarize_reset();
  zor_interface_reset();
}

void zor_parse_reset() {
  zor_state_stack = nullptr;
  new_st = zor_code{};
  zor_statement_label = nullptr;
  zor_statement_locus = zor_locus{};
  zor_spec_flag = 0;
  nesting_depth = 0;
  seen_blank_block_data = false;
  blank_block_data_locus = zor_locus{};
  std::vector<zor_symbol *>().swap(kept_for_checks);
  labels_before_statement = nullptr;
}

static void parse_block_data() {
  zor_symbol *sym = zor_state_stack->sym;
  // The unnamed unit is recognized by a missing symbol or by its internal name. It does not take
  // part in the global name check, which needs a real name, so duplicates are detected with the
  // flag.
  if (sym == nullptr || strcmp(sym->name, "_zor_blank_block_data") == 0) {
    if (seen_blank_block_data)
      zor_error("Blank BLOCK DATA at %C conflicts with prior BLOCK DATA at %L",
                &blank_block_data_locus);
    else {
      seen_blank_block_data = true;
      blank_block_data_locus = zor_current_locus;
    }
  } else {
    (void)zor_check_global(sym->name, GSYM_BLOCK_DATA, nullptr);
  }
  zor_statement st = parse_spec(ST_NONE);
  while (st != ST_END_BLOCK_DATA) {
    zor_error("Unexpected %s statement in BLOCK DATA at %C",
              zor_ascii_statement(st));
    zor_reject_statement();
    st = next_statement();
    if (st == ST_NONE) unexpected_eof();
  }
  accept_statement(st);
}

// Makes "MAIN_", the main program's symbol, the namespace's procedure.
static void main_program_symbol(zor_namespace *ns, const zor_locus *where) {
  zor_symbol *main_program;
  (void)zor_get_symbol("MAIN_", ns, &main_program);
  main_program->attr.flavor = FL_PROGRAM;
  main_program->attr.proc = PROC_UNKNOWN;
  main_program->attr.subroutine = 1;
  main_program->attr.artificial = 1;
  main_program->attr.access = ACCESS_PUBLIC;
  if (where != nullptr) main_program->declared_at = *where;
  ns->proc_name = main_program;
  zor_commit_symbols();
}

static int error_count() {
  int errors = 0;
  zor_get_errors(nullptr, &errors);
  return errors;
}

// Frees the code of a finished unit and of the procedures it contains, its
// statement labels, and the temporaries that code used: it has been
// resolved, dumped, written to its module file and displayed, and no later
// unit reads it, so the next unit reuses its memory instead of the tree of
// the whole file staying in memory to the end.  The other symbols stay (the
// later units and the end-of-file checks compare with them), and so do the
// actual lists of the external references, which the end-of-file checks
// compare with each other.
static void free_finished_code(zor_namespace *unit) {
  std::vector<zor_namespace *> scopes{unit};
  for (size_t i = 0; i < scopes.size(); i++)
    for (zor_namespace *c = scopes[i]->contained; c != nullptr; c = c->sibling)
      scopes.push_back(c);
  zor_keep_global_ref_lists(true);
  for (zor_namespace *ns : scopes) {
    zor_free_statements(ns->code);
    ns->code = nullptr;
    zor_free_st_labels(ns);  // the code's labels and FORMAT statements
  }
  // The scalarizer's temporaries were used by that code alone, or by the
  // kept lists.
  std::unordered_set<const zor_symbol *> spared;
  zor_kept_list_symbols(spared);
  zor_keep_global_ref_lists(false);
  for (zor_namespace *ns : scopes)
    for (zor_symbol *sym : zor_take_temporaries(ns, spared)) {
      zor_dump_forget(sym);
      zor_free_symbol(sym);
    }
}

// Calls `visit` with the symbol of every node of the name tree `root`.
template <typename F>
static void for_each_symbol(zor_symtree *root, F visit) {
  std::vector<zor_symtree *> trees{root};
  while (!trees.empty()) {
    zor_symtree *st = trees.back();
    trees.pop_back();
    if (st == nullptr) continue;
    visit(st->n.sym);
    trees.push_back(st->left);
    trees.push_back(st->right);
  }
}

// Adds to `all` the namespaces reached from `from`: the procedures they
// contain and the formal namespaces of their symbols (interface bodies),
// each once.
static void reachable_namespaces(zor_namespace *from, std::vector<zor_namespace *> &all,
                                 std::unordered_set<const zor_namespace *> &seen) {
  auto visit = [&](zor_namespace *n) {
    if (n != nullptr && seen.insert(n).second) all.push_back(n);
  };
  size_t i = all.size();
  visit(from);
  for (; i < all.size(); i++) {
    for (zor_namespace *c = all[i]->contained; c != nullptr; c = c->sibling) visit(c);
    for_each_symbol(all[i]->sym_root, [&](zor_symbol *sym) { visit(sym->formal_ns); });
  }
}

// The scopes of the chain `units`: the units and the procedures they
// contain, which go with the units.
static std::unordered_set<const zor_namespace *> scopes_of(zor_namespace *units) {
  std::unordered_set<const zor_namespace *> scopes;
  std::vector<zor_namespace *> pending;
  for (zor_namespace *ns = units; ns != nullptr; ns = ns->sibling) pending.push_back(ns);
  while (!pending.empty()) {
    zor_namespace *ns = pending.back();
    pending.pop_back();
    scopes.insert(ns);
    for (zor_namespace *c = ns->contained; c != nullptr; c = c->sibling) pending.push_back(c);
  }
  return scopes;
}

// What a kept symbol points to in the freed namespaces is never read
// again; the pointers go so that nothing can follow them.
static void detach_kept_symbol(zor_symbol *sym,
                               const std::function<bool(const zor_namespace *)> &freed) {
  if (freed(sym->ns)) sym->ns = nullptr;
  if (freed(sym->formal_ns)) sym->formal_ns = nullptr;
  sym->ts.cl = nullptr;
  sym->common_next = nullptr;
  sym->tlink = nullptr;
  for (zor_component *c = sym->components; c != nullptr; c = c->next) c->ts.cl = nullptr;
}

// Frees the finished units of the chain `units` (a unit and its siblings),
// whose code is gone, all but the symbols the end-of-file checks read:
// those stay, with what they own (their interface bodies among it), until
// the end of the file.  The dump forgets every symbol of the units, since a
// later symbol may take the memory of a freed one.
static void free_finished_units(zor_namespace *units) {
  std::vector<zor_symbol *> keep;
  zor_symbols_for_global_checks(keep);
  std::vector<zor_namespace *> all;
  std::unordered_set<const zor_namespace *> seen;
  for (zor_namespace *ns = units; ns != nullptr; ns = ns->sibling)
    reachable_namespaces(ns, all, seen);
  for (zor_namespace *ns : all)
    for_each_symbol(ns->sym_root, [](zor_symbol *sym) { zor_dump_forget(sym); });

  const std::unordered_set<const zor_namespace *> scopes = scopes_of(units);
  std::vector<zor_namespace *> staying;
  std::unordered_set<const zor_namespace *> stays;
  for (zor_symbol *sym : keep) {
    if (sym->formal_ns != nullptr && scopes.count(sym->formal_ns) == 0)
      reachable_namespaces(sym->formal_ns, staying, stays);
    sym->refs++;
    kept_for_checks.push_back(sym);
  }
  zor_forget_module_entries();
  for (zor_namespace *ns = units, *next; ns != nullptr; ns = next) {
    next = ns->sibling;
    ns->sibling = nullptr;
    zor_free_namespace(ns);
  }
  auto freed = [&](const zor_namespace *ns) {
    return ns != nullptr && seen.count(ns) != 0 && stays.count(ns) == 0;
  };
  for (zor_symbol *sym : keep) detach_kept_symbol(sym, freed);
  zor_release_retired_symbols();
}

static void release_kept_symbols() {
  std::vector<zor_symbol *> kept;
  kept.swap(kept_for_checks);
  for (zor_symbol *sym : kept) zor_release_symbol(sym);
}

// What happens to a unit once its END statement has been accepted.  Each
// step runs only while no error has been counted, so only a unit that
// resolves cleanly gets a dump, a module file and a display; false when an
// error was counted, which ends the processing of the file.  `s` is the
// unit's state record, `gsym` the global symbol of a FUNCTION or
// SUBROUTINE unit.
static bool run_unit_pipeline(zor_namespace *unit_ns, const zor_state_data &s,
                              zor_gsymbol *gsym) {
  if (error_count() != 0) return false;
  if (zor_resolve(unit_ns) == FAILURE || error_count() != 0) return false;
  if (s.state == COMP_FUNCTION || s.state == COMP_SUBROUTINE)
    zor_define_global(gsym, unit_ns->proc_name);
  zor_dump(unit_ns);  // the resolved tree, before the scalarizer rewrites it
  zor_scalarize(unit_ns);
  if (error_count() != 0) return false;
  if (s.state == COMP_MODULE) zor_dump_module(s.sym->name);
  zor_process_entry(unit_ns);
  if (zor_option.verbose)
    for (zor_namespace *ns = unit_ns; ns != nullptr; ns = ns->sibling)
      zor_show_namespace(ns);
  return true;
}

void zor_parse_file() {
  zor_state_data bottom;
  zor_state_stack = nullptr;
  nesting_depth = 0;
  zor_push_state(&bottom, COMP_NONE, nullptr);
  zor_clear_new_st();
  seen_blank_block_data = false;

  bool seen_program = false;
  zor_locus program_locus{};
  zor_namespace *unit_ns = nullptr;  // the unit being parsed, if any
  zor_state_data s{};

  try {
    for (;;) {
      zor_init_2();
      zor_mark_global_refs();
      unit_ns = zor_current_ns;
      const zor_shape_mark unit_shapes = zor_shape_position();
      zor_gsymbol *gsym = nullptr;
      zor_statement st = next_statement();
      switch (st) {
      case ST_NONE:
        zor_check_global_refs();
        if (error_count() == 0) zor_done_2();
        zor_free_namespace(unit_ns);
        unit_ns = nullptr;
        goto done;

      case ST_PROGRAM:
        if (seen_program) goto duplicate_main;
        seen_program = true;
        program_locus = zor_statement_locus;
        zor_push_state(&s, COMP_PROGRAM, zor_new_block);
        unit_ns->declared_at = zor_new_block->declared_at;
        unit_ns->state = COMP_PROGRAM;
        accept_statement(st);
        (void)zor_check_global(s.sym->name, GSYM_PROGRAM, nullptr);
        main_program_symbol(unit_ns, &zor_current_locus);
        parse_progunit(ST_NONE);
        break;

      case ST_SUBROUTINE: case ST_FUNCTION: {
        zor_compile_state state =
            st == ST_FUNCTION ? COMP_FUNCTION : COMP_SUBROUTINE;
        zor_push_state(&s, state, zor_new_block);
        gsym = zor_check_global(zor_new_block->name,
                                st == ST_FUNCTION ? GSYM_FUNCTION
                                                  : GSYM_SUBROUTINE,
                                nullptr);
        unit_ns->declared_at = zor_statement_locus;
        unit_ns->state = state;
        accept_statement(st);
        parse_progunit(ST_NONE);
        break;
      }

      case ST_MODULE:
        zor_push_state(&s, COMP_MODULE, zor_new_block);
        unit_ns->declared_at = zor_statement_locus;
        unit_ns->name_pos = zor_new_block->declared_at;
        unit_ns->unit_name = zor_new_block->name;
        unit_ns->state = COMP_MODULE;
        accept_statement(st);
        parse_module();
        break;

      case ST_BLOCK_DATA:
        zor_push_state(&s, COMP_BLOCK_DATA, zor_new_block);
        unit_ns->declared_at = zor_statement_locus;
        unit_ns->state = COMP_BLOCK_DATA;
        accept_statement(st);
        parse_block_data();
        break;

      default:
        if (seen_program) goto duplicate_main;
        seen_program = true;
        program_locus = zor_statement_locus;
        zor_push_state(&s, COMP_PROGRAM, nullptr);
        main_program_symbol(unit_ns, nullptr);
        unit_ns->declared_at = zor_statement_locus;
        unit_ns->state = COMP_PROGRAM;
        parse_progunit(st);
        break;
      }

      zor_current_ns = unit_ns;
      unit_ns->code = s.head;
      if (zor_unit_parsed_hook != nullptr) zor_unit_parsed_hook(unit_ns);
      if (!run_unit_pipeline(unit_ns, s, gsym)) break;

      for (zor_namespace *ns = unit_ns; ns != nullptr; ns = ns->sibling) free_finished_code(ns);
      free_finished_units(unit_ns);
      zor_new_block = nullptr;
      // The shapes of the freed code (and of what the unit keeps: nothing
      // reads them again).
      zor_release_shapes_since(unit_shapes);
      unit_ns = nullptr;
      zor_pop_state();
      zor_done_2();
    }
    // Errors were counted: the processing of the file ends here.
    goto done;

  duplicate_main:
    zor_error("Two main PROGRAM units at %L and %C", &program_locus);
    zor_reject_statement();
    zor_done_2();
  } catch (const unexpected_eof_exit &) {
    // Every construct record above the bottom one has been unwound; the
    // unit keeps the code collected so far.
    zor_buffer_error(0);
    zor_state_stack = &bottom;
    nesting_depth = 1;
    zor_spec_flag = 0;
    if (unit_ns != nullptr) unit_ns->code = s.head;
    zor_done_2();
  }

done:
  // A unit that stopped at its errors still holds the rename list of the
  // USE statement it read last.
  zor_done_2();
  zor_state_stack = &bottom;
  zor_current_ns = nullptr;
  zor_free_kept_global_ref_lists();
  release_kept_symbols();
  if (unit_ns != nullptr) zor_free_namespace(unit_ns);
  zor_release_retired_symbols();
  zor_clear_new_st();
  zor_dump_done();
  zor_pop_state();
}

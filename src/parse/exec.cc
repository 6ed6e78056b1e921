// Executable statements and the specification statements that are built
// the same way: assignments, the IF, DO, WHERE and FORALL forms, branches,
// CALL, ALLOCATE, the STOP family, the image-control statements, and DATA,
// COMMON, EQUIVALENCE, NAMELIST, ENUM, IMPORT and the unit headers.  Each
// matcher is called by the statement classifier right after its keyword
// (the IF, DO, WHERE, FORALL and CRITICAL matchers read their own keyword,
// after an optional construct label).  A matcher leaves its node in new_st
// or its result in the symbol table and the current namespace; what it
// builds is undone by the classifier when the statement is rejected.

#include "parse/parse.h"

#include <climits>
#include <cstring>
#include <vector>

#include "arith/arith.h"
#include "intrinsics/intrinsics.h"
#include "output/output.h"
#include "resolve/resolve.h"

// ---------------------------------------------------------------------------
// Records shared with other parts
// ---------------------------------------------------------------------------

void zor_free_iterator(zor_iterator *iter, int flag) {
  // A null `iter` is accepted. `flag` says who owns the record: nonzero frees it as well, zero
  // frees just the four expressions. Zero is needed for an iterator embedded in another record,
  // such as the one in zor_data_variable, or living on the stack, as in zor_match_do.
  if (iter == nullptr) return;
  zor_free_expr(iter->var);
  zor_free_expr(iter->start);
  zor_free_expr(iter->end);
  zor_free_expr(iter->step);
  if (flag) zor_free(iter);
}

// Frees the iterator and everything linked after it through `next`. An iterator that is not yet
// linked has to be freed on its own, as match_forall_header does with a duplicate.
void zor_free_forall_iterator(zor_forall_iterator *iter) {
  while (iter != nullptr) {
    zor_forall_iterator *next = iter->next;
    zor_free_expr(iter->var);
    zor_free_expr(iter->start);
    zor_free_expr(iter->end);
    zor_free_expr(iter->stride);
    zor_free(iter);
    iter = next;
  }
}

// match_alloc fills in `expr` and sets `next` only when another object follows, so the list ends
// properly only if zor_getmem returns zeroed memory. The other list records in these matchers are
// built on the same assumption.
zor_alloc *zor_get_alloc() {
  return static_cast<zor_alloc *>(zor_getmem(sizeof(zor_alloc)));
}

void zor_free_alloc_list(zor_alloc *p) {
  while (p != nullptr) {
    zor_alloc *next = p->next;
    zor_free_expr(p->expr);
    zor_free(p);
    p = next;
  }
}

// Nested implied-DO lists are kept on a worklist, so any depth is safe.
static void free_data_variables(zor_data_variable *v) {
  // The inner loop walks the siblings through `next`, and each nested list is pushed for a later
  // round. `next` and `list` have to be read before the record is freed. A null argument passes
  // through the loops without effect.
  std::vector<zor_data_variable *> pending{v};
  while (!pending.empty()) {
    v = pending.back();
    pending.pop_back();
    while (v != nullptr) {
      zor_data_variable *next = v->next;
      zor_free_expr(v->expr);
      // The iterator is part of the data variable, so its expressions are freed here and its
      // storage goes with `v` below.
      zor_free_iterator(&v->iter, 0);
      if (v->list != nullptr) pending.push_back(v->list);
      zor_free(v);
      v = next;
    }
  }
}

static void free_data_values(zor_data_value *v) {
  while (v != nullptr) {
    zor_data_value *next = v->next;
    zor_free_expr(v->expr);
    zor_free(v);
    v = next;
  }
}

// Frees every set linked through `next`. zor_match_data relies on this for its error paths: it
// keeps its sets on a list of their own until the statement is accepted, so sets of earlier
// statements are not reached.
void zor_free_data(zor_data *d) {
  while (d != nullptr) {
    zor_data *next = d->next;
    free_data_variables(d->var);
    free_data_values(d->value);
    zor_free(d);
    d = next;
  }
}

// The records form a list of lists: `next` leads from the first member of one set to the first
// member of the next set, and `eq` links the members within a set. `next` is read before the inner
// loop, since that loop frees the first member. To free a single set, clear its `next` first, as
// zor_match_equivalence does.
void zor_free_equiv(zor_equiv *eq) {
  while (eq != nullptr) {
    zor_equiv *next = eq->next;
    for (zor_equiv *m = eq; m != nullptr;) {
      zor_equiv *after = m->eq;
      zor_free_expr(m->expr);
      zor_free(m);
      m = after;
    }
    eq = next;
  }
}

// Frees the list records alone. The symbols they point at and the names taken from those symbols
// belong elsewhere.
void zor_free_namelist(zor_namelist *n) {
  while (n != nullptr) {
    zor_namelist *next = n->next;
    zor_free(n);
    n = next;
  }
}

// Looks up a named block; the blank common is not in this tree but hangs on the namespace's
// `blank_common`. A null `ns` stands for the current namespace. The result is null both when the
// name has no entry and when its entry holds no block.
common_head *zor_find_common(const char *name, zor_namespace *ns) {
  if (ns == nullptr) ns = zor_current_ns;
  zor_symtree *st = zor_find_symtree(ns->common_root, name);
  return st != nullptr ? st->n.common : nullptr;
}

// Finds or makes the block in the current namespace. `where` matters only when the block is made
// here, so a block named in several COMMON statements keeps the position of the first.
// zor_match_common must test for existence beforehand, because afterwards a new block looks like
// an old one.
common_head *zor_get_common(const char *name, const zor_locus *where) {
  zor_symtree *st = zor_find_symtree(zor_current_ns->common_root, name);
  if (st == nullptr) st = zor_new_symtree(&zor_current_ns->common_root, name);
  if (st->n.common == nullptr) {
    auto *c = static_cast<common_head *>(zor_getmem(sizeof(common_head)));
    c->where = where != nullptr ? *where : zor_current_locus;
    st->n.common = c;
  }
  return st->n.common;
}

// ---------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------

// Moves new_st into a node of its own (positioned at `where` when it has no
// position) and clears new_st.
static zor_code *take_new_st(const zor_locus *where) {
  // The copy of new_st overwrites the whole node, including the position zor_get_code gave it, so
  // that position is kept aside and put back when new_st has none. Clearing new_st afterwards
  // hands its expressions to the node; without that, two records would own them. Callers must take
  // the node before they fill new_st for the enclosing statement.
  zor_code *p = zor_get_code(EXEC_NOP, where);
  zor_locus at = p->where;
  *p = new_st;
  if (p->where.lb == nullptr) p->where = at;
  zor_clear_new_st();
  return p;
}

// Whether a pending error exists, without printing it.
static bool error_pending() {
  // The error state is moved into a temporary buffer to read its flag and then moved back, so the
  // caller's pending error survives the question.
  zor_error_buf *saved =
      static_cast<zor_error_buf *>(zor_getmem(sizeof(zor_error_buf)));
  zor_push_error(saved);
  bool pending = saved->flag != 0;
  zor_pop_error(saved);
  zor_free(saved);
  return pending;
}

// Whether the statement parser keeps a COMMON or EQUIVALENCE statement
// (`spec_only`) or a DATA statement read at this point.  Their records
// point at the symbols they name, and a statement that is rejected has the
// symbols it made freed: such a statement is checked but leaves nothing
// behind, and the parser then reports it as out of place.
static bool statement_kept(bool spec_only) {
  // The range test depends on the order of the COMP_ values from COMP_PROGRAM to COMP_BLOCK_DATA.
  // COMMON and EQUIVALENCE also need zor_spec_flag. DATA is accepted later too, inside IF, DO,
  // SELECT and CRITICAL, but not when an interface is among the enclosing states. WHERE and FORALL
  // are not listed, so a DATA statement directly inside them is not kept.
  const zor_compile_state s = zor_current_state();
  const bool unit = s >= COMP_PROGRAM && s <= COMP_BLOCK_DATA;
  if (spec_only) return zor_spec_flag && unit;
  if (zor_find_state(COMP_INTERFACE) == SUCCESS) return false;
  return unit || s == COMP_IF || s == COMP_DO || s == COMP_SELECT ||
         s == COMP_CRITICAL;
}

// Accepts null, so callers can pass the symbol of an expression without testing it first.
static bool intent_in(const zor_symbol *sym) {
  return sym != nullptr && sym->attr.intent == INTENT_IN;
}

// ---------------------------------------------------------------------------
// Assignments
// ---------------------------------------------------------------------------

// variable = expr
match zor_match_assignment() {
  // Reads the left side, the "=" and an expression that must reach the end of the statement. On a
  // mismatch the position goes back to the start, since zor_match_if and forall_statement try a
  // pointer assignment next. For "p => q" the "=" matches but ">" starts no expression, so this
  // matcher fails.
  zor_locus old_loc = zor_current_locus;
  zor_expr *lvalue = nullptr, *rvalue = nullptr;

  match m = zor_match_variable(&lvalue, 0, 0, 0);
  // Even an error while reading the variable is returned as no match, which leaves the caller free
  // to try the other statement forms.
  if (m != MATCH_YES) {
    zor_current_locus = old_loc;
    return MATCH_NO;
  }
  zor_gobble_whitespace();
  // The position of the "=" becomes the position of the statement, not that of the variable.
  zor_locus eq_loc = zor_current_locus;
  if (zor_match_char('=') != MATCH_YES) {
    m = MATCH_NO;
    goto cleanup;
  }
  m = zor_match(" %e%t", &rvalue);
  if (m != MATCH_YES) goto cleanup;

  // The result of the check is dropped on purpose of flow: the assignment is built either way.
  // ALLOCATE and NULLIFY, by contrast, give up on the same check.
  if (lvalue->symbol != nullptr)
    (void)zor_check_do_variable(lvalue->symbol, &lvalue->where);
  new_st.type = EXEC_ASSIGN;
  new_st.expr = lvalue;
  new_st.expr2 = rvalue;
  new_st.where = eq_loc;
  return MATCH_YES;

cleanup:
  zor_current_locus = old_loc;
  zor_free_expr(lvalue);
  zor_free_expr(rvalue);
  return m;
}

// True when "=>" follows somewhere on the rest of the statement's lines
// (inside a character constant too: this only rules statements out).  The
// position is left as it was.
static bool arrow_ahead() {
  // Only a "=" directly followed by ">" counts, so "a >= b" and "a = b > c" do not. The scan ends
  // at the newline that zor_next_char returns for the end of the statement. Reading moves the
  // current position, which is why it is saved and put back.
  zor_locus start = zor_current_locus;
  bool found = false;
  for (int previous = 0, c; (c = zor_next_char()) != '\n'; previous = c)
    if (previous == '=' && c == '>') {
      found = true;
      break;
    }
  zor_current_locus = start;
  return found;
}

// pointer-object => target
match zor_match_pointer_assignment() {
  // Every statement that is not an assignment comes here; without an arrow
  // it cannot be a pointer assignment, and matching its variable again
  // would only repeat what the assignment matcher did.
  if (!arrow_ahead()) return MATCH_NO;

  // Like the assignment matcher, but with a special case for procedure pointers, whose target may
  // be a name that is not known yet. On every failure after the variable was read, both
  // expressions are freed and the position is restored.
  zor_locus old_loc = zor_current_locus;
  zor_expr *lvalue = nullptr, *rvalue = nullptr;

  match m = zor_match_variable(&lvalue, 0, 0, 0);
  if (m != MATCH_YES) {
    zor_current_locus = old_loc;
    return MATCH_NO;
  }
  zor_gobble_whitespace();
  zor_locus arrow_loc = zor_current_locus;
  if (zor_match(" =>") != MATCH_YES) {
    m = MATCH_NO;
    goto cleanup;
  }

  zor_gobble_whitespace();
  // Once the arrow has been read the statement cannot be anything else, so a target that does not
  // begin like a name, as in "p => 3", is reported here instead of being returned as a mismatch.
  if (!zor_varchar(zor_peek_char(), true)) {
    zor_error("Missing pointer target at %C");
    m = MATCH_ERROR;
    goto cleanup;
  }

  if (zor_pointer_expr(lvalue) && lvalue->ts.type == BT_PROCEDURE) {
    // A bare procedure name as the target of a procedure pointer.
    zor_locus start = zor_current_locus;
    // The name counts as a bare procedure only when the statement ends right after it. Otherwise,
    // as in "p => f(x)", the position returns to `start` and the ordinary expression matcher below
    // reads the target.
    char name[ZOR_MAX_SYMBOL_LEN + 1];
    m = zor_match_name(name);
    if (m == MATCH_ERROR) goto cleanup;
    if (m == MATCH_NO) {
      zor_syntax_error(ST_POINTER_ASSIGNMENT);
      m = MATCH_ERROR;
      goto cleanup;
    }
    zor_locus name_loc = zor_def_locus;
    if (zor_match_eos() == MATCH_YES) {
      zor_symbol *sym;
      // An existing symbol is looked up first, and a new one is made only if the lookup finds
      // none.
      if (zor_find_symbol(name, nullptr, 1, &sym)) {
        m = MATCH_ERROR;
        goto cleanup;
      }
      if (sym == nullptr && zor_get_symbol(name, nullptr, &sym) != 0) {
        m = MATCH_ERROR;
        goto cleanup;
      }
      // A name with no flavor yet can only be a procedure here, so it is marked as an external
      // one. A symbol that already has a flavor is taken as it stands.
      if (sym->attr.flavor == FL_UNKNOWN) {
        if (zor_add_flavor(&sym->attr, FL_PROCEDURE, sym->name, &name_loc) ==
                FAILURE ||
            zor_add_procedure(&sym->attr, PROC_EXTERNAL, sym->name,
                              &name_loc) == FAILURE) {
          m = MATCH_ERROR;
          goto cleanup;
        }
      }
      // The expression is built by hand because the target stands for the procedure itself and
      // must not be read as a reference to it.
      rvalue = zor_get_expr();
      rvalue->type = EXPR_PROCEDURE;
      rvalue->ts.type = BT_PROCEDURE;
      rvalue->symbol = sym;
      rvalue->where = name_loc;
      goto done;
    }
    zor_current_locus = start;
  }

  m = zor_match(" %e%t", &rvalue);
  if (m != MATCH_YES) goto cleanup;

done:
  new_st.type = EXEC_POINTER_ASSIGN;
  new_st.expr = lvalue;
  new_st.expr2 = rvalue;
  new_st.where = arrow_loc;
  return MATCH_YES;

cleanup:
  zor_current_locus = old_loc;
  zor_free_expr(lvalue);
  zor_free_expr(rvalue);
  return m;
}

// ---------------------------------------------------------------------------
// IF
// ---------------------------------------------------------------------------

// ( expr ) label , label , label   -- after the keyword; the arithmetic IF
// as the action of a logical IF.
static match match_arithmetic_if() {
  // The position is just after the keyword, where the table below puts it. A mismatch is returned
  // silently, and zor_match_if turns it into a syntax error. The order of the labels matters:
  // Fortran jumps to the first for a negative value, the second for zero and the third for a
  // positive one.
  zor_expr *expr = nullptr;
  zor_st_label *l1, *l2, *l3;
  match m = zor_match(" ( %e ) %l , %l , %l%t", &expr, &l1, &l2, &l3);
  if (m != MATCH_YES) return m;
  if (zor_reference_st_label(l1, ST_LABEL_TARGET) == FAILURE ||
      zor_reference_st_label(l2, ST_LABEL_TARGET) == FAILURE ||
      zor_reference_st_label(l3, ST_LABEL_TARGET) == FAILURE) {
    zor_free_expr(expr);
    return MATCH_ERROR;
  }
  new_st.type = EXEC_ARITHMETIC_IF;
  new_st.expr = expr;
  new_st.label = l1;
  new_st.label2 = l2;
  new_st.label3 = l3;
  return MATCH_YES;
}

static match match_simple_forall();
static match match_simple_where();
static match match_sync_team();

// An action statement of a logical IF, tried by keyword.
struct if_action {
  // The text is given to zor_match, so a blank in it is part of the pattern. The matcher is then
  // called with the position just after the keyword and must leave its result in new_st.
  const char *keyword;
  match (*matcher)();
};

// The first keyword that matches decides: zor_match_if does not go on to later entries when that
// matcher fails. At present no keyword is the beginning of another, so the order has no effect. A
// new keyword that begins an existing one would have to come after the longer one.
static const if_action if_actions[] = {
    {"all stop", zor_match_all_stop},
    {"allocate", zor_match_allocate},
    {"assign", zor_match_assign},
    {"backspace", zor_match_backspace},
    {"call", zor_match_call},
    {"close", zor_match_close},
    {"continue", zor_match_continue},
    {"cycle", zor_match_cycle},
    {"deallocate", zor_match_deallocate},
    {"end file", zor_match_endfile},
    {"exit", zor_match_exit},
    {"forall", match_simple_forall},
    {"go to", zor_match_goto},
    {"if", match_arithmetic_if},
    {"inquire", zor_match_inquire},
    {"nullify", zor_match_nullify},
    {"open", zor_match_open},
    {"pause", zor_match_pause},
    {"print", zor_match_print},
    {"read", zor_match_read},
    {"return", zor_match_return},
    {"rewind", zor_match_rewind},
    {"stop", zor_match_stop},
    {"where", match_simple_where},
    {"write", zor_match_write},
    {"sync all", zor_match_sync_all},
    {"sync memory", zor_match_sync_memory},
    {"sync images", zor_match_sync_images},
    {"sync team", match_sync_team},
};

// [name :] IF ( expr ) label, label, label
// [name :] IF ( expr ) THEN
// IF ( expr ) action-statement
match zor_match_if(zor_statement *if_type) {
  // The forms are tried from the most specific: three labels, then THEN, then an action statement.
  // The action is built in new_st like any statement and is then moved into a node below the IF.
  // zor_statement_locus is saved because it is moved to the action while the keyword table is
  // tried.
  const zor_locus old_loc = zor_current_locus;
  const zor_locus if_start = zor_statement_locus;

  match m = zor_match_label();
  if (m == MATCH_ERROR) return m;
  // The label matcher leaves the construct name in zor_new_block. It is read at once, since a name
  // is acceptable for the THEN form only and has to be rejected in the other two.
  zor_symbol *block_label = zor_new_block;
  const zor_locus after_label = zor_current_locus;

  zor_expr *expr = nullptr;
  m = zor_match(" if ( %e", &expr);
  if (m != MATCH_YES) {
    zor_current_locus = old_loc;
    return m;
  }
  // After "if ( expr" there is no way back to another kind of statement, so a missing parenthesis
  // is an error and not a mismatch.
  if (zor_match_char(')') != MATCH_YES) {
    zor_error("Syntax error in IF-expression at %C");
    zor_free_expr(expr);
    return MATCH_ERROR;
  }

  zor_st_label *l1, *l2, *l3;
  // All three labels have to be followed by the end of the statement. The condition belongs to
  // this function until new_st takes it, so each failing path in this block frees it.
  m = zor_match(" %l , %l , %l%t", &l1, &l2, &l3);
  if (m == MATCH_YES || m == MATCH_ERROR) {
    if (m == MATCH_YES && block_label != nullptr) {
      zor_error("Block label not appropriate for arithmetic IF statement at %C");
      m = MATCH_ERROR;
    }
    if (m == MATCH_YES &&
        (zor_reference_st_label(l1, ST_LABEL_TARGET) == FAILURE ||
         zor_reference_st_label(l2, ST_LABEL_TARGET) == FAILURE ||
         zor_reference_st_label(l3, ST_LABEL_TARGET) == FAILURE))
      m = MATCH_ERROR;
    if (m == MATCH_ERROR) {
      zor_free_expr(expr);
      return MATCH_ERROR;
    }
    new_st.type = EXEC_ARITHMETIC_IF;
    new_st.expr = expr;
    new_st.label = l1;
    new_st.label2 = l2;
    new_st.label3 = l3;
    *if_type = ST_ARITHMETIC_IF;
    return MATCH_YES;
  }

  // The block form stores just the condition. `block` stays empty, which is what sets this node
  // apart from the one built for a logical IF at the end.
  if (zor_match(" then%t") == MATCH_YES) {
    new_st.type = EXEC_IF;
    new_st.expr = expr;
    *if_type = ST_IF_BLOCK;
    return MATCH_YES;
  }

  if (block_label != nullptr) {
    zor_error("Block label is not appropriate for the IF statement at %C");
    zor_free_expr(expr);
    return MATCH_ERROR;
  }

  // A logical IF: the action is an assignment, a pointer assignment or a
  // statement known by its keyword.
  const zor_locus action_start = zor_current_locus;
  m = zor_match_assignment();
  if (m == MATCH_YES) goto got_match;
  // Undoing the symbols also removes those that were made while the condition was read, and `expr`
  // may point at them. So the condition is freed first, the symbols are undone, and the condition
  // is read again from `after_label`. Keeping the old expression here would leave it with dangling
  // symbols.
  zor_free_expr(expr);
  expr = nullptr;
  zor_undo_symbols();
  zor_undo_statement();
  zor_current_locus = after_label;
  if (m == MATCH_ERROR) return MATCH_ERROR;
  (void)zor_match(" if ( %e ) ", &expr);

  // The second attempt starts from a freshly read condition, and the same cleanup follows it when
  // it fails, for the same reason. An error does not end the search here, unlike after the
  // assignment.
  m = zor_match_pointer_assignment();
  if (m == MATCH_YES) goto got_match;
  zor_free_expr(expr);
  expr = nullptr;
  zor_undo_symbols();
  zor_undo_statement();
  zor_current_locus = after_label;
  (void)zor_match(" if ( %e ) ", &expr);

  // From here on the action counts as the statement, so messages and matchers that use
  // zor_statement_locus refer to it. Each exit below puts `if_start` back. The pending error is
  // cleared so that what the failed attempts left does not hide the outcome of the keyword search.
  zor_statement_locus = zor_current_locus;
  zor_clear_error();
  {
    const zor_locus keyword_start = zor_current_locus;
    // The position is reset before each try, because a keyword that matched in part may have moved
    // it.
    for (const if_action &action : if_actions) {
      zor_current_locus = keyword_start;
      if (zor_match(action.keyword) == MATCH_YES) {
        m = action.matcher();
        goto got_match;
      }
    }
    zor_current_locus = keyword_start;
  }
  // The general message is added only when nothing more precise is waiting.
  if (!error_pending())
    zor_error("Unclassifiable statement following IF-clause at %C");
  zor_free_expr(expr);
  zor_statement_locus = if_start;
  return MATCH_ERROR;

got_match:
  // A mismatch from the action matcher has not been reported yet, so it gets a message here. An
  // error has already been reported by the matcher and is passed on without a second one.
  if (m == MATCH_NO) zor_error("Syntax error in IF-clause at %C");
  if (m != MATCH_YES) {
    zor_free_expr(expr);
    zor_statement_locus = if_start;
    return MATCH_ERROR;
  }
  zor_statement_locus = if_start;
  {
    // For "if (x > 0) y = 1" new_st holds the assignment at this point. It moves into `action`,
    // and new_st becomes an EXEC_IF with x > 0 as its expression and the assignment as its block.
    // The assignment keeps the position of its "="; `action_start` is used for actions that set no
    // position.
    zor_code *action = take_new_st(&action_start);
    new_st.type = EXEC_IF;
    new_st.block = action;
    new_st.expr = expr;
    new_st.where = if_start;
  }
  *if_type = ST_SIMPLE_IF;
  return MATCH_YES;
}

// The construct name after ELSE or ELSE IF (the end of the statement was not
// found): a name matching the innermost construct and the end.
static match match_else_name(const char *junk_message) {
  // Three cases share the caller's message: no name follows, the construct has no name of its own,
  // or more text comes after the name. Only a well-formed name that differs from the construct's
  // gets the mismatch message.
  char name[ZOR_MAX_SYMBOL_LEN + 1];
  const char *block = zor_current_block_name();
  if (zor_match_name(name) != MATCH_YES || block[0] == '\0' ||
      zor_match_eos() != MATCH_YES) {
    zor_error(junk_message);
    return MATCH_ERROR;
  }
  if (strcmp(name, block) != 0) {
    zor_error("Label '%s' at %C doesn't match IF label '%s'", name, block);
    return MATCH_ERROR;
  }
  return MATCH_YES;
}

// ELSE IF ( expr ) THEN [name]
match zor_match_elseif() {
  // The pattern stops at "then" and does not ask for the end of the statement, because a construct
  // name may follow. The end is tested first and the name is tried only if that fails.
  zor_expr *expr = nullptr;
  match m = zor_match(" ( %e ) then", &expr);
  if (m != MATCH_YES) return m;
  if (zor_match_eos() != MATCH_YES &&
      match_else_name("Unexpected junk after ELSE IF statement at %C") !=
          MATCH_YES) {
    zor_free_expr(expr);
    return MATCH_ERROR;
  }
  new_st.type = EXEC_IF;
  new_st.expr = expr;
  return MATCH_YES;
}

// ELSE [name]
match zor_match_else() {
  // Nothing is stored in new_st: an ELSE has no condition, and the caller learns from the result
  // alone that it matched.
  if (zor_match_eos() == MATCH_YES) return MATCH_YES;
  return match_else_name("Unexpected junk after ELSE statement at %C");
}

// ELSEWHERE [( mask )] [name]
match zor_match_elsewhere() {
  // The state test comes first, so that an ELSEWHERE outside a WHERE construct gets this message
  // whatever follows the keyword.
  if (zor_current_state() != COMP_WHERE) {
    zor_error("ELSEWHERE statement at %C not enclosed in WHERE block");
    return MATCH_ERROR;
  }
  // The mask stays null for a plain ELSEWHERE, which is how the final clause is told from a masked
  // one.
  zor_expr *expr = nullptr;
  if (zor_match_char('(') == MATCH_YES) {
    match m = zor_match_expr(&expr);
    if (m == MATCH_NO) goto syntax;
    if (m == MATCH_ERROR) return MATCH_ERROR;
    if (zor_match_char(')') != MATCH_YES) goto syntax;
  }
  if (zor_match_eos() != MATCH_YES) {
    char name[ZOR_MAX_SYMBOL_LEN + 1];
    match m = zor_match_name(name);
    if (m == MATCH_ERROR) goto cleanup;
    if (m == MATCH_NO || zor_match_eos() != MATCH_YES) goto syntax;
    // A WHERE construct without a name yields an empty string here, so a name after its ELSEWHERE
    // is reported as a mismatch.
    const char *block = zor_current_block_name();
    if (strcmp(name, block) != 0) {
      zor_error("Label '%s' at %C doesn't match WHERE label '%s'", name, block);
      goto cleanup;
    }
  }
  new_st.type = EXEC_WHERE;
  new_st.expr = expr;
  return MATCH_YES;

syntax:
  zor_syntax_error(ST_ELSEWHERE);
cleanup:
  zor_free_expr(expr);
  return MATCH_ERROR;
}

// ---------------------------------------------------------------------------
// WHERE
// ---------------------------------------------------------------------------

// The WHERE statement after its mask: an assignment, which becomes the body
// of a clause holding the mask.
static match where_statement(zor_expr *mask, const zor_locus *where) {
  // Takes ownership of `mask`, which is freed on failure, so the callers must not touch it after
  // the call.
  match m = zor_match_assignment();
  if (m == MATCH_NO) zor_syntax_error(ST_WHERE);
  if (m != MATCH_YES) {
    zor_free_expr(mask);
    return MATCH_ERROR;
  }
  // The result has two levels: new_st is an EXEC_WHERE whose block is a clause, and the clause
  // holds the mask in `expr` and the assignment in `next`. The assignment has to be taken out of
  // new_st before new_st is reused for the outer node. The construct form in zor_match_where
  // differs: it puts the mask straight into new_st.
  zor_code *assignment = take_new_st(nullptr);
  zor_code *clause = zor_get_code(EXEC_WHERE, where);
  clause->expr = mask;
  clause->next = assignment;
  new_st.type = EXEC_WHERE;
  new_st.block = clause;
  new_st.where = *where;
  return MATCH_YES;
}

// ( mask ) assignment  -- the WHERE statement as the action of a logical IF.
static match match_simple_where() {
  zor_locus where = zor_current_locus;
  zor_expr *mask = nullptr;
  match m = zor_match(" ( %e )", &mask);
  if (m != MATCH_YES) return m;
  return where_statement(mask, &where);
}

// [name :] WHERE ( mask )
// WHERE ( mask ) assignment
match zor_match_where(zor_statement *st) {
  // The end of the statement after the mask decides between the construct and the statement form.
  // `*st` is set only on success, so a failed match leaves the caller's value alone.
  const zor_locus old_loc = zor_current_locus;
  match m = zor_match_label();
  if (m == MATCH_ERROR) return m;
  // Blanks are skipped first so that the recorded position is that of the keyword itself.
  zor_gobble_whitespace();
  zor_locus where = zor_current_locus;
  zor_expr *mask = nullptr;
  m = zor_match(" where ( %e )", &mask);
  if (m != MATCH_YES) {
    zor_current_locus = old_loc;
    return m;
  }
  if (zor_match_eos() == MATCH_YES) {
    *st = ST_WHERE_BLOCK;
    new_st.type = EXEC_WHERE;
    new_st.expr = mask;
    return MATCH_YES;
  }
  m = where_statement(mask, &where);
  if (m == MATCH_YES) *st = ST_WHERE;
  return m;
}

// ---------------------------------------------------------------------------
// FORALL
// ---------------------------------------------------------------------------

// name = start : end [: stride]
static match match_forall_iterator(zor_forall_iterator **result) {
  // A header item may be an iterator or the mask, and this function has to tell them apart without
  // side effects. "No match" is therefore returned only before a symbol is made and with the
  // position restored; after the single "=" all failures are errors.
  zor_locus old_loc = zor_current_locus;
  char name[ZOR_MAX_SYMBOL_LEN + 1];
  if (zor_match(" %n =", name) != MATCH_YES) {
    zor_current_locus = old_loc;
    return MATCH_NO;
  }
  zor_locus name_loc = zor_def_locus;
  // For a mask such as "i == 3" the pattern above has already taken "i =". The next character
  // shows that the "=" was the first half of an operator.
  if (zor_peek_char() == '=' || zor_peek_char() == '>') {
    zor_current_locus = old_loc;  // "==" or "=>": part of a mask
    return MATCH_NO;
  }

  zor_symbol *sym;
  if (zor_get_symbol(name, nullptr, &sym) != 0) return MATCH_ERROR;

  auto *iter = static_cast<zor_forall_iterator *>(
      zor_getmem(sizeof(zor_forall_iterator)));
  // The partly built iterator is freed as a whole on error, so bounds not yet read have to be null
  // there.
  iter->var = zor_get_variable_expr(sym, &name_loc);

  match m = zor_match_expr(&iter->start);
  if (m == MATCH_NO) goto syntax;
  if (m == MATCH_ERROR) goto cleanup;
  if (zor_match_char(':') != MATCH_YES) goto syntax;
  m = zor_match_expr(&iter->end);
  if (m == MATCH_NO) goto syntax;
  if (m == MATCH_ERROR) goto cleanup;
  if (zor_match_char(':') == MATCH_YES) {
    m = zor_match_expr(&iter->stride);
    if (m == MATCH_NO) goto syntax;
    if (m == MATCH_ERROR) goto cleanup;
  } else {
    // A missing stride becomes the constant 1, so later code finds a stride in each iterator: "i =
    // 1:10" gives 1, 10, 1 and "i = 1:10:2" gives 1, 10, 2.
    iter->stride = zor_int_expr(1);
  }
  *result = iter;
  return MATCH_YES;

syntax:
  zor_error("Syntax error in FORALL iterator at %C");
cleanup:
  zor_free_forall_iterator(iter);
  zor_current_locus = old_loc;
  return MATCH_ERROR;
}

// The iterator of `list` whose variable is that of `iter`, or none.
static zor_forall_iterator *same_index(zor_forall_iterator *list,
                                       const zor_forall_iterator *iter) {
  // Compares symbols, not names, and skips `iter` itself in case it is already part of the list.
  // An iterator without a variable on either side matches nothing.
  for (; list != nullptr; list = list->next)
    if (list != iter && list->var != nullptr && iter->var != nullptr &&
        list->var->symbol == iter->var->symbol)
      return list;
  return nullptr;
}

// ( iterator [, iterator ...] [, mask] )
static match match_forall_header(zor_forall_iterator **phead,
                                 zor_expr **mask) {
  // Results are collected in locals and handed over through `phead` and `mask` only on success.
  // The caller owns both from then on; on error everything is freed here.
  zor_forall_iterator *head = nullptr, *tail = nullptr, *iter;
  zor_expr *msk = nullptr;

  if (zor_match_char('(') != MATCH_YES) {
    zor_syntax_error(ST_FORALL);
    return MATCH_NO;
  }

  match m = match_forall_iterator(&iter);
  if (m == MATCH_NO) goto syntax;
  if (m == MATCH_ERROR) goto cleanup;
  // Each new iterator is checked before it is linked. For "(i = 1:3, i = 1:5)" the second i is
  // found in `head`. If the header itself has no duplicate, the state stack is walked outward and
  // the iterators of each enclosing FORALL construct are compared too.
  for (;;) {
    // The same index twice in this header, or in an enclosing construct.
    zor_forall_iterator *earlier = head != nullptr ? same_index(head, iter)
                                                   : nullptr;
    for (zor_state_data *s = zor_state_stack; earlier == nullptr && s != nullptr;
         s = s->previous)
      if (s->state == COMP_FORALL) earlier = same_index(s->ext.iter, iter);
    if (earlier != nullptr) {
      zor_error("Duplicate FORALL iterator '%s' at %L and %L",
                iter->var->symbol->name, &earlier->var->where,
                &iter->var->where);
      // The duplicate is not on the list yet, so the cleanup below would miss it.
      zor_free_forall_iterator(iter);
      goto cleanup;
    }
    if (tail != nullptr)
      tail->next = iter;
    else
      head = iter;
    tail = iter;

    if (zor_match_char(',') != MATCH_YES) break;
    // After a comma an iterator is tried first and the mask second. In "(i = 1:n, j = 1:n, i /=
    // j)" the third item is not of the form name "=", so it is read as an expression. The loop
    // ends after the mask, so nothing but ")" may follow it.
    m = match_forall_iterator(&iter);
    if (m == MATCH_ERROR) goto cleanup;
    if (m == MATCH_YES) continue;
    m = zor_match_expr(&msk);
    if (m == MATCH_NO) goto syntax;
    if (m == MATCH_ERROR) goto cleanup;
    break;
  }
  if (zor_match_char(')') != MATCH_YES) goto syntax;
  *phead = head;
  *mask = msk;
  return MATCH_YES;

syntax:
  zor_syntax_error(ST_FORALL);
cleanup:
  zor_free_expr(msk);
  zor_free_forall_iterator(head);
  return MATCH_ERROR;
}

// The FORALL statement after its header: an assignment or a pointer
// assignment as the body.
static match forall_statement(zor_forall_iterator *head, zor_expr *mask) {
  // Takes ownership of `head` and `mask` and frees both on failure. The pointer form is tried only
  // after a plain mismatch; an error in the assignment ends the match. What the first attempt left
  // in new_st is dropped before the second.
  match m = zor_match_assignment();
  if (m == MATCH_NO) {
    zor_undo_statement();
    m = zor_match_pointer_assignment();
  }
  if (m == MATCH_NO) zor_syntax_error(ST_FORALL);
  if (m != MATCH_YES) {
    zor_free_forall_iterator(head);
    zor_free_expr(mask);
    return MATCH_ERROR;
  }
  // The body leaves new_st before new_st becomes the FORALL node. Its position is then set to the
  // point reached after the whole statement, replacing the one its matcher recorded.
  zor_code *body = take_new_st(nullptr);
  body->where = zor_current_locus;
  new_st.type = EXEC_FORALL;
  new_st.expr = mask;
  new_st.ext.forall_iterator = head;
  new_st.block = body;
  return MATCH_YES;
}

// ( header ) assignment  -- the FORALL statement as the action of a logical
// IF.
static match match_simple_forall() {
  zor_forall_iterator *head = nullptr;
  zor_expr *mask = nullptr;
  match m = match_forall_header(&head, &mask);
  if (m != MATCH_YES) return m;
  return forall_statement(head, mask);
}

// [name :] FORALL ( header )
// FORALL ( header ) assignment
match zor_match_forall(zor_statement *st) {
  // As with WHERE, the end of the statement after the header means a construct, and new_st then
  // has no block. With text after the header, forall_statement reads it as the body and takes over
  // the iterators and the mask.
  const zor_locus old_loc = zor_current_locus;
  match m = zor_match_label();
  if (m == MATCH_ERROR) return m;
  if (zor_match(" forall") != MATCH_YES) {
    zor_current_locus = old_loc;
    return MATCH_NO;
  }
  zor_forall_iterator *head = nullptr;
  zor_expr *mask = nullptr;
  m = match_forall_header(&head, &mask);
  if (m != MATCH_YES) return m;

  if (zor_match_eos() == MATCH_YES) {
    *st = ST_FORALL_BLOCK;
    new_st.type = EXEC_FORALL;
    new_st.expr = mask;
    new_st.ext.forall_iterator = head;
    return MATCH_YES;
  }
  m = forall_statement(head, mask);
  if (m == MATCH_YES) *st = ST_FORALL;
  return m;
}

// ---------------------------------------------------------------------------
// DO, EXIT, CYCLE
// ---------------------------------------------------------------------------

// [name :] DO [label] [[,] var = start, end [, step]]
// [name :] DO [label] [,] WHILE ( expr )
match zor_match_do() {
  // The forms are tried in this order: a bare DO, a DO with just a label, DO WHILE, and last the
  // counted loop. Both forms without a condition are represented as EXEC_DO_WHILE with a null
  // expression.
  const zor_locus old_loc = zor_current_locus;
  zor_st_label *label = nullptr;
  zor_expr *cond = nullptr;

  match m = zor_match_label();
  if (m == MATCH_ERROR) return m;
  if (zor_match(" do") != MATCH_YES) {
    zor_current_locus = old_loc;
    return MATCH_NO;
  }

  if (zor_match_eos() == MATCH_YES) {
    new_st.type = EXEC_DO_WHILE;
    return MATCH_YES;
  }

  m = zor_match_st_label(&label, 0);
  if (m == MATCH_ERROR) return m;
  if (label != nullptr && zor_match_eos() == MATCH_YES) goto do_while;
  // Something has to separate the keyword or label from the loop control. Without a comma or a
  // blank here the text is not a DO statement, and the position goes back so that other matchers
  // can read it.
  if (zor_match_char(',') != MATCH_YES && zor_match_space() != MATCH_YES) {
    zor_current_locus = old_loc;
    return MATCH_NO;
  }

  m = zor_match(" while ( %e )%t", &cond);
  if (m == MATCH_ERROR) return m;
  if (m == MATCH_YES) goto do_while;

  {
    // Not a DO WHILE: read the statement again as a counted loop.
    zor_undo_symbols();
    // The undo may have removed the symbol of the construct name along with others, so the
    // statement is read again from the very start, name included. `label` is cleared first because
    // the value from the first pass is no longer to be used.
    zor_current_locus = old_loc;
    (void)zor_match_label();
    (void)zor_match(" do");
    label = nullptr;
    (void)zor_match_st_label(&label, 0);
    (void)zor_match_char(',');

    // The iterator is zeroed and filled on the stack, and is moved to the heap only when the
    // statement is complete. Until then its expressions are freed with a flag of 0, since its
    // storage is not from zor_getmem.
    zor_iterator iter{};
    m = zor_match_iterator(&iter);
    if (m == MATCH_NO) return MATCH_NO;
    if (m == MATCH_ERROR) return MATCH_ERROR;
    // The check may report a problem with the variable, but its result does not stop the loop from
    // being built.
    if (iter.var->symbol != nullptr)
      (void)zor_check_do_variable(iter.var->symbol, &iter.var->where);
    if (zor_match_eos() != MATCH_YES) {
      zor_syntax_error(ST_DO);
      zor_free_iterator(&iter, 0);
      return MATCH_ERROR;
    }
    if (label != nullptr &&
        zor_reference_st_label(label, ST_LABEL_TARGET) == FAILURE) {
      zor_free_iterator(&iter, 0);
      return MATCH_ERROR;
    }
    auto *it = static_cast<zor_iterator *>(zor_getmem(sizeof(zor_iterator)));
    *it = iter;
    new_st.type = EXEC_DO;
    new_st.label = label;
    new_st.ext.iterator = it;
    return MATCH_YES;
  }

do_while:
  // Reached with a null `cond` for "do 10" and with the condition for DO WHILE. `label` may be
  // null in the second case, and then there is no label to reference.
  if (label != nullptr &&
      zor_reference_st_label(label, ST_LABEL_TARGET) == FAILURE) {
    zor_free_expr(cond);
    return MATCH_ERROR;
  }
  new_st.type = EXEC_DO_WHILE;
  new_st.expr = cond;
  new_st.label = label;
  return MATCH_YES;
}

// EXIT [name], CYCLE [name]
static match match_exit_cycle(zor_statement st, zor_exec_op op) {
  // `sym` stays null when no name is given. A name must be a construct name, recognized by its
  // flavor, before the search for the loop begins.
  zor_symbol *sym = nullptr;
  zor_locus name_loc{};
  if (zor_match_eos() != MATCH_YES) {
    match m = zor_match("% %s%t", &sym);
    if (m == MATCH_ERROR) return MATCH_ERROR;
    if (m == MATCH_NO) return zor_syntax_error_match(st);
    name_loc = zor_def_locus;
    if (sym->attr.flavor != FL_LABEL) {
      zor_error("Name '%s' in %s statement at %C is not a loop name",
                sym->name, zor_ascii_statement(st));
      return MATCH_ERROR;
    }
  }

  // The stack is walked from the innermost construct outward. Without a name the first DO is
  // taken; with a name, DO loops of other names are passed over. In a loop `inner` within a loop
  // `outer`, "exit outer" passes `inner` and stops at `outer`.
  zor_state_data *p = zor_state_stack;
  for (; p != nullptr; p = p->previous)
    if (p->state == COMP_DO && (sym == nullptr || sym == p->sym)) break;
  if (p == nullptr) {
    if (sym == nullptr)
      zor_error("%s statement at %C is not within a loop",
                zor_ascii_statement(st));
    else
      zor_error("%s statement at %C is not within loop '%s'",
                zor_ascii_statement(st), sym->name);
    return MATCH_ERROR;
  }

  // `p` is the loop found above, and its `top` ties the branch to that loop, so later code does
  // not have to repeat the search. The use of the name is recorded only when one was written.
  if (sym != nullptr) zor_annotate(ANNOT_LABEL, &name_loc)->u.sym = sym;
  new_st.type = op;
  new_st.sym = sym;
  new_st.ext.block = p->top;
  return MATCH_YES;
}

match zor_match_exit() { return match_exit_cycle(ST_EXIT, EXEC_EXIT); }
match zor_match_cycle() { return match_exit_cycle(ST_CYCLE, EXEC_CYCLE); }

// ---------------------------------------------------------------------------
// GOTO and ASSIGN
// ---------------------------------------------------------------------------

// GO TO label
// GO TO variable [[,] ( label [, label ...] )]
// GO TO ( label [, label ...] ) [,] expr
match zor_match_goto() {
  // The first character after the keyword settles the form if a single label does not match: a
  // letter starts the assigned form and "(" the computed one.
  zor_st_label *label;
  match m = zor_match(" %l%t", &label);
  if (m == MATCH_ERROR) return m;
  if (m == MATCH_YES) {
    if (zor_reference_st_label(label, ST_LABEL_TARGET) == FAILURE)
      return MATCH_ERROR;
    new_st.type = EXEC_GOTO;
    new_st.label = label;
    return MATCH_YES;
  }

  // The assigned GO TO.
  zor_gobble_whitespace();
  if (zor_varchar(zor_peek_char(), true)) {
    zor_symbol *sym;
    m = zor_match_symbol(&sym, 1);
    if (m != MATCH_YES) return m == MATCH_NO ? MATCH_ERROR : m;
    zor_locus where = zor_def_locus;
    // A symbol without a flavor is accepted for now and becomes a variable only after the rest of
    // the statement has matched.
    if (sym->attr.flavor != FL_VARIABLE && sym->attr.flavor != FL_UNKNOWN) {
      zor_error("Expected a variable in assigned GOTO at %L", &where);
      return MATCH_ERROR;
    }
    if (zor_match_eos() != MATCH_YES) {
      (void)zor_match_char(',');
      if (zor_match_char('(') != MATCH_YES) goto syntax;
      // The labels in the list are referenced as branch targets but are not stored: new_st keeps
      // the variable alone.
      do {
        m = zor_match_st_label(&label, 0);
        if (m == MATCH_ERROR) return m;
        if (m == MATCH_NO) goto syntax;
        if (zor_reference_st_label(label, ST_LABEL_TARGET) == FAILURE)
          return MATCH_ERROR;
      } while (zor_match_char(',') == MATCH_YES);
      if (zor_match(" )%t") != MATCH_YES) goto syntax;
    }
    if (sym->attr.flavor == FL_UNKNOWN &&
        zor_add_flavor(&sym->attr, FL_VARIABLE, sym->name, &where) == FAILURE)
      return MATCH_ERROR;
    new_st.type = EXEC_GOTO;
    new_st.expr = zor_get_variable_expr(sym, &where);
    return MATCH_YES;
  }

  // The computed GO TO: a select on the index whose cases jump.
  if (zor_match_char('(') != MATCH_YES) goto syntax;
  if (zor_match_char(')') == MATCH_YES) {
    zor_error("Statement label list in GOTO at %C cannot be empty");
    return MATCH_ERROR;
  }
  {
    // For "go to (10, 20, 10), k" three cases are built: 1 jumps to 10, 2 to 20 and 3 to 10 again,
    // so a repeated label is no problem. The cases are chained through `block`, and the jump of
    // each hangs on its `next`. No default is added, so an index of 0 or 4 selects no case.
    zor_code *head = nullptr, *tail = nullptr;
    zor_expr *index = nullptr;
    int i = 0;
    do {
      m = zor_match_st_label(&label, 0);
      if (m == MATCH_NO) {
        zor_syntax_error(ST_GOTO);
        m = MATCH_ERROR;
      }
      if (m == MATCH_YES &&
          zor_reference_st_label(label, ST_LABEL_TARGET) == FAILURE)
        m = MATCH_ERROR;
      if (m == MATCH_ERROR) {
        zor_free_statements(head);
        return MATCH_ERROR;
      }
      // The position is copied inside the loop because each label read replaces zor_label_locus.
      // The case and its jump both use it.
      zor_locus where = zor_label_locus;
      zor_code *c = zor_get_code(EXEC_SELECT, &where);
      auto *cp = static_cast<zor_case *>(zor_getmem(sizeof(zor_case)));
      // `low` and `high` are equal, which makes each case a single value. `i` is raised in the
      // first line only, so both calls see the same number, starting at 1.
      cp->low = zor_int_expr(++i);
      cp->high = zor_int_expr(i);
      cp->where = where;
      c->ext.case_list = cp;
      c->next = zor_get_code(EXEC_GOTO, &where);
      c->next->label = label;
      if (tail != nullptr)
        tail->block = c;
      else
        head = c;
      tail = c;
    } while (zor_match_char(',') == MATCH_YES);

    if (zor_match_char(')') != MATCH_YES) {
      zor_free_statements(head);
      goto syntax;
    }
    (void)zor_match_char(',');
    m = zor_match(" %e%t", &index);
    if (m != MATCH_YES) {
      zor_free_statements(head);
      if (m == MATCH_ERROR) return m;
      goto syntax;
    }
    // The index goes into `expr2` and `expr` stays null, so code that handles this select has to
    // take the index from there.
    new_st.type = EXEC_SELECT;
    new_st.expr = nullptr;
    new_st.expr2 = index;
    new_st.block = head;
    return MATCH_YES;
  }

syntax:
  zor_syntax_error(ST_GOTO);
  return MATCH_ERROR;
}

// ASSIGN label TO variable
match zor_match_assign() {
  zor_st_label *label;
  zor_symbol *sym;
  match m = zor_match(" %l to %s%t", &label, &sym);
  if (m == MATCH_NO) return zor_syntax_error_match(ST_ASSIGN);
  if (m == MATCH_ERROR) return m;
  zor_locus where = zor_def_locus;
  // The variable is changed by the statement, so a dummy argument with INTENT(IN) is refused
  // before the label is referenced.
  if (sym->attr.dummy && intent_in(sym)) {
    zor_error("Cannot ASSIGN to INTENT(IN) parameter '%s' at %L", sym->name,
              &where);
    return MATCH_ERROR;
  }
  // The label is noted as referenced and not as a branch target, because in Fortran 77 ASSIGN may
  // also name a FORMAT statement.
  if (zor_reference_st_label(label, ST_LABEL_REFFED) == FAILURE)
    return MATCH_ERROR;
  new_st.type = EXEC_LABEL_ASSIGN;
  new_st.sym = sym;
  new_st.expr = zor_get_variable_expr(sym, &where);
  new_st.label = label;
  new_st.where = where;
  return MATCH_YES;
}

// ---------------------------------------------------------------------------
// STOP, PAUSE, ALL STOP, CONTINUE, RETURN
// ---------------------------------------------------------------------------

// [digits | character-constant], after STOP, PAUSE or ALL STOP.
static match match_stop_code(zor_statement st, zor_exec_op op,
                             const char *pure_message) {
  // A code of -1 means that no number was given. At most one of `stop_code` and `e` carries a
  // value: "stop 5" gives 5 and a null expression, "stop 'bad'" gives -1 and the constant, and a
  // plain "stop" gives -1 and null.
  int stop_code = -1;
  zor_expr *e = nullptr;

  if (zor_match_eos() != MATCH_YES) {
    match m = zor_match_small_literal_int(&stop_code, 1);
    if (m == MATCH_ERROR) return m;
    if (m == MATCH_YES) {
      if (zor_match_eos() != MATCH_YES) goto syntax;
    } else {
      // The failed attempt to read digits may have changed the variable, so the "no number" value
      // is set again.
      stop_code = -1;
      zor_gobble_whitespace();
      const zor_locus code_loc = zor_current_locus;
      m = zor_match_expr(&e);
      if (m == MATCH_ERROR) return m;
      if (m == MATCH_NO || zor_match_eos() != MATCH_YES) goto syntax;
      // A named character constant is replaced by a copy of its value, so the node holds a
      // constant in both cases. The symbol and the position are saved before the reference is
      // freed, the copy gets the position where the name was used, and the use of the name is
      // recorded.
      if (e->type == EXPR_VARIABLE && e->ref == nullptr &&
          e->symbol != nullptr && e->symbol->attr.flavor == FL_PARAMETER &&
          e->symbol->ts.type == BT_CHARACTER && e->symbol->value != nullptr &&
          e->symbol->value->type == EXPR_CONSTANT) {
        zor_symbol *sym = e->symbol;
        zor_locus where = e->where;
        zor_free_expr(e);
        e = zor_copy_expr(sym->value);
        e->where = where;
        zor_set_usage(sym, &where, 0, 1);
      }
      if (e->type != EXPR_CONSTANT || e->ts.type != BT_CHARACTER) {
        // The expression has been read to its end by now. Moving back makes the syntax error point
        // at the code itself.
        zor_current_locus = code_loc;
        goto syntax;
      }
    }
  }

  // The test comes after the whole statement has been read, so a malformed statement gets its
  // syntax error first. new_st has not been touched yet, which leaves `e` as the one thing to
  // free.
  if (zor_pure(nullptr)) {
    zor_error(pure_message);
    zor_free_expr(e);
    return MATCH_ERROR;
  }
  new_st.type = op;
  new_st.expr = e;
  new_st.ext.stop_code = stop_code;
  return MATCH_YES;

syntax:
  zor_syntax_error(st);
  zor_free_expr(e);
  return MATCH_ERROR;
}

match zor_match_stop() {
  return match_stop_code(ST_STOP, EXEC_STOP,
                         "STOP statement not allowed in PURE procedure at %C");
}

match zor_match_pause() {
  return match_stop_code(ST_PAUSE, EXEC_PAUSE,
                         "PAUSE statement not allowed in PURE procedure at %C");
}

match zor_match_all_stop() {
  return match_stop_code(
      ST_ALL_STOP, EXEC_ALL_STOP,
      "ALL STOP statement not allowed in PURE procedure at %C");
}

// CONTINUE
match zor_match_continue() {
  if (zor_match_eos() != MATCH_YES) return zor_syntax_error_match(ST_CONTINUE);
  new_st.type = EXEC_CONTINUE;
  return MATCH_YES;
}

// RETURN [expr]
match zor_match_return() {
  zor_expr *e = nullptr;
  if (zor_match_eos() != MATCH_YES) {
    // An expression after RETURN selects an alternate return, which only a subroutine has. The
    // test is made before the expression is read, so the message does not depend on what follows.
    if (zor_find_state(COMP_SUBROUTINE) == FAILURE) {
      zor_error("Alternate RETURN statement at %C is only allowed within a "
                "SUBROUTINE");
      return MATCH_ERROR;
    }
    match m = zor_require(zor_match(" %e%t", &e), ST_RETURN);
    if (m != MATCH_YES) return m;
  }
  new_st.type = EXEC_RETURN;
  new_st.expr = e;
  return MATCH_YES;
}

// ---------------------------------------------------------------------------
// CALL
// ---------------------------------------------------------------------------

// CALL name [( [actual-arg-list] )]
match zor_match_call() {
  // A call goes either to a named subroutine or through a procedure pointer. The first leaves
  // `pointer` null and marks the symbol as a subroutine; the second reads a designator that may
  // include components and the argument list. Both meet at `done`.
  char name[ZOR_MAX_SYMBOL_LEN + 1];
  zor_actual_arglist *arglist = nullptr;
  zor_expr *pointer = nullptr;

  match m = zor_match_name(name);
  if (m == MATCH_NO) goto syntax;
  if (m != MATCH_YES) return m;
  {
    zor_locus where = zor_def_locus;
    zor_symbol *sym;
    if (zor_get_ha_symbol(name, &sym) != 0) return MATCH_ERROR;

    // The flavor is copied because zor_add_subroutine may change the symbol further down. A
    // variable that is not a pointer goes to the second branch together with unknown names and
    // procedures.
    const sym_flavor fl = sym->attr.flavor;
    if ((fl == FL_VARIABLE && sym->attr.pointer) ||
        (fl != FL_UNKNOWN && fl != FL_PROCEDURE && fl != FL_VARIABLE)) {
      // CALL of a procedure pointer without an argument list.
      if (fl == FL_VARIABLE && sym->ts.type == BT_PROCEDURE) {
        const zor_locus here = zor_current_locus;
        if (zor_match_eos() == MATCH_YES) {
          pointer = zor_get_variable_expr(sym, &where);
          goto done;
        }
        zor_current_locus = here;
      }
      m = zor_match_call_expr(sym, &pointer);
      if (m == MATCH_NO) goto syntax;
      if (m != MATCH_YES) return m;
      // The designator read its argument list as a reference through the
      // pointer: the call keeps the pointer and the arguments apart.
      if (pointer->type == EXPR_FUNCTION && pointer->value.function.pointer != nullptr) {
        // Both parts are cleared in the call expression before it is freed. Otherwise the pointer
        // and the arguments, which now belong to this function, would be freed with it.
        zor_expr *call = pointer;
        pointer = call->value.function.pointer;
        arglist = call->value.function.actual;
        call->value.function.pointer = nullptr;
        call->value.function.actual = nullptr;
        zor_free_expr(call);
        if (zor_match_eos() != MATCH_YES) goto syntax;
        goto done;
      }
    } else {
      if (zor_add_subroutine(&sym->attr, sym->name, &where) == FAILURE)
        return MATCH_ERROR;
      // A symbol without a type is marked as a procedure; one that already has a type keeps it.
      if (sym->ts.type == BT_UNKNOWN) sym->ts.type = BT_PROCEDURE;
    }

    // The parentheses are optional, so "call s" ends here with a null argument list.
    if (zor_match_eos() != MATCH_YES) {
      m = zor_match_actual_arglist(1, 0, &arglist);
      if (m == MATCH_NO) goto syntax;
      if (m == MATCH_ERROR) goto cleanup;
      if (zor_match_eos() != MATCH_YES) goto syntax;
    }
    // An alternate return such as "*10" in the argument list is a jump target, so each of these
    // labels is referenced like the label of a GO TO.
    for (zor_actual_arglist *a = arglist; a != nullptr; a = a->next)
      if (a->type == ARG_ALT_RETURN &&
          zor_reference_st_label(a->u.label, ST_LABEL_TARGET) == FAILURE)
        goto cleanup;

  done:
    new_st.type = EXEC_CALL;
    new_st.sym = sym;
    new_st.where = where;
    // The name is stored for calls by name only, which lets later code tell them from calls
    // through a pointer. It has to go through zor_get_string because `name` is a buffer on this
    // function's stack.
    if (pointer == nullptr) new_st.ext.sub.name = zor_get_string(name);
    new_st.ext.sub.pointer = pointer;
    new_st.ext.sub.actual = arglist;
    new_st.ext.sub.assignment = 0;
    return MATCH_YES;
  }

syntax:
  zor_syntax_error(ST_CALL);
cleanup:
  zor_free_actual_arglist(arglist);
  zor_free_expr(pointer);
  return MATCH_ERROR;
}

// ---------------------------------------------------------------------------
// ALLOCATE, DEALLOCATE, NULLIFY
// ---------------------------------------------------------------------------

// ( object [, object ...] [, STAT = variable] )
static match match_alloc(bool dealloc) {
  // Shared by both statements; `dealloc` selects the messages, the node type and one rule for
  // INTENT(IN) arguments. Each object is linked into the list before it is checked, so the cleanup
  // frees a rejected object with the others.
  const zor_statement st = dealloc ? ST_DEALLOCATE : ST_ALLOCATE;
  zor_alloc *head = nullptr, *tail = nullptr;
  zor_expr *stat = nullptr;
  match m;

  if (zor_match_char('(') != MATCH_YES) goto syntax;
  for (;;) {
    zor_expr *e = nullptr;
    m = zor_match_variable(&e, 0, 0, 0);
    if (m == MATCH_NO) goto syntax;
    if (m == MATCH_ERROR) goto cleanup;
    zor_alloc *a = zor_get_alloc();
    a->expr = e;
    if (tail != nullptr)
      tail->next = a;
    else
      head = a;
    tail = a;

    zor_symbol *sym = e->symbol;
    if (sym != nullptr && zor_check_do_variable(sym, &e->where)) goto cleanup;
    if (sym != nullptr && zor_pure(nullptr) && zor_impure_variable(sym)) {
      zor_error(dealloc ? "Illegal deallocate-expression in DEALLOCATE at %C "
                          "for a PURE procedure"
                        : "Bad allocate-object in ALLOCATE statement at %C "
                          "for a PURE procedure");
      goto cleanup;
    }
    // DEALLOCATE refuses such an argument in any form. ALLOCATE refuses it only when the reference
    // has no component: "allocate (d(5))" is an error and "allocate (d%p(5))" is accepted.
    if (sym != nullptr && sym->attr.dummy && intent_in(sym) &&
        (sym->attr.pointer || sym->attr.allocatable)) {
      bool component = false;
      for (zor_ref *r = e->ref; r != nullptr; r = r->next)
        if (r->type == REF_COMPONENT) component = true;
      if (dealloc) {
        zor_error("Cannot DEALLOCATE INTENT(IN) dummy variable '%s' at %L",
                  sym->name, &e->where);
        goto cleanup;
      }
      if (!component) {
        zor_error("Cannot ALLOCATE INTENT(IN) dummy variable '%s' at %L",
                  sym->name, &e->where);
        goto cleanup;
      }
    }

    if (zor_match_char(',') != MATCH_YES) break;
    // After a comma the STAT item is tried before another object. A match ends the list, so STAT
    // has to come last. If no "=" follows the word, as in "stat(5)", the loop reads it as an
    // ordinary object.
    m = zor_match(" stat = %v", &stat);
    if (m == MATCH_ERROR) goto cleanup;
    if (m == MATCH_YES) break;
  }

  if (stat != nullptr) {
    zor_symbol *sym = stat->symbol;
    if (intent_in(sym)) {
      zor_error(dealloc ? "STAT variable '%s' of DEALLOCATE statement at %C "
                          "cannot be INTENT(IN)"
                        : "STAT variable '%s' of ALLOCATE statement at %C "
                          "cannot be INTENT(IN)",
                sym->name);
      goto cleanup;
    }
    if (sym != nullptr && zor_pure(nullptr) && zor_impure_variable(sym)) {
      zor_error(dealloc ? "Illegal STAT variable in DEALLOCATE statement at %C "
                          "for a PURE procedure"
                        : "Illegal STAT variable in ALLOCATE statement at %C "
                          "for a PURE procedure");
      goto cleanup;
    }
    bool is_variable = sym != nullptr && sym->attr.flavor == FL_VARIABLE;
    // Inside a function its own name is a variable when it serves as the result, which `result ==
    // sym` tests. That holds in the function's own namespace and in one directly contained in it,
    // hence the look at the parent.
    if (!is_variable && sym != nullptr && sym->attr.function &&
        sym->result == sym) {
      zor_namespace *ns = zor_current_ns;
      is_variable = ns->proc_name == sym ||
                    (ns->parent != nullptr && ns->parent->proc_name == sym);
    }
    if (!is_variable) {
      zor_error("STAT expression at %C must be a variable");
      goto cleanup;
    }
    if (zor_check_do_variable(sym, &stat->where)) goto cleanup;
  }

  if (zor_match(" )%t") != MATCH_YES) goto syntax;
  new_st.type = dealloc ? EXEC_DEALLOCATE : EXEC_ALLOCATE;
  new_st.expr = stat;
  new_st.ext.alloc_list = head;
  return MATCH_YES;

syntax:
  zor_syntax_error(st);
cleanup:
  zor_free_expr(stat);
  zor_free_alloc_list(head);
  return MATCH_ERROR;
}

match zor_match_allocate() { return match_alloc(false); }
match zor_match_deallocate() { return match_alloc(true); }

// NULLIFY ( pointer-object [, pointer-object ...] )
match zor_match_nullify() {
  // Each object becomes a pointer assignment from NULL. The first is built in new_st itself and
  // the others are chained through `next`: "nullify (a, b)" gives "a => null()" followed by "b =>
  // null()".
  zor_code *tail = nullptr;
  if (zor_match_char('(') != MATCH_YES) goto syntax;
  for (;;) {
    zor_expr *p = nullptr;
    match m = zor_match_variable(&p, 0, 0, 0);
    if (m == MATCH_ERROR) goto cleanup;
    if (m == MATCH_NO) goto syntax;
    zor_symbol *sym = p->symbol;
    if (sym != nullptr && zor_check_do_variable(sym, &p->where)) {
      // `p` is not part of the statement yet, so each rejection in this loop has to free it by
      // hand. Once it is in `expr`, zor_undo_statement takes care of it.
      zor_free_expr(p);
      goto cleanup;
    }
    if (sym != nullptr && zor_pure(nullptr) &&
        (zor_impure_variable(sym) || zor_host_variable(sym))) {
      zor_error("Illegal variable in NULLIFY at %C for a PURE procedure");
      zor_free_expr(p);
      goto cleanup;
    }
    if (intent_in(sym)) {
      zor_error("Cannot NULLIFY the INTENT(IN) pointer '%s' at %L", sym->name,
                &p->where);
      zor_free_expr(p);
      goto cleanup;
    }
    zor_expr *e = zor_null_expr(&p->where);
    if (tail == nullptr) {
      tail = &new_st;
    } else {
      tail->next = zor_get_code(EXEC_POINTER_ASSIGN, &p->where);
      tail = tail->next;
    }
    tail->type = EXEC_POINTER_ASSIGN;
    tail->expr = p;
    tail->expr2 = e;

    if (zor_match(" )%t") == MATCH_YES) break;
    if (zor_match_char(',') != MATCH_YES) goto syntax;
  }
  return MATCH_YES;

syntax:
  zor_syntax_error(ST_NULLIFY);
cleanup:
  // The chain starts in new_st, so undoing the statement also releases the assignments already
  // built.
  zor_undo_statement();
  return MATCH_ERROR;
}

// ---------------------------------------------------------------------------
// Image control
// ---------------------------------------------------------------------------

// stat-item [, stat-item ...] ) -- or just ")" when `allow_empty` -- then the
// end of the statement; a stat-item is STAT = variable or ERRMSG = variable.
static match match_sync_stat_list(zor_sync_stat *sync, bool allow_empty) {
  // The caller has read the "(" or the comma before the list. Each item may appear once, and a
  // variable that is already set shows a repeat. Items may come in either order. On error the
  // variables read so far stay in `sync`, and finish_sync frees them.
  if (allow_empty && zor_match(" )%t") == MATCH_YES) return MATCH_YES;
  for (;;) {
    if (zor_match(" stat =") == MATCH_YES) {
      if (sync->stat != nullptr) {
        zor_error("Duplicate stat variable at %C");
        return MATCH_ERROR;
      }
      match m = zor_match_variable(&sync->stat, 0, 0, 0);
      if (m == MATCH_ERROR) return m;
      if (m == MATCH_NO) {
        zor_error("Missing stat variable at %C");
        return MATCH_ERROR;
      }
    } else if (zor_match(" errmsg =") == MATCH_YES) {
      if (sync->errmsg != nullptr) {
        zor_error("Duplicate errmsg variable at %C");
        return MATCH_ERROR;
      }
      match m = zor_match_variable(&sync->errmsg, 0, 0, 0);
      if (m == MATCH_ERROR) return m;
      if (m == MATCH_NO) {
        zor_error("Missing errmsg variable at %C");
        return MATCH_ERROR;
      }
    } else {
      break;
    }
    // After a comma another item must follow, so "stat = i, )" leaves the loop and is reported as
    // a syntax error.
    if (zor_match_char(',') == MATCH_YES) continue;
    if (zor_match(" )%t") == MATCH_YES) return MATCH_YES;
    break;
  }
  zor_error("Syntax error in sync stat list at %C");
  return MATCH_ERROR;
}

static match finish_sync(match m, zor_exec_op op, zor_sync_stat *sync,
                         zor_expr *image) {
  // The one place that settles ownership for the SYNC matchers: on failure the variables and the
  // image set are freed, on success they move into new_st. The struct copy is what lets the
  // callers keep `sync` on the stack.
  if (m != MATCH_YES) {
    zor_free_expr(sync->stat);
    zor_free_expr(sync->errmsg);
    zor_free_expr(image);
    return m;
  }
  new_st.type = op;
  new_st.expr = image;
  new_st.ext.sync = *sync;
  return MATCH_YES;
}

// SYNC ALL [( [sync-stat-list] )], SYNC MEMORY likewise
static match match_sync_all_memory(zor_statement st, zor_exec_op op) {
  // `sync` is zeroed because null members mean "not given", both for the repeat test and for the
  // cleanup. The parentheses may be left out, and "sync all ()" is accepted as well.
  zor_sync_stat sync{};
  match m = MATCH_YES;
  if (zor_match_eos() != MATCH_YES) {
    if (zor_match_char('(') != MATCH_YES) return zor_syntax_error_match(st);
    m = match_sync_stat_list(&sync, true);
  }
  return finish_sync(m, op, &sync, nullptr);
}

match zor_match_sync_all() {
  return match_sync_all_memory(ST_SYNC_ALL, EXEC_SYNC_ALL);
}

match zor_match_sync_memory() {
  return match_sync_all_memory(ST_SYNC_MEMORY, EXEC_SYNC_MEMORY);
}

// SYNC IMAGES ( * | image-set [, sync-stat-list] )
match zor_match_sync_images() {
  zor_sync_stat sync{};
  zor_expr *image = nullptr;
  match m;
  if (zor_match_char('(') != MATCH_YES) return zor_syntax_error_match(ST_SYNC_IMAGES);
  // A "*" leaves `image` null, which is how the node says "all images".
  if (zor_match_char('*') != MATCH_YES) {
    m = zor_match_expr(&image);
    if (m == MATCH_ERROR) return m;
    if (m == MATCH_NO) {
      zor_error("Missing image number at %C");
      return MATCH_ERROR;
    }
  }
  // The list is optional. If a comma introduces it, it may not be empty, so the list matcher is
  // called without permission for a bare ")".
  if (zor_match(" )%t") == MATCH_YES)
    m = MATCH_YES;
  else if (zor_match_char(',') == MATCH_YES)
    m = match_sync_stat_list(&sync, false);
  else {
    zor_syntax_error(ST_SYNC_IMAGES);
    m = MATCH_ERROR;
  }
  return finish_sync(m, EXEC_SYNC_IMAGES, &sync, image);
}

// SYNC TEAM ( variable )  -- only as the action of a logical IF.
static match match_sync_team() {
  zor_expr *team = nullptr;
  match m = zor_require(zor_match(" ( %v )%t", &team), ST_SYNC_TEAM);
  if (m != MATCH_YES) return m;
  new_st.type = EXEC_SYNC_TEAM;
  new_st.expr = team;
  return MATCH_YES;
}

// [name :] CRITICAL
match zor_match_critical() {
  // The keyword must be followed by the end of the statement. A mismatch on the keyword goes back
  // to the start, but text after the keyword is an error.
  const zor_locus old_loc = zor_current_locus;
  match m = zor_match_label();
  if (m == MATCH_ERROR) return m;
  if (zor_match(" critical") != MATCH_YES) {
    zor_current_locus = old_loc;
    return MATCH_NO;
  }
  if (zor_match_eos() != MATCH_YES) return zor_syntax_error_match(ST_CRITICAL);
  new_st.type = EXEC_CRITICAL;
  return MATCH_YES;
}

// ---------------------------------------------------------------------------
// DATA
// ---------------------------------------------------------------------------

// Implied DOs in a DATA object list nest no deeper than this.
constexpr int MAX_DATA_NESTING = 256;

static match data_var_element(zor_data_variable *v, int depth);

// object [, object ...] , iterator )  -- the rest of an implied DO after
// its "(".  Every object is linked into `parent` before it is read, so that
// freeing the parent frees whatever a failed object left behind.
static match data_var_list(zor_data_variable *parent, int depth) {
  // After each comma the iterator is tried first and another object second. In "(a(i), b(i), i =
  // 1, 3)" the text after the first comma is no iterator, so the loop reads b(i); after the second
  // comma "i = 1, 3" matches and ends the list.
  zor_data_variable *tail = nullptr;
  for (;;) {
    auto *v =
        static_cast<zor_data_variable *>(zor_getmem(sizeof(zor_data_variable)));
    if (tail != nullptr)
      tail->next = v;
    else
      parent->list = v;
    tail = v;
    match m = data_var_element(v, depth);
    if (m == MATCH_ERROR) return m;
    if (m == MATCH_NO) goto syntax;
    if (zor_match_char(',') != MATCH_YES) goto syntax;
    m = zor_match_iterator(&parent->iter);
    if (m == MATCH_YES) break;
    if (m == MATCH_ERROR) return m;
  }
  {
    // A variable without a type gets its implicit type before the test, so with default rules "i"
    // passes and "x" is rejected as real. The result of the typing call can be ignored, since the
    // type test that follows catches a failure.
    zor_expr *var = parent->iter.var;
    zor_symbol *sym = var->symbol;
    if (sym != nullptr && sym->ts.type == BT_UNKNOWN)
      (void)zor_set_default_type(sym, 0, nullptr);
    if (sym == nullptr || sym->ts.type != BT_INTEGER) {
      zor_error("Iterator variable '%s' at %L must be of type INTEGER",
                sym != nullptr ? sym->name : "", &var->where);
      return MATCH_ERROR;
    }
  }
  if (zor_match_char(')') != MATCH_YES) goto syntax;
  return MATCH_YES;

syntax:
  zor_syntax_error(ST_DATA);
  return MATCH_ERROR;
}

// variable | ( implied-DO )
static match data_var_element(zor_data_variable *v, int depth) {
  if (zor_match_char('(') == MATCH_YES) {
    // Objects at the top level are read at depth 0 and each "(" adds one, so 256 nested lists are
    // accepted and the next is refused. The limit bounds the recursion between this function and
    // data_var_list.
    if (depth >= MAX_DATA_NESTING) {
      zor_error("Implied DO in DATA statement at %C is nested too deeply");
      return MATCH_ERROR;
    }
    return data_var_list(v, depth + 1);
  }
  match m = zor_match_variable(&v->expr, 1, 1, 0);
  if (m != MATCH_YES) return m;
  zor_symbol *sym = v->expr->symbol;
  if (sym == nullptr) return MATCH_YES;
  // A variable that already has a value from its declaration may not be initialized again by DATA.
  if (sym->value != nullptr) {
    zor_error("Variable '%s' at %L already has an initialization", sym->name,
              &v->expr->where);
    return MATCH_ERROR;
  }
  if (zor_add_data(&sym->attr, sym->name, &v->expr->where) == FAILURE)
    return MATCH_ERROR;
  // The type is settled while the statement is read, but a failure is not treated as an error
  // here.
  if (sym->ts.type == BT_UNKNOWN) (void)zor_set_default_type(sym, 0, nullptr);
  return MATCH_YES;
}

// object [, object ...]  up to the "/" of the values.
static match data_var_top(zor_data *d) {
  zor_data_variable *tail = nullptr;
  for (;;) {
    // As in data_var_list, the record is linked before it is read, so zor_free_data releases it
    // after an error. The "/" is only peeked at, because data_val_top expects to read it.
    auto *v =
        static_cast<zor_data_variable *>(zor_getmem(sizeof(zor_data_variable)));
    if (tail != nullptr)
      tail->next = v;
    else
      d->var = v;
    tail = v;
    match m = data_var_element(v, 0);
    if (m == MATCH_NO) goto syntax;
    if (m == MATCH_ERROR) return m;
    zor_fixup_data(v);
    if (zor_peek_char() == '/') break;
    zor_gobble_whitespace();
    if (zor_peek_char() == '/') break;
    if (zor_match_char(',') != MATCH_YES) goto syntax;
  }
  return MATCH_YES;

syntax:
  zor_syntax_error(ST_DATA);
  return MATCH_ERROR;
}

// One value: a literal with optional sign, NULL(), a structure constructor
// or a named constant.
static match match_data_constant(zor_expr **result) {
  zor_expr *expr = nullptr;
  // The order matters: literals and NULL() are tried before names. Returns a new expression that
  // the caller owns.
  match m = zor_match_literal_constant(&expr, 1);
  if (m == MATCH_YES) {
    *result = expr;
    return MATCH_YES;
  }
  if (m == MATCH_ERROR) return m;
  m = zor_match_null(result);
  if (m != MATCH_NO) return m;

  const zor_locus old_loc = zor_current_locus;
  char name[ZOR_MAX_SYMBOL_LEN + 1];
  m = zor_match_name(name);
  if (m != MATCH_YES) return m;
  zor_locus name_loc = zor_def_locus;
  zor_symbol *sym;
  if (zor_find_symbol(name, nullptr, 1, &sym)) return MATCH_ERROR;
  // A derived type is allowed besides named constants because its name begins a structure
  // constructor.
  if (sym == nullptr ||
      (sym->attr.flavor != FL_PARAMETER && sym->attr.flavor != FL_DERIVED)) {
    zor_error("Symbol '%s' must be a PARAMETER in DATA statement at %L", name,
              &name_loc);
    return MATCH_ERROR;
  }
  if (sym->attr.flavor == FL_DERIVED)
    return zor_match_structure_constructor(sym, result);
  if (sym->value == nullptr) {
    zor_error("Symbol '%s' must be a PARAMETER in DATA statement at %L", name,
              &name_loc);
    return MATCH_ERROR;
  }

  if (sym->value->type == EXPR_ARRAY || sym->ts.type == BT_DERIVED) {
    // A designator into a named constant: its element or component.
    zor_current_locus = old_loc;
    // The position is back at the name, so the whole reference is read this time. For "tbl(2)" it
    // is simplified to the value of that element. A result that is still an array or not constant
    // is refused below.
    m = sym->ts.type == BT_DERIVED && sym->value->type != EXPR_ARRAY
            ? zor_match_variable(&expr, 0, 0, 1)
            : zor_match_init_expr(&expr);
    if (m != MATCH_YES) return m;
    if (zor_simplify_expr(expr) == FAILURE) {
      zor_free_expr(expr);
      return MATCH_ERROR;
    }
    if (expr->rank != 0 ||
        (expr->type != EXPR_CONSTANT && expr->type != EXPR_STRUCTURE)) {
      zor_error("repeat-count at %C must be scalar");
      zor_free_expr(expr);
      return MATCH_ERROR;
    }
    *result = expr;
    return MATCH_YES;
  }

  zor_set_usage(sym, &name_loc, 0, 1);
  // The value is copied so that the DATA list owns its own expression, which also carries the
  // position of this use and not that of the declaration.
  expr = zor_copy_expr(sym->value);
  expr->where = name_loc;
  *result = expr;
  return MATCH_YES;
}

// / value [, value ...] /  where a value is [repeat *] constant.
static match data_val_top(zor_data *d) {
  // In "3*0.5" the first constant is 3; the "*" after it turns it into a repeat count, and the
  // constant proper is read next. Only an integer can be a count, so after other types the "*" is
  // not looked for and ends in a syntax error.
  zor_data_value *tail = nullptr;
  if (zor_match_char('/') != MATCH_YES) goto syntax;
  for (;;) {
    zor_expr *expr = nullptr;
    match m = match_data_constant(&expr);
    if (m == MATCH_NO) goto syntax;
    if (m == MATCH_ERROR) return m;

    int repeat = 1;
    zor_locus star_loc = zor_current_locus;
    if (expr->ts.type == BT_INTEGER && zor_match_char('*') == MATCH_YES) {
      // The count is freed as soon as its number is known. A message comes back when the value
      // does not fit an int.
      const char *msg = zor_extract_int(expr, &repeat);
      zor_free_expr(expr);
      expr = nullptr;
      if (msg != nullptr) {
        zor_error(msg);
        return MATCH_ERROR;
      }
      if (repeat < 0) {
        // Moving back to the position before the "*" makes the message point at the count.
        zor_current_locus = star_loc;
        zor_error("Negative repeat count at %C is illegal");
        return MATCH_ERROR;
      }
      m = match_data_constant(&expr);
      if (m == MATCH_NO) goto syntax;
      if (m == MATCH_ERROR) return m;
    }

    if (zor_option.verbose) {
      zor_status("DATA element:  %d * ", repeat);
      zor_show_expr(expr);
      zor_status("\n");
    }
    // "0*7" is valid but stands for no value, so the constant is read, checked and dropped, and no
    // record is added.
    if (repeat == 0) {
      zor_free_expr(expr);
    } else {
      auto *v =
          static_cast<zor_data_value *>(zor_getmem(sizeof(zor_data_value)));
      v->repeat = repeat;
      v->expr = expr;
      if (tail != nullptr)
        tail->next = v;
      else
        d->value = v;
      tail = v;
    }

    if (zor_match_char('/') == MATCH_YES) break;
    if (zor_match_char(',') != MATCH_YES) goto syntax;
  }
  return MATCH_YES;

syntax:
  zor_syntax_error(ST_DATA);
  return MATCH_ERROR;
}

// DATA object-list / value-list / [[,] object-list / value-list / ...]
match zor_match_data() {
  // The sets stay on this private list until the statement is accepted. Each one is linked before
  // it is filled, so zor_free_data on the list also releases a set that failed halfway.
  zor_data *sets = nullptr;  // this statement's sets, newest first
  for (;;) {
    auto *d = static_cast<zor_data *>(zor_getmem(sizeof(zor_data)));
    d->where = zor_current_locus;
    d->next = sets;
    sets = d;
    match m = data_var_top(d);
    if (m == MATCH_YES) m = data_val_top(d);
    if (m != MATCH_YES) {
      zor_free_data(sets);
      return MATCH_ERROR;
    }
    if (zor_match_eos() == MATCH_YES) break;
    (void)zor_match_char(',');
  }

  if (zor_pure(nullptr)) {
    zor_error("DATA statement at %C is not allowed in a PURE procedure");
    zor_free_data(sets);
    return MATCH_ERROR;
  }

  if (!statement_kept(false)) {
    // The statement is well formed but stands where the parser will not keep it. Success is
    // returned so that the parser reports the position and not a syntax error.
    zor_free_data(sets);
    return MATCH_YES;
  }

  // The sets go on the front of the namespace's list, the last one first.
  zor_data *last = sets;
  while (last->next != nullptr) last = last->next;
  // For "data a/1/, b/2/" the namespace list becomes b, a, and then what was there before.
  last->next = zor_current_ns->data;
  zor_current_ns->data = sets;
  return MATCH_YES;
}

// ---------------------------------------------------------------------------
// COMMON
// ---------------------------------------------------------------------------

// [ / [name] / ]  -- the blank common when no name is given.
static match match_common_name(char *name) {
  // Sets an empty name for the blank common, both when no "/" follows and for "//". Once a "/" has
  // been read, anything but a name and a closing "/" is an error.
  if (zor_match_char('/') == MATCH_NO) {
    name[0] = '\0';
    return MATCH_YES;
  }
  if (zor_match_char('/') == MATCH_YES) {
    name[0] = '\0';
    return MATCH_YES;
  }
  match m = zor_match_name(name);
  if (m == MATCH_ERROR) return m;
  if (m == MATCH_YES && zor_match_char('/') == MATCH_YES) return MATCH_YES;
  zor_error("Syntax error in common block name at %C");
  return MATCH_ERROR;
}

// What one COMMON statement changed, so that an error takes it all back.
struct common_change {
  common_head *block;     // a block whose member chain grew
  zor_symbol *old_tail;   // its last member before; none: it was empty
};

// Restores the block records only: member chains, new blocks and replaced blocks. The attributes
// set on the symbols are not touched here. Nothing has to be undone on success, so the object is
// simply dropped then.
struct common_undo {
  std::vector<common_change> grown;
  std::vector<const char *> created;           // named blocks made here
  // The tree entry together with the USE-associated block it held before.
  std::vector<std::pair<zor_symtree *, common_head *>> replaced;
  common_head *old_blank = nullptr;            // blank_common before

  // The record of `c`'s chain to restore on error, added once per block.
  void grow(common_head *c) {
    // Must be called before the statement adds a member to the block. The test for an existing
    // record matters when a block is named twice: for "common /a/ x /a/ y" the tail from before x
    // is kept, so a rollback removes both.
    for (const common_change &g : grown)
      if (g.block == c) return;
    zor_symbol *tail = c->head;
    while (tail != nullptr && tail->common_next != nullptr)
      tail = tail->common_next;
    grown.push_back({c, tail});
  }

  void rollback() {
    // The chains are cut first, while all blocks still exist. Some of the recorded blocks are
    // freed by the loops below.
    for (const common_change &g : grown) {
      if (g.old_tail != nullptr)
        g.old_tail->common_next = nullptr;
      else
        g.block->head = nullptr;
    }
    for (auto &r : replaced) {
      common_head *fresh = r.first->n.common;
      r.first->n.common = r.second;
      fresh->next = nullptr;
      zor_free(fresh);
    }
    for (const char *name : created) {
      zor_symtree *st = zor_find_symtree(zor_current_ns->common_root, name);
      // The block is taken from the entry before the entry is deleted, since the block is
      // reachable only through it.
      if (st == nullptr) continue;
      common_head *c = st->n.common;
      zor_delete_symtree(&zor_current_ns->common_root, name);
      zor_free(c);
    }
    // New blank commons are put in front of the old one, so taking records off the front until the
    // old one appears removes just those made here.
    while (zor_current_ns->blank_common != old_blank) {
      common_head *c = zor_current_ns->blank_common;
      zor_current_ns->blank_common = c->next;
      zor_free(c);
    }
  }
};

// COMMON [/ [name] /] member [, member ...] [[,] / [name] / member ...]
match zor_match_common() {
  if (zor_match_eos() == MATCH_YES) return MATCH_YES;

  common_undo undo;
  undo.old_blank = zor_current_ns->blank_common;
  char name[ZOR_MAX_SYMBOL_LEN + 1];

  for (;;) {
    zor_gobble_whitespace();
    zor_locus block_loc = zor_current_locus;
    match m = match_common_name(name);
    if (m == MATCH_ERROR) goto cleanup;

    common_head *t;
    if (name[0] == '\0') {
      t = zor_current_ns->blank_common;
      // A blank common that came through USE must not gain members, so a new one is placed in
      // front of it and linked to it by `next`.
      if (t == nullptr || t->use_assoc) {
        auto *c = static_cast<common_head *>(zor_getmem(sizeof(common_head)));
        c->where = block_loc;
        c->next = t;
        zor_current_ns->blank_common = c;
        t = c;
      }
    } else {
      const char *iname = zor_get_string(name);
      // The test has to come before zor_get_common, which creates the block if it is missing and
      // would hide the difference.
      if (zor_find_common(iname, nullptr) == nullptr)
        undo.created.push_back(iname);
      t = zor_get_common(iname, &block_loc);
      if (t->use_assoc) {
        zor_symtree *st = zor_find_symtree(zor_current_ns->common_root, iname);
        auto *c = static_cast<common_head *>(zor_getmem(sizeof(common_head)));
        c->where = block_loc;
        c->next = t;
        // The name now leads to a local block, with the USE-associated one kept behind it in
        // `next`. The old pointer is recorded so that a rollback can put it back.
        st->n.common = c;
        undo.replaced.push_back({st, t});
        t = c;
      }
      if (zor_check_global(iname, GSYM_COMMON, &block_loc) == nullptr)
        goto cleanup;
    }
    undo.grow(t);

    // The block may already have members, from an earlier statement or from earlier in this one.
    // New members go to the end because their order fixes the storage layout of the block.
    zor_symbol *tail = t->head;
    while (tail != nullptr && tail->common_next != nullptr)
      tail = tail->common_next;

    for (;;) {
      zor_symbol *sym;
      m = zor_match_symbol(&sym, 0);
      if (m == MATCH_ERROR) goto cleanup;
      if (m == MATCH_NO) goto syntax;
      zor_locus where = zor_def_locus;
      if (sym->attr.in_common) {
        zor_error("Symbol '%s' at %L is already in a COMMON block", sym->name,
                  &where);
        goto cleanup;
      }
      if (sym->attr.use_assoc) {
        zor_error("Symbol '%s' at %L has already been USE-associated",
                  sym->name, &where);
        goto cleanup;
      }
      if (zor_add_in_common(&sym->attr, sym->name, &where) == FAILURE)
        goto cleanup;
      // The member's link is cleared before it is appended, so that the chain ends with it.
      sym->common_next = nullptr;
      if (tail != nullptr)
        tail->common_next = sym;
      else
        t->head = sym;
      tail = sym;

      zor_array_spec *as = nullptr;
      m = zor_match_array_spec(&as);
      if (m == MATCH_ERROR) goto cleanup;
      if (m == MATCH_YES) {
        // A member may get its bounds here, as in "common /b/ a(10)". The attribute call decides
        // whether that is allowed. The specification is stored only if the symbol has none, and is
        // freed otherwise.
        if (zor_add_dimension(&sym->attr, sym->name, &where) == FAILURE) {
          zor_free_array_spec(as);
          goto cleanup;
        }
        if (sym->as == nullptr)
          sym->as = as;
        else
          zor_free_array_spec(as);
      }

      zor_gobble_whitespace();
      if (zor_match_eos() == MATCH_YES) {
        // In a place where the statement is not kept, the records are taken back but the match
        // succeeds, so the parser can report the misplaced statement.
        if (!statement_kept(true)) undo.rollback();
        return MATCH_YES;
      }
      // A "/" starts the next block, with or without a comma before it. It is left unread because
      // match_common_name needs it.
      if (zor_peek_char() == '/') break;
      if (zor_match_char(',') != MATCH_YES) goto syntax;
      zor_gobble_whitespace();
      if (zor_peek_char() == '/') break;
    }
  }

syntax:
  zor_syntax_error(ST_COMMON);
cleanup:
  undo.rollback();
  return MATCH_ERROR;
}

// ---------------------------------------------------------------------------
// EQUIVALENCE
// ---------------------------------------------------------------------------

// A constant subscript or substring bound.
static match equiv_bound(zor_expr **result) {
  // On error the expression may already be in `*result`. The caller has to free it or own it
  // through a reference.
  match m = zor_match_expr(result);
  if (m != MATCH_YES) return m;
  if (zor_simplify_expr(*result) == FAILURE) return MATCH_ERROR;
  if ((*result)->type != EXPR_CONSTANT) {
    zor_error("Expression in EQUIVALENCE reference at %C must be constant");
    return MATCH_ERROR;
  }
  return MATCH_YES;
}

// ( [start] : [end] )  after the "(", as a substring reference of `e`.
static match equiv_substring(zor_expr *e, zor_expr *start) {
  // The reference is appended after any subscripts and takes ownership of `start`. It is linked
  // before the end bound is read, so freeing `e` releases it after an error. For "c(2:)" `end`
  // stays null and `length` still gives the declared length.
  zor_ref *ref = static_cast<zor_ref *>(zor_getmem(sizeof(zor_ref)));
  ref->type = REF_SUBSTRING;
  ref->where = zor_current_locus;
  ref->u.ss.start = start;
  ref->u.ss.length = e->symbol->ts.cl;
  zor_ref **last = &e->ref;
  while (*last != nullptr) last = &(*last)->next;
  *last = ref;
  if (zor_match_char(')') == MATCH_YES) return MATCH_YES;
  match m = equiv_bound(&ref->u.ss.end);
  if (m == MATCH_ERROR) return m;
  if (zor_match_char(')') != MATCH_YES) return zor_syntax_error_match(ST_EQUIVALENCE);
  return MATCH_YES;
}

// name [( subscripts )] [( substring )]
static match match_equiv_object(zor_expr **result) {
  // The expression is stored in `*result` before the parentheses are read. The caller therefore
  // owns it even when this function returns an error, and has to free it.
  zor_symbol *sym;
  match m = zor_match_symbol(&sym, 0);
  if (m != MATCH_YES) return m;
  zor_locus where = zor_def_locus;
  if (sym->attr.flavor != FL_VARIABLE && sym->attr.flavor != FL_UNKNOWN) {
    zor_error("Symbol '%s' at %L cannot appear in an EQUIVALENCE", sym->name,
              &where);
    return MATCH_ERROR;
  }
  if (zor_add_equivalence(&sym->attr, sym->name, &where) == FAILURE)
    return MATCH_ERROR;

  zor_expr *e = zor_get_expr();
  e->type = EXPR_VARIABLE;
  e->symbol = sym;
  // The type is copied as it is known at this point; a later change of the symbol's type is not
  // reflected in it.
  e->ts = sym->ts;
  e->where = where;
  *result = e;

  if (zor_match_char('(') != MATCH_YES) return MATCH_YES;

  // The first parenthesis: subscripts, or the substring of a scalar.
  zor_ref *ar = static_cast<zor_ref *>(zor_getmem(sizeof(zor_ref)));
  // The array reference is linked right away and filled step by step. It is a guess at first: for
  // a scalar the parentheses hold a substring, which only the ":" reveals.
  ar->type = REF_ARRAY;
  ar->where = zor_current_locus;
  ar->u.ar.type = AR_ELEMENT;
  e->ref = ar;
  for (;;) {
    zor_expr *sub = nullptr;
    if (zor_match_char(':') == MATCH_YES) {
      // With no subscript read yet and no array specification, ":" can only belong to a substring,
      // as in "c(:3)". The array reference is then discarded and replaced. For an array the same
      // text would be a section, which is refused.
      if (ar->u.ar.dimen == 0 && sym->as == nullptr) {
        zor_free(ar);
        e->ref = nullptr;
        return equiv_substring(e, nullptr);
      }
      zor_error("Array reference in EQUIVALENCE at %C cannot be an array "
                "section");
      return MATCH_ERROR;
    }
    m = equiv_bound(&sub);
    if (m == MATCH_NO) {
      zor_syntax_error(ST_EQUIVALENCE);
      m = MATCH_ERROR;
    }
    if (m == MATCH_ERROR) {
      zor_free_expr(sub);
      return m;
    }
    // Tested before the subscript is stored, because the arrays in the reference have just
    // ZOR_MAX_DIMENSIONS entries.
    if (ar->u.ar.dimen >= ZOR_MAX_DIMENSIONS) {
      zor_free_expr(sub);
      zor_error("Too many dimensions in array reference at %C");
      return MATCH_ERROR;
    }
    if (zor_match_char(':') == MATCH_YES) {
      // The same decision with a start bound: "c(2:4)" for a scalar passes 2 on as the start, and
      // equiv_substring takes ownership of it.
      if (ar->u.ar.dimen == 0 && sym->as == nullptr) {
        zor_free(ar);
        e->ref = nullptr;
        return equiv_substring(e, sub);
      }
      zor_free_expr(sub);
      zor_error("Array reference in EQUIVALENCE at %C cannot be an array "
                "section");
      return MATCH_ERROR;
    }
    // For "a(3,4)" the first round stores 3 at index 0 and the second stores 4 at index 1, leaving
    // `dimen` at 2. The position is read from `sub`, which now belongs to the reference.
    int i = ar->u.ar.dimen++;
    ar->u.ar.start[i] = sub;
    ar->u.ar.dimen_type[i] = DIMEN_ELEMENT;
    ar->u.ar.where[i] = sub->where;
    if (zor_match_char(',') == MATCH_YES) continue;
    if (zor_match_char(')') == MATCH_YES) break;
    zor_syntax_error(ST_EQUIVALENCE);
    return MATCH_ERROR;
  }

  // A substring may follow the subscripts.
  if (zor_match_char('(') != MATCH_YES) return MATCH_YES;
  // In "a(2)(1:3)" this reads the second pair of parentheses. The ":" is required here, since
  // another list of subscripts cannot follow the first.
  zor_expr *start = nullptr;
  if (zor_match_char(':') != MATCH_YES) {
    m = equiv_bound(&start);
    if (m == MATCH_NO) {
      zor_syntax_error(ST_EQUIVALENCE);
      m = MATCH_ERROR;
    }
    if (m != MATCH_YES || zor_match_char(':') != MATCH_YES) {
      if (m == MATCH_YES) zor_syntax_error(ST_EQUIVALENCE);
      zor_free_expr(start);
      return MATCH_ERROR;
    }
  }
  return equiv_substring(e, start);
}

// EQUIVALENCE ( object, object [, ...] ) [, ( ... ) ...]
match zor_match_equivalence() {
  // Sets go onto the namespace list as soon as they have one member. The old head marks how far
  // the cleanup has to go back, and it covers all sets of the statement, including finished ones.
  zor_equiv *const old_head = zor_current_ns->equiv;
  match result = MATCH_ERROR;
  for (;;) {
    if (zor_match_char('(') != MATCH_YES) goto syntax;
    zor_equiv *set = nullptr, *tail = nullptr;
    int count = 0;
    for (;;) {
      zor_expr *e = nullptr;
      match m = match_equiv_object(&e);
      if (m == MATCH_NO) goto syntax;
      // A member is made even when the object ended in an error, because its expression may exist
      // already and is freed along with the set. This is why the error test comes after the
      // linking. A mismatch leaves no expression, so it can jump out before.
      auto *member = static_cast<zor_equiv *>(zor_getmem(sizeof(zor_equiv)));
      member->expr = e;
      if (tail != nullptr) {
        tail->eq = member;
      } else {
        set = member;
        set->next = zor_current_ns->equiv;
        zor_current_ns->equiv = set;
      }
      tail = member;
      if (m == MATCH_ERROR) goto cleanup;
      count++;
      if (zor_match_char(')') == MATCH_YES) break;
      if (zor_match_char(',') != MATCH_YES) goto syntax;
    }
    if (count < 2) {
      zor_error("EQUIVALENCE list at %L requires at least two names",
                &zor_statement_locus);
      goto cleanup;
    }
    if (zor_match_eos() == MATCH_YES) {
      if (statement_kept(true)) return MATCH_YES;
      // A well-formed statement in a place where it is not kept goes through the cleanup with a
      // successful result.
      result = MATCH_YES;
      goto cleanup;
    }
    if (zor_match_char(',') != MATCH_YES) goto syntax;
  }

syntax:
  zor_syntax_error(ST_EQUIVALENCE);
cleanup:
  while (zor_current_ns->equiv != old_head) {
    zor_equiv *set = zor_current_ns->equiv;
    zor_current_ns->equiv = set->next;
    // zor_free_equiv follows `next`, so without this line it would also free the sets of earlier
    // statements.
    set->next = nullptr;
    zor_free_equiv(set);
  }
  return result;
}

// ---------------------------------------------------------------------------
// NAMELIST
// ---------------------------------------------------------------------------

// NAMELIST / group / member [, member ...] [[,] / group / member ...]
match zor_match_namelist() {
  zor_symbol *group;
  match m = zor_match(" / %s /", &group);
  if (m == MATCH_NO) goto syntax;
  if (m == MATCH_ERROR) return m;
  for (;;) {
    // Each round handles one group and leaves `group` set for the next. A group may be named again
    // later: it then has the right flavor already, and new members are appended to its list.
    if (group->attr.use_assoc) {
      zor_error("NAMELIST group '%s' at %C is already use-associated",
                group->name);
      return MATCH_ERROR;
    }
    if (group->ts.type != BT_UNKNOWN) {
      zor_error("Namelist group name '%s' at %C already has a basic type of %s",
                group->name, zor_typename(&group->ts));
      return MATCH_ERROR;
    }
    if (group->attr.flavor != FL_NAMELIST &&
        zor_add_flavor(&group->attr, FL_NAMELIST, group->name, nullptr) ==
            FAILURE)
      return MATCH_ERROR;

    for (;;) {
      zor_symbol *sym;
      m = zor_match_symbol(&sym, 1);
      if (m == MATCH_NO) goto syntax;
      if (m == MATCH_ERROR) return m;
      zor_locus where = zor_def_locus;
      // A variable may be in several groups, so the attribute is added only the first time.
      if (!sym->attr.in_namelist &&
          zor_add_in_namelist(&sym->attr, sym->name, &where, 0) == FAILURE)
        return MATCH_ERROR;
      auto *nl = static_cast<zor_namelist *>(zor_getmem(sizeof(zor_namelist)));
      nl->sym = sym;
      nl->name = sym->name;
      nl->where = where;
      // The tail pointer keeps the members in the order written without walking the list. The head
      // is set only for the first member.
      if (group->namelist_tail != nullptr)
        group->namelist_tail->next = nl;
      else
        group->namelist = nl;
      group->namelist_tail = nl;

      if (zor_match_eos() == MATCH_YES) return MATCH_YES;
      // The comma is optional before the "/" of a new group, as in "/a/ x, y /b/ z", but required
      // between members. Its result is therefore kept and judged only when no "/" follows.
      match comma = zor_match_char(',');
      if (zor_match_char('/') == MATCH_YES) {
        m = zor_match(" %s /", &group);
        if (m == MATCH_YES) break;
        if (m == MATCH_ERROR) return m;
        goto syntax;
      }
      if (comma != MATCH_YES) goto syntax;
    }
  }

syntax:
  zor_syntax_error(ST_NAMELIST);
  return MATCH_ERROR;
}

// ---------------------------------------------------------------------------
// ENUM, ENUMERATOR, IMPORT
// ---------------------------------------------------------------------------

static long long next_enumerator;  // the value of the next enumerator
static bool enum_bind_c;           // the current ENUM has BIND(C)

// These values outlive a statement and would carry over from one run of the parser to the next, so
// they have to be put back to their starting state.
void zor_exec_reset() {
  next_enumerator = 0;
  enum_bind_c = false;
}

// ENUM [, BIND(C)]
match zor_match_enum() {
  bool bind_c = zor_match(" , bind ( c )") == MATCH_YES;
  if (zor_match_eos() != MATCH_YES) return zor_syntax_error_match(ST_ENUM);
  // Numbering starts again at 0 for each ENUM. The state changes only after the statement has
  // matched to its end.
  next_enumerator = 0;
  enum_bind_c = bind_c;
  return MATCH_YES;
}

// ENUMERATOR [::] name [= expr] [, name [= expr] ...]
match zor_match_enumerator() {
  (void)enum_bind_c;
  (void)zor_match(" ::");
  // All enumerators have the default integer kind; values of other integer kinds are converted to
  // it below.
  zor_typespec ts{};
  ts.type = BT_INTEGER;
  ts.kind = zor_default_integer_kind(0);

  for (;;) {
    char name[ZOR_MAX_SYMBOL_LEN + 1];
    match m = zor_match_name(name);
    if (m == MATCH_ERROR) return m;
    if (m == MATCH_NO) {
      zor_error("Missing name in ENUMERATOR statement at %C");
      return MATCH_ERROR;
    }
    zor_locus where = zor_def_locus;
    zor_symbol *sym;
    if (zor_get_symbol(name, nullptr, &sym) != 0) return MATCH_ERROR;

    zor_expr *value = nullptr;
    // An explicit value also restarts the count after it: "a, b = 5, c" gives 0, 5 and 6.
    if (zor_match_char('=') == MATCH_YES) {
      zor_gobble_whitespace();
      zor_locus value_loc = zor_current_locus;
      m = zor_match_init_expr(&value);
      if (m == MATCH_ERROR) return m;
      if (m == MATCH_NO) {
        zor_error("Missing value in ENUMERATOR statement at %L", &value_loc);
        return MATCH_ERROR;
      }
      if (value->ts.type != BT_INTEGER) {
        zor_error("Enumerators must have integer values at %L", &value->where);
        zor_free_expr(value);
        return MATCH_ERROR;
      }
      if (value->ts.kind != ts.kind &&
          zor_convert_type(value, &ts, 1) == FAILURE) {
        zor_free_expr(value);
        return MATCH_ERROR;
      }
      int v;
      // The value must fit an int, since the counter continues from it.
      if (zor_extract_int(value, &v) != nullptr) {
        zor_error("Enumerator value out of range at %L", &value->where);
        zor_free_expr(value);
        return MATCH_ERROR;
      }
      // Adding in the wider type avoids an overflow for the largest int. With a 32-bit int, "a =
      // 2147483647" is accepted and sets the counter to 2147483648; only a following name without
      // a value runs into the range test.
      next_enumerator = static_cast<long long>(v) + 1;
    } else {
      if (next_enumerator > INT_MAX) {
        zor_error("Enumerator value out of range at %L", &where);
        return MATCH_ERROR;
      }
      value = zor_int_expr(static_cast<int>(next_enumerator));
      value->where = where;
      next_enumerator++;
    }

    if (zor_add_flavor(&sym->attr, FL_PARAMETER, sym->name, &where) ==
            FAILURE ||
        zor_add_type(sym, &ts, &where) == FAILURE) {
      zor_free_expr(value);
      return MATCH_ERROR;
    }
    // A value the symbol may already have is released first. The symbol owns `value` from here on,
    // so the error paths above have to free it.
    zor_free_expr(sym->value);
    sym->value = value;

    if (zor_match_eos() == MATCH_YES) return MATCH_YES;
    if (zor_match_char(',') != MATCH_YES) return zor_syntax_error_match(ST_ENUMERATOR);
  }
}

// IMPORT [[::] name [, name ...]]
match zor_match_import() {
  // IMPORT is valid only directly in a procedure declared in an interface block, so the two
  // innermost states are tested. Elsewhere the result is a mismatch without a message.
  zor_state_data *s = zor_state_stack;
  if ((s->state != COMP_SUBROUTINE && s->state != COMP_FUNCTION) ||
      s->previous == nullptr || s->previous->state != COMP_INTERFACE)
    return MATCH_NO;

  if (zor_match_eos() == MATCH_YES) {
    // Without a list no names are entered; the flag on the namespace stands for all of the host's
    // names.
    zor_current_ns->import = 1;
    return MATCH_YES;
  }
  (void)zor_match(" ::");
  for (;;) {
    char name[ZOR_MAX_SYMBOL_LEN + 1];
    match m = zor_require(zor_match_name(name), ST_IMPORT);
    if (m != MATCH_YES) return m;
    zor_symbol *sym = nullptr;
    // The search begins in the parent, so a local symbol cannot satisfy it. A failed lookup is
    // treated like a missing name.
    if (zor_current_ns->parent == nullptr ||
        zor_find_symbol(name, zor_current_ns->parent, 1, &sym) != 0)
      sym = nullptr;
    if (sym == nullptr) {
      zor_error("'%s' name in IMPORT statement does not exist in a host "
                "program unit", name);
      return MATCH_ERROR;
    }
    // The name must be new in this namespace. This also catches a name that is listed twice, since
    // the first one has been entered by then.
    if (zor_find_symtree(zor_current_ns->sym_root, name) != nullptr) {
      zor_error("'%s' name in IMPORT statement at %C is already defined", name);
      return MATCH_ERROR;
    }
    zor_symtree *st = zor_new_symtree(&zor_current_ns->sym_root, name);
    // The new entry shares the host's symbol and does not copy it. The reference count has to grow
    // with it, because two trees now hold the symbol.
    st->n.sym = sym;
    sym->refs++;

    if (zor_match_eos() == MATCH_YES) return MATCH_YES;
    if (zor_match_char(',') != MATCH_YES) return zor_syntax_error_match(ST_IMPORT);
  }
}

// ---------------------------------------------------------------------------
// PROGRAM, MODULE, BLOCK DATA
// ---------------------------------------------------------------------------

// PROGRAM name
match zor_match_program() {
  // A blank is required after the keyword. Any mismatch gets the same message here, while MODULE
  // and BLOCK DATA return a mismatch silently.
  if (zor_match_space() != MATCH_YES) goto invalid;
  {
    zor_symbol *sym;
    match m = zor_match("%s%t", &sym);
    if (m == MATCH_NO) goto invalid;
    if (m == MATCH_ERROR) return m;
    if (zor_add_flavor(&sym->attr, FL_PROGRAM, sym->name, nullptr) == FAILURE)
      return MATCH_ERROR;
    // The symbol is passed on through zor_new_block, as in the other unit headers. PROGRAM also
    // stores its name in the current namespace.
    zor_new_block = sym;
    zor_current_ns->unit_name = sym->name;
    return MATCH_YES;
  }
invalid:
  zor_error("Invalid form of PROGRAM statement at %C");
  return MATCH_ERROR;
}

// MODULE name
match zor_match_module() {
  zor_symbol *sym;
  match m = zor_match(" %s%t", &sym);
  if (m != MATCH_YES) return m;
  // The flavor call fails if the name is already in use as something else, and then zor_new_block
  // stays as it was.
  if (zor_add_flavor(&sym->attr, FL_MODULE, sym->name, nullptr) == FAILURE)
    return MATCH_ERROR;
  zor_new_block = sym;
  return MATCH_YES;
}

// BLOCK DATA [name]
match zor_match_block_data() {
  zor_symbol *sym;
  if (zor_match_eos() == MATCH_YES) {
    // An unnamed unit gets a fixed name, so later code has a symbol in both cases. A Fortran name
    // has to begin with a letter, so the leading underscore keeps it apart from names in the
    // program.
    if (zor_get_symbol("_zor_blank_block_data", nullptr, &sym) != 0)
      return MATCH_ERROR;
  } else {
    if (zor_match_space() != MATCH_YES) return MATCH_NO;
    match m = zor_match("%s%t", &sym);
    if (m != MATCH_YES) return m;
  }
  if (zor_add_flavor(&sym->attr, FL_BLOCK_DATA, sym->name, nullptr) == FAILURE)
    return MATCH_ERROR;
  zor_new_block = sym;
  return MATCH_YES;
}

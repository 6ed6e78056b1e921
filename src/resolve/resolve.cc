// Resolution of a program unit: the order of passes over its namespace
// (declarations, DATA, COMMON, EQUIVALENCE, code, symbols, end-of-unit
// checks) and the statement walk with the rule of each statement kind.
//
// The walk keeps one code_stack record per statement list being walked, so
// that a branch can tell whether its target lies in an enclosing list; the
// FORALL and WHERE constructs being walked are kept in chains of their own
// for the rules of assignments inside them.  Nested lists recurse (the
// parser bounds the nesting), while an ELSE IF chain, which nests without
// bound, is walked in a loop.

#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "arith/arith.h"
#include "intrinsics/intrinsics.h"
#include "parse/parse.h"
#include "resolve/resolve.h"

// Checks a parsed unit and rewrites parts of it in place: calls are bound to specific procedures,
// and some loops and masked constructs become simpler statements. zor_resolve sets up a fresh
// walk_state and runs resolve_unit. The walk then goes from resolve_code through
// resolve_statement_parts to resolve_rule, which re-enters resolve_code for nested lists.
// Expressions are resolved before the rule of their statement, because the rules read types and
// ranks. FAILURE unwinds all the lists and ends the unit, while an error reported with SUCCESS
// lets the walk go on to later statements.
int zor_forall_flag;
int zor_where_flag;
// Set to 1 by resolve_statement_parts while the mask expression of a FORALL is resolved. The old
// value is put back afterwards.
int forall_mask;

namespace {

struct code_stack {
  zor_code *head;     // first statement of the list
  // resolve_code updates this before each statement, so in an enclosing list it points at the
  // construct now being walked. resolve_branch relies on that to tell a branch inside a SELECT
  // from one outside it.
  zor_code *current;  // statement being resolved
  code_stack *prev;   // the enclosing list's record
};

// Each record is a local variable of resolve_forall, and the chain runs from the innermost FORALL
// outwards. An assignment is checked against the indices of the whole chain.
struct forall_frame {
  zor_code *code;
  forall_frame *prev;
};

// `head` is the WHERE statement itself, so `head->block->expr` is its first mask.
// where_conformance reads it from the enclosing constructs.
struct where_frame {
  zor_code *head;
  where_frame *prev;
};

// Where a labelled statement sits: the first statement of its list and the
// statement before it (none when it is the first).
struct label_site {
  zor_code *head;
  zor_code *prev;
  // The labelled statement itself. resolve_branch looks at its type to recognise the closing
  // statement of a construct.
  zor_code *node;
};

// The per-unit state of the walk; saved and restored around a nested unit
// (an interface body resolved while the symbols of a unit are).
struct walk_state {
  code_stack *cs_base = nullptr;
  forall_frame *forall_root = nullptr;
  where_frame *where_root = nullptr;
  // Filled for the whole unit before its code is walked, so a forward branch finds its target as
  // well as a backward one does.
  std::unordered_map<zor_st_label *, label_site> sites;
  // The records of the lists being walked, by first statement.
  std::unordered_map<zor_code *, code_stack *> active;
  // Labels whose missing definition was already reported by resolve_branch or
  // check_referenced_labels. Both insert here before reporting, so ten branches to one undefined
  // label give a single error.
  std::unordered_set<zor_st_label *> undefined_reported;
};

// Points at the state held in the innermost running zor_resolve and is null when none runs. The
// walk functions dereference it without a test, so they need a zor_resolve call above them.
walk_state *ws;

}  // namespace

// Clearing `ws` matters because zor_resolve takes a non-null value to mean that it is nested in
// another resolution, and then it does not commit the symbols.
void zor_resolve_reset() {
  zor_forall_flag = 0;
  zor_where_flag = 0;
  forall_mask = 0;
  ws = nullptr;
}

namespace {

// Comparing this count before and after a check shows whether a check that returns nothing
// reported an error.
int error_count() {
  int errors = 0;
  zor_get_errors(nullptr, &errors);
  return errors;
}

}  // namespace

static zor_try resolve_code(zor_code *code, zor_namespace *ns);

// ---------------------------------------------------------------------------
// The lists being walked
// ---------------------------------------------------------------------------

// Pushes the record of a list on entry and pops it on exit.
class list_frame {
 public:
  // An empty list is linked into the chain but gets no entry in `active`, since it has no first
  // statement to serve as key and can hold no label either.
  explicit list_frame(zor_code *head) {
    rec_.head = head;
    rec_.current = nullptr;
    rec_.prev = ws->cs_base;
    ws->cs_base = &rec_;
    if (head != nullptr) ws->active[head] = &rec_;
  }
  // Runs on an early FAILURE return too. Without it `ws->active` would keep the address of a
  // record whose stack frame is gone, and a later branch would take the finished list for an
  // enclosing one.
  ~list_frame() {
    ws->cs_base = rec_.prev;
    if (rec_.head != nullptr) ws->active.erase(rec_.head);
  }
  // `cs_base` and `active` hold the address of `rec_`, and a copy would pop the same record twice,
  // so the frame must stay where it was built.
  list_frame(const list_frame &) = delete;
  list_frame &operator=(const list_frame &) = delete;
  code_stack *rec() { return &rec_; }

 private:
  code_stack rec_{};
};

// Records where every labelled statement of the unit's code sits.  Lists
// are taken from a worklist, so nesting depth costs no stack.
static void collect_label_sites(zor_code *code) {
  // A null `code` puts a null head on the worklist; the inner loop then makes no pass and nothing
  // is recorded.
  std::vector<zor_code *> lists{code};
  while (!lists.empty()) {
    zor_code *head = lists.back();
    lists.pop_back();
    zor_code *prev = nullptr;
    for (zor_code *c = head; c != nullptr; prev = c, c = c->next) {
      // The head stored here is the same pointer that list_frame and else_frames use as key in
      // `ws->active`. That shared key links a label to the question whether its list is being
      // walked.
      if (c->here != nullptr) ws->sites[c->here] = label_site{head, prev, c};
      switch (c->type) {
      case EXEC_IF:
        // The THEN part and the ELSE part are separate lists with heads of their own, so a label
        // in one is not in the same list as a branch in the other.
        if (c->block != nullptr) lists.push_back(c->block);
        if (c->ext.block != nullptr) lists.push_back(c->ext.block);
        break;
      case EXEC_DO: case EXEC_DO_WHILE: case EXEC_FORALL: case EXEC_CRITICAL:
        if (c->block != nullptr) lists.push_back(c->block);
        break;
      case EXEC_SELECT: case EXEC_WHERE:
        // The clauses are chained through `block` and the statements of each clause through
        // `next`. Each clause body is therefore a list, while the clause node belongs to none.
        for (zor_code *b = c->block; b != nullptr; b = b->block)
          if (b->next != nullptr) lists.push_back(b->next);
        break;
      default:
        break;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Branches
// ---------------------------------------------------------------------------

// Checks `label` as the target of a branch made by `code` at `where` (no
// code: an alternate-return argument, which needs the label only defined,
// as an ASSIGN statement does).
static void resolve_branch(zor_st_label *label, zor_code *code, zor_locus *where) {
  // Callers pass optional labels, such as those of the input/output statements, without testing
  // them. An absent one is simply accepted.
  if (label == nullptr) return;
  if (label->defined == ST_LABEL_UNKNOWN) {
    // `insert(...).second` is true just the first time a label is inserted, so the error is tied
    // to the label and not to the number of branches that name it.
    if (ws->undefined_reported.insert(label).second)
      zor_error("Label %d referenced at %L is never defined", label->value,
                &label->where);
    return;
  }
  if (label->defined != ST_LABEL_TARGET) {
    zor_error("Statement at %L is not a valid branch target statement for "
              "the branch statement at %L",
              &label->where, where);
    return;
  }
  // From here on the position of the target matters, which has a meaning just for a statement that
  // really transfers control to it.
  if (code == nullptr || code->type == EXEC_LABEL_ASSIGN) return;

  // The target is reachable when its list is one of those being walked. With a GOTO inside an IF
  // block, a label in the unit's outer list is found because that list is still active. A label in
  // the body of a DO that was already walked, or is not yet reached, is not found and gives
  // warning 104.
  auto site = ws->sites.find(label);
  code_stack *list = nullptr;
  if (site != ws->sites.end()) {
    auto found = ws->active.find(site->second.head);
    if (found != ws->active.end()) list = found->second;
  }
  if (list == nullptr) {
    zor_warning_now(104, "Label at %L is not in the same block as the GOTO "
                    "statement at %L", &label->where, where);
    return;
  }

  // The closing statement of a construct: a labelled END IF or END SELECT
  // follows its construct in the same list; a labelled END DO ends the body.
  zor_code *node = site->second.node;
  zor_code *before = site->second.prev;
  // A null `before` means that the target starts its list, so no construct of that list can end at
  // it.
  if (node->type != EXEC_NOP || before == nullptr) return;
  if (before->type != EXEC_SELECT) return;
  // While a SELECT is walked, the record of the list that holds it has the SELECT as `current`. A
  // branch from one of its cases thus finds equality and may go to the closing statement; a branch
  // from elsewhere in the unit does not, and is an error.
  if (list->current == before) return;  // the construct holds the branch
  zor_error("GOTO at %L cannot jump to END of construct at %L", where, &node->where);
}

// ---------------------------------------------------------------------------
// Assignments
// ---------------------------------------------------------------------------

static bool equivalenced_to_common(zor_symbol *sym) {
  // Sets are chained through `next` and the members of one set through `eq`. The flags start anew
  // for each set because both members must share one. With (a, b) and (c, d), and d in COMMON, the
  // answer is true for c and false for a.
  for (zor_equiv *set = sym->ns != nullptr ? sym->ns->equiv : nullptr;
       set != nullptr; set = set->next) {
    bool has_sym = false, has_common = false;
    for (zor_equiv *m = set; m != nullptr; m = m->eq) {
      if (m->expr == nullptr || m->expr->symbol == nullptr) continue;
      if (m->expr->symbol == sym) has_sym = true;
      else if (m->expr->symbol->attr.in_common) has_common = true;
    }
    if (has_sym && has_common) return true;
  }
  return false;
}

// Looks at the direct components of the type; a null type counts as having none.
static bool pointer_components(zor_symbol *derived) {
  if (derived == nullptr) return false;
  for (zor_component *c = derived->components; c != nullptr; c = c->next)
    if (c->pointer) return true;
  return false;
}

// Inside a FORALL body: the target must not be an index of an enclosing
// FORALL and must mention every such index.
static void check_forall_iterators(zor_expr *target) {
  // Each index of each enclosing FORALL is tested separately, so one assignment can give several
  // errors. Under FORALL (i=1:n, j=1:n), a(i,j) = 0 passes, a(i) = 0 lacks j, and i = 3 both
  // assigns an index and lacks j.
  for (forall_frame *f = ws->forall_root; f != nullptr; f = f->prev)
    for (zor_forall_iterator *it = f->code->ext.forall_iterator; it != nullptr;
         it = it->next) {
      zor_symbol *index = it->var != nullptr ? it->var->symbol : nullptr;
      if (index == nullptr) continue;
      if (target->symbol == index)
        zor_error("FORALL iterator variable '%s' at %L cannot be assigned in "
                  "FORALL block", index->name, &target->where);
      else if (!zor_find_variable(target, index))
        zor_error("Left side of assignment at %L in FORALL block must contain "
                  "the '%s' iterator", &target->where, index->name);
    }
}

static zor_try resolve_call(zor_code *c);

// An assignment; FAILURE only when it became a call that failed.
static zor_try resolve_assign(zor_code *c, zor_namespace *ns) {
  // Result 0 means that the statement has become a call, which must then pass the call rules.
  // Result 2 needs no further check. Any other result leaves an ordinary assignment, checked
  // below.
  switch (zor_extend_assign(c, ns)) {
  case 0: return resolve_call(c);
  case 2: return SUCCESS;
  default: break;
  }
  zor_expr *target = c->expr, *value = c->expr2;
  if (target == nullptr || value == nullptr) return SUCCESS;
  zor_symbol *sym = target->symbol;
  if (sym != nullptr) {
    const bool impure = zor_pure(nullptr) && zor_impure_variable(sym);
    // Assigning through a pointer reads the pointer to find where to store and leaves its
    // association alone, so it counts as a use of the pointer. A target without the pointer
    // attribute counts as defined.
    if (sym->attr.pointer)
      zor_set_usage(sym, nullptr, 0, 1);
    else
      zor_set_usage(sym, impure ? nullptr : &target->where, 1, 0);
    zor_symbol *proc = zor_current_ns->proc_name;
    // Storing into a result variable or an ENTRY name gives the function its value. In FUNCTION
    // f() RESULT(r), the statement r = 1 marks f as set too.
    if ((sym->attr.function || sym->attr.result_var || sym->attr.entry) &&
        proc != nullptr && proc != sym)
      proc->attr.set = 1;

    // Each of these errors returns at once, so an assignment gives at most one PURE message and
    // skips the type check. SUCCESS is returned so that the following statements are still
    // checked.
    if (zor_pure(nullptr)) {
      if (impure) {
        zor_error("Cannot assign to variable '%s' in PURE procedure at %L",
                  sym->name, &target->where);
        return SUCCESS;
      }
      // Copying a value of derived type copies the association of its pointer components. In a
      // PURE procedure that would create a pointer to data the procedure may not change, although
      // no pointer assignment is written.
      if (target->ts.type == BT_DERIVED && pointer_components(target->ts.derived) &&
          value->symbol != nullptr && value->type == EXPR_VARIABLE &&
          zor_impure_variable(value->symbol)) {
        zor_error("Implicit pointer assignment at %L in PURE procedure",
                  &target->where);
        return SUCCESS;
      }
      if (sym->attr.equivalenced && equivalenced_to_common(sym)) {
        zor_error("Variable '%s' at %L cannot be equivalenced to a COMMON "
                  "variable and assigned within a PURE procedure",
                  sym->name, &target->where);
        return SUCCESS;
      }
    }
  }
  // The index rules are applied only to an assignment that is otherwise valid, so a bad one does
  // not draw follow-up errors.
  if (zor_check_assign(target, value) == SUCCESS && zor_forall_flag)
    check_forall_iterators(target);
  return SUCCESS;
}

// A pointer assignment; FAILURE for a coindexed or PROTECTED pointer.
static zor_try resolve_pointer_assign(zor_code *c) {
  zor_expr *pointer = c->expr, *target = c->expr2;
  if (pointer == nullptr || target == nullptr) return SUCCESS;
  // Pointer assignment changes the association, so the pointer counts as defined here, unlike in
  // resolve_assign. The target counts as used.
  if (pointer->symbol != nullptr) zor_set_usage(pointer->symbol, nullptr, 1, 0);
  if (target->type == EXPR_VARIABLE && target->symbol != nullptr) {
    target->symbol->attr.targetted = 1;
    zor_set_usage(target->symbol, nullptr, 0, 1);
  }
  // These two errors end the walk of the unit. A failure of zor_check_pointer_assign further down
  // does not; it just skips the FORALL index check.
  if (zor_coindexed_expr(pointer)) {
    zor_error("Cannot associate a coarray pointer at %L", &pointer->where);
    return FAILURE;
  }
  if (pointer->symbol != nullptr && pointer->symbol->attr.use_assoc &&
      pointer->symbol->attr.protected_) {
    zor_error("Cannot assign to a PROTECTED pointer at %L", &pointer->where);
    return FAILURE;
  }
  if (zor_check_pointer_assign(pointer, target) == SUCCESS && zor_forall_flag)
    check_forall_iterators(pointer);
  return SUCCESS;
}

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------

// Whether the symbol is declared in its own scope rather than only
// referenced there: such a declaration hides the generic names of hosts.
static bool declared_here(const zor_symbol *sym) {
  return sym->attr.if_source != IFSRC_UNKNOWN || sym->attr.external ||
         sym->attr.intrinsic || sym->attr.dummy || sym->attr.use_assoc ||
         sym->attr.proc == PROC_MODULE || sym->attr.proc == PROC_INTERNAL ||
         sym->attr.flavor == FL_VARIABLE;
}

enum call_kind { CALL_GENERIC, CALL_SPECIFIC, CALL_UNKNOWN };

// Narrower than declared_here: a dummy without EXTERNAL or an interface, or a plain variable,
// declares the name but is no specific procedure. classify_call then stops its outward search
// there and returns CALL_UNKNOWN.
static bool specific_form(const zor_symbol *s) {
  const symbol_attribute &a = s->attr;
  return a.if_source == IFSRC_IFBODY || a.if_source == IFSRC_DECL ||
         a.proc == PROC_MODULE || a.proc == PROC_INTERNAL || a.external ||
         a.iproc != IPROC_NONE || a.intrinsic || a.use_assoc;
}

// The symbol of the same name in the nearest scope enclosing that of `s`.
static zor_symbol *outer_symbol(const zor_symbol *s) {
  // The search starts at the parent, so the symbol's own scope is left out. Callers feed the
  // result back in to climb outwards until they get null.
  if (s->ns == nullptr) return nullptr;
  for (zor_namespace *ns = s->ns->parent; ns != nullptr; ns = ns->parent)
    if (zor_symtree *st = zor_find_symtree(ns->sym_root, s->name);
        st != nullptr && st->n.sym != nullptr)
      return st->n.sym;
  return nullptr;
}

// The name the CALL used, which a USE may have made differ from the name
// of the symbol it reaches.
static const char *call_name(zor_code *c, zor_symbol *sym) {
  return c->ext.sub.name != nullptr ? c->ext.sub.name : sym->name;
}

static call_kind classify_call(zor_code *c, zor_symbol *sym) {
  // The generic test comes first, so a name that is both generic and specific is matched by its
  // arguments and not bound straight to the symbol.
  if (zor_generic_sym(call_name(c, sym), sym->ns != nullptr ? sym->ns : zor_current_ns, 1))
    return CALL_GENERIC;
  for (zor_symbol *s = sym; s != nullptr; s = outer_symbol(s)) {
    if (specific_form(s)) return CALL_SPECIFIC;
    // A declaration that is not a specific procedure hides outer symbols of the same name, so
    // looking further out would bind the call to a procedure that the scope cannot see.
    if (declared_here(s)) break;
  }
  return CALL_UNKNOWN;
}

// The pure subroutines of the intrinsic modules: the flag and halting-mode
// ones (the two getters are elemental); those of the status and the
// rounding and underflow modes, C_F_POINTER and C_F_PROCPOINTER are not.
static bool pure_module_subroutine(const zor_symbol *sym) {
  switch (sym->attr.iproc) {
    case IPROC_IEEE_GET_FLAG: case IPROC_IEEE_GET_HALTING_MODE:
    case IPROC_IEEE_SET_FLAG: case IPROC_IEEE_SET_HALTING_MODE:
      return true;
    default:
      return false;
  }
}

// A non-pure subroutine called in a FORALL body or a pure procedure.
static void pure_subroutine(zor_code *c, zor_symbol *sym) {
  // Inside a FORALL the first message is used even when the unit is PURE as well. The call stays
  // bound after either message, since nothing is returned.
  if (zor_pure(sym) || pure_module_subroutine(sym)) return;
  if (zor_forall_flag)
    zor_error("Subroutine call to '%s' in FORALL block at %L is not PURE",
              sym->name, &c->where);
  else if (zor_pure(nullptr))
    zor_error("Subroutine call to '%s' at %L is not PURE", sym->name, &c->where);
}

// Tries the intrinsic subroutine of the call's name: 1 bound, 0 no match,
// -1 after an error.
static int try_intrinsic(zor_code *c, int error_flag) {
  switch (zor_intrinsic_sub_interface(c, error_flag)) {
  case MATCH_YES: return 1;
  case MATCH_ERROR: return -1;
  default: return 0;
  }
}

// Binds the call to `sym`, a specific subroutine.
static zor_try bind_call(zor_code *c, zor_symbol *sym) {
  // The argument list is passed by address, so the check can replace its head. Code that follows
  // must read the list from the statement again.
  zor_procedure_use(sym, &c->ext.sub.actual, &c->where);
  sym->attr.invoked = 1;
  if (sym->attr.function) {
    zor_error("Symbol '%s' at %L is used as both a FUNCTION and a SUBROUTINE",
              sym->name, &c->where);
    return FAILURE;
  }
  sym->attr.subroutine = 1;
  // The statement now refers to the specific procedure, which may differ from the symbol it came
  // with. The name kept in `ext.sub.name` is not overwritten, so messages can still quote the name
  // that the CALL used.
  c->sym = sym;
  if (c->ext.sub.name == nullptr) c->ext.sub.name = sym->name;
  pure_subroutine(c, sym);
  return SUCCESS;
}

// Goes outwards scope by scope. In each scope the specifics of the generic are tried first, then
// the intrinsic if the name is declared INTRINSIC there. After the outermost scope, a generic
// intrinsic of that name is the last resort before the error.
static zor_try resolve_generic_call(zor_code *c, zor_symbol *sym) {
  const char *name = call_name(c, sym);
  for (zor_namespace *s = sym->ns != nullptr ? sym->ns : zor_current_ns;
       s != nullptr; s = s->parent) {
    if (zor_symtree *st = zor_find_symtree(s->generic_root, name)) {
      zor_symbol *spec = zor_search_interface(st->n.generic, 1, &c->ext.sub.actual);
      if (spec != nullptr) {
        // Marks the specifics of this interface as used along with the chosen one, because the
        // CALL named the generic.
        for (zor_interface *i = st->n.generic; i != nullptr; i = i->next)
          if (i->sym != nullptr) i->sym->attr.used = 1;
        // A specific with no known kind is taken as external. resolve_call depends on this to
        // record it in the global table.
        if (spec->attr.proc == PROC_UNKNOWN) spec->attr.proc = PROC_EXTERNAL;
        return bind_call(c, spec);
      }
    }
    zor_symtree *st = zor_find_symtree(s->sym_root, name);
    if (st != nullptr && st->n.sym != nullptr && st->n.sym->attr.intrinsic) {
      // The error flag is 0 here because no match is not final: an outer scope may still offer a
      // fitting specific. After the loop nothing else can match, and the flag is 1.
      int r = try_intrinsic(c, 0);
      if (r != 0) return r > 0 ? SUCCESS : FAILURE;
    }
  }
  if (zor_generic_intrinsic(name, 1)) {
    int r = try_intrinsic(c, 1);
    if (r != 0) return r > 0 ? SUCCESS : FAILURE;
  }
  zor_error("Generic subroutine '%s' at %L is not consistent with a specific "
            "subroutine interface", name, &c->where);
  return FAILURE;
}

// The symbol the CALL reached, then the symbols of its name in the
// enclosing scopes, until one binds the call.
static zor_try resolve_specific_call(zor_code *c, zor_symbol *sym) {
  // A symbol with none of the forms tested below is a mere reference, and the loop moves on to the
  // symbol of the same name further out.
  for (zor_symbol *here = sym; here != nullptr; here = outer_symbol(here)) {
    if (here->attr.external || here->attr.if_source == IFSRC_IFBODY) {
      // A dummy procedure must not become PROC_EXTERNAL, as resolve_call enters external names in
      // the global table and a dummy names no global procedure.
      here->attr.proc = here->attr.dummy ? PROC_DUMMY : PROC_EXTERNAL;
      return bind_call(c, here);
    }
    // Must come before the general test for use association below, which would accept the same
    // symbol and bind it without checking its arguments against the intrinsic module.
    if (here->attr.use_assoc && here->module != nullptr && here->attr.iproc != IPROC_NONE) {
      if (zor_check_intrinsic_modsub(here, c) == FAILURE) return FAILURE;
      return bind_call(c, here);
    }
    if (here->attr.proc == PROC_MODULE || here->attr.proc == PROC_INTERNAL ||
        here->attr.if_source == IFSRC_DECL || here->attr.use_assoc)
      return bind_call(c, here);
    if (here->attr.intrinsic) {
      int r = try_intrinsic(c, 1);
      if (r > 0) return SUCCESS;
      if (r < 0) return FAILURE;
      zor_error("Subroutine '%s' at %L is INTRINSIC but is not compatible with "
                "an intrinsic", call_name(c, sym), &c->where);
      return FAILURE;
    }
  }
  zor_error("Unable to resolve the specific subroutine '%s' at %L", call_name(c, sym),
            &c->where);
  return FAILURE;
}

// A name nothing declares that names an intrinsic subroutine is that
// intrinsic: arguments that fit none of its forms are an error (reported by
// the table), not a call of some external subroutine.  A name passed as an
// actual argument elsewhere, or a call the table turns down without a word
// (alternate returns), stays external.
static zor_try resolve_unknown_call(zor_code *c, zor_symbol *sym) {
  if (sym->attr.dummy) {
    sym->attr.proc = PROC_DUMMY;
  } else if (!sym->attr.dummy_proc && zor_intrinsic_name(call_name(c, sym), 1)) {
    // The intrinsic table can report an error and still answer "no match". Comparing the counts
    // catches that case; otherwise the call would be bound as external after its error was
    // reported.
    int before = 0, after = 0;
    zor_get_errors(nullptr, &before);
    int r = try_intrinsic(c, 1);
    zor_get_errors(nullptr, &after);
    if (r > 0) return SUCCESS;
    if (r < 0 || after > before) return FAILURE;
    sym->attr.proc = PROC_EXTERNAL;
  } else {
    sym->attr.proc = PROC_EXTERNAL;
  }
  return bind_call(c, sym);
}

// The actual arguments of a call; alternate-return labels need only be
// defined.
static zor_try resolve_call_actuals(zor_code *c) {
  for (zor_actual_arglist *a = c->ext.sub.actual; a != nullptr; a = a->next) {
    // Passing no statement limits the check to whether the label is defined and a valid target;
    // its position relative to the call is not judged.
    if (a->type == ARG_ALT_RETURN) resolve_branch(a->u.label, nullptr, &a->start);
  }
  return resolve_actual_arglist(c->ext.sub.actual);
}

// Reached for CALL statements and also for assignments that zor_extend_assign turned into calls.
// Actuals are resolved first because matching a generic needs their types and ranks.
static zor_try resolve_call(zor_code *c) {
  if (resolve_call_actuals(c) == FAILURE) return FAILURE;
  // Already bound: a defined assignment, or a call seen before.
  if (c->ext.sub.isym != nullptr || c->ext.sub.assignment) return SUCCESS;

  // The procedure behind a pointer is not known here, so just its interface can be checked.
  // Without an interface the call is accepted as written, and none of the symbol rules below
  // apply.
  if (zor_expr *ptr = c->ext.sub.pointer) {
    zor_symbol *p = ptr->symbol;
    zor_symbol *intf = p != nullptr ? zor_interface_symbol(p->ts.interface) : nullptr;
    if (p != nullptr && intf != nullptr && intf->attr.function) {
      zor_error("Procedure pointer '%s' at %L has a FUNCTION interface and "
                "cannot be called", p->name, &c->where);
      return FAILURE;
    }
    if (intf != nullptr) zor_procedure_use(intf, &c->ext.sub.actual, &c->where);
    return SUCCESS;
  }

  zor_symbol *sym = c->sym;
  if (sym == nullptr) return SUCCESS;
  zor_try t;
  switch (classify_call(c, sym)) {
  case CALL_GENERIC: t = resolve_generic_call(c, sym); break;
  case CALL_SPECIFIC: t = resolve_specific_call(c, sym); break;
  default: t = resolve_unknown_call(c, sym); break;
  }
  if (t == FAILURE) return FAILURE;
  if (c->ext.sub.isym != nullptr) return SUCCESS;  // an intrinsic subroutine

  // Read again after binding: bind_call may have replaced the symbol with a specific one or with
  // one from an outer scope, and the rules below concern that procedure.
  zor_symbol *bound = c->sym;
  zor_symbol *proc = zor_current_ns->proc_name;
  // Catches a procedure that calls itself by its own name. The next test does the same for a call
  // to one of the unit's own ENTRY names, where the RECURSIVE attribute of the unit's procedure
  // decides.
  if (bound == proc && !bound->attr.recursive) {
    zor_error("SUBROUTINE '%s' at %L must be RECURSIVE in order to call itself",
              bound->name, &c->where);
    return FAILURE;
  }
  if (bound->attr.entry && bound->ns == zor_current_ns &&
      bound->attr.proc != PROC_MODULE && proc != nullptr && !proc->attr.recursive) {
    zor_error("ENTRY '%s' at %L must be RECURSIVE in order to call itself",
              bound->name, &c->where);
    return FAILURE;
  }
  bound->attr.used = 1;
  // A subroutine returns nothing, so a data type given to its name, for example by a type
  // declaration, contradicts the CALL. BT_PROCEDURE is not such a type.
  if (bound->ts.type != BT_UNKNOWN && bound->ts.type != BT_PROCEDURE) {
    zor_error("SUBROUTINE '%s' at %L cannot have %s type", bound->name,
              &c->where, zor_basic_typename(bound->ts.type));
    return FAILURE;
  }
  // Just real external procedures are recorded, so that calls from different units can be
  // compared. A pointer or a dummy name is local and stands for varying procedures.
  if (bound->attr.proc == PROC_EXTERNAL && !bound->attr.pointer &&
      !bound->attr.dummy) {
    zor_gsymbol *gsym = zor_check_global(bound->name, GSYM_SUBROUTINE, &c->where);
    zor_add_global_ref(gsym, bound, c->ext.sub.actual, &c->where);
  }
  return SUCCESS;
}

// ---------------------------------------------------------------------------
// DO iterators and DO WHILE
// ---------------------------------------------------------------------------

// One of the start, end and step of a DO loop.
static zor_try check_loop_part(zor_expr *e, const char *what) {
  // An omitted part, such as the step of DO i = 1, 10, is null and valid.
  if (e == nullptr) return SUCCESS;
  if (zor_resolve_expr(e) == FAILURE) return FAILURE;
  if (e->rank != 0) {
    zor_error("%s expression in DO loop at %L must be scalar", what, &e->where);
    return FAILURE;
  }
  if (e->ts.type == BT_REAL) {
    zor_error("REAL %s expression in DO loop at %L - to enable REAL loop "
              "parameters use -freal-loops", what, &e->where);
    return FAILURE;
  }
  if (e->ts.type != BT_INTEGER) {
    zor_error("%s expression in DO loop at %L must be INTEGER", what, &e->where);
    return FAILURE;
  }
  return SUCCESS;
}

// The loop variable is checked first, then start, end and step. The first error returns FAILURE,
// so one loop gives at most one message from here.
zor_try zor_resolve_iterator(zor_iterator *it) {
  zor_expr *var = it->var;
  if (zor_resolve_expr(var) == FAILURE) return FAILURE;
  // A named constant is caught in either form: already replaced by its value, or still a reference
  // to the PARAMETER symbol.
  if (var->type == EXPR_CONSTANT ||
      (var->symbol != nullptr && var->symbol->attr.flavor == FL_PARAMETER)) {
    zor_error("PARAMETER cannot be an iterator variable at %L", &var->where);
    return FAILURE;
  }
  if (var->ts.type == BT_REAL) {
    zor_error("REAL loop variable at %L - to enable REAL loop parameters use "
              "-freal-loops", &var->where);
    return FAILURE;
  }
  if (var->ts.type != BT_INTEGER || var->rank != 0) {
    zor_error("Loop variable at %L must be a scalar INTEGER or REAL", &var->where);
    return FAILURE;
  }
  zor_symbol *sym = var->symbol;
  if (sym != nullptr) {
    if (zor_pure(nullptr) && zor_impure_variable(sym)) {
      zor_error("Cannot assign to loop variable in PURE procedure at %L",
                &var->where);
      return FAILURE;
    }
    for (zor_ref *r = var->ref; r != nullptr; r = r->next)
      if (r->type == REF_COMPONENT) {
        zor_error("Loop variable at %L cannot be a sub-component", &var->where);
        return FAILURE;
      }
    if (sym->attr.intent == INTENT_IN) {
      zor_error("Loop variable '%s' at %L cannot be INTENT(IN)", sym->name,
                &var->where);
      return FAILURE;
    }
    // The loop assigns its variable, so it counts as defined. This is done once the variable
    // itself has passed, even if one of the bounds is rejected afterwards.
    zor_set_usage(sym, nullptr, 1, 0);
  }
  if (check_loop_part(it->start, "Start") == FAILURE ||
      check_loop_part(it->end, "End") == FAILURE ||
      check_loop_part(it->step, "Step") == FAILURE)
    return FAILURE;
  // Just a constant step can be judged at this point; DO i = 1, 10, k passes whatever k will hold.
  if (it->step != nullptr && it->step->type == EXPR_CONSTANT &&
      zor_compare_expr_int(it->step, 0) == CMP_EQ) {
    zor_error("Step expression in DO loop at %L cannot be zero", &it->step->where);
    return FAILURE;
  }
  return SUCCESS;
}

// DO WHILE (C) becomes a DO whose body starts with IF (.NOT.(C)) EXIT; a
// constant .TRUE. condition is just dropped.
static void transform_while(zor_code *c) {
  // The condition moves out of the loop node and into the new test, which owns it from then on;
  // the .TRUE. case frees it instead. DO WHILE (i < 10) with body S becomes DO with the body IF
  // (.NOT. (i < 10)) EXIT, then S. A constant .FALSE. gets the test too and leaves at once.
  zor_expr *cond = c->expr;
  if (cond == nullptr) return;
  c->expr = nullptr;
  if (cond->type == EXPR_CONSTANT && cond->ts.type == BT_LOGICAL &&
      cond->value.logical) {
    zor_free_expr(cond);
    return;
  }
  zor_expr *test = zor_get_expr();
  test->type = EXPR_OP;
  test->where = c->where;
  // The type, kind and rank are filled in by hand because the walk has already passed this loop
  // and will not resolve the new expression.
  test->ts.type = BT_LOGICAL;
  test->ts.kind = zor_default_logical_kind();
  test->rank = 0;
  test->value.op.operator_ = INTRINSIC_NOT;
  test->value.op.op1 = cond;

  zor_code *exit = zor_get_code(EXEC_EXIT, &c->where);
  exit->sym = c->sym;
  // The EXIT points back at the loop it leaves, so it needs no search for its construct later.
  exit->ext.block = c;
  zor_code *test_if = zor_get_code(EXEC_IF, &c->where);
  test_if->expr = test;
  test_if->block = exit;
  // The test goes to the head of the body, so it is evaluated before the first pass and again at
  // the start of each later one.
  test_if->next = c->block;
  c->block = test_if;
}

// ---------------------------------------------------------------------------
// WHERE and FORALL
// ---------------------------------------------------------------------------

static bool scalar_logical(zor_expr *e) {
  return e->ts.type == BT_LOGICAL && e->rank == 0;
}

// The rank and shape rules of a WHERE construct against itself and the
// constructs enclosing it; the first mask stands for every mask of its
// construct, since all must agree with it.
static void where_conformance(zor_code *c) {
  // Runs after the masks and bodies are resolved, since it needs their ranks. It stops at the
  // first mismatch, so that one wrong mask does not give an error for each assignment under it.
  zor_expr *first = c->block != nullptr ? c->block->expr : nullptr;
  if (first == nullptr) return;
  // resolve_where has already unlinked its own frame, so this chain holds just the enclosing
  // constructs. Their first masks are resolved by now, as a mask is resolved before the body that
  // contains this WHERE.
  for (where_frame *w = ws->where_root; w != nullptr; w = w->prev) {
    zor_expr *outer = w->head->block != nullptr ? w->head->block->expr : nullptr;
    if (outer == nullptr) continue;
    if (outer->rank != first->rank) {
      zor_error("Rank mismatch in WHERE block at %L and %L", &outer->where,
                &first->where);
      return;
    }
    if (first->rank > 0 &&
        zor_check_conformance("WHERE/ELSEWHERE mask", outer, first) == FAILURE)
      return;
  }
  for (zor_code *clause = c->block; clause != nullptr; clause = clause->block) {
    // A final ELSEWHERE has no mask of its own. Its assignments are measured against the first
    // mask, which the other masks have to match.
    zor_expr *mask = clause->expr != nullptr ? clause->expr : first;
    if (mask != first) {
      if (mask->rank != first->rank) {
        zor_error("Rank mismatch in WHERE block at %L and %L", &first->where,
                  &mask->where);
        return;
      }
      if (mask->rank > 0 &&
          zor_check_conformance("WHERE/ELSEWHERE mask", first, mask) == FAILURE)
        return;
    }
    for (zor_code *s = clause->next; s != nullptr; s = s->next) {
      // A scalar target under an array mask is as wrong as one of another
      // rank.
      if (s->type != EXEC_ASSIGN || s->expr == nullptr) continue;
      // With a mask of rank 2, a target of rank 1 or 0 is an error; with a scalar mask the target
      // must be scalar. Nested WHERE constructs are skipped by this loop because they compare
      // themselves with their enclosing masks.
      if (s->expr->rank != mask->rank) {
        zor_error("Rank mismatch between WHERE mask at %L and array assignment "
                  "at %L", &mask->where, &s->expr->where);
        return;
      }
      if (mask->rank > 0 &&
          zor_check_conformance("WHERE mask/body", mask, s->expr) == FAILURE)
        return;
    }
  }
}

// A WHERE whose mask is scalar becomes IF / ELSE IF / ELSE.
static void scalar_where(zor_code *c) {
  // WHERE (a) S1, ELSEWHERE (b) S2, ELSEWHERE S3 becomes IF (a) S1, ELSE IF (b) S2, ELSE S3. The
  // first clause is merged into the statement itself, which keeps its place and its `next` link in
  // the enclosing list; later clause nodes with a mask are reused as IF statements.
  zor_code *clause = c->block;
  c->type = EXEC_IF;
  c->expr = clause->expr;
  c->block = clause->next;
  zor_code *tail = c;
  // The next clause must be read before this one is freed, as the link lives in the freed node.
  zor_code *next = clause->block;
  zor_free(clause);
  while (next != nullptr) {
    clause = next;
    next = clause->block;
    if (clause->expr == nullptr) {  // the final ELSEWHERE
      // The last clause has no mask, so just its statements are kept, as the ELSE list of the last
      // IF, and its node is freed.
      tail->ext.block = clause->next;
      zor_free(clause);
      break;
    }
    clause->type = EXEC_IF;
    // In a clause `next` holds the statements and `block` the following clause, while an IF keeps
    // its statements in `block`. `next` is then cleared, as the new IF stands alone in its ELSE
    // list; leaving it would run the body a second time after the IF.
    clause->block = clause->next;
    clause->next = nullptr;
    clause->ext.block = nullptr;
    tail->ext.block = clause;
    tail = clause;
  }
}

static zor_try resolve_where(zor_code *c, zor_namespace *ns) {
  const int old_where = zor_where_flag;
  zor_where_flag = 1;
  where_frame frame{c, ws->where_root};
  zor_try t = SUCCESS;
  for (zor_code *clause = c->block; clause != nullptr && t == SUCCESS;
       clause = clause->block) {
    if (clause->expr != nullptr) {
      if (zor_resolve_expr(clause->expr) == FAILURE) {
        t = FAILURE;
        break;
      }
      if (clause->expr->ts.type != BT_LOGICAL) {
        zor_error("WHERE mask at %L must be of LOGICAL type", &clause->expr->where);
        t = FAILURE;
        break;
      }
    }
    // The frame is linked just while a body is walked. Nested constructs then see this one as
    // enclosing, while where_conformance below does not compare the construct with itself through
    // the chain.
    ws->where_root = &frame;
    t = resolve_code(clause->next, ns);
    ws->where_root = frame.prev;
  }
  // Restoring the old value instead of 0 keeps the flag set when this WHERE sits inside another.
  // It is done before the failure is passed up.
  zor_where_flag = old_where;
  if (t == FAILURE) return FAILURE;
  where_conformance(c);
  // The rewrite comes last because where_conformance and the loop above need the clauses in their
  // WHERE form.
  if (c->block != nullptr && c->block->expr != nullptr && c->block->expr->rank == 0)
    scalar_where(c);
  return SUCCESS;
}

static zor_try resolve_forall(zor_code *c, zor_namespace *ns) {
  // With unusable indices the mask and the body are skipped, since their checks would build on
  // them. SUCCESS lets the statements after the construct be checked.
  if (zor_resolve_forall_iterators(c->ext.forall_iterator) == FAILURE)
    return SUCCESS;
  // resolve_statement_parts has already resolved the mask, so its type and rank are final here.
  if (zor_expr *mask = c->expr) {
    if (mask->ts.type != BT_LOGICAL) {
      zor_error("FORALL mask at %L requires a LOGICAL expression", &mask->where);
      return FAILURE;
    }
    if (mask->rank != 0) {
      zor_error("FORALL mask at %L must be a scalar expression", &mask->where);
      return FAILURE;
    }
    const int kind = zor_default_integer_kind(1);
    if (mask->ts.kind != kind) {
      zor_typespec ts{};
      ts.type = BT_LOGICAL;
      ts.kind = kind;
      (void)zor_convert_type(mask, &ts, 1);
    }
  }
  const int old_flag = zor_forall_flag;
  zor_forall_flag = 1;
  // The frame is linked after the mask checks, so it covers the body alone. The flag and the chain
  // are restored whatever the body returns, and leaving an inner FORALL leaves the flag set for
  // the outer one.
  forall_frame frame{c, ws->forall_root};
  ws->forall_root = &frame;
  zor_try t = resolve_code(c->block, ns);
  ws->forall_root = frame.prev;
  zor_forall_flag = old_flag;
  return t;
}

// ---------------------------------------------------------------------------
// ALLOCATE and DEALLOCATE
// ---------------------------------------------------------------------------

// Resolves an object without counting it as a use.
static zor_try resolve_object(zor_expr *e) {
  if (e->symbol == nullptr) return zor_resolve_expr(e);
  const unsigned used = e->symbol->attr.used;
  zor_try t = zor_resolve_expr(e);
  // Put back even on failure. The mark restored is that of the object's own symbol; variables in
  // its subscripts keep whatever use the resolution gave them.
  e->symbol->attr.used = used;
  return t;
}

static void check_stat(zor_expr *stat, const char *statement, bool *fail) {
  if (stat == nullptr) return;
  if (stat->symbol != nullptr) zor_set_usage(stat->symbol, &stat->where, 1, 0);
  if (stat->ts.type != BT_INTEGER)
    zor_error("STAT tag in %s statement at %L must be of type INTEGER",
              statement, &stat->where);
  else if (stat->rank != 0) {
    zor_error("STAT tag in %s statement at %L must be scalar", statement,
              &stat->where);
    *fail = true;
  }
}

// Follows the references of the object from left to right, keeping the attributes of the part
// reached so far, so that the tests at the end judge what is really allocated. In ALLOCATE
// (x(2)%p(10)) those are the attributes of p, not of x.
static zor_try resolve_allocate_expr(zor_expr *e) {
  if (resolve_object(e) == FAILURE) return FAILURE;
  zor_symbol *sym = e->symbol;
  if (sym == nullptr || (e->type != EXPR_VARIABLE && e->type != EXPR_FUNCTION)) {
    zor_error("Expression in ALLOCATE statement at %L must be ALLOCATABLE or a "
              "POINTER", &e->where);
    return FAILURE;
  }
  if (sym->attr.use_assoc && sym->attr.protected_) {
    zor_error("Cannot ALLOCATE a PROTECTED pointer '%s' at %L", sym->name, &e->where);
    return FAILURE;
  }
  sym->attr.alloced = 1;

  bool pointer, allocatable, dimension;
  if (e->type == EXPR_FUNCTION) {
    // A function reference is judged by its result variable when it has one. It can be allocated
    // through a pointer result but is never treated as allocatable.
    zor_symbol *result = sym->result != nullptr ? sym->result : sym;
    pointer = result->attr.pointer;
    allocatable = false;
    dimension = result->attr.dimension;
  } else {
    pointer = sym->attr.pointer;
    allocatable = sym->attr.allocatable;
    dimension = sym->attr.dimension;
  }
  zor_ref *last = nullptr;
  bool after_section = false;
  for (zor_ref *r = e->ref; r != nullptr; r = r->next) {
    if (after_section) {
      zor_error("Bad array specification in ALLOCATE statement at %L", &e->where);
      return FAILURE;
    }
    switch (r->type) {
    case REF_ARRAY:
      // Another reference follows, so the array is just a step on the way: its own pointer
      // attribute no longer counts, and a component must supply a new one. If the step selects a
      // section, as in x(:)%p, the following reference is an error, since one ALLOCATE object
      // cannot stand for many.
      if (r->next != nullptr) {
        pointer = false;
        if (r->u.ar.type == AR_SECTION || r->u.ar.type == AR_FULL)
          after_section = true;
      }
      break;
    case REF_COMPONENT:
      if (zor_component *comp = r->u.c.component) {
        // A component replaces all that was learnt about the parts before it.
        allocatable = comp->allocatable ||
                      (comp->as != nullptr && comp->as->type == AS_DEFERRED);
        pointer = comp->pointer;
        dimension = comp->dimension;
      }
      break;
    case REF_SUBSTRING:
      allocatable = false;
      pointer = false;
      break;
    case REF_COARRAY:
      zor_error("Cannot ALLOCATE on another image at %L", &e->where);
      return FAILURE;
    }
    last = r;
  }

  // Applies to allocatable objects; a pointer dummy passes, as INTENT(IN) does not stop this
  // statement here.
  if (allocatable && sym->attr.intent == INTENT_IN && sym->attr.dummy) {
    zor_error("Can't ALLOCATE INTENT(IN) variable '%s' at %L", sym->name, &e->where);
    return FAILURE;
  }
  if (!allocatable && !pointer) {
    zor_error("Expression in ALLOCATE statement at %L must be ALLOCATABLE or a "
              "POINTER", &e->where);
    return FAILURE;
  }
  // A scalar needs no bounds, and the tests below all concern them.
  if (!dimension) return SUCCESS;

  if (last == nullptr && e->ref == nullptr) {
    zor_error("Bad array specification in ALLOCATE statement at %L", &e->where);
    return FAILURE;
  }
  if (last == nullptr || last->type != REF_ARRAY) {
    zor_error("Array specification required in ALLOCATE statement at %L", &e->where);
    return FAILURE;
  }
  zor_array_ref *ar = &last->u.ar;
  // Bounds given as plain upper limits, as in a(10, 20), have the form of an element reference and
  // need no more checks.
  if (ar->type == AR_ELEMENT) return SUCCESS;
  if (ar->type == AR_FULL) {
    zor_error("Bad array specification in ALLOCATE statement at %L", &e->where);
    return FAILURE;
  }
  // Each dimension must be a single upper bound or a lower:upper pair without stride. So a(0:n, 5)
  // is accepted, while a(:, 5) and a(1:9:2) are rejected.
  for (int d = 0; d < ar->dimen && d < ZOR_MAX_DIMENSIONS; d++) {
    if (ar->dimen_type[d] == DIMEN_ELEMENT) continue;
    if (ar->dimen_type[d] == DIMEN_RANGE && ar->start[d] != nullptr &&
        ar->end[d] != nullptr && ar->stride[d] == nullptr)
      continue;
    zor_error("Bad array specification in ALLOCATE statement at %L", &e->where);
    return FAILURE;
  }
  return SUCCESS;
}

static zor_try resolve_allocate(zor_code *c) {
  bool fail = false;
  check_stat(c->expr, "ALLOCATE", &fail);
  for (zor_alloc *a = c->ext.alloc_list; a != nullptr; a = a->next)
    if (resolve_allocate_expr(a->expr) == FAILURE) {
      fail = true;
      break;
    }
  // An INTEGER pointer allocated and then used for a later object.
  for (zor_alloc *a = c->ext.alloc_list; a != nullptr; a = a->next) {
    zor_expr *e = a->expr;
    if (e == nullptr || e->type != EXPR_VARIABLE || e->ref != nullptr ||
        e->rank != 0 || e->ts.type != BT_INTEGER || e->symbol == nullptr)
      continue;
    for (zor_alloc *b = a->next; b != nullptr; b = b->next)
      if (b->expr != nullptr && (zor_check_dependency(e, b->expr) & 7) != 0) {
        zor_error("Pointer '%s' at %L is used to ALLOCATE memory after being "
                  "allocated itself", e->symbol->name, &e->where);
        return FAILURE;
      }
  }
  return fail ? FAILURE : SUCCESS;
}

// Expects a non-null symbol and an object that is not a pointer, as pointers are accepted before.
// The last reference decides, except that a trailing whole-array reference just repeats the object
// before it: x%a with a full reference is judged by component a, and an element such as a(3) is
// refused.
static bool deallocatable(zor_expr *e) {
  zor_symbol *sym = e->symbol;
  zor_ref *last = nullptr;
  for (zor_ref *r = e->ref; r != nullptr; r = r->next) last = r;
  if (last == nullptr) return sym->attr.allocatable;
  if (last->type == REF_ARRAY && last->u.ar.type == AR_FULL) {
    zor_ref *before = nullptr;
    for (zor_ref *r = e->ref; r != last; r = r->next) before = r;
    if (before == nullptr) return sym->attr.allocatable;
    last = before;
  }
  if (last->type == REF_COMPONENT && last->u.c.component != nullptr) {
    zor_component *comp = last->u.c.component;
    return comp->allocatable || (comp->as != nullptr && comp->as->type == AS_DEFERRED);
  }
  return false;
}

static zor_try resolve_deallocate_expr(zor_expr *e) {
  if (resolve_object(e) == FAILURE) return FAILURE;
  zor_symbol *sym = e->symbol;
  if (sym == nullptr || e->type != EXPR_VARIABLE) {
    zor_error("Expression in DEALLOCATE statement at %L must be ALLOCATABLE or "
              "a POINTER", &e->where);
    return SUCCESS;
  }
  sym->attr.dealloced = 1;
  // Overrides the mark that resolve_object restored, so being deallocated counts as a use, whereas
  // being allocated does not.
  sym->attr.used = 1;
  if (sym->attr.use_assoc && sym->attr.protected_) {
    zor_error("Can't DEALLOCATE a protected POINTER '%s' at %L", sym->name, &e->where);
    return FAILURE;
  }
  for (zor_ref *r = e->ref; r != nullptr; r = r->next)
    if (r->type == REF_COARRAY) {
      zor_error("Cannot DEALLOCATE on another image at %L", &e->where);
      return FAILURE;
    }
  // Must come before the INTENT(IN) test, which concerns allocatables, and before deallocatable,
  // which would refuse a pointer.
  if (zor_pointer_expr(e)) return SUCCESS;
  if (sym->attr.allocatable && sym->attr.dummy && sym->attr.intent == INTENT_IN) {
    zor_error("Can't DEALLOCATE INTENT(IN) variable '%s' at %L", sym->name, &e->where);
    return FAILURE;
  }
  if (!deallocatable(e))
    zor_error("Expression in DEALLOCATE statement at %L must be ALLOCATABLE or "
              "a POINTER", &e->where);
  return SUCCESS;
}

static zor_try resolve_deallocate(zor_code *c) {
  bool fail = false;
  if (zor_expr *stat = c->expr) {
    if (stat->symbol != nullptr) zor_set_usage(stat->symbol, &stat->where, 1, 0);
    if (stat->ts.type != BT_INTEGER) {
      zor_error("STAT tag in DEALLOCATE statement at %L must be of type INTEGER",
                &stat->where);
      fail = true;
    } else if (stat->rank != 0) {
      zor_error("STAT tag in DEALLOCATE statement at %L must be scalar",
                &stat->where);
      fail = true;
    }
  }
  // A FAILURE from an object ends the checks of the remaining objects but not the walk; the result
  // of this statement depends on the STAT variable alone.
  for (zor_alloc *a = c->ext.alloc_list; a != nullptr; a = a->next)
    if (resolve_deallocate_expr(a->expr) == FAILURE) break;
  return fail ? FAILURE : SUCCESS;
}

// ---------------------------------------------------------------------------
// Input/output items, image control and the smaller rules
// ---------------------------------------------------------------------------

static bool private_components(zor_symbol *derived) {
  // A PRIVATE statement for the whole type has the same effect as one private component.
  if (derived->component_access == ACCESS_PRIVATE) return true;
  for (zor_component *c = derived->components; c != nullptr; c = c->next)
    if (c->access == ACCESS_PRIVATE) return true;
  return false;
}

static zor_try resolve_transfer(zor_code *c) {
  zor_expr *e = c->expr;
  if (e == nullptr) return SUCCESS;
  if (e->type == EXPR_NULL) {
    zor_error("Can't transfer a NULL() pointer at %L", &e->where);
    return FAILURE;
  }
  if (e->ts.type == BT_DERIVED && e->ts.derived != nullptr) {
    zor_symbol *derived = e->ts.derived;
    for (zor_component *comp = derived->components; comp != nullptr; comp = comp->next) {
      if (comp->pointer) {
        zor_error("Data transfer element at %L cannot have POINTER components",
                  &e->where);
        return FAILURE;
      }
      if (comp->allocatable) {
        zor_error("Data transfer element at %L cannot have ALLOCATABLE components",
                  &e->where);
        return FAILURE;
      }
    }
    // Private components are hidden just from units that got the type through USE; where the type
    // is defined they may be transferred.
    if (derived->attr.use_assoc && private_components(derived)) {
      zor_error("Data transfer element at %L cannot have PRIVATE components",
                &e->where);
      return FAILURE;
    }
  }
  if (e->type != EXPR_VARIABLE || e->symbol == nullptr) return SUCCESS;
  zor_symbol *sym = e->symbol;
  // READ stores into the item, so it is defined; INQUIRE marks it as both defined and used; other
  // transfers just read it.
  switch (c->ext.transfer) {
  case M_READ: zor_set_usage(sym, nullptr, 1, 0); break;
  case M_INQUIRE: zor_set_usage(sym, nullptr, 1, 1); break;
  default: zor_set_usage(sym, nullptr, 0, 1); break;
  }
  if (sym->as != nullptr && sym->as->type == AS_ASSUMED_SIZE) {
    zor_ref *last = nullptr;
    for (zor_ref *r = e->ref; r != nullptr; r = r->next)
      if (r->type == REF_ARRAY) last = r;
    // The extent of the last dimension of an assumed-size array is unknown. For a(*), the bare
    // name a and the section a(2:) are refused, while a(1:5) gives its own end and passes.
    bool unbounded = last == nullptr || last->u.ar.type == AR_FULL;
    // Only a range in the last dimension can run to the unknown upper
    // bound; an element there (a(1:n, 1)) is bounded.
    if (!unbounded && last->u.ar.type == AR_SECTION && last->u.ar.dimen > 0 &&
        last->u.ar.dimen_type[last->u.ar.dimen - 1] == DIMEN_RANGE &&
        last->u.ar.end[last->u.ar.dimen - 1] == nullptr)
      unbounded = true;
    if (unbounded) {
      zor_error("Data transfer element at %L cannot be an unbounded reference "
                "to an assumed-size array", &e->where);
      return FAILURE;
    }
  }
  for (zor_ref *r = e->ref; r != nullptr; r = r->next)
    if (r->type == REF_ARRAY && r->u.ar.type != AR_FULL) sym->attr.desc = 1;
  return SUCCESS;
}

static zor_try resolve_iolength(zor_code *c) {
  zor_expr *e = c->expr;
  if (e == nullptr) return SUCCESS;
  if (e->ts.type != BT_INTEGER || e->ts.kind != zor_default_integer_kind(1)) {
    zor_error("IOLENGTH variable in INQUIRE statement at %L must be default "
              "integer", &e->where);
    return FAILURE;
  }
  if (e->type != EXPR_VARIABLE || e->symbol == nullptr) {
    zor_error("IOLENGTH tag at %L must specify a variable", &e->where);
    return FAILURE;
  }
  zor_set_usage(e->symbol, &e->where, 1, 0);
  return SUCCESS;
}

static zor_try resolve_sync(zor_code *c) {
  // The image set, in `expr`, was resolved with the statement.
  if (c->type == EXEC_SYNC_IMAGES && c->expr != nullptr) {
    if (c->expr->ts.type != BT_INTEGER) {
      zor_error("Image number at %L must be an INTEGER", &c->expr->where);
      return FAILURE;
    }
    if (c->expr->rank > 1) {
      zor_error("Image list %L can be at most rank one", &c->expr->where);
      return FAILURE;
    }
  }
  // The STAT and ERRMSG expressions are resolved here because resolve_statement_parts covers
  // `expr`, `expr2` and the symbol, not the fields under `ext`.
  if (zor_expr *stat = c->ext.sync.stat) {
    if (zor_resolve_expr(stat) == FAILURE) return FAILURE;
    if (stat->ts.type != BT_INTEGER) {
      zor_error("STAT tag at %L must be an INTEGER", &stat->where);
      return FAILURE;
    }
    if (stat->symbol != nullptr) zor_set_usage(stat->symbol, &stat->where, 1, 0);
  }
  if (zor_expr *msg = c->ext.sync.errmsg) {
    if (zor_resolve_expr(msg) == FAILURE) return FAILURE;
    if (msg->ts.type != BT_CHARACTER) {
      zor_error("ERRMSG tag at %L must be of type CHARACTER", &msg->where);
      return FAILURE;
    }
    if (msg->symbol != nullptr) zor_set_usage(msg->symbol, &msg->where, 1, 0);
  }
  return SUCCESS;
}

static void resolve_goto(zor_code *c) {
  // A GOTO with a fixed label has nothing else to check. Without one it is an assigned GOTO
  // through a variable; the labels it may list are covered by check_referenced_labels.
  if (c->label != nullptr) {
    resolve_branch(c->label, c, &c->where);
    return;
  }
  zor_expr *var = c->expr;
  if (var == nullptr) return;
  const char *name = var->symbol != nullptr ? var->symbol->name : "";
  if (var->ts.type != BT_INTEGER) {
    zor_error("GOTO variable '%s' at %L must be INTEGER", name, &var->where);
    return;
  }
  if (var->rank != 0) {
    zor_error("GOTO variable '%s' at %L must be scalar", name, &var->where);
    return;
  }
  if (var->symbol != nullptr) zor_set_usage(var->symbol, nullptr, 0, 1);
}

static zor_try resolve_label_assign(zor_code *c) {
  zor_expr *var = c->expr;
  if (var == nullptr) return SUCCESS;
  if (var->rank != 0) {
    zor_error("ASSIGN variable '%s' at %L must be scalar",
              var->symbol != nullptr ? var->symbol->name : "", &var->where);
    return FAILURE;
  }
  if (var->type != EXPR_VARIABLE || var->symbol == nullptr) {
    zor_error("ASSIGN statement at %L must be to a variable", &var->where);
    return FAILURE;
  }
  if (var->ts.type != BT_INTEGER) {
    zor_error("ASSIGN variable at %L must be of type INTEGER", &var->where);
    return FAILURE;
  }
  // Just the definition is tested, not whether the label can be branched to.
  if (c->label != nullptr && c->label->defined == ST_LABEL_UNKNOWN) {
    zor_error("Label %d at %L is never defined", c->label->value, &c->label->where);
    return FAILURE;
  }
  zor_set_usage(var->symbol, &var->where, 1, 0);
  return SUCCESS;
}

static void resolve_if_condition(zor_code *c, bool *ok) {
  *ok = c->expr == nullptr || scalar_logical(c->expr);
  if (!*ok)
    zor_error("IF clause at %L requires a scalar LOGICAL expression", &c->expr->where);
}

// ---------------------------------------------------------------------------
// ENTRY
// ---------------------------------------------------------------------------

static void mark_formals(zor_symbol *proc, bool seen) {
  if (proc == nullptr) return;
  for (zor_formal_arglist *f = proc->formal; f != nullptr; f = f->next)
    if (zor_symbol *sym = f->sym) {
      if (seen) sym->attr.seen_formal = 1;
      sym->attr.used_formal = 0;
    }
}

// Before the walk: the unit's dummies are seen; no dummy is used yet.
static void prepare_entry_checks(zor_namespace *ns) {
  // The two calls differ on purpose of the flag: dummies of the procedure itself are available
  // from the first statement, those of an ENTRY just from that ENTRY on. A dummy that both share
  // stays marked as seen.
  mark_formals(ns->proc_name, true);
  for (zor_code *c = ns->code; c != nullptr; c = c->next)
    if (c->type == EXEC_ENTRY) mark_formals(c->sym, false);
}

static void resolve_entry_statement(zor_code *c) {
  if (c->sym == nullptr) return;
  // The walk goes in source order, so a use mark set by now comes from a statement before the
  // ENTRY. If y = b stands before ENTRY e(b), b is reported, unless b is also a dummy of the
  // unit's procedure. Marking it seen keeps a second ENTRY with the same dummy from repeating the
  // error.
  for (zor_formal_arglist *f = c->sym->formal; f != nullptr; f = f->next) {
    zor_symbol *sym = f->sym;
    if (sym == nullptr || sym->attr.seen_formal) continue;
    sym->attr.seen_formal = 1;
    if (sym->attr.used_formal)
      zor_error("Formal parameter '%s' in ENTRY statement at %L is used before "
                "the ENTRY statement", sym->name, &c->where);
  }
}

// ---------------------------------------------------------------------------
// The statement walk
// ---------------------------------------------------------------------------

// Resolves an expression of a statement that defines its variable: the
// resolution itself must not count as a use or a definition.
static zor_try resolve_target(zor_expr *e) {
  // Restores the `set` mark as well as `used`. The rule of the statement runs afterwards and
  // records the real effect, such as defined for a READ item and used for a WRITE item.
  if (e == nullptr || e->symbol == nullptr) return zor_resolve_expr(e);
  zor_symbol *sym = e->symbol;
  const unsigned used = sym->attr.used, set = sym->attr.set;
  zor_try t = zor_resolve_expr(e);
  sym->attr.used = used;
  sym->attr.set = set;
  return t;
}

// Steps 2 and 3 of a statement: its expressions and its symbol.
static zor_try resolve_statement_parts(zor_code *c) {
  zor_try t;
  if (c->type == EXEC_ASSIGN || c->type == EXEC_POINTER_ASSIGN ||
      c->type == EXEC_TRANSFER) {
    t = resolve_target(c->expr);
  } else if (c->type == EXEC_FORALL) {
    // The flag covers the mask and not `expr2` or the symbol, and it is restored before a failure
    // is returned.
    const int old = forall_mask;
    forall_mask = 1;
    t = zor_resolve_expr(c->expr);
    forall_mask = old;
  } else {
    t = zor_resolve_expr(c->expr);
  }
  // Expressions a statement does not have are passed on as null without a test, so
  // zor_resolve_expr has to accept null.
  if (t == FAILURE || zor_resolve_expr(c->expr2) == FAILURE) return FAILURE;
  if (c->sym != nullptr && resolve_symbol(c->sym) == FAILURE) return FAILURE;
  return SUCCESS;
}

// The records of the ELSE lists of an IF chain, kept until the whole chain
// is walked and then dropped innermost first.
class else_frames {
 public:
  else_frames() : saved_(ws->cs_base) {}
  ~else_frames() {
    // The entries must be erased while the records still exist, and the chain goes back to what it
    // was before the first push, on a failure as well.
    while (!recs_.empty()) {
      ws->active.erase(recs_.back().head);
      recs_.pop_back();
    }
    ws->cs_base = saved_;
  }
  else_frames(const else_frames &) = delete;
  else_frames &operator=(const else_frames &) = delete;
  void push(zor_code *head) {
    // `current` can be set once, as the list holds a single IF and never advances.
    recs_.push_back(code_stack{head, head, ws->cs_base});
    ws->cs_base = &recs_.back();
    ws->active[head] = &recs_.back();
  }

 private:
  // A deque keeps the addresses of its elements when more are added at the end. With a vector,
  // growth would move the records and leave `cs_base` and `ws->active` pointing at freed memory.
  std::deque<code_stack> recs_;
  code_stack *saved_;
};

// An IF construct: the condition and blocks of the IF, then of each ELSE IF
// of its chain in turn, then the final ELSE block.  An ELSE holding a single
// IF is walked in this loop, so that a long ELSE IF chain costs no stack;
// its list still gets its record.
static zor_try resolve_if(zor_code *c, zor_namespace *ns) {
  // For IF (a), ELSE IF (b), ELSE S: the first pass walks the block of a and finds an ELSE list
  // holding one IF, which it pushes. The second pass walks the block of b and hands S to
  // resolve_code.
  else_frames frames;
  for (;;) {
    bool ok;
    resolve_if_condition(c, &ok);
    // A bad condition skips the blocks of this IF and the rest of its chain, while the statements
    // after the construct are still walked.
    if (!ok) return SUCCESS;
    if (resolve_code(c->block, ns) == FAILURE) return FAILURE;
    zor_code *rest = c->ext.block;
    if (rest == nullptr) return SUCCESS;
    // An ELSE list that starts with an IF but has more statements is no ELSE IF, so it takes the
    // normal route, which makes a record of its own.
    if (rest->type != EXEC_IF || rest->next != nullptr) return resolve_code(rest, ns);
    frames.push(rest);
    // Does for the nested IF what resolve_code does before a rule. Without it the condition would
    // reach resolve_if_condition unresolved.
    if (resolve_statement_parts(rest) == FAILURE) return FAILURE;
    c = rest;
  }
}

static zor_try resolve_select_construct(zor_code *c, zor_namespace *ns) {
  zor_expr *selector = c->expr != nullptr ? c->expr : c->expr2;
  // The construct itself decides which selectors it can judge yet.
  if (selector != nullptr && zor_resolve_select(c) == FAILURE) return FAILURE;
  for (zor_code *b = c->block; b != nullptr; b = b->block) {
    // Case values are resolved before the body of their clause, and a failure in either ends the
    // construct.
    if (zor_resolve_expr(b->expr) == FAILURE) return FAILURE;
    if (resolve_code(b->next, ns) == FAILURE) return FAILURE;
  }
  return SUCCESS;
}

static zor_try resolve_io_statement(zor_code *c) {
  switch (c->type) {
  case EXEC_OPEN:
    // The label is checked just when the specifiers were valid, and bad specifiers do not end the
    // walk. FLUSH, WAIT, READ and WRITE differ: their failure is passed up.
    if (zor_resolve_open(c->ext.open) == SUCCESS)
      resolve_branch(c->ext.open->err, c, &c->where);
    return SUCCESS;
  case EXEC_CLOSE:
    if (zor_resolve_close(c->ext.close) == SUCCESS)
      resolve_branch(c->ext.close->err, c, &c->where);
    return SUCCESS;
  case EXEC_BACKSPACE: case EXEC_ENDFILE: case EXEC_REWIND:
    if (zor_resolve_filepos(c->ext.filepos) == SUCCESS)
      resolve_branch(c->ext.filepos->err, c, &c->where);
    return SUCCESS;
  case EXEC_INQUIRE:
    if (zor_resolve_inquire(c->ext.inquire) == SUCCESS)
      resolve_branch(c->ext.inquire->err, c, &c->where);
    return SUCCESS;
  case EXEC_FLUSH:
    return zor_resolve_flush(c->ext.flush);
  case EXEC_WAIT:
    return zor_resolve_wait(c->ext.wait);
  case EXEC_READ: case EXEC_WRITE:
    if (zor_resolve_dt(c) == FAILURE) return FAILURE;
    resolve_branch(c->ext.dt->err, c, &c->where);
    resolve_branch(c->ext.dt->end, c, &c->where);
    resolve_branch(c->ext.dt->eor, c, &c->where);
    return SUCCESS;
  default:
    return SUCCESS;
  }
}

// The rule of one statement kind: FAILURE when the error found ends the walk.
static zor_try resolve_rule(zor_code *c, zor_namespace *ns) {
  switch (c->type) {
  case EXEC_NOP: case EXEC_CONTINUE: case EXEC_DT_END: case EXEC_SYNC_TEAM:
  case EXEC_STOP: case EXEC_CYCLE: case EXEC_EXIT: case EXEC_ALL_STOP:
    return SUCCESS;
  case EXEC_ASSIGN:
    return resolve_assign(c, ns);
  case EXEC_POINTER_ASSIGN:
    return resolve_pointer_assign(c);
  case EXEC_GOTO:
    resolve_goto(c);
    return SUCCESS;
  case EXEC_CALL:
    return resolve_call(c);
  case EXEC_PAUSE:
    if (c->expr != nullptr && c->expr->ts.type != BT_INTEGER &&
        c->expr->ts.type != BT_CHARACTER)
      zor_error("PAUSE code at %L must be INTEGER or CHARACTER", &c->expr->where);
    return SUCCESS;
  case EXEC_RETURN:
    if (c->expr != nullptr) {
      if (c->expr->ts.type != BT_INTEGER)
        zor_error("Alternate RETURN statement at %L requires an INTEGER return "
                  "specifier", &c->expr->where);
      else if (c->expr->rank != 0)
        zor_error("Alternate RETURN statement at %L must be scalar", &c->expr->where);
    }
    return SUCCESS;
  case EXEC_ENTRY:
    resolve_entry_statement(c);
    return SUCCESS;
  case EXEC_IF:
    return resolve_if(c, ns);
  case EXEC_ARITHMETIC_IF:
    if (c->expr != nullptr && c->expr->ts.type != BT_INTEGER &&
        c->expr->ts.type != BT_REAL)
      zor_error("Arithmetic IF statement at %L requires a numeric expression",
                &c->expr->where);
    for (zor_st_label *l : {c->label, c->label2, c->label3}) {
      if (l == nullptr) continue;
      // resolve_branch returns nothing, so the error count shows whether the label was rejected. A
      // warning does not count, nor does an undefined label that was reported earlier, since it
      // gives no new error.
      const int before = error_count();
      resolve_branch(l, c, &c->where);
      if (error_count() != before) return FAILURE;
    }
    return SUCCESS;
  case EXEC_DO:
    // The result is dropped so that the body is still checked when the loop control is wrong.
    if (c->ext.iterator != nullptr) (void)zor_resolve_iterator(c->ext.iterator);
    return resolve_code(c->block, ns);
  case EXEC_DO_WHILE: {
    // The body is walked before transform_while puts its test in front. Otherwise the list would
    // start with a different statement from the one collect_label_sites recorded, and the
    // condition would be resolved a second time.
    if (resolve_code(c->block, ns) == FAILURE) return FAILURE;
    if (c->expr != nullptr && !scalar_logical(c->expr)) {
      zor_error("Exit condition of DO WHILE loop at %L must be a scalar LOGICAL "
                "expression", &c->expr->where);
      return SUCCESS;
    }
    transform_while(c);
    return SUCCESS;
  }
  case EXEC_CRITICAL:
    return resolve_code(c->block, ns);
  case EXEC_SELECT:
    return resolve_select_construct(c, ns);
  case EXEC_FORALL:
    return resolve_forall(c, ns);
  case EXEC_WHERE:
    return resolve_where(c, ns);
  case EXEC_LABEL_ASSIGN:
    return resolve_label_assign(c);
  case EXEC_ALLOCATE:
    return resolve_allocate(c);
  case EXEC_DEALLOCATE:
    return resolve_deallocate(c);
  case EXEC_OPEN: case EXEC_CLOSE: case EXEC_BACKSPACE: case EXEC_ENDFILE:
  case EXEC_REWIND: case EXEC_INQUIRE: case EXEC_READ: case EXEC_WRITE:
  case EXEC_FLUSH: case EXEC_WAIT:
    return resolve_io_statement(c);
  case EXEC_IOLENGTH:
    return resolve_iolength(c);
  case EXEC_TRANSFER:
    return resolve_transfer(c);
  case EXEC_SYNC_ALL: case EXEC_SYNC_MEMORY: case EXEC_SYNC_IMAGES:
    return resolve_sync(c);
  default:
    zor_internal_error("resolve_code(): Bad statement code");
  }
}

// Rules may rewrite a statement in place, but they must leave the node and its `next` link in the
// list, as the loop reads `c->next` after the rule has run.
static zor_try resolve_code(zor_code *code, zor_namespace *ns) {
  list_frame frame(code);
  for (zor_code *c = code; c != nullptr; c = c->next) {
    frame.rec()->current = c;
    if (resolve_statement_parts(c) == FAILURE) return FAILURE;
    if (resolve_rule(c, ns) == FAILURE) return FAILURE;
  }
  return SUCCESS;
}

// ---------------------------------------------------------------------------
// End-of-unit checks
// ---------------------------------------------------------------------------

// Labels defined and never referenced (110), or referenced only by
// statements that cannot branch to them (111), in order of appearance.
static void warn_unused_label(zor_namespace *ns) {
  zor_st_label *oldest = ns->st_labels;
  if (oldest == nullptr) return;
  while (oldest->next != nullptr) oldest = oldest->next;
  // `next` leads to the oldest label, so the list is followed to its end and then back through
  // `prev`. Undefined labels are skipped here, being errors that other checks report.
  for (zor_st_label *l = oldest; l != nullptr; l = l->prev) {
    if (l->defined == ST_LABEL_UNKNOWN) continue;
    if (l->referenced == ST_LABEL_UNKNOWN)
      zor_warning(110, "Label %d at %L defined but not used", l->value, &l->where);
    else if (l->referenced == ST_LABEL_BAD_TARGET)
      zor_warning(111, "Label %d at %L defined but cannot be used", l->value, &l->where);
  }
}

// INTENT(OUT) dummies of the unit's procedure that nothing sets.
static void check_formal_usage(zor_namespace *ns) {
  // Needs the marks that the walk of the code leaves on the dummies, so it must run after
  // resolve_code.
  if (ns->state != COMP_SUBROUTINE && ns->state != COMP_FUNCTION) return;
  if (ns->proc_name == nullptr) return;
  for (zor_formal_arglist *f = ns->proc_name->formal; f != nullptr; f = f->next) {
    zor_symbol *sym = f->sym;
    // Allocating an allocatable dummy defines it as much as assigning it.
    if (sym != nullptr && sym->attr.intent == INTENT_OUT && !sym->attr.set &&
        !sym->attr.alloced)
      zor_warning(158, "INTENT(OUT) variable '%s' at %L is never set", sym->name,
                  &sym->declared_at);
  }
}

// Visits the whole tree of named blocks; the entries chained at each node are all marked as saved.
static void save_common(zor_symtree *st) {
  if (st == nullptr) return;
  save_common(st->left);
  save_common(st->right);
  for (common_head *h = st->n.common; h != nullptr; h = h->next) h->saved = 1;
}

// ---------------------------------------------------------------------------
// The order of passes
// ---------------------------------------------------------------------------

static zor_try resolve_contained(zor_namespace *ns) {
  zor_symbol *proc = ns->proc_name;
  const bool pure = proc != nullptr && zor_pure(proc);
  for (zor_namespace *child = ns->contained; child != nullptr; child = child->sibling) {
    // Purity is tested before the child is resolved, so a child that breaks the rule gives this
    // one error and none from its own code.
    if (pure && child->proc_name != nullptr && !zor_pure(child->proc_name)) {
      zor_error("Contained procedure '%s' at %L of a PURE procedure must also "
                "be PURE", child->proc_name->name, &child->proc_name->declared_at);
      return FAILURE;
    }
    if (zor_resolve(child) == FAILURE) return FAILURE;
  }
  return SUCCESS;
}

// Labels referenced where no statement node keeps them (the list of an
// assigned GOTO) and never defined, in order of appearance; those a branch
// check already reported are not reported again.
static void check_referenced_labels(zor_namespace *ns) {
  zor_st_label *oldest = ns->st_labels;
  if (oldest == nullptr) return;
  while (oldest->next != nullptr) oldest = oldest->next;
  for (zor_st_label *l = oldest; l != nullptr; l = l->prev)
    if (l->defined == ST_LABEL_UNKNOWN && l->referenced != ST_LABEL_UNKNOWN &&
        ws->undefined_reported.insert(l).second)
      zor_error("Label %d referenced at %L is never defined", l->value, &l->where);
}

static zor_try resolve_unit(zor_namespace *ns) {
  // Contained units come first, and errors already counted stop the unit too, even when this step
  // itself succeeds.
  if (resolve_contained_functions(ns) == FAILURE || error_count() != 0)
    return FAILURE;
  if (resolve_contained(ns) == FAILURE) return FAILURE;

  zor_forall_flag = 0;
  zor_check_interfaces(ns);
  if (resolve_initial_values(ns) == FAILURE) return FAILURE;
  // A SAVE for the whole unit covers its COMMON blocks as well; the named ones sit in a tree and
  // the blank one in a list of its own.
  if (ns->save_all) {
    save_common(ns->common_root);
    for (common_head *h = ns->blank_common; h != nullptr; h = h->next) h->saved = 1;
  }
  for (zor_data *d = ns->data; d != nullptr; d = d->next)
    if (resolve_data(d) == FAILURE) return FAILURE;
  if (resolve_common_blocks(ns) == FAILURE) return FAILURE;
  if (resolve_equivalences(ns) == FAILURE) return FAILURE;

  // Both preparations must precede the walk: ENTRY checks need cleared use marks, and branch
  // checks need the position of labels that come later in the source.
  prepare_entry_checks(ns);
  collect_label_sites(ns->code);
  if (resolve_code(ns->code, ns) == FAILURE) return FAILURE;
  // Comes after the walk so that labels already reported at a branch are known and not reported
  // twice.
  check_referenced_labels(ns);

  // Runs after the code so that it sees what the statements did to the symbols. Interface bodies
  // met here are resolved by a nested zor_resolve, which brings its own walk state.
  if (resolve_symbols(ns) == FAILURE) return FAILURE;
  if (zor_option.unused_label) warn_unused_label(ns);
  check_formal_usage(ns);
  if (resolve_proc(ns) == FAILURE) return FAILURE;
  for (zor_charlen *cl = ns->cl_list; cl != nullptr; cl = cl->next)
    if (resolve_charlen(cl) == FAILURE) return FAILURE;
  resolve_common_block1(ns);
  if (zor_resolve_entry(ns) == FAILURE) return FAILURE;
  if (resolve_uop(ns) == FAILURE || mark_intrinsic_operators(ns) == FAILURE ||
      check_generic(ns) == FAILURE)
    return FAILURE;
  return SUCCESS;
}

// Can be entered again while another unit is being resolved: the current namespace and the walk
// state are saved here and put back on success and failure alike.
zor_try zor_resolve(zor_namespace *ns) {
  zor_namespace *old_ns = zor_current_ns;
  // Null means that this is the outermost call. Just that one commits the symbols, and it does so
  // even after FAILURE; contained units and interface bodies leave the commit to it.
  walk_state *old_ws = ws;
  walk_state state;
  ws = &state;
  zor_current_ns = ns;
  zor_try t = resolve_unit(ns);
  // What resolution changed in the symbols is part of the unit now.
  if (old_ws == nullptr) zor_commit_symbols();
  zor_current_ns = old_ns;
  ws = old_ws;
  return t;
}

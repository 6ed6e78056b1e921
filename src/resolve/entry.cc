// ENTRY processing.  During resolution the results of a function and of its
// ENTRY points are checked to be able to share one result.  After the unit
// has been resolved, dumped, scalarized and written to its module file, a
// procedure with ENTRY statements is rewritten into one master subroutine,
// "__zor_master_%d", that owns the whole body and begins with a branch on
// an entry number, and one thin procedure per entry point whose body is a
// single CALL of the master.  After that no procedure has more than one
// entry point.
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "arith/arith.h"
#include "parse/parse.h"
#include "resolve/resolve.h"

// Masters are numbered for the whole run, the first one 0.
static int master_count;

void zor_entry_reset() { master_count = 0; }

// ---------------------------------------------------------------------------
// The list of entries
// ---------------------------------------------------------------------------

// The entries are numbered in the order of their ENTRY statements.  The
// shape of the symbol tree would give another fixed order for one build,
// but it follows the run-wide sequence of tree priorities, so that any
// change in how many names were stored before would renumber the entries.
std::vector<zor_symbol *> zor_find_entries(zor_namespace *ns) {
  std::vector<zor_symbol *> list;
  std::unordered_set<zor_symbol *> seen;
  // Depth first in source order: a block's statements come before what
  // follows the statement that holds it.
  std::vector<zor_code *> work{ns->code};
  while (!work.empty()) {
    zor_code *c = work.back();
    work.pop_back();
    if (c == nullptr) continue;
    if (c->type == EXEC_ENTRY && c->sym != nullptr && c->sym->attr.entry &&
        seen.insert(c->sym).second)
      list.push_back(c->sym);
    work.push_back(c->next);
    if (c->type == EXEC_IF) work.push_back(c->ext.block);
    work.push_back(c->block);
  }
  return list;
}

// ---------------------------------------------------------------------------
// Result checks
// ---------------------------------------------------------------------------

static int result_rank(zor_symbol *res) { return res->as != nullptr ? res->as->rank : 0; }

// Whether two results can share storage: same type, both or neither
// POINTER, same rank, and equal extents wherever both are known.
static bool results_agree(zor_symbol *a, zor_symbol *b) {
  if (!zor_compare_types(&a->ts, &b->ts)) return false;
  if (a->attr.pointer != b->attr.pointer) return false;
  if (result_rank(a) != result_rank(b)) return false;
  for (int d = 0; d < result_rank(a); d++) {
    bignum ea = zor_spec_dimen_size(a->as, d);
    bignum eb = zor_spec_dimen_size(b->as, d);
    if (ea != nullptr && eb != nullptr) {
      if (bi_compare(ea, eb) != 0) return false;
    } else {
      big_free(ea);
      big_free(eb);
    }
  }
  return true;
}

// A result that must stand on its own: a scalar, not a POINTER, of a
// default INTEGER, LOGICAL, REAL or DOUBLE PRECISION kind.  `proc` names it.
static zor_try acceptable_result(zor_symbol *proc) {
  zor_symbol *res = proc->result != nullptr ? proc->result : proc;
  if (res->attr.pointer) {
    zor_error("ENTRY '%s' at %L cannot be a POINTER", proc->name, &proc->declared_at);
    return FAILURE;
  }
  if (res->attr.dimension || res->as != nullptr) {
    zor_error("ENTRY '%s' at %L cannot be an array", proc->name, &proc->declared_at);
    return FAILURE;
  }
  const int kind = res->ts.kind;
  bool ok = false;
  switch (res->ts.type) {
  case BT_INTEGER: ok = kind == zor_default_integer_kind(0); break;
  case BT_LOGICAL: ok = kind == zor_default_logical_kind(); break;
  case BT_REAL:
  case BT_COMPLEX:
    ok = kind == zor_default_real_kind(0) || kind == zor_default_double_kind();
    break;
  default: break;
  }
  if (!ok) {
    zor_error("ENTRY '%s' at %L cannot be of type %s", proc->name, &proc->declared_at,
              zor_typename(&res->ts));
    return FAILURE;
  }
  return SUCCESS;
}

zor_try zor_resolve_entry(zor_namespace *ns) {
  zor_symbol *proc = ns->proc_name;
  if (proc == nullptr || !proc->attr.function) return SUCCESS;
  const std::vector<zor_symbol *> entries = zor_find_entries(ns);
  zor_symbol *fres = proc->result != nullptr ? proc->result : proc;

  for (zor_symbol *el : entries) {
    zor_symbol *eres = el->result != nullptr ? el->result : el;
    if (!results_agree(eres, fres)) {
      if (acceptable_result(proc) == FAILURE) return FAILURE;
      for (zor_symbol *other : entries)
        if (acceptable_result(other) == FAILURE) return FAILURE;
      return SUCCESS;
    }
    if (el->attr.function && eres->value != nullptr) {
      zor_error("ENTRY '%s' at %L cannot have an initial value", el->name,
                &eres->value->where);
      return FAILURE;
    }
    if (proc->attr.recursive && eres->ts.type == BT_CHARACTER &&
        (eres->ts.cl == nullptr || eres->ts.cl->length == nullptr)) {
      zor_error("RECURSIVE ENTRY '%s' at %L cannot return an assumed-length CHARACTER",
                el->name, &el->declared_at);
      return FAILURE;
    }
  }
  return SUCCESS;
}

// ---------------------------------------------------------------------------
// The expression walk
// ---------------------------------------------------------------------------

using symbol_map = std::unordered_map<zor_symbol *, zor_symbol *>;

static void move_ref(zor_ref *r, const symbol_map &map);

// Replaces, in `e`, every symbol of `map` by its new symbol.
static void move_expr(zor_expr *e, const symbol_map &map) {
  if (e == nullptr) return;
  switch (e->type) {
  case EXPR_CONSTANT:
  case EXPR_NULL:
    return;
  case EXPR_VARIABLE:
  case EXPR_FUNCTION:
  case EXPR_UNKNOWN: {
    auto it = map.find(e->symbol);
    if (it != map.end()) e->symbol = it->second;
    break;
  }
  default: break;
  }
  move_ref(e->ref, map);
  switch (e->type) {
  case EXPR_OP:
    move_expr(e->value.op.op1, map);
    move_expr(e->value.op.op2, map);
    break;
  case EXPR_FUNCTION:
    for (zor_actual_arglist *a = e->value.function.actual; a != nullptr; a = a->next)
      if (a->type != ARG_ALT_RETURN) move_expr(a->u.expr, map);
    break;
  case EXPR_ARRAY:
  case EXPR_STRUCTURE:
    for (zor_constructor *c = e->value.constructor.c; c != nullptr; c = c->next) {
      move_expr(c->expr, map);
      if (c->iterator != nullptr) {
        move_expr(c->iterator->var, map);
        move_expr(c->iterator->start, map);
        move_expr(c->iterator->end, map);
        move_expr(c->iterator->step, map);
      }
    }
    break;
  default: break;
  }
}

static void move_ref(zor_ref *r, const symbol_map &map) {
  for (; r != nullptr; r = r->next) {
    switch (r->type) {
    case REF_ARRAY:
      for (int i = 0; i < ZOR_MAX_DIMENSIONS; i++) {
        move_expr(r->u.ar.start[i], map);
        move_expr(r->u.ar.end[i], map);
        move_expr(r->u.ar.stride[i], map);
      }
      break;
    case REF_SUBSTRING:
      move_expr(r->u.ss.start, map);
      move_expr(r->u.ss.end, map);
      break;
    default: break;
    }
  }
}

// ---------------------------------------------------------------------------
// Thin procedures
// ---------------------------------------------------------------------------

// The symbol of `name` in W's tree, made there when absent, for a scope that
// is being built (no host association is looked for).
static zor_symbol *local_symbol(zor_namespace *w, const char *name) {
  zor_symbol *sym = nullptr;
  zor_symtree *st = zor_find_symtree(w->sym_root, name);
  if (st != nullptr) return st->n.sym;
  (void)zor_get_symbol(name, w, &sym);
  return sym;
}

// A new length node in `w` holding a copy of `cl`'s length.
static zor_charlen *copy_charlen(zor_namespace *w, zor_charlen *cl) {
  zor_charlen *n = zor_get_charlen(w);
  if (cl != nullptr) {
    n->length = zor_copy_expr(cl->length);
    n->resolved = cl->resolved;
  }
  return n;
}

static zor_actual_arglist *new_arg(zor_expr *e) {
  auto *a = static_cast<zor_actual_arglist *>(zor_getmem(sizeof(zor_actual_arglist)));
  a->type = ARG_EXPR;
  a->u.expr = e;
  return a;
}

// Makes the thin procedure of entry point `n` in `w`: the wrapper symbol
// with its own dummies, and a single CALL of the master.
static void thin_procedure(zor_namespace *w, zor_symbol *e, int n, zor_symbol *master) {
  zor_namespace *old_ns = zor_current_ns;
  zor_current_ns = w;

  // 1. The wrapper: for a module procedure the procedure's own symbol,
  //    otherwise a new symbol of its name in W.
  zor_symbol *wrapper;
  if (w->parent != nullptr) {
    zor_symtree *st = zor_find_symtree(w->sym_root, e->name);
    if (st == nullptr) {
      st = zor_new_symtree(&w->sym_root, e->name);
      st->n.sym = e;
      e->refs++;
    }
    wrapper = e;
  } else {
    wrapper = local_symbol(w, e->name);
    wrapper->ts = e->ts;
    wrapper->attr = e->attr;
    wrapper->declared_at = e->declared_at;
  }
  wrapper->module = e->module;
  wrapper->attr.entry = 0;

  // 2. The results of every entry point share storage in the master.
  zor_symbol *eres = nullptr;
  if (e->attr.function) {
    eres = e->result != nullptr ? e->result : e;
    eres->attr.entry_result = 1;
  }
  e->attr.entry = 1;

  // 3. The wrapper's result and dummy list.
  const bool array_result = eres != nullptr && eres->as != nullptr;
  if (eres != nullptr) {
    wrapper->ts = eres->ts;
    // A wrapper that is itself the result variable (a module procedure
    // without RESULT) is also the master's view of the result: its shape
    // stays as declared.
    if (array_result && wrapper != eres) {
      zor_free_array_spec(wrapper->as);
      wrapper->as = zor_copy_array_spec(eres->as);
      zor_array_spec *as = wrapper->as;
      for (int i = 0; i < as->rank; i++) {
        zor_free_expr(as->lower[i]);
        zor_free_expr(as->upper[i]);
        as->lower[i] = as->upper[i] = nullptr;
      }
      as->type = AS_DEFERRED;
      wrapper->attr.dimension = 1;
      wrapper->attr.pointer = 1;
    }
    wrapper->result = wrapper;
  }
  zor_formal_arglist *old_formal = wrapper->formal;
  wrapper->formal = zor_copy_formal_arglist(e->formal);
  if (wrapper == e) zor_free_formal_arglist(old_formal);

  // 4. The scope is the wrapper's.
  w->proc_name = wrapper;

  // 5. What is passed for the result.
  zor_symbol *result_value;
  if (eres != nullptr) {
    result_value = wrapper;
    if (wrapper->ts.type == BT_CHARACTER) wrapper->ts.cl = copy_charlen(w, eres->ts.cl);
  } else {
    result_value = zor_get_temporary_int();
  }

  // 6. The dummies of this entry point, made in W.  Each keeps its declared
  //    bounds, so that an array dummy is passed as an array.
  symbol_map moved;
  std::vector<zor_symbol *> made;
  for (zor_formal_arglist *f = wrapper->formal; f != nullptr; f = f->next) {
    zor_symbol *old = f->sym;
    if (old == nullptr || moved.count(old) != 0) continue;
    zor_symbol *s = local_symbol(w, old->name);
    if (old->result != nullptr) {
      s->ts = old->result->ts;
      s->result = s;
    } else {
      s->ts = old->ts;
    }
    if (s->ts.type == BT_CHARACTER) s->ts.cl = copy_charlen(w, s->ts.cl);
    s->attr = old->attr;
    s->declared_at = old->declared_at;
    zor_free_array_spec(s->as);
    s->as = zor_copy_array_spec(old->as);
    moved[old] = s;
    made.push_back(s);
  }

  // 7. The copied lengths and bounds refer to the new dummies.
  if (eres != nullptr && wrapper->ts.type == BT_CHARACTER && wrapper->ts.cl != nullptr)
    move_expr(wrapper->ts.cl->length, moved);
  for (zor_symbol *s : made) {
    if (s->ts.type == BT_CHARACTER && s->ts.cl != nullptr) move_expr(s->ts.cl->length, moved);
    if (s->as != nullptr)
      for (int i = 0; i < s->as->rank; i++) {
        move_expr(s->as->lower[i], moved);
        move_expr(s->as->upper[i], moved);
      }
  }

  // 8. The dummy list names the new dummies.
  for (zor_formal_arglist *f = wrapper->formal; f != nullptr; f = f->next)
    if (f->sym != nullptr) f->sym = moved[f->sym];

  // 9. The arguments of the call: entry number, result, length, then the
  //    master's dummies in its order.
  zor_commit_symbols();
  zor_expr *number = zor_int_expr(n);
  number->where = e->declared_at;
  zor_actual_arglist *head = new_arg(number), *tail = head;

  zor_actual_arglist *res = new_arg(zor_get_variable_expr(result_value, &e->declared_at));
  if (array_result) res->type = ARG_ARRAY_DESC;
  if (eres != nullptr && wrapper->attr.pointer) res->pointer = 1;
  tail = tail->next = res;

  if (eres != nullptr && wrapper->ts.type == BT_CHARACTER)
    tail = tail->next = new_arg(zor_len_expr(zor_get_variable_expr(wrapper, &e->declared_at)));
  else
    tail = tail->next = new_arg(zor_null_expr(&e->declared_at));

  std::unordered_map<const char *, zor_symbol *> own_dummies;  // interned names
  for (zor_formal_arglist *f = wrapper->formal; f != nullptr; f = f->next)
    if (f->sym != nullptr) own_dummies.emplace(f->sym->name, f->sym);
  for (zor_formal_arglist *mf = master->formal; mf != nullptr; mf = mf->next) {
    if (mf->sym == nullptr) continue;
    auto found = own_dummies.find(mf->sym->name);
    zor_symbol *own = found != own_dummies.end() ? found->second : nullptr;
    zor_actual_arglist *a;
    if (own != nullptr) {
      a = new_arg(zor_get_variable_expr(own, &e->declared_at));
    } else {
      a = new_arg(nullptr);
      a->missing_arg_type = mf->sym->ts.type;
    }
    if (mf->sym->attr.pointer) a->pointer = 1;
    tail = tail->next = a;
  }

  // 10. The body.
  zor_code *call = zor_get_code(EXEC_CALL, &e->declared_at);
  call->sym = master;
  call->ext.sub.name = master->name;
  call->ext.sub.sub_name = master->name;
  call->ext.sub.actual = head;
  zor_free_statements(w->code);
  w->code = call;

  zor_commit_symbols();
  zor_current_ns = old_ns;
}

// ---------------------------------------------------------------------------
// The branch table
// ---------------------------------------------------------------------------

// The ENTRY statements of a code list and its nested blocks, by symbol.
static std::unordered_map<zor_symbol *, zor_code *> entry_statements(zor_code *code) {
  std::unordered_map<zor_symbol *, zor_code *> map;
  std::vector<zor_code *> work{code};
  while (!work.empty()) {
    zor_code *c = work.back();
    work.pop_back();
    for (; c != nullptr; c = c->next) {
      if (c->type == EXEC_ENTRY && c->sym != nullptr) map.emplace(c->sym, c);
      if (c->block != nullptr) work.push_back(c->block);
      if (c->type == EXEC_IF && c->ext.block != nullptr) work.push_back(c->ext.block);
    }
  }
  return map;
}

// ALLOCATE of the master's result dummy with the bounds of `res`, the
// result of an entry point declared at `where`.
static zor_code *allocate_array_return(zor_symbol *dummy, zor_symbol *res,
                                       const zor_locus *where) {
  zor_expr *e = zor_get_expr();
  e->type = EXPR_VARIABLE;
  e->symbol = dummy;
  e->ts = res->ts;
  e->rank = res->as->rank;
  e->where = *where;
  auto *ref = static_cast<zor_ref *>(zor_getmem(sizeof(zor_ref)));
  ref->type = REF_ARRAY;
  ref->where = *where;
  ref->u.ar.type = AR_SECTION;
  ref->u.ar.dimen = res->as->rank;
  for (int i = 0; i < res->as->rank; i++) {
    ref->u.ar.start[i] = zor_copy_expr(res->as->lower[i]);
    ref->u.ar.end[i] = zor_copy_expr(res->as->upper[i]);
    ref->u.ar.dimen_type[i] = DIMEN_RANGE;
    ref->u.ar.where[i] = *where;
  }
  e->ref = ref;

  zor_code *c = zor_get_code(EXEC_ALLOCATE, where);
  auto *a = static_cast<zor_alloc *>(zor_getmem(sizeof(zor_alloc)));
  a->expr = e;
  c->ext.alloc_list = a;
  return c;
}

// A CASE block of one value with body `body`.
static zor_code *case_block(int value, zor_code *body, const zor_locus *where) {
  zor_code *b = zor_get_code(EXEC_SELECT, where);
  auto *c = static_cast<zor_case *>(zor_getmem(sizeof(zor_case)));
  c->low = c->high = zor_int_expr(value);
  c->low->where = *where;
  c->where = *where;
  b->ext.case_list = c;
  b->next = body;
  return b;
}

// Adds a dummy of the master at the front of its argument list.
static void push_dummy(zor_symbol *master, zor_symbol *dummy) {
  dummy->attr.dummy = 1;
  auto *f = static_cast<zor_formal_arglist *>(zor_getmem(sizeof(zor_formal_arglist)));
  f->sym = dummy;
  f->where = master->declared_at;
  f->next = master->formal;
  master->formal = f;
}

// Puts in front of the master's code a SELECT CASE on the entry number
// that jumps to each ENTRY statement (allocating an array result first).
// The result variable of entry point `sym`; none for a subroutine.
static zor_symbol *result_of(zor_symbol *sym) {
  if (!sym->attr.function) return nullptr;
  return sym->result != nullptr ? sym->result : sym;
}

// The results are those of the entry points as declared: `results` holds,
// in order, the primary procedure's and each entry's, taken before the thin
// procedures were made (a module procedure's wrapper is its own symbol,
// which then becomes its own result).
static void entry_branch(zor_namespace *n, zor_symbol *proc, const std::vector<zor_symbol *> &entries,
                         const std::vector<zor_symbol *> &results) {
  zor_symbol *master = n->proc_name;
  zor_symbol *pres = results[0];
  const bool array_result = pres != nullptr && pres->as != nullptr;

  zor_typespec ts;
  if (pres != nullptr) {
    ts = pres->ts;
  } else {
    zor_clear_ts(&ts);
    ts.type = BT_INTEGER;
    ts.kind = zor_default_integer_kind(0);
  }

  // 1. Entry number, result and length, in that order in front.
  zor_symbol *length = zor_get_temporary_int();
  zor_symbol *result = zor_get_temporary(&ts, 0);
  if (pres != nullptr && pres->attr.pointer) result->attr.pointer = 1;
  zor_symbol *number = zor_get_temporary_int();
  push_dummy(master, length);
  push_dummy(master, result);
  push_dummy(master, number);

  // 2. The result's shape or length.
  if (array_result) {
    result->attr.dimension = 1;
    result->attr.pointer = 1;
    auto *as = static_cast<zor_array_spec *>(zor_getmem(sizeof(zor_array_spec)));
    as->rank = pres->as->rank;
    as->type = AS_DEFERRED;
    result->as = as;
  } else if (ts.type == BT_CHARACTER) {
    zor_charlen *cl = zor_get_charlen(n);
    cl->length = zor_get_variable_expr(length, &master->declared_at);
    result->ts.cl = cl;
  }

  // 3. One block per entry.
  const auto statements = entry_statements(n->code);
  zor_code *head = nullptr, **tail = &head;
  int i = 1;
  for (zor_symbol *el : entries) {
    auto found = statements.find(el);
    zor_code *target = found != statements.end() ? found->second : nullptr;
    zor_code *body = nullptr, **btail = &body;
    zor_symbol *eres = results[i];
    if (array_result && eres != nullptr && eres->as != nullptr && !eres->attr.pointer) {
      *btail = allocate_array_return(result, eres, &el->declared_at);
      btail = &(*btail)->next;
    }
    if (target != nullptr) {
      if (target->here == nullptr) {
        target->here = zor_get_st_label(-1);
        target->here->defined = ST_LABEL_TARGET;
        target->here->where = target->where;
      }
      target->here->referenced = ST_LABEL_TARGET;
      zor_code *jump = zor_get_code(EXEC_GOTO, &el->declared_at);
      jump->label = target->here;
      *btail = jump;
    }
    *tail = case_block(i++, body, &el->declared_at);
    tail = &(*tail)->block;
  }

  // 4. Entry point 0 allocates its result and goes on after the SELECT.
  if (array_result && !pres->attr.pointer)
    *tail = case_block(0, allocate_array_return(result, pres, &proc->declared_at),
                       &proc->declared_at);

  // 5. The SELECT, linked in ascending order, opens the master's code.
  zor_code *select = zor_get_code(EXEC_SELECT, &master->declared_at);
  select->expr = zor_get_variable_expr(number, &master->declared_at);
  select->block = head;
  (void)zor_resolve_select(select);
  select->next = n->code;
  n->code = select;
}

// ---------------------------------------------------------------------------
// The rewriting
// ---------------------------------------------------------------------------

static void process_entry(zor_namespace *n) {
  const std::vector<zor_symbol *> entries = zor_find_entries(n);
  if (entries.empty()) return;
  zor_namespace *old_ns = zor_current_ns;

  // 2. N, which its host or the parser still refers to, becomes the master
  //    and M the primary procedure.  The body's lists move back to N: each
  //    list has exactly one owner.
  zor_namespace *m = zor_get_namespace(n->parent, 0);
  std::swap(*n, *m);
  n->sym_root = m->sym_root, m->sym_root = nullptr;
  n->code = m->code, m->code = nullptr;
  n->common_root = m->common_root, m->common_root = nullptr;
  n->blank_common = m->blank_common, m->blank_common = nullptr;
  n->equiv = m->equiv, m->equiv = nullptr;
  n->st_labels = m->st_labels, m->st_labels = nullptr;
  n->label_index = m->label_index, m->label_index = nullptr;
  n->data = m->data, m->data = nullptr;
  n->contained = m->contained, m->contained = nullptr;
  n->format_label = m->format_label, m->format_label = 0;
  n->goto_label = m->goto_label, m->goto_label = 0;
  n->save_all = m->save_all, m->save_all = 0;
  n->sibling = m;
  n->declared_at = m->declared_at;
  zor_symbol *proc = m->proc_name;

  // 3. The master's dummies: the union of those of every entry point.
  // An alternate-return marker (no symbol) counts as one symbol.
  zor_formal_arglist *args = zor_copy_formal_arglist(proc->formal);
  zor_formal_arglist **tail = &args;
  std::unordered_set<zor_symbol *> in_list;
  for (; *tail != nullptr; tail = &(*tail)->next) in_list.insert((*tail)->sym);
  for (zor_symbol *el : entries)
    for (zor_formal_arglist *f = el->formal; f != nullptr; f = f->next) {
      if (!in_list.insert(f->sym).second) continue;
      auto *q = static_cast<zor_formal_arglist *>(zor_getmem(sizeof(zor_formal_arglist)));
      *q = *f;
      q->next = nullptr;
      *tail = q;
      tail = &q->next;
    }

  // 4. The master's symbol.
  zor_current_ns = n;
  zor_symbol *master = nullptr;
  (void)zor_get_symbol(zor_get_fstring("__zor_master_%d", master_count++), n, &master);
  master->formal = args;
  master->attr = proc->attr;
  master->attr.function = 0;
  // The result's attributes stay with the results: a subroutine is no
  // array and no pointer.
  master->attr.dimension = 0;
  master->attr.pointer = 0;
  master->attr.subroutine = 1;
  master->attr.artificial = 1;
  master->ts.type = BT_PROCEDURE;  // as the parser types a subroutine
  master->declared_at = proc->declared_at;
  n->proc_name = master;
  n->state = COMP_SUBROUTINE;
  if (n->parent != nullptr && n->parent->proc_name != nullptr &&
      n->parent->proc_name->attr.flavor == FL_MODULE) {
    zor_symtree *st = zor_new_symtree(&n->parent->sym_root, master->name);
    st->n.sym = master;
    master->refs++;
    master->ns = n->parent;
    master->module = proc->module;
  }
  zor_commit_symbols();

  std::vector<zor_symbol *> results{result_of(proc)};
  for (zor_symbol *el : entries) results.push_back(result_of(el));

  // 5, 6. The thin procedures; the chain becomes the master, the last
  //    entry's scope, ..., the first entry's, M, what followed N.
  thin_procedure(m, proc, 0, master);
  int i = 1;
  for (zor_symbol *el : entries) {
    zor_namespace *w = zor_get_namespace(n->parent, 1);
    w->proc_name = el;
    w->state = el->attr.function ? COMP_FUNCTION : COMP_SUBROUTINE;
    w->declared_at = el->declared_at;
    thin_procedure(w, el, i++, master);
    w->sibling = n->sibling;
    n->sibling = w;
  }

  // 7. The branch table, built in the master.
  zor_current_ns = n;
  entry_branch(n, proc, entries, results);
  zor_commit_symbols();

  // 8. Back to the scope the caller was in.
  zor_current_ns = old_ns;
}

void zor_process_entry(zor_namespace *ns) {
  if (ns->proc_name != nullptr && ns->proc_name->attr.flavor == FL_MODULE) {
    // The procedures as they are now: rewriting one adds scopes to the chain.
    std::vector<zor_namespace *> procs;
    for (zor_namespace *c = ns->contained; c != nullptr; c = c->sibling)
      if (c->proc_name != nullptr && !c->proc_name->attr.entry) procs.push_back(c);
    for (zor_namespace *c : procs) process_entry(c);
    return;
  }
  if (ns->proc_name != nullptr) process_entry(ns);
}

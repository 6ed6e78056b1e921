// Interfaces and generics: the INTERFACE, ABSTRACT INTERFACE and END
// INTERFACE statements with the generic names and operators they name;
// the lists of specific procedures that interface blocks build for
// generic names, operators and assignment, and the checks of a scope's lists (ambiguity,
// operator and assignment rules); the association of actual with dummy
// arguments; the choice of a specific for a generic reference; operators
// and assignments rewritten into calls of user procedures; the interface
// body a procedure may write for itself; type equality of typespecs; and
// the global references that let the references to an external procedure
// from different program units be compared with its definition, or with
// each other, once the whole file has been read.
//
// current_interface describes the block being parsed.  The statement
// parser (parse_interface) owns the block's life: it fills in the scope,
// feeds the block's interface bodies and MODULE PROCEDURE names to
// zor_add_interface, and restores the enclosing block's record at the end.

#include <algorithm>
#include <cstring>
#include <string>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "arith/arith.h"
#include "intrinsics/intrinsics.h"
#include "output/output.h"
#include "parse/parse.h"
#include "resolve/resolve.h"

// The type field decides which other fields may be read: generic is set for a generic name, uop
// for a user operator, and op carries the intrinsic operator. For a nameless or abstract block the
// pointers are left as the value-initialised record has them.
zor_interface_info current_interface;

// The faults of the interface checks already reported (see first_report).
static std::unordered_set<std::string> reported_faults;

// ---------------------------------------------------------------------------
// Generic specifications and the INTERFACE statements
// ---------------------------------------------------------------------------

// An interface for unary plus or minus goes into the binary operator's
// list, where the operator's resolution looks for both forms.
static zor_intrinsic_op fold_unary(zor_intrinsic_op op) {
  // Because both INTERFACE and END INTERFACE get their operator through this folding, a block
  // opened with a unary plus is stored as INTRINSIC_PLUS and its closing statement compares equal
  // to it.
  if (op == INTRINSIC_UPLUS) return INTRINSIC_PLUS;
  if (op == INTRINSIC_UMINUS) return INTRINSIC_MINUS;
  return op;
}

// ASSIGNMENT ( = ) | OPERATOR ( intrinsic-op ) | OPERATOR ( .name. ) | name
match zor_match_generic_spec(interface_type *type, char *name,
                             zor_intrinsic_op *op) {
  // The forms are tried from the most specific to the least. ASSIGNMENT and OPERATOR have to come
  // before the plain name, which would otherwise take the keyword itself as a generic name.
  // Finding no specification at all is a match too, reported as INTERFACE_NAMELESS.
  const zor_locus old_loc = zor_current_locus;
  name[0] = '\0';
  *op = INTRINSIC_NONE;

  if (zor_match(" assignment ( = )") == MATCH_YES) {
    *type = INTERFACE_INTRINSIC_OP;
    *op = INTRINSIC_ASSIGN;
    return MATCH_YES;
  }

  zor_intrinsic_op i = INTRINSIC_NONE;
  if (zor_match(" operator ( %o )", &i) == MATCH_YES) {
    *type = INTERFACE_INTRINSIC_OP;
    *op = fold_unary(i);
    return MATCH_YES;
  }

  // Reached when the parenthesis does not hold an intrinsic operator. From here on the statement
  // is committed to being an operator specification, so a failure is an error and the name form
  // below is not tried.
  if (zor_match(" operator ( ") == MATCH_YES) {
    char buffer[ZOR_MAX_SYMBOL_LEN + 1];
    match m = zor_match_defined_op_name(buffer, 1);
    // Returned without a message of its own; the message below is for the MATCH_NO case and for a
    // missing closing parenthesis.
    if (m == MATCH_ERROR) return MATCH_ERROR;
    if (m == MATCH_NO || zor_match_char(')') != MATCH_YES) {
      zor_error("Syntax error in generic specification at %C");
      return MATCH_ERROR;
    }
    // The name is copied out only once the closing parenthesis has been seen, so the caller's
    // buffer is still empty after a syntax error.
    strcpy(name, buffer);
    *type = INTERFACE_USER_OP;
    *op = INTRINSIC_USER;
    return MATCH_YES;
  }

  match m = zor_match_name(name);
  if (m == MATCH_ERROR) return MATCH_ERROR;
  if (m == MATCH_YES) {
    *type = INTERFACE_GENERIC;
    return MATCH_YES;
  }

  // Nothing matched, so the position goes back to where it was on entry and the name is emptied
  // again. The caller's end-of-statement check then decides whether the nameless form was really
  // meant.
  zor_current_locus = old_loc;
  name[0] = '\0';
  *type = INTERFACE_NAMELESS;
  return MATCH_YES;
}

// The generic specification of an INTERFACE or END INTERFACE statement,
// which must end the statement; a named form needs a blank after the
// keyword.  *spec_at is where the specification starts, *end where the
// statement ends.  MATCH_ERROR after reporting.
static match statement_generic_spec(zor_statement st, interface_type *type,
                                    char *name, zor_intrinsic_op *op,
                                    zor_locus *spec_at, zor_locus *end) {
  // The blank is only noted here, because whether it matters depends on the form found later:
  // INTERFACE alone is fine without one, while a name run together with the keyword is a syntax
  // error.
  const bool blank = zor_match_space() == MATCH_YES;
  *spec_at = zor_current_locus;
  match m = zor_match_generic_spec(type, name, op);
  if (m == MATCH_ERROR) return MATCH_ERROR;
  if (m != MATCH_YES || zor_match_eos() != MATCH_YES ||
      (*type != INTERFACE_NAMELESS && !blank)) {
    zor_syntax_error(st);
    return MATCH_ERROR;
  }
  *end = zor_current_locus;
  return MATCH_YES;
}

// A generic name opening an interface block: the symbol becomes a
// procedure and the name's node of the generic tree is found or made.
static match open_generic(const char *name) {
  // Sets current_interface.generic and zor_new_block only after every check has passed; each
  // failing path leaves both alone. The caller must already have reset current_interface, or the
  // link stored here would be wiped.
  zor_symbol *sym = nullptr;
  if (zor_find_symbol(name, nullptr, 0, &sym) != 0) return MATCH_ERROR;
  if (sym != nullptr && sym->attr.dummy) {
    zor_error("Dummy procedure '%s' at %C cannot have a generic interface", name);
    return MATCH_ERROR;
  }
  if (zor_get_symbol(name, nullptr, &sym) != 0) return MATCH_ERROR;
  // A symbol that is already a procedure keeps its flavor; adding it again is skipped, and any
  // other symbol must accept the new flavor or the block is refused.
  if (sym->attr.flavor != FL_PROCEDURE &&
      zor_add_flavor(&sym->attr, FL_PROCEDURE, sym->name, nullptr) == FAILURE)
    return MATCH_ERROR;
  zor_locus where = zor_current_locus;
  if (sym->attr.pointer) {
    zor_error("Generic interface '%s' at %L cannot have the POINTER attribute",
              sym->name, &where);
    return MATCH_ERROR;
  }
  if (sym->attr.target) {
    zor_error("Generic interface '%s' at %L cannot have the TARGET attribute",
              sym->name, &where);
    return MATCH_ERROR;
  }

  zor_symtree *st = zor_get_generic(name, nullptr);
  // An accessibility already given to the symbol is carried over to the generic's node. An unknown
  // one is not copied, so it cannot overwrite what the node holds.
  if (sym->attr.access != ACCESS_UNKNOWN) st->access = sym->attr.access;
  current_interface.generic = st;
  zor_new_block = sym;
  return MATCH_YES;
}

// INTERFACE [generic-spec]
match zor_match_interface() {
  interface_type type = INTERFACE_NAMELESS;
  char name[ZOR_MAX_SYMBOL_LEN + 1];
  zor_intrinsic_op op = INTRINSIC_NONE;
  zor_locus spec_at, end;
  match m = statement_generic_spec(ST_INTERFACE, &type, name, &op, &spec_at, &end);
  if (m != MATCH_YES) return m;

  // Messages about the specification point at it.
  zor_current_locus = spec_at;
  // The whole record is replaced, so no field of an earlier block survives. This happens before
  // open_generic can fail, so a caller that needs the enclosing block's record must have saved it
  // before calling.
  current_interface = zor_interface_info{};
  current_interface.type = type;
  current_interface.ns = zor_current_ns;
  current_interface.op = INTRINSIC_NONE;
  switch (type) {
  case INTERFACE_NAMELESS:
    break;
  case INTERFACE_GENERIC:
    // open_generic reads zor_current_locus for its messages, which is why the position was moved
    // back to the specification first.
    if (open_generic(name) != MATCH_YES) return MATCH_ERROR;
    break;
  case INTERFACE_INTRINSIC_OP:
    current_interface.op = op;
    break;
  case INTERFACE_USER_OP:
    current_interface.op = INTRINSIC_USER;
    current_interface.uop = zor_get_uop(name);
    break;
  default:
    zor_internal_error("zor_match_interface(): Bad interface type");
  }
  // Parsing has to go on from the end of the statement, not from the specification the position
  // was moved back to.
  zor_current_locus = end;
  return MATCH_YES;
}

// ABSTRACT INTERFACE
match zor_match_abstract_interface() {
  if (zor_match_eos() != MATCH_YES) {
    zor_syntax_error(ST_INTERFACE);
    return MATCH_ERROR;
  }
  current_interface = zor_interface_info{};
  current_interface.type = INTERFACE_ABSTRACT;
  current_interface.ns = zor_current_ns;
  current_interface.op = INTRINSIC_NONE;
  return MATCH_YES;
}

// END INTERFACE [generic-spec], after END INTERFACE
match zor_match_end_interface() {
  interface_type type = INTERFACE_NAMELESS;
  char name[ZOR_MAX_SYMBOL_LEN + 1];
  zor_intrinsic_op op = INTRINSIC_NONE;
  zor_locus spec_at, end;
  match m = statement_generic_spec(ST_END_INTERFACE, &type, name, &op, &spec_at, &end);
  if (m != MATCH_YES) return m;

  zor_current_locus = spec_at;
  const zor_interface_info &block = current_interface;
  switch (block.type) {
  case INTERFACE_NAMELESS:
    if (type != INTERFACE_NAMELESS) {
      zor_error("INTERFACE needs an END INTERFACE at %C");
      return MATCH_ERROR;
    }
    break;
  case INTERFACE_ABSTRACT:
    if (type != INTERFACE_NAMELESS) {
      zor_error("ABSTRACT INTERFACE needs an END INTERFACE at %C");
      return MATCH_ERROR;
    }
    break;
  case INTERFACE_GENERIC:
    if (type != INTERFACE_GENERIC || strcmp(name, block.generic->name) != 0) {
      zor_error("Expecting 'END INTERFACE %s' at %C", block.generic->name);
      return MATCH_ERROR;
    }
    break;
  case INTERFACE_INTRINSIC_OP:
    // Both operators have been through fold_unary, so a direct comparison is enough. Assignment is
    // told apart only for its message, since it is written with ASSIGNMENT and not OPERATOR.
    if (type != INTERFACE_INTRINSIC_OP || op != block.op) {
      if (block.op == INTRINSIC_ASSIGN)
        zor_error("Expected 'END INTERFACE ASSIGNMENT (=)' at %C");
      else
        zor_error("Expecting 'END INTERFACE OPERATOR (%s)' at %C",
                  zor_op2string(block.op));
      return MATCH_ERROR;
    }
    break;
  case INTERFACE_USER_OP:
    if (type != INTERFACE_USER_OP || strcmp(name, block.uop->name) != 0) {
      zor_error("Expecting 'END INTERFACE OPERATOR (.%s.)' at %C", block.uop->name);
      return MATCH_ERROR;
    }
    break;
  default:
    zor_internal_error("zor_match_end_interface(): Bad interface type");
  }
  // As on opening, the position was moved back for the messages and must return to the statement's
  // end on success.
  zor_current_locus = end;
  return MATCH_YES;
}

// ---------------------------------------------------------------------------
// Lists of specifics
// ---------------------------------------------------------------------------

static bool in_list(const zor_interface *list, const zor_symbol *sym) {
  // Compares symbol addresses, not names, so two different symbols with the same name do not count
  // as duplicates.
  for (; list != nullptr; list = list->next)
    if (list->sym == sym) return true;
  return false;
}

// The list the interface block being read adds its specifics to, or null
// for a block whose bodies belong to no list.
static zor_interface **interface_list() {
  switch (current_interface.type) {
  case INTERFACE_NAMELESS:
  case INTERFACE_ABSTRACT:
    return nullptr;
  case INTERFACE_INTRINSIC_OP:
    return &current_interface.ns->operator_[current_interface.op];
  case INTERFACE_GENERIC:
    return &current_interface.generic->n.generic;
  case INTERFACE_USER_OP:
    return &current_interface.uop->operator_;
  default:
    zor_internal_error("zor_add_interface(): Bad interface type");
  }
}

zor_try zor_add_interface(zor_symbol *sym, zor_locus *where) {
  zor_interface **head = interface_list();
  if (head == nullptr) return SUCCESS;
  bool present = false;
  if (current_interface.type == INTERFACE_INTRINSIC_OP) {
    for (zor_namespace *ns = current_interface.ns; ns != nullptr; ns = ns->parent)
      present = present || in_list(ns->operator_[current_interface.op], sym);
  } else {
    present = in_list(*head, sym);
  }
  if (present) {
    zor_error("Entity '%s' at %C is already present in the interface", sym->name);
    return FAILURE;
  }

  auto *intr = static_cast<zor_interface *>(zor_getmem(sizeof(zor_interface)));
  intr->sym = sym;
  intr->where = where != nullptr ? *where : zor_current_locus;
  intr->next = *head;
  *head = intr;
  return SUCCESS;
}

zor_interface *zor_interface_mark() {
  zor_interface **head = interface_list();
  return head == nullptr ? nullptr : *head;
}

// Entries go on the front of the list, so those added since MARK are the
// ones ahead of it.
void zor_undo_interfaces(zor_interface *mark) {
  zor_interface **head = interface_list();
  if (head == nullptr) return;
  while (*head != nullptr && *head != mark) {
    zor_interface *next = (*head)->next;
    zor_free(*head);
    *head = next;
  }
}

// Frees the list nodes only; the symbols they point at are untouched. The next pointer is read
// before its node is freed, and an empty list is fine.
void zor_free_interface(zor_interface *intr) {
  while (intr != nullptr) {
    zor_interface *next = intr->next;
    zor_free(intr);
    intr = next;
  }
}

// Frees the nodes of the dummy list but not the dummy symbols, which the nodes merely point at.
void zor_free_formal_arglist(zor_formal_arglist *f) {
  while (f != nullptr) {
    zor_formal_arglist *next = f->next;
    zor_free(f);
    f = next;
  }
}

// ---------------------------------------------------------------------------
// A procedure's interface body for itself
// ---------------------------------------------------------------------------

int zor_self_interface(const char *name, zor_symbol **result) {
  // Returns 2 when the body is not a procedure's interface for itself and the caller should treat
  // it as an ordinary one, 1 after reporting an error, and 0 with *result set. The innermost
  // construct must be a nameless interface block standing directly in a subroutine or function of
  // the given name.
  const zor_state_data *s = zor_state_stack;
  if (s == nullptr || s->state != COMP_INTERFACE || s->previous == nullptr ||
      current_interface.type != INTERFACE_NAMELESS)
    return 2;
  const zor_state_data *unit = s->previous;
  if ((unit->state != COMP_SUBROUTINE && unit->state != COMP_FUNCTION) ||
      unit->sym == nullptr || strcmp(unit->sym->name, name) != 0)
    return 2;

  const zor_symbol *proc = unit->sym;
  const symbol_attribute &a = proc->attr;
  // These procedures can already refer to themselves by name with a known interface. A recursive
  // function counts only if its result is a separate variable: with RESULT(r) the name f means the
  // function, whereas without it f inside the body is the result variable.
  if (a.proc == PROC_MODULE || (a.subroutine && a.recursive) ||
      (a.function && a.recursive && proc->result != nullptr && proc->result != proc)) {
    zor_error("Interface of recursive procedure '%s' at %C is already implicit", name);
    return 1;
  }

  // The block's own namespace is the procedure's scope. If the record has none, the parent of the
  // current namespace is used, and with no parent either the body is handled as an ordinary one.
  zor_namespace *scope = current_interface.ns != nullptr ? current_interface.ns
                                                         : zor_current_ns->parent;
  if (scope == nullptr) return 2;
  // The "SELF" entry made further down doubles as the mark that this procedure already has such a
  // body, so a second one is caught here.
  if (zor_find_symtree(scope->sym_root, "SELF") != nullptr) {
    zor_error("Duplicate interface of '%s' at %C", name);
    return 1;
  }

  // The symbol keeps the name "SELF" in the procedure's scope, out of reach
  // of any Fortran name, and the procedure's name inside the body.
  zor_symbol *sym = zor_new_symbol(name, scope);
  zor_symtree *st = zor_new_symtree(&scope->sym_root, "SELF");
  st->n.sym = sym;
  // Each tree entry pointing at the symbol counts as one reference, so the count is raised once
  // here and again if the body's namespace gets an entry too.
  sym->refs++;
  // An entry is added only when the body has a namespace of its own and the name is still free
  // there; an existing entry under that name is left in place.
  if (zor_current_ns != scope && zor_find_symtree(zor_current_ns->sym_root, name) == nullptr) {
    st = zor_new_symtree(&zor_current_ns->sym_root, name);
    st->n.sym = sym;
    sym->refs++;
  }
  *result = sym;
  return 0;
}

// ---------------------------------------------------------------------------
// Type equality
// ---------------------------------------------------------------------------

// A pair of derived types being compared; a pair met again while its
// components are compared counts as equal, so that recursive types end.
struct type_comparison {
  // The records live in the stack frames of compare_derived and are chained through previous, with
  // comparison_root at the innermost. Nothing is allocated, but each frame must unlink its record
  // before returning.
  zor_typespec *ts1, *ts2;
  type_comparison *previous;
};
static_assert(std::is_trivially_copyable_v<type_comparison>);

static type_comparison *comparison_root;
constexpr int max_type_depth = 64;

static int rank_of(const zor_symbol *sym) {
  // Gives 0 for a scalar, and also when the dimension attribute is set but no array specification
  // is attached, so callers can compare ranks without testing for null.
  return sym->attr.dimension && sym->as != nullptr ? sym->as->rank : 0;
}

static bool private_components(const zor_symbol *derived) {
  // One private component is enough, as is a PRIVATE that covers the components as a whole.
  if (derived->component_access == ACCESS_PRIVATE) return true;
  for (const zor_component *c = derived->components; c != nullptr; c = c->next)
    if (c->access == ACCESS_PRIVATE) return true;
  return false;
}

static int compare_derived(zor_typespec *ts1, zor_typespec *ts2) {
  zor_symbol *d1 = ts1->derived, *d2 = ts2->derived;
  if (d1 == d2) return 1;
  if (d1 == nullptr || d2 == nullptr) return 0;
  if (d1->attr.itype != ITYPE_NONE || d2->attr.itype != ITYPE_NONE)
    return d1->attr.itype == d2->attr.itype;

  int depth = 0;
  for (const type_comparison *p = comparison_root; p != nullptr; p = p->previous, depth++)
    if (p->ts1->derived == d1 && p->ts2->derived == d2) return 1;
  // Source cannot nest types without bound, but a module file can describe
  // any graph: past this depth the types count as different.
  if (depth >= max_type_depth) return 0;

  if (strcmp(d1->name, d2->name) != 0) return 0;
  if (d1->module != nullptr && zor_strcmp(d1->module, d2->module) == 0 &&
      strcmp(d1->module, "(unique)") != 0)
    return 1;

  if (!d1->attr.sequence || !d2->attr.sequence) return 0;
  if (private_components(d1) || private_components(d2)) return 0;

  type_comparison here{ts1, ts2, comparison_root};
  comparison_root = &here;
  int equal = 1;
  zor_component *c1 = d1->components, *c2 = d2->components;
  for (; equal && c1 != nullptr && c2 != nullptr; c1 = c1->next, c2 = c2->next) {
    if (strcmp(c1->name, c2->name) != 0 || c1->pointer != c2->pointer ||
        c1->dimension != c2->dimension ||
        (c1->dimension && !zor_compare_array_spec(c1->as, c2->as)) ||
        !zor_compare_types(&c1->ts, &c2->ts))
      equal = 0;
  }
  if (c1 != nullptr || c2 != nullptr) equal = 0;
  comparison_root = here.previous;
  return equal;
}

int zor_compare_types(zor_typespec *ts1, zor_typespec *ts2) {
  // Types other than derived ones are equal when type and kind agree; character length plays no
  // part. Mutually recursive with compare_derived through the components.
  if (ts1->type != ts2->type) return 0;
  if (ts1->type != BT_DERIVED) return ts1->kind == ts2->kind;
  return compare_derived(ts1, ts2);
}

// ---------------------------------------------------------------------------
// Global references
// ---------------------------------------------------------------------------

// The references recorded for each actual list, so that copying or freeing
// a list finds its references without walking every global symbol.  A
// forgotten reference stays in its global symbol's list with no symbol and
// no list until the end-of-file check unlinks it.
using recorded_ref = std::pair<zor_gsymbol *, zor_global_ref *>;
// An entry holds only live references: zor_delete_global_ref removes the entry in the same step
// that clears them, so the end-of-file check can free a cleared reference without leaving a
// pointer to it here.
static std::unordered_map<const zor_actual_arglist *, std::vector<recorded_ref>> refs_of_list;

// What the unit being processed adds for the end-of-file checks: the
// references it records and the procedure it defines (see
// zor_symbols_for_global_checks).
static std::vector<zor_global_ref *> unit_refs;
static std::vector<zor_symbol *> unit_definitions;
static size_t unit_lists_since;  // the first of kept_lists that is the unit's

// The references recorded since the statement being read began.  A
// statement that is taken back takes them back: its expressions may
// outlive it (a declared length stays in its scope's list of lengths)
// while the symbols they name do not.
static std::vector<zor_global_ref *> statement_refs;

static void push_ref(zor_gsymbol *gsym, zor_symbol *sym, zor_actual_arglist *actual,
                     const zor_locus &where) {
  auto *r = static_cast<zor_global_ref *>(zor_getmem(sizeof(zor_global_ref)));
  unit_refs.push_back(r);
  statement_refs.push_back(r);
  r->sym = sym;
  r->actual = actual;
  r->where = where;
  r->next = gsym->ref;
  gsym->ref = r;
  if (actual != nullptr) refs_of_list[actual].push_back({gsym, r});
}

void zor_add_global_ref(zor_gsymbol *gsym, zor_symbol *sym, zor_actual_arglist *actual,
                        zor_locus *where) {
  if (gsym == nullptr || sym == nullptr) return;
  push_ref(gsym, sym, actual, where != nullptr ? *where : zor_current_locus);
}

void zor_copy_global_ref(zor_actual_arglist *from, zor_actual_arglist *to) {
  if (from == nullptr || to == nullptr) return;
  auto it = refs_of_list.find(from);
  if (it == refs_of_list.end()) return;
  // The loop must walk a copy. push_ref inserts into the same map, which can rehash and invalidate
  // the iterator, and if both lists were the same the vector would grow while being read.
  const std::vector<recorded_ref> originals = it->second;
  for (const recorded_ref &r : originals) push_ref(r.first, r.second->sym, to, r.second->where);
}

// Lists that a finished unit's code held and the end-of-file checks still
// need; they outlive the code until zor_free_kept_global_ref_lists.
static bool keeping_lists;
static std::vector<zor_actual_arglist *> kept_lists;
static size_t kept_since;  // the lists kept since the keeping last began

void zor_keep_global_ref_lists(bool keep) {
  if (keep && !keeping_lists) kept_since = kept_lists.size();
  keeping_lists = keep;
}

// Adds the symbols that `e` and its parts refer to.  A worklist, so deep
// expressions are safe.
static void symbols_of(zor_expr *e, std::unordered_set<const zor_symbol *> &symbols) {
  std::vector<zor_expr *> pending{e};
  auto push_list = [&](zor_actual_arglist *a) {
    for (; a != nullptr; a = a->next)
      if (a->type != ARG_ALT_RETURN) pending.push_back(a->u.expr);
  };
  while (!pending.empty()) {
    e = pending.back();
    pending.pop_back();
    if (e == nullptr) continue;
    if (e->symbol != nullptr) symbols.insert(e->symbol);
    if (e->ts.derived != nullptr) symbols.insert(e->ts.derived);
    if (e->ts.interface != nullptr) symbols.insert(e->ts.interface);
    switch (e->type) {
    case EXPR_OP:
      pending.push_back(e->value.op.op1);
      pending.push_back(e->value.op.op2);
      break;
    case EXPR_FUNCTION:
      push_list(e->value.function.actual);
      pending.push_back(e->value.function.pointer);
      break;
    case EXPR_ARRAY: case EXPR_STRUCTURE:
      for (zor_constructor *c = e->value.constructor.c; c != nullptr; c = c->next) {
        pending.push_back(c->expr);
        if (c->iterator != nullptr) {
          pending.push_back(c->iterator->var);
          pending.push_back(c->iterator->start);
          pending.push_back(c->iterator->end);
          pending.push_back(c->iterator->step);
        }
      }
      break;
    default:
      break;
    }
    for (zor_ref *r = e->ref; r != nullptr; r = r->next) {
      if (r->type == REF_COMPONENT && r->u.c.sym != nullptr) symbols.insert(r->u.c.sym);
      if (r->type == REF_ARRAY) {
        for (int i = 0; i < r->u.ar.dimen && i < ZOR_MAX_DIMENSIONS; i++) {
          pending.push_back(r->u.ar.start[i]);
          pending.push_back(r->u.ar.end[i]);
          pending.push_back(r->u.ar.stride[i]);
        }
      } else if (r->type == REF_SUBSTRING) {
        pending.push_back(r->u.ss.start);
        pending.push_back(r->u.ss.end);
      } else if (r->type == REF_COARRAY) {
        for (int i = 0; i < r->u.car.dimen && i < ZOR_MAX_DIMENSIONS; i++)
          pending.push_back(r->u.car.element[i]);
      }
    }
  }
}

void zor_kept_list_symbols(std::unordered_set<const zor_symbol *> &symbols) {
  for (size_t i = kept_since; i < kept_lists.size(); i++)
    for (zor_actual_arglist *a = kept_lists[i]; a != nullptr; a = a->next)
      if (a->type != ARG_ALT_RETURN) symbols_of(a->u.expr, symbols);
}

void zor_begin_statement_refs() { statement_refs.clear(); }

void zor_forget_statement_refs() {
  for (zor_global_ref *r : statement_refs) {
    if (r->actual != nullptr) {
      auto it = refs_of_list.find(r->actual);
      if (it != refs_of_list.end()) {
        std::vector<recorded_ref> &refs = it->second;
        refs.erase(std::remove_if(refs.begin(), refs.end(),
                                  [r](const recorded_ref &x) { return x.second == r; }),
                   refs.end());
        if (refs.empty()) refs_of_list.erase(it);
      }
    }
    // Left in its global symbol's list, it is unlinked with the other
    // forgotten references at the end of the file.
    r->sym = nullptr;
    r->actual = nullptr;
  }
  statement_refs.clear();
}

void zor_mark_global_refs() {
  unit_refs.clear();
  unit_definitions.clear();
  unit_lists_since = kept_lists.size();
}

// Everything the checks read of a reference or a definition is reached from
// these symbols: a procedure's result and dummies, a type's components and
// the types and interfaces of all of them.  Nothing else of a finished unit
// is read again, so the rest of it can go.
void zor_symbols_for_global_checks(std::vector<zor_symbol *> &kept) {
  std::unordered_set<const zor_symbol *> roots;
  for (size_t i = unit_lists_since; i < kept_lists.size(); i++)
    for (zor_actual_arglist *a = kept_lists[i]; a != nullptr; a = a->next)
      if (a->type != ARG_ALT_RETURN) symbols_of(a->u.expr, roots);
  for (const zor_global_ref *r : unit_refs)
    if (r->sym != nullptr) roots.insert(r->sym);
  for (const zor_symbol *d : unit_definitions) roots.insert(d);

  std::unordered_set<const zor_symbol *> seen;
  std::vector<zor_symbol *> pending;
  auto want = [&](const zor_symbol *sym) {
    if (sym != nullptr && seen.insert(sym).second) pending.push_back(const_cast<zor_symbol *>(sym));
  };
  for (const zor_symbol *sym : roots) want(sym);
  while (!pending.empty()) {
    zor_symbol *sym = pending.back();
    pending.pop_back();
    kept.push_back(sym);
    want(sym->result);
    want(sym->ts.derived);
    want(sym->ts.interface);
    for (zor_formal_arglist *f = sym->formal; f != nullptr; f = f->next) want(f->sym);
    for (zor_component *c = sym->components; c != nullptr; c = c->next) {
      want(c->ts.derived);
      want(c->ts.interface);
    }
  }
  unit_refs.clear();
  unit_definitions.clear();
}

bool zor_kept_global_ref_list(zor_actual_arglist *a) {
  if (!keeping_lists || refs_of_list.find(a) == refs_of_list.end()) return false;
  kept_lists.push_back(a);
  // The checks read an argument's own node (type, kind, rank, position,
  // symbol and references), never the operands of an operation or the
  // arguments of a function reference; those go now (a list among them
  // that has references of its own is kept in turn).
  for (; a != nullptr; a = a->next) {
    zor_expr *e = a->type != ARG_ALT_RETURN ? a->u.expr : nullptr;
    if (e == nullptr) continue;
    if (e->type == EXPR_OP) {
      zor_free_expr(e->value.op.op1);
      zor_free_expr(e->value.op.op2);
      e->value.op.op1 = e->value.op.op2 = nullptr;
    } else if (e->type == EXPR_FUNCTION) {
      zor_free_actual_arglist(e->value.function.actual);
      e->value.function.actual = nullptr;
    }
  }
  return true;
}

void zor_free_kept_global_ref_lists() {
  keeping_lists = false;
  std::vector<zor_actual_arglist *> lists;
  lists.swap(kept_lists);
  for (zor_actual_arglist *a : lists) zor_free_actual_arglist(a);
}

void zor_delete_global_ref(zor_actual_arglist *a) {
  // A null list is simply not found, since push_ref never indexes one.
  auto it = refs_of_list.find(a);
  if (it == refs_of_list.end()) return;
  for (const recorded_ref &r : it->second) {
    r.second->sym = nullptr;
    r.second->actual = nullptr;
  }
  // The entry must go because the address may be reused: a new list allocated there would
  // otherwise inherit the references of the freed one.
  refs_of_list.erase(it);
}

static bool is_procedure(const zor_symbol *sym) {
  // Any one of these marks is enough, since a symbol may be known as a procedure from an EXTERNAL
  // or a call before it has the procedure flavor.
  return sym->attr.flavor == FL_PROCEDURE || sym->attr.function || sym->attr.subroutine ||
         sym->attr.external || sym->attr.intrinsic;
}

static bool procedure_actual(const zor_expr *e) {
  // A variable expression counts only when it is the bare name; with a subscript or component
  // reference behind it, it denotes data.
  return e->type == EXPR_PROCEDURE ||
         (e->type == EXPR_VARIABLE && e->symbol != nullptr && e->ref == nullptr &&
          is_procedure(e->symbol));
}

static bool pointer_actual(zor_expr *e) {
  // The kind is tested first so that zor_pointer_expr is not asked about an expression of unknown
  // kind.
  return e->type != EXPR_UNKNOWN && zor_pointer_expr(e);
}

// Compares a dummy of a procedure's first definition with the dummy at the
// same position of a later one; false after reporting the first difference.
static bool same_dummy(zor_formal_arglist *f1, zor_formal_arglist *f2) {
  zor_symbol *s1 = f1->sym, *s2 = f2->sym;
  // A dummy without a symbol is an alternate return. One on one side only is a mismatch; on both
  // sides there is nothing further to compare, and the symbols may be used from here on.
  if ((s1 == nullptr) != (s2 == nullptr)) {
    zor_error_now("Inconsistent alternate return in format arguments at %L and %L",
                  &f1->where, &f2->where);
    return false;
  }
  if (s1 == nullptr) return true;
  if (is_procedure(s1) != is_procedure(s2)) {
    zor_error_now("Different procedure/variable flavors in formal arguments at %L and %L",
                  &f1->where, &f2->where);
    return false;
  }
  if (!zor_compare_types(&s1->ts, &s2->ts)) {
    zor_error_now("Differing types %s and %s in formal arguments at %L and %L",
                  zor_typename(&s1->ts), zor_typename(&s2->ts), &f1->where, &f2->where);
    return false;
  }
  if (rank_of(s1) != rank_of(s2)) {
    zor_error_now("Differing ranks in formal arguments at %L and %L", &f1->where, &f2->where);
    return false;
  }
  const symbol_attribute &a1 = s1->attr, &a2 = s2->attr;
  zor_locus *w1 = &f1->where, *w2 = &f2->where;
  // The chain stops at the first difference, so a pair that differs in both POINTER and INTENT
  // gets one message, about POINTER.
  if (a1.pointer != a2.pointer)
    zor_error_now("Differing POINTER attributes in formal arguments at %L and %L", w1, w2);
  else if (a1.optional != a2.optional)
    zor_error_now("Differing OPTIONAL attributes in formal arguments at %L and %L", w1, w2);
  else if (a1.value != a2.value)
    zor_error_now("Differing VALUE attributes in formal arguments at %L and %L", w1, w2);
  else if (a1.intent != a2.intent)
    zor_error_now("Differing INTENT attributes in formal arguments at %L and %L", w1, w2);
  else if (a1.allocatable != a2.allocatable)
    zor_error_now("Differing ALLOCATABLE attributes in formal arguments at %L and %L", w1, w2);
  else if (a1.target != a2.target)
    zor_error_now("Differing TARGET attributes in formal arguments at %L and %L", w1, w2);
  else
    return true;
  return false;
}

void zor_define_global(zor_gsymbol *gsym, zor_symbol *proc) {
  if (gsym == nullptr || proc == nullptr) return;
  if (gsym->type != GSYM_FUNCTION && gsym->type != GSYM_SUBROUTINE) return;
  if (gsym->global == nullptr) {
    gsym->global = proc;
    gsym->defined = 1;
    unit_definitions.push_back(proc);
    return;
  }

  zor_symbol *first = gsym->global;
  if (gsym->type == GSYM_FUNCTION) {
    if (first->attr.pure != proc->attr.pure) {
      zor_error_now("Differing PURE attribute in FUNCTION '%s' at %L and %L", proc->name,
                    &first->declared_at, &proc->declared_at);
      return;
    }
    if (first->attr.elemental != proc->attr.elemental) {
      zor_error_now("Differing ELEMENTAL attribute in FUNCTION '%s' at %L and %L", proc->name,
                    &first->declared_at, &proc->declared_at);
      return;
    }
  }
  zor_formal_arglist *f1 = first->formal, *f2 = proc->formal;
  for (; f1 != nullptr && f2 != nullptr; f1 = f1->next, f2 = f2->next)
    if (!same_dummy(f1, f2)) return;
  if (f1 != nullptr || f2 != nullptr) {
    zor_formal_arglist *extra = f1 != nullptr ? f1 : f2;
    zor_error_now("Extra formal argument for '%s' at %L", proc->name, &extra->where);
  }
}

// A reference made through an explicit interface had its actual list put
// in the order of that interface's dummies, with an empty entry for each
// omitted optional argument, so it compares position by position like any
// other; only an array for an assumed-shape dummy is fine through one.
static bool implicit_reference(const zor_global_ref *r) {
  // Reads r->sym unchecked, so forgotten references have to be dropped before this is called.
  return r->sym->attr.if_source != IFSRC_IFBODY && r->sym->attr.if_source != IFSRC_DECL;
}

// The outcome of comparing one reference's actual list.
enum list_outcome { LIST_SAME, LIST_REPORTED, LIST_LENGTH };

// The actual list of `r` against the dummies of the definition `def`.
static list_outcome compare_with_dummies(zor_symbol *def, zor_global_ref *r) {
  zor_formal_arglist *f = def->formal;
  zor_actual_arglist *a = r->actual;
  for (; f != nullptr && a != nullptr; f = f->next, a = a->next) {
    if (f->sym == nullptr || a->type == ARG_ALT_RETURN) continue;
    zor_expr *e = a->u.expr;
    if (e == nullptr || procedure_actual(e) || is_procedure(f->sym)) continue;
    if (f->sym->ts.type != BT_UNKNOWN && e->ts.type != BT_UNKNOWN &&
        !zor_compare_types(&f->sym->ts, &e->ts)) {
      zor_warning_now(155, "Inconsistent types (%s/%s) in actual argument lists at %L and %L",
                      zor_typename(&f->sym->ts), zor_typename(&e->ts), &f->where, &e->where);
      return LIST_REPORTED;
    }
    // A pointer actual for a data dummy stands for its target.
    if (f->sym->attr.pointer && !pointer_actual(e)) {
      zor_warning_now(156, "Inconsistent pointer usage between %L and %L", &f->where, &e->where);
      return LIST_REPORTED;
    }
    if (implicit_reference(r) && f->sym->as != nullptr &&
        f->sym->as->type == AS_ASSUMED_SHAPE && e->rank > 0) {
      zor_error_now("Passing array at %L to assumed-shape actual argument at %L via an "
                    "implicit interface", &e->where, &f->where);
      return LIST_REPORTED;
    }
  }
  return f != nullptr || a != nullptr ? LIST_LENGTH : LIST_SAME;
}

// The actual list of `r` against that of the newest reference `head`.
static list_outcome compare_with_head(zor_global_ref *head, zor_global_ref *r) {
  // With no definition to go by, neither list is the correct one, so the messages cite both places
  // and the tests are limited to what two actual arguments can show: type, pointer usage and
  // count.
  zor_actual_arglist *h = head->actual, *a = r->actual;
  for (; h != nullptr && a != nullptr; h = h->next, a = a->next) {
    if (h->type == ARG_ALT_RETURN || a->type == ARG_ALT_RETURN) continue;
    zor_expr *e1 = h->u.expr, *e2 = a->u.expr;
    if (e1 == nullptr || e2 == nullptr || procedure_actual(e1) || procedure_actual(e2)) continue;
    if (e1->ts.type != BT_UNKNOWN && e2->ts.type != BT_UNKNOWN &&
        !zor_compare_types(&e1->ts, &e2->ts)) {
      zor_warning_now(155, "Inconsistent types (%s/%s) in actual argument lists at %L and %L",
                      zor_typename(&e1->ts), zor_typename(&e2->ts), &e1->where, &e2->where);
      return LIST_REPORTED;
    }
    if (pointer_actual(e1) != pointer_actual(e2)) {
      zor_warning_now(156, "Inconsistent pointer usage between %L and %L", &e1->where,
                      &e2->where);
      return LIST_REPORTED;
    }
  }
  return h != nullptr || a != nullptr ? LIST_LENGTH : LIST_SAME;
}

static zor_symbol *result_of(zor_symbol *sym) {
  // For a function with a separate result variable the type and rank are found on that variable,
  // otherwise on the function symbol itself.
  return sym->result != nullptr ? sym->result : sym;
}

static void check_defined(zor_gsymbol *gsym) {
  zor_symbol *def = gsym->global;
  if (gsym->type == GSYM_FUNCTION) {
    zor_symbol *dres = result_of(def);
    for (zor_global_ref *r = gsym->ref; r != nullptr; r = r->next) {
      zor_symbol *rres = result_of(r->sym);
      if (rank_of(dres) != rank_of(rres)) {
        zor_error_now("FUNCTION '%s' is of rank %d at %L and rank %d at %L", gsym->name,
                      rank_of(dres), &def->declared_at, rank_of(rres), &r->where);
        return;
      }
      if (dres->ts.type != BT_UNKNOWN && rres->ts.type != BT_UNKNOWN &&
          !zor_compare_types(&dres->ts, &rres->ts)) {
        zor_error_now("FUNCTION '%s' is of type %s at %L and type %s at %L", gsym->name,
                      zor_typename(&dres->ts), &def->declared_at, zor_typename(&rres->ts),
                      &r->where);
        return;
      }
    }
  }
  for (zor_global_ref *r = gsym->ref; r != nullptr; r = r->next) {
    if (compare_with_dummies(def, r) == LIST_LENGTH) {
      zor_warning_now(154, "Inconsistent number of arguments in reference to '%s' at %L and %L",
                      gsym->name, &def->declared_at, &r->where);
      return;
    }
  }
}

static void check_undefined(zor_gsymbol *gsym) {
  zor_global_ref *head = gsym->ref;
  if (head == nullptr) return;
  for (zor_global_ref *r = head->next; r != nullptr; r = r->next) {
    if (compare_with_head(head, r) == LIST_LENGTH) {
      zor_warning_now(154, "Inconsistent number of arguments in reference to '%s' at %L and %L",
                      gsym->name, &head->where, &r->where);
      return;
    }
  }
}

// Unlinks and frees the references whose lists were freed.
static void drop_forgotten_refs(zor_gsymbol *gsym) {
  // Keeps the address of the pointer that leads to the current node, so the first node is unlinked
  // like any other. After a removal link stays put, because it already leads to the next node.
  zor_global_ref **link = &gsym->ref;
  while (*link != nullptr) {
    zor_global_ref *r = *link;
    if (r->sym != nullptr) {
      link = &r->next;
      continue;
    }
    *link = r->next;
    zor_free(r);
  }
}

static void check_refs(zor_gsymbol *gsym) {
  if (gsym == nullptr) return;
  // Walks the tree of global symbols in order: left subtree, the symbol itself, right subtree. An
  // empty tree ends at the null test.
  check_refs(gsym->left);
  if (gsym->type == GSYM_FUNCTION || gsym->type == GSYM_SUBROUTINE) {
    // Must come before both checks, which dereference the symbol of each reference; a forgotten
    // one has none.
    drop_forgotten_refs(gsym);
    if (gsym->global != nullptr)
      check_defined(gsym);
    else
      check_undefined(gsym);
  }
  check_refs(gsym->right);
}

// Meant to run when all units are read, since a definition further down the file decides whether
// references are compared with it or only with each other.
void zor_check_global_refs() { check_refs(zor_gsym_root); }

// ---------------------------------------------------------------------------
// Small queries on dummies and actuals
// ---------------------------------------------------------------------------

static int dummy_rank(const zor_symbol *sym) {
  return sym->as != nullptr ? sym->as->rank : 0;
}

static bool shape_kind(const zor_symbol *sym, array_type t) {
  return sym->as != nullptr && sym->as->type == t;
}

// Assumed-shape or deferred-shape: passed with a descriptor.
static bool descriptor_dummy(const zor_symbol *sym) {
  return shape_kind(sym, AS_ASSUMED_SHAPE) || shape_kind(sym, AS_DEFERRED);
}

// A procedure passed by name (resolution types such an actual PROCEDURE).
static bool procedure_name_actual(const zor_expr *e) {
  return e->type == EXPR_PROCEDURE ||
         (e->type == EXPR_VARIABLE && e->ts.type == BT_PROCEDURE && e->ref == nullptr);
}

static zor_ref *last_ref(zor_expr *e) {
  zor_ref *r = e->ref;
  while (r != nullptr && r->next != nullptr) r = r->next;
  return r;
}

// A reference to one element of an array variable.
static bool array_element(zor_expr *e) {
  if (e->type != EXPR_VARIABLE || e->symbol == nullptr) return false;
  zor_ref *r = last_ref(e);
  return r != nullptr && r->type == REF_ARRAY && r->u.ar.type == AR_ELEMENT;
}

// A whole array whose last extent is assumed ("*").
static bool whole_assumed_size(zor_expr *e) {
  if (e->type != EXPR_VARIABLE || e->symbol == nullptr) return false;
  if (!shape_kind(e->symbol, AS_ASSUMED_SIZE)) return false;
  zor_ref *r = e->ref;
  return r == nullptr || (r->next == nullptr && r->type == REF_ARRAY && r->u.ar.type == AR_FULL);
}

// The constant length of a CHARACTER typespec, or -1.
static long constant_length(const zor_typespec *ts) {
  if (ts->type != BT_CHARACTER || ts->cl == nullptr || ts->cl->length == nullptr) return -1;
  zor_expr *len = ts->cl->length;
  if (len->type != EXPR_CONSTANT || len->ts.type != BT_INTEGER) return -1;
  int value = 0;
  if (zor_extract_int(len, &value) != nullptr) return -1;
  return value;
}

static bool numeric_type(bt t) { return t == BT_INTEGER || t == BT_REAL || t == BT_COMPLEX; }

// A dummy that is a procedure rather than a data object.
static bool dummy_procedure(const zor_symbol *sym) {
  return sym->attr.flavor == FL_PROCEDURE || sym->attr.function || sym->attr.subroutine ||
         sym->attr.external || sym->ts.type == BT_PROCEDURE;
}

// ---------------------------------------------------------------------------
// Ambiguity of two specifics
// ---------------------------------------------------------------------------

// The walks below follow dummy procedures into their own interfaces.  A
// module file can describe an interface whose dummy has that same
// interface, so every walk keeps the pairs it is comparing and a depth
// bound: a pair met again counts as equal, and beyond the bound the
// interfaces count as different.
struct interface_pair {
  const zor_symbol *s1, *s2;
  interface_pair *previous;
};
static interface_pair *interface_root;
static int interface_depth;

void zor_interface_reset() {
  current_interface = zor_interface_info{};
  std::unordered_set<std::string>().swap(reported_faults);
  comparison_root = nullptr;
  std::unordered_map<const zor_actual_arglist *, std::vector<recorded_ref>>().swap(refs_of_list);
  keeping_lists = false;
  std::vector<zor_actual_arglist *>().swap(kept_lists);
  kept_since = 0;
  std::vector<zor_global_ref *>().swap(unit_refs);
  std::vector<zor_global_ref *>().swap(statement_refs);
  std::vector<zor_symbol *>().swap(unit_definitions);
  unit_lists_since = 0;
  interface_root = nullptr;
  interface_depth = 0;
}
constexpr int max_interface_depth = 32;

// Same type, kind and rank (the "TKR" of two data dummies).
static bool same_tkr(zor_symbol *s1, zor_symbol *s2) {
  return dummy_rank(s1) == dummy_rank(s2) && zor_compare_types(&s1->ts, &s2->ts) != 0;
}

static zor_symbol *function_result(zor_symbol *sym) {
  return sym->result != nullptr ? sym->result : sym;
}

// A dummy procedure that is a function: so marked, or typed (a typed
// EXTERNAL dummy can only be a function).
static bool function_dummy(const zor_symbol *s) {
  return s->attr.function || (s->ts.type != BT_UNKNOWN && s->ts.type != BT_PROCEDURE &&
                              !s->attr.implicit_type);
}

// Whether two dummies cannot be told apart by position: data dummies by
// type, kind and rank; two function dummies by the type and rank of their
// results; a data dummy never matches a procedure, and two procedures that
// are not both functions always match.
static bool dummies_match(zor_symbol *s1, zor_symbol *s2) {
  if (s1 == nullptr || s2 == nullptr) return s1 == s2;
  bool p1 = dummy_procedure(s1), p2 = dummy_procedure(s2);
  if (p1 != p2) return false;
  if (!p1) return same_tkr(s1, s2);
  // Only two functions can be told apart, by their results; any other two
  // procedures could be the same actual.
  if (!function_dummy(s1) || !function_dummy(s2)) return true;
  return same_tkr(function_result(s1), function_result(s2));
}

static std::vector<zor_symbol *> dummy_list(zor_symbol *proc) {
  std::vector<zor_symbol *> v;
  for (zor_formal_arglist *f = proc->formal; f != nullptr; f = f->next) v.push_back(f->sym);
  return v;
}

// The count rule: the non-optional data dummies of `a` are put in classes
// of equal type, kind and rank; the interfaces differ when some class has
// more members than `b` has dummies of that type, kind and rank.
static bool count_types_test(const std::vector<zor_symbol *> &a,
                             const std::vector<zor_symbol *> &b) {
  struct arginfo {
    int flag;
    zor_symbol *sym;
  };
  std::vector<arginfo> args;
  for (zor_symbol *s : a)
    if (s != nullptr && !s->attr.optional && !dummy_procedure(s)) args.push_back({-1, s});

  int classes = 0;
  for (size_t i = 0; i < args.size(); i++) {
    if (args[i].flag != -1) continue;
    args[i].flag = classes;
    for (size_t j = i + 1; j < args.size(); j++)
      if (args[j].flag == -1 && same_tkr(args[i].sym, args[j].sym)) args[j].flag = classes;
    classes++;
  }

  for (int k = 0; k < classes; k++) {
    zor_symbol *representative = nullptr;
    int in_a = 0;
    for (const arginfo &x : args)
      if (x.flag == k) {
        in_a++;
        if (representative == nullptr) representative = x.sym;
      }
    int in_b = 0;
    for (zor_symbol *s : b)
      if (s != nullptr && !dummy_procedure(s) && same_tkr(representative, s)) in_b++;
    if (in_a > in_b) return true;
  }
  return false;
}

// The dummy of `list` named `name`, or none.
static zor_symbol *dummy_named(const std::vector<zor_symbol *> &list, const char *name) {
  for (zor_symbol *s : list)
    if (s != nullptr && strcmp(s->name, name) == 0) return s;
  return nullptr;
}

// The position-and-keyword rule: at the first non-optional dummy of `a`
// that `b` does not match by position, the interfaces differ when that
// dummy or a later non-optional one of `a` has no dummy of the same name
// in `b`, or one that differs.
static bool generic_correspondence(const std::vector<zor_symbol *> &a,
                                   const std::vector<zor_symbol *> &b) {
  for (size_t i = 0; i < a.size(); i++) {
    zor_symbol *s = a[i];
    if (s != nullptr && s->attr.optional) continue;
    if (i < b.size() && dummies_match(s, b[i])) continue;
    for (size_t j = i; j < a.size(); j++) {
      zor_symbol *t = a[j];
      if (t == nullptr || t->attr.optional) continue;
      zor_symbol *other = dummy_named(b, t->name);
      if (other == nullptr || !dummies_match(t, other)) return true;
    }
    return false;
  }
  return false;
}

// Operator form: the lists differ in length or some dummy differs by
// position in type or rank.
static bool operator_lists_differ(const std::vector<zor_symbol *> &a,
                                  const std::vector<zor_symbol *> &b) {
  if (a.size() != b.size()) return true;
  for (size_t i = 0; i < a.size(); i++)
    if (!dummies_match(a[i], b[i])) return true;
  return false;
}

// 1 when the two interfaces cannot be told apart by a reference (generic
// form when `generic_flag`, else operator form), 0 when they can.
static int compare_interfaces(zor_symbol *s1, zor_symbol *s2, int generic_flag) {
  if (s1->attr.function != s2->attr.function && s1->attr.subroutine != s2->attr.subroutine)
    return 0;
  if (s1->formal == nullptr && s2->formal == nullptr) return 1;
  std::vector<zor_symbol *> a = dummy_list(s1), b = dummy_list(s2);
  if (count_types_test(a, b) || count_types_test(b, a)) return 0;
  if (generic_flag) {
    if (generic_correspondence(a, b) || generic_correspondence(b, a)) return 0;
  } else if (operator_lists_differ(a, b)) {
    return 0;
  }
  return 1;
}

// ---------------------------------------------------------------------------
// The interface checks of a scope
// ---------------------------------------------------------------------------

// A scope's lists are checked after every module it reads and again when
// it is resolved; a fault found once is reported once.  The key names the
// check, the specifics and the place (line buffers live for the run).
static bool first_report(const char *check, const zor_symbol *s1, const zor_symbol *s2,
                         const zor_locus &where) {
  std::string key = std::string(check) + '|' + (s1 != nullptr ? s1->name : "") + '|' +
                    (s2 != nullptr ? s2->name : "") + '|' +
                    std::to_string(reinterpret_cast<std::uintptr_t>(where.lb)) + '|' +
                    std::to_string(where.column);
  return reported_faults.insert(key).second;
}

// The symbol of `sym`'s name, searching outward from its scope, that has
// an interface; `sym` itself when none has.
static zor_symbol *resolve_interface(zor_symbol *sym) {
  if (sym->attr.if_source != IFSRC_UNKNOWN || sym->ns == nullptr) return sym;
  for (zor_namespace *ns = sym->ns; ns != nullptr; ns = ns->parent) {
    zor_symtree *st = zor_find_symtree(ns->sym_root, sym->name);
    if (st != nullptr && st->n.sym != nullptr && st->n.sym->attr.if_source != IFSRC_UNKNOWN)
      return st->n.sym;
  }
  return sym;
}

// Every element must be a function, a subroutine or an intrinsic.
static bool check_interface0(zor_interface *list, const char *interface_name) {
  for (zor_interface *p = list; p != nullptr; p = p->next) {
    if (p->sym == nullptr) continue;
    p->sym = resolve_interface(p->sym);
    const symbol_attribute &a = p->sym->attr;
    if (!a.function && !a.subroutine && !a.intrinsic) {
      if (first_report(interface_name, p->sym, nullptr, p->where))
        zor_error("Procedure '%s' in %s at %L is neither function nor subroutine",
                p->sym->name, interface_name, &p->where);
      return false;
    }
  }
  return true;
}

// Every pair of different specifics must be distinguishable; the first
// pair that is not is reported.
static bool check_interface1(zor_interface *list, int generic_flag,
                             const char *interface_name) {
  for (zor_interface *p = list; p != nullptr; p = p->next) {
    if (p->sym == nullptr) continue;
    for (zor_interface *q = p->next; q != nullptr; q = q->next) {
      if (q->sym == nullptr || q->sym == p->sym) continue;
      if (q->sym->name == p->sym->name && zor_strcmp(q->sym->module, p->sym->module) == 0)
        continue;
      if (compare_interfaces(p->sym, q->sym, generic_flag)) {
        if (first_report(interface_name, p->sym, q->sym, p->where))
          zor_error("Ambiguous interfaces '%s' and '%s' in %s at %L", p->sym->name,
                  q->sym->name, interface_name, &p->where);
        return false;
      }
    }
  }
  return true;
}

// Whether an operation on dummies of these types and ranks is one the
// operator already has.
static bool intrinsic_clash(zor_intrinsic_op op, zor_symbol *d1, zor_symbol *d2) {
  bt t1 = d1->ts.type;
  bt t2 = d2 != nullptr ? d2->ts.type : BT_UNKNOWN;
  bool same_char = d2 != nullptr && t1 == BT_CHARACTER && t2 == BT_CHARACTER &&
                   d1->ts.kind == d2->ts.kind;
  switch (op) {
  case INTRINSIC_PLUS:
  case INTRINSIC_MINUS:
    return d2 == nullptr ? numeric_type(t1) : numeric_type(t1) && numeric_type(t2);
  case INTRINSIC_TIMES:
  case INTRINSIC_DIVIDE:
  case INTRINSIC_POWER:
    return numeric_type(t1) && numeric_type(t2);
  case INTRINSIC_EQ:
  case INTRINSIC_NE:
    return (numeric_type(t1) && numeric_type(t2)) || same_char;
  case INTRINSIC_CONCAT:
    return same_char;
  case INTRINSIC_AND:
  case INTRINSIC_OR:
  case INTRINSIC_EQV:
  case INTRINSIC_NEQV:
    return t1 == BT_LOGICAL && t2 == BT_LOGICAL;
  case INTRINSIC_GT:
  case INTRINSIC_GE:
  case INTRINSIC_LT:
  case INTRINSIC_LE:
    return ((t1 == BT_INTEGER || t1 == BT_REAL) && (t2 == BT_INTEGER || t2 == BT_REAL)) ||
           same_char;
  case INTRINSIC_NOT:
    return t1 == BT_LOGICAL;
  case INTRINSIC_ASSIGN:
    if (dummy_rank(d1) == 0 && dummy_rank(d2) > 0) return false;
    return (numeric_type(t1) && numeric_type(t2)) || same_char ||
           (t1 == BT_LOGICAL && t2 == BT_LOGICAL);
  default:
    return false;
  }
}

// The number of dummies the operator takes: 1, 2, or 3 for one or two.
static int operator_arity(zor_intrinsic_op op) {
  switch (op) {
  case INTRINSIC_PLUS:
  case INTRINSIC_MINUS:
  case INTRINSIC_USER:
    return 3;
  case INTRINSIC_NOT:
    return 1;
  default:
    return 2;
  }
}

// The rules for one specific of operator `op` (INTRINSIC_ASSIGN for
// ASSIGNMENT(=)); every violation of the argument rules is reported.
static void check_operator_interface(zor_interface *intr, zor_intrinsic_op op) {
  zor_symbol *sym = intr->sym;
  if (sym == nullptr) return;
  const std::string check = "operator " + std::to_string(op);
  if (!first_report(check.c_str(), sym, nullptr, intr->where)) return;
  zor_locus *where = &intr->where;
  zor_symbol *d1 = nullptr, *d2 = nullptr;
  int count = 0;
  bool alternate = false;
  for (zor_formal_arglist *f = sym->formal; f != nullptr; f = f->next) {
    count++;
    if (f->sym == nullptr) alternate = true;
    if (count == 1) d1 = f->sym;
    if (count == 2) d2 = f->sym;
  }
  if (count < 1 || count > 2) {
    zor_error("Operator interface at %L has the wrong number of arguments", where);
    return;
  }
  if (op == INTRINSIC_ASSIGN) {
    if (!sym->attr.subroutine) {
      zor_error("Assignment operator interface '%s' at %L must be a SUBROUTINE", sym->name,
                where);
      return;
    }
    if (alternate) {
      zor_error("Assignment operator interface '%s' at %L cannot have alternate returns",
                sym->name, where);
      return;
    }
  } else if (!sym->attr.function) {
    zor_error("Intrinsic operator interface at %L must be a FUNCTION", where);
    return;
  }
  if (d1 == nullptr || (count == 2 && d2 == nullptr)) return;  // reported above

  int arity = operator_arity(op);
  if ((arity == 1 && count != 1) || (arity == 2 && count != 2)) {
    zor_error("Operator interface at %L has the wrong number of arguments", where);
    return;
  }
  int r1 = dummy_rank(d1), r2 = d2 != nullptr ? dummy_rank(d2) : 0;
  bool ranks_compatible = r1 == r2 || r1 == 0 || r2 == 0;
  if (op != INTRINSIC_USER && ranks_compatible && intrinsic_clash(op, d1, d2)) {
    zor_error("Operator interface at %L conflicts with the intrinsic operation", where);
    return;
  }

  if (op == INTRINSIC_ASSIGN) {
    if (d1->attr.intent != INTENT_OUT && d1->attr.intent != INTENT_INOUT)
      zor_error("First argument of defined assignment at %L must be INTENT(OUT) or "
                "INTENT(INOUT)", where);
    if (d2 != nullptr && d2->attr.intent != INTENT_IN)
      zor_error("Second argument of defined assignment at %L must be INTENT(IN)", where);
  } else {
    if (d1->attr.intent != INTENT_IN)
      zor_error("First argument of operator interface at %L must be INTENT(IN)", where);
    if (d2 != nullptr && d2->attr.intent != INTENT_IN)
      zor_error("Second argument of operator interface at %L must be INTENT(IN)", where);
  }
  if (d1->attr.optional)
    zor_error("First argument of operator interface at %L cannot be OPTIONAL", where);
  if (d2 != nullptr && d2->attr.optional)
    zor_error("Second argument of operator interface at %L cannot be OPTIONAL", where);
  // A module file does not keep a length that is not constant, so a result
  // read from one is judged where its module was compiled.
  zor_symbol *res = function_result(sym);
  if (sym->attr.function && !sym->attr.use_assoc && res->ts.type == BT_CHARACTER &&
      res->ts.cl != nullptr && res->ts.cl->length == nullptr)
    zor_error("Operator interface of '%s' at %L cannot return an assumed-length CHARACTER",
              sym->name, where);
}

static void check_generic_names(zor_symtree *st) {
  if (st == nullptr) return;
  check_generic_names(st->left);
  std::string name = std::string("generic interface '") + st->name + "'";
  if (check_interface0(st->n.generic, name.c_str()))
    check_interface1(st->n.generic, 1, name.c_str());
  check_generic_names(st->right);
}

static void check_user_operators(zor_symtree *st) {
  if (st == nullptr) return;
  check_user_operators(st->left);
  if (zor_user_op *uop = st->n.uop; uop != nullptr) {
    std::string name = std::string("operator interface '") + st->name + "'";
    if (check_interface0(uop->operator_, name.c_str())) {
      check_interface1(uop->operator_, 0, name.c_str());
      for (zor_interface *p = uop->operator_; p != nullptr; p = p->next)
        check_operator_interface(p, INTRINSIC_USER);
    }
  }
  check_user_operators(st->right);
}

void zor_check_interfaces(zor_namespace *ns) {
  if (ns == nullptr) return;
  check_generic_names(ns->generic_root);
  check_user_operators(ns->uop_root);
  for (int i = 0; i < ZOR_INTRINSIC_OPS; i++) {
    auto op = static_cast<zor_intrinsic_op>(i);
    if (op == INTRINSIC_PAREN || op == INTRINSIC_USER || ns->operator_[i] == nullptr) continue;
    std::string name = op == INTRINSIC_ASSIGN
                           ? std::string("intrinsic assignment operator")
                           : std::string("intrinsic '") + zor_op2string(op) + "' operator";
    if (!check_interface0(ns->operator_[i], name.c_str())) continue;
    // Every specific is held to the rules, not only the newest one.
    for (zor_interface *p = ns->operator_[i]; p != nullptr; p = p->next)
      check_operator_interface(p, op);
    check_interface1(ns->operator_[i], 0, name.c_str());
  }
}

// ---------------------------------------------------------------------------
// Argument association
// ---------------------------------------------------------------------------

static bool compare_dummy_procedure(zor_symbol *formal, zor_expr *actual, zor_locus *where);

// Whether two explicit interfaces have dummy lists of the same length,
// with dummies of the same kind (procedure or data, recursively) and type.
static bool same_dummy_lists(zor_symbol *s1, zor_symbol *s2) {
  for (interface_pair *p = interface_root; p != nullptr; p = p->previous)
    if (p->s1 == s1 && p->s2 == s2) return true;
  if (interface_depth >= max_interface_depth) return false;
  interface_pair here{s1, s2, interface_root};
  interface_root = &here;
  interface_depth++;
  bool same = true;
  zor_formal_arglist *f1 = s1->formal, *f2 = s2->formal;
  for (; same && f1 != nullptr && f2 != nullptr; f1 = f1->next, f2 = f2->next) {
    zor_symbol *a = f1->sym, *b = f2->sym;
    if (a == nullptr || b == nullptr) {
      same = a == b;
      continue;
    }
    bool pa = dummy_procedure(a), pb = dummy_procedure(b);
    if (pa != pb) {
      same = false;
    } else if (pa) {
      bool explicit_a = a->attr.if_source == IFSRC_IFBODY || a->attr.if_source == IFSRC_DECL;
      bool explicit_b = b->attr.if_source == IFSRC_IFBODY || b->attr.if_source == IFSRC_DECL;
      if (a->attr.function != b->attr.function || a->attr.subroutine != b->attr.subroutine)
        same = false;
      else if (explicit_a && explicit_b)
        same = same_dummy_lists(a, b);
    } else {
      same = zor_compare_types(&a->ts, &b->ts) != 0 && dummy_rank(a) == dummy_rank(b);
    }
  }
  if (f1 != nullptr || f2 != nullptr) same = false;
  interface_depth--;
  interface_root = here.previous;
  return same;
}

static bool has_explicit_interface(const zor_symbol *sym) {
  return sym->attr.if_source == IFSRC_IFBODY || sym->attr.if_source == IFSRC_DECL;
}

// Whether the dummies of the explicit interface `form` are those of the
// specific intrinsic `isym`: as many, each a data object of the
// intrinsic's argument type where that is fixed.
static bool intrinsic_fits(zor_symbol *form, zor_intrinsic_sym *isym) {
  zor_formal_arglist *f = form->formal;
  zor_intrinsic_arg *a = isym->formal;
  for (; f != nullptr && a != nullptr; f = f->next, a = a->next) {
    if (f->sym == nullptr || dummy_procedure(f->sym)) return false;
    zor_typespec t1 = f->sym->ts, t2 = a->ts;
    if (t2.type != BT_UNKNOWN && t1.type != BT_UNKNOWN && !zor_compare_types(&t1, &t2))
      return false;
  }
  // Optional arguments of the intrinsic may be left out.
  for (; a != nullptr; a = a->next)
    if (!a->optional) return false;
  return f == nullptr;
}

// The dummy-procedure rule for a procedure actual or a procedure formal.
static bool compare_dummy_procedure(zor_symbol *formal, zor_expr *actual, zor_locus *where) {
  if (!dummy_procedure(formal)) {
    if (where != nullptr)
      zor_error("Formal parameter '%s' at %L is not a PROCEDURE", formal->name, &actual->where);
    return false;
  }
  if (actual->type == EXPR_NULL) return true;
  if (!procedure_name_actual(actual)) {
    // A procedure pointer or a function returning one may stand here.
    if (actual->ts.type == BT_PROCEDURE || (actual->symbol != nullptr &&
                                            actual->symbol->attr.pointer &&
                                            dummy_procedure(actual->symbol)))
      return true;
    if (where != nullptr)
      zor_error("Actual parameter '%s' at %L is not a PROCEDURE", formal->name,
                &actual->where);
    return false;
  }
  zor_symbol *act = actual->symbol;
  if (act == nullptr) return true;
  if (act->ts.type == BT_PROCEDURE && act->ts.interface != nullptr &&
      !has_explicit_interface(act))
    act = act->ts.interface;
  zor_symbol *form = formal;
  if (form->ts.type == BT_PROCEDURE && form->ts.interface != nullptr &&
      !has_explicit_interface(form))
    form = form->ts.interface;

  // An intrinsic passed by name is its specific function of that name.
  zor_intrinsic_sym *isym = act->attr.intrinsic ? zor_find_function(act->name) : nullptr;
  bool act_function = isym != nullptr || function_dummy(act);
  if (form->attr.function && act->attr.subroutine) {
    if (where != nullptr)
      zor_error("Actual procedure at %L is a SUBROUTINE where dummy procedure is a FUNCTION",
                &actual->where);
    return false;
  }
  if (form->attr.subroutine && act_function) {
    if (where != nullptr)
      zor_error("Actual procedure at %L is a FUNCTION where dummy procedure is a SUBROUTINE",
                &actual->where);
    return false;
  }
  if (form->attr.function && act_function) {
    zor_symbol *r1 = function_result(form);
    const zor_typespec *ts2 = isym != nullptr ? &isym->ts : &function_result(act)->ts;
    int rank2 = isym != nullptr ? 0 : dummy_rank(function_result(act));
    zor_typespec t1 = r1->ts, t2 = *ts2;
    // A result that follows the arguments has the first argument's type.
    if (isym != nullptr && t2.type == BT_UNKNOWN && isym->formal != nullptr)
      t2 = isym->formal->ts;
    if (t1.type != BT_UNKNOWN && t2.type != BT_UNKNOWN && t1.type != BT_PROCEDURE &&
        t2.type != BT_PROCEDURE &&
        (dummy_rank(r1) != rank2 || !zor_compare_types(&t1, &t2))) {
      if (where != nullptr)
        zor_error("Type/rank of actual function at %L does not match the dummy function",
                  &actual->where);
      return false;
    }
  }
  if (isym != nullptr && has_explicit_interface(form) && !intrinsic_fits(form, isym)) {
    if (where != nullptr)
      zor_error("Interface of actual procedure does not match interface of dummy procedure "
                "at %L", &actual->where);
    return false;
  }
  if ((form->attr.pure || form->attr.elemental) && !act->attr.pure && !act->attr.elemental &&
      act->attr.intrinsic == 0) {
    if (where != nullptr)
      zor_error("Dummy procedure '%s' at %L must be PURE", formal->name, &actual->where);
    return false;
  }
  if (has_explicit_interface(form) && has_explicit_interface(act) && form != act &&
      !same_dummy_lists(form, act)) {
    if (where != nullptr)
      zor_error("Interface of actual procedure does not match interface of dummy procedure "
                "at %L", &actual->where);
    return false;
  }
  return true;
}

// The number of elements of an explicit-shape declaration times the
// CHARACTER length, when both are constant; none otherwise.
static bignum storage_size(bignum elements, const zor_typespec *ts) {
  if (elements == nullptr) return nullptr;
  if (ts->type != BT_CHARACTER) return elements;
  long len = constant_length(ts);
  if (len < 0) {
    big_free(elements);
    return nullptr;
  }
  return bi_multiply(elements, int_to_bi(static_cast<int>(len)));
}

// Whether an actual array is smaller than its explicit-shape dummy.
static bool smaller_than_dummy(zor_symbol *formal, zor_expr *e) {
  if (formal->as == nullptr || formal->as->type != AS_EXPLICIT) return false;
  if (e->ts.type == BT_CHARACTER && formal->ts.type == BT_CHARACTER &&
      (constant_length(&e->ts) < 0 || constant_length(&formal->ts) < 0))
    return false;
  bignum fsize = storage_size(zor_array_spec_size(formal->as), &formal->ts);
  if (fsize == nullptr) return false;
  bignum asize = storage_size(zor_array_size(e), &e->ts);
  if (asize == nullptr) {
    big_free(fsize);
    return false;
  }
  return bi_compare(asize, fsize) < 0;
}

// One actual against its formal; reports only when `where` is given.
// Changes nothing (mark_parameter does, once the whole list matched).
static bool compare_parameter(zor_symbol *formal, zor_expr *actual, bool elemental,
                              bool st_function, zor_locus *where) {
  if (procedure_name_actual(actual) || dummy_procedure(formal))
    return compare_dummy_procedure(formal, actual, where);

  bool report = where != nullptr;
  if (actual->ts.type != BT_UNKNOWN && formal->ts.type != BT_UNKNOWN &&
      !zor_compare_types(&formal->ts, &actual->ts)) {
    if (report) {
      if (formal->ts.type == BT_DERIVED && actual->ts.type == BT_DERIVED &&
          formal->ts.derived != nullptr && actual->ts.derived != nullptr &&
          strcmp(formal->ts.derived->name, actual->ts.derived->name) == 0)
        zor_error("Type mismatch in parameter '%s' at %L.  %s is not the same type between "
                  "formal/actual", formal->name, &actual->where, formal->ts.derived->name);
      else
        zor_error("Type mismatch in parameter '%s' at %L.  Passing %s to %s", formal->name,
                  &actual->where, zor_typename(&actual->ts), zor_typename(&formal->ts));
    }
    return false;
  }

  long alen = constant_length(&actual->ts), flen = constant_length(&formal->ts);
  if (alen >= 0 && flen >= 0 && alen != flen) {
    if (shape_kind(formal, AS_ASSUMED_SHAPE)) {
      if (report)
        zor_error("Character length of dummy argument at %L must agree with assumed shape "
                  "array", &actual->where);
      return false;
    }
    if (formal->attr.pointer) {
      if (report) zor_error("Character pointer lengths do not agree at %L", &actual->where);
      return false;
    }
    if (report && alen < flen && dummy_rank(formal) == 0)
      zor_warning(135, "Actual character argument at %L is shorter in length than the formal "
                  "argument", &actual->where);
  }

  if (!st_function && (formal->attr.intent == INTENT_OUT || formal->attr.intent == INTENT_INOUT) &&
      actual->type != EXPR_VARIABLE) {
    if (report)
      zor_error("Argument for parameter '%s' at %L is INTENT(%s) and actual argument is not a "
                "variable", formal->name, &actual->where, zor_intent_string(formal->attr.intent));
    return false;
  }
  if (formal->cas != nullptr && actual->type != EXPR_VARIABLE) {
    if (report)
      zor_error("Argument for coarray parameter '%s' at %L must be a VARIABLE", formal->name,
                &actual->where);
    return false;
  }

  int frank = dummy_rank(formal), arank = actual->rank;
  if (arank < 0 || (actual->type == EXPR_NULL && arank <= 0)) return true;
  if (!report) return frank == arank || (elemental && frank == 0);

  if (frank == 0) {
    if (arank == 0 || elemental) return true;
    zor_error("Cannot pass array to scalar parameter '%s' at %L", formal->name, &actual->where);
    return false;
  }
  if (arank == 0) {
    if (actual->ts.type == BT_CHARACTER && !descriptor_dummy(formal)) return true;
    if (!descriptor_dummy(formal) && array_element(actual) && !actual->symbol->attr.pointer)
      return true;
    zor_error("Cannot pass scalar to array argument '%s' at %L", formal->name, &actual->where);
    return false;
  }
  if (descriptor_dummy(formal) && frank != arank) {
    zor_error("Rank mismatch for assumed-shape array in parameter '%s' at %L", formal->name,
              &actual->where);
    return false;
  }
  if (shape_kind(formal, AS_ASSUMED_SHAPE) && whole_assumed_size(actual)) {
    zor_error("Passing assumed-size array to assumed-shape array at %L", &actual->where);
    return false;
  }
  if (formal->attr.allocatable && !zor_allocatable_expr(actual)) {
    zor_error("Passing non-ALLOCATABLE array to ALLOCATABLE dummy at %L", &actual->where);
    return false;
  }
  if (smaller_than_dummy(formal, actual)) {
    zor_error("Array argument at %L is smaller than the dummy size", &actual->where);
    return false;
  }
  return true;
}

// What association records in an argument that matched its formal.
static void mark_parameter(zor_symbol *formal, zor_actual_arglist *a) {
  zor_expr *e = a->u.expr;
  if (e == nullptr || formal == nullptr) return;
  if (a->cb == CB_NONE && (formal->attr.value || formal->attr.by_value)) a->cb = CB_VALUE;
  if (formal->attr.pointer && !procedure_name_actual(e) && zor_pointer_expr(e)) a->pointer = 1;
  if (procedure_name_actual(e) || dummy_procedure(formal)) return;
  a->intent = formal->attr.intent;
  if (e->rank > 0 && descriptor_dummy(formal)) {
    a->type = ARG_ARRAY_DESC;
    if (e->symbol != nullptr && e->type == EXPR_VARIABLE) e->symbol->attr.desc = 1;
  } else if (e->rank == 0 && dummy_rank(formal) > 0 && array_element(e) &&
             e->type != EXPR_NULL) {
    a->type = ARG_ARRAY_ELEMENT;
  }
  if (e->type == EXPR_NULL && e->rank < 0) e->rank = dummy_rank(formal);
}

// Associates the actual list with the formal list.  `where` none: nothing
// is reported and only the answer is given.  On a match the list is
// rebuilt in formal order, one entry per formal (an empty entry for each
// omitted one), the head entry keeping its identity.
static bool compare_actual_formal(zor_actual_arglist **ap, zor_formal_arglist *formal,
                                  bool elemental, bool st_function, zor_locus *where,
                                  bool rebuild = true) {
  bool report = where != nullptr;
  for (zor_actual_arglist *a = *ap; a != nullptr; a = a->next)
    if (a->type != ARG_ALT_RETURN)
      a->type = a->u.expr != nullptr && a->u.expr->rank > 0 && a->u.expr->type != EXPR_NULL
                    ? ARG_ARRAY
                    : ARG_EXPR;
  if (*ap == nullptr && formal == nullptr) return true;

  std::vector<zor_formal_arglist *> formals;
  for (zor_formal_arglist *f = formal; f != nullptr; f = f->next) formals.push_back(f);
  std::vector<zor_actual_arglist *> slot(formals.size(), nullptr);

  size_t next = 0;
  for (zor_actual_arglist *a = *ap; a != nullptr; a = a->next) {
    zor_locus *at = a->u.expr != nullptr && a->type != ARG_ALT_RETURN ? &a->u.expr->where
                                                                      : where;
    size_t i = formals.size();
    if (a->name != nullptr) {
      for (size_t k = 0; k < formals.size(); k++)
        if (formals[k]->sym != nullptr && strcmp(formals[k]->sym->name, a->name) == 0) i = k;
      if (i == formals.size()) {
        if (report) zor_error("Keyword argument '%s' at %L is not in the procedure", a->name, at);
        return false;
      }
      if (slot[i] != nullptr) {
        if (report)
          zor_error("Keyword argument '%s' at %L is already associated with another actual "
                    "argument", a->name, at);
        return false;
      }
    } else {
      i = next;
      if (i >= formals.size() || slot[i] != nullptr) {
        if (report) zor_error("More actual than formal arguments in procedure call at %L", where);
        return false;
      }
    }
    slot[i] = a;
    next = i + 1;

    zor_symbol *f = formals[i]->sym;
    if (a->type == ARG_ALT_RETURN) {
      if (f != nullptr) {
        if (report) zor_error("Unexpected alternate return spec in subroutine call at %L", where);
        return false;
      }
      continue;
    }
    if (f == nullptr) {
      if (report) zor_error("Missing alternate return spec in subroutine call at %L", where);
      return false;
    }
    zor_expr *e = a->u.expr;
    if (e == nullptr) continue;
    if (!compare_parameter(f, e, elemental, st_function, where)) return false;

    bool by_value = formals[i]->cb == CB_VALUE || f->attr.by_value;
    if (a->cb == CB_VALUE && formals[i]->cb == CB_REFERENCE) {
      if (report)
        zor_error("Parameter '%s' at %L is passed by value instead of by reference", f->name,
                  &e->where);
      return false;
    }
    if (a->cb == CB_REFERENCE && by_value) {
      if (report)
        zor_error("Parameter '%s' at %L is passed by reference instead of by value", f->name,
                  &e->where);
      return false;
    }
    // Also a procedure pointer dummy, which a plain procedure name cannot
    // stand for.
    if (f->attr.pointer && e->type != EXPR_NULL && !zor_pointer_expr(e)) {
      if (report) zor_error("Actual argument for '%s' must be a pointer at %L", f->name, &e->where);
      return false;
    }
  }

  for (size_t i = 0; i < formals.size(); i++) {
    zor_symbol *f = formals[i]->sym;
    if (slot[i] != nullptr || f == nullptr || f->attr.optional) continue;
    if (report) zor_error("Missing actual argument for argument '%s' at %L", f->name, where);
    return false;
  }
  if (!rebuild) return true;

  // The list in formal order; the first entry keeps the head's identity,
  // which global references and callers hold on to.
  for (size_t i = 0; i < formals.size(); i++) {
    if (slot[i] == nullptr) {
      auto *m = static_cast<zor_actual_arglist *>(zor_getmem(sizeof(zor_actual_arglist)));
      zor_symbol *f = formals[i]->sym;
      m->missing_arg_type = f != nullptr ? f->ts.type : BT_UNKNOWN;
      if (f != nullptr && shape_kind(f, AS_ASSUMED_SHAPE)) m->type = ARG_ARRAY_DESC;
      if (where != nullptr) m->start = *where;
      slot[i] = m;
    } else {
      mark_parameter(formals[i]->sym, slot[i]);
    }
  }
  zor_actual_arglist *head = *ap;
  if (head != nullptr && !slot.empty() && slot[0] != head) {
    for (size_t i = 1; i < slot.size(); i++)
      if (slot[i] == head) {
        std::swap(*head, *slot[0]);
        slot[i] = slot[0];
        slot[0] = head;
        break;
      }
  }
  for (size_t i = 0; i < slot.size(); i++)
    slot[i]->next = i + 1 < slot.size() ? slot[i + 1] : nullptr;
  if (!slot.empty()) *ap = slot[0];
  return true;
}

// Whether an INTENT(IN) dummy is being passed where it could be defined:
// a pointer's target and what pointer components point to may change.
static bool intent_in_object(zor_expr *e) {
  zor_symbol *sym = e->symbol;
  if (sym == nullptr || sym->attr.intent != INTENT_IN || sym->attr.pointer) return false;
  for (zor_ref *r = e->ref; r != nullptr; r = r->next)
    if (r->type == REF_COMPONENT && r->u.c.component != nullptr && r->u.c.component->pointer)
      return false;
  return true;
}

// The intent checks of a matched list (in formal order); every actual is
// checked and every violation reported.
static bool check_intents(zor_formal_arglist *f, zor_actual_arglist *a, bool st_function) {
  bool ok = true;
  for (; f != nullptr && a != nullptr; f = f->next, a = a->next) {
    if (a->type == ARG_ALT_RETURN || a->u.expr == nullptr || f->sym == nullptr) continue;
    zor_expr *e = a->u.expr;
    zor_intent intent = st_function ? INTENT_UNKNOWN : f->sym->attr.intent;
    bool defines = intent == INTENT_OUT || intent == INTENT_INOUT;
    if (procedure_name_actual(e)) {
      if (intent != INTENT_UNKNOWN && e->symbol != nullptr && !e->symbol->attr.pointer) {
        zor_error("PROCEDURE argument at %L must not have an INTENT", &e->where);
        ok = false;
      }
      continue;
    }
    if (e->type != EXPR_VARIABLE || e->symbol == nullptr) continue;
    zor_symbol *sym = e->symbol;
    if (sym->attr.flavor == FL_PARAMETER && defines) {
      zor_error("PARAMETER '%s' is associated with an INTENT(%s) dummy argument at %L",
                sym->name, zor_intent_string(intent), &e->where);
      ok = false;
      continue;
    }
    zor_set_usage(sym, nullptr, intent != INTENT_IN, intent != INTENT_OUT);
    if (!defines) {
      if (a->pointer && zor_pure(nullptr) && zor_impure_variable(sym)) {
        zor_error("Procedure argument at %L is local to a PURE procedure and has the POINTER "
                  "attribute", &e->where);
        ok = false;
      }
      continue;
    }
    if (intent_in_object(e)) {
      zor_error("Procedure argument at %L is INTENT(IN) while interface specifies INTENT(%s)",
                &e->where, zor_intent_string(intent));
      ok = false;
    }
    if (zor_pure(nullptr) && zor_impure_variable(sym)) {
      zor_error("Procedure argument at %L is local to a PURE procedure and is passed to an "
                "INTENT(%s) argument", &e->where, zor_intent_string(intent));
      ok = false;
    }
    if (zor_vector_subscripts(e)) {
      zor_error("Actual argument at %L is a vector subscript associated with an "
                "INTENT(OUT)/INTENT(INOUT) argument", &e->where);
      ok = false;
    }
  }
  if ((f == nullptr) != (a == nullptr)) zor_internal_error("check_intents(): List mismatch");
  return ok;
}

// A reference without an explicit interface: what can be said of its
// arguments from the reference alone.
static void implicit_use(zor_symbol *sym, zor_actual_arglist *actual, zor_locus *where) {
  // A name of an intrinsic that was not declared EXTERNAL was meant for the
  // intrinsic, whose own checks judge its keywords.
  bool intrinsic_name = !sym->attr.external && !sym->attr.dummy &&
                        (zor_intrinsic_name(sym->name, 0) || zor_intrinsic_name(sym->name, 1));
  for (zor_actual_arglist *a = actual; a != nullptr; a = a->next) {
    if (a->type == ARG_ALT_RETURN) continue;
    zor_expr *e = a->u.expr;
    if (a->name != nullptr && !intrinsic_name) {
      zor_error("Procedure with a keyword argument at %L does not have an explicit interface",
                e != nullptr ? &e->where : where);
      return;
    }
    if (e == nullptr) continue;
    if (e->type == EXPR_VARIABLE && e->symbol != nullptr)
      zor_set_usage(e->symbol, nullptr, 1, 1);
    if (array_element(e) && (shape_kind(e->symbol, AS_EXPLICIT) ||
                             shape_kind(e->symbol, AS_ASSUMED_SIZE)))
      a->type = ARG_ARRAY_ELEMENT;
    else if (e->rank > 0)
      a->type = ARG_ARRAY;
  }
}

// A procedure named like a COMMON block of its scope or an enclosing one.
static bool common_name_clash(zor_symbol *sym) {
  for (zor_namespace *ns = zor_current_ns; ns != nullptr; ns = ns->parent)
    if (zor_find_common(sym->name, ns) != nullptr) return true;
  return false;
}

// The array actuals of an elemental reference conform with each other, and
// when there is one, every INTENT(OUT) or INTENT(INOUT) dummy has one.
static void check_elemental_actuals(zor_symbol *sym, zor_actual_arglist *actual) {
  zor_expr *first = nullptr;
  for (zor_actual_arglist *a = actual; a != nullptr; a = a->next) {
    if (a->type == ARG_ALT_RETURN || a->u.expr == nullptr || a->u.expr->rank <= 0) continue;
    if (first == nullptr)
      first = a->u.expr;
    else if (zor_check_conformance("ELEMENTAL procedure arguments", first, a->u.expr) ==
             FAILURE)
      return;
  }
  if (first == nullptr) return;
  zor_formal_arglist *f = sym->formal;
  for (zor_actual_arglist *a = actual; f != nullptr && a != nullptr; f = f->next, a = a->next) {
    if (f->sym == nullptr || a->type == ARG_ALT_RETURN || a->u.expr == nullptr) continue;
    zor_intent intent = f->sym->attr.intent;
    if ((intent == INTENT_OUT || intent == INTENT_INOUT) && a->u.expr->rank == 0) {
      zor_error("Scalar argument at %L to an ELEMENTAL procedure must be a conforming array",
                &a->u.expr->where);
      return;
    }
  }
}

// The procedure whose interface a reference to `sym` uses: a procedure
// declared with the interface of another takes that one's.
static zor_symbol *interface_of(zor_symbol *sym) {
  if (sym->formal == nullptr && sym->ts.type == BT_PROCEDURE && sym->ts.interface != nullptr &&
      sym->ts.interface != sym && has_explicit_interface(sym->ts.interface))
    return sym->ts.interface;
  return sym;
}

void zor_procedure_use(zor_symbol *sym, zor_actual_arglist **actual, zor_locus *where) {
  if (sym == nullptr) return;
  // The procedures of the intrinsic modules are checked where they are
  // resolved.
  if (sym->attr.iproc != IPROC_NONE) {
    for (zor_actual_arglist *a = *actual; a != nullptr; a = a->next)
      if (a->type != ARG_ALT_RETURN && a->u.expr != nullptr &&
          a->u.expr->type == EXPR_VARIABLE && a->u.expr->symbol != nullptr)
        zor_set_usage(a->u.expr->symbol, nullptr, 1, 1);
    return;
  }
  zor_symbol *iface = interface_of(sym);
  if (!has_explicit_interface(iface)) {
    implicit_use(sym, *actual, where);
    return;
  }
  bool st_function = sym->attr.proc == PROC_ST_FUNCTION;
  if (!st_function && sym->attr.proc != PROC_INTERNAL && common_name_clash(sym)) {
    zor_error("COMMON name '%s' conflicts with procedure name at %L", sym->name, where);
    return;
  }
  bool elemental = iface->attr.elemental != 0;
  if (!compare_actual_formal(actual, iface->formal, elemental, st_function, where)) return;
  check_intents(iface->formal, *actual, st_function);
  if (elemental) check_elemental_actuals(iface, *actual);
}

// ---------------------------------------------------------------------------
// Choosing a specific
// ---------------------------------------------------------------------------

zor_symbol *zor_search_interface(zor_interface *intr, int sub_flag,
                                 zor_actual_arglist **actual) {
  zor_expr *typeless_null = nullptr;
  for (zor_actual_arglist *a = *actual; a != nullptr; a = a->next) {
    zor_expr *e = a->type != ARG_ALT_RETURN ? a->u.expr : nullptr;
    if (e != nullptr && e->type == EXPR_NULL && e->ts.type == BT_UNKNOWN) typeless_null = e;
  }
  // The list is newest first, so the most recently added specific that
  // matches wins.  A NULL() without MOLD fits any pointer dummy, so it may
  // stand only where one specific fits.  The caller checks the chosen
  // specific's reference (zor_procedure_use), which runs the intent checks.
  // A reference that is a non-elemental reference to one specific and an
  // elemental reference to another calls the first: specifics are tried
  // with the ranks agreeing before elemental ones are taken element by
  // element.
  zor_symbol *chosen = nullptr;
  for (int elemental_pass = 0; elemental_pass < 2 && chosen == nullptr; elemental_pass++) {
    for (zor_interface *i = intr; i != nullptr; i = i->next) {
      zor_symbol *sym = i->sym;
      if (sym == nullptr) continue;
      if (sub_flag ? sym->attr.function : sym->attr.subroutine) continue;
      zor_symbol *iface = interface_of(sym);
      bool elemental = iface->attr.elemental != 0;
      if (elemental_pass == 1 && !elemental) continue;
      if (!compare_actual_formal(actual, iface->formal, elemental_pass == 1,
                                 sym->attr.proc == PROC_ST_FUNCTION, nullptr, false))
        continue;
      if (chosen == nullptr) {
        chosen = sym;
        if (typeless_null == nullptr) break;
      } else {
        zor_error("Typeless NULL() at %L must have a MOLD argument", &typeless_null->where);
        return nullptr;
      }
    }
  }
  if (chosen == nullptr) return nullptr;
  zor_symbol *iface = interface_of(chosen);
  compare_actual_formal(actual, iface->formal, iface->attr.elemental != 0,
                        chosen->attr.proc == PROC_ST_FUNCTION, nullptr);
  return chosen;
}

// ---------------------------------------------------------------------------
// Defined assignment
// ---------------------------------------------------------------------------

static zor_actual_arglist *new_actual(zor_expr *e) {
  auto *a = static_cast<zor_actual_arglist *>(zor_getmem(sizeof(zor_actual_arglist)));
  a->u.expr = e;
  a->start = e->where;
  return a;
}

// Frees the list's entries, not the expressions in them.
static void free_entries(zor_actual_arglist *a) {
  while (a != nullptr) {
    zor_actual_arglist *next = a->next;
    zor_free(a);
    a = next;
  }
}

int zor_extend_assign(zor_code *c, zor_namespace *ns) {
  zor_expr *lhs = c->expr, *rhs = c->expr2;
  if (lhs == nullptr || rhs == nullptr) return 1;
  if (lhs->ts.type != BT_DERIVED && rhs->ts.type != BT_DERIVED &&
      (rhs->rank <= 0 || lhs->rank == rhs->rank) &&
      (lhs->ts.type == rhs->ts.type || (zor_numeric_ts(&lhs->ts) && zor_numeric_ts(&rhs->ts))))
    return 1;

  zor_actual_arglist *list = new_actual(lhs);
  list->next = new_actual(rhs);
  zor_symbol *s = nullptr;
  for (zor_namespace *n = ns; n != nullptr && s == nullptr; n = n->parent)
    s = zor_search_interface(n->operator_[INTRINSIC_ASSIGN], 1, &list);
  if (s == nullptr) {
    free_entries(list);
    return 1;
  }

  zor_symbol *proc = zor_current_ns->proc_name;
  if (proc != nullptr && s == proc) {
    zor_error("Recursive intrinsic assignment at %L in '%s'", &c->where, s->name);
    free_entries(list);
    return 1;
  }
  if ((zor_pure(nullptr) || zor_forall_flag) && !zor_pure(s)) {
    zor_error("Subroutine '%s' called in lieu of assignment at %L must be PURE", s->name,
              &c->where);
    free_entries(list);
    return 2;
  }
  if (zor_where_flag && !s->attr.elemental) {
    zor_error("User-defined subroutine '%s' for assignment at %L must be ELEMENTAL within a "
              "WHERE block", s->name, &c->where);
    free_entries(list);
    return 2;
  }
  if ((zor_where_flag || s->attr.elemental) && lhs->rank > 0 && rhs->rank > 0 &&
      zor_check_conformance("Defined array assignment", lhs, rhs) == FAILURE) {
    free_entries(list);
    return 2;
  }
  check_intents(interface_of(s)->formal, list, false);

  // A derived-type value is passed as a value, not as the variable.
  if (rhs->ts.type == BT_DERIVED) {
    zor_expr *paren = zor_get_expr();
    paren->type = EXPR_OP;
    paren->ts = rhs->ts;
    paren->rank = rhs->rank;
    paren->shape = rhs->shape;
    paren->where = rhs->where;
    paren->value.op.operator_ = INTRINSIC_PAREN;
    paren->value.op.op1 = rhs;
    list->next->u.expr = paren;
  }

  c->type = EXEC_CALL;
  c->sym = s;
  c->expr = nullptr;
  c->expr2 = nullptr;
  c->ext.sub = {};
  c->ext.sub.actual = list;
  c->ext.sub.name = s->name;
  c->ext.sub.assignment = 1;
  s->attr.used = 1;
  return 0;
}

// ---------------------------------------------------------------------------
// Defined operators
// ---------------------------------------------------------------------------

// The operator's interface lists from the current scope outward; the first
// one with a specific for these operands wins.
static zor_symbol *operator_specific(zor_expr *e, zor_actual_arglist **actual) {
  zor_intrinsic_op op = e->value.op.operator_;
  if (op == INTRINSIC_UPLUS) op = INTRINSIC_PLUS;
  if (op == INTRINSIC_UMINUS) op = INTRINSIC_MINUS;
  for (zor_namespace *ns = zor_current_ns; ns != nullptr; ns = ns->parent) {
    zor_interface *list = nullptr;
    if (op == INTRINSIC_USER) {
      if (e->value.op.uop == nullptr) return nullptr;
      zor_symtree *st = zor_find_symtree(ns->uop_root, e->value.op.uop->name);
      if (st == nullptr) continue;
      list = st->n.uop->operator_;
    } else {
      list = ns->operator_[op];
    }
    if (zor_symbol *s = zor_search_interface(list, 0, actual); s != nullptr) return s;
  }
  return nullptr;
}

zor_try zor_extend_expr(zor_expr *e) {
  if (e->type != EXPR_OP) return FAILURE;
  auto *a1 = static_cast<zor_actual_arglist *>(zor_getmem(sizeof(zor_actual_arglist)));
  a1->u.expr = e->value.op.op1;
  a1->start = e->where;
  if (e->value.op.op2 != nullptr) {
    a1->next = static_cast<zor_actual_arglist *>(zor_getmem(sizeof(zor_actual_arglist)));
    a1->next->u.expr = e->value.op.op2;
    a1->next->start = e->where;
  }
  zor_symbol *s = operator_specific(e, &a1);
  if (s == nullptr) {
    zor_free(a1->next);
    zor_free(a1);
    return FAILURE;
  }
  if (zor_pure(nullptr) && !zor_pure(s)) {
    zor_error("Function '%s' called in lieu of an operator at %L must be PURE", s->name,
              &e->where);
    zor_free(a1->next);
    zor_free(a1);
    return FAILURE;
  }
  e->type = EXPR_FUNCTION;
  e->symbol = s;
  e->value.function = {};
  e->value.function.actual = a1;
  e->value.function.name = s->name;
  zor_clear_ts(&e->ts);
  e->rank = -1;
  zor_annot *note = zor_annotate(ANNOT_OPERATOR, &e->where);
  note->u.sym = s;
  return zor_resolve_expr(e);
}

// The symbol table: scopes and their name trees, symbol creation and lookup
// with host association, the attribute setters with their conflict rules,
// the per-statement undo of every symbol change, implicit typing, statement
// labels and the global names of the source file.
//
// While a statement is matched, every symbol fetched for modification is
// put on a change list: a symbol the statement created carries `new_`, one
// that existed carries a copy of its pre-statement state in `old_symbol`.
// Nodes made in the current scope for host-associated names are chained
// through `link`.  Undo puts everything back as it was; commit keeps it.

#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "arith/arith.h"
#include "parse/parse.h"
#include "tree/tree.h"

// Keeps the names of each scope in trees whose nodes point to reference-counted symbol records, so
// that several nodes and scopes can share one symbol. zor_find_sym_tree only looks;
// zor_get_sym_tree and zor_get_ha_sym_tree also create what is missing and put the symbol on the
// change list, after which the setters may alter it. A statement then ends in zor_commit_symbols
// or zor_undo_symbols, in the scope it was matched in, since the change lists are static and host
// nodes are removed from zor_current_ns. A typical setter tests, sets its bit, and lets
// check_conflict judge the whole record. zor_free_namespace walks the trees, and a symbol goes
// with its last reference.
zor_namespace *zor_current_ns;
zor_gsymbol *zor_gsym_root;

static zor_symbol *changed_syms;      // chained through tlink
static zor_symtree *changed_st;       // host-association nodes, through link
// Internal labels count up from here. A Fortran statement label has at most five digits, so 99999
// is the largest a source can write and the two ranges cannot meet.
static int next_internal_label = 100000;
static int namelist_override;         // set while zor_add_in_namelist checks

// Symbols whose record is being freed; releasing one of their references
// meanwhile only counts it down.  The entries live in the frames of the
// zor_free_symbol calls that are under way, so the list needs no storage of
// its own and works at any time, program exit included.
struct dying_symbol {
  // The record whose release is under way; release_from_tree compares its argument with this
  // pointer and must not start a second free of the same symbol.
  zor_symbol *sym;
  dying_symbol *next;
};
// Innermost entry first. zor_free_symbol pushes on entry and pops before it returns, so nested
// frees unwind in stack order.
static dying_symbol *dying;

// Filled by match_implicit_range and copied into the scope by zor_set_implicit. Index 0 stands for
// 'a', 25 for 'z'.
static zor_typespec pending_ts[26];  // types of the IMPLICIT statement being read
static int pending_flag[26];
static int bad_letter;               // the last letter found already set, or 0
static void free_label_indexes();

// The symbols, namespaces and global symbols are records of the run.
void zor_symbol_reset() {
  // The pointers are dropped without freeing what they lead to; the label indexes are the
  // exception, being made with new and so freed one by one at the end.
  zor_current_ns = nullptr;
  zor_gsym_root = nullptr;
  changed_syms = nullptr;
  changed_st = nullptr;
  next_internal_label = 100000;
  namelist_override = 0;
  // The entries lie in stack frames, so a pointer kept from a run that ended in the middle of a
  // free would dangle.
  dying = nullptr;
  for (int i = 0; i < 26; i++) {
    pending_ts[i] = zor_typespec{};
    pending_flag[i] = 0;
  }
  bad_letter = 0;
  free_label_indexes();
}

// Lets callers pass null for "where the parser stands now". The result may be the address of
// zor_current_locus itself, so it moves on with the parser and must be copied if it is to be kept.
static zor_locus *here(zor_locus *where) {
  return where != nullptr ? where : &zor_current_locus;
}

// ---------------------------------------------------------------------------
// Name trees
// ---------------------------------------------------------------------------

// strcmp's order; the first characters, which mostly decide, are compared
// here, and equal pointers (names are interned) are equal at once.
static inline int compare_names(const char *a, const char *b) {
  if (a == b) return 0;
  // The bytes are compared unsigned, as strcmp does. With plain char a byte above 127 could sort
  // differently here than in strcmp, and a tree ordered by both would lose nodes.
  int d = static_cast<unsigned char>(a[0]) - static_cast<unsigned char>(b[0]);
  return d != 0 ? d : strcmp(a, b);
}

int zor_compare_symtree(void *a, void *b) {
  return compare_names(static_cast<zor_symtree *>(a)->name, static_cast<zor_symtree *>(b)->name);
}

// Adds a node without looking for an equal name first; the callers search before they insert. The
// member of `n` that belongs to the tree (sym, uop, common or generic) is left for the caller to
// fill in, and the other fields count on zor_getmem_for handing out cleared memory.
zor_symtree *zor_new_symtree(zor_symtree **root, const char *name) {
  auto *st = static_cast<zor_symtree *>(zor_getmem_for(sizeof(zor_symtree), MEM_SYMBOLS));
  st->name = zor_get_string(name);
  st->access = ACCESS_UNKNOWN;
  zor_insert_bbt(root, st, zor_compare_symtree);
  return st;
}

zor_symtree *zor_find_symtree(zor_symtree *st, const char *name) {
  while (st != nullptr) {
    // The descent must use the same order as zor_compare_symtree, which placed the nodes; both go
    // through compare_names.
    int c = compare_names(name, st->name);
    if (c == 0) return st;
    st = c < 0 ? st->left : st->right;
  }
  return nullptr;
}

// Removes the node alone. The reference count of the symbol it pointed to is not touched, so a
// caller dropping a symbol's node has to settle `refs` itself.
void zor_delete_symtree(zor_symtree **root, const char *name) {
  zor_symtree *st = zor_find_symtree(*root, name);
  if (st == nullptr) return;
  zor_delete_bbt(root, st, zor_compare_symtree);
  zor_free(st);
}

// Visits the nodes in name order. The right child is read after `fn` returns, so `fn` must neither
// free the node nor rebalance the tree.
static void traverse_in_order(zor_symtree *st, void (*fn)(zor_symtree *)) {
  if (st == nullptr) return;
  traverse_in_order(st->left, fn);
  fn(st);
  traverse_in_order(st->right, fn);
}

void zor_traverse_symtree(zor_namespace *ns, void (*fn)(zor_symtree *)) {
  traverse_in_order(ns->sym_root, fn);
}

void zor_clear_sym_mark(zor_symtree *st) { st->n.sym->mark = 0; }

// Calls `fn` once per symbol even when several nodes of the tree point to it, as the mark set
// before the call hides the later ones. Nodes are taken parent first, so the order follows the
// shape of the tree and not the names.
static void traverse_ns_pre(zor_symtree *st, void (*fn)(zor_symbol *)) {
  if (st == nullptr) return;
  if (st->n.sym->mark == 0) {
    st->n.sym->mark = 1;
    fn(st->n.sym);
  }
  traverse_ns_pre(st->left, fn);
  traverse_ns_pre(st->right, fn);
}

// The marks are cleared over the whole tree before the walk, and stay at 1 afterwards. The mark
// lives in the symbol, so an `fn` that starts another walk reaching the same symbols disturbs this
// one: cleared marks would let a symbol be visited twice.
void zor_traverse_ns(zor_namespace *ns, void (*fn)(zor_symbol *)) {
  traverse_in_order(ns->sym_root, zor_clear_sym_mark);
  traverse_ns_pre(ns->sym_root, fn);
}

static void traverse_uop(zor_symtree *st, void (*fn)(zor_user_op *)) {
  if (st == nullptr) return;
  fn(st->n.uop);
  traverse_uop(st->left, fn);
  traverse_uop(st->right, fn);
}

void zor_traverse_user_op(zor_namespace *ns, void (*fn)(zor_user_op *)) {
  traverse_uop(ns->uop_root, fn);
}

// ---------------------------------------------------------------------------
// Namespaces
// ---------------------------------------------------------------------------

zor_namespace *zor_get_namespace(zor_namespace *parent, int parent_types) {
  auto *ns = static_cast<zor_namespace *>(zor_getmem_for(sizeof(zor_namespace), MEM_SYMBOLS));
  // Set by hand because a cleared record is not relied on to mean ACCESS_UNKNOWN.
  ns->default_access = ACCESS_UNKNOWN;
  for (zor_access &a : ns->operator_access) a = ACCESS_UNKNOWN;
  // The parent has to be in place before zor_implicit_types, which copies the parent's letter
  // types when `parent_types` is set.
  ns->parent = parent;
  zor_implicit_types(ns, parent_types);
  return ns;
}

void zor_symbol_init_2() { zor_current_ns = zor_get_namespace(nullptr, 0); }

// The number of nodes of the tree that point to `sym`.
static int count_refs(zor_symtree *st, zor_symbol *sym) {
  // Walks the entire tree, since a symbol can stand under more than one name and the name order
  // does not help to find it.
  if (st == nullptr) return 0;
  return (st->n.sym == sym) + count_refs(st->left, sym) + count_refs(st->right, sym);
}

// Drops one reference held by a tree of a namespace being freed.  A
// procedure whose own formal namespace holds all its other references gets
// that namespace freed first, while a reference is still held here so the
// symbol cannot disappear under the free.
static void release_from_tree(zor_symbol *sym) {
  // Each holder must have counted itself in `refs` before; a release without a matching count ends
  // here.
  if (sym->refs <= 0) zor_internal_error("free_sym_tree(): Negative refs");
  // A symbol being freed can be reached again through its own parts. Its owner frame will finish
  // the job, so the reference is counted down and nothing else is done.
  for (dying_symbol *d = dying; d != nullptr; d = d->next)
    if (d->sym == sym) {
      sym->refs--;
      return;
    }
  // A procedure's formal namespace usually names the procedure itself, so symbol and namespace
  // hold each other and the count alone would never reach zero. The test finds the case where,
  // apart from the reference being dropped, all others come from that namespace.
  zor_namespace *f = sym->formal_ns;
  if (sym->refs >= 2 && f != nullptr && f != sym->ns && f->proc_name == sym &&
      count_refs(f->sym_root, sym) == sym->refs - 1) {
    // With refs 3, two of them inside `f`: formal_ns is cleared so the nested release takes the
    // plain branch, refs goes to 4, freeing `f` brings it to 2, and subtracting 2 (the extra one
    // and the one being dropped) leaves 0. The symbol is then freed below, exactly once.
    sym->formal_ns = nullptr;
    sym->refs++;
    zor_free_namespace(f);
    sym->refs -= 2;
    if (sym->refs < 0) zor_internal_error("free_sym_tree(): Negative refs");
  } else {
    sym->refs--;
  }
  if (sym->refs == 0) zor_free_symbol(sym);
}

// The way for holders outside this part of the code to give up a counted reference; it shares the
// cycle handling with the tree walk, and null is accepted.
void zor_release_symbol(zor_symbol *sym) {
  if (sym != nullptr) release_from_tree(sym);
}

// Children go first, because the node that leads to them is freed last. Releasing the symbol may
// free a whole formal namespace, with its own trees, before the walk goes on.
static void free_sym_tree(zor_symtree *st) {
  if (st == nullptr) return;
  free_sym_tree(st->left);
  free_sym_tree(st->right);
  release_from_tree(st->n.sym);
  zor_free(st);
}

// Here a node owns its operator record and the interface list hanging from it; nothing is
// reference counted, unlike the symbol tree.
static void free_uop_tree(zor_symtree *st) {
  if (st == nullptr) return;
  free_uop_tree(st->left);
  free_uop_tree(st->right);
  zor_free_interface(st->n.uop->operator_);
  zor_free(st->n.uop);
  zor_free(st);
}

// The successor is read before the record is freed.
static void free_common_heads(common_head *c) {
  while (c != nullptr) {
    common_head *next = c->next;
    zor_free(c);
    c = next;
  }
}

static void free_common_tree(zor_symtree *st) {
  if (st == nullptr) return;
  free_common_tree(st->left);
  free_common_tree(st->right);
  free_common_heads(st->n.common);
  zor_free(st);
}

static void free_generic_tree(zor_symtree *st) {
  if (st == nullptr) return;
  free_generic_tree(st->left);
  free_generic_tree(st->right);
  zor_free_interface(st->n.generic);
  zor_free(st);
}

// The labels of a namespace by number, beside its list: a unit may hold
// tens of thousands of labels, too many to search the list for each one.
// Every index is on one list, so that a run that ends early frees the
// indexes of the namespaces it leaves behind.
struct zor_label_index {
  std::unordered_map<int, zor_st_label *> by_number;
  zor_label_index *prev = nullptr, *next = nullptr;
  zor_label_index();
  ~zor_label_index();
  zor_label_index(const zor_label_index &) = delete;
  zor_label_index &operator=(const zor_label_index &) = delete;
};

static zor_label_index *label_indexes;

// Links the new index in front of the list. An index therefore has a null `prev` exactly when it
// is the head, which the destructor relies on.
zor_label_index::zor_label_index() : next(label_indexes) {
  if (next != nullptr) next->prev = this;
  label_indexes = this;
}

// Unlinks in constant time from any place in the list, so that freeing one namespace need not
// search the indexes of the others.
zor_label_index::~zor_label_index() {
  if (prev != nullptr) prev->next = next;
  else label_indexes = next;
  if (next != nullptr) next->prev = prev;
}

// The loop ends because the destructor moves `label_indexes` on. The namespaces' label_index
// pointers are left dangling, so this is for when those namespaces are given up as a whole.
static void free_label_indexes() {
  while (label_indexes != nullptr) delete label_indexes;
}

// Frees list and index together and clears both, so the namespace can take new labels afterwards;
// the index would otherwise hand out freed records.
void zor_free_st_labels(zor_namespace *ns) {
  for (zor_st_label *lp = ns->st_labels; lp != nullptr;) {
    zor_st_label *next = lp->next;
    zor_free_expr(lp->format);
    zor_free(lp);
    lp = next;
  }
  ns->st_labels = nullptr;
  delete ns->label_index;
  ns->label_index = nullptr;
}

// Takes the namespace and everything contained in it. Links between procedures and their formal
// namespaces are cut first, then the contents are freed, then the record, and the contained scopes
// last.
void zor_free_namespace(zor_namespace *ns) {
  if (ns == nullptr) return;
  // The contained scopes are freed after this record, so read the chain
  // now; their procedures stop pointing at them as formal namespaces, since
  // the chain, not the symbol, frees them.
  zor_namespace *contained = ns->contained;
  for (zor_namespace *c = contained; c != nullptr; c = c->sibling) {
    if (c->proc_name != nullptr && c->proc_name->formal_ns == c)
      c->proc_name->formal_ns = nullptr;
    // The procedure symbol may be freed with this scope's tree below, before the contained scope
    // is. Clearing the link keeps the later free of that scope from following a dead pointer.
    c->proc_name = nullptr;
  }
  if (ns->proc_name != nullptr && ns->proc_name->formal_ns == ns)
    ns->proc_name->formal_ns = nullptr;

  // Code goes before the trees, while the symbols that its expressions name still exist.
  zor_free_statements(ns->code);
  free_sym_tree(ns->sym_root);
  free_uop_tree(ns->uop_root);
  free_common_tree(ns->common_root);
  free_generic_tree(ns->generic_root);
  free_common_heads(ns->blank_common);
  for (zor_charlen *cl = ns->cl_list; cl != nullptr;) {
    zor_charlen *next = cl->next;
    zor_free_expr(cl->length);
    zor_free(cl);
    cl = next;
  }
  // Must run before the record is freed, as it clears fields in it and deletes the separately
  // allocated index.
  zor_free_st_labels(ns);
  zor_free_equiv(ns->equiv);
  for (zor_interface *&intr : ns->operator_) zor_free_interface(intr);
  for (zor_annot *a = ns->annotation; a != nullptr;) {
    zor_annot *next = a->next;
    zor_free(a);
    a = next;
  }
  zor_free_data(ns->data);
  zor_free(ns);

  // Each sibling link is read before its namespace is freed, since the recursive call releases the
  // record that holds it.
  while (contained != nullptr) {
    zor_namespace *next = contained->sibling;
    zor_free_namespace(contained);
    contained = next;
  }
}

// ---------------------------------------------------------------------------
// Symbols
// ---------------------------------------------------------------------------

void zor_clear_attr(symbol_attribute *attr) {
  *attr = symbol_attribute{};
  // Zeroing the record is not enough: access has an explicit "not given" value that the access
  // setters and queries compare against.
  attr->access = ACCESS_UNKNOWN;
}

// Makes a symbol that belongs to `ns` but is in no tree and has no references yet. The caller
// links it to a node and raises `refs`; the count starts at the zero of cleared memory.
zor_symbol *zor_new_symbol(const char *name, zor_namespace *ns) {
  auto *p = static_cast<zor_symbol *>(zor_getmem_for(sizeof(zor_symbol), MEM_SYMBOLS));
  p->ts.type = BT_UNKNOWN;
  zor_clear_attr(&p->attr);
  p->component_access = ACCESS_UNKNOWN;
  p->ns = ns;
  p->declared_at = zor_def_locus;
  p->name = zor_get_string(name);
  return p;
}

// Frees the list with the array specifications and default values its components own. The derived
// type a component refers to is not released here.
void zor_free_components(zor_component *c) {
  while (c != nullptr) {
    zor_component *next = c->next;
    zor_free_array_spec(c->as);
    zor_free_coarray_spec(c->cas);
    zor_free_expr(c->initializer);
    zor_free(c);
    c = next;
  }
}

void zor_free_symbol(zor_symbol *sym) {
  if (sym == nullptr) return;
  // The entry is an ordinary local variable, so the list costs no allocation. It must be off the
  // list again before this function returns, or `dying` would point into a dead frame.
  dying_symbol entry{sym, dying};
  dying = &entry;
  zor_free_array_spec(sym->as);
  zor_free_coarray_spec(sym->cas);
  zor_free_components(sym->components);
  zor_free_expr(sym->value);
  zor_free_namelist(sym->namelist);
  // A formal namespace equal to the symbol's own scope is not owned by the symbol and must not be
  // freed from here. The pointer is cleared first so that the free cannot come back to it through
  // this symbol.
  if (sym->formal_ns != nullptr && sym->formal_ns != sym->ns) {
    zor_namespace *f = sym->formal_ns;
    sym->formal_ns = nullptr;
    zor_free_namespace(f);
  }
  // After the formal namespace, whose trees hold the dummies, the argument list itself goes.
  zor_free_formal_arglist(sym->formal);
  zor_free(sym->old_symbol);
  dying = entry.next;
  zor_free(sym);
}

static void ambiguous_symbol(const char *name, zor_symtree *st) {
  if (st->n.sym->module != nullptr)
    zor_error("Name '%s' at %C is an ambiguous reference to '%s' from module '%s'", name,
              st->n.sym->name, st->n.sym->module);
  else
    zor_error("Name '%s' at %C is an ambiguous reference to '%s' from current program unit",
              name, st->n.sym->name);
}

// Searches `ns`, or the current scope when it is null, and with `parent_flag` the enclosing scopes
// outward, stopping at the first hit. Returns 1 after reporting an ambiguous name, with the node
// still in the result; a name not found gives 0 and a null result, so callers must test both.
// Nothing is put on the change list.
int zor_find_sym_tree(const char *name, zor_namespace *ns, int parent_flag,
                      zor_symtree **result) {
  if (ns == nullptr) ns = zor_current_ns;
  do {
    zor_symtree *st = zor_find_symtree(ns->sym_root, name);
    if (st != nullptr) {
      *result = st;
      if (st->ambiguous) {
        ambiguous_symbol(name, st);
        return 1;
      }
      return 0;
    }
    // Without `parent_flag` one scope is searched, and the name is then not found.
    if (!parent_flag) break;
    ns = ns->parent;
  } while (ns != nullptr);
  *result = nullptr;
  return 0;
}

// The return value is that of zor_find_sym_tree; on an ambiguous name the result is set as well,
// so a non-null result alone does not mean success.
int zor_find_symbol(const char *name, zor_namespace *ns, int parent_flag,
                    zor_symbol **result) {
  zor_symtree *st;
  int i = zor_find_sym_tree(name, ns, parent_flag, &st);
  *result = st == nullptr ? nullptr : st->n.sym;
  return i;
}

// Must run before the first change a statement makes to an existing symbol. The copy is shallow:
// lists and expressions are shared with it, and undo and commit notice a change by comparing
// pointers. A part altered in place, with its pointer kept, is therefore not put back.
void zor_save_symbol_data(zor_symbol *sym) {
  // A symbol already on the list keeps its first copy, which is the state before the statement; a
  // second copy would record a half-made change. A new symbol needs none, as undo removes it.
  if (sym->new_ || sym->old_symbol != nullptr) return;
  sym->old_symbol = static_cast<zor_symbol *>(zor_getmem_for(sizeof(zor_symbol), MEM_SYMBOLS));
  *sym->old_symbol = *sym;
  sym->tlink = changed_syms;
  changed_syms = sym;
}

// Finds or creates the name in exactly one scope, ready for modification. Returns 0 when usable, 1
// when the name is ambiguous, and 2 when the node stands for a symbol of another scope. Enclosing
// scopes are not searched; zor_get_ha_sym_tree does that.
int zor_get_sym_tree(const char *name, zor_namespace *ns, zor_symtree **result) {
  if (ns == nullptr) ns = zor_current_ns;
  zor_symtree *st = zor_find_symtree(ns->sym_root, name);
  if (st == nullptr) {
    zor_symbol *p = zor_new_symbol(name, ns);
    // Tells undo to remove the symbol instead of restoring a copy, and keeps zor_save_symbol_data
    // from listing it a second time.
    p->new_ = 1;
    p->mark = 1;
    p->tlink = changed_syms;
    changed_syms = p;
    st = zor_new_symtree(&ns->sym_root, name);
    st->n.sym = p;
    // The tree node is the first holder. Undo takes the same reference back when it deletes the
    // node.
    p->refs++;
    *result = st;
    return 0;
  }
  *result = st;
  if (st->ambiguous) {
    ambiguous_symbol(name, st);
    return 1;
  }
  zor_symbol *p = st->n.sym;
  // A host's `x` used in a contained procedure leaves a node here whose symbol belongs to the
  // host. Declaring `x` locally afterwards would change the host's variable, so it is refused.
  // Entries and the procedure's own name are let through, since they are declared from inside
  // their body though they live outside.
  if (p->ns != ns &&
      !(p->attr.entry || ((p->attr.function || p->attr.subroutine) && ns->proc_name == p))) {
    zor_error("Symbol '%s' at %C has already been host associated", name);
    return 2;
  }
  p->mark = 1;
  // Comes after the checks, so that a refused symbol is not put on the change list.
  zor_save_symbol_data(p);
  return 0;
}

int zor_get_symbol(const char *name, zor_namespace *ns, zor_symbol **result) {
  zor_symtree *st;
  int i = zor_get_sym_tree(name, ns, &st);
  *result = st == nullptr ? nullptr : st->n.sym;
  return i;
}

// Relies on the enumerators from COMP_PROGRAM to COMP_BLOCK_DATA being consecutive and being just
// the states that open a scope; a new state placed between them becomes one too.
static bool unit_state(int s) { return s >= COMP_PROGRAM && s <= COMP_BLOCK_DATA; }

// States that lie between a scope and its host without deciding anything about host association:
// the search in zor_get_ha_sym_tree steps over them.
static bool passed_state(int s) {
  return s == COMP_IF || s == COMP_DO || s == COMP_SELECT || s == COMP_FORALL ||
         s == COMP_WHERE || s == COMP_CONTAINS || s == COMP_CRITICAL;
}

// Looks the name up outward through the hosts that may be seen, and creates it in the current
// scope when none has it. Namespaces and parser states are walked side by side, because the scope
// chain alone does not tell an interface body from a contained procedure.
int zor_get_ha_sym_tree(const char *name, zor_symtree **result) {
  zor_namespace *ns = zor_current_ns;
  zor_state_data *s = zor_state_stack;
  int import = 0;
  for (;;) {
    zor_symtree *st = zor_find_symtree(ns->sym_root, name);
    if (st != nullptr) {
      // Saved even when the symbol belongs to a host, since the caller may change it and undo must
      // then reach it.
      zor_save_symbol_data(st->n.sym);
      if (ns != zor_current_ns) {
        // The host's symbol gets a node in the current scope. Later lookups end there at once, and
        // a later local declaration of the name is caught by zor_get_sym_tree. The node counts as
        // a reference and is chained so that undo can remove it.
        zor_symtree *local = zor_new_symtree(&zor_current_ns->sym_root, name);
        local->n.sym = st->n.sym;
        local->n.sym->refs++;
        local->link = changed_st;
        changed_st = local;
        *result = local;
        if (st->ambiguous) {
          ambiguous_symbol(name, st);
          return 1;
        }
        return 0;
      }
      *result = st;
      if (st->ambiguous) {
        ambiguous_symbol(name, st);
        return 1;
      }
      return 0;
    }
    import |= ns->import;
    // The outermost scope has been searched.
    if (ns->parent == nullptr) break;

    // Leave the state that opened `ns`, then decide from the states that
    // enclose it whether its host may be searched.
    while (s != nullptr && !unit_state(s->state)) s = s->previous;
    // For a contained function whose body is inside an IF, the loop above goes from COMP_IF to the
    // function's state; this line leaves it, and the loop below passes COMP_CONTAINS to stop at
    // the host unit.
    if (s != nullptr) s = s->previous;
    while (s != nullptr && passed_state(s->state)) s = s->previous;
    if (s == nullptr || s->state == COMP_NONE || s->state == COMP_ENUM) break;
    // An interface body sees its host's names only through IMPORT. The flag gathers the import
    // marks of the scopes left so far.
    if (s->state == COMP_INTERFACE && !import) break;
    ns = ns->parent;
  }
  // No visible scope has the name, so this call creates it in the current scope, on the change
  // list like any other new symbol.
  return zor_get_sym_tree(name, zor_current_ns, result);
}

int zor_get_ha_symbol(const char *name, zor_symbol **result) {
  zor_symtree *st;
  int i = zor_get_ha_sym_tree(name, &st);
  *result = st == nullptr ? nullptr : st->n.sym;
  return i;
}

// ---------------------------------------------------------------------------
// Undo and commit
// ---------------------------------------------------------------------------

// Puts one symbol of the change list back as it was before the statement:
// a symbol the statement created leaves its tree and, unreferenced, is
// freed; any other gets its saved state back.  Returns true when the symbol
// was freed.
static bool undo_symbol(zor_symbol *p) {
  if (p->new_) {
    zor_symtree **root = &p->ns->sym_root;
    // The node is deleted only if it still leads to this very symbol; the name may have been given
    // to another record meanwhile.
    zor_symtree *st = zor_find_symtree(*root, p->name);
    if (st != nullptr && st->n.sym == p) {
      zor_delete_bbt(root, st, zor_compare_symtree);
      zor_free(st);
      p->refs--;
    }
    if (p->refs < 0) zor_internal_error("zor_undo_symbols(): Negative refs");
    // A symbol with references left, such as one held through a host-association node, has to
    // survive this step. It becomes an ordinary symbol, and the last release frees it.
    if (p->refs == 0) {
      zor_free_symbol(p);
      return true;
    }
    p->new_ = 0;
    p->mark = 0;
    p->tlink = nullptr;
    return false;
  }

  // Values are copied back from the saved state, and for owned parts the statement's version is
  // freed where the pointers differ. Freeing without the comparison would destroy a part that both
  // states share.
  zor_symbol *old = p->old_symbol;
  p->mark = 0;
  p->ts = old->ts;
  p->attr = old->attr;
  p->component_access = old->component_access;
  p->result = old->result;
  p->bind = old->bind;
  if (p->formal != old->formal) {
    zor_free_formal_arglist(p->formal);
    p->formal = old->formal;
  }
  if (p->as != old->as) {
    zor_free_array_spec(p->as);
    p->as = old->as;
  }
  if (p->cas != old->cas) {
    zor_free_coarray_spec(p->cas);
    p->cas = old->cas;
  }
  if (p->value != old->value) {
    zor_free_expr(p->value);
    p->value = old->value;
  }
  // A namelist group grows by appending to the list that the saved copy shares, so the heads may
  // be equal while the tails differ. With an old tail, only what hangs behind it is freed and the
  // list is cut there; with none, the whole list is new.
  if (p->namelist_tail != old->namelist_tail) {
    if (old->namelist_tail != nullptr) {
      zor_free_namelist(old->namelist_tail->next);
      old->namelist_tail->next = nullptr;
    } else {
      zor_free_namelist(p->namelist);
    }
    p->namelist = old->namelist;
    p->namelist_tail = old->namelist_tail;
  }
  zor_free(old);
  p->old_symbol = nullptr;
  p->tlink = nullptr;
  return false;
}

// Takes back what the failed statement did to symbols and to host-association nodes.
// zor_current_ns must still be the scope the nodes were made in, since they are deleted from its
// tree.
void zor_undo_symbols() {
  zor_forget_constructor_attempts();
  zor_symbol *p = changed_syms;
  changed_syms = nullptr;
  while (p != nullptr) {
    // Read before undo_symbol, which clears the link or frees the symbol.
    zor_symbol *next = p->tlink;
    undo_symbol(p);
    p = next;
  }
  zor_symtree *st = changed_st;
  changed_st = nullptr;
  while (st != nullptr) {
    zor_symtree *next = st->link;
    zor_symbol *sym = st->n.sym;
    zor_delete_bbt(&zor_current_ns->sym_root, st, zor_compare_symtree);
    zor_free(st);
    // Mirrors the increment in zor_get_ha_sym_tree. The symbols were undone before the nodes, so a
    // created symbol that was kept alive by such a node is freed here with its last reference.
    if (--sym->refs < 0) zor_internal_error("zor_undo_symbols(): Negative refs");
    if (sym->refs == 0) zor_free_symbol(sym);
    st = next;
  }
}

// Makes the statement's changes final: the marks go, the saved copies are freed, and the host
// nodes stay in the tree. After it zor_undo_symbols finds empty lists and no longer reaches these
// changes.
void zor_commit_symbols() {
  zor_symbol *p = changed_syms;
  changed_syms = nullptr;
  while (p != nullptr) {
    zor_symbol *next = p->tlink;
    p->mark = 0;
    p->new_ = 0;
    // A specification, value or dummy list that the statement replaced has
    // no owner left (each symbol owns its own dummy list; ENTRY copies).
    if (zor_symbol *old = p->old_symbol) {
      // The reverse of undo: there the new part is freed where the pointers differ, here the old
      // one. Equal pointers mean the symbol goes on using the part. Namelists are absent because
      // they are extended and not replaced, so the old nodes are still in use.
      if (old->formal != p->formal) zor_free_formal_arglist(old->formal);
      if (old->as != p->as) zor_free_array_spec(old->as);
      if (old->cas != p->cas) zor_free_coarray_spec(old->cas);
      if (old->value != p->value) zor_free_expr(old->value);
    }
    zor_free(p->old_symbol);
    p->old_symbol = nullptr;
    p->tlink = nullptr;
    p = next;
  }
  zor_symtree *st = changed_st;
  changed_st = nullptr;
  while (st != nullptr) {
    zor_symtree *next = st->link;
    // The node stays; only its place on the chain of pending nodes is given up.
    st->link = nullptr;
    st = next;
  }
  // Notes the head of the length list at this point. New lengths are put in front, so whatever
  // stands before `cl0` later was added after this commit.
  if (zor_current_ns != nullptr) zor_current_ns->cl0 = zor_current_ns->cl_list;
}

// A check for points between statements: a change still pending there means that a statement ended
// without commit or undo.
void zor_symbol_state() {
  if (changed_syms != nullptr) zor_internal_error("Symbol changes still pending");
}

// ---------------------------------------------------------------------------
// Implied-DO variables
// ---------------------------------------------------------------------------

// The stack of (name symbol, temporary) pairs of the implied DOs enclosing
// the part being walked; the innermost pair is last.
using do_stack = std::vector<std::pair<zor_symbol *, zor_symbol *>>;

static zor_symbol *replacement(const do_stack &stack, zor_symbol *sym) {
  // From the innermost DO outward, so that when two nested DOs use the same name, a reference
  // inside both gets the inner temporary.
  for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    if (it->first == sym) return it->second;
  return nullptr;
}

// Whether position a comes before position b in the source.
static bool locus_before(const zor_locus &a, const zor_locus &b) {
  // An unknown position counts as earlier. In restore_implied_do_symbols this errs towards keeping
  // the symbol, where dropping one still in use would leave dangling references.
  if (a.lb == nullptr || b.lb == nullptr) return true;
  if (a.lb == b.lb) return a.column < b.column;
  return a.lb->linenum < b.lb->linenum;
}

static void fixup_expr(zor_expr *e, do_stack &stack, bool mark_outside);

// Switches a reference to an implied-DO name to its temporary.  A
// reference outside every implied DO of the name marks the symbol
// `no_restore`: always in DATA lists, and for symbols the statement
// created, whose undo would free what the reference points to.
static void fixup_symbol(zor_symbol *&sym, do_stack &stack, bool mark_outside) {
  if (sym == nullptr) return;
  zor_symbol *t = replacement(stack, sym);
  if (t != nullptr)
    sym = t;
  else if (mark_outside || sym->new_)
    sym->attr.no_restore = 1;
}

static void fixup_refs(zor_ref *r, do_stack &stack, bool mark_outside) {
  for (; r != nullptr; r = r->next) switch (r->type) {
      case REF_ARRAY:
        for (int i = 0; i < r->u.ar.dimen && i < ZOR_MAX_DIMENSIONS; i++) {
          fixup_expr(r->u.ar.start[i], stack, mark_outside);
          fixup_expr(r->u.ar.end[i], stack, mark_outside);
          fixup_expr(r->u.ar.stride[i], stack, mark_outside);
        }
        break;
      case REF_COARRAY:
        for (int i = 0; i < r->u.car.dimen && i < ZOR_MAX_DIMENSIONS; i++)
          fixup_expr(r->u.car.element[i], stack, mark_outside);
        break;
      case REF_SUBSTRING:
        fixup_expr(r->u.ss.start, stack, mark_outside);
        fixup_expr(r->u.ss.end, stack, mark_outside);
        break;
      case REF_COMPONENT:
        break;
    }
}

// Makes the integer that stands in for an implied-DO name; kind 0 means the default integer kind.
// The name itself is flagged `restore`, a request that restore_implied_do_symbols grants unless
// `no_restore` was set as well.
static zor_symbol *implied_do_temporary(zor_symbol *old, int kind) {
  zor_typespec ts{};
  ts.type = BT_INTEGER;
  ts.kind = kind != 0 ? kind : zor_default_integer_kind(1);
  zor_symbol *t = zor_get_temporary(&ts, 0);
  t->attr.st_construct = 1;
  if (old != nullptr) old->attr.restore = 1;
  return t;
}

static void fixup_constructor(zor_constructor *c, do_stack &stack, bool mark_outside) {
  for (; c != nullptr; c = c->next) {
    zor_iterator *it = c->iterator;
    if (it == nullptr) {
      fixup_expr(c->expr, stack, mark_outside);
      continue;
    }
    // The bounds are walked before the DO's own name is pushed, because the DO variable does not
    // exist yet there. In ((a(i,j), j=1,i), i=1,3) the bound `i` of the inner DO gets the outer
    // temporary, pushed one level up.
    fixup_expr(it->start, stack, mark_outside);
    fixup_expr(it->end, stack, mark_outside);
    fixup_expr(it->step, stack, mark_outside);
    zor_symbol *old = it->var != nullptr ? it->var->symbol : nullptr;
    if (old == nullptr) {
      fixup_expr(c->expr, stack, mark_outside);
      continue;
    }
    zor_symbol *t = implied_do_temporary(old, old->ts.kind);
    // The iterator is switched along with the references in its body; if one side kept the old
    // symbol, the loop would step a variable that the elements do not read.
    it->var->symbol = t;
    stack.emplace_back(old, t);
    fixup_expr(c->expr, stack, mark_outside);
    // Popped before the next element, whose references to the name lie outside this DO.
    stack.pop_back();
  }
}

static void fixup_expr(zor_expr *e, do_stack &stack, bool mark_outside) {
  if (e == nullptr) return;
  // A function reference is left alone: its symbol names a procedure and not a value, so it cannot
  // be the DO variable. The arguments are walked below.
  if (e->type != EXPR_FUNCTION) fixup_symbol(e->symbol, stack, mark_outside);
  fixup_refs(e->ref, stack, mark_outside);
  switch (e->type) {
    case EXPR_OP:
      fixup_expr(e->value.op.op1, stack, mark_outside);
      fixup_expr(e->value.op.op2, stack, mark_outside);
      break;
    case EXPR_FUNCTION:
      for (zor_actual_arglist *a = e->value.function.actual; a != nullptr; a = a->next)
        if (a->type != ARG_ALT_RETURN) fixup_expr(a->u.expr, stack, mark_outside);
      break;
    case EXPR_ARRAY:
    case EXPR_STRUCTURE:
      // A packed array has a null list here, so nothing is walked. Nothing is missed either, as
      // packing accepts just constants without symbol or reference.
      fixup_constructor(e->value.constructor.c, stack, mark_outside);
      break;
    default:
      break;
  }
}

// The last step of both fixups: implied-DO names not used elsewhere are
// put back as they were before the statement; everything else the
// statement touched is recorded as used.  A symbol the statement created
// before `start` (the beginning of the walked construct) is referenced
// from outside it and is kept.
static void restore_implied_do_symbols(const zor_locus *start) {
  // Points at the link that leads to the current symbol, so an entry in the middle of the list can
  // be taken out without knowing its predecessor.
  zor_symbol **link = &changed_syms;
  std::vector<zor_symbol *> kept;
  while (*link != nullptr) {
    zor_symbol *p = *link;
    // `start` is null for DATA, where references outside a DO were marked during the walk itself.
    // For an array constructor, a name created earlier in the statement, as in i = sum((/ (i,
    // i=1,3) /)), is known from its position alone.
    if (p->attr.restore && !p->attr.no_restore && p->new_ && start != nullptr &&
        locus_before(p->declared_at, *start))
      p->attr.no_restore = 1;
    if (p->attr.restore && !p->attr.no_restore) {
      *link = p->tlink;
      // Read before the undo, which clears `new_` and may free the symbol. The entry has been
      // unlinked by then too, since undo_symbol also clears `tlink`.
      bool existed = !p->new_;
      // A symbol that existed before stays and is marked as having served as an implied-DO name;
      // one that was freed must not be touched.
      if (!undo_symbol(p) && existed) p->attr.st_construct0 = 1;
      continue;
    }
    kept.push_back(p);
    link = &p->tlink;
  }
  // The two request flags are valid for one walk. Clearing them keeps a later constructor of the
  // same statement from acting on old answers.
  for (zor_symbol *p : kept) {
    p->attr.restore = 0;
    p->attr.no_restore = 0;
    zor_set_usage(p, &p->declared_at, 0, 1);
  }
}

// Finishes an array constructor after it has been matched. In (/ (i, i=1,3) /) both the element
// and the iterator get a temporary, and `i`, used nowhere else, returns to its earlier state or
// vanishes if the statement had created it. It must run before zor_commit_symbols, which empties
// the change list it works on.
void zor_fixup_ac(zor_expr *e) {
  if (e == nullptr) return;
  do_stack stack;
  fixup_expr(e, stack, false);
  restore_implied_do_symbols(&e->where);
}

static void fixup_data_list(zor_data_variable *v, do_stack &stack) {
  for (; v != nullptr; v = v->next) {
    // An entry without a nested list is a plain variable; otherwise it is an implied DO over
    // `list`.
    if (v->list == nullptr) {
      fixup_expr(v->expr, stack, true);
      continue;
    }
    fixup_expr(v->iter.start, stack, true);
    fixup_expr(v->iter.end, stack, true);
    fixup_expr(v->iter.step, stack, true);
    zor_symbol *old = v->iter.var != nullptr ? v->iter.var->symbol : nullptr;
    if (old == nullptr) {
      fixup_data_list(v->list, stack);
      continue;
    }
    // Kind 0 selects the default integer kind here, while an array constructor passes on the kind
    // of the name.
    zor_symbol *t = implied_do_temporary(old, 0);
    v->iter.var->symbol = t;
    stack.emplace_back(old, t);
    fixup_data_list(v->list, stack);
    stack.pop_back();
  }
}

// Does for a DATA variable list what zor_fixup_ac does for a constructor, but references outside
// the implied DOs keep their symbols whatever the position.
void zor_fixup_data(zor_data_variable *var) {
  do_stack stack;
  fixup_data_list(var, stack);
  restore_implied_do_symbols(nullptr);
}

// ---------------------------------------------------------------------------
// Conflict rules
// ---------------------------------------------------------------------------

enum conflict_word : int {
// The same .def is expanded three times, for the constants, the texts and the tests, so the three
// agree in order and number. ZOR_WORD gets a different body each time, so the .def has to undefine
// it at its end.
#define ZOR_WORD(c, text, test) c,
#include "tree/conflicts.def"
  W_COUNT
};

// Indexed by conflict_word. The order is that of the enum, since both come from the same lines.
static constexpr const char *word_text[W_COUNT] = {
#define ZOR_WORD(c, text, test) text,
#include "tree/conflicts.def"
};

static bool has_word(const symbol_attribute &a, conflict_word w) {
  switch (w) {
// The tests are written in terms of the parameter `a`, so renaming it breaks the expansion.
#define ZOR_WORD(c, text, test) \
  case c:                       \
    return (test);
#include "tree/conflicts.def"
    case W_COUNT:
      break;
  }
  return false;
}

struct conflict_pair {
  conflict_word a, b;
};

// Pairs that cannot stand together whatever the flavor. check_conflict reports the first pair that
// matches, so their order decides which message a user sees when several rules are broken.
static constexpr conflict_pair conflict_pairs[] = {
#define ZOR_PAIR(a, b) {a, b},
#include "tree/conflict_pairs.def"
};

// Attributes that a symbol of a flavor may not have, tested in order.
static constexpr conflict_word unit_words[] = {
    W_DUMMY, W_SAVE, W_POINTER, W_TARGET, W_EXTERNAL, W_INTRINSIC, W_ALLOCATABLE,
    W_RESULT, W_NAMELIST, W_OPTIONAL, W_FUNCTION, W_SUBROUTINE, W_DIMENSION, W_EQUIVALENCE};
static constexpr conflict_word variable_words[] = {W_EXTERNAL, W_INTRINSIC};
// The words forbidden to a named constant; as in the other tables, the first one present gives the
// message, so inserting a word early can change existing diagnostics.
static constexpr conflict_word parameter_words[] = {
    W_EXTERNAL, W_INTRINSIC, W_OPTIONAL, W_ALLOCATABLE, W_FUNCTION, W_SUBROUTINE, W_ENTRY, W_POINTER,
    W_TARGET, W_DUMMY, W_COMMON, W_SAVE, W_VALUE, W_VOLATILE, W_PROTECTED};
static constexpr conflict_word procedure_words[] = {W_INTENT, W_VALUE, W_EQUIVALENCE, W_SAVE};
static constexpr conflict_word subroutine_words[] = {W_NAMELIST, W_ALLOCATABLE, W_POINTER,
                                                     W_TARGET, W_RESULT, W_FUNCTION};
static constexpr conflict_word dummy_proc_words[] = {W_RESULT, W_COMMON, W_SAVE};
static constexpr conflict_word st_function_words[] = {W_COMMON, W_DUMMY};
static constexpr conflict_word module_proc_words[] = {W_DUMMY};
static constexpr conflict_word derived_words[] = {
    W_DUMMY, W_SAVE, W_POINTER, W_TARGET, W_EXTERNAL, W_INTRINSIC, W_ALLOCATABLE, W_OPTIONAL,
    W_ENTRY, W_FUNCTION, W_SUBROUTINE, W_INTENT};

// Returns FAILURE in every case, so that a rule can report and leave in one statement. Attributes
// set without a symbol pass a null name and get the shorter message.
static zor_try conflict(const char *a1, const char *a2, const char *name, zor_locus *where) {
  if (name != nullptr)
    zor_error("%s attribute conflicts with %s attribute in '%s' at %L", a1, a2, name, where);
  else
    zor_error("%s attribute conflicts with %s attribute at %L", a1, a2, where);
  return FAILURE;
}

// Returns the text of the first listed attribute that the record has, or null when it has none,
// which the caller takes as "no conflict".
template <size_t N>
static const char *first_present(const symbol_attribute &a, const conflict_word (&words)[N]) {
  for (conflict_word w : words)
    if (has_word(a, w)) return word_text[w];
  return nullptr;
}

static bool unit_flavor(unsigned f) {
  return f == FL_PROGRAM || f == FL_BLOCK_DATA || f == FL_MODULE || f == FL_LABEL;
}

// Reports the first rule that the attribute record breaks.
static zor_try check_conflict(symbol_attribute *attr, const char *name, zor_locus *where) {
  where = here(where);
  // A reference, so the rules see the bit that the calling setter has just stored.
  const symbol_attribute &a = *attr;
  const char *fl = zor_flavor_string(a.flavor);

  // Program units and labels cannot be PUBLIC or PRIVATE.
  if (a.access != ACCESS_UNKNOWN && unit_flavor(a.flavor))
    return conflict(fl, zor_access_string(a.access), name, where);

  // Later tests overwrite earlier ones, so when several of these attributes are present the last
  // one is named.
  if (zor_state_stack != nullptr && zor_state_stack->state == COMP_BLOCK_DATA) {
    const char *w = nullptr;
    if (a.allocatable) w = "ALLOCATABLE";
    if (a.external) w = "EXTERNAL";
    if (a.optional) w = "OPTIONAL";
    if (a.intent != INTENT_UNKNOWN) w = "INTENT";
    if (w != nullptr) {
      zor_error("%s attribute not allowed in BLOCK DATA program unit at %L", w, where);
      return FAILURE;
    }
  }

  // Each word is tested once; most symbols carry at most one of them.
  static_assert(W_COUNT <= 32);
  // One bit per conflict_word, which is why the count is held to 32 above.
  uint32_t present = 0;
  for (int w = 0; w < W_COUNT; w++)
    if (has_word(a, static_cast<conflict_word>(w))) present |= 1u << w;
  // Clearing the lowest bit leaves something only when two or more are set: 0100 & 0011 is 0,
  // while 0110 & 0101 is 0100. Symbols with at most one word thus skip the whole table of pairs.
  if ((present & (present - 1)) != 0)
    for (const conflict_pair &p : conflict_pairs)
      if ((present >> p.a & 1) && (present >> p.b & 1))
        return conflict(word_text[p.a], word_text[p.b], name, where);

  // A name in a namelist has to be a variable or still undecided. zor_add_in_namelist can suspend
  // the rule for its own check.
  if (a.in_namelist && a.flavor != FL_VARIABLE && a.flavor != FL_UNKNOWN && !namelist_override)
    return conflict(fl, "NAMELIST", name, where);

  const char *w = nullptr;
  switch (a.flavor) {
    case FL_PROGRAM:
    case FL_BLOCK_DATA:
    case FL_MODULE:
    case FL_LABEL:
      w = first_present(a, unit_words);
      break;
    case FL_VARIABLE:
      w = first_present(a, variable_words);
      break;
    case FL_PARAMETER:
      w = first_present(a, parameter_words);
      break;
    case FL_PROCEDURE:
      // The general list for procedures comes first, then the one for subroutines, then the one
      // for the kind of procedure; a later list is looked at only while nothing was found.
      w = first_present(a, procedure_words);
      if (w == nullptr && a.subroutine) w = first_present(a, subroutine_words);
      if (w == nullptr && a.proc == PROC_DUMMY) w = first_present(a, dummy_proc_words);
      if (w == nullptr && a.proc == PROC_ST_FUNCTION) w = first_present(a, st_function_words);
      if (w == nullptr && a.proc == PROC_MODULE) w = first_present(a, module_proc_words);
      break;
    case FL_DERIVED:
      w = first_present(a, derived_words);
      break;
    default:
      break;
  }
  if (w != nullptr) return conflict(fl, w, name, where);
  return SUCCESS;
}

// ---------------------------------------------------------------------------
// Attribute setters
// ---------------------------------------------------------------------------

// Reports and returns true when the symbol came from a module.
static bool check_used(symbol_attribute *attr, const char *name, zor_locus *where) {
  if (!attr->use_assoc) return false;
  where = here(where);
  if (name != nullptr)
    zor_error("Cannot change attributes of USE-associated symbol '%s' at %L", name, where);
  else
    zor_error("Cannot change attributes of USE-associated symbol at %L", where);
  return true;
}

static zor_try duplicate_attr(const char *word, zor_locus *where) {
  zor_error("Duplicate %s attribute specified at %L", word, here(where));
  return FAILURE;
}

zor_try zor_add_allocatable(symbol_attribute *attr, zor_locus *where) {
  if (check_used(attr, nullptr, where)) return FAILURE;
  if (attr->allocatable) return duplicate_attr("ALLOCATABLE", where);
  attr->allocatable = 1;
  // The bit is set before the check and stays set when the check fails. Taking it back is left to
  // undo, which restores the attributes of a symbol on the change list; the other setters work the
  // same way.
  return check_conflict(attr, nullptr, where);
}

zor_try zor_add_dimension(symbol_attribute *attr, const char *name, zor_locus *where) {
  if (check_used(attr, name, where)) return FAILURE;
  if (attr->dimension) return duplicate_attr("DIMENSION", where);
  // DATA has already been matched against a scalar, so the shape cannot change any more.
  if (attr->data) {
    zor_error(
        "DATA variable '%s' at %L must have DIMENSION attribute specified before the DATA "
        "statement",
        name != nullptr ? name : "", here(where));
    return FAILURE;
  }
  attr->dimension = 1;
  return check_conflict(attr, name, where);
}

zor_try zor_add_external(symbol_attribute *attr, zor_locus *where) {
  if (check_used(attr, nullptr, where)) return FAILURE;
  if (attr->external) return duplicate_attr("EXTERNAL", where);
  attr->external = 1;
  return check_conflict(attr, nullptr, where);
}

zor_try zor_add_intrinsic(symbol_attribute *attr, zor_locus *where) {
  if (check_used(attr, nullptr, where)) return FAILURE;
  if (attr->intrinsic) return duplicate_attr("INTRINSIC", where);
  attr->intrinsic = 1;
  return check_conflict(attr, nullptr, where);
}

// Unlike its neighbours it accepts a USE-associated name, since Fortran lets a scope give VOLATILE
// to an entity it gets from a module; the same holds for ASYNCHRONOUS below.
zor_try zor_add_volatile(symbol_attribute *attr, zor_locus *where) {
  if (attr->volatile_) return duplicate_attr("VOLATILE", where);
  attr->volatile_ = 1;
  return check_conflict(attr, nullptr, where);
}

zor_try zor_add_async(symbol_attribute *attr, zor_locus *where) {
  if (attr->async) return duplicate_attr("ASYNCHRONOUS", where);
  attr->async = 1;
  return check_conflict(attr, nullptr, where);
}

zor_try zor_add_optional(symbol_attribute *attr, const char *name, zor_locus *where) {
  if (check_used(attr, name, where)) return FAILURE;
  if (attr->optional) return duplicate_attr("OPTIONAL", where);
  attr->optional = 1;
  return check_conflict(attr, name, where);
}

// A repeated POINTER passes without a message, in contrast to the setters that call
// duplicate_attr.
zor_try zor_add_pointer(symbol_attribute *attr, const char *name, zor_locus *where) {
  if (check_used(attr, name, where)) return FAILURE;
  attr->pointer = 1;
  return check_conflict(attr, name, where);
}

// Whether the current scope is inside a PURE or ELEMENTAL procedure.
static bool in_pure_procedure() {
  for (zor_namespace *ns = zor_current_ns; ns != nullptr; ns = ns->parent) {
    zor_symbol *p = ns->proc_name;
    if (p == nullptr) return false;
    if (p->attr.flavor == FL_PROCEDURE && (p->attr.pure || p->attr.elemental)) return true;
  }
  return false;
}

zor_try zor_add_save(symbol_attribute *attr, const char *name, zor_locus *where) {
  if (check_used(attr, name, where)) return FAILURE;
  // In a PURE procedure no local variable may keep its value between calls, so this is tested
  // before a duplicate is.
  if (in_pure_procedure()) {
    zor_error("SAVE attribute at %L cannot be specified in a PURE procedure", here(where));
    return FAILURE;
  }
  if (attr->save) return duplicate_attr("SAVE", where);
  attr->save = 1;
  return check_conflict(attr, name, where);
}

zor_try zor_add_target(symbol_attribute *attr, zor_locus *where) {
  if (check_used(attr, nullptr, where)) return FAILURE;
  if (attr->target) return duplicate_attr("TARGET", where);
  attr->target = 1;
  return check_conflict(attr, nullptr, where);
}

zor_try zor_add_dummy(symbol_attribute *attr, const char *name, zor_locus *where) {
  if (check_used(attr, name, where)) return FAILURE;
  attr->dummy = 1;
  return check_conflict(attr, name, where);
}

zor_try zor_add_result(symbol_attribute *attr, const char *name, zor_locus *where) {
  if (check_used(attr, name, where)) return FAILURE;
  attr->result_var = 1;
  return check_conflict(attr, nullptr, where);
}

zor_try zor_add_entry(symbol_attribute *attr, const char *name, zor_locus *where) {
  if (check_used(attr, name, where)) return FAILURE;
  if (attr->entry) return duplicate_attr("ENTRY", where);
  attr->entry = 1;
  return check_conflict(attr, name, where);
}

zor_try zor_add_value(symbol_attribute *attr, zor_locus *where) {
  if (check_used(attr, nullptr, where)) return FAILURE;
  if (attr->value) return duplicate_attr("VALUE", where);
  attr->value = 1;
  return check_conflict(attr, nullptr, where);
}

zor_try zor_add_protected(symbol_attribute *attr, zor_locus *where) {
  if (check_used(attr, nullptr, where)) return FAILURE;
  attr->protected_ = 1;
  return check_conflict(attr, nullptr, where);
}

zor_try zor_add_bind(symbol_attribute *attr, const char *name, zor_locus *where) {
  if (check_used(attr, name, where)) return FAILURE;
  if (attr->bind) return duplicate_attr("BIND", where);
  attr->bind = 1;
  return check_conflict(attr, name, where);
}

zor_try zor_add_data(symbol_attribute *attr, const char *name, zor_locus *where) {
  if (check_used(attr, name, where)) return FAILURE;
  attr->data = 1;
  return check_conflict(attr, name, where);
}

zor_try zor_add_equivalence(symbol_attribute *attr, const char *name, zor_locus *where) {
  if (check_used(attr, name, where)) return FAILURE;
  attr->equivalenced = 1;
  return check_conflict(attr, name, where);
}

zor_try zor_add_sequence(symbol_attribute *attr, const char *name, zor_locus *where) {
  if (check_used(attr, name, where)) return FAILURE;
  attr->sequence = 1;
  return check_conflict(attr, name, where);
}

zor_try zor_add_elemental(symbol_attribute *attr, zor_locus *where) {
  if (check_used(attr, nullptr, where)) return FAILURE;
  if (attr->elemental) return duplicate_attr("ELEMENTAL", where);
  attr->elemental = 1;
  return check_conflict(attr, nullptr, where);
}

zor_try zor_add_pure(symbol_attribute *attr, zor_locus *where) {
  if (check_used(attr, nullptr, where)) return FAILURE;
  if (attr->pure) return duplicate_attr("PURE", where);
  attr->pure = 1;
  return check_conflict(attr, nullptr, where);
}

zor_try zor_add_recursive(symbol_attribute *attr, zor_locus *where) {
  if (check_used(attr, nullptr, where)) return FAILURE;
  if (attr->recursive) return duplicate_attr("RECURSIVE", where);
  attr->recursive = 1;
  return check_conflict(attr, nullptr, where);
}

// An object in COMMON is a variable, so the flavor is settled here too. The test for FL_VARIABLE
// saves a second check; a name with any other known flavor fails inside zor_add_flavor.
zor_try zor_add_in_common(symbol_attribute *attr, const char *name, zor_locus *where) {
  if (check_used(attr, name, where)) return FAILURE;
  attr->in_common = 1;
  if (check_conflict(attr, name, where) == FAILURE) return FAILURE;
  if (attr->flavor == FL_VARIABLE) return SUCCESS;
  return zor_add_flavor(attr, FL_VARIABLE, name, where);
}

// A nonzero `override` lets a name of another flavor into the group for this one check. The switch
// is static and is put back to 0 before returning, so later checks of the same symbol apply the
// rule again.
zor_try zor_add_in_namelist(symbol_attribute *attr, const char *name, zor_locus *where,
                            int override) {
  attr->in_namelist = 1;
  attr->desc = 1;
  namelist_override = override;
  zor_try t = check_conflict(attr, name, where);
  namelist_override = 0;
  return t;
}

// Becoming a function implies being a procedure. The flavor is tested first because zor_add_flavor
// refuses a second FL_PROCEDURE.
zor_try zor_add_function(symbol_attribute *attr, const char *name, zor_locus *where) {
  if (attr->flavor != FL_PROCEDURE &&
      zor_add_flavor(attr, FL_PROCEDURE, name, where) == FAILURE)
    return FAILURE;
  attr->function = 1;
  return check_conflict(attr, name, where);
}

zor_try zor_add_subroutine(symbol_attribute *attr, const char *name, zor_locus *where) {
  if (attr->flavor != FL_PROCEDURE &&
      zor_add_flavor(attr, FL_PROCEDURE, name, where) == FAILURE)
    return FAILURE;
  attr->subroutine = 1;
  return check_conflict(attr, name, where);
}

// Gives the symbol its one flavor. Repeating FL_VARIABLE is harmless, but repeating any other
// flavor is an error, even the same one, so callers that may come twice test the flavor
// themselves. USE-associated symbols are refused just for the flavors listed.
zor_try zor_add_flavor(symbol_attribute *attr, sym_flavor f, const char *name,
                       zor_locus *where) {
  if ((f == FL_PROGRAM || f == FL_BLOCK_DATA || f == FL_MODULE || f == FL_PARAMETER ||
       f == FL_LABEL || f == FL_DERIVED || f == FL_NAMELIST) &&
      check_used(attr, name, where))
    return FAILURE;
  if (attr->flavor == f && f == FL_VARIABLE) return SUCCESS;
  if (attr->flavor != FL_UNKNOWN) {
    zor_error("%s attribute conflicts with %s attribute at %L.", zor_flavor_string(attr->flavor),
              zor_flavor_string(f), here(where));
    return FAILURE;
  }
  attr->flavor = f;
  return check_conflict(attr, name, where);
}

zor_try zor_add_procedure(symbol_attribute *attr, procedure_type t, const char *name,
                          zor_locus *where) {
  if (check_used(attr, name, where)) return FAILURE;
  if (attr->flavor != FL_PROCEDURE &&
      zor_add_flavor(attr, FL_PROCEDURE, name, where) == FAILURE)
    return FAILURE;
  // The kind of procedure can be set once; a second call fails even when it names the same kind.
  // PROC_UNKNOWN leaves the field open and so does not use up that one chance.
  if (attr->proc != PROC_UNKNOWN) {
    const char *old = zor_procedure_string(attr->proc);
    zor_error("%s procedure '%s' at %L is already %s %s procedure", zor_procedure_string(t),
              name != nullptr ? name : "", here(where), zor_article(old), old);
    return FAILURE;
  }
  if (t != PROC_UNKNOWN) attr->proc = t;
  if (t == PROC_ST_FUNCTION) {
    if (!attr->function && zor_add_function(attr, name, where) == FAILURE) return FAILURE;
    if (attr->dimension) return FAILURE;
  }
  return check_conflict(attr, name, where);
}

zor_try zor_add_intent(symbol_attribute *attr, zor_intent intent, zor_locus *where) {
  if (check_used(attr, nullptr, where)) return FAILURE;
  // One INTENT per symbol: a second one is refused also when it repeats the first, as in
  // INTENT(IN) given twice.
  if (attr->intent == INTENT_UNKNOWN) {
    attr->intent = intent;
    return check_conflict(attr, nullptr, where);
  }
  zor_error("INTENT (%s) conflicts with INTENT(%s) at %L", zor_intent_string(attr->intent),
            zor_intent_string(intent), here(where));
  return FAILURE;
}

zor_try zor_add_access(symbol_attribute *attr, zor_access access, const char *name,
                       zor_locus *where) {
  if (attr->access == ACCESS_UNKNOWN) {
    attr->access = access;
    return check_conflict(attr, name, where);
  }
  zor_error("ACCESS specification at %L was already specified", here(where));
  return FAILURE;
}

// Hands the dummy list `formal` over to the symbol. An earlier list is not freed here; for a
// symbol on the change list, commit frees it or undo puts it back.
zor_try zor_add_explicit_interface(zor_symbol *sym, ifsrc source, zor_formal_arglist *formal,
                                   zor_locus *where) {
  if (check_used(&sym->attr, sym->name, where)) return FAILURE;
  if (sym->attr.if_source == IFSRC_IFBODY || sym->attr.if_source == IFSRC_USAGE) {
    zor_error("Symbol '%s' at %L already has an explicit interface", sym->name, here(where));
    return FAILURE;
  }
  sym->formal = formal;
  sym->attr.if_source = source;
  // An interface body has no executable statements that could use or define its dummies, so both
  // marks are given here.
  if (source == IFSRC_IFBODY)
    for (zor_formal_arglist *f = formal; f != nullptr; f = f->next)
      if (f->sym != nullptr) {
        f->sym->attr.used = 1;
        f->sym->attr.set = 1;
      }
  return SUCCESS;
}

// Gives a symbol its declared type. An explicit type can be set once, while one that came from the
// implicit rules may be confirmed: with default typing, INTEGER for `i` is accepted and clears
// implicit_type, and REAL for `i` is an error.
zor_try zor_add_type(zor_symbol *sym, zor_typespec *ts, zor_locus *where) {
  where = here(where);
  unsigned f = sym->attr.flavor;
  if (unit_flavor(f) || f == FL_DERIVED || f == FL_NAMELIST ||
      (f == FL_PROCEDURE && sym->attr.subroutine)) {
    zor_error("Symbol '%s' at %L cannot have a type", sym->name, where);
    return FAILURE;
  }
  if (sym->ts.type != BT_UNKNOWN) {
    if (!sym->attr.implicit_type) {
      zor_error("Symbol '%s' at %L already has basic type of %s", sym->name, where,
                zor_basic_typename(sym->ts.type));
      return FAILURE;
    }
    // Kinds are compared for intrinsic types alone; for others equality of the basic type is
    // enough here.
    bool same = sym->ts.type == ts->type &&
                (!zor_intrinsic_type(ts->type) || sym->ts.kind == ts->kind);
    if (!same) {
      const char *given = zor_typename(ts);
      const char *implicit = zor_typename(&sym->ts);
      zor_error("Symbol '%s' at %L being given type %s already has implicit type %s",
                sym->name, where, given, implicit);
      return FAILURE;
    }
    sym->attr.implicit_type = 0;
  }
  // The whole type record is copied, so pointers in it, such as the derived type, are shared with
  // the caller's.
  sym->ts = *ts;
  if (ts->type == BT_DERIVED && ts->derived != nullptr) ts->derived->attr.used = 1;
  return SUCCESS;
}

// Replays the attributes of `src` on `dest` through the setters, so each rule is checked and an
// attribute that `dest` already has can be reported as a duplicate. It stops at the first failure
// with the earlier ones already set.
zor_try zor_copy_attr(symbol_attribute *dest, symbol_attribute *src, zor_locus *where) {
  if (src->allocatable && zor_add_allocatable(dest, where) == FAILURE) return FAILURE;
  if (src->dimension && zor_add_dimension(dest, nullptr, where) == FAILURE) return FAILURE;
  if (src->value && zor_add_value(dest, where) == FAILURE) return FAILURE;
  if (src->volatile_ && zor_add_volatile(dest, where) == FAILURE) return FAILURE;
  if (src->async && zor_add_async(dest, where) == FAILURE) return FAILURE;
  if (src->pointer && zor_add_pointer(dest, nullptr, where) == FAILURE) return FAILURE;
  if (src->save && zor_add_save(dest, nullptr, where) == FAILURE) return FAILURE;
  if (src->target && zor_add_target(dest, where) == FAILURE) return FAILURE;
  if (src->dummy && zor_add_dummy(dest, nullptr, where) == FAILURE) return FAILURE;
  if (src->result_var && zor_add_result(dest, nullptr, where) == FAILURE) return FAILURE;
  if (src->optional && zor_add_optional(dest, nullptr, where) == FAILURE) return FAILURE;
  if (src->in_namelist && zor_add_in_namelist(dest, nullptr, where, 0) == FAILURE)
    return FAILURE;
  if (src->in_common && zor_add_in_common(dest, nullptr, where) == FAILURE) return FAILURE;
  if (src->function && zor_add_function(dest, nullptr, where) == FAILURE) return FAILURE;
  if (src->subroutine && zor_add_subroutine(dest, nullptr, where) == FAILURE) return FAILURE;
  if (src->sequence && zor_add_sequence(dest, nullptr, where) == FAILURE) return FAILURE;
  // The function and subroutine setters above have already made the flavor FL_PROCEDURE, and
  // setting it again would fail. A COMMON variable also has its flavor by now, but repeating
  // FL_VARIABLE is accepted.
  if (src->flavor != FL_UNKNOWN && !src->function && !src->subroutine &&
      zor_add_flavor(dest, static_cast<sym_flavor>(src->flavor), nullptr, where) == FAILURE)
    return FAILURE;
  if (src->intent != INTENT_UNKNOWN &&
      zor_add_intent(dest, static_cast<zor_intent>(src->intent), where) == FAILURE)
    return FAILURE;
  if (src->elemental && zor_add_elemental(dest, where) == FAILURE) return FAILURE;
  if (src->pure && zor_add_pure(dest, where) == FAILURE) return FAILURE;
  if (src->recursive && zor_add_recursive(dest, where) == FAILURE) return FAILURE;
  if (src->access != ACCESS_UNKNOWN &&
      zor_add_access(dest, static_cast<zor_access>(src->access), nullptr, where) == FAILURE)
    return FAILURE;
  if (src->external && zor_add_external(dest, where) == FAILURE) return FAILURE;
  if (src->intrinsic && zor_add_intrinsic(dest, where) == FAILURE) return FAILURE;
  if (src->entry && zor_add_entry(dest, nullptr, where) == FAILURE) return FAILURE;
  if (src->bind && zor_add_bind(dest, nullptr, where) == FAILURE) return FAILURE;
  if (src->protected_ && zor_add_protected(dest, where) == FAILURE) return FAILURE;
  return SUCCESS;
}

// Compares field by field; a new attribute takes part only when it is added to this list.
bool zor_compare_attr(const symbol_attribute *a, const symbol_attribute *b) {
  return a->allocatable == b->allocatable && a->dimension == b->dimension &&
         a->external == b->external && a->intrinsic == b->intrinsic &&
         a->optional == b->optional && a->pointer == b->pointer && a->save == b->save &&
         a->target == b->target && a->dummy == b->dummy && a->result_var == b->result_var &&
         a->entry == b->entry && a->data == b->data && a->use_assoc == b->use_assoc &&
         a->in_namelist == b->in_namelist && a->in_common == b->in_common &&
         a->function == b->function && a->subroutine == b->subroutine &&
         a->sequence == b->sequence && a->elemental == b->elemental && a->pure == b->pure &&
         a->recursive == b->recursive && a->flavor == b->flavor && a->access == b->access &&
         a->intent == b->intent && a->proc == b->proc;
}

// True for a symbol of another scope seen from inside a procedure, except for the procedure's own
// result, which may be assigned although it lives in the host. A true answer also guarantees that
// zor_current_ns has a proc_name, which zor_set_usage relies on.
bool zor_host_variable(zor_symbol *sym) {
  zor_symbol *proc = zor_current_ns->proc_name;
  // An entry of a module function lives in the module, but in the body
  // holding its ENTRY statement it names that body's own result.
  return sym->ns != zor_current_ns && proc != nullptr && proc->result != sym &&
         !zor_entry_body(zor_current_ns, sym);
}

// Records that a symbol is defined (`set`), referenced (`used`) or both. The defining rules are
// checked when a position is given, so a null `where` records without checking. After a reported
// error `set` stays recorded, but `used` is not added.
void zor_set_usage(zor_symbol *sym, zor_locus *where, int set, int used) {
  sym->attr.used_formal = 1;
  if (set) sym->attr.set = 1;
  if (set && where != nullptr) {
    zor_symbol *proc = zor_current_ns->proc_name;
    if (zor_host_variable(sym)) {
      // A PURE procedure must not alter variables of its host; an ELEMENTAL one gets the same rule
      // below with its own message.
      if (proc->attr.pure) {
        zor_error(
            "Host-associated variable '%s' is used in a defining context in a PURE procedure "
            "at %L",
            sym->name, where);
        return;
      }
      if (proc->attr.elemental) {
        zor_error(
            "Host-associated variable '%s' is used in a defining context in an ELEMENTAL "
            "procedure at %L",
            sym->name, where);
        return;
      }
    }
    // PROTECTED limits the scopes that get the name by USE; the module that declares it may still
    // change it.
    if (sym->attr.use_assoc && sym->attr.protected_) {
      zor_error("PROTECTED variable '%s' cannot be used in a defining context at %L", sym->name,
                where);
      return;
    }
  }
  if (used) sym->attr.used = 1;
}

// ---------------------------------------------------------------------------
// Components and derived types
// ---------------------------------------------------------------------------

zor_try zor_add_component(zor_symbol *sym, const char *name, zor_component **result) {
  zor_component *tail = nullptr;
  for (zor_component *p = sym->components; p != nullptr; p = p->next) {
    if (strcmp(p->name, name) == 0) {
      zor_error("Component '%s' at %C already declared at %L", name, &p->where);
      return FAILURE;
    }
    tail = p;
  }
  auto *p = static_cast<zor_component *>(zor_getmem_for(sizeof(zor_component), MEM_SYMBOLS));
  p->name = zor_get_string(name);
  p->where = zor_def_locus;
  p->access = ACCESS_UNKNOWN;
  p->ts.type = BT_UNKNOWN;
  if (tail == nullptr)
    sym->components = p;
  else
    tail->next = p;
  *result = p;
  return SUCCESS;
}

zor_symbol *zor_use_derived(zor_symbol *sym) {
  if (sym->components != nullptr || sym->attr.itype != ITYPE_NONE) return sym;
  for (zor_namespace *ns = sym->ns->parent; ns != nullptr && ns->state != COMP_NONE;
       ns = ns->parent) {
    zor_symtree *st = zor_find_symtree(ns->sym_root, sym->name);
    if (st != nullptr && st->ambiguous) {
      zor_error("Symbol '%s' at %L is defined in multiple modules", sym->name, &zor_def_locus);
      return nullptr;
    }
  }
  zor_error("Derived type '%s' at %L is being used before it is defined", sym->name,
            &zor_def_locus);
  return nullptr;
}

// Whether `test` holds for a component of the type or, through components
// of derived type that are not POINTER, of a type inside it.  The depth
// guard stops a type that contains itself.
template <typename Test>
static bool any_component(zor_symbol *derived, Test test, int depth = 0) {
  if (derived == nullptr || depth > 1000) return false;
  for (zor_component *c = derived->components; c != nullptr; c = c->next) {
    // The component itself is tested before the walk considers its type, so a POINTER component is
    // seen by the test although the type behind it is not entered.
    if (test(c)) return true;
    // Storage behind a pointer is not part of the object, and stopping there also ends the walk
    // for list nodes that point to their own type.
    if (c->ts.type == BT_DERIVED && !c->pointer && c->ts.derived != derived &&
        any_component(c->ts.derived, test, depth + 1))
      return true;
  }
  return false;
}

// A component without an access of its own has its type's default, which
// a PRIVATE statement in the type definition made PRIVATE.
static bool derived_private(zor_symbol *derived, int depth) {
  if (derived == nullptr || depth > 1000) return false;
  for (zor_component *c = derived->components; c != nullptr; c = c->next) {
    if (c->access == ACCESS_PRIVATE ||
        (c->access == ACCESS_UNKNOWN && derived->component_access == ACCESS_PRIVATE))
      return true;
    if (c->ts.type == BT_DERIVED && !c->pointer && c->ts.derived != derived &&
        derived_private(c->ts.derived, depth + 1))
      return true;
  }
  return false;
}

bool zor_derived_private(zor_symbol *derived) { return derived_private(derived, 0); }
bool zor_pointer_component(zor_symbol *derived) {
  return any_component(derived, [](zor_component *c) { return c->pointer != 0; });
}
bool zor_allocatable_component(zor_symbol *derived) {
  return any_component(derived, [](zor_component *c) { return c->allocatable != 0; });
}
bool zor_initialized_component(zor_symbol *derived) {
  return any_component(derived, [](zor_component *c) { return c->initializer != nullptr; });
}
bool zor_coarray_component(zor_symbol *derived) {
  return any_component(derived, [](zor_component *c) { return c->cas != nullptr; });
}
bool zor_pointer_array_component(zor_symbol *derived) {
  // Looks for arrays whose shape is known only at run time: both the dimension and one of the two
  // attributes must be on the same component.
  return any_component(derived, [](zor_component *c) {
    return c->dimension && (c->pointer || c->allocatable);
  });
}

// ---------------------------------------------------------------------------
// Symbol queries
// ---------------------------------------------------------------------------

zor_access zor_symbol_access(zor_symbol *sym) {
  if (sym->attr.access != ACCESS_UNKNOWN) return static_cast<zor_access>(sym->attr.access);
  zor_namespace *ns = sym->ns;
  zor_namespace *last = ns;
  while (ns != nullptr) {
    last = ns;
    if (ns->default_access != ACCESS_UNKNOWN) return ns->default_access;
    if (sym->attr.flavor != FL_PROCEDURE) break;
    ns = ns->parent;
  }
  if (last != nullptr && (last->state == COMP_MODULE || (last->proc_name != nullptr &&
                                                         last->proc_name->attr.flavor == FL_MODULE)))
    return ACCESS_PUBLIC;
  return ACCESS_UNKNOWN;
}

// The access of a name, which can differ from that of the symbol it leads to. It uses the default
// of the current scope, so it must be asked while the module concerned is current.
zor_access zor_symtree_access(zor_symtree *st) {
  if (st->access != ACCESS_UNKNOWN) return st->access;
  if (zor_current_ns->default_access != ACCESS_UNKNOWN) return zor_current_ns->default_access;
  return ACCESS_PUBLIC;
}

// True also for a symbol obtained through USE, wherever it is now held.
bool zor_module_symbol(zor_symbol *sym) {
  return (sym->ns != nullptr && sym->ns->proc_name != nullptr &&
          sym->ns->proc_name->attr.flavor == FL_MODULE) ||
         sym->attr.use_assoc;
}

// Whether every bound of the array specification is a constant.
static bool constant_array_spec(zor_array_spec *as) {
  // No specification means a scalar, whose size is known.
  if (as == nullptr) return true;
  if (as->type != AS_EXPLICIT) return false;
  for (int i = 0; i < as->rank && i < ZOR_MAX_DIMENSIONS; i++) {
    zor_expr *lo = as->lower[i], *hi = as->upper[i];
    if (lo == nullptr || hi == nullptr || lo->type != EXPR_CONSTANT || hi->type != EXPR_CONSTANT)
      return false;
  }
  return true;
}

// Whether the symbol has storage for the whole run. Variable bounds and function results rule it
// out first; then one ground is enough: SAVE, an initial value, DATA, EQUIVALENCE, COMMON, BIND or
// membership in a module.
bool zor_static_symbol(zor_symbol *sym) {
  if (!constant_array_spec(sym->as) || sym->attr.function || sym->attr.result_var) return false;
  if (sym->attr.save || (sym->ns != nullptr && sym->ns->save_all) || sym->value != nullptr ||
      sym->attr.data || sym->attr.equivalenced || sym->attr.in_common || sym->attr.bind ||
      zor_module_symbol(sym))
    return true;
  return false;
}

// Whether the scope itself has said something about the symbol beyond using its name: an explicit
// type, an attribute, a generic or a role. A type that came from the implicit rules does not
// count, since a mere reference is enough to get one.
bool zor_local_symbol(zor_symbol *sym) {
  const symbol_attribute &a = sym->attr;
  if (sym->ts.type != BT_UNKNOWN && sym->ts.type != BT_PROCEDURE && !a.implicit_type)
    return true;
  if (a.proc == PROC_ST_FUNCTION || a.pointer || a.save || a.target ||
      a.flavor == FL_PARAMETER || sym->as != nullptr || a.allocatable || a.in_common ||
      a.intrinsic || a.dummy || a.result_var || a.data || sym->namelist != nullptr)
    return true;
  if ((sym->ns != nullptr && zor_find_symtree(sym->ns->generic_root, sym->name) != nullptr) ||
      a.flavor == FL_LABEL || a.equivalenced || a.st_dummy ||
      (a.flavor == FL_PROCEDURE && a.if_source != IFSRC_UNKNOWN) || a.proc == PROC_MODULE ||
      a.flavor == FL_DERIVED || (sym->ns != nullptr && sym->ns->interface))
    return true;
  return false;
}

// Names are at most 63 characters, so "'module:name'" fits with room to
// spare; snprintf bounds it whatever reaches here.
const char *zor_symbol_name(zor_symbol *sym) {
  // One buffer serves all calls, so a result lasts until the next call and two names cannot be
  // formatted for one message. Two names of 63, two quotes, the colon and the end mark need 130 of
  // its 136 bytes.
  static char buffer[2 * 64 + 8];
  if (sym->module != nullptr)
    snprintf(buffer, sizeof buffer, "'%.63s:%.63s'", sym->module, sym->name);
  else
    snprintf(buffer, sizeof buffer, "'%.63s'", sym->name);
  return buffer;
}

// An explicit or already assigned type decides. Without one, the first letter is looked up in the
// current scope's implicit table, and no type is stored in the symbol.
bool zor_iterator_variable(zor_symbol *sym) {
  if (sym->ts.type != BT_UNKNOWN) return sym->ts.type == BT_INTEGER;
  const char c = sym->name[0];
  if (c < 'a' || c > 'z') return false;
  return zor_current_ns->default_type[c - 'a'].type == BT_INTEGER;
}

// ---------------------------------------------------------------------------
// Generic names and user operators
// ---------------------------------------------------------------------------

zor_symtree *zor_find_generic(const char *name, zor_namespace *ns) {
  return zor_find_symtree((ns != nullptr ? ns : zor_current_ns)->generic_root, name);
}

// Searches the enclosing scopes as well, while zor_find_generic looks at one scope.
bool zor_generic_name(const char *name) {
  for (zor_namespace *ns = zor_current_ns; ns != nullptr; ns = ns->parent)
    if (zor_find_symtree(ns->generic_root, name) != nullptr) return true;
  return false;
}

// Finds or creates the node in one scope. A new node has an empty interface list, which the caller
// fills; it is on no change list, so undo leaves it in place.
zor_symtree *zor_get_generic(const char *name, zor_namespace *ns) {
  if (ns == nullptr) ns = zor_current_ns;
  zor_symtree *st = zor_find_symtree(ns->generic_root, name);
  if (st == nullptr) st = zor_new_symtree(&ns->generic_root, name);
  return st;
}

// Finds or creates the operator in the current scope alone, even when a host defines the same
// name; each scope collects its own interfaces.
zor_user_op *zor_get_uop(const char *name) {
  zor_symtree *st = zor_find_symtree(zor_current_ns->uop_root, name);
  if (st != nullptr) return st->n.uop;
  st = zor_new_symtree(&zor_current_ns->uop_root, name);
  auto *uop = static_cast<zor_user_op *>(zor_getmem_for(sizeof(zor_user_op), MEM_SYMBOLS));
  uop->name = zor_get_string(name);
  uop->ns = zor_current_ns;
  uop->access = ACCESS_UNKNOWN;
  st->n.uop = uop;
  return uop;
}

zor_user_op *zor_find_uop(const char *name, zor_namespace *ns) {
  zor_symtree *st = zor_find_symtree((ns != nullptr ? ns : zor_current_ns)->uop_root, name);
  return st == nullptr ? nullptr : st->n.uop;
}

// ---------------------------------------------------------------------------
// Implicit typing
// ---------------------------------------------------------------------------

// The IMPLICIT statement being read: pending_ts, pending_flag and
// bad_letter, declared with the other state at the top.

void zor_implicit_types(zor_namespace *ns, int parent_types) {
  for (int i = 0; i < 26; i++) {
    // Cleared for inherited types too, so a contained scope can give the letter another type with
    // its own IMPLICIT statement.
    ns->set_flag[i] = 0;
    zor_typespec &ts = ns->default_type[i];
    if (parent_types && ns->parent != nullptr) {
      ts = ns->parent->default_type[i];
      continue;
    }
    zor_clear_ts(&ts);
    // The letters stay without a type, and zor_set_default_type then reports the symbols that
    // needed one.
    if (zor_option.implicit_none) continue;
    // Letters i to n, which are indexes 8 to 13, are INTEGER and the others REAL, as Fortran has
    // it by default.
    if (i >= 'i' - 'a' && i <= 'n' - 'a') {
      ts.type = BT_INTEGER;
      ts.kind = zor_default_integer_kind(1);
    } else {
      ts.type = BT_REAL;
      ts.kind = zor_default_real_kind(1);
    }
  }
}

// Reads one letter of an IMPLICIT range, lower case, or returns 0.
static int implicit_letter() {
  zor_gobble_whitespace();
  int c = zor_next_char();
  if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
  return c >= 'a' && c <= 'z' ? c : 0;
}

// ( letter [- letter] [, letter [- letter]] ... ), giving each letter `ts`.
static match match_implicit_range(const zor_typespec *ts) {
  zor_locus start = zor_current_locus;
  if (zor_match_char('(') != MATCH_YES) {
    zor_error("Missing character range in IMPLICIT at %C");
    zor_syntax_error(ST_IMPLICIT);
    zor_current_locus = start;
    return MATCH_ERROR;
  }
  // One turn per item. For (a-c, x), c1 is 'a' and c2 becomes 'c', the comma starts the next turn,
  // and there c2 equals c1 for 'x' and the parenthesis ends the list. Each way out by break is a
  // syntax error.
  for (;;) {
    int c1 = implicit_letter();
    if (c1 == 0) break;
    int c2 = c1;
    zor_gobble_whitespace();
    zor_locus after = zor_current_locus;
    int c = zor_next_char();
    if (c == '-') {
      c2 = implicit_letter();
      if (c2 == 0) break;
      zor_gobble_whitespace();
      c = zor_next_char();
    } else if (c != ',' && c != ')') {
      // Steps back before the unexpected character, so the syntax error below points at it.
      zor_current_locus = after;
      break;
    }
    if (c2 < c1) {
      zor_error("Letters must be in alphabetic order in IMPLICIT statement at %C");
      break;
    }
    for (int l = c1; l <= c2; l++) {
      int i = l - 'a';
      // A letter may be typed once, whether earlier in this statement or by an earlier one of the
      // scope. It is only noted here: the attempt may still be undone by the caller, and the
      // message belongs at the end.
      if (pending_flag[i] || zor_current_ns->set_flag[i]) {
        bad_letter = l;
      } else {
        pending_ts[i] = *ts;
        pending_flag[i] = 1;
      }
    }
    if (c == ')') return MATCH_YES;
    if (c != ',') break;
  }
  zor_syntax_error(ST_IMPLICIT);
  // Done after the error is raised, since the error takes its position from zor_current_locus.
  zor_current_locus = start;
  return MATCH_ERROR;
}

// One type specification with its letter list, followed by "," or the end;
// `kind_flag` allows a kind selector.
static match implicit_spec(int kind_flag, bool *at_end) {
  zor_typespec ts;
  match m = zor_match_type_spec(&ts, kind_flag);
  if (m != MATCH_YES) return m;
  m = match_implicit_range(&ts);
  if (m != MATCH_YES) return m;
  if (zor_match_eos() == MATCH_YES) {
    *at_end = true;
    return MATCH_YES;
  }
  if (zor_match_char(',') == MATCH_YES) {
    *at_end = false;
    return MATCH_YES;
  }
  return MATCH_NO;
}

// Parses the whole statement into the pending tables and leaves the scope unchanged. On MATCH_YES
// the caller applies it with zor_set_implicit, before the next IMPLICIT statement clears the
// tables.
match zor_match_implicit() {
  for (int i = 0; i < 26; i++) {
    zor_clear_ts(&pending_ts[i]);
    pending_flag[i] = 0;
  }
  bad_letter = 0;
  if (zor_match_eos() == MATCH_YES) {
    zor_error("Empty IMPLICIT statement at %C");
    return MATCH_ERROR;
  }
  for (;;) {
    zor_locus start = zor_current_locus;
    // An attempt may fill in some letters before it fails. Without this copy the second attempt
    // would find them already flagged and report them as set twice.
    zor_typespec saved_ts[26];
    int saved_flag[26];
    int saved_bad = bad_letter;
    memcpy(saved_ts, pending_ts, sizeof pending_ts);
    memcpy(saved_flag, pending_flag, sizeof pending_flag);

    // Without a kind selector first, so that "REAL (a-c)" is a letter list
    // rather than a kind; then with one.
    bool at_end = false;
    zor_error_buf saved_error;
    // Errors of the first attempt are set aside, because failing is normal for it. For REAL(8)
    // (a-h) it reads REAL, takes (8) for the letter list and fails; the second attempt reads the 8
    // as the kind.
    zor_push_error(&saved_error);
    match m = implicit_spec(0, &at_end);
    zor_pop_error(&saved_error);
    if (m != MATCH_YES) {
      memcpy(pending_ts, saved_ts, sizeof pending_ts);
      memcpy(pending_flag, saved_flag, sizeof pending_flag);
      bad_letter = saved_bad;
      zor_current_locus = start;
      m = implicit_spec(1, &at_end);
      if (m == MATCH_ERROR) return MATCH_ERROR;
      if (m == MATCH_NO) {
        zor_syntax_error(ST_IMPLICIT);
        return MATCH_ERROR;
      }
    }
    if (at_end) break;
  }
  // Reported after the whole statement has been read. If several letters were repeated, the last
  // one found is named, turned to upper case: 'c' - 'a' + 'A' is 'C'.
  if (bad_letter != 0) {
    zor_error("Letter '%c' already set in IMPLICIT statement at %C", bad_letter - 'a' + 'A');
    return MATCH_ERROR;
  }
  return MATCH_YES;
}

match zor_match_implicit_none() { return zor_match_eos(); }

// Letters the statement did not mention keep their type. The flags set here make a later IMPLICIT
// for the same letter fail in match_implicit_range.
void zor_set_implicit() {
  for (int i = 0; i < 26; i++)
    if (pending_flag[i]) {
      zor_current_ns->default_type[i] = pending_ts[i];
      zor_current_ns->set_flag[i] = 1;
    }
}

zor_try zor_set_implicit_none() {
  if (zor_current_ns->seen_implicit_none) {
    zor_error("Duplicate IMPLICIT NONE statement at %C");
    return FAILURE;
  }
  zor_current_ns->seen_implicit_none = 1;
  // Besides losing its type, each letter is marked as set, so any IMPLICIT statement that follows
  // in this scope is refused.
  for (int i = 0; i < 26; i++) {
    zor_clear_ts(&zor_current_ns->default_type[i]);
    zor_current_ns->set_flag[i] = 1;
  }
  return SUCCESS;
}

// Returns the entry of the scope's own table and not a copy. Names must be in lower case; another
// first character is an internal error, as it would index outside the 26 entries.
zor_typespec *zor_get_default_type(zor_symbol *sym, zor_namespace *ns) {
  char c = sym->name[0];
  if (c < 'a' || c > 'z') zor_internal_error("zor_get_default_type(): Bad symbol");
  if (ns == nullptr) ns = sym->ns != nullptr ? sym->ns : zor_current_ns;
  return &ns->default_type[c - 'a'];
}

// Gives an untyped symbol the type of its first letter. Calling it for a typed symbol is an
// internal error, so callers test ts.type before. Without an implicit type it fails, and `report`
// decides whether the user is told.
zor_try zor_set_default_type(zor_symbol *sym, int report, zor_namespace *ns) {
  if (sym->ts.type != BT_UNKNOWN)
    zor_internal_error("zor_set_default_type(): symbol already has a type");
  zor_typespec *ts = zor_get_default_type(sym, ns);
  if (ts->type == BT_UNKNOWN) {
    // The `untyped` mark limits the message to one per symbol, however often it is referenced.
    if (report && !sym->attr.untyped) {
      zor_error("Symbol '%s' at %L has no IMPLICIT type", sym->name, &sym->declared_at);
      sym->attr.untyped = 1;
    }
    return FAILURE;
  }
  sym->ts = *ts;
  // Marks the type as provisional, which lets zor_add_type accept a later declaration that agrees
  // with it.
  sym->attr.implicit_type = 1;
  // The record without a length is shared by all symbols of the letter. Each gets one of its own,
  // so that a length found later for one does not become the length of the others; the scope's
  // list owns the new record.
  if (sym->ts.type == BT_CHARACTER && sym->ts.cl != nullptr && sym->ts.cl->length == nullptr) {
    zor_namespace *home = sym->ns != nullptr ? sym->ns : zor_current_ns;
    auto *cl = static_cast<zor_charlen *>(zor_getmem(sizeof(zor_charlen)));
    cl->next = home->cl_list;
    home->cl_list = cl;
    sym->ts.cl = cl;
  }
  return SUCCESS;
}

// ---------------------------------------------------------------------------
// Statement labels
// ---------------------------------------------------------------------------

zor_st_label *zor_get_st_label(int number) {
  if (number < 0) number = next_internal_label++;
  zor_namespace *ns = zor_current_ns;
  // The index is made at the first request and takes in labels already on the list. From then on
  // list and index must change together.
  if (ns->label_index == nullptr) {
    ns->label_index = new zor_label_index;
    for (zor_st_label *lp = ns->st_labels; lp != nullptr; lp = lp->next)
      ns->label_index->by_number.emplace(lp->value, lp);
  }
  auto found = ns->label_index->by_number.find(number);
  if (found != ns->label_index->by_number.end()) return found->second;
  auto *lp = static_cast<zor_st_label *>(zor_getmem_for(sizeof(zor_st_label), MEM_SYMBOLS));
  lp->value = number;
  // Internal labels are branch targets from the start and count as defined, so zor_define_st_label
  // must not be called for them.
  lp->defined = lp->referenced = number < 100000 ? ST_LABEL_UNKNOWN : ST_LABEL_TARGET;
  lp->next = ns->st_labels;
  if (lp->next != nullptr) lp->next->prev = lp;
  ns->st_labels = lp;
  ns->label_index->by_number.emplace(number, lp);
  return lp;
}

// Records where the label stands and what it marks, and checks that against earlier references. On
// a clash `defined` stays unknown, though the position has been stored.
void zor_define_st_label(zor_st_label *lp, zor_sl_type type, zor_locus *where) {
  where = here(where);
  if (lp->defined != ST_LABEL_UNKNOWN) {
    zor_error("Duplicate statement label %d at %L and %L", lp->value, &lp->where, where);
    return;
  }
  lp->where = *where;
  switch (type) {
    case ST_LABEL_FORMAT:
      if (lp->referenced == ST_LABEL_TARGET)
        zor_error("Label %d at %C already referenced as branch target", lp->value);
      else
        lp->defined = ST_LABEL_FORMAT;
      break;
    case ST_LABEL_TARGET:
      if (lp->referenced == ST_LABEL_FORMAT)
        zor_error("Label %d at %C already referenced as a format label", lp->value);
      else
        lp->defined = ST_LABEL_TARGET;
      break;
    default:
      // The label stands on a statement that is neither a FORMAT nor a place to branch to.
      lp->defined = ST_LABEL_BAD_TARGET;
      lp->referenced = ST_LABEL_BAD_TARGET;
      break;
  }
}

// Notes a use of the label as `type` and checks it against what is known, which is the definition
// if there is one and earlier references otherwise. A null label, left by an earlier error,
// passes.
zor_try zor_reference_st_label(zor_st_label *lp, zor_sl_type type) {
  if (lp == nullptr) return SUCCESS;
  zor_sl_type known;
  if (lp->defined == ST_LABEL_UNKNOWN) {
    known = lp->referenced;
    // Until the definition is seen, the position of the first reference stands in for it.
    if (lp->where.lb == nullptr) lp->where = zor_current_locus;
  } else {
    known = lp->defined;
  }
  if (known == ST_LABEL_FORMAT && type == ST_LABEL_TARGET) {
    zor_error("Label %d at %C previously used as a FORMAT label", lp->value);
    return FAILURE;
  }
  if ((known == ST_LABEL_TARGET || known == ST_LABEL_BAD_TARGET) && type == ST_LABEL_FORMAT) {
    zor_error("Label %d at %C previously used as branch target", lp->value);
    return FAILURE;
  }
  // A use that says what the label is replaces one that does not; a definite earlier use is kept.
  if (lp->referenced == ST_LABEL_UNKNOWN || lp->referenced == ST_LABEL_REFFED)
    lp->referenced = type;
  return SUCCESS;
}

// The label must belong to the current scope, whose list head and index are corrected here.
void zor_free_st_label(zor_st_label *lp) {
  if (lp == nullptr) return;
  if (lp->prev != nullptr) lp->prev->next = lp->next;
  if (lp->next != nullptr) lp->next->prev = lp->prev;
  if (zor_current_ns->st_labels == lp) zor_current_ns->st_labels = lp->next;
  if (zor_label_index *index = zor_current_ns->label_index) {
    auto found = index->by_number.find(lp->value);
    // The entry is erased only if it leads to this record, so another record under the same number
    // stays findable.
    if (found != index->by_number.end() && found->second == lp)
      index->by_number.erase(found);
  }
  zor_free_expr(lp->format);
  zor_free(lp);
}

// ---------------------------------------------------------------------------
// Global symbols
// ---------------------------------------------------------------------------

static int compare_gsymbol(void *a, void *b) {
  return strcmp(static_cast<zor_gsymbol *>(a)->name, static_cast<zor_gsymbol *>(b)->name);
}

zor_gsymbol *zor_find_gsymbol(zor_gsymbol *root, const char *name) {
  while (root != nullptr) {
    int c = strcmp(name, root->name);
    if (c == 0) return root;
    root = c < 0 ? root->left : root->right;
  }
  return nullptr;
}

// A new record has an unknown type and no position, so a name can be referenced before anything is
// known about it; zor_check_global fills both in.
zor_gsymbol *zor_get_gsymbol(const char *name) {
  zor_gsymbol *s = zor_find_gsymbol(zor_gsym_root, name);
  if (s != nullptr) return s;
  s = static_cast<zor_gsymbol *>(zor_getmem_for(sizeof(zor_gsymbol), MEM_SYMBOLS));
  s->type = GSYM_UNKNOWN;
  s->name = zor_get_string(name);
  zor_insert_bbt(&zor_gsym_root, s, compare_gsymbol);
  return s;
}

// Reports a clash with the earlier use. The record must have a type by now, as an unknown one has
// no word for the message.
void zor_global_used(zor_gsymbol *sym, zor_locus *where) {
  const char *kind;
  switch (sym->type) {
    case GSYM_PROGRAM:
      kind = "PROGRAM";
      break;
    case GSYM_FUNCTION:
      kind = "FUNCTION";
      break;
    case GSYM_SUBROUTINE:
      kind = "SUBROUTINE";
      break;
    case GSYM_MODULE:
      kind = "MODULE";
      break;
    case GSYM_COMMON:
      kind = "COMMON";
      break;
    case GSYM_BLOCK_DATA:
      kind = "BLOCK DATA";
      break;
    default:
      zor_internal_error("zor_global_used(): Bad type");
  }
  zor_error("Global name '%s' at %L is already being used as a %s at %L", sym->name,
            here(where), kind, &sym->where);
}

// Claims a global name for one type of thing. An unknown name takes the type and position given, a
// name of the same type is returned as it is, and any other type is reported and gives null. A
// second definition of the same type is therefore not an error here.
zor_gsymbol *zor_check_global(const char *name, gsym_type type, zor_locus *where) {
  where = here(where);
  zor_gsymbol *s = zor_get_gsymbol(name);
  if ((type == GSYM_MODULE || type == GSYM_COMMON) && s->where.lb == nullptr)
    s->where = *where;
  if (s->type == GSYM_UNKNOWN) {
    s->type = type;
    s->where = *where;
    return s;
  }
  // COMMON /abc/ after SUBROUTINE abc ends here: the record says GSYM_SUBROUTINE and the request
  // GSYM_COMMON.
  if (s->type != type) {
    zor_global_used(s, where);
    return nullptr;
  }
  return s;
}

// Frees a subtree with the reference list of each record. The caller has to clear its own pointer
// to the root, as zor_free_global_symbols does.
void zor_free_gsymbol(zor_gsymbol *root) {
  if (root == nullptr) return;
  zor_free_gsymbol(root->left);
  zor_free_gsymbol(root->right);
  for (zor_global_ref *r = root->ref; r != nullptr;) {
    zor_global_ref *next = r->next;
    zor_free(r);
    r = next;
  }
  zor_free(root);
}

void zor_free_global_symbols() {
  zor_free_gsymbol(zor_gsym_root);
  zor_gsym_root = nullptr;
}

// Declaration resolution: once a unit has been parsed, the symbols of its
// specification part (flavor, type, array specification, attributes), the
// dummy arguments, derived types, namelists, the unit's own procedure,
// character lengths, COMMON blocks, EQUIVALENCE sets, DATA statements and
// initial values, user operators and generic names.  zor_resolve runs these
// passes in its fixed order; the statement walk and the expression resolver
// call resolve_symbol for every symbol they meet.
//
// A namespace's name tree also holds nodes for host-associated symbols; the
// passes that walk a tree handle only the symbols that belong to it, so that
// a symbol is judged once, in its own scope.
#include "resolve/resolve.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "arith/arith.h"
#include "intrinsics/intrinsics.h"
#include "output/output.h"
#include "parse/parse.h"

// While set, the first resolution of a symbol with a formal namespace (an
// interface body) resolves that namespace as a whole unit.
static int formal_ns_flag = 1;

// The implied-DO iterators of the DATA implied loops enclosing the element
// being checked, innermost first.
struct data_frame {
  zor_iterator *iterator;
  // Frames are locals of resolve_data_variables, linked outward through this pointer. They stay
  // valid only while that call is running, so nothing may keep a frame's address after data_root
  // has been set back.
  data_frame *prev;
};
// Null outside any implied DO. resolve_data_element reads that as "no loop encloses this element"
// and then skips check_data_refs, so a leftover non-null value would apply the implied-DO rules to
// plain DATA variables as well.
static data_frame *data_root;

// The storage class of an EQUIVALENCE member.
enum eq_type : int { EQ_NUMERIC = 0, EQ_CHARACTER = 1, EQ_SPECIFIC = 2 };

// Makes a namespace current for the life of the object.
namespace {
struct scope_switch {
  // Taken by the member initializer, before the constructor body changes zor_current_ns, so the
  // destructor restores the scope that was current on entry on every way out of the block, early
  // returns included.
  zor_namespace *saved = zor_current_ns;
  // A null namespace is accepted and leaves the current scope as it is. find_arglists relies on
  // this for procedures that have neither a contained scope nor a separate interface body.
  explicit scope_switch(zor_namespace *ns) {
    if (ns != nullptr) zor_current_ns = ns;
  }
  ~scope_switch() { zor_current_ns = saved; }
  // A copy would restore the saved scope a second time, at the end of its own life, and could undo
  // a switch made in between.
  scope_switch(const scope_switch &) = delete;
  scope_switch &operator=(const scope_switch &) = delete;
};
}  // namespace

// Implicit typing applies to names that start with a letter; compiler
// temporaries and the "SELF" interface do not.
static bool has_letter_start(const zor_symbol *sym) {
  // The test is for lower case alone, so an upper-case name such as "SELF" fails it just as one
  // starting with a digit or a punctuation character does. It relies on user names being stored in
  // lower case.
  return sym->name != nullptr && sym->name[0] >= 'a' && sym->name[0] <= 'z';
}

// Gives an untyped symbol the implicit type of `ns` when it has one,
// without any message.
static void quiet_default_type(zor_symbol *sym, zor_namespace *ns) {
  // A symbol that already has a type is left alone, so the call can be repeated. The type of `ns`
  // is looked up before it is set, so a letter without an implicit type leaves the symbol untyped
  // for the caller to judge.
  if (sym->ts.type != BT_UNKNOWN || !has_letter_start(sym)) return;
  if (zor_get_default_type(sym, ns)->type == BT_UNKNOWN) return;
  (void)zor_set_default_type(sym, 0, ns);
}

// False both for a length expression that is not constant and for no length at all. Callers that
// must tell "*" from an expression test the length for null themselves, as automatic_object does.
static bool constant_length(const zor_charlen *cl) {
  return cl != nullptr && cl->length != nullptr &&
         cl->length->type == EXPR_CONSTANT;
}

// A CHARACTER of assumed length "*".
static bool assumed_length(const zor_typespec &ts) {
  // zor_unknown_charlen is told apart by its address, so a symbol that points to it is not taken
  // for one declared with "*".
  return ts.type == BT_CHARACTER && ts.cl != nullptr && ts.cl->length == nullptr &&
         ts.cl != zor_unknown_charlen;
}

static bool deferred_or_assumed_shape(const zor_array_spec *as) {
  return as != nullptr && (as->type == AS_DEFERRED || as->type == AS_ASSUMED_SHAPE);
}

// The scope whose code defines procedure `sym` when it is a procedure of
// `ns`: the contained namespace of that name (or holding that ENTRY).
static zor_namespace *contained_scope(zor_namespace *ns, zor_symbol *sym) {
  // A contained procedure is found by the identity of its symbol, not by its name. An ENTRY has no
  // namespace of its own, so the name tree of each contained scope is searched, and the node must
  // hold this very symbol; another symbol of the same name does not match. Null means that no
  // contained procedure of `ns` defines it.
  for (zor_namespace *c = ns->contained; c != nullptr; c = c->sibling) {
    if (c->proc_name == sym) return c;
    if (sym->attr.entry) {
      zor_symtree *st = zor_find_symtree(c->sym_root, sym->name);
      if (st != nullptr && st->n.sym == sym) return c;
    }
  }
  return nullptr;
}

// The scope a procedure's declarations live in: its interface body, the
// contained namespace that defines it, else its own namespace.
static zor_namespace *own_scope(zor_symbol *sym) {
  // An interface body wins over a contained definition, and the symbol's own namespace is the last
  // resort. Bounds and lengths are resolved in the scope returned here, so names in them such as a
  // dummy argument n are looked up where they were declared, not in the host.
  if (sym->formal_ns != nullptr) return sym->formal_ns;
  if (sym->attr.flavor == FL_PROCEDURE && sym->ns != nullptr)
    if (zor_namespace *c = contained_scope(sym->ns, sym)) return c;
  return sym->ns;
}

// Calls `fn` on every symbol of the tree that belongs to `ns`: left
// subtree, right subtree, then the node.
template <typename Fn>
static void walk_own_symbols(zor_symtree *st, zor_namespace *ns, Fn &fn) {
  // `fn` is taken by reference so that what it captures, such as an overall result, carries over
  // from one symbol to the next. A node is passed over when it holds no symbol or a symbol of
  // another namespace, which is how host-associated names are left to their own scope.
  if (st == nullptr) return;
  walk_own_symbols(st->left, ns, fn);
  walk_own_symbols(st->right, ns, fn);
  if (st->n.sym != nullptr && st->n.sym->ns == ns) fn(st->n.sym);
}

// ---------------------------------------------------------------------------
// Derived types
// ---------------------------------------------------------------------------

// The derived types that contain themselves through non-pointer
// components, directly or through other types, found by one strongly
// connected components pass over the types reachable from a type not yet
// judged; every type is judged once for the run.
namespace {
// The keys are symbol addresses, so an entry has a meaning only as long as the symbols of this run
// exist. zor_resolve_decl_reset empties the map.
struct type_cycles {
  std::unordered_map<zor_symbol *, bool> judged;  // type: on a cycle
};
}  // namespace
static type_cycles cycles;

// Puts the file's static state back to its starting values. It has to run before symbols of
// another run are resolved: the judged types are keyed by address, and an address used again for a
// new type would be given the old answer.
void zor_resolve_decl_reset() {
  formal_ns_flag = 1;
  data_root = nullptr;
  cycles = type_cycles{};
}

// The derived types of the non-pointer components of `d`.
static std::vector<zor_symbol *> component_types(zor_symbol *d) {
  // A type used by two components is listed twice, which does no harm to the search, since the
  // second visit finds it already entered or judged. Pointer components are left out because a
  // pointer to the type itself, as in a linked list, needs no infinite storage. ALLOCATABLE
  // components count like plain ones.
  std::vector<zor_symbol *> out;
  for (zor_component *c = d->components; c != nullptr; c = c->next)
    if (!c->pointer && c->ts.type == BT_DERIVED && c->ts.derived != nullptr)
      out.push_back(c->ts.derived);
  return out;
}

// This is Tarjan's algorithm with an explicit work list in place of recursion, so a long chain of
// nested types cannot exhaust the call stack. For A holding B and B holding A: A gets index 0 and
// B index 1, B sees A on the stack and lowers its low to 0, B is therefore no root, and A then
// pops both as one component of two members, so both are judged cyclic.
static bool recursive_type(zor_symbol *sym) {
  if (auto it = cycles.judged.find(sym); it != cycles.judged.end()) return it->second;
  struct node {
    // `index` is the order of entry. `low` is the smallest index known to be reachable through
    // types still on the stack. A type whose two numbers are equal when its components are used up
    // is the root of its strongly connected component.
    int index, low;
    bool on_stack;
  };
  struct frame {
    // One suspended visit: the type, the component types to follow, and the position of the next
    // one. It replaces the local variables that a recursive version would keep.
    zor_symbol *type;
    std::vector<zor_symbol *> next;
    size_t at;
  };
  std::unordered_map<zor_symbol *, node> nodes;
  std::vector<zor_symbol *> stack;
  std::vector<frame> work;
  int counter = 0;
  // Numbers the type, puts it on the component stack and opens its visit. It appends to `work`,
  // which may move the frames, so a reference to a frame must not be used after calling it.
  auto enter = [&](zor_symbol *t) {
    nodes[t] = node{counter, counter, true};
    counter++;
    stack.push_back(t);
    work.push_back(frame{t, component_types(t), 0});
  };
  enter(sym);
  while (!work.empty()) {
    frame &f = work.back();
    if (f.at < f.next.size()) {
      zor_symbol *n = f.next[f.at++];
      // A judged type belongs to a component that is already complete, found in an earlier call or
      // earlier in this one, so it cannot be on a cycle with the type being visited and must not
      // lower its number.
      if (cycles.judged.count(n) != 0) continue;
      auto it = nodes.find(n);
      if (it == nodes.end()) {
        // The reference `f` may be dangling from here on; the loop goes straight to its next
        // round, which fetches the last frame afresh.
        enter(n);
      } else if (it->second.on_stack) {
        // An edge back to a type still on the stack closes a cycle. The index of the target bounds
        // how far back this type can reach.
        node &self = nodes[f.type];
        self.low = std::min(self.low, it->second.index);
      }
      continue;
    }
    zor_symbol *t = f.type;
    // Computed before work.pop_back(), because `f` refers to the frame that is about to be
    // destroyed. The type itself was copied out for the same reason.
    const bool self_loop =
        std::find(f.next.begin(), f.next.end(), t) != f.next.end();
    work.pop_back();
    node &tn = nodes[t];
    // The parent can reach whatever the finished type can reach, so the lower number is handed up
    // before the root test. Without this step a cycle through three or more types would fall apart
    // into separate components.
    if (!work.empty()) {
      node &parent = nodes[work.back().type];
      parent.low = std::min(parent.low, tn.low);
    }
    if (tn.low != tn.index) continue;
    // `t` roots a component: pop it and judge every member.
    std::vector<zor_symbol *> members;
    zor_symbol *m;
    do {
      m = stack.back();
      stack.pop_back();
      nodes[m].on_stack = false;
      members.push_back(m);
    } while (m != t);
    // A component of one type is cyclic only when the type holds itself directly; a component of
    // several is a cycle by construction. Every popped member is judged at once, so a later
    // question about any of them is answered from the map.
    const bool cyclic = members.size() > 1 || self_loop;
    for (zor_symbol *x : members) cycles.judged[x] = cyclic;
  }
  return cycles.judged[sym];
}

// PRIVATE may come from a statement covering all the components or from the access of a single
// one, and either is enough.
static bool private_components(const zor_symbol *derived) {
  if (derived->component_access == ACCESS_PRIVATE) return true;
  for (zor_component *c = derived->components; c != nullptr; c = c->next)
    if (c->access == ACCESS_PRIVATE) return true;
  return false;
}


static bool constant_int64_value(const zor_expr *e, std::int64_t *n);

// An array default initialization must have the component's shape: each
// extent when the value's shape is known, else its element count.
static zor_try check_component_init_shape(const zor_component *c) {
  // Returns SUCCESS whenever the comparison cannot be made: for no value, a pointer component,
  // NULL(), a bound that is not a constant, or a size beyond bi_maxint. A value of another rank is
  // passed as well, because the caller has already rejected a nonzero rank that differs, which
  // leaves the scalar that is spread over the whole array.
  zor_expr *init = c->initializer;
  const zor_array_spec *as = c->as;
  if (init == nullptr || c->pointer || init->type == EXPR_NULL || init->rank != as->rank)
    return SUCCESS;
  std::int64_t extent[ZOR_MAX_DIMENSIONS];
  std::int64_t total = 1;
  for (int d = 0; d < as->rank && d < ZOR_MAX_DIMENSIONS; d++) {
    std::int64_t lo, hi;
    if (!constant_int64_value(as->lower[d], &lo) || !constant_int64_value(as->upper[d], &hi))
      return SUCCESS;
    // An upper bound below the lower one is an empty dimension, not a negative one: (0:4) has
    // extent 5, while (2:1) would give 0 and (5:1) is clamped to 0.
    extent[d] = std::max<std::int64_t>(0, hi - lo + 1);
    total *= extent[d];
  }
  // A known shape is compared dimension by dimension, which catches a (2,3) value for a (3,2)
  // component. The plain element count further down would find 6 on both sides and accept it.
  if (init->shape != nullptr) {
    for (int d = 0; d < as->rank && d < ZOR_MAX_DIMENSIONS; d++) {
      // Big numbers are compared through copies, so the shape stored in the expression is not
      // touched and remains its property.
      if (init->shape[d] == nullptr ||
          bi_compare(big_copy(init->shape[d]), big_copy(bi_maxint)) > 0)
        return SUCCESS;
      const std::int64_t n = bi_to_int(big_copy(init->shape[d]));
      if (n != extent[d]) {
        zor_error("Default initialization of component '%s' at %L has a different shape "
                  "on dimension %d (%d/%d)", c->name, &init->where, d + 1,
                  static_cast<int>(n), static_cast<int>(extent[d]));
        return FAILURE;
      }
    }
    return SUCCESS;
  }
  // The size belongs to this function. The branch for a size that is too big frees it, and
  // otherwise it is handed to bi_to_int, after which it is not used again.
  bignum size = zor_array_size(init);
  if (size == nullptr) return SUCCESS;
  if (bi_compare(big_copy(size), big_copy(bi_maxint)) > 0) {
    big_free(size);
    return SUCCESS;
  }
  const std::int64_t n = bi_to_int(size);
  if (n != total) {
    zor_error("Default initialization of component '%s' at %L has %d elements for %d",
              c->name, &init->where, static_cast<int>(n), static_cast<int>(total));
    return FAILURE;
  }
  return SUCCESS;
}

// Checks one component and stops at its first fault, so a component yields at most one message
// from here. The order matters in two places: bounds are resolved before the shape of the initial
// value is compared with them, and a length is resolved before it is asked whether it is constant.
static zor_try resolve_component(zor_symbol *sym, zor_component *c) {
  if (sym->attr.sequence && c->ts.type == BT_DERIVED && c->ts.derived != nullptr &&
      !c->ts.derived->attr.sequence) {
    zor_error("Component '%s' of SEQUENCE type '%s' declared at %L does not have "
              "the SEQUENCE attribute", c->name, sym->name, &c->where);
    return FAILURE;
  }
  if (c->allocatable && c->initializer != nullptr &&
      c->initializer->type != EXPR_NULL) {
    zor_error("Component '%s' of type '%s' declared at %L cannot have a default "
              "initialization", c->name, sym->name, &c->where);
    return FAILURE;
  }
  const int rank = c->as != nullptr ? c->as->rank : 0;
  if (zor_expr *init = c->initializer) {
    // A NULL() whose rank is still open, shown by a negative number, takes the rank of the
    // component it initializes.
    if (init->type == EXPR_NULL && init->rank < 0) init->rank = rank;
    // Rank 0 passes for any component, since a scalar may initialize a whole array. A rank-1 value
    // for a rank-2 component is rejected.
    if (init->rank > 0 && init->rank != rank) {
      zor_error("Incompatible ranks in default component at %L", &init->where);
      return FAILURE;
    }
    zor_expr *value = init;
    if (init->type == EXPR_ARRAY && zor_constructor_list(init) != nullptr)
      value = init->value.constructor.c->expr;
    if (value != nullptr && value->type != EXPR_NULL && !c->pointer &&
        zor_intrinsic_type(c->ts.type) && zor_intrinsic_type(value->ts.type) &&
        (value->ts.type != c->ts.type || value->ts.kind != c->ts.kind) &&
        zor_convert_type(value, &c->ts, 1) == FAILURE)
      return FAILURE;
  }
  // Only an explicit shape has bounds to settle here. zor_constant_array_spec is called with 1
  // where its failure is returned without a message being added, and with 0 where the caller words
  // its own message or merely asks.
  if (c->as != nullptr && c->as->type == AS_EXPLICIT) {
    if (zor_resolve_array_spec(c->as) == FAILURE) return FAILURE;
    if (!zor_constant_array_spec(c->as, 1)) return FAILURE;
    if (check_component_init_shape(c) == FAILURE) return FAILURE;
  }
  // Pointer and allocatable components are exempt. For the others resolve_charlen goes first
  // because it may simplify an expression such as 2*4 to a constant, which constant_length can
  // then accept.
  if (c->ts.type == BT_CHARACTER && !c->pointer && !c->allocatable) {
    if (c->ts.cl != nullptr && resolve_charlen(c->ts.cl) == FAILURE) return FAILURE;
    if (!constant_length(c->ts.cl)) {
      zor_error("CHARACTER Component '%s' of type '%s' at %L must have constant "
                "length", c->name, sym->name, &c->where);
      return FAILURE;
    }
  }
  if (sym->attr.bind && c->allocatable) {
    zor_error("ALLOCATABLE component '%s' of type '%s' at %L conflicts with "
              "BIND(C) attribute", c->name, sym->name, &c->where);
    return FAILURE;
  }
  if (sym->attr.bind && c->pointer) {
    zor_error("POINTER component '%s' of type '%s' at %L conflicts with BIND(C) "
              "attribute", c->name, sym->name, &c->where);
    return FAILURE;
  }
  if (c->cas != nullptr && !c->allocatable) {
    zor_error("Coarray component '%s' of type '%s' at %L must be ALLOCATABLE",
              c->name, sym->name, &c->where);
    return FAILURE;
  }
  return SUCCESS;
}

// Judges the type as a whole before its components. A type counts as never defined when it is not
// marked as set, has no components and is none of the built-in kinds told by `itype`, so a type
// with components passes whatever its mark says. The first faulty component ends the check.
static zor_try resolve_derived(zor_symbol *sym) {
  if (!sym->attr.set && sym->components == nullptr && sym->attr.itype == ITYPE_NONE) {
    zor_error("Derived type '%s' at %L never defined", sym->name, &sym->declared_at);
    return FAILURE;
  }
  if (recursive_type(sym)) {
    zor_error("Derived type '%s' at %L is recursive directly or indirectly",
              sym->name, &sym->declared_at);
    return FAILURE;
  }
  if (sym->attr.bind && private_components(sym)) {
    zor_error("BIND(C) attribute of derived type '%s' at %L conflicts with PRIVATE "
              "components", sym->name, &sym->declared_at);
    return FAILURE;
  }
  for (zor_component *c = sym->components; c != nullptr; c = c->next)
    if (resolve_component(sym, c) == FAILURE) return FAILURE;
  return SUCCESS;
}

// ---------------------------------------------------------------------------
// Namelists
// ---------------------------------------------------------------------------

static bool declared_in_host(zor_symbol *sym) {
  // The search starts at the parent, so the symbol's own scope does not count, and it goes outward
  // to the last enclosing scope. Any node of that name is a hit, whatever its symbol is.
  for (zor_namespace *ns = sym->ns != nullptr ? sym->ns->parent : nullptr; ns != nullptr;
       ns = ns->parent)
    if (zor_find_symtree(ns->sym_root, sym->name) != nullptr) return true;
  return false;
}

// Checks the members in their order and stops at the first fault. The two tests on private names
// and private components apply only when the group itself is a public module name, because only
// then could another unit reach the private data through the group.
static zor_try resolve_namelist(zor_symbol *group) {
  const bool public_group = zor_module_symbol(group) &&
                            zor_symbol_access(group) == ACCESS_PUBLIC;
  for (zor_namelist *nl = group->namelist; nl != nullptr; nl = nl->next) {
    zor_symbol *sym = nl->sym;
    if (sym == nullptr) continue;
    zor_locus *where = &nl->where;
    if (sym->ns == group->ns && !zor_local_symbol(sym) && declared_in_host(sym)) {
      zor_error("Symbol '%s' at %L conflicts with namelist at %L", sym->name,
                &sym->declared_at, &group->declared_at);
      return FAILURE;
    }
    if (public_group && zor_symbol_access(sym) == ACCESS_PRIVATE) {
      zor_error("Variable '%s' at %L cannot be PRIVATE in a PUBLIC namelist",
                sym->name, where);
      return FAILURE;
    }
    if (public_group && sym->ts.type == BT_DERIVED && sym->ts.derived != nullptr &&
        zor_derived_private(sym->ts.derived)) {
      zor_error("Namelist variable '%s' at %L cannot have PRIVATE components in a "
                "PUBLIC namelist", sym->name, where);
      return FAILURE;
    }
    // A null length, which is what "*" leaves, fails constant_length too, so an assumed-length
    // dummy is rejected along with one whose length is an expression.
    if (sym->ts.type == BT_CHARACTER && !constant_length(sym->ts.cl)) {
      zor_error("Variable '%s' at %L cannot have a variable length and be in a "
                "NAMELIST", sym->name, where);
      return FAILURE;
    }
    if (sym->as != nullptr) {
      if (sym->as->type != AS_EXPLICIT) {
        zor_error("Variable '%s' at %L must have an explicit shape to be in a "
                  "NAMELIST", sym->name, where);
        return FAILURE;
      }
      // Called with 0 because the message follows here, worded for the namelist.
      if (!zor_constant_array_spec(sym->as, 0)) {
        zor_error("Variable '%s' at %L must have constant bounds to be in a "
                  "NAMELIST", sym->name, where);
        return FAILURE;
      }
    }
    if (sym->ts.type == BT_DERIVED && sym->ts.derived != nullptr) {
      if (zor_pointer_component(sym->ts.derived)) {
        zor_error("Namelist variable '%s' at %L cannot have a POINTER component",
                  sym->name, where);
        return FAILURE;
      }
      if (zor_allocatable_component(sym->ts.derived)) {
        zor_error("Namelist variable '%s' at %L cannot have an ALLOCATABLE "
                  "component", sym->name, where);
        return FAILURE;
      }
    }
  }
  return SUCCESS;
}

// ---------------------------------------------------------------------------
// Symbols
// ---------------------------------------------------------------------------

static bool is_function_result(const zor_symbol *sym) {
  // A function without a separate RESULT variable holds its result under its own name. That is
  // recorded either as a null `result` or as one that points back to the function, and both count.
  return sym->attr.result_var || sym->attr.entry_result ||
         (sym->attr.function && (sym->result == sym || sym->result == nullptr));
}

// A local variable whose CHARACTER length or explicit bounds are not all
// constant: its storage is made on entry.
static bool automatic_object(zor_symbol *sym) {
  // Dummies, pointers, allocatables and function results are excluded because their storage is not
  // made by this declaration. For a dummy n, a local a(n) is automatic and a(10) is not. The
  // answer depends on the length and bounds as they stand, so it should be asked after they have
  // been resolved.
  if (sym->attr.flavor != FL_VARIABLE || sym->attr.dummy || sym->attr.pointer ||
      sym->attr.allocatable || sym->attr.use_assoc || is_function_result(sym))
    return false;
  if (sym->ts.type == BT_CHARACTER && sym->ts.cl != nullptr &&
      sym->ts.cl->length != nullptr && !constant_length(sym->ts.cl))
    return true;
  return sym->as != nullptr && sym->as->type == AS_EXPLICIT &&
         !zor_constant_array_spec(sym->as, 0);
}

// The flavor of a name that no declaration gave one.
static void give_flavor(zor_symbol *sym) {
  // EXTERNAL, INTRINSIC or a generic interface of the same name makes the symbol a procedure; any
  // other bare name is a variable. A procedure with a DIMENSION must be a function, since only a
  // result can have a shape.
  zor_namespace *ns = sym->ns;
  const bool generic = ns != nullptr &&
                       zor_find_symtree(ns->generic_root, sym->name) != nullptr;
  if (sym->attr.external || sym->attr.intrinsic || generic) {
    sym->attr.flavor = FL_PROCEDURE;
    if (sym->attr.dimension) sym->attr.function = 1;
  } else {
    sym->attr.flavor = FL_VARIABLE;
  }
}

// Step 4: an untyped symbol gets its type.
static zor_try type_untyped(zor_symbol *sym) {
  // A variable or named constant is typed with messages on, because it must have a type. A
  // procedure not yet known to be a function or a subroutine is typed quietly: it may turn out to
  // be a subroutine, for which a missing type is no error.
  const symbol_attribute &a = sym->attr;
  if (a.flavor == FL_VARIABLE || a.flavor == FL_PARAMETER) {
    // A name outside the letter rule, such as a compiler temporary, is left untyped without
    // counting as a failure.
    if (!has_letter_start(sym)) return SUCCESS;
    return zor_set_default_type(sym, 1, sym->ns);
  }
  if (a.flavor != FL_PROCEDURE) return SUCCESS;
  // An intrinsic's type comes from each reference.
  if (a.intrinsic || a.proc == PROC_INTRINSIC) return SUCCESS;
  if (!a.function && !a.subroutine) {
    quiet_default_type(sym, sym->ns);
    return SUCCESS;
  }
  if (!a.function) return SUCCESS;
  zor_symbol *result = sym->result;
  // The declarations of a separate RESULT variable hold the facts of the function. The variable is
  // resolved first, in its own scope, and its type, shape, POINTER and DIMENSION marks are then
  // copied to the function, so code that sees only the function symbol finds them there. The shape
  // is duplicated so that each symbol has a specification of its own.
  if (result != nullptr && result != sym) {
    {
      scope_switch in(result->ns);
      if (resolve_symbol(result) == FAILURE) return FAILURE;
    }
    sym->ts = result->ts;
    if (sym->as == nullptr && result->as != nullptr)
      sym->as = zor_copy_array_spec(result->as);
    sym->attr.pointer = result->attr.pointer;
    sym->attr.dimension = result->attr.dimension;
    return SUCCESS;
  }
  // The implicit rules that count are those of the scope holding the function's declarations,
  // which may have an IMPLICIT statement different from the host's.
  quiet_default_type(sym, own_scope(sym));
  return SUCCESS;
}

// Steps 11 to 13: array specifications and automatic objects.
static zor_try check_array_symbol(zor_symbol *sym) {
  // A reference, not a copy, so the checks below see changes made to the symbol's attributes
  // meanwhile.
  const symbol_attribute &a = sym->attr;
  zor_array_spec *as = sym->as;
  if ((a.flavor == FL_VARIABLE || a.function) && as != nullptr) {
    // This branch takes explicit and assumed-size specifications: with ALLOCATABLE or POINTER they
    // are errors. The other branch is the reverse case, a(:) on a symbol that is neither of these
    // nor a dummy. A function whose result is another variable is exempt there, because the result
    // is judged as a symbol of its own.
    if (!deferred_or_assumed_shape(as) && as->type != AS_UNKNOWN) {
      if (a.allocatable) {
        zor_error("Allocatable array at %L must have a deferred shape", &sym->declared_at);
        return FAILURE;
      }
      if (a.pointer) {
        zor_error("Pointer to array at %L must have a deferred shape", &sym->declared_at);
        return FAILURE;
      }
    } else if (deferred_or_assumed_shape(as) && !a.allocatable && !a.pointer &&
               !a.dummy &&
               !(a.function && sym->result != nullptr && sym->result != sym)) {
      zor_error("Array at %L cannot have a deferred shape", &sym->declared_at);
      return FAILURE;
    }
  }
  // Catches what the test above lets through for a pointer, such as an assumed-shape a(2:), since
  // that test treats deferred and assumed shape alike.
  if (a.flavor == FL_VARIABLE && a.pointer && as != nullptr && as->type != AS_DEFERRED) {
    zor_error("POINTER array '%s' at %L must be declared with a deferred array "
              "specification", sym->name, &sym->declared_at);
    return FAILURE;
  }
  // The second argument selects the table: 0 asks for a function and 1 for a subroutine, as in
  // function_kind. The name must be missing from both to be an error.
  if (a.intrinsic && !zor_intrinsic_name(sym->name, 0) && !zor_intrinsic_name(sym->name, 1)) {
    zor_error("Intrinsic '%s' at %L does not exist", sym->name, &sym->declared_at);
    return FAILURE;
  }
  {
    // Names in the bounds are looked up through zor_current_ns, so the procedure's own scope is
    // made current for this step alone. The block ends before the automatic-object tests, which
    // need the resolved bounds but not the scope.
    scope_switch in(own_scope(sym));
    if (zor_resolve_array_spec(as) == FAILURE) return FAILURE;
  }
  if (!automatic_object(sym)) return SUCCESS;
  const char *what = nullptr;
  // An automatic object has no storage before entry, so anything that needs a fixed address or a
  // value at load time is ruled out. The first rule broken gives the message.
  if (a.save)
    what = "Automatic variable '%s' at %L cannot have the SAVE attribute";
  else if (sym->value != nullptr)
    what = "Automatic variable '%s' at %L cannot have an initial value";
  else if (a.data)
    what = "Automatic variable '%s' at %L cannot appear in a DATA statement";
  else if (a.equivalenced)
    what = "Automatic variable '%s' at %L cannot appear in an EQUIVALENCE statement";
  else if (a.in_common)
    what = "Automatic variable '%s' at %L cannot appear in an COMMON block";
  else if (sym->ns != nullptr && sym->ns->proc_name != nullptr &&
           sym->ns->proc_name->attr.flavor == FL_MODULE)
    what = "Automatic variable '%s' at %L cannot appear in MODULE specification "
           "statements";
  if (what == nullptr) return SUCCESS;
  zor_error(what, sym->name, &sym->declared_at);
  return FAILURE;
}

// Step 24: coarrays.
static zor_try check_coarray_symbol(zor_symbol *sym) {
  // A symbol without a coarray specification passes at once. Of the rest, the first rule broken
  // gives the single message.
  if (sym->cas == nullptr) return SUCCESS;
  const symbol_attribute &a = sym->attr;
  const char *what = nullptr;
  if (sym->cas->type == CAS_DEFERRED && !a.allocatable) {
    what = "Deferred shape coarray '%s' at %L must be allocatable";
  } else if (a.in_common) {
    what = "Coarray '%s' at %L cannot appear in a COMMON block";
  } else if (a.equivalenced) {
    what = "Coarray '%s' at %L cannot appear in an EQUIVALENCE";
  } else if (a.flavor == FL_PARAMETER) {
    what = "Coarray '%s' at %L cannot be a PARAMETER";
  } else if (a.pointer) {
    what = "Coarray '%s' at %L cannot be a POINTER";
  } else if (a.flavor == FL_VARIABLE && !a.dummy && !a.save && !a.allocatable &&
             sym->ns != nullptr && !sym->ns->save_all) {
    // A local coarray of a procedure needs storage that lasts, so it must be SAVEd, allocatable or
    // a dummy. A namespace without a unit symbol is treated like a main program, where variables
    // are accepted as they are.
    const zor_symbol *unit = sym->ns->proc_name;
    const bool program_or_module =
        unit == nullptr || unit->attr.flavor == FL_PROGRAM || unit->attr.flavor == FL_MODULE;
    if (!program_or_module) what = "Coarray '%s' at %L cannot be an automatic variable";
  }
  if (what == nullptr) return SUCCESS;
  zor_error(what, sym->name, &sym->declared_at);
  return FAILURE;
}

// The implied DOs of DATA statements refer to temporaries, not to the
// variables named in them: a declared INTEGER scalar that nothing
// initializes is taken for such a name.
static bool implied_do_candidate(const zor_symbol *sym) {
  return sym->ts.type == BT_INTEGER && sym->as == nullptr && sym->value == nullptr &&
         !sym->attr.data;
}

// A named constant declared a(*) takes its extent from its value.
static void implied_shape(zor_symbol *sym) {
  // The upper bound is lower + size - 1: a lower bound of 0 with a value of 5 elements gives 4.
  // The specification then becomes explicit, so every later check sees an ordinary shape. Anything
  // that does not fit, such as a bound that is not a constant integer or a size that is unknown,
  // leaves the specification unchanged.
  zor_array_spec *as = sym->as;
  zor_expr *v = sym->value;
  if (as == nullptr || as->type != AS_ASSUMED_SIZE || as->rank != 1 || v == nullptr ||
      v->rank != 1 || as->upper[0] != nullptr)
    return;
  zor_expr *lower = as->lower[0];
  if (lower == nullptr || lower->type != EXPR_CONSTANT || lower->ts.type != BT_INTEGER)
    return;
  bignum size = zor_array_size(v);
  if (size == nullptr) return;
  // The two big-number operations take over their operands, so `size` is given away and the lower
  // bound, which belongs to the specification, is copied first. `last` is then either freed in the
  // out-of-range branch or handed to bi_to_int.
  bignum last = bi_subtract(bi_add(big_copy(lower->value.integer), size), big_copy(bi_1));
  if (bi_compare(big_copy(last), big_copy(bi_maxint)) > 0 ||
      bi_compare(big_copy(last), big_copy(bi_minint)) < 0) {
    big_free(last);
    return;
  }
  zor_expr *upper = zor_int_expr(bi_to_int(last));
  // The new bound takes the type and position of the lower bound, so the two have the same kind
  // and a message about the bound points into the declaration.
  upper->ts = lower->ts;
  upper->where = lower->where;
  as->upper[0] = upper;
  as->type = AS_EXPLICIT;
}

// The checks of one symbol after its flavor and type are settled.
// A dummy data object of a BIND(C) procedure must be one that C can take.
static zor_try bind_c_dummy(zor_symbol *sym) {
  // Applies only to the dummies of a procedure that is itself BIND(C); the procedure is found
  // through the namespace the dummy belongs to.
  const zor_symbol *proc = sym->ns != nullptr ? sym->ns->proc_name : nullptr;
  if (proc == nullptr || !proc->attr.bind) return SUCCESS;
  const symbol_attribute &a = sym->attr;
  // C passes a VALUE argument by value, with no way to leave it out.
  if (a.value && a.optional) {
    zor_error("Variable '%s' at %L cannot have both the OPTIONAL and the VALUE attribute "
              "because procedure '%s' is BIND(C)", sym->name, &sym->declared_at, proc->name);
    return FAILURE;
  }
  // A length that is known; an assumed length, like an assumed shape, is
  // passed with a descriptor.
  const zor_charlen *cl = sym->ts.cl;
  const bool described = sym->as != nullptr && sym->as->type == AS_ASSUMED_SHAPE;
  // Only a constant length other than 1 is an error here. An assumed length is not constant and
  // therefore passes, as does any length on an assumed-shape array.
  const bool other_length = sym->ts.type == BT_CHARACTER && !described && constant_length(cl) &&
                            cl->length->ts.type == BT_INTEGER &&
                            !bi_is_one(big_copy(cl->length->value.integer));
  if (other_length) {
    zor_error("Character argument '%s' at %L must be length 1 because procedure '%s' is "
              "BIND(C)", sym->name, &sym->declared_at, proc->name);
    return FAILURE;
  }
  const zor_symbol *d = sym->ts.type == BT_DERIVED ? sym->ts.derived : nullptr;
  // The built-in types for C pointers and C function pointers are accepted although they need not
  // carry the BIND mark themselves.
  if (d != nullptr && !d->attr.bind && d->attr.itype != ITYPE_C_PTR &&
      d->attr.itype != ITYPE_C_FUNPTR) {
    zor_error("Variable '%s' at %L is a dummy argument of the BIND(C) procedure '%s' but "
              "its derived type '%s' is not BIND(C)", sym->name, &sym->declared_at, proc->name,
              d->name);
    return FAILURE;
  }
  return SUCCESS;
}

// Runs the rules for one symbol in a fixed order and stops at the first fault, so a symbol gives
// at most one error from here. Lengths are resolved before the tests that ask whether they are
// constant, and a named constant gets its extent before its array specification is checked.
static zor_try check_symbol(zor_symbol *sym) {
  const symbol_attribute &a = sym->attr;
  zor_namespace *ns = sym->ns;

  if (a.proc == PROC_ST_FUNCTION && resolve_st_function(sym) == FAILURE) return FAILURE;

  if (sym->as != nullptr && !a.dummy &&
      (sym->as->type == AS_ASSUMED_SIZE || sym->as->type == AS_ASSUMED_SHAPE) &&
      a.flavor == FL_VARIABLE) {
    zor_error("Assumed %s array at %L must be a dummy argument",
              sym->as->type == AS_ASSUMED_SIZE ? "size" : "shape", &sym->declared_at);
    return FAILURE;
  }

  // A variable with an initial value counts as having been given one, which the tests for results
  // and variables that are never set rely on.
  if (a.flavor == FL_VARIABLE && sym->value != nullptr) sym->attr.set = 1;
  if (a.flavor == FL_VARIABLE && assumed_length(sym->ts) && !a.dummy &&
      !is_function_result(sym)) {
    zor_error("Assumed character length variable '%s' at %L must be a dummy "
              "variable or result", sym->name, &sym->declared_at);
    return FAILURE;
  }
  if (sym->ts.type == BT_CHARACTER && sym->ts.cl != nullptr &&
      (a.flavor == FL_VARIABLE || a.function)) {
    // The length expression may use the dummies of the procedure, so it is resolved in the scope
    // that declares them, not in the scope of the reference.
    scope_switch in(own_scope(sym));
    if (resolve_charlen(sym->ts.cl) == FAILURE) return FAILURE;
  }
  // The caller must evaluate such a length, and it can do so only when it knows the expression.
  // Internal, module and statement functions, dummies, functions with an interface and the unit's
  // own procedure are therefore exempt.
  if (a.function && a.flavor == FL_PROCEDURE && sym->ts.type == BT_CHARACTER &&
      sym->ts.cl != nullptr && sym->ts.cl->length != nullptr &&
      !constant_length(sym->ts.cl) && a.if_source != IFSRC_IFBODY &&
      a.if_source != IFSRC_DECL && a.proc != PROC_MODULE && a.proc != PROC_INTERNAL &&
      a.proc != PROC_ST_FUNCTION && !a.dummy && (ns == nullptr || sym != ns->proc_name)) {
    zor_error("Nonconstant character function '%s' at %L must have an explicit "
              "interface", sym->name, &sym->declared_at);
    return FAILURE;
  }

  if (a.flavor == FL_PARAMETER) {
    // Has to come before zor_check_parameter and the array checks, so that they find an explicit
    // shape in a declaration such as a(*) = [1,2,3], which here becomes a(1:3) when the lower
    // bound is 1.
    implied_shape(sym);
    if (zor_check_parameter(sym) == FAILURE) return FAILURE;
    zor_expr *v = sym->value;
    if (v != nullptr && sym->ts.type == BT_DERIVED && v->ts.type == BT_DERIVED &&
        !zor_compare_types(&sym->ts, &v->ts)) {
      zor_error("Incompatible derived type in PARAMETER at %L", &v->where);
      return FAILURE;
    }
    if (v != nullptr && zor_simplify_mode != SIMP_REGULAR &&
        zor_intrinsic_type(sym->ts.type) && zor_intrinsic_type(v->ts.type) &&
        (v->ts.type != sym->ts.type || v->ts.kind != sym->ts.kind) &&
        zor_convert_type(v, &sym->ts, 1) == FAILURE)
      return FAILURE;
    if (sym->as != nullptr && sym->as->type == AS_DEFERRED) {
      zor_error("Array PARAMETER '%s' at %L cannot have a deferred array "
                "specification", sym->name, &sym->declared_at);
      return FAILURE;
    }
  }

  // OPTIONAL and INTENT describe how an argument is passed, so they mean nothing on a symbol that
  // is not a dummy.
  if ((a.optional || a.intent != INTENT_UNKNOWN) && !a.dummy) {
    zor_error("Symbol at %L is not a DUMMY variable", &sym->declared_at);
    return FAILURE;
  }

  if ((a.flavor == FL_VARIABLE || a.flavor == FL_PROCEDURE) &&
      a.access != ACCESS_UNKNOWN && !zor_module_symbol(sym)) {
    zor_error("Symbol '%s' at %L cannot have an ACCESS specification", sym->name,
              &sym->declared_at);
    return FAILURE;
  }

  if (check_array_symbol(sym) == FAILURE) return FAILURE;

  // Storage that is laid out before the program runs needs a size known by then. Assumed lengths
  // are left out because they have been dealt with above.
  if (a.flavor == FL_VARIABLE && sym->ts.type == BT_CHARACTER && !a.dummy &&
      zor_static_symbol(sym) && sym->ts.cl != nullptr && !constant_length(sym->ts.cl) &&
      !assumed_length(sym->ts)) {
    zor_error("Character variable '%s' at %L must have a constant length", sym->name,
              &sym->declared_at);
    return FAILURE;
  }

  if (a.value && !a.dummy) {
    zor_error("VALUE attribute on variable '%s' at %L must be applied to a dummy "
              "variable", sym->name, &sym->declared_at);
    return FAILURE;
  }
  if (a.value && sym->ts.type == BT_CHARACTER && !constant_length(sym->ts.cl)) {
    zor_error("Character dummy variable '%s' at %L with the VALUE attribute must "
              "have a constant length", sym->name, &sym->declared_at);
    return FAILURE;
  }
  if (a.dummy && a.flavor != FL_PROCEDURE && bind_c_dummy(sym) == FAILURE) return FAILURE;

  // Code that applies a blanket SAVE must leave the symbol's own `save` mark alone. If it set the
  // mark before this check, every variable of the unit would be reported here.
  if (a.save && ns != nullptr && ns->save_all) {
    zor_error("Symbol '%s' at %L has the SAVE attribute in a program unit with the "
              "SAVE attribute", sym->name, &sym->declared_at);
    return FAILURE;
  }

  if (a.flavor == FL_VARIABLE && sym->ts.type == BT_DERIVED && sym->ts.derived != nullptr &&
      ns != nullptr && ns->proc_name != nullptr &&
      ns->proc_name->attr.flavor == FL_MODULE && !a.save && !ns->save_all &&
      sym->value == nullptr && !a.allocatable && !a.pointer &&
      zor_initialized_component(sym->ts.derived)) {
    zor_error("Module variable '%s' at %L with a default initialization must have "
              "the SAVE attribute", sym->name, &sym->declared_at);
    return FAILURE;
  }

  if ((a.flavor == FL_VARIABLE || a.flavor == FL_PARAMETER) &&
      sym->ts.type == BT_DERIVED && !a.dummy && ns != nullptr && ns->parent != nullptr) {
    // Finds the nearest enclosing scope that knows the name. It is a conflict only when that
    // symbol is the very type the variable is declared with, as in type(t) :: t inside a contained
    // procedure; a different host symbol of that name is merely hidden.
    zor_symbol *host = nullptr;
    for (zor_namespace *h = ns->parent; h != nullptr && host == nullptr; h = h->parent)
      if (zor_symtree *st = zor_find_symtree(h->sym_root, sym->name)) host = st->n.sym;
    if (host != nullptr && host == sym->ts.derived) {
      zor_error("Symbol '%s' at %L cannot be a variable and a host-associated "
                "derived type", sym->name, &sym->declared_at);
      return FAILURE;
    }
  }

  // An interface body is resolved like a program unit of its own. The last condition makes sure
  // that the namespace is this procedure's, and the one before it keeps a unit from being resolved
  // again from within itself.
  if (formal_ns_flag && sym->formal_ns != nullptr && sym->formal_ns != ns &&
      sym->formal_ns->proc_name == sym) {
    // The flag is lowered for the nested run, so interface bodies met inside this body are not
    // resolved as whole units in their turn. This branch is entered only with the flag at 1, so
    // setting it back to 1 afterwards restores the value it had.
    formal_ns_flag = 0;
    const zor_try t = zor_resolve(sym->formal_ns);
    formal_ns_flag = 1;
    if (t == FAILURE) return FAILURE;
  }

  if (a.flavor == FL_PARAMETER && sym->ts.type == BT_CHARACTER && sym->ts.cl != nullptr &&
      sym->ts.cl->length != nullptr && !constant_length(sym->ts.cl)) {
    zor_error("Character parameter '%s' at %L must have a constant length", sym->name,
              &sym->declared_at);
    return FAILURE;
  }

  if (a.flavor == FL_VARIABLE && ns != nullptr && ns->save_all &&
      ns->proc_name != nullptr && zor_pure(ns->proc_name)) {
    zor_error("Variable '%s' at %L cannot be SAVEd in a PURE procedure", sym->name,
              &sym->declared_at);
    return FAILURE;
  }
  if (a.protected_ && a.in_common && sym->ts.type != BT_PROCEDURE) {
    zor_error("Protected variable '%s' at %L cannot be in a COMMON block", sym->name,
              &sym->declared_at);
    return FAILURE;
  }

  // A name given in a MODULE PROCEDURE statement is a promise that the module contains it. The
  // `contained` and `entry` marks show that the promise was kept.
  if (a.modproc && !a.entry && !a.contained) {
    zor_error("MODULE PROCEDURE '%s' at %L never appeared in a module", sym->name,
              &sym->declared_at);
    return FAILURE;
  }

  // C has no object that a Fortran pointer or allocatable could share.
  if (a.flavor == FL_VARIABLE && a.bind && !a.dummy && (a.pointer || a.allocatable)) {
    zor_error("Variable '%s' at %L cannot have both the %s and BIND(C) attributes", sym->name,
              &sym->declared_at, a.pointer ? "POINTER" : "ALLOCATABLE");
    return FAILURE;
  }

  // The binding label is entered in a table shared with other symbols, and a nonzero answer makes
  // this symbol fail. A variable of the C function pointer type is entered as a procedure,
  // everything else as a variable.
  if (a.flavor == FL_VARIABLE && a.bind && sym->bind != nullptr) {
    const bool funptr = sym->ts.type == BT_DERIVED && sym->ts.derived != nullptr &&
                        sym->ts.derived->attr.itype == ITYPE_C_FUNPTR;
    if (zor_add_cbinding(sym->bind, funptr ? CBIND_PROCEDURE : CBIND_VARIABLE,
                         &sym->declared_at) != 0)
      return FAILURE;
  }

  if (check_coarray_symbol(sym) == FAILURE) return FAILURE;

  // A warning only, so the symbol still resolves successfully. Names from statement constructs and
  // dummies, compiler-made names and possible implied-DO names are left out, because they are not
  // data that the unit was meant to initialize.
  if (a.flavor == FL_VARIABLE && ns != nullptr && ns->proc_name != nullptr &&
      ns->proc_name->attr.flavor == FL_BLOCK_DATA && !a.in_common && !a.equivalenced &&
      !a.st_construct && !a.st_construct0 && !a.st_dummy && !a.artificial &&
      !implied_do_candidate(sym))
    zor_warning(151, "Variable '%s' at %L in BLOCK DATA unit is not in a COMMON block",
                sym->name, &sym->declared_at);
  return SUCCESS;
}

// Whether the procedure named in PROCEDURE ( name ) gives an interface: one
// from a definition, an interface body or a module, an intrinsic, or the
// interface of another such PROCEDURE declaration.
static bool explicit_interface(const zor_symbol *ifc, int depth = 0) {
  // A missing symbol, or a chain of more than 32 links, is answered with true. That ends the
  // search when declarations refer to each other in a circle, and it avoids a message that could
  // not be justified.
  if (ifc == nullptr || depth > 32) return true;
  const symbol_attribute &a = ifc->attr;
  if (a.intrinsic || a.use_assoc || a.abstract || a.artificial || a.if_source == IFSRC_DECL ||
      a.if_source == IFSRC_IFBODY || ifc->formal != nullptr || ifc->formal_ns != nullptr ||
      a.proc == PROC_MODULE || a.proc == PROC_INTERNAL)
    return true;
  // A PROCEDURE declaration based on another one is as explicit as the one it names, so the chain
  // is followed: p declared from q, and q from an interface body, is explicit after one more step.
  if (ifc->ts.type == BT_PROCEDURE && ifc->ts.interface != nullptr)
    return explicit_interface(ifc->ts.interface, depth + 1);
  if (zor_find_function(ifc->name) != nullptr || zor_find_subroutine(ifc->name) != nullptr)
    return true;
  // A name met before the host defined it (a module procedure contained
  // later) is a symbol of its own; the host's symbol of that name counts.
  for (zor_namespace *ns = ifc->ns != nullptr ? ifc->ns->parent : nullptr; ns != nullptr;
       ns = ns->parent) {
    // The nearest host symbol decides, by the same rules. The symbol itself is skipped so that the
    // search cannot come back to where it started.
    zor_symtree *st = zor_find_symtree(ns->sym_root, ifc->name);
    zor_symbol *host = st != nullptr ? st->n.sym : nullptr;
    if (host != nullptr && host != ifc) return explicit_interface(host, depth + 1);
  }
  return false;
}

// Returns the symbol whose interface is meant by a name in PROCEDURE(name). A symbol with any
// declaration of its own is returned unchanged; a bare name is replaced by the nearest host symbol
// of that name, which is then judged in the same way. With no such host symbol the bare one is
// returned, and null stays null.
zor_symbol *zor_interface_symbol(zor_symbol *ifc) {
  // Only a bare name counts as met too early: anything declared of it in
  // its own scope makes it that scope's own procedure.
  for (int depth = 0; ifc != nullptr && depth < 32; depth++) {
    const symbol_attribute &a = ifc->attr;
    if (a.if_source != IFSRC_UNKNOWN || ifc->formal != nullptr || a.dummy || a.external ||
        a.intrinsic || a.use_assoc || a.proc != PROC_UNKNOWN || ifc->ns == nullptr)
      return ifc;
    // The innermost enclosing scope with the name wins, as in ordinary host association; the loop
    // condition ends the climb at the first symbol found.
    zor_symbol *host = nullptr;
    for (zor_namespace *ns = ifc->ns->parent; ns != nullptr && host == nullptr; ns = ns->parent)
      if (zor_symtree *st = zor_find_symtree(ns->sym_root, ifc->name); st != nullptr)
        host = st->n.sym;
    if (host == nullptr || host == ifc) return ifc;
    ifc = host;
  }
  return ifc;
}

// Settles one symbol in the order flavor, type, checks, since implicit typing depends on the
// flavor and the checks on both. Namelists and derived types leave early for passes of their own,
// as the typing rules do not concern them.
zor_try resolve_symbol(zor_symbol *sym) {
  // A symbol is judged once. A later call returns SUCCESS even when the first one failed, which
  // keeps the message from being repeated but means that a caller cannot learn of the earlier
  // failure here.
  if (sym == nullptr || sym->attr.resolved || sym->attr.current) return SUCCESS;
  if (sym->ts.type == BT_PROCEDURE && sym->ts.interface != nullptr &&
      sym->ts.interface != sym && !explicit_interface(sym->ts.interface)) {
    sym->attr.resolved = 1;
    zor_error("Interface '%s' at %L must be explicit", sym->ts.interface->name,
              &sym->declared_at);
    return FAILURE;
  }
  // Set before the work starts, not after it. Resolving bounds, lengths, results or interface
  // bodies may lead back to this symbol, and the mark ends that recursion.
  sym->attr.resolved = 1;
  // A symbol from a module was judged when its module was compiled.
  if (sym->attr.use_assoc) return SUCCESS;

  if (sym->attr.flavor == FL_UNKNOWN) give_flavor(sym);
  if (sym->attr.flavor == FL_NAMELIST) return resolve_namelist(sym);
  if (sym->attr.flavor == FL_DERIVED) return resolve_derived(sym);
  if (sym->ts.type == BT_UNKNOWN && type_untyped(sym) == FAILURE) return FAILURE;
  return check_symbol(sym);
}

zor_try resolve_symbols(zor_namespace *ns) {
  zor_try t = SUCCESS;
  auto one = [&](zor_symbol *sym) {
    // Default initialization gives the variable a value without any statement, so it is marked as
    // set before the symbol is resolved.
    if (sym->attr.flavor == FL_VARIABLE && sym->ts.type == BT_DERIVED &&
        sym->ts.derived != nullptr && zor_initialized_component(sym->ts.derived))
      sym->attr.set = 1;
    // The failure is remembered but the walk goes on, so that every symbol of the scope gets its
    // own messages.
    if (resolve_symbol(sym) == FAILURE) t = FAILURE;
  };
  walk_own_symbols(ns->sym_root, ns, one);
  return t;
}

// ---------------------------------------------------------------------------
// Dummy arguments
// ---------------------------------------------------------------------------

// A deferred-shape dummy that is neither POINTER nor ALLOCATABLE takes its
// shape from the actual argument; its omitted lower bounds are 1, as in
// every assumed-shape specification.
static void assumed_shape(zor_symbol *sym) {
  // Lower bounds that were written are kept: a(0:,:) becomes a(0:,1:). Each new bound takes the
  // position of the dummy's declaration, so a message about it has a place to point to.
  zor_array_spec *as = sym->as;
  as->type = AS_ASSUMED_SHAPE;
  for (int d = 0; d < as->rank && d < ZOR_MAX_DIMENSIONS; d++)
    if (as->lower[d] == nullptr) {
      as->lower[d] = zor_int_expr(1);
      as->lower[d]->where = sym->declared_at;
    }
}

// The normalisations of a dummy that hold whether or not it is checked:
// assumed shape, usage marks, flavor and type.
static void normalise_dummy(zor_symbol *proc, zor_symbol *sym) {
  symbol_attribute &a = sym->attr;
  if (sym->as != nullptr && sym->as->type == AS_DEFERRED && !a.pointer && !a.allocatable)
    assumed_shape(sym);
  // Unless the argument is INTENT(OUT) the caller supplies its value, so it counts as set; unless
  // it is INTENT(IN) the caller may read it afterwards, so it counts as used. A dummy without
  // INTENT gets both marks.
  if (a.intent != INTENT_OUT) a.set = 1;
  if (a.intent != INTENT_IN) a.used = 1;
  if (a.flavor == FL_UNKNOWN && (a.external || a.intrinsic)) a.flavor = FL_PROCEDURE;
  if (a.flavor == FL_PROCEDURE) {
    // Typed by the scope that is current, which find_arglists has switched to the one holding the
    // dummy's declarations.
    if (a.function && sym->ts.type == BT_UNKNOWN) quiet_default_type(sym, zor_current_ns);
    return;
  }
  // A function dummy with a separate result takes its type and, when it has none, its shape from
  // that result.
  if (sym->ts.type == BT_UNKNOWN && a.function && sym->result != nullptr &&
      sym->result != sym) {
    sym->ts = sym->result->ts;
    if (sym->as == nullptr && sym->result->as != nullptr)
      sym->as = zor_copy_array_spec(sym->result->as);
  }
  if (a.flavor == FL_UNKNOWN) a.flavor = FL_VARIABLE;
}

static zor_try check_dummy_procedure(zor_symbol *proc, zor_symbol *sym) {
  // A PURE procedure may call only pure ones, and a call through a dummy can be judged only by
  // what the dummy declares.
  if (zor_pure(proc) && !zor_pure(sym)) {
    zor_error("Dummy procedure '%s' of PURE procedure at %L must also be PURE",
              sym->name, &sym->declared_at);
    return FAILURE;
  }
  if (proc->attr.elemental) {
    zor_error("Dummy procedure at %L not allowed in ELEMENTAL procedure",
              &sym->declared_at);
    return FAILURE;
  }
  if (sym->attr.proc == PROC_INTERNAL) {
    zor_error("Dummy procedure at %L cannot be an internal procedure", &sym->declared_at);
    return FAILURE;
  }
  return SUCCESS;
}

static zor_try check_data_dummy(zor_symbol *proc, zor_symbol *sym) {
  // The implicit type comes from zor_current_ns, so the caller must have made the scope of the
  // procedure's declarations current.
  if (sym->ts.type == BT_UNKNOWN && has_letter_start(sym) &&
      zor_set_default_type(sym, 1, zor_current_ns) == FAILURE)
    return FAILURE;
  if (zor_resolve_array_spec(sym->as) == FAILURE) return FAILURE;
  if (sym->ts.type == BT_CHARACTER && sym->ts.cl != nullptr &&
      resolve_charlen(sym->ts.cl) == FAILURE)
    return FAILURE;
  if (proc->attr.proc == PROC_ST_FUNCTION && sym->as != nullptr) {
    zor_error("Argument '%s' of statement function at %L must be scalar", sym->name,
              &sym->declared_at);
    return FAILURE;
  }
  // A PURE function must not change its arguments, so each data dummy has to be INTENT(IN). A PURE
  // subroutine may change them but has to say so, and any INTENT satisfies it. Pointer dummies and
  // statement functions are exempt.
  if (zor_pure(proc) && proc->attr.proc != PROC_ST_FUNCTION && !sym->attr.pointer) {
    if (proc->attr.function && sym->attr.intent != INTENT_IN) {
      zor_error("Argument '%s' of pure function '%s' at %L must be INTENT(IN)",
                sym->name, proc->name, &sym->declared_at);
      return FAILURE;
    }
    if (proc->attr.subroutine && sym->attr.intent == INTENT_UNKNOWN) {
      zor_error("Argument '%s' of pure subroutine '%s' at %L must have its INTENT "
                "specified", sym->name, proc->name, &sym->declared_at);
      return FAILURE;
    }
  }
  return SUCCESS;
}

static zor_try check_elemental_dummy(zor_symbol *sym) {
  // An elemental procedure is applied to one element at a time, so its dummies must be plain
  // scalars. One message is given, for the first rule broken.
  if (sym->as != nullptr) {
    zor_error("Argument '%s' of elemental procedure at %L must be scalar", sym->name,
              &sym->declared_at);
    return FAILURE;
  }
  if (sym->attr.pointer) {
    zor_error("Argument '%s' of elemental procedure at %L cannot have the POINTER "
              "attribute", sym->name, &sym->declared_at);
    return FAILURE;
  }
  if (sym->attr.flavor == FL_PROCEDURE) {
    zor_error("Argument '%s' of elemental procedure at %L cannot be a dummy procedure",
              sym->name, &sym->declared_at);
    return FAILURE;
  }
  return SUCCESS;
}

static zor_try check_value_dummy(zor_symbol *sym) {
  const bt t = sym->ts.type;
  // CHARACTER, COMPLEX and untyped arguments are among those rejected here. A procedure skips the
  // type test, so that it gets the message about procedures further down and not one about its
  // type.
  if (t != BT_INTEGER && t != BT_REAL && t != BT_LOGICAL && t != BT_DERIVED &&
      sym->attr.flavor != FL_PROCEDURE) {
    zor_error("Can't pass argument '%s' of type %s by value at %L", sym->name,
              zor_typename(&sym->ts), &sym->declared_at);
    return FAILURE;
  }
  if (sym->as != nullptr) {
    zor_error("Can't pass array argument '%s' by value at %L", sym->name,
              &sym->declared_at);
    return FAILURE;
  }
  if (sym->attr.pointer) {
    zor_error("Can't pass pointer argument '%s' by value at %L", sym->name,
              &sym->declared_at);
    return FAILURE;
  }
  if (sym->attr.flavor == FL_PROCEDURE) {
    zor_error("Can't pass a procedure argument '%s' by value at %L", sym->name,
              &sym->declared_at);
    return FAILURE;
  }
  return SUCCESS;
}

// The checks of one dummy after its normalisation.
static zor_try check_dummy(zor_symbol *proc, zor_formal_arglist *f) {
  zor_symbol *sym = f->sym;
  // A dummy procedure with an interface has dummies of its own, which are resolved by recursion
  // before the dummy is judged.
  if (sym->formal != nullptr && resolve_formal_arglist(sym) == FAILURE) return FAILURE;
  if (sym->attr.flavor == FL_PROCEDURE) {
    if (check_dummy_procedure(proc, sym) == FAILURE) return FAILURE;
  } else if (check_data_dummy(proc, sym) == FAILURE) {
    return FAILURE;
  }
  if (proc->attr.elemental && check_elemental_dummy(sym) == FAILURE) return FAILURE;
  // With INTENT(OUT) the elements would have to be given their default values on entry, but an
  // assumed-size array does not tell how many elements there are.
  if (sym->as != nullptr && sym->as->type == AS_ASSUMED_SIZE &&
      sym->attr.intent == INTENT_OUT && sym->ts.type == BT_DERIVED &&
      sym->ts.derived != nullptr && zor_initialized_component(sym->ts.derived)) {
    zor_error("Dummy argument '%s' at %L cannot be an assumed size derived type array "
              "with INTENT(OUT) and a default initialization", sym->name,
              &sym->declared_at);
    return FAILURE;
  }
  if ((f->cb == CB_VALUE || sym->attr.by_value) && check_value_dummy(sym) == FAILURE)
    return FAILURE;
  return SUCCESS;
}

// Normalises every dummy but checks only until the first fault or alternate return. Later code
// depends on the flavor and shape of each dummy, so the normalisation goes on even after a
// failure.
zor_try resolve_formal_arglist(zor_symbol *proc) {
  bool checked = true;  // an alternate return ends the checks, not the rest
  zor_try t = SUCCESS;
  for (zor_formal_arglist *f = proc->formal; f != nullptr; f = f->next) {
    zor_symbol *sym = f->sym;
    // An alternate return is kept in the list as an entry without a symbol, so each walk of the
    // list has to expect null here.
    if (sym == nullptr) {
      if (checked && proc->attr.elemental && proc->attr.subroutine) {
        zor_error("Alternate return specifier in elemental subroutine '%s' at %L is "
                  "not allowed", proc->name, &f->where);
        t = FAILURE;
      }
      checked = false;
      continue;
    }
    normalise_dummy(proc, sym);
    if (checked && t == SUCCESS && check_dummy(proc, f) == FAILURE) t = FAILURE;
  }
  return t;
}

// ---------------------------------------------------------------------------
// The procedures of a unit
// ---------------------------------------------------------------------------

// The dummies of every procedure of `ns` that has an interface, each in the
// scope its declarations live in.
static void find_arglists(zor_namespace *ns) {
  auto one = [&](zor_symbol *sym) {
    // A dummy procedure's own dummies are checked with its procedure's.
    if (sym->formal == nullptr || sym->attr.use_assoc || sym->attr.dummy) return;
    // First the contained procedure that defines the symbol, then its interface body. When neither
    // exists, `scope` stays null and the switch below leaves the current scope in force.
    zor_namespace *scope = contained_scope(ns, sym);
    if (scope == nullptr && sym->formal_ns != nullptr && sym->formal_ns != ns) {
      // Resolving the symbol first may resolve its interface body as a unit. When that fails the
      // dummies are left alone, so that they do not draw further messages from the same fault.
      if (resolve_symbol(sym) == FAILURE) return;
      scope = sym->formal_ns;
    }
    scope_switch in(scope);
    (void)resolve_formal_arglist(sym);
  };
  walk_own_symbols(ns->sym_root, ns, one);
}

// Settles the types of the contained procedures before their bodies are looked at. The host may
// hold a separate symbol for the procedure, made by an earlier reference, so the type, shape and
// marks of the result are copied to it; otherwise calls in the host would see the host's guess.
zor_try resolve_contained_functions(zor_namespace *ns) {
  find_arglists(ns);
  for (zor_namespace *child = ns->contained; child != nullptr; child = child->sibling) {
    zor_symbol *proc = child->proc_name;
    if (proc == nullptr || proc->attr.use_assoc ||
        (child->state != COMP_FUNCTION && child->state != COMP_SUBROUTINE))
      continue;
    // Each contained procedure must have been entered in the host's name tree beforehand; a
    // missing node is a fault of the compiler and not of the user's program.
    zor_symtree *st = zor_find_symtree(ns->sym_root, proc->name);
    if (st == nullptr || st->n.sym == nullptr)
      zor_internal_error("resolve_contained_functions(): Module procedure not found");
    zor_symbol *host = st->n.sym;
    if (proc->attr.subroutine) {
      // Marks the host's symbol as a procedure without a value, so that implicit typing leaves it
      // alone.
      host->ts.type = BT_PROCEDURE;
      continue;
    }
    if (!proc->attr.function) continue;
    zor_symbol *result = proc->result != nullptr ? proc->result : proc;
    if (assumed_length(result->ts)) {
      zor_error("Internal function '%s' at %L cannot be an assumed-length CHARACTER",
                proc->name, &proc->declared_at);
      continue;
    }
    // A reference in the host before the definition may have typed the
    // name by the host's implicit rules; the result follows its own.
    if (result->attr.implicit_type) {
      // For example, a call f(x) before the definition makes f REAL by the host's default rules.
      // When the function itself has IMPLICIT INTEGER (F), that type is cleared here and set again
      // by the child's rules. A type that was declared does not carry the implicit mark and stays.
      zor_clear_ts(&result->ts);
      result->attr.implicit_type = 0;
    }
    quiet_default_type(result, child);
    if (host != proc) {
      host->ts = result->ts;
      if (host->as == nullptr && result->as != nullptr)
        host->as = zor_copy_array_spec(result->as);
      host->attr.pointer = result->attr.pointer;
      host->attr.dimension = result->attr.dimension;
    }
  }
  // The loop above keeps no result of its own. Success is read from the error count after the
  // pass.
  int errors = 0;
  zor_get_errors(nullptr, &errors);
  return errors > 0 ? FAILURE : SUCCESS;
}

// Whether generic interface `intr` has `sym` among its specifics.
static bool interface_has(zor_interface *intr, zor_symbol *sym) {
  // The names are compared as pointers, which works only while equal names share one stored
  // string. The second test accepts another symbol object for the same name in the same namespace.
  for (; intr != nullptr; intr = intr->next)
    if (intr->sym == sym || (intr->sym != nullptr && sym->name == intr->sym->name &&
                             intr->sym->ns == sym->ns))
      return true;
  return false;
}

static int dummy_count(const zor_symbol *sym) {
  int n = 0;
  // Alternate returns are counted too, since they take a place in the list.
  for (zor_formal_arglist *f = sym->formal; f != nullptr; f = f->next) n++;
  return n;
}

// The procedure's interface body for itself must agree with it.
static zor_try check_self_interface(zor_symbol *proc, zor_namespace *ns) {
  // "SELF" in upper case cannot clash with a user's name, as those are in lower case. Without such
  // a node there is no interface body for the procedure itself and nothing to compare.
  zor_symtree *st = zor_find_symtree(ns->sym_root, "SELF");
  if (st == nullptr || st->n.sym == nullptr) return SUCCESS;
  zor_symbol *self = st->n.sym;
  zor_locus *where = &self->declared_at;
  if (dummy_count(self) != dummy_count(proc)) {
    zor_error("Argument count mismatch in interface at %L", where);
    return FAILURE;
  }
  zor_formal_arglist *a = proc->formal, *b = self->formal;
  for (; a != nullptr && b != nullptr; a = a->next, b = b->next) {
    // One of the two entries is an alternate return here. The pair agrees only when both are, that
    // is when both pointers are null, so a plain comparison of the pointers is enough.
    if (a->sym == nullptr || b->sym == nullptr) {
      if (a->sym != b->sym) {
        zor_error("Interface type at %L doesn't match actual definition", where);
        return FAILURE;
      }
      continue;
    }
    zor_symbol *x = a->sym, *y = b->sym;
    // Intrinsic types must agree in kind as well, while derived types are compared by
    // zor_compare_types and not by the identity of the type symbol.
    if (x->ts.type != y->ts.type ||
        (zor_intrinsic_type(x->ts.type) && x->ts.kind != y->ts.kind) ||
        (x->ts.type == BT_DERIVED && !zor_compare_types(&x->ts, &y->ts))) {
      zor_error("Interface type at %L doesn't match actual definition", where);
      return FAILURE;
    }
    const symbol_attribute &p = x->attr, &q = y->attr;
    if (p.dimension != q.dimension || p.optional != q.optional || p.pointer != q.pointer ||
        p.target != q.target || p.value != q.value || p.intent != q.intent) {
      zor_error("Attribute mismatch in interface at %L", where);
      return FAILURE;
    }
  }
  return SUCCESS;
}

// A derived type of default-initialized components counts as set.
static bool default_initialized(const zor_symbol *result) {
  return result->ts.type == BT_DERIVED && result->ts.derived != nullptr &&
         zor_initialized_component(result->ts.derived);
}

// Judges what a function returns. `result` is either the function itself or its RESULT variable,
// so attributes are read from whichever of the two carries them, and some from both. The first
// error ends the check, but the warning about a value that is never set does not.
static zor_try check_function_result(zor_symbol *sym, zor_symbol *result,
                                     zor_namespace *ns) {
  const symbol_attribute &a = sym->attr;
  // The implicit rules of the function's own scope get a last chance before the missing type is
  // reported.
  if (result->ts.type == BT_UNKNOWN) quiet_default_type(result, ns);
  if (result->ts.type == BT_UNKNOWN) {
    zor_error("Function '%s' at %L has no IMPLICIT type", sym->name, &sym->declared_at);
    return FAILURE;
  }
  const bool star = assumed_length(result->ts);
  if (a.recursive && star) {
    zor_error("RECURSIVE Function '%s' at %L cannot return an assumed-size string",
              sym->name, &sym->declared_at);
    return FAILURE;
  }
  if (a.bind && result->ts.type == BT_DERIVED && result->ts.derived != nullptr &&
      !result->ts.derived->attr.bind && !zor_c_ptr(&result->ts)) {
    zor_error("BIND(C) function '%s' at %L must return a BIND(C) type", sym->name,
              &sym->declared_at);
    return FAILURE;
  }
  if (star && result->attr.pointer) {
    zor_error("POINTER valued function '%s' at %L cannot return an assumed-length "
              "character (*)", sym->name, &sym->declared_at);
    return FAILURE;
  }
  // An elemental function yields one value for each element, so an array, a pointer or a length
  // taken from the caller cannot be its result.
  if (a.elemental) {
    const char *what = nullptr;
    if (result->as != nullptr)
      what = "ELEMENTAL Function '%s' at %L cannot return an array";
    else if (result->attr.pointer)
      what = "ELEMENTAL Function '%s' at %L cannot return a POINTER";
    else if (star)
      what = "ELEMENTAL Function '%s' at %L cannot return an assumed-length CHARACTER";
    if (what != nullptr) {
      zor_error(what, sym->name, &sym->declared_at);
      return FAILURE;
    }
  }
  if (a.pure && star) {
    zor_error("PURE Function '%s' at %L cannot return an assumed-length CHARACTER",
              sym->name, &sym->declared_at);
    return FAILURE;
  }
  // A value may have been assigned through the function's name or through the RESULT variable, and
  // allocation or default initialization counts as well, so the warning needs all of these to be
  // absent.
  if (!a.set && !result->attr.set && !a.alloced && !result->attr.alloced &&
      !default_initialized(result))
    zor_warning(139, "Value of function '%s' at %L is never set", sym->name,
                &sym->declared_at);
  if (star && result->as != nullptr) {
    zor_error("Array valued function '%s' at %L cannot return an assumed-length "
              "character (*)", sym->name, &sym->declared_at);
    return FAILURE;
  }
  if (result->value != nullptr || (result != sym && sym->value != nullptr)) {
    zor_error("Function '%s' at %L cannot have an initial value", sym->name,
              &sym->declared_at);
    return FAILURE;
  }
  if (a.data || result->attr.data) {
    zor_error("Function '%s' at %L cannot appear in a DATA statement", sym->name,
              &sym->declared_at);
    return FAILURE;
  }
  if (result->ts.type == BT_DERIVED && result->ts.derived != nullptr &&
      zor_coarray_component(result->ts.derived)) {
    zor_error("Function '%s' at %L cannot return a derived type containing a coarray",
              sym->name, &sym->declared_at);
    return FAILURE;
  }
  // The remaining tests read attributes of the function's name and are made only when another
  // variable carries the result.
  if (result == sym) return SUCCESS;
  if (a.access != ACCESS_UNKNOWN && !zor_module_symbol(sym)) {
    zor_error("Function '%s' at %L cannot have an ACCESS-SPEC", sym->name,
              &sym->declared_at);
    return FAILURE;
  }
  if (a.in_namelist) {
    zor_error("Function '%s' at %L cannot be in a NAMELIST", sym->name,
              &sym->declared_at);
    return FAILURE;
  }
  if (a.save) {
    zor_error("Function '%s' at %L cannot be SAVEd", sym->name, &sym->declared_at);
    return FAILURE;
  }
  return SUCCESS;
}

// Checks the procedure that the namespace defines. Namespaces of other kinds, such as a main
// program or a module, and procedures that came by USE pass without a check.
zor_try resolve_proc(zor_namespace *ns) {
  zor_symbol *sym = ns->proc_name;
  if (sym == nullptr || sym->attr.flavor != FL_PROCEDURE || sym->attr.use_assoc)
    return SUCCESS;
  if (sym->attr.intrinsic) {
    zor_error("Procedure '%s' at %L cannot be INTRINSIC", sym->name, &sym->declared_at);
    return FAILURE;
  }
  if (sym->attr.external) {
    zor_error("Procedure '%s' at %L cannot be EXTERNAL", sym->name, &sym->declared_at);
    return FAILURE;
  }
  if (sym->ns != nullptr) {
    // A generic name may be the same as that of a procedure only when the procedure is one of its
    // specifics.
    zor_symtree *g = zor_find_symtree(sym->ns->generic_root, sym->name);
    if (g != nullptr && !interface_has(g->n.generic, sym)) {
      zor_error("Procedure '%s' at %L conflicts with generic name '%s'", sym->name,
                &sym->declared_at, sym->name);
      return FAILURE;
    }
  }
  if (check_self_interface(sym, ns) == FAILURE) return FAILURE;
  if (!sym->attr.function) return SUCCESS;
  return check_function_result(sym, sym->result != nullptr ? sym->result : sym, ns);
}

// ---------------------------------------------------------------------------
// Character lengths and initial values
// ---------------------------------------------------------------------------

zor_try resolve_charlen(zor_charlen *cl) {
  // One length object may serve several symbols, as in character(n) :: a, b, so it is worked on
  // once. As with symbols, the mark is set first: it ends a length that refers back to itself, and
  // a second caller gets SUCCESS even if the first one failed.
  if (cl == nullptr || cl->resolved) return SUCCESS;
  cl->resolved = 1;
  zor_expr *len = cl->length;
  if (len == nullptr) return SUCCESS;
  if (zor_resolve_expr(len) == FAILURE || zor_specification_expr(len) == FAILURE ||
      zor_simplify_spec_expr(len) == FAILURE)
    return FAILURE;
  // A negative constant length means an empty string: character(-3) is stored as length 0, so
  // later size calculations need not expect a negative number here.
  if (len->type == EXPR_CONSTANT && zor_compare_expr_int(len, 0) == CMP_LT) {
    zor_expr *zero = zor_int_expr(0);
    // The position must be copied before the old expression is freed in the next step.
    zero->where = len->where;
    zor_free_expr(len);
    cl->length = zero;
  }
  return SUCCESS;
}

static zor_try resolve_initial_value(zor_symbol *sym) {
  zor_expr *value = sym->value;
  // The value is resolved even when the symbol may not have one, so errors within the expression
  // come first.
  if (zor_resolve_expr(value) == FAILURE) return FAILURE;
  const char *what = nullptr;
  if (sym->attr.dummy)
    what = "Dummy argument '%s' at %L cannot have an initialization";
  else if (sym->attr.result_var)
    what = "RESULT variable '%s' at %L cannot have an initialization";
  else if (sym->attr.allocatable)
    what = "ALLOCATABLE variable '%s' at %L cannot have an initialization";
  if (what != nullptr) {
    zor_error(what, sym->name, &sym->declared_at);
    return FAILURE;
  }
  // The length and bounds have to be settled before automatic_object can tell whether they are
  // constant. A symbol already resolved returns at once.
  if (resolve_symbol(sym) == FAILURE) return FAILURE;
  if (automatic_object(sym)) {
    zor_error("Automatic variable '%s' at %L cannot have an initialization", sym->name,
              &sym->declared_at);
    return FAILURE;
  }
  // Reads the value from the symbol again and not from the local pointer, since resolving the
  // symbol may have replaced it.
  return zor_check_assign_symbol(sym, sym->value);
}

zor_try resolve_initial_values(zor_namespace *ns) {
  zor_try t = SUCCESS;
  auto one = [&](zor_symbol *sym) {
    // After the first failure the walk still visits the remaining symbols but does nothing with
    // them, so one faulty value is reported per namespace.
    if (t == FAILURE || sym->value == nullptr || sym->attr.use_assoc) return;
    if (sym->attr.flavor != FL_VARIABLE && sym->attr.flavor != FL_PARAMETER) return;
    if (resolve_initial_value(sym) == FAILURE) t = FAILURE;
  };
  walk_own_symbols(ns->sym_root, ns, one);
  return t;
}

// ---------------------------------------------------------------------------
// COMMON blocks
// ---------------------------------------------------------------------------

static zor_try resolve_common_var(zor_symbol *sym, bool blank) {
  if (sym->ts.type == BT_DERIVED && sym->ts.derived != nullptr) {
    // The order of the components in storage is fixed only by SEQUENCE or BIND(C), and a COMMON
    // block is laid out by storage order.
    if (!sym->ts.derived->attr.sequence && !sym->ts.derived->attr.bind) {
      zor_error("Derived type variable '%s' at %L must have the SEQUENCE attribute to "
                "be in a COMMON", sym->name, &sym->declared_at);
      return FAILURE;
    }
    if (zor_initialized_component(sym->ts.derived)) {
      zor_error("Derived type variable '%s' at %L cannot have a default "
                "initialization and be in a COMMON", sym->name, &sym->declared_at);
      return FAILURE;
    }
  }
  if (sym->as != nullptr) {
    // Bounds are resolved before they are tested for being constant, since a block needs a size
    // that is known at compile time.
    if (zor_resolve_array_spec(sym->as) == FAILURE) return FAILURE;
    if (sym->as->type == AS_EXPLICIT && !zor_constant_array_spec(sym->as, 1))
      return FAILURE;
    if (sym->attr.pointer && sym->as->type == AS_EXPLICIT) {
      zor_error("POINTER array specification of '%s' in COMMON at %L cannot be "
                "explicit", sym->name, &sym->declared_at);
      return FAILURE;
    }
  }
  if (blank && (sym->value != nullptr || sym->attr.data)) {
    zor_error("Variable '%s' in blank COMMON at %L cannot be initialized", sym->name,
              &sym->declared_at);
    return FAILURE;
  }
  return SUCCESS;
}

static zor_try resolve_common_block(const char *name, common_head *c) {
  // A block name can have a chain of records, and each one is checked. Records and members that
  // came from a module by USE are skipped.
  for (; c != nullptr; c = c->next) {
    if (c->use_assoc) continue;
    // A BIND or SAVE statement names the block; only COMMON gives it members.
    if (c->head == nullptr && (c->is_bind_c || c->saved)) {
      zor_error("COMMON block '/%s/' at %L in a %s statement does not appear in a COMMON "
                "statement", name, &c->where, c->is_bind_c ? "BIND" : "SAVE");
      return FAILURE;
    }
    for (zor_symbol *sym = c->head; sym != nullptr; sym = sym->common_next)
      if (!sym->attr.use_assoc && resolve_common_var(sym, false) == FAILURE)
        return FAILURE;
  }
  return SUCCESS;
}

static zor_try resolve_common_tree(zor_symtree *st) {
  if (st == nullptr) return SUCCESS;
  if (resolve_common_tree(st->left) == FAILURE) return FAILURE;
  if (resolve_common_tree(st->right) == FAILURE) return FAILURE;
  return resolve_common_block(st->name, st->n.common);
}

zor_try resolve_common_blocks(zor_namespace *ns) {
  if (resolve_common_tree(ns->common_root) == FAILURE) return FAILURE;
  if (ns->blank_common != nullptr)
    for (zor_symbol *sym = ns->blank_common->head; sym != nullptr; sym = sym->common_next)
      (void)resolve_common_var(sym, true);
  return SUCCESS;
}

// A block's name and the names of the unit live in different trees, so a clash is found by looking
// the block's name up among the symbols. Only errors are printed; there is no result for the
// caller to act on.
static void check_common_name(zor_symtree *st, zor_namespace *ns) {
  if (st == nullptr) return;
  check_common_name(st->left, ns);
  check_common_name(st->right, ns);
  common_head *c = st->n.common;
  if (c == nullptr || c->use_assoc) return;
  zor_symtree *named = zor_find_symtree(ns->sym_root, st->name);
  if (named == nullptr || named->n.sym == nullptr) return;
  zor_symbol *sym = named->n.sym;
  if (sym->attr.flavor == FL_PARAMETER) {
    zor_error("COMMON block '%s' at %L is also a PARAMETER", st->name, &c->where);
  } else if (sym == ns->proc_name && sym->attr.function) {
    zor_error("COMMON block '%s' at %L is also a function result", st->name, &c->where);
  } else if (sym->attr.flavor == FL_PROCEDURE && sym->attr.proc != PROC_ST_FUNCTION &&
             sym->attr.proc != PROC_INTERNAL) {
    zor_error("COMMON block '%s' at %L is also a PROCEDURE", st->name, &c->where);
  }
}

void resolve_common_block1(zor_namespace *ns) { check_common_name(ns->common_root, ns); }

// ---------------------------------------------------------------------------
// EQUIVALENCE
// ---------------------------------------------------------------------------

// Marks every set with a member in COMMON, and through shared symbols every
// set linked to one, as in COMMON: each set enters the worklist once.
static void mark_common_sets(zor_namespace *ns) {
  // The map leads from a symbol to each set it appears in. With sets (a,b) and (b,c) and c in
  // COMMON, the second set is marked at once, and b then carries the mark to the first.
  std::unordered_map<zor_symbol *, std::vector<zor_equiv *>> sets_of;
  std::vector<zor_equiv *> work;
  for (zor_equiv *set = ns->equiv; set != nullptr; set = set->next) {
    // Cleared first, so that the result depends on this pass alone. The head of a set is also its
    // first member, which is why the walk over `eq` starts at the set itself.
    set->common = 0;
    for (zor_equiv *m = set; m != nullptr; m = m->eq) {
      zor_symbol *sym = m->expr != nullptr ? m->expr->symbol : nullptr;
      if (sym == nullptr) continue;
      sets_of[sym].push_back(set);
      if (sym->attr.in_common && !set->common) {
        set->common = 1;
        work.push_back(set);
      }
    }
  }
  std::unordered_set<zor_symbol *> spread;
  while (!work.empty()) {
    zor_equiv *set = work.back();
    work.pop_back();
    for (zor_equiv *m = set; m != nullptr; m = m->eq) {
      zor_symbol *sym = m->expr != nullptr ? m->expr->symbol : nullptr;
      // A symbol passes the mark on once. A second visit would find its sets marked already, so
      // skipping it keeps the work in proportion to the number of members.
      if (sym == nullptr || !spread.insert(sym).second) continue;
      for (zor_equiv *other : sets_of[sym])
        if (!other->common) {
          other->common = 1;
          work.push_back(other);
        }
    }
  }
}

static bool numeric_storage(const zor_typespec &ts) {
  // Only the default kinds and double precision take whole numeric storage units in the sense of
  // the standard. A COMPLEX is judged by the kind of its parts.
  switch (ts.type) {
  case BT_INTEGER: return ts.kind == zor_default_integer_kind(0);
  case BT_LOGICAL: return ts.kind == zor_default_logical_kind();
  case BT_REAL:
  case BT_COMPLEX:
    return ts.kind == zor_default_real_kind(0) || ts.kind == zor_default_double_kind();
  default: return false;
  }
}

// Whether every non-pointer component of a SEQUENCE type, through nested
// types, passes `test`.
template <typename Test>
static bool sequence_of(const zor_symbol *derived, Test test, int depth = 0) {
  // A pointer or allocatable component makes the whole type fail, as does a type without SEQUENCE
  // or without components. The depth limit ends the recursion for a type that contains itself,
  // which may still reach this point after its error was reported.
  if (derived == nullptr || !derived->attr.sequence || depth > 64) return false;
  if (derived->components == nullptr) return false;
  for (zor_component *c = derived->components; c != nullptr; c = c->next) {
    if (c->pointer || c->allocatable) return false;
    if (c->ts.type == BT_DERIVED) {
      if (!sequence_of(c->ts.derived, test, depth + 1)) return false;
    } else if (!test(c->ts)) {
      return false;
    }
  }
  return true;
}

// A SEQUENCE type is numeric when all its components are, character when all of them are default
// characters, and otherwise in a class of its own, where it matches only the same type. The caller
// must filter out other types, since they end in an internal error.
static eq_type get_eq_class(const zor_typespec &ts) {
  auto character = [](const zor_typespec &t) {
    return t.type == BT_CHARACTER && t.kind == zor_default_character_kind();
  };
  switch (ts.type) {
  case BT_INTEGER: case BT_LOGICAL: case BT_REAL: case BT_COMPLEX:
    return numeric_storage(ts) ? EQ_NUMERIC : EQ_SPECIFIC;
  case BT_CHARACTER:
    return EQ_CHARACTER;
  case BT_DERIVED:
    if (sequence_of(ts.derived, numeric_storage)) return EQ_NUMERIC;
    if (sequence_of(ts.derived, character)) return EQ_CHARACTER;
    return EQ_SPECIFIC;
  default:
    zor_internal_error("get_eq_class(): Bad type");
  }
}

// Needed only for members of the specific class, where belonging to the same class is not enough:
// integer(1) and integer(8) are both specific but do not match.
static bool same_specific_type(const zor_typespec &a, const zor_typespec &b) {
  if (a.type != b.type) return false;
  if (a.type == BT_DERIVED) return a.derived == b.derived;
  return a.kind == b.kind;
}

static zor_try resolve_equivalenced_ref(zor_expr *e, zor_symbol *sym) {
  zor_array_spec *as = sym->as;
  // `as` is cleared after the first array reference, so a second one on the same member is
  // rejected as unexpected.
  for (zor_ref *r = e->ref; r != nullptr; r = r->next) {
    if (r->type == REF_ARRAY) {
      if (as == nullptr) {
        zor_error("Unexpected array reference in EQUIVALENCE at %L", &r->where);
        return FAILURE;
      }
      if (zor_resolve_array_ref(&r->u.ar, as, &r->where) == FAILURE) return FAILURE;
      as = nullptr;
    } else if (r->type == REF_SUBSTRING) {
      if (sym->ts.type != BT_CHARACTER) {
        zor_error("Unexpected substring reference in EQUIVALENCE at %L", &r->where);
        return FAILURE;
      }
      if (zor_resolve_expr(r->u.ss.start) == FAILURE ||
          zor_resolve_expr(r->u.ss.end) == FAILURE)
        return FAILURE;
      if (r->u.ss.start != nullptr && r->u.ss.start->ts.type != BT_INTEGER) {
        zor_error("Substring start index at %L must be of type INTEGER",
                  &r->u.ss.start->where);
        return FAILURE;
      }
      if (r->u.ss.end != nullptr && r->u.ss.end->ts.type != BT_INTEGER) {
        zor_error("Substring end index at %L must be of type INTEGER", &r->u.ss.end->where);
        return FAILURE;
      }
      // Only an end known to lie below the start is rejected, so c(4:3) is an error, while bounds
      // that cannot be compared here pass.
      if (r->u.ss.start != nullptr && r->u.ss.end != nullptr &&
          zor_compare_expr(r->u.ss.end, r->u.ss.start) == CMP_LT) {
        zor_error("Zero-length substring at %L is not allowed in an EQUIVALENCE",
                  &r->where);
        return FAILURE;
      }
    }
  }
  return SUCCESS;
}

static zor_try resolve_equivalenced_var(zor_expr *e, bool in_common) {
  zor_symbol *sym = e->symbol;
  if (resolve_symbol(sym) == FAILURE) return FAILURE;
  // Type and rank are filled in here because the member does not go through zor_resolve_expr as a
  // whole. The rank is 0 even for an array name, which stands for its first element.
  e->ts = sym->ts;
  e->rank = 0;
  const symbol_attribute &a = sym->attr;
  const char *what = nullptr;
  zor_symbol *derived = sym->ts.type == BT_DERIVED ? sym->ts.derived : nullptr;
  // Objects without a fixed place in storage, such as dummies, pointers and allocatables, cannot
  // share one. The first rule that applies gives the message, so the general cases stand before
  // those about derived types.
  if (a.dummy)
    what = "Dummy variable '%s' at %L cannot be EQUIVALENCEd";
  else if (a.flavor == FL_PARAMETER)
    what = "PARAMETER '%s' at %L cannot be EQUIVALENCEd";
  else if (a.allocatable)
    what = "Allocatable array '%s' at %L cannot be EQUIVALENCEd";
  else if (a.pointer)
    what = "Pointer variable '%s' at %L cannot be EQUIVALENCEd";
  else if (derived != nullptr && !derived->attr.sequence)
    what = "Derived variable '%s' in EQUIVALENCE at %L must be a SEQUENCE type";
  else if (derived != nullptr && zor_pointer_component(derived))
    what = "Derived variable '%s' in EQUIVALENCE at %L contains a pointer component";
  else if (derived != nullptr && in_common && zor_initialized_component(derived))
    what = "Derived variable '%s' in EQUIVALENCE at %L contains a component with a "
           "default initialization in a COMMON block";
  else if (a.function && a.flavor == FL_PROCEDURE)
    what = "Function '%s' at %L cannot be EQUIVALENCEd";
  else if (a.result_var)
    what = "RESULT variable '%s' at %L cannot be EQUIVALENCEd";
  else if (a.entry)
    what = "ENTRY name '%s' at %L cannot be EQUIVALENCEd";
  else if (a.target)
    what = "TARGET variable '%s' at %L cannot be EQUIVALENCEd";
  if (what != nullptr) {
    zor_error(what, sym->name, &e->where);
    return FAILURE;
  }
  return resolve_equivalenced_ref(e, sym);
}

static zor_try resolve_equivalence(zor_equiv *set) {
  zor_expr *first = set->expr;
  bool first_class_known = false;
  eq_type first_class = EQ_SPECIFIC;
  for (zor_equiv *m = set; m != nullptr; m = m->eq) {
    zor_expr *e = m->expr;
    if (e == nullptr || e->symbol == nullptr) continue;
    if (resolve_equivalenced_var(e, set->common != 0) == FAILURE) return FAILURE;
    zor_symbol *sym = e->symbol;
    if (m != set && first != nullptr && first->symbol != nullptr &&
        sym->attr.use_assoc != first->symbol->attr.use_assoc) {
      zor_symbol *named = first->symbol->attr.use_assoc ? first->symbol : sym;
      zor_error("Non-module symbol '%s' at %L cannot be EQUIVALENCEd with non-module "
                "symbols", named->name, &e->where);
      return FAILURE;
    }
    // A member without a type that has a storage class is passed over, because get_eq_class
    // accepts only intrinsic and derived types.
    if (!zor_intrinsic_type(sym->ts.type) && sym->ts.type != BT_DERIVED) continue;
    const eq_type cls = get_eq_class(sym->ts);
    if (m == set) {
      first_class = cls;
      first_class_known = true;
      continue;
    }
    // When the first member had no class there is nothing to compare the others with.
    if (!first_class_known) continue;
    // Mixing classes is only a warning. A default INTEGER with a default REAL is silent, as both
    // are numeric, while a default INTEGER with an integer(1) gives the warning, as the classes
    // are numeric and specific.
    if (cls != first_class ||
        (cls == EQ_SPECIFIC && !same_specific_type(sym->ts, first->symbol->ts)))
      zor_warning(101, "EQUIVALENCE-ing variable '%s' at %L with '%s' at %L is "
                       "nonstandard", first->symbol->name, &first->where, sym->name,
                  &e->where);
  }
  return SUCCESS;
}

static bool constant_int64_value(const zor_expr *e, std::int64_t *n);

// Storage layout of EQUIVALENCE sets and COMMON blocks, in bytes.  Sizes
// and offsets that are not constants here (-1) leave their member out of
// the layout checks.
static constexpr std::int64_t storage_limit = std::int64_t{1} << 50;

// Multiplies two sizes where a negative number stands for unknown, and an unknown factor makes the
// product unknown. The limit is tested by division before multiplying, so the product itself
// cannot overflow. A zero factor gives 0.
static std::int64_t storage_mul(std::int64_t a, std::int64_t b) {
  if (a < 0 || b < 0) return -1;
  if (a != 0 && b > storage_limit / a) return -1;
  return a * b;
}

static std::int64_t array_elements(const zor_array_spec *as) {
  // No specification means a scalar, which counts as one element. For (0:4,3) the result is 5 * 3
  // = 15, and an empty dimension makes it 0.
  if (as == nullptr) return 1;
  if (as->type != AS_EXPLICIT) return -1;
  std::int64_t n = 1;
  for (int d = 0; d < as->rank && d < ZOR_MAX_DIMENSIONS; d++) {
    std::int64_t lo, hi;
    if (!constant_int64_value(as->lower[d], &lo) || !constant_int64_value(as->upper[d], &hi))
      return -1;
    n = storage_mul(n, std::max<std::int64_t>(0, hi - lo + 1));
  }
  return n;
}

// Sizes follow from the kind, taken as a number of bytes, with two parts for COMPLEX and length
// times kind for CHARACTER. The components of a derived type are simply added up, without any
// padding between them.
static std::int64_t storage_bytes(const zor_typespec &ts, int depth = 0) {
  switch (ts.type) {
  case BT_INTEGER: case BT_REAL: case BT_LOGICAL:
    return ts.kind;
  case BT_COMPLEX:
    return 2 * std::int64_t{ts.kind};
  case BT_CHARACTER: {
    std::int64_t len;
    if (ts.cl == nullptr || !constant_int64_value(ts.cl->length, &len)) return -1;
    return storage_mul(std::max<std::int64_t>(0, len), ts.kind);
  }
  case BT_DERIVED: {
    if (ts.derived == nullptr || depth > 64) return -1;
    std::int64_t n = 0;
    for (const zor_component *c = ts.derived->components; c != nullptr; c = c->next) {
      // One component of unknown size makes the whole type unknown, because everything after it
      // would have an unknown place.
      if (c->pointer || c->allocatable) return -1;
      const std::int64_t size = storage_mul(storage_bytes(c->ts, depth + 1),
                                            array_elements(c->as));
      if (size < 0 || size > storage_limit - n) return -1;
      n += size;
    }
    return n;
  }
  default:
    return -1;
  }
}

static std::int64_t symbol_bytes(const zor_symbol *sym) {
  return storage_mul(storage_bytes(sym->ts), array_elements(sym->as));
}

// The byte offset of an EQUIVALENCE member from the start of its symbol.
static std::int64_t member_offset(const zor_expr *e) {
  // The references are walked in order and their offsets added, so an element followed by a
  // substring gives the sum of both. The answer is -1 as soon as one part cannot be told, and the
  // member is then left out.
  const zor_symbol *sym = e->symbol;
  std::int64_t off = 0;
  for (const zor_ref *r = e->ref; r != nullptr; r = r->next) {
    if (r->type == REF_ARRAY) {
      if (r->u.ar.type == AR_FULL) continue;
      const zor_array_spec *as = sym->as;
      if (r->u.ar.type != AR_ELEMENT || as == nullptr || as->type != AS_EXPLICIT ||
          r->u.ar.dimen != as->rank)
        return -1;
      // Arrays are stored with the first subscript running fastest. For a 4-byte integer a(3,4),
      // the element a(2,3) has index (2-1)*1 + (3-1)*3 = 7 and so lies 28 bytes in.
      std::int64_t index = 0, stride = 1;
      for (int d = 0; d < as->rank && d < ZOR_MAX_DIMENSIONS; d++) {
        std::int64_t sub, lo, hi;
        if (!constant_int64_value(r->u.ar.start[d], &sub) ||
            !constant_int64_value(as->lower[d], &lo) || !constant_int64_value(as->upper[d], &hi))
          return -1;
        const std::int64_t term = storage_mul(std::max<std::int64_t>(0, sub - lo), stride);
        // A subscript below its lower bound would give a negative distance, so such a member is
        // treated as unknown. The sum is tested by subtraction to keep it within the limit.
        if (term < 0 || sub < lo || term > storage_limit - index) return -1;
        index += term;
        stride = storage_mul(stride, std::max<std::int64_t>(0, hi - lo + 1));
      }
      const std::int64_t bytes = storage_mul(index, storage_bytes(sym->ts));
      if (bytes < 0 || bytes > storage_limit - off) return -1;
      off += bytes;
    } else if (r->type == REF_SUBSTRING) {
      std::int64_t start = 1;
      if (r->u.ss.start != nullptr && !constant_int64_value(r->u.ss.start, &start)) return -1;
      // The first character is number 1, so c(3:) lies two characters into the string. A start
      // below 1 has no place in the string.
      if (start < 1) return -1;
      const std::int64_t bytes = storage_mul(start - 1, sym->ts.kind);
      if (bytes < 0 || bytes > storage_limit - off) return -1;
      off += bytes;
    } else {
      return -1;
    }
  }
  return off;
}

namespace {
// A member's place in the storage of its COMMON block.
struct common_place {
  // `offset` is -1 when the place is unknown because an earlier member of the block has no known
  // size.
  const common_head *block;
  const char *name;  // none for blank COMMON
  std::int64_t offset;
};
// A symbol of the equivalence classes: start(sym) = start(parent) + delta.
struct eq_node {
  // A root is its own parent with a delta of 0; eq_find relies on this to end its climb.
  zor_symbol *parent;
  std::int64_t delta;
  const zor_locus *where;  // its first appearance in an EQUIVALENCE
};
}  // namespace

static void layout_block(const common_head *block, const char *name,
                         std::unordered_map<const zor_symbol *, common_place> *places) {
  // The records of one block follow each other in storage, so the offset runs on across them. A
  // 4-byte integer followed by two 8-byte reals gives the offsets 0, 4 and 12, without alignment
  // gaps. Once the offset is unknown it stays so to the end of the block.
  std::int64_t off = 0;
  for (const common_head *rec = block; rec != nullptr; rec = rec->next)
    for (const zor_symbol *sym = rec->head; sym != nullptr; sym = sym->common_next) {
      (*places)[sym] = {block, name, off};
      const std::int64_t size = symbol_bytes(sym);
      if (size < 0 || off < 0 || size > storage_limit - off)
        off = -1;  // the members after it have no known place
      else
        off += size;
    }
}

static void layout_blocks(zor_symtree *st,
                          std::unordered_map<const zor_symbol *, common_place> *places) {
  if (st == nullptr) return;
  layout_blocks(st->left, places);
  layout_blocks(st->right, places);
  if (st->n.common != nullptr) layout_block(st->n.common, st->name, places);
}

static std::string common_text(const common_place &p) {
  return p.name != nullptr ? std::string("COMMON '") + p.name + "'" : "blank COMMON";
}

// The root of a symbol's class and the symbol's offset from the root.
static zor_symbol *eq_find(std::unordered_map<zor_symbol *, eq_node> &nodes, zor_symbol *sym,
                           std::int64_t *delta) {
  // The symbol must have been entered in `nodes` beforehand; looking up a missing one would create
  // an entry without a parent. The deltas are summed on the way up to give the offset from the
  // root.
  std::vector<zor_symbol *> path;
  std::int64_t d = 0;
  zor_symbol *s = sym;
  while (nodes[s].parent != s) {
    path.push_back(s);
    d += nodes[s].delta;
    s = nodes[s].parent;
  }
  // Path compression: every symbol on the way now points at the root.
  std::int64_t rest = d;
  for (zor_symbol *p : path) {
    // The old delta is read before it is overwritten, since it tells how much less remains for the
    // next symbol. With c 4 bytes from b and b 8 bytes from a, d is 12: c is stored with 12, and b
    // with 12 - 4 = 8.
    const std::int64_t own = nodes[p].delta;
    nodes[p].parent = s;
    nodes[p].delta = rest;
    rest -= own;
  }
  *delta = d;
  return s;
}

// The members of the EQUIVALENCE sets of a unit must give each symbol one
// place in storage, may not join two COMMON blocks or two members of one
// block at places other than their block's order, and may extend a block
// only past its end.
static zor_try check_equivalence_storage(zor_namespace *ns) {
  // Works in three steps: the sets are merged into classes whose members have known distances from
  // a root, the classes are tied to the COMMON blocks their members lie in, and finally the place
  // of every member is compared with the start of its block. The first contradiction ends the
  // check.
  std::unordered_map<zor_symbol *, eq_node> nodes;
  std::vector<zor_symbol *> order;
  // Enters a symbol as a class of its own the first time it is met, and keeps the position of that
  // first appearance for later messages. `order` makes the later loops independent of the order of
  // the hash map.
  auto node = [&](zor_symbol *sym, const zor_locus *where) {
    if (nodes.find(sym) == nodes.end()) {
      nodes[sym] = {sym, 0, where};
      order.push_back(sym);
    }
  };
  // The sets are chained newest first; they are laid out in source order,
  // so that a conflict is reported at the set that makes it.
  std::vector<zor_equiv *> sets;
  for (zor_equiv *set = ns->equiv; set != nullptr; set = set->next)
    if (set->module == nullptr) sets.push_back(set);
  std::reverse(sets.begin(), sets.end());
  for (zor_equiv *set : sets) {
    zor_expr *first = nullptr;
    std::int64_t first_off = 0;
    for (zor_equiv *m = set; m != nullptr; m = m->eq) {
      zor_expr *e = m->expr;
      if (e == nullptr || e->symbol == nullptr) continue;
      const std::int64_t off = member_offset(e);
      // A member of unknown offset is not entered at all, so it neither joins classes nor causes a
      // conflict.
      if (off < 0) continue;
      node(e->symbol, &e->where);
      if (first == nullptr) {
        first = e;
        first_off = off;
        continue;
      }
      // start(e) = start(first) + first_off - off
      std::int64_t da, db;
      zor_symbol *ra = eq_find(nodes, first->symbol, &da);
      zor_symbol *rb = eq_find(nodes, e->symbol, &db);
      // The set says that both members lie at the same byte. For 4-byte integers in (a(3), b(1)),
      // first_off is 8 and off is 0, so b must start 8 bytes after a.
      const std::int64_t want = da + first_off - off;  // start(e) - start(ra)
      // Both are already in one class, so their distance is fixed. The set either repeats it,
      // which is allowed, or contradicts it.
      if (ra == rb) {
        if (db != want) {
          zor_error("Inconsistent equivalence rules involving '%s' at %L and '%s' at %L",
                    first->symbol->name, &first->where, e->symbol->name, &e->where);
          return FAILURE;
        }
        continue;
      }
      // start(rb) = start(e) - db = start(ra) + want - db
      nodes[rb].parent = ra;
      // The whole class of `e` moves under the other root, and the delta is chosen so that `e`
      // itself lands at `want`. If e lay 4 bytes after its old root and want is 8, that root is
      // placed at 4.
      nodes[rb].delta = want - db;
    }
  }
  if (order.empty()) return SUCCESS;

  std::unordered_map<const zor_symbol *, common_place> places;
  layout_blocks(ns->common_root, &places);
  if (ns->blank_common != nullptr) layout_block(ns->blank_common, nullptr, &places);

  // Per class: the block it lies in and the block's start from the root.
  struct class_block {
    // Points into `places`, which must not change from here on; it is complete before the first
    // entry is made.
    const common_place *place;
    const zor_symbol *member;
    std::int64_t start;
  };
  std::unordered_map<zor_symbol *, class_block> blocks;
  for (zor_symbol *sym : order) {
    auto p = places.find(sym);
    if (p == places.end() || p->second.offset < 0) continue;
    std::int64_t d;
    zor_symbol *root = eq_find(nodes, sym, &d);
    // Where the block would begin, measured from the root of the class. A member 8 bytes from the
    // root and 4 bytes into its block puts the start at 4. All members of one class and block have
    // to agree on this number.
    const std::int64_t start = d - p->second.offset;
    auto b = blocks.find(root);
    if (b == blocks.end()) {
      blocks[root] = {&p->second, sym, start};
      continue;
    }
    const common_place &other = *b->second.place;
    if (other.block != p->second.block) {
      zor_error("EQUIVALENCE at %L joins %s and %s", nodes[sym].where,
                common_text(other).c_str(), common_text(p->second).c_str());
      return FAILURE;
    }
    if (b->second.start != start) {
      zor_error("EQUIVALENCE of '%s' and '%s' at %L does not match their order in %s",
                b->second.member->name, sym->name, nodes[sym].where,
                common_text(p->second).c_str());
      return FAILURE;
    }
  }
  // A second pass is needed because the block of a class is known only after all its symbols have
  // been seen; a symbol outside COMMON may come in the list before the one that ties its class to
  // a block.
  for (zor_symbol *sym : order) {
    std::int64_t d;
    zor_symbol *root = eq_find(nodes, sym, &d);
    auto b = blocks.find(root);
    if (b == blocks.end()) continue;
    // With x first in a block and the set (x, a(2)) of 4-byte integers, a lies at -4 and the block
    // starts at 0, so the array would add storage before the block. Adding storage after its end
    // is allowed and not reported.
    if (d < b->second.start) {
      zor_error("EQUIVALENCE of '%s' at %L extends %s backwards", sym->name, nodes[sym].where,
                common_text(*b->second.place).c_str());
      return FAILURE;
    }
    // Storage in COMMON is saved only as a whole block.
    if (sym->attr.save && !sym->attr.in_common) {
      zor_error("SAVE attribute of '%s' at %L conflicts with its EQUIVALENCE into %s",
                sym->name, nodes[sym].where, common_text(*b->second.place).c_str());
      return FAILURE;
    }
  }
  return SUCCESS;
}

zor_try resolve_equivalences(zor_namespace *ns) {
  // Must come first, because the check of a set treats default initialization differently when the
  // set shares storage with COMMON.
  mark_common_sets(ns);
  // A set read from a module was judged when the module was compiled.
  for (zor_equiv *set = ns->equiv; set != nullptr; set = set->next)
    if (set->module == nullptr && resolve_equivalence(set) == FAILURE) return FAILURE;
  // Comes last: the offsets are computed from subscripts, bounds and lengths that the loop above
  // has resolved.
  return check_equivalence_storage(ns);
}

// ---------------------------------------------------------------------------
// DATA statements
// ---------------------------------------------------------------------------

static bool data_iterator_symbol(const zor_symbol *sym) {
  // Searches every enclosing loop and not only the innermost, since a subscript may use the
  // iterators of the outer loops too.
  for (data_frame *f = data_root; f != nullptr; f = f->prev)
    if (f->iterator->var != nullptr && f->iterator->var->symbol == sym) return true;
  return false;
}

// The expressions allowed in the subscripts of a DATA element and in the
// bounds of its implied DOs: constants, the enclosing implied-DO
// variables, and operations on them.
static zor_try check_data_element_index(zor_expr *e) {
  // Null stands for a part that was not written, such as a missing stride or the second operand of
  // a unary operation, and is accepted.
  if (e == nullptr) return SUCCESS;
  switch (e->type) {
  case EXPR_CONSTANT:
    return SUCCESS;
  case EXPR_VARIABLE:
  case EXPR_UNKNOWN:
    // A named constant is as good as a literal here; any other variable has to be the iterator of
    // an enclosing loop.
    if (e->symbol != nullptr &&
        (e->symbol->attr.flavor == FL_PARAMETER || data_iterator_symbol(e->symbol)))
      return SUCCESS;
    zor_error("Variable '%s' at %L must be a DATA implied iterator",
              e->symbol != nullptr ? e->symbol->name : "", &e->where);
    return FAILURE;
  case EXPR_OP:
    if (check_data_element_index(e->value.op.op1) == FAILURE) return FAILURE;
    return check_data_element_index(e->value.op.op2);
  case EXPR_FUNCTION:
  case EXPR_NULL:
    zor_error("FUNCTION not allowed in DATA array element at %L", &e->where);
    return FAILURE;
  case EXPR_STRUCTURE:
    zor_error("Structure constructor not allowed in DATA array element at %L", &e->where);
    return FAILURE;
  case EXPR_ARRAY:
    zor_error("Array constructor not allowed in DATA array element at %L", &e->where);
    return FAILURE;
  default:
    zor_internal_error("check_data_element_index(): Bad type");
  }
}

static zor_try check_data_refs(zor_expr *e) {
  // Called only inside an implied DO. A whole array is not rejected by the section test, but it
  // does not count as an element either, so it ends in the message after the loop.
  bool element = false;
  for (zor_ref *r = e->ref; r != nullptr; r = r->next) {
    switch (r->type) {
    case REF_ARRAY:
      if (r->u.ar.type == AR_SECTION) {
        zor_error("Array section not allowed in DATA statement at %L", &r->where);
        return FAILURE;
      }
      if (r->u.ar.type == AR_ELEMENT) element = true;
      for (int d = 0; d < r->u.ar.dimen && d < ZOR_MAX_DIMENSIONS; d++)
        if (check_data_element_index(r->u.ar.start[d]) == FAILURE ||
            check_data_element_index(r->u.ar.end[d]) == FAILURE ||
            check_data_element_index(r->u.ar.stride[d]) == FAILURE)
          return FAILURE;
      break;
    case REF_COMPONENT:
      element = true;
      break;
    case REF_SUBSTRING:
      if (check_data_element_index(r->u.ss.start) == FAILURE ||
          check_data_element_index(r->u.ss.end) == FAILURE)
        return FAILURE;
      break;
    case REF_COARRAY:
      zor_error("Cannot specify DATA element on another image at %L", &r->where);
      return FAILURE;
    }
  }
  if (!element) {
    zor_error("DATA element inside iterator at %L must be an array element or a "
              "scalar structure component", &e->where);
    return FAILURE;
  }
  return SUCCESS;
}

static zor_try resolve_data_element(zor_expr *e) {
  // The flag is raised only while the expression is resolved and is lowered before the result is
  // looked at, so no return path leaves it set.
  data_flag = 1;
  const zor_try t = zor_resolve_expr(e);
  data_flag = 0;
  if (t == FAILURE) return FAILURE;
  zor_symbol *sym = e->symbol;
  if (sym == nullptr) return SUCCESS;
  if (sym->ts.type == BT_DERIVED && sym->ts.derived != nullptr &&
      zor_initialized_component(sym->ts.derived)) {
    zor_error("Variable '%s' which has a default initialization cannot appear in a "
              "DATA statement at %L", sym->name, &e->where);
    return FAILURE;
  }
  // The whole-array reference of an array pointer is no dereference.
  const bool whole = e->ref != nullptr && e->ref->next == nullptr &&
                     e->ref->type == REF_ARRAY && e->ref->u.ar.type == AR_FULL;
  if (sym->attr.pointer && e->ref != nullptr && !whole) {
    zor_error("Can't dereference POINTER in DATA statement at %L", &e->where);
    return FAILURE;
  }
  // The DATA statement gives the variable a value, so it is marked as set, even when one of the
  // tests below then fails.
  sym->attr.set = 1;
  if (automatic_object(sym)) {
    zor_error("Automatic variable '%s' at %L cannot appear in a DATA statement",
              sym->name, &e->where);
    return FAILURE;
  }
  // The reference rules hold for elements inside a loop; outside, a whole array or a plain
  // variable is allowed.
  if (data_root != nullptr && check_data_refs(e) == FAILURE) return FAILURE;
  return SUCCESS;
}

// Walks a list of elements and loops, calling itself for the body of a loop. An iterator belongs
// to data_root only while its body is being checked.
static zor_try resolve_data_variables(zor_data_variable *var) {
  for (; var != nullptr; var = var->next) {
    if (var->expr != nullptr) {
      if (resolve_data_element(var->expr) == FAILURE) return FAILURE;
      continue;
    }
    zor_iterator *it = &var->iter;
    if (zor_resolve_iterator(it) == FAILURE) return FAILURE;
    zor_symbol *sym = it->var != nullptr ? it->var->symbol : nullptr;
    if (sym != nullptr && data_iterator_symbol(sym)) {
      zor_error("Duplicate DATA iterator '%s' at %L", sym->name, &it->var->where);
      return FAILURE;
    }
    // Checked before the loop's own frame is linked in, so the bounds may use the iterators of
    // outer loops but not the loop's own. In ((a(i,j), i=1,j), j=1,3) the bound j is accepted
    // because the outer frame is already there.
    if (check_data_element_index(it->start) == FAILURE ||
        check_data_element_index(it->end) == FAILURE ||
        check_data_element_index(it->step) == FAILURE)
      return FAILURE;
    data_frame frame{it, data_root};
    data_root = &frame;
    const zor_try t = resolve_data_variables(var->list);
    // Taken back before the result is tested, because `frame` dies with this round and a failure
    // must not leave data_root pointing at it.
    data_root = frame.prev;
    if (t == FAILURE) return FAILURE;
  }
  return SUCCESS;
}

// The element types of a DATA variable or value list in order, as runs of
// one type.  Runs of the same type merge, so a long implied DO over one
// array is one run; `known` drops when a count cannot be told before run
// time (bounds that are not constants, an extent that is not known), and
// the list is then not compared.
namespace {
struct data_run {
  // Borrowed from an expression of the DATA statement, which has to live as long as the run.
  const zor_typespec *ts;
  const zor_expr *e;  // the value of a value run (for its BOZ/Hollerith form)
  std::int64_t count;
};
struct data_runs {
  // `total` is the sum of the counts in `runs`, and add_data_run keeps the two in step. Once
  // `known` is false the contents are incomplete and must not be used.
  std::vector<data_run> runs;
  std::int64_t total = 0;
  bool known = true;
};
}  // namespace

// Counts past this are left to run time: the lists are not compared.
static constexpr std::int64_t data_count_limit = std::int64_t{1} << 40;
// Limits the memory for lists whose runs cannot merge, such as a long loop over elements of
// alternating types.
static constexpr std::size_t data_run_limit = 100000;

static void add_data_run(data_runs *r, const zor_typespec *ts, const zor_expr *e,
                         std::int64_t count) {
  // An empty run, from an empty array or a repeat count of 0, adds nothing.
  if (!r->known || count <= 0) return;
  // Written as a subtraction so that the sum is not formed before it is known to stay within the
  // limit.
  if (count > data_count_limit - r->total || r->runs.size() >= data_run_limit) {
    r->known = false;
    return;
  }
  r->total += count;
  // Only variable runs merge. Each value run keeps its own expression, which is needed to judge
  // the type and to give the position in a message.
  if (!r->runs.empty() && e == nullptr && r->runs.back().e == nullptr &&
      r->runs.back().ts->type == ts->type && r->runs.back().ts->kind == ts->kind) {
    r->runs.back().count += count;
    return;
  }
  r->runs.push_back({ts, e, count});
}

static bool constant_int64_value(const zor_expr *e, std::int64_t *n) {
  // Succeeds only for an integer constant between bi_minint and bi_maxint, so callers can add and
  // subtract a few such numbers in 64 bits without overflow. `n` is not written when the answer is
  // false.
  if (e == nullptr || e->type != EXPR_CONSTANT || e->ts.type != BT_INTEGER) return false;
  if (bi_compare(big_copy(e->value.integer), big_copy(bi_maxint)) > 0 ||
      bi_compare(big_copy(e->value.integer), big_copy(bi_minint)) < 0)
    return false;
  *n = bi_to_int(big_copy(e->value.integer));
  return true;
}

static void data_variable_runs(zor_data_variable *var, data_runs *r) {
  for (; var != nullptr && r->known; var = var->next) {
    if (zor_expr *e = var->expr) {
      std::int64_t n = 1;
      // A whole array stands for all its elements, so its size is the count. The size is freed in
      // the branch that finds it too big and otherwise given to bi_to_int.
      if (e->rank > 0) {
        bignum size = zor_array_size(e);
        if (size == nullptr) {
          r->known = false;
          return;
        }
        if (bi_compare(big_copy(size), big_copy(bi_maxint)) > 0) {
          big_free(size);
          r->known = false;
          return;
        }
        n = bi_to_int(size);
      }
      add_data_run(r, &e->ts, nullptr, n);
      continue;
    }
    std::int64_t start, end, step = 1;
    // A bound that uses an outer iterator is not a constant, so a triangular loop makes the whole
    // list unknown here. A step of 0 does the same, which also keeps it out of the division below.
    if (!constant_int64_value(var->iter.start, &start) ||
        !constant_int64_value(var->iter.end, &end) ||
        (var->iter.step != nullptr && !constant_int64_value(var->iter.step, &step)) ||
        step == 0) {
      r->known = false;
      return;
    }
    // The trip count of a Fortran DO loop. For i = 1,10,3 it is (10-1+3)/3 = 4, for the values 1,
    // 4, 7 and 10; for 5,1,-2 it is (1-5-2)/(-2) = 3. A loop that does not run gives a number
    // clamped to 0.
    const std::int64_t trips = std::max<std::int64_t>(0, (end - start + step) / step);
    data_runs inner;
    data_variable_runs(var->list, &inner);
    if (!inner.known) {
      r->known = false;
      return;
    }
    // A body of one run is multiplied and not repeated: (a(i), i=1,1000) becomes a single run of
    // 1000 elements.
    if (inner.runs.size() == 1) {
      if (trips > 0 && inner.total > data_count_limit / trips) {
        r->known = false;
        return;
      }
      add_data_run(r, inner.runs[0].ts, nullptr, inner.total * trips);
      continue;
    }
    // With several types in the body the order matters, so its runs are appended once per trip.
    // The loop ends early when a limit turns `known` off.
    for (std::int64_t t = 0; t < trips && r->known; t++)
      for (const data_run &run : inner.runs) add_data_run(r, run.ts, nullptr, run.count);
  }
}

// Whether a DATA value may initialize an element of type `ts`: numeric
// values go to numeric elements, CHARACTER to CHARACTER, LOGICAL to
// LOGICAL; BOZ and Hollerith constants go anywhere.
static bool data_value_fits(const zor_typespec *ts, const zor_expr *e) {
  // An unknown type passes, as there is nothing to compare. The kind does not matter, because
  // numeric values are converted to the element's type.
  if (ts->type == BT_UNKNOWN || e->ts.type == BT_UNKNOWN) return true;
  if (e->type == EXPR_CONSTANT && e->ts.type == BT_INTEGER && e->value.integer->typeless)
    return true;
  if (e->type == EXPR_CONSTANT && e->ts.type == BT_CHARACTER && e->value.character.hollerith)
    return true;
  auto numeric = [](bt t) { return t == BT_INTEGER || t == BT_REAL || t == BT_COMPLEX; };
  if (numeric(ts->type)) return numeric(e->ts.type);
  // Derived types are compared by name, since the variable and the value may refer to different
  // symbols for the same type.
  if (ts->type == BT_DERIVED || e->ts.type == BT_DERIVED)
    return ts->type == e->ts.type && ts->derived != nullptr && e->ts.derived != nullptr &&
           strcmp(ts->derived->name, e->ts.derived->name) == 0;
  return ts->type == e->ts.type;
}

// The variables and values of one DATA statement must pair up, one value
// per element, each value fitting its element.
static zor_try check_data_pairing(zor_data *d) {
  data_runs vars, vals;
  data_variable_runs(d->var, &vars);
  for (zor_data_value *v = d->value; v != nullptr && vals.known; v = v->next) {
    // A missing or array value cannot be counted as one element, so the lists are not compared at
    // all.
    if (v->expr == nullptr || v->expr->rank != 0) {
      vals.known = false;
      break;
    }
    add_data_run(&vals, &v->expr->ts, v->expr, v->repeat);
  }
  if (!vars.known || !vals.known) return SUCCESS;
  // Two positions move through the run lists together, each step covering the shorter remainder.
  // With variables of 3 integers and 2 reals and the value 5*0, the first step takes 3 and leaves
  // 2 of the value, and the second takes those for the reals, so a long repeat is handled in two
  // steps.
  std::size_t i = 0, j = 0;
  std::int64_t left_var = vars.runs.empty() ? 0 : vars.runs[0].count;
  std::int64_t left_val = vals.runs.empty() ? 0 : vals.runs[0].count;
  while (i < vars.runs.size() && j < vals.runs.size()) {
    const zor_expr *value = vals.runs[j].e;
    if (!data_value_fits(vars.runs[i].ts, value)) {
      zor_error("Incompatible types in DATA statement at %L; attempted conversion of %s to %s",
                &value->where, zor_typename(&value->ts), zor_typename(vars.runs[i].ts));
      return FAILURE;
    }
    const std::int64_t n = std::min(left_var, left_val);
    left_var -= n;
    left_val -= n;
    // The next run is loaded only when it exists; otherwise the loop condition ends the walk, and
    // the totals tell which list was longer.
    if (left_var == 0 && ++i < vars.runs.size()) left_var = vars.runs[i].count;
    if (left_val == 0 && ++j < vals.runs.size()) left_val = vals.runs[j].count;
  }
  if (vars.total > vals.total) {
    zor_error("DATA statement at %L has more variables than values", &d->where);
    return FAILURE;
  }
  if (vars.total < vals.total) {
    zor_error("DATA statement at %L has more values than variables", &d->where);
    return FAILURE;
  }
  return SUCCESS;
}

// The elements a DATA statement's implied DOs reach must lie within their
// arrays: the loops are run over their constant bounds, with the
// subscripts evaluated at each step.  Subscripts that cannot be evaluated
// here, and loops past a fixed amount of work, are not checked.
namespace {
struct data_env {
  // The loops now running, with the innermost last, each with its current value. `budget` counts
  // the list items that may still be visited in the whole statement.
  std::vector<std::pair<const zor_symbol *, std::int64_t>> vars;
  std::int64_t budget = std::int64_t{1} << 20;
};
}  // namespace

static bool data_eval(const zor_expr *e, const data_env &env, std::int64_t *v) {
  // False means that the value cannot be told here, which callers take as "not checked" and not as
  // an error.
  if (e == nullptr) return false;
  switch (e->type) {
  case EXPR_CONSTANT:
    return constant_int64_value(e, v);
  case EXPR_VARIABLE:
    // Searched from the back so that the innermost loop with this variable is the one that counts.
    for (auto it = env.vars.rbegin(); it != env.vars.rend(); ++it)
      if (it->first == e->symbol && e->ref == nullptr) {
        *v = it->second;
        return true;
      }
    return false;
  case EXPR_OP: {
    std::int64_t a, b = 0;
    if (!data_eval(e->value.op.op1, env, &a)) return false;
    const zor_intrinsic_op op = e->value.op.operator_;
    if (op == INTRINSIC_UPLUS || op == INTRINSIC_PAREN) {
      *v = a;
      return true;
    }
    if (op == INTRINSIC_UMINUS) {
      *v = -a;
      return true;
    }
    if (!data_eval(e->value.op.op2, env, &b)) return false;
    // Operands are 32-bit values here, so products stay within 64 bits.
    switch (op) {
    case INTRINSIC_PLUS: *v = a + b; break;
    case INTRINSIC_MINUS: *v = a - b; break;
    case INTRINSIC_TIMES: *v = a * b; break;
    case INTRINSIC_DIVIDE:
      // Division by zero makes the value unknown. The division in C++ drops the fraction towards
      // zero, as Fortran's integer division does.
      if (b == 0) return false;
      *v = a / b;
      break;
    default:
      return false;
    }
    // A result outside 32 bits makes the whole expression unknown, which is what keeps the
    // operands of the next operation small enough.
    return *v >= INT32_MIN && *v <= INT32_MAX;
  }
  default:
    return false;
  }
}

static zor_try check_data_element_bounds(const zor_expr *e, const data_env &env) {
  const zor_symbol *sym = e->symbol;
  const zor_ref *r = e->ref;
  // Only a reference that starts with an array element is checked; whole arrays and scalars cannot
  // leave their bounds here.
  if (sym == nullptr || r == nullptr || r->type != REF_ARRAY || r->u.ar.type != AR_ELEMENT)
    return SUCCESS;
  const zor_array_spec *as = sym->as;
  if (as == nullptr || as->type != AS_EXPLICIT || r->u.ar.dimen != as->rank) return SUCCESS;
  for (int d = 0; d < as->rank && d < ZOR_MAX_DIMENSIONS; d++) {
    std::int64_t sub, lo, hi;
    // A subscript that cannot be evaluated skips its own dimension and leaves the others to be
    // checked. Likewise each bound is tested on its own, so a known lower bound counts even when
    // the upper one is not constant.
    if (!data_eval(r->u.ar.start[d], env, &sub)) continue;
    if (constant_int64_value(as->lower[d], &lo) && sub < lo) {
      zor_error("Data element below array lower bound at %L", &e->where);
      return FAILURE;
    }
    if (constant_int64_value(as->upper[d], &hi) && sub > hi) {
      zor_error("Data element above array upper bound at %L", &e->where);
      return FAILURE;
    }
  }
  return SUCCESS;
}

// Runs the loops of the statement as they would run in the program. Unlike data_variable_runs it
// evaluates loop bounds with the current outer iterators, so ((a(i,j), i=1,j), j=1,3) is followed
// element by element.
static zor_try check_data_bounds(zor_data_variable *var, data_env *env) {
  for (; var != nullptr; var = var->next) {
    // Paid once for each list item on each trip. When it is used up the rest goes unchecked and
    // the answer is SUCCESS, so a huge loop does not hold up the compilation.
    if (env->budget-- <= 0) return SUCCESS;
    if (var->expr != nullptr) {
      if (check_data_element_bounds(var->expr, *env) == FAILURE) return FAILURE;
      continue;
    }
    const zor_symbol *it = var->iter.var != nullptr ? var->iter.var->symbol : nullptr;
    std::int64_t start, end, step = 1;
    if (it == nullptr || !data_eval(var->iter.start, *env, &start) ||
        !data_eval(var->iter.end, *env, &end) ||
        (var->iter.step != nullptr && !data_eval(var->iter.step, *env, &step)) || step == 0)
      continue;
    const std::int64_t trips = std::max<std::int64_t>(0, (end - start + step) / step);
    // The entry is pushed once and its value changed on every trip, so the body sees the current
    // iteration. It is popped before the result is tested, which keeps the list balanced on
    // failure too.
    env->vars.emplace_back(it, start);
    zor_try t = SUCCESS;
    for (std::int64_t k = 0; k < trips && t == SUCCESS && env->budget > 0; k++) {
      env->vars.back().second = start + k * step;
      t = check_data_bounds(var->list, env);
    }
    env->vars.pop_back();
    if (t == FAILURE) return FAILURE;
  }
  return SUCCESS;
}

zor_try resolve_data(zor_data *d) {
  // Comes first because the pairing and the bounds check below read the types, ranks and
  // references that it resolves.
  if (resolve_data_variables(d->var) == FAILURE) return FAILURE;
  for (zor_data_value *v = d->value; v != nullptr; v = v->next) {
    zor_expr *e = v->expr;
    if (zor_resolve_expr(e) == FAILURE) return FAILURE;
    // After resolution a legal value is a constant or a structure, so an operation, a reference or
    // an array still left here was not reducible to one. A missing expression is passed over.
    if (e != nullptr && (e->type == EXPR_OP || e->type == EXPR_FUNCTION ||
                         e->type == EXPR_VARIABLE || e->type == EXPR_ARRAY ||
                         e->type == EXPR_PROCEDURE)) {
      zor_error("Illegal expression for DATA value at %L", &d->where);
      return FAILURE;
    }
  }
  // The number and types of the elements are compared before the loops are run, so a mismatch
  // there is reported ahead of a subscript out of bounds.
  if (check_data_pairing(d) == FAILURE) return FAILURE;
  data_env env;
  return check_data_bounds(d->var, &env);
}

// ---------------------------------------------------------------------------
// User operators and generic names
// ---------------------------------------------------------------------------

static zor_try check_uop(zor_symtree *st) {
  if (st == nullptr) return SUCCESS;
  // Both subtrees are visited whatever the first one returns, so every operator in the tree gets
  // its messages.
  zor_try t = check_uop(st->left);
  if (check_uop(st->right) == FAILURE) t = FAILURE;
  zor_user_op *uop = st->n.uop;
  if (uop == nullptr) return t;
  for (zor_interface *i = uop->operator_; i != nullptr; i = i->next) {
    if (i->sym == nullptr) continue;
    // An operator that is not PRIVATE can be used by other units, so its procedures count as
    // invoked even when nothing here calls them.
    if (uop->access != ACCESS_PRIVATE) i->sym->attr.invoked = 1;
    if (!i->sym->attr.function) {
      zor_error("User operator procedure '%s' at %L must be a FUNCTION", i->sym->name,
                &i->where);
      t = FAILURE;
    }
  }
  return t;
}

zor_try resolve_uop(zor_namespace *ns) { return check_uop(ns->uop_root); }

zor_try mark_intrinsic_operators(zor_namespace *ns) {
  for (int op = 0; op < ZOR_INTRINSIC_OPS; op++) {
    const zor_access access = ns->operator_access[op];
    // An operator counts as public when it is declared so, or when it has no access of its own and
    // the default is PUBLIC. An unknown default does not count as public here.
    if (access != ACCESS_PUBLIC &&
        !(access == ACCESS_UNKNOWN && ns->default_access == ACCESS_PUBLIC))
      continue;
    for (zor_interface *i = ns->operator_[op]; i != nullptr; i = i->next)
      if (i->sym != nullptr) i->sym->attr.invoked = 1;
  }
  return SUCCESS;
}

// Whether a specific is a function (for an INTRINSIC one: whether the
// intrinsic of its name is); -1 when that is not known.
static int function_kind(const zor_symbol *sym) {
  // The declared attributes decide first, and the intrinsic tables are asked only when neither is
  // set. A name found in both tables is taken for a function.
  if (sym->attr.function) return 1;
  if (sym->attr.subroutine) return 0;
  if (sym->attr.intrinsic) {
    if (zor_intrinsic_name(sym->name, 0)) return 1;
    if (zor_intrinsic_name(sym->name, 1)) return 0;
  }
  return -1;
}

static zor_try check_generic_tree(zor_symtree *st) {
  if (st == nullptr) return SUCCESS;
  zor_try t = check_generic_tree(st->left);
  if (check_generic_tree(st->right) == FAILURE) t = FAILURE;
  zor_interface *list = st->n.generic;
  // Holds the kind of the first specific for which it is known. Specifics of unknown kind are
  // passed over, so they neither set the kind nor conflict with it.
  int kind = -1;
  for (zor_interface *i = list; i != nullptr; i = i->next) {
    if (i->sym == nullptr) continue;
    if (st->access != ACCESS_PRIVATE) i->sym->attr.invoked = 1;
    const int k = function_kind(i->sym);
    if (k < 0) continue;
    if (kind < 0) {
      kind = k;
    } else if (k != kind) {
      zor_error("Interfaces of generic '%s' at %L must all be FUNCTIONs or SUBROUTINEs",
                st->name, &i->where);
      // Ends this node at its first conflict, so one generic name gives one message. The subtrees
      // were checked before, so their messages are not lost.
      return FAILURE;
    }
  }
  return t;
}

zor_try check_generic(zor_namespace *ns) { return check_generic_tree(ns->generic_root); }

// Unit tests of the parse-time interface routines that the end-to-end cases
// cannot reach directly: the outputs of the generic-specification matcher,
// the operator lists of enclosing scopes, type equality, and the
// end-of-file comparison of global references (which resolution records).

#include <string>
#include <vector>

#include "../parse/primary_fixture.h"
#include "../tree/fixture.h"
#include "resolve/resolve.h"

namespace {

// ---------------------------------------------------------------------------
// Generic specifications, read from real source lines
// ---------------------------------------------------------------------------

using GenericSpecTest = ExprTest;

// The last case shows that input which is no generic name or operator still gives MATCH_YES: the
// type becomes INTERFACE_NAMELESS and the leading blanks stay unread. The `.Cross.` case pins down
// that a user operator's name comes back in lower case and without its dots.
TEST_F(GenericSpecTest, Forms) {
  const struct {
    const char *text;
    interface_type type;
    const char *name;
    zor_intrinsic_op op;
    const char *rest;  // what is left on the line
  } cases[] = {
      {"assignment ( = ) x", INTERFACE_INTRINSIC_OP, "", INTRINSIC_ASSIGN, " x"},
      {"operator(+)", INTERFACE_INTRINSIC_OP, "", INTRINSIC_PLUS, ""},
      {"operator(.eq.)", INTERFACE_INTRINSIC_OP, "", INTRINSIC_EQ, ""},
      {"operator(/=)", INTERFACE_INTRINSIC_OP, "", INTRINSIC_NE, ""},
      {"operator(.not.)", INTERFACE_INTRINSIC_OP, "", INTRINSIC_NOT, ""},
      {"operator (.Cross.)", INTERFACE_USER_OP, "cross", INTRINSIC_USER, ""},
      {"operator", INTERFACE_GENERIC, "operator", INTRINSIC_NONE, ""},
      {"assignmentx", INTERFACE_GENERIC, "assignmentx", INTRINSIC_NONE, ""},
      {"norm, y", INTERFACE_GENERIC, "norm", INTRINSIC_NONE, ", y"},
      {"  (junk", INTERFACE_NAMELESS, "", INTRINSIC_NONE, "  (junk"},
  };
  for (const auto &c : cases) {
    load(c.text);
    // The outputs start with values that no case expects, here INTERFACE_ABSTRACT, "stale" and
    // INTRINSIC_PAREN, so an output the matcher forgets to set fails its comparison. A new case
    // that expects one of these values would lose that protection.
    interface_type type = INTERFACE_ABSTRACT;
    char name[ZOR_MAX_SYMBOL_LEN + 1] = "stale";
    zor_intrinsic_op op = INTRINSIC_PAREN;
    ASSERT_EQ(zor_match_generic_spec(&type, name, &op), MATCH_YES) << c.text;
    EXPECT_EQ(type, c.type) << c.text;
    EXPECT_STREQ(name, c.name) << c.text;
    EXPECT_EQ(op, c.op) << c.text;
    EXPECT_EQ(rest(), c.rest) << c.text;
  }
}

TEST_F(GenericSpecTest, Errors) {
  const struct {
    const char *text, *message;
  } cases[] = {
      {"operator(=)", "Syntax error in generic specification at (1)"},
      {"operator(.x. y)", "Syntax error in generic specification at (1)"},
      {"operator(.true.)", "The name 'true' cannot be used as a defined operator at (1)"},
      {"operator(.or.y)", "The name 'or' cannot be used as a defined operator at (1)"},
  };
  // The outputs stay uninitialized because nothing reads them after MATCH_ERROR. In the last case
  // `.or.` is an intrinsic operator, but the `y` before the closing parenthesis keeps it from
  // matching as one, and the message is then about the name 'or' and not about syntax.
  for (const auto &c : cases) {
    load(c.text);
    interface_type type;
    char name[ZOR_MAX_SYMBOL_LEN + 1];
    zor_intrinsic_op op;
    EXPECT_EQ(zor_match_generic_spec(&type, name, &op), MATCH_ERROR) << c.text;
    EXPECT_EQ(pending(), c.message) << c.text;
  }
}

// ---------------------------------------------------------------------------
// Lists, types and global references on a hand-made symbol table
// ---------------------------------------------------------------------------

class InterfaceTest : public SymbolTest {
 protected:
  // Symbols made through symbol(), which TearDown frees one by one. Other structures may share
  // them, but must not free them as well.
  std::vector<zor_symbol *> symbols;
  // Heads of the argument lists that TearDown frees. A test that frees a list itself has to take
  // it out of here first, and a list obtained in another way, such as a copy, has to be added.
  std::vector<zor_actual_arglist *> lists;

  // The lists go first, while the symbols named by their variable expressions still exist.
  // current_interface is global state and may point to a namespace or generic of the finished
  // test, so it is cleared before the next test can see it.
  void TearDown() override {
    for (zor_actual_arglist *a : lists) zor_free_actual_arglist(a);
    for (zor_symbol *s : symbols) zor_free_symbol(s);
    current_interface = zor_interface_info{};
    SymbolTest::TearDown();
  }

  // Names need not be unique: tests make several symbols called "x" or "f", each a separate
  // object. With BT_UNKNOWN the kind is forced to 0, whatever was passed.
  zor_symbol *symbol(const char *name, bt type = BT_UNKNOWN, int kind = 4) {
    zor_symbol *s = zor_new_symbol(name, zor_current_ns);
    s->ts.type = type;
    s->ts.kind = type == BT_UNKNOWN ? 0 : kind;
    symbols.push_back(s);
    return s;
  }

  // Call this before variable(s): the expression takes its rank from the symbol when it is built,
  // and nothing here updates it later.
  static void make_array(zor_symbol *s, array_type type) {
    s->attr.dimension = 1;
    s->as = static_cast<zor_array_spec *>(zor_getmem(sizeof(zor_array_spec)));
    s->as->rank = 1;
    s->as->type = type;
  }

  // Dummies of `proc` at columns 10, 11, ...
  void dummies(zor_symbol *proc, std::vector<zor_symbol *> syms) {
    // Starting the tail at proc->formal replaces a list already there and does not append to it. A
    // null entry is allowed and yields an argument without a symbol, which still uses up a column.
    // The last `next` is not written here, so the end of the list rests on zor_getmem returning
    // cleared memory.
    zor_formal_arglist **tail = &proc->formal;
    int column = 10;
    for (zor_symbol *s : syms) {
      auto *f = static_cast<zor_formal_arglist *>(zor_getmem(sizeof(zor_formal_arglist)));
      f->sym = s;
      f->where = at(column++);
      if (s != nullptr) s->attr.dummy = 1;
      *tail = f;
      tail = &f->next;
    }
  }

  // An actual list of the given expressions at columns 30, 31, ...
  zor_actual_arglist *actuals(std::vector<zor_expr *> exprs) {
    // A null expression gets a node but no column: {x, nullptr, y} puts x at 30 and y at 31. This
    // differs from dummies(), where a null entry does advance the column.
    zor_actual_arglist *head = nullptr, **tail = &head;
    int column = 30;
    for (zor_expr *e : exprs) {
      auto *a = static_cast<zor_actual_arglist *>(zor_getmem(sizeof(zor_actual_arglist)));
      a->type = ARG_EXPR;
      a->u.expr = e;
      if (e != nullptr) e->where = at(column++);
      *tail = a;
      tail = &a->next;
    }
    // An empty vector gives a null list, which is how a call without arguments is represented, and
    // leaves nothing to free.
    if (head != nullptr) lists.push_back(head);
    return head;
  }

  zor_expr *integer(int i) { return zor_int_expr(i); }
  zor_expr *variable(zor_symbol *s) { return zor_get_variable_expr(s, nullptr); }

  // A reference to the global `g` through the caller's symbol `sym`.
  void call(zor_gsymbol *g, zor_symbol *sym, std::vector<zor_expr *> exprs, int column = 40) {
    // The new reference is linked in at the head of g->ref, so the chain runs from newest to
    // oldest. The expected order of messages in the tests below depends on this.
    zor_locus where = at(column);
    zor_add_global_ref(g, sym, actuals(exprs), &where);
  }

  // Since if_source is left unset, a reference through this symbol counts as one with an implicit
  // interface. A test that needs an explicit interface sets if_source itself.
  zor_symbol *caller(const char *name = "f", bt type = BT_UNKNOWN) {
    zor_symbol *s = symbol(name, type);
    s->attr.flavor = FL_PROCEDURE;
    s->attr.external = 1;
    return s;
  }

  // The comparison covers all global symbols and forgets nothing between calls, so a mismatch that
  // was reported once is reported again by the next check(). Tests either expect the repeated
  // message or detach the old references first.
  std::string check() {
    return messages([] { zor_check_global_refs(); });
  }
};

TEST_F(InterfaceTest, OperatorListsOfEnclosingScopes) {
  zor_namespace *outer = zor_current_ns;
  zor_namespace *inner = zor_get_namespace(outer, 1);
  zor_symbol *plus = symbol("plus"), *other = symbol("other");

  current_interface = zor_interface_info{};
  current_interface.type = INTERFACE_INTRINSIC_OP;
  current_interface.op = INTRINSIC_PLUS;
  current_interface.ns = outer;
  EXPECT_EQ(zor_add_interface(plus, nullptr), SUCCESS);

  // The duplicate check looks through the enclosing scopes, so `plus` is refused in `inner`
  // although the list there is still empty. A new procedure goes into the list of the current
  // scope alone.
  current_interface.ns = inner;
  EXPECT_EQ(messages([&] { EXPECT_EQ(zor_add_interface(plus, nullptr), FAILURE); }),
            "Error: Entity 'plus' at (1) is already present in the interface");
  EXPECT_EQ(zor_add_interface(other, nullptr), SUCCESS);
  // The inner list now holds `other`, so this repeat shows that the search goes on to the outer
  // scope even when the inner list is not empty.
  EXPECT_EQ(messages([&] { EXPECT_EQ(zor_add_interface(plus, nullptr), FAILURE); }),
            "Error: Entity 'plus' at (1) is already present in the interface");
  ASSERT_NE(inner->operator_[INTRINSIC_PLUS], nullptr);
  EXPECT_EQ(inner->operator_[INTRINSIC_PLUS]->sym, other);
  EXPECT_EQ(inner->operator_[INTRINSIC_PLUS]->next, nullptr);

  // Nameless and abstract blocks keep no list.
  current_interface.type = INTERFACE_NAMELESS;
  // `plus` would be refused as a duplicate under INTERFACE_INTRINSIC_OP, so SUCCESS here shows
  // that the block type is looked at before the lists are searched.
  EXPECT_EQ(zor_add_interface(plus, nullptr), SUCCESS);
  current_interface.type = INTERFACE_ABSTRACT;
  EXPECT_EQ(zor_add_interface(plus, nullptr), SUCCESS);
  EXPECT_EQ(inner->operator_[INTRINSIC_PLUS]->next, nullptr);
  // The test made this namespace and must free it. current_interface.ns still points to it until
  // TearDown clears the structure, so no interface may be added after this line.
  zor_free_namespace(inner);
}

TEST_F(InterfaceTest, NewSpecificsGoToTheHead) {
  zor_symtree *g = zor_get_generic("g", nullptr);
  current_interface = zor_interface_info{};
  current_interface.type = INTERFACE_GENERIC;
  current_interface.generic = g;
  current_interface.ns = zor_current_ns;
  zor_symbol *a = symbol("a"), *b = symbol("b");
  // One specific gets an explicit locus and the other a null pointer, which stands for the current
  // locus. The locus from at(5) is expected to hold column 6, one more than the argument of at().
  zor_locus where = at(5);
  ASSERT_EQ(zor_add_interface(a, &where), SUCCESS);
  ASSERT_EQ(zor_add_interface(b, nullptr), SUCCESS);
  ASSERT_NE(g->n.generic, nullptr);
  EXPECT_EQ(g->n.generic->sym, b);
  EXPECT_EQ(g->n.generic->where.column, zor_current_locus.column);
  ASSERT_NE(g->n.generic->next, nullptr);
  EXPECT_EQ(g->n.generic->next->sym, a);
  EXPECT_EQ(g->n.generic->next->where.column, 6);
}

TEST_F(InterfaceTest, IntrinsicTypesCompareByKind) {
  zor_typespec i4{BT_INTEGER, 4, nullptr, nullptr, nullptr};
  zor_typespec i8{BT_INTEGER, 8, nullptr, nullptr, nullptr};
  zor_typespec r4{BT_REAL, 4, nullptr, nullptr, nullptr};
  EXPECT_EQ(zor_compare_types(&i4, &i4), 1);
  EXPECT_EQ(zor_compare_types(&i4, &i8), 0);
  EXPECT_EQ(zor_compare_types(&i4, &r4), 0);
}

// The comparisons go from structural equality of SEQUENCE types, through equality by name and
// module, to the special case of itype. Each type built by `make` is a separate symbol, so
// equality can't come from comparing pointers, except in the test of `a` with itself.
TEST_F(InterfaceTest, DerivedTypes) {
  // Two SEQUENCE types named "node" whose components point to their own type.
  auto make = [&](const char *module, int sequence) {
    zor_symbol *t = symbol("node");
    t->attr.flavor = FL_DERIVED;
    t->attr.sequence = sequence;
    t->module = module;
    zor_component *c = nullptr;
    EXPECT_EQ(zor_add_component(t, "value", &c), SUCCESS);
    c->ts = zor_typespec{BT_REAL, 4, nullptr, nullptr, nullptr};
    EXPECT_EQ(zor_add_component(t, "next", &c), SUCCESS);
    // The component refers back to its own type, so comparing two such types reaches the same pair
    // again through `next`. Without a stop for that, the comparison would not end.
    c->ts = zor_typespec{BT_DERIVED, 0, t, nullptr, nullptr};
    c->pointer = 1;
    return zor_typespec{BT_DERIVED, 0, t, nullptr, nullptr};
  };
  zor_typespec a = make(nullptr, 1), b = make(nullptr, 1);
  EXPECT_EQ(zor_compare_types(&a, &a), 1);
  EXPECT_EQ(zor_compare_types(&a, &b), 1) << "recursive SEQUENCE types end and agree";

  // One property of `b` is changed at a time. The pointer flag is put back before the access is
  // made private, because otherwise the second result of 0 would prove nothing about private
  // components.
  b.derived->components->next->pointer = 0;
  EXPECT_EQ(zor_compare_types(&a, &b), 0);
  b.derived->components->next->pointer = 1;
  b.derived->components->access = ACCESS_PRIVATE;
  EXPECT_EQ(zor_compare_types(&a, &b), 0) << "private components";

  zor_typespec c = make(nullptr, 0), d = make(nullptr, 0);
  EXPECT_EQ(zor_compare_types(&c, &d), 0) << "not SEQUENCE, no module";
  // Neither pair is SEQUENCE, and within each pair the name and module text agree. The pairs
  // differ in the module text alone, so the 0 for `g` and `h` shows that "(unique)" does not count
  // as a shared module.
  zor_typespec e = make("m", 0), f = make("m", 0), g = make("(unique)", 0), h = make("(unique)", 0);
  EXPECT_EQ(zor_compare_types(&e, &f), 1) << "same name from the same module";
  EXPECT_EQ(zor_compare_types(&g, &h), 0);

  // With itype set on one side the types differ although name and module still agree; setting it
  // on the other side as well makes them equal again.
  e.derived->attr.itype = ITYPE_C_PTR;
  EXPECT_EQ(zor_compare_types(&e, &f), 0);
  f.derived->attr.itype = ITYPE_C_PTR;
  EXPECT_EQ(zor_compare_types(&e, &f), 1);
}

TEST_F(InterfaceTest, ReferencesWithoutDefinitionCompareWithTheNewest) {
  zor_gsymbol *g = zor_get_gsymbol("f");
  g->type = GSYM_SUBROUTINE;
  zor_symbol *s = caller();
  call(g, s, {integer(1)});
  call(g, s, {integer(1)});
  EXPECT_EQ(check(), "");

  // The newest reference now has two arguments and both older ones have one, yet a single warning
  // is expected for the symbol.
  call(g, s, {integer(1), integer(2)});
  EXPECT_EQ(check(),
            "Warning (154): Inconsistent number of arguments in reference to 'f' at (1) and (2)");

  zor_gsymbol *h = zor_get_gsymbol("h");
  h->type = GSYM_FUNCTION;
  zor_symbol *x = symbol("x", BT_REAL);
  call(h, caller("h"), {variable(x)});
  // The integer call is the newer one and so serves as the standard, which is why INTEGER(4) comes
  // before REAL(4) in the message. The warning for 'f' appears again because its references are
  // still recorded.
  call(h, caller("h"), {integer(3)});
  EXPECT_EQ(messages([] { zor_check_global_refs(); }),
            "Warning (154): Inconsistent number of arguments in reference to 'f' at (1) and (2)\n"
            "Warning (155): Inconsistent types (INTEGER(4)/REAL(4)) in actual argument lists at (1) "
            "and (2)");
}

TEST_F(InterfaceTest, ReferencesAgainstTheDefinition) {
  zor_gsymbol *g = zor_get_gsymbol("f");
  g->type = GSYM_SUBROUTINE;
  zor_symbol *def = symbol("f");
  def->attr.subroutine = 1;
  dummies(def, {symbol("n", BT_INTEGER)});
  zor_define_global(g, def);
  EXPECT_EQ(g->global, def);

  zor_symbol *s = caller();
  // With a definition present, its one dummy is the standard and not the newest call. The
  // two-argument call is reported and the one-argument call agrees.
  call(g, s, {integer(1), integer(2)});
  call(g, s, {integer(1)});
  EXPECT_EQ(check(),
            "Warning (154): Inconsistent number of arguments in reference to 'f' at (1) and (2)");

  zor_symbol *r = symbol("r", BT_REAL);
  zor_gsymbol *t = zor_get_gsymbol("t");
  t->type = GSYM_SUBROUTINE;
  zor_symbol *tdef = symbol("t");
  dummies(tdef, {symbol("n", BT_INTEGER)});
  zor_define_global(t, tdef);
  call(t, caller("t"), {variable(r)});
  // This call has both a wrong type and one argument too many, but just the type is expected in
  // the output: the first mismatch found in a reference ends its comparison.
  call(t, caller("t"), {variable(r), integer(2)});
  zor_global_ref *checked = g->ref;  // the first symbol's references, checked above
  g->ref = nullptr;
  EXPECT_EQ(check(),
            "Warning (155): Inconsistent types (INTEGER(4)/REAL(4)) in actual argument lists at "
            "(1) and (2)\n"
            "Warning (155): Inconsistent types (INTEGER(4)/REAL(4)) in actual argument lists at "
            "(1) and (2)");
  // The references are put back before TearDown, because freeing an argument list unlinks the
  // reference that records it, and that needs the chain to be complete.
  g->ref = checked;
}

TEST_F(InterfaceTest, PointerAndAssumedShapeDummies) {
  zor_gsymbol *g = zor_get_gsymbol("p");
  g->type = GSYM_SUBROUTINE;
  zor_symbol *def = symbol("p");
  zor_symbol *ptr = symbol("ptr", BT_INTEGER), *arr = symbol("arr", BT_REAL);
  ptr->attr.pointer = 1;
  make_array(arr, AS_ASSUMED_SHAPE);
  dummies(def, {ptr, arr});
  zor_define_global(g, def);

  zor_symbol *i = symbol("i", BT_INTEGER), *ip = symbol("ip", BT_INTEGER);
  ip->attr.pointer = 1;
  zor_symbol *v = symbol("v", BT_REAL);
  make_array(v, AS_EXPLICIT);
  // This older call breaks two rules, since `i` is no pointer and `v` goes to an assumed-shape
  // dummy without an explicit interface. Its first argument decides, so it gives the pointer
  // warning. The newer call passes `ip` and gets as far as the array error, which is printed first
  // because newer references are compared first.
  call(g, caller("p"), {variable(i), variable(v)});
  call(g, caller("p"), {variable(ip), variable(v)});
  EXPECT_EQ(check(),
            "Error: Passing array at (1) to assumed-shape actual argument at (2) via an implicit "
            "interface\n"
            "Warning (156): Inconsistent pointer usage between (1) and (2)");

  // Through an explicit interface an array may go to an assumed-shape
  // dummy; the list, in the interface's order, is still compared.
  zor_global_ref *keep = g->ref;
  g->ref = nullptr;
  zor_symbol *explicit_caller = caller("p");
  explicit_caller->attr.if_source = IFSRC_IFBODY;
  call(g, explicit_caller, {variable(ip), variable(v)});
  EXPECT_EQ(check(), "");
  call(g, explicit_caller, {variable(ip), variable(v), integer(3)});
  EXPECT_EQ(check(),
            "Warning (154): Inconsistent number of arguments in reference to 'p' at (1) and "
            "(2)");
  // Exactly two calls were recorded after the chain was detached, so the second one is the tail
  // and the old references are hung behind it. Adding or removing a call above means changing this
  // line.
  g->ref->next->next = keep;
}

TEST_F(InterfaceTest, FunctionResults) {
  zor_gsymbol *g = zor_get_gsymbol("f");
  g->type = GSYM_FUNCTION;
  zor_symbol *def = symbol("f", BT_REAL);
  def->attr.function = 1;
  zor_define_global(g, def);
  call(g, caller("f", BT_REAL), {});
  EXPECT_EQ(check(), "");
  call(g, caller("f", BT_INTEGER), {});
  EXPECT_EQ(check(), "Error: FUNCTION 'f' is of type REAL(4) at (1) and type INTEGER(4) at (2)");
  zor_symbol *arr = caller("f", BT_REAL);
  make_array(arr, AS_EXPLICIT);
  // The INTEGER reference is still in the chain and still disagrees, but the output is expected to
  // hold the rank error of this newest reference alone.
  call(g, arr, {});
  EXPECT_EQ(check(), "Error: FUNCTION 'f' is of rank 0 at (1) and rank 1 at (2)");
}

TEST_F(InterfaceTest, CopiedAndFreedLists) {
  zor_gsymbol *g = zor_get_gsymbol("f");
  g->type = GSYM_SUBROUTINE;
  zor_symbol *s = caller();
  call(g, s, {integer(1)});
  zor_actual_arglist *one = lists.back();
  zor_actual_arglist *copy = zor_copy_actual_arglist(one);
  // Copying a list that a global reference records also records a reference for the copy, at the
  // head of the chain. The copy did not come from actuals(), so it has to be added here to be
  // freed.
  lists.push_back(copy);
  ASSERT_NE(g->ref, nullptr);
  EXPECT_EQ(g->ref->actual, copy);
  ASSERT_NE(g->ref->next, nullptr);
  EXPECT_EQ(g->ref->next->actual, one);

  call(g, s, {integer(1), integer(2)});
  zor_actual_arglist *two = lists.back();
  // Taking the list out before freeing it keeps TearDown from freeing it a second time. Had its
  // reference stayed, the two arguments against one would give warning 154 in the next check.
  lists.pop_back();
  zor_free_actual_arglist(two);
  EXPECT_EQ(check(), "") << "a freed list is no longer compared";
  ASSERT_NE(g->ref, nullptr);
  EXPECT_EQ(g->ref->actual, copy) << "the freed list's reference is unlinked";
}

// ---------------------------------------------------------------------------
// Choosing a specific and associating arguments
// ---------------------------------------------------------------------------

TEST_F(InterfaceTest, LatestMatchingSpecificWins) {
  // Two subroutines that both take one REAL, added one after the other
  // (the newer at the head), and a function that would take it too.
  auto specific = [&](const char *name, bool function) {
    zor_symbol *p = symbol(name);
    p->attr.flavor = FL_PROCEDURE;
    p->attr.if_source = IFSRC_DECL;
    if (function)
      p->attr.function = 1;
    else
      p->attr.subroutine = 1;
    dummies(p, {symbol("x", BT_REAL)});
    return p;
  };
  zor_symbol *older = specific("older", false), *newer = specific("newer", false);
  zor_symbol *func = specific("func", true);
  zor_interface *list = nullptr;
  // Linking at the head reverses the order, so the list reads func, newer, older.
  for (zor_symbol *s : {older, newer, func}) {
    auto *i = static_cast<zor_interface *>(zor_getmem(sizeof(zor_interface)));
    i->sym = s;
    i->next = list;
    list = i;
  }
  zor_actual_arglist *real_arg = actuals({variable(symbol("r", BT_REAL))});
  // The second argument chooses between subroutines (1) and functions (0). `func` stands first and
  // would accept the REAL, so it must be passed over here, and `newer` is then met before `older`.
  EXPECT_EQ(zor_search_interface(list, 1, &real_arg), newer);
  EXPECT_EQ(zor_search_interface(list, 0, &real_arg), func);
  zor_actual_arglist *int_arg = actuals({variable(symbol("i", BT_INTEGER))});
  EXPECT_EQ(zor_search_interface(list, 1, &int_arg), nullptr);
  // This releases the list nodes; the procedures in them still belong to the fixture and are freed
  // in TearDown.
  zor_free_interface(list);
}

TEST_F(InterfaceTest, NonElementalReferenceBeforeElemental) {
  // An elemental specific with a scalar dummy, added after one with a
  // rank-1 dummy: an array actual calls the rank-1 specific, a scalar the
  // elemental one.
  auto specific = [&](const char *name, bool elemental, bool array) {
    zor_symbol *p = symbol(name);
    p->attr.flavor = FL_PROCEDURE;
    p->attr.if_source = IFSRC_DECL;
    p->attr.function = 1;
    p->attr.elemental = elemental;
    zor_symbol *x = symbol("x", BT_REAL);
    if (array) make_array(x, AS_ASSUMED_SHAPE);
    dummies(p, {x});
    return p;
  };
  zor_symbol *vector = specific("vector", false, true);
  zor_symbol *element = specific("element", true, false);
  zor_interface *list = nullptr;
  for (zor_symbol *s : {vector, element}) {
    auto *i = static_cast<zor_interface *>(zor_getmem(sizeof(zor_interface)));
    i->sym = s;
    i->next = list;
    list = i;
  }
  zor_symbol *arr = symbol("arr", BT_REAL);
  make_array(arr, AS_EXPLICIT);
  zor_actual_arglist *array_arg = actuals({variable(arr)});
  ASSERT_EQ(array_arg->u.expr->rank, 1);
  // `element` is at the head and could take the array element by element, so a search that stopped
  // at the first match would return it. Getting `vector` shows that an elemental match is held
  // back until no other specific fits.
  EXPECT_EQ(zor_search_interface(list, 0, &array_arg), vector);
  zor_actual_arglist *scalar_arg = actuals({variable(symbol("r", BT_REAL))});
  EXPECT_EQ(zor_search_interface(list, 0, &scalar_arg), element);
  zor_free_interface(list);
}

TEST_F(InterfaceTest, AssociationPutsTheListInDummyOrder) {
  zor_symbol *p = symbol("p");
  p->attr.flavor = FL_PROCEDURE;
  p->attr.subroutine = 1;
  p->attr.if_source = IFSRC_DECL;
  zor_symbol *a = symbol("a", BT_INTEGER), *b = symbol("b", BT_REAL), *c = symbol("c", BT_REAL);
  c->attr.optional = 1;
  make_array(c, AS_ASSUMED_SHAPE);
  dummies(p, {a, b, c});

  // p(b=r, a=i): the head keeps its identity and now holds a's argument.
  zor_expr *r = variable(symbol("r", BT_REAL)), *i = variable(symbol("i", BT_INTEGER));
  zor_actual_arglist *list = actuals({r, i});
  list->name = zor_get_string("b");
  list->next->name = zor_get_string("a");
  zor_actual_arglist *head = list;
  zor_locus where = at(20);
  EXPECT_EQ(messages([&] { zor_procedure_use(p, &list, &where); }), "");
  // The arguments are reordered without changing which node comes first. Other holders of the
  // head, such as `lists` here or a recorded global reference, therefore keep a valid pointer to
  // the whole list.
  ASSERT_EQ(list, head);
  EXPECT_EQ(list->u.expr, i);
  ASSERT_NE(list->next, nullptr);
  EXPECT_EQ(list->next->u.expr, r);
  ASSERT_NE(list->next->next, nullptr);
  // The omitted optional `c` gets a node without an expression, which keeps the positions in step
  // with the dummies. It carries the dummy's type, and ARG_ARRAY_DESC because `c` is
  // assumed-shape.
  zor_actual_arglist *missing = list->next->next;
  EXPECT_EQ(missing->u.expr, nullptr);
  EXPECT_EQ(missing->missing_arg_type, BT_REAL);
  EXPECT_EQ(missing->type, ARG_ARRAY_DESC);
  EXPECT_EQ(missing->next, nullptr);

  // Associating the rebuilt list again changes nothing.
  EXPECT_EQ(messages([&] { zor_procedure_use(p, &list, &where); }), "");
  EXPECT_EQ(list->u.expr, i);
  EXPECT_EQ(list->next->next, missing);
}

TEST_F(InterfaceTest, CyclicTypesAndInterfacesEnd) {
  // A type whose component is of the type itself, without POINTER, as only
  // a module file can describe it, compared with a copy of itself.
  auto cyclic = [&]() {
    zor_symbol *t = symbol("loop");
    t->attr.flavor = FL_DERIVED;
    t->attr.sequence = 1;
    zor_component *c = nullptr;
    EXPECT_EQ(zor_add_component(t, "self", &c), SUCCESS);
    c->ts = zor_typespec{BT_DERIVED, 0, t, nullptr, nullptr};
    return zor_typespec{BT_DERIVED, 0, t, nullptr, nullptr};
  };
  zor_typespec t1 = cyclic(), t2 = cyclic();
  EXPECT_EQ(zor_compare_types(&t1, &t2), 1);

  // A chain of distinct SEQUENCE types deeper than any source would nest
  // is compared without exhausting the stack.
  auto chain = [&](int n) {
    zor_symbol *inner = nullptr;
    for (int k = 0; k < n; k++) {
      zor_symbol *t = symbol(zor_get_string(("c" + std::to_string(k)).c_str()));
      t->attr.flavor = FL_DERIVED;
      t->attr.sequence = 1;
      zor_component *c = nullptr;
      EXPECT_EQ(zor_add_component(t, "x", &c), SUCCESS);
      c->ts = inner != nullptr ? zor_typespec{BT_DERIVED, 0, inner, nullptr, nullptr}
                               : zor_typespec{BT_REAL, 4, nullptr, nullptr, nullptr};
      inner = t;
    }
    return zor_typespec{BT_DERIVED, 0, inner, nullptr, nullptr};
  };
  zor_typespec deep1 = chain(5000), deep2 = chain(5000);
  // The two chains have the same names and shape, yet 0 is expected: past some depth the
  // comparison gives up and calls the types different. Raising that limit beyond 5000 levels would
  // change this result.
  EXPECT_EQ(zor_compare_types(&deep1, &deep2), 0);

  // A procedure whose dummy procedure has the procedure's own interface,
  // passed to itself.
  zor_symbol *p = symbol("p");
  p->attr.flavor = FL_PROCEDURE;
  p->attr.subroutine = 1;
  p->attr.if_source = IFSRC_IFBODY;
  zor_symbol *d = symbol("d");
  d->attr.flavor = FL_PROCEDURE;
  d->attr.subroutine = 1;
  d->attr.if_source = IFSRC_IFBODY;
  d->formal = nullptr;
  dummies(p, {d});
  d->formal = p->formal;  // d's interface is p's: a cycle
  // The actual q has the same cyclic shape: the walk ends and they agree.
  zor_symbol *q = symbol("q");
  q->attr.flavor = FL_PROCEDURE;
  q->attr.subroutine = 1;
  q->attr.if_source = IFSRC_DECL;
  zor_symbol *e = symbol("e");
  e->attr.flavor = FL_PROCEDURE;
  e->attr.subroutine = 1;
  e->attr.if_source = IFSRC_IFBODY;
  dummies(q, {e});
  e->formal = q->formal;
  zor_expr *arg = variable(q);
  // `q` has no type of its own, so the expression must be marked as a procedure by hand for its
  // interface to be compared with that of `d`.
  arg->ts.type = BT_PROCEDURE;
  zor_actual_arglist *list = actuals({arg});
  zor_locus where = at(20);
  EXPECT_EQ(messages([&] { zor_procedure_use(p, &list, &where); }), "");

  // With a data dummy in place of e's cycle, the interfaces differ.
  zor_formal_arglist *cycle = e->formal;
  e->formal = nullptr;
  // dummies() gives `e` a list of its own and leaves the one it shared with `q` untouched, so no
  // list is freed through both symbols.
  dummies(e, {symbol("z", BT_REAL)});
  EXPECT_EQ(messages([&] { zor_procedure_use(p, &list, &where); }),
            "Error: Interface of actual procedure does not match interface of dummy procedure "
            "at (1)");
  (void)cycle;
  d->formal = nullptr;  // p and q own their lists
}

TEST_F(InterfaceTest, AmbiguityRules) {
  // Each case: the dummies of two specifics (type code, optional flag,
  // name), whether they are functions, and whether they are ambiguous.
  struct dummy_spec {
    bt type;
    int optional;
    const char *name;
  };
  const struct {
    // p1 is added first and p2 is then linked in front of it, so messages name p2 before p1. The
    // generic is named after p1, which must therefore differ between cases.
    const char *p1, *p2;
    bool f1, f2;
    // An optional dummy does not separate two specifics: in the "oa" case a call with one REAL
    // fits both once `z` is left out. In "ca" both REALs are required, so one REAL can't fit the
    // first specific.
    std::vector<dummy_spec> d1, d2;
    bool ambiguous;
  } cases[] = {
      {"ra", "rb", false, false, {{BT_REAL, 0, "x"}}, {{BT_REAL, 0, "y"}}, true},
      {"rc", "ic", false, false, {{BT_REAL, 0, "x"}}, {{BT_INTEGER, 0, "y"}}, false},
      {"oa", "ob", false, false, {{BT_REAL, 0, "x"}, {BT_REAL, 1, "z"}}, {{BT_REAL, 0, "x"}},
       true},
      {"fa", "sa", true, false, {{BT_REAL, 0, "x"}}, {{BT_REAL, 0, "y"}}, false},
      // Two REALs against one: the count rule tells them apart.
      {"ca", "cb", false, false, {{BT_REAL, 0, "x"}, {BT_REAL, 0, "y"}}, {{BT_REAL, 0, "x"}},
       false},
      // Same types in another order, told apart by the keywords.
      {"ka", "kb", false, false, {{BT_REAL, 0, "a"}, {BT_INTEGER, 0, "b"}},
       {{BT_INTEGER, 0, "a"}, {BT_REAL, 0, "b"}}, false},
      {"ea", "eb", false, false, {}, {}, true},
  };
  for (const auto &c : cases) {
    // A namespace and generic per case keep the specifics of one case from being compared with
    // those of another, so the output belongs to this case alone.
    zor_namespace *ns = zor_get_namespace(zor_current_ns, 0);
    zor_symtree *g = zor_get_generic(zor_get_string((std::string("gen_") + c.p1).c_str()), ns);
    auto specific = [&](const char *name, bool function, const std::vector<dummy_spec> &d) {
      zor_symbol *p = symbol(name);
      p->attr.flavor = FL_PROCEDURE;
      p->attr.if_source = IFSRC_DECL;
      if (function)
        p->attr.function = 1;
      else
        p->attr.subroutine = 1;
      std::vector<zor_symbol *> syms;
      for (const dummy_spec &x : d) {
        zor_symbol *s = symbol(x.name, x.type);
        s->attr.optional = x.optional;
        syms.push_back(s);
      }
      dummies(p, syms);
      auto *i = static_cast<zor_interface *>(zor_getmem(sizeof(zor_interface)));
      i->sym = p;
      i->where = at(5);
      i->next = g->n.generic;
      g->n.generic = i;
    };
    specific(c.p1, c.f1, c.d1);
    specific(c.p2, c.f2, c.d2);
    std::string out = messages([&] { zor_check_interfaces(ns); });
    if (c.ambiguous)
      EXPECT_EQ(out, std::string("Error: Ambiguous interfaces '") + c.p2 + "' and '" + c.p1 +
                         "' in generic interface 'gen_" + c.p1 + "' at (1)")
          << c.p1;
    else
      EXPECT_EQ(out, "") << c.p1;
    zor_free_namespace(ns);
  }
}

TEST_F(InterfaceTest, SecondDefinitions) {
  zor_gsymbol *g = zor_get_gsymbol("f");
  g->type = GSYM_FUNCTION;
  // The first definition stays the standard for the later ones. After the failed attempt with pure
  // 0, definitions with pure 1 draw no PURE error, so the rejected symbol has not replaced the
  // first.
  auto define = [&](int pure, std::vector<zor_symbol *> dummy_syms) {
    zor_symbol *f = symbol("f", BT_REAL);
    f->attr.function = 1;
    f->attr.pure = pure;
    dummies(f, dummy_syms);
    return messages([&] { zor_define_global(g, f); });
  };
  zor_symbol *in = symbol("a", BT_INTEGER);
  in->attr.intent = INTENT_IN;
  EXPECT_EQ(define(1, {in}), "");
  EXPECT_EQ(define(0, {in}), "Error: Differing PURE attribute in FUNCTION 'f' at (1) and (2)");
  // A null entry counts as an argument, so two stand against one. The next line has the opposite
  // case, where the new definition is the shorter one, and expects the same message.
  EXPECT_EQ(define(1, {in, nullptr}), "Error: Extra formal argument for 'f' at (1)");
  EXPECT_EQ(define(1, {}), "Error: Extra formal argument for 'f' at (1)");
  zor_symbol *out = symbol("a", BT_INTEGER);
  out->attr.intent = INTENT_OUT;
  EXPECT_EQ(define(1, {out}),
            "Error: Differing INTENT attributes in formal arguments at (1) and (2)");
  // The intent is left unset and so also differs from INTENT_IN, but the flavor message is the one
  // expected, so flavor is compared before intent.
  zor_symbol *proc = symbol("a", BT_INTEGER);
  proc->attr.flavor = FL_PROCEDURE;
  EXPECT_EQ(define(1, {proc}),
            "Error: Different procedure/variable flavors in formal arguments at (1) and (2)");
  zor_symbol *optional = symbol("a", BT_INTEGER);
  // Matching the intent of the first definition leaves OPTIONAL as the sole difference; without
  // this line the INTENT message could come first.
  optional->attr.intent = INTENT_IN;
  optional->attr.optional = 1;
  EXPECT_EQ(define(1, {optional}),
            "Error: Differing OPTIONAL attributes in formal arguments at (1) and (2)");
}

}  // namespace

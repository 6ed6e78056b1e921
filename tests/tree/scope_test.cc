// Scopes: host association along the parser's state stack, freeing of
// namespaces with shared and formal-namespace symbols, implied-DO scoping,
// statement labels, implicit typing, global names and symbol queries.
#include <vector>

#include "fixture.h"

namespace {

// Fixture that builds the parser's state stack and the namespaces by hand, so a test can set up a
// nesting without parsing a program. The two are separate: push() changes only the state stack,
// enter_contained() only the namespace. A test that enters a contained scope must set
// zor_current_ns back to the host before it ends.
class ScopeTest : public SymbolTest {
 protected:
  // Owns the states made by push(). The stack links them only through `previous`, so this list is
  // what lets TearDown() delete each one once, whatever the test did with zor_state_stack.
  std::vector<zor_state_data *> pushed;

  // Pushes a state by hand on top of the stack.
  void push(zor_compile_state s) {
    auto *p = new zor_state_data{};
    p->state = s;
    p->previous = zor_state_stack;
    zor_state_stack = p;
    pushed.push_back(p);
  }
  void TearDown() override {
    for (zor_state_data *p : pushed) delete p;
    SymbolTest::TearDown();
  }

  // Creates the symbol, or finds it, in the current namespace. A new symbol stays pending until
  // zor_commit_symbols(), so a test that later calls zor_undo_symbols() must commit first to keep
  // it. Result 0 is success; the tests below also meet 1 for an ambiguous name and 2 for a
  // host-associated one.
  zor_symbol *make(const char *name) {
    zor_symbol *s;
    EXPECT_EQ(zor_get_symbol(name, nullptr, &s), 0);
    return s;
  }

  // A contained scope of the current one, made current.
  zor_namespace *enter_contained() {
    // The argument 1 makes the child take over its parent's implicit types. The old head of the
    // contained list must be saved in `sibling` before `contained` is overwritten, or earlier
    // children would be lost. Once linked here, the child is freed together with its parent.
    zor_namespace *child = zor_get_namespace(zor_current_ns, 1);
    child->sibling = zor_current_ns->contained;
    zor_current_ns->contained = child;
    zor_current_ns = child;
    return child;
  }
};

TEST_F(ScopeTest, HostSymbolIsSharedNotCopied) {
  push(COMP_PROGRAM);
  zor_namespace *host = zor_current_ns;
  zor_symbol *x = make("x");
  // Without this commit the undo further down would take back x itself and not just the local node
  // that refers to it.
  zor_commit_symbols();
  push(COMP_CONTAINS);
  push(COMP_SUBROUTINE);
  // The DO block on top checks that the lookup walks down through block states to the subroutine
  // and the CONTAINS below it, and does not judge by the top state alone.
  push(COMP_DO);
  enter_contained();

  zor_symbol *found;
  EXPECT_EQ(zor_get_ha_symbol("x", &found), 0);
  EXPECT_EQ(found, x);
  // One reference comes from the host's node and one from the node that the lookup added to the
  // contained scope, so 1 + 1 = 2. The symbol itself is not duplicated.
  EXPECT_EQ(x->refs, 2);
  EXPECT_NE(zor_find_symtree(zor_current_ns->sym_root, "x"), nullptr);

  // Undo removes the local node again; commit keeps it.
  zor_undo_symbols();
  EXPECT_EQ(zor_find_symtree(zor_current_ns->sym_root, "x"), nullptr);
  EXPECT_EQ(x->refs, 1);
  EXPECT_EQ(zor_get_ha_symbol("x", &found), 0);
  zor_commit_symbols();
  EXPECT_EQ(x->refs, 2);

  // The host's symbol may not be changed from here.
  zor_symbol *again;
  // Result 2 sets this case apart from the ambiguous name, which gives 1. The local node made by
  // host association is what turns the request down.
  EXPECT_EQ(messages([&] { EXPECT_EQ(zor_get_symbol("x", nullptr, &again), 2); }),
            "Error: Symbol 'x' at (1) has already been host associated");

  // A name unknown everywhere is created locally.
  zor_symbol *y;
  EXPECT_EQ(zor_get_ha_symbol("y", &y), 0);
  EXPECT_EQ(y->ns, zor_current_ns);
  zor_commit_symbols();
  zor_current_ns = host;
}

TEST_F(ScopeTest, OwnProcedureAndEntryMayBeChangedFromInside) {
  push(COMP_PROGRAM);
  zor_namespace *host = zor_current_ns;
  zor_symbol *f = make("f");
  EXPECT_EQ(zor_add_function(&f->attr, "f"), SUCCESS);
  zor_commit_symbols();
  push(COMP_CONTAINS);
  push(COMP_FUNCTION);
  zor_namespace *child = enter_contained();
  // Naming f as the procedure of this scope is what makes the difference from the test above:
  // zor_get_symbol() now returns 0 for a symbol reached by host association, where x gave 2.
  child->proc_name = f;
  zor_symbol *found;
  EXPECT_EQ(zor_get_ha_symbol("f", &found), 0);
  EXPECT_EQ(zor_get_symbol("f", nullptr, &found), 0);
  EXPECT_EQ(found, f);
  zor_commit_symbols();
  zor_current_ns = host;
}

TEST_F(ScopeTest, InterfaceBodySeesTheHostOnlyWithImport) {
  push(COMP_PROGRAM);
  zor_namespace *host = zor_current_ns;
  zor_symbol *t = make("t");
  zor_commit_symbols();
  push(COMP_INTERFACE);
  push(COMP_FUNCTION);
  // Made with the host as parent but not linked into its contained list, so freeing the host would
  // not reach it and the test has to free it itself.
  zor_namespace *body = zor_get_namespace(host, 0);
  zor_current_ns = body;

  zor_symbol *local;
  EXPECT_EQ(zor_get_ha_symbol("t", &local), 0);
  EXPECT_NE(local, t);
  EXPECT_EQ(local->ns, body);
  // Removes the local t again. If it stayed, the next lookup would find it in the body and never
  // get as far as the host, whatever the import flag says.
  zor_undo_symbols();

  body->import = 1;
  zor_symbol *imported;
  EXPECT_EQ(zor_get_ha_symbol("t", &imported), 0);
  EXPECT_EQ(imported, t);
  zor_commit_symbols();
  zor_free_namespace(body);
  // The import raised the count to 2; freeing the body gives back its one reference and leaves the
  // host's symbol alive.
  EXPECT_EQ(t->refs, 1);
  zor_current_ns = host;
}

TEST_F(ScopeTest, EnumStateKeepsNamesLocal) {
  push(COMP_PROGRAM);
  zor_namespace *host = zor_current_ns;
  zor_symbol *e = make("e");
  zor_commit_symbols();
  // The ENUM state lies between the subroutine and the program, where the first test has CONTAINS.
  // The lookup does not pass it, so a new e is made in the inner scope although the host has one.
  push(COMP_ENUM);
  push(COMP_SUBROUTINE);
  zor_namespace *inner = enter_contained();
  zor_symbol *found;
  EXPECT_EQ(zor_get_ha_symbol("e", &found), 0);
  EXPECT_NE(found, e);
  EXPECT_EQ(found->ns, inner);
  zor_commit_symbols();
  zor_current_ns = host;
}

TEST_F(ScopeTest, AmbiguousNamesAreReported) {
  zor_symbol *s = make("amb");
  s->module = zor_get_string("m1");
  zor_commit_symbols();
  // The flag belongs to the tree node, not to the symbol: it is the name in this scope that is
  // ambiguous. The symbol's module only decides how the message ends.
  zor_find_symtree(zor_current_ns->sym_root, "amb")->ambiguous = 1;
  zor_symbol *r;
  EXPECT_EQ(messages([&] { EXPECT_EQ(zor_find_symbol("amb", nullptr, 0, &r), 1); }),
            "Error: Name 'amb' at (1) is an ambiguous reference to 'amb' from module 'm1'");
  s->module = nullptr;
  EXPECT_EQ(messages([&] { EXPECT_EQ(zor_get_symbol("amb", nullptr, &r), 1); }),
            "Error: Name 'amb' at (1) is an ambiguous reference to 'amb' from current program "
            "unit");
}

TEST_F(ScopeTest, SameNameTwiceInOneTreeIsAnInternalError) {
  zor_symtree *root = nullptr;
  zor_new_symtree(&root, "dup");
  // A death test runs its statement in a child process, so the failed insertion leaves this
  // process's tree alone. It still holds exactly one "dup", and the single delete below empties
  // it.
  EXPECT_EXIT(zor_new_symtree(&root, "dup"), testing::ExitedWithCode(3), "Internal error");
  zor_delete_symtree(&root, "dup");
  EXPECT_EQ(root, nullptr);
}

TEST_F(ScopeTest, FreeingHandlesFormalAndContainedNamespaces) {
  // A procedure whose interface body references it back.
  zor_namespace *unit = zor_current_ns;
  // The nodes below are entered by hand, so the counts must be raised by hand too. f has one
  // reference from the unit and one from the body, 2 in all, while f in turn owns the body through
  // formal_ns. This cycle has to be broken when the unit is freed.
  zor_symbol *f = make("f");
  zor_namespace *body = zor_get_namespace(unit, 0);
  zor_symtree *st = zor_new_symtree(&body->sym_root, "f");
  st->n.sym = f;
  f->refs++;
  body->proc_name = f;
  f->formal_ns = body;
  // A body that references the procedure twice (name and result).
  zor_symbol *g = make("g");
  zor_namespace *gbody = zor_get_namespace(unit, 0);
  zor_new_symtree(&gbody->sym_root, "g")->n.sym = g;
  zor_new_symtree(&gbody->sym_root, "g_result")->n.sym = g;
  // Two nodes in the body plus the one in the unit make 3 references. Freeing must therefore count
  // how many of them come from the symbol's own formal namespace, and not assume a single one.
  g->refs += 2;
  gbody->proc_name = g;
  g->formal_ns = gbody;
  // A contained procedure whose own scope is its formal namespace.
  zor_symbol *c = make("c");
  zor_namespace *inner = zor_get_namespace(unit, 1);
  // The scope can now be reached in two ways, through the unit's contained list and through
  // c->formal_ns, yet it may be freed only once.
  unit->contained = inner;
  zor_new_symtree(&inner->sym_root, "c")->n.sym = c;
  c->refs++;
  inner->proc_name = c;
  c->formal_ns = inner;
  zor_commit_symbols();

  zor_free_namespace(unit);  // the sanitizer build checks that nothing leaks or is freed twice
  // The unit just freed was also zor_current_ns, so the symbol tables are set up again before the
  // fixture's own teardown.
  zor_symbol_init_2();
}

TEST_F(ScopeTest, ImpliedDoVariableGetsStatementScope) {
  // x = [(i, i=1,3)] with i new: no symbol i is left, a temporary is used.
  set_source("x = [(i, i=1,3)]");
  // Looks a name up as the parser would on meeting it at the given column. Columns count from 0:
  // in the first source text the bracket is at 4, the element i at 6 and the DO variable i at 9.
  // zor_def_locus must be set before the lookup, which may create the symbol.
  auto var = [&](const char *name, int column) {
    zor_def_locus = at(column);
    zor_symbol *s;
    EXPECT_EQ(zor_get_ha_symbol(name, &s), 0);
    auto *e = static_cast<zor_expr *>(zor_getmem(sizeof(zor_expr)));
    e->type = EXPR_VARIABLE;
    e->symbol = s;
    e->where = at(column);
    return e;
  };
  // Builds an array constructor with a single element. With a DO variable the element gets an
  // iterator and stands for an implied DO. The outer expression takes over both parts, so freeing
  // it frees them as well.
  auto constructor = [&](zor_expr *element, zor_expr *do_var, int column) {
    auto *c = static_cast<zor_constructor *>(zor_getmem(sizeof(zor_constructor)));
    c->expr = element;
    if (do_var) {
      c->iterator = static_cast<zor_iterator *>(zor_getmem(sizeof(zor_iterator)));
      c->iterator->var = do_var;
    }
    auto *e = static_cast<zor_expr *>(zor_getmem(sizeof(zor_expr)));
    e->type = EXPR_ARRAY;
    e->value.constructor.c = c;
    e->where = at(column);
    return e;
  };

  zor_expr *ac = constructor(var("i", 6), var("i", 9), 4);
  zor_fixup_ac(ac);
  zor_symbol *i;
  // Result 0 only says that the name is not ambiguous. Whether a symbol exists is told by the
  // pointer, which is null when none was found.
  EXPECT_EQ(zor_find_symbol("i", nullptr, 0, &i), 0);
  EXPECT_EQ(i, nullptr);
  zor_symbol *t = ac->value.constructor.c->expr->symbol;
  // The element and the iterator must be moved to the same temporary; otherwise the element would
  // no longer refer to the variable that the loop steps.
  EXPECT_EQ(t, ac->value.constructor.c->iterator->var->symbol);
  EXPECT_EQ(strncmp(t->name, "SC", 2), 0);
  EXPECT_TRUE(t->attr.st_construct && t->attr.artificial);
  EXPECT_EQ(t->ts.type, BT_INTEGER);
  EXPECT_EQ(t->ts.kind, zor_default_integer_kind(1));
  zor_commit_symbols();
  zor_free_expr(ac);

  // x = i + sum([(i, i=1,3)]): the i outside was created first and stays.
  set_source("x = i + sum([(i, i=1,3)])");
  // This lookup must come before the constructor is built, so that i already exists at column 4,
  // ahead of the bracket at 12. The fix-up then swaps only the two uses inside the implied DO.
  zor_expr *outer = var("i", 4);
  ac = constructor(var("i", 14), var("i", 17), 12);
  zor_fixup_ac(ac);
  EXPECT_EQ(zor_find_symbol("i", nullptr, 0, &i), 0);
  EXPECT_EQ(i, outer->symbol);
  EXPECT_NE(ac->value.constructor.c->expr->symbol, i);
  EXPECT_FALSE(i->attr.restore);
  EXPECT_TRUE(i->attr.used);
  zor_commit_symbols();
  zor_free_expr(ac);
  zor_free_expr(outer);

  // [(j, j=1,2), j]: the last element refers to j outside the implied DO.
  set_source("y = [(j, j=1,2), j]");
  ac = constructor(var("j", 6), var("j", 9), 4);
  ac->value.constructor.c->next =
      static_cast<zor_constructor *>(zor_getmem(sizeof(zor_constructor)));
  // Here j was first created inside the implied DO, at a column before this one. The fix-up may
  // not drop it as it dropped i in the first case, because this element has no iterator of its own
  // and still needs the outer j.
  zor_expr *last = var("j", 17);
  ac->value.constructor.c->next->expr = last;
  zor_fixup_ac(ac);
  zor_symbol *j;
  EXPECT_EQ(zor_find_symbol("j", nullptr, 0, &j), 0);
  EXPECT_EQ(j, last->symbol);
  zor_commit_symbols();
  zor_free_expr(ac);

  // An existing variable used as implied-DO variable is put back and marked.
  set_source("z = [(k, k=1,2)]");
  zor_symbol *k = make("k");
  EXPECT_EQ(zor_add_flavor(&k->attr, FL_VARIABLE, "k"), SUCCESS);
  zor_commit_symbols();
  ac = constructor(var("k", 6), var("k", 9), 4);
  // Added after the commit, so it is a pending change. The fix-up takes k back to its committed
  // state, in which it is a plain variable, and leaves no saved copy in old_symbol.
  EXPECT_EQ(zor_add_pointer(&k->attr, "k"), SUCCESS);
  zor_fixup_ac(ac);
  EXPECT_FALSE(k->attr.pointer);
  EXPECT_TRUE(k->attr.st_construct0);
  EXPECT_EQ(k->old_symbol, nullptr);
  zor_commit_symbols();
  zor_free_expr(ac);
}

TEST_F(ScopeTest, DataImpliedDoVariable) {
  // DATA (a(n), n=1,3) / ... /: n gets a default-kind temporary.
  zor_symbol *n;
  ASSERT_EQ(zor_get_symbol("n", nullptr, &n), 0);
  auto *v = static_cast<zor_data_variable *>(zor_getmem(sizeof(zor_data_variable)));
  v->iter.var = static_cast<zor_expr *>(zor_getmem(sizeof(zor_expr)));
  v->iter.var->type = EXPR_VARIABLE;
  v->iter.var->symbol = n;
  // The nested list stands for a(n), reduced to a bare reference to n. The fix-up has to go down
  // into it and replace n there as well as in the iterator.
  v->list = static_cast<zor_data_variable *>(zor_getmem(sizeof(zor_data_variable)));
  v->list->expr = static_cast<zor_expr *>(zor_getmem(sizeof(zor_expr)));
  v->list->expr->type = EXPR_VARIABLE;
  v->list->expr->symbol = n;
  zor_fixup_data(v);
  zor_symbol *gone;
  EXPECT_EQ(zor_find_symbol("n", nullptr, 0, &gone), 0);
  EXPECT_EQ(gone, nullptr);
  EXPECT_TRUE(v->list->expr->symbol->attr.st_construct);
  zor_commit_symbols();
  // The wrapper exists only for cleaning up: zor_free_data() frees the variable list along with
  // it.
  auto *d = static_cast<zor_data *>(zor_getmem(sizeof(zor_data)));
  d->var = v;
  zor_free_data(d);
}

TEST_F(ScopeTest, StatementLabels) {
  zor_locus first = at(2), second = at(8);
  zor_st_label *l10 = zor_get_st_label(10);
  EXPECT_EQ(zor_get_st_label(10), l10);
  EXPECT_EQ(l10->defined, ST_LABEL_UNKNOWN);
  zor_define_st_label(l10, ST_LABEL_TARGET, &first);
  // The message puts the new definition at (1) and the earlier one at (2). The first definition
  // stays in force, as the next check shows: label 10 still counts as a branch target.
  EXPECT_EQ(messages([&] { zor_define_st_label(l10, ST_LABEL_TARGET, &second); }),
            "Error: Duplicate statement label 10 at (1) and (2)");
  EXPECT_EQ(messages([&] { EXPECT_EQ(zor_reference_st_label(l10, ST_LABEL_FORMAT), FAILURE); }),
            "Error: Label 10 at (1) previously used as branch target");

  zor_st_label *l20 = zor_get_st_label(20);
  zor_define_st_label(l20, ST_LABEL_FORMAT, &first);
  EXPECT_EQ(messages([&] { EXPECT_EQ(zor_reference_st_label(l20, ST_LABEL_TARGET), FAILURE); }),
            "Error: Label 20 at (1) previously used as a FORMAT label");
  EXPECT_EQ(zor_reference_st_label(l20, ST_LABEL_FORMAT), SUCCESS);

  // GOTO 30 ... 30 FORMAT: and the reverse.
  zor_st_label *l30 = zor_get_st_label(30);
  EXPECT_EQ(zor_reference_st_label(l30, ST_LABEL_TARGET), SUCCESS);
  EXPECT_EQ(messages([&] { zor_define_st_label(l30, ST_LABEL_FORMAT, &second); }),
            "Error: Label 30 at (1) already referenced as branch target");
  zor_st_label *l40 = zor_get_st_label(40);
  EXPECT_EQ(zor_reference_st_label(l40, ST_LABEL_FORMAT), SUCCESS);
  EXPECT_EQ(messages([&] { zor_define_st_label(l40, ST_LABEL_TARGET, &second); }),
            "Error: Label 40 at (1) already referenced as a format label");

  // A statement that may not be branched to.
  zor_st_label *l50 = zor_get_st_label(50);
  zor_define_st_label(l50, ST_LABEL_BAD_TARGET, &first);
  // Defining a label as a bad target also sets how it is referenced, though nothing has referred
  // to it yet.
  EXPECT_EQ(l50->referenced, ST_LABEL_BAD_TARGET);
  // A null label means the statement has none, and is accepted without a message.
  EXPECT_EQ(zor_reference_st_label(nullptr, ST_LABEL_TARGET), SUCCESS);

  // Internal labels count up for the whole run, across namespaces.
  zor_st_label *a = zor_get_st_label(-1);
  EXPECT_GE(a->value, 100000);
  EXPECT_EQ(a->defined, ST_LABEL_TARGET);
  zor_namespace *saved = zor_current_ns;
  zor_current_ns = zor_get_namespace(saved, 0);
  zor_st_label *b = zor_get_st_label(-1);
  EXPECT_EQ(b->value, a->value + 1);
  zor_free_namespace(zor_current_ns);
  zor_current_ns = saved;

  // Freeing unlinks from the middle and from the head.
  zor_free_st_label(l30);
  zor_free_st_label(a);
  // Six labels were made in this namespace, 10 to 50 and the internal a. Two are freed, which
  // leaves 4; b went with its own namespace. The walk also checks that the back links were mended.
  int count = 0;
  for (zor_st_label *p = zor_current_ns->st_labels; p; p = p->next) {
    EXPECT_NE(p->value, 30);
    if (p->next) {
      EXPECT_EQ(p->next->prev, p);
    }
    count++;
  }
  EXPECT_EQ(count, 4);
}

// A unit may define every label from 1 to 99999: each is found again
// directly, per namespace, and a freed label is made afresh.
TEST_F(ScopeTest, ManyStatementLabelsAreFoundByNumber) {
  // Label n is kept at index n - 1, so labels[499] is label 500 and labels[41] is label 42.
  std::vector<zor_st_label *> labels;
  for (int n = 1; n <= 99999; n++) labels.push_back(zor_get_st_label(n));
  for (int n = 1; n <= 99999; n++) ASSERT_EQ(zor_get_st_label(n), labels[n - 1]);

  zor_namespace *saved = zor_current_ns;
  zor_current_ns = zor_get_namespace(saved, 0);
  zor_st_label *inner = zor_get_st_label(500);
  EXPECT_NE(inner, labels[499]);
  EXPECT_EQ(zor_get_st_label(500), inner);
  zor_free_namespace(zor_current_ns);
  zor_current_ns = saved;

  zor_free_st_label(labels[41]);
  // Checked by its contents and not by comparing it with the old pointer, since the allocator may
  // hand out the same address again.
  zor_st_label *again = zor_get_st_label(42);
  EXPECT_EQ(again->value, 42);
  EXPECT_EQ(again->defined, ST_LABEL_UNKNOWN);
  EXPECT_EQ(zor_get_st_label(42), again);
}

TEST_F(ScopeTest, ImplicitTypesFollowDefaultsOptionsAndParents) {
  zor_namespace *ns = zor_current_ns;
  EXPECT_EQ(ns->default_type['i' - 'a'].type, BT_INTEGER);
  EXPECT_EQ(ns->default_type['n' - 'a'].type, BT_INTEGER);
  EXPECT_EQ(ns->default_type['h' - 'a'].type, BT_REAL);
  EXPECT_EQ(ns->default_type['o' - 'a'].type, BT_REAL);
  EXPECT_EQ(ns->default_type['i' - 'a'].kind, 4);
  EXPECT_EQ(ns->default_type['a' - 'a'].kind, 4);

  // The options are read when a namespace is created, so they must be set before the call. They
  // are global, and are put back to 0 so that they do not affect the namespaces made later.
  zor_option.default_integer = 8;
  zor_option.r_value = 8;
  zor_namespace *wide = zor_get_namespace(nullptr, 0);
  EXPECT_EQ(wide->default_type['k' - 'a'].kind, 8);
  EXPECT_EQ(wide->default_type['x' - 'a'].kind, 8);
  zor_free_namespace(wide);
  zor_option.default_integer = 0;
  zor_option.r_value = 0;

  zor_option.implicit_none = 1;
  zor_namespace *none = zor_get_namespace(nullptr, 0);
  EXPECT_EQ(none->default_type['k' - 'a'].type, BT_UNKNOWN);
  // A contained scope inherits its host's types, whatever the option.
  ns->default_type['z' - 'a'].type = BT_LOGICAL;
  // implicit_none is still set here, and that is the point: with a parent and argument 1 the types
  // are copied from the host, while the parentless namespace above got BT_UNKNOWN.
  zor_namespace *child = zor_get_namespace(ns, 1);
  EXPECT_EQ(child->default_type['z' - 'a'].type, BT_LOGICAL);
  EXPECT_EQ(child->default_type['k' - 'a'].type, BT_INTEGER);
  zor_option.implicit_none = 0;
  zor_free_namespace(none);
  zor_free_namespace(child);
}

TEST_F(ScopeTest, DefaultTypeOfASymbol) {
  zor_symbol *k = make("k");
  EXPECT_EQ(zor_set_default_type(k, 1, nullptr), SUCCESS);
  EXPECT_EQ(k->ts.type, BT_INTEGER);
  EXPECT_TRUE(k->attr.implicit_type);
  // A type given later must agree with the implicit one.
  zor_typespec real{};
  real.type = BT_REAL;
  real.kind = 4;
  EXPECT_EQ(messages([&] { EXPECT_EQ(zor_add_type(k, &real), FAILURE); }),
            "Error: Symbol 'k' at (1) being given type REAL(4) already has implicit type "
            "INTEGER(4)");
  zor_typespec integer{};
  integer.type = BT_INTEGER;
  integer.kind = 4;
  // A matching declaration confirms the implicit type and clears implicit_type. From then on the
  // type counts as declared, so giving even the same type once more is an error.
  EXPECT_EQ(zor_add_type(k, &integer), SUCCESS);
  EXPECT_FALSE(k->attr.implicit_type);
  EXPECT_EQ(messages([&] { EXPECT_EQ(zor_add_type(k, &integer), FAILURE); }),
            "Error: Symbol 'k' at (1) already has basic type of INTEGER");

  EXPECT_EQ(zor_set_implicit_none(), SUCCESS);
  EXPECT_EQ(messages([&] { EXPECT_EQ(zor_set_implicit_none(), FAILURE); }),
            "Error: Duplicate IMPLICIT NONE statement at (1)");
  zor_symbol *x = make("x");
  // Two failing calls, but one message: the first call marks the symbol as untyped, and the second
  // sees the mark and keeps quiet.
  EXPECT_EQ(messages([&] {
              EXPECT_EQ(zor_set_default_type(x, 1, nullptr), FAILURE);
              EXPECT_EQ(zor_set_default_type(x, 1, nullptr), FAILURE);
            }),
            "Error: Symbol 'x' at (1) has no IMPLICIT type");
  EXPECT_TRUE(x->attr.untyped);

  zor_symbol *m = make("m");
  m->attr.flavor = FL_MODULE;
  EXPECT_EQ(messages([&] { EXPECT_EQ(zor_add_type(m, &integer), FAILURE); }),
            "Error: Symbol 'm' at (1) cannot have a type");
}

TEST_F(ScopeTest, ImplicitCharacterWithoutLengthGetsItsOwnLengthNode) {
  auto *shared = static_cast<zor_charlen *>(zor_getmem(sizeof(zor_charlen)));
  shared->next = zor_current_ns->cl_list;
  zor_current_ns->cl_list = shared;
  // A reference, so the assignments below change the namespace's own entry for the letter c.
  zor_typespec &c = zor_current_ns->default_type['c' - 'a'];
  c.type = BT_CHARACTER;
  c.kind = 1;
  c.cl = shared;
  zor_symbol *s = make("cs");
  EXPECT_EQ(zor_set_default_type(s, 0, nullptr), SUCCESS);
  // Each symbol needs a node of its own, or a length set for one would show up in every other
  // symbol typed by the same letter. The new node goes to the head of cl_list.
  EXPECT_NE(s->ts.cl, shared);
  EXPECT_EQ(zor_current_ns->cl_list, s->ts.cl);
}

// Runs the IMPLICIT matcher over `text` (what follows the keyword) and
// returns its result and message.
struct implicit_result {
  match m;
  std::string text;
};

TEST_F(ScopeTest, ImplicitStatement) {
  // Matching only collects the letters and types; zor_set_implicit() puts them into the namespace.
  // The cases that fail below therefore leave the default types as they were.
  auto run = [&](const char *text) {
    set_source(text);
    implicit_result r{MATCH_NO, ""};
    r.text = messages([&] { r.m = zor_match_implicit(); });
    return r;
  };
  implicit_result r = run(" real (a-c)");
  EXPECT_EQ(r.m, MATCH_YES) << r.text;
  zor_set_implicit();
  // Letters are indexed from a = 0, so a-c covers 0 to 2: index 1 is b, index 2 the last letter
  // set, and index 3, which is d, must stay untouched.
  EXPECT_EQ(zor_current_ns->default_type[1].type, BT_REAL);
  EXPECT_EQ(zor_current_ns->default_type[1].kind, 4);
  EXPECT_TRUE(zor_current_ns->set_flag[2]);
  EXPECT_FALSE(zor_current_ns->set_flag[3]);

  // The first parentheses after real hold the kind and the second the letters, so the matcher has
  // to tell the two apart.
  r = run(" real(8) (d-f), logical (g)");
  EXPECT_EQ(r.m, MATCH_YES) << r.text;
  zor_set_implicit();
  EXPECT_EQ(zor_current_ns->default_type['e' - 'a'].kind, 8);
  EXPECT_EQ(zor_current_ns->default_type['g' - 'a'].type, BT_LOGICAL);

  // The clash lies within one statement: q is in p-q and is named again. In the next case b
  // clashes with the earlier statement that set a-c.
  r = run(" integer (p-q), real (q)");
  EXPECT_EQ(r.m, MATCH_ERROR);
  EXPECT_EQ(r.text, "Error: Letter 'Q' already set in IMPLICIT statement at (1)");
  r = run(" integer (b)");
  EXPECT_EQ(r.text, "Error: Letter 'B' already set in IMPLICIT statement at (1)");
  r = run("");
  EXPECT_EQ(r.text, "Error: Empty IMPLICIT statement at (1)");
  // A range that runs backwards is an error, not an empty range.
  r = run(" integer (z-x)");
  EXPECT_EQ(r.m, MATCH_ERROR);
  r = run(" integer k");
  EXPECT_EQ(r.m, MATCH_ERROR);
}

TEST_F(ScopeTest, GlobalNames) {
  zor_locus p1 = at(1), p2 = at(5);
  zor_gsymbol *g = zor_check_global("foo", GSYM_PROGRAM, &p1);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g, zor_get_gsymbol("foo"));
  EXPECT_EQ(zor_find_gsymbol(zor_gsym_root, "foo"), g);
  zor_gsymbol *again = nullptr;
  // The clash is reported at the new use, p2, with the first use, p1, as (2). The null result
  // tells the caller that the name was not granted.
  EXPECT_EQ(messages([&] { again = zor_check_global("foo", GSYM_SUBROUTINE, &p2); }),
            "Error: Global name 'foo' at (1) is already being used as a PROGRAM at (2)");
  EXPECT_EQ(again, nullptr);
  // A common block may be named in many places, so a repeated claim of this kind returns the same
  // entry where a second program or subroutine would clash.
  EXPECT_EQ(zor_check_global("blk", GSYM_COMMON, &p1), zor_check_global("blk", GSYM_COMMON, &p2));
  zor_gsymbol *bd = zor_check_global("bd", GSYM_BLOCK_DATA, &p1);
  EXPECT_EQ(messages([&] { zor_global_used(bd, &p2); }),
            "Error: Global name 'bd' at (1) is already being used as a BLOCK DATA at (2)");
  EXPECT_EQ(zor_get_gsymbol("new")->type, GSYM_UNKNOWN);
}

TEST_F(ScopeTest, SymbolQueries) {
  // Names of 63 characters are the longest that Fortran 2003 allows. Quotes and colon included,
  // the result has 1 + 63 + 1 + 63 + 1 = 129 characters, which a buffer sized for one name could
  // not hold.
  std::string m(63, 'm'), n(63, 'n');
  zor_symbol *s = make(n.c_str());
  s->module = zor_get_string(m.c_str());
  EXPECT_EQ(std::string(zor_symbol_name(s)), "'" + m + ":" + n + "'");
  s->module = nullptr;
  EXPECT_EQ(std::string(zor_symbol_name(s)), "'" + n + "'");

  zor_symbol *mod = make("mo");
  mod->attr.flavor = FL_MODULE;
  // Makes the current namespace a module's scope. v has no access of its own, so the answer
  // follows the namespace's default_access, and v counts as static because it belongs to a module.
  zor_current_ns->proc_name = mod;
  zor_symbol *v = make("v");
  EXPECT_EQ(zor_symbol_access(v), ACCESS_PUBLIC);
  zor_current_ns->default_access = ACCESS_PRIVATE;
  EXPECT_EQ(zor_symbol_access(v), ACCESS_PRIVATE);
  EXPECT_TRUE(zor_module_symbol(v));
  EXPECT_TRUE(zor_static_symbol(v));
  // The queries below are about symbols outside a module, so the namespace must stop being one
  // first.
  zor_current_ns->proc_name = nullptr;

  // The names matter: iv is an integer by the implicit rule for i, rv a real by the rule for r,
  // and only an integer can be an iterator variable.
  zor_symbol *i = make("iv");
  EXPECT_TRUE(zor_iterator_variable(i));
  zor_symbol *r = make("rv");
  EXPECT_FALSE(zor_iterator_variable(r));
  EXPECT_FALSE(zor_local_symbol(r));
  EXPECT_EQ(zor_add_pointer(&r->attr, "rv"), SUCCESS);
  EXPECT_TRUE(zor_local_symbol(r));

  // Components: duplicates and the predicates through nested types.
  zor_symbol *inner = make("inner");
  zor_component *c;
  EXPECT_EQ(zor_add_component(inner, "p", &c), SUCCESS);
  c->allocatable = 1;
  EXPECT_EQ(messages([&] { EXPECT_EQ(zor_add_component(inner, "p", &c), FAILURE); }),
            "Error: Component 'p' at (1) already declared at (2)");
  zor_symbol *outer = make("outer");
  // From here c is the component q of outer, no longer p of inner. The predicate has to go from
  // outer through q into inner to find the allocatable p.
  EXPECT_EQ(zor_add_component(outer, "q", &c), SUCCESS);
  c->ts.type = BT_DERIVED;
  c->ts.derived = inner;
  EXPECT_TRUE(zor_allocatable_component(outer));
  EXPECT_FALSE(zor_pointer_component(outer));
  c->pointer = 1;  // not followed through a pointer
  EXPECT_FALSE(zor_allocatable_component(outer));
  EXPECT_TRUE(zor_pointer_component(outer));
  // A type counts as defined once it has components. outer has q and is returned as it is, while
  // "later" has none and is refused.
  EXPECT_EQ(zor_use_derived(outer), outer);
  zor_symbol *undefined = make("later");
  EXPECT_EQ(messages([&] { EXPECT_EQ(zor_use_derived(undefined), nullptr); }),
            "Error: Derived type 'later' at (1) is being used before it is defined");

  // Generic names and user operators.
  EXPECT_FALSE(zor_generic_name("gen"));
  zor_symtree *g = zor_get_generic("gen", nullptr);
  EXPECT_EQ(g->access, ACCESS_UNKNOWN);
  EXPECT_TRUE(zor_generic_name("gen"));
  EXPECT_EQ(zor_find_generic("gen", nullptr), g);
  zor_user_op *u = zor_get_uop("plus");
  EXPECT_EQ(zor_get_uop("plus"), u);
  EXPECT_EQ(zor_find_uop("plus", nullptr), u);
  EXPECT_EQ(u->access, ACCESS_UNKNOWN);
  zor_commit_symbols();
}

TEST_F(ScopeTest, UsageInPureProceduresAndProtected) {
  push(COMP_PROGRAM);
  zor_namespace *host = zor_current_ns;
  zor_symbol *h = make("h");
  zor_commit_symbols();
  push(COMP_CONTAINS);
  push(COMP_SUBROUTINE);
  zor_namespace *child = enter_contained();
  zor_symbol *p = make("p");
  p->attr.flavor = FL_PROCEDURE;
  p->attr.pure = 1;
  child->proc_name = p;
  zor_locus where = at(3);
  // The third argument marks a defining use. h belongs to the host and p is pure, so defining h
  // from inside is refused; the message names the attribute that forbids it.
  EXPECT_EQ(messages([&] { zor_set_usage(h, &where, 1, 0); }),
            "Error: Host-associated variable 'h' is used in a defining context in a PURE "
            "procedure at (1)");
  p->attr.pure = 0;
  p->attr.elemental = 1;
  EXPECT_EQ(messages([&] { zor_set_usage(h, &where, 1, 0); }),
            "Error: Host-associated variable 'h' is used in a defining context in an ELEMENTAL "
            "procedure at (1)");
  zor_symbol *q = make("q");
  q->attr.use_assoc = 1;
  q->attr.protected_ = 1;
  EXPECT_EQ(messages([&] { zor_set_usage(q, &where, 1, 1); }),
            "Error: PROTECTED variable 'q' cannot be used in a defining context at (1)");
  // A refused use leaves the symbol unmarked. The next call only reads q, which PROTECTED allows,
  // and so sets both flags.
  EXPECT_FALSE(q->attr.used);
  zor_set_usage(q, &where, 0, 1);
  EXPECT_TRUE(q->attr.used && q->attr.used_formal);
  child->proc_name = nullptr;
  zor_commit_symbols();
  zor_current_ns = host;
}

}  // namespace

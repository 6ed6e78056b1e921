// The dependency flags between the target of an array assignment and its
// source, and the one aliasing rule that decides whether the scalarizer
// copies the source first.

#include <gtest/gtest.h>

#include "../parse/primary_fixture.h"
#include "resolve/resolve.h"

namespace {

// Expressions are built by hand here and not matched from text. Each one goes through `keep`, so a
// test can build operands in the middle of a call and leave freeing them to TearDown.
class DependencyTest : public ExprTest {
 protected:
  // The statement is never matched; the load is there for the namespace and the current position
  // that the builders use.
  void SetUp() override { load("x = 1"); }

  // A rank-1 REAL array (or scalar for rank 0) with the given attributes.
  zor_symbol *array(const char *name, int rank, bool pointer = false, bool target = false,
                    bool equivalenced = false) {
    zor_symbol *sym = nullptr;
    EXPECT_EQ(zor_get_symbol(name, nullptr, &sym), 0);
    sym->ts.type = BT_REAL;
    sym->ts.kind = 4;
    sym->attr.flavor = FL_VARIABLE;
    sym->attr.pointer = pointer;
    sym->attr.target = target;
    sym->attr.equivalenced = equivalenced;
    if (rank > 0) {
      auto *as = static_cast<zor_array_spec *>(zor_getmem(sizeof(zor_array_spec)));
      as->rank = rank;
      // A pointer gets deferred shape without bounds; every other array runs from 1 to 10.
      as->type = pointer ? AS_DEFERRED : AS_EXPLICIT;
      if (!pointer) {
        as->lower[0] = zor_int_expr(1);
        as->upper[0] = zor_int_expr(10);
      }
      sym->as = as;
      sym->attr.dimension = 1;
    }
    zor_commit_symbols();
    return sym;
  }
  zor_expr *whole(zor_symbol *sym) { return keep(zor_get_variable_expr(sym, &zor_current_locus)); }
  // Turns the full reference that the new expression comes with into a section. `sym` must be an
  // array, since a scalar has no reference to rewrite.
  zor_expr *section(zor_symbol *sym, int lo, int hi) {
    zor_expr *e = zor_get_variable_expr(sym, &zor_current_locus);
    zor_array_ref *ar = &e->ref->u.ar;
    ar->type = AR_SECTION;
    ar->dimen = 1;
    ar->dimen_type[0] = DIMEN_RANGE;
    ar->start[0] = zor_int_expr(lo);
    ar->end[0] = zor_int_expr(hi);
    return keep(e);
  }
  // Takes over `subscript`, which is freed along with the element. The rank has to be set to 0 by
  // hand, because the expression was built with the rank of the whole array.
  zor_expr *element(zor_symbol *sym, zor_expr *subscript) {
    zor_expr *e = zor_get_variable_expr(sym, &zor_current_locus);
    zor_array_ref *ar = &e->ref->u.ar;
    ar->type = AR_ELEMENT;
    ar->dimen = 1;
    ar->dimen_type[0] = DIMEN_ELEMENT;
    ar->start[0] = subscript;
    e->rank = 0;
    return keep(e);
  }
  zor_expr *keep(zor_expr *e) {
    made.push_back(e);
    return e;
  }
  void TearDown() override {
    // The expressions refer to symbols, so they are freed before the base class tears down.
    for (zor_expr *e : made) zor_free_expr(e);
    made.clear();
    ExprTest::TearDown();
  }
  std::vector<zor_expr *> made;
};

// The flag alone does not settle the copy: the first two rows both give 1, but only a = a + 1
// reads each element just where it is stored. For a(2:10) = a(1:9), storing a(2) first would
// destroy the value that a(3) still needs. In the fifth row a occurs only inside the subscript of
// b, and that counts as well. Its subscript is copied because `element` already registered the
// original, which would otherwise be freed twice.
TEST_F(DependencyTest, FlagsOfTheTargetsOwnVariable) {
  zor_symbol *a = array("a", 1), *b = array("b", 1);
  struct {
    zor_expr *target, *source;
    int flags;
    bool copy;
  } cases[] = {
      {whole(a), whole(a), 1, false},                 // a = a + 1
      {section(a, 2, 10), whole(a), 1, true},         // a(2:10) = a
      {section(a, 2, 10), section(a, 1, 9), 2, true}, // overlapping sections
      {whole(a), element(a, zor_int_expr(1)), 4, true},     // a = a(1)
      {whole(a), element(b, zor_copy_expr(element(a, zor_int_expr(2)))), 4, true},
      {whole(a), whole(b), 0, false},
  };
  for (auto &c : cases) {
    EXPECT_EQ(zor_check_dependency(c.target, c.source), c.flags);
    EXPECT_EQ(zor_needs_copy(c.target, c.source), c.copy);
  }
}

TEST_F(DependencyTest, PointersTargetsAndEquivalences) {
  // The flags after the rank are pointer, target and equivalenced, in that order. The symbols
  // behind e1, e2 and plain are named e, f and c.
  zor_symbol *t = array("t", 1, false, true), *p = array("p", 1, true),
             *q = array("q", 1, true), *e1 = array("e", 1, false, false, true),
             *e2 = array("f", 1, false, false, true), *plain = array("c", 1);
  EXPECT_EQ(zor_check_dependency(whole(t), whole(p)), 8);
  EXPECT_EQ(zor_check_dependency(whole(e1), whole(e2)), 16);
  // Either side a POINTER and the other a POINTER or TARGET.
  EXPECT_TRUE(zor_needs_copy(whole(p), whole(t)));
  EXPECT_TRUE(zor_needs_copy(whole(t), whole(p)));
  EXPECT_TRUE(zor_needs_copy(whole(p), whole(q)));
  EXPECT_TRUE(zor_needs_copy(whole(e1), whole(e2)));
  // `plain` is neither POINTER nor TARGET, so nothing can alias it and no copy is made.
  EXPECT_FALSE(zor_needs_copy(whole(plain), whole(t)));
  EXPECT_FALSE(zor_needs_copy(whole(p), whole(plain)));
  // The same pointer on both sides reads and stores the same element at each step, so it needs no
  // copy, unlike two different pointers.
  EXPECT_FALSE(zor_needs_copy(whole(p), whole(p)));
  // The FORALL test: any reference, by name or through an alias.
  EXPECT_TRUE(zor_refers_to(whole(p), whole(t)));
  EXPECT_FALSE(zor_refers_to(whole(plain), whole(t)));
}

}  // namespace

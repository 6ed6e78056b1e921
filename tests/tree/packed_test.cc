// Unit tests of packed constant arrays: what packs and what stays a list,
// that every element reads back equal in value, kind and position to the
// element a list holds, the builder's fall-back to a list, copying and
// unpacking, and the cost of an element.

#include <string>
#include <vector>

#include "../parse/primary_fixture.h"

namespace {

using PackedTest = ExprTest;

// The text of a scalar constant: kind, value and the column of its position;
// the sign of a zero and the class of a special real included.
std::string constant_text(const zor_expr *e) {
  if (e == nullptr) return "<none>";
  if (e->type != EXPR_CONSTANT) return "<not constant>";
  std::string s = std::to_string(e->ts.type) + "_" + std::to_string(e->ts.kind) + ":";
  switch (e->ts.type) {
  case BT_INTEGER:
    s += bi_to_string(big_copy(e->value.integer));
    break;
  case BT_REAL:
    s += bg_to_string(big_copy(e->value.real));
    break;
  case BT_COMPLEX:
    s += bg_to_string(big_copy(e->value.complex.r)) + "," +
         bg_to_string(big_copy(e->value.complex.i));
    break;
  case BT_LOGICAL:
    s += e->value.logical ? "T" : "F";
    break;
  default:
    s += "?";
  }
  return s + "@" + std::to_string(e->where.column);
}

// The texts of all elements of array `e`, read through the element accessor.
std::string element_texts(zor_expr *e) {
  std::string s;
  for (int n = 0;; n++) {
    zor_expr *x = zor_get_array_element(e, n);
    if (x == nullptr) break;
    s += constant_text(x) + " ";
    zor_free_expr(x);
  }
  return s;
}

// The texts of the elements of a plain list.
std::string list_texts(zor_expr *e) {
  std::string s;
  for (zor_constructor *c = zor_constructor_list(e); c != nullptr; c = c->next)
    s += constant_text(c->expr) + " ";
  return s;
}

// Matches `text` as an initialisation expression and expands it.
zor_expr *expanded(PackedTest *t, const std::string &text) {
  zor_expr *e = t->expr(text);
  if (e == nullptr) return nullptr;
  simp_t saved = zor_simplify_mode;
  zor_simplify_mode = SIMP_INIT;
  EXPECT_EQ(zor_simplify_expr(e), SUCCESS) << text << ": " << t->pending();
  zor_simplify_mode = saved;
  return e;
}

TEST_F(PackedTest, ElementsReadBackAsTheListHoldsThem) {
  const struct {
    const char *text;
    bool packed;
  } cases[] = {
      {"[1, -2, 3, 2147483647, -2147483647-1]", true},
      {"[(i*3, i=1,4), 7]", true},
      {"[9223372036854775807_8, -9223372036854775807_8-1_8, 0_8]", true},
      {"[1_1, -128_1]", true},
      {"[1.0, -0.0, 0.1, 3.4028235e38, 1.0e-45]", true},
      {"[0.1d0, -2.5d-310, 1.0d300]", true},
      {"[0.1_10, -1.0e-4940_10, 1.0e4931_10]", true},
      {"[(1.0, -2.5), (0.0, 3.0)]", true},
      {"[(0.1d0, -0.0d0)]", true},
      {"[.true., .false., .true._1]", false},  // two kinds of LOGICAL: an error, a list
      {"[.true., .false.]", true},
      {"['ab', 'cd']", false},
      {"[(i, i=1,0)]", false},
  };
  for (const auto &c : cases) {
    zor_expr *e = expanded(this, c.text);
    ASSERT_NE(e, nullptr) << c.text;
    (void)pending();
    EXPECT_EQ(zor_is_packed(e), c.packed) << c.text;
    std::string packed = element_texts(e);
    // The list the packed form stands for, made from a copy.
    zor_expr *copy = zor_copy_expr(e);
    std::string listed = list_texts(copy);
    EXPECT_FALSE(zor_is_packed(copy)) << c.text;
    EXPECT_EQ(packed, listed) << c.text;
    // Packing the list again gives the same elements.
    zor_pack_constructor(copy);
    EXPECT_EQ(zor_is_packed(copy), c.packed) << c.text;
    EXPECT_EQ(element_texts(copy), packed) << c.text;
    bignum size = zor_array_size(copy);
    ASSERT_NE(size, nullptr) << c.text;
    EXPECT_EQ(bi_to_string(size), std::to_string(std::count(packed.begin(), packed.end(), ' ')))
        << c.text;
    zor_free_expr(copy);
    zor_free_expr(e);
  }
}

TEST_F(PackedTest, ImpliedDoElementsShareTheirPosition) {
  zor_expr *e = expanded(this, "[(i, i=1,3), 7, (-i, i=1,2)]");
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(zor_is_packed(e));
  EXPECT_EQ(element_texts(e), "2_4:1@3 2_4:2@3 2_4:3@3 2_4:7@14 2_4:-1@18 2_4:-2@18 ");
  EXPECT_EQ(e->value.constructor.packed->nruns, 3);
  zor_free_expr(e);
}

// Special reals, which no constant expression writes, built by hand.
TEST_F(PackedTest, SpecialRealsPackExactly) {
  load("x");
  zor_element_list list{};
  const int sign[] = {1, -1, 1};
  const ff_class cls[] = {FF_INFINITY, FF_INFINITY, FF_NAN};
  for (int i = 0; i < 3; i++) {
    zor_expr *x = zor_constant_result(BT_REAL, 8, &zor_current_locus);
    x->value.real = big_permanent(bg_get_exceptional(cls[i], 8, sign[i]));
    zor_add_element(&list, x, &zor_current_locus);
  }
  zor_expr *e = zor_start_constructor(nullptr, &zor_current_locus);
  zor_take_elements(&list, e);
  ASSERT_TRUE(zor_is_packed(e));
  EXPECT_EQ(element_texts(e), "3_8:Inf@1 3_8:-Inf@1 3_8:NaN@1 ");
  zor_free_expr(e);
}

// An element that does not pack (another kind, a value beyond int64, an
// element with a position of its own) turns the list plain from there on,
// with every element kept in order.
TEST_F(PackedTest, BuilderFallsBackToAListInOrder) {
  load("[1, 2]");
  zor_locus here = zor_current_locus, there = here;
  there.column += 3;
  auto integer = [&](bignum v, int kind, const zor_locus &where) {
    zor_expr *x = zor_constant_result(BT_INTEGER, kind, &where);
    x->value.integer = big_permanent(v);
    return x;
  };
  const struct {
    const char *name;
    int kind;
    bignum (*value)();
    bool own_position;
    const char *elements;
  } cases[] = {
      {"another kind", 8, [] { return int_to_bi(3); }, false, "2_4:1@1 2_4:2@1 2_8:3@1 "},
      {"beyond int64", 4, [] { return bi_2n(70); }, false,
       "2_4:1@1 2_4:2@1 2_4:1180591620717411303424@1 "},
      {"own position", 4, [] { return int_to_bi(3); }, true, "2_4:1@1 2_4:2@1 2_4:3@4 "},
  };
  for (const auto &c : cases) {
    zor_element_list list{};
    zor_add_element(&list, integer(int_to_bi(1), 4, here), &here);
    zor_add_element(&list, integer(int_to_bi(2), 4, here), &here);
    EXPECT_NE(list.packed, nullptr) << c.name;
    // The element's own position differs from its node's.
    zor_expr *odd = integer(c.value(), c.kind, c.own_position ? there : here);
    zor_add_element(&list, odd, &here);
    EXPECT_EQ(list.packed, nullptr) << c.name;
    zor_add_element(&list, integer(int_to_bi(4), 4, here), &here);
    zor_expr *e = zor_start_constructor(nullptr, &here);
    zor_take_elements(&list, e);
    EXPECT_FALSE(zor_is_packed(e)) << c.name;
    EXPECT_EQ(list_texts(e), std::string(c.elements) + "2_4:4@1 ") << c.name;
    zor_free_expr(e);
  }
}

// Folding over packed operands keeps the result packed.
TEST_F(PackedTest, FoldedOperationsStayPacked) {
  const struct {
    const char *text, *elements;
  } cases[] = {
      {"[(i, i=1,3)] * 2", "2_4:2@3 2_4:4@3 2_4:6@3 "},
      {"10 - [(i, i=1,3)]", "2_4:9@1 2_4:8@1 2_4:7@1 "},
      {"-[(i, i=1,2)]", "2_4:-1@4 2_4:-2@4 "},
      {"[(i, i=1,2)] + [(10*i, i=1,2)]", "2_4:11@3 2_4:22@3 "},
  };
  for (const auto &c : cases) {
    zor_expr *e = expr(c.text);
    ASSERT_NE(e, nullptr) << c.text;
    EXPECT_EQ(zor_check_init_expr(e), SUCCESS) << c.text << ": " << pending();
    ASSERT_EQ(e->type, EXPR_ARRAY) << c.text;
    EXPECT_TRUE(zor_is_packed(e)) << c.text;
    EXPECT_EQ(element_texts(e), c.elements) << c.text;
    zor_free_expr(e);
  }
}

// An element costs its machine value (8 bytes for an INTEGER, 4 for a
// default REAL) and the room the vector grows into, whatever the count; a
// list cost about 300 bytes an element.
TEST_F(PackedTest, ElementCostIsBounded) {
  if (zor_memory_in_use(MEM_TREE) < 0) GTEST_SKIP() << "no accounts under the sanitizer";
  const struct {
    const char *body;
    long max_bytes;
  } cases[] = {
      {"i", 17},
      {"i*0.5", 9},
  };
  for (const auto &c : cases)
    for (long n : {1L << 14, 1L << 17}) {
      std::string text = "[(" + std::string(c.body) + ", i=1," + std::to_string(n) + ")]";
      load(text);
      std::int64_t before = zor_memory_in_use(MEM_TREE);
      zor_expr *e = nullptr;
      ASSERT_EQ(zor_match_expr(&e), MATCH_YES);
      simp_t saved = zor_simplify_mode;
      zor_simplify_mode = SIMP_INIT;
      EXPECT_EQ(zor_simplify_expr(e), SUCCESS) << text;
      zor_simplify_mode = saved;
      std::int64_t bytes = zor_memory_in_use(MEM_TREE) - before;
      ASSERT_TRUE(zor_is_packed(e)) << text;
      EXPECT_EQ(zor_packed_count(e), n);
      EXPECT_LE(bytes, c.max_bytes * n) << text;
      zor_free_expr(e);
    }
}

}  // namespace

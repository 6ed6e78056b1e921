// Unit tests of what resolving a SELECT CASE leaves in the tree that the
// display does not show: the ascending `cprev`/`cnext` chain of all ranges
// of the construct, and the common kind of an INTEGER construct.

#include <cstring>
#include <string>
#include <vector>

#include "../parse/primary_fixture.h"
#include "resolve/resolve.h"

namespace {

class SelectTest : public ExprTest {
 protected:
  zor_code *select = nullptr;

  void SetUp() override { load("  i = 1"); }
  void TearDown() override {
    zor_free_statements(select);
    select = nullptr;
    ExprTest::TearDown();
  }

  // A SELECT on `selector`, without CASE blocks yet.
  void begin(zor_expr *selector) {
    select = zor_get_code(EXEC_SELECT, nullptr);
    select->expr = selector;
  }

  // Appends a CASE block holding the ranges given as (low, high) pairs;
  // `single` ranges share one expression.
  zor_code *block(std::vector<zor_case *> ranges) {
    zor_code *b = zor_get_code(EXEC_SELECT, nullptr);
    zor_case **tail = &b->ext.case_list;
    for (zor_case *c : ranges) {
      *tail = c;
      tail = &c->next;
    }
    zor_code **end = &select->block;
    while (*end != nullptr) end = &(*end)->block;
    *end = b;
    return b;
  }

  static zor_case *range(zor_expr *low, zor_expr *high) {
    auto *c = static_cast<zor_case *>(zor_getmem(sizeof(zor_case)));
    c->low = low;
    c->high = high;
    c->where = zor_current_locus;
    return c;
  }
  static zor_case *value(zor_expr *e) { return range(e, e); }
  static zor_expr *integer(int i, int kind = 0) {
    zor_expr *e = zor_int_expr(i);
    if (kind != 0) e->ts.kind = kind;
    return e;
  }
  static zor_expr *text(const char *s) {
    zor_expr *e = zor_char_expr(static_cast<int>(std::strlen(s)), 1);
    std::memcpy(e->value.character.string, s, std::strlen(s));
    return e;
  }

  // The ranges in the order of the `cnext` chain, starting from the one
  // without `cprev`, as "low:high" texts ("default" for CASE DEFAULT); the
  // `cprev` links must mirror the chain.
  std::string chain(const std::vector<zor_case *> &all) {
    zor_case *first = nullptr;
    for (zor_case *c : all)
      if (c->cprev == nullptr) {
        EXPECT_EQ(first, nullptr) << "two ranges without cprev";
        first = c;
      }
    std::string s;
    size_t n = 0;
    for (zor_case *c = first, *prev = nullptr; c != nullptr; prev = c, c = c->cnext) {
      EXPECT_EQ(c->cprev, prev);
      if (++n > all.size()) {
        ADD_FAILURE() << "the chain is longer than the list";
        break;
      }
      if (!s.empty()) s += " ";
      s += show(c);
    }
    EXPECT_EQ(n, all.size());
    return s;
  }

  static std::string bound(zor_expr *e) {
    if (e == nullptr) return "";
    if (e->ts.type == BT_INTEGER) return int_value(e);
    if (e->ts.type == BT_LOGICAL) return e->value.logical ? "T" : "F";
    return std::string(e->value.character.string, e->value.character.length);
  }
  static std::string show(zor_case *c) {
    if (c->low == nullptr && c->high == nullptr) return "default";
    if (c->low == c->high) return bound(c->low);
    return bound(c->low) + ":" + bound(c->high);
  }
};

TEST_F(SelectTest, IntegerRangesAreLinkedInAscendingOrder) {
  begin(integer(3));
  std::vector<zor_case *> all = {value(integer(7)), range(integer(1), integer(3)),
                                 range(nullptr, integer(0)), range(integer(10), nullptr),
                                 range(nullptr, nullptr), range(integer(4), integer(6)),
                                 value(integer(8))};
  block({all[0], all[1]});
  block({all[2]});
  block({all[3], all[4]});
  block({all[5], all[6]});
  ASSERT_EQ(zor_resolve_select(select), SUCCESS) << pending();
  EXPECT_EQ(chain(all), "default :0 1:3 4:6 7 8 10:");
}

TEST_F(SelectTest, LogicalAndCharacterOrders) {
  begin(zor_logical_expr(1));
  std::vector<zor_case *> logical = {value(zor_logical_expr(1)), range(nullptr, nullptr),
                                     value(zor_logical_expr(0))};
  for (zor_case *c : logical) block({c});
  ASSERT_EQ(zor_resolve_select(select), SUCCESS) << pending();
  EXPECT_EQ(chain(logical), "default F T");
  zor_free_statements(select);

  // Blank-padded: 'b' lies below 'ba' and above 'a '.
  begin(text("bb"));
  std::vector<zor_case *> character = {value(text("ba")), range(text("a "), text("az")),
                                       value(text("b")), range(text("c"), nullptr)};
  for (zor_case *c : character) block({c});
  ASSERT_EQ(zor_resolve_select(select), SUCCESS) << pending();
  EXPECT_EQ(chain(character), "a :az b ba c:");
}

TEST_F(SelectTest, IntegerKindsMeet) {
  // An INTEGER(2) bound with a default selector: everything is default.
  begin(integer(1));
  zor_case *small = range(integer(-3, 2), integer(300, 2));
  block({small});
  ASSERT_EQ(zor_resolve_select(select), SUCCESS) << pending();
  EXPECT_EQ(select->expr->ts.kind, zor_default_integer_kind(1));
  EXPECT_EQ(small->low->ts.kind, zor_default_integer_kind(1));
  EXPECT_EQ(small->high->ts.kind, zor_default_integer_kind(1));
  EXPECT_EQ(int_value(small->high), "300");
  zor_free_statements(select);

  // An INTEGER(1) selector cannot be matched by 300.
  begin(integer(1, 1));
  block({value(integer(300))});
  EXPECT_EQ(zor_resolve_select(select), FAILURE);
  EXPECT_EQ(pending(), "Integer overflow in CASE statement at (1)");
}

}  // namespace

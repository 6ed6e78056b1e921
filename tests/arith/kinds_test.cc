// The kind tables: the integer bounds made at start-up, kind validation
// for every intrinsic type (with -l1), and the default kinds under the
// -i8/-r8/-d8 option fields.

#include <gtest/gtest.h>

#include <string>

#include "arith/arith.h"
#include "tree/tree.h"

namespace {

// Checks the tables that describe the supported kinds and the functions that search them or derive
// default kinds from the options. Set-up builds the integer bounds as bignums, so the bignum layer
// has to start before the kind tables and end after them. The option fields are global and steer
// both validation and defaults; tests change them freely because the fixture saves the whole
// structure first and puts it back last.
class Kinds : public ::testing::Test {
 protected:
  zor_option_t saved;
  void SetUp() override {
    saved = zor_option;
    big_initialize();
    zor_kinds_init();
  }
  void TearDown() override {
    zor_kinds_done();
    big_terminate();
    zor_option = saved;
  }
};

// The table is searched in this order, with the default kind first rather than by size. One bit is
// the sign, so digits is bit_size - 1, and range counts the full decimal digits below the maximum:
// 2147483647 is at least 10^9 but less than 10^10, hence 9.
TEST_F(Kinds, IntegerTableAndBounds) {
  struct row {
    int kind, digits, bit_size, range;
    const char *min, *max, *umax;
  };
  const row expected[] = {
      {4, 31, 32, 9, "-2147483648", "2147483647", "4294967295"},
      {8, 63, 64, 18, "-9223372036854775808", "9223372036854775807", "18446744073709551615"},
      {2, 15, 16, 4, "-32768", "32767", "65535"},
      {1, 7, 8, 2, "-128", "127", "255"},
  };
  int i = 0;
  for (const row &r : expected) {
    const zor_integer_info &k = zor_integer_kinds[i++];
    EXPECT_EQ(k.kind, r.kind);
    EXPECT_EQ(k.radix, 2);
    EXPECT_EQ(k.digits, r.digits);
    EXPECT_EQ(k.bit_size, r.bit_size);
    EXPECT_EQ(k.range, r.range);
    // The bounds are shared by all users of the table, so they carry the permanent mark. Without
    // it, passing them uncopied to bi_to_string, which consumes its argument, would release them.
    EXPECT_EQ(k.min->refs, BIG_PERMANENT);
    EXPECT_EQ(bi_to_string(k.min), r.min);
    EXPECT_EQ(bi_to_string(k.max), r.max);
    EXPECT_EQ(bi_to_string(k.umax), r.umax);
    // The lookup returns the table entry itself, not a copy.
    EXPECT_EQ(zor_int_info(r.kind), &k);
  }
  // After the loop i is 4, the entry whose kind 0 ends the table.
  EXPECT_EQ(zor_integer_kinds[i].kind, 0);
}

// The result is the position in the table of the type, or -1 for an unsupported kind. Kind 0 has
// to be refused although the tables end with a 0 entry: a search that compared before testing for
// the end would return the position of the terminator.
TEST_F(Kinds, ValidateKind) {
  struct row {
    int type, kind, index;
  };
  const row cases[] = {
      {BT_INTEGER, 4, 0}, {BT_INTEGER, 8, 1}, {BT_INTEGER, 2, 2}, {BT_INTEGER, 1, 3},
      {BT_INTEGER, 16, -1}, {BT_INTEGER, 0, -1}, {BT_INTEGER, -1, -1},
      {BT_REAL, 4, 0}, {BT_REAL, 8, 1}, {BT_REAL, 10, 2}, {BT_REAL, 16, -1}, {BT_REAL, 2, -1},
      {BT_COMPLEX, 8, 1}, {BT_COMPLEX, 1, -1},
      {BT_LOGICAL, 4, 0}, {BT_LOGICAL, 8, 1}, {BT_LOGICAL, 2, 2}, {BT_LOGICAL, 1, 3},
      {BT_LOGICAL, 3, -1},
      {BT_CHARACTER, 1, 0}, {BT_CHARACTER, 4, -1}, {BT_CHARACTER, 0, -1},
  };
  for (const row &c : cases)
    EXPECT_EQ(zor_validate_kind(c.type, c.kind), c.index) << c.type << " " << c.kind;

  // With l1 set, logical kind 1 moves from index 3 to index 0, while logical kind 8 and the
  // integer table keep their positions.
  zor_option.l1 = 1;
  EXPECT_EQ(zor_validate_kind(BT_LOGICAL, 1), 0);
  EXPECT_EQ(zor_validate_kind(BT_LOGICAL, 8), 1);
  EXPECT_EQ(zor_validate_kind(BT_INTEGER, 1), 3);
}

// BT_DERIVED has no kind table. The call ends the process with status 3, so it runs in a child
// process where the exit status and the message can be checked.
TEST_F(Kinds, BadTypeIsAnInternalError) {
  EXPECT_EXIT(zor_validate_kind(BT_DERIVED, 4), ::testing::ExitedWithCode(3),
              "zor_validate_kind\\(\\): Got bad type");
}

TEST_F(Kinds, DefaultKinds) {
  // Zero in both fields means that no option was given, so the flag makes no difference to the
  // integer default.
  zor_option.default_integer = 0;
  zor_option.r_value = 0;
  EXPECT_EQ(zor_default_integer_kind(0), 4);
  EXPECT_EQ(zor_default_integer_kind(1), 4);
  EXPECT_EQ(zor_default_real_kind(1), 4);
  EXPECT_EQ(zor_default_double_kind(), 8);
  EXPECT_EQ(zor_default_logical_kind(), 4);
  EXPECT_EQ(zor_default_complex_kind(), 4);
  EXPECT_EQ(zor_default_character_kind(), 1);
  EXPECT_EQ(zor_extended_kind(), 10);
  // 16 is reported as the quad kind although zor_validate_kind refuses it for reals, so a caller
  // still has to validate it.
  EXPECT_EQ(zor_quad_kind(), 16);
  EXPECT_EQ(zor_pointer_integer_kind(), 4);

  // -d8: both defaults widen where the flag allows it; DOUBLE PRECISION
  // stays 8.
  zor_option.default_integer = 8;
  zor_option.r_value = 8;
  // Flag 0 asks for the built-in default and ignores the options; flag 1 lets them apply. The
  // logical and complex defaults take no flag and follow the options.
  EXPECT_EQ(zor_default_integer_kind(0), 4);
  EXPECT_EQ(zor_default_integer_kind(1), 8);
  EXPECT_EQ(zor_default_real_kind(0), 4);
  EXPECT_EQ(zor_default_real_kind(1), 8);
  EXPECT_EQ(zor_default_complex_kind(), 8);
  EXPECT_EQ(zor_default_logical_kind(), 8);
  EXPECT_EQ(zor_default_double_kind(), 8);
}

TEST_F(Kinds, LogicalAndCharacterTables) {
  // The last row is the terminator, so the loop also checks that the table ends after four kinds.
  const int expected[][2] = {{4, 32}, {8, 64}, {2, 16}, {1, 8}, {0, 0}};
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(zor_logical_kinds[i].kind, expected[i][0]);
    EXPECT_EQ(zor_logical_kinds[i].bit_size, expected[i][1]);
  }
  EXPECT_EQ(zor_character_kinds[0], 1);
  EXPECT_EQ(zor_character_kinds[1], 0);
}

}  // namespace

// The bit folders on constant arguments, against values worked out by hand
// on the two's-complement images of each kind, and their range messages,
// which come as soon as the position arguments are constant.

#include "intrinsic_fixture.h"

namespace {

using BitsTest = IntrinsicTest;

}  // namespace

TEST_F(BitsTest, TestAndLogicalOperations) {
  // The result must be read back as a signed number of its kind: ieor(-1_2, 255_2) is FFFF xor
  // 00FF, or FF00, which is -256. The highest position is the sign bit, so btest(-128_1, 7) is
  // true and btest(2147483647, 31) is false.
  static const fold_case cases[] = {
      {"btest(8, 3)", ".true._4"},
      {"btest(8, 2)", ".false._4"},
      {"btest(5, 0)", ".true._4"},
      {"btest(-1, 31)", ".true._4"},
      {"btest(2147483647, 31)", ".false._4"},
      {"btest(-128_1, 7)", ".true._4"},
      {"btest(-1_8, 63)", ".true._4"},
      {"iand(12, 10)", "8_4"},
      {"ior(12, 10)", "14_4"},
      {"ieor(12, 10)", "6_4"},
      {"iand(-1, 255)", "255_4"},
      {"ieor(-1_2, 255_2)", "-256_2"},
      {"ior(-128_1, 1_1)", "-127_1"},
      {"iand(9223372036854775807_8, -16_8)", "9223372036854775792_8"},
      {"not(0)", "-1_4"},
      {"not(5_1)", "-6_1"},
      {"not(2147483647)", "-2147483648_4"},
      {"not(-1_8)", "0_8"},
  };
  for (const fold_case &c : cases) EXPECT_EQ(folded(c.call), c.value) << c.call;
}

TEST_F(BitsTest, SetClearAndExtract) {
  // Setting or clearing the top bit changes the sign, as in ibset(0, 31). IBITS moves the field
  // down and fills with zeros: bits 4 to 7 of -128_1 are 1000, giving 8 and not -8. Only a field
  // of full width can come out negative, and a length of zero gives 0.
  static const fold_case cases[] = {
      {"ibclr(15, 0)", "14_4"},
      {"ibset(8, 3)", "8_4"},
      {"ibset(0, 31)", "-2147483648_4"},
      {"ibclr(-1, 31)", "2147483647_4"},
      {"ibset(0_1, 7)", "-128_1"},
      {"ibclr(-1_8, 0)", "-2_8"},
      {"ibits(14, 1, 3)", "7_4"},
      {"ibits(-1, 0, 32)", "-1_4"},
      {"ibits(-1, 28, 4)", "15_4"},
      {"ibits(255, 4, 0)", "0_4"},
      {"ibits(-128_1, 4, 4)", "8_1"},
      {"ibits(-1_1, 0, 8)", "-1_1"},
      {"ibits(-1_8, 60, 4)", "15_8"},
  };
  for (const fold_case &c : cases) EXPECT_EQ(folded(c.call), c.value) << c.call;
}

TEST_F(BitsTest, Shifts) {
  // ISHFT fills with zeros in both directions, so ishft(-128_1, -7) is 1, and a shift by the full
  // width gives 0. ISHFTC rotates only the lowest SIZE bits and keeps the rest: in ishftc(14, 1,
  // 3) the low bits 110 become 101 while the 8 stays, giving 13. Without SIZE the whole width
  // rotates, so ishftc(3_2, -1) moves the lowest bit into the sign and gives -32767. A rotation by
  // the full size changes nothing.
  static const fold_case cases[] = {
      {"ishft(1, 4)", "16_4"},
      {"ishft(5, 0)", "5_4"},
      {"ishft(-1, -28)", "15_4"},
      {"ishft(1, 31)", "-2147483648_4"},
      {"ishft(1, 32)", "0_4"},
      {"ishft(-1, -32)", "0_4"},
      {"ishft(1_1, 7)", "-128_1"},
      {"ishft(-128_1, -7)", "1_1"},
      {"ishft(3_8, 62)", "-4611686018427387904_8"},
      {"ishftc(1, -1, 3)", "4_4"},
      {"ishftc(1, 1)", "2_4"},
      {"ishftc(1, -1)", "-2147483648_4"},
      {"ishftc(-2147483647-1, 1)", "1_4"},
      {"ishftc(6, 1, 3)", "5_4"},
      {"ishftc(14, 1, 3)", "13_4"},
      {"ishftc(12, 3, 3)", "12_4"},
      {"ishftc(1_1, 8)", "1_1"},
      {"ishftc(1_1, -8)", "1_1"},
      {"ishftc(3_2, -1)", "-32767_2"},
      {"ishftc(-1_8, 5, 64)", "-1_8"},
  };
  for (const fold_case &c : cases) EXPECT_EQ(folded(c.call), c.value) << c.call;
}

TEST_F(BitsTest, PositionMessages) {
  // 4294967296 is 2 to the power 32; cut to 32 bits it would be 0, a valid position, so these rows
  // fail if a folder narrows before checking. IBITS tests the sum of position and length: 30 + 3
  // is 33, over 32. ISHFTC limits the shift by SIZE, so 4 is refused for a size of 3, and by the
  // width of the kind when SIZE is absent.
  static const fold_case cases[] = {
      {"btest(1, 32)", "POS argument of BTEST() intrinsic out of range at (1)"},
      {"btest(1, -1)", "POS argument of BTEST() intrinsic out of range at (1)"},
      {"btest(1_1, 8)", "POS argument of BTEST() intrinsic out of range at (1)"},
      {"btest(1, 4294967296_8)", "POS argument of BTEST() intrinsic out of range at (1)"},
      {"ibset(0, 32)", "POS argument of IBSET is out of range at (1)"},
      {"ibclr(0, -1)", "POS argument of IBCLR is out of range at (1)"},
      {"ibclr(0_8, 64)", "POS argument of IBCLR is out of range at (1)"},
      {"ibset(0, 4294967296_8)", "Invalid second argument of IBSET at (1)"},
      {"ibclr(0, -4294967296_8)", "Invalid second argument of IBCLR at (1)"},
      {"ibits(1, -1, 2)", "Invalid second argument of IBITS at (1)"},
      {"ibits(1, 4294967296_8, 2)", "Invalid second argument of IBITS at (1)"},
      {"ibits(1, 0, -1)", "Invalid third argument of IBITS at (1)"},
      {"ibits(1, 30, 3)", "Size of bit-field in IBITS intrinsic exceeds BIT_SIZE at (1)"},
      {"ibits(1_1, 4, 5)", "Size of bit-field in IBITS intrinsic exceeds BIT_SIZE at (1)"},
      {"ishft(1, 33)", "SHIFT argument of ISHFT() intrinsic is out of range at (1)"},
      {"ishft(1, -33)", "SHIFT argument of ISHFT() intrinsic is out of range at (1)"},
      {"ishft(1_1, 9)", "SHIFT argument of ISHFT() intrinsic is out of range at (1)"},
      {"ishft(1, 10000000000_8)", "Invalid second argument of ISHFT at (1)"},
      {"ishftc(1, 1, 0)", "SIZE argument of ISHFTC() intrinsic is out of range at (1)"},
      {"ishftc(1, 1, 33)", "SIZE argument of ISHFTC() intrinsic is out of range at (1)"},
      {"ishftc(1, 1, 10000000000_8)", "Invalid SIZE argument of ISHFTC at (1)"},
      {"ishftc(1, 10000000000_8)", "SHIFT argument of ISHFTC at (1) is out of range"},
      {"ishftc(1, 4, 3)", "SHIFT argument of ISHFTC intrinsic is out of range at (1)"},
      {"ishftc(1, -33)", "SHIFT argument of ISHFTC intrinsic is out of range at (1)"},
      {"ishftc(1_2, 17)", "SHIFT argument of ISHFTC intrinsic is out of range at (1)"},
  };
  for (const fold_case &c : cases) {
    EXPECT_EQ(folded(c.call), "<error>") << c.call;
    EXPECT_EQ(pending(), c.value) << c.call;
  }
}

// A constant position is checked while the value is still a variable; a
// valid one leaves the call for run time.
TEST_F(BitsTest, PositionCheckedBeforeValue) {
  // Each check needs only its own arguments to be constant: ibits(n, -1, m) is refused for its
  // position although the length is unknown, and ibits(n, 16, 17) because 16 + 17 passes the 32
  // bits of n.
  static const fold_case errors[] = {
      {"btest(n, 32)", "POS argument of BTEST() intrinsic out of range at (1)"},
      {"ibset(n, 32)", "POS argument of IBSET is out of range at (1)"},
      {"ibits(n, 16, 17)", "Size of bit-field in IBITS intrinsic exceeds BIT_SIZE at (1)"},
      {"ibits(n, -1, m)", "Invalid second argument of IBITS at (1)"},
      {"ishft(n, -40)", "SHIFT argument of ISHFT() intrinsic is out of range at (1)"},
      {"ishftc(n, 1, 40)", "SIZE argument of ISHFTC() intrinsic is out of range at (1)"},
      {"ishftc(n, 5, 4)", "SHIFT argument of ISHFTC intrinsic is out of range at (1)"},
  };
  for (const fold_case &c : errors) {
    EXPECT_EQ(folded_typed(c.call), "<error>") << c.call;
    EXPECT_EQ(pending(), c.value) << c.call;
  }
  // Several of these sit exactly on the limit, such as 16 + 16 bits or a shift of 32. In ishftc(1,
  // 40, n) the shift passes the width, but no error is expected while SIZE is unknown.
  for (const char *text : {"btest(n, 31)", "ibclr(n, 0)", "ibits(n, 16, 16)", "ishft(n, 32)",
                           "ishftc(n, 4, 4)", "ishftc(1, 40, n)", "ishft(1, n)", "iand(n, 1)"}) {
    EXPECT_EQ(folded_typed(text), "<not constant>") << text;
    // An empty pending text proves that the accepted call left no message behind.
    EXPECT_EQ(pending(), "") << text;
  }
}

// Folding and freeing the result leaves no number behind.
TEST_F(BitsTest, FoldingKeepsNoNumbers) {
  // The list includes a refused call, ibset(0, 32), and one that stays a call, ibset(n, 3),
  // because those paths must release their numbers just as the folded ones do.
  for (const char *text : {"ibits(-1_8, 60, 4)", "ibits(255, 4, 0)", "ishftc(3_2, -1)",
                           "ieor(-1_2, 255_2)", "not(5_1)", "btest(-1, 31)", "ibset(0, 32)",
                           "ibset(n, 3)"}) {
    folded_typed(text);  // the source is loaded before the count is taken
    // The count is compared with its own earlier value and not with zero, so numbers held
    // elsewhere do not disturb the test.
    int before = big_active_count();
    folded_typed(text);
    pending();
    EXPECT_EQ(big_active_count(), before) << text;
  }
}

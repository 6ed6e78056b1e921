// TRANSFER folded on constant arguments: values computed by hand from the
// little-endian memory images of the types, round trips through integer
// images, array results, the short-source warning, and the references that
// stay calls.

#include "intrinsic_fixture.h"

namespace {

struct transfer_case {
  const char *call;
  std::string value;  // may hold NUL bytes
};

class TransferTest : public IntrinsicTest {
 public:
  // The folded value as text (array results as [a,b,...], checked against
  // their recorded extent), with the number of warnings given on the way.
  std::string transferred(const std::string &text, int *warnings) {
    zor_clear_warning();  // one left by an earlier test points into its freed source
    zor_expr *e = expr(text);
    match m = MATCH_NO;
    if (e != nullptr && e->type == EXPR_FUNCTION && resolve_arguments(e))
      m = zor_intrinsic_func_interface(e, 1);
    std::string s = m == MATCH_YES ? shown(e) : m == MATCH_ERROR ? "<error>" : "<no>";
    zor_free_expr(e);
    zor_warning_check();
    zor_get_errors(warnings, nullptr);
    return s;
  }

  // What resolution does to the arguments before the reference is folded:
  // inner intrinsic references are resolved (and folded) first, and array
  // constructors take the type of their elements.
  static bool resolve_arguments(zor_expr *e) {
    for (zor_actual_arglist *a = e->value.function.actual; a != nullptr; a = a->next) {
      zor_expr *arg = a->u.expr;
      if (arg == nullptr) continue;
      if (arg->type == EXPR_FUNCTION &&
          (!resolve_arguments(arg) || zor_intrinsic_func_interface(arg, 1) != MATCH_YES))
        return false;
      if (arg->type == EXPR_ARRAY && zor_check_constructor_type(arg) != SUCCESS) return false;
      // A variable takes its implicit type.
      if ((arg->type == EXPR_VARIABLE || arg->type == EXPR_UNKNOWN) &&
          arg->ts.type == BT_UNKNOWN && arg->symbol != nullptr) {
        arg->type = EXPR_VARIABLE;
        if (arg->symbol->ts.type == BT_UNKNOWN) (void)zor_set_default_type(arg->symbol, 0, nullptr);
        arg->ts = arg->symbol->ts;
        if (arg->rank < 0) arg->rank = 0;
      }
    }
    return true;
  }

  std::string transferred(const std::string &text) {
    int warnings;
    std::string s = transferred(text, &warnings);
    EXPECT_EQ(warnings, 0) << text;
    return s;
  }

  static std::string shown(zor_expr *e) {
    if (e == nullptr || e->type != EXPR_ARRAY) return value(e);
    std::string s = "[";
    int n = 0;
    for (zor_constructor *c = zor_constructor_list(e); c != nullptr; c = c->next, n++)
      s += (n > 0 ? "," : "") + value(c->expr);
    s += "]";
    if (e->rank != 1 || e->shape == nullptr || e->shape[0] == nullptr ||
        bi_to_string(big_copy(e->shape[0])) != std::to_string(n))
      s += "<bad shape>";
    return s;
  }
};

}  // namespace

TEST_F(TransferTest, ScalarResults) {
  static const transfer_case cases[] = {
      // 1.0 is 0x3F800000; 'A' is 0x41 and 'B' 0x42, the first byte lowest.
      {"transfer(1.0, 0)", "1065353216_4"},
      {"transfer('AB', 0_2)", "16961_2"},
      {"transfer('ABCD', 0)", "1145258561_4"},
      // -2.0 is 0xC0000000, a negative integer image.
      {"transfer(-2.0, 0)", "-1073741824_4"},
      {"transfer(-1, 0.0)", "NaN_4"},
      {"transfer(1, 0.0)", "1.E-45_4"},
      {"transfer(1.0d0, 0_8)", "4607182418800017408_8"},
      {"transfer(4607182418800017408_8, 0.0d0)", "1.E+0_8"},
      // Only the low half of 1.0d0 (all zero) fits a default integer.
      {"transfer(1.0d0, 0)", "0_4"},
      // The x87 format stores its leading bit: the mantissa of 1.0 is 2^63.
      {"transfer(1.0_10, 0_8)", "-9223372036854775808_8"},
      // Complex: the real part's image, then the imaginary part's.
      {"transfer((1.0, 2.0), 0_8)", "4611686019492741120_8"},
      {"transfer(4611686019492741120_8, (0.0, 0.0))", "(1.E+0,2.E+0)_4"},
      // The low byte of -129 (0xFF7F).
      {"transfer(-129_2, 0_1)", "127_1"},
      {"transfer(.true., 0)", "1_4"},
      {"transfer(.true._1, 0)", "1_4"},
      {"transfer(0, .true.)", ".false._4"},
      {"transfer(256_2, .false._1)", ".false._1"},
      {"transfer(2_1, .false._1)", ".true._1"},
      {"transfer(65_1, 'a')", "'A'_1"},
      {"transfer(16961_2, 'xy')", "'AB'_1"},
      // An array source into a scalar, and a short source zero-padded.
      {"transfer([1_1, 2_1], 0_2)", "513_2"},
      {"transfer([1_1], 0_2)", "1_2"},
      {"transfer(-1_1, 0_2)", "255_2"},
  };
  for (const transfer_case &c : cases) EXPECT_EQ(transferred(c.call), c.value) << c.call;
}

TEST_F(TransferTest, RoundTripsThroughIntegerImages) {
  static const transfer_case cases[] = {
      {"transfer(transfer(0.1, 0_8), 0.1)", "1.E-1_4"},
      {"transfer(transfer(-3.25, 0), 0.0)", "-3.25E+0_4"},
      {"transfer(transfer(0.1d0, 0_8), 0.1d0)", "1.E-1_8"},
      {"transfer(transfer(-0.0d0, 0_8), 1.0d0)", "-0.0_8"},
      {"transfer(transfer(huge(1.0d0), 0_8), 1.0d0)", "1.7976931348623157E+308_8"},
      // Ten bytes do not fit one 8-byte integer: five 2-byte ones hold them.
      {"transfer(transfer(-2.5_10, [0_2]), 1.0_10)", "-2.5E+0_10"},
      {"transfer(transfer(0.1_10, [0_2]), 1.0_10)", "1.E-1_10"},
      {"transfer(transfer((1.5d0, -2.0d0), [0_8]), (0.0d0, 0.0d0))", "(1.5E+0,-2.E+0)_8"},
      {"transfer(transfer((1.5_10, -3.0_10), [0_4]), (0.0_10, 0.0_10))", "(1.5E+0,-3.E+0)_10"},
      {"transfer(transfer(.true._8, 0_8), .false._8)", ".true._8"},
      {"transfer(transfer(.false._2, 0_2), .true._2)", ".false._2"},
      {"transfer(transfer('zor!', 0), 'abcd')", "'zor!'_1"},
  };
  for (const transfer_case &c : cases) EXPECT_EQ(transferred(c.call), c.value) << c.call;
}

TEST_F(TransferTest, ArrayResults) {
  static const transfer_case cases[] = {
      // An array MOLD takes as many whole elements as the source fills.
      {"transfer(258, [0_1])", "[2_1,1_1,0_1,0_1]"},
      {"transfer(1.0d0, [0])", "[0_4,1072693248_4]"},
      {"transfer('ABCD', ['xy'])", "['AB'_1,'CD'_1]"},
      {"transfer('ABCDE', ['xy'])", "['AB'_1,'CD'_1]"},
      {"transfer('A', [0_2])", "[]"},
      // SIZE gives the count, even of a scalar MOLD.
      {"transfer(258, 0_1, 2)", "[2_1,1_1]"},
      {"transfer([1, -1], 0_2, 4)", "[1_2,0_2,-1_2,-1_2]"},
      {"transfer(7, 0, 0)", "[]"},
      {"transfer([1_2, 2_2, 3_2], [0], 1)", "[131073_4]"},
      {"transfer([(i, i = 1, 3)], 0_8, 1)", "[8589934593_8]"},
  };
  for (const transfer_case &c : cases) EXPECT_EQ(transferred(c.call), c.value) << c.call;
}

TEST_F(TransferTest, ShortSourceForSizeWarns) {
  // Elements past the data all come from the bytes after the last complete
  // element, zero-padded.
  static const transfer_case cases[] = {
      {"transfer([1_1, 2_1, 3_1], 0_2, 3)", "[513_2,3_2,3_2]"},
      {"transfer(1, 0_8, 1)", "[1_8]"},
      {"transfer(-1, 0_8, 2)", "[4294967295_8,4294967295_8]"},
      {"transfer('ABC', 'xy', 2)", std::string("['AB'_1,'C\0'_1]", 15)},
      {"transfer(5_1, 0_1, 3)", "[5_1,0_1,0_1]"},
  };
  for (const transfer_case &c : cases) {
    testing::internal::CaptureStderr();
    int warnings;
    EXPECT_EQ(transferred(c.call, &warnings), c.value) << c.call;
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(warnings, 1) << c.call;
    EXPECT_NE(err.find("Warning (148): Not enough data to produce the requested array size in "
                       "TRANSFER function at (1)"),
              std::string::npos)
        << c.call << ": " << err;
  }
}

TEST_F(TransferTest, UnfoldedReferencesStayCalls) {
  static const char *const calls[] = {
      "transfer(x, 0)",                   // SOURCE not constant
      "transfer(1, 0, n)",                // SIZE not constant
      "transfer(1, 0, -1)",               // no element count
      "transfer(1, 0, 1099511627776_8)",  // SIZE beyond any element count
      "transfer('', [''])",               // elements without storage, no SIZE
      "transfer(1, 0, 1048577)",          // too many elements to fold
      "transfer(1, 'abcdefghijklmnopq', 1048576)",  // too many bytes to fold
  };
  for (const char *text : calls) EXPECT_EQ(transferred(text), "<not constant>") << text;
}

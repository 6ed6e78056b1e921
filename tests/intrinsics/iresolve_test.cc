// The result types, ranks, shapes and run-time routine names that the
// resolvers give intrinsic references which cannot be folded, and the
// conversions they apply to arguments taken at fixed kinds.
//
// Each case parses a reference, gives its arguments types and ranks as
// resolution would ("r8" a REAL(8) scalar, "i4[3,4]" an INTEGER(4) array of
// shape (3, 4), "r4[:,:]" a rank-2 array of unknown shape, "-" the argument
// as parsed, "c1*?" a character of unknown length; other characters have
// length 7), resolves it, and describes the result as
// "<letter><kind> <rank> [(<shape>)] <routine>", with "*<len>" after the
// kind of a character result ("*?" for a length known only at run time).

#include <cstring>
#include <sstream>
#include <vector>

#include "intrinsic_fixture.h"
#include "resolve/resolve.h"

namespace {

// Table rows pair a reference with argument specifications and the expected text. parse_spec turns
// each specification into an arg_spec, give() plants it on the parsed argument list, and
// resolved() then runs the intrinsic interface, since the chosen entry and routine name follow
// from those types and ranks. describe() and argument() turn the outcome back into text before the
// tree is freed. ResolveCallTest reuses the same parsing for subroutines by moving the argument
// list onto a CALL node. Character arguments share one static length, which has to exist before
// the first give().
struct arg_spec {
  bool keep = false;
  zor_typespec ts{};
  int rank = 0;
  std::vector<long> shape;  // empty with a positive rank: unknown
  bool open_length = false;  // a character of no known length ("c1*?")
};

// Reads a type letter, the kind digits, an optional "*?" and an optional bracketed list of
// extents, in that order. For "i4[3,4]" it yields INTEGER, kind 4, rank 2 and shape {3, 4}.
arg_spec parse_spec(const std::string &s) {
  arg_spec a;
  if (s == "-") {
    // The rest of the specification stays at its defaults, as give() reads nothing else once this
    // is set.
    a.keep = true;
    return a;
  }
  switch (s[0]) {
    case 'i': a.ts.type = BT_INTEGER; break;
    case 'r': a.ts.type = BT_REAL; break;
    case 'z': a.ts.type = BT_COMPLEX; break;
    case 'l': a.ts.type = BT_LOGICAL; break;
    case 'c': a.ts.type = BT_CHARACTER; break;
    // The failure is recorded without stopping, so parsing carries on with the type still
    // zero-initialized.
    default: ADD_FAILURE() << "bad spec " << s; break;
  }
  // stoi stops at the first character that is not a digit, so the tail may follow directly:
  // "r8[2,3]" gives 8 and "c1*?[4]" gives 1.
  a.ts.kind = std::stoi(s.substr(1));
  a.open_length = s.find("*?") != std::string::npos;
  size_t open = s.find('[');
  if (open == std::string::npos) return a;
  // The length leaves out everything up to the opening bracket and the closing one, which must be
  // the last character. For "r8[2,3]", size 7 and open 2 give three characters, "2,3".
  std::string dims = s.substr(open + 1, s.size() - open - 2);
  std::stringstream in(dims);
  std::string d;
  bool unknown = false;
  while (std::getline(in, d, ',')) {
    // The rank counts each dimension, known or not, so "[:,:]" has rank 2 although no extent is
    // stored.
    a.rank++;
    if (d == ":")
      unknown = true;
    else
      a.shape.push_back(std::stol(d));
  }
  // A single ":" makes the whole shape unknown. Keeping the known extents would leave fewer
  // entries than the rank, and give() reads one entry per dimension whenever the shape is not
  // empty.
  if (unknown) a.shape.clear();
  return a;
}

// The result goes right after the kind, so a character entry with no length at all adds nothing.
std::string describe_charlen(const zor_charlen *cl) {
  // The unknown length is a marker recognized by its address, so it is tested before anything is
  // read through the pointer.
  if (cl == zor_unknown_charlen) return "*?";
  if (cl == nullptr) return "";
  if (cl->length != nullptr && cl->length->type == EXPR_CONSTANT)
    return "*" + bi_to_string(big_copy(cl->length->value.integer));
  // Reached when a length record exists but holds no constant, either because the length is null
  // or because it is some other expression.
  return "*<expr>";
}

}  // namespace

class ResolveTest : public IntrinsicTest {
 public:
  // The length of every character argument: 7.
  static inline zor_charlen string_length{};

  static void SetUpTestSuite() {
    IntrinsicTest::SetUpTestSuite();
    // The setup runs once for each test suite that inherits it, so the check keeps the first
    // length. Arguments hold the address of this object, and it is kept for the whole run.
    if (string_length.length == nullptr) string_length.length = zor_int_expr(7);
  }

  // Gives the arguments of a parsed call (in their written order) the
  // listed types, ranks and shapes.
  static void give(zor_actual_arglist *a, const std::vector<std::string> &specs) {
    // There may be fewer specifications than arguments; the remaining ones stay as parsed. "sum(a,
    // dim=1, mask=.true.)" needs only one, for the array. The reverse is an error, and the
    // assertion then leaves this helper only, not the calling test.
    for (const std::string &text : specs) {
      ASSERT_NE(a, nullptr) << "more specs than arguments";
      arg_spec s = parse_spec(text);
      if (!s.keep) {
        zor_expr *x = a->u.expr;
        // A scalar name becomes a variable; an array name stays unsettled,
        // since its symbol has no array specification for the inquiry
        // folders to read.
        if (x->type == EXPR_UNKNOWN && x->symbol != nullptr && s.rank == 0)
          x->type = EXPR_VARIABLE;
        // This overwrites the whole type, including any character length, so the shared length
        // must be attached afterwards. For "c1*?" none is attached and the length pointer stays
        // null.
        x->ts = s.ts;
        if (s.ts.type == BT_CHARACTER && !s.open_length) x->ts.cl = &string_length;
        x->rank = s.rank;
        // An array of unknown extents keeps its rank but has a null shape; only a full list of
        // extents allocates one.
        x->shape = nullptr;
        if (!s.shape.empty()) {
          x->shape = zor_get_shape(s.rank);
          for (int i = 0; i < s.rank; i++)
            x->shape[i] = big_permanent(big_clone(int64_to_bi(s.shape[i])));
        }
      }
      a = a->next;
    }
  }

  // Parses and resolves `text`; fails the test unless the reference stays
  // a call.
  zor_expr *resolved(const std::string &text, const std::vector<std::string> &specs) {
    zor_expr *e = expr(text);
    if (e == nullptr || e->type != EXPR_FUNCTION) {
      ADD_FAILURE() << text << " is not a call";
      return e;
    }
    give(e->value.function.actual, specs);
    for (zor_actual_arglist *a = e->value.function.actual; a != nullptr; a = a->next)
      if (a->u.expr != nullptr && a->u.expr->type == EXPR_ARRAY) {
        EXPECT_EQ(zor_resolve_array_constructor(a->u.expr), SUCCESS) << text;
      }
    match m = zor_intrinsic_func_interface(e, 1);
    EXPECT_EQ(m, MATCH_YES) << text << ": " << pending();
    EXPECT_EQ(e->type, EXPR_FUNCTION) << text << " was folded";
    return e;
  }

  // A REAL(8) array of shape (2, 3) handled by the sqrt routine reads "r8 2 (2,3) _zor_sqrt_r8". A
  // null shape leaves out the parentheses, which keeps an unknown shape apart from a known one.
  static std::string describe(const zor_expr *e) {
    std::string s(1, zor_type_letter(e->ts.type));
    s += std::to_string(e->ts.kind);
    if (e->ts.type == BT_CHARACTER) s += describe_charlen(e->ts.cl);
    s += " " + std::to_string(e->rank);
    if (e->shape != nullptr) {
      s += " (";
      for (int i = 0; i < e->rank; i++) {
        if (i > 0) s += ",";
        // A shape may be present with single extents missing; those print as "?".
        s += e->shape[i] != nullptr ? bi_to_string(big_copy(e->shape[i])) : "?";
      }
      s += ")";
    }
    s += " ";
    s += e->value.function.iname != nullptr ? e->value.function.iname : "<none>";
    return s;
  }

  std::string result(const std::string &text, const std::vector<std::string> &specs) {
    zor_expr *e = resolved(text, specs);
    // The text is copied out before the tree is released, and the type is tested again because
    // resolved() reports a wrong node but still hands it back.
    std::string s = e != nullptr && e->type == EXPR_FUNCTION ? describe(e) : "<not a call>";
    zor_free_expr(e);
    return s;
  }

  // The type of argument `n` (from 0) after resolution and, when it was
  // replaced by a conversion, the conversion's name.
  static std::string argument(zor_expr *e, int n) {
    // The position counts slots after sorting, not written order: in "maxval(a, mask=m)" the mask
    // is slot 2, behind the empty slot for dim.
    zor_actual_arglist *a = e->value.function.actual;
    for (int i = 0; i < n && a != nullptr; i++) a = a->next;
    // A slot that was sorted in but not supplied has a node with a null expression, and is
    // reported like a slot past the end.
    if (a == nullptr || a->u.expr == nullptr) return "<absent>";
    zor_expr *x = a->u.expr;
    std::string s(1, zor_type_letter(x->ts.type));
    s += std::to_string(x->ts.kind);
    // The node type is checked before isym, and isym before its id, since an argument can be a
    // variable or a constant. An unconverted variable yields just its type, such as "i4".
    if (x->type == EXPR_FUNCTION && x->value.function.isym != nullptr &&
        x->value.function.isym->id == ZOR_ISYM_CONVERSION)
      s += std::string(" ") + x->value.function.iname;
    else if (x->type == EXPR_CONSTANT)
      s += " constant";
    return s;
  }
};

// The specifications follow the written order of the arguments. The expected text is a full
// description in the function table, but only a routine name in the subroutine table.
struct resolve_case {
  const char *text;
  std::vector<std::string> args;
  const char *expected;
};

TEST_F(ResolveTest, ResultTypesAndRoutineNames) {
  const resolve_case cases[] = {
      // Elemental functions of the first argument's type.
      {"abs(z)", {"z8"}, "r8 0 _zor_abs_z8"},
      {"abs(n)", {"i4[5]"}, "i4 1 (5) _zor_abs_i4"},
      {"abs(x)", {"r8"}, "r8 0 _zor_abs_r8"},
      {"sqrt(x)", {"r8[2,3]"}, "r8 2 (2,3) _zor_sqrt_r8"},
      {"sqrt(z)", {"z4"}, "z4 0 _zor_sqrt_z4"},
      {"cos(x)", {"r4[:]"}, "r4 1 _zor_cos_r4"},
      {"atan2(y, x)", {"r4", "r4"}, "r4 0 _zor_atan2_r4"},
      {"mod(a, p)", {"i8", "i8"}, "i8 0 _zor_mod_i8"},
      {"sign(a, b)", {"r8", "r8"}, "r8 0 _zor_sign_r8"},
      {"merge(a, b, m)", {"r8[4]", "r8[4]", "l4[4]"}, "r8 1 (4) _zor_merge_r8"},
      {"merge(a, b, m)", {"i2", "i2", "l4[2,2]"}, "i2 2 (2,2) _zor_merge_i2"},
      {"erfc(x)", {"r8"}, "r8 0 _zor_erfc_r8"},
      // Results named by the kind only.
      {"aimag(z)", {"z8"}, "r8 0 _zor_aimag_8"},
      // The hidden extended-kind specifics resolve like their generic.
      {"acos(x)", {"r10"}, "r10 0 _zor_acos_r10"},
      {"atan2(y, x)", {"r10", "r10"}, "r10 0 _zor_atan2_r10"},
      {"aimag(z)", {"z10"}, "r10 0 _zor_aimag_10"},
      {"conjg(z)", {"z8"}, "z8 0 _zor_conjg_8"},
      {"fraction(x)", {"r8"}, "r8 0 _zor_fraction_8"},
      {"rrspacing(x)", {"r4[3]"}, "r4 1 (3) _zor_rrspacing_4"},
      {"spacing(x)", {"r8"}, "r8 0 _zor_spacing_8"},
      {"scale(x, 2)", {"r8", "-"}, "r8 0 _zor_scale_8"},
      {"set_exponent(x, i)", {"r8", "i4"}, "r8 0 _zor_set_exponent_8"},
      {"nearest(x, s)", {"r8", "r4"}, "r8 0 _zor_nearest_8_4"},
      {"exponent(x)", {"r8"}, "i4 0 _zor_exponent_8"},
      {"iand(i, j)", {"i8", "i8"}, "i8 0 _zor_iand_8"},
      {"ior(i, j)", {"i2[3]", "i2"}, "i2 1 (3) _zor_ior_2"},
      {"ieor(i, j)", {"i4", "i4"}, "i4 0 _zor_ieor_4"},
      {"ibclr(i, p)", {"i8", "i4"}, "i8 0 _zor_ibclr_8"},
      {"ibset(i, p)", {"i1", "i4"}, "i1 0 _zor_ibset_1"},
      {"ibits(i, p, l)", {"i1", "i4", "i4"}, "i1 0 _zor_ibits_1"},
      {"not(i)", {"i2"}, "i2 0 _zor_not_2"},
      {"ishft(i, s)", {"i8", "i4"}, "i8 0 _zor_ishft"},
      {"ishftc(i, s)", {"i1", "i4"}, "i1 0 _zor_ishftc"},
      {"btest(i, p)", {"i8", "i4"}, "l4 0 _zor_btest_8_4"},
      {"isnan(x)", {"r8"}, "l4 0 _zor_isnan_8"},
      {"is_iostat_end(i)", {"i8"}, "l4 0 _zor_is_iostat_end_8"},
      {"is_iostat_eor(i)", {"i4[2]"}, "l4 1 (2) _zor_is_iostat_eor_4"},
      {"ichar(c)", {"c1"}, "i4 0 _zor_ichar_1"},
      {"len(s)", {"c1*?"}, "i4 0 _zor_len_1"},
      {"len(s)", {"c1*?[4]"}, "i4 0 _zor_len_1"},
      {"len_trim(s)", {"c1[4]"}, "i4 1 (4) _zor_len_trim_1"},
      {"scan(s, t)", {"c1", "c1"}, "i4 0 _zor_scan_1"},
      {"verify(s, t, b)", {"c1[2]", "c1", "l4"}, "i4 1 (2) _zor_verify_1"},
      {"adjustl(s)", {"c1"}, "c1*7 0 <none>"},
      {"adjustr(s)", {"c1[3]"}, "c1*7 1 (3) <none>"},
      // Conversions and rounding, with and without KIND.
      {"achar(i)", {"i8"}, "c1*1 0 _zor_char_1"},
      {"char(i)", {"i4[2]"}, "c1*1 1 (2) _zor_char_1"},
      {"char(i, 1)", {"i4", "-"}, "c1*1 0 _zor_char_1"},
      {"aint(x, 8)", {"r4", "-"}, "r8 0 _zor_aint8_4"},
      {"aint(x)", {"r4"}, "r4 0 _zor_aint4_4"},
      {"anint(x, kind=4)", {"r8", "-"}, "r4 0 _zor_anint4_8"},
      {"ceiling(x)", {"r8"}, "i4 0 _zor_ceiling_4_r8"},
      {"floor(x, 8)", {"r4", "-"}, "i8 0 _zor_floor_8_r4"},
      {"nint(x)", {"r4"}, "i4 0 _zor_nint_4_r4"},
      {"nint(x)", {"r8"}, "i4 0 _zor_nint_4_r8"},  // the specific IDNINT
      {"nint(x, 2)", {"r8", "-"}, "i2 0 _zor_nint_2_r8"},
      {"int(z)", {"z8"}, "i4 0 _zor_int_4_z8"},
      {"int(x, 2)", {"r4", "-"}, "i2 0 _zor_int_2_r4"},
      {"real(z)", {"z8"}, "r8 0 _zor_real_8_z8"},
      {"real(n)", {"i8"}, "r4 0 _zor_real_4_i8"},
      {"real(n, 8)", {"i4", "-"}, "r8 0 _zor_real_8_i4"},
      {"dble(n)", {"i4"}, "r8 0 _zor_dble_i4"},
      {"dble(z)", {"z4[3]"}, "r8 1 (3) _zor_dble_z4"},
      {"cmplx(x, y)", {"r8", "r8"}, "z4 0 _zor_cmplx"},
      {"cmplx(x, kind=8)", {"r4[2]", "-"}, "z8 1 (2) _zor_cmplx"},
      {"logical(l, 1)", {"l4[2]", "-"}, "l1 1 (2) _zor_logical_1_l4"},
      {"logical(l)", {"l8"}, "l4 0 _zor_logical_4_l8"},
      {"repeat(s, n)", {"c1", "i4"}, "c1*? 0 _zor_repeat_1"},
      {"trim(s)", {"c1"}, "c1*? 0 _zor_trim_1"},
      // MAX and MIN are named after the entry chosen.
      {"max(a, b, c)", {"i8", "i8", "i8"}, "i8 0 max"},
      {"max(a, b)", {"r4[3]", "r4"}, "r4 1 (3) amax1"},
      {"amax0(i, j)", {"i4", "i4"}, "r4 0 amax0"},
      {"max1(x, y)", {"r4", "r4"}, "i4 0 max1"},
      {"min(x, y)", {"r8", "r8"}, "r8 0 dmin1"},
      {"min(i, j)", {"i4", "i4[2,2]"}, "i4 2 (2,2) min0"},
      // Reductions.
      {"all(m)", {"l4[3,4]"}, "l4 0 _zor_all_4"},
      {"all(m, 1)", {"l4[3,4]"}, "l4 1 _zor_alld_4"},
      {"any(m, 1)", {"l1[5]"}, "l1 0 _zor_any_1"},
      {"count(m)", {"l4[3,4]"}, "i4 0 _zor_count_4"},
      {"count(m, 2)", {"l4[3,4]"}, "i4 1 _zor_countd_4"},
      {"count(m, 1)", {"l2[5]"}, "i4 0 _zor_count_2"},
      {"sum(a)", {"i8[5]"}, "i8 0 _zor_sum_i8"},
      {"sum(a, dim=1, mask=.true.)", {"r4[3,4]"}, "r4 1 _zor_sum1d_r4"},
      {"sum(a, m)", {"r4[3]", "l4"}, "r4 0 _zor_sum1_r4"},
      {"sum(a, 2, m)", {"z8[2,3]", "-", "l4[2,3]"}, "z8 1 _zor_sumd_z8"},
      {"product(a, 1)", {"r8[5]"}, "r8 0 _zor_product_r8"},
      {"maxval(a, 2)", {"i4[2,3]"}, "i4 1 _zor_maxvald_i4"},
      {"minval(a, mask=m)", {"r4[3]", "l4[3]"}, "r4 0 _zor_minval_r4"},
      {"maxloc(a)", {"r8[3,4,5]"}, "i4 1 (3) _zor_maxloc_r8"},
      {"maxloc(a, dim=2)", {"i4[3,4,5]"}, "i4 2 (3,5) _zor_maxlocd_i4"},
      {"maxloc(a, 3)", {"i4[3,4,5]"}, "i4 2 (3,4) _zor_maxlocd_i4"},
      {"minloc(a, 1)", {"r4[7]"}, "i4 0 _zor_minloc1_r4"},
      {"minloc(a, d)", {"i2[3,4]", "i4"}, "i4 1 _zor_minlocd_i2"},
      {"minloc(a, 1)", {"r4[:,:]"}, "i4 1 _zor_minlocd_r4"},
      // Array products.
      {"matmul(a, b)", {"i4[:,:]", "r8[:]"}, "r8 1 _zor_matmul21_i4r8"},
      {"matmul(a, b)", {"l1[:,:]", "l8[:,:]"}, "l8 2 _zor_matmul22_l1l8"},
      {"matmul(v, m)", {"r4[3]", "r4[3,2]"}, "r4 1 _zor_matmul12_r4r4"},
      {"dot_product(a, b)", {"i4[3]", "r8[3]"}, "r8 0 _zor_dot_product_i4_r8"},
      {"dot_product(p, q)", {"l1[2]", "l8[2]"}, "l4 0 _zor_dot_product_l1_l8"},
      {"dot_product(a, b)", {"i2[3]", "i8[3]"}, "i8 0 _zor_dot_product_i2_i8"},
      // Array construction and manipulation.
      {"cshift(a, 1)", {"r4[3]"}, "r4 1 (3) _zor_cshift1"},
      {"cshift(a, s, 2)", {"r4[3,4]", "i4[3]"}, "r4 2 (3,4) _zor_cshift2"},
      {"eoshift(a, 1)", {"r8[4]"}, "r8 1 (4) _zor_eoshift1_r8"},
      {"eoshift(a, s)", {"i4[2,3]", "i4[3]"}, "i4 2 (2,3) _zor_eoshift2_i4"},
      {"eoshift(a, 1, b)", {"r4[2,3]", "-", "r4[3]"}, "r4 2 (2,3) _zor_eoshift3"},
      {"eoshift(a, s, b)", {"i4[2,3]", "i4[3]", "i4[3]"}, "i4 2 (2,3) _zor_eoshift4"},
      {"eoshift(a, s, 0)", {"i4[2,3]", "i4[3]"}, "i4 2 (2,3) _zor_eoshift2_i4"},
      {"lbound(a)", {"r4[:,:,:]"}, "i4 1 (3) _zor_lbound"},
      {"ubound(a, 2)", {"r4[:,:]"}, "i4 0 _zor_ubound"},
      {"shape(a)", {"r4[:,:]"}, "i4 1 (2) _zor_shape"},
      {"size(a)", {"r8[:]"}, "i4 0 _zor_size"},
      {"pack(a, m)", {"r4[2,3]", "l4[2,3]"}, "r4 1 _zor_pack"},
      {"pack(a, .true.)", {"i8[2,3]"}, "i8 1 _zor_pack_s"},
      {"unpack(v, m, f)", {"r4[:]", "l4[2,3]", "r4[2,3]"}, "r4 2 (2,3) _zor_unpack"},
      {"unpack(v, m, 0.0)", {"r4[:]", "l4[2,3]"}, "r4 2 (2,3) _zor_unpack_s"},
      {"reshape(a, [2, 3])", {"r4[6]"}, "r4 2 _zor_reshape"},
      {"reshape(a, [2, 1, 3])", {"l4[:]"}, "l4 3 _zor_reshape"},
      {"spread(a, 2, 4)", {"r4[3,5]"}, "r4 3 (3,4,5) _zor_spread"},
      {"spread(a, 1, 2)", {"r4[3]"}, "r4 2 (2,3) _zor_spread"},
      {"spread(a, 2, n)", {"r4[3]", "-", "i4"}, "r4 2 _zor_spread"},
      {"spread(x, 1, 3)", {"r8"}, "r8 1 (3) _zor_spread_s"},
      {"spread(x, 1, -2)", {"r8"}, "r8 1 (0) _zor_spread_s"},
      {"transfer(x, n)", {"r8", "i4"}, "i4 0 _zor_transfer"},
      {"transfer(x, n, 4)", {"r8", "i4"}, "i4 1 (4) _zor_transfer"},
      {"transfer(x, b)", {"r8", "i1[:]"}, "i1 1 _zor_transfer"},
      {"transfer(x, n, k)", {"r8[2]", "i4", "i4"}, "i4 1 _zor_transfer"},
      {"transpose(m)", {"r4[2,3]"}, "r4 2 (3,2) _zor_transpose"},
      {"transpose(m)", {"z8[:,:]"}, "z8 2 _zor_transpose"},
      // Extensions.
      {"besjn(n, x)", {"i4", "r4"}, "r4 0 _zor_besjn_4"},
      {"besy1(x)", {"r8[2]"}, "r8 1 (2) _zor_besy1_8"},
      {"gamma(x)", {"r8"}, "r8 0 _zor_gamma_8"},
      // The extended kind through the hidden specifics.
      {"erf(x)", {"r10"}, "r10 0 _zor_erf_r10"},
      {"besjn(n, x)", {"i4", "r10"}, "r10 0 _zor_besjn_10"},
      {"sqrt(x)", {"z10"}, "z10 0 _zor_sqrt_z10"},
      {"abs(z)", {"z10"}, "r10 0 _zor_abs_z10"},
      {"algama(x)", {"r4"}, "r4 0 _zor_log_gamma_4"},
      {"secnds(t)", {"r4"}, "r4 0 _zor_secnds_4"},
      {"dtime(t)", {"r4"}, "r4 0 _zor_dtime_f"},
      {"etime()", {}, "r4 0 _zor_etime_f"},
  };
  for (const resolve_case &c : cases) EXPECT_EQ(result(c.text, c.args), c.expected) << c.text;
}

// Entries without a resolver keep their table routine name and type.
TEST_F(ResolveTest, EntriesWithoutAResolverKeepTheirTableName) {
  // The result is REAL(8) although both arguments are REAL(4): the type comes from the table
  // entry, not from the arguments.
  EXPECT_EQ(result("dprod(x, y)", {"r4", "r4"}), "r8 0 _zor_dprod");
  EXPECT_EQ(result("index(s, t)", {"c1", "c1"}), "i4 0 _zor_index");
  EXPECT_EQ(result("lge(s, t)", {"c1", "c1"}), "l4 0 _zor_lge");
  // A lone REAL(8) argument selects the specific idint, which has a fixed routine. The same
  // generic with a COMPLEX(8) argument goes through the resolver and gets _zor_int_4_z8.
  EXPECT_EQ(result("int(x)", {"r8"}), "i4 0 _zor_idint");
}

TEST_F(ResolveTest, ArgumentsTakenAtTheFirstIntegerKindAreConverted) {
  struct conversion_case {
    const char *text;
    std::vector<std::string> args;
    int position;
    const char *expected;
  };
  const conversion_case cases[] = {
      {"sum(a, dim=d)", {"r4[3,4]", "i8"}, 1, "i4 __convert_i8_i4"},
      {"sum(a, dim=1_8)", {"r4[3,4]", "-"}, 1, "i4 constant"},
      {"maxloc(a, d)", {"r4[3,4]", "i2"}, 1, "i4 __convert_i2_i4"},
      {"count(m, d)", {"l4[2,2]", "i8"}, 1, "i4 __convert_i8_i4"},
      {"cshift(a, s)", {"r4[3]", "i8"}, 1, "i4 __convert_i8_i4"},
      {"cshift(a, s, d)", {"r4[3,3]", "i8[3]", "i8"}, 1, "i8"},
      {"cshift(a, s, d)", {"r4[3,3]", "i8[3]", "i8"}, 2, "i4 __convert_i8_i4"},
      {"eoshift(a, s)", {"r4[3]", "i2"}, 1, "i4 __convert_i2_i4"},
      {"ishft(i, s)", {"i8", "i8"}, 1, "i4 __convert_i8_i4"},
      {"ishftc(i, s, n)", {"i8", "i8", "i2"}, 1, "i4 __convert_i8_i4"},
      {"ishftc(i, s, n)", {"i8", "i8", "i2"}, 2, "i4 __convert_i2_i4"},
      {"scale(x, i)", {"r8", "i8"}, 1, "i4 __convert_i8_i4"},
      {"set_exponent(x, i)", {"r4", "i2"}, 1, "i4 __convert_i2_i4"},
      {"besyn(n, x)", {"i8", "r8"}, 0, "i4 __convert_i8_i4"},
      {"sum(a, 1, m)", {"r4[3,4]", "-", "l1"}, 2, "l4 __convert_l1_l4"},
      {"maxval(a, mask=m)", {"i4[3]", "l8"}, 2, "l4 __convert_l8_l4"},
      // An array mask is passed as it is.
      {"sum(a, mask=m)", {"r4[3]", "l1[3]"}, 2, "l1"},
      // A shift of the first kind needs no conversion.
      {"ishft(i, s)", {"i8", "i4"}, 1, "i4"},
  };
  for (const conversion_case &c : cases) {
    zor_expr *e = resolved(c.text, c.args);
    if (e != nullptr && e->type == EXPR_FUNCTION) {
      EXPECT_EQ(argument(e, c.position), c.expected) << c.text;
    }
    zor_free_expr(e);
  }
}

// The names are interned: a scalar and an array of the same type use the same routine and must get
// the same pointer.
TEST_F(ResolveTest, EqualRoutineNamesShareOneString) {
  zor_expr *a = resolved("abs(z)", {"z8"});
  zor_expr *b = resolved("abs(w)", {"z8[3]"});
  ASSERT_NE(a->value.function.iname, nullptr);
  // EXPECT_EQ on two C strings compares addresses, which is the point here; EXPECT_STREQ would
  // also pass for two separate copies.
  EXPECT_EQ(a->value.function.iname, b->value.function.iname);
  EXPECT_EQ(a->value.function.iname, zor_get_string("_zor_abs_z8"));
  zor_free_expr(a);
  zor_free_expr(b);
}

// A reference of an entry whose result type follows its arguments is never
// left untyped, so it can be converted to the type of its context.
TEST_F(ResolveTest, ResultsCanBeConverted) {
  // scale has no fixed result type, and the conversion name is built from the source type. Had the
  // result stayed untyped, __convert_r8_r4 could not have been selected.
  zor_expr *e = resolved("scale(x, 2)", {"r8", "-"});
  zor_typespec to{};
  to.type = BT_REAL;
  to.kind = 4;
  EXPECT_EQ(zor_convert_type(e, &to, 1), SUCCESS);
  ASSERT_EQ(e->type, EXPR_FUNCTION);
  // The conversion is now the outer node, so its name replaces that of the scale routine.
  EXPECT_STREQ(e->value.function.iname, "__convert_r8_r4");
  zor_free_expr(e);
}

// Builds a CALL statement by hand, as the subroutine interface works on a code node and not on an
// expression.
class ResolveCallTest : public ResolveTest {
 public:
  // The routine name a CALL of `text` (written as a reference) gets.  The
  // arguments are read as those of a reference to another name, so that
  // the subroutine's own name is not taken for a function.
  std::string call_name(const std::string &text, const std::vector<std::string> &specs) {
    // The text must contain an opening parenthesis, even for an empty list as in "exit()": both
    // the name and the arguments are cut at this position.
    size_t paren = text.find('(');
    // "cpu_time(t)" is parsed as "argument_holder(t)", and the real name goes onto the statement
    // below.
    zor_expr *e = expr("argument_holder" + text.substr(paren));
    if (e == nullptr || e->type != EXPR_FUNCTION) return "<not a call>";
    give(e->value.function.actual, specs);
    auto *c = static_cast<zor_code *>(zor_getmem(sizeof(zor_code)));
    c->type = EXEC_CALL;
    c->where = e->where;
    c->ext.sub.name = zor_get_string(text.substr(0, paren).c_str());
    c->ext.sub.actual = e->value.function.actual;
    // The argument list now belongs to the statement. Without this detachment, freeing the
    // expression would also free the list that the statement still points to.
    e->value.function.actual = nullptr;
    zor_free_expr(e);
    match m = zor_intrinsic_sub_interface(c, 1);
    // The name is copied into a string before the statement is released.
    std::string s = m != MATCH_YES                ? "<failed: " + pending() + ">"
                    : c->ext.sub.sub_name == nullptr ? "<none>"
                                                     : c->ext.sub.sub_name;
    // The list is taken from the statement again rather than from a saved pointer, because
    // matching may have rearranged it.
    zor_free_actual_arglist(c->ext.sub.actual);
    zor_free(c);
    return s;
  }
};

TEST_F(ResolveCallTest, SubroutineRoutineNames) {
  // Some routines take the argument's kind as a suffix. exit shows both forms: _zor_exit_4 with an
  // INTEGER(4) status, and plain _zor_exit when there is no argument to take a kind from.
  const resolve_case cases[] = {
      {"cpu_time(t)", {"r4"}, "_zor_cpu_time_4"},
      {"random_number(h)", {"r4"}, "_zor_random_4"},
      {"getarg(n, s)", {"i4", "c1"}, "_zor_getarg_4"},
      {"exit(c)", {"i4"}, "_zor_exit_4"},
      {"exit()", {}, "_zor_exit"},
      // The others keep their table names.
      {"system_clock(c)", {"i4"}, "_zor_system_clock"},
      {"system(cmd)", {"c1"}, "_zor_system_s"},
  };
  for (const resolve_case &c : cases) EXPECT_EQ(call_name(c.text, c.args), c.expected) << c.text;
}

// MAXLOC and MINLOC get a fourth, hidden argument holding a scalar MASK;
// resolving the reference again keeps every argument in its place.
TEST_F(ResolveTest, HiddenMaskOfMaxlocSurvivesAnotherResolution) {
  struct mask_case {
    const char *text;
    std::vector<std::string> args;
    const char *positions;  // the four arguments after resolution
  };
  const mask_case cases[] = {
      {"maxloc(a, mask=m)", {"r4[3,4]", "l4[3,4]"}, "r4 <absent> l4 <absent>"},
      {"maxloc(a, mask=m)", {"r4[3,4]", "l4"}, "r4 <absent> <absent> l4"},
      {"minloc(a, m)", {"i4[5]", "l4[5]"}, "i4 <absent> l4 <absent>"},
      {"minloc(a, 1, m)", {"i4[5]", "-", "l4"}, "i4 i4 constant <absent> l4"},
  };
  for (const mask_case &c : cases) {
    zor_expr *e = resolved(c.text, c.args);
    if (e == nullptr || e->type != EXPR_FUNCTION) continue;
    for (int pass = 0; pass < 2; pass++) {
      std::string got;
      for (int i = 0; i < 4; i++) got += (i > 0 ? " " : "") + argument(e, i);
      EXPECT_EQ(got, c.positions) << c.text << " pass " << pass;
      EXPECT_EQ(zor_intrinsic_func_interface(e, 1), MATCH_YES) << c.text;
    }
    zor_free_expr(e);
  }
}

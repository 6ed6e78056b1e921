// The argument checks of intrinsic references: the phrases of the basic
// checks, the DIM and assumed-size rules, the messages of the individual
// checks, and the checks that convert or move arguments.  Arguments are
// built by hand as variables of chosen type, rank and attributes, or as
// constants, and each check is called the way the matcher calls it.

#include <functional>
#include <string>
#include <vector>

#include "intrinsic_fixture.h"

namespace {

// Attributes of a test variable.
enum : unsigned {
  // The values are single bits, so a call of var() can join several with |, as in DUMMY |
  // OPTIONAL.
  POINTER = 1 << 0,
  TARGET = 1 << 1,
  ALLOCATABLE = 1 << 2,
  DUMMY = 1 << 3,
  OPTIONAL = 1 << 4,
  // The closing underscore keeps this flag apart from INTENT_IN, the attribute value that var()
  // stores for it.
  INTENT_IN_ = 1 << 5,
  ASSUMED_SIZE = 1 << 6,  // the last dimension is "*"
  DEFERRED = 1 << 7,      // ":" in every dimension
};

// A check is driven in four steps: named() sets the names its messages quote, the builders make
// the arguments, the check runs, and outcome() turns its result and message into one string. The
// members are public because the lambdas of the tables and the free functions below reach them
// through a reference.
class CheckTest : public IntrinsicTest {
 public:
  // The global zor_current_intrinsic_where points at this member while a test runs, so it must not
  // be a temporary or a local.
  zor_locus here{};
  // It numbers the variables and is not reset between the rows of a table, so a row cannot pick up
  // a symbol, with its attributes, from an earlier one.
  int counter = 0;

  void SetUp() override {
    load("x");
    // The position is copied after load(), so the expressions built later refer to a place in the
    // loaded source.
    here = zor_current_locus;
    zor_current_intrinsic_where = &here;
  }

  void TearDown() override {
    zor_current_intrinsic = nullptr;
    // The pointer leads into this fixture object, which is destroyed after the test, so it is
    // cleared before that.
    zor_current_intrinsic_where = nullptr;
    IntrinsicTest::TearDown();
  }

  // Names the intrinsic being checked and its keywords, blank separated.
  static void named(const char *intrinsic, const std::string &keywords) {
    static std::vector<std::string> store;
    store.clear();
    size_t p = 0;
    // The string is split at single blanks. For "a p" the first pass stores "a" and moves to index
    // 2, the second finds no blank, stores "p" and moves past the end. Two blanks in a row would
    // store an empty keyword and shift the ones after it.
    while (p < keywords.size()) {
      size_t end = keywords.find(' ', p);
      if (end == std::string::npos) end = keywords.size();
      store.push_back(keywords.substr(p, end - p));
      p = end + 1;
    }
    zor_current_intrinsic = zor_get_string(intrinsic);
    // All five slots are written, with null for the unused ones, so that no keyword of the row
    // before stays behind. A sixth word would be ignored.
    for (int i = 0; i < 5; i++)
      zor_current_intrinsic_arg[i] =
          i < static_cast<int>(store.size()) ? zor_get_string(store[i].c_str()) : nullptr;
  }

  // A variable of (type, kind) with `rank` dimensions of extent `extent`.
  zor_expr *var(bt type, int kind, int rank = 0, unsigned flags = 0, int extent = 3) {
    std::string name = "v" + std::to_string(++counter);
    zor_symbol *sym = nullptr;
    EXPECT_EQ(zor_get_symbol(name.c_str(), nullptr, &sym), 0);
    sym->attr.flavor = FL_VARIABLE;
    sym->ts.type = type;
    sym->ts.kind = kind;
    // For characters the extent is also the length, so a plain character variable has length 3
    // unless the call says otherwise. An array of them has the same number for its length and for
    // its dimensions.
    if (type == BT_CHARACTER) {
      sym->ts.cl = zor_get_charlen();
      sym->ts.cl->length = zor_int_expr(extent);
    }
    sym->attr.pointer = (flags & POINTER) != 0;
    sym->attr.target = (flags & TARGET) != 0;
    sym->attr.allocatable = (flags & ALLOCATABLE) != 0;
    sym->attr.dummy = (flags & DUMMY) != 0;
    sym->attr.optional = (flags & OPTIONAL) != 0;
    if (flags & INTENT_IN_) sym->attr.intent = INTENT_IN;
    if (rank > 0) {
      sym->attr.dimension = 1;
      // The memory comes zero-filled, so the bounds not set below stay null. The last upper bound
      // of an assumed-size array and all bounds of a deferred one depend on this.
      auto *as = static_cast<zor_array_spec *>(zor_getmem(sizeof(zor_array_spec)));
      as->rank = rank;
      // If both flags are given, ASSUMED_SIZE wins.
      as->type = flags & ASSUMED_SIZE ? AS_ASSUMED_SIZE
                 : flags & DEFERRED   ? AS_DEFERRED
                                      : AS_EXPLICIT;
      for (int d = 0; d < rank; d++) {
        if (as->type == AS_DEFERRED) continue;
        as->lower[d] = zor_int_expr(1);
        // With rank 2 and extent 3, an explicit array becomes (1:3, 1:3). An assumed-size one gets
        // the upper bound 3 in its first dimension and none in its last.
        if (as->type == AS_EXPLICIT || d < rank - 1) as->upper[d] = zor_int_expr(extent);
      }
      sym->as = as;
    }
    // Only the expression is recorded for freeing. The symbol, its array spec and its length are
    // left to the symbol table.
    return keep(zor_get_variable_expr(sym, &here));
  }

  // INTEGER constants of a kind, and REAL or COMPLEX ones made by converting.
  zor_expr *integer(int value, int kind = 4) {
    zor_expr *e = zor_int_expr(value);
    // The position is set by hand because it is not an argument of zor_int_expr, and the (1) in a
    // message refers to such a position.
    e->where = here;
    if (kind != 4) convert(e, BT_INTEGER, kind);
    return keep(e);
  }
  zor_expr *real(int value, int kind = 4) {
    // integer() has already recorded the expression in owned, and the conversion changes it in
    // place. Passing it to keep() again would free it twice.
    zor_expr *e = integer(value);
    convert(e, BT_REAL, kind);
    return e;
  }
  zor_expr *complex(int value, int kind = 4) {
    // As in real(), the expression is already recorded and is returned without another keep().
    zor_expr *e = integer(value);
    convert(e, BT_COMPLEX, kind);
    return e;
  }
  zor_expr *logical(bool value) { return keep(zor_logical_expr(value, &here)); }
  zor_expr *string(int length) { return keep(zor_char_expr(length, 1, &here)); }

  // A function of its own is needed because ASSERT_EQ returns without a value, which the builders
  // that return an expression could not do. A failed conversion is reported here, and the caller
  // then goes on with the expression as it is.
  static void convert(zor_expr *e, bt type, int kind) {
    zor_typespec ts{};
    ts.type = type;
    ts.kind = kind;
    ASSERT_EQ(zor_convert_type(e, &ts, 1), SUCCESS);
  }

  // The result of a check and the message it left ("" when it passed).
  std::string outcome(zor_try t) {
    // The message is fetched whatever the result. A check that passes but leaves a message, or
    // fails without one, gives a text that matches no expectation, so both mistakes show up in the
    // comparison.
    std::string message = pending();
    if (t == SUCCESS) return message.empty() ? "" : "passed with: " + message;
    return message.empty() ? "<failed silently>" : message;
  }

  // The builders record their expressions here, which lets a table row nest calls without holding
  // on to the pointers. The pointers stay valid until free_owned() runs.
  std::vector<zor_expr *> owned;
  zor_expr *keep(zor_expr *e) {
    owned.push_back(e);
    return e;
  }
  void free_owned() {
    for (zor_expr *e : owned) zor_free_expr(e);
    // Without this the next call of free_owned() would free the same expressions again.
    owned.clear();
  }

  // A list of copies of the given arguments (none: an empty placeholder),
  // the first ones named by the keywords in `names` (none: positional).
  static zor_actual_arglist *list(std::initializer_list<zor_expr *> args,
                                  std::initializer_list<const char *> names = {}) {
    // tail points at the link to fill next, so the first argument needs no special case and the
    // list keeps the order of the call.
    zor_actual_arglist *head = nullptr, **tail = &head;
    auto n = names.begin();
    for (zor_expr *e : args) {
      auto *a = static_cast<zor_actual_arglist *>(zor_getmem(sizeof(zor_actual_arglist)));
      a->type = ARG_EXPR;
      // Copies go into the list because it is freed by zor_free_actual_arglist while the originals
      // are freed by free_owned(). Sharing them would free them twice. A null argument still gets
      // its own entry, as an optional argument that was left out.
      a->u.expr = e != nullptr ? zor_copy_expr(e) : nullptr;
      // The names are dealt out in step with the arguments. {nullptr, "dim"} leaves the first
      // positional and names the second.
      if (n != names.end()) a->name = *n++;
      *tail = a;
      tail = &a->next;
    }
    return head;
  }

  struct Case {
    const char *intrinsic;
    const char *keywords;
    // A std::function is used because some rows capture a local helper, which a plain function
    // pointer could not hold. The row gets the fixture when it runs, so its arguments are not
    // built before its turn.
    std::function<zor_try(CheckTest &)> run;
    const char *expect;  // "" when the check passes
  };

  void run_table(const std::vector<Case> &cases) {
    for (const Case &c : cases) {
      // The names must be set before the row runs, since the check reads them while it builds its
      // message.
      named(c.intrinsic, c.keywords);
      zor_try t = c.run(*this);
      EXPECT_EQ(outcome(t), c.expect) << c.intrinsic;
      // The arguments are freed after the outcome is known and before the next row, so rows share
      // no expressions.
      free_owned();
    }
  }
};

using T = CheckTest &;
constexpr int I4 = 4, I8 = 8, R4 = 4, R8 = 8;

// Each row uses some intrinsic as the way to one of the basic checks. The quoted names come from
// the first two columns, so a wrong keyword in a row changes the message and not the check. Rows
// that expect no message show the nearest accepted case.
TEST_F(CheckTest, BasicCheckPhrases) {
  run_table({
      {"abs", "a", [](T t) { return zor_check_abs(t.logical(true)); },
       "'a' argument of 'abs' intrinsic at (1) must be a numeric type"},
      {"abs", "a", [](T t) { return zor_check_abs(t.complex(1)); }, ""},
      {"achar", "i", [](T t) { return zor_check_achar(t.real(1)); },
       "'i' argument of 'achar' intrinsic at (1) must be INTEGER"},
      {"huge", "x", [](T t) { return zor_check_huge(t.complex(1)); },
       "'x' argument of 'huge' intrinsic at (1) must be INTEGER or REAL"},
      {"trim", "string", [](T t) { return zor_check_trim(t.var(BT_CHARACTER, 1, 1)); },
       "'string' argument of 'trim' intrinsic at (1) must be a scalar"},
      {"lbound", "array dim", [](T t) { return zor_check_lbound(t.integer(1), nullptr); },
       "'array' argument of 'lbound' intrinsic at (1) must be an array"},
      {"transpose", "matrix", [](T t) { return zor_check_transpose(t.var(BT_REAL, R4, 3)); },
       "'matrix' argument of 'transpose' intrinsic at (1) must be of rank 2"},
      {"mod", "a p", [](T t) { return zor_check_a_p(t.integer(1), t.integer(1, I8)); },
       "'p' argument of 'mod' intrinsic at (1) must be the same type and kind as 'a'"},
      {"mod", "a p", [](T t) { return zor_check_a_p(t.real(1, R8), t.real(1, R8)); }, ""},
      {"idnint", "a", [](T t) { return zor_check_idnint(t.real(1, R4)); },
       "'a' argument of 'idnint' intrinsic at (1) must be double precision"},
      {"any", "mask dim", [](T t) { return zor_check_all_any(t.logical(true), nullptr); },
       "'mask' argument of 'any' intrinsic at (1) must be a logical array"},
      {"any", "mask dim",
       [](T t) {
         // The type and rank are right for a mask, which leaves the unknown last extent as the
         // only thing to refuse.
         return zor_check_all_any(t.var(BT_LOGICAL, 4, 1, DUMMY | ASSUMED_SIZE), nullptr);
       },
       "'mask' argument of 'any' intrinsic at (1) cannot be an assumed-size array"},
      {"transfer", "source mold size",
       [](T t) { return zor_check_transfer(t.var(BT_PROCEDURE, 0), t.integer(1), nullptr); },
       "'source' argument of 'transfer' intrinsic at (1) cannot be a PROCEDURE"},
      {"transfer", "source mold size",
       [](T t) {
         // An optional dummy may be absent when the program runs, and the result's shape depends
         // on whether SIZE is there, so such a variable cannot be passed on as SIZE.
         return zor_check_transfer(t.real(1), t.integer(1),
                                   t.var(BT_INTEGER, I4, 0, DUMMY | OPTIONAL));
       },
       "'size' argument of 'transfer' intrinsic at (1) must not be OPTIONAL"},
      {"cpu_time", "time",
       [](T t) { return zor_check_cpu_time(t.var(BT_REAL, R4, 0, DUMMY | INTENT_IN_)); },
       "'time' argument of 'cpu_time' intrinsic at (1) cannot be INTENT(IN)"},
      {"cpu_time", "time", [](T t) { return zor_check_cpu_time(t.real(1)); },
       "'time' argument of 'cpu_time' intrinsic at (1) must be a variable"},
      {"allocated", "array",
       [](T t) { return zor_check_allocated(t.var(BT_REAL, R4, 1, DEFERRED)); },
       "'array' argument of 'allocated' intrinsic at (1) must be ALLOCATABLE"},
      {"allocated", "array",
       [](T t) { return zor_check_allocated(t.var(BT_REAL, R4, 0, ALLOCATABLE)); },
       "'array' argument of 'allocated' intrinsic at (1) must be an array"},
      {"allocated", "array",
       [](T t) { return zor_check_allocated(t.var(BT_REAL, R4, 1, ALLOCATABLE | DEFERRED)); }, ""},
      {"random_seed", "size put get",
       [](T t) { return zor_check_random_seed(t.var(BT_INTEGER, I8), nullptr, nullptr); },
       "'size' argument of 'random_seed' intrinsic at (1) must be of kind 4"},
      {"c_f_pointer", "cptr fptr shape",
       [](T t) {
         // The FPTR argument is a proper pointer, so the integer given for CPTR is the only fault.
         return zor_check_c_f_pointer(t.integer(1), t.var(BT_REAL, R4, 0, POINTER), nullptr);
       },
       "'cptr' argument of 'c_f_pointer' intrinsic at (1) must be intrinsic TYPE(C_PTR)"},
  });
}

// The valid kinds differ by type: 8 passes for INTEGER and LOGICAL while 3 fails for INTEGER, and
// 10 passes for REAL and COMPLEX. A COMPLEX kind is that of one part, so 16 is refused although
// COMPLEX(8) occupies 16 bytes. The kind must also be an INTEGER and a constant, since it decides
// the type of the result.
TEST_F(CheckTest, KindArguments) {
  run_table({
      {"int", "a kind", [](T t) { return zor_check_int(t.real(1), t.integer(8)); }, ""},
      {"int", "a kind", [](T t) { return zor_check_int(t.real(1), t.integer(3)); },
       "Invalid kind for INTEGER at (1)"},
      {"real", "a kind", [](T t) { return zor_check_real(t.integer(1), t.integer(10)); }, ""},
      {"real", "a kind", [](T t) { return zor_check_real(t.integer(1), t.integer(2)); },
       "Invalid kind for REAL at (1)"},
      {"char", "i kind", [](T t) { return zor_check_char(t.integer(65), t.integer(4)); },
       "Invalid kind for CHARACTER at (1)"},
      {"logical", "l kind", [](T t) { return zor_check_logical(t.logical(true), t.integer(8)); },
       ""},
      {"cmplx", "x y kind", [](T t) { return zor_check_cmplx(t.real(1), nullptr, t.integer(10)); },
       ""},
      {"cmplx", "x y kind", [](T t) { return zor_check_cmplx(t.real(1), nullptr, t.integer(16)); },
       "Invalid kind for COMPLEX at (1)"},
      {"aint", "a kind", [](T t) { return zor_check_a_xkind(t.real(1), t.var(BT_INTEGER, I4)); },
       "'kind' argument of 'aint' intrinsic at (1) must be a constant"},
      {"nint", "a kind", [](T t) { return zor_check_a_ikind(t.real(1), t.real(4)); },
       "'kind' argument of 'nint' intrinsic at (1) must be INTEGER"},
      {"floor", "a kind", [](T t) { return zor_check_a_ikind(t.integer(1), nullptr); },
       "'a' argument of 'floor' intrinsic at (1) must be REAL"},
  });
}

// For a reduction DIM runs from 1 to the rank, so with rank 2 the values 0 and 3 fail and 2
// passes. SPREAD adds a dimension and allows one more: with rank 2 the value 3 passes and 4 fails.
// For the same reason its source must have a rank below 7, the largest there is.
TEST_F(CheckTest, DimArguments) {
  run_table({
      {"sum", "array dim mask",
       [](T t) { return zor_check_sum(t.var(BT_REAL, R4, 2), t.integer(3), nullptr); },
       "DIM parameter at (1) is out of range"},
      {"sum", "array dim mask",
       [](T t) { return zor_check_sum(t.var(BT_REAL, R4, 2), t.integer(0), nullptr); },
       "DIM parameter at (1) is out of range"},
      {"sum", "array dim mask",
       [](T t) { return zor_check_sum(t.var(BT_REAL, R4, 2), t.integer(2), nullptr); }, ""},
      {"spread", "source dim ncopies",
       [](T t) { return zor_check_spread(t.var(BT_REAL, R4, 2), t.integer(3), t.integer(2)); }, ""},
      {"spread", "source dim ncopies",
       [](T t) { return zor_check_spread(t.var(BT_REAL, R4, 2), t.integer(4), t.integer(2)); },
       "DIM parameter at (1) is out of range"},
      {"spread", "source dim ncopies",
       [](T t) { return zor_check_spread(t.var(BT_REAL, R4, 1), nullptr, t.integer(2)); },
       "Missing DIM parameter in intrinsic 'spread' at (1)"},
      {"spread", "source dim ncopies",
       [](T t) { return zor_check_spread(t.var(BT_REAL, R4, 7), t.integer(1), t.integer(2)); },
       "'source' argument of 'spread' intrinsic at (1) must be less than rank 7"},
      {"count", "mask dim",
       [](T t) {
         // An optional dummy may be absent at run time, which would change the rank of the result,
         // so it cannot serve as DIM.
         return zor_check_count(t.var(BT_LOGICAL, 4, 1),
                                t.var(BT_INTEGER, I4, 0, DUMMY | OPTIONAL));
       },
       "'dim' argument of 'count' intrinsic at (1) must not be OPTIONAL"},
      {"count", "mask dim",
       [](T t) { return zor_check_count(t.var(BT_LOGICAL, 4, 1), t.var(BT_INTEGER, I4, 1)); },
       "'dim' argument of 'count' intrinsic at (1) must be a scalar"},
      // An array value that is no variable has its rank too.
      {"size", "array dim",
       [](T t) {
         zor_expr *a = t.real(1);
         // Setting the rank by hand makes the constant look like an array value without a symbol.
         // The bound for DIM must then come from the expression, and 2 lies beyond rank 1.
         a->rank = 1;
         return zor_check_size(a, t.integer(2));
       },
       "DIM parameter at (1) is out of range"},
      // A variable whose bounds are not its symbol's (a component, say):
      // the dimension index is still bounded by the largest rank.
      {"size", "array dim",
       [](T t) {
         zor_expr *a = t.var(BT_REAL, 4, 0);
         // The symbol was made as a scalar and has no array spec, while the expression claims rank
         // 1. The check cannot use the symbol's bounds here, so it falls back to the largest rank,
         // 7, and 8 fails with a different message from the one for a known rank.
         a->rank = 1;
         return zor_check_size(a, t.integer(8));
       },
       "DIM argument of 'size' intrinsic at (1) is not a valid dimension index"},
      {"size", "array dim",
       [](T t) { return zor_check_size(t.var(BT_REAL, R4, 2), t.integer(2, I8)); },
       "'dim' argument of 'size' intrinsic at (1) must be of kind 4"},
      {"size", "array dim", [](T t) { return zor_check_size(t.var(BT_REAL, R4, 2), t.integer(2)); },
       ""},
  });
}

// The extent of the last dimension is unknown, so whatever needs it is refused: UBOUND without
// DIM, SIZE along dimension 2 of 2, SHAPE, and a reduction over the array. UBOUND along dimension
// 1 passes, LBOUND passes because lower bounds are known, and a DIM that is a variable passes
// because its value is not known yet.
TEST_F(CheckTest, AssumedSizeArrays) {
  // Both flags are set because only a dummy argument can be declared with assumed size.
  constexpr unsigned as = DUMMY | ASSUMED_SIZE;
  run_table({
      {"ubound", "array dim",
       [](T t) { return zor_check_ubound(t.var(BT_REAL, R4, 2, as), nullptr); },
       "Cannot determine UBOUND of assumed-size array at (1)"},
      {"ubound", "array dim",
       [](T t) { return zor_check_ubound(t.var(BT_REAL, R4, 2, as), t.integer(1)); }, ""},
      {"size", "array dim",
       [](T t) { return zor_check_size(t.var(BT_REAL, R4, 2, as), t.integer(2)); },
       "Cannot determine SIZE of assumed-size array at (1)"},
      {"size", "array dim",
       [](T t) { return zor_check_size(t.var(BT_REAL, R4, 2, as), t.var(BT_INTEGER, I4)); }, ""},
      {"lbound", "array dim",
       [](T t) { return zor_check_lbound(t.var(BT_REAL, R4, 2, as), nullptr); }, ""},
      {"shape", "source", [](T t) { return zor_check_shape(t.var(BT_REAL, R4, 1, as)); },
       "'source' argument of 'shape' intrinsic at (1) must not be an assumed size array"},
      {"sum", "array dim mask",
       [](T t) { return zor_check_sum(t.var(BT_REAL, R4, 1, as), nullptr, nullptr); },
       "'array' argument of 'sum' intrinsic at (1) cannot be an assumed-size array"},
  });
}

// A mask must be logical and either scalar or of the array's shape. A mask of rank 1 fails for an
// array of rank 2, whereas a scalar one passes for the same array in the last row.
TEST_F(CheckTest, ReductionMasks) {
  run_table({
      {"sum", "array dim mask",
       [](T t) { return zor_check_sum(t.var(BT_REAL, R4, 2), nullptr, t.var(BT_LOGICAL, 4, 1)); },
       "'mask' argument of 'sum' intrinsic at (1) must be conformable with ARRAY parameter"},
      {"product", "array dim mask",
       [](T t) {
         // The mask has the right rank and extent, so only its type is at fault.
         return zor_check_product(t.var(BT_REAL, R4, 1), nullptr, t.var(BT_INTEGER, 4, 1));
       },
       "'mask' argument of 'product' intrinsic at (1) must be a logical array"},
      {"product", "array dim mask",
       [](T t) {
         // Type and rank agree and the extents do not. The message gives the array's extent first
         // and then the mask's, hence 3/4.
         return zor_check_product(t.var(BT_REAL, R4, 1, 0, 3), nullptr,
                                  t.var(BT_LOGICAL, 4, 1, 0, 4));
       },
       "PRODUCT array/mask at (1) has different shape on dimension 1 (3/4)"},
      {"maxval", "array dim mask",
       [](T t) { return zor_check_minval_maxval(t.var(BT_COMPLEX, 4, 1), nullptr, nullptr); },
       "'array' argument of 'maxval' intrinsic at (1) must be INTEGER or REAL"},
      {"minval", "array dim mask",
       [](T t) {
         // The extents 2 and 5 appear as 2/5. The intrinsic is shown in lower case, just as the
         // row names it, unlike the PRODUCT of the message above.
         return zor_check_minval_maxval(t.var(BT_REAL, R4, 1, 0, 2), nullptr,
                                        t.var(BT_LOGICAL, 4, 1, 0, 5));
       },
       "minval array/mask at (1) has different shape on dimension 1 (2/5)"},
      {"sum", "array dim mask",
       [](T t) { return zor_check_sum(t.var(BT_REAL, R4, 2), nullptr, t.logical(true)); }, ""},
  });
}

// The rows cover rules that belong to one intrinsic. Where a rule has a near neighbor that is
// allowed, a row with an empty message follows, so that a check made too strict fails here as well
// as one made too lax.
TEST_F(CheckTest, MessagesOfSingleIntrinsics) {
  run_table({
      {"cmplx", "x y kind", [](T t) { return zor_check_cmplx(t.complex(1), t.real(2), nullptr); },
       "'y' argument of 'cmplx' intrinsic at (1) must not be present if 'x' is COMPLEX"},
      {"cmplx", "x y kind", [](T t) { return zor_check_cmplx(t.real(1), t.complex(2), nullptr); },
       "Argument 'y' of CMPLX at (1) cannot be COMPLEX"},
      {"dcmplx", "x y", [](T t) { return zor_check_dcmplx(t.real(1), t.complex(2)); }, ""},
      {"precision", "x", [](T t) { return zor_check_precision(t.integer(1)); },
       "'x' argument of 'precision' intrinsic at (1) must be of type REAL or COMPLEX"},
      {"kind", "x", [](T t) { return zor_check_kind(t.var(BT_DERIVED, 0)); },
       "'x' argument of 'kind' intrinsic at (1) must be a non-derived type"},
      {"merge", "tsource fsource mask",
       [](T t) { return zor_check_merge(t.string(2), t.string(3), t.logical(true)); },
       "MERGE intrinsic at (1) has different character lengths"},
      {"merge", "tsource fsource mask",
       [](T t) {
         // var() takes the extent as the character length, so the constant and the variable both
         // have length 3 and agree. The row before differs only in having lengths 2 and 3.
         return zor_check_merge(t.string(3), t.var(BT_CHARACTER, 1, 0, 0, 3), t.logical(true));
       },
       ""},
      {"merge", "tsource fsource mask",
       [](T t) {
         // The scalar source fits any shape, so the conflict is between the first argument with
         // extent 2 and the mask with extent 3.
         return zor_check_merge(t.var(BT_REAL, R4, 1, 0, 2), t.real(1),
                                t.var(BT_LOGICAL, 4, 1, 0, 3));
       },
       "MERGE tsource/mask at (1) has different shape on dimension 1 (2/3)"},
      {"present", "a", [](T t) { return zor_check_present(t.var(BT_REAL, R4, 0, DUMMY)); },
       "'a' argument of 'present' intrinsic at (1) must be an OPTIONAL dummy variable"},
      {"present", "a", [](T t) { return zor_check_present(t.var(BT_REAL, R4)); },
       "'a' argument of 'present' intrinsic at (1) must be a dummy variable"},
      {"present", "a",
       [](T t) { return zor_check_present(t.var(BT_REAL, R4, 2, DUMMY | OPTIONAL)); }, ""},
      {"associated", "pointer target",
       [](T t) { return zor_check_associated(t.var(BT_REAL, R4), nullptr); },
       "'pointer' argument of 'associated' intrinsic at (1) must be a POINTER"},
      {"associated", "pointer target",
       [](T t) { return zor_check_associated(t.var(BT_REAL, R4, 0, POINTER), t.var(BT_REAL, R4)); },
       "'target' argument of 'associated' intrinsic at (1) must be a POINTER or a TARGET"},
      {"associated", "pointer target",
       [](T t) {
         // The second argument need not be a pointer itself; the TARGET attribute is enough. The
         // row before has the same variable without it and fails.
         return zor_check_associated(t.var(BT_REAL, R4, 0, POINTER), t.var(BT_REAL, R4, 0, TARGET));
       },
       ""},
      // A section of a pointer array is a target, but no pointer.
      {"associated", "pointer target",
       [](T t) {
         zor_expr *p = t.var(BT_REAL, R4, 1, POINTER | DEFERRED);
         // A variable with a rank gets an array reference when its expression is made, and turning
         // that into a section changes only the expression. The symbol still has its POINTER
         // attribute, so the check must look at the reference too.
         p->ref->u.ar.type = AR_SECTION;
         return zor_check_associated(p, nullptr);
       },
       "'pointer' argument of 'associated' intrinsic at (1) must be a POINTER"},
      {"associated", "pointer target",
       [](T t) {
         zor_expr *q = t.var(BT_REAL, R4, 1, POINTER | DEFERRED);
         q->ref->u.ar.type = AR_SECTION;
         // The same kind of section that was refused as the first argument is accepted as the
         // second, where a target will do.
         return zor_check_associated(t.var(BT_REAL, R4, 1, POINTER | DEFERRED), q);
       },
       ""},
      {"present", "a",
       [](T t) {
         zor_expr *a = t.var(BT_REAL, R4, 1, DUMMY | OPTIONAL);
         // The symbol is an optional dummy, which passes as a whole array in an earlier row.
         // PRESENT asks about the argument itself, so a section of it is refused.
         a->ref->u.ar.type = AR_SECTION;
         return zor_check_present(a);
       },
       "'a' argument of 'present' intrinsic at (1) must be a variable name"},
      {"null", "mold", [](T t) { return zor_check_null(t.var(BT_REAL, R4)); },
       "'mold' argument of 'null' intrinsic at (1) must be a POINTER"},
      {"selected_real_kind", "p r",
       [](T) { return zor_check_selected_real_kind(nullptr, nullptr); },
       "Missing arguments to selected_real_kind intrinsic at (1)"},
      {"index", "string substring back",
       [](T t) { return zor_check_index(t.string(2), t.var(BT_CHARACTER, 4), nullptr); },
       "'substring' argument of 'index' intrinsic at (1) must be the same kind as 'string'"},
      {"eoshift", "array shift boundary dim",
       [](T t) {
         // Only the missing BOUNDARY is wrong. Intrinsic types have a default value to shift in,
         // while a derived type has none, so the argument stops being optional.
         return zor_check_eoshift(t.var(BT_DERIVED, 0, 1), t.integer(1), nullptr, nullptr);
       },
       "Derived-type EOSHIFT requires the BOUNDARY parameter at (1)"},
      {"eoshift", "array shift boundary dim",
       [](T t) {
         // BOUNDARY must have one rank less than the array, 2 - 1 = 1, and here it has 2.
         return zor_check_eoshift(t.var(BT_REAL, R4, 2), t.integer(1), t.var(BT_REAL, R4, 2),
                                  nullptr);
       },
       "'boundary' argument of 'eoshift' intrinsic at (1) must be of rank 1"},
      {"cshift", "array shift dim",
       [](T t) {
         // For an array of rank 1, one rank less means a scalar, so an array of shifts is refused.
         return zor_check_cshift(t.var(BT_REAL, R4, 1), t.var(BT_INTEGER, I4, 1), nullptr);
       },
       "'shift' argument of 'cshift' intrinsic at (1) must be a scalar"},
      {"matmul", "matrix_a matrix_b",
       [](T t) {
         // The matrices are 3 by 3 and 4 by 4. The product needs as many columns in the first as
         // there are rows in the second, and 3 is not 4.
         return zor_check_matmul(t.var(BT_REAL, R4, 2, 0, 3), t.var(BT_REAL, R4, 2, 0, 4));
       },
       "Matrix size mismatch in matrix multiplication at (1)"},
      {"matmul", "matrix_a matrix_b",
       [](T t) { return zor_check_matmul(t.var(BT_REAL, R4, 1), t.var(BT_REAL, R4, 1)); },
       "'matrix_b' argument of 'matmul' intrinsic at (1) must be of rank 2"},
      {"matmul", "matrix_a matrix_b",
       [](T t) { return zor_check_matmul(t.var(BT_CHARACTER, 1, 2), t.var(BT_REAL, R4, 2)); },
       "'matrix_a' argument of 'matmul' intrinsic at (1) must be numeric or LOGICAL"},
      {"dot_product", "vector_a vector_b",
       [](T t) { return zor_check_dot_product(t.var(BT_LOGICAL, 4, 1), t.var(BT_REAL, R4, 1)); },
       "'vector_b' argument of 'dot_product' intrinsic at (1) must be LOGICAL"},
      {"reshape", "source shape pad order",
       [](T t) {
         // A deferred array has no bounds, so the number of elements of SHAPE, which is the rank
         // of the result, cannot be known.
         return zor_check_reshape(t.var(BT_REAL, R4, 1), t.var(BT_INTEGER, I4, 1, DEFERRED),
                                  nullptr, nullptr);
       },
       "'shape' argument of 'reshape' intrinsic at (1) must be an array of constant size"},
      {"reshape", "source shape pad order",
       [](T t) {
         // The number of elements in SHAPE is the rank of the result, and 8 is more than the limit
         // of 7.
         return zor_check_reshape(t.var(BT_REAL, R4, 1), t.var(BT_INTEGER, I4, 1, 0, 8), nullptr,
                                  nullptr);
       },
       "'shape' argument of 'reshape' intrinsic at (1) has more than 7 elements"},
      {"reshape", "source shape pad order",
       [](T t) {
         // ORDER permutes the dimensions of the result, so it needs one element for each element
         // of SHAPE: 3 against 2 fails.
         return zor_check_reshape(t.var(BT_REAL, R4, 1), t.var(BT_INTEGER, I4, 1, 0, 2), nullptr,
                                  t.var(BT_INTEGER, I4, 1, 0, 3));
       },
       "'order' argument of 'reshape' intrinsic at (1) must have the same size as the 'shape' "
       "argument"},
      {"unpack", "vector mask field",
       [](T t) {
         // Mask and field have the same rank and the same extents, so the difference between
         // REAL(4) and REAL(8) is all that is left to report.
         return zor_check_unpack(t.var(BT_REAL, R4, 1), t.var(BT_LOGICAL, 4, 2),
                                 t.var(BT_REAL, R8, 2));
       },
       "'field' argument of 'unpack' intrinsic at (1) must be the same type and kind as 'vector'"},
      {"signal", "signal handler flag",
       [](T t) { return zor_check_signal(t.integer(2), t.real(1), t.integer(0)); },
       "'handler' argument of 'signal' intrinsic at (1) must be a procedure or an integer"},
      {"signal", "signal handler status",
       [](T t) { return zor_check_signal(t.integer(2), t.var(BT_PROCEDURE, 0), nullptr); }, ""},
      {"system_clock", "count count_rate count_max",
       [](T t) { return zor_check_system_clock(nullptr, t.var(BT_COMPLEX, 4), nullptr); },
       "'count_rate' argument of 'system_clock' intrinsic at (1) must be REAL or INTEGER"},
      {"move_alloc", "from to",
       [](T t) {
         // Both arguments are allocatable and of the same type, so the ranks 1 and 2 are the only
         // difference.
         return zor_check_move_alloc(t.var(BT_REAL, R4, 1, ALLOCATABLE | DEFERRED),
                                     t.var(BT_REAL, R4, 2, ALLOCATABLE | DEFERRED));
       },
       "'to' argument of 'move_alloc' intrinsic at (1) must be same rank as FROM parameter"},
      {"date_and_time", "date time zone values",
       [](T t) {
         // The three leading arguments are left out as null, which shows that VALUES is checked by
         // itself.
         return zor_check_date_and_time(nullptr, nullptr, nullptr, t.var(BT_INTEGER, I4, 2));
       },
       "'values' argument of 'date_and_time' intrinsic at (1) must be of rank 1"},
      {"is_iostat_end", "i", [](T t) { return zor_check_iostat(t.var(BT_INTEGER, I4, 1)); }, ""},
      {"is_iostat_end", "i", [](T t) { return zor_check_iostat(t.real(1)); },
       "'i' argument of 'is_iostat_end' intrinsic at (1) must be INTEGER"},
      {"ieee_value", "x class", [](T t) { return zor_check_ieee_value(t.real(1), t.integer(1)); },
       "'class' argument of 'ieee_value' intrinsic at (1) must be of type IEEE_CLASS"},
      {"besjn", "n x", [](T t) { return zor_check_besn(t.integer(1), t.real(1, R8)); },
       "'x' argument of 'besjn' intrinsic at (1) must be of kind 4"},
      {"dbesjn", "n x", [](T t) { return zor_check_besn2(t.integer(1), t.real(1, R8)); }, ""},
  });
}

// These rows concern how the shapes of several arguments fit together. Unless a row gives an
// extent, var() uses 3 in every dimension, so a conflict of extents arises only where a row asks
// for one.
TEST_F(CheckTest, ShapesOfArrayArguments) {
  run_table({
      // EOSHIFT's SHIFT and BOUNDARY: scalar, or of one rank less than ARRAY.
      {"eoshift", "array shift boundary dim",
       [](T t) {
         // The array has rank 2, so a SHIFT of rank 1 fits, and a scalar BOUNDARY fits any rank.
         // The DIM of 2 is the largest allowed here.
         return zor_check_eoshift(t.var(BT_REAL, R4, 2), t.var(BT_INTEGER, I4, 1), t.real(0),
                                  t.integer(2));
       },
       ""},
      {"eoshift", "array shift boundary dim",
       [](T t) {
         // One rank less than 1 is 0, and the message then says "a scalar" and not "of rank 0".
         return zor_check_eoshift(t.var(BT_REAL, R4, 1), t.var(BT_INTEGER, I4, 1), nullptr,
                                  nullptr);
       },
       "'shift' argument of 'eoshift' intrinsic at (1) must be a scalar"},
      {"eoshift", "array shift boundary dim",
       [](T t) {
         // The wanted rank is computed from the array, 3 - 1 = 2, and is named in the message.
         return zor_check_eoshift(t.var(BT_REAL, R4, 3), t.var(BT_INTEGER, I4, 1), nullptr,
                                  nullptr);
       },
       "'shift' argument of 'eoshift' intrinsic at (1) must be of rank 2"},
      {"eoshift", "array shift boundary dim",
       [](T t) {
         // The boundary is not converted to the array's type. An INTEGER zero is refused for a
         // REAL array although its value could be represented.
         return zor_check_eoshift(t.var(BT_REAL, R4, 1), t.integer(1), t.integer(0), nullptr);
       },
       "'boundary' argument of 'eoshift' intrinsic at (1) must be the same type and kind as "
       "'array'"},
      {"cshift", "array shift dim",
       [](T t) {
         // SHIFT has one rank less than the array, 2 against 3, and DIM is the highest dimension,
         // so everything is just within its limits.
         return zor_check_cshift(t.var(BT_REAL, R4, 3), t.var(BT_INTEGER, I4, 2), t.integer(3));
       },
       ""},
      {"cshift", "array shift dim",
       [](T t) {
         return zor_check_cshift(t.var(BT_REAL, R4, 3), t.var(BT_INTEGER, I4, 1), nullptr);
       },
       "'shift' argument of 'cshift' intrinsic at (1) must be of rank 2"},
      {"cshift", "array shift dim",
       [](T t) { return zor_check_cshift(t.var(BT_REAL, R4, 1), t.real(1), nullptr); },
       "'shift' argument of 'cshift' intrinsic at (1) must be INTEGER"},
      {"pack", "array mask vector",
       [](T t) {
         // A scalar mask is accepted for any array, so the check goes on to VECTOR, which must
         // have rank 1 whatever the array's rank is.
         return zor_check_pack(t.var(BT_REAL, R4, 1), t.logical(true), t.var(BT_REAL, R4, 2));
       },
       "'vector' argument of 'pack' intrinsic at (1) must be of rank 1"},
      {"pack", "array mask vector",
       [](T t) {
         // The mask is an array here and must match in extent: 2 against 4.
         return zor_check_pack(t.var(BT_REAL, R4, 1, 0, 2), t.var(BT_LOGICAL, 4, 1, 0, 4), nullptr);
       },
       "PACK array/mask at (1) has different shape on dimension 1 (2/4)"},
      {"dot_product", "vector_a vector_b",
       [](T t) {
         // INTEGER and REAL of different kinds may be mixed in a numeric product. The row gets
         // past the type checks and fails on the extents 2 and 3.
         return zor_check_dot_product(t.var(BT_INTEGER, I4, 1, 0, 2), t.var(BT_REAL, R8, 1, 0, 3));
       },
       "DOT_PRODUCT vector_a/vector_b at (1) has different shape on dimension 1 (2/3)"},
      {"dot_product", "vector_a vector_b",
       [](T t) { return zor_check_dot_product(t.var(BT_CHARACTER, 1, 1), t.var(BT_REAL, R4, 1)); },
       "'vector_a' argument of 'dot_product' intrinsic at (1) must be numeric or LOGICAL"},
      {"matmul", "matrix_a matrix_b",
       [](T t) { return zor_check_matmul(t.var(BT_REAL, R4, 2, 0, 3), t.var(BT_LOGICAL, 4, 1)); },
       ""},
      {"matmul", "matrix_a matrix_b",
       [](T t) { return zor_check_matmul(t.var(BT_REAL, R4, 3), t.var(BT_REAL, R4, 2)); },
       "'matrix_a' argument of 'matmul' intrinsic at (1) must be of rank 1 or 2"},
      {"reshape", "source shape pad order",
       [](T t) {
         // PAD supplies elements of the result just as SOURCE does, so a kind of 8 against 4 is
         // refused and not converted.
         return zor_check_reshape(t.var(BT_REAL, R4, 1), t.var(BT_INTEGER, I4, 1, 0, 2),
                                  t.var(BT_REAL, R8, 1), nullptr);
       },
       "'pad' argument of 'reshape' intrinsic at (1) must be the same type and kind as 'source'"},
      {"reshape", "source shape pad order",
       [](T t) {
         // The size of a deferred ORDER is unknown at this point, so it cannot be compared with
         // the 2 elements of SHAPE, and the check passes.
         return zor_check_reshape(t.var(BT_REAL, R4, 1), t.var(BT_INTEGER, I4, 1, 0, 2), nullptr,
                                  t.var(BT_INTEGER, I4, 1, DEFERRED));
       },
       ""},
      {"unpack", "vector mask field",
       [](T t) {
         // Both dimensions differ, 2 against 3, and the message reports the first one.
         return zor_check_unpack(t.var(BT_REAL, R4, 1), t.var(BT_LOGICAL, 4, 2, 0, 2),
                                 t.var(BT_REAL, R4, 2, 0, 3));
       },
       "UNPACK mask/field at (1) has different shape on dimension 1 (2/3)"},
      {"unpack", "vector mask field",
       [](T t) {
         // A scalar field fits any mask, so no shapes are compared. Its type still has to be that
         // of the vector, which is why it is a REAL.
         return zor_check_unpack(t.var(BT_REAL, R4, 1), t.var(BT_LOGICAL, 4, 2), t.real(0));
       },
       ""},
  });
}

// Arguments that a subroutine sets must be variables the caller may change, so constants and
// INTENT(IN) dummies are refused for them. Null stands for an optional argument that was left out.
TEST_F(CheckTest, ArgumentsOfSubroutines) {
  run_table({
      {"random_seed", "size put get",
       [](T t) { return zor_check_random_seed(nullptr, t.var(BT_INTEGER, I4, 2), nullptr); },
       "'put' argument of 'random_seed' intrinsic at (1) must be of rank 1"},
      {"random_seed", "size put get",
       [](T t) {
         // GET receives the seed, so a dummy that may not be changed cannot be used for it.
         return zor_check_random_seed(nullptr, nullptr,
                                      t.var(BT_INTEGER, I4, 1, DUMMY | INTENT_IN_));
       },
       "'get' argument of 'random_seed' intrinsic at (1) cannot be INTENT(IN)"},
      // At most one of the three may be present.
      {"random_seed", "size put get",
       [](T t) {
         return zor_check_random_seed(t.var(BT_INTEGER, I4), t.var(BT_INTEGER, I4, 1),
                                      t.var(BT_INTEGER, I4, 1));
       },
       "Too many arguments in call to 'random_seed' at (1)"},
      {"random_seed", "size put get",
       [](T t) {
         // Two arguments are already too many, so the limit is one and not merely fewer than
         // three.
         return zor_check_random_seed(nullptr, t.var(BT_INTEGER, I4, 1),
                                      t.var(BT_INTEGER, I4, 1));
       },
       "Too many arguments in call to 'random_seed' at (1)"},
      {"random_seed", "size put get",
       [](T t) { return zor_check_random_seed(nullptr, nullptr, t.var(BT_INTEGER, I4, 1)); },
       ""},
      {"random_seed", "size put get",
       [](T t) { return zor_check_random_seed(t.var(BT_INTEGER, I4), nullptr, nullptr); }, ""},
      {"random_number", "harvest",
       [](T t) { return zor_check_random_number(t.var(BT_REAL, R8, 2)); }, ""},
      {"date_and_time", "date time zone values",
       [](T t) {
         return zor_check_date_and_time(t.var(BT_CHARACTER, 1, 1), nullptr, nullptr, nullptr);
       },
       "'date' argument of 'date_and_time' intrinsic at (1) must be a scalar"},
      {"date_and_time", "date time zone values",
       [](T t) { return zor_check_date_and_time(nullptr, nullptr, t.string(5), nullptr); },
       "'zone' argument of 'date_and_time' intrinsic at (1) must be a variable"},
      {"system_clock", "count count_rate count_max",
       [](T t) {
         // The three arguments are checked independently: their kinds may differ, and COUNT_RATE
         // may be REAL while the other two are INTEGER.
         return zor_check_system_clock(t.var(BT_INTEGER, I8), t.var(BT_REAL, R4),
                                       t.var(BT_INTEGER, I8));
       },
       ""},
      {"system_clock", "count count_rate count_max",
       [](T t) { return zor_check_system_clock(nullptr, nullptr, t.var(BT_INTEGER, I4, 1)); },
       "'count_max' argument of 'system_clock' intrinsic at (1) must be a scalar"},
      {"exit", "code", [](T t) { return zor_check_exit(t.real(1)); },
       "'code' argument of 'exit' intrinsic at (1) must be INTEGER"},
      {"getarg", "n arg", [](T t) { return zor_check_getarg(t.integer(1), t.var(BT_INTEGER, I4)); },
       "'arg' argument of 'getarg' intrinsic at (1) must be CHARACTER"},
      {"signal", "signal handler status",
       [](T t) { return zor_check_signal(t.integer(2), t.integer(1), t.var(BT_INTEGER, I4, 1)); },
       "'status' argument of 'signal' intrinsic at (1) must be a scalar"},
  });
}

TEST_F(CheckTest, BitFieldsOfMvbits) {
  auto mvbits = [](T t, int frompos, int len, int topos, int to_kind) {
    // The check expects TO between LEN and TOPOS, while the helper takes the three numbers
    // together, so the order changes here. FROM is fixed as INTEGER(4), which makes BIT_SIZE 32 in
    // the rows below.
    return zor_check_mvbits(t.var(BT_INTEGER, I4), t.integer(frompos), t.integer(len),
                            t.var(BT_INTEGER, to_kind), t.integer(topos));
  };
  // A field fits if its position plus its length is at most 32. The first row has 0 + 32 and just
  // passes; 1 + 32 = 33 fails for the source and 29 + 4 = 33 for the destination. The rows capture
  // the helper by reference, which is sound because run_table() finishes before the helper goes
  // out of scope.
  run_table({
      {"mvbits", "from frompos len to topos", [&](T t) { return mvbits(t, 0, 32, 0, I4); }, ""},
      {"mvbits", "from frompos len to topos", [&](T t) { return mvbits(t, -1, 1, 0, I4); },
       "FROMPOS argument of MVBIT intrinsic at (1) must be nonnegative"},
      {"mvbits", "from frompos len to topos", [&](T t) { return mvbits(t, 0, 1, -1, I4); },
       "TOPOS argument of MVBIT intrinsic at (1) must be nonnegative"},
      {"mvbits", "from frompos len to topos", [&](T t) { return mvbits(t, 0, -1, 0, I4); },
       "LEN argument of MVBIT intrinsic at (1) must be nonnegative"},
      {"mvbits", "from frompos len to topos", [&](T t) { return mvbits(t, 1, 32, 0, I4); },
       "length of from-field in MVBITS at (1) exceeds BIT_SIZE"},
      {"mvbits", "from frompos len to topos", [&](T t) { return mvbits(t, 0, 4, 29, I4); },
       "length of to-field in MVBITS at (1) exceeds BIT_SIZE"},
      {"mvbits", "from frompos len to topos", [&](T t) { return mvbits(t, 0, 4, 0, I8); },
       "'to' argument of 'mvbits' intrinsic at (1) must be the same type and kind as 'from'"},
  });
}

TEST_F(CheckTest, CPointers) {
  // This builds a variable of TYPE(C_PTR) without a declaration in any source: a derived-type
  // variable is made first and then tied to a type symbol marked by hand.
  auto c_ptr = [](T t) {
    zor_expr *e = t.var(BT_DERIVED, 0);
    zor_symbol *type = nullptr;
    // The name is fixed, unlike those var() makes, so each row that calls the helper asks for the
    // same type symbol and sets the same attributes on it.
    EXPECT_EQ(zor_get_symbol("c_ptr", nullptr, &type), 0);
    type->attr.flavor = FL_DERIVED;
    type->attr.itype = ITYPE_C_PTR;
    e->ts.derived = type;
    // The expression and its symbol have separate typespecs. Both are pointed at the type so that
    // a check sees C_PTR whichever of them it reads.
    e->symbol->ts.derived = type;
    return e;
  };
  run_table({
      {"c_f_pointer", "cptr fptr shape",
       [&](T t) {
         // The pointer is deferred and has no bounds of its own, so without SHAPE an array of rank
         // 2 could not be given any.
         return zor_check_c_f_pointer(c_ptr(t), t.var(BT_REAL, R4, 2, POINTER | DEFERRED), nullptr);
       },
       "SHAPE argument of C_F_POINTER is missing for array F_PTR at (1)"},
      {"c_f_pointer", "cptr fptr shape",
       [&](T t) {
         return zor_check_c_f_pointer(c_ptr(t), t.var(BT_REAL, R4, 0, POINTER),
                                      t.var(BT_INTEGER, I4, 1));
       },
       "SHAPE argument of C_F_POINTER must not be present for scalar F_PTR at (1)"},
      {"c_f_pointer", "cptr fptr shape",
       [&](T t) {
         // SHAPE needs one element for each dimension of FPTR: 3 elements against rank 2 fail, and
         // the next row with 2 passes.
         return zor_check_c_f_pointer(c_ptr(t), t.var(BT_REAL, R4, 2, POINTER | DEFERRED),
                                      t.var(BT_INTEGER, I4, 1, 0, 3));
       },
       "Size of SHAPE argument of C_F_POINTER at (1) must be the same as the rank of FPTR"},
      {"c_f_pointer", "cptr fptr shape",
       [&](T t) {
         return zor_check_c_f_pointer(c_ptr(t), t.var(BT_REAL, R4, 2, POINTER | DEFERRED),
                                      t.var(BT_INTEGER, I4, 1, 0, 2));
       },
       ""},
      {"c_f_pointer", "cptr fptr shape",
       [&](T t) { return zor_check_c_f_pointer(c_ptr(t), t.var(BT_REAL, R4), nullptr); },
       "'fptr' argument of 'c_f_pointer' intrinsic at (1) must be a POINTER"},
      {"c_associated", "c_ptr1 c_ptr2",
       [&](T t) { return zor_check_c_associated(c_ptr(t), t.integer(1)); },
       "'c_ptr2' argument of 'c_associated' intrinsic at (1) must be of type C_PTR or C_FUNPTR"},
      {"c_funloc", "x", [](T t) { return zor_check_c_funloc(t.var(BT_REAL, R4, 0, TARGET)); },
       "'x' argument of 'c_funloc' intrinsic at (1) must be a procedure"},
      {"c_f_procpointer", "cptr fptr",
       [&](T t) { return zor_check_c_f_procpointer(c_ptr(t), t.var(BT_REAL, R4, 0, POINTER)); },
       "'cptr' argument of 'c_f_procpointer' intrinsic at (1) must be intrinsic TYPE(C_FUNPTR)"},
      {"ieee_support_rounding", "round x",
       [&](T t) { return zor_check_ieee_support_rounding(c_ptr(t), nullptr); },
       "'round' argument of 'ieee_support_rounding' intrinsic at (1) must be intrinsic "
       "TYPE(IEEE_ROUND)"},
      {"c_loc", "x", [](T t) { return zor_check_c_loc(t.var(BT_REAL, R4)); },
       "'x' argument of 'c_loc' intrinsic at (1) must be a TARGET or a POINTER"},
      {"c_loc", "x",
       [](T t) {
         // The variable is a TARGET and so passes that rule. Its length of 2 is the fault, because
         // a C character is a single one. With the reference cleared, the expression denotes the
         // whole variable.
         zor_expr *e = t.var(BT_CHARACTER, 1, 0, TARGET, 2);
         e->ref = nullptr;
         return zor_check_c_loc(e);
       },
       "C_LOC of character type at (1) must be of length one."},
  });
}

// The checks that change their arguments.

std::string type_of(const zor_expr *e) { return e == nullptr ? "none" : zor_typename(&e->ts); }

TEST_F(CheckTest, ConversionsOfArguments) {
  named("repeat", "string ncopies");
  // The pointer is kept because the check changes the expression in place, and its type and value
  // are read afterwards.
  zor_expr *ncopies = integer(3, I8);
  EXPECT_EQ(outcome(zor_check_repeat(string(2), ncopies)), "");
  EXPECT_EQ(type_of(ncopies), "INTEGER(4)");
  // The kind went from 8 to 4 in the conversion, and the value has to come through unchanged.
  EXPECT_EQ(int_value(ncopies), "3");

  named("scale", "x i");
  zor_expr *i = integer(2, I8);
  EXPECT_EQ(outcome(zor_check_scale(real(1), i)), "");
  EXPECT_EQ(type_of(i), "INTEGER(4)");
  named("set_exponent", "x i");
  i = integer(2, I8);
  EXPECT_EQ(outcome(zor_check_set_exponent(real(1), i)), "");
  // SET_EXPONENT leaves the kind of its second argument alone, whereas SCALE above reduced the
  // same INTEGER(8) to INTEGER(4).
  EXPECT_EQ(type_of(i), "INTEGER(8)");
  // run_table() is not used here, so the arguments of all three checks have piled up and are freed
  // together.
  free_owned();
}

// Types of the MIN/MAX arguments after the check, or its message.
std::string min_max_types(CheckTest &t, zor_try (*check)(zor_actual_arglist *),
                          zor_actual_arglist *args) {
  // The check may replace or convert expressions in the list, so the types are read from the list
  // afterwards and not from the originals.
  zor_try r = check(args);
  std::string s = t.outcome(r);
  if (s.empty())
    for (zor_actual_arglist *a = args; a != nullptr; a = a->next)
      s += (s.empty() ? "" : " ") + type_of(a->u.expr);
  // The list holds copies, so freeing it leaves the originals to free_owned(). The string to
  // return is complete by now and refers to neither.
  zor_free_actual_arglist(args);
  t.free_owned();
  return s;
}

TEST_F(CheckTest, MinAndMax) {
  named("max", "a1 a2");
  // Mixed numeric arguments are brought to one common type: the INTEGER(4) becomes REAL(4) because
  // a REAL is present.
  EXPECT_EQ(min_max_types(*this, zor_check_min_max, list({integer(1), real(2)})),
            "REAL(4) REAL(4)");
  EXPECT_EQ(min_max_types(*this, zor_check_min_max, list({integer(1), real(2, R8)})),
            "REAL(8) REAL(8)");
  // The widest kind wins wherever it stands. The third argument comes after the INTEGER(8) and is
  // widened just like the first.
  EXPECT_EQ(min_max_types(*this, zor_check_min_max, list({integer(1), integer(2, I8), integer(3)})),
            "INTEGER(8) INTEGER(8) INTEGER(8)");
  // The 1 in the result is the character kind and not the length. Strings of lengths 1 and 3 may
  // be compared and stay as they are.
  EXPECT_EQ(min_max_types(*this, zor_check_min_max, list({string(1), string(3)})),
            "CHARACTER(1) CHARACTER(1)");
  EXPECT_EQ(min_max_types(*this, zor_check_min_max, list({integer(1)})),
            "Intrinsic 'max' at (1) must have at least two arguments");
  EXPECT_EQ(min_max_types(*this, zor_check_min_max, list({logical(true), logical(false)})),
            "'a1' argument of 'max' intrinsic at (1) cannot be LOGICAL(4)");
  // The first argument decides whether the call is about characters or numbers, and the second
  // must then follow it.
  EXPECT_EQ(min_max_types(*this, zor_check_min_max, list({string(1), integer(2)})),
            "'a2' argument of 'max' intrinsic at (1) must be of type CHARACTER");
  // Only the keywords a1 and a2 were registered above, yet the message says 'a3'. The name comes
  // from the argument's position, since the number of arguments is open.
  EXPECT_EQ(min_max_types(*this, zor_check_min_max, list({real(1), real(2), complex(3)})),
            "'a3' argument of 'max' intrinsic at (1) cannot be of type COMPLEX(4)");
  EXPECT_EQ(
      min_max_types(*this, zor_check_min_max,
                    list({var(BT_REAL, R4, 1, 0, 2), var(BT_REAL, R4, 1, 0, 3)})),
      "Argument to ELEMENTAL intrinsic 'max' at (1) has different shape on dimension 1 (2/3)");

  named("max0", "a1 a2");
  // The specific names do not convert. MAX0 wants exactly INTEGER(4), where the generic MAX would
  // have made both arguments REAL.
  EXPECT_EQ(min_max_types(*this, zor_check_min_max_integer, list({integer(1), real(2)})),
            "'a2' argument of 'max0' intrinsic at (1) must be INTEGER(4)");
  named("amax1", "a1 a2");
  // AMAX1 is fixed at REAL(4), so a REAL(8) in any position is an error and does not widen the
  // others.
  EXPECT_EQ(min_max_types(*this, zor_check_min_max_real, list({real(1), real(2), real(3, R8)})),
            "'a3' argument of 'amax1' intrinsic at (1) must be REAL(4)");
  named("dmin1", "a1 a2");
  EXPECT_EQ(min_max_types(*this, zor_check_min_max_double, list({real(1, R8), real(2, R8)})),
            "REAL(8) REAL(8)");
}

// The arguments of MAXLOC after the check: each slot's type, "-" for an
// empty one.
std::string slots(zor_actual_arglist *args) {
  std::string s;
  for (zor_actual_arglist *a = args; a != nullptr; a = a->next) {
    if (!s.empty()) s += " ";
    // The "[]" marks an argument with a rank, which tells a mask array from a scalar mask of the
    // same type. The name is copied into the string at once, before a later call can reuse the
    // buffer of zor_typename.
    s += a->u.expr == nullptr
             ? std::string("-")
             : zor_typename(&a->u.expr->ts) + (a->u.expr->rank > 0 ? std::string("[]") : "");
  }
  return s;
}

// The rows pass three arguments and expect four slots after a successful check: the array, DIM, a
// mask that is an array, and a mask that is a scalar. At most one of the two mask slots is filled.
TEST_F(CheckTest, MaxlocRearrangesItsMask) {
  named("maxloc", "array dim mask");
  struct {
    // The list is built by a function because the builders need the fixture and free_owned() runs
    // between the cases.
    std::function<zor_actual_arglist *(T)> args;
    const char *expect;
  } cases[] = {
      // MAXLOC(A, M): the positional logical second argument is the MASK.
      {[](T t) {
         // The second place belongs to DIM, but an unnamed logical there can only be meant as the
         // mask. It moves to the third slot and leaves DIM empty.
         return list({t.var(BT_REAL, R4, 1), t.var(BT_LOGICAL, 4, 1), nullptr});
       },
       "REAL(4)[] - LOGICAL(4)[] -"},
      // A scalar MASK goes to the fourth slot.
      {[](T t) {
         // The mask was passed in third place. Having rank 0 it moves on to the fourth slot, and
         // the third becomes empty.
         return list({t.var(BT_REAL, R4, 1), nullptr, t.logical(true)});
       },
       "REAL(4)[] - - LOGICAL(4)"},
      {[](T t) {
         // An INTEGER in the second place is a real DIM and stays. Both mask slots are empty.
         return list({t.var(BT_INTEGER, I4, 2), t.integer(1), nullptr});
       },
       "INTEGER(4)[] INTEGER(4) - -"},
      // As a keyword the logical DIM stays, and is rejected as DIM.
      {[](T t) {
         // Only the keyword differs from the positional case: the argument says it is DIM, so it
         // is not moved and fails as a DIM of the wrong type.
         return list({t.var(BT_REAL, R4, 1), t.logical(true), nullptr}, {nullptr, "dim"});
       },
       "'dim' argument of 'maxloc' intrinsic at (1) must be INTEGER"},
      {[](T t) {
         // A mask with a rank must have the array's rank, and 1 against 2 fails before any extents
         // matter.
         return list({t.var(BT_REAL, R4, 2), nullptr, t.var(BT_LOGICAL, 4, 1)});
       },
       "'mask' argument of 'maxloc' intrinsic at (1) must be conformable with ARRAY parameter"},
      {[](T t) {
         return list({t.var(BT_LOGICAL, 4, 1), nullptr, nullptr});
       },
       "'array' argument of 'maxloc' intrinsic at (1) must be INTEGER or REAL"},
  };
  for (const auto &c : cases) {
    zor_actual_arglist *args = c.args(*this);
    // The check takes the list itself and relinks or extends it behind the first entry. The head
    // pointer held here therefore remains valid for reading and for freeing.
    std::string s = outcome(zor_check_minloc_maxloc(args));
    // A message means the check failed, and then it is compared as it is. The slots are looked at
    // only after a success.
    EXPECT_EQ(s.empty() ? slots(args) : s, c.expect);
    // The fourth slot was added by the check and hangs in the same list, so this call frees it
    // along with the copies made by list().
    zor_free_actual_arglist(args);
    free_owned();
  }
}

}  // namespace

// CALLs of intrinsic subroutines through the interface routine: the
// argument check or the type comparison with its messages, the routine
// name, and the recorded entry; calls of the intrinsic modules'
// procedures through their own checks and results.

#include "intrinsic_fixture.h"

#include "parse/parse.h"

namespace {

class SubroutineTest : public IntrinsicTest {
 public:
  // A CALL of `text`'s name with `text`'s arguments, each given the type
  // and rank that resolution would have given it.
  zor_code *call_of(const std::string &text, std::initializer_list<zor_typespec> types,
                    int rank = 0) {
    zor_expr *e = expr(text);
    zor_code *c = zor_get_code(EXEC_CALL, &e->where);
    c->ext.sub.name = e->value.function.name != nullptr ? e->value.function.name
                                                        : e->symbol->name;
    // Matching the text as a function reference made its name a function.
    if (e->symbol != nullptr) {
      e->symbol->attr.function = 0;
      e->symbol->attr.flavor = FL_UNKNOWN;
    }
    c->ext.sub.actual = e->value.function.actual;
    e->value.function.actual = nullptr;
    zor_free_expr(e);
    auto t = types.begin();
    for (zor_actual_arglist *a = c->ext.sub.actual; a != nullptr && t != types.end();
         a = a->next, ++t) {
      a->u.expr->ts = *t;
      a->u.expr->rank = rank;
      if (a->u.expr->type == EXPR_UNKNOWN) a->u.expr->type = EXPR_VARIABLE;
    }
    return c;
  }
};

zor_typespec ts(bt type, int kind) {
  zor_typespec t{};
  t.type = type;
  t.kind = kind;
  return t;
}

}  // namespace

TEST_F(SubroutineTest, CallsGetTheirEntryAndRoutine) {
  struct sub_case {
    const char *text;
    zor_typespec type;
    const char *routine;
  };
  const sub_case cases[] = {
      {"cpu_time(t)", ts(BT_REAL, 4), "_zor_cpu_time_4"},
      {"cpu_time(t)", ts(BT_REAL, 8), "_zor_cpu_time_8"},
      {"random_number(h)", ts(BT_REAL, 8), "_zor_random_8"},
      {"system_clock(n)", ts(BT_INTEGER, 4), "_zor_system_clock"},
      {"exit(n)", ts(BT_INTEGER, 4), "_zor_exit_4"},
  };
  for (const sub_case &s : cases) {
    zor_code *c = call_of(s.text, {s.type});
    EXPECT_EQ(zor_intrinsic_sub_interface(c, 1), MATCH_YES) << s.text << ": " << pending();
    ASSERT_NE(c->ext.sub.isym, nullptr) << s.text;
    EXPECT_STREQ(c->ext.sub.sub_name, s.routine) << s.text;
    zor_free_statements(c);
  }
}

TEST_F(SubroutineTest, BadCallsGetTheirMessages) {
  struct bad_case {
    const char *text;
    zor_typespec type;
    const char *message;
  };
  const bad_case cases[] = {
      {"cpu_time(n)", ts(BT_INTEGER, 4),
       "'time' argument of 'cpu_time' intrinsic at (1) must be REAL"},
      {"cpu_time(times=t)", ts(BT_REAL, 4),
       "Can't find keyword named 'times' in call to 'cpu_time' at (1)"},
      {"cpu_time(t, u)", ts(BT_REAL, 4), "Too many arguments in call to 'cpu_time' at (1)"},
      {"getenv(v)", ts(BT_CHARACTER, 1),
       "Missing actual argument 'value' in call to 'getenv' at (1)"},
      // No check: the arguments are compared with the formals.
      {"srand(x)", ts(BT_REAL, 4),
       "Type of argument 'seed' in call to 'srand' at (1) should be INTEGER(4), not REAL(4)"},
  };
  for (const bad_case &b : cases) {
    zor_code *c = call_of(b.text, {b.type, b.type});
    EXPECT_EQ(zor_intrinsic_sub_interface(c, 1), MATCH_NO) << b.text;
    EXPECT_EQ(pending(), b.message) << b.text;
    zor_free_statements(c);
  }
  // With errors suppressed nothing is reported.
  zor_code *c = call_of("cpu_time(n)", {ts(BT_INTEGER, 4)});
  EXPECT_EQ(zor_intrinsic_sub_interface(c, 0), MATCH_NO);
  EXPECT_EQ(pending(), "");
  zor_free_statements(c);
}

TEST_F(SubroutineTest, OtherNamesAreNoIntrinsicSubroutines) {
  for (const char *text : {"my_sub(x)", "sqrt(x)"}) {
    zor_code *c = call_of(text, {ts(BT_REAL, 4)});
    EXPECT_EQ(zor_intrinsic_sub_interface(c, 1), MATCH_NO) << text;
    EXPECT_EQ(pending(), "") << text;
    zor_free_statements(c);
  }
}

// The intrinsic modules' subroutines are recognised by their procedure
// code, whatever their local name.
TEST_F(SubroutineTest, ModuleSubroutinesAreCheckedByTheirCode) {
  struct modsub_case {
    const char *text;
    internal_proc iproc;
    zor_typespec type;
    const char *message;  // none: the call is accepted
  };
  const modsub_case cases[] = {
      {"ieee_set_underflow_mode(g)", IPROC_IEEE_SET_UNDERFLOW_MODE, ts(BT_LOGICAL, 4), nullptr},
      {"ieee_set_underflow_mode(n)", IPROC_IEEE_SET_UNDERFLOW_MODE, ts(BT_INTEGER, 4),
       "'gradual' argument of 'ieee_set_underflow_mode' intrinsic at (1) must be LOGICAL"},
      {"ieee_set_underflow_mode(gradual=g, x=g)", IPROC_IEEE_SET_UNDERFLOW_MODE,
       ts(BT_LOGICAL, 4),
       "Can't find keyword named 'x' in call to 'ieee_set_underflow_mode' at (1)"},
      {"ieee_get_status(s)", IPROC_IEEE_GET_STATUS, ts(BT_INTEGER, 4),
       "'status_value' argument of 'ieee_get_status' intrinsic at (1) must be intrinsic "
       "TYPE(IEEE_STATUS)"},
      // A function called as a subroutine.
      {"ieee_is_nan(x)", IPROC_IEEE_IS_NAN, ts(BT_REAL, 4),
       "'ieee_is_nan' at (1) is a function, not a subroutine"},
  };
  for (const modsub_case &m : cases) {
    zor_code *c = call_of(m.text, {m.type, m.type});
    zor_symbol *sym = nullptr;
    ASSERT_EQ(zor_get_symbol(c->ext.sub.name, zor_current_ns, &sym), 0) << m.text;
    sym->attr.iproc = m.iproc;
    EXPECT_EQ(zor_check_intrinsic_modsub(sym, c), m.message == nullptr ? SUCCESS : FAILURE)
        << m.text;
    EXPECT_EQ(pending(), m.message == nullptr ? "" : m.message) << m.text;
    zor_free_statements(c);
  }
}

// The intrinsic modules' functions: the result and routine name of a call
// left to run time, the constant .TRUE. of the support inquiries, and the
// messages of bad calls.
TEST_F(SubroutineTest, ModuleFunctionsGetTheirResults) {
  struct modfunc_case {
    const char *text;
    internal_proc iproc;
    zor_typespec type;
    int rank;
    const char *expected;  // result type, kind and routine, or the message
  };
  const modfunc_case cases[] = {
      {"ieee_is_nan(x)", IPROC_IEEE_IS_NAN, ts(BT_REAL, 8), 0, "l4 0 _zor_isnan_8"},
      {"ieee_is_finite(x)", IPROC_IEEE_IS_FINITE, ts(BT_REAL, 4), 1, "l4 1 _zor_is_finite_4"},
      {"ieee_copy_sign(x, y)", IPROC_IEEE_COPY_SIGN, ts(BT_REAL, 8), 0, "r8 0 _zor_copy_sign_8"},
      {"ieee_unordered(x, y)", IPROC_IEEE_UNORDERED, ts(BT_REAL, 4), 0, "l4 0 _zor_unordered_4"},
      {"ieee_selected_real_kind(p)", IPROC_IEEE_SELECTED_REAL_KIND, ts(BT_INTEGER, 4), 0,
       "i4 0 _zor_selected_real_kind"},
      {"ieee_support_inf(x)", IPROC_IEEE_SUPPORT_INF, ts(BT_REAL, 10), 0, ".true."},
      {"ieee_rint(n)", IPROC_IEEE_RINT, ts(BT_INTEGER, 4), 0,
       "'x' argument of 'ieee_rint' intrinsic at (1) must be REAL"},
      {"ieee_scalb(x, y)", IPROC_IEEE_SCALB, ts(BT_REAL, 4), 0,
       "'i' argument of 'ieee_scalb' intrinsic at (1) must be INTEGER"},
      {"ieee_is_nan(x, y)", IPROC_IEEE_IS_NAN, ts(BT_REAL, 4), 0,
       "Too many arguments in call to 'ieee_is_nan' at (1)"},
      {"ieee_get_flag(f, v)", IPROC_IEEE_GET_FLAG, ts(BT_LOGICAL, 4), 0,
       "'ieee_get_flag' at (1) is a subroutine, not a function"},
  };
  for (const modfunc_case &m : cases) {
    zor_expr *e = expr(m.text);
    ASSERT_EQ(e->type, EXPR_FUNCTION) << m.text;
    for (zor_actual_arglist *a = e->value.function.actual; a != nullptr; a = a->next) {
      a->u.expr->ts = m.type;
      a->u.expr->rank = m.rank;
      a->u.expr->type = EXPR_VARIABLE;
    }
    zor_symbol *sym = e->symbol;
    ASSERT_NE(sym, nullptr) << m.text;
    sym->attr.iproc = m.iproc;
    std::string got;
    if (zor_check_intrinsic_modfunc(sym, e) == FAILURE) {
      got = pending();
    } else if (e->type == EXPR_CONSTANT) {
      got = e->value.logical ? ".true." : ".false.";
    } else {
      got = std::string(1, zor_type_letter(e->ts.type)) + std::to_string(e->ts.kind) + " " +
            std::to_string(e->rank) + " " +
            (e->value.function.iname != nullptr ? e->value.function.iname : "<none>");
    }
    EXPECT_EQ(got, m.expected) << m.text;
    zor_free_expr(e);
  }
}

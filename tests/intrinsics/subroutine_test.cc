// CALLs of intrinsic subroutines through the interface routine: the
// argument check or the type comparison with its messages, the routine
// name, and the recorded entry; calls of the intrinsic modules'
// subroutines through their own check.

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
    for (zor_actual_arglist *a = c->ext.sub.actual; a != nullptr && t != types.end(); a = a->next, ++t) {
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
      {"cpu_time(n)", ts(BT_INTEGER, 4), "'time' argument of 'cpu_time' intrinsic at (1) must be REAL"},
      {"cpu_time(times=t)", ts(BT_REAL, 4),
       "Can't find keyword named 'times' in call to 'cpu_time' at (1)"},
      {"cpu_time(t, u)", ts(BT_REAL, 4), "Too many arguments in call to 'cpu_time' at (1)"},
      {"getenv(v)", ts(BT_CHARACTER, 1), "Missing actual argument 'value' in call to 'getenv' at (1)"},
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

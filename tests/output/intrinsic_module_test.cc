// The intrinsic modules, through the real USE statement: each test loads a
// source of USE statements, matches and accepts them one by one in a main
// program's scope, and inspects the names, symbols and messages that the
// modules leave.  Expected values follow the modules' tables (x86-64 C
// types: long, size_t and intptr_t of kind 8).

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "source_fixture.h"
#include "trees.h"

// Initializing this variable registers the shared environment, whose SetUp gtest runs once before
// the first test. gtest owns the object from then on.
static auto *const environment =
    ::testing::AddGlobalTestEnvironment(new trees::Environment);

namespace {

class IntrinsicModule : public SourceTest {
 protected:
  // Filled in by load() when a program name is given; tests without one must not use it.
  zor_symbol *program = nullptr;

  void TearDown() override {
    release();
    zor_module_done_2();
  }

  // Loads `lines` (one statement each) as a main program's source, with a
  // program symbol `program_name` when one is given.
  void load(const std::vector<std::string> &lines, const char *program_name = nullptr) {
    release();
    zor_module_done_2();
    std::string text;
    for (const std::string &l : lines) text += l + "\n";
    load_source(text, [] {}, ".f90", 0);
    enter_program();
    if (program_name != nullptr) {
      program = zor_new_symbol(zor_get_string(program_name), zor_current_ns);
      program->attr.flavor = FL_PROGRAM;
      zor_symtree *st = zor_new_symtree(&zor_current_ns->sym_root, program->name);
      st->n.sym = program;
      program->refs++;
      zor_current_ns->proc_name = program;
    }
  }

  // Matches and accepts the USE statement at the reading position, then
  // moves to the next line.
  void use() {
    // The keyword is matched separately because zor_match_use() goes on from the text after it.
    ASSERT_EQ(zor_match(" use"), MATCH_YES);
    ASSERT_EQ(zor_match_use(), MATCH_YES);
    zor_commit_symbols();
    // Matching alone does not bring in the names; this step does, after the symbols of the matched
    // statement have been committed.
    zor_use_module();
    zor_advance_line();
  }

  // Loads and accepts every line; returns the error stream.
  std::string use_all(const std::vector<std::string> &lines, const char *program_name = nullptr) {
    load(lines, program_name);
    // The capture starts after load(), so the result holds the messages of the USE statements
    // alone. A fatal assertion in use() leaves that call and not the loop, so the capture is still
    // ended properly.
    testing::internal::CaptureStderr();
    for (size_t i = 0; i < lines.size(); i++) use();
    return testing::internal::GetCapturedStderr();
  }

  // Gives null for a name that is not in the scope, which is how the tests check that a name is
  // absent. The node is needed, rather than the symbol, to see the local name and the ambiguity
  // flag.
  zor_symtree *node(const char *name) {
    return zor_find_symtree(zor_current_ns->sym_root, name);
  }

  zor_symbol *symbol(const char *name) {
    zor_symtree *st = node(name);
    return st == nullptr ? nullptr : st->n.sym;
  }

  // The visible (not unique) names whose symbols come from the intrinsic
  // modules.
  std::vector<std::string> intrinsic_names() {
    std::vector<std::string> names;
    collect(zor_current_ns->sym_root, &names);
    return names;
  }
  static void collect(zor_symtree *st, std::vector<std::string> *names) {
    if (st == nullptr) return;
    collect(st->left, names);
    // Unique names begin with '@', which a Fortran name can't, so no source text can refer to
    // them. The module has to be checked for null before the comparison, since a symbol such as
    // the main program has none and a std::string can't be made from null.
    if (st->name[0] != '@' && st->n.sym->module != nullptr &&
        std::string(st->n.sym->module) == "(intrinsic-module)")
      names->push_back(st->name);
    collect(st->right, names);
  }

  // The symbols under unique names.
  std::vector<zor_symbol *> hidden() {
    std::vector<zor_symbol *> result;
    hidden(zor_current_ns->sym_root, &result);
    return result;
  }
  // Walks in the same order as collect(), left subtree first, so the position of a symbol in the
  // result follows the order of the tree.
  static void hidden(zor_symtree *st, std::vector<zor_symbol *> *result) {
    if (st == nullptr) return;
    hidden(st->left, result);
    if (st->name[0] == '@') result->push_back(st->n.sym);
    hidden(st->right, result);
  }
};

// Every kind of constant, checked on its value.
struct constant_case {
  const char *use;    // the USE statement
  const char *local;  // the local name
  bt type;
  long value;         // INTEGER value, or the character code
};

const constant_case constants[] = {
    {"use iso_fortran_env", "character_storage_size", BT_INTEGER, 8},
    {"use iso_fortran_env", "error_unit", BT_INTEGER, 0},
    {"use iso_fortran_env", "file_storage_size", BT_INTEGER, 8},
    {"use iso_fortran_env", "input_unit", BT_INTEGER, 5},
    {"use iso_fortran_env", "iostat_end", BT_INTEGER, -1},
    {"use iso_fortran_env", "iostat_eor", BT_INTEGER, -2},
    {"use iso_fortran_env", "numeric_storage_size", BT_INTEGER, 32},
    {"use iso_fortran_env", "output_unit", BT_INTEGER, 6},
    {"use iso_fortran_env", "stat_stopped_image", BT_INTEGER, 217},
    {"use iso_fortran_env", "int8", BT_INTEGER, 1},
    {"use iso_fortran_env", "int16", BT_INTEGER, 2},
    {"use iso_fortran_env", "int32", BT_INTEGER, 4},
    {"use iso_fortran_env", "int64", BT_INTEGER, 8},
    {"use iso_fortran_env", "real32", BT_INTEGER, 4},
    {"use iso_fortran_env", "real64", BT_INTEGER, 8},
    {"use iso_fortran_env", "real128", BT_INTEGER, -1},
    {"use iso_fortran_env, only: u => output_unit", "u", BT_INTEGER, 6},
    {"use iso_c_binding", "c_int", BT_INTEGER, 4},
    {"use iso_c_binding", "c_short", BT_INTEGER, 2},
    {"use iso_c_binding", "c_long", BT_INTEGER, 4},
    {"use iso_c_binding", "c_long_long", BT_INTEGER, 8},
    {"use iso_c_binding", "c_signed_char", BT_INTEGER, 1},
    {"use iso_c_binding", "c_size_t", BT_INTEGER, 4},
    {"use iso_c_binding", "c_int8_t", BT_INTEGER, 1},
    {"use iso_c_binding", "c_int64_t", BT_INTEGER, 8},
    {"use iso_c_binding", "c_int_least16_t", BT_INTEGER, 2},
    {"use iso_c_binding", "c_int_fast16_t", BT_INTEGER, 4},
    {"use iso_c_binding", "c_int_fast64_t", BT_INTEGER, 8},
    {"use iso_c_binding", "c_intmax_t", BT_INTEGER, 4},
    {"use iso_c_binding", "c_intptr_t", BT_INTEGER, 4},
    {"use iso_c_binding", "c_float", BT_INTEGER, 4},
    {"use iso_c_binding", "c_double", BT_INTEGER, 8},
    {"use iso_c_binding", "c_long_double", BT_INTEGER, -1},
    {"use iso_c_binding", "c_float_complex", BT_INTEGER, 4},
    {"use iso_c_binding", "c_double_complex", BT_INTEGER, 8},
    {"use iso_c_binding", "c_long_double_complex", BT_INTEGER, -1},
    {"use iso_c_binding", "c_bool", BT_INTEGER, -1},
    {"use iso_c_binding", "c_char", BT_INTEGER, 1},
    {"use iso_c_binding", "c_null_char", BT_CHARACTER, 0},
    {"use iso_c_binding", "c_alert", BT_CHARACTER, 7},
    {"use iso_c_binding", "c_backspace", BT_CHARACTER, 8},
    {"use iso_c_binding", "c_form_feed", BT_CHARACTER, 12},
    {"use iso_c_binding", "c_new_line", BT_CHARACTER, 10},
    {"use iso_c_binding", "c_carriage_return", BT_CHARACTER, 13},
    {"use iso_c_binding", "c_horizontal_tab", BT_CHARACTER, 9},
    {"use iso_c_binding", "c_vertical_tab", BT_CHARACTER, 11},
};

// Each row gets a fresh scope, so a constant is found in the state that a single USE gives it.
// Values, flags and type are checked on both the symbol and its initial expression where both
// carry them.
TEST_F(IntrinsicModule, ConstantValues) {
  for (const constant_case &c : constants) {
    SCOPED_TRACE(std::string(c.use) + " / " + c.local);
    EXPECT_EQ(use_all({c.use}), "");
    zor_symbol *sym = symbol(c.local);
    ASSERT_NE(sym, nullptr);
    EXPECT_EQ(sym->attr.flavor, FL_PARAMETER);
    EXPECT_TRUE(sym->attr.use_assoc && sym->attr.set);
    EXPECT_STREQ(sym->module, "(intrinsic-module)");
    ASSERT_NE(sym->value, nullptr);
    EXPECT_EQ(sym->value->type, EXPR_CONSTANT);
    EXPECT_EQ(sym->ts.type, c.type);
    EXPECT_EQ(sym->value->ts.type, c.type);
    if (c.type == BT_INTEGER) {
      EXPECT_EQ(sym->ts.kind, 4);
      // The value is a big integer, so it is compared through its decimal text; negative values
      // such as -2 need no special case.
      EXPECT_EQ(bi_to_string(sym->value->value.integer), std::to_string(c.value));
    } else {
      EXPECT_EQ(sym->ts.kind, 1);
      // The length has to be right before the first character is read. It is held twice, in the
      // value and as an expression in the symbol's type, and both must be 1.
      ASSERT_EQ(sym->value->value.character.length, 1);
      EXPECT_EQ(sym->value->value.character.string[0], static_cast<char>(c.value));
      ASSERT_NE(sym->ts.cl, nullptr);
      EXPECT_EQ(bi_to_string(sym->ts.cl->length->value.integer), "1");
    }
  }
}

TEST_F(IntrinsicModule, NumericStorageSizeFollowsTheDefaultInteger) {
  load({"use iso_fortran_env, only: numeric_storage_size"});
  // Set between load(), which resets the options, and use(), which makes the constant. A default
  // integer of 8 bytes has 8 * 8 = 64 bits, against the 32 that the table above expects for the
  // usual kind 4.
  zor_option.default_integer = 8;
  use();
  zor_symbol *sym = symbol("numeric_storage_size");
  ASSERT_NE(sym, nullptr);
  EXPECT_EQ(bi_to_string(sym->value->value.integer), "64");
}

// Constants of the modules' own types and the types themselves.
struct typed_case {
  const char *use;
  const char *local;
  // Also the index under which the scope records the symbol of this type.
  internal_type itype;
  internal_value ivalue;
};

const typed_case typed[] = {
    {"use iso_c_binding", "c_null_ptr", ITYPE_C_PTR, IVALUE_C_NULL_PTR},
    {"use iso_c_binding", "c_null_funptr", ITYPE_C_FUNPTR, IVALUE_C_NULL_FUNPTR},
    {"use iso_c_binding, only: p => c_null_ptr", "p", ITYPE_C_PTR, IVALUE_C_NULL_PTR},
    {"use ieee_exceptions", "ieee_overflow", ITYPE_IEEE_FLAG, IVALUE_OVERFLOW},
    {"use ieee_exceptions", "ieee_inexact", ITYPE_IEEE_FLAG, IVALUE_INEXACT},
    {"use ieee_arithmetic", "ieee_divide_by_zero", ITYPE_IEEE_FLAG, IVALUE_DIVIDE_BY_ZERO},
    {"use ieee_arithmetic", "ieee_signaling_nan", ITYPE_IEEE_CLASS, IVALUE_SIGNALING_NAN},
    {"use ieee_arithmetic", "ieee_other_value", ITYPE_IEEE_CLASS, IVALUE_OTHER_VALUE},
    {"use ieee_arithmetic", "ieee_nearest", ITYPE_IEEE_ROUND, IVALUE_ROUND_NEAREST},
    {"use ieee_arithmetic", "ieee_down", ITYPE_IEEE_ROUND, IVALUE_ROUND_DOWN},
    {"use ieee_features", "ieee_datatype", ITYPE_IEEE_FEATURES, IVALUES_DATATYPE},
    {"use ieee_features", "ieee_inf", ITYPE_IEEE_FEATURES, IVALUES_INF},
    {"use ieee_features", "ieee_underflow_flag", ITYPE_IEEE_FEATURES, IVALUES_UNDERFLOW_FLAG},
};

// A constant of a module type has no components to show its value. It is a structure expression
// with an empty constructor, told apart by ivalue alone, and its type must be the very symbol
// recorded in the scope.
TEST_F(IntrinsicModule, TypedConstantsFindTheirType) {
  for (const typed_case &c : typed) {
    SCOPED_TRACE(std::string(c.use) + " / " + c.local);
    EXPECT_EQ(use_all({c.use}), "");
    zor_symbol *sym = symbol(c.local);
    ASSERT_NE(sym, nullptr);
    EXPECT_EQ(sym->attr.flavor, FL_PARAMETER);
    // The type is recorded by its code and not looked up by name, so this also works for the row
    // that imports only p and leaves the name c_ptr out of the scope.
    zor_symbol *type = zor_current_ns->itypes[c.itype];
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->attr.flavor, FL_DERIVED);
    EXPECT_EQ(type->attr.itype, c.itype);
    EXPECT_EQ(type->component_access, ACCESS_PRIVATE);
    EXPECT_TRUE(zor_internal_derived(&sym->ts, c.itype));
    ASSERT_NE(sym->value, nullptr);
    EXPECT_EQ(sym->value->type, EXPR_STRUCTURE);
    EXPECT_EQ(sym->value->symbol, type);
    EXPECT_EQ(sym->value->ts.derived, type);
    EXPECT_EQ(sym->value->value.constructor.c, nullptr);
    EXPECT_EQ(sym->value->value.constructor.ivalue, c.ivalue);
  }
}

// Procedures: their codes, kinds and result types.
struct proc_case {
  const char *use;
  const char *local;
  internal_proc iproc;
  bool subroutine;
  // BT_UNKNOWN for the subroutines, and also for the IEEE functions, whose symbols carry no result
  // type.
  bt type;                 // of a function's result
  internal_type result;    // the result's module type, if any
};

const proc_case procs[] = {
    {"use iso_c_binding", "c_loc", IPROC_C_LOC, false, BT_DERIVED, ITYPE_C_PTR},
    {"use iso_c_binding", "c_funloc", IPROC_C_FUNLOC, false, BT_DERIVED, ITYPE_C_FUNPTR},
    {"use iso_c_binding", "c_associated", IPROC_C_ASSOCIATED, false, BT_LOGICAL, ITYPE_NONE},
    {"use iso_c_binding", "c_f_pointer", IPROC_C_F_POINTER, true, BT_UNKNOWN, ITYPE_NONE},
    {"use iso_c_binding", "c_f_procpointer", IPROC_C_F_PROCPOINTER, true, BT_UNKNOWN,
     ITYPE_NONE},
    {"use iso_c_binding, only: c_loc", "c_loc", IPROC_C_LOC, false, BT_DERIVED, ITYPE_C_PTR},
    // The IEEE procedures that get or set a flag, a mode or the status are
    // subroutines, so that they can be CALLed.
    {"use ieee_exceptions", "ieee_set_status", IPROC_IEEE_SET_STATUS, true, BT_UNKNOWN,
     ITYPE_NONE},
    {"use ieee_exceptions", "ieee_get_flag", IPROC_IEEE_GET_FLAG, true, BT_UNKNOWN, ITYPE_NONE},
    {"use ieee_arithmetic", "ieee_set_rounding_mode", IPROC_IEEE_SET_ROUNDING_MODE, true,
     BT_UNKNOWN, ITYPE_NONE},
    {"use ieee_arithmetic", "ieee_get_underflow_mode", IPROC_IEEE_GET_UNDERFLOW_MODE, true,
     BT_UNKNOWN, ITYPE_NONE},
    {"use ieee_arithmetic", "ieee_value", IPROC_IEEE_VALUE, false, BT_UNKNOWN, ITYPE_NONE},
    {"use ieee_arithmetic", "ieee_support_flag", IPROC_IEEE_SUPPORT_FLAG, false, BT_UNKNOWN,
     ITYPE_NONE},
    {"use ieee_arithmetic", "ieee_support_datatype", IPROC_IEEE_SUPPORT_DATATYPE, false,
     BT_UNKNOWN, ITYPE_NONE},
    {"use ieee_arithmetic", "ieee_is_nan", IPROC_IEEE_IS_NAN, false, BT_UNKNOWN, ITYPE_NONE},
    {"use ieee_arithmetic", "ieee_unordered", IPROC_IEEE_UNORDERED, false, BT_UNKNOWN,
     ITYPE_NONE},
    {"use ieee_arithmetic", "ieee_selected_real_kind", IPROC_IEEE_SELECTED_REAL_KIND, false,
     BT_UNKNOWN, ITYPE_NONE},
};

// Checks that a symbol is marked as either a subroutine or a function and not both, since the mark
// decides whether it can be called or used in an expression.
TEST_F(IntrinsicModule, Procedures) {
  for (const proc_case &c : procs) {
    SCOPED_TRACE(std::string(c.use) + " / " + c.local);
    EXPECT_EQ(use_all({c.use}), "");
    zor_symbol *sym = symbol(c.local);
    ASSERT_NE(sym, nullptr);
    EXPECT_EQ(sym->attr.flavor, FL_PROCEDURE);
    EXPECT_EQ(sym->attr.proc, PROC_MODULE);
    EXPECT_EQ(sym->attr.if_source, IFSRC_DECL);
    EXPECT_EQ(sym->attr.iproc, c.iproc);
    EXPECT_TRUE(sym->attr.use_assoc);
    EXPECT_STREQ(sym->module, "(intrinsic-module)");
    EXPECT_EQ(sym->attr.subroutine != 0, c.subroutine);
    EXPECT_EQ(sym->attr.function != 0, !c.subroutine);
    EXPECT_EQ(sym->ts.type, c.type);
    if (c.type == BT_LOGICAL) {
      EXPECT_EQ(sym->ts.kind, 4);
    }
    if (c.result != ITYPE_NONE) {
      EXPECT_TRUE(zor_internal_derived(&sym->ts, c.result));
      // Having the right type code is not enough: the result must refer to the same symbol that
      // the scope has recorded, or a result of c_loc and a variable of type c_ptr would have
      // different types.
      EXPECT_EQ(sym->ts.derived, zor_current_ns->itypes[c.result]);
    }
  }
}

// Which names a USE makes visible.
struct visible_case {
  // The statements are accepted one after another in one scope, so a row can also show what a
  // repeated USE does.
  std::vector<std::string> uses;
  size_t count;                        // visible intrinsic-module names
  std::vector<std::string> present, absent;
};

// The counts show what a rename does. With "k => c_int" and no ONLY, k takes the place of c_int
// and the total stays 45, while a and b for the same entity count as 2. A type that c_null_ptr
// brings in under a unique name is not counted, so that row has 1.
const visible_case visible[] = {
    {{"use iso_fortran_env"}, 16, {"output_unit", "iostat_end", "real64"}, {}},
    {{"use iso_c_binding"}, 45, {"c_int", "c_ptr", "c_funptr", "c_f_procpointer"}, {}},
    {{"use ieee_exceptions"}, 15, {"ieee_flag_type", "ieee_status_type"}, {"ieee_class"}},
    {{"use ieee_arithmetic"}, 59, {"ieee_class", "ieee_overflow", "ieee_get_status"}, {}},
    {{"use ieee_features"}, 12, {"ieee_features_type", "ieee_sqrt"}, {}},
    {{"use zor"}, 0, {}, {}},
    {{"use iso_fortran_env, only: output_unit, i64 => input_unit"},
     2, {"output_unit", "i64"}, {"input_unit", "error_unit"}},
    {{"use iso_c_binding, only: p => c_null_ptr"}, 1, {"p"}, {"c_null_ptr", "c_ptr"}},
    {{"use iso_c_binding, only: a => c_int, b => c_int"}, 2, {"a", "b"}, {"c_int"}},
    {{"use iso_c_binding, k => c_int"}, 45, {"k", "c_long"}, {"c_int"}},
    {{"use iso_c_binding, only:"}, 0, {}, {}},
    {{"use ieee_arithmetic", "use ieee_arithmetic"}, 59, {"ieee_is_nan", "ieee_invalid"}, {}},
    {{"use, intrinsic :: iso_c_binding, only: c_ptr"}, 1, {"c_ptr"}, {}},
};

TEST_F(IntrinsicModule, VisibleNames) {
  for (const visible_case &c : visible) {
    SCOPED_TRACE(c.uses[0]);
    EXPECT_EQ(use_all(c.uses), "");
    // The exact count catches names that should not be there and that the row does not list.
    EXPECT_EQ(intrinsic_names().size(), c.count);
    for (const std::string &n : c.present) {
      zor_symtree *st = node(n.c_str());
      ASSERT_NE(st, nullptr) << n;
      EXPECT_FALSE(st->ambiguous) << n;
    }
    for (const std::string &n : c.absent) EXPECT_EQ(node(n.c_str()), nullptr) << n;
  }
}

// The symbol keeps the entity's name, c_null_ptr, while the local name p exists in the tree node.
// The position is that of the item in the ONLY list, not of the statement. Columns count from 1:
// "use iso_c_binding, only: " fills 25, so c_int starts at 26 and p at 33.
TEST_F(IntrinsicModule, SymbolsCarryTheEntityNameAndTheItemPosition) {
  EXPECT_EQ(use_all({"use iso_c_binding, only: c_int, p => c_null_ptr"}), "");
  zor_symbol *p = symbol("p");
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->name, "c_null_ptr");
  EXPECT_EQ(p->declared_at.lb->linenum, 1);
  EXPECT_EQ(p->declared_at.column, 33);  // the "p" of the rename
  zor_symbol *i = symbol("c_int");
  ASSERT_NE(i, nullptr);
  EXPECT_EQ(i->declared_at.column, 26);
  EXPECT_TRUE(i->attr.only && p->attr.only);
}

// c_loc returns a c_ptr, so the type has to exist even though the program can't name it. It is
// entered under a unique name, recorded in the scope and used as the function's result type.
TEST_F(IntrinsicModule, TypeLeftOutByOnlyIsMadeUnderAUniqueName) {
  EXPECT_EQ(use_all({"use iso_c_binding, only: c_loc"}), "");
  EXPECT_EQ(node("c_ptr"), nullptr);
  std::vector<zor_symbol *> types = hidden();
  // A fatal check, because the lines below index into the vector. c_funptr is made along with
  // c_ptr although c_loc doesn't return it.
  ASSERT_EQ(types.size(), 2u);  // c_ptr and c_funptr
  EXPECT_STREQ(types[0]->name, "c_ptr");
  EXPECT_EQ(types[0]->attr.itype, ITYPE_C_PTR);
  EXPECT_TRUE(types[0]->attr.used);
  EXPECT_EQ(zor_current_ns->itypes[ITYPE_C_PTR], types[0]);
  EXPECT_EQ(symbol("c_loc")->ts.derived, types[0]);
}

// Two imports under different names make two symbols for one type. The record in the scope must
// stay with the first, because results and constants made after the first USE already refer to it.
TEST_F(IntrinsicModule, FirstTypeSymbolStaysRecorded) {
  EXPECT_EQ(use_all({"use iso_c_binding, only: t1 => c_ptr", "use iso_c_binding, only: t2 => c_ptr"}),
            "");
  ASSERT_NE(symbol("t1"), nullptr);
  ASSERT_NE(symbol("t2"), nullptr);
  EXPECT_NE(symbol("t1"), symbol("t2"));
  EXPECT_EQ(zor_current_ns->itypes[ITYPE_C_PTR], symbol("t1"));
}

// A local name that already stands for something else becomes ambiguous.
struct clash_case {
  // Exactly two statements in each row; the trace text below reads both.
  std::vector<std::string> uses;
  const char *name;
  bool ambiguous;
};

// What counts is the entity and not the module: ieee_overflow through two modules is one and the
// same thing, whereas k for c_int and then for c_long is a clash. The last row shows that the
// local name decides, even where it looks like another module's entity.
const clash_case clashes[] = {
    {{"use iso_c_binding", "use iso_c_binding"}, "c_int", false},
    {{"use iso_c_binding, only: c_ptr", "use iso_c_binding"}, "c_ptr", false},
    {{"use ieee_exceptions", "use ieee_arithmetic"}, "ieee_overflow", false},
    {{"use iso_c_binding, only: k => c_int", "use iso_c_binding, only: k => c_long"}, "k", true},
    {{"use iso_c_binding, only: t => c_ptr", "use iso_c_binding, only: t => c_funptr"}, "t", true},
    {{"use iso_c_binding, only: f => c_loc", "use ieee_arithmetic, only: f => ieee_is_nan"},
     "f", true},
    {{"use iso_fortran_env, only: c_int => output_unit", "use iso_c_binding"}, "c_int", true},
};

TEST_F(IntrinsicModule, NamesFromTheIntrinsicModules) {
  for (const clash_case &c : clashes) {
    SCOPED_TRACE(c.uses[0] + " / " + c.uses[1]);
    // A clash alone gives no message. The name is only flagged as ambiguous in the scope, so an
    // error can wait until the name is used.
    EXPECT_EQ(use_all(c.uses), "");
    zor_symtree *st = node(c.name);
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(st->ambiguous != 0, c.ambiguous);
  }
}

// The program's symbol is in the tree before the USE and stays in the node; the module's c_int
// sets the flag and does not replace it. Other names of the module are not affected.
TEST_F(IntrinsicModule, ProgramOfTheSameNameMakesTheNameAmbiguous) {
  EXPECT_EQ(use_all({"use iso_c_binding"}, "c_int"), "");
  zor_symtree *st = node("c_int");
  ASSERT_NE(st, nullptr);
  EXPECT_TRUE(st->ambiguous);
  EXPECT_EQ(st->n.sym, program);
  EXPECT_FALSE(node("c_long")->ambiguous);
}

TEST_F(IntrinsicModule, NameFromAnotherModuleMakesTheNameAmbiguous) {
  load({"use iso_c_binding, only: c_bool"});
  // Enters a parameter by hand, as if a module m had brought it in, between load() and use(). It
  // has the name of an intrinsic entity, so the different module name is what has to make it a
  // clash.
  zor_symbol *other = zor_new_symbol(zor_get_string("c_bool"), zor_current_ns);
  other->module = zor_get_string("m");
  other->attr.flavor = FL_PARAMETER;
  zor_symtree *st = zor_new_symtree(&zor_current_ns->sym_root, other->name);
  st->n.sym = other;
  other->refs++;
  use();
  // The node taken before the USE is checked again here: the flag is set on the existing node,
  // which keeps its first symbol.
  EXPECT_TRUE(st->ambiguous);
  EXPECT_EQ(st->n.sym, other);
}

// The name has to match in full and in lower case: longer names, a bare prefix, capitals and the
// empty name are all refused. Refusal is the return value 1 and leaves the scope without any
// names, so a caller can go on to look for an ordinary module.
TEST_F(IntrinsicModule, OtherNamesAreNoIntrinsicModule) {
  for (const char *name : {"iso_c_bindings", "ISO_C_BINDING", "ieee", "", "zorr"}) {
    load({"program p"});
    EXPECT_EQ(zor_use_internal(name), 1) << name;
    EXPECT_EQ(zor_current_ns->sym_root, nullptr) << name;
  }
}

// One statement has three items that the module lacks and one that it has. The faulty ones must
// not stop output_unit from being imported, and a failed rename must not leave its local name
// behind.
TEST_F(IntrinsicModule, ItemsTheModuleLacksAreReported) {
  std::string err = use_all(
      {"use iso_fortran_env, only: output_unit, int64 => int_64, operator(+), operator(.x.)"});
  // The message gives the name looked for in the module, int_64, and not the local name int64.
  EXPECT_NE(err.find("Error: Symbol 'int_64' referenced at (1) not found in module "
                     "'iso_fortran_env'"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("Error: Intrinsic operator '+' referenced at (1) not found in module "
                     "'iso_fortran_env'"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("Error: User operator 'x' referenced at (1) not found in module "
                     "'iso_fortran_env'"),
            std::string::npos)
      << err;
  // Counts the messages, so that an item reported twice or an extra error is noticed as well.
  size_t errors = 0;
  for (size_t at = err.find("Error:"); at != std::string::npos; at = err.find("Error:", at + 1))
    errors++;
  EXPECT_EQ(errors, 3u) << err;
  EXPECT_NE(node("output_unit"), nullptr);
  EXPECT_EQ(node("int64"), nullptr);
}

// Works on hand-made types without load(), so there may be no scope; release() copes with that in
// TearDown.
TEST_F(IntrinsicModule, InternalDerived) {
  zor_symbol *ptr = trees::sym("c_ptr", nullptr, FL_DERIVED);
  ptr->attr.itype = ITYPE_C_PTR;
  zor_symbol *plain = trees::sym("t", nullptr, FL_DERIVED);
  zor_typespec derived{BT_DERIVED, 0, ptr, nullptr, nullptr};
  zor_typespec plain_type{BT_DERIVED, 0, plain, nullptr, nullptr};
  // Points at the c_ptr symbol but is an INTEGER: the basic type has to be checked before the
  // derived type counts.
  zor_typespec integer{BT_INTEGER, 4, ptr, nullptr, nullptr};
  // A derived type that has no symbol yet must give false, not be followed through the null
  // pointer.
  zor_typespec untyped{BT_DERIVED, 0, nullptr, nullptr, nullptr};
  EXPECT_TRUE(zor_internal_derived(&derived, ITYPE_C_PTR));
  EXPECT_FALSE(zor_internal_derived(&derived, ITYPE_C_FUNPTR));
  EXPECT_FALSE(zor_internal_derived(&plain_type, ITYPE_C_PTR));
  // A type of the program itself has the code ITYPE_NONE, so asking for that code gives true for
  // it.
  EXPECT_TRUE(zor_internal_derived(&plain_type, ITYPE_NONE));
  EXPECT_FALSE(zor_internal_derived(&integer, ITYPE_C_PTR));
  EXPECT_FALSE(zor_internal_derived(&untyped, ITYPE_C_PTR));
}

// EXPECT_EXIT runs the call in a child process, so the exit with status 3 doesn't end the test
// program. The expected message is a regular expression, which is why its parentheses are escaped.
TEST_F(IntrinsicModule, NoProcedureCodeIsAnInternalError) {
  load({"program p"});
  EXPECT_EXIT(zor_module_proc("x", IPROC_NONE), testing::ExitedWithCode(3),
              "zor_intrinsic_proc\\(\\): got IPROC_NONE");
}

}  // namespace

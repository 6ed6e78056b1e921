// The program dump, on trees built by hand.  Statement-list numbers and
// object tokens depend on what was dumped before in the same process, so
// the texts are compared after renumbering: lists from st1 in order of
// appearance relative to the first, tokens from ":B" (serial 1) in order of
// first appearance.  Exact numbers are checked in a fresh process.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "source_fixture.h"
#include "trees.h"

using namespace trees;

// The static initialiser runs before main, so the environment is registered by the time the tests
// start. GoogleTest takes ownership of the object; the variable is just there to make the call
// happen.
static auto *const environment =
    ::testing::AddGlobalTestEnvironment(new trees::Environment);

// Returns the bytes unchanged, thanks to binary mode. A file that can't be opened gives an empty
// string, so a dump that was never written shows up as a failed text comparison.
static std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

static void write_file(const std::string &path, const std::string &text) {
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // file is complete when the function returns.
  std::ofstream(path, std::ios::binary) << text;
}

static bool exists(const std::string &path) {
  struct stat st;
  // lstat looks at the name itself and doesn't follow links, so even a dangling symbolic link
  // counts as existing.
  return lstat(path.c_str(), &st) == 0;
}

// The error count runs on through the process, so tests take it before the dump and compare with
// that value plus the expected number, not with zero.
static int errors() {
  int e = 0;
  zor_get_errors(nullptr, &e);
  return e;
}

// Spells a serial number as the dump spells an object token: base 16 with the letters A to P as
// digits, lowest digit first, in double quotes after a colon. Serial 1 gives ":B", 16 gives ":AB",
// and 42 (2 * 16 + 10) gives ":KC".
static std::string token(unsigned long n) {
  std::string t = "\":";
  // The body runs once even for 0, which gives ":A" and not an empty token.
  do {
    t += static_cast<char>('A' + (n & 15));
    n >>= 4;
  } while (n != 0);
  return t + "\"";
}

// Copies the text and rewrites list numbers and tokens on the way. With st7, st8, st7 as input the
// base becomes 6 and the output is st1, st2, st1. Gaps and order between list numbers survive,
// because one offset is subtracted throughout; tokens are instead numbered afresh by first
// appearance.
static std::string renumber(const std::string &text) {
  std::string out;
  // The digits must follow "st" directly, so calls such as st_assign are left alone. Group 1 is
  // set for a list number, group 2 for a token, and the loop tells the two apart by that.
  std::regex item("st([0-9]+)|\":([A-P]+)\"");
  std::map<std::string, unsigned long> tokens;
  long base = -1;
  size_t last = 0;
  for (std::sregex_iterator it(text.begin(), text.end(), item), end; it != end; ++it) {
    const std::smatch &m = *it;
    out += text.substr(last, m.position() - last);
    last = m.position() + m.length();
    if (m[1].matched) {
      long n = std::stol(m[1]);
      // The negative start value means that no list number has been seen yet; the first one fixes
      // the offset for the rest of the text.
      if (base < 0) base = n - 1;
      out += "st" + std::to_string(n - base);
    } else {
      // The size is read before the insertion, so the first new token gets serial 1. For a token
      // met before, try_emplace leaves the entry alone and returns its earlier serial.
      auto [t, added] = tokens.try_emplace(m[2], tokens.size() + 1);
      out += token(t->second);
    }
  }
  // Whatever follows the last match has not been copied by the loop; with no match at all this is
  // the whole text.
  return out + text.substr(last);
}

// A temporary directory with a source file t.f90 loaded into the line
// store, ZOR_DUMP set and the current namespace saved.
struct DumpTest : ::testing::Test {
  std::string dir;
  std::string source;
  // Taken when the fixture is constructed, before a test can change the current namespace;
  // TearDown puts it back.
  zor_namespace *saved_ns = zor_current_ns;

  void SetUp() override {
    char name[] = "/tmp/zor-dump-XXXXXX";
    // mkdtemp replaces the X characters in the array itself, which is why the name is a local
    // array and not a string literal.
    ASSERT_NE(mkdtemp(name), nullptr);
    dir = name;
    load("t.f90", "program p\n  s = 'it''s \\ ok'\nend program p\n");
    // An empty value is enough to turn dumping on; it is the presence of the variable that counts,
    // as NothingWithoutZorDump shows by removing it.
    setenv("ZOR_DUMP", "", 1);
  }
  void TearDown() override {
    // Ends a dump that a test left open, so that the next test starts its own. Tests that have
    // already ended theirs come through here as well, so a repeated call has to be harmless.
    zor_dump_done();
    unsetenv("ZOR_DUMP");
    zor_current_ns = saved_ns;
  }

  // Creates the source file in the test's directory and makes it the one being compiled. A test
  // may call it again after SetUp: the dump is then named after the newly loaded file, so "x.zor"
  // here leads to a dump name x.zor.
  void load(const std::string &file, const std::string &text) {
    source = dir + "/" + file;
    read_source_text(zor_get_string(source.c_str()), text);
  }

  std::string dumped(const std::string &name = "t.zor") {
    // The dump must be finished before it is read, or buffered text could be absent from the file.
    // As a result, a later zor_dump in the same test starts a new dump, which StatementKinds
    // relies on.
    zor_dump_done();
    std::string text = read_file(dir + "/" + name);
    size_t at;
    while ((at = text.find(dir)) != std::string::npos) text.replace(at, dir.size(), "DIR");
    return renumber(text);
  }

  // These members are initialised in the order written, and later ones use earlier ones: the
  // location needs the line, the namespace needs the program symbol, and the variables need the
  // namespace. Keep that order when adding members.
  zor_linebuf *lb = line(2, "  s = 'it''s \\ ok'");
  zor_locus here = at(lb, 3);
  zor_symbol *prog = sym("p", nullptr, FL_PROGRAM);
  zor_namespace *unit = ns(COMP_PROGRAM, prog);
  zor_symbol *a = sym("a", unit, FL_VARIABLE, BT_REAL, 4);
  zor_symbol *i = sym("i", unit, FL_VARIABLE, BT_INTEGER, 4);
};

// The opening of each dump made from the text that SetUp loads. Inside the single-quoted strings a
// quote is written as \' and a backslash as \\, so the doubled quote of the second source line
// comes out as \'\'.
static const char *const source_record =
    "source('zor program dump', 'DIR/t.f90')\n"
    "line('program p')\n"
    "line('  s = \\'it\\'\\'s \\\\ ok\\'')\n"
    "line('end program p')\n";

// A hand-built tree of symtree nodes, so the order of symbol lines is known.
static zor_symtree *node(zor_symbol *s, zor_symtree *left = nullptr,
                         zor_symtree *right = nullptr) {
  auto *st = make<zor_symtree>();
  st->name = s->name;
  st->n.sym = s;
  st->left = left;
  st->right = right;
  return st;
}

// Checks one whole unit word for word: header, symbol lines, annotations, then code. Symbol lines
// follow the tree in post-order, left subtree, right subtree, then the node: a, i, f, outer, t, s,
// k. The program symbol p sits in the tree too but gets no line of its own.
TEST_F(DumpTest, UnitWithSymbolsStatementsAndAnnotations) {
  unit->unit_name = zor_get_string("p");
  unit->declared_at = at(line(1, "program p"), 1);
  a->declared_at = here;
  a->attr.dimension = 1;
  a->as = make<zor_array_spec>();
  // The rank is the first of the four numbers that end a's sym_variable line; i, which has no
  // array spec, shows 0 there.
  a->as->rank = 1;
  zor_symbol *k = sym("k", unit, FL_PARAMETER, BT_INTEGER, 4);
  k->value = integer(3);
  zor_symbol *f = sym("f", unit, FL_PROCEDURE, BT_REAL, 8);
  f->attr.function = 1;
  f->attr.external = 1;
  f->attr.proc = PROC_EXTERNAL;
  f->result = f;
  zor_symbol *s = sym("s", unit, FL_PROCEDURE);
  s->attr.subroutine = 1;
  s->attr.proc = PROC_EXTERNAL;
  zor_symbol *t = sym("t", unit, FL_DERIVED);
  zor_symbol *outer = sym("outer", unit, FL_LABEL);
  //          k
  //       f     s
  //     a   i  p  t
  unit->sym_root = node(k, node(f, node(a), node(i)), node(s, node(prog), node(t)));
  unit->sym_root->right->right->right = node(outer);

  // zor_annotate is given no namespace, so the current one is set to the unit first. The two notes
  // are expected after the symbol lines, the later one first.
  zor_current_ns = unit;
  zor_annotate(ANNOT_PARAMETER, &here)->u.sym = k;
  zor_annotate(ANNOT_LABEL, &here)->u.sym = outer;

  // 10 a(i) = f(k)
  zor_expr *lhs = var(a);
  lhs->ref = array_ref(AR_ELEMENT, {var(i)});
  zor_expr *call = expr(EXPR_FUNCTION, BT_REAL, 8);
  call->where = here;
  call->symbol = f;
  call->value.function.actual = arg(integer(3));
  zor_code *first = assign(here, lhs, call);
  first->here = label(10);
  // if (i > 0) then; a = 1.0; else; continue; end if
  zor_code *branch = code(EXEC_IF, here);
  branch->expr = op(INTRINSIC_GT, var(i), integer(0));
  branch->expr->where = here;
  // The then branch hangs on block and the else branch on ext.block. Nested lists are written out
  // in full before the statement that holds them and deleted right after it, so st2 and st3 come
  // before the st_if that names them.
  branch->block = assign(here, var(a), real("1"));
  branch->ext.block = code(EXEC_CONTINUE, here);
  first->next = branch;
  // do i = 1, 2; if (i > 1) exit outer; end do
  zor_code *loop = code(EXEC_DO, here);
  loop->ext.iterator = iterator(var(i), integer(1), integer(2), integer(1));
  // The loop refers to its label by name, label='outer', while the exit statement refers to the
  // same symbol by token.
  loop->sym = outer;
  zor_code *exit = code(EXEC_EXIT, here);
  exit->sym = outer;
  // This inner if has no else branch, which the dump writes as an empty list in place of a list
  // name.
  loop->block = code(EXEC_IF, here);
  loop->block->expr = logical(1);
  loop->block->block = exit;
  branch->next = loop;
  // call s(a, *20); stop
  zor_code *sub = code(EXEC_CALL, here);
  sub->sym = s;
  sub->ext.sub.actual = arg(var(a));
  // An alternate return is an argument without an expression; it is written as the bare label
  // number 20 among the arguments.
  sub->ext.sub.actual->next = make<zor_actual_arglist>();
  sub->ext.sub.actual->next->type = ARG_ALT_RETURN;
  sub->ext.sub.actual->next->u.label = label(20);
  sub->next = code(EXEC_STOP, here);
  loop->next = sub;
  unit->code = first;

  // The marks get known values before the dump, one of them different from the rest, so the checks
  // after it can tell a restored mark from one that was merely cleared.
  for (zor_symbol *each : {a, i, k, f, s, t, outer, prog}) each->mark = 0;
  prog->mark = 1;  // marks come back as they were
  zor_dump(unit);
  EXPECT_EQ(zor_current_ns, unit);
  EXPECT_EQ(prog->mark, 1u);
  EXPECT_EQ(a->mark, 0u);

  EXPECT_EQ(dumped(), std::string(source_record) +
            "program('p',loc(1,1))\n"
            "sym_variable(\":B\", 'a', '', loc(2,3), 0, 'REAL(4)', 1, 0, 0, 0)\n"
            "sym_variable(\":C\", 'i', '', None, 0, 'INTEGER(4)', 0, 0, 0, 0)\n"
            "sym_function(\":D\", 'f', '', None, 0, 0, 'REAL(8)', 0, 0)\n"
            "sym_label(\":E\", 'outer', None)\n"
            "sym_derived(\":F\", 't', '', 0, None)\n"
            "sym_subroutine(\":G\", 's', '', None, 0, 0)\n"
            "sym_parameter(\":H\", 'k', '', None, 'INTEGER(4)', 0)\n"
            "label_use(\":E\",loc(2,3))\n"
            "parameter_use(\":H\",loc(2,3))\n"
            "st1 = []\n"
            "st1.append(st_assign(loc(2,3),var(None,\":B\",[ar_element([var(None,\":C\",[])])]),"
            "fcall(loc(2,3),\":D\",'REAL(8)',0,[integer(None,3)]),here=10))\n"
            "st2 = []\n"
            "st2.append(st_assign(loc(2,3),var(None,\":B\",[]),real(None,'1.E+0')))\n"
            "st3 = []\n"
            "st3.append(st_nop(loc(2,3)))\n"
            "st1.append(st_if(loc(2,3),cmp_gt(loc(2,3),var(None,\":C\",[]),integer(None,0)),st2,st3))\n"
            "del st2\n"
            "del st3\n"
            "st4 = []\n"
            "st5 = []\n"
            "st5.append(st_exit(loc(2,3),label=\":E\"))\n"
            "st4.append(st_if(loc(2,3),logical(None,1),st5,[]))\n"
            "del st5\n"
            "st1.append(st_do(loc(2,3), var(None,\":C\",[]),integer(None,1),integer(None,2),"
            "integer(None,1),st4,label='outer'))\n"
            "del st4\n"
            "st1.append(st_call(loc(2,3),\":G\",[var(None,\":B\",[]),20]))\n"
            "st1.append(st_stop(loc(2,3)))\n"
            "add_code(st1)\n"
            "del st1\n"
            "end()\n");
}

// A function whose result is itself plays two parts: the function line introduces the unit, and
// the symbol then appears once among the unit's symbols as sym_result2, with no sym_function line
// beside it. The contained function is written after the module's own code and before the module's
// end().
TEST_F(DumpTest, FunctionThatIsItsOwnResultIsWrittenOnceAsAResult) {
  zor_symbol *f = sym("f", nullptr, FL_PROCEDURE, BT_INTEGER, 4);
  f->attr.function = 1;
  f->attr.proc = PROC_MODULE;
  f->result = f;
  zor_namespace *fn = ns(COMP_FUNCTION, f);
  f->module = zor_get_string("m");
  zor_symbol *x = sym("x", fn, FL_VARIABLE, BT_REAL, 4);
  x->attr.dummy = 1;
  f->formal = make<zor_formal_arglist>();
  f->formal->sym = x;
  // A formal argument without a symbol stands for an alternate return and is written as None in
  // the argument list.
  f->formal->next = make<zor_formal_arglist>();
  fn->sym_root = node(f, node(x));
  zor_symbol *mod = sym("m", nullptr, FL_MODULE);
  zor_namespace *m = ns(COMP_MODULE, mod);
  zor_symbol *v = sym("v", m, FL_VARIABLE, BT_LOGICAL, 4);
  // Together with x below, this pins the trailing numbers of sym_variable: a dummy sets the
  // second, while pointer and in_common set the last two.
  v->attr.pointer = 1;
  v->attr.in_common = 1;
  m->sym_root = node(mod, nullptr, node(v));
  auto *block = make<zor_symtree>();
  block->name = zor_get_string("blk");
  block->n.common = make<common_head>();
  block->n.common->where = here;
  // The second member of the common list has no location, so it must appear as None and not be
  // skipped.
  block->n.common->next = make<common_head>();
  m->common_root = block;
  m->contained = fn;
  fn->parent = m;

  zor_dump(m);
  // The symbol is written as a result during the dump, yet its flavor has to be the same
  // afterwards as before.
  EXPECT_EQ(f->attr.flavor, FL_PROCEDURE);
  EXPECT_EQ(dumped(), std::string(source_record) +
            "module('m',None,None)\n"
            "sym_variable(\":B\", 'v', 'm', None, 0, 'LOGICAL(4)', 0, 0, 1, 1)\n"
            "sym_common('blk', [loc(2,3),None,])\n"
            "add_code([])\n"
            "function('f','m',None,'INTEGER(4)',0,0,['x',None,])\n"
            "sym_variable(\":C\", 'x', '', None, 0, 'REAL(4)', 0, 1, 0, 0)\n"
            "sym_result2(\":D\", 'f', 'm', None, 0, 'INTEGER(4)', 0, 0, 0, 0)\n"
            "add_code([])\n"
            "end()\n"
            "end()\n");
}

// Two units go into one dump. The source record appears once, and the list counter isn't reset
// between units, so the second unit's list is st2. The namespace of kind COMP_NONE leaves no
// trace, although it has code.
TEST_F(DumpTest, StatementListNumbersKeepRisingAcrossUnits) {
  unit->code = code(EXEC_CONTINUE, here);
  zor_dump(unit);
  zor_symbol *q = sym("q", nullptr, FL_PROGRAM);
  zor_namespace *second = ns(COMP_PROGRAM, q);
  second->code = code(EXEC_NOP, here);
  second->code->here = label(5);
  zor_dump(second);
  zor_namespace *nothing = ns(COMP_NONE);
  nothing->code = code(EXEC_NOP, here);
  zor_dump(nothing);
  EXPECT_EQ(dumped(), std::string(source_record) +
            "program(None, None)\n"
            "st1 = []\n"
            "st1.append(st_nop(loc(2,3)))\n"
            "add_code(st1)\n"
            "del st1\n"
            "end()\n"
            "program(None, None)\n"
            "st2 = []\n"
            "st2.append(st_nop(loc(2,3),here=5))\n"
            "add_code(st2)\n"
            "del st2\n"
            "end()\n");
}

TEST_F(DumpTest, TextsKeepTheirRecordOnOneLine) {
  // The literal has 8 characters; the length 9 takes in its terminating null as well, so the dump
  // is tested with a zero byte, expected as \x00. Control characters become \x and two hex digits,
  // which keeps a line break from splitting the record.
  zor_expr *text = character(std::string("a\nb'c\\d\x7f", 9));
  text->where = here;
  unit->code = assign(here, var(a), text);
  unit->code->next = code(EXEC_DO, here);
  unit->code->next->ext.iterator = iterator(var(i), integer(1), integer(2), nullptr);
  unit->code->next->sym = sym("tab\there", unit, FL_LABEL);
  zor_dump(unit);
  std::string out = dumped();
  EXPECT_NE(out.find("char(loc(2,3), 'a\\x0ab\\'c\\\\d\\x7f\\x00')"), std::string::npos) << out;
  EXPECT_NE(out.find(",label='tab\\x09here'))\n"), std::string::npos) << out;
}

// Puts each expression on the right of an assignment to a and looks for the complete statement.
// Parts that are not set, such as a stride or a substring bound, are expected as None, and
// parentheses leave no mark of their own.
TEST_F(DumpTest, ExpressionsOfEveryKind) {
  zor_symbol *t = sym("t", unit, FL_DERIVED);
  zor_expr *scons = expr(EXPR_STRUCTURE, BT_DERIVED);
  scons->ts.derived = t;
  scons->value.constructor.c = make<zor_constructor>();
  scons->value.constructor.c->expr = complex("1", "-2.5", 8);
  zor_expr *acons = expr(EXPR_ARRAY, BT_INTEGER, 4);
  acons->value.constructor.c = make<zor_constructor>();
  acons->value.constructor.c->expr = var(i);
  acons->value.constructor.c->iterator = iterator(var(i), integer(1), integer(3), nullptr);
  acons->value.constructor.c->next = make<zor_constructor>();
  acons->value.constructor.c->next->expr = integer(0);
  zor_expr *section = var(a);
  section->ref = array_ref(AR_SECTION, {integer(1), var(i)});
  // The first dimension is a range and prints as a triple of start, end and stride, here 1, 4 and
  // None. The second is a vector subscript and prints as its bare index expression.
  section->ref->u.ar.dimen_type[0] = DIMEN_RANGE;
  section->ref->u.ar.end[0] = integer(4);
  section->ref->u.ar.dimen_type[1] = DIMEN_VECTOR;
  auto *comp = make<zor_ref>();
  comp->type = REF_COMPONENT;
  comp->u.c.name = zor_get_string("x");
  comp->next = make<zor_ref>();
  comp->next->type = REF_SUBSTRING;
  comp->next->u.ss.end = integer(2);
  section->ref->next = comp;
  zor_expr *sub = character("hello");
  // The character constant is turned into a substring expression by changing its type; its text
  // stays as the string that the bounds apply to.
  sub->type = EXPR_SUBSTRING;
  sub->ref = make<zor_ref>();
  sub->ref->type = REF_SUBSTRING;
  sub->ref->u.ss.start = integer(2);
  zor_expr *proc = expr(EXPR_PROCEDURE);
  proc->symbol = t;
  zor_expr *null = expr(EXPR_NULL, BT_INTEGER, 4);
  null->rank = 1;

  struct {
    zor_expr *e;
    const char *text;
  } cases[] = {
      {op(INTRINSIC_PAREN, op(INTRINSIC_UMINUS, var(i))), "uminus(None,var(None,\":C\",[]))"},
      {op(INTRINSIC_CONCAT, character("a"), character("b")),
       "concat(None,char(None, 'a'),char(None, 'b'))"},
      {op(INTRINSIC_NOT, op(INTRINSIC_NEQV, logical(1), logical(0))),
       "unot(None,logical_neqv(None,logical(None,1),logical(None,0)))"},
      {scons, "scons(None,[complex(None,'1.E+0','-2.5E+0')])"},
      {acons, "acons(None,[(var(None,\":C\",[]),integer(None,1),integer(None,3),None,"
              "var(None,\":C\",[])),integer(None,0)])"},
      {section, "var(None,\":B\",[ar_section([(integer(None,1),integer(None,4),None),"
                "var(None,\":C\",[])]),component('x'),substring(None,integer(None,2))])"},
      {sub, "substring_exp(None,char(None, 'hello'),integer(None,2),None)"},
      {proc, "procedure(None,\":D\")"},
      {null, "null(None,'INTEGER(4)',1)"},
      {real("-0.0", 8), "real(None,'-0.0')"},
  };
  zor_code *list = nullptr;
  // Each new statement goes in front of the list, so walking the cases backwards leaves them in
  // table order. The tokens depend on that order: a is met first and becomes ":B", then i ":C",
  // and t becomes ":D" when the procedure case names it.
  for (auto it = std::rbegin(cases); it != std::rend(cases); ++it)
    list = assign(here, var(a), it->e, list);
  unit->code = list;
  zor_dump(unit);
  std::string out = dumped();
  for (const auto &c : cases)
    EXPECT_NE(out.find(std::string("st1.append(st_assign(loc(2,3),var(None,\":B\",[]),") +
                       c.text + "))\n"),
              std::string::npos)
        << c.text << "\n" << out;
}

// Each statement is dumped as the whole code of the unit, in a dump of its own. Tokens therefore
// restart per case: i is ":B" where it is the first symbol met and ":C" where a comes before it.
TEST_F(DumpTest, StatementKinds) {
  zor_code *go = code(EXEC_GOTO, here);
  go->label = label(30);
  zor_code *ret = code(EXEC_RETURN, here);
  ret->expr = integer(1);
  zor_code *arith = code(EXEC_ARITHMETIC_IF, here);
  arith->expr = var(i);
  arith->label = label(1);
  arith->label2 = label(2);
  arith->label3 = label(3);
  zor_code *alloc = code(EXEC_DEALLOCATE, here);
  alloc->ext.alloc_list = make<zor_alloc>();
  alloc->ext.alloc_list->expr = var(a);
  alloc->expr = var(i);
  zor_code *open = code(EXEC_OPEN, here);
  open->ext.open = make<zor_open>();
  open->ext.open->unit = integer(10);
  open->ext.open->iostat = var(i);
  open->ext.open->status = character("old");
  open->ext.open->err = label(99);
  zor_code *read = code(EXEC_READ, here);
  read->ext.dt = make<zor_dt>();
  read->ext.dt->io_unit = var(a);
  read->ext.dt->iostat = var(i);
  read->ext.dt->eor = label(7);
  read->ext.dt->format_label = label(100);
  zor_code *item = code(EXEC_TRANSFER, here);
  item->expr = var(i);
  item->ext.transfer = M_READ;
  zor_code *inquire = code(EXEC_INQUIRE, here);
  inquire->ext.inquire = make<zor_inquire>();
  inquire->ext.inquire->unit = integer(5);
  inquire->ext.inquire->opened = var(i);
  zor_code *sel = code(EXEC_SELECT, here);
  // The selector is set in expr2 while expr stays null, and the dump has to take it from there.
  sel->expr2 = var(i);
  sel->block = code(EXEC_SELECT, here);
  // Equal bounds mean a single value, printed as a pair with 1 twice. The next range has just an
  // upper bound, so its lower one is None. The last block has neither ranges nor statements and
  // prints as two empty lists.
  sel->block->ext.case_list = make<zor_case>();
  sel->block->ext.case_list->low = integer(1);
  sel->block->ext.case_list->high = integer(1);
  sel->block->ext.case_list->next = make<zor_case>();
  sel->block->ext.case_list->next->high = integer(0);
  sel->block->next = code(EXEC_GOTO, here);
  sel->block->next->label = label(40);
  sel->block->block = code(EXEC_SELECT, here);
  // The first clause carries a mask; the second has none and is printed with None in the mask's
  // place.
  zor_code *where = code(EXEC_WHERE, here);
  where->block = code(EXEC_WHERE, here);
  where->block->expr = logical(1);
  where->block->next = code(EXEC_NOP, here);
  where->block->block = code(EXEC_WHERE, here);
  where->block->block->next = code(EXEC_NOP, here);
  zor_code *forall = code(EXEC_FORALL, here);
  forall->ext.forall_iterator = make<zor_forall_iterator>();
  forall->ext.forall_iterator->var = var(i);
  forall->ext.forall_iterator->start = integer(1);
  forall->ext.forall_iterator->end = integer(3);
  forall->expr = logical(0);
  forall->block = code(EXEC_NOP, here);
  zor_code *images = code(EXEC_SYNC_IMAGES, here);
  images->ext.sync.stat = var(i);
  zor_code *critical = code(EXEC_CRITICAL, here);
  critical->block = code(EXEC_NOP, here);

  struct {
    zor_code *c;
    const char *text;
  } cases[] = {
      {go, "st1.append(st_goto(loc(2,3), 30))\n"},
      {ret, "st1.append(st_return(loc(2,3),rc=integer(None,1)))\n"},
      {arith, "st1.append(st_arith_if(loc(2,3),var(None,\":B\",[]), 1, 2, 3))\n"},
      {alloc, "st1.append(st_deallocate(loc(2,3),[var(None,\":B\",[])],stat=var(None,\":C\",[])))\n"},
      {open, "st1.append(st_open(loc(2,3),unit=integer(None,10),status=char(None, 'old'),"
             "iostat=var(None,\":B\",[]),err=99))\n"},
      {read, "st1.append(st_read(loc(2,3),internal_unit=var(None,\":B\",[]),"
             "iostat=var(None,\":C\",[]),format_label=100,eof=7))\n"},
      {item, "st1.append(st_transfer(None,1,var(None,\":B\",[])))\n"},
      {inquire, "st1.append(st_inquire(loc(2,3),unit=integer(None,5),opened=var(None,\":B\",[])))\n"},
      {sel, "st2 = []\nst2.append(st_goto(loc(2,3), 40))\n"
            "st1.append(st_select(loc(2,3), var(None,\":B\",[]),"
            "[[(integer(None,1),integer(None,1)),(None,integer(None,0))],st2,[],[],]))\n"
            "del st2\n"},
      {where, "st2 = []\nst2.append(st_nop(loc(2,3)))\nst3 = []\nst3.append(st_nop(loc(2,3)))\n"
              "st1.append(st_where(loc(2,3), [(logical(None,1),st2),(None,st3),]))\n"
              "del st2\ndel st3\n"},
      {forall, "st2 = []\nst2.append(st_nop(loc(2,3)))\n"
               "st1.append(st_forall(loc(2,3), [(var(None,\":B\",[]),integer(None,1),"
               "integer(None,3),None)], st2, mask=logical(None,0)))\n"
               "del st2\n"},
      {images, "st1.append(st_sync_images(loc(2,3),None,stat=var(None,\":B\",[])))\n"},
      {critical, "st2 = []\nst2.append(st_nop(loc(2,3)))\n"
                 "st1.append(st_critical(loc(2,3),st2))\ndel st2\n"},
  };
  for (const auto &c : cases) {
    unit->code = c.c;
    zor_dump(unit);
    std::string out = dumped();
    // Keeps what lies between the opening of the outer list, whose line is 9 characters long, and
    // add_code, so the table entries needn't repeat the source record and the unit's header.
    std::string body = out.substr(out.find("st1 = []\n") + 9);
    body = body.substr(0, body.find("add_code("));
    EXPECT_EQ(body, c.text);
  }
}

TEST_F(DumpTest, NothingWithoutZorDump) {
  unsetenv("ZOR_DUMP");
  zor_dump(unit);
  zor_dump_done();
  EXPECT_FALSE(exists(dir + "/t.zor"));
}

// The dump name is made by cutting the source name at its last full stop and adding ".zor". For
// DIR/x.d/prog that full stop lies in the directory part, so the dump becomes DIR/x.zor, and no
// error is counted.
TEST_F(DumpTest, DirectoryNameGivesTheDumpNameWhenTheFileHasNoFullStop) {
  mkdir((dir + "/x.d").c_str(), 0700);
  load("x.d/prog", "end\n");
  int before = errors();
  zor_dump(unit);
  zor_dump_done();
  EXPECT_TRUE(exists(dir + "/x.zor"));
  EXPECT_EQ(errors(), before);
}

TEST_F(DumpTest, NoFullStopAtAllGivesNoDumpSilently) {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // The source name is relative here, so the test moves into its directory; a dump made from a
  // bare name would land there, where the two checks look for it.
  ASSERT_EQ(chdir(dir.c_str()), 0);
  write_file("prog", "end\n");
  zor_source_file = "prog";
  int before = errors();
  zor_dump(unit);
  zor_dump_done();
  EXPECT_EQ(errors(), before);
  EXPECT_FALSE(exists(".zor"));
  EXPECT_FALSE(exists("prog.zor"));
  // The working directory belongs to the whole process, so it has to be put back for the tests
  // that follow.
  ASSERT_EQ(chdir(cwd), 0);
}

TEST_F(DumpTest, SourceNamedLikeTheDumpSurvives) {
  ::testing::internal::CaptureStderr();
  load("x.zor", "program x\nend\n");
  int before = errors();
  zor_dump(unit);
  zor_dump_done();
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(read_file(dir + "/x.zor"), "program x\nend\n");
  // One error for the whole dump: zor_dump_done must not report the refusal a second time.
  EXPECT_EQ(errors(), before + 1);
  EXPECT_NE(err.find("Error: Dump file '" + dir +
                     "/x.zor' is the source file itself; no dump written\n"),
            std::string::npos)
      << err;
}

// Source and dump have different names here, u.f90 and u.zor, but both lead to real.f90. Comparing
// names would not notice this; the file behind them has to be compared.
TEST_F(DumpTest, SourceReachedThroughALinkSurvives) {
  load("real.f90", "end\n");
  ASSERT_EQ(symlink("real.f90", (dir + "/u.f90").c_str()), 0);
  ASSERT_EQ(symlink("real.f90", (dir + "/u.zor").c_str()), 0);
  zor_source_file = zor_get_string((dir + "/u.f90").c_str());
  ::testing::internal::CaptureStderr();
  zor_dump(unit);
  zor_dump_done();
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(read_file(dir + "/real.f90"), "end\n");
}

// A directory in the place of the dump file can't be opened for writing. The error is expected
// from zor_dump itself, before zor_dump_done is called.
TEST_F(DumpTest, UnopenableDumpIsAnErrorNamingFileAndReason) {
  mkdir((dir + "/t.zor").c_str(), 0700);
  int before = errors();
  ::testing::internal::CaptureStderr();
  zor_dump(unit);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(errors(), before + 1);
  EXPECT_NE(err.find("Error: Can't open dump file '" + dir + "/t.zor': Is a directory\n"),
            std::string::npos)
      << err;
}

TEST_F(DumpTest, FailedWriteIsAnErrorNamingFileAndReason) {
  // A file size limit makes the writes to the (regular) dump file fail; the
  // captured error stream, a file too, stays below it.
  std::string text = "program p\n";
  // Each added line is 40 bytes, so the copied source alone comes to about 4000 bytes, well over
  // the 2048 allowed below. The file is loaded before the limit is set, because writing the source
  // would hit it too.
  for (int i = 0; i < 100; i++) text += "  ! a comment line that the dump copies\n";
  load("t.f90", text + "end program p\n");
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit tiny = saved;
  tiny.rlim_cur = 2048;
  // By default SIGXFSZ ends the process. With the signal ignored, the write fails instead with
  // "File too large", which the dump can then report.
  void (*old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
  int before = errors();
  ::testing::internal::CaptureStderr();
  zor_dump(unit);
  // Output may be buffered, so the failure can surface as late as this call; the error stream is
  // therefore collected after it.
  zor_dump_done();
  std::string err = ::testing::internal::GetCapturedStderr();
  // Lowering just the soft limit above is what allows it to be raised again here. The limit goes
  // back before the signal handler, so no oversized write can meet the default action in between.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, old_handler);
  EXPECT_EQ(errors(), before + 1);
  EXPECT_NE(err.find("Error: Error writing dump file '" + dir + "/t.zor': File too large\n"),
            std::string::npos)
      << err;
}

// Opening /dev/full for writing would work and writing to it would fail. The expected message
// speaks of the file's kind and not of a write error, so the dump must turn it down before
// writing.
TEST_F(DumpTest, DeviceIsRefusedUnwritten) {
  ASSERT_EQ(symlink("/dev/full", (dir + "/t.zor").c_str()), 0);
  int before = errors();
  ::testing::internal::CaptureStderr();
  zor_dump(unit);
  zor_dump_done();
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(errors(), before + 1);
  EXPECT_NE(err.find("Error: Can't open dump file '" + dir + "/t.zor': Not a regular file\n"),
            std::string::npos)
      << err;
}

// Dumps a unit naming 45 symbols into the directory `target`: what each
// fresh process of ReproducibleAcrossRuns does.
static void write_unit_of_45_symbols(DumpTest &t, const char *target) {
  t.load("t.f90", "program p\nend\n");
  zor_symtree *root = nullptr;
  for (int n = 0; n < 45; n++) {
    std::string name = "v" + std::to_string(100 + n);
    // Each new node takes the tree so far as its left child, giving a chain with v144 at the root
    // and v100 at the bottom. Post-order then writes the symbols in the order v100 to v144.
    root = node(sym(name.c_str(), t.unit, FL_VARIABLE, BT_INTEGER, 4), root);
  }
  t.unit->sym_root = root;
  zor_dump(t.unit);
  zor_dump_done();
  // The dump is made next to its source and then moved, since its name follows from the source
  // name. A failed assertion returns from this helper and marks the test as failed, which gives
  // the child process a nonzero exit status.
  ASSERT_EQ(rename((t.dir + "/t.zor").c_str(), (std::string(target) + "/t.zor").c_str()), 0);
}

// The test runs this same program twice more, each time as a fresh process
// that only writes the dump (ZOR_TEST_DUMP_DIR names where), and compares
// the two dumps.
TEST_F(DumpTest, ReproducibleAcrossRuns) {
  // With the variable set, this process is one of the children: it writes its dump and returns.
  // Without this branch the children would start further children in turn.
  if (const char *target = getenv("ZOR_TEST_DUMP_DIR")) {
    write_unit_of_45_symbols(*this, target);
    return;
  }
  char name[] = "/tmp/zor-runs-XXXXXX";
  ASSERT_NE(mkdtemp(name), nullptr);
  std::string runs = name;
  char self[4096];
  // readlink adds no terminating null, so one byte of the buffer is held back for it.
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = '\0';
  std::string texts[2];
  for (int run = 0; run < 2; run++) {
    std::string out = runs + "/" + std::to_string(run);
    mkdir(out.c_str(), 0700);
    // The filter makes the child run this one test. Leak detection is off because a leak report
    // would change the exit status, and the check below needs 0.
    std::string command = "ASAN_OPTIONS=detect_leaks=0 ZOR_TEST_DUMP_DIR=" + out + " " +
                          std::string(self) +
                          " --gtest_filter=DumpTest.ReproducibleAcrossRuns >/dev/null 2>&1";
    ASSERT_EQ(system(command.c_str()), 0);
    texts[run] = read_file(out + "/t.zor");
  }
  // The source record names a different temporary file in each run.
  for (std::string &t : texts) t = t.substr(t.find("program("));
  EXPECT_EQ(texts[0], texts[1]);
  // Tokens are serial numbers from 1 in order of first use: v100 is the
  // first symbol written (the deepest node), v141 the 42nd.
  EXPECT_NE(texts[0].find("sym_variable(\":B\", 'v100'"), std::string::npos) << texts[0];
  // These texts are not renumbered, so the tokens are the ones really written. Serial 42 is 2 * 16
  // + 10, and with the low digit first that reads K, then C.
  EXPECT_NE(texts[0].find("sym_variable(\":KC\", 'v141'"), std::string::npos) << texts[0];
}

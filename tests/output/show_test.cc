// The tree display and the C-binding registry, on trees built by hand.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "trees.h"

using namespace trees;

// The initializer runs before main, so the environment is registered by the time the tests start.
// Googletest takes ownership of the object, which is why nothing here deletes it.
static auto *const environment =
    ::testing::AddGlobalTestEnvironment(new trees::Environment);

// Returns everything `show` writes to standard output. Googletest redirects the file descriptor,
// so output from C stdio is caught as well. It allows one stdout capture at a time, so `show` must
// not call this function itself.
static std::string captured(const std::function<void()> &show) {
  // Text still buffered from earlier output would otherwise be written during the capture and turn
  // up at the front of the result.
  fflush(stdout);
  ::testing::internal::CaptureStdout();
  show();
  // Pushes out what `show` left in the stdio buffer while the descriptor still points at the
  // capture.
  fflush(stdout);
  return ::testing::internal::GetCapturedStdout();
}

static std::string expr_text(zor_expr *e) {
  return captured([&] { zor_show_expr(e); });
}

// The outermost statements come out right behind an eight-column margin, which is blank or holds a
// statement label, as in "10    ; ". Statements linked through `next` are shown too, so a test of
// a single statement must leave `next` unset.
static std::string code_text(zor_code *c) {
  return captured([&] { show_code(0, c); });
}

// The implicit table of a namespace with the default rules (I to N
// integer), three letters a line; `name` is the unit's name.
static std::string implicit_table(const std::string &name) {
  // The text starts without a newline or blanks because callers put their own in front: "\n" for
  // the outer unit and "\n  " for a contained one. The continuation lines stay at column one in
  // both cases. Eight lines hold 24 letters, which leaves Y and Z to share the last line with the
  // name.
  return "ns(A=ts('REAL', kind=4), B=ts('REAL', kind=4), C=ts('REAL', kind=4),\n"
         "D=ts('REAL', kind=4), E=ts('REAL', kind=4), F=ts('REAL', kind=4),\n"
         "G=ts('REAL', kind=4), H=ts('REAL', kind=4), I=ts('INTEGER', kind=4),\n"
         "J=ts('INTEGER', kind=4), K=ts('INTEGER', kind=4), L=ts('INTEGER', kind=4),\n"
         "M=ts('INTEGER', kind=4), N=ts('INTEGER', kind=4), O=ts('REAL', kind=4),\n"
         "P=ts('REAL', kind=4), Q=ts('REAL', kind=4), R=ts('REAL', kind=4),\n"
         "S=ts('REAL', kind=4), T=ts('REAL', kind=4), U=ts('REAL', kind=4),\n"
         "V=ts('REAL', kind=4), W=ts('REAL', kind=4), X=ts('REAL', kind=4),\n"
         "Y=ts('REAL', kind=4), Z=ts('REAL', kind=4) , name='" + name + "')\n";
}

// A program unit p with a real `a` and an integer `i`. Googletest builds a new fixture object for
// each test, so a test may freely change these symbols. The members are initialized in the order
// of declaration, and later ones use earlier ones: `here` needs `lb`, while `a` and `i` need
// `unit`.
struct ShowTest : ::testing::Test {
  zor_linebuf *lb = line(1, "      x = 1");
  zor_locus here = at(lb, 7);
  // Made without a namespace because `unit` is built from this symbol on the next line. Its name
  // supplies the prefix in texts such as 'p:a'.
  zor_symbol *prog = sym("p", nullptr, FL_PROGRAM);
  zor_namespace *unit = ns(COMP_PROGRAM, prog);
  zor_symbol *a = sym("a", unit, FL_VARIABLE, BT_REAL, 4);
  zor_symbol *i = sym("i", unit, FL_VARIABLE, BT_INTEGER, 4);
};

// A kind suffix appears only for a kind other than the default: integer(42) gives '42', but
// integer(-7, 8) gives '-7_8'. A nonzero real is written with an exponent, while zero is plain
// 0.0.
TEST_F(ShowTest, ConstantsInTheirTextForms) {
  // The quote rows cover each choice of delimiter. Apostrophes are the normal one; a text holding
  // only apostrophes switches to double quotes; a text holding both keeps apostrophes and doubles
  // the inner one, so a'b"c becomes 'a''b"c'. Backslashes are doubled, so that a real one can be
  // told from an escape such as \x09. The control character row passes its length of 10 because
  // the string would otherwise end at the embedded null byte.
  struct {
    zor_expr *e;
    const char *text;
  } cases[] = {
      {nullptr, "expr()"},
      {integer(42), "const('42')"},
      {integer(-7, 8), "const('-7_8')"},
      {real("2.5"), "const('2.5E+0')"},
      {real("0.1", 8), "const('1.E-1_8')"},
      {complex("1", "-2.5"), "const('1.E+0 -2.5E+0')"},
      {complex("1", "0", 8), "const('1.E+0_8 0.0_8')"},
      {logical(1), "const('.true.')"},
      {logical(0), "const('.false.')"},
      {character("abc"), "const('abc')"},
      {character("it's"), "const(\"it's\")"},
      {character("say \"hi\""), "const('say \"hi\"')"},
      {character("a'b\"c"), "const('a''b\"c')"},
      {character("a\\b"), "const('a\\\\b')"},
      {character(""), "const('')"},
      // Control characters never reach the terminal as they are.
      {character(std::string("a\0b\tc\x1b[2J\x7f", 10)), "const('a\\x00b\\x09c\\x1b[2J\\x7f')"},
  };
  // EXPECT rather than ASSERT lets one run report every row that differs.
  for (const auto &c : cases) EXPECT_EQ(expr_text(c.e), c.text);
}

// Subscripts and component selections hang on the expression node, not on the symbol. Each var(a)
// is a separate node, so the plain row for `a` shows no reference even though other nodes for the
// same symbol carry one.
TEST_F(ShowTest, ExpressionsOfEveryKind) {
  zor_expr *element = var(a);
  element->ref = array_ref(AR_ELEMENT, {integer(1), var(i)});

  // Stands for a(2:5, ::3). The first dimension has no stride and shows its two bounds. The second
  // has only a stride, so the 3 in its text is the stride although it stands where the first
  // dimension has its upper bound.
  zor_expr *section = var(a);
  section->ref = array_ref(AR_SECTION, {integer(2), nullptr});
  section->ref->u.ar.end[0] = integer(5);
  section->ref->u.ar.dimen_type[0] = DIMEN_RANGE;
  section->ref->u.ar.dimen_type[1] = DIMEN_RANGE;
  section->ref->u.ar.stride[1] = integer(3);

  // Three references chained through `next`: the full array, component x, then a substring with an
  // open end, which shows as expr(). The real `a` has neither components nor characters; the
  // display follows the chain without checking it against the type.
  zor_expr *whole = var(a);
  whole->ref = array_ref(AR_FULL, {});
  auto *comp = make<zor_ref>();
  comp->type = REF_COMPONENT;
  comp->u.c.name = zor_get_string("x");
  auto *ss = make<zor_ref>();
  ss->type = REF_SUBSTRING;
  ss->u.ss.start = integer(1);
  whole->ref->next = comp;
  comp->next = ss;

  // Its namespace has no unit symbol, so the name is shown without a prefix.
  zor_symbol *loose = sym("q", ns(COMP_PROGRAM), FL_VARIABLE, BT_REAL, 4);

  zor_symbol *f = sym("f", unit, FL_PROCEDURE, BT_REAL, 4);
  // A module name takes the place of the unit name in the prefix: the text is 'm:f', not 'p:f'.
  f->module = zor_get_string("m");
  zor_expr *call = expr(EXPR_FUNCTION, BT_REAL, 4);
  call->symbol = f;
  // The second argument holds a null expression, as for an omitted optional argument, and shows as
  // arg(None).
  call->value.function.actual = arg(var(a), arg(nullptr));
  call->value.function.actual->name = zor_get_string("x");
  call->value.function.actual->pointer = 1;
  call->value.function.actual->type = ARG_ARRAY;

  // A defined operator not yet turned into a call of its function.
  auto *cat = make<zor_user_op>();
  // The name is stored without dots; the display adds them, giving '.cat.'.
  cat->name = zor_get_string("cat");
  zor_expr *user = op(INTRINSIC_USER, var(a), var(a));
  user->value.op.uop = cat;

  zor_expr *intrinsic = expr(EXPR_FUNCTION, BT_REAL, 4);
  intrinsic->symbol = f;
  // With `isym` set, the shown name comes from `iname`. The symbol is the same `f` as in the call
  // above, so a display that still used the symbol would print 'm:f' and fail the row.
  intrinsic->value.function.isym = make<zor_intrinsic_sym>();
  intrinsic->value.function.iname = zor_get_string("_zor_abs_r4");
  intrinsic->value.function.actual = arg(var(a));
  intrinsic->value.function.actual->type = ARG_ARRAY_DESC;

  zor_symbol *point = sym("point", unit, FL_DERIVED);
  zor_expr *scons = expr(EXPR_STRUCTURE, BT_DERIVED);
  scons->ts.derived = point;
  scons->value.constructor.c = make<zor_constructor>();
  scons->value.constructor.c->expr = integer(1);
  scons->value.constructor.c->next = make<zor_constructor>();
  scons->value.constructor.c->next->expr = real("2");

  zor_expr *acons = expr(EXPR_ARRAY, BT_INTEGER, 4);
  // Stands for (/ 0, (i, i = 1, 3) /). The iterator on the second element makes it print as an
  // implied loop, and the missing step shows as expr().
  acons->value.constructor.c = make<zor_constructor>();
  acons->value.constructor.c->expr = integer(0);
  acons->value.constructor.c->next = make<zor_constructor>();
  acons->value.constructor.c->next->expr = var(i);
  acons->value.constructor.c->next->iterator =
      iterator(var(i), integer(1), integer(3), nullptr);

  // Starts as a character constant and is then retyped, so the text 'hello' is still taken from
  // the constant's value while the bounds come from the reference.
  zor_expr *substr = character("hello");
  substr->type = EXPR_SUBSTRING;
  substr->ref = make<zor_ref>();
  substr->ref->type = REF_SUBSTRING;
  substr->ref->u.ss.start = integer(2);
  substr->ref->u.ss.end = integer(3);

  zor_expr *unknown = expr(EXPR_UNKNOWN);
  unknown->symbol = sym("y", unit, FL_UNKNOWN);

  // Two operator spellings are easy to get wrong when adding rows: the parenthesis operator is
  // printed without quotes, as op((), and inequality is printed as '<>'.
  struct {
    zor_expr *e;
    const char *text;
  } cases[] = {
      {var(a), "var('p:a')"},
      {var(loose), "var('q')"},
      {element, "var('p:a', ref=[element(const('1'), var('p:i'))])"},
      {section, "var('p:a', ref=[section((const('2'), const('5')), (expr(), const('3')))])"},
      {whole, "var('p:a', ref=[full(), comp('x'), substr(start=const('1'), end=expr())])"},
      {op(INTRINSIC_PLUS, var(a), integer(1)), "op('+', op1=var('p:a'), op2=const('1'))"},
      {op(INTRINSIC_UMINUS, var(a)), "op('U-', op1=var('p:a'))"},
      {op(INTRINSIC_PAREN, var(a)), "op((), op1=var('p:a'))"},
      {op(INTRINSIC_NE, var(i), integer(0)), "op('<>', op1=var('p:i'), op2=const('0'))"},
      {op(INTRINSIC_NOT, logical(1)), "op('NOT', op1=const('.true.'))"},
      {user, "op('.cat.', op1=var('p:a'), op2=var('p:a'))"},
      {call, "func('m:f', arg=[arg(var('p:a'), pointer=1, name='x', array=1), arg(None)])"},
      {intrinsic, "func('_zor_abs_r4', arg=[arg(var('p:a'), desc=1 )])"},
      {scons, "scons('point', cons=const('1'), const('2.E+0'))"},
      {acons, "acons(cons=const('0'), (var('p:i') var('p:i')=const('1'),const('3'),expr()))"},
      {substr, "substr('hello', start=const('2'), end=const('3'))"},
      {expr(EXPR_NULL), "null()"},
      {unknown, "unknown('y')"},
  };
  for (const auto &c : cases) EXPECT_EQ(expr_text(c.e), c.text);
}

// Three links shape the tree: `next` leads to the following statement, `block` to a loop body or
// true branch, and `ext.block` to the else branch. Each nesting level adds two blanks behind the
// margin.
TEST_F(ShowTest, StatementsWithMarginsAndNesting) {
  // 10 a(i) = 2.5
  zor_expr *lhs = var(a);
  lhs->ref = array_ref(AR_ELEMENT, {var(i)});
  zor_code *first = assign(here, lhs, real("2.5"));
  first->here = label(10);

  zor_code *loop = code(EXEC_DO, here);
  loop->ext.iterator = iterator(var(i), integer(1), integer(10), integer(1));
  loop->block = code(EXEC_CYCLE, here);
  first->next = loop;

  zor_code *branch = code(EXEC_IF, here);
  branch->expr = op(INTRINSIC_GT, var(i), integer(5));
  branch->block = assign(here, var(a), real("1"));
  branch->ext.block = code(EXEC_CONTINUE, here);
  // A label on a nested statement still goes into the margin at the far left; only the statement
  // text is indented, giving "20    ;   cont()".
  branch->ext.block->here = label(20);
  loop->next = branch;

  // Passing the first statement is enough, since the loop and the branch are reached through
  // `next`.
  EXPECT_EQ(code_text(first),
            "10    ; assign(lhs=var('p:a', ref=[element(var('p:i'))]), rhs=const('2.5E+0'))\n"
            "        do(var=var('p:i'), start=const('1'), end=const('10'), step=const('1'), body=\n"
            "          cycle()\n"
            "        )\n"
            "        log_if(expr=op('>', op1=var('p:i'), op2=const('5')), true=\n"
            "          assign(lhs=var('p:a'), rhs=const('1.E+0'))\n"
            "        , else=\n"
            "20    ;   cont()\n"
            "        ) # ENDIF\n"
            ")\n");
}

// Each statement is built alone with just the fields its kind needs, so a row also shows that
// unset fields leave no trace in the text. The plain RETURN and CYCLE rows are the extreme case,
// with empty parentheses.
TEST_F(ShowTest, StatementKinds) {
  zor_symbol *s = sym("s", unit, FL_PROCEDURE);
  s->module = zor_get_string("m");
  zor_symbol *outer = sym("outer", unit, FL_LABEL);

  auto one = [&](zor_exec_op type) { return code(type, here); };

  zor_code *go = one(EXEC_GOTO);
  go->label = label(30);
  // An expression instead of a label makes this an assigned GOTO. The variable is shown by its
  // bare name, 'i', without the unit prefix.
  zor_code *assigned = one(EXEC_GOTO);
  assigned->expr = var(i);
  zor_code *call = one(EXEC_CALL);
  call->sym = s;
  call->ext.sub.sub_name = zor_get_string("s_");
  call->ext.sub.actual = arg(integer(1));
  call->ext.sub.actual->next = make<zor_actual_arglist>();
  // An alternate return carries a label in the union `u` instead of an expression. The empty place
  // before the comma in arg(, alt=40) is where the expression would stand.
  call->ext.sub.actual->next->type = ARG_ALT_RETURN;
  call->ext.sub.actual->next->u.label = label(40);
  zor_code *stop = one(EXEC_STOP);
  // Without an expression the numeric code is shown. The PAUSE below sets an expression, and that
  // is shown instead.
  stop->ext.stop_code = 3;
  zor_code *pause = one(EXEC_PAUSE);
  pause->expr = character("wait");
  zor_code *ret = one(EXEC_RETURN);
  ret->expr = integer(2);
  zor_code *entry = one(EXEC_ENTRY);
  entry->sym = sym("e", unit, FL_PROCEDURE);
  zor_code *arith = one(EXEC_ARITHMETIC_IF);
  arith->expr = var(i);
  arith->label = label(1);
  arith->label2 = label(2);
  arith->label3 = label(3);
  zor_code *exit = one(EXEC_EXIT);
  exit->sym = outer;
  zor_code *assign_label = one(EXEC_LABEL_ASSIGN);
  assign_label->expr = var(i);
  assign_label->label = label(50);
  zor_code *alloc = one(EXEC_ALLOCATE);
  // For ALLOCATE the statement's own expression is the STAT variable; the objects are in the list.
  // The DEALLOCATE below leaves it unset, so its text has no stat part.
  alloc->expr = var(i);
  alloc->ext.alloc_list = make<zor_alloc>();
  alloc->ext.alloc_list->expr = var(a);
  alloc->ext.alloc_list->next = make<zor_alloc>();
  alloc->ext.alloc_list->next->expr = var(a);
  zor_code *dealloc = one(EXEC_DEALLOCATE);
  dealloc->ext.alloc_list = make<zor_alloc>();
  dealloc->ext.alloc_list->expr = var(a);
  // The display has its own fixed order of specifiers: iostat comes before file in the expected
  // text although it is assigned after it here.
  zor_code *open = one(EXEC_OPEN);
  open->ext.open = make<zor_open>();
  open->ext.open->unit = integer(10);
  open->ext.open->file = character("f.txt");
  open->ext.open->iostat = var(i);
  open->ext.open->err = label(99);
  zor_code *close = one(EXEC_CLOSE);
  close->ext.close = make<zor_close>();
  close->ext.close->unit = integer(10);
  close->ext.close->status = character("keep");
  zor_code *rewind = one(EXEC_REWIND);
  rewind->ext.filepos = make<zor_filepos>();
  rewind->ext.filepos->unit = integer(10);
  zor_code *inquire = one(EXEC_INQUIRE);
  inquire->ext.inquire = make<zor_inquire>();
  inquire->ext.inquire->file = character("f.txt");
  inquire->ext.inquire->exist = var(i);
  zor_code *write = one(EXEC_WRITE);
  write->ext.dt = make<zor_dt>();
  write->ext.dt->io_unit = integer(6);
  write->ext.dt->format_label = label(100);
  // This label is missing from the text of the WRITE itself. It is shown by the DT_END statement
  // that closes the transfer.
  write->ext.dt->err = label(7);
  zor_code *transfer = one(EXEC_TRANSFER);
  transfer->expr = var(a);
  zor_code *dt_end = one(EXEC_DT_END);
  // Shares the control block of the WRITE, which is how err=7 reaches this statement's text.
  dt_end->ext.dt = write->ext.dt;
  // No image list is set, which shows as an asterisk for all images.
  zor_code *images = one(EXEC_SYNC_IMAGES);
  zor_code *critical = one(EXEC_CRITICAL);
  critical->block = one(EXEC_NOP);
  zor_code *flush = one(EXEC_FLUSH);
  flush->ext.flush = make<zor_flush>();
  flush->ext.flush->unit = integer(10);
  zor_code *wait = one(EXEC_WAIT);
  wait->ext.wait = make<zor_wait>();
  wait->ext.wait->unit = integer(10);
  wait->ext.wait->end = label(8);

  // Every text begins with the eight-blank margin, because none of these statements carries a
  // label of its own. CRITICAL is the one row with several lines, since it has a body.
  struct {
    zor_code *c;
    const char *text;
  } cases[] = {
      {one(EXEC_NOP), "        nop()\n"},
      {go, "        goto(label=30)\n"},
      {assigned, "        goto(var='i')\n"},
      {call, "        call(name='m:s', sub='s_', arg=[arg(const('1')), arg(, alt=40)])\n"},
      {stop, "        stop(code=3)\n"},
      {pause, "        pause(expr=const('wait'))\n"},
      {ret, "        ret(value=const('2'))\n"},
      {one(EXEC_RETURN), "        ret()\n"},
      {entry, "        entry(name='e')\n"},
      {arith, "        arith_if(expr=var('p:i'), lt0=1, eq0=2, gt0=3)\n"},
      {exit, "        exit(label='outer')\n"},
      {one(EXEC_CYCLE), "        cycle()\n"},
      {assign_label, "        assign_label(expr=var('p:i'), label=50)\n"},
      {alloc, "        allocate(stat=var('p:i'), alloc=[var('p:a'), var('p:a')])\n"},
      {dealloc, "        deallocate(alloc=[var('p:a')])\n"},
      {open, "        open_(unit=const('10'), iostat=var('p:i'), file=const('f.txt'), err=99)\n"},
      {close, "        close(unit=const('10'), status=const('keep'))\n"},
      {rewind, "        rewind(unit=const('10'))\n"},
      {inquire, "        inquire(file=const('f.txt'), exist=var('p:i'))\n"},
      {write, "        write(expr=unit=const('6'), format_label=100)\n"},
      {transfer, "        transfer(expr=var('p:a'))\n"},
      {dt_end, "        dt_end(err=7)\n"},
      {one(EXEC_SYNC_ALL), "        SYNC ALL()\n"},
      {images, "        SYNC IMAGES(*)\n"},
      {critical, "        CRITICAL\n          nop()\n        END CRITICAL)\n"},
      {one(EXEC_ALL_STOP), "        ALL STOP()\n"},
      {flush, "        flush(unit=const('10'))\n"},
      {wait, "        wait(unit=const('10'), end=8)\n"},
  };
  for (const auto &c : cases) EXPECT_EQ(code_text(c.c), c.text);
}

// These constructs link their parts differently from IF and DO: the clauses of SELECT and WHERE
// are chained through `block`, and the statements inside a clause hang on its `next`.
TEST_F(ShowTest, ConstructsWithClosingMargins) {
  zor_code *sel = code(EXEC_SELECT, here);
  sel->expr = var(i);
  // This is the label of the closing statement, so 60 appears in the margin of END SELECT and not
  // on the opening line.
  sel->label = label(60);
  zor_code *case1 = code(EXEC_SELECT, here);
  case1->ext.case_list = make<zor_case>();
  // A single value is a range with equal ends, so CASE (1, 5:) becomes the pairs 1 to 1 and 5 to
  // an unset end. The unset end shows as expr().
  case1->ext.case_list->low = integer(1);
  case1->ext.case_list->high = integer(1);
  case1->ext.case_list->next = make<zor_case>();
  case1->ext.case_list->next->low = integer(5);
  case1->next = code(EXEC_NOP, here);
  // No case list marks the default case, which prints as a bare "case(".
  zor_code *dflt = code(EXEC_SELECT, here);
  dflt->next = code(EXEC_CONTINUE, here);
  case1->block = dflt;
  sel->block = case1;

  // The body starts on the same line as "body=", margin included, so ten blanks separate the two:
  // eight for the margin and two for the nesting.
  zor_code *loop = code(EXEC_DO_WHILE, here);
  loop->expr = logical(1);
  loop->block = code(EXEC_NOP, here);

  // Stands for FORALL (i = 1:4:1, i > 2). The mask is the statement's expression and follows the
  // iterator on the same line.
  zor_code *forall = code(EXEC_FORALL, here);
  forall->ext.forall_iterator = make<zor_forall_iterator>();
  forall->ext.forall_iterator->var = var(i);
  forall->ext.forall_iterator->start = integer(1);
  forall->ext.forall_iterator->end = integer(4);
  forall->ext.forall_iterator->stride = integer(1);
  forall->expr = op(INTRINSIC_GT, var(i), integer(2));
  forall->block = assign(here, var(a), real("0"));

  // The outer node only holds the chain of clauses. The second clause has no mask, as in a plain
  // ELSEWHERE, and its missing expression shows as expr().
  zor_code *where = code(EXEC_WHERE, here);
  zor_code *clause1 = code(EXEC_WHERE, here);
  clause1->expr = op(INTRINSIC_GT, var(a), real("0"));
  clause1->next = assign(here, var(a), real("1"));
  zor_code *clause2 = code(EXEC_WHERE, here);
  clause2->next = assign(here, var(a), real("2"));
  clause1->block = clause2;
  where->block = clause1;

  EXPECT_EQ(code_text(sel),
            "        select(expr=var('p:i'), cases=[\n"
            "        case((const('1') const('1')) (const('5') expr()) \n"
            "          nop()\n"
            "        case(\n"
            "          cont()\n"
            "60    ; END SELECT)\n");
  EXPECT_EQ(code_text(loop),
            "        do_while(expr=const('.true.'), body=          nop()\n"
            "        )\n");
  EXPECT_EQ(code_text(forall),
            "        FORALL var('p:i') const('1'):const('4'):const('1'),"
            "op('>', op1=var('p:i'), op2=const('2'))\n"
            "          assign(lhs=var('p:a'), rhs=const('0.0'))\n"
            "        END FORALL)\n");
  EXPECT_EQ(code_text(where),
            "        WHERE op('>', op1=var('p:a'), op2=const('0.0'))\n"
            "          assign(lhs=var('p:a'), rhs=const('1.E+0'))\n"
            "        ELSE WHERE expr()\n"
            "          assign(lhs=var('p:a'), rhs=const('2.E+0'))\n"
            "        END WHERE)\n");
}

// Compares the whole display of a unit, so the order of its sections is checked too: implicit
// table, operators, symbols, statements, then the contained procedure.
TEST_F(ShowTest, NamespaceWithSymbolsOperatorsAndContainedProcedure) {
  a->attr.dimension = 1;
  a->as = make<zor_array_spec>();
  a->as->rank = 1;
  a->as->type = AS_EXPLICIT;
  a->as->lower[0] = integer(1);
  a->as->upper[0] = integer(10);
  zor_symbol *name = sym("name", unit, FL_VARIABLE, BT_CHARACTER, 1);
  name->ts.cl = make<zor_charlen>();
  name->ts.cl->length = integer(8);
  name->attr.save = 1;
  name->attr.access = ACCESS_PRIVATE;

  zor_symbol *s = sym("s", unit, FL_PROCEDURE);
  s->attr.proc = PROC_INTERNAL;
  s->attr.subroutine = 1;
  zor_namespace *inner = ns(COMP_SUBROUTINE, s);
  inner->parent = unit;
  // The procedure belongs to the enclosing unit although it names the inner namespace. A symbol
  // whose namespace is not the one being shown gets only a "from namespace" note instead of its
  // full entry, as happens to `a` in the contained procedure.
  s->ns = unit;
  zor_symbol *x = sym("x", inner, FL_VARIABLE, BT_INTEGER, 4);
  x->attr.dummy = 1;
  x->attr.intent = INTENT_IN;
  s->formal = make<zor_formal_arglist>();
  s->formal->sym = x;
  // A formal argument without a symbol stands for an alternate return and shows as '*'.
  s->formal->next = make<zor_formal_arglist>();
  inner->code = code(EXEC_RETURN, here);
  unit->contained = inner;

  // Only entered symbols are listed. `add` below is created in the same unit but never entered, so
  // it appears in the operator lists and has no entry of its own.
  for (zor_symbol *each : {a, i, name, prog, s}) enter(unit, each);
  // Gives the inner namespace a second entry for the outer `a`, as a name taken over from the
  // host.
  enter(inner, a);
  enter(inner, x);

  zor_symbol *add = sym("add", unit, FL_PROCEDURE);
  unit->operator_[INTRINSIC_PLUS] = make<zor_interface>();
  unit->operator_[INTRINSIC_PLUS]->sym = add;
  zor_symtree *uop = zor_new_symtree(&unit->uop_root, "plus");
  uop->n.uop = make<zor_user_op>();
  uop->n.uop->name = zor_get_string("plus");
  uop->n.uop->operator_ = make<zor_interface>();
  uop->n.uop->operator_->sym = add;
  // Two procedures under one operator, to show that the interface chain is followed to its end: [
  // 'add', 's',].
  uop->n.uop->operator_->next = make<zor_interface>();
  uop->n.uop->operator_->next->sym = s;

  unit->code = assign(here, var(i), integer(1));
  unit->code->here = label(10);

  // The display must leave the current namespace as it found it, even after going down into the
  // contained procedure.
  zor_namespace *before = zor_current_ns;
  std::string text = captured([&] { zor_show_namespace(unit); });
  EXPECT_EQ(zor_current_ns, before);
  // The contained part is indented by two blanks, but its statements keep the plain eight-column
  // margin, as "ret()" shows.
  EXPECT_EQ(text,
            "\n" + implicit_table("p") +
            "operator('+', [ 'add',])\n"
            "user_op('plus', [ 'add', 's',])\n"
            "\nsymtree('a', symbol='a')\n"
            "\nsymbol('a', ts=ts('REAL', kind=4), flavor='VARIABLE', dimension=1, "
            "as=as('EXPLICIT', 1, lower0=const('1'), upper0=const('10')))\n"
            "\nsymtree('i', symbol='i')\n"
            "\nsymbol('i', ts=ts('INTEGER', kind=4), flavor='VARIABLE')\n"
            "\nsymtree('name', symbol='name')\n"
            "\nsymbol('name', ts=ts('CHARACTER', kind=1, len=const('8')), flavor='VARIABLE', "
            "access='PRIVATE', save=1)\n"
            "\nsymtree('p', symbol='p')\n"
            "\nsymbol('p', ts=ts('UNKNOWN'), flavor='PROGRAM')\n"
            "\nsymtree('s', symbol='s')\n"
            "\nsymbol('s', ts=ts('UNKNOWN'), flavor='PROCEDURE', proc='INTERNAL-PROC', "
            "subroutine=1\nformal=['x', '*', ])\n"
            "\n\n"
            "10    ; assign(lhs=var('p:i'), rhs=const('1'))\n"
            "# Contains\n"
            "\n  " + implicit_table("s") +
            "\n  symtree('a', symbol='a')  # from namespace p\n"
            "\n  symtree('x', symbol='x')\n"
            "\n  symbol('x', ts=ts('INTEGER', kind=4), flavor='VARIABLE', intent='IN', dummy=1)\n"
            "\n\n"
            "        ret()\n"
            "\n"
            "\n");
}

// Searches for single entries rather than comparing the whole text, which the previous test does.
// On failure the full display is printed, because a failed search alone would not show what
// differed.
TEST_F(ShowTest, TypesAndComponents) {
  zor_symbol *t = sym("t", unit, FL_DERIVED);
  t->attr.sequence = 1;
  t->components = make<zor_component>();
  t->components->name = zor_get_string("v");
  t->components->ts.type = BT_REAL;
  t->components->ts.kind = 8;
  t->components->dimension = 1;
  t->components->pointer = 1;
  t->components->as = make<zor_array_spec>();
  t->components->as->rank = 1;
  // A deferred shape has a rank but no bounds, so both bounds show as expr().
  t->components->as->type = AS_DEFERRED;
  t->components->next = make<zor_component>();
  t->components->next->name = zor_get_string("s");
  // No length is set for this character component, which shows as len='*'; a set length would show
  // as an expression, like the len=const('8') of the previous test.
  t->components->next->ts.type = BT_CHARACTER;
  t->components->next->ts.kind = 1;

  zor_symbol *v = sym("v", unit, FL_VARIABLE, BT_DERIVED);
  v->ts.derived = t;
  v->attr.target = 1;
  zor_symbol *z = sym("z", unit, FL_PARAMETER, BT_COMPLEX, 8);
  z->value = complex("1", "2", 8);

  enter(unit, t);
  enter(unit, v);
  enter(unit, z);
  std::string text = captured([&] { zor_show_namespace(unit); });
  EXPECT_NE(text.find("\nsymbol('t', ts=ts('UNKNOWN'), flavor='DERIVED', sequence=1, components=["
                      "comp(v, ts=ts('REAL', kind=8), pointer=1, dimension=1, "
                      "as=as('DEFERRED', 1, lower0=expr(), upper0=expr()))"
                      "comp(s, ts=ts('CHARACTER', kind=1, len='*'))])\n"),
            std::string::npos)
      << text;
  // A variable of derived type names its type and does not repeat the components.
  EXPECT_NE(text.find("\nsymbol('v', ts=ts('DERIVED', derived='t'), flavor='VARIABLE', target=1)\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\nsymbol('z', ts=ts('COMPLEX', kind=8), flavor='PARAMETER', "
                      "value=const('1.E+0_8 2.E+0_8'))\n"),
            std::string::npos)
      << text;
}

// A null namespace is accepted and prints nothing at all, not even the newline that opens a normal
// display.
TEST_F(ShowTest, NoNamespaceShowsNothing) {
  EXPECT_EQ(captured([] { zor_show_namespace(nullptr); }), "");
}

// ---------------------------------------------------------------------------
// C-binding registry
// ---------------------------------------------------------------------------

struct CBindingTest : ::testing::Test {
  zor_linebuf *first = line(3, "  integer, bind(c, name='foo') :: v");
  zor_linebuf *second = line(9, "  subroutine s() bind(c, name='foo')");
  zor_locus var_at = at(first, 3);
  zor_locus proc_at = at(second, 3);
  // The registry outlives a single test. Without this reset, a kind recorded for "foo" by one test
  // could clash with the kind the next one adds.
  void SetUp() override { zor_cbinding_init(); }
};

// The count is a running total for the whole test program, so tests compare it with a value taken
// beforehand instead of with zero.
static int errors() {
  int e = 0;
  zor_get_errors(nullptr, &e);
  return e;
}

// A label first added with an unknown kind stays open: adding it again as unknown changes nothing,
// and the first definite kind settles it. None of these steps is an error, so each call returns 0.
TEST_F(CBindingTest, KindOpenLabelTakesTheFirstKindSilently) {
  int before = errors();
  EXPECT_EQ(zor_add_cbinding("foo", CBIND_UNKNOWN, &var_at), 0);
  EXPECT_EQ(zor_add_cbinding("foo", CBIND_UNKNOWN, &var_at), 0);
  EXPECT_EQ(zor_add_cbinding("foo", CBIND_VARIABLE, &var_at), 0);
  EXPECT_EQ(zor_add_cbinding("foo", CBIND_VARIABLE, &var_at), 0);
  // An unknown kind also agrees with a label that is already settled, here as a variable, even
  // from another position.
  EXPECT_EQ(zor_add_cbinding("foo", CBIND_UNKNOWN, &proc_at), 0);
  EXPECT_EQ(zor_add_cbinding("bar", CBIND_PROCEDURE, &proc_at), 0);
  EXPECT_EQ(zor_add_cbinding("bar", CBIND_PROCEDURE, &proc_at), 0);
  EXPECT_EQ(errors(), before);
}

TEST_F(CBindingTest, VariableThenProcedureIsAClashNamingBothPositions) {
  EXPECT_EQ(zor_add_cbinding("foo", CBIND_UNKNOWN, &var_at), 0);
  EXPECT_EQ(zor_add_cbinding("foo", CBIND_VARIABLE, &var_at), 0);
  int before = errors();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(zor_add_cbinding("foo", CBIND_PROCEDURE, &proc_at), 1);
  std::string text = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(errors(), before + 1);
  EXPECT_NE(text.find("Error: C-binding name 'foo' is PROCEDURE at (1) while it is "
                      "VARIABLE at (2)\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("In file t.f90:9"), std::string::npos) << text;
  EXPECT_NE(text.find("In file t.f90:3"), std::string::npos) << text;
  // The registry keeps the first kind.
  EXPECT_EQ(zor_add_cbinding("foo", CBIND_VARIABLE, &var_at), 0);
}

TEST_F(CBindingTest, InitEmptiesTheRegistry) {
  EXPECT_EQ(zor_add_cbinding("foo", CBIND_PROCEDURE, &proc_at), 0);
  zor_cbinding_init();
  // Without the reset in between, "foo" would still be a procedure and this call would return 1,
  // as in the clash test.
  EXPECT_EQ(zor_add_cbinding("foo", CBIND_VARIABLE, &var_at), 0);
}

// Executable and specification statements matched on their own: the node
// shapes that later stages rely on, the records DATA, COMMON, EQUIVALENCE
// and ENUMERATOR leave in the namespace, and what a failed statement takes
// back.

#include <gtest/gtest.h>

#include <string>

#include "primary_fixture.h"

namespace {

// Splits a long statement into free-form continuation lines.
std::string wrap(const std::string &text) {
  std::string out;
  // A leading ampersand resumes at the very next character, so a break inside a name or number
  // adds no blank. A text of 250 characters becomes lines of 100, 100 and 50.
  for (size_t i = 0; i < text.size(); i += 100) {
    if (i > 0) out += "&\n&";
    out += text.substr(i, 100);
  }
  return out;
}

// The matchers leave their result in the global new_st and in the current namespace. A test that
// matches several statements therefore calls zor_undo_statement between them, so that fields of
// one are not taken for results of the next.
class ExecTest : public ExprTest {
 public:
  void SetUp() override { zor_clear_new_st(); }
  // The flag is global and would carry over into the next test. The statement is undone before the
  // base class tears down, while the namespace it refers to still exists.
  void TearDown() override {
    zor_spec_flag = 0;
    zor_undo_statement();
    ExprTest::TearDown();
  }

  // Loads `text` and runs `matcher`, expecting MATCH_YES.
  void matches(const std::string &text, match (*matcher)()) {
    load(text);
    // The matcher is called directly here, so the start of the statement has to be recorded by
    // hand.
    zor_statement_locus = zor_current_locus;
    // Only the first 60 characters are shown, as some texts run to thousands.
    ASSERT_EQ(matcher(), MATCH_YES) << text.substr(0, 60) << ": " << pending();
  }

  // Loads `text` and runs `matcher`, expecting MATCH_ERROR; the message.
  std::string fails(const std::string &text, match (*matcher)()) {
    load(text);
    zor_statement_locus = zor_current_locus;
    // This has to be EXPECT_EQ: a fatal assertion returns without a value and cannot be used in a
    // function that returns a string.
    EXPECT_EQ(matcher(), MATCH_ERROR) << text.substr(0, 60);
    return pending();
  }

  static zor_symbol *symbol(const char *name) {
    zor_symbol *sym = nullptr;
    (void)zor_find_symbol(name, nullptr, 0, &sym);
    return sym;
  }
};

// The selector sits in expr2 and expr stays null, which sets this form apart from a written
// SELECT. Label number i becomes the case i to i, so k equal to 2 selects the second case and
// jumps to 20.
TEST_F(ExecTest, ComputedGotoIsASelectWithOneCasePerLabel) {
  matches("(10, 20, 30), k", zor_match_goto);
  EXPECT_EQ(new_st.type, EXEC_SELECT);
  EXPECT_EQ(new_st.expr, nullptr);
  ASSERT_NE(new_st.expr2, nullptr);
  EXPECT_EQ(new_st.expr2->symbol, symbol("k"));
  int i = 0;
  // The cases are linked through block, while the statement a case runs hangs on its next.
  for (zor_code *c = new_st.block; c != nullptr; c = c->block) {
    i++;
    ASSERT_EQ(c->type, EXEC_SELECT);
    ASSERT_NE(c->ext.case_list, nullptr);
    EXPECT_EQ(int_value(c->ext.case_list->low), std::to_string(i));
    EXPECT_EQ(int_value(c->ext.case_list->high), std::to_string(i));
    ASSERT_NE(c->next, nullptr);
    EXPECT_EQ(c->next->type, EXEC_GOTO);
    EXPECT_EQ(c->next->label->value, 10 * i);
  }
  // Without this count an empty chain would pass, since the loop body would never run.
  EXPECT_EQ(i, 3);
}

TEST_F(ExecTest, GotoForms) {
  matches("10", zor_match_goto);
  EXPECT_EQ(new_st.type, EXEC_GOTO);
  EXPECT_EQ(new_st.label->value, 10);
  zor_undo_statement();

  // The assigned form names a variable, so expr is set and label stays null, the reverse of the
  // plain jump above.
  matches("m, (10, 20)", zor_match_goto);
  EXPECT_EQ(new_st.type, EXEC_GOTO);
  EXPECT_EQ(new_st.label, nullptr);
  ASSERT_NE(new_st.expr, nullptr);
  EXPECT_EQ(new_st.expr->symbol, symbol("m"));

  EXPECT_EQ(fails("(), k", zor_match_goto),
            "Statement label list in GOTO at (1) cannot be empty");
  EXPECT_EQ(fails("(10, 20) k l", zor_match_goto),
            "Syntax error in GOTO statement at (1)");
}

// One matcher reads the IF forms and reports through st which it found. The action of a logical IF
// is matched along with it and moved under block, so new_st itself remains the IF.
TEST_F(ExecTest, LogicalIfWrapsItsAction) {
  zor_statement st = ST_NONE;
  load("if (x > 0) go to 10");
  zor_statement_locus = zor_current_locus;
  ASSERT_EQ(zor_match_if(&st), MATCH_YES) << pending();
  EXPECT_EQ(st, ST_SIMPLE_IF);
  EXPECT_EQ(new_st.type, EXEC_IF);
  ASSERT_NE(new_st.block, nullptr);
  EXPECT_EQ(new_st.block->type, EXEC_GOTO);
  EXPECT_EQ(new_st.block->label->value, 10);
  zor_undo_statement();

  load("if (x) 10, 20, 30");
  ASSERT_EQ(zor_match_if(&st), MATCH_YES) << pending();
  EXPECT_EQ(st, ST_ARITHMETIC_IF);
  EXPECT_EQ(new_st.type, EXEC_ARITHMETIC_IF);
  // The third label is the one taken for a positive value.
  EXPECT_EQ(new_st.label3->value, 30);
  zor_undo_statement();

  load("if (x) then");
  ASSERT_EQ(zor_match_if(&st), MATCH_YES) << pending();
  EXPECT_EQ(st, ST_IF_BLOCK);
  zor_undo_statement();

  load("if (x) print *, y");
  zor_statement_locus = zor_current_locus;
  ASSERT_EQ(zor_match_if(&st), MATCH_YES) << pending();
  ASSERT_NE(new_st.block, nullptr);
  EXPECT_EQ(new_st.block->type, EXEC_WRITE);
  // A PRINT expands into a chain, a WRITE node followed by a TRANSFER for y, and the whole chain
  // has to move under the IF.
  ASSERT_NE(new_st.block->next, nullptr);
  EXPECT_EQ(new_st.block->next->type, EXEC_TRANSFER);
}

// The first assignment is in new_st itself and the rest follow on next, so p and q give two nodes
// with a NULL right-hand side.
TEST_F(ExecTest, NullifyChainsOnePointerAssignmentPerObject) {
  matches("(p, q)", zor_match_nullify);
  ASSERT_EQ(new_st.type, EXEC_POINTER_ASSIGN);
  EXPECT_EQ(new_st.expr->symbol, symbol("p"));
  EXPECT_EQ(new_st.expr2->type, EXPR_NULL);
  ASSERT_NE(new_st.next, nullptr);
  EXPECT_EQ(new_st.next->type, EXEC_POINTER_ASSIGN);
  EXPECT_EQ(new_st.next->expr->symbol, symbol("q"));
  EXPECT_EQ(new_st.next->expr2->type, EXPR_NULL);
  EXPECT_EQ(new_st.next->next, nullptr);
}

TEST_F(ExecTest, AllocateObjectsAndStat) {
  // The first line declares the arrays that the second allocates; a and b must be known as
  // allocatable before the ALLOCATE list is read.
  load("real, allocatable :: a(:), b(:, :)\n(a(n), b(2, 3), stat=i)");
  ASSERT_EQ(zor_match_data_decl(), MATCH_YES) << pending();
  // Commits the declarations, so undoing the ALLOCATE statement later does not take them back too.
  zor_commit_symbols();
  // The declaration match stops at the end of its line, and the list to match starts on the next
  // one.
  if (zor_at_eol()) zor_advance_line();
  ASSERT_EQ(zor_match_allocate(), MATCH_YES) << pending();
  EXPECT_EQ(new_st.type, EXEC_ALLOCATE);
  ASSERT_NE(new_st.expr, nullptr);
  // The STAT variable is kept in expr, apart from the objects, which stay in source order on
  // alloc_list.
  EXPECT_EQ(new_st.expr->symbol, symbol("i"));
  ASSERT_NE(new_st.ext.alloc_list, nullptr);
  EXPECT_EQ(new_st.ext.alloc_list->expr->symbol, symbol("a"));
  ASSERT_NE(new_st.ext.alloc_list->next, nullptr);
  EXPECT_EQ(new_st.ext.alloc_list->next->expr->symbol, symbol("b"));
  EXPECT_EQ(new_st.ext.alloc_list->next->next, nullptr);
}

// A number goes into stop_code and a text into expr. The value -1 marks that no number was given,
// both for a text and for a bare statement; 99999 is the largest code of five digits.
TEST_F(ExecTest, StopCodes) {
  matches("99999", zor_match_stop);
  EXPECT_EQ(new_st.ext.stop_code, 99999);
  EXPECT_EQ(new_st.expr, nullptr);
  zor_undo_statement();
  matches("'done'", zor_match_stop);
  EXPECT_EQ(new_st.ext.stop_code, -1);
  ASSERT_NE(new_st.expr, nullptr);
  EXPECT_EQ(new_st.expr->ts.type, BT_CHARACTER);
  zor_undo_statement();
  matches("", zor_match_pause);
  EXPECT_EQ(new_st.type, EXEC_PAUSE);
  EXPECT_EQ(new_st.ext.stop_code, -1);
}

TEST_F(ExecTest, DoForms) {
  // These are the accepted headers: with and without a label, a WHILE condition, or an iterator
  // whose step may be left out.
  for (const char *text : {"", " 10", " 10, i = 1, 5", " while (x)",
                           " 10 while (x)", " i = 1, 5, 2"}) {
    load(std::string("do") + text);
    EXPECT_EQ(zor_match_do(), MATCH_YES) << text << ": " << pending();
    zor_undo_statement();
  }
  // An iterator needs at least a start and an end, so a lone start is an error and not another
  // form of DO.
  load("do i = 1");
  EXPECT_EQ(zor_match_do(), MATCH_ERROR);
  EXPECT_EQ(pending(), "Syntax error in iterator at (1)");
}

// Each name list with its values forms one set. The set for x is read last and so comes first, and
// the one for a and b is behind it.
TEST_F(ExecTest, DataSetsValuesAndRepeats) {
  matches("a, b / 2*0.0 /, x / -1 /", zor_match_data);
  zor_data *d = zor_current_ns->data;
  ASSERT_NE(d, nullptr);
  // The sets are on the front of the list, the last one first.
  ASSERT_NE(d->value, nullptr);
  EXPECT_EQ(d->value->repeat, 1);
  EXPECT_EQ(int_value(d->value->expr), "-1");
  ASSERT_NE(d->next, nullptr);
  zor_data *first = d->next;
  EXPECT_EQ(first->var->expr->symbol, symbol("a"));
  EXPECT_EQ(first->var->next->expr->symbol, symbol("b"));
  ASSERT_NE(first->value, nullptr);
  // The two zeros are one value record with a count of 2, which covers both a and b.
  EXPECT_EQ(first->value->repeat, 2);
  EXPECT_EQ(first->value->next, nullptr);
  EXPECT_TRUE(symbol("a")->attr.data);
}

// The count still fits a 32-bit int, but one record for each repetition would exhaust memory, so
// this also shows that no expansion takes place.
TEST_F(ExecTest, DataRepeatIsKeptNotExpanded) {
  matches("k / 2000000000*1, 0*5 /", zor_match_data);
  zor_data *d = zor_current_ns->data;
  ASSERT_NE(d, nullptr);
  ASSERT_NE(d->value, nullptr);
  EXPECT_EQ(d->value->repeat, 2000000000);
  EXPECT_EQ(d->value->next, nullptr);  // a repeat of 0 drops its value
}

TEST_F(ExecTest, DataImpliedDo) {
  matches("(a(i), i = 1, 3) / 3*1 /", zor_match_data);
  zor_data *d = zor_current_ns->data;
  ASSERT_NE(d, nullptr);
  ASSERT_NE(d->var, nullptr);
  // A node for an implied DO has no expression of its own: the items are on list and the loop
  // variable and bounds in iter.
  EXPECT_EQ(d->var->expr, nullptr);
  ASSERT_NE(d->var->list, nullptr);
  EXPECT_NE(d->var->iter.var, nullptr);
  EXPECT_EQ(d->value->repeat, 3);
}

TEST_F(ExecTest, DataNestingIsBounded) {
  std::string text;
  // 400 levels make a text of 4810 characters, which wrap spreads over 49 lines. The matcher must
  // stop with an error at its bound instead of following the nesting to the end.
  for (int i = 0; i < 400; i++) text += "(";
  text += "a(i)";
  for (int i = 0; i < 400; i++) text += ", i = 1, 2)";
  text += " / 1 /";
  EXPECT_EQ(fails(wrap(text), zor_match_data),
            "Implied DO in DATA statement at (1) is nested too deeply");
  EXPECT_EQ(zor_current_ns->data, nullptr);

  // A nesting within the bound is read in full.
  text.clear();
  for (int i = 0; i < 50; i++) text += "(";
  text += "a(i)";
  for (int i = 0; i < 50; i++) text += ", i = 1, 2)";
  matches(wrap(text + " / 1 /"), zor_match_data);
}

// The set for a is complete when b fails, yet it must go as well: the statement counts as a whole.
// In a value list a plain name has to be a named constant, hence the first message.
TEST_F(ExecTest, FailedDataLeavesNoSet) {
  EXPECT_EQ(fails("a / 1 /, b / 2, c", zor_match_data),
            "Symbol 'c' must be a PARAMETER in DATA statement at (1)");
  EXPECT_EQ(zor_current_ns->data, nullptr);
  EXPECT_EQ(fails("a / 1 /, b / 2 3 /", zor_match_data),
            "Syntax error in DATA statement at (1)");
  EXPECT_EQ(zor_current_ns->data, nullptr);
}

TEST_F(ExecTest, CommonBlocks) {
  // With the flag at 0 the match still succeeds but records nothing, as
  // OutOfPlaceStatementsLeaveNoRecords checks.
  zor_spec_flag = 1;  // in a specification part
  matches("/c/ a, b(10) // d", zor_match_common);
  common_head *c = zor_find_common(zor_get_string("c"), nullptr);
  ASSERT_NE(c, nullptr);
  // Members are linked through common_next in source order, and the last one ends the chain with
  // null.
  ASSERT_EQ(c->head, symbol("a"));
  ASSERT_EQ(c->head->common_next, symbol("b"));
  EXPECT_EQ(symbol("b")->common_next, nullptr);
  ASSERT_NE(symbol("b")->as, nullptr);
  // The bounds written in COMMON declare the array, so b gets a shape of rank 1 without a separate
  // declaration.
  EXPECT_EQ(symbol("b")->as->rank, 1);
  EXPECT_TRUE(symbol("b")->attr.dimension);
  // The two slashes without a name end block c and start the blank common, which has its own field
  // in the namespace.
  ASSERT_NE(zor_current_ns->blank_common, nullptr);
  EXPECT_EQ(zor_current_ns->blank_common->head, symbol("d"));
  EXPECT_TRUE(symbol("d")->attr.in_common);
}

// The second y fails while block e is being read. Block c was already finished by then, and both
// must be gone.
TEST_F(ExecTest, FailedCommonTakesItsMembersBack) {
  zor_spec_flag = 1;  // in a specification part
  EXPECT_EQ(fails("/c/ x /e/ y, y", zor_match_common),
            "Symbol 'y' at (1) is already in a COMMON block");
  EXPECT_EQ(zor_find_common(zor_get_string("c"), nullptr), nullptr);
  EXPECT_EQ(zor_find_common(zor_get_string("e"), nullptr), nullptr);
  EXPECT_EQ(zor_current_ns->blank_common, nullptr);
}

TEST_F(ExecTest, EquivalenceGroups) {
  zor_spec_flag = 1;  // in a specification part
  matches("(a, b(2)), (c, d)", zor_match_equivalence);
  // The newest group is at the front, so (c, d) comes before (a, b(2)). Groups are linked through
  // next and the members of one group through eq.
  zor_equiv *e = zor_current_ns->equiv;
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->expr->symbol, symbol("c"));
  ASSERT_NE(e->eq, nullptr);
  EXPECT_EQ(e->eq->expr->symbol, symbol("d"));
  ASSERT_NE(e->next, nullptr);
  EXPECT_EQ(e->next->expr->symbol, symbol("a"));
  zor_expr *b = e->next->eq->expr;
  EXPECT_EQ(b->symbol, symbol("b"));
  ASSERT_NE(b->ref, nullptr);
  EXPECT_EQ(b->ref->type, REF_ARRAY);
  // b is not declared as an array, yet the parenthesis after it is read as an element reference
  // with the subscript 2.
  EXPECT_EQ(b->ref->u.ar.type, AR_ELEMENT);
  EXPECT_EQ(int_value(b->ref->u.ar.start[0]), "2");
  EXPECT_EQ(e->next->next, nullptr);
}

// In both texts the statement must leave nothing: in the first, the valid group (a, b) is
// withdrawn because (c) has a single name. The second has eight subscripts, one more than the
// seven dimensions allowed.
TEST_F(ExecTest, FailedEquivalenceLeavesNoGroup) {
  zor_spec_flag = 1;  // in a specification part
  EXPECT_EQ(fails("(a, b), (c)", zor_match_equivalence),
            "EQUIVALENCE list at (1) requires at least two names");
  EXPECT_EQ(zor_current_ns->equiv, nullptr);
  EXPECT_EQ(fails("(a(1,2,3,4,5,6,7,8), b)", zor_match_equivalence),
            "Too many dimensions in array reference at (1)");
  EXPECT_EQ(zor_current_ns->equiv, nullptr);
}

TEST_F(ExecTest, EnumeratorValues) {
  // The ENUM statement is matched first so that counting starts at 0. A value given by hand moves
  // the count on: a is 0, b is 5 and c follows with 6.
  matches("", zor_match_enum);
  matches(":: a, b = 5, c", zor_match_enumerator);
  EXPECT_EQ(int_value(symbol("a")->value), "0");
  EXPECT_EQ(int_value(symbol("b")->value), "5");
  EXPECT_EQ(int_value(symbol("c")->value), "6");
  EXPECT_EQ(symbol("c")->attr.flavor, FL_PARAMETER);
}

TEST_F(ExecTest, ForallHeaderAndDuplicateIterators) {
  zor_statement st = ST_NONE;
  load("forall (i = 1:n, j = 1:m:2, a(i, j) > 0)");
  ASSERT_EQ(zor_match_forall(&st), MATCH_YES) << pending();
  // Nothing follows the header, so this opens a block; with an assignment after it, as in the
  // second text, it would be a single statement.
  EXPECT_EQ(st, ST_FORALL_BLOCK);
  zor_forall_iterator *f = new_st.ext.forall_iterator;
  ASSERT_NE(f, nullptr);
  // A stride left out is filled in as the constant 1, so later code need not test for null.
  EXPECT_EQ(int_value(f->stride), "1");
  ASSERT_NE(f->next, nullptr);
  EXPECT_EQ(int_value(f->next->stride), "2");
  // The last item of the header is no iterator but the mask, and is stored in expr.
  EXPECT_NE(new_st.expr, nullptr);
  zor_undo_statement();

  load("forall (i = 1:n, i = 1:m) a(i) = 0");
  EXPECT_EQ(zor_match_forall(&st), MATCH_ERROR);
  EXPECT_EQ(pending(), "Duplicate FORALL iterator 'i' at (1) and (2)");
}

TEST_F(ExecTest, InquireIolengthAlwaysEndsWithDtEnd) {
  matches("(iolength=n)", zor_match_inquire);
  EXPECT_EQ(new_st.type, EXEC_IOLENGTH);
  // With no items the end node follows directly. With a and b there are two transfers before it,
  // so the end is the third node after new_st.
  ASSERT_NE(new_st.next, nullptr);
  EXPECT_EQ(new_st.next->type, EXEC_DT_END);
  zor_undo_statement();

  matches("(iolength=n) a, b", zor_match_inquire);
  zor_code *c = new_st.next;
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->type, EXEC_TRANSFER);
  EXPECT_EQ(c->ext.transfer, M_INQUIRE);
  ASSERT_NE(c->next, nullptr);
  ASSERT_NE(c->next->next, nullptr);
  EXPECT_EQ(c->next->next->type, EXEC_DT_END);
}

TEST_F(ExecTest, ReadPositionalForms) {
  matches("*, x", zor_match_read);
  EXPECT_EQ(new_st.type, EXEC_READ);
  EXPECT_TRUE(new_st.ext.dt->default_unit);
  // The asterisk format is one shared label, recognised by its address and not by its value.
  EXPECT_EQ(new_st.ext.dt->format_label, &zor_format_asterisk);
  EXPECT_TRUE(new_st.ext.dt->have_data_item);
  zor_undo_statement();

  matches("(5, *) x", zor_match_read);
  EXPECT_EQ(int_value(new_st.ext.dt->io_unit), "5");
  EXPECT_EQ(new_st.ext.dt->format_label, &zor_format_asterisk);
  zor_undo_statement();

  matches("(unit=5, fmt=*) x", zor_match_read);
  EXPECT_EQ(int_value(new_st.ext.dt->io_unit), "5");
  EXPECT_EQ(new_st.ext.dt->format_label, &zor_format_asterisk);
  zor_undo_statement();

  matches("(fmtvar)", zor_match_read);
  // A lone name in parentheses may be a unit or a format. It is held in ambig, with io_unit still
  // null, until its type can decide.
  EXPECT_NE(new_st.ext.dt->ambig, nullptr);
  EXPECT_EQ(new_st.ext.dt->io_unit, nullptr);
  EXPECT_FALSE(new_st.ext.dt->have_data_item);
  ASSERT_NE(new_st.next, nullptr);
  EXPECT_EQ(new_st.next->type, EXEC_DT_END);
  // The end node points at the same parameter record as the READ, so the record must be released
  // only once.
  EXPECT_EQ(new_st.next->ext.dt, new_st.ext.dt);
  zor_undo_statement();

  matches("(5) a, b", zor_match_read);
  EXPECT_EQ(int_value(new_st.ext.dt->io_unit), "5");
  // A unit with neither kind of format means unformatted input.
  EXPECT_EQ(new_st.ext.dt->format_expr, nullptr);
  EXPECT_EQ(new_st.ext.dt->format_label, nullptr);
}

TEST_F(ExecTest, FilePositioningForms) {
  // The text starts just behind the keyword, so its leading blank is what separates the two in
  // free form.
  matches(" 10", zor_match_rewind);
  EXPECT_EQ(new_st.type, EXEC_REWIND);
  EXPECT_EQ(int_value(new_st.ext.filepos->unit), "10");
  zor_undo_statement();
  matches("(10, iostat=k)", zor_match_rewind);
  EXPECT_EQ(int_value(new_st.ext.filepos->unit), "10");
  EXPECT_NE(new_st.ext.filepos->iostat, nullptr);
  zor_undo_statement();
  load("10");
  // The unit without parentheses is declined here without an error, so another reading of the text
  // could still be tried.
  EXPECT_EQ(zor_match_rewind(), MATCH_NO);  // free form needs a blank
  matches(" 10", zor_match_flush);
  EXPECT_EQ(new_st.type, EXEC_FLUSH);
  EXPECT_EQ(int_value(new_st.ext.flush->unit), "10");
  zor_undo_statement();
  matches("(10, id=k)", zor_match_wait);
  EXPECT_EQ(new_st.type, EXEC_WAIT);
  EXPECT_NE(new_st.ext.wait->id, nullptr);
}

TEST_F(ExecTest, ImportOnlyInAnInterfaceBody) {
  load(":: rk, nothere");
  EXPECT_EQ(zor_match_import(), MATCH_NO);  // not in an interface body

  zor_symbol *rk;
  ASSERT_EQ(zor_get_symbol("rk", nullptr, &rk), 0);
  // Makes rk a lasting symbol of the host before the import looks for it.
  zor_commit_symbols();
  zor_namespace *host = zor_current_ns;
  zor_namespace *body = zor_get_namespace(host, 0);
  zor_state_data interface{}, function{};
  // IMPORT is accepted where a procedure state lies directly on an interface state, so the two are
  // pushed in that order.
  zor_push_state(&interface, COMP_INTERFACE, nullptr);
  zor_push_state(&function, COMP_FUNCTION, nullptr);
  zor_current_ns = body;
  // The text is not loaded again: the first call declined without taking anything, so this one
  // starts at the same place.
  EXPECT_EQ(zor_match_import(), MATCH_ERROR);
  EXPECT_EQ(pending(), "'nothere' name in IMPORT statement does not exist in a host program unit");
  zor_symtree *st = zor_find_symtree(body->sym_root, "rk");
  ASSERT_NE(st, nullptr);
  // The name rk was imported before nothere failed. The new node refers to the host's own symbol
  // and not to a copy.
  EXPECT_EQ(st->n.sym, rk);
  // The states are local variables and must leave the stack before the test returns. The host is
  // made current again before its child namespace is freed, so the current scope never points at
  // freed storage.
  zor_pop_state();
  zor_pop_state();
  zor_current_ns = host;
  zor_free_namespace(body);
}

TEST_F(ExecTest, OutOfPlaceStatementsLeaveNoRecords) {
  // In an executable part (or a WHERE block) the parser rejects these
  // statements and frees the symbols they made: nothing may point at them.
  matches("/c/ a, b", zor_match_common);
  // No line sets zor_spec_flag in this test, and TearDown clears it after others, so the matcher
  // takes the place for an executable part.
  EXPECT_EQ(zor_find_common(zor_get_string("c"), nullptr), nullptr);
  matches("(a, b)", zor_match_equivalence);
  EXPECT_EQ(zor_current_ns->equiv, nullptr);
  load("x / 1 /");
  zor_state_data where{};
  // Here it is the enclosing WHERE that makes DATA out of place. The match still succeeds, which
  // leaves the rejection to the parser, but no set may be recorded.
  zor_push_state(&where, COMP_WHERE, nullptr);
  EXPECT_EQ(zor_match_data(), MATCH_YES) << pending();
  EXPECT_EQ(zor_current_ns->data, nullptr);
  zor_pop_state();
}

}  // namespace

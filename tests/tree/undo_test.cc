// Per-statement undo and commit: a random statement of symbol creations,
// attribute settings, type settings and replaced specifications, undone,
// leaves every symbol and the name tree exactly as before; committed, it
// keeps every change.
#include <cinttypes>
#include <random>
#include <vector>

#include "fixture.h"

namespace {

// Checks undo and commit by comparing text snapshots of the whole name tree. one_change applies
// one random edit to one of a few names, statement strings several together, and dump_ns writes
// each symbol with its pointers and the contents behind some of them, so both a swapped pointer
// and an altered target show up. The two random tests take a snapshot, finish the statement by
// undo or commit, and compare; the fixed tests at the end pin down single cases on the plain
// fixture.
std::string hex(const void *p) {
  char b[32];
  snprintf(b, sizeof b, "%p", p);
  return b;
}

// Every field of the symbol; the undo bookkeeping only with `bookkeeping`.
std::string dump_symbol(const zor_symbol *s, bool bookkeeping) {
  std::string d = std::string(s->name) + " module=" + hex(s->module);
  d += " at=" + hex(s->declared_at.lb) + ":" + std::to_string(s->declared_at.column);
  d += " ts=" + std::to_string(s->ts.type) + "/" + std::to_string(s->ts.kind) + "/" +
       hex(s->ts.derived) + "/" + hex(s->ts.interface) + "/" + hex(s->ts.cl);
  uint32_t words[3];
  // The attributes are dumped as raw words, so a new flag is covered without touching this code as
  // long as it fits. If the structure outgrows three words the build stops here, and the array and
  // the format below need extending.
  static_assert(sizeof words == sizeof s->attr);
  memcpy(words, &s->attr, sizeof words);
  char w[64];
  snprintf(w, sizeof w, " attr=%08" PRIx32 ".%08" PRIx32 ".%08" PRIx32, words[0], words[1],
           words[2]);
  d += w;
  d += " caccess=" + std::to_string(s->component_access);
  d += " formal=" + hex(s->formal) + " formal_ns=" + hex(s->formal_ns);
  for (zor_formal_arglist *f = s->formal; f; f = f->next) d += "," + hex(f->sym);
  d += " result=" + hex(s->result) + " components=" + hex(s->components);
  d += " value=" + hex(s->value);
  if (s->value) d += "(" + std::to_string(s->value->value.logical) + ")";
  d += " as=" + hex(s->as);
  if (s->as) d += "(" + std::to_string(s->as->rank) + "," + std::to_string(s->as->type) + ")";
  d += " cas=" + hex(s->cas) + " common_next=" + hex(s->common_next) + " bind=" + hex(s->bind);
  d += " namelist=";
  // Items are appended in place through the tail, which leaves the head pointer unchanged once the
  // list is not empty. Only walking the list shows an item that undo failed to remove.
  for (zor_namelist *n = s->namelist; n; n = n->next) d += hex(n->sym) + ";";
  d += " tail=" + hex(s->namelist_tail);
  d += " refs=" + std::to_string(s->refs) + " ns=" + hex(s->ns);
  // A commit rightly clears these four fields, so a comparison across a commit leaves them out,
  // while one across an undo includes them.
  if (bookkeeping)
    d += " old=" + hex(s->old_symbol) + " tlink=" + hex(s->tlink) +
         " mark=" + std::to_string(s->mark) + " new=" + std::to_string(s->new_);
  return d;
}

void dump_tree(const zor_symtree *st, bool bookkeeping, std::string &out) {
  if (!st) return;
  // Visiting left, node, right lists the names in tree order, so the text does not change if
  // removing a node gives the tree another shape.
  dump_tree(st->left, bookkeeping, out);
  out += std::string(st->name) + " -> " + hex(st->n.sym) + " " +
         dump_symbol(st->n.sym, bookkeeping) + "\n";
  dump_tree(st->right, bookkeeping, out);
}

std::string dump_ns(zor_namespace *ns, bool bookkeeping = true) {
  std::string out;
  dump_tree(ns->sym_root, bookkeeping, out);
  return out;
}

class UndoTest : public SymbolTest {
 protected:
  // Reseeded for each round. Symbols carry over between rounds, so a failing seed needs the rounds
  // before it too: in the undo test, which starts over every 50 seeds, seed 73 needs 51 to 72
  // first.
  std::mt19937 rng;
  // Gives 0 to n - 1, so n must be at least 1.
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

  zor_symbol *fetch() {
    // With just eight names a statement of up to 25 changes is bound to hit some symbols
    // repeatedly, mixing new ones with ones that earlier statements committed.
    static const char *names[] = {"a", "b", "c", "i", "k", "x", "y", "z"};
    zor_symbol *s = nullptr;
    EXPECT_EQ(zor_get_symbol(names[pick(8)], nullptr, &s), 0);
    return s;
  }

  // Whether the statement has not yet replaced the field (a second
  // replacement would drop what the first one made, which no parser does).
  template <typename T>
  bool untouched(zor_symbol *s, T zor_symbol::*field) {
    // A new symbol has no saved copy to compare with, so an empty field is what shows that it is
    // untouched. For an existing symbol the saved copy gives the answer.
    if (s->new_) return s->*field == nullptr;
    return s->old_symbol != nullptr && s->*field == s->old_symbol->*field;
  }

  void one_change() {
    // The symbol has to be fetched before anything is changed, because the fetch saves the state
    // that an undo goes back to.
    zor_symbol *s = fetch();
    symbol_attribute *a = &s->attr;
    switch (pick(20)) {
      // Results are ignored here and below: many random combinations conflict and are refused, and
      // the statement simply carries on, so undo also gets to deal with partly rejected
      // statements.
      case 0: (void)zor_add_allocatable(a); break;
      case 1: (void)zor_add_dimension(a, s->name); break;
      case 2: (void)zor_add_pointer(a, s->name); break;
      case 3: (void)zor_add_target(a); break;
      case 4: (void)zor_add_save(a, s->name); break;
      case 5: (void)zor_add_dummy(a, s->name); break;
      case 6: (void)zor_add_intent(a, static_cast<zor_intent>(1 + pick(3))); break;
      case 7: (void)zor_add_flavor(a, pick(2) ? FL_VARIABLE : FL_PARAMETER, s->name); break;
      case 8: (void)zor_add_function(a, s->name); break;
      case 9: (void)zor_add_access(a, ACCESS_PRIVATE, s->name); break;
      case 10: {
        zor_typespec ts{};
        ts.type = pick(2) ? BT_INTEGER : BT_REAL;
        ts.kind = pick(2) ? 4 : 8;
        (void)zor_add_type(s, &ts);
        break;
      }
      case 11: {
        if (s->ts.type == BT_UNKNOWN) (void)zor_set_default_type(s, 1, nullptr);
        break;
      }
      case 12: {  // a CHARACTER type with a length node of the scope
        auto *cl = static_cast<zor_charlen *>(zor_getmem(sizeof(zor_charlen)));
        // The node joins the scope's list before the type is tried. The namespace therefore owns
        // it even if the type is refused or later undone.
        cl->next = zor_current_ns->cl_list;
        zor_current_ns->cl_list = cl;
        zor_typespec ts{};
        ts.type = BT_CHARACTER;
        ts.kind = 1;
        ts.cl = cl;
        (void)zor_add_type(s, &ts);
        break;
      }
      case 13:
        if (untouched(s, &zor_symbol::as)) {
          auto *as = static_cast<zor_array_spec *>(zor_getmem(sizeof(zor_array_spec)));
          as->rank = 1 + pick(7);
          as->type = AS_DEFERRED;
          s->as = as;
        }
        break;
      case 14:
        if (untouched(s, &zor_symbol::value)) {
          auto *e = static_cast<zor_expr *>(zor_getmem(sizeof(zor_expr)));
          e->type = EXPR_CONSTANT;
          e->ts.type = BT_LOGICAL;
          e->value.logical = pick(2);
          s->value = e;
        }
        break;
      case 15:
        // The first test keeps an argument list committed earlier from being replaced; the second
        // also rules out a list the statement has changed. Lists are thus only added where there
        // was none.
        if (s->formal == nullptr && untouched(s, &zor_symbol::formal)) {
          auto *f = static_cast<zor_formal_arglist *>(zor_getmem(sizeof(zor_formal_arglist)));
          f->sym = fetch();
          s->formal = f;
        }
        break;
      case 16: {  // one more namelist item
        auto *n = static_cast<zor_namelist *>(zor_getmem(sizeof(zor_namelist)));
        n->sym = fetch();
        if (s->namelist_tail)
          s->namelist_tail->next = n;
        else
          s->namelist = n;
        s->namelist_tail = n;
        break;
      }
      // The fetched symbol can be s itself, so a symbol may end up as its own result.
      case 17: s->result = fetch(); break;
      case 18: {
        zor_typespec ts{};
        ts.type = BT_DERIVED;
        ts.derived = fetch();
        (void)zor_add_type(s, &ts);
        break;
      }
      case 19: s->component_access = ACCESS_PRIVATE; break;
    }
  }

  void statement(int changes) {
    (void)messages([&] {
      for (int i = 0; i < changes; i++) one_change();
    });
  }
};

TEST_F(UndoTest, RandomStatementUndoneLeavesEverySymbolAsBefore) {
  for (unsigned seed = 1; seed <= 300; seed++) {
    rng.seed(seed);
    // Earlier statements build up symbols with state of their own.
    statement(pick(12));
    zor_commit_symbols();
    // Taken right after the commit, when nothing is pending, so the bookkeeping fields in it are
    // the ones undo has to bring back.
    std::string before = dump_ns(zor_current_ns);

    statement(1 + pick(25));
    zor_undo_symbols();
    ASSERT_EQ(dump_ns(zor_current_ns), before) << "seed " << seed;
    // Ends the program with an internal error if any change is still pending, so simply returning
    // is the check.
    zor_symbol_state();
    if (seed % 50 == 0) {  // start over now and then
      zor_free_namespace(zor_current_ns);
      zor_symbol_init_2();
    }
  }
}

TEST_F(UndoTest, RandomStatementCommittedKeepsEveryChange) {
  for (unsigned seed = 1; seed <= 200; seed++) {
    rng.seed(seed);
    statement(1 + pick(25));
    // Taken while the changes are still pending; commit may clear the bookkeeping but must not
    // alter anything else.
    std::string changed = dump_ns(zor_current_ns, false);
    zor_commit_symbols();
    ASSERT_EQ(dump_ns(zor_current_ns, false), changed) << "seed " << seed;
    // Nothing is left pending: the bookkeeping is clear on every symbol.
    std::string after = dump_ns(zor_current_ns, true);
    EXPECT_EQ(after.find("mark=1"), std::string::npos);
    EXPECT_EQ(after.find("new=1"), std::string::npos);
    // With nothing pending this has to be a no-op. An undo that still reached a saved copy would
    // roll back committed changes.
    zor_undo_symbols();
    ASSERT_EQ(dump_ns(zor_current_ns, false), changed) << "seed " << seed;
  }
}

TEST_F(SymbolTest, RejectedStatementLeavesNoTraceOfANewName) {
  zor_symbol *s;
  ASSERT_EQ(zor_get_symbol("fresh", nullptr, &s), 0);
  EXPECT_TRUE(s->new_ && s->mark);
  EXPECT_EQ(s->refs, 1);
  EXPECT_EQ(zor_add_pointer(&s->attr, "fresh"), SUCCESS);
  zor_undo_symbols();
  zor_symbol *found;
  EXPECT_EQ(zor_find_symbol("fresh", nullptr, 0, &found), 0);
  EXPECT_EQ(found, nullptr);
}

TEST_F(SymbolTest, ChangedSymbolGetsItsArraySpecificationBack) {
  zor_symbol *s;
  ASSERT_EQ(zor_get_symbol("arr", nullptr, &s), 0);
  auto *as = static_cast<zor_array_spec *>(zor_getmem(sizeof(zor_array_spec)));
  as->rank = 2;
  as->type = AS_DEFERRED;
  s->as = as;
  EXPECT_EQ(zor_add_dimension(&s->attr, "arr"), SUCCESS);
  zor_commit_symbols();

  // Fetching the committed symbol again saves its state. After s->as is overwritten below, the
  // rank 2 specification can be reached only through that saved copy.
  ASSERT_EQ(zor_get_symbol("arr", nullptr, &s), 0);
  auto *other = static_cast<zor_array_spec *>(zor_getmem(sizeof(zor_array_spec)));
  other->rank = 3;
  s->as = other;
  zor_typespec ts{};
  ts.type = BT_INTEGER;
  ts.kind = 4;
  EXPECT_EQ(zor_add_type(s, &ts), SUCCESS);
  zor_undo_symbols();
  // Compares pointers: the original specification itself must come back, not an equal copy. The
  // dimension attribute was committed by the earlier statement, so it survives while the new type
  // goes.
  EXPECT_EQ(s->as, as);
  EXPECT_EQ(s->as->rank, 2);
  EXPECT_EQ(s->ts.type, BT_UNKNOWN);
  EXPECT_TRUE(s->attr.dimension);
  EXPECT_FALSE(s->mark);
}

TEST_F(SymbolTest, PendingChangesBetweenStatementsAreAnInternalError) {
  zor_symbol *s;
  ASSERT_EQ(zor_get_symbol("p", nullptr, &s), 0);
  // The check runs and exits in a child process, so p is still pending here. After the commit the
  // same call has to return normally.
  EXPECT_EXIT(zor_symbol_state(), testing::ExitedWithCode(3), "Symbol changes still pending");
  zor_commit_symbols();
  zor_symbol_state();
}

}  // namespace

// The attribute conflict rules: every conflicting pair in both orders, with
// and without the symbol's name, the flavor rules, the BLOCK DATA and
// access rules, duplicates and USE association, and combinations that are
// legal.
#include <functional>
#include <vector>

#include "fixture.h"

namespace {

// How a test gives an attribute record one attribute: directly, and
// through its setter (which receives the name when it takes one).
struct word_setter {
  const char *word;
  // Sets the field with no checking, so a test can prepare a record without the setter under test
  // or any other rule stepping in.
  std::function<void(symbol_attribute *)> raw;
  std::function<zor_try(symbol_attribute *, const char *)> set;
  // True only if the setter's conflict message quotes the name. RESULT accepts a name but is
  // marked false, because its message leaves the name out.
  bool takes_name;
};

// The table is built on the first call and lives until the program ends, so references to its
// entries can be held freely by the tests.
const std::vector<word_setter> &setters() {
  // The words are the spellings used in the messages, so one setting can have two entries: INTENT
  // and INTENT(IN) both set INTENT_IN, as the flavor rules say INTENT where the VOLATILE rule says
  // INTENT(IN).
  static const std::vector<word_setter> table = {
      {"ALLOCATABLE", [](auto *a) { a->allocatable = 1; },
       [](auto *a, const char *) { return zor_add_allocatable(a); }, false},
      {"DIMENSION", [](auto *a) { a->dimension = 1; },
       [](auto *a, const char *n) { return zor_add_dimension(a, n); }, true},
      {"EXTERNAL", [](auto *a) { a->external = 1; },
       [](auto *a, const char *) { return zor_add_external(a); }, false},
      {"INTRINSIC", [](auto *a) { a->intrinsic = 1; },
       [](auto *a, const char *) { return zor_add_intrinsic(a); }, false},
      {"VOLATILE", [](auto *a) { a->volatile_ = 1; },
       [](auto *a, const char *) { return zor_add_volatile(a); }, false},
      {"OPTIONAL", [](auto *a) { a->optional = 1; },
       [](auto *a, const char *n) { return zor_add_optional(a, n); }, true},
      {"POINTER", [](auto *a) { a->pointer = 1; },
       [](auto *a, const char *n) { return zor_add_pointer(a, n); }, true},
      {"SAVE", [](auto *a) { a->save = 1; },
       [](auto *a, const char *n) { return zor_add_save(a, n); }, true},
      {"TARGET", [](auto *a) { a->target = 1; },
       [](auto *a, const char *) { return zor_add_target(a); }, false},
      {"DUMMY", [](auto *a) { a->dummy = 1; },
       [](auto *a, const char *n) { return zor_add_dummy(a, n); }, true},
      {"RESULT", [](auto *a) { a->result_var = 1; },
       [](auto *a, const char *n) { return zor_add_result(a, n); }, false},
      {"ENTRY", [](auto *a) { a->entry = 1; },
       [](auto *a, const char *n) { return zor_add_entry(a, n); }, true},
      {"VALUE", [](auto *a) { a->value = 1; },
       [](auto *a, const char *) { return zor_add_value(a); }, false},
      {"DATA", [](auto *a) { a->data = 1; },
       [](auto *a, const char *n) { return zor_add_data(a, n); }, true},
      {"PROTECTED", [](auto *a) { a->protected_ = 1; },
       [](auto *a, const char *) { return zor_add_protected(a); }, false},
      {"ELEMENTAL", [](auto *a) { a->elemental = 1; },
       [](auto *a, const char *) { return zor_add_elemental(a); }, false},
      {"RECURSIVE", [](auto *a) { a->recursive = 1; },
       [](auto *a, const char *) { return zor_add_recursive(a); }, false},
      {"COMMON", [](auto *a) { a->in_common = 1; },
       [](auto *a, const char *n) { return zor_add_in_common(a, n); }, true},
      {"FUNCTION", [](auto *a) { a->function = 1; },
       [](auto *a, const char *n) { return zor_add_function(a, n); }, true},
      {"SUBROUTINE", [](auto *a) { a->subroutine = 1; },
       [](auto *a, const char *n) { return zor_add_subroutine(a, n); }, true},
      {"NAMELIST", [](auto *a) { a->in_namelist = 1; },
       [](auto *a, const char *n) { return zor_add_in_namelist(a, n, nullptr, 0); }, true},
      {"EQUIVALENCE", [](auto *a) { a->equivalenced = 1; },
       [](auto *a, const char *n) { return zor_add_equivalence(a, n); }, true},
      {"INTENT", [](auto *a) { a->intent = INTENT_IN; },
       [](auto *a, const char *) { return zor_add_intent(a, INTENT_IN); }, false},
      {"INTENT(IN)", [](auto *a) { a->intent = INTENT_IN; },
       [](auto *a, const char *) { return zor_add_intent(a, INTENT_IN); }, false},
      {"INTENT_OUT", [](auto *a) { a->intent = INTENT_OUT; },
       [](auto *a, const char *) { return zor_add_intent(a, INTENT_OUT); }, false},
      {"INTENT_INOUT", [](auto *a) { a->intent = INTENT_INOUT; },
       [](auto *a, const char *) { return zor_add_intent(a, INTENT_INOUT); }, false},
  };
  return table;
}

// The search is linear and compares text. An unknown word records a failure and returns the first
// entry, because a reference has to refer to something; the test goes on but is already marked as
// failed.
const word_setter &setter(const std::string &word) {
  for (const word_setter &w : setters())
    if (word == w.word) return w;
  ADD_FAILURE() << "no setter for " << word;
  return setters()[0];
}

// The order of a and b matters, since the message names them in the order of the rule and not in
// the order they were set. A null name gives the short form without the "in '...'" part.
std::string conflict_message(const std::string &a, const std::string &b, const char *name) {
  if (name != nullptr)
    return "Error: " + a + " attribute conflicts with " + b + " attribute in '" + name +
           "' at (1)";
  return "Error: " + a + " attribute conflicts with " + b + " attribute at (1)";
}

// Every pair that may not be combined, in the words of the messages.
const std::pair<const char *, const char *> conflicting_pairs[] = {
    {"EXTERNAL", "INTRINSIC"},     {"ALLOCATABLE", "POINTER"}, {"EXTERNAL", "VOLATILE"},
    {"INTRINSIC", "VOLATILE"},     {"VALUE", "VOLATILE"},      {"POINTER", "TARGET"},
    {"POINTER", "EXTERNAL"},       {"POINTER", "INTRINSIC"},   {"TARGET", "EXTERNAL"},
    {"TARGET", "INTRINSIC"},       {"EXTERNAL", "DIMENSION"},  {"DUMMY", "SAVE"},
    {"DUMMY", "DATA"},             {"DUMMY", "ENTRY"},         {"DUMMY", "INTRINSIC"},
    {"SAVE", "RESULT"},            {"DATA", "RESULT"},         {"DATA", "ALLOCATABLE"},
    {"PROTECTED", "EXTERNAL"},     {"PROTECTED", "INTRINSIC"}, {"VALUE", "INTENT_INOUT"},
    {"VOLATILE", "INTENT(IN)"},    {"VALUE", "INTENT_OUT"},    {"ELEMENTAL", "RECURSIVE"},
    {"COMMON", "FUNCTION"},        {"COMMON", "ENTRY"},        {"COMMON", "SAVE"},
    {"COMMON", "DUMMY"},           {"COMMON", "ALLOCATABLE"},  {"COMMON", "RESULT"},
    {"DUMMY", "RESULT"},           {"NAMELIST", "POINTER"},    {"NAMELIST", "ALLOCATABLE"},
    {"ENTRY", "RESULT"},           {"FUNCTION", "SUBROUTINE"}, {"VALUE", "EXTERNAL"},
    {"VALUE", "POINTER"},          {"VALUE", "ALLOCATABLE"},   {"VALUE", "DIMENSION"},
};

TEST_F(SymbolTest, EveryConflictingPairInBothOrdersWithAndWithoutName) {
  // Each pair is listed once, in the order the message uses. EXTERNAL with INTRINSIC is therefore
  // tried as EXTERNAL first and as INTRINSIC first, and both must report "EXTERNAL attribute
  // conflicts with INTRINSIC attribute".
  for (auto [first, second] : conflicting_pairs) {
    // Each attribute of the pair in turn is already present and the other
    // is added through its setter; the message keeps the pair's order.
    for (int order = 0; order < 2; order++) {
      // In round 0 the first word is already present and the second is added; round 1 swaps them.
      // This catches a rule that is checked from one of the two setters only.
      const word_setter &present = setter(order == 0 ? first : second);
      const word_setter &added = setter(order == 0 ? second : first);
      for (const char *name : {static_cast<const char *>(nullptr), "v"}) {
        // Only the added setter produces the message, so its flag alone decides whether the named
        // form can be expected. The form with a null name is run for all of them.
        if (name != nullptr && !added.takes_name) continue;
        symbol_attribute a;
        // A fresh record for every run, since an attribute left over from the previous run could
        // trigger another rule first and change the message.
        zor_clear_attr(&a);
        present.raw(&a);
        // Starts as SUCCESS, the opposite of the expected result, so the check below can pass only
        // if the setter really ran and returned FAILURE.
        zor_try t = SUCCESS;
        std::string text = messages([&] { t = added.set(&a, name); });
        // The scope lasts to the end of this loop body, so a failure in either check below names
        // the pair and the order that caused it.
        SCOPED_TRACE(std::string(present.word) + " then " + added.word);
        EXPECT_EQ(t, FAILURE);
        // Comparing the whole captured text also proves that one conflict gives exactly one
        // message.
        EXPECT_EQ(text, conflict_message(first, second, name));
      }
    }
  }
}

// The name "r" is passed in, but the expected text has no "in 'r'" part. The general pair test
// skips the named form for RESULT, so this case is checked here.
TEST_F(SymbolTest, SetterWithoutNameUsesShortFormEvenWhenNameKnown) {
  // ADD RESULT runs its check without the name.
  symbol_attribute a;
  zor_clear_attr(&a);
  // SAVE is set directly in the record, so the only check that runs is the one made when RESULT is
  // added.
  a.save = 1;
  EXPECT_EQ(messages([&] { (void)zor_add_result(&a, "r"); }),
            "Error: SAVE attribute conflicts with RESULT attribute at (1)");
}

// Attributes that a symbol of each flavor may not have, in rule order.
struct flavor_rule {
  sym_flavor flavor;
  // The flavor as the messages spell it, which can differ from the source form: BLOCK-DATA is
  // written with a hyphen.
  const char *flavor_word;
  std::vector<const char *> words;
};

// Here the attribute comes first and the flavor is added afterwards, so the checks run from
// zor_add_flavor. Each word is tried alone on a clean record, which keeps a rule earlier in the
// list from hiding a later one.
TEST_F(SymbolTest, FlavorRules) {
  const std::vector<flavor_rule> rules = {
      {FL_PROGRAM, "PROGRAM",
       {"DUMMY", "SAVE", "POINTER", "TARGET", "EXTERNAL", "INTRINSIC", "ALLOCATABLE", "RESULT",
        "NAMELIST", "OPTIONAL", "FUNCTION", "SUBROUTINE", "DIMENSION", "EQUIVALENCE"}},
      {FL_BLOCK_DATA, "BLOCK-DATA", {"DUMMY", "EQUIVALENCE"}},
      {FL_MODULE, "MODULE", {"SAVE", "DIMENSION"}},
      {FL_LABEL, "LABEL", {"TARGET", "SUBROUTINE"}},
      {FL_VARIABLE, "VARIABLE", {"EXTERNAL", "INTRINSIC"}},
      {FL_PARAMETER, "PARAMETER",
       {"EXTERNAL", "INTRINSIC", "OPTIONAL", "ALLOCATABLE", "FUNCTION", "SUBROUTINE", "ENTRY",
        "POINTER", "TARGET", "DUMMY", "COMMON", "SAVE", "VALUE", "VOLATILE", "PROTECTED"}},
      {FL_PROCEDURE, "PROCEDURE", {"INTENT", "VALUE", "EQUIVALENCE", "SAVE"}},
      {FL_DERIVED, "DERIVED",
       {"DUMMY", "SAVE", "POINTER", "TARGET", "EXTERNAL", "INTRINSIC", "ALLOCATABLE",
        "OPTIONAL", "ENTRY", "FUNCTION", "SUBROUTINE", "INTENT"}},
  };
  for (const flavor_rule &r : rules)
    for (const char *w : r.words)
      for (const char *name : {static_cast<const char *>(nullptr), "v"}) {
        // Three nested loops share the same checks, so the trace is needed to tell which flavor
        // and attribute failed.
        SCOPED_TRACE(std::string(r.flavor_word) + " with " + w);
        symbol_attribute a;
        zor_clear_attr(&a);
        // The attribute is written directly, because its setter could reject it or change other
        // fields before the flavor is added.
        setter(w).raw(&a);
        zor_try t = SUCCESS;
        // The flavor setter passes the name on in every case, so both message forms are tested
        // here without looking at takes_name.
        std::string text = messages([&] { t = zor_add_flavor(&a, r.flavor, name); });
        EXPECT_EQ(t, FAILURE);
        if (std::string(w) == "NAMELIST" && r.flavor != FL_VARIABLE)
          EXPECT_EQ(text, conflict_message(r.flavor_word, "NAMELIST", name));
        else
          EXPECT_EQ(text, conflict_message(r.flavor_word, w, name));
      }
}

// Some attributes are barred for a procedure only if it is a subroutine or of a certain kind. The
// first five rows rely on the subroutine flag with the kind unknown, the rest on the kind with the
// flag off, so each condition is tested by itself.
TEST_F(SymbolTest, ProcedureRulesBySubroutineAndKind) {
  struct row {
    // Held as a plain number and converted back to procedure_type when it is stored in the record.
    unsigned proc;
    bool subroutine;
    const char *word;
  };
  const row rows[] = {
      {PROC_UNKNOWN, true, "NAMELIST"}, {PROC_UNKNOWN, true, "ALLOCATABLE"},
      {PROC_UNKNOWN, true, "POINTER"},  {PROC_UNKNOWN, true, "TARGET"},
      {PROC_UNKNOWN, true, "RESULT"},   {PROC_DUMMY, false, "RESULT"},
      {PROC_DUMMY, false, "COMMON"},    {PROC_ST_FUNCTION, false, "COMMON"},
      {PROC_ST_FUNCTION, false, "DUMMY"}, {PROC_MODULE, false, "DUMMY"},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(r.word);
    symbol_attribute a;
    zor_clear_attr(&a);
    // The kind and the flag have to be in the record before the flavor is added, since the rules
    // for FL_PROCEDURE read them at that moment.
    a.proc = static_cast<procedure_type>(r.proc);
    a.subroutine = r.subroutine;
    setter(r.word).raw(&a);
    // The result is checked inside the captured call, so one statement covers both the failure and
    // its text.
    std::string text = messages([&] { EXPECT_EQ(zor_add_flavor(&a, FL_PROCEDURE, "p"), FAILURE); });
    EXPECT_EQ(text, conflict_message("PROCEDURE", r.word, "p"));
  }
  // Without the subroutine or the kind the same attributes are allowed.
  symbol_attribute a;
  // Pointer is barred above for a subroutine, and dummy for a statement function or module
  // procedure. With the kind unknown and the flag off both pass together, which shows that the
  // rules are not applied to every procedure.
  zor_clear_attr(&a);
  a.pointer = 1;
  a.dummy = 1;
  EXPECT_EQ(messages([&] { EXPECT_EQ(zor_add_flavor(&a, FL_PROCEDURE, "p"), SUCCESS); }), "");
}

// The last argument of zor_add_in_namelist decides the outcome: with 0 a procedure is refused as a
// namelist object, with 1 the same record is accepted.
TEST_F(SymbolTest, NamelistObjectOfAnotherFlavorAndItsOverride) {
  symbol_attribute a;
  zor_clear_attr(&a);
  a.flavor = FL_PROCEDURE;
  EXPECT_EQ(messages([&] { EXPECT_EQ(zor_add_in_namelist(&a, "f", nullptr, 0), FAILURE); }),
            conflict_message("PROCEDURE", "NAMELIST", "f"));
  // The record is reset between the two calls, so the second result depends on the argument alone
  // and not on anything the refused call did.
  zor_clear_attr(&a);
  a.flavor = FL_PROCEDURE;
  EXPECT_EQ(messages([&] { EXPECT_EQ(zor_add_in_namelist(&a, "f", nullptr, 1), SUCCESS); }), "");
  // The override leaves a trace: besides joining the namelist, the record gets its desc flag set.
  EXPECT_TRUE(a.in_namelist && a.desc);
}

// Two separate groups of rules: access may not be given to a program unit such as a module, and
// certain attributes are refused according to the enclosing program unit instead of the record's
// own contents.
TEST_F(SymbolTest, AccessOnProgramUnitAndBlockDataRules) {
  symbol_attribute a;
  zor_clear_attr(&a);
  a.flavor = FL_MODULE;
  EXPECT_EQ(messages([&] { (void)zor_add_access(&a, ACCESS_PRIVATE, "m"); }),
            conflict_message("MODULE", "PRIVATE", "m"));

  // This state lives on the test's stack while the parser's state list refers to it, so it has to
  // be popped before the function returns. Nothing between the push and the pop may leave the test
  // early.
  zor_state_data bd{};
  // Makes the current program unit a BLOCK DATA. The record itself is empty in the cases below, so
  // this state is the only reason for the refusals.
  zor_push_state(&bd, COMP_BLOCK_DATA, nullptr);
  struct row {
    std::function<zor_try(symbol_attribute *)> set;
    // The word expected in the message, which is plain INTENT here although the value set is
    // INTENT_OUT.
    const char *word;
  };
  const row rows[] = {
      {[](auto *x) { return zor_add_allocatable(x); }, "ALLOCATABLE"},
      {[](auto *x) { return zor_add_external(x); }, "EXTERNAL"},
      {[](auto *x) { return zor_add_optional(x, "v"); }, "OPTIONAL"},
      {[](auto *x) { return zor_add_intent(x, INTENT_OUT); }, "INTENT"},
  };
  for (const row &r : rows) {
    // Cleared for every row, because a refused attribute may still be set in the record and would
    // then take part in the next check.
    zor_clear_attr(&a);
    EXPECT_EQ(messages([&] { EXPECT_EQ(r.set(&a), FAILURE); }),
              std::string("Error: ") + r.word +
                  " attribute not allowed in BLOCK DATA program unit at (1)");
  }
  // With several present the last of the list is named.
  zor_clear_attr(&a);
  // ALLOCATABLE is written directly, so nothing is reported for it until OPTIONAL is added. Both
  // are then barred, but just one message appears.
  a.allocatable = 1;
  EXPECT_EQ(messages([&] { (void)zor_add_optional(&a, "v"); }),
            "Error: OPTIONAL attribute not allowed in BLOCK DATA program unit at (1)");
  zor_pop_state();
}

// The opposite of the pair test: a rule that is too strict shows up here as an unexpected message.
TEST_F(SymbolTest, LegalCombinationsGiveNoMessage) {
  const std::vector<std::vector<const char *>> combinations = {
      {"DUMMY", "OPTIONAL", "INTENT(IN)", "TARGET", "DIMENSION"},
      {"POINTER", "DIMENSION", "SAVE", "VOLATILE"},
      {"ALLOCATABLE", "DIMENSION", "TARGET", "SAVE", "PROTECTED"},
      {"DUMMY", "VALUE", "INTENT(IN)", "OPTIONAL"},
      {"EXTERNAL", "FUNCTION", "RECURSIVE"},
      {"FUNCTION", "ELEMENTAL"},
      {"COMMON", "DIMENSION", "TARGET", "EQUIVALENCE", "VOLATILE"},
      {"DIMENSION", "DATA", "SAVE", "EQUIVALENCE"},
      {"DUMMY", "ALLOCATABLE", "INTENT_OUT"},
      {"RESULT", "POINTER", "DIMENSION"},
      {"NAMELIST", "DIMENSION", "TARGET"},
      {"SUBROUTINE", "EXTERNAL", "RECURSIVE"},
  };
  for (const auto &combo : combinations) {
    symbol_attribute a;
    zor_clear_attr(&a);
    std::string text = messages([&] {
      // The setters run in the listed order on one record, so each attribute is checked against
      // all those before it. Order can matter: DIMENSION stands before DATA because adding it
      // after DATA is an error.
      for (const char *w : combo) EXPECT_EQ(setter(w).set(&a, "v"), SUCCESS) << w;
    });
    // Empty text is required as well as success, so a setter that reports something and still
    // succeeds is caught too.
    EXPECT_EQ(text, "");
  }
}

// This table is separate from setters() because it holds ASYNCHRONOUS, BIND and PURE, which that
// one lacks, and because each word here must be the one in the duplicate message.
TEST_F(SymbolTest, DuplicatesAndRepeatedSettings) {
  struct row {
    const char *word;
    std::function<zor_try(symbol_attribute *)> set;
  };
  const row rows[] = {
      {"ALLOCATABLE", [](auto *a) { return zor_add_allocatable(a); }},
      {"DIMENSION", [](auto *a) { return zor_add_dimension(a, "v"); }},
      {"EXTERNAL", [](auto *a) { return zor_add_external(a); }},
      {"INTRINSIC", [](auto *a) { return zor_add_intrinsic(a); }},
      {"VOLATILE", [](auto *a) { return zor_add_volatile(a); }},
      {"ASYNCHRONOUS", [](auto *a) { return zor_add_async(a); }},
      {"OPTIONAL", [](auto *a) { return zor_add_optional(a, "v"); }},
      {"SAVE", [](auto *a) { return zor_add_save(a, "v"); }},
      {"TARGET", [](auto *a) { return zor_add_target(a); }},
      {"ENTRY", [](auto *a) { return zor_add_entry(a, "v"); }},
      {"VALUE", [](auto *a) { return zor_add_value(a); }},
      {"BIND", [](auto *a) { return zor_add_bind(a, "v"); }},
      {"ELEMENTAL", [](auto *a) { return zor_add_elemental(a); }},
      {"PURE", [](auto *a) { return zor_add_pure(a); }},
      {"RECURSIVE", [](auto *a) { return zor_add_recursive(a); }},
  };
  for (const row &r : rows) {
    symbol_attribute a;
    zor_clear_attr(&a);
    // The first call has to succeed on a clean record. Without this check, a setter that always
    // fails could be mistaken for one that detects duplicates.
    EXPECT_EQ(r.set(&a), SUCCESS);
    EXPECT_EQ(messages([&] { EXPECT_EQ(r.set(&a), FAILURE); }),
              std::string("Error: Duplicate ") + r.word + " attribute specified at (1)");
  }
  // Setters without a duplicate word accept a repetition.
  symbol_attribute a;
  zor_clear_attr(&a);
  EXPECT_EQ(messages([&] {
              // All four calls use the same record. POINTER and DUMMY may be combined, so the
              // silence shows both that repeating is accepted and that they don't conflict.
              EXPECT_EQ(zor_add_pointer(&a, "v"), SUCCESS);
              EXPECT_EQ(zor_add_pointer(&a, "v"), SUCCESS);
              EXPECT_EQ(zor_add_dummy(&a, "v"), SUCCESS);
              EXPECT_EQ(zor_add_dummy(&a, "v"), SUCCESS);
            }),
            "");
}

// A symbol taken from a module by USE belongs to that module, so changes that would alter the
// entity are refused, while a few that affect only local use are let through.
TEST_F(SymbolTest, UseAssociatedSymbolsKeepTheirAttributes) {
  symbol_attribute a;
  zor_clear_attr(&a);
  a.use_assoc = 1;
  // The same refusal has a named and an unnamed form. zor_add_pointer passes the name on, and
  // zor_add_target, which takes none, gives the short one.
  EXPECT_EQ(messages([&] { EXPECT_EQ(zor_add_pointer(&a, "u"), FAILURE); }),
            "Error: Cannot change attributes of USE-associated symbol 'u' at (1)");
  EXPECT_EQ(messages([&] { EXPECT_EQ(zor_add_target(&a), FAILURE); }),
            "Error: Cannot change attributes of USE-associated symbol at (1)");
  // The refusal must come before the field is written, so neither attribute may be present after
  // the two failed calls.
  EXPECT_FALSE(a.pointer || a.target);
  // VOLATILE, ASYNCHRONOUS, access and NAMELIST membership are allowed.
  EXPECT_EQ(messages([&] {
              // VOLATILE stays in the record and would itself conflict with PARAMETER further
              // down. That call must still report the USE message alone, so the USE check has to
              // come before the conflict rules.
              EXPECT_EQ(zor_add_volatile(&a), SUCCESS);
              EXPECT_EQ(zor_add_async(&a), SUCCESS);
              EXPECT_EQ(zor_add_access(&a, ACCESS_PRIVATE, "u"), SUCCESS);
              EXPECT_EQ(zor_add_in_namelist(&a, "u", nullptr, 0), SUCCESS);
            }),
            "");
  // Flavors that would redefine the entity fail; a variable stays one.
  EXPECT_EQ(messages([&] { EXPECT_EQ(zor_add_flavor(&a, FL_PARAMETER, "u"), FAILURE); }),
            "Error: Cannot change attributes of USE-associated symbol 'u' at (1)");
}

// The rules for setting a value again differ by field: the same flavor may be repeated, while an
// intent or access may not, even with an equal value. Each group starts from a cleared record
// unless it builds on the one before.
TEST_F(SymbolTest, FlavorProcedureKindIntentAndAccessChanges) {
  symbol_attribute a;
  zor_clear_attr(&a);
  EXPECT_EQ(zor_add_flavor(&a, FL_VARIABLE, "v"), SUCCESS);
  // Repeating the flavor is allowed because it can be established more than once for the same
  // symbol without changing anything.
  EXPECT_EQ(zor_add_flavor(&a, FL_VARIABLE, "v"), SUCCESS);
  // This message has its own form: it ends with a period and leaves out the name, although "v" is
  // passed, so conflict_message can't be used to build it.
  EXPECT_EQ(messages([&] { EXPECT_EQ(zor_add_flavor(&a, FL_PARAMETER, "v"), FAILURE); }),
            "Error: VARIABLE attribute conflicts with PARAMETER attribute at (1).");

  zor_clear_attr(&a);
  EXPECT_EQ(zor_add_procedure(&a, PROC_EXTERNAL, "p"), SUCCESS);
  // Setting a procedure kind also sets the flavor, so the caller does not have to add FL_PROCEDURE
  // first.
  EXPECT_EQ(a.flavor, FL_PROCEDURE);
  // Once a kind is known it can't be replaced by another. The message names the new kind first and
  // the existing one last, with the article fitting the existing kind: "an EXTERNAL-PROC" here, "a
  // DUMMY-PROC" below.
  EXPECT_EQ(messages([&] { EXPECT_EQ(zor_add_procedure(&a, PROC_MODULE, "p"), FAILURE); }),
            "Error: MODULE-PROC procedure 'p' at (1) is already an EXTERNAL-PROC procedure");
  zor_clear_attr(&a);
  EXPECT_EQ(zor_add_procedure(&a, PROC_DUMMY, "p"), SUCCESS);
  EXPECT_EQ(messages([&] { (void)zor_add_procedure(&a, PROC_INTERNAL, "p"); }),
            "Error: INTERNAL-PROC procedure 'p' at (1) is already a DUMMY-PROC procedure");

  // A statement function is a function; on an array it fails silently.
  zor_clear_attr(&a);
  EXPECT_EQ(zor_add_procedure(&a, PROC_ST_FUNCTION, "s"), SUCCESS);
  EXPECT_TRUE(a.function);
  zor_clear_attr(&a);
  // The array flag alone makes the call fail, with no message, so the caller must act on the
  // returned FAILURE and can't rely on an error having been reported.
  a.dimension = 1;
  EXPECT_EQ(messages([&] { EXPECT_EQ(zor_add_procedure(&a, PROC_ST_FUNCTION, "s"), FAILURE); }),
            "");

  zor_clear_attr(&a);
  EXPECT_EQ(zor_add_intent(&a, INTENT_IN), SUCCESS);
  // Giving IN twice is a conflict and not a duplicate, so the text names IN on both sides. The
  // intent already present comes first and the new one second, as the INOUT case shows.
  EXPECT_EQ(messages([&] { EXPECT_EQ(zor_add_intent(&a, INTENT_IN), FAILURE); }),
            "Error: INTENT (IN) conflicts with INTENT(IN) at (1)");
  EXPECT_EQ(messages([&] { (void)zor_add_intent(&a, INTENT_INOUT); }),
            "Error: INTENT (IN) conflicts with INTENT(INOUT) at (1)");

  // The record still holds INTENT(IN) from above; access is stored apart from it, so the first
  // PUBLIC is accepted and only the repetition fails.
  EXPECT_EQ(zor_add_access(&a, ACCESS_PUBLIC, "v"), SUCCESS);
  EXPECT_EQ(messages([&] { EXPECT_EQ(zor_add_access(&a, ACCESS_PUBLIC, "v"), FAILURE); }),
            "Error: ACCESS specification at (1) was already specified");
}

// Two rules that depend on something other than a pair of attributes: the procedure being
// compiled, and the order in which DATA and DIMENSION are given.
TEST_F(SymbolTest, SaveInPureProcedureAndDimensionAfterData) {
  zor_symbol *f;
  ASSERT_EQ(zor_get_symbol("f", nullptr, &f), 0);
  f->attr.flavor = FL_PROCEDURE;
  f->attr.pure = 1;
  // The purity check looks at the procedure of the current namespace, not at the record passed in,
  // so the test has to install a pure f there.
  zor_current_ns->proc_name = f;
  symbol_attribute a;
  zor_clear_attr(&a);
  EXPECT_EQ(messages([&] { EXPECT_EQ(zor_add_save(&a, "v"), FAILURE); }),
            "Error: SAVE attribute at (1) cannot be specified in a PURE procedure");
  // Undone before the next part, so that the DIMENSION check and the fixture's cleanup no longer
  // see a current procedure.
  zor_current_ns->proc_name = nullptr;

  zor_clear_attr(&a);
  // DATA and DIMENSION are not a conflicting pair, as the legal combinations include both. The
  // error arises only because DATA is already there when DIMENSION arrives.
  a.data = 1;
  EXPECT_EQ(messages([&] { EXPECT_EQ(zor_add_dimension(&a, "d"), FAILURE); }),
            "Error: DATA variable 'd' at (1) must have DIMENSION attribute specified before the "
            "DATA statement");
}

// Copying goes through the setters instead of assigning the record, so attributes already in the
// destination are checked against the incoming ones.
TEST_F(SymbolTest, CopyAttrAppliesEverySetterAndStopsAtTheFirstFailure) {
  symbol_attribute src, dest;
  zor_clear_attr(&src);
  // The source is filled directly with a legal mix of flags, intent, flavor and access, so that
  // several kinds of setter take part in the copy.
  src.dummy = 1;
  src.optional = 1;
  src.dimension = 1;
  src.target = 1;
  src.intent = INTENT_INOUT;
  src.flavor = FL_VARIABLE;
  src.access = ACCESS_PRIVATE;
  zor_clear_attr(&dest);
  EXPECT_EQ(zor_copy_attr(&dest, &src, nullptr), SUCCESS);
  // Compares the complete records, so an attribute dropped by the copy would be noticed even
  // without a check of its own.
  EXPECT_TRUE(zor_compare_attr(&dest, &src));

  zor_clear_attr(&dest);
  // The destination keeps POINTER from before the copy. SAVE goes well with it, TARGET does not,
  // and RECURSIVE would come later, which places the failure in the middle.
  dest.pointer = 1;
  zor_clear_attr(&src);
  src.save = 1;
  src.target = 1;
  src.recursive = 1;
  EXPECT_EQ(messages([&] { EXPECT_EQ(zor_copy_attr(&dest, &src, nullptr), FAILURE); }),
            "Error: POINTER attribute conflicts with TARGET attribute at (1)");
  // A failed copy is not rolled back: what was applied before the conflict stays, so after FAILURE
  // the destination is only partly updated.
  EXPECT_TRUE(dest.save);        // before TARGET in the order
  EXPECT_FALSE(dest.recursive);  // after it
}

}  // namespace

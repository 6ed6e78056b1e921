// The allocator, the naming helpers, the storage sizes of types, and the
// command-line options with their lists.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "arith/arith.h"
#include "driver/driver.h"
#include "source/source.h"
#include "tree/tree.h"

namespace {

// One typespec is changed in place, so fields set for an earlier type stay behind. The kind is
// still 1 when the type becomes BT_UNKNOWN and then BT_PROCEDURE, and the expected names show that
// neither of these prints a kind.
TEST(Names, TypeNames) {
  zor_typespec ts{};
  ts.type = BT_INTEGER;
  ts.kind = 4;
  EXPECT_STREQ(zor_typename(&ts), "INTEGER(4)");
  ts.type = BT_COMPLEX;
  // The kind of a COMPLEX names the size of one part. COMPLEX(8) is printed with 8, although
  // IntrinsicSizes below expects 16 bytes of storage for it.
  ts.kind = 8;
  EXPECT_STREQ(zor_typename(&ts), "COMPLEX(8)");
  ts.type = BT_CHARACTER;
  ts.kind = 1;
  EXPECT_STREQ(zor_typename(&ts), "CHARACTER(1)");
  ts.type = BT_UNKNOWN;
  EXPECT_STREQ(zor_typename(&ts), "UNKNOWN");
  ts.type = BT_PROCEDURE;
  EXPECT_STREQ(zor_typename(&ts), "PROCEDURE");
}

// With a name of 63 characters the result is "TYPE(" plus 63 plus ")", which is 69 characters and
// 70 with the terminator, so each of the buffers behind zor_typename must hold at least that much.
TEST(Names, TwoTypeNamesOfFullLengthInOneMessage) {
  std::string long_name(63, 'q');
  zor_symbol sym{};
  // The symbol borrows the characters of long_name, so the string has to stay alive and unchanged
  // until the last call that reads the name.
  sym.name = long_name.c_str();
  zor_typespec derived{};
  derived.type = BT_DERIVED;
  derived.derived = &sym;
  zor_typespec real{};
  real.type = BT_REAL;
  real.kind = 10;

  const char *a = zor_typename(&derived);
  const char *b = zor_typename(&real);
  // The first result has to be compared before the third call below, because that call writes over
  // the buffer a points to.
  EXPECT_EQ(std::string(a), "TYPE(" + long_name + ")");
  EXPECT_STREQ(b, "REAL(10)");
  const char *c = zor_typename(&real);  // the third call reuses a's buffer
  EXPECT_STREQ(c, "REAL(10)");
  // Reading b again after the third call shows that a result survives one further call. That is
  // what lets two type names stand in one message.
  EXPECT_STREQ(b, "REAL(10)");
}

// EXPECT_EXIT runs its statement in a child process, so the exit with status 3 does not end the
// test program. The pattern is matched against the child's standard error, and ^ and $ tie it to
// the whole message.
TEST(NamesDeathTest, UndefinedTypes) {
  zor_typespec ts{};
  // Zero is no valid type, not even BT_UNKNOWN, which has a name of its own. A typespec that was
  // merely zero-filled therefore ends in an internal error when its name is asked for.
  ts.type = static_cast<bt>(0);
  EXPECT_EXIT(zor_typename(&ts), ::testing::ExitedWithCode(3),
              "^Internal error: zor_typename\\(\\): Undefined type\n$");
  EXPECT_EXIT(zor_basic_typename(9), ::testing::ExitedWithCode(3),
              "^Internal error: zor_basic_typename\\(\\): Undefined type\n$");
  // The message names zor_code2string, not zor_flavor_string, because the flavor names are found
  // through the general table lookup and it is the lookup that fails.
  EXPECT_EXIT(zor_flavor_string(10), ::testing::ExitedWithCode(3),
              "^Internal error: zor_code2string\\(\\): Bad code\n$");
}

TEST(Names, BasicTypeNames) {
  const char *names[] = {"UNKNOWN", "INTEGER", "REAL", "COMPLEX",
                         "LOGICAL", "CHARACTER", "DERIVED", "PROCEDURE"};
  // The names must stand in the order of the enumerators, without gaps. The index is taken
  // relative to BT_UNKNOWN because that enumerator is not zero. A type added between the two ends
  // needs its name at the same place here, or the loop reads the wrong entry and runs past the
  // array.
  for (int t = BT_UNKNOWN; t <= BT_PROCEDURE; t++)
    EXPECT_STREQ(zor_basic_typename(t), names[t - BT_UNKNOWN]);
}

TEST(Names, TableLookups) {
  EXPECT_STREQ(zor_flavor_string(FL_UNKNOWN), "UNKNOWN-FL");
  EXPECT_STREQ(zor_flavor_string(FL_BLOCK_DATA), "BLOCK-DATA");
  EXPECT_STREQ(zor_flavor_string(FL_NAMELIST), "NAMELIST");
  EXPECT_STREQ(zor_intent_string(INTENT_INOUT), "INOUT");
  EXPECT_STREQ(zor_intent_string(INTENT_UNKNOWN), "UNKNOWN-INTENT");
  EXPECT_STREQ(zor_procedure_string(PROC_ST_FUNCTION), "STATEMENT-PROC");
  EXPECT_STREQ(zor_procedure_string(PROC_EXTERNAL), "EXTERNAL-PROC");
  EXPECT_STREQ(zor_access_string(ACCESS_PRIVATE), "PRIVATE");
  EXPECT_STREQ(zor_access_string(ACCESS_UNKNOWN), "UNKNOWN-ACCESS");

  // A row with a null string ends the table. The code 1 is entered twice on purpose, as "one" and
  // as "dup", to show which row a lookup by code returns.
  const mstring table[] = {{"one", nullptr, 1}, {"two", nullptr, 2},
                           {"dup", nullptr, 1}, {nullptr, nullptr, -1}};
  // Both "one" and "dup" have code 1. The row nearer the start wins.
  EXPECT_STREQ(zor_code2string(table, 1), "one");
  EXPECT_EQ(zor_string2code(table, "two"), 2);
  // The comparison respects case, so "TWO" does not find "two". A miss gives -1, the code of the
  // closing row.
  EXPECT_EQ(zor_string2code(table, "TWO"), -1);
  EXPECT_EQ(zor_string2code(table, ""), -1);
}

// The article depends on the first letter alone, in either case. The letter y counts as a
// consonant, and so does the R of "REAL", however the word is spoken.
TEST(Names, Articles) {
  EXPECT_STREQ(zor_article("INTEGER"), "an");
  EXPECT_STREQ(zor_article("array"), "an");
  EXPECT_STREQ(zor_article("Underscore"), "an");
  EXPECT_STREQ(zor_article("REAL"), "a");
  EXPECT_STREQ(zor_article("y"), "a");
  EXPECT_STREQ(zor_article(""), "a");
}

TEST(Names, StringComparisonWithMissingStrings) {
  EXPECT_EQ(zor_strcmp(nullptr, ""), 0);
  EXPECT_EQ(zor_strcmp(nullptr, nullptr), 0);
  // A null pointer is accepted on either side and sorts before a string that has characters, so
  // the sign turns round when the arguments are swapped.
  EXPECT_LT(zor_strcmp(nullptr, "a"), 0);
  EXPECT_GT(zor_strcmp("a", nullptr), 0);
  EXPECT_EQ(zor_strcmp("ab", "ab"), 0);
}

TEST(Characters, NameCharacters) {
  // zor_option is shared by the whole process, so the dollar setting is fixed here and does not
  // depend on which test ran before.
  zor_option.dollar = 0;
  EXPECT_TRUE(zor_varchar('a', true));
  EXPECT_TRUE(zor_varchar('Z', true));
  // The second argument says whether the character would begin the name. Digits and the underscore
  // are refused there and accepted in later positions.
  EXPECT_FALSE(zor_varchar('_', true));
  EXPECT_FALSE(zor_varchar('1', true));
  EXPECT_TRUE(zor_varchar('1', false));
  EXPECT_TRUE(zor_varchar('_', false));
  EXPECT_FALSE(zor_varchar('$', false));
  zor_option.dollar = 1;
  EXPECT_TRUE(zor_varchar('$', false));
  // The dollar option widens the set for later positions but not for the first one.
  EXPECT_FALSE(zor_varchar('$', true));
  zor_option.dollar = 0;
  // The list goes past ASCII and past the range of a byte: -1 and 256 must be refused like any
  // other value that is not a name character. The int{} braces give the elements one common type,
  // which the list in a range-for needs.
  for (int c : {int{' '}, int{'.'}, int{'%'}, 0, 200, 255, 256, -1, 10})
    EXPECT_FALSE(zor_varchar(c, false)) << c;

  // User operator names consist of letters alone, so digits and underscores fail here although
  // zor_varchar accepts them after the first position. The value 233 shows that a byte above ASCII
  // is no letter either.
  EXPECT_TRUE(zor_uopchar('x'));
  EXPECT_FALSE(zor_uopchar('1'));
  EXPECT_FALSE(zor_uopchar('_'));
  EXPECT_FALSE(zor_uopchar('.'));
  EXPECT_FALSE(zor_uopchar(233));
}

TEST(Characters, DirectorySeparators) {
  EXPECT_TRUE(zor_directory_separator('/'));
  EXPECT_TRUE(zor_directory_separator('\\'));
  EXPECT_FALSE(zor_directory_separator(':'));
}

TEST(Memory, ZeroFilledAndNoneForZeroBytes) {
  // A request for no bytes gives a null pointer, not a unique address. A caller therefore cannot
  // take null as a sign of failure unless it knows the size was not zero.
  EXPECT_EQ(zor_getmem(0), nullptr);
  auto *p = static_cast<unsigned char *>(zor_getmem(64));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 64; i++) EXPECT_EQ(p[i], 0);
  zor_free(p);
  // Freeing null must do nothing, which lets the result of a zero-byte request be freed like any
  // other.
  zor_free(nullptr);
}

// The allocator aligns to 8 bytes; no record asks for more.
static_assert(alignof(zor_expr) <= 8 && alignof(zor_symbol) <= 8 && alignof(zor_code) <= 8 &&
              alignof(zor_ref) <= 8 && alignof(zor_namespace) <= 8 && alignof(zor_constructor) <= 8 &&
              alignof(zor_array_spec) <= 8 && alignof(zor_linebuf) <= 8);

// Storage freed and asked for again comes back zero-filled, aligned, and
// apart from every other live record, across the small sizes, the sizes at
// the edges of their classes and the large ones.
TEST(Memory, ReusedStorageIsZeroedAlignedAndDistinct) {
  std::vector<size_t> sizes;
  // The steps of seven give 1, 8, 15 and so on up to 596, which is 86 sizes. With the ten added
  // next there are 96 sizes, and three copies of each make 288 live records in a round.
  for (size_t n = 1; n <= 600; n += 7) sizes.push_back(n);
  for (size_t n : {16, 17, 31, 32, 33, 511, 512, 513, 4096, 300000}) sizes.push_back(n);

  // The second and third rounds are the ones that test reuse. The round before them filled its
  // records with non-zero bytes and freed them, so a block handed out again without clearing fails
  // the zero check.
  for (int round = 0; round < 3; round++) {
    std::vector<std::pair<unsigned char *, size_t>> live;
    for (size_t n : sizes)
      for (int copy = 0; copy < 3; copy++) {
        auto *p = static_cast<unsigned char *>(zor_getmem(n));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u) << n;
        for (size_t i = 0; i < n; i++) ASSERT_EQ(p[i], 0) << "size " << n << " byte " << i;
        live.push_back({p, n});
      }
    // Each record gets its own byte pattern; overlapping records would
    // overwrite each other's.
    for (size_t r = 0; r < live.size(); r++) memset(live[r].first, static_cast<int>(r % 251 + 1), live[r].second);
    // The comparison waits until all records have been filled, since a write through one record
    // could damage another filled before it. The pattern r % 251 + 1 runs from 1 to 251, so it
    // fits a byte and is never zero. It repeats after 251 records: records 0 and 251 both hold 1.
    for (size_t r = 0; r < live.size(); r++)
      for (size_t i = 0; i < live[r].second; i++)
        ASSERT_EQ(live[r].first[i], r % 251 + 1) << "record " << r;
    for (auto &[p, n] : live) zor_free(p);
  }
}

TEST(Locus, UpdateOnlyAnEmptyTarget) {
  char text[] = "abc";
  zor_locus source{text + 1, nullptr, 2};
  zor_locus target{};
  zor_update_locus(&target, &source);
  EXPECT_EQ(target.nextc, text + 1);
  EXPECT_EQ(target.column, 2);
  zor_locus other{text + 2, nullptr, 3};
  zor_update_locus(&target, &other);
  // The first position recorded wins. The second update offers text + 2, but the target already
  // has a position and still points at the "b".
  EXPECT_EQ(target.nextc, text + 1);
}

TEST(Types, ClearTypespec) {
  zor_typespec ts;
  // The fill leaves no field zero beforehand, so a field that zor_clear_ts passed over would show
  // up in the checks below.
  memset(&ts, 0x5a, sizeof ts);
  zor_clear_ts(&ts);
  EXPECT_EQ(ts.type, BT_UNKNOWN);
  EXPECT_EQ(ts.kind, 0);
  EXPECT_EQ(ts.derived, nullptr);
  EXPECT_EQ(ts.interface, nullptr);
  EXPECT_EQ(ts.cl, nullptr);
}

// Fields other than type and kind are zero. For BT_CHARACTER the caller must still set cl, and for
// a derived type the symbol, before asking for a size.
zor_typespec intrinsic(bt type, int kind) {
  zor_typespec ts{};
  ts.type = type;
  ts.kind = kind;
  return ts;
}

TEST(Types, IntrinsicSizes) {
  zor_typespec i4 = intrinsic(BT_INTEGER, 4), r10 = intrinsic(BT_REAL, 10),
               l8 = intrinsic(BT_LOGICAL, 8), c8 = intrinsic(BT_COMPLEX, 8);
  EXPECT_EQ(zor_front_ts_size(&i4), 4);
  // Sizes follow the kind without padding: a REAL of kind 10 counts 10 bytes, and a COMPLEX counts
  // both of its parts, 2 * 8 = 16.
  EXPECT_EQ(zor_front_ts_size(&r10), 10);
  EXPECT_EQ(zor_front_ts_size(&l8), 8);
  EXPECT_EQ(zor_front_ts_size(&c8), 16);
}

TEST(Types, CharacterSizeIsItsConstantLength) {
  zor_expr length{};
  length.type = EXPR_CONSTANT;
  length.ts = intrinsic(BT_INTEGER, 4);
  // The number is made permanent here, and the last line of the test undoes that before freeing
  // it. The two steps belong together.
  length.value.integer = big_permanent(int_to_bi(17));
  zor_charlen cl{};
  cl.length = &length;
  zor_typespec ts = intrinsic(BT_CHARACTER, 1);
  ts.cl = &cl;
  EXPECT_EQ(zor_front_ts_size(&ts), 17);
  EXPECT_EQ(zor_front_ts_size(&ts), 17);  // the length keeps its value
  big_free(big_depermanent(length.value.integer));
}

TEST(TypesDeathTest, SizesThatCannotBeKnown) {
  zor_charlen assumed{};
  zor_typespec ts = intrinsic(BT_CHARACTER, 1);
  ts.cl = &assumed;
  // The charlen exists but has no length expression, so there is nothing to compute a size from.
  EXPECT_EXIT(zor_front_ts_size(&ts), ::testing::ExitedWithCode(3),
              "^Internal error: zor_int_ts_size\\(\\): Unknown character length\n$");
  zor_expr variable{};
  // Now a length expression exists but is a variable, whose value is not known here. A constant is
  // required, and the same error follows.
  variable.type = EXPR_VARIABLE;
  assumed.length = &variable;
  EXPECT_EXIT(zor_front_ts_size(&ts), ::testing::ExitedWithCode(3),
              "Unknown character length");
  zor_typespec proc = intrinsic(BT_PROCEDURE, 0);
  EXPECT_EXIT(zor_front_ts_size(&proc), ::testing::ExitedWithCode(3),
              "^Internal error: zor_int_ts_size\\(\\): Bad type\n$");
}

TEST(Types, DerivedSizesWithPointersAndArrays) {
  // type node
  //   integer(4) :: value
  //   real(8) :: weights(3, 2)
  //   type(node), pointer :: next
  //   complex(4) :: z
  // end type
  zor_symbol node{};
  node.name = "node";
  zor_component value{}, weights{}, next{}, z{};
  value.ts = intrinsic(BT_INTEGER, 4);
  weights.ts = intrinsic(BT_REAL, 8);
  zor_array_spec as{};
  as.rank = 2;
  // The array spec gets a rank but no bounds, so the size cannot depend on the extents. The array
  // counts as a descriptor of 20 bytes plus 12 for each dimension, here 44, and not as its 6
  // elements of 8 bytes.
  weights.as = &as;
  weights.dimension = 1;
  next.ts.type = BT_DERIVED;
  // The component refers back to the type that contains it. Being a pointer it counts 8 bytes and
  // the size function must not descend into its type, or the computation would never end.
  next.ts.derived = &node;
  next.pointer = 1;
  z.ts = intrinsic(BT_COMPLEX, 4);
  value.next = &weights;
  weights.next = &next;
  next.next = &z;
  node.components = &value;

  zor_typespec ts{};
  ts.type = BT_DERIVED;
  ts.derived = &node;
  // 4 + (20 + 12 * 2) + 8 + 8
  EXPECT_EQ(zor_front_ts_size(&ts), 64);

  // A component of another derived type counts that type's size.
  zor_symbol outer{};
  zor_component inner{}, flag{};
  // The copy still refers to node, so inner counts the 64 bytes computed above and the flag adds
  // 4, which gives 68.
  inner.ts = ts;
  flag.ts = intrinsic(BT_LOGICAL, 4);
  inner.next = &flag;
  outer.components = &inner;
  zor_typespec outer_ts{};
  outer_ts.type = BT_DERIVED;
  outer_ts.derived = &outer;
  EXPECT_EQ(zor_front_ts_size(&outer_ts), 68);

  // A pointer array counts its descriptor.
  next.as = &as;
  // Only the array spec was added to next, and its dimension flag is still 0. The spec is enough
  // to turn the 8 bytes of a scalar pointer into a descriptor of 44, for a total of 100.
  EXPECT_EQ(zor_front_ts_size(&ts), 4 + 44 + 44 + 8);
}

// ---------------------------------------------------------------------------
// Options
// ---------------------------------------------------------------------------

class Options : public ::testing::Test {
 protected:
  void SetUp() override {
    release_options();
    zor_options_done();
    zor_init_options();
    // Parsing a word that is no option sets this global, so it is cleared by hand to keep one
    // test's file name from reaching the next.
    zor_source_file = nullptr;
  }
  void TearDown() override {
    release_options();
    zor_options_done();
    zor_source_file = nullptr;
  }
  // Runs the words through zor_parse_arg the way main does; returns the
  // number of zor_parse_arg calls.
  static int parse(std::vector<const char *> words) {
    int argc = static_cast<int>(words.size());
    auto **argv = const_cast<char **>(words.data());
    int calls = 0;
    // The count passed is one more than the number of words left, so 2 means that a single word
    // remains. The return value is the number of words used and moves i forward; it has to be at
    // least 1 or the loop would not end.
    for (int i = 0; i < argc; calls++) i += zor_parse_arg(argc - i + 1, argv + i);
    return calls;
  }
  static std::vector<std::string> include_dirs() {
    std::vector<std::string> dirs;
    for (zor_directorylist *d = zor_option.include_dirs; d; d = d->next)
      dirs.push_back(d->path);
    return dirs;
  }
  static std::vector<int> nowarn() {
    std::vector<int> numbers;
    for (zor_warning_list *w = zor_option.nowarn; w; w = w->next)
      numbers.push_back(w->warning);
    return numbers;
  }
};

TEST_F(Options, FlagsSetTheirFields) {
  // The single option -d8 sets two fields, default_integer and r_value, which is why both are
  // checked for 8 below.
  parse({"-v", "-Wline-truncation", "-Wunused-label", "-fimplicit-none",
         "-ffixed-line-length-132", "-fmodule-private", "-fdollar-ok",
         "-fno-backslash", "-fno-underscoring", "-fno-second-underscore",
         "-fquiet", "-l1", "-d8", "-ffixed-form", "-fqkind=10"});
  EXPECT_EQ(zor_option.verbose, 1);
  EXPECT_EQ(zor_option.line_truncation, 1);
  EXPECT_EQ(zor_option.unused_label, 1);
  EXPECT_EQ(zor_option.implicit_none, 1);
  EXPECT_EQ(zor_option.fixed_line_length, 132);
  EXPECT_EQ(zor_option.module_access_private, 1);
  EXPECT_EQ(zor_option.dollar, 1);
  EXPECT_EQ(zor_option.no_backslash, 1);
  EXPECT_EQ(zor_option.no_underscoring, 1);
  EXPECT_EQ(zor_option.no_second_underscore, 1);
  EXPECT_EQ(zor_option.quiet, 1);
  EXPECT_EQ(zor_option.l1, 1);
  EXPECT_EQ(zor_option.default_integer, 8);
  EXPECT_EQ(zor_option.r_value, 8);
  EXPECT_EQ(zor_option.form, FORM_FIXED);
  EXPECT_EQ(zor_option.q_kind, 10);

  // The options are not reset in between, so this shows that a later option replaces an earlier
  // one: the line length goes from 132 to 80 and the form from fixed to free. The remaining words
  // only have to be accepted.
  parse({"-Wimplicit", "-ffixed-line-length-80", "-ffree-form", "-i8", "-r8",
         "-quiet"});
  EXPECT_EQ(zor_option.fixed_line_length, 80);
  EXPECT_EQ(zor_option.form, FORM_FREE);
}

TEST_F(Options, IncludeDirectories) {
  // A bare -I takes the next word as its directory, so two of the calls use two words each and the
  // seven words need five calls. Blanks and tabs between -I and the directory are skipped, as "z/"
  // shows below.
  EXPECT_EQ(parse({"-Ix", "-I", "y", "-I", "", "-I \tz", "main.f90"}), 5);
  EXPECT_EQ(include_dirs(), (std::vector<std::string>{"x/", "y/", "/", "z/"}));
  EXPECT_STREQ(zor_source_file, "main.f90");
}

TEST_F(Options, ModuleDirectoryIsAlsoSearched) {
  parse({"-Ifirst", "-fmod=out"});
  EXPECT_STREQ(zor_option.module_dir, "out/");
  // The module directory joins the same list as the -I directories, in the order of the command
  // line, and gets a closing slash as they do.
  EXPECT_EQ(include_dirs(), (std::vector<std::string>{"first/", "out/"}));
}

TEST_F(Options, WarningLists) {
  parse({"-Wno=103,115"});
  // Numbers are put at the front of the list, so it reads backwards: 103 is entered first and ends
  // up behind 115.
  EXPECT_EQ(nowarn(), (std::vector<int>{115, 103}));
  zor_options_done();
  parse({"-Wno=x", "-Wno=", "-Wno=,5"});
  EXPECT_EQ(nowarn(), std::vector<int>{});
  parse({"-Wno=7,,8", "-Wno=9x,10", "-Wno=11,"});
  // Reading stops at the first thing that is not a number followed by a comma. "7,,8" gives 7,
  // "9x,10" gives 9 and "11," gives 11, and the newest comes first.
  EXPECT_EQ(nowarn(), (std::vector<int>{11, 9, 7}));
  zor_options_done();
  parse({"-Wno=99999999999999999999"});
  // A number too large for an int is held at the largest int value and does not wrap round.
  EXPECT_EQ(nowarn(), std::vector<int>{2147483647});
}

TEST_F(Options, EmptyWordNamesStandardInput) {
  parse({""});
  ASSERT_NE(zor_source_file, nullptr);
  EXPECT_STREQ(zor_source_file, "");
}

// The two cleanup functions run twice and in both orders, and TearDown runs them once more. That
// works only if they leave null pointers behind, which the checks at the end confirm.
TEST_F(Options, ReleasingTwiceIsSafe) {
  parse({"-fmod=m", "-Ia", "-Wno=1"});
  zor_options_done();
  release_options();
  release_options();
  zor_options_done();
  EXPECT_EQ(zor_option.module_dir, nullptr);
  EXPECT_EQ(zor_option.include_dirs, nullptr);
  EXPECT_EQ(zor_option.nowarn, nullptr);
}

// ---------------------------------------------------------------------------
// File search
// ---------------------------------------------------------------------------

class FileSearch : public ::testing::Test {
 protected:
  std::string root;
  std::string old_cwd;
  // This serves only as a flag for whether the variable was set. The text is kept in saved_env,
  // because the pointer from getenv may become invalid once the environment is changed.
  const char *old_env = nullptr;
  std::string saved_env;

  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/zor-search-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    old_cwd = cwd;
    for (const char *d : {"/src", "/work", "/inc1", "/inc2", "/env1", "/env2"})
      ASSERT_EQ(mkdir((root + d).c_str(), 0755), 0);
    ASSERT_EQ(chdir((root + "/work").c_str()), 0);
    if ((old_env = getenv("ZOR_INCLUDE_PATH")) != nullptr) saved_env = old_env;
    // A value from the environment of whoever runs the tests would add places to the search, so
    // the variable is removed and TearDown restores it.
    unsetenv("ZOR_INCLUDE_PATH");
    release_options();
    zor_init_options();
    zor_source_file = nullptr;
  }
  void TearDown() override {
    // The working directory lies inside the tree about to be deleted, so the process leaves it
    // first.
    EXPECT_EQ(chdir(old_cwd.c_str()), 0);
    std::string command = "rm -rf '" + root + "'";
    EXPECT_EQ(system(command.c_str()), 0);
    if (old_env != nullptr)
      setenv("ZOR_INCLUDE_PATH", saved_env.c_str(), 1);
    else
      unsetenv("ZOR_INCLUDE_PATH");
    release_options();
    // The tests point this at a string local to their body, which no longer exists when TearDown
    // runs.
    zor_source_file = nullptr;
  }
  void write(const std::string &path, const std::string &text) {
    FILE *f = fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs(text.c_str(), f);
    fclose(f);
  }
  // The first line of the file the search opens, or "(none)".
  static std::string found(const char *name) {
    FILE *f = zor_open_included_file(name);
    if (f == nullptr) return "(none)";
    char line[256] = "";
    if (fgets(line, sizeof line, f) == nullptr) line[0] = '\0';
    fclose(f);
    std::string s = line;
    if (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  void add_dir(const std::string &dir) {
    std::string word = "-I" + dir;
    // The count of 2 below stands for one remaining word, the same convention as in
    // Options::parse.
    const char *argv[] = {word.c_str(), nullptr};
    zor_parse_arg(2, const_cast<char **>(argv));
  }
};

TEST_F(FileSearch, OrderOfPlaces) {
  std::string source = root + "/src/main.f90";
  zor_source_file = source.c_str();
  add_dir(root + "/inc1");
  add_dir(root + "/inc2");
  setenv("ZOR_INCLUDE_PATH", (root + "/env1:" + root + "/env2").c_str(), 1);

  // The files are created from the last place searched to the first and none is removed, so each
  // new file has to win over those already there. The order shown is the source's directory, the
  // working directory, the -I directories as given, then the elements of ZOR_INCLUDE_PATH.
  write(root + "/env2/a.h", "env2");
  EXPECT_EQ(found("a.h"), "env2");
  write(root + "/env1/a.h", "env1");
  EXPECT_EQ(found("a.h"), "env1");
  write(root + "/inc2/a.h", "inc2");
  EXPECT_EQ(found("a.h"), "inc2");
  write(root + "/inc1/a.h", "inc1");
  EXPECT_EQ(found("a.h"), "inc1");
  write(root + "/work/a.h", "cwd");
  EXPECT_EQ(found("a.h"), "cwd");
  write(root + "/src/a.h", "beside the source");
  EXPECT_EQ(found("a.h"), "beside the source");
  EXPECT_EQ(found("missing.h"), "(none)");
}

TEST_F(FileSearch, AbsoluteNamesAreNotSearched) {
  add_dir(root + "/inc1");
  write(root + "/inc1/b.h", "inc1");
  EXPECT_EQ(found((root + "/inc1/b.h").c_str()), "inc1");
  // A file called b.h does exist in an include directory. The absolute name must still fail, which
  // shows that its last part is not looked up elsewhere.
  std::string absent = root + "/nowhere/b.h";
  EXPECT_EQ(found(absent.c_str()), "(none)");
}

TEST_F(FileSearch, EmptyPathElementIsTheRoot) {
  // The empty element gives "/c.h", which does not exist; the next element
  // is still tried.
  setenv("ZOR_INCLUDE_PATH", (":" + root + "/env1").c_str(), 1);
  write(root + "/env1/c.h", "env1");
  EXPECT_EQ(found("c.h"), "env1");
}

TEST_F(FileSearch, BackslashSeparatesTheSourceDirectory) {
  std::string source = root + "/src\\main.f90";
  zor_source_file = source.c_str();
  // The directory part is root + "/src\", which names nothing here, so the
  // file beside the working directory is found next.
  write(root + "/work/d.h", "cwd");
  EXPECT_EQ(found("d.h"), "cwd");
}

TEST_F(FileSearch, OnlyRegularFilesAreOpened) {
  add_dir(root + "/inc1");
  ASSERT_EQ(mkdir((root + "/work/e.h").c_str(), 0755), 0);
  // A plain open of a FIFO for reading waits until some process writes to it, so a search that
  // opened this one would hang. Both odd entries lie in the working directory, which comes before
  // inc1, and must be passed over in favor of the regular files there.
  ASSERT_EQ(mkfifo((root + "/work/f.h").c_str(), 0644), 0);
  write(root + "/inc1/e.h", "inc1 e");
  write(root + "/inc1/f.h", "inc1 f");
  EXPECT_EQ(found("e.h"), "inc1 e");
  EXPECT_EQ(found("f.h"), "inc1 f");
  EXPECT_EQ(zor_open_file("e.h"), nullptr);
  EXPECT_EQ(zor_open_file("f.h"), nullptr);
  EXPECT_EQ(zor_open_file("/dev/zero"), nullptr);
  EXPECT_EQ(zor_open_file(""), stdin);
}

}  // namespace

// Unit tests of the line store and the character reader: each test writes a
// small source into a temporary directory, loads it with zor_new_file and
// reads it back line by line or character by character.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "source/source.h"

using testing::HasSubstr;

namespace {

// Drives the scanner through its global state: load points zor_source_file at a file, and
// zor_new_file then fills the list of stored lines that lines() walks, while statement and
// literal_body consume characters from zor_current_locus. Options have to be set between SetUp and
// load, because loading fixes the form and the width. A test that wants a second, independent load
// ends the scanner with zor_scanner_done_1 and starts it again with zor_scanner_init_1 first.
// Error and warning counts are kept apart from the scanner and go back to zero with
// zor_error_init_1.
class Source : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so the pattern has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/zor-source-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    zor_init_options();
    zor_error_init_1();
    zor_scanner_init_1();
  }

  void TearDown() override {
    zor_scanner_done_1();
    std::filesystem::remove_all(dir_);
  }

  std::string path(const std::string &name) const { return dir_ + "/" + name; }

  // Makes missing parent directories first and replaces a file that already exists. The unnamed
  // stream is closed at the end of its statement, so the text is on disk before a following load
  // opens the file. Binary mode keeps carriage returns and zero bytes as given.
  void write(const std::string &name, const std::string &text) const {
    std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
    std::ofstream(path(name), std::ios::binary) << text;
  }

  // Loads `name` as the main source; the messages printed while loading
  // are kept in messages_.
  zor_try load(const std::string &name) {
    // zor_source_file receives a pointer into source_, so the string has to be a member that
    // outlives this call; a local would leave the global dangling for later reads and messages.
    source_ = path(name);
    zor_source_file = source_.c_str();
    // Googletest allows one stderr capture at a time. A test that captures the reader's own
    // messages therefore starts after load has returned, and a test that expects the process to
    // exit calls zor_new_file directly.
    testing::internal::CaptureStderr();
    zor_try result = zor_new_file();
    messages_ = testing::internal::GetCapturedStderr();
    return result;
  }

  zor_try load(const std::string &name, const std::string &text) {
    write(name, text);
    return load(name);
  }

  // The stored lines' texts, in order.
  static std::vector<std::string> lines() {
    std::vector<std::string> result;
    // Walks the stored list without touching zor_current_locus, so it can be called before or
    // between character reads.
    for (zor_linebuf *lb = zor_first_line(); lb; lb = lb->next) result.emplace_back(lb->line);
    return result;
  }

  // One statement line through zor_next_char (or zor_next_char_literal
  // outside a string), up to its newline, leaving the position on the next
  // line as the statement parser does.
  static std::string statement(bool literal = false) {
    std::string text;
    // The reader also answers newline at the end of the source, so the loop ends there too. With
    // zor_next_char fixed form loses its blanks and capitals, as "GO TO I" becomes "gotoi"; the
    // literal variant keeps both.
    for (int c; (c = literal ? zor_next_char_literal(0) : zor_next_char()) != '\n';)
      text.push_back(static_cast<char>(c));
    // Reading the newline does not by itself move to the next line; without this step the next
    // call would not start on the following statement.
    zor_advance_line();
    return text;
  }

  // The characters of a character literal after its opening quote, read as
  // the literal matcher reads them, up to the closing quote.
  static std::string literal_body(char quote) {
    std::string text;
    // The closing quote is consumed but not returned, so a statement() call right after it yields
    // what follows the literal. The newline test ends the loop when a literal is never closed.
    for (int c; (c = zor_next_char_literal(1)) != quote && c != '\n';)
      text.push_back(static_cast<char>(c));
    return text;
  }

  // The count runs from the last zor_error_init_1, not from the last load, so loads without a
  // reset between them add up.
  static int errors() {
    int w, e;
    zor_get_errors(&w, &e);
    return e;
  }

  static int warnings() {
    int w, e;
    zor_get_errors(&w, &e);
    return w;
  }

  // source_ backs the pointer in zor_source_file, and messages_ holds the output of the latest
  // load only.
  std::string dir_, source_, messages_;
};

// ---------------------------------------------------------------------------
// Source form and width
// ---------------------------------------------------------------------------

TEST_F(Source, FormComesFromTheExtensionIgnoringCase) {
  struct Case {
    const char *name;
    zor_source_form form;
    bool warns;
  } cases[] = {
      {"a.f90", FORM_FREE, false},  {"b.F90", FORM_FREE, false}, {"c.f95", FORM_FREE, false},
      {"d.F03", FORM_FREE, false},  {"e.f", FORM_FIXED, false},  {"f.F", FORM_FIXED, false},
      {"g.For", FORM_FIXED, false}, {"h.fpp", FORM_FIXED, false}, {"prog.txt", FORM_FREE, true},
      {"prog", FORM_FREE, true},    {"x.f90.bak", FORM_FREE, true},
  };
  // Only the last suffix counts: "x.f90.bak" is judged by ".bak", which is unknown. An unknown or
  // absent suffix falls back to free form with a warning, while the known ones load silently.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The first pass ends the scanner that SetUp started. Resetting the errors as well keeps
    // warnings() at 1 for each warning case; otherwise "prog", the second of them, would see 2.
    zor_scanner_done_1();
    zor_error_init_1();
    zor_scanner_init_1();
    ASSERT_EQ(load(c.name, "end\n"), SUCCESS);
    EXPECT_EQ(zor_current_form, c.form);
    if (c.warns) {
      EXPECT_THAT(messages_, HasSubstr("Warning (116): Reading file " + source_ + " as free form"));
      EXPECT_EQ(warnings(), 1);
    } else {
      EXPECT_EQ(messages_, "");
    }
  }
}

// The option beats the suffix in both directions, and the width follows the form actually chosen,
// 72 or 132. The free-form load has to end with line_truncation at 1 although the fixed-form load
// before it ended with 0.
TEST_F(Source, OptionFormOverridesTheExtensionAndSetsTheWidth) {
  zor_option.form = FORM_FIXED;
  ASSERT_EQ(load("p.f90", "      end\n"), SUCCESS);
  EXPECT_EQ(zor_current_form, FORM_FIXED);
  EXPECT_EQ(zor_line_width(), 72);
  EXPECT_EQ(zor_option.line_truncation, 0);

  zor_scanner_done_1();
  zor_scanner_init_1();
  zor_option.form = FORM_FREE;
  ASSERT_EQ(load("q.f", "end\n"), SUCCESS);
  EXPECT_EQ(zor_current_form, FORM_FREE);
  EXPECT_EQ(zor_line_width(), 132);
  EXPECT_EQ(zor_option.line_truncation, 1);
}

// ---------------------------------------------------------------------------
// Reading lines
// ---------------------------------------------------------------------------

TEST_F(Source, ReadingDropsCarriageReturnsAndZeroBytes) {
  // The length is spelled out because the text holds a zero byte: 7 characters for the first line,
  // 8 for the second, 1 for the empty one and 4 for "last" make 20. Without it the string would
  // stop after the "y".
  ASSERT_EQ(load("a.f90", std::string("x = 1\r\ny\0 = \r2\n\nlast", 20)), SUCCESS);
  EXPECT_EQ(lines(), (std::vector<std::string>{"x = 1", "y = 2", "", "last"}));
  zor_linebuf *first = zor_first_line();
  EXPECT_EQ(first->linenum, 1);
  // The empty third line is stored and counted, so the unterminated last line is number 4.
  EXPECT_EQ(first->next->next->next->linenum, 4);
  // This compares pointers, not text: zor_get_string has to hand back the same shared string for
  // equal names.
  EXPECT_EQ(first->name, zor_get_string(source_.c_str()));
  EXPECT_EQ(first->file->filename, first->name);
  EXPECT_EQ(first->file->included_by, nullptr);
}

TEST_F(Source, AFinalLineFeedAddsNoLineAndControlZEndsTheFile) {
  ASSERT_EQ(load("a.f90", "one\ntwo\n"), SUCCESS);
  EXPECT_EQ(lines(), (std::vector<std::string>{"one", "two"}));

  zor_scanner_done_1();
  zor_scanner_init_1();
  // The octal escape 032 is Control-Z. Reading stops in the middle of the line, yet the "tw"
  // before it is still stored as a line.
  ASSERT_EQ(load("b.f90", "one\ntw\032o\nthree\n"), SUCCESS);
  EXPECT_EQ(lines(), (std::vector<std::string>{"one", "tw"}));
}

TEST_F(Source, AnEmptyFileStoresNothingAndStartsAtTheEnd) {
  ASSERT_EQ(load("a.f90", ""), SUCCESS);
  EXPECT_EQ(zor_first_line(), nullptr);
  EXPECT_TRUE(zor_at_eof());
  // At the end the reader returns a newline, which lets loops that wait for the line's end finish.
  EXPECT_EQ(zor_next_char(), '\n');
}

// In free form 132 + 1 = 133 of the 200 characters are stored, and the rest is skipped up to the
// line feed, so "next" still begins a line of its own. With a fixed length of 80 the same rule
// gives 81.
TEST_F(Source, ALineKeepsOneCharacterMoreThanTheWidth) {
  ASSERT_EQ(load("a.f90", std::string(200, 'x') + "\nnext\n"), SUCCESS);
  EXPECT_EQ(lines(), (std::vector<std::string>{std::string(133, 'x'), "next"}));

  zor_scanner_done_1();
  zor_scanner_init_1();
  zor_option.fixed_line_length = 80;
  ASSERT_EQ(load("b.f", std::string(100, 'y') + "\n"), SUCCESS);
  EXPECT_EQ(lines(), (std::vector<std::string>{std::string(81, 'y')}));
}

// A tab among the first six characters pads the line to column 7: "10" gets four blanks. A tab
// that comes as the seventh character is stored as it is, and free form expands none.
TEST_F(Source, FixedFormExpandsATabInTheFirstSixCharacters) {
  // The limit counts characters read, not columns after expansion. The tab and 72 letters are 73,
  // exactly 72 + 1, so nothing is cut although the stored line grows to 78.
  std::string long_statement = "\t" + std::string(72, 'z');  // 73 characters read
  ASSERT_EQ(load("a.f", "\tx = 1\n10\ty = 2\n      \tz\n" + long_statement + "\n"), SUCCESS);
  EXPECT_EQ(lines(), (std::vector<std::string>{"      x = 1", "10    y = 2", "      \tz",
                                               "      " + std::string(72, 'z')}));

  zor_scanner_done_1();
  zor_scanner_init_1();
  ASSERT_EQ(load("b.f90", "\tx = 1\n"), SUCCESS);
  EXPECT_EQ(lines(), (std::vector<std::string>{"\tx = 1"}));
}

// ---------------------------------------------------------------------------
// INCLUDE lines
// ---------------------------------------------------------------------------

TEST_F(Source, IncludeLinesAreReplacedByTheIncludedFile) {
  write("defs.inc", "integer :: i\ninclude \"inner.inc\"\n");
  write("inner.inc", "real :: r\n");
  // The keyword matches in any case, may be indented and may be followed by a comment. Other text
  // after the name, or a missing closing quote, makes the line ordinary source: it is stored
  // unchanged and without a message.
  ASSERT_EQ(load("main.f90",
                 "program p\n   Include 'defs.inc'   ! the declarations\n"
                 "include 'defs.inc' x\ninclude 'defs.inc\nINCLUDE ''\nend\n"),
            SUCCESS);
  EXPECT_EQ(lines(), (std::vector<std::string>{"program p", "integer :: i", "real :: r",
                                               "include 'defs.inc' x", "include 'defs.inc",
                                               "INCLUDE ''", "end"}));
  EXPECT_EQ(messages_, "");

  zor_linebuf *decl = zor_first_line()->next;
  // The line carries the name as written in the INCLUDE line, not the path where the file was
  // found.
  EXPECT_STREQ(decl->name, "defs.inc");
  EXPECT_EQ(decl->linenum, 1);
  // The records form a chain from inner.inc over defs.inc to the main file. inclusion_line counts
  // in the including file, so it is 2 for both links, each for its own file.
  EXPECT_EQ(decl->file->included_by, zor_first_line()->file);
  EXPECT_EQ(decl->file->inclusion_line, 2);
  EXPECT_STREQ(decl->file->save, source_.c_str());
  zor_linebuf *inner = decl->next;
  EXPECT_STREQ(inner->name, "inner.inc");
  EXPECT_EQ(inner->file->included_by, decl->file);
  EXPECT_EQ(inner->file->inclusion_line, 2);
  EXPECT_EQ(decl->next->next->linenum, 3);  // the main file's numbering goes on
}

// A binary fan-out of INCLUDE files, 2^12 lines from 13 files: every file
// is read once, however often it is included, and each inclusion still has
// its own record for the include chain of its lines.
TEST_F(Source, AFileIncludedManyTimesIsReadOnce) {
  write("f0.inc", "x = x + 1\n");
  for (int k = 1; k <= 12; k++) {
    std::string inner = "include 'f" + std::to_string(k - 1) + ".inc'\n";
    write("f" + std::to_string(k) + ".inc", inner + inner);
  }
  ASSERT_EQ(load("main.f90", "program p\ninclude 'f12.inc'\nend\n"), SUCCESS);
  EXPECT_EQ(messages_, "");
  // The 13 are f0 to f12; the main file is not in this count.
  EXPECT_EQ(zor_included_file_reads(), 13);
  std::vector<std::string> text = lines();
  // The two extra lines are "program p" and "end". With "program p" at index 0, index 4096 is the
  // last included line.
  ASSERT_EQ(text.size(), 2u + 4096u);
  EXPECT_EQ(text[4096], "x = x + 1");
  zor_linebuf *first = zor_first_line()->next, *second = first->next;
  EXPECT_NE(first->file, second->file);
  EXPECT_EQ(first->file->inclusion_line, 1);
  EXPECT_EQ(second->file->inclusion_line, 2);
}

TEST_F(Source, IncludeTextBeyondTheWidthIsIgnored) {
  zor_option.form = FORM_FIXED;
  write("defs.inc", "      integer i\n");
  // Six blanks, 18 characters of INCLUDE and 48 blanks fill columns 1 to 72, so "junk" begins in
  // column 73. Were it seen, the line would count as a statement and not as an INCLUDE line.
  ASSERT_EQ(load("main.f", "      include 'defs.inc'" + std::string(48, ' ') + "junk\n"), SUCCESS);
  EXPECT_EQ(lines(), (std::vector<std::string>{"      integer i"}));
}

// Loading still returns SUCCESS, so only the error count tells a caller that something is absent.
// The failed INCLUDE line itself is not stored.
TEST_F(Source, AMissingIncludeIsAnErrorAndLoadingGoesOn) {
  ASSERT_EQ(load("main.f90", "program p\ninclude 'nowhere.inc'\nend\n"), SUCCESS);
  EXPECT_THAT(messages_, HasSubstr("Error: Can't open included file 'nowhere.inc'"));
  EXPECT_EQ(errors(), 1);
  EXPECT_EQ(lines(), (std::vector<std::string>{"program p", "end"}));
}

TEST_F(Source, AnIncludedDirectoryOrDeviceCannotBeOpened) {
  std::filesystem::create_directory(path("sub.inc"));
  // The directory is named by its absolute path. Reading /dev/zero would never reach an end, so it
  // has to be refused and not read.
  write("main.f90", "include '" + path("sub.inc") + "'\ninclude '/dev/zero'\nend\n");
  ASSERT_EQ(load("main.f90"), SUCCESS);
  EXPECT_THAT(messages_, HasSubstr("Can't open included file '" + path("sub.inc") + "'"));
  EXPECT_THAT(messages_, HasSubstr("Can't open included file '/dev/zero'"));
  EXPECT_EQ(errors(), 2);
  EXPECT_EQ(lines(), (std::vector<std::string>{"end"}));
}

TEST_F(Source, AnUnopenableMainFileFails) {
  EXPECT_EQ(load("missing.f90"), FAILURE);
  EXPECT_THAT(messages_, HasSubstr("Error: Can't open file '" + path("missing.f90") + "'"));
  EXPECT_EQ(errors(), 1);
  EXPECT_TRUE(zor_at_eof());

  std::filesystem::create_directory(path("dir.f90"));
  // These loads follow a failed one without restarting the scanner, so a failure must leave it
  // able to try another file.
  EXPECT_EQ(load("dir.f90"), FAILURE);
  EXPECT_THAT(messages_, HasSubstr("Can't open file '" + path("dir.f90") + "'"));

  ASSERT_EQ(mkfifo(path("fifo.f90").c_str(), 0600), 0);
  EXPECT_EQ(load("fifo.f90"), FAILURE);  // must not wait for a writer
  EXPECT_THAT(messages_, HasSubstr("Can't open file '" + path("fifo.f90") + "'"));
}

TEST_F(Source, TheEmptyNameReadsStandardInput) {
  write("input", "x = 1\n");
  // Keeps a second descriptor for the real standard input, since freopen takes over descriptor 0.
  int saved = dup(0);
  ASSERT_NE(freopen(path("input").c_str(), "r", stdin), nullptr);
  zor_option.form = FORM_FREE;
  zor_source_file = "";
  zor_try result = zor_new_file();
  // Standard input is put back before the first assertion on the result; an ASSERT that fails
  // returns at once and would leave the redirected input to later tests.
  dup2(saved, 0);
  close(saved);
  ASSERT_EQ(result, SUCCESS);
  EXPECT_STREQ(zor_source_file, "<stdin>");
  EXPECT_STREQ(zor_first_line()->name, "<stdin>");
  EXPECT_EQ(lines(), (std::vector<std::string>{"x = 1"}));
}

TEST_F(Source, AFileThatIncludesItselfIsFatal) {
  write("self.inc", "include 'self.inc'\n");
  write("main.f90", "include 'self.inc'\n");
  source_ = path("main.f90");
  zor_source_file = source_.c_str();
  // The nesting never ends by itself, so the limit on open files has to stop it. load is avoided
  // because its own stderr capture would get in the way of the one EXPECT_EXIT matches against.
  EXPECT_EXIT((void)zor_new_file(), testing::ExitedWithCode(1),
              "Fatal Error: Too many include files.  Recursive includes\\?");
}

TEST_F(Source, FiveHundredFilesMayBeOpenAtOnce) {
  // The main file and 499 nested includes load; one more level is fatal.
  for (int i = 1; i < 499; i++)
    write("n" + std::to_string(i) + ".inc", "include 'n" + std::to_string(i + 1) + ".inc'\n");
  write("n499.inc", "x = 1\n");
  ASSERT_EQ(load("main.f90", "include 'n1.inc'\n"), SUCCESS);
  EXPECT_EQ(lines(), (std::vector<std::string>{"x = 1"}));

  // The chain grows from main plus n1 to n499, which is 500 files, to 501. zor_source_file still
  // points at main.f90 from the load above.
  write("n499.inc", "include 'n500.inc'\n");
  write("n500.inc", "x = 1\n");
  zor_scanner_done_1();
  zor_scanner_init_1();
  EXPECT_EXIT((void)zor_new_file(), testing::ExitedWithCode(1), "Too many include files");
}

// ---------------------------------------------------------------------------
// Fixed-form reading
// ---------------------------------------------------------------------------

TEST_F(Source, FixedFormSkipsBlanksAndFoldsLetters) {
  ASSERT_EQ(load("a.f", "      GO TO I\n      X\tY = 1\n"), SUCCESS);
  EXPECT_EQ(statement(), "gotoi");
  EXPECT_EQ(statement(), "xy=1");
  EXPECT_TRUE(zor_at_eof());
}

TEST_F(Source, FixedFormStringContinuesWithThePaddingToColumn72) {
  ASSERT_EQ(load("a.f", "      X = 'AB\n     1CD'\n      END\n"), SUCCESS);
  std::string head;
  // Reads up to and including the opening quote, which is where literal_body expects to begin.
  for (int c; (c = zor_next_char()) != '\'';) head.push_back(static_cast<char>(c));
  EXPECT_EQ(head, "x=");
  // The first line ends in column 13, so 72 - 13 = 59 blanks belong to the string before the
  // continuation's "CD".
  EXPECT_EQ(literal_body('\''), "AB" + std::string(59, ' ') + "CD");
  EXPECT_EQ(statement(), "");
  EXPECT_EQ(statement(), "end");
}

TEST_F(Source, FixedFormContinuationRules) {
  ASSERT_EQ(load("a.f",
                 "      A = 1 +\n"
                 "C a comment line\n"
                 "* another\n"
                 "d debug line\n"
                 "\n"
                 "    ! indented comment\n"
                 "     &2 + ! trailing comment\n"
                 "     !3\n"
                 "      B = 4\n"
                 "     05\n"
                 "    1 C = 6\n"
                 "123456\n"),
            SUCCESS);
  // Comment lines, the "d" line and the blank line do not break a statement that continues after
  // them. In column 6 even "!" is a continuation mark, which is why the "3" behind it counts,
  // while "!" in column 5 starts a comment.
  EXPECT_EQ(statement(), "a=1+2+3");
  EXPECT_EQ(statement(), "b=4");
  EXPECT_EQ(statement(), "05");  // a 0 in column 6 starts a new statement
  EXPECT_EQ(statement(), "1c=6");
  // Column 6 holds a "6", but a continuation needs columns 1 to 5 blank, so this line is a
  // statement of its own.
  EXPECT_EQ(statement(), "123456");
  EXPECT_TRUE(zor_at_eof());
}

TEST_F(Source, FixedFormStatementFieldEndsAtTheWidth) {
  // The six blanks and "X = 1" take 11 columns, and 61 blanks fill the line up to column 72.
  std::string line = "      X = 1" + std::string(61, ' ') + "99";  // 99 in columns 73-74
  ASSERT_EQ(load("a.f", line + "\n" + line + "\n"), SUCCESS);
  testing::internal::CaptureStderr();
  EXPECT_EQ(statement(), "x=1");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(warnings(), 0);

  zor_scanner_done_1();
  zor_scanner_init_1();
  // An explicit 1 has to survive a fixed-form load, where the first half of the test got no
  // warning.
  zor_option.line_truncation = 1;
  ASSERT_EQ(load("b.f", line + "\n" + line + "\n"), SUCCESS);
  testing::internal::CaptureStderr();
  zor_locus start = zor_current_locus;
  EXPECT_EQ(statement(), "x=1");
  zor_current_locus = start;
  EXPECT_EQ(statement(), "x=1");
  EXPECT_EQ(statement(), "x=1");
  std::string out = testing::internal::GetCapturedStderr();
  EXPECT_THAT(out, HasSubstr("Warning (115): Line 1 of " + source_ + " is being truncated"));
  EXPECT_THAT(out, HasSubstr("Warning (115): Line 2 of " + source_ + " is being truncated"));
  EXPECT_EQ(warnings(), 2);
}

TEST_F(Source, FixedFormLinesShorterThanTheWidthEndAtColumn72) {
  zor_option.fixed_line_length = 132;
  ASSERT_EQ(load("a.f", "      X = 'A\n     &B'\n"), SUCCESS);
  (void)zor_next_char();
  (void)zor_next_char();
  (void)zor_next_char();
  // Although lines may be 132 long, a short line is padded only to column 72: "A" stands in column
  // 12, which leaves 60 blanks.
  EXPECT_EQ(literal_body('\''), "A" + std::string(60, ' ') + "B");
}

// ---------------------------------------------------------------------------
// Free-form reading
// ---------------------------------------------------------------------------

TEST_F(Source, FreeFormContinuationDropsTheLeadingAmpersandsIndentation) {
  // The blank before the trailing "&" stays, and a leading "&" drops what stands before it: "b + "
  // and " c" give two blanks. Without a leading "&" the line's own indentation counts, giving
  // three.
  ASSERT_EQ(load("a.f90", "a = b + &\n  & c\na = b + &\n\n  ! note\n  c\n"), SUCCESS);
  EXPECT_EQ(statement(true), "a = b +  c");
  EXPECT_EQ(statement(true), "a = b +   c");
  EXPECT_TRUE(zor_at_eof());
}

// An ampersand continues a line only when nothing but blanks follows, or, outside a string, a
// comment. Inside the string "& ! not a comment" is plain text, and "p & q" is passed on for the
// parser to judge, with no error from the reader.
TEST_F(Source, FreeFormAmpersandRulesInAndOutsideStrings) {
  ASSERT_EQ(load("a.f90",
                 "x = 1 & ! continued\n"
                 "  & + 2\n"
                 "s = 'a& ! not a comment'\n"
                 "t = 'b&\n"
                 "   &c'\n"
                 "u = p & q\n"),
            SUCCESS);
  EXPECT_EQ(statement(true), "x = 1  + 2");
  // Five reads step over the name, the equals sign, the two blanks and the opening quote.
  for (int i = 0; i < 5; i++) (void)zor_next_char_literal(0);
  EXPECT_EQ(literal_body('\''), "a& ! not a comment");
  EXPECT_EQ(statement(true), "");
  for (int i = 0; i < 5; i++) (void)zor_next_char_literal(0);
  EXPECT_EQ(literal_body('\''), "bc");
  EXPECT_EQ(statement(true), "");
  EXPECT_EQ(statement(true), "u = p & q");
  EXPECT_EQ(errors(), 0);
}

TEST_F(Source, FreeFormStringWithoutLeadingAmpersandIsReportedOnce) {
  ASSERT_EQ(load("a.f90", "s = 'a&\n   b'\nt = 'c&\n d'\n"), SUCCESS);
  testing::internal::CaptureStderr();
  for (int i = 0; i < 5; i++) (void)zor_next_char_literal(0);
  // With no leading "&" the string goes on from column 1, so the three blanks of indentation
  // become part of it.
  EXPECT_EQ(literal_body('\''), "a   b");
  EXPECT_EQ(statement(true), "");
  for (int i = 0; i < 5; i++) (void)zor_next_char_literal(0);
  EXPECT_EQ(literal_body('\''), "c d");
  std::string out = testing::internal::GetCapturedStderr();
  EXPECT_THAT(out, HasSubstr("Error: Missing '&' in continued character constant at (1)"));
  EXPECT_THAT(out, HasSubstr(":2\n"));
  EXPECT_EQ(errors(), 1);
}

TEST_F(Source, FreeFormLongLineIsTruncatedWithOneWarning) {
  // "x = 1" and 127 blanks fill columns 1 to 132, so "+ 2" starts just past the width and must
  // never reach the parser, on a first or a repeated reading.
  std::string line = "x = 1" + std::string(127, ' ') + "+ 2" + std::string(5, ' ');  // 140
  ASSERT_EQ(load("a.f90", line + "\ny = 2\n"), SUCCESS);
  testing::internal::CaptureStderr();
  zor_locus start = zor_current_locus;
  for (int pass = 0; pass < 3; pass++) {
    zor_current_locus = start;
    EXPECT_EQ(statement(true), "x = 1" + std::string(127, ' '));
  }
  EXPECT_EQ(statement(true), "y = 2");
  std::string out = testing::internal::GetCapturedStderr();
  EXPECT_THAT(out, HasSubstr("Warning (115): Line 1 of " + source_ + " is being truncated"));
  EXPECT_EQ(warnings(), 1);
}

// The line is 208 characters long, but only a comment crosses the width. No statement text is
// lost, so no warning is due.
TEST_F(Source, ALongTrailingCommentIsNotReported) {
  ASSERT_EQ(load("a.f90", "x = 1 ! " + std::string(200, 'c') + "\n"), SUCCESS);
  testing::internal::CaptureStderr();
  EXPECT_EQ(statement(true), "x = 1 ");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(Source, CharactersAbove127PassUnchanged) {
  ASSERT_EQ(load("a.f90", "s = '\xc3\xa9\xff\xc9'\n"), SUCCESS);
  for (int i = 0; i < 5; i++) (void)zor_next_char();
  // Bytes have to come back as values from 0 to 255. Through a signed char 0xff would turn into
  // -1, and peeking and reading have to agree on it.
  EXPECT_EQ(zor_next_char_literal(1), 0xc3);
  EXPECT_EQ(zor_next_char_literal(1), 0xa9);
  EXPECT_EQ(zor_peek_char(), 0xff);
  EXPECT_EQ(zor_next_char(), 0xff);
  EXPECT_EQ(zor_next_char(), 0xc9);  // not folded
}

// ---------------------------------------------------------------------------
// Positions, comments and recovery
// ---------------------------------------------------------------------------

TEST_F(Source, CommentSkippingAndLinePredicates) {
  ASSERT_EQ(load("a.f90", "\n  ! comment\n   \n  x  = 1\n"), SUCCESS);
  EXPECT_TRUE(zor_at_bol());
  zor_skip_comments();
  EXPECT_EQ(zor_current_locus.lb->linenum, 4);
  EXPECT_EQ(zor_current_locus.column, 1);
  zor_gobble_whitespace();
  EXPECT_EQ(zor_current_locus.column, 3);
  EXPECT_FALSE(zor_at_bol());
  EXPECT_EQ(zor_peek_char(), 'x');
  EXPECT_EQ(zor_next_char(), 'x');
  zor_gobble_whitespace();
  EXPECT_EQ(zor_next_char(), '=');
  zor_skip_comment_line();
  EXPECT_TRUE(zor_at_eof());
  EXPECT_TRUE(zor_at_end());
  EXPECT_TRUE(zor_at_eol());
  // Advancing at the end has to change nothing, since callers such as statement() advance without
  // looking.
  zor_advance_line();
  EXPECT_TRUE(zor_at_end());
}

TEST_F(Source, ReadingPastTheLastLineAndComingBack) {
  ASSERT_EQ(load("a.f", "      X = 1\n"), SUCCESS);
  zor_locus start = zor_current_locus;
  EXPECT_EQ(statement(), "x=1");
  EXPECT_TRUE(zor_at_eof());
  zor_current_locus = start;
  EXPECT_EQ(zor_next_char(), 'x');
}

TEST_F(Source, ErrorRecoverySkipsStringsAndStopsAfterASemicolon) {
  ASSERT_EQ(load("a.f90", "x = 'a;b' ; y = 1\nx = 'a\\';b' ; y = 2\nz = \"q\\\n w = 2\n"), SUCCESS);
  zor_error_recovery();
  EXPECT_EQ(statement(true), " y = 1");
  zor_error_recovery();  // a backslash takes the next character with it
  EXPECT_EQ(statement(true), " y = 2");
  zor_error_recovery();
  EXPECT_EQ(zor_current_locus.lb->linenum, 4);
  EXPECT_EQ(statement(true), " w = 2");
  zor_error_recovery();
  EXPECT_TRUE(zor_at_eof());
}

}  // namespace

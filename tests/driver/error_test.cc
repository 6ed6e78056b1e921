// The message display (positions, markers, include chains, shifted and
// cut lines, unprintable characters), the conversions, and the buffering
// and counting rules of the diagnostics.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "message_fixture.h"
#include "parse/parse.h"
#include "source/source.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Checks the text that the message functions write to standard error and the counts they leave
// behind. Each test builds files and lines through the fixture, points a zor_locus into them,
// captures the stream, raises a message and compares the whole output. With buffering on, a
// message appears and is counted when zor_error_check or zor_warning_check runs, so those tests
// also depend on the order of raise, clear, push, pop and check. The counts, the pending messages
// and zor_suppress_error are global state, so SetUp and TearDown reset them around each test.
// Paths that end the process run inside EXPECT_EXIT, in a child process.
class Diagnostics : public MessageFixture {
 protected:
  void SetUp() override {
    MessageFixture::SetUp();
    // Cleared here as well as in the test that sets it, so a value left behind cannot silence the
    // errors a later test expects.
    zor_suppress_error = 0;
  }
  // The base class frees the hand-built records and drops pending messages first; the options,
  // which a test may have changed through zor_parse_arg, are closed after that.
  void TearDown() override {
    MessageFixture::TearDown();
    zor_options_done();
  }
  // zor_get_errors takes the warning pointer first and the error pointer second, and is given null
  // for the count that is not wanted.
  static int error_count() {
    int e;
    zor_get_errors(nullptr, &e);
    return e;
  }
  static int warning_count() {
    int w;
    zor_get_errors(&w, nullptr);
    return w;
  }
};

TEST_F(Diagnostics, OnePosition) {
  zor_file *f = make_file("t.f90");
  zor_linebuf *lb = make_line(f, 3, "  x = y +* 2");
  // Offsets are zero-based, so 8 is the '+' of "+*" and the marker line carries eight blanks
  // before the 1.
  zor_locus l = at(lb, 8);
  CaptureStderr();
  zor_error("Syntax error at %L", &l);
  EXPECT_EQ(GetCapturedStderr(),
            "In file t.f90:3\n"
            "\n"
            "  x = y +* 2\n"
            "        1\n"
            "Error: Syntax error at (1)\n");
  EXPECT_EQ(error_count(), 1);
}

TEST_F(Diagnostics, CurrentPosition) {
  zor_file *f = make_file("c.f90");
  zor_linebuf *lb = make_line(f, 1, "abc");
  // The global position is put back before the test ends, because TearDown frees the line it
  // points into and would otherwise leave it dangling.
  zor_locus saved = zor_current_locus;
  zor_current_locus = at(lb, 2);
  CaptureStderr();
  zor_warning(99, "Odd %s at %C", "thing");
  zor_current_locus = saved;
  EXPECT_EQ(GetCapturedStderr(),
            "In file c.f90:1\n\nabc\n  1\nWarning (99): Odd thing at (1)\n");
  EXPECT_EQ(warning_count(), 1);
  EXPECT_EQ(error_count(), 0);
}

TEST_F(Diagnostics, TwoPositionsOnOneLineShareOneDisplay) {
  zor_file *f = make_file("t.f90");
  zor_linebuf *lb = make_line(f, 7, "    call sub(a, b)      ! twenty apart");
  // The markers stand at columns 4 and 24, which leaves 19 blanks between the two digits.
  zor_locus l1 = at(lb, 4), l2 = at(lb, 24);
  CaptureStderr();
  zor_error("Between %L and %L", &l1, &l2);
  EXPECT_EQ(GetCapturedStderr(),
            "In file t.f90:7\n\n"
            "    call sub(a, b)      ! twenty apart\n"
            "    1                   2\n"
            "Error: Between (1) and (2)\n");
}

TEST_F(Diagnostics, TwoPositionsInReverseOrderOnOneLine) {
  zor_file *f = make_file("t.f90");
  zor_linebuf *lb = make_line(f, 1, "abcdefgh");
  // The digits follow the order of the arguments and not the order on the line: the first argument
  // is offset 6, so the 1 stands to the right of the 2.
  zor_locus l1 = at(lb, 6), l2 = at(lb, 1);
  CaptureStderr();
  zor_error("%L %L", &l1, &l2);
  EXPECT_EQ(GetCapturedStderr(),
            "In file t.f90:1\n\nabcdefgh\n 2    1\nError: (1) (2)\n");
}

TEST_F(Diagnostics, TwoPositionsOnDifferentLines) {
  zor_file *f = make_file("t.f90");
  zor_linebuf *first = make_line(f, 2, "  integer :: n");
  std::string second_text = std::string(70, ' ') + "n = 1";
  zor_linebuf *second = make_line(f, 9, second_text);
  // Offset 13 is the 'n' of the first line. Offset 70 less the 20 columns kept before it gives a
  // shift of 50, so 20 of the 70 blanks remain ahead of "n = 1".
  zor_locus l1 = at(first, 13), l2 = at(second, 70);
  CaptureStderr();
  zor_error("Symbol 'n' at %L conflicts with %L", &l1, &l2);
  // The second position stands beyond column 60, so its line is shown
  // from 20 columns before it.
  EXPECT_EQ(GetCapturedStderr(),
            "In file t.f90:2\n\n"
            "  integer :: n\n"
            "             1\n"
            "In file t.f90:9\n\n" +
                std::string(20, ' ') + "n = 1\n" + std::string(20, ' ') +
                "2\n"
                "Error: Symbol 'n' at (1) conflicts with (2)\n");
}

TEST_F(Diagnostics, TwoFarApartPositionsOnOneLineGetTwoDisplays) {
  zor_file *f = make_file("t.f90");
  // The text is 76 characters long, so the first display shows it whole. The second position, 75,
  // lies beyond column 60 and gets its own display starting at 75 - 20 = 55: twenty dots, then the
  // 'b' with the 2 under it.
  std::string text = "a" + std::string(74, '.') + "b";
  zor_linebuf *lb = make_line(f, 4, text);
  zor_locus l1 = at(lb, 0), l2 = at(lb, 75);
  CaptureStderr();
  zor_error("%L %L", &l1, &l2);
  EXPECT_EQ(GetCapturedStderr(),
            "In file t.f90:4\n\n" + text + "\n1\n" +
                "In file t.f90:4\n\n" + std::string(20, '.') + "b\n" +
                std::string(20, ' ') + "2\nError: (1) (2)\n");
}

TEST_F(Diagnostics, LongLineIsShiftedToThePosition) {
  zor_file *f = make_file("long.f90");
  std::string text;
  // A repeating alphabet makes a wrong shift visible, since neighbouring columns hold different
  // letters; a line of one repeated character would hide it.
  for (int i = 0; i < 150; i++) text += static_cast<char>('a' + i % 26);
  zor_linebuf *lb = make_line(f, 1, text);
  // The line is shown from offset 95, so the marker for offset 100 stands at column 5. The
  // remaining 55 characters fit the width and are not cut.
  zor_locus l = at(lb, 100);
  CaptureStderr();
  zor_error("Here %L", &l);
  EXPECT_EQ(GetCapturedStderr(), "In file long.f90:1\n\n" + text.substr(95) +
                                     "\n     1\nError: Here (1)\n");
}

TEST_F(Diagnostics, LongLineIsCutToTheWidth) {
  zor_file *f = make_file("long.f90");
  // The position at column 3 needs no shift, so only the cut applies: 79 of the 200 characters are
  // shown.
  std::string text(200, 'x');
  zor_linebuf *lb = make_line(f, 1, text);
  zor_locus l = at(lb, 3);
  CaptureStderr();
  zor_error("Here %L", &l);
  EXPECT_EQ(GetCapturedStderr(), "In file long.f90:1\n\n" +
                                     std::string(79, 'x') +
                                     "\n   1\nError: Here (1)\n");
}

TEST_F(Diagnostics, TwoPositionsOnAShiftedLine) {
  zor_file *f = make_file("t.f90");
  // After the shift of 25, 95 of the 120 characters remain and are cut to 79. The marker line is
  // not trimmed: 65 blanks, the 1, 9 blanks, the 2 and 25 more blanks make 101 characters, columns
  // 0 to 100.
  std::string text(120, '-');
  zor_linebuf *lb = make_line(f, 1, text);
  zor_locus l1 = at(lb, 90), l2 = at(lb, 100);
  CaptureStderr();
  zor_error("%L %L", &l1, &l2);
  // The larger column is 100: shift 25, markers at 65 and 75, and the
  // marker line runs to column 100.
  EXPECT_EQ(GetCapturedStderr(),
            "In file t.f90:1\n\n" + std::string(95, '-').substr(0, 79) + "\n" +
                std::string(65, ' ') + "1" + std::string(9, ' ') + "2" +
                std::string(25, ' ') + "\nError: (1) (2)\n");
}

TEST_F(Diagnostics, TabsAndControlCharacters) {
  zor_file *f = make_file("t.f");
  // The tab is shown as one blank, so offset 2, the '=', keeps column 2. The bytes 01 and E9 are
  // written as a backslash, an x and two hex digits; they come after the marker and do not move
  // it.
  zor_linebuf *lb = make_line(f, 1, "\tx=1\x01y\xe9z");
  zor_locus l = at(lb, 2);
  CaptureStderr();
  zor_error("At %L", &l);
  EXPECT_EQ(GetCapturedStderr(),
            "In file t.f:1\n\n x=1\\x01y\\xE9z\n  1\nError: At (1)\n");
}

// Bytes shown in four characters (a UTF-8 name in a string, a control
// character) move the marker with the text that follows them.
TEST_F(Diagnostics, MarkerStaysUnderItsCharacterAfterBytesShownInHex) {
  zor_file *f = make_file("t.f90");
  zor_linebuf *lb = make_line(f, 1, "s = 'caf\xc3\xa9' // \x01x");
  // Offset 14 is the blank after the slashes. The two UTF-8 bytes before it take four columns each
  // instead of one, adding 3 + 3, so the marker stands at column 20.
  zor_locus l = at(lb, 14);
  CaptureStderr();
  zor_error("At %L", &l);
  EXPECT_EQ(GetCapturedStderr(), "In file t.f90:1\n\ns = 'caf\\xC3\\xA9' // \\x01x\n" +
                                     std::string(20, ' ') + "1\nError: At (1)\n");

  // Offset 10 follows two widened bytes and moves to 16. Offset 16 follows three, the control
  // character included, and moves to 25, which leaves eight blanks between the digits.
  zor_locus l1 = at(lb, 10), l2 = at(lb, 16);
  CaptureStderr();
  zor_error("%L %L", &l1, &l2);
  EXPECT_EQ(GetCapturedStderr(), "In file t.f90:1\n\ns = 'caf\\xC3\\xA9' // \\x01x\n" +
                                     std::string(16, ' ') + "1" + std::string(8, ' ') +
                                     "2\nError: (1) (2)\n");
}

TEST_F(Diagnostics, IncludeChain) {
  zor_file *main_file = make_file("main.f90");
  zor_file *inc = make_file("inc.h", main_file, 5);
  zor_file *inner = make_file("inner.h", inc, 2);
  zor_linebuf *lb = make_line(inc, 2, "  real :: r");
  zor_locus l = at(lb, 2);
  CaptureStderr();
  zor_error("Bad %L", &l);
  EXPECT_EQ(GetCapturedStderr(),
            "In file inc.h:2\n\n"
            "    Included at main.f90:5\n\n"
            "  real :: r\n"
            "  1\n"
            "Error: Bad (1)\n");

  // One level deeper, the same walk prints two "Included at" entries before the source line.
  zor_linebuf *deep = make_line(inner, 1, "x");
  l = at(deep, 0);
  CaptureStderr();
  zor_error("Bad %L", &l);
  EXPECT_EQ(GetCapturedStderr(),
            "In file inner.h:1\n\n"
            "    Included at inc.h:2\n\n"
            "    Included at main.f90:5\n\n"
            "x\n"
            "1\n"
            "Error: Bad (1)\n");
}

TEST_F(Diagnostics, SyntaxErrorNamesTheStatement) {
  zor_file *f = make_file("s.f90");
  zor_linebuf *lb = make_line(f, 4, "go to (");
  zor_locus saved = zor_current_locus;
  zor_current_locus = at(lb, 6);
  CaptureStderr();
  // The caller passes only the statement code; the position comes from zor_current_locus, which
  // must therefore be set before the call.
  zor_syntax_error(ST_GOTO);
  zor_current_locus = saved;
  EXPECT_EQ(GetCapturedStderr(),
            "In file s.f90:4\n\ngo to (\n      1\n"
            "Error: Syntax error in GOTO statement at (1)\n");
}

TEST_F(Diagnostics, NoPositionMeansNoDisplay) {
  CaptureStderr();
  zor_error("Plain %d%% of %s, %c%i", -42, "it", 'q', 7);
  EXPECT_EQ(GetCapturedStderr(), "Error: Plain -42% of it, q7\n");
}

TEST_F(Diagnostics, UnknownConversionPrintsNothing) {
  CaptureStderr();
  // The unknown %q consumes no argument: "c" is still there for the %s that follows.
  zor_error("a%qb %s", "c");
  EXPECT_EQ(GetCapturedStderr(), "Error: ab c\n");
}

TEST_F(Diagnostics, MissingLocusIsDuringInitialization) {
  CaptureStderr();
  // The cast gives the variadic argument the pointer type that %L reads. The text still says (1),
  // although there is no line to show.
  zor_error("Bad value at %L", static_cast<const zor_locus *>(nullptr));
  EXPECT_EQ(GetCapturedStderr(),
            "<During initialization>\n\nError: Bad value at (1)\n");
}

TEST_F(Diagnostics, ThirdPositionReplacesTheSecond) {
  zor_file *f = make_file("t.f90");
  zor_linebuf *a = make_line(f, 1, "aaaa");
  zor_linebuf *b = make_line(f, 2, "bbbb");
  zor_linebuf *c = make_line(f, 3, "cccc");
  zor_locus la = at(a, 1), lb = at(b, 2), lc = at(c, 3);
  CaptureStderr();
  zor_error("%L %L %L", &la, &lb, &lc);
  EXPECT_EQ(GetCapturedStderr(),
            "In file t.f90:1\n\naaaa\n 1\n"
            "In file t.f90:3\n\ncccc\n   2\n"
            "Error: (1) (2) (2)\n");
}

TEST_F(Diagnostics, BufferedErrorsKeepOnlyTheLast) {
  zor_buffer_error(1);
  CaptureStderr();
  zor_error("first");
  zor_error("second");
  zor_error("third %d", 3);
  EXPECT_EQ(GetCapturedStderr(), "");
  // A buffered error is counted when it is checked, not when it is raised: three calls leave the
  // count at 0, and the single check that prints raises it to 1.
  EXPECT_EQ(error_count(), 0);

  CaptureStderr();
  EXPECT_TRUE(zor_error_check());
  EXPECT_FALSE(zor_error_check());
  EXPECT_EQ(GetCapturedStderr(), "Error: third 3\n");
  EXPECT_EQ(error_count(), 1);
}

TEST_F(Diagnostics, BufferedMessageKeepsItsDisplay) {
  zor_file *f = make_file("t.f90");
  zor_linebuf *lb = make_line(f, 1, "xyz");
  zor_locus l = at(lb, 1);
  zor_buffer_error(1);
  zor_error("At %L", &l);
  // Turning buffering off neither prints nor discards the pending error; it waits for the check.
  zor_buffer_error(0);
  CaptureStderr();
  EXPECT_TRUE(zor_error_check());
  EXPECT_EQ(GetCapturedStderr(), "In file t.f90:1\n\nxyz\n 1\nError: At (1)\n");
}

// The display of a buffered message shows the positions as they were when
// it was made (%C included), through a push, another message and a pop, and
// a warning keeps its own.
TEST_F(Diagnostics, BufferedDisplayFollowsItsMessage) {
  zor_file *f = make_file("t.f90");
  zor_linebuf *one = make_line(f, 1, "a = b");
  zor_linebuf *two = make_line(f, 2, "c = d");
  zor_locus l = at(one, 4);
  zor_locus saved_locus = zor_current_locus;
  zor_current_locus = at(one, 0);
  zor_buffer_error(1);
  zor_error("From %C to %L", &l);
  zor_current_locus = at(two, 2);
  zor_warning(104, "Here %C");
  zor_error_buf *saved = static_cast<zor_error_buf *>(zor_getmem(sizeof(zor_error_buf)));
  zor_push_error(saved);
  zor_error("Other at %C");
  zor_pop_error(saved);
  // The global position changes again before anything is printed, so a display that read it at
  // check time would not show the expected lines.
  zor_current_locus = saved_locus;
  zor_buffer_error(0);
  CaptureStderr();
  EXPECT_TRUE(zor_error_check());
  zor_warning_check();
  EXPECT_EQ(GetCapturedStderr(),
            "In file t.f90:1\n\na = b\n1   2\nError: From (1) to (2)\n"
            "In file t.f90:2\n\nc = d\n  1\nWarning (104): Here (1)\n");
  zor_free(saved);
}

TEST_F(Diagnostics, BufferedWarningsAndClearing) {
  zor_buffer_error(1);
  CaptureStderr();
  zor_warning(103, "one");
  zor_warning(104, "two");
  zor_error("dropped");
  zor_clear_error();
  // Clearing the error leaves the pending warning alone. The first zor_warning_check prints it and
  // the second finds nothing, so only one of the two warnings raised is counted.
  EXPECT_FALSE(zor_error_check());
  zor_warning_check();
  zor_warning_check();
  EXPECT_EQ(GetCapturedStderr(), "Warning (104): two\n");
  EXPECT_EQ(warning_count(), 1);
  EXPECT_EQ(error_count(), 0);

  CaptureStderr();
  zor_warning(105, "three");
  zor_clear_warning();
  zor_warning_check();
  EXPECT_EQ(GetCapturedStderr(), "");
  EXPECT_EQ(warning_count(), 1);
}

TEST_F(Diagnostics, ImmediateMessagesWhileBuffering) {
  zor_buffer_error(1);
  zor_error("pending");
  CaptureStderr();
  zor_error_now("now");
  zor_warning_now(7, "warned");
  EXPECT_EQ(GetCapturedStderr(), "Error: now\nWarning (7): warned\n");
  EXPECT_EQ(error_count(), 1);
  EXPECT_EQ(warning_count(), 1);

  // Buffering and the pending error are untouched.
  CaptureStderr();
  // Were buffering off by now, this would print at once and the check would then print "pending"
  // as well. The count of 2 is made of "now" and "replaced"; "pending" was never counted.
  zor_error("replaced");
  EXPECT_TRUE(zor_error_check());
  EXPECT_EQ(GetCapturedStderr(), "Error: replaced\n");
  EXPECT_EQ(error_count(), 2);
}

TEST_F(Diagnostics, SuppressedWarningIsNeitherPrintedNorCounted) {
  const char *args[] = {"-Wno=115,116", nullptr};
  // An assertion rather than an expectation, since the rest of the test means nothing if the
  // option is not accepted.
  ASSERT_EQ(zor_parse_arg(2, const_cast<char **>(args)), 1);
  CaptureStderr();
  zor_warning(115, "cut");
  zor_warning_now(116, "free form");
  // The warning numbers are tried on all three routes: zor_warning unbuffered, zor_warning_now,
  // and zor_warning while buffering, where the check must find nothing to print.
  zor_buffer_error(1);
  zor_warning(116, "free form");
  zor_warning_check();
  zor_buffer_error(0);
  zor_warning(117, "shown");
  EXPECT_EQ(GetCapturedStderr(), "Warning (117): shown\n");
  EXPECT_EQ(warning_count(), 1);
}

TEST_F(Diagnostics, SuppressErrorSilencesOnlyZorError) {
  zor_suppress_error = 1;
  CaptureStderr();
  zor_error("quiet");
  zor_warning(5, "loud");
  EXPECT_EQ(GetCapturedStderr(), "Warning (5): loud\n");
  EXPECT_EQ(error_count(), 0);
  zor_suppress_error = 0;
}

TEST_F(Diagnostics, PushAndPopThePendingError) {
  zor_buffer_error(1);
  zor_error("saved");
  zor_error_buf *saved =
      static_cast<zor_error_buf *>(zor_getmem(sizeof(zor_error_buf)));
  // The push moves the pending error into the caller's buffer and leaves none pending, as the next
  // check shows. The pop puts it back over whatever was raised in between; the buffer still
  // belongs to the caller, who frees it.
  zor_push_error(saved);
  EXPECT_FALSE(zor_error_check());
  zor_error("overwritten");
  zor_pop_error(saved);
  CaptureStderr();
  EXPECT_TRUE(zor_error_check());
  EXPECT_EQ(GetCapturedStderr(), "Error: saved\n");
  zor_free(saved);
}

TEST_F(Diagnostics, FlagErrorCountsSilently) {
  CaptureStderr();
  // Raises the error count with no message at all.
  zor_flag_error();
  EXPECT_EQ(GetCapturedStderr(), "");
  EXPECT_EQ(error_count(), 1);
}

TEST_F(Diagnostics, TooManyErrorsFromTheBuffer) {
  EXPECT_EXIT(
      {
        zor_buffer_error(1);
        for (int i = 1; i <= 9; i++) {
          // Each round raises and checks one error, so nine are printed and counted without
          // reaching the limit. The tenth check prints its error and then exits with code 1; the
          // closing $ in the pattern would fail if "not reached" were printed.
          zor_error("error %d", i);
          zor_error_check();
        }
        fprintf(stderr, "nine printed\n");
        zor_error("error 10");
        zor_error_check();
        fprintf(stderr, "not reached\n");
      },
      ::testing::ExitedWithCode(1),
      "Error: error 9\nnine printed\nError: error 10\n"
      "Fatal Error: Too many errors, aborting.\n$");
}

TEST_F(Diagnostics, ImmediateErrorsDoNotApplyTheLimit) {
  EXPECT_EXIT(
      {
        for (int i = 0; i < 12; i++) zor_error("immediate");
        fprintf(stderr, "still running\n");
        zor_buffer_error(1);
        zor_error("buffered");
        zor_error_check();
      },
      ::testing::ExitedWithCode(1),
      "still running\nError: buffered\n"
      "Fatal Error: Too many errors, aborting.\n$");
}

TEST_F(Diagnostics, FatalAndInternalErrors) {
  EXPECT_EXIT(zor_fatal_error("Need a file to compile"),
              ::testing::ExitedWithCode(1),
              "^Fatal Error: Need a file to compile\n$");
  // Internal errors exit with code 3 and fatal ones with 1. The pattern is a regular expression,
  // so the parentheses of the message are escaped.
  EXPECT_EXIT(zor_internal_error("f(): Bad %s", "thing"),
              ::testing::ExitedWithCode(3), "^Internal error: f\\(\\): Bad thing\n$");
  // A fatal error while buffering is printed, and the pending message lost.
  EXPECT_EXIT(
      {
        zor_buffer_error(1);
        zor_error("pending");
        zor_fatal_error("stop");
      },
      ::testing::ExitedWithCode(1), "^Fatal Error: stop\n$");
}

TEST_F(Diagnostics, BufferOverflowIsAnInternalError) {
  // The text alone is as long as the buffer, so the label and the terminating zero cannot fit.
  // Errors and warnings are tried separately because the overflow message names the buffer
  // concerned.
  std::string huge(ZOR_ERROR_BUFFER_SIZE, 'h');
  EXPECT_EXIT(
      {
        zor_buffer_error(1);
        zor_error("%s", huge.c_str());
      },
      ::testing::ExitedWithCode(3),
      "Internal error: error_char\\(\\): Error buffer overflow\n$");
  EXPECT_EXIT(
      {
        zor_buffer_error(1);
        zor_warning(1, "%s", huge.c_str());
      },
      ::testing::ExitedWithCode(3),
      "Internal error: error_char\\(\\): Warning buffer overflow\n$");
  // The longest message that fits: 8999 bytes with the terminating zero.
  zor_buffer_error(1);
  // The 8 stands for "Error: " (7 bytes) and the newline (1). With them the output is
  // ZOR_ERROR_BUFFER_SIZE - 1 bytes, which leaves one for the zero. The children above had their
  // own copies of the state, so nothing is pending here beforehand.
  zor_error("%s", huge.substr(0, ZOR_ERROR_BUFFER_SIZE - 1 - 8).c_str());
  zor_buffer_error(0);
  CaptureStderr();
  EXPECT_TRUE(zor_error_check());
  EXPECT_EQ(GetCapturedStderr().size(), static_cast<size_t>(ZOR_ERROR_BUFFER_SIZE - 1));
}

TEST_F(Diagnostics, StatusGoesToStandardOutput) {
  testing::internal::CaptureStdout();
  zor_status("Warnings: %d  Errors: %d\n", 1, 0);
  zor_status_char('!');
  // The text ends without a newline, so it is flushed explicitly before the captured output is
  // read.
  fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Warnings: 1  Errors: 0\n!");
}

}  // namespace

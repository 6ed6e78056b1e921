// The one-line and JSON forms of the messages: labels, positions and the
// warning number in their places, file columns of widened fixed-form tabs,
// include chains, escaping that keeps every message on one line (and every
// JSON line valid), and buffering in these forms.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "message_fixture.h"
#include "source/source.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Checks the same message functions when zor_option.diagnostics_format selects the plain one-line
// form or the JSON form. Each test sets the format, raises messages at positions in hand-built
// lines and compares whole output lines, so labels, separators and field order are all fixed by
// the expected strings. The format is global, so TearDown puts back DIAGNOSTICS_DISPLAY, the form
// other tests rely on. Buffered messages go through the same check, clear, push and pop calls as
// in the display form.
class MessageForms : public MessageFixture {
 protected:
  void TearDown() override {
    MessageFixture::TearDown();
    zor_option.diagnostics_format = DIAGNOSTICS_DISPLAY;
  }
};

TEST_F(MessageForms, PlainLabelsPositionsAndNumbers) {
  zor_option.diagnostics_format = DIAGNOSTICS_PLAIN;
  zor_file *f = make_file("t.f90");
  zor_file *g = make_file("u.f90");
  zor_linebuf *a = make_line(f, 7, "  call s(x)");
  zor_linebuf *b = make_line(g, 12, "subroutine s(y)");
  // Columns are printed from 1, so offsets 7 and 13 become 8 and 14.
  zor_locus la = at(a, 7), lb = at(b, 13);
  CaptureStderr();
  zor_error("Bad %s at %L", "thing", &la);
  // The first position leads the line; the second follows the text in brackets, and the warning
  // number comes last in brackets of its own.
  zor_warning(154, "Mismatch between %L and %L", &la, &lb);
  zor_error_now("Both %L and %L", &la, &lb);
  // With no position there is nothing to put in front, and the number goes back beside the label,
  // as in "Warning (7):". The null locus below also gets no prefix, though its text still reads
  // (1).
  zor_warning_now(7, "No position, %d", 3);
  zor_error("Unknown place %L", static_cast<const zor_locus *>(nullptr));
  EXPECT_EQ(GetCapturedStderr(),
            "t.f90:7:8: Error: Bad thing at (1)\n"
            "t.f90:7:8: Warning: Mismatch between (1) and (2) [(2) at u.f90:12:14] [154]\n"
            "t.f90:7:8: Error: Both (1) and (2) [(2) at u.f90:12:14]\n"
            "Warning (7): No position, 3\n"
            "Error: Unknown place (1)\n");
  int w, e;
  zor_get_errors(&w, &e);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(e, 3);
}

TEST_F(MessageForms, FatalAndInternalErrors) {
  zor_option.diagnostics_format = DIAGNOSTICS_PLAIN;
  zor_file *f = make_file("m.f90");
  zor_linebuf *a = make_line(f, 2, "  use nosuch");
  // Offset 12 is the terminating zero just past the last letter, a valid position for an error at
  // the end of a line, printed as column 13.
  zor_locus l = at(a, 12);
  EXPECT_EXIT(zor_fatal_error("Can't open '%s' at %L", "x.mod", &l),
              ::testing::ExitedWithCode(1), "^m.f90:2:13: Fatal Error: Can't open 'x.mod' at \\(1\\)\n$");
  EXPECT_EXIT(zor_internal_error("f(): Bad at %L", &l), ::testing::ExitedWithCode(3),
              "^m.f90:2:13: Internal error: f\\(\\): Bad at \\(1\\)\n$");
  // Without a warning number or positions the fields are still present, as null and empty arrays,
  // so every object has the same shape.
  zor_option.diagnostics_format = DIAGNOSTICS_JSON;
  EXPECT_EXIT(zor_internal_error("g(): Bad"), ::testing::ExitedWithCode(3),
              "^\\{\"kind\": \"internal error\", \"message\": \"g\\(\\): Bad\", \"warning\": "
              "null, \"locations\": \\[\\], \"include\": \\[\\]\\}\n$");
}

// The stored fixed-form line has the tab widened to column 7; the columns
// are those of the file's line, where the tab is one byte.
TEST_F(MessageForms, ColumnsCountAWidenedTabAsOne) {
  zor_option.diagnostics_format = DIAGNOSTICS_PLAIN;
  zor_file *f = make_file("t.f");
  // The last argument is the column of the tab in the file's line, from 1. The stored line has
  // blanks from there up to offset 5, and the text after the tab starts at offset 6.
  zor_linebuf *alone = make_line(f, 1, "      x = 1", 1);    // "\tx = 1"
  zor_linebuf *label = make_line(f, 2, "10    x = 1", 3);    // "10\tx = 1"
  zor_linebuf *plain = make_line(f, 3, "      x = 1");
  // Offsets before the tab map to offset + 1, those within the widened blanks to the tab's own
  // column, and those after it to offset + 1 less the blanks added. For "10\tx = 1" the tab is
  // column 3 and became four blanks, three added: offset 5 gives 3, offset 6 gives 7 - 3 = 4 and
  // offset 10 gives 8. The line without a tab gives 7 for offset 6.
  struct {
    zor_linebuf *line;
    int offset;
    int column;
  } cases[] = {
      {alone, 6, 2}, {alone, 10, 6}, {alone, 0, 1}, {alone, 3, 1},
      {label, 0, 1}, {label, 1, 2},  {label, 2, 3}, {label, 5, 3},
      {label, 6, 4}, {label, 10, 8}, {plain, 6, 7},
  };
  for (const auto &c : cases) {
    zor_locus l = at(c.line, c.offset);
    CaptureStderr();
    zor_error("E %L", &l);
    EXPECT_EQ(GetCapturedStderr(), "t.f:" + std::to_string(c.line->linenum) + ":" +
                                       std::to_string(c.column) + ": Error: E (1)\n")
        << "offset " << c.offset;
  }
}

TEST_F(MessageForms, JsonObjectsAndIncludeChainOutermostFirst) {
  zor_option.diagnostics_format = DIAGNOSTICS_JSON;
  zor_file *main_file = make_file("main.f90");
  zor_file *inc = make_file("inc.h", main_file, 5);
  zor_file *inner = make_file("inner.h", inc, 2);
  zor_linebuf *deep = make_line(inner, 4, "  x = 1");
  zor_linebuf *top = make_line(main_file, 9, "  end");
  zor_locus l1 = at(deep, 2), l2 = at(top, 2);
  CaptureStderr();
  zor_warning(3, "W %L and %L", &l1, &l2);
  zor_error("E %L", &l2);
  zor_error("None");
  EXPECT_EQ(GetCapturedStderr(),
            "{\"kind\": \"warning\", \"message\": \"W (1) and (2)\", \"warning\": 3, "
            "\"locations\": [{\"file\": \"inner.h\", \"line\": 4, \"column\": 3}, "
            "{\"file\": \"main.f90\", \"line\": 9, \"column\": 3}], "
            "\"include\": [{\"file\": \"main.f90\", \"line\": 5}, "
            "{\"file\": \"inc.h\", \"line\": 2}]}\n"
            "{\"kind\": \"error\", \"message\": \"E (1)\", \"warning\": null, "
            "\"locations\": [{\"file\": \"main.f90\", \"line\": 9, \"column\": 3}], "
            "\"include\": []}\n"
            "{\"kind\": \"error\", \"message\": \"None\", \"warning\": null, "
            "\"locations\": [], \"include\": []}\n");
}

// Whatever the name or the text holds, a message stays one line: control
// characters are escaped in both forms; JSON strings keep well-formed
// UTF-8 and write every other byte as the character of its code.
TEST_F(MessageForms, EscapingKeepsOneLine) {
  struct {
    const char *text;
    const char *plain;
    const char *json;
  } cases[] = {
      {"a\nb\tc\rd", "a\\x0Ab\\x09c\\x0Dd", "a\\nb\\tc\\rd"},
      {"\x01\x1f\x7f", "\\x01\\x1F\\x7F", "\\u0001\\u001f\\u007f"},
      {"q\"b\\s", "q\"b\\s", "q\\\"b\\\\s"},
      {"\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
       "\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
      // A lone byte, an overlong form, a surrogate, a code above U+10FFFF
      // and a sequence cut short by the end.
      {"\xe9", "\xe9", "\\u00e9"},
      {"\xc0\xaf", "\xc0\xaf", "\\u00c0\\u00af"},
      {"\xed\xa0\x80", "\xed\xa0\x80", "\\u00ed\\u00a0\\u0080"},
      {"\xf4\x90\x80\x80", "\xf4\x90\x80\x80", "\\u00f4\\u0090\\u0080\\u0080"},
      {"x\xe2\x82", "x\xe2\x82", "x\\u00e2\\u0082"},
  };
  for (const auto &c : cases) {
    // The same text serves as file name and as message argument, so the escaping is checked in
    // both places of one line.
    zor_file *f = make_file(c.text);
    zor_linebuf *lb = make_line(f, 1, "abc");
    zor_locus l = at(lb, 1);

    zor_option.diagnostics_format = DIAGNOSTICS_PLAIN;
    CaptureStderr();
    zor_error("[%s] %L", c.text, &l);
    zor_error("[%s]", c.text);
    EXPECT_EQ(GetCapturedStderr(), std::string(c.plain) + ":1:2: Error: [" + c.plain +
                                       "] (1)\nError: [" + c.plain + "]\n");

    zor_option.diagnostics_format = DIAGNOSTICS_JSON;
    CaptureStderr();
    zor_error("[%s] %L", c.text, &l);
    EXPECT_EQ(GetCapturedStderr(),
              std::string("{\"kind\": \"error\", \"message\": \"[") + c.json +
                  "] (1)\", \"warning\": null, \"locations\": [{\"file\": \"" + c.json +
                  "\", \"line\": 1, \"column\": 2}], \"include\": []}\n");
  }
}

TEST_F(MessageForms, BufferedMessagesKeepTheirForm) {
  zor_option.diagnostics_format = DIAGNOSTICS_PLAIN;
  zor_file *f = make_file("t.f90");
  zor_linebuf *a = make_line(f, 3, "  x = y");
  zor_locus l = at(a, 6);
  zor_buffer_error(1);
  CaptureStderr();
  zor_error("first %L", &l);
  zor_warning(11, "dropped %L", &l);
  // Clearing removes warning 11 while leaving the pending error alone. Warning 12, raised later,
  // is the only one left to print, and "second" has already replaced "first".
  zor_clear_warning();
  zor_error("second %L", &l);
  zor_warning(12, "kept %L", &l);

  // Saved and restored around a trial, the pending error keeps its record.
  zor_error_buf *saved = static_cast<zor_error_buf *>(zor_getmem(sizeof(zor_error_buf)));
  zor_push_error(saved);
  zor_error("trial");
  // The trial error is dropped before the pop, so what comes back is "second" together with its
  // position, and the buffer can be freed at once.
  zor_clear_error();
  zor_pop_error(saved);
  zor_free(saved);
  EXPECT_EQ(GetCapturedStderr(), "");

  CaptureStderr();
  // The output follows the order of the checks, not the order in which the messages were raised,
  // so the warning comes out first.
  zor_warning_check();
  EXPECT_TRUE(zor_error_check());
  EXPECT_FALSE(zor_error_check());
  EXPECT_EQ(GetCapturedStderr(),
            "t.f90:3:7: Warning: kept (1) [12]\n"
            "t.f90:3:7: Error: second (1)\n");
  int w, e;
  zor_get_errors(&w, &e);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(e, 1);
}

// A zero byte ends a buffered message's text; the line is still whole.
TEST_F(MessageForms, ZeroByteInABufferedMessage) {
  zor_file *f = make_file("z.f90");
  zor_linebuf *a = make_line(f, 1, "abc");
  zor_locus l = at(a, 1);
  zor_buffer_error(1);
  zor_option.diagnostics_format = DIAGNOSTICS_JSON;
  // The %c with 0 puts a zero byte after the "a", so "b (1)" is lost from the text, yet the
  // position is kept apart from the text and still fills the locations.
  zor_error("a%cb %L", 0, &l);
  CaptureStderr();
  EXPECT_TRUE(zor_error_check());
  EXPECT_EQ(GetCapturedStderr(),
            "{\"kind\": \"error\", \"message\": \"a\", \"warning\": null, \"locations\": "
            "[{\"file\": \"z.f90\", \"line\": 1, \"column\": 2}], \"include\": []}\n");
  zor_option.diagnostics_format = DIAGNOSTICS_PLAIN;
  // Here the zero byte comes first, so the message is empty: the line still has its position, its
  // label and its newline.
  zor_error("%c %L", 0, &l);
  CaptureStderr();
  EXPECT_TRUE(zor_error_check());
  EXPECT_EQ(GetCapturedStderr(), "z.f90:1:2: Error: \n");
}

TEST_F(MessageForms, TooManyErrorsInJson) {
  zor_option.diagnostics_format = DIAGNOSTICS_JSON;
  // Nine immediate errors only raise the count. The buffered one is the tenth, so its check prints
  // it and then the fatal error as a JSON object on a line of its own, before exiting with code 1.
  EXPECT_EXIT(
      {
        for (int i = 0; i < 9; i++) zor_error_now("now");
        zor_buffer_error(1);
        zor_error("buffered");
        zor_error_check();
      },
      ::testing::ExitedWithCode(1),
      "\"message\": \"buffered\".*\n"
      "\\{\"kind\": \"fatal error\", \"message\": \"Too many errors, aborting.\", "
      "\"warning\": null, \"locations\": \\[\\], \"include\": \\[\\]\\}\n$");
}

}  // namespace

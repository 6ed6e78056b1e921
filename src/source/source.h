// Source input: the source file and its INCLUDE files loaded into one line
// store, the source form, and the character reader that hides comments,
// continuation lines and the differences between fixed and free form.
//
// The whole source is loaded once by zor_new_file; from then on the stored
// lines never change, so a zor_locus stays valid until zor_scanner_done_1.
// The reader advances zor_current_locus; matchers save it by value and
// restore it to read the same characters again.
#pragma once

#include <type_traits>

#include "base.h"
#include "driver/driver.h"

// ---------------------------------------------------------------------------
// Line store and files (scanner.cc)
// ---------------------------------------------------------------------------

// One opened source or INCLUDE file.  Records live until
// zor_scanner_done_1.
struct zor_file {
  zor_file *included_by;  // none for the main source file
  zor_file *next;         // chain of every file record made
  zor_file *up;           // enclosing file on the include stack while loading
  int inclusion_line;     // line, in the including file, of the INCLUDE line
  int line;               // number of the line being read, from 1
  int eof_flag;           // set once the end of the file was read
  const char *filename;   // interned (zor_get_string); the name as written
  const char *save;       // name of the including file; none for the main file
};
static_assert(std::is_trivially_copyable_v<zor_file>);

// One stored line.  The record is allocated with room for its text, which
// ends in a zero byte; a stored line never holds a line feed or a zero byte.
// The pointers come first and the three numbers last, so that the text
// follows them without padding (the store holds every line of the source).
struct zor_linebuf {
  zor_file *file;       // the file the line came from
  const char *name;     // that file's filename (the same string)
  zor_linebuf *next;    // next stored line; none after the last
  // Fixed form: whether the reader has looked past the end of this line
  // yet (continuation_known), and the continuation line it found there
  // (none: the statement ends here).  The matchers reach a line end many
  // times over.
  zor_linebuf *continued_by;
  int linenum;          // line number in its file, from 1
  int continuation_known;
  // Fixed form: 1 + the offset in the file's line of a tab among its first
  // six characters that was widened to column 7 here; 0: no tab was
  // widened.  Messages for tools give columns as the file holds the line.
  int widened_tab;
  char line[];          // the text
};
static_assert(std::is_trivially_copyable_v<zor_linebuf>);

extern zor_locus zor_current_locus;    // the reading position
extern zor_locus zor_def_locus;        // where the last name was defined
extern zor_source_form zor_current_form;  // FORM_FREE or FORM_FIXED

// Empties the line list, the file list and the include stack and clears the
// end flag.
void zor_scanner_init_1();

// Frees every stored line and every file record.  Safe to call twice.
void zor_scanner_done_1();

// Decides the source form (zor_option.form, else the extension of
// zor_source_file, else free form with warning 116) and the line width,
// loads zor_source_file (the empty name: standard input, shown as
// "<stdin>") with all its INCLUDE files, and sets zor_current_locus to
// column 1 of the first stored line, or to the end when nothing was stored.
// In free form zor_option.line_truncation is set.  Returns FAILURE after the
// error "Can't open file '%s'" when the main file cannot be opened or is not
// a regular file; a missing INCLUDE file is an error and loading goes on.
// Nesting deeper than 500 files is the fatal error "Too many include files.
// Recursive includes?".
zor_try zor_new_file();

// The first stored line, or none; the lines are chained by `next`.
zor_linebuf *zor_first_line();
// How many INCLUDE files the load of the source has read; a file included
// many times is read once.
long zor_included_file_reads();

// The width of a line in the current form: zor_option.fixed_line_length in
// fixed form, 132 in free form.
int zor_line_width();

// ---------------------------------------------------------------------------
// Character reader (scanner.cc)
// ---------------------------------------------------------------------------
//
// Characters come back as int values 0 to 255 (bytes above 127 unchanged and
// unfolded); the newline character 10 ends a statement line once
// continuation lines are joined, and is also what the end of the source
// reads as.

// The next character of the statement with comments removed and
// continuation lines joined.  in_string nonzero: the reader is inside a
// character literal (no trailing comments; in free form only an "&" at the
// end of the line continues it, and a continuation line without a leading
// "&" is reported once per run as "Missing '&' in continued character
// constant at %C").
int zor_next_char_literal(int in_string);

// The line width the reader cuts lines at (for the inline readers below).
extern int zor_scan_width;

// The general cases of zor_next_char and zor_gobble_whitespace.
int zor_next_char_general();
void zor_gobble_whitespace_general();

// Like zor_next_char_literal outside a string, but in fixed form blanks and
// tabs are skipped, and the letters A to Z are returned in lower case.  The
// matchers read every statement many times over, so the common case, a
// printable character inside the line width that no line-end, comment or
// continuation rule concerns, is read here without a call.
inline int zor_next_char() {
  zor_locus &l = zor_current_locus;
  if (l.nextc != nullptr && l.column <= zor_scan_width) {
    int c = static_cast<unsigned char>(*l.nextc);
    if (c > ' ' && c != '!' && c != '&') {
      l.nextc++;
      l.column++;
      return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    }
  }
  return zor_next_char_general();
}

// The character zor_next_char would return, without moving.
int zor_peek_char();

// Moves over blanks and tabs (read as by zor_next_char_literal outside a
// string) and stops in front of the first other character.
inline void zor_gobble_whitespace() {
  const zor_locus &l = zor_current_locus;
  if (l.nextc != nullptr && l.column <= zor_scan_width) {
    int c = static_cast<unsigned char>(*l.nextc);
    if (c > ' ' && c != '!' && c != '&') return;
  }
  zor_gobble_whitespace_general();
}

// Moves over blank lines and comment lines to the start of the next line
// that holds a statement (or to the end of the source).
void zor_skip_comments();

// Moves to the start of the next stored line, whatever is left on this one.
void zor_skip_comment_line();

// Moves to column 1 of the next stored line; past the last line the
// position becomes the end and the end flag is set.  Does nothing once the
// end flag is set.
void zor_advance_line();

// The end flag: reading has moved past the last stored line.
bool zor_at_end();

// True when the end flag is set, nothing was stored, or the position holds
// no line.
bool zor_at_eof();

// True at the end of the source or at the first character of a line.
bool zor_at_bol();

// True at the end of the source or when the next character is the line's
// terminating zero.
bool zor_at_eol();

// After an unclassifiable statement: moves past the rest of it.  A newline
// ends it and the position moves to the next line; a ";" ends it and the
// position stays right after it; strings are skipped raw, and a newline (or
// a backslash and a newline) inside one ends the statement too.
void zor_error_recovery();

// ---------------------------------------------------------------------------
// Process-wide state
// ---------------------------------------------------------------------------

// Each puts the state of its source file back as a fresh process has it
// (zor_reset_run_state calls them all at the start and the end of a run).
// None reads a record: after an early end the run's records are about to
// be freed.
void zor_scanner_reset();

// The line store and the character reader.
//
// zor_new_file reads the main source file and, recursively, every file named
// by an INCLUDE line into one chain of zor_linebuf records, each remembering
// its file and line number.  The reader then walks that chain through
// zor_current_locus: next_char hands out the raw characters of one stored
// line (cutting it at the line width and padding short fixed-form lines with
// blanks to column 72), zor_next_char_literal joins continuation lines and
// drops comments in the rules of the current form, and zor_next_char adds
// the fixed-form blank skipping and the folding of letters.

#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "source/source.h"

zor_locus zor_current_locus;
zor_locus zor_def_locus;
zor_source_form zor_current_form = FORM_FREE;

// The include stack never holds more files than this, the main one included.
static constexpr int MAX_INCLUDE_LEVEL = 500;

// In fixed form a short line reads as if padded with blanks to this column.
static constexpr int FIXED_PAD_COLUMN = 72;

static zor_linebuf *line_head, *line_tail;
static zor_file *file_head;     // every file record made, newest first
static zor_file *current_file;  // top of the include stack while loading
static int include_level;
int zor_scan_width = 132;
static bool end_flag;
static bool bad_continuation_reported;

// Lines already reported as truncated: each gets warning 115 once, however
// often and in whatever order the matchers read them again.
static std::unordered_set<const zor_linebuf *> *truncated_lines;

// The lines of every INCLUDE file read so far, by the name that the INCLUDE
// line gives (the search for a name does not depend on the including file),
// so that a file included many times is opened and read once.
static std::unordered_map<std::string, std::vector<std::string>> *included_texts;

// The lines that INCLUDE files may add to the source in all: a few
// kilobytes of INCLUDE lines that include each other can otherwise ask for
// billions of lines.
static constexpr long MAX_INCLUDED_LINES = 1L << 24;
static long included_lines;
static long included_file_reads;
static std::unordered_map<std::string, long> *expansions;  // by INCLUDE name

// The line and file records are records of the run.
void zor_scanner_reset() {
  line_head = line_tail = nullptr;
  file_head = current_file = nullptr;
  include_level = 0;
  zor_scan_width = 132;
  zor_current_form = FORM_FREE;
  end_flag = false;
  bad_continuation_reported = false;
  zor_current_locus = zor_locus{};
  zor_def_locus = zor_locus{};
  delete truncated_lines;
  truncated_lines = nullptr;
  delete included_texts;
  included_texts = nullptr;
  delete expansions;
  expansions = nullptr;
  included_lines = included_file_reads = 0;
}

static bool is_blank(int c) { return c == ' ' || c == '\t'; }

// ---------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------

void zor_scanner_init_1() {
  line_head = line_tail = nullptr;
  file_head = nullptr;
  current_file = nullptr;
  include_level = 0;
  end_flag = false;
  bad_continuation_reported = false;
  zor_current_locus = zor_locus{};
  zor_def_locus = zor_locus{};
  if (truncated_lines) truncated_lines->clear();
  if (included_texts) included_texts->clear();
  if (expansions) expansions->clear();
  included_lines = 0;
  included_file_reads = 0;
}

void zor_scanner_done_1() {
  for (zor_linebuf *lb = line_head, *next; lb; lb = next) {
    next = lb->next;
    zor_free(lb);
  }
  for (zor_file *f = file_head, *next; f; f = next) {
    next = f->next;
    zor_free(f);
  }
  line_head = line_tail = nullptr;
  file_head = nullptr;
  current_file = nullptr;
  include_level = 0;
  zor_current_locus = zor_locus{};
  zor_def_locus = zor_locus{};
  delete truncated_lines;
  truncated_lines = nullptr;
  delete included_texts;
  included_texts = nullptr;
  delete expansions;
  expansions = nullptr;
  included_lines = 0;
}

zor_linebuf *zor_first_line() { return line_head; }

long zor_included_file_reads() { return included_file_reads; }

int zor_line_width() { return zor_scan_width; }

// Hands out a file's bytes from a buffer of its own, so that a line is
// scanned in runs of plain characters rather than one call at a time.
struct line_reader {
  FILE *input;
  std::vector<char> buf = std::vector<char>(64 * 1024);
  size_t pos = 0, len = 0;

  bool fill() {
    len = fread(buf.data(), 1, buf.size(), input);
    pos = 0;
    return len > 0;
  }
};

// Reads one physical line into `text`: the line feed is dropped, zero bytes
// and carriage returns vanish wherever they stand, and at most width + 1
// characters are kept (one more than fits, so that the reader can tell the
// line was too long).  Returns false when the line was ended by the end of
// the file or by a control-Z, which ends the file too.
static bool read_line(line_reader &r, std::string &text) {
  const size_t keep = static_cast<size_t>(zor_scan_width) + 1;
  text.clear();
  for (;;) {
    if (r.pos == r.len && !r.fill()) break;
    const char *start = r.buf.data() + r.pos, *end = r.buf.data() + r.len;
    const char *nl = static_cast<const char *>(memchr(start, '\n', end - start));
    const char *stop = nl ? nl : end;
    for (const char *p = start;;) {
      const char *q = p;
      while (q < stop && *q != '\0' && *q != '\r' && *q != 26) q++;
      size_t room = keep - std::min(keep, text.size());
      text.append(p, std::min(room, static_cast<size_t>(q - p)));
      if (q == stop) break;
      if (*q == 26) return false;
      p = q + 1;
    }
    if (nl) {
      r.pos = static_cast<size_t>(nl - r.buf.data()) + 1;
      return true;
    }
    r.pos = r.len;
  }
  return false;
}

// The INCLUDE test: blanks, the word INCLUDE in any case, blanks, a quoted
// name of at least one character, blanks, and then the end of the line, a
// "!" comment, or text that stands beyond the line width.  Sets `name` and
// returns true for an INCLUDE line.
static bool include_line(const std::string &text, std::string &name) {
  size_t i = 0, n = text.size();
  while (i < n && is_blank(text[i])) i++;
  if (n - i < 7 || strncasecmp(text.c_str() + i, "include", 7) != 0) return false;
  i += 7;
  while (i < n && is_blank(text[i])) i++;
  if (i >= n || (text[i] != '\'' && text[i] != '"')) return false;
  char quote = text[i++];
  size_t start = i;
  while (i < n && text[i] != quote) i++;
  if (i >= n || i == start) return false;
  size_t end = i++;
  while (i < n && is_blank(text[i])) i++;
  if (i < n && text[i] != '!' && i < static_cast<size_t>(zor_scan_width)) return false;
  name.assign(text, start, end - start);
  return true;
}

// Appends one stored line for the current file, expanding in fixed form a
// tab among the first six characters so that what follows it starts in
// column 7.
static void store_line(const std::string &text) {
  std::string expanded;
  const std::string *body = &text;
  int widened_tab = 0;
  if (zor_current_form == FORM_FIXED) {
    size_t tab = text.find('\t');
    if (tab != std::string::npos && tab < 6) {
      expanded.assign(text, 0, tab);
      expanded.append(6 - tab, ' ');
      expanded.append(text, tab + 1, std::string::npos);
      body = &expanded;
      widened_tab = static_cast<int>(tab) + 1;
    }
  }

  auto *lb = static_cast<zor_linebuf *>(
      zor_getmem_for(offsetof(zor_linebuf, line) + body->size() + 1, MEM_LINES));
  lb->widened_tab = widened_tab;
  memcpy(lb->line, body->data(), body->size());
  lb->line[body->size()] = '\0';
  lb->file = current_file;
  lb->name = current_file->filename;
  lb->linenum = current_file->line;
  if (line_tail)
    line_tail->next = lb;
  else
    line_head = lb;
  line_tail = lb;
}

// True for a stream that reads a plain file or standard input; directories,
// devices and FIFOs are refused so that they cannot hang the load or read
// without end.
static bool regular_stream(FILE *input) {
  struct stat st;
  return fstat(fileno(input), &st) == 0 && S_ISREG(st.st_mode);
}

// Fills the first buffer of a file and passes over a UTF-8 byte-order mark
// that an editor put before the first line: it is no part of that line, nor
// of the characters kept of it.
static void start_reading(line_reader &r) {
  if (r.fill() && r.len >= 3 && memcmp(r.buf.data(), "\xEF\xBB\xBF", 3) == 0) r.pos = 3;
}

// Reads every physical line of `input`; a UTF-8 byte-order mark that an
// editor put before the first line is no part of it.
static void read_lines(FILE *input, std::vector<std::string> &lines) {
  std::string text;
  text.reserve(static_cast<size_t>(zor_scan_width) + 2);
  line_reader reader{input};
  start_reading(reader);
  for (;;) {
    bool more = read_line(reader, text);
    if (!more && text.empty()) break;
    lines.push_back(text);
    if (!more) break;
  }
}

// The lines of the INCLUDE file `name`, read on its first use; none when it
// cannot be opened.
static const std::vector<std::string> *included_file_lines(const char *name) {
  if (!included_texts) included_texts = new std::unordered_map<std::string, std::vector<std::string>>;
  auto known = included_texts->find(name);
  if (known != included_texts->end()) return &known->second;
  FILE *input = zor_open_included_file(name);
  if (input && !regular_stream(input)) {
    fclose(input);
    input = nullptr;
  }
  if (!input) return nullptr;
  std::vector<std::string> &lines = (*included_texts)[name];
  read_lines(input, lines);
  included_file_reads++;
  fclose(input);
  return &lines;
}

// The number of lines, INCLUDE lines among them, that including `name` adds
// to the source, at most MAX_INCLUDED_LINES + 1.  Computed once per file
// from the lines kept for it, so a fan-out is measured before it is made; a
// file that cannot be read counts as empty here (its INCLUDE fails later),
// and so does one that includes itself (refused by the include depth).
static long expansion(const std::string &name, std::unordered_map<std::string, long> &memo) {
  auto known = memo.find(name);
  if (known != memo.end()) return known->second;
  memo[name] = 0;
  const std::vector<std::string> *lines = included_file_lines(name.c_str());
  long total = 0;
  std::string included;
  for (size_t i = 0; lines != nullptr && i < lines->size() && total <= MAX_INCLUDED_LINES; i++) {
    total++;
    if (include_line((*lines)[i], included)) total += expansion(included, memo);
  }
  if (total > MAX_INCLUDED_LINES) total = MAX_INCLUDED_LINES + 1;
  memo[name] = total;
  return total;
}

// Refuses an INCLUDE of `name` that would take the lines added by INCLUDE
// files beyond the limit.
static void check_expansion(const char *name) {
  if (!expansions) expansions = new std::unordered_map<std::string, long>;
  if (included_lines + expansion(name, *expansions) > MAX_INCLUDED_LINES)
    zor_fatal_error("INCLUDE files expand the source beyond %d lines",
                    static_cast<int>(MAX_INCLUDED_LINES));
}

// Pushes a file record for `name` on the include stack, opens and reads the
// file, and pops it again.  Returns false when the file cannot be opened,
// after the error (already counted).
static bool load_file(const char *name, bool main_file) {
  auto *f = static_cast<zor_file *>(zor_getmem(sizeof(zor_file)));
  f->included_by = f->up = current_file;
  f->inclusion_line = current_file ? current_file->line : 0;
  f->save = current_file ? current_file->filename : nullptr;
  f->filename = zor_get_string(main_file && name[0] == '\0' ? "<stdin>" : name);
  f->line = 1;
  f->next = file_head;
  file_head = f;

  current_file = f;
  if (++include_level > MAX_INCLUDE_LEVEL)
    zor_fatal_error("Too many include files.  Recursive includes?");

  // One physical line of the file: stored, or expanded when it is an
  // INCLUDE line.
  std::string included;
  auto take_line = [&](const std::string &text) {
    if (!main_file && ++included_lines > MAX_INCLUDED_LINES)
      zor_fatal_error("INCLUDE files expand the source beyond %d lines",
                      static_cast<int>(MAX_INCLUDED_LINES));
    if (include_line(text, included)) {
      check_expansion(included.c_str());
      load_file(included.c_str(), false);
    } else
      store_line(text);
    f->line++;
  };

  // The main file is read once, so its lines go to the store as they are
  // read; an INCLUDE file's are kept for its later inclusions.
  bool opened = false;
  if (main_file) {
    struct stat st;
    FILE *input = nullptr;
    if (name[0] == '\0' || (stat(name, &st) == 0 && S_ISREG(st.st_mode)))
      input = zor_open_file(name);
    if (input) {
      opened = true;
      line_reader reader{input};
      start_reading(reader);
      std::string text;
      text.reserve(static_cast<size_t>(zor_scan_width) + 2);
      for (;;) {
        bool more = read_line(reader, text);
        if (!more && text.empty()) break;
        take_line(text);
        if (!more) break;
      }
      if (input != stdin) fclose(input);
    }
  } else if (const std::vector<std::string> *lines = included_file_lines(name)) {
    opened = true;
    for (const std::string &text : *lines) take_line(text);
  }

  if (!opened) {
    if (main_file)
      zor_error_now("Can't open file '%s'", f->filename);
    else
      zor_error_now("Can't open included file '%s'", f->filename);
    current_file = f->up;
    include_level--;
    return false;
  }
  f->eof_flag = 1;

  current_file = f->up;
  include_level--;
  return true;
}

// The form that a file name's extension selects, FORM_UNKNOWN for none.
static zor_source_form form_from_name(const char *name) {
  static constexpr struct {
    const char *extension;
    zor_source_form form;
  } forms[] = {
      {".f90", FORM_FREE},  {".f95", FORM_FREE}, {".f03", FORM_FREE},
      {".f", FORM_FIXED},   {".for", FORM_FIXED}, {".fpp", FORM_FIXED},
  };
  const char *dot = strrchr(name, '.');
  if (!dot) return FORM_UNKNOWN;
  for (const auto &row : forms)
    if (strcasecmp(dot, row.extension) == 0) return row.form;
  return FORM_UNKNOWN;
}

zor_try zor_new_file() {
  const char *name = zor_source_file ? zor_source_file : "";
  bool from_stdin = name[0] == '\0';
  if (from_stdin) zor_source_file = zor_get_string("<stdin>");

  zor_current_form = zor_option.form;
  if (zor_current_form == FORM_UNKNOWN) {
    zor_current_form = form_from_name(zor_source_file);
    if (zor_current_form == FORM_UNKNOWN) {
      zor_current_form = FORM_FREE;
      zor_warning_now(116, "Reading file %s as free form", zor_source_file);
    }
  }

  if (zor_current_form == FORM_FREE) {
    zor_option.line_truncation = 1;
    zor_scan_width = 132;
  } else {
    zor_scan_width = zor_option.fixed_line_length;
  }

  end_flag = false;
  bool loaded = load_file(from_stdin ? "" : name, true);
  if (line_head)
    zor_current_locus = zor_locus{line_head->line, line_head, 1};
  else
    zor_current_locus = zor_locus{};
  return loaded ? SUCCESS : FAILURE;
}

// ---------------------------------------------------------------------------
// Moving over lines
// ---------------------------------------------------------------------------

bool zor_at_end() { return end_flag; }

bool zor_at_eof() {
  return end_flag || !line_head || !zor_current_locus.lb;
}

bool zor_at_bol() {
  const zor_locus &l = zor_current_locus;
  return !l.nextc || l.nextc == l.lb->line;
}

bool zor_at_eol() {
  const zor_locus &l = zor_current_locus;
  return !l.nextc || *l.nextc == '\0';
}

// The next line is found from the position alone, so a caller that restores
// a saved position and reads on sees the same lines again.
void zor_advance_line() {
  zor_locus &l = zor_current_locus;
  zor_linebuf *next = l.lb ? l.lb->next : nullptr;
  if (!next) {
    l = zor_locus{};
    end_flag = true;
    return;
  }
  l = zor_locus{next->line, next, 1};
}

void zor_skip_comment_line() { zor_advance_line(); }

// ---------------------------------------------------------------------------
// Raw characters
// ---------------------------------------------------------------------------

// The next character of the current stored line: a newline at the end of
// the source and at the end of the line (after the fixed-form padding to
// column 72), and a newline in place of everything beyond the line width,
// which is reported as truncated unless a comment is being read.
static int next_char(bool in_comment) {
  zor_locus &l = zor_current_locus;
  if (!l.nextc) return '\n';

  int c = static_cast<unsigned char>(*l.nextc);
  if (c == '\0') {
    if (zor_current_form == FORM_FIXED && l.column <= FIXED_PAD_COLUMN) {
      l.column++;
      return ' ';
    }
    return '\n';
  }

  if (l.column > zor_scan_width) {
    l.nextc += strlen(l.nextc);
    if (zor_option.line_truncation && !in_comment) {
      if (!truncated_lines) truncated_lines = new std::unordered_set<const zor_linebuf *>;
      if (truncated_lines->insert(l.lb).second)
        zor_warning_now(115, "Line %d of %s is being truncated", l.lb->linenum, l.lb->name);
    }
    return '\n';
  }

  l.nextc++;
  l.column++;
  return c;
}

// Reads away the rest of the line after a "!".
static void skip_trailing_comment() {
  while (next_char(true) != '\n') {
  }
}

// ---------------------------------------------------------------------------
// Comment lines
// ---------------------------------------------------------------------------

// Fixed form, at the start of a line: skips comment lines (a "!", "*", "c"
// or "d" in column 1, or a "!" after blanks in any column but 6) and blank
// lines.
static void skip_fixed_comments() {
  while (!zor_at_eof()) {
    zor_locus start = zor_current_locus;
    int c = next_char(true);
    if (c == '!' || c == '*' || c == 'c' || c == 'C' || c == 'd' || c == 'D') {
      zor_skip_comment_line();
      continue;
    }
    int column = 1;
    while (is_blank(c)) {
      c = next_char(true);
      column++;
    }
    if (c == '\n') {
      zor_advance_line();
      continue;
    }
    if (c == '!' && column != 6) {
      zor_skip_comment_line();
      continue;
    }
    zor_current_locus = start;
    return;
  }
}

// Free form, or fixed form in the middle of a line: skips blank lines and
// lines holding only a "!" comment, and stops where the first line with
// anything else started to be scanned.  A fixed-form line reached this way
// is judged by the fixed-form rules from its first column.
void zor_skip_comments() {
  while (!zor_at_eof()) {
    if (zor_current_form == FORM_FIXED && zor_at_bol()) {
      skip_fixed_comments();
      return;
    }
    zor_locus start = zor_current_locus;
    int c;
    do {
      c = next_char(true);
    } while (is_blank(c));
    if (c == '\n') {
      zor_advance_line();
      continue;
    }
    if (c == '!') {
      zor_skip_comment_line();
      continue;
    }
    zor_current_locus = start;
    return;
  }
}

// ---------------------------------------------------------------------------
// Statement characters
// ---------------------------------------------------------------------------

// Fixed form, at the end of a line: the continuation line that follows it,
// or none.  The position is left as it was.
static zor_linebuf *find_continuation() {
  zor_locus old = zor_current_locus;
  bool old_end = end_flag;
  zor_advance_line();
  zor_skip_comments();
  bool continued = !zor_at_eof();
  for (int column = 1; continued && column <= 5; column++)
    if (next_char(false) != ' ') continued = false;
  if (continued) {
    int c = next_char(false);
    continued = c != ' ' && c != '0' && c != '\n';
  }
  zor_linebuf *found = continued ? zor_current_locus.lb : nullptr;
  zor_current_locus = old;
  end_flag = old_end;
  return found;
}

// Fixed form: a newline is followed by a continuation line when, after any
// comment and blank lines, the next line has blanks in columns 1 to 5 and
// neither a blank nor "0" in column 6; reading then goes on at column 7.
static int next_fixed_char(bool in_string) {
  for (;;) {
    int c = next_char(false);
    if (!in_string && c == '!') {
      skip_trailing_comment();
      c = '\n';
    }
    if (c != '\n') return c;

    zor_linebuf *lb = zor_current_locus.lb;
    if (lb == nullptr) return '\n';
    if (!lb->continuation_known) {
      lb->continued_by = find_continuation();
      lb->continuation_known = 1;
    }
    if (lb->continued_by == nullptr) return '\n';
    // Column 6 held the continuation mark; reading goes on at column 7.
    zor_current_locus = zor_locus{lb->continued_by->line + 6, lb->continued_by, 7};
  }
}

// Free form: an "&" that ends the line (outside a string, also one followed
// by a "!" comment) continues the statement on the next line that is not a
// comment or blank line, right after its leading "&" if it has one, else
// from its first column.
static int next_free_char(bool in_string) {
  for (;;) {
    int c = next_char(false);
    if (!in_string && c == '!') {
      skip_trailing_comment();
      return '\n';
    }
    if (c != '&') return c;

    zor_locus old = zor_current_locus;
    do {
      c = next_char(false);
    } while (is_blank(c));
    if (!(c == '\n' || (!in_string && c == '!'))) {
      zor_current_locus = old;
      return '&';
    }
    if (c == '!') skip_trailing_comment();

    zor_advance_line();
    zor_skip_comments();
    zor_locus start = zor_current_locus;
    zor_locus first;
    do {
      first = zor_current_locus;
      c = next_char(false);
    } while (is_blank(c));
    if (c == '&') continue;

    zor_current_locus = start;
    if (in_string && !zor_at_eof() && !bad_continuation_reported) {
      bad_continuation_reported = true;
      zor_current_locus = first;
      zor_error_now("Missing '&' in continued character constant at %C");
      zor_current_locus = start;
    }
  }
}

int zor_next_char_literal(int in_string) {
  return zor_current_form == FORM_FIXED ? next_fixed_char(in_string != 0)
                                        : next_free_char(in_string != 0);
}

// Fixed form, outside a string: the blanks that pad a short line to column
// 72 would all be skipped, so they are passed over at once.  Matchers read
// a statement many times over; a blank at a time they cost more than the
// statement itself.
static void skip_fixed_padding() {
  zor_locus &l = zor_current_locus;
  if (l.nextc != nullptr && *l.nextc == '\0' && l.column <= FIXED_PAD_COLUMN)
    l.column = FIXED_PAD_COLUMN + 1;
}

// The common case of zor_next_char: an ordinary character inside the line
// width, which needs none of the line-end, comment and continuation rules.
// In fixed form the blanks before it are passed over here too, as the
// general reader would.  Returns -1 when the general reader must decide.
static inline int plain_next_char() {
  zor_locus &l = zor_current_locus;
  if (l.nextc == nullptr) return -1;
  if (zor_current_form == FORM_FIXED) {
    while (l.column <= zor_scan_width && is_blank(*l.nextc)) {
      l.nextc++;
      l.column++;
    }
  }
  if (l.column > zor_scan_width) return -1;
  int c = static_cast<unsigned char>(*l.nextc);
  if (c == '\0' || c == '!' || (c == '&' && zor_current_form != FORM_FIXED)) return -1;
  l.nextc++;
  l.column++;
  return c;
}

// At the zero byte that ends a stored line: true when the statement ends
// there, which the general reader would find out by reading a newline
// without moving, after the fixed-form padding was passed.
static inline bool plain_line_end() {
  zor_locus &l = zor_current_locus;
  if (l.nextc == nullptr || *l.nextc != '\0') return false;
  if (zor_current_form != FORM_FIXED) return true;
  skip_fixed_padding();
  return l.lb->continuation_known && l.lb->continued_by == nullptr;
}

int zor_next_char_general() {
  int c = plain_next_char();
  if (c >= 0) {
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    return c;
  }
  if (plain_line_end()) return '\n';
  if (zor_current_form != FORM_FIXED) {
    c = next_free_char(false);
  } else {
    do {
      skip_fixed_padding();
      c = next_fixed_char(false);
    } while (is_blank(c));
  }
  if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
  return c;
}

int zor_peek_char() {
  zor_locus old = zor_current_locus;
  bool old_end = end_flag;
  int c = zor_next_char();
  zor_current_locus = old;
  end_flag = old_end;
  return c;
}

void zor_gobble_whitespace_general() {
  // Blanks inside the line width are passed over at once; a line end, a
  // comment or a continuation is left to the general reader.
  zor_locus &l = zor_current_locus;
  if (l.nextc != nullptr) {
    while (l.column <= zor_scan_width && is_blank(*l.nextc)) {
      l.nextc++;
      l.column++;
    }
    int c = static_cast<unsigned char>(*l.nextc);
    if (l.column <= zor_scan_width && c != '\0' && c != '!' &&
        (c != '&' || zor_current_form == FORM_FIXED))
      return;
    if (plain_line_end()) return;
  }
  for (;;) {
    if (zor_current_form == FORM_FIXED) skip_fixed_padding();
    zor_locus old = zor_current_locus;
    bool old_end = end_flag;
    int c = zor_next_char_literal(0);
    if (!is_blank(c)) {
      zor_current_locus = old;
      end_flag = old_end;
      return;
    }
  }
}

// ---------------------------------------------------------------------------
// Error recovery
// ---------------------------------------------------------------------------

void zor_error_recovery() {
  if (zor_at_eof()) return;
  for (;;) {
    int c = zor_next_char();
    if (c == '\n') {
      zor_advance_line();
      return;
    }
    if (c == ';') return;
    if (c != '\'' && c != '"') {
      if (zor_at_eof()) return;
      continue;
    }
    int quote = c;
    for (;;) {
      c = next_char(false);
      if (c == quote) break;
      if (c == '\\') c = next_char(false);
      if (c == '\n') {
        zor_advance_line();
        return;
      }
    }
  }
}

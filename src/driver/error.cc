// Diagnostics: every error, warning, fatal error, internal error and status
// line of the program goes through here.
//
// A message is built from its format in two passes (the arguments and
// positions first, then the text, copied a run of plain characters at a
// time), either for the standard error stream (written once the message is
// complete) or, while the parser is trying interpretations of a statement,
// into one of two one-message buffers (the pending error and the pending
// warning).  Only the messages of the
// interpretation the parser keeps are printed and counted.
//
// A message that names source positions (%C, %L) is preceded by a display
// of the file, line, include chain and source line, with a marker line that
// puts '1' (and '2') under the named columns; the text itself shows "(1)"
// and "(2)" where the positions are named.
//
// For editors and build tools a message can instead be written as one line
// ("file:line:col: Error: text") or as one JSON object on one line.  All
// three forms are written from the same record of the message (its kind,
// warning number, positions and text), so they say the same thing.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "parse/parse.h"
#include "source/source.h"

int zor_suppress_error;

static int errors;
static int warnings;
static int buffer_flag;         // 1: messages go into a buffer
static int use_warning_buffer;  // which buffer the message being built fills
static int buffer_index;        // next byte of that buffer
static zor_error_buf error_buffer;
static zor_error_buf warning_buffer;
static int terminal_width = 80;

void zor_error_init_1() {
  errors = 0;
  warnings = 0;
  buffer_flag = 0;
  terminal_width = 80;
}

// ---------------------------------------------------------------------------
// Output of characters
// ---------------------------------------------------------------------------

// An unbuffered message is collected here and written in one piece.
static std::string immediate;

void zor_error_reset() {
  zor_suppress_error = 0;
  errors = warnings = 0;
  buffer_flag = use_warning_buffer = buffer_index = 0;
  error_buffer.flag = warning_buffer.flag = 0;
  terminal_width = 80;
  std::string().swap(immediate);
}

static void error_char(int c) {
  if (!buffer_flag) {
    immediate += static_cast<char>(c);
    return;
  }
  zor_error_buf *b = use_warning_buffer ? &warning_buffer : &error_buffer;
  if (buffer_index >= ZOR_ERROR_BUFFER_SIZE - 1) {
    if (use_warning_buffer)
      zor_internal_error("error_char(): Warning buffer overflow");
    zor_internal_error("error_char(): Error buffer overflow");
  }
  b->message[buffer_index++] = static_cast<char>(c);
  b->message[buffer_index] = '\0';
}

// `n` characters at once: the same as n calls of error_char, including
// the overflow rule (the text fills the buffer up to its last byte first).
static void error_chars(const char *s, size_t n) {
  if (!buffer_flag) {
    immediate.append(s, n);
    return;
  }
  zor_error_buf *b = use_warning_buffer ? &warning_buffer : &error_buffer;
  size_t room = static_cast<size_t>(ZOR_ERROR_BUFFER_SIZE - 1 - buffer_index);
  size_t fits = n < room ? n : room;
  memcpy(b->message + buffer_index, s, fits);
  buffer_index += static_cast<int>(fits);
  b->message[buffer_index] = '\0';
  if (fits < n) error_char(static_cast<unsigned char>(s[fits]));
}

static void error_string(const char *s) { error_chars(s, strlen(s)); }

static void error_integer(int n) {
  char digits[16];
  snprintf(digits, sizeof digits, "%d", n);
  error_string(digits);
}

// Starts a new message in the buffer chosen by `warning` (when buffering).
static void begin_message(int warning) {
  use_warning_buffer = warning;
  buffer_index = 0;
  zor_error_buf *b = warning ? &warning_buffer : &error_buffer;
  b->message[0] = '\0';
}

// ---------------------------------------------------------------------------
// Position display
// ---------------------------------------------------------------------------

// The offset of a position's character inside its stored line.
static int locus_column(const zor_locus *l) {
  if (l->nextc == nullptr) return 0;
  const char *text = l->lb->line;
  size_t length = strlen(text);
  if (l->nextc < text || l->nextc > text + length) return 0;
  return static_cast<int>(l->nextc - text);
}

// The file and line heading, the include chain and the line's text from
// column `shift` on, cut to the display width.
static void show_line(const zor_linebuf *lb, int shift) {
  error_string("In file ");
  error_string(lb->name != nullptr ? lb->name : "");
  error_char(':');
  error_integer(lb->linenum);
  error_string("\n\n");

  for (const zor_file *f = lb->file; f != nullptr && f->included_by != nullptr;
       f = f->included_by) {
    error_string("    Included at ");
    error_string(f->included_by->filename);
    error_char(':');
    error_integer(f->inclusion_line);
    error_string("\n\n");
  }

  const char *text = lb->line + shift;
  size_t length = strlen(text);
  size_t width = static_cast<size_t>(terminal_width);
  if (length > width) length = width - 1;
  for (size_t i = 0; i < length; i++) {
    // A run of plain printable characters goes out in one piece.
    size_t run = i;
    while (run < length && text[run] != '\t' && isprint(static_cast<unsigned char>(text[run])))
      run++;
    if (run > i) {
      error_chars(text + i, run - i);
      i = run - 1;
      continue;
    }
    int c = static_cast<unsigned char>(text[i]);
    if (c == '\t') {
      error_char(' ');
    } else if (!isprint(c)) {
      static const char hex[] = "0123456789ABCDEF";
      error_char('\\');
      error_char('x');
      error_char(hex[c >> 4]);
      error_char(hex[c & 15]);
    } else {
      error_char(c);
    }
  }
  error_char('\n');
}

// The columns that show_line gives to the first `count` characters of the
// line from column `shift` on: a character that it shows as \xNN (a control
// character or a byte outside ASCII) takes four, so a marker counted in
// these columns stays under its character.
static int display_column(const zor_linebuf *lb, int shift, int count) {
  const char *text = lb->line + shift;
  int columns = 0;
  for (int i = 0; i < count; i++) {
    int c = static_cast<unsigned char>(text[i]);
    if (c == '\0') return columns + (count - i);
    columns += c != '\t' && !isprint(c) ? 4 : 1;
  }
  return columns;
}

static void show_marker(int offset, char digit) {
  static const char blanks[] = "                                ";
  for (int left = offset; left > 0;) {
    int n = left < 32 ? left : 32;
    error_chars(blanks, static_cast<size_t>(n));
    left -= n;
  }
  error_char(digit);
  error_char('\n');
}

// The display of the named positions (`l2` none for one).
static zor_message_display locate(const zor_locus *l1, const zor_locus *l2) {
  zor_message_display d{};
  if (l1 == nullptr || l1->lb == nullptr ||
      (l2 != nullptr && l2->lb == nullptr)) {
    d.kind = 1;
    return d;
  }
  d.kind = 2;
  d.count = l2 != nullptr ? 2 : 1;
  d.line[0] = l1->lb;
  d.column[0] = locus_column(l1);
  if (l2 != nullptr) {
    d.line[1] = l2->lb;
    d.column[1] = locus_column(l2);
  }
  return d;
}

static void show_display(const zor_message_display &d) {
  if (d.kind == 0) return;
  if (d.kind == 1) {
    error_string("<During initialization>\n\n");
    return;
  }
  const int w = terminal_width;
  int c1 = d.column[0];

  if (d.count == 2 && d.line[0] == d.line[1]) {
    int c2 = d.column[1];
    int distance = c1 > c2 ? c1 - c2 : c2 - c1;
    if (distance <= w - 10) {
      int m = c1 > c2 ? c1 : c2;
      int shift = m > w - 5 ? m - w + 5 : 0;
      show_line(d.line[0], shift);
      const int at1 = display_column(d.line[0], shift, c1 - shift);
      const int at2 = display_column(d.line[0], shift, c2 - shift);
      const int last = std::max({m, at1, at2});
      for (int i = 0; i <= last; i++) {
        bool first = i == at1, second = i == at2;
        if (first) error_char('1');
        if (second) error_char('2');
        if (!first && !second) error_char(' ');
      }
      error_char('\n');
      return;
    }
  }

  int shift = c1 > w - 5 ? c1 - 5 : 0;
  show_line(d.line[0], shift);
  show_marker(display_column(d.line[0], shift, c1 - shift), '1');
  if (d.count == 1) return;

  int c2 = d.column[1];
  shift = c2 > w - 20 ? c2 - 20 : 0;
  show_line(d.line[1], shift);
  show_marker(display_column(d.line[1], shift, c2 - shift), '2');
}

// ---------------------------------------------------------------------------
// One-line and JSON forms
// ---------------------------------------------------------------------------

// By zor_message_kind: the one-line form's label and the JSON form's "kind".
struct message_kind_names {
  const char *plain;
  const char *json;
};
static constexpr message_kind_names kind_names[] = {
    {"Error:", "error"},
    {"Warning:", "warning"},
    {"Fatal Error:", "fatal error"},
    {"Internal error:", "internal error"},
};

static const char hex_upper[] = "0123456789ABCDEF";

// The column of a stored line's offset in the line as the file holds it,
// from 1: a fixed-form tab that was widened to column 7 counts one again,
// and the blanks that stand for it are the tab itself.
static int file_column(const zor_linebuf *lb, int offset) {
  int tab = lb->widened_tab - 1;
  if (lb->widened_tab > 0 && offset > tab) offset = offset < 6 ? tab : offset - (5 - tab);
  return offset + 1;
}

// Text of the one-line form: a control character is written as a backslash,
// 'x' and two hexadecimal digits, so that no name or text can end the line.
static void append_plain(std::string &out, const char *s, size_t n) {
  for (size_t i = 0; i < n; i++) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c == 0x7F) {
      out += '\\';
      out += 'x';
      out += hex_upper[c >> 4];
      out += hex_upper[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
}

static void append_plain(std::string &out, const char *s) { append_plain(out, s, strlen(s)); }

static bool continuation_byte(const unsigned char *s, size_t i, size_t n) {
  return i < n && (s[i] & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at s[0] (no overlong forms,
// no surrogates, nothing above U+10FFFF), or 0 when there is none.
static size_t utf8_length(const unsigned char *s, size_t n) {
  unsigned char c = s[0];
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  size_t length;
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (n < 2 || s[1] < low || s[1] > high) return 0;
  for (size_t i = 2; i < length; i++)
    if (!continuation_byte(s, i, n)) return 0;
  return length;
}

// A JSON string: quotes, backslashes and control characters escaped,
// well-formed UTF-8 passed through, and every other byte written as the
// character of that code (\u00XX), so that every line is valid JSON.
static void append_json(std::string &out, const char *text, size_t n) {
  static const char hex_lower[] = "0123456789abcdef";
  const auto *s = reinterpret_cast<const unsigned char *>(text);
  out += '"';
  for (size_t i = 0; i < n; i++) {
    unsigned char c = s[i];
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      continue;
    }
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
      continue;
    }
    if (c >= 0x80) {
      size_t length = utf8_length(s + i, n - i);
      if (length > 0) {
        out.append(text + i, length);
        i += length - 1;
        continue;
      }
    }
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default:
        out += "\\u00";
        out += hex_lower[c >> 4];
        out += hex_lower[c & 15];
    }
  }
  out += '"';
}

static void append_json(std::string &out, const char *s) { append_json(out, s, strlen(s)); }

// "FILE:LINE:COL" of position `i` of a message.
static void append_plain_position(std::string &out, const zor_message_display &d, int i) {
  const zor_linebuf *lb = d.line[i];
  append_plain(out, lb->name != nullptr ? lb->name : "");
  out += ':' + std::to_string(lb->linenum) + ':' +
         std::to_string(file_column(lb, d.column[i]));
}

// The one-line form of a message: message[0, end) is the label and text
// that the display prints, and the text starts at `start`.
static std::string plain_line(const zor_message_display &d, const char *message, size_t start,
                              size_t end) {
  std::string out;
  if (d.kind != 2) {
    append_plain(out, message, end);
    out += '\n';
    return out;
  }
  append_plain_position(out, d, 0);
  out += ": ";
  out += kind_names[d.message_kind].plain;
  out += ' ';
  append_plain(out, message + start, end - start);
  if (d.count == 2) {
    out += " [(2) at ";
    append_plain_position(out, d, 1);
    out += ']';
  }
  if (d.message_kind == MESSAGE_WARNING) out += " [" + std::to_string(d.warning) + ']';
  out += '\n';
  return out;
}

// The JSON form of the same message, one object on one line.
static std::string json_line(const zor_message_display &d, const char *message, size_t start,
                             size_t end) {
  std::string out = "{\"kind\": \"";
  out += kind_names[d.message_kind].json;
  out += "\", \"message\": ";
  append_json(out, message + start, end - start);
  out += ", \"warning\": ";
  out += d.message_kind == MESSAGE_WARNING ? std::to_string(d.warning) : "null";
  out += ", \"locations\": [";
  int count = d.kind == 2 ? d.count : 0;
  for (int i = 0; i < count; i++) {
    const zor_linebuf *lb = d.line[i];
    if (i > 0) out += ", ";
    out += "{\"file\": ";
    append_json(out, lb->name != nullptr ? lb->name : "");
    out += ", \"line\": " + std::to_string(lb->linenum) +
           ", \"column\": " + std::to_string(file_column(lb, d.column[i])) + '}';
  }
  out += "], \"include\": [";
  if (count > 0) {
    // The display walks the chain from the inner file out; this lists it
    // from the outermost file in.
    std::vector<const zor_file *> chain;
    for (const zor_file *f = d.line[0]->file; f != nullptr && f->included_by != nullptr;
         f = f->included_by)
      chain.push_back(f);
    for (size_t i = chain.size(); i-- > 0;) {
      if (i + 1 < chain.size()) out += ", ";
      out += "{\"file\": ";
      append_json(out, chain[i]->included_by->filename);
      out += ", \"line\": " + std::to_string(chain[i]->inclusion_line) + '}';
    }
  }
  out += "]}\n";
  return out;
}

// Writes a finished message on the standard error stream in the chosen
// form.  `message` is the label and text ended by a newline; in the default
// form the display has already been written in front of it.
static void write_message(const zor_message_display &d, const char *message, size_t length) {
  // The message's own newline is left out, and the text start kept inside
  // the message (a zero byte from %c cuts a buffered message short).
  size_t end = length > 0 && message[length - 1] == '\n' ? length - 1 : length;
  size_t start = static_cast<size_t>(d.text_start) < end ? static_cast<size_t>(d.text_start) : end;
  switch (zor_option.diagnostics_format) {
    case DIAGNOSTICS_PLAIN: {
      std::string line = plain_line(d, message, start, end);
      fwrite(line.data(), 1, line.size(), stderr);
      break;
    }
    case DIAGNOSTICS_JSON: {
      std::string line = json_line(d, message, start, end);
      fwrite(line.data(), 1, line.size(), stderr);
      break;
    }
    default:
      fwrite(message, 1, length, stderr);
      break;
  }
}

// ---------------------------------------------------------------------------
// Formatting a message
// ---------------------------------------------------------------------------

// The display's label of a message.
static void display_label(zor_message_kind kind, int number, char *label, size_t size) {
  switch (kind) {
    case MESSAGE_ERROR: snprintf(label, size, "Error:"); break;
    case MESSAGE_WARNING: snprintf(label, size, "Warning (%d):", number); break;
    case MESSAGE_FATAL: snprintf(label, size, "Fatal Error:"); break;
    case MESSAGE_INTERNAL: snprintf(label, size, "Internal error:"); break;
  }
}

struct message_arg {
  int integer;
  const char *string;
};

// Prints the display (if the message names a position), the label, and the
// text of `format` with its arguments.  With `deferred` the display is not
// printed but kept there, for the time the buffered message is printed.
// Outside the default form no display is printed: the message's record
// goes with its label and text to write_message instead.
static void error_print(zor_message_kind kind, int number, const char *format, va_list ap,
                        zor_message_display *deferred = nullptr) {
  // First pass: collect the arguments in order, and the positions.
  std::vector<message_arg> args;
  zor_locus current{};
  const zor_locus *loci[2] = {nullptr, nullptr};
  int positions = 0;
  bool null_locus = false;
  for (const char *p = format; *p != '\0'; p++) {
    if (*p != '%' || p[1] == '\0') continue;
    p++;
    switch (*p) {
      case 'C':
      case 'L': {
        const zor_locus *l;
        if (*p == 'C') {
          current = zor_current_locus;
          l = &current;
        } else {
          l = va_arg(ap, const zor_locus *);
        }
        if (l == nullptr) null_locus = true;
        loci[positions == 0 ? 0 : 1] = l;
        positions++;
        break;
      }
      case 'd':
      case 'i':
      case 'c':
        args.push_back({va_arg(ap, int), nullptr});
        break;
      case 's':
        args.push_back({0, va_arg(ap, const char *)});
        break;
      default:
        break;
    }
  }

  zor_message_display display{};
  if (positions > 0) {
    if (null_locus)
      display.kind = 1;
    else
      display = locate(loci[0], positions > 1 ? loci[1] : nullptr);
  }
  char label[32];
  display_label(kind, number, label, sizeof label);
  display.message_kind = kind;
  display.warning = number;
  display.text_start = static_cast<int>(strlen(label)) + 1;
  if (deferred != nullptr)
    *deferred = display;
  else if (zor_option.diagnostics_format == DIAGNOSTICS_DISPLAY)
    show_display(display);

  error_string(label);
  error_char(' ');

  // Second pass: the text.
  size_t next = 0;
  int named = 0;
  for (const char *p = format; *p != '\0'; p++) {
    if (*p != '%') {
      const char *run = p;
      while (p[1] != '\0' && p[1] != '%') p++;
      error_chars(run, static_cast<size_t>(p - run + 1));
      continue;
    }
    if (p[1] == '\0') break;
    p++;
    switch (*p) {
      case 'C':
      case 'L':
        error_string(named++ == 0 ? "(1)" : "(2)");
        break;
      case 'd':
      case 'i':
        error_integer(args[next++].integer);
        break;
      case 'c':
        error_char(static_cast<unsigned char>(args[next++].integer));
        break;
      case 's': {
        const char *s = args[next++].string;
        error_string(s != nullptr ? s : "(null)");
        break;
      }
      case '%':
        error_char('%');
        break;
      default:
        break;
    }
  }
  error_char('\n');

  if (deferred == nullptr) {
    write_message(display, immediate.data(), immediate.size());
    immediate.clear();
  }
}

static bool warning_suppressed(int number) {
  for (const zor_warning_list *w = zor_option.nowarn; w != nullptr; w = w->next)
    if (w->warning == number) return true;
  return false;
}

// ---------------------------------------------------------------------------
// Message routines
// ---------------------------------------------------------------------------

void zor_error(const char *format, ...) {
  if (zor_suppress_error) return;
  va_list ap;
  va_start(ap, format);
  if (buffer_flag) {
    begin_message(0);
    error_print(MESSAGE_ERROR, 0, format, ap, &error_buffer.display);
    error_buffer.flag = 1;
  } else {
    errors++;
    error_print(MESSAGE_ERROR, 0, format, ap);
  }
  va_end(ap);
}

void zor_error_now(const char *format, ...) {
  int saved = buffer_flag;
  buffer_flag = 0;
  errors++;
  va_list ap;
  va_start(ap, format);
  error_print(MESSAGE_ERROR, 0, format, ap);
  va_end(ap);
  buffer_flag = saved;
}

void zor_warning(int number, const char *format, ...) {
  if (warning_suppressed(number)) return;
  va_list ap;
  va_start(ap, format);
  if (buffer_flag) {
    begin_message(1);
    error_print(MESSAGE_WARNING, number, format, ap, &warning_buffer.display);
    warning_buffer.flag = 1;
  } else {
    warnings++;
    error_print(MESSAGE_WARNING, number, format, ap);
  }
  va_end(ap);
}

void zor_warning_now(int number, const char *format, ...) {
  if (warning_suppressed(number)) return;
  int saved = buffer_flag;
  buffer_flag = 0;
  warnings++;
  va_list ap;
  va_start(ap, format);
  error_print(MESSAGE_WARNING, number, format, ap);
  va_end(ap);
  buffer_flag = saved;
}

void zor_fatal_error(const char *format, ...) {
  buffer_flag = 0;
  va_list ap;
  va_start(ap, format);
  error_print(MESSAGE_FATAL, 0, format, ap);
  va_end(ap);
  zor_end_run(1);
}

void zor_internal_error(const char *format, ...) {
  buffer_flag = 0;
  va_list ap;
  va_start(ap, format);
  error_print(MESSAGE_INTERNAL, 0, format, ap);
  va_end(ap);
  zor_end_run(3);
}

void zor_syntax_error(int statement_code) {
  zor_error("Syntax error in %s statement at %C",
            zor_ascii_statement(static_cast<zor_statement>(statement_code)));
}

void zor_flag_error() { errors++; }

void zor_buffer_error(int flag) { buffer_flag = flag; }

// Writes a buffered message with its display, in one piece.
static void print_buffered(const zor_error_buf &b) {
  int saved = buffer_flag;
  buffer_flag = 0;
  if (zor_option.diagnostics_format == DIAGNOSTICS_DISPLAY) show_display(b.display);
  buffer_flag = saved;
  immediate += b.message;
  write_message(b.display, immediate.data(), immediate.size());
  immediate.clear();
}

bool zor_error_check() {
  if (!error_buffer.flag) return false;
  errors++;
  print_buffered(error_buffer);
  error_buffer.flag = 0;
  if (errors > 9) zor_fatal_error("Too many errors, aborting.");
  return true;
}

void zor_clear_error() { error_buffer.flag = 0; }

void zor_warning_check() {
  if (!warning_buffer.flag) return;
  warnings++;
  print_buffered(warning_buffer);
  warning_buffer.flag = 0;
}

void zor_clear_warning() { warning_buffer.flag = 0; }

// A pending message is NUL-terminated text: copy the text, not the whole
// buffer (the parser saves and restores the pending error very often).
static void copy_message(char *to, const char *from) {
  memcpy(to, from, strnlen(from, ZOR_ERROR_BUFFER_SIZE - 1) + 1);
}

void zor_push_error(zor_error_buf *saved) {
  saved->flag = error_buffer.flag;
  if (error_buffer.flag) {
    saved->display = error_buffer.display;
    copy_message(saved->message, error_buffer.message);
  }
  error_buffer.flag = 0;
}

void zor_pop_error(zor_error_buf *saved) {
  error_buffer.flag = saved->flag;
  if (saved->flag) {
    error_buffer.display = saved->display;
    copy_message(error_buffer.message, saved->message);
  }
}

void zor_get_errors(int *w, int *e) {
  if (w != nullptr) *w = warnings;
  if (e != nullptr) *e = errors;
}

void zor_status(const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  vfprintf(stdout, format, ap);
  va_end(ap);
}

void zor_status_char(int c) { putchar(c); }

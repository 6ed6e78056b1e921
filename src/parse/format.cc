// FORMAT checking.  One small lexer turns format text into tokens and one
// grammar (check_format) walks them.  The text comes either from the
// source of a FORMAT statement, read through the character reader up to the
// end of the statement, or from a character constant used as the format of
// a data transfer statement.  A FORMAT statement is read twice: once to
// check it, once more to copy its text (blanks outside quoted strings
// dropped) into the character constant that its label keeps.

#include "parse/parse.h"

#include <cctype>
#include <climits>
#include <string>

#include "arith/arith.h"

namespace {

enum format_token : int {
  FMT_NONE = 0,
  FMT_UNKNOWN = 1,
  FMT_SIGNED_INT = 2,
  FMT_ZERO = 3,
  FMT_POSINT = 4,
  FMT_PERIOD = 5,
  FMT_COMMA = 6,
  FMT_COLON = 7,
  FMT_SLASH = 8,
  FMT_DOLLAR = 9,
  FMT_POS = 10,
  FMT_LPAREN = 11,
  FMT_RPAREN = 12,
  FMT_X = 13,
  FMT_SIGN = 14,
  FMT_BLANK = 15,
  FMT_CHAR = 16,
  FMT_P = 17,
  FMT_I = 18,
  FMT_BOZ = 19,
  FMT_F = 20,
  FMT_E = 21,
  FMT_EXT = 22,
  FMT_G = 23,
  FMT_L = 24,
  FMT_A = 25,
  FMT_D = 26,
  FMT_H = 27,
  FMT_DC = 28,
  FMT_DP = 29,
  FMT_END = 30,
  FMT_ERROR = 31
};

enum format_mode : int { MODE_STRING = 0, MODE_FORMAT = 1, MODE_COPY = 2 };

}  // namespace

// The state of one check.
static format_mode mode;
static const char *format_string;  // MODE_STRING: the text and its length
static int format_length;
static int string_pos;             // MODE_STRING: characters consumed
static bool at_end;                // the end of the text has been read
static std::string copy_buffer;    // MODE_COPY: the text being stored

static int last_char;              // the last character read, unfolded
static bool last_copied;           // it went into copy_buffer
static bool use_last_char;         // it is read again next
static format_token saved_token;   // a token to be read again
static int value;                  // the count of the last number token
static bool seen_data_desc;

static zor_locus char_locus;       // MODE_FORMAT: where last_char was read
static int char_pos;               // MODE_STRING: its offset
static zor_locus token_locus;      // MODE_FORMAT: where the token starts
static int token_pos;              // MODE_STRING: offset of the token

void zor_format_reset() {
  mode = MODE_STRING;
  format_string = nullptr;
  format_length = string_pos = 0;
  at_end = false;
  std::string().swap(copy_buffer);
  last_char = 0;
  last_copied = use_last_char = false;
  saved_token = format_token{};
  value = 0;
  seen_data_desc = false;
  char_locus = token_locus = zor_locus{};
  char_pos = token_pos = 0;
}

// The next character of the text, upper case unless `in_string`; 0 at the
// end.  Blanks outside quoted strings are not copied.
static int next_char(int in_string) {
  int c;
  if (use_last_char) {
    use_last_char = false;
    c = last_char;
  } else if (at_end) {
    c = 0;
  } else if (mode == MODE_STRING) {
    char_pos = string_pos;
    c = string_pos < format_length
            ? static_cast<unsigned char>(format_string[string_pos]) : 0;
    if (c == 0) at_end = true; else string_pos++;
  } else {
    zor_locus before = zor_current_locus;
    char_locus = before;
    c = zor_next_char_literal(in_string);
    if (c == '\n' || (!in_string && c == ';')) {
      zor_current_locus = before;
      at_end = true;
      c = 0;
    }
  }
  last_char = c;
  last_copied = mode == MODE_COPY && c != 0 &&
                (in_string || (c != ' ' && c != '\t'));
  if (last_copied) copy_buffer.push_back(static_cast<char>(c));
  return in_string ? c : toupper(c);
}

// Puts the last character back; it is copied again (or not) when read.
static void unget_char() {
  use_last_char = true;
  if (last_copied) copy_buffer.pop_back();
  last_copied = false;
}

static int next_char_not_space() {
  int c;
  do c = next_char(0); while (c == ' ' || c == '\t');
  return c;
}

// A digit string after its first digit; the value saturates instead of
// overflowing.
static void read_number(int c) {
  long long v = c - '0';
  for (;;) {
    c = next_char_not_space();
    if (!isdigit(c)) break;
    v = 10 * v + (c - '0');
    if (v > INT_MAX) v = INT_MAX;
  }
  unget_char();
  value = static_cast<int>(v);
}

static format_token format_lex() {
  if (saved_token != FMT_NONE) {
    format_token t = saved_token;
    saved_token = FMT_NONE;
    return t;
  }

  // Blanks before the token are skipped; the token starts at the next
  // character.
  int c = next_char_not_space();
  token_locus = char_locus;
  token_pos = char_pos;

  switch (c) {
  case '-': case '+': {
    bool negative = c == '-';
    c = next_char_not_space();
    if (!isdigit(c)) {
      unget_char();
      return FMT_UNKNOWN;
    }
    read_number(c);
    if (negative) value = -value;
    return FMT_SIGNED_INT;
  }
  case '0': case '1': case '2': case '3': case '4':
  case '5': case '6': case '7': case '8': case '9':
    read_number(c);
    return value == 0 ? FMT_ZERO : FMT_POSINT;
  case '.': return FMT_PERIOD;
  case ',': return FMT_COMMA;
  case ':': return FMT_COLON;
  case '/': return FMT_SLASH;
  case '$': case '\\': return FMT_DOLLAR;
  case '(': return FMT_LPAREN;
  case ')': return FMT_RPAREN;
  case 'X': return FMT_X;
  case 'T':
    c = next_char_not_space();
    if (c != 'L' && c != 'R') unget_char();
    return FMT_POS;
  case 'S':
    c = next_char_not_space();
    if (c != 'P' && c != 'S') unget_char();
    return FMT_SIGN;
  case 'B':
    c = next_char_not_space();
    if (c == 'N' || c == 'Z') return FMT_BLANK;
    unget_char();
    seen_data_desc = true;
    return FMT_BOZ;
  case 'O': case 'Z':
    seen_data_desc = true;
    return FMT_BOZ;
  case '\'': case '"': {
    const int delim = c;
    for (;;) {
      c = next_char(1);
      if (c == 0) return FMT_END;
      if (c == delim) {
        c = next_char(1);
        if (c == 0) return FMT_CHAR;
        if (c != delim) {
          unget_char();
          return FMT_CHAR;
        }
      }
    }
  }
  case 'P': return FMT_P;
  case 'I': seen_data_desc = true; return FMT_I;
  case 'F': seen_data_desc = true; return FMT_F;
  case 'E':
    seen_data_desc = true;
    c = next_char_not_space();
    if (c == 'N' || c == 'S') return FMT_EXT;
    unget_char();
    return FMT_E;
  case 'G': seen_data_desc = true; return FMT_G;
  case 'H': seen_data_desc = true; return FMT_H;
  case 'L': seen_data_desc = true; return FMT_L;
  case 'A': seen_data_desc = true; return FMT_A;
  case 'D':
    c = next_char_not_space();
    if (c == 'C') return FMT_DC;
    if (c == 'P') return FMT_DP;
    unget_char();
    seen_data_desc = true;
    return FMT_D;
  case 0: return FMT_END;
  default: return FMT_UNKNOWN;
  }
}

// The failure of a check: its message, or none on success.
static const char *format_error;

// The messages of the format checks.
static const char posint_required[] = "Positive width required";
static const char nonneg_required[] = "Nonnegative width required";
static const char unexpected_element[] = "Unexpected element";
static const char unexpected_end[] = "Unexpected end of format string";
static const char period_required[] = "Period required";

// Reads a width or digit count: FAILURE with format_error set when it is
// not a number, or when it is 0 and `positive` is set.
static zor_try read_count(bool positive) {
  format_token t = format_lex();
  if (t != FMT_ZERO && t != FMT_POSINT) {
    format_error = nonneg_required;
    return FAILURE;
  }
  if (positive && t == FMT_ZERO) {
    format_error = posint_required;
    return FAILURE;
  }
  return SUCCESS;
}

// What edit descriptor `t` requires after its letter: a width, ".d",
// "Ee", or for H the `repeat` characters of its text.  FAILURE with
// format_error set when it is not there.
static zor_try descriptor_operands(format_token t, bool is_input, int repeat) {
  format_token u;
  switch (t) {
  case FMT_X: case FMT_SIGN: case FMT_BLANK: case FMT_DC: case FMT_DP:
    return SUCCESS;
  case FMT_POS: case FMT_L:
    if (format_lex() != FMT_POSINT) {
      format_error = posint_required;
      return FAILURE;
    }
    return SUCCESS;
  case FMT_A:
    t = format_lex();
    if (t != FMT_POSINT) saved_token = t;
    return SUCCESS;
  case FMT_I: case FMT_BOZ:
    if (read_count(is_input) == FAILURE) return FAILURE;
    t = format_lex();
    if (t != FMT_PERIOD) {
      saved_token = t;
      return SUCCESS;
    }
    return read_count(false);
  case FMT_F:
    if (read_count(is_input) == FAILURE) return FAILURE;
    if (format_lex() != FMT_PERIOD) {
      format_error = period_required;
      return FAILURE;
    }
    return read_count(false);
  case FMT_E: case FMT_EXT: case FMT_G: case FMT_D:
    if (format_lex() != FMT_POSINT) {
      format_error = posint_required;
      return FAILURE;
    }
    if (format_lex() != FMT_PERIOD) {
      format_error = period_required;
      return FAILURE;
    }
    if (read_count(false) == FAILURE) return FAILURE;
    if (t == FMT_D) return SUCCESS;
    u = format_lex();
    if (u != FMT_E) {
      saved_token = u;
      return SUCCESS;
    }
    if (format_lex() != FMT_POSINT) {
      format_error = "Positive exponent width required";
      return FAILURE;
    }
    return SUCCESS;
  case FMT_H:
    // The next `repeat` characters are the text, whatever they are.
    for (; repeat > 0; repeat--) {
      if (next_char(1) == 0) {
        token_locus = char_locus;
        token_pos = char_pos;
        format_error = unexpected_end;
        return FAILURE;
      }
    }
    return SUCCESS;
  default:
    format_error = unexpected_element;
    return FAILURE;
  }
}

// Checks one format from its "(" to the parenthesis that closes it;
// `is_input`: the format is used for reading.  Sets format_error and the
// token position on failure.
static zor_try check_format(bool is_input) {
  use_last_char = false;
  saved_token = FMT_NONE;
  format_error = nullptr;
  seen_data_desc = false;
  int level = 0;       // open nested groups
  int repeat = 0;      // the count before the descriptor
  bool after_comma = false;
  format_token t;

  t = format_lex();
  if (t != FMT_LPAREN) {
    format_error = "Missing leading left parenthesis";
    return FAILURE;
  }

format_item:
  t = format_lex();
format_item_1:
  switch (t) {
  case FMT_POSINT:
    repeat = value;
    t = format_lex();
    if (t == FMT_LPAREN) {
      level++;
      after_comma = false;
      goto format_item;
    }
    if (t == FMT_SLASH) goto optional_comma;
    goto data_desc;
  case FMT_LPAREN:
    level++;
    after_comma = false;
    goto format_item;
  case FMT_SIGNED_INT: case FMT_ZERO: {
    // Only a scale factor may be signed or zero.
    const char *not_p =
        t == FMT_ZERO ? "Zero repeat count not allowed" : "Expected P edit descriptor";
    t = format_lex();
    if (t != FMT_P) {
      format_error = not_p;
      return FAILURE;
    }
    goto data_desc;
  }
  case FMT_SLASH: case FMT_COLON:
    goto optional_comma;
  case FMT_DOLLAR:
    for (int i = 0; i <= level; i++) {
      if (format_lex() != FMT_RPAREN) {
        format_error = "$ or \\\\ descriptor must be the last specifier";
        return FAILURE;
      }
    }
    return SUCCESS;
  case FMT_RPAREN:
    if (after_comma) {
      format_error = "Missing edit descriptor after comma";
      return FAILURE;
    }
    if (--level < 0) return SUCCESS;
    goto between_desc;
  case FMT_COMMA:
    format_error = "Unexpected comma";
    return FAILURE;
  case FMT_X:
    format_error = "X descriptor requires leading space count";
    return FAILURE;
  case FMT_P:
    format_error = "P descriptor requires leading scale factor";
    return FAILURE;
  case FMT_H:
    repeat = 1;
    goto data_desc;
  case FMT_CHAR: case FMT_SIGN: case FMT_BLANK: case FMT_DC: case FMT_DP:
    goto between_desc;
  case FMT_POS: case FMT_I: case FMT_BOZ: case FMT_F: case FMT_E:
  case FMT_EXT: case FMT_G: case FMT_L: case FMT_A: case FMT_D:
    goto data_desc;
  case FMT_END:
    format_error = unexpected_end;
    return FAILURE;
  default:
    format_error = unexpected_element;
    return FAILURE;
  }

data_desc:
  // `t` is a descriptor, possibly after a count; read what it requires.
  after_comma = false;
  if (t == FMT_P) goto optional_comma;
  if (descriptor_operands(t, is_input, repeat) == FAILURE) return FAILURE;

between_desc:
  t = format_lex();
  switch (t) {
  case FMT_COMMA:
    after_comma = true;
    goto format_item;
  case FMT_RPAREN:
    if (--level < 0) return SUCCESS;
    goto between_desc;
  case FMT_COLON: case FMT_SLASH:
    goto optional_comma;
  case FMT_END:
    format_error = unexpected_end;
    return FAILURE;
  default:
    // A missing comma: the token starts the next item.
    after_comma = false;
    goto format_item_1;
  }

optional_comma:
  // After a separator or a scale factor: a comma, a ")" or the next item.
  after_comma = false;
  t = format_lex();
  switch (t) {
  case FMT_COMMA:
    after_comma = true;
    goto format_item;
  case FMT_RPAREN:
    if (--level < 0) return SUCCESS;
    goto between_desc;
  case FMT_END:
    format_error = unexpected_end;
    return FAILURE;
  default:
    goto format_item_1;
  }
}

// Starts a check of source text at the current position.
static void start_source(format_mode m) {
  mode = m;
  at_end = false;
  string_pos = 0;
  char_locus = zor_current_locus;
  copy_buffer.clear();
}

// The position of the token where a check of a constant stopped: the
// constant's position moved over the opening quote and the characters
// before the token, as far as its source line goes.
static zor_locus string_error_locus(const zor_expr *e) {
  zor_locus where = e->where;
  if (where.nextc == nullptr) return where;
  for (int i = 0; i <= token_pos && *where.nextc != '\0'; i++) {
    where.nextc++;
    where.column++;
  }
  return where;
}

zor_try zor_check_format_string(zor_expr *e, int is_input, int has_data_item) {
  mode = MODE_STRING;
  format_string = e->value.character.string;
  format_length = e->value.character.length;
  string_pos = 0;
  at_end = false;
  token_pos = 0;
  zor_try t = check_format(is_input != 0);
  if (t == FAILURE) {
    zor_locus where = string_error_locus(e);
    zor_warning(100, "%s in format string at %L", format_error, &where);
    return FAILURE;
  }
  if (has_data_item && !seen_data_desc) {
    zor_locus where = e->where;
    zor_warning(162, "No data descriptors seen in format string at %L",
                &where);
  }
  return SUCCESS;
}

// FORMAT format-specification
match zor_match_format() {
  if (zor_statement_label == nullptr) {
    zor_error("FORMAT statement at %C does not have a statement label");
    return MATCH_ERROR;
  }
  zor_gobble_whitespace();
  const zor_locus start = zor_current_locus;

  start_source(MODE_FORMAT);
  token_locus = start;
  if (check_format(false) == FAILURE) {
    zor_error("%s in format string at %L", format_error, &token_locus);
    return MATCH_ERROR;
  }
  if (zor_match_eos() != MATCH_YES) return zor_syntax_error_match(ST_FORMAT);
  const zor_locus finish = zor_current_locus;

  // Read it again, copying the text.
  zor_current_locus = start;
  start_source(MODE_COPY);
  if (check_format(false) == FAILURE)
    zor_internal_error("zor_match_format(): Second pass failed");
  zor_current_locus = finish;

  const int length = static_cast<int>(copy_buffer.size());
  zor_expr *e = zor_char_expr(length, zor_default_character_kind(), &start);
  copy_buffer.copy(e->value.character.string, copy_buffer.size());
  e->value.character.string[length] = '\0';
  copy_buffer.clear();

  zor_free_expr(zor_statement_label->format);
  zor_statement_label->format = e;
  new_st.type = EXEC_NOP;
  return MATCH_YES;
}

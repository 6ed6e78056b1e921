// Primaries: literal constants of every type, and names with what may follow
// them (component, array, coarray and substring references, function
// references with their actual arguments, structure constructors).
//
// A name is classified from what the symbol table knows about it at the
// moment it is read (variable, function, derived type or still undecided),
// and the matching expression is built.  Literal text is collected into
// growable strings, so a literal continued over any number of lines is read
// safely, and then handed to the constant arithmetic for conversion.

#include "parse/parse.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "arith/arith.h"
#include "resolve/resolve.h"

// ---------------------------------------------------------------------------
// Small helpers
// ---------------------------------------------------------------------------

// Whether `c` is a digit of `radix` (letters already folded to lower case).
static bool is_digit_of(int c, int radix) {
  // The callers in this file pass 2, 8, 10 or 16, so the default case stands for hexadecimal.
  // Upper-case digits would not be recognised here; the character must come from zor_peek_char,
  // which folds case.
  switch (radix) {
  case 2:
    return c == '0' || c == '1';
  case 8:
    return c >= '0' && c <= '7';
  case 10:
    return c >= '0' && c <= '9';
  default:
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
  }
}

// Appends the digits of `radix` at the position to `text`; the position
// stops in front of the first other character.  Returns the count.
static int read_digits(std::string &text, int radix) {
  int n = 0;
  for (;;) {
    // The character is peeked at before it is taken, so the one that ends the run stays unread for
    // the caller. In b'102' this collects "10" and leaves the 2, which match_boz_constant then
    // finds where it wants the delimiter.
    int c = zor_peek_char();
    if (!is_digit_of(c, radix)) return n;
    zor_next_char();
    text += static_cast<char>(c);
    n++;
  }
}

// Records a dump annotation of kind `type` naming `sym` at `where`.
static void add_annotation(annot_type type, zor_symbol *sym, const zor_locus *where) {
  auto *a = static_cast<zor_annot *>(zor_getmem(sizeof(zor_annot)));
  a->type = type;
  a->u.sym = sym;
  a->where = *where;
  // New records go to the front of the namespace's list, so the list runs from the latest
  // annotation to the earliest.
  a->next = zor_current_ns->annotation;
  zor_current_ns->annotation = a;
}

// The named constant of that name in the current scope or its hosts, or
// none.
static zor_symbol *find_parameter(const char *name) {
  zor_symbol *sym = nullptr;
  // A failed lookup, an unknown name and a name that is not a constant all give none. The callers
  // decide what that means: match_kind_param reports an error, while match_string_constant just
  // gives up its attempt.
  if (zor_find_symbol(name, nullptr, 1, &sym) || sym == nullptr) return nullptr;
  if (sym->attr.flavor != FL_PARAMETER) return nullptr;
  return sym;
}

// ---------------------------------------------------------------------------
// Kind suffixes
// ---------------------------------------------------------------------------

// "_" followed by digits or the name of a named constant.  MATCH_NO with the
// position unchanged when no "_" follows.
static match match_kind_param(int *kind) {
  zor_locus old_loc = zor_current_locus;
  if (zor_next_char() != '_') {
    zor_current_locus = old_loc;
    return MATCH_NO;
  }
  // Once the "_" has been read the suffix is compulsory, so from here on a failure is an error and
  // the position is not put back. Digits are tried first, as in 1.0_8; MATCH_NO from them leaves a
  // name to be tried.
  match m = zor_match_small_literal_int(kind, 0);
  if (m != MATCH_NO) return m;

  char name[ZOR_MAX_SYMBOL_LEN + 1];
  m = zor_match_name(name);
  if (m == MATCH_ERROR) return m;
  zor_symbol *sym = m == MATCH_YES ? find_parameter(name) : nullptr;
  if (sym == nullptr) {
    zor_error("Missing kind-parameter at %C");
    return MATCH_ERROR;
  }
  sym->attr.used = 1;
  // The result is a message when the constant's value is no usable integer, and null when `kind`
  // has been set.
  const char *msg = zor_extract_int(sym->value, kind);
  if (msg != nullptr) {
    zor_error(msg);
    return MATCH_ERROR;
  }
  // Digits cannot give a negative kind, but a named constant can. Refusing it here also keeps -1
  // free for get_kind, which returns it to signal an error.
  if (*kind < 0) {
    zor_error("Invalid kind-parameter at %C");
    return MATCH_ERROR;
  }
  return MATCH_YES;
}

// A kind suffix or `deflt` when there is none; -1 on error (pending).
static int get_kind(int deflt) {
  // `kind` is set only when match_kind_param returns MATCH_YES, so the two other results must be
  // dealt with before it is read. Callers must test for -1 before they validate the kind, or a
  // second message would follow the first.
  int kind;
  match m = match_kind_param(&kind);
  if (m == MATCH_NO) return deflt;
  if (m == MATCH_ERROR) return -1;
  return kind;
}

// ---------------------------------------------------------------------------
// Integer, BOZ and real literals
// ---------------------------------------------------------------------------

// An optional sign and the blanks after it; a minus is kept in `text`.
static void read_sign(std::string &text) {
  int c = zor_peek_char();
  if (c == '+' || c == '-') {
    zor_next_char();
    // A plus is dropped because it changes nothing in the converted value. Blanks after the sign
    // are skipped, so "- 5" is collected as "-5".
    if (c == '-') text += '-';
    zor_gobble_whitespace();
  }
}

// [sign] digits [kind]
static match match_integer_constant(zor_expr **result, int signflag) {
  zor_locus old_loc = zor_current_locus;
  zor_gobble_whitespace();
  // Taken after the blanks but before the sign, so a signed literal is located at its sign.
  zor_locus where = zor_current_locus;
  std::string text;
  if (signflag) read_sign(text);
  // A sign without digits behind it is no literal. Going back to the start returns the sign and
  // the blanks to the input, where the caller can read them as an operator.
  if (read_digits(text, 10) == 0) {
    zor_current_locus = old_loc;
    return MATCH_NO;
  }
  // For 12_8 `text` holds "12" and the suffix gives kind 8; for a plain 12 the default integer
  // kind is used. On -1 the message is already pending.
  int kind = get_kind(zor_default_integer_kind(1));
  if (kind == -1) return MATCH_ERROR;
  if (zor_validate_kind(BT_INTEGER, kind) < 0) {
    zor_error("Integer kind %d at %C not available", kind);
    return MATCH_ERROR;
  }
  *result = zor_convert_integer(text.c_str(), kind, 10, &where);
  return MATCH_YES;
}

// b'digits', o'digits', z'digits' or x'digits', then [kind]
static match match_boz_constant(zor_expr **result) {
  zor_locus old_loc = zor_current_locus;
  zor_gobble_whitespace();
  zor_locus where = zor_current_locus;
  int radix;
  const char *rname;
  // These letters also begin ordinary names, so nothing is settled until a quote is seen right
  // after the letter. For a name such as "beta" the second character is not a quote and the
  // position goes back to the start.
  switch (zor_next_char()) {
  case 'b':
    radix = 2;
    rname = "binary";
    break;
  case 'o':
    radix = 8;
    rname = "octal";
    break;
  case 'z':
  case 'x':
    radix = 16;
    rname = "hexadecimal";
    break;
  default:
    zor_current_locus = old_loc;
    return MATCH_NO;
  }
  int delim = zor_next_char();
  if (delim != '\'' && delim != '"') {
    zor_current_locus = old_loc;
    return MATCH_NO;
  }
  std::string text;
  int n = read_digits(text, radix);
  int c = zor_next_char();
  // Reading stops at the first character that is not a digit of the radix, so a wrong digit, a
  // blank or a missing quote all show up here as a character other than the opening delimiter.
  if (c != delim) {
    zor_error("Illegal character in %s constant at %L.", rname, &where);
    return MATCH_ERROR;
  }
  // Checked after the delimiter, so b'' gets this message and b'2' gets the one above, though both
  // have no valid digit.
  if (n == 0) {
    zor_error("Empty set of digits in %s constants at %L", rname, &where);
    return MATCH_ERROR;
  }
  int kind = get_kind(zor_default_integer_kind(1));
  if (kind == -1) return MATCH_ERROR;
  if (zor_validate_kind(BT_INTEGER, kind) < 0) {
    zor_error("Integer kind %d at %C not available", kind);
    return MATCH_ERROR;
  }
  zor_expr *e = zor_convert_integer(text.c_str(), kind, radix, &where);
  // The value is stored as an integer constant of the given or default kind. This flag sets it
  // apart from a decimal literal, for which match_integer_constant does not set it.
  e->value.integer->typeless = 1;
  *result = e;
  return MATCH_YES;
}

// Whether the "." at the position starts an operator such as .eq. or .and.
// rather than being a decimal point.  The position is not moved.
static bool point_starts_operator() {
  zor_locus old_loc = zor_current_locus;
  zor_next_char();  // the point
  int c = zor_next_char();
  bool op = false;
  // These letters may be exponents, so one more character is needed. In 1.eq.2 the "e" is followed
  // by a letter and the point belongs to the operator; in 1.e5 it is followed by a digit and the
  // point is a decimal point. A point after the letter, as in 1.e.2, also means an operator.
  if (c == 'e' || c == 'd' || c == 'q') {
    int c2 = zor_next_char();
    op = c2 == '.' || isalpha(c2);
  } else {
    // After any other character a letter is enough to tell: 1.and. has an operator, while 1.5 and
    // "1." before a blank have a decimal point.
    op = isalpha(c) != 0;
  }
  zor_current_locus = old_loc;
  return op;
}

// The body of a real number: mantissa and exponent, collected into `text`
// without blanks and with the exponent letter made 'e'.  `exp` is set to the
// exponent letter read (0 when none) and `point` to whether a decimal point
// was taken; `allow_q` admits the letter q.  MATCH_NO when there is no digit
// (the position is then where it was); MATCH_ERROR for a missing exponent.
static match read_real_body(std::string &text, int *exp, bool *point, bool allow_q) {
  zor_locus old_loc = zor_current_locus;
  int digits = 0;
  *point = false;
  *exp = 0;
  for (;;) {
    int c = zor_peek_char();
    if (c == '.') {
      // A second point or the start of an operator ends the mantissa and is left unread. In
      // 1.5.eq.x the loop stops in front of the second point with "1.5" collected.
      if (*point || point_starts_operator()) break;
      zor_next_char();
      *point = true;
      text += '.';
    } else if (isdigit(c)) {
      zor_next_char();
      text += static_cast<char>(c);
      digits++;
    } else {
      break;
    }
  }
  // A lone "." or a letter reaches this point with nothing counted. `text` may already hold the
  // point, so a caller must not use it after MATCH_NO.
  if (digits == 0) {
    zor_current_locus = old_loc;
    return MATCH_NO;
  }
  int c = zor_peek_char();
  if (c == 'e' || c == 'd' || (allow_q && c == 'q')) {
    zor_next_char();
    // The conversion sees one exponent letter whatever was written; the letter itself goes back
    // through `exp` so that the caller can choose the kind. For 3.0d-2 `text` becomes "3.0e-2" and
    // `exp` is 'd'.
    text += 'e';
    int s = zor_peek_char();
    if (s == '+' || s == '-') {
      zor_next_char();
      text += static_cast<char>(s);
    }
    // The letter has been taken by now, so an exponent without digits, as in "1.0e+", is an error
    // and not the end of a shorter number.
    if (read_digits(text, 10) == 0) {
      zor_error("Missing exponent in real number at %C");
      return MATCH_ERROR;
    }
    *exp = c;
  }
  return MATCH_YES;
}

// [sign] mantissa [exponent] [kind]
static match match_real_constant(zor_expr **result, int signflag) {
  zor_locus old_loc = zor_current_locus;
  zor_gobble_whitespace();
  zor_locus where = zor_current_locus;
  std::string text;
  if (signflag) read_sign(text);
  int exp;
  bool point;
  match m = read_real_body(text, &exp, &point, true);
  // Digits with neither point nor exponent are an integer. They are given back so that
  // match_integer_constant, which zor_match_literal_constant tries next, can read them again.
  if (m == MATCH_NO || (m == MATCH_YES && !point && exp == 0)) {
    zor_current_locus = old_loc;
    return MATCH_NO;
  }
  if (m == MATCH_ERROR) return m;

  // `kind` has no value until one of the branches below or the suffix sets it. A 'd' or 'q'
  // exponent already fixes the kind, so a suffix beside it is refused; an 'e' exponent or none
  // takes the suffix or the default.
  int kind;
  match km = match_kind_param(&kind);
  if (km == MATCH_ERROR) return km;
  if (exp == 'd') {
    if (km == MATCH_YES) {
      zor_error("Real number at %C has a 'd' exponent and an explicit kind");
      return MATCH_ERROR;
    }
    kind = zor_default_double_kind();
  } else if (exp == 'q') {
    if (km == MATCH_YES) {
      zor_error("Real number at %C has a 'q' exponent and an explicit kind");
      return MATCH_ERROR;
    }
    kind = zor_option.q_kind;
  } else if (km == MATCH_NO) {
    kind = zor_default_real_kind(1);
  }
  // Tested after every branch, so a kind from the suffix, from the q option and from the defaults
  // all pass the same check.
  if (zor_validate_kind(BT_REAL, kind) < 0) {
    zor_error("Invalid real kind %d at %C", kind);
    return MATCH_ERROR;
  }
  *result = zor_convert_real(text.c_str(), kind, &where);
  return MATCH_YES;
}

// ---------------------------------------------------------------------------
// Complex literals
// ---------------------------------------------------------------------------

// One part of a complex literal: a named constant or an optionally signed
// number, always made REAL.
static match match_complex_part(zor_expr **result) {
  zor_locus old_loc = zor_current_locus;
  char name[ZOR_MAX_SYMBOL_LEN + 1];
  // A name is tried before a number. An unknown name gives MATCH_NO with the position restored; a
  // known one that does not fit is an error. For the real part match_complex_constant turns both
  // into MATCH_NO, for the imaginary part both end in a message.
  match m = zor_match_name(name);
  if (m == MATCH_ERROR) return m;
  if (m == MATCH_YES) {
    zor_symbol *sym = nullptr;
    if (zor_find_symbol(name, nullptr, 1, &sym) || sym == nullptr) {
      zor_current_locus = old_loc;
      return MATCH_NO;
    }
    if (sym->attr.flavor != FL_PARAMETER) {
      zor_error("Expected PARAMETER symbol in complex constant at %C");
      return MATCH_ERROR;
    }
    // The value must already be reduced to a constant, because its number is converted here and
    // now.
    if (!zor_numeric_type(sym->ts.type) || sym->value == nullptr ||
        sym->value->type != EXPR_CONSTANT) {
      zor_error("Numeric PARAMETER required in complex constant at %C");
      return MATCH_ERROR;
    }
    if (sym->as != nullptr || sym->value->rank != 0) {
      zor_error("Scalar PARAMETER required in complex constant at %C");
      return MATCH_ERROR;
    }
    sym->attr.used = 1;
    zor_expr *v = sym->value, *r = nullptr;
    // Each case yields an expression the caller may free. A real constant is therefore copied:
    // handing out the symbol's own value would let the caller's zor_free_expr destroy the named
    // constant.
    switch (v->ts.type) {
    case BT_INTEGER:
      r = zor_int2real(v, zor_default_real_kind(1));
      break;
    case BT_COMPLEX:
      r = zor_complex2real(v, v->ts.kind);
      break;
    default:
      r = zor_copy_expr(v);
      break;
    }
    if (r == nullptr) {
      zor_error("Error converting PARAMETER constant in complex constant at %C");
      return MATCH_ERROR;
    }
    *result = r;
    return MATCH_YES;
  }

  zor_gobble_whitespace();
  zor_locus where = zor_current_locus;
  std::string text;
  int c = zor_peek_char();
  if (c == '+' || c == '-') {
    zor_next_char();
    if (c == '-') text += '-';
    zor_gobble_whitespace();
  }
  int exp;
  bool point;
  // The letter q is not admitted in a complex part. It stays unread, and the "," or ")" the caller
  // expects next is then not found.
  m = read_real_body(text, &exp, &point, false);
  if (m != MATCH_YES) {
    if (m == MATCH_NO) zor_current_locus = old_loc;
    return m;
  }
  int kind;
  match km = match_kind_param(&kind);
  if (km == MATCH_ERROR) return km;
  // A part written as an integer becomes default REAL. Its suffix is only checked: in (1_8, 2.0)
  // the 8 must be a valid integer kind, but the part still gets the default real kind.
  if (!point && exp == 0) {
    if (km == MATCH_YES && zor_validate_kind(BT_INTEGER, kind) < 0) {
      zor_error("Invalid integer kind %d at %C", kind);
      return MATCH_ERROR;
    }
    kind = zor_default_real_kind(1);
  } else if (exp == 'd') {
    if (km == MATCH_YES) {
      zor_error("Real number at %C has a 'd' exponent and an explicit kind");
      return MATCH_ERROR;
    }
    kind = zor_default_double_kind();
  } else {
    // Here there is a point or an 'e' exponent, so the suffix is a real kind and is kept as the
    // kind of the part.
    if (km == MATCH_NO) kind = zor_default_real_kind(1);
    if (zor_validate_kind(BT_REAL, kind) < 0) {
      zor_error("Invalid real kind %d at %C", kind);
      return MATCH_ERROR;
    }
  }
  *result = zor_convert_real(text.c_str(), kind, &where);
  return MATCH_YES;
}

// ( real-part , imaginary-part )
static match match_complex_constant(zor_expr **result) {
  zor_locus old_loc = zor_current_locus;
  if (zor_match_char('(') != MATCH_YES) return MATCH_NO;
  zor_locus where = zor_current_locus;

  zor_error_buf saved;
  // The attempt may fail and be read again as a parenthesised expression. The error pending before
  // it is put aside so that messages from the attempt can be thrown away without losing it.
  zor_push_error(&saved);
  zor_expr *re = nullptr, *im = nullptr;
  match m = match_complex_part(&re);
  if (m == MATCH_NO || zor_match_char(',') != MATCH_YES) {
    // Not a complex literal: a parenthesised expression may start here.
    zor_free_expr(re);
    zor_clear_error();
    zor_pop_error(&saved);
    zor_current_locus = old_loc;
    return MATCH_NO;
  }
  // An error in the first part is dropped even when a comma follows. The text is handed back as
  // not being a complex literal, and whichever matcher reads it next reports what is wrong with
  // it.
  if (m == MATCH_ERROR) {
    zor_free_expr(re);
    zor_clear_error();
    zor_pop_error(&saved);
    zor_current_locus = old_loc;
    return MATCH_NO;
  }
  // A valid first part and a comma have been read, so this is taken to be a complex literal. The
  // saved error state comes back, and from here on failures are reported.
  zor_pop_error(&saved);

  m = match_complex_part(&im);
  if (m == MATCH_NO) goto syntax;
  if (m == MATCH_ERROR) goto cleanup;
  if (zor_match_char(')') != MATCH_YES) goto syntax;
  {
    // Both parts are brought to the larger kind before they are joined. For (1.0_4, 2.0_8) `kind`
    // is 8: `r2` is a new constant converted from `re`, while `i2` is `im` itself.
    int kind = zor_kind_max(re, im);
    zor_expr *r2 = re->ts.kind == kind ? re : zor_real2real(re, kind);
    zor_expr *i2 = im->ts.kind == kind ? im : zor_real2real(im, kind);
    zor_expr *e = zor_convert_complex(r2, i2, kind);
    e->where = where;
    // A converted part is a separate expression and is freed on its own. When no conversion was
    // needed `r2` or `i2` is the same pointer as `re` or `im`, and the test prevents freeing it
    // twice.
    if (r2 != re) zor_free_expr(r2);
    if (i2 != im) zor_free_expr(i2);
    zor_free_expr(re);
    zor_free_expr(im);
    *result = e;
    return MATCH_YES;
  }

syntax:
  zor_error("Syntax error in COMPLEX constant at %C");
cleanup:
  zor_free_expr(re);
  zor_free_expr(im);
  // The position goes back to the "(" even though the result is an error, after the message has
  // taken the place where reading stopped.
  zor_current_locus = old_loc;
  return MATCH_ERROR;
}

// ---------------------------------------------------------------------------
// Character and Hollerith literals
// ---------------------------------------------------------------------------

int zor_next_string_char(int delimiter) {
  int c = zor_next_char_literal(1);
  // The end of the line is tested first, so that an unclosed literal is always noticed. The
  // results -1 and -2 cannot be confused with the escape codes, which are positive.
  if (c == '\n') return -2;
  if (c == '\\' && !zor_option.no_backslash) {
    zor_locus old_loc = zor_current_locus;
    switch (zor_next_char_literal(1)) {
    case 'a':
      return 7;
    case 'b':
      return 8;
    case 'f':
      return 12;
    case 'n':
      return 10;
    case 'r':
      return 13;
    case 't':
      return 9;
    case 'v':
      return 11;
    case '\\':
      return '\\';
    default:
      // An unknown escape stands for the backslash alone, and the character after it is read again
      // by the next call. With ' as the delimiter, \' therefore gives a backslash and then closes
      // the literal.
      zor_current_locus = old_loc;
      return '\\';
    }
  }
  if (c != delimiter) return c;
  zor_locus old_loc = zor_current_locus;
  // Two delimiters in a row are one character of the text: 'it''s' gives i, t, ', s. With any
  // other character next, the position returns to just after the closing delimiter, so nothing
  // beyond the literal is consumed.
  if (zor_next_char_literal(1) == delimiter) return delimiter;
  zor_current_locus = old_loc;
  return -1;
}

// The substring "(" [start] ":" [end] ")" after a character literal or a
// character variable; `msg` is the syntax message.  MATCH_NO when no "("
// follows.  On success `*start` and `*end` hold the bounds (none when
// omitted).
static match match_substring_bounds(zor_expr **start, zor_expr **end, const char *msg) {
  // The bounds are collected in local variables and stored at the end, so after MATCH_NO or
  // MATCH_ERROR both outputs are none and there is nothing for the caller to free.
  zor_locus old_loc = zor_current_locus;
  *start = *end = nullptr;
  if (zor_match_char('(') != MATCH_YES) return MATCH_NO;
  zor_expr *s = nullptr, *e = nullptr;
  if (zor_match_char(':') != MATCH_YES) {
    match m = zor_match_expr(&s);
    if (m != MATCH_YES) {
      if (m == MATCH_NO) {
        zor_current_locus = old_loc;
        return MATCH_NO;
      }
      return m;
    }
    // The ":" is what proves a substring. For (i) the parsed expression is freed and the text is
    // handed back to be read in another way; for (i:j) reading goes on.
    if (zor_match_char(':') != MATCH_YES) {
      // "(" expr ")" is no substring: an array reference or an argument list.
      zor_free_expr(s);
      zor_current_locus = old_loc;
      return MATCH_NO;
    }
  }
  // A ")" right after the colon means the end is omitted, so (2:) gives a start and no end, and
  // (:) gives neither. Past the colon there is no other reading left, so failures are errors.
  if (zor_match_char(')') != MATCH_YES) {
    match m = zor_match_expr(&e);
    if (m == MATCH_ERROR) {
      zor_free_expr(s);
      return m;
    }
    if (m == MATCH_NO || zor_match_char(')') != MATCH_YES) {
      zor_free_expr(s);
      zor_free_expr(e);
      zor_error(msg);
      return MATCH_ERROR;
    }
  }
  *start = s;
  *end = e;
  return MATCH_YES;
}

// nH followed by n characters read raw.  Blanks stand for characters lost
// when the line ends early, but never more than the line's width allows, so
// a huge count is an error rather than a huge constant.
static match match_hollerith(zor_expr **result, int count, const zor_locus *where) {
  std::string text;
  while (static_cast<int>(text.size()) < count) {
    zor_locus before = zor_current_locus;
    int c = zor_next_char_literal(1);
    if (c == '\n') {
      // Putting the newline back leaves the end of the statement for the next matcher to see.
      zor_current_locus = before;
      // The columns still free on this line, counted from the place of the newline. If the width
      // is 72 and the newline stands at column 70, room is 72 - 70 + 1 = 3. For 5habc ending
      // there, 2 characters are missing and 2 blanks are added; 4 missing ones would be an error.
      int room = zor_line_width() - before.column + 1;
      if (room < 0) room = 0;
      if (count - static_cast<int>(text.size()) > room) {
        zor_error("Hollerith constant at %L is longer than the rest of the statement", where);
        return MATCH_ERROR;
      }
      text.append(count - text.size(), ' ');
      break;
    }
    text += static_cast<char>(c);
  }
  zor_expr *e = zor_char_expr(count, zor_default_character_kind(), const_cast<zor_locus *>(where));
  // `text` holds exactly `count` characters here: the loop ends when that size is reached, or the
  // padding brings it there. The copy relies on this, since it always takes `count` bytes.
  memcpy(e->value.character.string, text.data(), count);
  e->value.character.hollerith = 1;
  *result = e;
  return MATCH_YES;
}

// [kind _] 'text' or "text", then an optional substring; also nH...
static match match_string_constant(zor_expr **result) {
  zor_locus old_loc = zor_current_locus;
  zor_gobble_whitespace();
  zor_locus start = zor_current_locus;
  int kind = zor_default_character_kind();
  int c = zor_peek_char();
  zor_symbol *kind_sym = nullptr;

  if (c != '\'' && c != '"') {
    if (isdigit(c)) {
      std::string digits;
      read_digits(digits, 10);
      // At most 8 digits are converted, so std::stoi gets no more than 99999999, which fits an
      // int. A longer number is no kind or Hollerith count; it is given back for the number
      // matchers to read.
      if (digits.size() > 8) {
        zor_current_locus = old_loc;
        return MATCH_NO;
      }
      int value = std::stoi(digits);
      zor_gobble_whitespace();
      c = zor_next_char();
      // The h decides for a Hollerith constant, whose characters start right behind it. The text
      // has no delimiters, so it must be read by count and not by the loop below.
      if (c == 'h') return match_hollerith(result, value, &start);
      if (c != '_') {
        zor_current_locus = old_loc;
        return MATCH_NO;
      }
      kind = value;
    } else if (isalpha(c)) {
      char name[ZOR_MAX_SYMBOL_LEN + 1];
      if (zor_match_name(name) != MATCH_YES) {
        zor_current_locus = old_loc;
        return MATCH_NO;
      }
      size_t len = strlen(name);
      // An underscore may be part of a name, so zor_match_name reads the kind prefix together with
      // its "_". For ck_'abc' the name is "ck_", which is cut to "ck" below. A length under 2
      // would leave no name at all.
      if (len < 2 || name[len - 1] != '_') {
        zor_current_locus = old_loc;
        return MATCH_NO;
      }
      name[len - 1] = '\0';
      // The quote must follow the underscore at once. Without this test an ordinary name ending in
      // "_" would be taken for a kind prefix.
      int q = zor_peek_char();
      if (q != '\'' && q != '"') {
        zor_current_locus = old_loc;
        return MATCH_NO;
      }
      kind_sym = find_parameter(name);
      if (kind_sym == nullptr) {
        zor_current_locus = old_loc;
        return MATCH_NO;
      }
    } else {
      zor_current_locus = old_loc;
      return MATCH_NO;
    }
    zor_gobble_whitespace();
    c = zor_peek_char();
    // This sends 12_8 back: the digits and "_" were read, but no quote follows, so it is an
    // integer with a kind suffix and match_integer_constant will read it.
    if (c != '\'' && c != '"') {
      zor_current_locus = old_loc;
      return MATCH_NO;
    }
    if (kind_sym != nullptr) {
      // The constant is marked as used only now that a quote shows this to be a character literal.
      // Earlier returns must not leave a mark on a symbol that merely had a fitting name.
      kind_sym->attr.used = 1;
      const char *msg = zor_extract_int(kind_sym->value, &kind);
      if (msg != nullptr) {
        zor_error(msg);
        return MATCH_ERROR;
      }
    }
    if (zor_validate_kind(BT_CHARACTER, kind) < 0) {
      zor_error("Invalid kind %d for CHARACTER constant at %C", kind);
      return MATCH_ERROR;
    }
  }

  int delimiter = zor_next_char();
  zor_locus text_start = zor_current_locus;
  // The literal is read twice: this pass counts the characters after escapes and doubled
  // delimiters are resolved, the next one stores them. For 'it''s' the count is 4. This way the
  // constant can be created with its exact length.
  int length = 0;
  for (;;) {
    int ch = zor_next_string_char(delimiter);
    if (ch == -1) break;
    if (ch == -2) {
      // The message is placed where the text begins, since the end of the line says little about
      // which quote was left open.
      zor_current_locus = text_start;
      zor_error("Unterminated character constant beginning at %C");
      return MATCH_ERROR;
    }
    if (length == INT_MAX) {
      zor_current_locus = text_start;
      zor_error("Character constant at %C is too long");
      return MATCH_ERROR;
    }
    length++;
  }
  // The second pass must start at the same place and use the same delimiter and escape rules as
  // the first, or the characters stored would not match the length allocated.
  zor_current_locus = text_start;
  zor_expr *e = zor_char_expr(length, kind, &start);
  for (int i = 0; i < length; i++)
    e->value.character.string[i] = static_cast<char>(zor_next_string_char(delimiter));
  // This call is needed as well as being a check: the second pass stops after the last character,
  // and the closing delimiter has yet to be consumed.
  if (zor_next_string_char(delimiter) != -1)
    zor_internal_error("match_string_constant(): Delimiter not found");

  // A substring of the literal.
  zor_expr *ss_start, *ss_end;
  match m = match_substring_bounds(&ss_start, &ss_end,
                                   "Syntax error in SUBSTRING specification at %C");
  if (m == MATCH_ERROR) {
    zor_free_expr(e);
    return m;
  }
  if (m == MATCH_YES) {
    // The constant keeps its text and changes its type. For 'abcdef'(2:4) the reference records
    // the full length 6, against which the bounds can be judged, while the length of the
    // expression itself is set to unknown.
    e->type = EXPR_SUBSTRING;
    zor_ref *ref = zor_extend_ref(e, REF_SUBSTRING, &start);
    ref->u.ss.start = ss_start;
    ref->u.ss.end = ss_end;
    zor_charlen *cl = zor_get_charlen(zor_current_ns);
    cl->length = zor_int_expr(length);
    ref->u.ss.length = cl;
    e->ts.cl = zor_unknown_charlen;
  }
  *result = e;
  return MATCH_YES;
}

// ---------------------------------------------------------------------------
// Logical literals and the dispatcher
// ---------------------------------------------------------------------------

static const mstring logical_constants[] = {
    {".true.", nullptr, 1},
    {".false.", nullptr, 0},
    {nullptr, nullptr, -1},
};

// .true. or .false., then [kind]
static match match_logical_constant(zor_expr **result) {
  zor_locus old_loc = zor_current_locus;
  zor_gobble_whitespace();
  zor_locus where = zor_current_locus;
  if (zor_peek_char() != '.') {
    zor_current_locus = old_loc;
    return MATCH_NO;
  }
  // The tags of the table are the logical values themselves, 1 and 0, and -1 marks the end row.
  // Other words between points, such as .and. or a defined operator, end in MATCH_NO.
  int value = zor_match_strings(logical_constants);
  if (value == -1) {
    zor_current_locus = old_loc;
    return MATCH_NO;
  }
  int kind = get_kind(zor_default_logical_kind());
  if (kind == -1) return MATCH_ERROR;
  if (zor_validate_kind(BT_LOGICAL, kind) < 0) {
    zor_error("Bad kind for logical constant at %C");
    return MATCH_ERROR;
  }
  zor_expr *e = zor_constant_result(BT_LOGICAL, kind, &where);
  e->value.logical = value;
  *result = e;
  return MATCH_YES;
}

match zor_match_literal_constant(zor_expr **result, int signflag) {
  match m = match_complex_constant(result);
  if (m != MATCH_NO) return m;
  m = match_string_constant(result);
  if (m != MATCH_NO) return m;
  m = match_boz_constant(result);
  if (m != MATCH_NO) return m;
  m = match_real_constant(result, signflag);
  if (m != MATCH_NO) return m;
  m = match_integer_constant(result, signflag);
  if (m != MATCH_NO) return m;
  return match_logical_constant(result);
}

// ---------------------------------------------------------------------------
// Reference chains
// ---------------------------------------------------------------------------

static unsigned long ref_walk_steps;

// Only the step counter lives from one statement to the next in this file; chains hold their own
// state.
void zor_primary_reset() { ref_walk_steps = 0; }

unsigned long zor_ref_walk_steps() { return ref_walk_steps; }

// Appends a new reference after `last`, the last reference of `e`'s chain
// (none: the chain is walked to find it).
static zor_ref *append_ref(zor_expr *e, zor_ref *last, ref_type type, const zor_locus *where) {
  auto *ref = static_cast<zor_ref *>(zor_getmem(sizeof(zor_ref)));
  ref->type = type;
  ref->where = where != nullptr ? *where : zor_current_locus;
  // With `last` at the end of the chain the loop does not run. Without it the walk starts at the
  // head: four references appended that way cost 0 + 1 + 2 + 3 = 6 steps. If something was added
  // behind `last` in the meantime, the loop still finds the true end.
  zor_ref **tail = last != nullptr ? &last->next : &e->ref;
  while (*tail != nullptr) {
    tail = &(*tail)->next;
    ref_walk_steps++;
  }
  *tail = ref;
  return ref;
}

zor_ref *zor_extend_ref(zor_expr *e, ref_type type, const zor_locus *where) {
  return append_ref(e, nullptr, type, where);
}

namespace {
// The end of a reference chain being built, so that each part is appended
// without walking the parts before it.
struct ref_chain {
  // The expression is not owned here. `last` points into its chain, so the object must not be used
  // once the expression has been freed.
  zor_expr *e;
  zor_ref *last = nullptr;
  zor_ref *extend(ref_type type, const zor_locus *where) {
    last = append_ref(e, last, type, where);
    return last;
  }
};
}  // namespace

// The rank a variable's reference chain gives it: an element reference 0,
// a whole array its declared rank, a section its range and vector
// subscripts, an undecided reference -1.
static int chain_rank(zor_expr *e) {
  int rank = e->symbol != nullptr && e->symbol->as != nullptr ? e->symbol->as->rank : 0;
  // `as` is the array specification of the part being looked at. It is cleared after an array
  // reference, because that part has then been subscripted, and set anew by the next component.
  zor_array_spec *as = e->symbol != nullptr ? e->symbol->as : nullptr;
  for (zor_ref *r = e->ref; r != nullptr; r = r->next) {
    switch (r->type) {
    case REF_COMPONENT:
      if (r->u.c.component != nullptr) {
        as = r->u.c.component->as;
        // A scalar component keeps the rank built up so far: for an array `a` of rank 1, a%x with
        // scalar x still has rank 1.
        rank = as != nullptr ? as->rank : (rank > 0 ? rank : 0);
      }
      break;
    case REF_ARRAY: {
      const zor_array_ref &ar = r->u.ar;
      if (ar.type == AR_FULL) {
        rank = as != nullptr ? as->rank : rank;
      } else if (ar.type == AR_ELEMENT) {
        rank = 0;
      } else if (ar.type == AR_SECTION) {
        // A single subscript removes a dimension, while a range or a vector subscript keeps one.
        // For m(2, 1:5) the count is 1; for m(1:3, v) with a vector v it is 2.
        int n = 0;
        for (int i = 0; i < ar.dimen; i++)
          if (ar.dimen_type[i] == DIMEN_RANGE || ar.dimen_type[i] == DIMEN_VECTOR) n++;
        rank = n;
      } else {
        // The kind of this array reference is not settled yet, so nothing that follows it can give
        // a definite rank.
        return -1;
      }
      as = nullptr;
      break;
    }
    default:
      break;
    }
  }
  return rank;
}

// ---------------------------------------------------------------------------
// Classifying names
// ---------------------------------------------------------------------------

enum rvalue_type : int {
  // This class also takes in named constants and, inside a function's own body, the name that
  // stands for its result. Callers that need something assignable must look further, as
  // zor_match_variable does.
  RVAL_VARIABLE = 0,
  RVAL_FUNCTION = 1,
  RVAL_SUBROUTINE = 2,
  RVAL_PROC = 3,  // a procedure-pointer variable
  RVAL_DERIVED = 4,
  // Nothing known yet tells a variable from a function. What follows the name decides, and then
  // the symbol is given its flavor.
  RVAL_UNKNOWN = 5,
  RVAL_ERROR = 6
};

// Whether `sym` is a function whose body (or the body of one of whose ENTRY
// names) encloses the current scope, so that its name stands for its result.
static bool own_result(zor_symbol *sym) {
  if (!sym->attr.function || sym->attr.proc == PROC_ST_FUNCTION) return false;
  // With a separate RESULT symbol the function name does not stand for the value, so it means the
  // function itself. A result that is unset or equal to the symbol is the case without such a
  // clause.
  if (sym->result != sym && sym->result != nullptr) return false;
  // The search goes outward through the parents, so a procedure contained in the function still
  // sees the name as its result.
  for (zor_namespace *ns = zor_current_ns; ns != nullptr; ns = ns->parent) {
    if (ns->proc_name == sym) return true;
    if (zor_entry_body(ns, sym)) return true;
  }
  return false;
}

// Looks `name` up (in the current scope only with `local`) and classifies
// it.  The symbol is stored in *result; RVAL_ERROR after a pending error.
static rvalue_type get_rvalue_type(const char *name, int local, zor_symbol **result) {
  zor_symbol *sym = nullptr;
  int i = local ? zor_get_symbol(name, nullptr, &sym) : zor_get_ha_symbol(name, &sym);
  if (i != 0 || sym == nullptr) return RVAL_ERROR;
  *result = sym;
  // The symbol's data is saved before the callers change it. They add flavors and attributes, and
  // match_function_call writes sym->result directly.
  zor_save_symbol_data(sym);

  switch (sym->attr.flavor) {
  case FL_UNKNOWN:
    // EXTERNAL or INTRINSIC marks a procedure before any call has been seen, and an array
    // specification marks a variable. With neither the name stays undecided.
    if (sym->attr.external || sym->attr.intrinsic) return RVAL_FUNCTION;
    if (sym->as != nullptr) return RVAL_VARIABLE;
    return RVAL_UNKNOWN;
  case FL_PARAMETER:
    return RVAL_VARIABLE;
  case FL_VARIABLE:
    // A procedure pointer has the flavor of a variable, so it is caught here before the plain
    // variable case. One known to be a subroutine has no value and cannot take part in an
    // expression.
    if (sym->ts.type == BT_PROCEDURE || (sym->attr.pointer && sym->attr.procedure)) {
      if (sym->attr.subroutine) {
        zor_error("Symbol '%s' at %C is not appropriate for a primary expression", sym->name);
        return RVAL_ERROR;
      }
      return RVAL_PROC;
    }
    return RVAL_VARIABLE;
  case FL_PROCEDURE:
    if (sym->attr.subroutine) return RVAL_SUBROUTINE;
    // This must come before the general answer: in the body of function f the name f is the
    // variable that takes the result, and elsewhere it is a reference to the function.
    if (own_result(sym)) return RVAL_VARIABLE;
    return RVAL_FUNCTION;
  case FL_DERIVED:
    return RVAL_DERIVED;
  default:
    zor_error("Symbol '%s' at %C is not appropriate for a primary expression", sym->name);
    return RVAL_ERROR;
  }
}

// ---------------------------------------------------------------------------
// Actual argument lists
// ---------------------------------------------------------------------------

// A bare name directly followed by "," or ")": the name of a procedure, a
// variable or something still undecided.
static match match_bare_name(zor_expr **result) {
  zor_locus old_loc = zor_current_locus;
  char name[ZOR_MAX_SYMBOL_LEN + 1];
  match m = zor_match_name(name);
  if (m != MATCH_YES) return m;
  // zor_def_locus is overwritten by the next name matched, so the position is copied at once.
  zor_locus where = zor_def_locus;
  zor_gobble_whitespace();
  int c = zor_peek_char();
  // The next character is tested before the name is looked up. For an argument such as x+1 or f(2)
  // this attempt therefore leaves no trace in the symbol table.
  if (c != ',' && c != ')') {
    zor_current_locus = old_loc;
    return MATCH_NO;
  }
  zor_symbol *sym;
  rvalue_type rt = get_rvalue_type(name, 0, &sym);
  zor_expr *e;
  switch (rt) {
  case RVAL_ERROR:
    return MATCH_ERROR;
  case RVAL_DERIVED:
    zor_error("Actual argument '%s' at %C is a derived type name", name);
    return MATCH_ERROR;
  case RVAL_FUNCTION:
  case RVAL_SUBROUTINE:
    // A procedure name without an argument list is passed as it is, not called. It is built as a
    // variable of procedure type, with no result type taken from the symbol.
    e = zor_get_expr();
    e->type = EXPR_VARIABLE;
    e->ts.type = BT_PROCEDURE;
    break;
  case RVAL_UNKNOWN:
    e = zor_get_expr();
    // The name may turn out to be a variable or a procedure, so the expression is left undecided
    // and carries just the declared type, if there is one.
    e->type = EXPR_UNKNOWN;
    if (sym->ts.type != BT_UNKNOWN) e->ts = sym->ts;
    break;
  default:
    e = zor_get_expr();
    e->type = EXPR_VARIABLE;
    e->ts = sym->ts;
    break;
  }
  e->symbol = sym;
  e->where = where;
  // An array name on its own means the whole array, so it gets a full reference and the declared
  // rank. In the other cases, scalars included, the rank is left at -1.
  if (sym->as != nullptr && rt != RVAL_FUNCTION && rt != RVAL_SUBROUTINE) {
    e->ref = zor_full_ref(&where);
    e->rank = sym->as->rank;
  } else {
    e->rank = -1;
  }
  *result = e;
  return MATCH_YES;
}

// One plain argument, optionally wrapped in %val(...) or %ref(...).
static match match_plain_argument(zor_actual_arglist *arg) {
  zor_locus old_loc = zor_current_locus;
  if (zor_match_char('%') == MATCH_YES) {
    call_by cb = CB_NONE;
    if (zor_match(" val (") == MATCH_YES)
      cb = CB_VALUE;
    else if (zor_match(" ref (") == MATCH_YES)
      cb = CB_REFERENCE;
    // A "%" that starts neither form is handed back with the position in front of it.
    if (cb == CB_NONE) {
      zor_current_locus = old_loc;
      return MATCH_NO;
    }
    arg->cb = cb;
    match m = match_bare_name(&arg->u.expr);
    if (m == MATCH_NO) m = zor_match_expr(&arg->u.expr);
    if (m != MATCH_YES) return m == MATCH_NO ? MATCH_NO : m;
    if (zor_match_char(')') != MATCH_YES) {
      zor_error("Syntax error in actual argument at %C");
      return MATCH_ERROR;
    }
    return MATCH_YES;
  }
  // The bare name must be tried first. In an ordinary expression a function name needs its
  // argument list, so passing f itself would end in the missing-list error of match_function_call.
  match m = match_bare_name(&arg->u.expr);
  if (m != MATCH_NO) return m;
  return zor_match_expr(&arg->u.expr);
}

// The arguments of a list whose "(" has been read, up to and including the
// closing ")".  `*head` may already hold the first argument, the position
// then being just after it.  On error the list is freed (pending message).
static match arglist_items(int sub_flag, int st_flag, zor_actual_arglist **head) {
  // `*head` may hold one argument at most, since `tail` is taken to be the last one.
  zor_actual_arglist *tail = *head;
  bool seen_keyword = tail != nullptr && tail->name != nullptr;
  // The jump enters the loop behind the part that reads an argument, because the first one is
  // already there. The inner braces close before the label, so that the jump does not cross the
  // initialised variables declared in them.
  if (tail != nullptr) goto separator;

  for (;;) {
    {
      // The record is linked into the list before it is filled. A failure at any later step then
      // frees it together with the rest under the error label.
      auto *arg = static_cast<zor_actual_arglist *>(zor_getmem(sizeof(zor_actual_arglist)));
      if (tail == nullptr)
        *head = arg;
      else
        tail->next = arg;
      tail = arg;
      zor_gobble_whitespace();
      arg->start = zor_current_locus;

      match m;
      char name[ZOR_MAX_SYMBOL_LEN + 1];
      zor_locus before = zor_current_locus;
      // In a CALL "*" can only start an alternate return label, since no expression begins with
      // it. Elsewhere the character is left to the expression matcher, which will not accept it.
      if (sub_flag && zor_match_char('*') == MATCH_YES) {
        zor_st_label *label;
        m = zor_match_st_label(&label, 0);
        if (m == MATCH_NO) zor_error("Expected alternate return label at %C");
        if (m != MATCH_YES) goto error;
        arg->type = ARG_ALT_RETURN;
        arg->u.label = label;
      } else {
        // The pattern also matches the first "=" of "a == b". Looking at the next character tells
        // the comparison from a keyword, and the position is then reset below so that the whole
        // expression is read.
        if (zor_match(" %n =", name) == MATCH_YES && zor_peek_char() != '=') {
          const char *kw = zor_get_string(name);
          if (st_flag) {
            zor_error("Keyword arguments not allow in statement function call at %C");
            goto error;
          }
          // Interned names are equal exactly when their pointers are, so no text is compared. The
          // loop stops at the new argument, whose own name is set afterwards.
          for (zor_actual_arglist *a = *head; a != arg; a = a->next) {
            if (a->name == kw) {
              zor_error("Keyword '%s' at %C has already appeared in the current argument list",
                        name);
              goto error;
            }
          }
          arg->name = kw;
          seen_keyword = true;
        } else {
          zor_current_locus = before;
          // After a keyword, a positional argument would have no defined place, so s(a=1, 2) is
          // refused.
          if (seen_keyword) {
            zor_error("Missing keyword name in actual argument list at %C");
            goto error;
          }
        }
        m = match_plain_argument(arg);
        if (m == MATCH_NO) zor_error("Syntax error in argument list at %C");
        if (m != MATCH_YES) goto error;
      }
      arg->end = zor_current_locus;
    }
  separator:
    // After a comma the loop always wants another argument, so a list like (a,) ends in a syntax
    // error instead of losing the comma silently.
    if (zor_match_char(')') == MATCH_YES) return MATCH_YES;
    if (zor_match_char(',') != MATCH_YES) {
      zor_error("Syntax error in argument list at %C");
      goto error;
    }
  }

error:
  // The whole list goes, including a first argument that the caller supplied. The caller must not
  // free that argument again.
  zor_free_actual_arglist(*head);
  *head = nullptr;
  return MATCH_ERROR;
}

match zor_match_actual_arglist(int sub_flag, int st_flag, zor_actual_arglist **result) {
  zor_locus old_loc = zor_current_locus;
  *result = nullptr;
  // A missing list is a complete CALL without arguments, so it is a match with an empty result.
  // For a function it is MATCH_NO, and match_function_call turns that into an error.
  if (zor_match_char('(') != MATCH_YES) return sub_flag ? MATCH_YES : MATCH_NO;
  // Empty parentheses also give a null list, so a caller that gets MATCH_YES cannot tell "call s"
  // from "call s()".
  if (zor_match_char(')') == MATCH_YES) return MATCH_YES;
  zor_actual_arglist *head = nullptr;
  if (arglist_items(sub_flag, st_flag, &head) != MATCH_YES) {
    zor_current_locus = old_loc;
    return MATCH_ERROR;
  }
  *result = head;
  return MATCH_YES;
}

// ---------------------------------------------------------------------------
// Structure constructors
// ---------------------------------------------------------------------------

// Whether the type has PRIVATE components of its own, by their own access
// or by the type's default.  Those of a component's type do not count: its
// value is given whole.
static bool own_private_components(const zor_symbol *derived) {
  for (const zor_component *c = derived->components; c != nullptr; c = c->next)
    if (c->access == ACCESS_PRIVATE ||
        (c->access == ACCESS_UNKNOWN && derived->component_access == ACCESS_PRIVATE))
      return true;
  return false;
}

match zor_match_structure_constructor(zor_symbol *sym, zor_expr **result) {
  zor_locus where = zor_current_locus;
  if (zor_match_char('(') != MATCH_YES) {
    zor_error("Syntax error in structure constructor at %C");
    return MATCH_ERROR;
  }
  // The test applies to a type that came in by USE. In the scope that defines the type the private
  // components may be given values.
  if (sym->attr.use_assoc && own_private_components(sym)) {
    zor_error("Components of structure constructor '%s' at %L are PRIVATE", sym->name, &where);
    return MATCH_ERROR;
  }
  // The position goes back to the "(", and zor_match_rvalue then moves it further back, in front
  // of the type name.
  if (sym->components == nullptr) {
    zor_current_locus = where;
    return MATCH_NO;
  }

  std::vector<zor_component *> comps;
  for (zor_component *c = sym->components; c != nullptr; c = c->next) comps.push_back(c);
  // One slot for each component, in the order of declaration and empty until a value is given. An
  // empty slot shows a duplicate keyword during parsing and a missing value afterwards.
  std::vector<zor_expr *> slots(comps.size(), nullptr);
  size_t next = 0;
  bool keyword = false;
  auto cleanup = [&]() {
    for (zor_expr *e : slots) zor_free_expr(e);
  };

  if (zor_match_char(')') != MATCH_YES) {
    for (;;) {
      char name[ZOR_MAX_SYMBOL_LEN + 1];
      zor_locus before = zor_current_locus;
      size_t slot;
      // As in argument lists, "==" after a name means a comparison, so such an element is read as
      // a positional expression.
      if (zor_match(" %n =", name) == MATCH_YES && zor_peek_char() != '=') {
        const char *cname = zor_get_string(name);
        slot = comps.size();
        for (size_t i = 0; i < comps.size(); i++)
          if (comps[i]->name == cname) slot = i;
        if (slot == comps.size()) {
          zor_error("Component name '%s' at %C not found", name);
          cleanup();
          return MATCH_ERROR;
        }
        if (slots[slot] != nullptr) {
          zor_error("Component name '%s' at %C is already defined", name);
          cleanup();
          return MATCH_ERROR;
        }
        keyword = true;
      } else {
        zor_current_locus = before;
        if (keyword) {
          zor_error("Component keyword required at %C");
          cleanup();
          return MATCH_ERROR;
        }
        if (next >= comps.size()) {
          zor_error("Too many elements in structure constructor at %C");
          cleanup();
          return MATCH_ERROR;
        }
        slot = next;
      }
      zor_expr *value;
      match m = zor_match_expr(&value);
      if (m == MATCH_NO) {
        zor_error("Syntax error in structure constructor at %C");
        cleanup();
        return MATCH_ERROR;
      }
      if (m == MATCH_ERROR) {
        cleanup();
        return m;
      }
      slots[slot] = value;
      // Positional values fill the components from left to right. For components a, b, c the text
      // t(1, c=3) puts 1 into slot 0 and 3 into slot 2; slot 1 stays empty and b must have a
      // default initializer.
      next = slot + 1;
      if (zor_match_char(')') == MATCH_YES) break;
      if (zor_match_char(',') != MATCH_YES) {
        zor_error("Syntax error in structure constructor at %C");
        cleanup();
        return MATCH_ERROR;
      }
    }
  }

  for (size_t i = 0; i < comps.size(); i++) {
    if (slots[i] != nullptr) continue;
    if (comps[i]->initializer == nullptr) {
      zor_error("Derived type '%s' does not have a default initializer for component '%s' at %C",
                sym->name, comps[i]->name);
      cleanup();
      return MATCH_ERROR;
    }
    // The initializer belongs to the type and is copied, so that the constructor owns all its
    // values and can be freed without touching the type.
    slots[i] = zor_copy_expr(comps[i]->initializer);
  }

  zor_expr *e = zor_get_expr();
  e->type = EXPR_STRUCTURE;
  e->ts.type = BT_DERIVED;
  e->ts.derived = sym;
  e->where = where;
  zor_constructor **tail = &e->value.constructor.c;
  // The list follows the declaration order, whatever the order of the keywords in the source, so a
  // later pass can walk it side by side with the components.
  for (size_t i = 0; i < comps.size(); i++) {
    auto *c = static_cast<zor_constructor *>(zor_getmem(sizeof(zor_constructor)));
    c->expr = slots[i];
    c->where = slots[i]->where;
    *tail = c;
    tail = &c->next;
  }
  zor_set_usage(sym, &where, 0, 1);
  sym->attr.used = 1;
  add_annotation(ANNOT_DERIVED, sym, &where);
  *result = e;
  return MATCH_YES;
}

// ---------------------------------------------------------------------------
// Function references
// ---------------------------------------------------------------------------

// The result type of a call through a procedure pointer whose interface is
// `iface`.  An interface not yet known to be a function (a procedure
// contained later in the unit, whose body has not been read) gives its
// declared type, if any, and leaves the rest to resolution.
static void pointer_result(zor_expr *e, zor_symbol *iface) {
  // An interface declared by PROCEDURE(name) itself stands for that name's.
  for (int steps = 0; iface != nullptr && iface->ts.type == BT_PROCEDURE &&
                      !iface->attr.function && !iface->attr.subroutine;
       steps++) {
    // PROCEDURE declarations may name each other in a circle. The step limit ends such a walk and
    // leaves the type of `e` as it was.
    if (steps == 4096) return;
    iface = iface->ts.interface;
  }
  // Without FUNCTION the interface gives no type; one that is no procedure
  // at all is reported when the reference is resolved.
  if (iface != nullptr && iface->attr.function) {
    // With a RESULT clause the type belongs to the result symbol, so that one is asked first and
    // the function itself is used only in its absence.
    zor_symbol *res = iface->result != nullptr ? iface->result : iface;
    e->ts = res->ts;
  } else if (iface != nullptr && !iface->attr.subroutine && iface->ts.type != BT_PROCEDURE) {
    e->ts = iface->ts;
  }
}

// The argument list of a reference to function `sym` (the name read at
// `where`) and the EXPR_FUNCTION built from it.  `first`, when given, is the
// first argument, already read; the list then continues after it.
static match match_function_call(zor_symbol *sym, zor_expr **result, zor_actual_arglist *first) {
  // Reading an argument list is what makes an undecided name a function. A procedure pointer is
  // left out, since its symbol remains a variable.
  if (sym->ts.type != BT_PROCEDURE && !sym->attr.function) {
    if (zor_add_function(&sym->attr, sym->name, nullptr) == FAILURE) {
      // `first` belongs to this function from the moment it is called, so each failing path has to
      // release it or pass it to arglist_items, which does.
      zor_free_actual_arglist(first);
      return MATCH_ERROR;
    }
  }
  // This is the place of the argument list. zor_match_rvalue later replaces it with the position
  // of the name.
  zor_locus where = zor_current_locus;
  zor_actual_arglist *actual = nullptr;
  if (first != nullptr) {
    actual = first;
    if (arglist_items(0, sym->attr.proc == PROC_ST_FUNCTION, &actual) != MATCH_YES)
      return MATCH_ERROR;
  } else {
    match m = zor_match_actual_arglist(0, sym->attr.proc == PROC_ST_FUNCTION, &actual);
    if (m == MATCH_NO) {
      zor_error("Missing actual argument list in function call to '%s' at %C", sym->name);
      return MATCH_ERROR;
    }
    if (m != MATCH_YES) return m;
  }

  zor_expr *e = zor_get_expr();
  e->type = EXPR_FUNCTION;
  e->where = where;
  e->rank = -1;
  e->value.function.actual = actual;
  // A call through a pointer records the pointer as an expression and leaves `symbol` unset; a
  // direct call records the symbol and its name. Code that handles function nodes has to look at
  // both forms, as zor_pointer_expr does.
  if (sym->ts.type == BT_PROCEDURE || (sym->attr.flavor == FL_VARIABLE && sym->attr.pointer)) {
    zor_expr *p = zor_get_expr();
    p->type = EXPR_VARIABLE;
    p->symbol = sym;
    p->ts = sym->ts;
    p->where = zor_def_locus;
    e->value.function.pointer = p;
    pointer_result(e, sym->ts.interface);
  } else {
    e->symbol = sym;
    e->value.function.name = sym->name;
    e->ts = sym->ts;
    // A function without a RESULT symbol of its own becomes its own result. own_result accepts
    // this state as well as an unset one.
    if (sym->result == nullptr) sym->result = sym;
  }
  *result = e;
  return MATCH_YES;
}

match zor_match_call_expr(zor_symbol *sym, zor_expr **result) {
  return match_function_call(sym, result, nullptr);
}

// ---------------------------------------------------------------------------
// Variables and their suffixes
// ---------------------------------------------------------------------------

// Whether a variable of type `ts` with array specification `as` may be
// followed by "(".
static bool paren_allowed(const zor_typespec *ts, const zor_array_spec *as) {
  return as != nullptr || ts->type == BT_CHARACTER;
}

// The suffixes of variable `sym` (read at `where`): components, array,
// coarray and substring references, or a call through a procedure pointer.
static match match_variable_part(zor_symbol *sym, const zor_locus *where, int paren_flag,
                                 zor_expr **result) {
  zor_expr *e = zor_get_expr();
  e->type = EXPR_VARIABLE;
  e->symbol = sym;
  e->where = *where;
  ref_chain chain{e};
  // A variable without a declared type gets the implicit one here. It is stored in the expression,
  // and the symbol's own type is not changed by this step.
  if (sym->ts.type != BT_UNKNOWN)
    e->ts = sym->ts;
  else
    e->ts = *zor_get_default_type(sym, nullptr);

  // `as` and e->ts describe the part read last, starting with the variable. Each component
  // replaces both, and the flags below start again with it.
  zor_array_spec *as = sym->as;
  bool paren = paren_allowed(&e->ts, as) || paren_flag;
  bool coarray_seen = false;
  bool subscripted = false;   // the current array part has a subscript
  bool substring_ok = false;  // a substring may follow an array reference

  for (;;) {
    // Kept from before the blanks, so that when no suffix follows the input is left exactly behind
    // the designator.
    zor_locus before = zor_current_locus;
    zor_gobble_whitespace();
    int c = zor_peek_char();
    if (c == '%') {
      zor_next_char();
      char name[ZOR_MAX_SYMBOL_LEN + 1];
      match m = zor_match_name(name);
      if (m != MATCH_YES) {
        if (m == MATCH_NO) zor_error("Missing component name at %C");
        zor_free_expr(e);
        return MATCH_ERROR;
      }
      // A component taken from a whole array needs that array visible in the chain. For an array
      // a, a%x is stored as a full reference followed by the component, and chain_rank reads the
      // rank from there.
      if (as != nullptr && !subscripted) {
        zor_ref *full = chain.extend(REF_ARRAY, &before);
        full->u.ar.type = AR_FULL;
      }
      zor_ref *ref = chain.extend(REF_COMPONENT, &zor_def_locus);
      ref->u.c.name = zor_get_string(name);
      if (e->ts.type == BT_DERIVED && e->ts.derived != nullptr) {
        zor_symbol *derived = e->ts.derived;
        // The type name is known, but its definition has not been read, so no component can be
        // looked up.
        if (derived->components == nullptr) {
          zor_error("TYPE '%s' at %C has not been declared yet", derived->name);
          zor_free_expr(e);
          return MATCH_ERROR;
        }
        zor_component *comp = nullptr;
        // Component names are interned, so comparing pointers is enough. `comp` stays null when
        // the type has no such component.
        for (zor_component *k = derived->components; k != nullptr; k = k->next)
          if (k->name == ref->u.c.name) comp = k;
        if (comp == nullptr) {
          zor_error("Unknown component name '%s' at %C", name);
          zor_free_expr(e);
          return MATCH_ERROR;
        }
        ref->u.c.sym = derived;
        ref->u.c.component = comp;
        e->ts = comp->ts;
        as = comp->as;
        paren = paren_allowed(&comp->ts, as);
      } else {
        as = nullptr;
        // The type in front of "%" is not known to be a derived type, so the component is recorded
        // by name alone. Whether it is an array cannot be told yet, and a parenthesis is therefore
        // let through.
        paren = true;
      }
      subscripted = false;
      substring_ok = false;
      continue;
    }
    if (c == '(') {
      if (e->ts.type == BT_PROCEDURE) {
        zor_symbol *iface = e->ts.interface;
        // A subroutine gives no value. The "(" is left unread, and the designator is returned
        // alone so that its caller can read the arguments.
        if (iface != nullptr && iface->attr.subroutine) {
          zor_current_locus = before;
          break;
        }
        zor_actual_arglist *actual;
        zor_locus call_loc = zor_current_locus;
        match m = zor_match_actual_arglist(0, 0, &actual);
        if (m != MATCH_YES) {
          zor_free_expr(e);
          return m == MATCH_NO ? MATCH_ERROR : m;
        }
        zor_expr *f = zor_get_expr();
        f->type = EXPR_FUNCTION;
        f->where = call_loc;
        f->rank = -1;
        f->value.function.actual = actual;
        // The designator read so far becomes the pointer of the new function node, which owns it
        // from now on. The call ends the designator, so no further suffix is looked for.
        f->value.function.pointer = e;
        pointer_result(f, iface);
        *result = f;
        return MATCH_YES;
      }
      // A CHARACTER array element or section may take one more parenthesis: in c(3)(1:2) the first
      // is the subscript and the second the substring. If the second holds no ":", it is left
      // unread.
      if (substring_ok) {
        zor_expr *s, *t;
        match m = match_substring_bounds(&s, &t, "Syntax error in SUBSTRING specification at %C");
        if (m == MATCH_ERROR) {
          zor_free_expr(e);
          return m;
        }
        if (m == MATCH_NO) {
          zor_current_locus = before;
          break;
        }
        zor_ref *ref = chain.extend(REF_SUBSTRING, &before);
        ref->u.ss.start = s;
        ref->u.ss.end = t;
        // The length of the string before the substring is applied, kept for the later check of
        // the bounds.
        ref->u.ss.length = e->ts.cl;
        substring_ok = false;
        paren = false;
        continue;
      }
      // `paren` is cleared once a part has had its parenthesis. x(1)(2) on a REAL array arrives
      // here with the second one, as does a subscript on a plain scalar.
      if (!paren) {
        zor_error("Unexpected array reference at %C");
        zor_free_expr(e);
        return MATCH_ERROR;
      }
      // The same text means two things: for a CHARACTER scalar s, s(2:3) is a substring, while for
      // a CHARACTER array it is a section. The array specification decides. A non-CHARACTER name
      // without one gets here when `paren_flag` or an unknown component allowed the parenthesis.
      if (as != nullptr || e->ts.type != BT_CHARACTER) {
        // The reference is in the chain before it is filled, so freeing `e` on an error releases
        // it too.
        zor_ref *ref = chain.extend(REF_ARRAY, &before);
        match m = zor_match_array_ref(&ref->u.ar, 0);
        if (m != MATCH_YES) {
          if (m == MATCH_NO) zor_error("Syntax error in array reference at %C");
          zor_free_expr(e);
          return MATCH_ERROR;
        }
        subscripted = true;
        substring_ok = e->ts.type == BT_CHARACTER;
        paren = false;
        continue;
      }
      // A CHARACTER scalar: a substring.
      zor_expr *s, *t;
      match m = match_substring_bounds(&s, &t, "Syntax error in SUBSTRING specification at %C");
      if (m == MATCH_ERROR) {
        zor_free_expr(e);
        return m;
      }
      // For a scalar no other reading is left, so s(2) without a colon is an error here.
      if (m == MATCH_NO) {
        zor_error("Syntax error in SUBSTRING specification at %C");
        zor_free_expr(e);
        return MATCH_ERROR;
      }
      zor_ref *ref = chain.extend(REF_SUBSTRING, &before);
      ref->u.ss.start = s;
      ref->u.ss.end = t;
      ref->u.ss.length = e->ts.cl;
      paren = false;
      continue;
    }
    if (c == '[') {
      // The flag is not reset by a component, so the whole designator may have one image selector.
      if (coarray_seen) {
        zor_error("Second coarray reference at %C");
        zor_free_expr(e);
        return MATCH_ERROR;
      }
      // As with a component, the whole array is written into the chain first. Setting
      // `subscripted` keeps the code after the loop from adding a second full reference.
      if (as != nullptr && !subscripted) {
        zor_ref *full = chain.extend(REF_ARRAY, &before);
        full->u.ar.type = AR_FULL;
        subscripted = true;
      }
      zor_ref *ref = chain.extend(REF_COARRAY, &before);
      match m = zor_match_coarray_ref(&ref->u.car);
      if (m != MATCH_YES) {
        if (m == MATCH_NO) zor_error("Missing coarray reference at %C");
        zor_free_expr(e);
        return MATCH_ERROR;
      }
      if (ref->u.car.dimen == 0) {
        zor_error("Missing coarray reference at %C");
        zor_free_expr(e);
        return MATCH_ERROR;
      }
      // The flags for parentheses are left alone, so a substring that was allowed before the
      // brackets is still allowed after them.
      coarray_seen = true;
      continue;
    }
    zor_current_locus = before;
    break;
  }

  // A last part that is an array without subscripts means all of it. An array part thus always has
  // an array reference in the chain.
  if (as != nullptr && !subscripted) {
    zor_ref *full = chain.extend(REF_ARRAY, where);
    full->u.ar.type = AR_FULL;
  }
  // Use as a designator settles an undecided name as a variable, once the suffixes are known to be
  // good. Named constants, a function's own result and procedure pointers keep the flavor they
  // have.
  if (sym->attr.flavor != FL_VARIABLE && sym->attr.flavor != FL_PARAMETER && !own_result(sym) &&
      sym->ts.type != BT_PROCEDURE) {
    if (zor_add_flavor(&sym->attr, FL_VARIABLE, sym->name, nullptr) == FAILURE) {
      zor_free_expr(e);
      return MATCH_ERROR;
    }
  }
  *result = e;
  return MATCH_YES;
}

// An undecided name followed by "(": a substring makes it a CHARACTER
// variable, anything else a function reference.
static match match_ss_fc(zor_symbol *sym, const zor_locus *where, zor_expr **result) {
  zor_locus paren_loc = zor_current_locus;
  if (zor_match_char('(') != MATCH_YES) return MATCH_NO;
  char name[ZOR_MAX_SYMBOL_LEN + 1];
  zor_locus inside = zor_current_locus;
  bool call = zor_match_char(')') == MATCH_YES;
  // A substring bound cannot be a keyword and a substring needs a colon, so f() and f(a=1) are
  // calls. The position goes back to the "(" because the list is read from its start.
  if (!call && zor_match(" %n =", name) == MATCH_YES && zor_peek_char() != '=') call = true;
  zor_current_locus = inside;
  if (call) {
    zor_current_locus = paren_loc;
    return match_function_call(sym, result, nullptr);
  }

  zor_expr *start = nullptr;
  zor_actual_arglist *first = nullptr;
  if (zor_match_char(':') == MATCH_YES) {
    // The colon is put back so that it is read below, in the common path for both forms.
    zor_current_locus = inside;
  } else {
    first = static_cast<zor_actual_arglist *>(zor_getmem(sizeof(zor_actual_arglist)));
    zor_gobble_whitespace();
    first->start = zor_current_locus;
    // What comes first can be an argument or the start of a substring, so it is read as an
    // argument. In s(n:5) the bare-name test fails at ":" and n is read as an expression.
    match m = match_plain_argument(first);
    if (m != MATCH_YES) {
      zor_free(first);
      if (m == MATCH_NO) zor_error("Syntax error at %C");
      return MATCH_ERROR;
    }
    first->end = zor_current_locus;
    if (zor_match_char(':') != MATCH_YES) {
      // Without a colon this is a call, and the argument already read is handed over. For f(i, 2)
      // the list continues at the comma.
      zor_current_locus = first->end;
      return match_function_call(sym, result, first);
    }
    start = first->u.expr;
    // Only the wrapper is released; its expression lives on as the start of the substring.
    zor_free(first);
  }

  // A substring: the optional start is read, ":" and the end follow.
  zor_expr *end = nullptr;
  // With a start its colon has been consumed already; without one it is still to be read here.
  if (start == nullptr && zor_match_char(':') != MATCH_YES) {
    zor_error("Syntax error in substring reference at %C");
    return MATCH_ERROR;
  }
  if (zor_match_char(')') != MATCH_YES) {
    match m = zor_match_expr(&end);
    if (m != MATCH_YES || zor_match_char(')') != MATCH_YES) {
      if (m != MATCH_ERROR) zor_error("Syntax error in substring reference at %C");
      zor_free_expr(start);
      zor_free_expr(end);
      return MATCH_ERROR;
    }
  }
  // The flavor is set after the closing parenthesis, so a malformed substring does not turn the
  // name into a variable.
  if (zor_add_flavor(&sym->attr, FL_VARIABLE, sym->name, nullptr) == FAILURE) {
    zor_free_expr(start);
    zor_free_expr(end);
    return MATCH_ERROR;
  }
  zor_expr *e = zor_get_expr();
  e->type = EXPR_VARIABLE;
  e->symbol = sym;
  e->where = *where;
  // A substring proves the value to be CHARACTER, but just the expression is typed here. The
  // symbol keeps its type, and the reference takes over a declared length only when the symbol is
  // already CHARACTER.
  e->ts.type = BT_CHARACTER;
  e->ts.kind = zor_default_character_kind();
  e->ts.cl = zor_unknown_charlen;
  zor_ref *ref = zor_extend_ref(e, REF_SUBSTRING, &paren_loc);
  ref->u.ss.start = start;
  ref->u.ss.end = end;
  ref->u.ss.length = sym->ts.type == BT_CHARACTER ? sym->ts.cl : nullptr;
  *result = e;
  return MATCH_YES;
}

match zor_match_rvalue(zor_expr **result) {
  zor_locus old_loc = zor_current_locus;
  char name[ZOR_MAX_SYMBOL_LEN + 1];
  match m = zor_match_name(name);
  if (m != MATCH_YES) return m;
  zor_locus where = zor_def_locus;
  zor_symbol *sym;
  rvalue_type rt = get_rvalue_type(name, 0, &sym);
  zor_expr *e = nullptr;
  switch (rt) {
  case RVAL_ERROR:
    return MATCH_ERROR;
  case RVAL_VARIABLE:
    m = match_variable_part(sym, &where, 0, &e);
    break;
  case RVAL_FUNCTION:
  case RVAL_PROC:
    if (rt == RVAL_PROC) {
      // A procedure pointer is read as a designator first. Followed by "(" it becomes a call
      // inside match_variable_part; otherwise it stays a reference to the pointer itself.
      m = match_variable_part(sym, &where, 0, &e);
    } else {
      m = match_function_call(sym, &e, nullptr);
    }
    break;
  case RVAL_DERIVED:
    m = zor_match_structure_constructor(sym, &e);
    if (m == MATCH_NO) zor_current_locus = old_loc;
    break;
  case RVAL_UNKNOWN: {
    // Just a look ahead: the blanks are given back, since both matchers below start right behind
    // the name.
    zor_locus after_name = zor_current_locus;
    zor_gobble_whitespace();
    bool paren = zor_peek_char() == '(';
    zor_current_locus = after_name;
    if (paren)
      m = match_ss_fc(sym, &where, &e);
    else
      m = match_variable_part(sym, &where, 0, &e);
    break;
  }
  case RVAL_SUBROUTINE:
    zor_error("Expected '%s' at %L to be a VARIABLE", name, &where);
    return MATCH_ERROR;
  }
  if (m != MATCH_YES) return m;
  // A call through a procedure pointer comes back as a function node and keeps its rank of -1 for
  // resolution to settle.
  if (e->type == EXPR_VARIABLE) e->rank = chain_rank(e);
  // Functions and complex designators were located at an inner part. All results are placed at the
  // name, so messages point to where the primary starts.
  e->where = where;
  *result = e;
  return MATCH_YES;
}

match zor_match_variable(zor_expr **result, int paren_flag, int local_flag, int param_flag) {
  char name[ZOR_MAX_SYMBOL_LEN + 1];
  match m = zor_match_name(name);
  if (m != MATCH_YES) return m;
  zor_locus where = zor_def_locus;
  zor_symbol *sym;
  rvalue_type rt = get_rvalue_type(name, local_flag, &sym);
  if (rt == RVAL_ERROR) return MATCH_ERROR;
  // An undecided name is accepted here and becomes a variable, where zor_match_rvalue would first
  // look for a call. No function reading is tried.
  if (rt != RVAL_VARIABLE && rt != RVAL_PROC && rt != RVAL_UNKNOWN) {
    zor_error("Expected '%s' at %L to be a VARIABLE", name, &where);
    return MATCH_ERROR;
  }
  zor_expr *e;
  m = match_variable_part(sym, &where, paren_flag, &e);
  if (m != MATCH_YES) return m;
  // get_rvalue_type counts named constants as variables, so they are sorted out here. The flavor
  // of the symbol is tested, and the finished expression is freed first.
  if (sym->attr.flavor == FL_PARAMETER && !param_flag) {
    zor_free_expr(e);
    zor_error("Expected '%s' at %L to be a VARIABLE", name, &where);
    return MATCH_ERROR;
  }
  if (e->type == EXPR_VARIABLE) e->rank = chain_rank(e);
  *result = e;
  return MATCH_YES;
}

// ---------------------------------------------------------------------------
// Tests on designators
// ---------------------------------------------------------------------------

bool zor_pointer_expr(zor_expr *e) {
  if (e == nullptr) return false;
  // The enumeration is ordered, so two comparisons catch a node whose type was never set or has
  // been overwritten.
  if (e->type < EXPR_OP || e->type > EXPR_NULL)
    zor_internal_error("zor_pointer_expr(): Bad expression");
  switch (e->type) {
  case EXPR_NULL:
    return true;
  case EXPR_FUNCTION:
    // This is NULL() still in the form of a function reference. The test on the symbol keeps a
    // user's own function called null from being taken for it.
    if (e->value.function.name != nullptr && strcmp(e->value.function.name, "null") == 0 &&
        (e->symbol == nullptr || e->symbol->attr.intrinsic))
      return true;
    if (e->value.function.pointer != nullptr) {
      // The pointer attribute is that of the value returned, so it is looked up in the result of
      // the interface and not in the procedure pointer itself.
      zor_symbol *iface = e->value.function.pointer->ts.interface;
      zor_symbol *res = iface != nullptr && iface->result != nullptr ? iface->result : iface;
      return res != nullptr && res->attr.pointer;
    }
    if (e->symbol != nullptr) {
      zor_symbol *res = e->symbol->result != nullptr ? e->symbol->result : e->symbol;
      return res->attr.pointer;
    }
    return false;
  case EXPR_VARIABLE: {
    // The last part decides. With a pointer array p, p alone is a pointer, while p(1:3) is a piece
    // of its target and is not. In p(1)%q the answer is that of component q, whatever p is.
    bool p = e->symbol != nullptr && e->symbol->attr.pointer;
    for (zor_ref *r = e->ref; r != nullptr; r = r->next) {
      if (r->type == REF_COMPONENT)
        p = r->u.c.component != nullptr && r->u.c.component->pointer;
      else if (r->type == REF_ARRAY && r->u.ar.type == AR_FULL)
        continue;
      else
        p = false;
    }
    return p;
  }
  default:
    return false;
  }
}

bool zor_target_expr(zor_expr *e) {
  if (e == nullptr || e->type != EXPR_VARIABLE || e->symbol == nullptr) return false;
  // Unlike zor_pointer_expr, one pointer or target anywhere on the way is enough: in p%x with a
  // pointer p the component x is part of what p points to, even if x has no attribute of its own.
  if (e->symbol->attr.pointer || e->symbol->attr.target) return true;
  for (zor_ref *r = e->ref; r != nullptr; r = r->next)
    if (r->type == REF_COMPONENT && r->u.c.component != nullptr && r->u.c.component->pointer)
      return true;
  return false;
}

bool zor_allocatable_expr(zor_expr *e) {
  if (e == nullptr) return false;
  if (e->type == EXPR_FUNCTION) {
    // Intrinsic functions and calls through a procedure pointer, which carry no symbol, are
    // answered with false before the result symbol is looked at.
    if (e->value.function.isym != nullptr || e->symbol == nullptr) return false;
    zor_symbol *res = e->symbol->result != nullptr ? e->symbol->result : e->symbol;
    return res->attr.allocatable;
  }
  if (e->type != EXPR_VARIABLE || e->symbol == nullptr) return false;
  bool a = e->symbol->attr.allocatable;
  for (zor_ref *r = e->ref; r != nullptr; r = r->next) {
    if (r->type == REF_ARRAY) {
      // One element of an allocatable array is not itself allocatable. A later component starts
      // afresh: a(3)%b is allocatable when b is, whatever a was.
      if (r->u.ar.type == AR_ELEMENT) a = false;
    } else if (r->type == REF_COMPONENT) {
      a = r->u.c.component != nullptr && r->u.c.component->allocatable;
    } else {
      a = false;
    }
  }
  return a;
}

// The matcher: the primitive matchers that every statement and expression
// matcher is built on (names, labels, small integers, single characters,
// the end of a statement, sets of alternative strings, operators,
// iterators) and zor_match, the small pattern language in which most
// statement forms are written.  Every matcher either consumes its construct
// (MATCH_YES), leaves the position exactly where it was (MATCH_NO), or
// leaves a pending error (MATCH_ERROR).

#include "parse/parse.h"

#include <cctype>
#include <cstdarg>
#include <cstring>
#include <vector>

zor_locus zor_label_locus;
zor_symbol *zor_new_block;

// The last position at which zor_match_label found no label.
static zor_locus no_label_at;

void zor_match_reset() {
  zor_label_locus = zor_locus{};
  zor_new_block = nullptr;
  no_label_at = zor_locus{};
}

// ---------------------------------------------------------------------------
// Operator tables
// ---------------------------------------------------------------------------

static const mstring intrinsic_operators[] = {
    {"+", nullptr, INTRINSIC_PLUS},     {"-", nullptr, INTRINSIC_MINUS},
    {"**", nullptr, INTRINSIC_POWER},   {"//", nullptr, INTRINSIC_CONCAT},
    {"*", nullptr, INTRINSIC_TIMES},    {"/", nullptr, INTRINSIC_DIVIDE},
    {".and.", nullptr, INTRINSIC_AND},  {".or.", nullptr, INTRINSIC_OR},
    {".eqv.", nullptr, INTRINSIC_EQV},  {".neqv.", nullptr, INTRINSIC_NEQV},
    {"==", nullptr, INTRINSIC_EQ},      {"/=", nullptr, INTRINSIC_NE},
    {">=", nullptr, INTRINSIC_GE},      {"<=", nullptr, INTRINSIC_LE},
    {"<", nullptr, INTRINSIC_LT},       {">", nullptr, INTRINSIC_GT},
    {".not.", nullptr, INTRINSIC_NOT},  {nullptr, nullptr, INTRINSIC_NONE},
};

static const mstring old_relational_operators[] = {
    {".eq.", nullptr, INTRINSIC_EQ}, {".ne.", nullptr, INTRINSIC_NE},
    {".ge.", nullptr, INTRINSIC_GE}, {".le.", nullptr, INTRINSIC_LE},
    {".lt.", nullptr, INTRINSIC_LT}, {".gt.", nullptr, INTRINSIC_GT},
    {nullptr, nullptr, INTRINSIC_NONE},
};

// Operator texts for messages; the first row with a tag is its name.
static const mstring operator_names[] = {
    {"+", nullptr, INTRINSIC_PLUS},      {"-", nullptr, INTRINSIC_MINUS},
    {"+", nullptr, INTRINSIC_UPLUS},     {"-", nullptr, INTRINSIC_UMINUS},
    {"**", nullptr, INTRINSIC_POWER},    {"//", nullptr, INTRINSIC_CONCAT},
    {"*", nullptr, INTRINSIC_TIMES},     {"/", nullptr, INTRINSIC_DIVIDE},
    {".and.", nullptr, INTRINSIC_AND},   {".or.", nullptr, INTRINSIC_OR},
    {".eqv.", nullptr, INTRINSIC_EQV},   {".neqv.", nullptr, INTRINSIC_NEQV},
    {".eq.", nullptr, INTRINSIC_EQ},     {"==", nullptr, INTRINSIC_EQ},
    {".ne.", nullptr, INTRINSIC_NE},     {"/=", nullptr, INTRINSIC_NE},
    {".ge.", nullptr, INTRINSIC_GE},     {">=", nullptr, INTRINSIC_GE},
    {".le.", nullptr, INTRINSIC_LE},     {"<=", nullptr, INTRINSIC_LE},
    {".lt.", nullptr, INTRINSIC_LT},     {"<", nullptr, INTRINSIC_LT},
    {".gt.", nullptr, INTRINSIC_GT},     {">", nullptr, INTRINSIC_GT},
    {".not.", nullptr, INTRINSIC_NOT},   {nullptr, nullptr, INTRINSIC_NONE},
};

const char *zor_op2string(zor_intrinsic_op op) {
  if (op == INTRINSIC_ASSIGN) return "=";
  return zor_code2string(operator_names, op);
}

// ---------------------------------------------------------------------------
// Primitive matchers
// ---------------------------------------------------------------------------

match zor_match_space() {
  if (zor_current_form == FORM_FIXED) return MATCH_YES;
  zor_locus old_loc = zor_current_locus;
  int c = zor_next_char();
  if (c != ' ' && c != '\t') {
    zor_current_locus = old_loc;
    return MATCH_NO;
  }
  zor_gobble_whitespace();
  return MATCH_YES;
}

match zor_match_eos() {
  zor_locus old_loc = zor_current_locus;
  zor_gobble_whitespace();
  int c = zor_next_char();
  if (c == '!') {
    while (c != '\n') c = zor_next_char();
    return MATCH_YES;
  }
  if (c == '\n') return MATCH_YES;
  if (c != ';') {
    zor_current_locus = old_loc;
    return MATCH_NO;
  }
  // One or more semicolons, each followed by optional blanks.
  for (;;) {
    zor_gobble_whitespace();
    zor_locus after = zor_current_locus;
    if (zor_next_char() != ';') {
      zor_current_locus = after;
      return MATCH_YES;
    }
  }
}

match zor_match_char(int c) {
  zor_locus old_loc = zor_current_locus;
  zor_gobble_whitespace();
  if (zor_next_char() == c) return MATCH_YES;
  zor_current_locus = old_loc;
  return MATCH_NO;
}

// The characters that continue every name, tested before zor_varchar's
// rules for the others.
static inline bool plain_name_char(int c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

match zor_match_name(char *buffer) {
  zor_locus old_loc = zor_current_locus;
  zor_gobble_whitespace();
  zor_def_locus = zor_current_locus;
  int c = zor_next_char();
  if (!zor_varchar(c, true)) {
    zor_current_locus = old_loc;
    return MATCH_NO;
  }
  // The buffer holds ZOR_MAX_SYMBOL_LEN characters whatever the option says.
  const int limit = zor_option.symbol_len > 0 && zor_option.symbol_len < ZOR_MAX_SYMBOL_LEN
                        ? zor_option.symbol_len : ZOR_MAX_SYMBOL_LEN;
  int i = 0;
  zor_locus end_loc;
  do {
    buffer[i++] = static_cast<char>(c);
    if (i > limit) {
      buffer[limit] = '\0';
      zor_error("Name at %L is too long", &zor_def_locus);
      return MATCH_ERROR;
    }
    end_loc = zor_current_locus;
    c = zor_next_char();
  } while (plain_name_char(c) || zor_varchar(c, false));
  buffer[i] = '\0';
  zor_current_locus = end_loc;
  return MATCH_YES;
}

match zor_match_symbol(zor_symbol **result, int host_assoc) {
  char name[ZOR_MAX_SYMBOL_LEN + 1];
  match m = zor_match_name(name);
  if (m != MATCH_YES) return m;
  if (host_assoc) return zor_get_ha_symbol(name, result) ? MATCH_ERROR
                                                          : MATCH_YES;
  return zor_get_symbol(name, nullptr, result) ? MATCH_ERROR : MATCH_YES;
}

// Reads a digit string at the position (blanks already skipped).  Returns
// 0 when there is no digit (nothing read), 1 with the value, 2 for a sixth
// digit when `max5` is set, 3 for a value above 99999999.  The position is
// left after the digits read.
static int read_digits(int *value, bool max5) {
  zor_locus old_loc = zor_current_locus;
  int c = zor_next_char();
  if (!isdigit(c)) {
    zor_current_locus = old_loc;
    return 0;
  }
  int v = c - '0';
  int count = 1;
  for (;;) {
    old_loc = zor_current_locus;
    c = zor_next_char();
    if (!isdigit(c)) break;
    v = 10 * v + (c - '0');
    count++;
    if (max5 && count > 5) return 2;
    if (v > 99999999) return 3;
  }
  zor_current_locus = old_loc;
  *value = v;
  return 1;
}

match zor_match_small_literal_int(int *value, int stop_code) {
  zor_locus old_loc = zor_current_locus;
  zor_gobble_whitespace();
  zor_locus start = zor_current_locus;
  switch (read_digits(value, stop_code != 0)) {
  case 0:
    zor_current_locus = old_loc;
    return MATCH_NO;
  case 1:
    return MATCH_YES;
  case 2:
    zor_error("Too many digits in stop/pause code at %L", &start);
    return MATCH_ERROR;
  default:
    zor_error("Integer too large at %L", &start);
    return MATCH_ERROR;
  }
}

match zor_match_small_int(int *value) {
  zor_expr *expr;
  match m = zor_match_expr(&expr);
  if (m != MATCH_YES) return m;
  const char *msg = zor_extract_int(expr, value);
  zor_free_expr(expr);
  if (msg != nullptr) {
    zor_error(msg);
    return MATCH_ERROR;
  }
  return MATCH_YES;
}

match zor_match_st_label(zor_st_label **label, int /*allow_zero*/) {
  zor_locus old_loc = zor_current_locus;
  zor_gobble_whitespace();
  zor_label_locus = zor_current_locus;
  int value = 0;
  int r = read_digits(&value, false);
  if (r == 0) {
    zor_current_locus = old_loc;
    return MATCH_NO;
  }
  if (r != 1 || value > 99999) {
    zor_current_locus = zor_label_locus;
    zor_error("Statement label at %C is out of range");
    zor_current_locus = old_loc;
    return MATCH_ERROR;
  }
  *label = zor_get_st_label(value);
  if ((*label)->where.lb == nullptr) (*label)->where = zor_label_locus;
  return MATCH_YES;
}

match zor_match_label() {
  zor_new_block = nullptr;
  zor_locus old_loc = zor_current_locus;
  // The block matchers ask in turn at the start of a statement; whether a
  // name and a colon stand there depends on the text alone, so a "no" is
  // remembered for the position.
  if (old_loc.nextc != nullptr && old_loc.nextc == no_label_at.nextc &&
      old_loc.lb == no_label_at.lb && old_loc.column == no_label_at.column)
    return MATCH_NO;
  char name[ZOR_MAX_SYMBOL_LEN + 1];
  zor_gobble_whitespace();
  match m = zor_match("%n :", name);
  if (m != MATCH_YES) {
    zor_current_locus = old_loc;
    if (m == MATCH_NO) no_label_at = old_loc;
    return m;
  }
  zor_locus name_loc = zor_def_locus;
  zor_symbol *sym;
  if (zor_get_symbol(name, nullptr, &sym)) return MATCH_ERROR;
  if (sym->attr.flavor == FL_LABEL) {
    zor_error("Duplicate construct label '%s' at %L", name, &name_loc);
    return MATCH_ERROR;
  }
  if (zor_add_flavor(&sym->attr, FL_LABEL, sym->name, &name_loc) == FAILURE)
    return MATCH_ERROR;
  zor_new_block = sym;
  return MATCH_YES;
}

int zor_match_strings(const mstring *table) {
  size_t n = 0;
  while (table[n].string != nullptr) n++;
  const int none_tag = table[n].tag;

  // progress[i]: the rest of row i still to be read; none once the row has
  // left the race.
  // Every operator or keyword match comes through here: keep the usual
  // small tables off the heap.
  constexpr size_t inline_rows = 64;
  const char *inline_progress[inline_rows];
  std::vector<const char *> heap_progress;
  const char **progress = inline_progress;
  if (n > inline_rows) {
    heap_progress.resize(n);
    progress = heap_progress.data();
  }
  for (size_t i = 0; i < n; i++) progress[i] = table[i].string;
  size_t alive = n;

  zor_gobble_whitespace();
  zor_locus start = zor_current_locus;
  zor_locus best_loc = start;
  int best = -1;

  while (alive > 0) {
    int c = zor_next_char();
    for (size_t i = 0; i < n; i++) {
      const char *p = progress[i];
      if (p == nullptr) continue;
      if (*p == ' ') {
        if (zor_current_form == FORM_FIXED || (c != ' ' && c != '\t'))
          p++;
        else
          continue;  // a blank read where the row allows one
      }
      if (c == static_cast<unsigned char>(*p)) {
        p++;
        if (*p == '\0') {
          best = static_cast<int>(i);
          best_loc = zor_current_locus;
          p = nullptr;
          alive--;
        }
      } else {
        p = nullptr;
        alive--;
      }
      progress[i] = p;
    }
  }

  zor_current_locus = best_loc;
  return best < 0 ? none_tag : table[best].tag;
}

match zor_match_intrinsic_op(zor_intrinsic_op *result) {
  // Every operand of an expression ends with this question; most are
  // followed by a parenthesis, a comma or the end of the statement, which
  // start no operator.
  zor_gobble_whitespace();
  if (strchr("+-*/=<>.", zor_peek_char()) == nullptr) return MATCH_NO;
  int op = zor_match_strings(intrinsic_operators);
  if (op == INTRINSIC_NONE) op = zor_match_strings(old_relational_operators);
  if (op == INTRINSIC_NONE) return MATCH_NO;
  *result = static_cast<zor_intrinsic_op>(op);
  return MATCH_YES;
}

// ---------------------------------------------------------------------------
// The pattern language
// ---------------------------------------------------------------------------

match zor_match(const char *pattern, ...) {
  zor_locus old_loc = zor_current_locus;
  // Expressions produced so far, freed when a later element fails.
  std::vector<zor_expr **> exprs;
  va_list argp;
  va_start(argp, pattern);
  match m = MATCH_YES;

  for (const char *p = pattern; *p != '\0'; p++) {
    int c = static_cast<unsigned char>(*p);
    if (c == ' ') {
      zor_gobble_whitespace();
      continue;
    }
    if (c == '%') {
      c = static_cast<unsigned char>(*++p);
      switch (c) {
      case ' ':
        m = zor_match_space();
        break;
      case '%':
        m = zor_next_char() == '%' ? MATCH_YES : MATCH_NO;
        break;
      case 'e':
      case 'v': {
        zor_expr **ep = va_arg(argp, zor_expr **);
        m = c == 'e' ? zor_match_expr(ep) : zor_match_variable(ep, 0, 0, 0);
        if (m == MATCH_YES) exprs.push_back(ep);
        break;
      }
      case 'n':
        m = zor_match_name(va_arg(argp, char *));
        break;
      case 's':
        m = zor_match_symbol(va_arg(argp, zor_symbol **), 0);
        break;
      case 'l':
        m = zor_match_st_label(va_arg(argp, zor_st_label **), 0);
        break;
      case 'o':
        m = zor_match_intrinsic_op(va_arg(argp, zor_intrinsic_op *));
        break;
      case 't':
        m = zor_match_eos();
        break;
      default:
        va_end(argp);
        zor_internal_error("zor_match(): Bad match code %c", c);
      }
    } else {
      m = zor_next_char() == c ? MATCH_YES : MATCH_NO;
    }
    if (m != MATCH_YES) break;
  }
  va_end(argp);

  if (m != MATCH_YES) {
    zor_current_locus = old_loc;
    for (zor_expr **ep : exprs) {
      zor_free_expr(*ep);
      *ep = nullptr;
    }
  }
  return m;
}

// ---------------------------------------------------------------------------
// Iterators
// ---------------------------------------------------------------------------

match zor_match_iterator(zor_iterator *iter) {
  zor_locus start = zor_current_locus;
  char name[ZOR_MAX_SYMBOL_LEN + 1];
  match m = zor_match(" %n =", name);
  zor_current_locus = start;
  if (m != MATCH_YES) return MATCH_NO;

  zor_expr *var = nullptr, *e1 = nullptr, *e2 = nullptr, *e3 = nullptr;
  m = zor_match_variable(&var, 0, 0, 1);
  if (m == MATCH_NO) goto syntax;
  if (m == MATCH_ERROR) goto cleanup;
  if (zor_match_char('=') != MATCH_YES) goto syntax;

  m = zor_match_expr(&e1);
  if (m == MATCH_NO) goto syntax;
  if (m == MATCH_ERROR) goto cleanup;
  if (zor_match_char(',') != MATCH_YES) goto syntax;

  m = zor_match_expr(&e2);
  if (m == MATCH_NO) goto syntax;
  if (m == MATCH_ERROR) goto cleanup;

  if (zor_match_char(',') == MATCH_YES) {
    m = zor_match_expr(&e3);
    if (m == MATCH_NO) {
      zor_error("Expected a step value in iterator at %C");
      goto cleanup;
    }
    if (m == MATCH_ERROR) goto cleanup;
  } else {
    e3 = zor_int_expr(1);
  }

  iter->var = var;
  iter->start = e1;
  iter->end = e2;
  iter->step = e3;
  return MATCH_YES;

syntax:
  zor_error("Syntax error in iterator at %C");
cleanup:
  zor_free_expr(var);
  zor_free_expr(e1);
  zor_free_expr(e2);
  zor_free_expr(e3);
  zor_current_locus = start;
  return MATCH_ERROR;
}

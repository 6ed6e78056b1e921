// Folding of the character intrinsics: ADJUSTL, ADJUSTR, INDEX, SCAN,
// VERIFY, REPEAT, TRIM, the lexical comparisons LGE, LGT, LLE and LLT,
// MERGE, NEW_LINE and SELECTED_CHAR_KIND.
//
// The folders work on the bytes of constant strings.  A character result
// keeps the kind of its string argument; positions are integers of the
// kind the intrinsic table gives the reference, so a folded reference has
// the type of the call it replaces.  Searches run in time linear in the
// lengths of their arguments.

#include "intrinsics/intrinsics.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "arith/arith.h"

// The longest string REPEAT builds at compile time; a longer result is
// left to run time, so that a large repetition count cannot make the
// compiler itself exhaust memory.
constexpr std::int64_t repeat_limit = ZOR_MAX_EXPANSION;

static bool constant_of(const zor_expr *e, bt type) {
  return e != nullptr && e->type == EXPR_CONSTANT && e->ts.type == type;
}

static std::string_view text(const zor_expr *e) {
  return {e->value.character.string, static_cast<size_t>(e->value.character.length)};
}

// A character constant of that kind holding `s`.
static zor_expr *string_result(std::string_view s, int kind, const zor_locus *where) {
  zor_expr *r = zor_char_expr(static_cast<int>(s.size()), kind, where);
  if (!s.empty()) memcpy(r->value.character.string, s.data(), s.size());
  return r;
}

static zor_expr *position_result(std::int64_t n, int kind, const zor_locus *where) {
  zor_expr *r = zor_constant_result(BT_INTEGER, kind, where);
  r->value.integer = big_permanent(big_clone(int64_to_bi(n)));
  return r;
}

// INDEX and VERIFY have integers of the first integer kind; SCAN has the
// default integer kind.
static int first_integer_kind() { return zor_integer_kinds[0].kind; }

// The value of an optional BACK argument: 0 or 1 when absent or constant,
// -1 while it is not constant.
static int back_flag(const zor_expr *back) {
  if (back == nullptr) return 0;
  if (!constant_of(back, BT_LOGICAL)) return -1;
  return back->value.logical != 0;
}

// A character constant equals `word` ignoring case and trailing blanks.
static bool string_compare(const zor_expr *e, const char *word) {
  std::string_view s = text(e);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  size_t n = strlen(word);
  if (s.size() != n) return false;
  for (size_t i = 0; i < n; i++)
    if (tolower(static_cast<unsigned char>(s[i])) != tolower(static_cast<unsigned char>(word[i])))
      return false;
  return true;
}

// ---------------------------------------------------------------------------
// Adjusting and trimming
// ---------------------------------------------------------------------------

zor_expr *zor_simplify_adjustl(zor_expr *e) {
  if (!constant_of(e, BT_CHARACTER)) return nullptr;
  std::string_view s = text(e);
  size_t lead = s.find_first_not_of(' ');
  if (lead == std::string_view::npos) lead = s.size();
  // A new string is all blanks: the moved blanks are already in place.
  zor_expr *r = zor_char_expr(e->value.character.length, e->ts.kind, &e->where);
  if (lead < s.size()) memcpy(r->value.character.string, s.data() + lead, s.size() - lead);
  return r;
}

zor_expr *zor_simplify_adjustr(zor_expr *e) {
  if (!constant_of(e, BT_CHARACTER)) return nullptr;
  std::string_view s = text(e);
  size_t end = s.find_last_not_of(' ');
  size_t kept = end == std::string_view::npos ? 0 : end + 1;
  zor_expr *r = zor_char_expr(e->value.character.length, e->ts.kind, &e->where);
  if (kept > 0) memcpy(r->value.character.string + (s.size() - kept), s.data(), kept);
  return r;
}

zor_expr *zor_simplify_trim(zor_expr *e) {
  if (!constant_of(e, BT_CHARACTER)) return nullptr;
  std::string_view s = text(e);
  size_t end = s.find_last_not_of(' ');
  return string_result(s.substr(0, end == std::string_view::npos ? 0 : end + 1), e->ts.kind,
                       &e->where);
}

// ---------------------------------------------------------------------------
// Searching
// ---------------------------------------------------------------------------

// The first 0-based position of `pattern` in `s`, or -1; a linear-time
// scan with the pattern's table of longest proper borders.
static std::int64_t find_first(std::string_view s, std::string_view pattern) {
  size_t m = pattern.size();
  if (m == 0) return 0;
  if (m > s.size()) return -1;
  std::vector<size_t> border(m, 0);
  for (size_t i = 1, k = 0; i < m; i++) {
    while (k > 0 && pattern[i] != pattern[k]) k = border[k - 1];
    if (pattern[i] == pattern[k]) k++;
    border[i] = k;
  }
  for (size_t i = 0, k = 0; i < s.size(); i++) {
    while (k > 0 && s[i] != pattern[k]) k = border[k - 1];
    if (s[i] == pattern[k]) k++;
    if (k == m) return static_cast<std::int64_t>(i + 1 - m);
  }
  return -1;
}

zor_expr *zor_simplify_index(zor_expr *string, zor_expr *substring, zor_expr *back) {
  if (!constant_of(string, BT_CHARACTER) || !constant_of(substring, BT_CHARACTER)) return nullptr;
  int backward = back_flag(back);
  if (backward < 0) return nullptr;
  std::string_view s = text(string), p = text(substring);
  std::int64_t n = static_cast<std::int64_t>(s.size()), m = static_cast<std::int64_t>(p.size());
  std::int64_t position;
  if (!backward) {
    std::int64_t at = find_first(s, p);
    position = at < 0 ? 0 : at + 1;
  } else {
    // The last match is the first match of the reversed pattern in the
    // reversed string.
    std::string rs(s.rbegin(), s.rend()), rp(p.rbegin(), p.rend());
    std::int64_t at = find_first(rs, rp);
    position = at < 0 ? 0 : n - m - at + 1;
  }
  return position_result(position, first_integer_kind(), &string->where);
}

// SCAN (wanted true) and VERIFY (wanted false): the first, or with BACK the
// last, position whose character's membership of SET is `wanted`; 0 when
// there is none.
static zor_expr *scan_set(zor_expr *string, zor_expr *set, zor_expr *back, bool wanted, int kind) {
  if (!constant_of(string, BT_CHARACTER) || !constant_of(set, BT_CHARACTER)) return nullptr;
  int backward = back_flag(back);
  if (backward < 0) return nullptr;
  bool member[256] = {};
  for (char c : text(set)) member[static_cast<unsigned char>(c)] = true;
  std::string_view s = text(string);
  std::int64_t n = static_cast<std::int64_t>(s.size()), position = 0;
  for (std::int64_t k = 0; k < n; k++) {
    std::int64_t i = backward ? n - 1 - k : k;
    if (member[static_cast<unsigned char>(s[i])] == wanted) {
      position = i + 1;
      break;
    }
  }
  return position_result(position, kind, &string->where);
}

zor_expr *zor_simplify_scan(zor_expr *string, zor_expr *set, zor_expr *back) {
  return scan_set(string, set, back, true, zor_default_integer_kind(1));
}

zor_expr *zor_simplify_verify(zor_expr *string, zor_expr *set, zor_expr *back) {
  return scan_set(string, set, back, false, first_integer_kind());
}

// ---------------------------------------------------------------------------
// Building
// ---------------------------------------------------------------------------

zor_expr *zor_simplify_repeat(zor_expr *string, zor_expr *ncopies) {
  if (!constant_of(ncopies, BT_INTEGER)) return nullptr;
  int n;
  if (zor_extract_int(ncopies, &n) != nullptr || n < 0) {
    zor_error("Invalid second argument of REPEAT at %L", &ncopies->where);
    return &zor_bad_expr;
  }
  if (!constant_of(string, BT_CHARACTER)) return nullptr;
  std::string_view s = text(string);
  std::int64_t length = static_cast<std::int64_t>(s.size()) * n;
  if (length > repeat_limit) return nullptr;
  zor_expr *r = zor_char_expr(static_cast<int>(length), string->ts.kind, &string->where);
  for (int k = 0; k < n && !s.empty(); k++)
    memcpy(r->value.character.string + static_cast<size_t>(k) * s.size(), s.data(), s.size());
  return r;
}

zor_expr *zor_simplify_new_line(zor_expr *a) {
  if (a == nullptr) return nullptr;
  return string_result("\n", a->ts.kind, &a->where);
}

// MERGE folds only a constant scalar MASK with scalar sources: the chosen
// source itself, constant or not.
zor_expr *zor_simplify_merge(zor_expr *tsource, zor_expr *fsource, zor_expr *mask) {
  if (tsource == nullptr || fsource == nullptr || !constant_of(mask, BT_LOGICAL)) return nullptr;
  if (tsource->rank != 0 || fsource->rank != 0 || mask->rank != 0) return nullptr;
  return zor_copy_expr(mask->value.logical ? tsource : fsource);
}

// ---------------------------------------------------------------------------
// Comparisons and kinds
// ---------------------------------------------------------------------------

// LGE, LGT, LLE, LLT: the strings compared in the ASCII collating order,
// the shorter one padded with blanks.
static zor_expr *lexical(zor_expr *a, zor_expr *b, bool (*holds)(int)) {
  if (!constant_of(a, BT_CHARACTER) || !constant_of(b, BT_CHARACTER)) return nullptr;
  return zor_logical_expr(holds(zor_compare_string(a, b, zor_xascii_table)), &a->where);
}

zor_expr *zor_simplify_lge(zor_expr *a, zor_expr *b) {
  return lexical(a, b, [](int c) { return c >= 0; });
}
zor_expr *zor_simplify_lgt(zor_expr *a, zor_expr *b) {
  return lexical(a, b, [](int c) { return c > 0; });
}
zor_expr *zor_simplify_lle(zor_expr *a, zor_expr *b) {
  return lexical(a, b, [](int c) { return c <= 0; });
}
zor_expr *zor_simplify_llt(zor_expr *a, zor_expr *b) {
  return lexical(a, b, [](int c) { return c < 0; });
}

zor_expr *zor_simplify_selected_char_kind(zor_expr *name) {
  if (!constant_of(name, BT_CHARACTER)) return nullptr;
  int kind = string_compare(name, "default") || string_compare(name, "ascii")
                 ? zor_default_character_kind()
                 : -1;
  return position_result(kind, first_integer_kind(), &name->where);
}

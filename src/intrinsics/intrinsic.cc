// The table of intrinsic procedures and the matching of references to it.
//
// The table is data: functions.def and subroutines.def list every entry
// with its formals in a compact text form, and the conversion entries are
// generated for every pair of kinds.  The formal texts are decoded when zor
// is compiled; start-up walks the rows twice, once counting entries and
// formals and once filling the arrays allocated to the counts.  A reference
// is then matched by sorting its actual arguments into formal order
// (positional first, then keywords), choosing the first specific of a
// generic whose formal types fit, folding the reference when the entry has
// a folder, and otherwise giving it the entry's routine name and result
// type.  Conversions of an expression to another type insert a
// call of a conversion entry, folded at once for constants.

#include "intrinsics/intrinsics.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "arith/arith.h"
#include "resolve/resolve.h"

// Names the intrinsic now being checked or folded. init_arglist sets it for each candidate, and
// zor_intrinsic_func_interface sets it again to the referenced name once a candidate has been
// chosen.
const char *zor_current_intrinsic;
// Formal names of the current candidate in formal order. Unused slots are null, and init_arglist
// stops with an internal error at a sixth formal.
const char *zor_current_intrinsic_arg[5];
// Points into the expression or statement being matched rather than holding a copy, so it is
// meaningful only while that node exists.
zor_locus *zor_current_intrinsic_where;
// The length-one character length shared by the CHAR and ACHAR entries. It is owned here and freed
// once in zor_intrinsic_done_1, not through the entries that point at it.
zor_charlen *zor_unity_charlen;

// ---------------------------------------------------------------------------
// Table rows
// ---------------------------------------------------------------------------

namespace {

// Kind words of the rows, resolved when the table is built because the
// defaults depend on the options.
// K_ENTRY, only in formals: the kind of the entry itself.
enum kind_word : int { K_NONE, K_DI, K_I4, K_DR, K_R4, K_DD, K_DL, K_DC, K_X, K_Q, K_ENTRY };

// OP_FN and OP_SUB add an entry and OP_HIDDEN2 adds two. OP_ALIAS copies the entry just before it,
// while OP_HIDE, OP_LIBRARY and OP_LENGTH change that entry, so the order of the rows carries
// meaning.
enum row_op : int {
  OP_FN, OP_SUB, OP_GENERIC, OP_ALIAS, OP_HIDE, OP_LIBRARY, OP_LENGTH, OP_HIDDEN2
};

// With ACT_LIB the entry's `actual` name is its library name; with ACT_NOACT it stays null.
enum { ACT_NOACT = 0, ACT_LIB = 1 };

struct table_row {
  row_op op;
  const char *name;
  int elemental;
  zor_isym_id id;
  bt type;
  kind_word kind;
  int actual;
  zor_check_f check;
  zor_simplify_f simplify;
  zor_resolve_f resolve;
  const char *formals;
  int length;
  const char *lib;  // the run-time routine name of an entry
};

// A table row's routine `f` put into the member of slot union U that has
// f's shape; none leaves the slot empty, and a routine of a shape the slot
// has no member for does not compile.
#define ZOR_SLOT_MEMBER(m)                                                   \
  if constexpr (requires { requires std::is_same_v<F, decltype(u.m)>; }) { \
    u.m = f;                                                                 \
    return u;                                                                \
  } else
template <typename U, typename F>
constexpr U slot(F f) {
  U u{};
  ZOR_SLOT_MEMBER(f0) ZOR_SLOT_MEMBER(f1) ZOR_SLOT_MEMBER(f2) ZOR_SLOT_MEMBER(f3)
  ZOR_SLOT_MEMBER(f4) ZOR_SLOT_MEMBER(f5) ZOR_SLOT_MEMBER(list) ZOR_SLOT_MEMBER(conv)
  ZOR_SLOT_MEMBER(minmax) ZOR_SLOT_MEMBER(sub) {
    static_assert(std::is_same_v<F, std::nullptr_t>, "no slot member of this shape");
    return u;
  }
}
#undef ZOR_SLOT_MEMBER
constexpr auto chk = [](auto f) { return slot<zor_check_f>(f); };
constexpr auto simp = [](auto f) { return slot<zor_simplify_f>(f); };
constexpr auto res = [](auto f) { return slot<zor_resolve_f>(f); };

#define ZOR_FN(n, el, id, t, k, act, c, s, r, f)                                           \
  {OP_FN, #n, el, ZOR_ISYM_##id, BT_##t, K_##k, ACT_##act, chk(c), simp(s), res(r), f, 0, \
   "_zor_" #n},
#define ZOR_SUB(n, el, id, c, r, f)                                                    \
  {OP_SUB, #n, el, ZOR_ISYM_##id, BT_UNKNOWN, K_NONE, ACT_NOACT, chk(c), {}, res(r), f, 0, \
   "_zor_" #n},
#define ZOR_GENERIC(n) {OP_GENERIC, #n, 0, ZOR_ISYM_NONE, BT_UNKNOWN, K_NONE, 0, {}, {}, {}, "", 0, ""},
#define ZOR_ALIAS(n) {OP_ALIAS, #n, 0, ZOR_ISYM_NONE, BT_UNKNOWN, K_NONE, 0, {}, {}, {}, "", 0, ""},
#define ZOR_HIDE() {OP_HIDE, "", 0, ZOR_ISYM_NONE, BT_UNKNOWN, K_NONE, 0, {}, {}, {}, "", 0, ""},
#define ZOR_LIBRARY(n) {OP_LIBRARY, #n, 0, ZOR_ISYM_NONE, BT_UNKNOWN, K_NONE, 0, {}, {}, {}, "", 0, ""},
#define ZOR_LENGTH(n) {OP_LENGTH, "", 0, ZOR_ISYM_NONE, BT_UNKNOWN, K_NONE, 0, {}, {}, {}, "", n, ""},
#define ZOR_HIDDEN2(id, t, s, f) \
  {OP_HIDDEN2, "", 1, ZOR_ISYM_##id, BT_##t, K_NONE, ACT_NOACT, {}, simp(s), {}, f, 0, "_zor_"},

constexpr table_row function_rows[] = {
#include "intrinsics/functions.def"
};
constexpr table_row subroutine_rows[] = {
#include "intrinsics/subroutines.def"
};

#undef ZOR_FN
#undef ZOR_SUB
#undef ZOR_GENERIC
#undef ZOR_ALIAS
#undef ZOR_HIDE
#undef ZOR_LIBRARY
#undef ZOR_LENGTH
#undef ZOR_HIDDEN2

// ---------------------------------------------------------------------------
// Formals, decoded from their text when zor is compiled
// ---------------------------------------------------------------------------
//
// A row's formals are written "name:type:kind[:flags]" separated by blanks;
// a missing kind is the entry's own (K_ENTRY).  Decoding the text at every
// start cost most of the start-up, so each table of rows gets a constant
// table of decoded formals: per row the range of its formals, and per
// formal its keyword (a number into the table's distinct keywords), type,
// kind word and flags.

enum formal_flag : unsigned char { FF_OPTIONAL = 1, FF_ARRAY = 2, FF_OUT = 4, FF_INOUT = 8 };

struct formal_code {
  unsigned short keyword;  // index into the table's keywords
  bt type;
  kind_word kind;
  unsigned char flags;     // formal_flag bits
};

constexpr bool same_text(const char *a, const char *a_end, const char *b) {
  for (; a != a_end; a++, b++)
    if (*b == '\0' || *a != *b) return false;
  return *b == '\0';
}

constexpr bool same_name(const char *a, const char *b) {
  for (; *a != '\0' && *a == *b; a++, b++) {}
  return *a == *b;
}

constexpr bt type_of_letter(char c) {
  switch (c) {
    case 'i': return BT_INTEGER;
    case 'r': return BT_REAL;
    case 'z': return BT_COMPLEX;
    case 'l': return BT_LOGICAL;
    case 'c': return BT_CHARACTER;
    case 'p': return BT_PROCEDURE;
    default: return BT_UNKNOWN;
  }
}

constexpr kind_word kind_of_word(const char *w, const char *end) {
  constexpr struct {
    const char *word;
    kind_word kind;
  } words[] = {{"di", K_DI}, {"i4", K_I4}, {"dr", K_DR}, {"r4", K_R4}, {"dd", K_DD},
               {"dl", K_DL}, {"dc", K_DC}, {"x", K_X},   {"q", K_Q}};
  for (const auto &k : words)
    if (same_text(w, end, k.word)) return k.kind;
  return K_NONE;
}

// One formal of the text, its keyword as [name, name_end).
struct formal_token {
  const char *name, *name_end;
  bt type;
  kind_word kind;
  unsigned char flags;
};

// Calls fn for each formal of `text`, in order.
template <typename Fn>
constexpr void for_each_formal(const char *text, Fn fn) {
  const char *p = text;
  for (;;) {
    while (*p == ' ') p++;
    if (*p == '\0') return;
    const char *end = p;
    while (*end != '\0' && *end != ' ') end++;
    // The colon-separated parts of the token [p, end).
    const char *part[4] = {p, nullptr, nullptr, nullptr};
    const char *part_end[4] = {end, end, end, end};
    int nparts = 1;
    for (const char *q = p; q != end; q++)
      if (*q == ':') {
        if (nparts <= 4) part_end[nparts - 1] = q;
        if (nparts < 4) part[nparts] = q + 1;
        nparts++;
      }
    formal_token t{part[0], part_end[0], BT_UNKNOWN, K_ENTRY, 0};
    if (nparts > 1 && part[1] != part_end[1]) t.type = type_of_letter(*part[1]);
    if (nparts > 2) t.kind = kind_of_word(part[2], part_end[2]);
    if (nparts > 3)
      for (const char *q = part[3]; q != part_end[3]; q++) {
        if (*q == 'o') t.flags |= FF_OPTIONAL;
        if (*q == 'a') t.flags |= FF_ARRAY;
        if (*q == 'w') t.flags |= FF_OUT;
        if (*q == 'm') t.flags |= FF_INOUT;
      }
    fn(t);
    p = end;
  }
}

template <size_t NR, size_t NF, size_t NK, size_t NC>
struct formal_table {
  std::array<unsigned short, NR + 1> first{};  // row i: formals [first[i], first[i + 1])
  std::array<formal_code, NF> formals{};
  std::array<unsigned short, NK> keyword{};    // offset of each keyword in text
  std::array<char, NC> text{};                 // the keywords, each ended by a NUL
  size_t nformals = 0, nkeywords = 0, nchars = 0;
};

template <size_t NF, size_t NK, size_t NC, size_t NR>
constexpr auto decode_formals(const std::array<const char *, NR> &texts) {
  formal_table<NR, NF, NK, NC> table;
  size_t &nf = table.nformals, &nk = table.nkeywords, &nc = table.nchars;
  for (size_t i = 0; i < NR; i++) {
    table.first[i] = static_cast<unsigned short>(nf);
    for_each_formal(texts[i], [&](const formal_token &t) {
      size_t k = 0;
      while (k < nk && !same_text(t.name, t.name_end, &table.text[table.keyword[k]])) k++;
      if (k == nk) {
        table.keyword[nk++] = static_cast<unsigned short>(nc);
        for (const char *c = t.name; c != t.name_end; c++) table.text[nc++] = *c;
        table.text[nc++] = '\0';
      }
      table.formals[nf++] = {static_cast<unsigned short>(k), t.type, t.kind, t.flags};
    });
  }
  table.first[NR] = static_cast<unsigned short>(nf);
  return table;
}

// Bounds for a first decoding, whose counts then size the kept table: no
// more formals than blank-separated words, and no more keyword text than
// the texts themselves.
template <size_t N>
constexpr size_t text_length(const std::array<const char *, N> &texts) {
  size_t n = 0;
  for (const char *t : texts) {
    for (const char *p = t; *p != '\0'; p++) n++;
    n++;
  }
  return n;
}

template <size_t N>
constexpr std::array<const char *, N> formal_texts(const table_row (&rows)[N]) {
  std::array<const char *, N> texts{};
  for (size_t i = 0; i < N; i++) texts[i] = rows[i].formals;
  return texts;
}

// For each ZOR_GENERIC row, the row of the entry it names: the first
// entry of the table by that name; -1 for other rows.
template <size_t N>
constexpr std::array<int, N> generic_rows(const table_row (&rows)[N]) {
  std::array<int, N> target{};
  for (size_t i = 0; i < N; i++) {
    target[i] = -1;
    if (rows[i].op != OP_GENERIC) continue;
    for (size_t j = 0; j < i && target[i] < 0; j++)
      if ((rows[j].op == OP_FN || rows[j].op == OP_SUB || rows[j].op == OP_ALIAS) &&
          same_name(rows[j].name, rows[i].name))
        target[i] = static_cast<int>(j);
  }
  return target;
}

template <size_t N>
constexpr bool generics_found(const table_row (&rows)[N], const std::array<int, N> &target) {
  for (size_t i = 0; i < N; i++)
    if (rows[i].op == OP_GENERIC && target[i] < 0) return false;
  return true;
}

constexpr auto function_texts = formal_texts(function_rows);
constexpr size_t function_bound = text_length(function_texts);
constexpr auto function_sizes =
    decode_formals<function_bound / 2, function_bound / 2, function_bound>(function_texts);
constexpr auto function_formals =
    decode_formals<function_sizes.nformals, function_sizes.nkeywords, function_sizes.nchars>(
        function_texts);

constexpr auto subroutine_texts = formal_texts(subroutine_rows);
constexpr size_t subroutine_bound = text_length(subroutine_texts);
constexpr auto subroutine_sizes =
    decode_formals<subroutine_bound / 2, subroutine_bound / 2, subroutine_bound>(
        subroutine_texts);
constexpr auto subroutine_formals =
    decode_formals<subroutine_sizes.nformals, subroutine_sizes.nkeywords,
                   subroutine_sizes.nchars>(subroutine_texts);

constexpr auto function_generics = generic_rows(function_rows);
constexpr auto subroutine_generics = generic_rows(subroutine_rows);
static_assert(generics_found(function_rows, function_generics),
              "a ZOR_GENERIC names no entry before it");
static_assert(generics_found(subroutine_rows, subroutine_generics),
              "a ZOR_GENERIC names no entry before it");

}  // namespace

// ---------------------------------------------------------------------------
// Building the table
// ---------------------------------------------------------------------------

enum sizing_mode : int { SZ_NOTHING = 0, SZ_FUNCS, SZ_SUBS, SZ_CONVS, SZ_MODPROC };

// The current pass. SZ_NOTHING means entries are really written; the other modes only count, and
// each adds to its own counter.
static sizing_mode sizing;
// Entry and formal counts. During the filling pass over conversions nconv also serves as the index
// of the next entry to write.
static int nfunc, nsub, nconv, nargs;
static zor_intrinsic_sym *functions, *subroutines, *conversion;
// One past the last entry written. The rows that modify an entry reach it through last_sym, and
// make_generic takes this as the end of its chain.
static zor_intrinsic_sym *next_sym;
static zor_intrinsic_arg *all_args, *next_arg;
// Lengths allocated for OP_LENGTH rows, remembered here so that they can be freed apart from the
// entries that point at them.
static std::vector<zor_charlen *> fixed_lengths;
using conversion_name = char[32];
static conversion_name *conversion_names;

static int kind_of(kind_word k) {
  switch (k) {
    case K_NONE: return 0;
    case K_DI: return zor_default_integer_kind(1);
    case K_I4: return zor_integer_kinds[0].kind;
    case K_DR: return zor_default_real_kind(1);
    case K_R4: return zor_real_kinds[0].kind;
    case K_DD: return zor_default_double_kind();
    case K_DL: return zor_default_logical_kind();
    case K_DC: return zor_default_character_kind();
    case K_X: return zor_extended_kind();
    case K_Q: return zor_quad_kind();
    case K_ENTRY: return 0;
  }
  return 0;
}

// One table's decoded formals, with its keywords in the string store
// (interned at every start, since the store is a record of the run).
struct formal_source {
  const unsigned short *first;
  const formal_code *formals;
  const unsigned short *keyword;
  const char *text;
  size_t nkeywords;
  const char **interned;
};

template <typename Table, size_t NK>
static formal_source source_of(const Table &table, std::array<const char *, NK> &interned) {
  static_assert(NK == std::tuple_size_v<decltype(table.keyword)>);
  return {table.first.data(), table.formals.data(), table.keyword.data(), table.text.data(),
          NK, interned.data()};
}

static std::array<const char *, function_formals.nkeywords> function_keywords;
static std::array<const char *, subroutine_formals.nkeywords> subroutine_keywords;
static formal_source function_source() { return source_of(function_formals, function_keywords); }
static formal_source subroutine_source() {
  return source_of(subroutine_formals, subroutine_keywords);
}

static void intern_keywords(const formal_source &src) {
  for (size_t k = 0; k < src.nkeywords; k++)
    src.interned[k] = zor_get_string(src.text + src.keyword[k]);
}

static int formal_count(const formal_source &src, size_t row) {
  return src.first[row + 1] - src.first[row];
}

// The formals of row `row` as the formal list of `sym`; a formal without a
// kind of its own takes `default_kind`.
static void add_formals(zor_intrinsic_sym *sym, const formal_source &src, size_t row,
                        int default_kind) {
  zor_intrinsic_arg *prev = nullptr;
  for (size_t i = src.first[row]; i < src.first[row + 1]; i++) {
    const formal_code &f = src.formals[i];
    zor_intrinsic_arg *a = next_arg++;
    a->name = src.interned[f.keyword];
    a->ts.type = f.type;
    a->ts.kind = f.kind == K_ENTRY ? default_kind : kind_of(f.kind);
    a->optional = (f.flags & FF_OPTIONAL) != 0;
    a->array_desc = (f.flags & FF_ARRAY) != 0;
    a->intent = (f.flags & FF_OUT) != 0     ? INTENT_OUT
                : (f.flags & FF_INOUT) != 0 ? INTENT_INOUT
                                            : INTENT_IN;
    if (prev == nullptr)
      sym->formal = a;
    else
      prev->next = a;
    prev = a;
  }
}

// The rows of one table while it is built: their formals, for each
// ZOR_GENERIC row the row of its entry, and for each row the entry it made.
struct table_rows {
  const table_row *rows;
  size_t n;
  formal_source formals;
  const int *generic_row;
  zor_intrinsic_sym **row_sym;
};

// Appends the entry of row `row` (or only counts it while sizing).
static void add_sym(const table_rows &t, size_t row, bt type, int kind, const table_row &r,
                    int default_kind) {
  switch (sizing) {
    case SZ_FUNCS: nfunc++; nargs += formal_count(t.formals, row); return;
    case SZ_SUBS: nsub++; nargs += formal_count(t.formals, row); return;
    case SZ_NOTHING: break;
    default: zor_internal_error("add_sym(): Bad sizing mode");
  }
  zor_intrinsic_sym *sym = next_sym++;
  sym->name = zor_get_string(r.name);
  sym->lib_name = zor_get_string(r.lib);
  sym->actual = r.actual == ACT_LIB ? sym->lib_name : nullptr;
  sym->ts.type = type;
  sym->ts.kind = kind;
  sym->elemental = r.elemental;
  sym->simplify = r.simplify;
  sym->check = r.check;
  sym->resolve = r.resolve;
  sym->id = r.id;
  add_formals(sym, t.formals, row, default_kind);
}

static zor_intrinsic_sym *last_sym() { return next_sym - 1; }

// Marks the entry `g` generic and the entries added after it its chain.
static void make_generic(zor_intrinsic_sym *g) {
  if (sizing != SZ_NOTHING) return;
  g->generic = 1;
  g->specific = 1;
  g->specific_head = g + 1 < next_sym ? g + 1 : nullptr;
  for (zor_intrinsic_sym *p = g + 1; p < next_sym; p++) {
    p->specific = 1;
    p->next = p + 1 < next_sym ? p + 1 : nullptr;
  }
  for (zor_intrinsic_sym *p = g + 1; p < next_sym; p++)
    if (p->alias) {
      p->generic = 1;
      p->specific_head = g->specific_head;
    }
}

// An alias is a copy of the entry just before it under another name. The copy shares the formals,
// so the counting pass adds an entry but no arguments.
static void make_alias(const char *name) {
  switch (sizing) {
    case SZ_FUNCS: nfunc++; return;
    case SZ_SUBS: nsub++; return;
    default: break;
  }
  zor_intrinsic_sym *copy = next_sym++;
  *copy = *(copy - 1);
  copy->name = zor_get_string(name);
  copy->alias = 1;
}

static void run_rows(const table_rows &t) {
  const table_row *rows = t.rows;
  for (size_t i = 0; i < t.n; i++) {
    const table_row &r = rows[i];
    zor_intrinsic_sym *made = next_sym;
    switch (r.op) {
      case OP_FN: add_sym(t, i, r.type, kind_of(r.kind), r, 0); break;
      case OP_SUB: add_sym(t, i, BT_UNKNOWN, 0, r, 0); break;
      case OP_GENERIC:
        make_generic(sizing == SZ_NOTHING ? t.row_sym[t.generic_row[i]] : nullptr);
        break;
      case OP_ALIAS: make_alias(r.name); break;
      case OP_HIDE:
        if (sizing == SZ_NOTHING) last_sym()->hidden = 1;
        break;
      case OP_LIBRARY:
        if (sizing == SZ_NOTHING) last_sym()->lib_name = zor_get_string(r.name);
        break;
      case OP_LENGTH:
        if (sizing == SZ_NOTHING) {
          auto *cl = static_cast<zor_charlen *>(zor_getmem(sizeof(zor_charlen)));
          cl->length = zor_int_expr(r.length);
          fixed_lengths.push_back(cl);
          last_sym()->len = cl;
        }
        break;
      case OP_HIDDEN2: {
        // The hidden specifics resolve like the specifics they follow (the
        // nearest entry of their intrinsic before them).
        table_row hidden = r;
        for (size_t j = i; j-- > 0;)
          if (rows[j].op == OP_FN && rows[j].id == r.id) {
            hidden.resolve = rows[j].resolve;
            break;
          }
        // Under -r8 the generic's own formal is REAL(8), so the first real
        // kind gets a hidden specific as well.
        int kinds[3] = {zor_extended_kind(), zor_quad_kind(), 0};
        int nkinds = 2;
        if (zor_default_real_kind(1) != zor_real_kinds[0].kind)
          kinds[nkinds++] = zor_real_kinds[0].kind;
        for (int k = 0; k < nkinds; k++) {
          add_sym(t, i, r.type, kinds[k], hidden, kinds[k]);
          if (sizing == SZ_NOTHING) {
            last_sym()->hidden = 1;
            last_sym()->name = "";
          }
        }
        break;
      }
    }
    if (sizing == SZ_NOTHING) t.row_sym[i] = made;
  }
}

// These letters go into the conversion names, so the code that builds a name and the code that
// looks it up both have to use this function.
char zor_type_letter(bt type) {
  switch (type) {
    case BT_INTEGER: return 'i';
    case BT_REAL: return 'r';
    case BT_COMPLEX: return 'z';
    case BT_LOGICAL: return 'l';
    case BT_CHARACTER: return 'c';
    case BT_DERIVED: return 'd';
    default: return 'u';
  }
}

// One elemental conversion entry from (t1, k1) to (t2, k2).
static void add_conv(bt t1, int k1, bt t2, int k2) {
  // Counting and filling run the same loops in add_conversions, so the count is exact and the
  // index below stays within the arrays.
  if (sizing == SZ_CONVS) {
    nconv++;
    return;
  }
  char *name = conversion_names[nconv];
  zor_intrinsic_sym *sym = &conversion[nconv++];
  // For instance, integer kind 4 to real kind 8 gives "__convert_i4_r8". zor_convert_type builds
  // the same text to find the entry.
  snprintf(name, sizeof(conversion_name), "__convert_%c%d_%c%d", zor_type_letter(t1), k1,
           zor_type_letter(t2), k2);
  sym->name = name;
  sym->lib_name = name;
  sym->ts.type = t2;
  sym->ts.kind = k2;
  sym->elemental = 1;
  // Set here because the loop in zor_intrinsic_init_1 that marks functions pure does not cover
  // this table.
  sym->pure = 1;
  sym->id = ZOR_ISYM_CONVERSION;
  // The folder takes the target type and kind as well, and do_simplify supplies them from the
  // entry's own result type.
  sym->simplify.conv = zor_convert_constant;
}

// Each kind table ends with kind 0. With two integer and two real kinds the loops add 2 integer
// pairs, 4 times 4 mixed entries and 12 real and complex entries, or 30 before the logical ones.
static void add_conversions() {
  for (int i = 0; zor_integer_kinds[i].kind != 0; i++)
    for (int j = 0; zor_integer_kinds[j].kind != 0; j++)
      if (i != j) add_conv(BT_INTEGER, zor_integer_kinds[i].kind, BT_INTEGER, zor_integer_kinds[j].kind);
  for (int i = 0; zor_integer_kinds[i].kind != 0; i++)
    for (int j = 0; zor_real_kinds[j].kind != 0; j++) {
      int ik = zor_integer_kinds[i].kind, rk = zor_real_kinds[j].kind;
      add_conv(BT_INTEGER, ik, BT_REAL, rk);
      add_conv(BT_REAL, rk, BT_INTEGER, ik);
      add_conv(BT_INTEGER, ik, BT_COMPLEX, rk);
      add_conv(BT_COMPLEX, rk, BT_INTEGER, ik);
    }
  for (int i = 0; zor_real_kinds[i].kind != 0; i++)
    for (int j = 0; zor_real_kinds[j].kind != 0; j++) {
      int a = zor_real_kinds[i].kind, b = zor_real_kinds[j].kind;
      if (i != j) {
        add_conv(BT_REAL, a, BT_REAL, b);
        add_conv(BT_COMPLEX, a, BT_COMPLEX, b);
      }
      // Outside the test for differing kinds, because real to complex of the same kind is still a
      // change of type.
      add_conv(BT_REAL, a, BT_COMPLEX, b);
      add_conv(BT_COMPLEX, a, BT_REAL, b);
    }
  for (int i = 0; zor_logical_kinds[i].kind != 0; i++)
    for (int j = 0; zor_logical_kinds[j].kind != 0; j++)
      if (i != j) add_conv(BT_LOGICAL, zor_logical_kinds[i].kind, BT_LOGICAL, zor_logical_kinds[j].kind);
}

// Names are looked up for every procedure reference, so each finished table
// gets a hash index from a name to its first non-hidden entry: open
// addressing over a power-of-two array at most half full, which costs a few
// instructions an entry to build at every start.  Until a table is indexed
// (while it is being filled) lookups scan it in order, which gives the same
// answer.
struct table_index {
  bool built = false;
  std::vector<zor_intrinsic_sym *> slot;
};
static table_index function_index, subroutine_index, conversion_index;
static zor_intrinsic_arg *modproc_args[IPROC_LAST];

// The tables are records of the run.
static void reset_row_tables();

void zor_intrinsic_reset() {
  reset_row_tables();
  function_keywords.fill(nullptr);
  subroutine_keywords.fill(nullptr);
  zor_current_intrinsic = nullptr;
  for (const char *&a : zor_current_intrinsic_arg) a = nullptr;
  zor_current_intrinsic_where = nullptr;
  zor_unity_charlen = nullptr;
  sizing = SZ_NOTHING;
  nfunc = nsub = nconv = nargs = 0;
  functions = subroutines = conversion = next_sym = nullptr;
  all_args = next_arg = nullptr;
  std::vector<zor_charlen *>().swap(fixed_lengths);
  conversion_names = nullptr;
  for (table_index *ix : {&function_index, &subroutine_index, &conversion_index}) *ix = table_index{};
  for (zor_intrinsic_arg *&a : modproc_args) a = nullptr;
}

static size_t name_hash(const char *name) {
  size_t h = 2166136261u;
  for (const char *p = name; *p != '\0'; p++) h = (h ^ static_cast<unsigned char>(*p)) * 16777619u;
  return h;
}

static void build_index(table_index &ix, zor_intrinsic_sym *start, int n) {
  size_t size = 16;
  while (size < 2 * static_cast<size_t>(n)) size *= 2;
  ix.slot.assign(size, nullptr);
  for (int i = 0; i < n; i++) {
    if (start[i].hidden) continue;
    size_t h = name_hash(start[i].name) & (size - 1);
    while (ix.slot[h] != nullptr && strcmp(ix.slot[h]->name, start[i].name) != 0)
      h = (h + 1) & (size - 1);
    if (ix.slot[h] == nullptr) ix.slot[h] = &start[i];
  }
  ix.built = true;
}

static void drop_index(table_index &ix) {
  std::vector<zor_intrinsic_sym *>().swap(ix.slot);
  ix.built = false;
}

// The conversion entries depend only on the kind tables, so they are made
// on first use (a conversion or a lookup of a conversion's name): most
// runs need few of them or none, and expression utilities convert
// constants before (or without) the rest of the table.  Their names are
// kept beside them rather than in the string store.
static void build_conversions() {
  if (conversion != nullptr) return;
  sizing_mode saved = sizing;
  sizing = SZ_CONVS;
  nconv = 0;
  add_conversions();
  size_t n = static_cast<size_t>(nconv > 0 ? nconv : 1);
  conversion = static_cast<zor_intrinsic_sym *>(zor_getmem(sizeof(zor_intrinsic_sym) * n));
  conversion_names = static_cast<conversion_name *>(zor_getmem(sizeof(conversion_name) * n));
  sizing = SZ_NOTHING;
  nconv = 0;
  add_conversions();
  sizing = saved;
  build_index(conversion_index, conversion, nconv);
}

// ---------------------------------------------------------------------------
// Procedures of the intrinsic modules
// ---------------------------------------------------------------------------

namespace {

// One procedure of the intrinsic modules: its formals in the notation of
// functions.def, whether it is a subroutine, and its argument check.
struct modproc_row {
  internal_proc id;
  const char *formals;
  bool subroutine;
  zor_check_f check;
  const char *routine;  // formatted with the kind of X, or none
};

#define ZOR_MODPROC(id, f, subroutine, c, routine) \
  {IPROC_##id, f, subroutine != 0, chk(c), routine},
constexpr modproc_row modproc_rows[] = {
#include "intrinsics/module_procedures.def"
};
#undef ZOR_MODPROC
static_assert(std::size(modproc_rows) == IPROC_LAST - 1);

// The procedures whose routine zor_check_intrinsic_modfunc takes from the row.
constexpr bool routine_from_row(internal_proc id) {
  switch (id) {
    case IPROC_IEEE_CLASS: case IPROC_IEEE_IS_FINITE: case IPROC_IEEE_IS_NAN:
    case IPROC_IEEE_IS_NEGATIVE: case IPROC_IEEE_IS_NORMAL: case IPROC_IEEE_UNORDERED:
    case IPROC_IEEE_VALUE: case IPROC_IEEE_COPY_SIGN: case IPROC_IEEE_LOGB:
    case IPROC_IEEE_NEXT_AFTER: case IPROC_IEEE_REM: case IPROC_IEEE_RINT:
    case IPROC_IEEE_SCALB:
      return true;
    default:
      return false;
  }
}
static_assert([] {
  for (const modproc_row &r : modproc_rows)
    if (routine_from_row(r.id) != (r.routine != nullptr)) return false;
  return true;
}(), "a row names its routine exactly when the call takes it from the row");

}  // namespace

// The formal lists of the module procedures, by procedure number, are
// modproc_args (declared above).

static const modproc_row *find_modproc(internal_proc id) {
  for (const modproc_row &r : modproc_rows)
    if (r.id == id) return &r;
  return nullptr;
}

constexpr auto modproc_texts = [] {
  std::array<const char *, std::size(modproc_rows)> texts{};
  for (size_t i = 0; i < texts.size(); i++) texts[i] = modproc_rows[i].formals;
  return texts;
}();
constexpr size_t modproc_bound = text_length(modproc_texts);
constexpr auto modproc_sizes =
    decode_formals<modproc_bound / 2, modproc_bound / 2, modproc_bound>(modproc_texts);
constexpr auto modproc_formals =
    decode_formals<modproc_sizes.nformals, modproc_sizes.nkeywords, modproc_sizes.nchars>(
        modproc_texts);
static std::array<const char *, modproc_formals.nkeywords> modproc_keywords;

// Records the formal list of every module procedure (or only counts the
// formals while sizing).
static void add_modprocs() {
  formal_source src = source_of(modproc_formals, modproc_keywords);
  if (sizing == SZ_MODPROC) {
    nargs += static_cast<int>(modproc_formals.nformals);
    return;
  }
  intern_keywords(src);
  for (size_t i = 0; i < std::size(modproc_rows); i++) {
    zor_intrinsic_sym holder{};
    add_formals(&holder, src, i, 0);
    modproc_args[modproc_rows[i].id] = holder.formal;
  }
}

static constexpr size_t n_function_rows = std::size(function_rows);
static constexpr size_t n_subroutine_rows = std::size(subroutine_rows);
static zor_intrinsic_sym *function_row_sym[n_function_rows];
static zor_intrinsic_sym *subroutine_row_sym[n_subroutine_rows];

// The tables of the run point into the string store and the entries, which
// are records of the run.
static void reset_row_tables() {
  modproc_keywords.fill(nullptr);
  for (zor_intrinsic_sym *&p : function_row_sym) p = nullptr;
  for (zor_intrinsic_sym *&p : subroutine_row_sym) p = nullptr;
}

static table_rows function_table() {
  return {function_rows, n_function_rows, function_source(), function_generics.data(),
          function_row_sym};
}
static table_rows subroutine_table() {
  return {subroutine_rows, n_subroutine_rows, subroutine_source(), subroutine_generics.data(),
          subroutine_row_sym};
}

void zor_intrinsic_init_1() {
  nfunc = nsub = nargs = 0;
  sizing = SZ_FUNCS;
  run_rows(function_table());
  sizing = SZ_SUBS;
  run_rows(subroutine_table());
  sizing = SZ_MODPROC;
  add_modprocs();

  functions = static_cast<zor_intrinsic_sym *>(
      zor_getmem(sizeof(zor_intrinsic_sym) * static_cast<size_t>(nfunc + nsub)));
  subroutines = functions + nfunc;
  all_args = static_cast<zor_intrinsic_arg *>(
      zor_getmem(sizeof(zor_intrinsic_arg) * static_cast<size_t>(nargs > 0 ? nargs : 1)));
  next_arg = all_args;

  sizing = SZ_NOTHING;
  intern_keywords(function_source());
  intern_keywords(subroutine_source());
  next_sym = functions;
  run_rows(function_table());
  next_sym = subroutines;
  run_rows(subroutine_table());
  add_modprocs();

  zor_unity_charlen = static_cast<zor_charlen *>(zor_getmem(sizeof(zor_charlen)));
  zor_unity_charlen->length = zor_int_expr(1);
  for (int i = 0; i < nfunc; i++) {
    zor_intrinsic_sym *f = &functions[i];
    f->pure = 1;
    if (f->id == ZOR_ISYM_CHAR || f->id == ZOR_ISYM_ACHAR) f->len = zor_unity_charlen;
    if (f->id == ZOR_ISYM_REPEAT || f->id == ZOR_ISYM_TRIM || f->id == ZOR_ISYM_ADJUSTL ||
        f->id == ZOR_ISYM_ADJUSTR)
      f->len = zor_unknown_charlen;
  }
  for (int i = 0; i < nsub; i++) subroutines[i].pure = subroutines[i].elemental;
  build_index(function_index, functions, nfunc);
  build_index(subroutine_index, subroutines, nsub);
}

void zor_intrinsic_done_1() {
  drop_index(function_index);
  drop_index(subroutine_index);
  drop_index(conversion_index);
  zor_free(functions);
  zor_free(conversion);
  zor_free(conversion_names);
  conversion_names = nullptr;
  zor_free(all_args);
  for (zor_intrinsic_arg *&a : modproc_args) a = nullptr;
  functions = subroutines = conversion = next_sym = nullptr;
  all_args = next_arg = nullptr;
  nfunc = nsub = nconv = nargs = 0;
  if (zor_unity_charlen != nullptr) {
    zor_free_expr(zor_unity_charlen->length);
    zor_free(zor_unity_charlen);
    zor_unity_charlen = nullptr;
  }
  for (zor_charlen *cl : fixed_lengths) {
    zor_free_expr(cl->length);
    zor_free(cl);
  }
  fixed_lengths.clear();
}

// ---------------------------------------------------------------------------
// Lookups
// ---------------------------------------------------------------------------

static zor_intrinsic_sym *find_sym(const table_index &ix, zor_intrinsic_sym *start, int n,
                                   const char *name) {
  if (ix.built) {
    size_t mask = ix.slot.size() - 1;
    for (size_t h = name_hash(name) & mask; ix.slot[h] != nullptr; h = (h + 1) & mask)
      if (strcmp(ix.slot[h]->name, name) == 0) return ix.slot[h];
    return nullptr;
  }
  for (int i = 0; i < n; i++)
    if (!start[i].hidden && strcmp(start[i].name, name) == 0) return &start[i];
  return nullptr;
}

zor_intrinsic_sym *zor_find_function(const char *name) {
  if (name == nullptr) return nullptr;
  zor_intrinsic_sym *sym = find_sym(function_index, functions, nfunc, name);
  if (sym != nullptr || strncmp(name, "__convert_", 10) != 0) return sym;
  build_conversions();
  return find_sym(conversion_index, conversion, nconv, name);
}

zor_intrinsic_sym *zor_find_subroutine(const char *name) {
  return name != nullptr ? find_sym(subroutine_index, subroutines, nsub, name) : nullptr;
}

// Functions are tried before subroutines, so a name that is both gives the function's id. An
// unknown or null name gives 0.
int zor_find_id(const char *name) {
  zor_intrinsic_sym *sym = zor_find_function(name);
  if (sym == nullptr) sym = zor_find_subroutine(name);
  return sym != nullptr ? static_cast<int>(sym->id) : 0;
}

int zor_intrinsic_name(const char *name, int is_subroutine) {
  return (is_subroutine ? zor_find_subroutine(name) : zor_find_function(name)) != nullptr;
}

int zor_generic_intrinsic(const char *name, int is_subroutine) {
  // Every known subroutine counts as generic, whether or not its entry carries the flag.
  if (is_subroutine) return zor_find_subroutine(name) != nullptr;
  zor_intrinsic_sym *sym = zor_find_function(name);
  return sym != nullptr && sym->generic;
}

int zor_specific_intrinsic(const char *name) {
  zor_intrinsic_sym *sym = zor_find_function(name);
  return sym != nullptr && sym->specific;
}

// Decided by id alone, so an alias or a specific answers like its generic.
bool zor_is_transformational(zor_intrinsic_sym *isym) {
  switch (isym->id) {
    case ZOR_ISYM_ALL: case ZOR_ISYM_ANY: case ZOR_ISYM_COUNT: case ZOR_ISYM_CSHIFT:
    case ZOR_ISYM_DOT_PRODUCT: case ZOR_ISYM_EOSHIFT: case ZOR_ISYM_MATMUL:
    case ZOR_ISYM_MAXLOC: case ZOR_ISYM_MAXVAL: case ZOR_ISYM_MINLOC: case ZOR_ISYM_MINVAL:
    case ZOR_ISYM_NULL: case ZOR_ISYM_PACK: case ZOR_ISYM_PRODUCT: case ZOR_ISYM_REPEAT:
    case ZOR_ISYM_RESHAPE: case ZOR_ISYM_SELECTED_INT_KIND: case ZOR_ISYM_SELECTED_REAL_KIND:
    case ZOR_ISYM_SPREAD: case ZOR_ISYM_SUM: case ZOR_ISYM_TRANSFER: case ZOR_ISYM_TRANSPOSE:
    case ZOR_ISYM_TRIM: case ZOR_ISYM_UNPACK:
      return true;
    default:
      return false;
  }
}

bool zor_has_alt_return(zor_actual_arglist *a) {
  for (; a != nullptr; a = a->next)
    if (a->type == ARG_ALT_RETURN) return true;
  return false;
}

// Whether the name's symbol, seen from the current scope, is the name of a
// generic interface: the search stops at the first scope with either.
static bool generic_interface(const char *name) {
  for (zor_namespace *ns = zor_current_ns; ns != nullptr; ns = ns->parent) {
    if (zor_find_symtree(ns->generic_root, name) != nullptr) return true;
    if (zor_find_symtree(ns->sym_root, name) != nullptr) return false;
  }
  return false;
}

int zor_intrinsic_symbol(const char *name, int is_function, zor_locus *where) {
  zor_symbol *sym = nullptr;
  if (name == nullptr || zor_find_symbol(name, nullptr, 1, &sym) != 0 || sym == nullptr) return 0;
  // The name of a generic interface that extends an intrinsic stays the
  // generic's (a use-associated one cannot change at all): only the
  // reference is bound to the intrinsic.
  if (generic_interface(name)) return 0;
  zor_save_symbol_data(sym);
  if (sym->attr.proc == PROC_UNKNOWN &&
      zor_add_procedure(&sym->attr, PROC_INTRINSIC, sym->name, where) == FAILURE)
    return 1;
  sym->module = zor_get_string("(intrinsic)");
  if (is_function) {
    if (!sym->attr.function && zor_add_function(&sym->attr, sym->name, where) == FAILURE) return 1;
    sym->result = sym;
  } else {
    if (!sym->attr.subroutine && zor_add_subroutine(&sym->attr, sym->name, where) == FAILURE)
      return 1;
    if (sym->ts.type == BT_UNKNOWN) sym->ts.type = BT_PROCEDURE;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Argument sorting and checking
// ---------------------------------------------------------------------------

static int count_formals(const zor_intrinsic_sym *sym) {
  int n = 0;
  for (const zor_intrinsic_arg *f = sym->formal; f != nullptr; f = f->next) n++;
  return n;
}

static bool minmax_family(const zor_intrinsic_sym *sym) {
  return sym->id == ZOR_ISYM_MAX || sym->id == ZOR_ISYM_MIN;
}

// Testing f1 stands for all signatures, which relies on the members sharing storage. The two tests
// below do the same.
static bool has_check(const zor_check_f &c) { return c.f1 != nullptr; }
static bool has_simplify(const zor_simplify_f &s) { return s.f1 != nullptr; }
static bool has_resolve(const zor_resolve_f &r) { return r.f1 != nullptr; }

// Removes the empty placeholders (no expression, no alternate return).
static void remove_nullargs(zor_actual_arglist **ap) {
  // Follows the link rather than the node, so removing the first argument needs no special case.
  zor_actual_arglist **link = ap;
  while (*link != nullptr) {
    zor_actual_arglist *a = *link;
    if (a->type != ARG_ALT_RETURN && a->u.expr == nullptr) {
      *link = a->next;
      // Cut off first, because the free routine takes a list and would otherwise go on into the
      // arguments that stay.
      a->next = nullptr;
      zor_free_actual_arglist(a);
    } else {
      link = &a->next;
    }
  }
}

// Binds the actual arguments to the formals and rebuilds the list in formal
// order, an unbound optional formal getting an empty placeholder.
static zor_try sort_actual(const char *name, zor_actual_arglist **ap, zor_intrinsic_arg *formal,
                           zor_locus *where) {
  // Placeholders from an earlier attempt would be bound as positional arguments, so they go before
  // binding starts. This lets the same list be sorted against one candidate after another.
  remove_nullargs(ap);
  // The binding is kept in the formals themselves, which are shared by all references and by
  // aliases. Leftovers of the last reference must be cleared, and two sorts against one entry
  // cannot overlap.
  for (zor_intrinsic_arg *f = formal; f != nullptr; f = f->next) f->actual = nullptr;
  zor_actual_arglist *a = *ap;
  zor_intrinsic_arg *f = formal;
  // Positional arguments bind in order until the first one with a keyword.
  for (; a != nullptr && a->name == nullptr; a = a->next) {
    if (f == nullptr) {
      zor_error("Too many arguments in call to '%s' at %L", name, where);
      return FAILURE;
    }
    f->actual = a;
    f = f->next;
  }
  for (; a != nullptr; a = a->next) {
    // A positional argument after a keyword one has no definite place, so it is rejected.
    if (a->name == nullptr) {
      zor_error("Missing keyword name in actual argument list at %L", where);
      return FAILURE;
    }
    for (f = formal; f != nullptr; f = f->next)
      if (strcmp(a->name, f->name) == 0) break;
    if (f == nullptr) {
      zor_error("Can't find keyword named '%s' in call to '%s' at %L", a->name, name, where);
      return FAILURE;
    }
    // Also catches a keyword that names a formal already filled by position.
    if (f->actual != nullptr) {
      zor_error("Argument '%s' appears twice in call to '%s' at %L", f->name, name, where);
      return FAILURE;
    }
    f->actual = a;
  }
  for (f = formal; f != nullptr; f = f->next)
    if (f->actual == nullptr && !f->optional) {
      zor_error("Missing actual argument '%s' in call to '%s' at %L", f->name, name, where);
      return FAILURE;
    }

  // Relinking starts only after all checks have passed, so a failed sort leaves the real arguments
  // in their old order for the next candidate. With formals array, dim and mask, a call SUM(a,
  // mask=m) becomes a, placeholder, m.
  zor_actual_arglist *head = nullptr, **tail = &head;
  for (f = formal; f != nullptr; f = f->next) {
    zor_actual_arglist *b = f->actual;
    if (b == nullptr) {
      b = static_cast<zor_actual_arglist *>(zor_getmem(sizeof(zor_actual_arglist)));
      b->type = ARG_EXPR;
      // Records what type would have stood here, since the placeholder has no expression to tell
      // it.
      b->missing_arg_type = f->ts.type;
    }
    b->next = nullptr;
    *tail = b;
    tail = &b->next;
  }
  *ap = head;
  return SUCCESS;
}

// Sets the names that checks use in their messages, so it must run before the check of each
// candidate.
static void init_arglist(zor_intrinsic_sym *sym) {
  zor_current_intrinsic = sym->name;
  int i = 0;
  for (zor_intrinsic_arg *f = sym->formal; f != nullptr; f = f->next) {
    if (i >= 5) zor_internal_error("init_arglist(): too many arguments");
    zor_current_intrinsic_arg[i++] = f->name;
  }
  // Clears the rest, so that names of an earlier intrinsic with more formals do not linger.
  for (; i < 5; i++) zor_current_intrinsic_arg[i] = nullptr;
}

// Kinds must be equal as well as types; nothing is converted to make an argument fit. A formal of
// unknown type accepts anything.
static bool formal_accepts(const zor_typespec *formal, const zor_typespec *actual) {
  return formal->type == BT_UNKNOWN ||
         (formal->type == actual->type && formal->kind == actual->kind);
}

static zor_try type_mismatch(const char *formal_name, const zor_intrinsic_sym *sym,
                             const zor_intrinsic_arg *f, zor_expr *actual) {
  // The specific forms of a generic are tried with messages suppressed:
  // the type names are not worth spelling out then.
  if (zor_suppress_error) return FAILURE;
  zor_error("Type of argument '%s' in call to '%s' at %L should be %s, not %s", formal_name,
            sym->name, &actual->where, zor_typename(&f->ts), zor_typename(&actual->ts));
  return FAILURE;
}

// Every present argument's type and kind against its formal.
static zor_try do_ts_check(zor_intrinsic_sym *sym, zor_actual_arglist *actual) {
  zor_intrinsic_arg *f = sym->formal;
  // Walks both lists in step, which works because sort_actual has already given each formal one
  // node. Placeholders are passed over.
  for (zor_actual_arglist *a = actual; f != nullptr && a != nullptr; f = f->next, a = a->next)
    if (a->u.expr != nullptr && !formal_accepts(&f->ts, &a->u.expr->ts))
      return type_mismatch(f->name, sym, f, a->u.expr);
  return SUCCESS;
}

// The MIN/MAX specifics take any number of arguments of their first
// formal's type.
static zor_try minmax_ts_check(zor_intrinsic_sym *sym, zor_actual_arglist *actual) {
  // An entry without formals has no type to compare with, so it accepts every argument.
  if (sym->formal == nullptr) return SUCCESS;
  for (zor_actual_arglist *a = actual; a != nullptr; a = a->next)
    if (a->u.expr != nullptr && !formal_accepts(&sym->formal->ts, &a->u.expr->ts))
      return type_mismatch(a->name != nullptr ? a->name : sym->formal->name, sym, sym->formal,
                           a->u.expr);
  return SUCCESS;
}

static zor_try call_check(zor_intrinsic_sym *sym, zor_actual_arglist *actual) {
  // Arguments not given stay null, which is how a check learns that an optional one is absent. The
  // list must be sorted already.
  zor_expr *a[5] = {};
  int n = 0;
  for (zor_actual_arglist *p = actual; p != nullptr && n < 5; p = p->next) a[n++] = p->u.expr;
  // The number of formals, not of actual arguments, selects the member, matching the one the row's
  // check was stored in.
  switch (count_formals(sym)) {
    case 0: return sym->check.f0();
    case 1: return sym->check.f1(a[0]);
    case 2: return sym->check.f2(a[0], a[1]);
    case 3: return sym->check.f3(a[0], a[1], a[2]);
    case 4: return sym->check.f4(a[0], a[1], a[2], a[3]);
    default: return sym->check.f5(a[0], a[1], a[2], a[3], a[4]);
  }
}

// Marks each array-valued argument as passed by descriptor or as an array.
static void mark_array_args(zor_intrinsic_sym *sym, zor_actual_arglist *actual) {
  zor_intrinsic_arg *f = sym->formal;
  for (zor_actual_arglist *a = actual; a != nullptr; a = a->next) {
    // Scalars keep their type. MIN and MAX can have more arguments than formals, and an array
    // beyond the last formal is marked as a plain array.
    if (a->type != ARG_ALT_RETURN && a->u.expr != nullptr && a->u.expr->rank > 0)
      a->type = f != nullptr && f->array_desc ? ARG_ARRAY_DESC : ARG_ARRAY;
    if (f != nullptr) f = f->next;
  }
}

// Checks one candidate entry: by its argument check, or, for an entry
// without one, by comparing each argument's type and kind with its formal.
static zor_try check_specific(zor_intrinsic_sym *sym, zor_actual_arglist **ap, zor_expr *e,
                              zor_locus *where) {
  init_arglist(sym);
  zor_try t;
  if (minmax_family(sym)) {
    if (has_check(sym->check))
      t = sym->check.list(*ap);
    else
      t = minmax_ts_check(sym, *ap);
    // A specific of fixed result type gives it (AMAX0 is REAL); the generic
    // takes the common type its check converted the arguments to.
    if (t == SUCCESS && e != nullptr) {
      if (sym->ts.type != BT_UNKNOWN)
        e->ts = sym->ts;
      else if (*ap != nullptr && (*ap)->u.expr != nullptr &&
               (*ap)->u.expr->ts.type != BT_CHARACTER)
        e->ts = (*ap)->u.expr->ts;
    }
    return t;
  }
  if (sort_actual(sym->name, ap, sym->formal, where) == FAILURE) return FAILURE;

  zor_isym_id id = sym->id;
  if (id == ZOR_ISYM_SUM || id == ZOR_ISYM_PRODUCT || id == ZOR_ISYM_MINVAL ||
      id == ZOR_ISYM_MAXVAL) {
    zor_actual_arglist *first = *ap;
    zor_actual_arglist *second = first != nullptr ? first->next : nullptr;
    zor_actual_arglist *third = second != nullptr ? second->next : nullptr;
    if (third != nullptr && second->name == nullptr && second->u.expr != nullptr &&
        second->u.expr->ts.type == BT_LOGICAL && third->u.expr == nullptr) {
      third->u.expr = second->u.expr;
      second->u.expr = nullptr;
      third->missing_arg_type = BT_UNKNOWN;
      second->missing_arg_type = BT_INTEGER;
    }
  }

  if (has_check(sym->check)) {
    t = id == ZOR_ISYM_MINLOC || id == ZOR_ISYM_MAXLOC ? sym->check.list(*ap)
                                                       : call_check(sym, *ap);
  } else {
    t = do_ts_check(sym, *ap);
    if (t == SUCCESS && e != nullptr) e->ts = sym->ts;
  }
  if (t == FAILURE)
    remove_nullargs(ap);
  else
    mark_array_args(sym, *ap);
  return t;
}


// ---------------------------------------------------------------------------
// Folding and resolution of a reference
// ---------------------------------------------------------------------------

static void resolve_intrinsic(zor_intrinsic_sym *sym, zor_expr *e) {
  // Gives an unfolded reference its routine name, type and rank, through the entry's resolver if
  // there is one and from the entry's own fields if not.
  if (has_resolve(sym->resolve)) {
    zor_expr *a[5] = {};
    int n = 0;
    for (zor_actual_arglist *p = e->value.function.actual; p != nullptr; p = p->next) {
      // Only MIN and MAX may have more than five arguments, and their resolver is given just the
      // first one.
      if (n >= 5 && !minmax_family(sym))
        zor_internal_error("resolve_intrinsic(): Too many args for intrinsic");
      if (n < 5) a[n] = p->u.expr;
      n++;
    }
    if (minmax_family(sym)) {
      sym->resolve.minmax(e, sym, a[0]);
    } else {
      switch (count_formals(sym)) {
        case 0: sym->resolve.f0(e); break;
        case 1: sym->resolve.f1(e, a[0]); break;
        case 2: sym->resolve.f2(e, a[0], a[1]); break;
        case 3: sym->resolve.f3(e, a[0], a[1], a[2]); break;
        case 4: sym->resolve.f4(e, a[0], a[1], a[2], a[3]); break;
        default: sym->resolve.f5(e, a[0], a[1], a[2], a[3], a[4]); break;
      }
    }
  } else {
    // A name or type that is already set is kept, which also makes resolving the same reference
    // twice harmless.
    if (e->value.function.iname == nullptr) e->value.function.iname = sym->lib_name;
    if (e->ts.type == BT_UNKNOWN) e->ts = sym->ts;
  }
  // Rank -1 marks a rank not yet determined; a reference that nothing has given a rank is scalar.
  if (e->rank == -1) e->rank = 0;
}

// Declared ahead because do_simplify and expand_elemental call each other: one expands arrays, the
// other folds each element.
static zor_try do_simplify(zor_intrinsic_sym *sym, zor_expr *e);

enum expand_result { EXPAND_NOT_APPLICABLE, EXPAND_DONE, EXPAND_FAILED };

// An elemental reference whose array arguments are all array constructors
// becomes a constructor of one folded call per element.
static expand_result expand_elemental(zor_intrinsic_sym *sym, zor_expr *e) {
  zor_expr *first = nullptr;
  for (zor_actual_arglist *a = e->value.function.actual; a != nullptr; a = a->next) {
    zor_expr *x = a->type == ARG_ALT_RETURN ? nullptr : a->u.expr;
    if (x == nullptr || x->rank == 0) continue;
    if (x->type == EXPR_VARIABLE && x->symbol != nullptr && x->symbol->attr.flavor == FL_PARAMETER &&
        zor_simplify_expr(x) == FAILURE)
      return EXPAND_FAILED;
    if (x->type != EXPR_ARRAY || x->rank <= 0) return EXPAND_NOT_APPLICABLE;
    if (first == nullptr) first = x;
  }
  if (first == nullptr) return EXPAND_NOT_APPLICABLE;

  // Per argument, the array read in step (packed or a list), or none for a
  // scalar argument.
  struct cursor {
    zor_expr *array;
    zor_constructor *c;
    long i;
  };
  std::vector<cursor> cursors;
  long count = -1;
  bool some_empty = false, some_full = false;
  for (zor_actual_arglist *a = e->value.function.actual; a != nullptr; a = a->next) {
    zor_expr *x = a->type == ARG_ALT_RETURN ? nullptr : a->u.expr;
    if (x == nullptr || x->rank == 0) {
      cursors.push_back({nullptr, nullptr, 0});
      continue;
    }
    if (zor_expand_constructor(x) == FAILURE || !zor_expanded_ac(x)) return EXPAND_NOT_APPLICABLE;
    long n = 0;
    if (zor_is_packed(x))
      n = zor_packed_count(x);
    else
      for (zor_constructor *c = x->value.constructor.c; c != nullptr; c = c->next) n++;
    (n == 0 ? some_empty : some_full) = true;
    if (count >= 0 && n != count) some_empty = some_full = true;
    count = n;
    cursors.push_back({x, zor_is_packed(x) ? nullptr : x->value.constructor.c, 0});
  }
  if (some_empty && some_full) {
    zor_error("Arguments of elemental intrinsic at %L have differing numbers of elements",
              &e->where);
    return EXPAND_FAILED;
  }

  zor_expr *result = zor_start_constructor(nullptr, &e->where);
  // The results stay packed while they pack.
  zor_element_list elements{};
  zor_typespec first_ts{};
  for (long i = 0; i < count; i++) {
    zor_expr *call = zor_get_expr();
    call->type = EXPR_FUNCTION;
    call->where = e->where;
    call->ts = e->ts;
    call->symbol = e->symbol;
    call->value.function.name = e->value.function.name;
    call->value.function.iname = e->value.function.iname;
    call->value.function.isym = sym;
    zor_actual_arglist **tail = &call->value.function.actual;
    size_t k = 0;
    for (zor_actual_arglist *a = e->value.function.actual; a != nullptr; a = a->next, k++) {
      auto *b = static_cast<zor_actual_arglist *>(zor_getmem(sizeof(zor_actual_arglist)));
      *b = *a;
      b->next = nullptr;
      if (a->type != ARG_ALT_RETURN) {
        cursor &r = cursors[k];
        if (r.array != nullptr && zor_is_packed(r.array)) {
          b->u.expr = zor_packed_element(r.array, r.i++);
        } else if (r.array != nullptr) {
          b->u.expr = zor_copy_expr(r.c->expr);
          r.c = r.c->next;
        } else {
          b->u.expr = zor_copy_expr(a->u.expr);
        }
        if (b->type == ARG_ARRAY || b->type == ARG_ARRAY_DESC) b->type = ARG_EXPR;
      }
      *tail = b;
      tail = &b->next;
    }
    if (do_simplify(sym, call) == FAILURE) {
      zor_free_expr(call);
      zor_free_elements(&elements);
      zor_free_expr(result);
      return EXPAND_FAILED;
    }
    if (i == 0) first_ts = call->ts;
    zor_locus where = call->where;
    zor_add_element(&elements, call, &where);
  }
  zor_take_elements(&elements, result);
  if (sym->ts.type != BT_UNKNOWN)
    result->ts = sym->ts;
  else if (e->ts.type != BT_UNKNOWN)
    result->ts = e->ts;
  else if (count > 0)
    result->ts = first_ts;
  result->rank = first->rank;
  result->shape = first->shape;
  zor_replace_expr(e, result);
  return EXPAND_DONE;
}

static zor_try do_simplify(zor_intrinsic_sym *sym, zor_expr *e) {
  // Expansion is tried before the folder, so folders of elemental entries see single elements
  // whenever every array argument is a constructor.
  if (sym->elemental) {
    switch (expand_elemental(sym, e)) {
      case EXPAND_DONE: return SUCCESS;
      case EXPAND_FAILED: return FAILURE;
      case EXPAND_NOT_APPLICABLE: break;
    }
  }
  zor_expr *result = nullptr;
  if (has_simplify(sym->simplify)) {
    zor_expr *a[5] = {};
    int n = 0;
    if (!minmax_family(sym)) {
      for (zor_actual_arglist *p = e->value.function.actual; p != nullptr; p = p->next) {
        if (n >= 5) zor_internal_error("do_simplify(): Too many args for intrinsic");
        a[n++] = p->type == ARG_ALT_RETURN ? nullptr : p->u.expr;
      }
    }
    if (minmax_family(sym)) {
      // The folder for MIN and MAX gets the whole reference, since its arguments may exceed the
      // five slots.
      result = sym->simplify.f1(e);
    } else if (sym->id == ZOR_ISYM_CONVERSION) {
      if (a[0] != nullptr) result = sym->simplify.conv(a[0], sym->ts.type, sym->ts.kind);
    } else {
      switch (count_formals(sym)) {
        case 0: result = sym->simplify.f0(); break;
        case 1: result = sym->simplify.f1(a[0]); break;
        case 2: result = sym->simplify.f2(a[0], a[1]); break;
        case 3: result = sym->simplify.f3(a[0], a[1], a[2]); break;
        case 4: result = sym->simplify.f4(a[0], a[1], a[2], a[3]); break;
        default: result = sym->simplify.f5(a[0], a[1], a[2], a[3], a[4]); break;
      }
    }
  }
  // A folder has three answers: zor_bad_expr for an error, null for a reference that cannot be
  // folded, and otherwise the value.
  if (result == &zor_bad_expr) return FAILURE;
  if (result == nullptr) {
    if (e->type == EXPR_FUNCTION) resolve_intrinsic(sym, e);
    return SUCCESS;
  }
  result->where = e->where;
  // The value goes into the node e itself, so pointers to e held elsewhere stay good. Callers must
  // test e->type before they touch its arguments again.
  zor_replace_expr(e, result);
  return SUCCESS;
}

// Records the use of each variable argument, and requires a definable
// variable for every INTENT(OUT) and INTENT(INOUT) formal.
static zor_try arg_usage(zor_intrinsic_sym *sym, zor_actual_arglist *actual) {
  zor_intrinsic_arg *f = sym->formal;
  for (zor_actual_arglist *a = actual; f != nullptr && a != nullptr; f = f->next, a = a->next) {
    zor_expr *x = a->type == ARG_ALT_RETURN ? nullptr : a->u.expr;
    if (x == nullptr) continue;
    if (f->intent == INTENT_OUT || f->intent == INTENT_INOUT) {
      if (x->type != EXPR_VARIABLE) {
        zor_error("Argument '%s' at %L must be a VARIABLE", f->name, &x->where);
        return FAILURE;
      }
      if (x->symbol != nullptr && x->symbol->attr.intent == INTENT_IN) {
        zor_error("Argument '%s' at %L is INTENT(IN)", f->name, &x->where);
        return FAILURE;
      }
    }
    // The last two arguments tell whether the variable is set and whether its value is used.
    // INTENT(OUT) gives true and false, INTENT(INOUT) true and true, and INTENT(IN) false and
    // true.
    if (x->type == EXPR_VARIABLE && x->symbol != nullptr)
      zor_set_usage(x->symbol, &x->where, f->intent != INTENT_IN, f->intent != INTENT_OUT);
  }
  return SUCCESS;
}

// Whether a list was already sorted against `sym`: one actual per formal,
// and for MINLOC and MAXLOC the hidden scalar mask after them.  Sorting
// it again would drop the placeholders of absent arguments.
static bool in_formal_order(const zor_intrinsic_sym *sym, const zor_actual_arglist *a) {
  int n = 0;
  for (; a != nullptr; a = a->next) n++;
  int formals = count_formals(sym);
  bool hidden_mask = sym->id == ZOR_ISYM_MINLOC || sym->id == ZOR_ISYM_MAXLOC;
  return n == formals || (hidden_mask && n == formals + 1);
}

static const char *reference_name(zor_expr *e) {
  if (e->value.function.name != nullptr) return e->value.function.name;
  if (e->symbol != nullptr) return e->symbol->name;
  return nullptr;
}

// Each present array argument conforms with the first one; the message
// names the intrinsic as written, not the specific chosen.
static zor_try elemental_conformance(const char *name, zor_expr *e) {
  zor_expr *first = nullptr;
  std::string what = std::string("Argument to ELEMENTAL intrinsic '") + name + "'";
  for (zor_actual_arglist *a = e->value.function.actual; a != nullptr; a = a->next) {
    zor_expr *x = a->type == ARG_ALT_RETURN ? nullptr : a->u.expr;
    if (x == nullptr || x->rank <= 0) continue;
    if (first == nullptr)
      first = x;
    else if (zor_check_conformance(what.c_str(), first, x) == FAILURE)
      return FAILURE;
  }
  return SUCCESS;
}

match zor_intrinsic_func_interface(zor_expr *e, int error_flag) {
  zor_actual_arglist **ap = &e->value.function.actual;
  if (zor_has_alt_return(*ap)) return MATCH_NO;

  if (zor_intrinsic_sym *known = e->value.function.isym; known != nullptr) {
    if (!minmax_family(known) && known->id != ZOR_ISYM_CONVERSION &&
        !in_formal_order(known, *ap)) {
      int saved = zor_suppress_error;
      zor_suppress_error = 1;
      (void)sort_actual(known->name, ap, known->formal, &e->where);
      zor_suppress_error = saved;
    }
    if (do_simplify(known, e) == FAILURE) return MATCH_ERROR;
    if (e->type == EXPR_FUNCTION) mark_array_args(known, e->value.function.actual);
    return MATCH_YES;
  }

  const char *name = reference_name(e);
  zor_intrinsic_sym *isym = zor_find_function(name);
  if (isym == nullptr) return MATCH_NO;
  int saved = zor_suppress_error;
  zor_suppress_error = saved || !error_flag;
  zor_current_intrinsic_where = &e->where;

  if (minmax_family(isym)) init_arglist(isym);
  if (minmax_family(isym) && has_check(isym->check) && isym->check.list(*ap) == FAILURE) {
    zor_suppress_error = saved;
    return MATCH_NO;
  }

  zor_intrinsic_sym *chosen = nullptr;
  if (isym->generic) {
    zor_suppress_error = 1;
    for (zor_intrinsic_sym *s = isym->specific_head; s != nullptr; s = s->next) {
      if (s == isym) continue;
      if (check_specific(s, ap, e, &e->where) == SUCCESS) {
        chosen = s;
        break;
      }
    }
    zor_suppress_error = saved || !error_flag;
  }
  if (chosen == nullptr) {
    if (check_specific(isym, ap, e, &e->where) == FAILURE) {
      zor_suppress_error = saved;
      return MATCH_NO;
    }
    chosen = isym;
  }
  zor_suppress_error = saved;

  e->value.function.isym = chosen;
  if (zor_intrinsic_symbol(name, 1, &e->where) != 0) return MATCH_ERROR;
  // The folders name the intrinsic as referenced, not the specific chosen.
  zor_current_intrinsic = isym->name;
  if (chosen->elemental && elemental_conformance(name, e) == FAILURE) return MATCH_ERROR;
  if (do_simplify(chosen, e) == FAILURE) return MATCH_ERROR;
  if (e->type == EXPR_FUNCTION && !minmax_family(chosen) &&
      arg_usage(chosen, e->value.function.actual) == FAILURE)
    return MATCH_ERROR;
  return MATCH_YES;
}

match zor_intrinsic_sub_interface(zor_code *c, int error_flag) {
  zor_actual_arglist **ap = &c->ext.sub.actual;
  if (zor_has_alt_return(*ap)) return MATCH_NO;
  const char *name = c->ext.sub.name != nullptr ? c->ext.sub.name
                     : c->sym != nullptr        ? c->sym->name
                                                : nullptr;
  zor_intrinsic_sym *isym = zor_find_subroutine(name);
  if (isym == nullptr) return MATCH_NO;
  int saved = zor_suppress_error;
  zor_suppress_error = saved || !error_flag;
  zor_current_intrinsic_where = &c->where;
  zor_try t = check_specific(isym, ap, nullptr, &c->where);
  zor_suppress_error = saved;
  if (t == FAILURE) return MATCH_NO;

  c->ext.sub.isym = isym;
  if (has_resolve(isym->resolve))
    isym->resolve.sub(c);
  else
    c->ext.sub.sub_name = isym->lib_name;
  if (zor_pure(nullptr) && !isym->elemental) {
    zor_error("Subroutine call to intrinsic '%s' at %L is not PURE", isym->name, &c->where);
    return MATCH_ERROR;
  }
  if (zor_intrinsic_symbol(name, 0, &c->where) != 0) return MATCH_ERROR;
  mark_array_args(isym, *ap);
  return arg_usage(isym, *ap) == FAILURE ? MATCH_ERROR : MATCH_YES;
}

// ---------------------------------------------------------------------------
// Calls of the intrinsic module procedures
// ---------------------------------------------------------------------------

static zor_try modproc_check(const modproc_row *row, zor_actual_arglist *actual) {
  zor_expr *a[3] = {};
  int n = 0, formals = 0;
  for (zor_actual_arglist *p = actual; p != nullptr && n < 3; p = p->next) a[n++] = p->u.expr;
  for (zor_intrinsic_arg *f = modproc_args[row->id]; f != nullptr; f = f->next) formals++;
  switch (formals) {
    case 1: return row->check.f1(a[0]);
    case 2: return row->check.f2(a[0], a[1]);
    default: return row->check.f3(a[0], a[1], a[2]);
  }
}

// Sorts the arguments of a call of module procedure `sym` and runs its
// check, with the procedure's and its formals' names for the messages.
static const modproc_row *sort_and_check_modproc(zor_symbol *sym, zor_actual_arglist **ap,
                                                 zor_locus *where, bool subroutine) {
  const modproc_row *row = find_modproc(sym->attr.iproc);
  if (row == nullptr)
    zor_internal_error(subroutine ? "zor_check_intrinsic_modsub(): Bad procedure"
                                  : "zor_check_intrinsic_modproc(): Bad proc");
  if (row->subroutine != subroutine) {
    zor_error(subroutine ? "'%s' at %L is a function, not a subroutine"
                         : "'%s' at %L is a subroutine, not a function",
              sym->name, where);
    return nullptr;
  }
  zor_intrinsic_arg *formal = modproc_args[row->id];
  if (sort_actual(sym->name, ap, formal, where) == FAILURE) return nullptr;
  zor_current_intrinsic = sym->name;
  zor_current_intrinsic_where = where;
  int i = 0;
  for (zor_intrinsic_arg *f = formal; f != nullptr && i < 5; f = f->next)
    zor_current_intrinsic_arg[i++] = f->name;
  for (; i < 5; i++) zor_current_intrinsic_arg[i] = nullptr;
  if (modproc_check(row, *ap) == FAILURE) {
    remove_nullargs(ap);
    return nullptr;
  }
  return row;
}

// The module type of code `itype` seen from the current scope (the
// callers make sure that there is one).
static zor_symbol *intrinsic_type(internal_type itype) {
  for (zor_namespace *ns = zor_current_ns; ns != nullptr; ns = ns->parent)
    if (ns->itypes[itype] != nullptr) return ns->itypes[itype];
  zor_internal_error("intrinsic_type(): Can't find intrinsic type");
}

static void set_result(zor_expr *e, bt type, int kind, zor_symbol *derived, int rank,
                       const char *iname) {
  e->ts.type = type;
  e->ts.kind = kind;
  e->ts.derived = derived;
  e->rank = rank;
  e->value.function.iname = iname;
}

static int arg_rank(zor_expr *x) { return x != nullptr && x->rank > 0 ? x->rank : 0; }

zor_try zor_check_intrinsic_modfunc(zor_symbol *sym, zor_expr *e) {
  zor_actual_arglist **ap = &e->value.function.actual;
  const modproc_row *row = sort_and_check_modproc(sym, ap, &e->where, false);
  if (row == nullptr) return FAILURE;
  zor_expr *x = *ap != nullptr ? (*ap)->u.expr : nullptr;
  zor_expr *y = *ap != nullptr && (*ap)->next != nullptr ? (*ap)->next->u.expr : nullptr;
  int xkind = x != nullptr ? x->ts.kind : 0;
  int rank = std::max(arg_rank(x), arg_rank(y));
  int dl = zor_default_logical_kind();
  switch (row->id) {
    case IPROC_C_LOC:
      set_result(e, BT_DERIVED, 0, intrinsic_type(ITYPE_C_PTR), 0, nullptr);
      break;
    case IPROC_C_FUNLOC:
      set_result(e, BT_DERIVED, 0, intrinsic_type(ITYPE_C_FUNPTR), 0, nullptr);
      break;
    case IPROC_C_ASSOCIATED:
      break;
    case IPROC_IEEE_SUPPORT_FLAG: case IPROC_IEEE_SUPPORT_HALTING:
    case IPROC_IEEE_SUPPORT_DATATYPE: case IPROC_IEEE_SUPPORT_DENORMAL:
    case IPROC_IEEE_SUPPORT_DIVIDE: case IPROC_IEEE_SUPPORT_INF: case IPROC_IEEE_SUPPORT_NAN:
    case IPROC_IEEE_SUPPORT_ROUNDING: case IPROC_IEEE_SUPPORT_SQRT:
    case IPROC_IEEE_SUPPORT_STANDARD: case IPROC_IEEE_SUPPORT_UNDERFLOW_CONTROL:
      // Every kind of the target has these features.
      zor_replace_expr(e, zor_logical_expr(1, &e->where));
      return SUCCESS;
    case IPROC_IEEE_CLASS:
      set_result(e, BT_DERIVED, 0, intrinsic_type(ITYPE_IEEE_CLASS), rank,
                 zor_get_fstring(row->routine, xkind));
      break;
    case IPROC_IEEE_IS_FINITE: case IPROC_IEEE_IS_NAN: case IPROC_IEEE_IS_NEGATIVE:
    case IPROC_IEEE_IS_NORMAL: case IPROC_IEEE_UNORDERED:
      set_result(e, BT_LOGICAL, dl, nullptr, rank, zor_get_fstring(row->routine, xkind));
      break;
    case IPROC_IEEE_VALUE:
      set_result(e, BT_REAL, xkind, nullptr, arg_rank(y), zor_get_fstring(row->routine, xkind));
      break;
    case IPROC_IEEE_COPY_SIGN: case IPROC_IEEE_LOGB: case IPROC_IEEE_NEXT_AFTER:
    case IPROC_IEEE_REM: case IPROC_IEEE_RINT: case IPROC_IEEE_SCALB:
      set_result(e, BT_REAL, xkind, nullptr, rank, zor_get_fstring(row->routine, xkind));
      break;
    case IPROC_IEEE_SELECTED_REAL_KIND: {
      zor_expr *folded = zor_simplify_selected_real_kind(x, y);
      if (folded == &zor_bad_expr) return FAILURE;
      if (folded != nullptr) {
        folded->where = e->where;
        zor_replace_expr(e, folded);
        return SUCCESS;
      }
      set_result(e, BT_INTEGER, zor_integer_kinds[0].kind, nullptr, 0,
                 zor_get_string("_zor_selected_real_kind"));
      break;
    }
    default:
      zor_internal_error("zor_check_intrinsic_modproc(): Bad proc");
  }
  zor_intrinsic_sym usage{};
  usage.formal = modproc_args[row->id];
  if (arg_usage(&usage, *ap) == FAILURE) return FAILURE;
  e->symbol = sym;
  if (e->ts.type == BT_UNKNOWN && sym->ts.type != BT_UNKNOWN) {
    e->ts = sym->ts;
    e->rank = 0;
    e->value.function.iname = nullptr;
  }
  return SUCCESS;
}

zor_try zor_check_intrinsic_modsub(zor_symbol *sym, zor_code *c) {
  zor_actual_arglist **ap = &c->ext.sub.actual;
  const modproc_row *row = sort_and_check_modproc(sym, ap, &c->where, true);
  if (row == nullptr) return FAILURE;
  zor_intrinsic_sym usage{};
  usage.formal = modproc_args[row->id];
  return arg_usage(&usage, *ap);
}

// ---------------------------------------------------------------------------
// Type conversion
// ---------------------------------------------------------------------------

static bool constant_length(const zor_charlen *cl, std::int64_t *n) {
  if (cl == nullptr || cl->length == nullptr || cl->length->type != EXPR_CONSTANT ||
      cl->length->ts.type != BT_INTEGER)
    return false;
  bignum v = cl->length->value.integer;
  // More than 62 bits is treated as not constant, so the conversion to a 64-bit integer cannot
  // overflow.
  if (bi_bits(big_copy(v)) > 62) return false;
  *n = bi_to_int64(big_copy(v));
  return true;
}

// Takes the expression itself, not a copy, into the new argument.
static zor_actual_arglist *new_actual(zor_expr *e) {
  auto *a = static_cast<zor_actual_arglist *>(zor_getmem(sizeof(zor_actual_arglist)));
  a->type = ARG_EXPR;
  a->u.expr = e;
  return a;
}

static zor_try cannot_convert(zor_expr *e, zor_typespec *ts, int fatal) {
  // A value of a known type that has no conversion comes from the program
  // (an initializer or assignment of the wrong type), so it is an ordinary
  // error even for the callers that expect the conversion to exist; only an
  // untyped value, which every resolved expression has left behind, is an
  // internal error.
  if (fatal && e->ts.type == BT_UNKNOWN)
    zor_internal_error("Can't convert %s to %s at %L", zor_typename(&e->ts), zor_typename(ts),
                       &e->where);
  zor_error("Can't convert %s to %s at %L", zor_typename(&e->ts), zor_typename(ts), &e->where);
  return FAILURE;
}

zor_try zor_convert_type(zor_expr *e, zor_typespec *ts, int fatal) {
  if (ts->type == BT_UNKNOWN) return SUCCESS;
  if (e->type == EXPR_NULL || zor_zero_size_array(e)) {
    e->ts = *ts;
    return SUCCESS;
  }
  if (e->ts.type == BT_CHARACTER && ts->type == BT_CHARACTER) {
    std::int64_t from, to;
    if (e->type == EXPR_CONSTANT && constant_length(ts->cl, &to) &&
        (e->ts.cl == nullptr || constant_length(e->ts.cl, &from))) {
      if (to > e->value.character.length && to <= INT32_MAX) {
        char *s = static_cast<char *>(zor_getmem(static_cast<size_t>(to) + 1));
        memcpy(s, e->value.character.string, static_cast<size_t>(e->value.character.length));
        memset(s + e->value.character.length, ' ',
               static_cast<size_t>(to - e->value.character.length));
        zor_free(e->value.character.string);
        e->value.character.string = s;
        e->value.character.length = static_cast<int>(to);
      }
      e->ts.cl = ts->cl;
    }
    return SUCCESS;
  }
  if (e->ts.type == ts->type && e->ts.kind == ts->kind) return SUCCESS;
  if (e->type == EXPR_CONSTANT && e->ts.type == BT_CHARACTER && e->value.character.hollerith &&
      ts->type != BT_CHARACTER) {
    zor_expr *r = zor_convert_hollerith(e, ts);
    if (r == nullptr) return FAILURE;
    r->where = e->where;
    zor_replace_expr(e, r);
    return SUCCESS;
  }

  zor_intrinsic_sym *sym = nullptr;
  if (zor_intrinsic_type(e->ts.type) && zor_intrinsic_type(ts->type)) {
    build_conversions();
    conversion_name name;
    snprintf(name, sizeof name, "__convert_%c%d_%c%d", zor_type_letter(e->ts.type), e->ts.kind,
             zor_type_letter(ts->type), ts->kind);
    sym = find_sym(conversion_index, conversion, nconv, name);
  }
  if (sym == nullptr) return cannot_convert(e, ts, fatal);

  bool constant = e->type == EXPR_CONSTANT ||
                  (e->type == EXPR_ARRAY && zor_is_constant_expr(e));
  zor_typespec from = e->ts;
  zor_expr *arg = zor_get_expr();
  std::swap(*arg, *e);
  std::swap(arg->serial, e->serial);
  e->type = EXPR_FUNCTION;
  e->where = arg->where;
  e->rank = arg->rank;
  e->shape = arg->shape;
  e->ts = *ts;
  e->value.function.name = sym->name;
  e->value.function.iname = sym->lib_name;
  e->value.function.isym = sym;
  e->value.function.actual = new_actual(arg);
  if (constant && do_simplify(sym, e) == FAILURE) {
    if (fatal) {
      zor_typespec target = *ts;
      zor_error("Can't convert %s to %s at %L", zor_typename(&from), zor_typename(&target),
                &e->where);
    }
    return FAILURE;
  }
  return SUCCESS;
}

// Reinterprets the characters as the bytes of a value of the target type. The result is a new
// expression and e is left alone; null is returned after a message when the type or kind is not
// supported.
zor_expr *zor_convert_hollerith(zor_expr *e, zor_typespec *ts) {
  unsigned char buffer[100];
  // Short constants are padded with blanks, so "AB" as a 4-byte integer is read from A, B and two
  // blanks. Characters beyond the first 100 are dropped.
  memset(buffer, ' ', sizeof buffer);
  int n = e->value.character.length;
  memcpy(buffer, e->value.character.string, static_cast<size_t>(n < 100 ? n : 100));
  // The expression stores a permanent clone of the unpacked number instead of the unpacked number
  // itself.
  auto keep = [](bignum x) { return big_permanent(big_clone(x)); };
  int kind = ts->kind;
  zor_expr *r = nullptr;
  switch (ts->type) {
    case BT_INTEGER:
      if (zor_validate_kind(BT_INTEGER, kind) < 0) break;
      r = zor_constant_result(BT_INTEGER, kind, &e->where);
      r->value.integer = keep(zor_unpack_int(buffer, kind));
      return r;
    case BT_REAL:
      if (zor_validate_kind(BT_REAL, kind) < 0) break;
      r = zor_constant_result(BT_REAL, kind, &e->where);
      r->value.real = keep(zor_unpack_real(buffer, zor_get_ff(kind)));
      return r;
    case BT_COMPLEX:
      // A complex kind is the kind of its parts, so it is checked against the real kinds.
      if (zor_validate_kind(BT_REAL, kind) < 0) break;
      r = zor_constant_result(BT_COMPLEX, kind, &e->where);
      r->value.complex.r = keep(zor_unpack_real(buffer, zor_get_ff(kind)));
      // The imaginary part starts kind bytes in: for kind 8 the real part begins at byte 0 and the
      // imaginary part at byte 8.
      r->value.complex.i = keep(zor_unpack_real(buffer + kind, zor_get_ff(kind)));
      return r;
    case BT_LOGICAL:
      if (zor_validate_kind(BT_LOGICAL, kind) < 0) break;
      r = zor_constant_result(BT_LOGICAL, kind, &e->where);
      r->value.logical = zor_unpack_logical(buffer, kind) != 0;
      return r;
    default:
      break;
  }
  zor_error("Can't convert to type %s at %L", zor_typename(ts), &e->where);
  return nullptr;
}

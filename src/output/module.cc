// Module files: the USE statement, the writer that turns a compiled MODULE
// into its module file, and the reader that loads a module file into the
// scope of a USE statement.
//
// A module file is a three-line header and then seven parenthesised lists
// of atoms (names, non-negative integers, quoted strings, parentheses):
// intrinsic-operator interfaces, user operators, generic names, common
// blocks, equivalences, the symbols with everything they refer to, and the
// names under which the symbols are visible.  Pointers between records are
// object numbers: 0 is none, 1 the module's own scope, and every other
// object (symbol, scope, component) is numbered from 2 in the order the
// writer first meets it.  The writer builds the whole text in memory; the
// reader reads the whole file into memory, records where each list starts,
// and loads only the symbols that a visible name, an interface or another
// loaded symbol needs.  Every malformed file ends the run with one fatal
// error naming the line and column of the fault.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "arith/arith.h"
#include "intrinsics/intrinsics.h"
#include "output/output.h"
#include "parse/parse.h"
#include "resolve/resolve.h"

// The writer puts this number on the third header line and read_module() accepts only an equal
// one. The w_* functions and their r_* counterparts mirror each other atom for atom, so a change
// to what one side handles, or in which order, needs the same change on the other side and a new
// number here.
constexpr int MOD_VERSION = 8;
constexpr int MAX_LINE = 72;           // atoms wrap before this column
// scan_atom() compares after each digit, so the value under construction stays at or below 10 *
// 99999999 + 9 = 999999999. That fits a 32-bit long, and r_int() can narrow the result to int
// without loss.
constexpr long MAX_INTEGER = 99999999;  // the largest integer atom read
// Counted by enter() in r_expr(), through which the recursion of the record readers passes. The
// limit turns a deeply nested file into an error message instead of an exhausted call stack.
constexpr int MAX_DEPTH = 10000;       // nesting of records read

// ---------------------------------------------------------------------------
// The USE statement's state
// ---------------------------------------------------------------------------

zor_use_rename *rename_list;
// Stays set after the statement is parsed, because use_names() reads it while the module is
// loaded: it decides whether a name without a matching item is taken over or dropped.
static int only_flag;
static zor_module_nature module_nature;
static char module_name[ZOR_MAX_SYMBOL_LEN + 1];
// A module file holds no source positions, so the expressions, components, references and other
// records built from it get this place as their location. Symbols get it too, unless a rename item
// supplies a closer one.
static zor_locus use_locus;  // where the USE statement's module name is
// It is not reset between modules, so the names made for two USE statements in one scope cannot
// collide.
static int unique_counter;  // "@%d" names, for the run

// The next pointer is fetched before the item is freed, and the list ends up null, so calling this
// again on an empty list does nothing. Items recorded in a local_name point into this list and are
// invalid afterwards.
static void free_rename_list() {
  while (rename_list != nullptr) {
    zor_use_rename *next = rename_list->next;
    zor_free(rename_list);
    rename_list = next;
  }
}

void zor_module_init_2() {}
// The list outlives zor_match_use(), since zor_use_module() still needs it; the items of the last
// USE statement are released here.
void zor_module_done_2() { free_rename_list(); }

bool zor_use_only() { return only_flag != 0; }

// The local names that the rename rules give to the module entity `name`
// of kind `kind` (-1 a name, INTRINSIC_USER a defined operator), each with
// the matching item (none when the name is used as it is).  Matching items
// are recorded as found.
struct local_name {
  const char *name;
  zor_use_rename *item;
};
// For `USE m, a => x, b => x` the entity x yields a and b but not x itself, while y yields y. With
// ONLY in force and no item for it, y yields an empty vector, which tells the caller to leave the
// entity out.
static std::vector<local_name> use_names(const char *name, int kind) {
  std::vector<local_name> result;
  // The walk goes on after a match because one entity can have several local names. The found mark
  // set here is what read_module() checks at its end to report names the module does not have.
  for (zor_use_rename *u = rename_list; u != nullptr; u = u->next) {
    if (u->operator_ != kind || strcmp(u->use_name, name) != 0) continue;
    u->found = 1;
    // Items without `=>` have an empty local_name, and so do operator items; they are visible
    // under the module's own name.
    const char *local = u->local_name[0] != '\0' ? u->local_name : u->use_name;
    result.push_back({zor_get_string(local), u});
  }
  if (result.empty() && !only_flag) result.push_back({zor_get_string(name), nullptr});
  return result;
}

// The local names of the entity zor_find_use_name was last asked about,
// and the next one it gives.
static std::vector<local_name> pending_names;
static size_t next_name;
static const char *current_name;

const char *zor_find_use_name(const char *name, const zor_locus **where) {
  std::vector<local_name> &pending = pending_names;
  size_t &next = next_name;
  const char *&current = current_name;
  if (current == nullptr || strcmp(current, name) != 0 || next == 0) {
    pending = use_names(name, -1);
    current = zor_get_string(name);
    next = 0;
  }
  if (next >= pending.size()) {
    current = nullptr;
    next = 0;
    return nullptr;
  }
  const local_name &l = pending[next++];
  if (where != nullptr) *where = l.item != nullptr ? &l.item->where : nullptr;
  return l.name;
}

const char *unique_name() { return zor_get_fstring("@%d", unique_counter++); }
// No Fortran name can start with this character, so made-up names cannot clash with names from the
// source. write_symtree() leaves them out of the list of visible names.
static bool is_unique_name(const char *name) { return name[0] == '@'; }

// ---------------------------------------------------------------------------
// USE statement
// ---------------------------------------------------------------------------

static match use_syntax_error() {
  zor_syntax_error(ST_USE);
  // A half-built list must not survive a failed statement, or a later load would apply its items.
  free_rename_list();
  return MATCH_ERROR;
}

// USE [[, nature] ::] module-name [, rename-list]
// USE [[, nature] ::] module-name , ONLY : [only-list]
match zor_match_use() {
  // This function only parses the statement and fills the static state above; zor_use_module()
  // reads the module later from that state. Everything is reset first so that nothing from the
  // previous USE carries over.
  free_rename_list();
  only_flag = 0;
  module_nature = MOD_UNKNOWN;

  if (zor_match_char(',') == MATCH_YES) {
    if (zor_match(" intrinsic") == MATCH_YES)
      module_nature = MOD_INTRINSIC;
    else if (zor_match(" non_intrinsic") == MATCH_YES)
      module_nature = MOD_NONINTRINSIC;
    else
      return use_syntax_error();
    if (zor_match(" ::") != MATCH_YES) return use_syntax_error();
  } else if (zor_match(" ::") != MATCH_YES && zor_match_space() != MATCH_YES) {
    // After a nature the `::` is compulsory. Without a nature either `::` or a blank has to
    // separate the keyword from the module name.
    return use_syntax_error();
  }

  use_locus = zor_current_locus;
  if (zor_match_name(module_name) != MATCH_YES) return use_syntax_error();
  use_locus = zor_def_locus;

  zor_symbol *msym = nullptr;
  if (zor_get_symbol(module_name, nullptr, &msym) != 0) {
    free_rename_list();
    return MATCH_ERROR;
  }
  // The module name becomes a symbol of the using scope. When the same module is used twice the
  // flavor is already set and is not added again.
  if (msym->attr.flavor != FL_MODULE &&
      zor_add_flavor(&msym->attr, FL_MODULE, msym->name, nullptr) == FAILURE) {
    free_rename_list();
    return MATCH_ERROR;
  }
  // With its module set, the writer does not label this symbol as an entity of the module being
  // compiled. read_visible_name() later recognises the symbol by its flavor and name and keeps it
  // in place.
  msym->module = msym->name;

  if (zor_match_eos() == MATCH_YES) return MATCH_YES;
  if (zor_match_char(',') != MATCH_YES) return use_syntax_error();
  if (zor_match(" only :") == MATCH_YES) {
    // Set before the list is looked at, so that `USE m, ONLY:` with nothing after the colon is
    // complete as it stands and makes no names visible, instead of making all of them visible.
    only_flag = 1;
    if (zor_match_eos() == MATCH_YES) return MATCH_YES;
  }

  zor_use_rename **tail = &rename_list;
  for (;;) {
    // The item is linked in before it is filled, so the error exits below free it along with the
    // rest. The code reads fields it has not set (found, next, an empty local_name), so it depends
    // on zor_getmem() returning zeroed memory.
    auto *u = static_cast<zor_use_rename *>(zor_getmem(sizeof(zor_use_rename)));
    *tail = u;
    tail = &u->next;
    // The value -1 marks a plain name. It cannot equal an intrinsic operator number, because
    // read_module() compares those from 0 upwards. INTRINSIC_USER marks a defined operator, and
    // other values name the intrinsic operator itself.
    u->operator_ = -1;
    zor_gobble_whitespace();
    u->where = zor_current_locus;

    interface_type type = INTERFACE_NAMELESS;
    char name[ZOR_MAX_SYMBOL_LEN + 1];
    zor_intrinsic_op op = INTRINSIC_NONE;
    // The type starts as INTERFACE_NAMELESS, so when nothing matches and the type is left alone,
    // the first case below reports the missing item.
    match m = zor_match_generic_spec(&type, name, &op);
    if (m == MATCH_ERROR) {
      free_rename_list();
      return MATCH_ERROR;
    }
    switch (type) {
    case INTERFACE_NAMELESS:
      zor_error("Missing generic specification in USE statement at %C");
      free_rename_list();
      return MATCH_ERROR;
    case INTERFACE_GENERIC:
      // The name just matched turns out to be the local one when `=>` follows, and the module's
      // name is read next. For `a => x`, local_name is a and use_name is x.
      if (zor_match(" =>") == MATCH_YES) {
        strcpy(u->local_name, name);
        if (zor_match_name(u->use_name) != MATCH_YES) return use_syntax_error();
      } else {
        // A bare name has a meaning only in an ONLY list; without ONLY a name must be a rename.
        if (!only_flag) return use_syntax_error();
        strcpy(u->use_name, name);
      }
      break;
    case INTERFACE_USER_OP:
      strcpy(u->use_name, name);
      u->operator_ = INTRINSIC_USER;
      break;
    case INTERFACE_INTRINSIC_OP:
      u->operator_ = op;
      break;
    default:
      zor_internal_error("zor_match_use(): Bad interface");
    }

    if (zor_match_eos() == MATCH_YES) break;
    if (zor_match_char(',') != MATCH_YES) return use_syntax_error();
  }
  return MATCH_YES;
}

// ---------------------------------------------------------------------------
// Enumerated names
// ---------------------------------------------------------------------------

struct enum_table {
  // names[i] stands for the value base + i, so the order of each array has to follow its enum. The
  // file stores the names and not the values.
  const char *const *names;
  int count;
  int base;  // the value of the first name
};

// Only the third macro argument is used, and an entry's position in the .def file stands for its
// value. The entries therefore have to be listed in value order without gaps. The next three
// tables are built the same way.
static const char *const flavor_names[] = {
#define ZOR_FL(c, v, n) n,
#include "tree/flavors.def"
};
static const char *const intent_names[] = {
#define ZOR_INTENT(c, v, n) n,
#include "tree/intents.def"
};
static const char *const proc_names[] = {
#define ZOR_PROC(c, v, n) n,
#include "tree/procedures.def"
};
static const char *const type_names[] = {
#define ZOR_BT(c, v, n) n,
#include "tree/types.def"
};
static const char *const ifsrc_names[] = {"UNKNOWN", "DECL", "BODY", "USAGE"};
static const char *const itype_names[] = {"NONE",   "C_PTR", "C_FUNPTR", "CLASS",
                                          "FLAG",   "STATUS", "ROUND",   "FEADURE"};
static const char *const iproc_names[] = {
    "NONE", "C_LOC", "C_FUNLOC", "C_ASSOCIATED", "C_F_POINTER", "C_F_PROCPOINTER",
    "IEEE_SUPPORT_FLAG", "IEEE_SUPPORT_HALTING", "IEEE_GET_FLAG", "IEEE_GET_HALTING_MODE",
    "IEEE_SET_FLAG", "IEEE_SET_HALTING_MODE", "IEEE_GET_STATUS", "IEEE_SET_STATUS",
    "IEEE_SUPPORT_DATATYPE", "IEEE_SUPPORT_DENORMAL", "IEEE_SUPPORT_DIVIDE",
    "IEEE_SUPPORT_INF", "IEEE_SUPPORT_NAN", "IEEE_SUPPORT_ROUNDING", "IEEE_SUPPORT_SQRT",
    "IEEE_SUPPORT_STANDARD", "IEEE_SUPPORT_UNDERFLOW_CONTROL", "IEEE_CLASS",
    "IEEE_COPY_SIGN", "IEEE_IS_FINITE", "IEEE_IS_NAN", "IEEE_IS_NEGATIVE", "IEEE_IS_NORMAL",
    "IEEE_LOGB", "IEEE_NEXT_AFTER", "IEEE_REM", "IEEE_RINT", "IEEE_SCALB", "IEEE_UNORDERED",
    "IEEE_VALUE", "IEEE_GET_ROUNDING_MODE", "IEEE_GET_UNDERFLOW_MODE",
    "IEEE_SET_ROUNDING_MODE", "IEEE_SET_UNDERFLOW_MODE", "IEEE_SELECTED_REAL_KIND"};
// Catches a table that is too short or too long when an internal procedure is added. It cannot see
// a wrong order, which would silently exchange names.
static_assert(std::size(iproc_names) == IPROC_LAST);
static const char *const as_names[] = {"EXPLICIT", "ASSUMED_SHAPE", "DEFERRED", "ASSUMED_SIZE"};
static const char *const ar_names[] = {"FULL", "ELEMENT", "SECTION"};
// A coarray reference has no name of its own elsewhere; "COARRAY" carries it.
static const char *const ref_names[] = {"ARRAY", "COMPONENT", "SUBSTRING", "COARRAY"};
static const char *const cb_names[] = {"NONE", "REF", "VAL"};
static const char *const access_names[] = {"PUBLIC", "PRIVATE", "UNKNOWN"};
static const char *const expr_names[] = {"OP",        "FUNCTION", "CONSTANT",
                                         "VARIABLE",  "SUBSTRING", "STRUCTURE",
                                         "ARRAY",     "PROC",     "NULL"};
static const char *const op_names[] = {"UPLUS", "UMINUS", "PLUS", "MINUS", "TIMES",
                                       "DIVIDE", "POWER", "CONCAT", "AND", "OR",
                                       "EQV", "NEQV", "EQ", "NE", "GT",
                                       "GE", "LT", "LE", "NOT", "PA"};
// The names stop at INTRINSIC_PAREN, so w_enum() ends the run for an operator number beyond it
// instead of writing an unreadable expression.
static_assert(std::size(op_names) == INTRINSIC_PAREN + 1);

#define ZOR_TABLE(names, base) enum_table{names, static_cast<int>(std::size(names)), base}
static const enum_table flavors = ZOR_TABLE(flavor_names, 0);
static const enum_table intents = ZOR_TABLE(intent_names, 0);
static const enum_table procs = ZOR_TABLE(proc_names, 0);
static const enum_table types = ZOR_TABLE(type_names, BT_UNKNOWN);
static const enum_table ifsrcs = ZOR_TABLE(ifsrc_names, 0);
static const enum_table itypes = ZOR_TABLE(itype_names, 0);
static const enum_table iprocs = ZOR_TABLE(iproc_names, 0);
static const enum_table array_specs = ZOR_TABLE(as_names, AS_EXPLICIT);
static const enum_table array_refs = ZOR_TABLE(ar_names, AR_FULL);
static const enum_table refs = ZOR_TABLE(ref_names, REF_ARRAY);
static const enum_table call_bys = ZOR_TABLE(cb_names, CB_NONE);
static const enum_table accesses = ZOR_TABLE(access_names, ACCESS_PUBLIC);
static const enum_table exprs = ZOR_TABLE(expr_names, EXPR_OP);
static const enum_table operators = ZOR_TABLE(op_names, INTRINSIC_UPLUS);
#undef ZOR_TABLE

// The attribute bits written, in file order: name and flag.
#define ZOR_MIO_BITS(X)                                                     \
  X(ALLOCATABLE, allocatable) X(DIMENSION, dimension) X(EXTERNAL, external) \
  X(INTRINSIC, intrinsic) X(OPTIONAL, optional) X(POINTER, pointer)         \
  X(TARGET, target) X(DUMMY, dummy) X(FUNCTION, function)                   \
  X(SUBROUTINE, subroutine) X(SEQUENCE, sequence) X(ELEMENTAL, elemental)   \
  X(PURE, pure) X(RECURSIVE, recursive) X(BIND, bind) X(VALUE, value)       \
  X(PROTECTED, protected_) X(DATA, data) X(IN_NAMELIST, in_namelist)        \
  X(IN_COMMON, in_common) X(VOLATILE, volatile_) X(INVOKED, invoked)

// The enum, the name table and the two switches are expanded from one list, so a new attribute is
// added in a single place. The order fixes only how bits are written; r_attributes() looks each
// one up by name and takes them in any order.
enum mio_bit : int {
#define X(n, f) AB_##n,
  ZOR_MIO_BITS(X)
#undef X
      AB_COUNT
};
static const char *const bit_names[] = {
#define X(n, f) #n,
    ZOR_MIO_BITS(X)
#undef X
};

static bool attr_bit(const symbol_attribute *a, int bit) {
  switch (bit) {
#define X(n, f) \
  case AB_##n:  \
    return a->f != 0;
    ZOR_MIO_BITS(X)
#undef X
  }
  return false;
}

// Can only set a bit, because a bit that is off is simply absent from the file. The caller has to
// clear the attributes beforehand.
static void set_attr_bit(symbol_attribute *a, int bit) {
  switch (bit) {
#define X(n, f) \
  case AB_##n:  \
    a->f = 1;   \
    break;
    ZOR_MIO_BITS(X)
#undef X
  }
}

// ---------------------------------------------------------------------------
// Atoms
// ---------------------------------------------------------------------------

enum atom_type : int { ATOM_NAME, ATOM_LPAREN, ATOM_RPAREN, ATOM_INTEGER, ATOM_STRING };

// Load states of a symbol being read, and write states of one being written.
enum load_state : int { UNUSED = 0, NEEDED = 1, USED = 2 };
// The zero value doubles as the state of a symbol not met yet, because W->states[sym] creates a
// missing entry as zero. The first reference moves a symbol to NEEDS_WRITE and puts it on the
// stack, and write_symbol() moves it to WRITTEN.
enum write_state : int { UNREFERENCED = 0, NEEDS_WRITE = 1, WRITTEN = 2 };
// P_UNKNOWN is the state of a freshly created entry; object() then fixes the kind at the number's
// first use.
enum p_type : int { P_UNKNOWN = 0, P_OTHER = 1, P_NAMESPACE = 2, P_COMPONENT = 3, P_SYMBOL = 4 };

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

namespace {
struct writer {
  // One writer lives for the length of one module_text() call, and the w_* functions reach it
  // through W.
  std::string out;
  // The column, counted from 1, in which the next character will go.
  int column = 1;
  // Starting as a left parenthesis suppresses the blank that would otherwise come before the first
  // atom.
  atom_type last = ATOM_LPAREN;
  // Keyed by address, so symbols, scopes and components share a single numbering.
  std::unordered_map<const void *, int> numbers;
  std::unordered_map<const zor_symbol *, write_state> states;
  // Writing a reference only queues the symbol, which keeps cyclic structures, such as a derived
  // type pointing to itself, from recursing without end.
  std::vector<zor_symbol *> stack;  // symbols met but not yet written
  // The module names written for symbols that have none of their own; the
  // symbols themselves are left as they are.
  std::unordered_map<const zor_symbol *, const char *> modules;
  int next_number = 2;
  zor_namespace *ns = nullptr;
  const char *module = nullptr;
};
}  // namespace

static writer *W;

static void write_atom(atom_type kind, const std::string &text, long value) {
  std::string s;
  switch (kind) {
  case ATOM_NAME:
    s = text;
    break;
  case ATOM_LPAREN:
    s = "(";
    break;
  case ATOM_RPAREN:
    s = ")";
    break;
  case ATOM_INTEGER:
    // The format has no minus sign and scan_atom() would reject one. Values that can be negative
    // are written in another form: integer constants as strings, and the sign of a real as a
    // separate flag.
    if (value < 0) zor_internal_error("write_atom(): Writing negative integer");
    s = std::to_string(value);
    break;
  case ATOM_STRING:
    s = "'";
    // A quote inside the text is doubled, so it's becomes 'it''s', and scan_atom() folds the pair
    // back into one. Other bytes, newlines included, are written as they are.
    for (char c : text) {
      if (c == '\'') s += '\'';
      s += c;
    }
    s += '\'';
    break;
  default:
    zor_internal_error("write_atom(): Trying to write dab atom");
  }

  // The printed length decides the wrap, so that no line of atoms grows
  // past the limit unless one atom alone is longer.
  if (kind != ATOM_RPAREN) {
    // With the next column at 70, a two-character atom gives 72 and stays on the line after a
    // blank, while a three-character atom gives 73 and starts a new line. A closing parenthesis
    // bypasses this and is attached directly to what precedes it.
    if (W->column > 1 && static_cast<int>(s.size()) + W->column > MAX_LINE) {
      W->out += '\n';
      W->column = 1;
    } else if (W->last != ATOM_LPAREN && W->column != 1) {
      W->out += ' ';
      W->column++;
    }
  }
  W->out += s;
  // A string may contain newlines, in which case the column is counted from the last one. For the
  // five characters 'a, newline, b' the newline has index 2, so the next column is 5 - 2 = 3.
  size_t nl = s.rfind('\n');
  W->column = nl == std::string::npos ? W->column + static_cast<int>(s.size())
                                      : static_cast<int>(s.size() - nl);
  W->last = kind;
}

// A string atom of `length` bytes, which may include NUL bytes.
static void write_bytes(const char *text, int length) {
  // The explicit length carries embedded NUL bytes along; w_str() would stop at the first one.
  write_atom(ATOM_STRING, text != nullptr ? std::string(text, length) : std::string(), 0);
}

static void w_lparen() { write_atom(ATOM_LPAREN, std::string(), 0); }
static void w_rparen() { write_atom(ATOM_RPAREN, std::string(), 0); }
static void w_int(long n) { write_atom(ATOM_INTEGER, std::string(), n); }
// Null and empty strings look the same in the file. Where the difference matters, as for a module
// name, a binding name or an argument keyword, the reader leaves the pointer null for an empty
// string.
static void w_str(const char *s) { write_atom(ATOM_STRING, s != nullptr ? s : "", 0); }
static void w_name(const char *s) { write_atom(ATOM_NAME, s, 0); }
// Newlines are only layout, since scan_atom() skips them between atoms. Setting the column to 1
// also suppresses the blank before the next atom.
static void w_newline() {
  W->out += '\n';
  W->column = 1;
}

static void w_enum(const enum_table &t, int value) {
  int i = value - t.base;
  // A value outside the table ends the compilation here, before a file is created that no reader
  // could load.
  if (i < 0 || i >= t.count) zor_internal_error("zor_code2string(): Bad code");
  w_name(t.names[i]);
}

static int object_number(const void *p) {
  auto it = W->numbers.find(p);
  if (it != W->numbers.end()) return it->second;
  // Numbers follow the order of traversal, and no output comes from iterating over the unordered
  // containers. The same module therefore gives the same text, on which the comparison in
  // zor_dump_module() depends.
  int n = W->next_number++;
  W->numbers.emplace(p, n);
  return n;
}

// A symbol's own module wins over the label given to it for this file. The result is null for
// symbols with neither, such as dummy arguments, and is then written as an empty string.
static const char *module_of(const zor_symbol *sym) {
  if (sym->module != nullptr) return sym->module;
  auto it = W->modules.find(sym);
  return it != W->modules.end() ? it->second : nullptr;
}

static void w_sym_ref(zor_symbol *sym) {
  if (sym == nullptr) {
    w_int(0);
    return;
  }
  // Only the number goes out here. The record itself follows in the symbol list, which is written
  // after the lists that refer to it, and the state check queues a symbol once however often it is
  // referenced.
  w_int(object_number(sym));
  write_state &s = W->states[sym];
  if (s == UNREFERENCED) {
    s = NEEDS_WRITE;
    W->stack.push_back(sym);
  }
}

// A scope has no record of its own in the file. Its number is all there is, and namespace_of()
// makes an empty scope when it first meets that number.
static void w_ns_ref(zor_namespace *ns) {
  if (ns == nullptr) w_int(0);
  else if (ns == W->ns) w_int(1);
  else w_int(object_number(ns));
}

// Whether an item with access `access` in a scope whose default is
// `default_access` is written.
static bool check_access(zor_access access, zor_access default_access) {
  if (access == ACCESS_PUBLIC) return true;
  if (access == ACCESS_PRIVATE) return false;
  // Reached when the item has no access of its own. If the scope has no default either, the option
  // decides: with it set the item is left out, without it the item is written.
  if (zor_option.module_access_private) return default_access == ACCESS_PUBLIC;
  return default_access != ACCESS_PRIVATE;
}

static void w_expr(zor_expr *e);

// Three forms are possible: () for no length record, ('UNK') for a length that is not constant,
// and a nested expression otherwise. A record whose length is null comes out as (()) and so stays
// distinct from no record at all.
static void w_charlen(zor_charlen *cl) {
  w_lparen();
  if (cl != nullptr) {
    // The expression of a non-constant length is dropped; r_charlen() gives back a record with a
    // null length for it.
    if (cl->length != nullptr && cl->length->type != EXPR_CONSTANT) {
      w_str("UNK");
    } else {
      w_expr(cl->length);
    }
  }
  w_rparen();
}

static void w_typespec(const zor_typespec *ts) {
  w_lparen();
  w_enum(types, ts->type);
  switch (ts->type) {
  case BT_INTEGER: case BT_REAL: case BT_COMPLEX: case BT_LOGICAL:
    w_int(ts->kind);
    break;
  case BT_CHARACTER:
    w_int(ts->kind);
    w_charlen(ts->cl);
    break;
  case BT_DERIVED:
    // The label has to be recorded before the type's record is written, since write_symbol() asks
    // module_of() for it. write_symbols_in() leaves a label that is already there unchanged.
    if (ts->derived != nullptr && module_of(ts->derived) == nullptr &&
        !zor_module_symbol(ts->derived))
      W->modules[ts->derived] = zor_get_string("(unique)");
    w_sym_ref(ts->derived);
    break;
  case BT_PROCEDURE:
    w_sym_ref(ts->interface);
    break;
  case BT_UNKNOWN:
    break;
  default:
    zor_internal_error("mio_typespec(): Bad type");
  }
  w_rparen();
}

// An absent specification is (). Null bounds are written as (), so a deferred shape of rank 2
// becomes (2 DEFERRED () () () ()), and the reader can count on two bounds for each dimension.
static void w_array_spec(zor_array_spec *as) {
  w_lparen();
  if (as != nullptr) {
    w_int(as->rank);
    w_enum(array_specs, as->type);
    for (int i = 0; i < as->rank && i < ZOR_MAX_DIMENSIONS; i++) {
      w_expr(as->lower[i]);
      w_expr(as->upper[i]);
    }
  }
  w_rparen();
}

// A deferred coarray shape is written as its rank and the name
// DEFERRED in place of the bounds.
static void w_coarray_spec(zor_coarray_spec *cas) {
  w_lparen();
  if (cas != nullptr) {
    w_int(cas->rank);
    if (cas->type == CAS_DEFERRED) {
      w_name("DEFERRED");
    } else {
      // Here the type itself is not written: r_coarray_spec() tells the two forms apart by whether
      // a name or a parenthesis follows the rank, and reads the bounds form as CAS_ASSUMED.
      for (int i = 0; i < cas->rank && i < ZOR_MAX_DIMENSIONS; i++) {
        w_expr(cas->lower[i]);
        w_expr(cas->upper[i]);
      }
    }
  }
  w_rparen();
}

static void w_array_ref(zor_array_ref *ar) {
  w_lparen();
  if (ar->type == AR_UNKNOWN) zor_internal_error("mio_array_ref(): Unknown array ref");
  w_enum(array_refs, ar->type);
  // The count is limited before it is written, so it agrees with the number of entries that
  // follow. A full reference has no subscripts but still lists its dimension types.
  int n = ar->dimen < ZOR_MAX_DIMENSIONS ? ar->dimen : ZOR_MAX_DIMENSIONS;
  w_int(n);
  if (ar->type == AR_ELEMENT) {
    for (int i = 0; i < n; i++) w_expr(ar->start[i]);
  } else if (ar->type == AR_SECTION) {
    for (int i = 0; i < n; i++) {
      w_expr(ar->start[i]);
      w_expr(ar->end[i]);
      w_expr(ar->stride[i]);
    }
  }
  for (int i = 0; i < n; i++) w_int(ar->dimen_type[i]);
  w_rparen();
}

static void w_ref_list(zor_ref *r) {
  w_lparen();
  for (; r != nullptr; r = r->next) {
    w_lparen();
    w_enum(refs, r->type);
    switch (r->type) {
    case REF_ARRAY:
      w_array_ref(&r->u.ar);
      break;
    case REF_COMPONENT:
      // A component is found again by its name; its object number plays no part in a reference.
      w_sym_ref(r->u.c.sym);
      w_str(r->u.c.name);
      break;
    case REF_SUBSTRING:
      w_expr(r->u.ss.start);
      w_expr(r->u.ss.end);
      w_charlen(r->u.ss.length);
      break;
    case REF_COARRAY: {
      w_lparen();
      int n = r->u.car.dimen < ZOR_MAX_DIMENSIONS ? r->u.car.dimen : ZOR_MAX_DIMENSIONS;
      w_int(n);
      for (int i = 0; i < n; i++) w_expr(r->u.car.element[i]);
      w_rparen();
      break;
    }
    }
    w_rparen();
  }
  w_rparen();
}

static void w_actual_arglist(zor_actual_arglist *a) {
  w_lparen();
  for (; a != nullptr; a = a->next) {
    w_lparen();
    w_str(a->name);
    w_int(a->type);
    // An alternate return has no expression, but its slot is still written as () so that each
    // argument has the same number of fields.
    w_expr(a->type == ARG_ALT_RETURN ? nullptr : a->u.expr);
    w_rparen();
  }
  w_rparen();
}

static void w_constructor(zor_constructor *c) {
  w_lparen();
  for (; c != nullptr; c = c->next) {
    w_lparen();
    w_expr(c->expr);
    // The iterator list is present even without an implied DO. An empty pair tells the reader that
    // there are no four expressions to read.
    w_lparen();
    if (c->iterator != nullptr) {
      w_expr(c->iterator->var);
      w_expr(c->iterator->start);
      w_expr(c->iterator->end);
      w_expr(c->iterator->step);
    }
    w_rparen();
    w_rparen();
  }
  w_rparen();
}

// The elements of a packed array, as w_constructor writes a list.
static void w_packed(zor_expr *e) {
  w_lparen();
  for (long i = 0, n = zor_packed_count(e); i < n; i++) {
    zor_expr *x = zor_packed_element(e, i);
    w_lparen();
    w_expr(x);
    w_lparen();
    w_rparen();
    w_rparen();
    zor_free_expr(x);
  }
  w_rparen();
}

static void w_shape(bignum *shape, int rank) {
  w_lparen();
  if (shape != nullptr)
    for (int i = 0; i < rank; i++) {
      // Extents are written as strings because they may exceed the largest integer atom. An extent
      // that is not known becomes 0.
      std::string s = shape[i] != nullptr ? bi_to_string(big_copy(shape[i])) : "0";
      w_str(s.c_str());
    }
  w_rparen();
}

static void w_real(bignum x) {
  std::string s = bi_to_string(big_copy(x));
  // The sign goes into the flag written next, so digits of -125 come out as '125' followed by 1.
  // r_real() puts the two together again.
  if (!s.empty() && s[0] == '-') s.erase(0, 1);
  w_str(s.c_str());
  w_int(x->real_sign < 0 ? 1 : 0);
  w_int(x->real_exp < 0 ? 0 : x->real_exp);
}

static void w_expr(zor_expr *e) {
  w_lparen();
  if (e == nullptr) {
    w_rparen();
    return;
  }
  if (e->type == EXPR_UNKNOWN) zor_internal_error("mio_expr(): Unknown expression");
  w_enum(exprs, e->type);
  w_typespec(&e->ts);
  // A rank not yet known is written as scalar.
  w_int(e->rank < 0 ? 0 : e->rank);
  switch (e->type) {
  case EXPR_OP: {
    w_enum(operators, e->value.op.operator_);
    w_expr(e->value.op.op1);
    zor_intrinsic_op op = e->value.op.operator_;
    if (op != INTRINSIC_UPLUS && op != INTRINSIC_UMINUS && op != INTRINSIC_NOT &&
        op != INTRINSIC_PAREN)
      w_expr(e->value.op.op2);
    break;
  }
  case EXPR_FUNCTION:
    w_sym_ref(e->symbol);
    w_actual_arglist(e->value.function.actual);
    w_str(e->value.function.iname);
    if (e->value.function.isym != nullptr) {
      w_int(0);
      w_str(e->value.function.isym->name);
    } else {
      w_int(1);
      w_sym_ref(e->symbol);
    }
    break;
  case EXPR_CONSTANT:
    switch (e->ts.type) {
    case BT_INTEGER: {
      std::string s = bi_to_string(big_copy(e->value.integer));
      w_str(s.c_str());
      break;
    }
    case BT_REAL:
      w_real(e->value.real);
      break;
    case BT_COMPLEX:
      w_real(e->value.complex.r);
      w_real(e->value.complex.i);
      break;
    case BT_LOGICAL:
      w_int(e->value.logical != 0 ? 1 : 0);
      break;
    case BT_CHARACTER:
      w_int(e->value.character.length);
      write_bytes(e->value.character.string, e->value.character.length);
      break;
    default:
      zor_internal_error("mio_expr(): Bad type in constant expression");
    }
    break;
  case EXPR_VARIABLE:
    w_sym_ref(e->symbol);
    w_ref_list(e->ref);
    break;
  case EXPR_SUBSTRING:
    write_bytes(e->value.character.string, e->value.character.length);
    w_ref_list(e->ref);
    break;
  case EXPR_STRUCTURE:
    w_sym_ref(e->symbol != nullptr ? e->symbol : e->ts.derived);
    w_int(e->value.constructor.ivalue);
    w_constructor(e->value.constructor.c);
    w_shape(e->shape, e->rank);
    break;
  case EXPR_ARRAY:
    if (zor_is_packed(e))
      w_packed(e);
    else
      w_constructor(e->value.constructor.c);
    w_shape(e->shape, e->rank);
    break;
  case EXPR_PROCEDURE:
    w_sym_ref(e->symbol);
    break;
  case EXPR_NULL:
    break;
  default:
    zor_internal_error("mio_expr(): Unknown expression");
  }
  w_rparen();
}

static void w_attributes(const symbol_attribute *a) {
  w_lparen();
  w_enum(flavors, a->flavor);
  w_enum(intents, a->intent);
  w_enum(procs, a->proc);
  w_enum(ifsrcs, a->if_source);
  w_enum(itypes, a->itype);
  w_enum(iprocs, a->iproc);
  // The six enumerated values come first in a fixed order, and then only the bits that are set, up
  // to the closing parenthesis.
  for (int b = 0; b < AB_COUNT; b++)
    if (attr_bit(a, b)) w_name(bit_names[b]);
  w_rparen();
}

static void w_components(zor_component *c) {
  w_lparen();
  for (; c != nullptr; c = c->next) {
    w_lparen();
    // The number comes from the same sequence as symbols and scopes. A component's access is not
    // written, and r_components() sets it to ACCESS_UNKNOWN.
    w_int(object_number(c));
    w_str(c->name);
    w_typespec(&c->ts);
    w_array_spec(c->as);
    w_coarray_spec(c->cas);
    w_int(c->dimension != 0);
    w_int(c->pointer != 0);
    w_int(c->allocatable != 0);
    w_expr(c->initializer);
    w_rparen();
  }
  w_rparen();
}

static void w_symbol_body(zor_symbol *sym) {
  // The adjustments below are made on copies, so the symbol that the rest of the compilation uses
  // is not changed.
  symbol_attribute attr = sym->attr;
  zor_typespec ts = sym->ts;
  zor_array_spec *as = sym->as;
  // A function with a separate result variable is written with the
  // result's characteristics, as its own result.
  zor_symbol *r = sym->result;
  // The result variable itself is not named in the record. load_needed() makes each loaded
  // function its own result, which fits the characteristics merged in here.
  if (attr.function && r != nullptr && r != sym &&
      zor_strcmp(sym->module, "(intrinsic-module)") != 0) {
    ts = r->ts;
    as = r->as;
    attr.allocatable = r->attr.allocatable;
    attr.dimension = r->attr.dimension;
    attr.pointer = r->attr.pointer;
  }

  // Until declaration resolution gives every entity its flavor, an entity
  // declared without one is written as resolution would settle it: a
  // procedure when it is known to be one, else a variable.
  if (attr.flavor == FL_UNKNOWN)
    attr.flavor = attr.external || attr.function || attr.subroutine || attr.intrinsic
                      ? FL_PROCEDURE
                      : FL_VARIABLE;

  w_lparen();
  w_attributes(&attr);
  w_typespec(&ts);
  // The module's own scope is not a separate formal scope and is written as 0. The reader creates
  // or looks up a scope only for numbers above 1.
  w_ns_ref(sym->formal_ns == W->ns ? nullptr : sym->formal_ns);
  // Each member of a common block refers to the next one, so the head's number in the common list
  // is enough to bring in the whole chain.
  w_sym_ref(sym->common_next);
  w_lparen();
  for (zor_formal_arglist *f = sym->formal; f != nullptr; f = f->next) {
    w_sym_ref(f->sym);
    w_enum(call_bys, f->cb);
  }
  w_rparen();
  // The value is present only for parameters, and the reader decides by the flavor it has just
  // read. The test therefore has to use the flavor as written, not the one in the symbol. The
  // access after the components depends in the same way on there being components.
  if (attr.flavor == FL_PARAMETER) w_expr(sym->value);
  w_array_spec(as);
  w_coarray_spec(sym->cas);
  w_str(sym->bind);
  w_components(sym->components);
  if (sym->components != nullptr) w_enum(accesses, sym->component_access);
  w_lparen();
  for (zor_namelist *n = sym->namelist; n != nullptr; n = n->next) {
    w_sym_ref(n->sym);
    w_str(n->name);
  }
  w_rparen();
  w_rparen();
}

static void write_symbol(zor_symbol *sym) {
  if (sym->attr.flavor == FL_LABEL)
    zor_internal_error("write_symbol(): bad module symbol '%s'", sym->name);
  // Set before the body is written, so that a reference to the symbol from its own body does not
  // queue it again.
  W->states[sym] = WRITTEN;
  // The number, name, module and scope stand outside the body, which is one balanced list. The
  // reader can index a symbol from these four atoms and skip its body until something needs it.
  w_int(object_number(sym));
  w_str(sym->name);
  w_str(module_of(sym));
  w_ns_ref(sym->ns);
  w_symbol_body(sym);
  w_newline();
}

// Whether `sym` is the procedure of one of the contained scopes of `ns`.
static bool contained_procedure(zor_namespace *ns, zor_symbol *sym) {
  for (zor_namespace *c = ns->contained; c != nullptr; c = c->sibling)
    if (c->proc_name == sym) return true;
  return false;
}

// Whether the name `st` of the module's symbol `sym` is one that a USE of
// the module may see.  A generic name takes the access of its generic
// interface when the symbol has none of its own; an intrinsic procedure
// that the module only references (in a named constant's value, say) is
// no entity of the module, unless it is declared INTRINSIC or PUBLIC.
static bool referenced_intrinsic(zor_symbol *sym);

static bool visible_name(zor_symtree *st, zor_symbol *sym) {
  zor_access access = static_cast<zor_access>(sym->attr.access);
  zor_symtree *generic = zor_find_symtree(W->ns->generic_root, st->name);
  if (generic != nullptr && generic->n.generic == nullptr) generic = nullptr;
  if (access == ACCESS_UNKNOWN && generic != nullptr) access = generic->access;
  if (access != ACCESS_PUBLIC && generic == nullptr && referenced_intrinsic(sym)) return false;
  return check_access(access, W->ns->default_access);
}

// Whether `sym` is an intrinsic procedure that the module references without
// declaring it INTRINSIC: one marked intrinsic by a reference, or a
// function or subroutine of an intrinsic's name that nothing declares (a
// reference in a declared bound, which resolution has not reached yet).
static bool referenced_intrinsic(zor_symbol *sym) {
  if (sym->attr.intrinsic || sym->attr.use_assoc) return false;
  if (sym->module != nullptr && strcmp(sym->module, "(intrinsic)") == 0) return true;
  if (sym->attr.flavor != FL_PROCEDURE || sym->attr.proc != PROC_UNKNOWN ||
      sym->attr.external || sym->attr.dummy || sym->attr.if_source != IFSRC_UNKNOWN)
    return false;
  if (sym->attr.function) return zor_find_function(sym->name) != nullptr;
  if (sym->attr.subroutine) return zor_find_subroutine(sym->name) != nullptr;
  return false;
}

static void write_symbols_in(zor_symtree *st) {
  if (st == nullptr) return;
  write_symbols_in(st->left);
  zor_symbol *sym = st->n.sym;
  if (sym->module == nullptr && !sym->attr.dummy && W->modules.count(sym) == 0) {
    if (sym->attr.flavor == FL_PROCEDURE && sym->attr.proc != PROC_MODULE &&
        !contained_procedure(sym->ns, sym))
      W->modules[sym] = zor_get_string("(global)");
    else
      W->modules[sym] = W->module;
  }
  if (!sym->attr.artificial && W->states[sym] != WRITTEN && visible_name(st, sym)) {
    object_number(sym);
    write_symbol(sym);
  }
  write_symbols_in(st->right);
}

static void write_symtree(zor_symtree *st) {
  if (st == nullptr) return;
  write_symtree(st->left);
  zor_symbol *sym = st->n.sym;
  if (visible_name(st, sym) && !sym->attr.st_construct && !sym->attr.artificial &&
      !is_unique_name(st->name)) {
    auto it = W->states.find(sym);
    if (it == W->states.end() || it->second != WRITTEN)
      zor_internal_error("write_symtree(): Symbol not written");
    w_str(st->name);
    w_int(st->ambiguous != 0);
    w_int(object_number(sym));
  }
  write_symtree(st->right);
}

static void w_interface_contents(zor_interface *intr) {
  // Each procedure is listed once, at its first occurrence. The surrounding parentheses are left
  // to the caller, because other atoms can stand before the numbers.
  std::unordered_set<zor_symbol *> seen;
  for (; intr != nullptr; intr = intr->next)
    if (intr->sym != nullptr && seen.insert(intr->sym).second) w_sym_ref(intr->sym);
}

static void write_user_ops(zor_symtree *st) {
  if (st == nullptr) return;
  zor_user_op *uop = st->n.uop;
  if (uop->operator_ != nullptr && check_access(uop->access, W->ns->default_access)) {
    w_lparen();
    w_str(uop->name);
    // An empty string fills a slot that the reader reads and ignores; it has to be there to keep
    // the atoms in step.
    w_str("");
    w_interface_contents(uop->operator_);
    w_rparen();
  }
  write_user_ops(st->left);
  write_user_ops(st->right);
}

static void write_generics(zor_symtree *st) {
  if (st == nullptr) return;
  write_generics(st->left);
  if (st->n.generic != nullptr && check_access(st->access, W->ns->default_access)) {
    w_lparen();
    w_str(st->name);
    w_interface_contents(st->n.generic);
    w_rparen();
  }
  write_generics(st->right);
}

// The saved flag of the first entry speaks for the whole list, and the heads follow as plain
// numbers up to the next string or parenthesis. The set is shared with the blank common, so a head
// already written is not repeated.
static void write_common_block(const char *name, common_head *c,
                               std::unordered_set<zor_symbol *> &seen) {
  w_str(name);
  w_int(c->saved != 0);
  for (; c != nullptr; c = c->next)
    if (c->head != nullptr && seen.insert(c->head).second) w_sym_ref(c->head);
}

static void write_commons(zor_symtree *st, std::unordered_set<zor_symbol *> &seen) {
  if (st == nullptr) return;
  write_commons(st->left, seen);
  write_commons(st->right, seen);
  if (st->n.common != nullptr) write_common_block(st->name, st->n.common, seen);
}

// The text of the module file after its date line.
static std::string module_text(zor_namespace *ns, const char *name) {
  // The order of the lists matters here. The first five refer to symbols and thereby queue them,
  // so the symbol list has to follow, and the visible names come last because they are checked
  // against the written symbols. read_module() expects the same order in its sections array.
  writer w;
  W = &w;
  w.ns = ns;
  w.module = zor_get_string(name);
  w.out = "If you edit this, you'll get what you deserve.\nmodule-version " +
          std::to_string(MOD_VERSION) + "\n";

  // Intrinsic operators.
  w_lparen();
  for (int i = 0; i < ZOR_INTRINSIC_OPS; i++) {
    if (i == INTRINSIC_USER) continue;
    // Each operator gets its pair of parentheses even if it has no procedures or is not
    // accessible, because the reader knows an operator only by its position in the list.
    w_lparen();
    if (check_access(ns->operator_access[i], ns->default_access))
      w_interface_contents(ns->operator_[i]);
    w_rparen();
  }
  w_rparen();
  w_newline();
  w_newline();

  w_lparen();
  write_user_ops(ns->uop_root);
  w_rparen();
  w_newline();
  w_newline();

  w_lparen();
  write_generics(ns->generic_root);
  w_rparen();
  w_newline();
  w_newline();

  w_lparen();
  std::unordered_set<zor_symbol *> seen;
  for (common_head *c = ns->blank_common; c != nullptr; c = c->next) {
    if (c->head == nullptr || !seen.insert(c->head).second) continue;
    w_str("");
    w_int(0);
    w_sym_ref(c->head);
  }
  write_commons(ns->common_root, seen);
  w_rparen();
  w_newline();
  w_newline();

  w_lparen();
  for (zor_equiv *set = ns->equiv; set != nullptr; set = set->next) {
    w_lparen();
    // `next` leads to the next equivalence set and `eq` to the next member of the same one. Each
    // member carries a module name, by which a reader can tell whether the set is already in its
    // scope.
    for (zor_equiv *m = set; m != nullptr; m = m->eq) {
      w_str(m->module != nullptr ? m->module : w.module);
      w_expr(m->expr);
    }
    w_rparen();
  }
  w_rparen();
  w_newline();
  w_newline();

  w_lparen();
  write_symbols_in(ns->sym_root);
  // Writing a symbol can queue further ones. The loop ends because a symbol is queued only at its
  // first reference. A queued symbol may have been written by the tree walk in the meantime, hence
  // the test.
  while (!w.stack.empty()) {
    zor_symbol *sym = w.stack.back();
    w.stack.pop_back();
    if (w.states[sym] != WRITTEN) write_symbol(sym);
  }
  w_rparen();
  w_newline();
  w_newline();

  w_lparen();
  write_symtree(ns->sym_root);
  w_rparen();
  w_newline();
  w_newline();
  W = nullptr;
  // Returning a member would copy the text; the explicit move hands it over.
  return std::move(w.out);
}

// Appends to what the string already holds. fread() also returns 0 on an error, so ferror() has to
// tell that apart from the end of the file.
static bool read_whole_file(FILE *fp, std::string *text) {
  char buffer[8192];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, fp)) > 0) text->append(buffer, n);
  return ferror(fp) == 0;
}

// Whether paths `a` and `b` name the same file, directly or through links.
static bool same_file(const char *a, const char *b) {
  struct stat sa, sb;
  if (stat(a, &sa) != 0 || stat(b, &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The longest first line of an old module file that is compared at all;
// it holds a date and a source file name.
constexpr size_t MAX_DATE_LINE = 16384;

// Whether the module file `filename` exists as a regular file whose text
// after its date line is `body`.  The file is opened without blocking and
// read no further than an equal file would reach, so that a FIFO, a device
// or a huge file in its place costs nothing: all of them count as changed.
static bool unchanged_module_file(const std::string &filename, const std::string &body) {
  int fd = open(filename.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<unsigned long long>(st.st_size) > body.size() + MAX_DATE_LINE) {
    close(fd);
    return false;
  }
  FILE *old = fdopen(fd, "rb");
  if (old == nullptr) {
    close(fd);
    return false;
  }
  bool same = false;
  int c;
  size_t first = 0;
  while ((c = getc(old)) != EOF && c != '\n' && ++first < MAX_DATE_LINE) {}
  if (c == '\n') {
    std::string text(body.size() + 1, '\0');
    size_t n = fread(text.data(), 1, text.size(), old);
    same = n == body.size() && ferror(old) == 0 && text.compare(0, n, body) == 0;
  }
  fclose(old);
  return same;
}

// Refuses a module file name whose entry cannot be replaced by a rename
// without harm: a directory, or a device.  Anything else there (a regular
// file, a FIFO, a link) is replaced as a whole, never written through.
static void check_replaceable(const std::string &filename) {
  struct stat st;
  if (lstat(filename.c_str(), &st) != 0) return;
  if (S_ISDIR(st.st_mode))
    zor_fatal_error("Can't open module file '%s' at %C for writing: %s", filename.c_str(),
                    strerror(EISDIR));
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
    zor_fatal_error("Can't open module file '%s' at %C for writing: %s", filename.c_str(),
                    "Not a regular file");
}

// Creates a new temporary file beside the module file, under a name that
// no file had before, and returns it open for writing with its name.
static FILE *open_temporary(const std::string &stem, const std::string &filename,
                            std::string *tmpname) {
  int error = EEXIST;
  for (int attempt = 0; attempt < 1000 && error == EEXIST; attempt++) {
    *tmpname = stem + (attempt == 0 ? "" : "-" + std::to_string(attempt)) + ".tmod";
    int fd = open(tmpname->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
      error = errno;
      continue;
    }
    if (FILE *fp = fdopen(fd, "w")) return fp;
    error = errno;
    close(fd);
    unlink(tmpname->c_str());
  }
  zor_fatal_error("Can't open module file '%s' at %C for writing: %s", filename.c_str(),
                  strerror(error));
}

void zor_dump_module(const char *name) {
  std::string stem = zor_option.module_dir != nullptr ? zor_option.module_dir : "";
  stem += name;
  std::string filename = stem + ".mod";

  // A source named like its module file is never replaced by it.
  if (zor_source_file != nullptr && zor_source_file[0] != '\0' &&
      (filename == zor_source_file || same_file(filename.c_str(), zor_source_file))) {
    zor_error_now("Module file '%s' would replace the source file '%s'; not written",
                  filename.c_str(), zor_source_file);
    return;
  }

  std::string body = module_text(zor_current_ns, name);

  // An existing file with the same text after its date line is kept.
  if (unchanged_module_file(filename, body)) return;
  check_replaceable(filename);

  time_t now = time(nullptr);
  std::string date = ctime(&now);
  if (!date.empty() && date.back() == '\n') date.pop_back();
  std::string header = "ZOR module created on " + date + " from " +
                       (zor_source_file != nullptr ? zor_source_file : "") + "\n";

  std::string tmpname;
  FILE *fp = open_temporary(stem, filename, &tmpname);
  bool ok = fputs(header.c_str(), fp) >= 0 &&
            fwrite(body.data(), 1, body.size(), fp) == body.size() && fflush(fp) == 0;
  int error = errno;
  if (fclose(fp) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    unlink(tmpname.c_str());
    zor_fatal_error("Error writing module file '%s': %s", filename.c_str(), strerror(error));
  }
  if (rename(tmpname.c_str(), filename.c_str()) != 0) {
    error = errno;
    unlink(tmpname.c_str());
    zor_fatal_error("Error overwriting module file '%s': %s", filename.c_str(), strerror(error));
  }
}

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

namespace {
// An object number of the file being read.
struct pointer_info {
  p_type kind = P_UNKNOWN;
  zor_symbol *sym = nullptr;     // P_SYMBOL, once it exists
  zor_namespace *ns = nullptr;   // P_NAMESPACE, once it exists
  const char *true_name = nullptr, *module = nullptr;  // module: none for ''
  // UNUSED turns into NEEDED when entry_symbol() queues the symbol, and into USED when its body is
  // loaded. A symbol that the scope already has starts out as USED, so its body is not read.
  load_state state = UNUSED;
  int ns_number = 0;
  // Set once the symbol has a name in the scope's tree. Loaded symbols still without it get a
  // made-up name at the end of read_module().
  bool referenced = false;
  size_t body = 0;               // where the symbol's body starts
};

struct reader {
  std::string text;
  size_t pos = 0;
  size_t atom_start = 0;
  atom_type last = ATOM_LPAREN;
  std::string atom_text;  // ATOM_NAME, ATOM_STRING
  long atom_int = 0;
  int depth = 0;
  std::unordered_map<int, pointer_info> objects;
  // The entries of the file that have a module, by their (interned) true
  // names, waiting to be matched with the symbols of the scope.
  std::unordered_map<const char *, std::vector<int>> by_true_name;
  std::vector<int> needed;
  std::vector<int> loaded;
};
}  // namespace

static reader *R;

// The writer and the reader live in the frames of their operations; an
// early end of the run has unwound those already.
void zor_module_reset() {
  rename_list = nullptr;
  only_flag = 0;
  module_nature = zor_module_nature{};
  module_name[0] = '\0';
  use_locus = zor_locus{};
  unique_counter = 0;
  std::vector<local_name>().swap(pending_names);
  next_name = 0;
  current_name = nullptr;
  W = nullptr;
  R = nullptr;
}

[[noreturn]] static void bad_module(const char *message) {
  // The position is turned into a line and column only on failure, by counting newlines from the
  // start of the text. Both are counted from 1.
  size_t at = R->atom_start <= R->text.size() ? R->atom_start : R->text.size();
  int line = 1;
  size_t line_start = 0;
  for (size_t i = 0; i < at; i++)
    if (R->text[i] == '\n') {
      line++;
      line_start = i + 1;
    }
  zor_fatal_error("%s module %s at line %d column %d: %s", "Reading", module_name, line,
                  static_cast<int>(at - line_start + 1), message);
}

static int peek_char() {
  // The cast keeps a byte of 0xFF from becoming -1 and being taken for the end of the file where
  // char is signed.
  return R->pos < R->text.size() ? static_cast<unsigned char>(R->text[R->pos]) : EOF;
}

// Reads the next atom; with `keep` false a name's or string's text is only
// checked, not stored (for atoms passed over).
static atom_type scan_atom(bool keep) {
  int c;
  while ((c = peek_char()) == ' ' || c == '\n' || c == '\r') R->pos++;
  R->atom_start = R->pos;
  if (c == EOF) bad_module("Unexpected EOF");
  R->pos++;
  if (c == '(') return R->last = ATOM_LPAREN;
  if (c == ')') return R->last = ATOM_RPAREN;
  if (c == '\'') {
    R->atom_text.clear();
    for (;;) {
      c = peek_char();
      if (c == EOF) bad_module("Unexpected end of module in string constant");
      R->pos++;
      if (c == '\'') {
        // A quote ends the string unless another one follows directly, in which case both are
        // consumed and one is kept.
        if (peek_char() != '\'') break;
        R->pos++;
      }
      if (keep) R->atom_text += static_cast<char>(c);
    }
    return R->last = ATOM_STRING;
  }
  if (c >= '0' && c <= '9') {
    // Leading digits accumulate in v, and the limit is tested before the next multiplication, so v
    // cannot overflow however many digits follow.
    long v = c - '0';
    while ((c = peek_char()) >= '0' && c <= '9') {
      v = v * 10 + (c - '0');
      if (v > MAX_INTEGER) bad_module("Integer overflow");
      R->pos++;
    }
    R->atom_int = v;
    return R->last = ATOM_INTEGER;
  }
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
    // The name's characters are found first and copied at once.
    const size_t start = R->pos - 1;
    while ((c = peek_char()) != EOF &&
           ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '_' || c == '-')) {
      // The difference is the length so far, first letter included, so a name may have exactly
      // ZOR_MAX_SYMBOL_LEN characters and the next one is an error.
      if (R->pos - start >= ZOR_MAX_SYMBOL_LEN) bad_module("Name too long");
      R->pos++;
    }
    if (keep) R->atom_text.assign(R->text, start, R->pos - start);
    return R->last = ATOM_NAME;
  }
  bad_module("Bad name");
}

static atom_type parse_atom() { return scan_atom(true); }

static atom_type peek_atom() {
  // Reads the next atom and then restores the position and the current atom, so a caller has to
  // parse it again to get its text. If the atom is malformed the error still points at it, because
  // nothing has been restored by then.
  size_t pos = R->pos, start = R->atom_start;
  atom_type last = R->last;
  // The current atom's text is kept aside (swapped, not copied) while the
  // next one is read.
  static std::string kept;
  kept.swap(R->atom_text);
  long value = R->atom_int;
  atom_type t = parse_atom();
  R->pos = pos;
  R->atom_start = start;
  R->last = last;
  kept.swap(R->atom_text);
  R->atom_int = value;
  return t;
}

static void require(atom_type t) {
  // The cases below need no break, since bad_module() does not return.
  if (parse_atom() == t) return;
  switch (t) {
  case ATOM_NAME: bad_module("Expected name");
  case ATOM_LPAREN: bad_module("Expected left parenthesis");
  case ATOM_RPAREN: bad_module("Expected right parenthesis");
  case ATOM_INTEGER: bad_module("Expected integer");
  case ATOM_STRING: bad_module("Expected string");
  }
  bad_module("Bad name");
}

static void r_lparen() { require(ATOM_LPAREN); }
static void r_rparen() { require(ATOM_RPAREN); }
static int r_int() {
  require(ATOM_INTEGER);
  return static_cast<int>(R->atom_int);
}
static std::string r_str() {
  require(ATOM_STRING);
  return R->atom_text;
}
static bool at_rparen() { return peek_atom() == ATOM_RPAREN; }

// Works on the text of the name atom just read, so a name must have been parsed immediately before
// the call.
static int find_enum(const enum_table &t) {
  for (int i = 0; i < t.count; i++)
    if (R->atom_text == t.names[i]) return t.base + i;
  bad_module("find_enum(): Enum not found");
}

static int r_enum(const enum_table &t) {
  require(ATOM_NAME);
  return find_enum(t);
}

// An integer in [low, high] read as a count or a flag of the file.
static int r_int_in(int low, int high) {
  int n = r_int();
  if (n < low || n > high) bad_module("Value out of range");
  return n;
}

// Skips one balanced list.
static void skip_list() {
  r_lparen();
  // A loop with a counter instead of recursion, so nesting cannot exhaust the stack here.
  // Parentheses inside strings do not count, because scan_atom() takes a string as one atom.
  for (long depth = 1; depth > 0;) {
    atom_type t = scan_atom(false);
    if (t == ATOM_LPAREN) depth++;
    else if (t == ATOM_RPAREN) depth--;
  }
}

// Entering and leaving one nested record.
static void enter() {
  if (++R->depth > MAX_DEPTH) bad_module("Records nested too deeply");
}
static void leave() { R->depth--; }

static pointer_info &object(int n, p_type kind) {
  if (n < 2) bad_module("Bad object number");
  pointer_info &p = R->objects[n];
  // The first use of a number settles its kind, and any later use as another kind is fatal. The
  // reference returned stays valid while more objects are added, as elements of an unordered_map
  // do not move.
  if (p.kind == P_UNKNOWN) p.kind = kind;
  if (p.kind != kind) bad_module("Bad object number");
  return p;
}

static zor_namespace *namespace_of(int n) {
  if (n == 0) return nullptr;
  // The module's own scope becomes the scope containing the USE statement, so its entities are
  // placed directly in that scope.
  if (n == 1) return zor_current_ns;
  pointer_info &p = object(n, P_NAMESPACE);
  if (p.ns == nullptr) {
    p.ns = zor_get_namespace(nullptr, 0);
    // A scope of the module is hung in front of the contained scopes of the using one, so it can
    // be reached like a locally written scope.
    p.ns->sibling = zor_current_ns->contained;
    zor_current_ns->contained = p.ns;
  }
  return p.ns;
}

// The symbol of entry `n`, made when it does not exist yet; an entry not
// loaded so far becomes needed.
static zor_symbol *entry_symbol(int n, const zor_locus *where) {
  auto it = R->objects.find(n);
  if (it == R->objects.end() || it->second.kind != P_SYMBOL) bad_module("Bad symbol number");
  pointer_info &p = it->second;
  // The symbol exists as soon as something refers to it, with its body read later by
  // load_needed(). Records that refer to each other in a circle can thus be linked without
  // recursion.
  if (p.sym == nullptr) {
    zor_namespace *ns = namespace_of(p.ns_number);
    if (ns == nullptr) ns = zor_current_ns;
    p.sym = zor_new_symbol(p.true_name, ns);
    p.sym->module = p.module;
    // The location is fixed by whichever reference creates the symbol: a rename item supplies its
    // own place, other references the USE statement's.
    p.sym->declared_at = where != nullptr ? *where : use_locus;
  }
  if (p.state == UNUSED) {
    p.state = NEEDED;
    R->needed.push_back(n);
  }
  return p.sym;
}

static zor_symbol *r_sym_ref() {
  int n = r_int();
  return n == 0 ? nullptr : entry_symbol(n, nullptr);
}

static zor_expr *r_expr();

static zor_charlen *r_charlen() {
  r_lparen();
  if (at_rparen()) {
    r_rparen();
    return nullptr;
  }
  zor_charlen *cl = zor_get_charlen(zor_current_ns);
  atom_type t = peek_atom();
  if (t == ATOM_STRING) {
    // The length expression is left null, which is all that remains of a length that was not
    // constant.
    if (r_str() != "UNK") bad_module("Bad charlen");
  } else if (t == ATOM_LPAREN) {
    cl->length = r_expr();
  } else {
    // The wrong atom has been peeked at only; parsing it moves the error position onto it.
    parse_atom();
    bad_module("Bad charlen (2)");
  }
  r_rparen();
  return cl;
}

static void check_kind(bt type, int kind) {
  if (zor_validate_kind(type, kind) < 0) bad_module("Bad kind");
}

static void r_typespec(zor_typespec *ts) {
  zor_clear_ts(ts);
  r_lparen();
  ts->type = static_cast<bt>(r_enum(types));
  switch (ts->type) {
  case BT_INTEGER: case BT_REAL: case BT_COMPLEX: case BT_LOGICAL:
    ts->kind = r_int();
    check_kind(ts->type, ts->kind);
    break;
  case BT_CHARACTER:
    ts->kind = r_int();
    check_kind(ts->type, ts->kind);
    ts->cl = r_charlen();
    break;
  case BT_DERIVED:
    // Every derived type the writer records names its type's symbol; a
    // type without one would reach its readers as a null derived type.
    ts->derived = r_sym_ref();
    if (ts->derived == nullptr) bad_module("Derived type without a symbol");
    break;
  case BT_PROCEDURE:
    ts->interface = r_sym_ref();
    break;
  default:
    break;
  }
  r_rparen();
}

static zor_array_spec *r_array_spec() {
  r_lparen();
  if (at_rparen()) {
    r_rparen();
    return nullptr;
  }
  auto *as = static_cast<zor_array_spec *>(zor_getmem(sizeof(zor_array_spec)));
  // Checked before the loop, because the rank read from the file is used to index arrays of
  // ZOR_MAX_DIMENSIONS entries. The other dimension counts are checked for the same reason.
  as->rank = r_int_in(1, ZOR_MAX_DIMENSIONS);
  as->type = static_cast<array_type>(r_enum(array_specs));
  for (int i = 0; i < as->rank; i++) {
    as->lower[i] = r_expr();
    as->upper[i] = r_expr();
  }
  r_rparen();
  return as;
}

static zor_coarray_spec *r_coarray_spec() {
  r_lparen();
  if (at_rparen()) {
    r_rparen();
    return nullptr;
  }
  auto *cas = static_cast<zor_coarray_spec *>(zor_getmem(sizeof(zor_coarray_spec)));
  cas->rank = r_int_in(1, ZOR_MAX_DIMENSIONS);
  if (peek_atom() == ATOM_NAME) {
    require(ATOM_NAME);
    if (R->atom_text != "DEFERRED") bad_module("find_enum(): Enum not found");
    cas->type = CAS_DEFERRED;
  } else {
    cas->type = CAS_ASSUMED;
    for (int i = 0; i < cas->rank; i++) {
      cas->lower[i] = r_expr();
      cas->upper[i] = r_expr();
    }
  }
  r_rparen();
  return cas;
}

static void r_array_ref(zor_array_ref *ar) {
  r_lparen();
  ar->type = static_cast<ar_type>(r_enum(array_refs));
  ar->dimen = r_int_in(0, ZOR_MAX_DIMENSIONS);
  for (int i = 0; i < ar->dimen; i++) ar->where[i] = use_locus;
  if (ar->type == AR_ELEMENT) {
    for (int i = 0; i < ar->dimen; i++) ar->start[i] = r_expr();
  } else if (ar->type == AR_SECTION) {
    for (int i = 0; i < ar->dimen; i++) {
      ar->start[i] = r_expr();
      ar->end[i] = r_expr();
      ar->stride[i] = r_expr();
    }
  }
  for (int i = 0; i < ar->dimen; i++)
    ar->dimen_type[i] = static_cast<zor_dimen_type>(r_int_in(DIMEN_ELEMENT, DIMEN_UNKNOWN));
  r_rparen();
}

static zor_ref *r_ref_list() {
  // `tail` points at the link that the next item fills, which keeps the file's order without a
  // special case for the first item. The other list readers work the same way and rely on zeroed
  // memory for the final null link.
  zor_ref *head = nullptr, **tail = &head;
  r_lparen();
  while (!at_rparen()) {
    auto *r = static_cast<zor_ref *>(zor_getmem(sizeof(zor_ref)));
    *tail = r;
    tail = &r->next;
    r->where = use_locus;
    r_lparen();
    r->type = static_cast<ref_type>(r_enum(refs));
    switch (r->type) {
    case REF_ARRAY:
      r_array_ref(&r->u.ar);
      break;
    case REF_COMPONENT:
      r->u.c.sym = r_sym_ref();
      r->u.c.name = zor_get_string(r_str().c_str());
      break;
    case REF_SUBSTRING:
      r->u.ss.start = r_expr();
      r->u.ss.end = r_expr();
      r->u.ss.length = r_charlen();
      break;
    case REF_COARRAY:
      r_lparen();
      r->u.car.dimen = r_int_in(0, ZOR_MAX_DIMENSIONS);
      for (int i = 0; i < r->u.car.dimen; i++) r->u.car.element[i] = r_expr();
      r_rparen();
      break;
    }
    r_rparen();
  }
  r_rparen();
  return head;
}

static zor_actual_arglist *r_actual_arglist() {
  zor_actual_arglist *head = nullptr, **tail = &head;
  r_lparen();
  while (!at_rparen()) {
    auto *a = static_cast<zor_actual_arglist *>(zor_getmem(sizeof(zor_actual_arglist)));
    *tail = a;
    tail = &a->next;
    a->start = a->end = use_locus;
    r_lparen();
    std::string keyword = r_str();
    if (!keyword.empty()) a->name = zor_get_string(keyword.c_str());
    a->type = static_cast<arg_type>(r_int_in(ARG_EXPR, ARG_ARRAY_DESC));
    // The actual lists of a module file belong to function references,
    // which have no alternate returns; the file does not record a label.
    if (a->type == ARG_ALT_RETURN) bad_module("Alternate return in an expression");
    a->u.expr = r_expr();
    r_rparen();
  }
  r_rparen();
  return head;
}

// The elements of an array constructor, packed while they pack.
static void r_array_elements(zor_expr *e) {
  zor_element_list list{};
  r_lparen();
  while (!at_rparen()) {
    r_lparen();
    zor_expr *x = r_expr();
    r_lparen();
    zor_iterator *it = nullptr;
    if (!at_rparen()) {
      it = static_cast<zor_iterator *>(zor_getmem(sizeof(zor_iterator)));
      it->var = r_expr();
      it->start = r_expr();
      it->end = r_expr();
      it->step = r_expr();
    }
    zor_add_element(&list, x, &use_locus, it);
    r_rparen();
    r_rparen();
  }
  r_rparen();
  zor_take_elements(&list, e);
}

static zor_constructor *r_constructor() {
  zor_constructor *head = nullptr, **tail = &head;
  r_lparen();
  while (!at_rparen()) {
    auto *c = static_cast<zor_constructor *>(zor_getmem(sizeof(zor_constructor)));
    *tail = c;
    tail = &c->next;
    c->where = use_locus;
    r_lparen();
    c->expr = r_expr();
    r_lparen();
    if (!at_rparen()) {
      c->iterator = static_cast<zor_iterator *>(zor_getmem(sizeof(zor_iterator)));
      c->iterator->var = r_expr();
      c->iterator->start = r_expr();
      c->iterator->end = r_expr();
      c->iterator->step = r_expr();
    }
    r_rparen();
    r_rparen();
  }
  r_rparen();
  return head;
}

static bignum *r_shape(int rank) {
  r_lparen();
  if (at_rparen()) {
    r_rparen();
    return nullptr;
  }
  // A shape that is present must fit the rank read earlier in the same expression, so a scalar
  // with extents is refused.
  if (rank <= 0 || rank > ZOR_MAX_DIMENSIONS) bad_module("Bad shape");
  bignum *shape = zor_get_shape(rank);
  for (int i = 0; i < rank; i++) shape[i] = bi_from_string(r_str().c_str(), 10);
  r_rparen();
  return shape;
}

static bignum r_real(int kind) {
  std::string digits = r_str();
  int negative = r_int_in(0, 1);
  int exponent = r_int();
  bignum x = bi_abs(bi_from_string(digits.c_str(), 10));
  // A value of the format: a biased exponent up to that of infinities and
  // NaNs and a mantissa of the format's digits.  (Anything else would be
  // no number of the kind, and displaying one with an exponent of millions
  // would take its millions of decimal digits.)
  zor_ff *ff = zor_get_ff(kind);
  if (ff == nullptr || exponent < 0 || exponent > ff->exp_nan ||
      bi_bits(big_copy(x)) > ff->digits) {
    big_free(x);
    bad_module("Value out of range");
  }
  x = big_clone(x);
  x->real_sign = negative ? -1 : 1;
  x->real_exp = exponent;
  x->ff = ff;
  return x;
}

static void r_string(zor_expr *e, int length) {
  std::string s = r_str();
  // A length of -1 means that the file gave none and the text's own size counts.
  if (length >= 0 && static_cast<int>(s.size()) != length) bad_module("Bad string length");
  e->value.character.length = static_cast<int>(s.size());
  e->value.character.string = static_cast<char *>(zor_getmem(s.size() + 1));
  memcpy(e->value.character.string, s.data(), s.size());
}

static zor_expr *r_expr() {
  r_lparen();
  atom_type t = parse_atom();
  if (t == ATOM_RPAREN) return nullptr;
  if (t != ATOM_NAME) bad_module("Expected expression type");
  enter();
  zor_expr *e = zor_get_expr();
  e->where = use_locus;
  e->type = static_cast<expr_t>(find_enum(exprs));
  r_typespec(&e->ts);
  e->rank = r_int_in(0, ZOR_MAX_DIMENSIONS);
  switch (e->type) {
  case EXPR_OP: {
    require(ATOM_NAME);
    if (R->atom_text == "USER") bad_module("Bad operator");
    auto op = static_cast<zor_intrinsic_op>(find_enum(operators));
    e->value.op.operator_ = op;
    e->value.op.op1 = r_expr();
    if (op != INTRINSIC_UPLUS && op != INTRINSIC_UMINUS && op != INTRINSIC_NOT &&
        op != INTRINSIC_PAREN)
      e->value.op.op2 = r_expr();
    break;
  }
  case EXPR_FUNCTION: {
    e->symbol = r_sym_ref();
    e->value.function.actual = r_actual_arglist();
    std::string name = r_str();
    if (!name.empty())
      e->value.function.name = e->value.function.iname = zor_get_string(name.c_str());
    if (r_int_in(0, 1) == 0) {
      std::string iname = r_str();
      e->value.function.isym = zor_find_function(iname.c_str());
    } else {
      (void)r_sym_ref();
    }
    break;
  }
  case EXPR_CONSTANT:
    switch (e->ts.type) {
    case BT_INTEGER:
      e->value.integer = bi_from_string(r_str().c_str(), 10);
      break;
    case BT_REAL:
      e->value.real = r_real(e->ts.kind);
      break;
    case BT_COMPLEX:
      e->value.complex.r = r_real(e->ts.kind);
      e->value.complex.i = r_real(e->ts.kind);
      break;
    case BT_LOGICAL:
      e->value.logical = r_int_in(0, 1);
      break;
    case BT_CHARACTER: {
      int length = r_int();
      r_string(e, length);
      break;
    }
    default:
      bad_module("Bad type in constant expression");
    }
    break;
  case EXPR_VARIABLE:
    e->symbol = r_sym_ref();
    e->ref = r_ref_list();
    break;
  case EXPR_SUBSTRING:
    r_string(e, -1);
    e->ref = r_ref_list();
    break;
  case EXPR_STRUCTURE:
    e->symbol = r_sym_ref();
    e->value.constructor.ivalue = static_cast<internal_value>(r_int_in(0, IVALUES_UNDERFLOW_FLAG));
    e->value.constructor.c = r_constructor();
    e->shape = r_shape(e->rank);
    break;
  case EXPR_ARRAY:
    r_array_elements(e);
    e->shape = r_shape(e->rank);
    break;
  case EXPR_PROCEDURE:
    e->symbol = r_sym_ref();
    break;
  default:
    break;
  }
  r_rparen();
  leave();
  return e;
}

static void r_attributes(symbol_attribute *a) {
  // Clearing has to come first, as the file lists only the bits that are on.
  zor_clear_attr(a);
  r_lparen();
  a->flavor = static_cast<sym_flavor>(r_enum(flavors));
  a->intent = static_cast<zor_intent>(r_enum(intents));
  a->proc = static_cast<procedure_type>(r_enum(procs));
  a->if_source = static_cast<ifsrc>(r_enum(ifsrcs));
  a->itype = static_cast<internal_type>(r_enum(itypes));
  a->iproc = static_cast<internal_proc>(r_enum(iprocs));
  for (;;) {
    atom_type t = parse_atom();
    if (t == ATOM_RPAREN) break;
    if (t != ATOM_NAME) bad_module("Expected attribute bit name");
    int b = 0;
    while (b < AB_COUNT && R->atom_text != bit_names[b]) b++;
    if (b == AB_COUNT) bad_module("find_enum(): Enum not found");
    set_attr_bit(a, b);
  }
}

static zor_component *r_components() {
  zor_component *head = nullptr, **tail = &head;
  r_lparen();
  while (!at_rparen()) {
    auto *c = static_cast<zor_component *>(zor_getmem(sizeof(zor_component)));
    *tail = c;
    tail = &c->next;
    c->where = use_locus;
    // The component's number is only entered in the object table, so that a symbol or scope using
    // the same number is detected.
    c->access = ACCESS_UNKNOWN;
    r_lparen();
    (void)object(r_int(), P_COMPONENT);
    c->name = zor_get_string(r_str().c_str());
    r_typespec(&c->ts);
    c->as = r_array_spec();
    c->cas = r_coarray_spec();
    c->dimension = r_int_in(0, 1);
    c->pointer = r_int_in(0, 1);
    c->allocatable = r_int_in(0, 1);
    c->initializer = r_expr();
    r_rparen();
  }
  r_rparen();
  return head;
}

static void r_symbol_body(zor_symbol *sym) {
  r_lparen();
  r_attributes(&sym->attr);
  r_typespec(&sym->ts);
  int formal_ns = r_int();
  if (formal_ns > 1) {
    // A formal namespace is the interface body of one procedure, which
    // owns it.
    zor_namespace *ns = namespace_of(formal_ns);
    if (ns->proc_name != nullptr && ns->proc_name != sym) bad_module("Bad formal namespace");
    sym->formal_ns = ns;
    if (ns->proc_name == nullptr) ns->proc_name = sym;
  }
  sym->common_next = r_sym_ref();
  zor_formal_arglist **tail = &sym->formal;
  r_lparen();
  while (!at_rparen()) {
    auto *f = static_cast<zor_formal_arglist *>(zor_getmem(sizeof(zor_formal_arglist)));
    *tail = f;
    tail = &f->next;
    f->sym = r_sym_ref();
    f->cb = static_cast<call_by>(r_enum(call_bys));
    f->where = use_locus;
  }
  r_rparen();
  if (sym->attr.flavor == FL_PARAMETER) sym->value = r_expr();
  sym->as = r_array_spec();
  sym->cas = r_coarray_spec();
  std::string bind = r_str();
  if (!bind.empty()) sym->bind = zor_get_string(bind.c_str());
  sym->components = r_components();
  if (sym->components != nullptr) sym->component_access = static_cast<zor_access>(r_enum(accesses));
  r_lparen();
  while (!at_rparen()) {
    auto *n = static_cast<zor_namelist *>(zor_getmem(sizeof(zor_namelist)));
    n->sym = r_sym_ref();
    n->name = zor_get_string(r_str().c_str());
    n->where = use_locus;
    if (sym->namelist_tail != nullptr) sym->namelist_tail->next = n;
    else sym->namelist = n;
    sym->namelist_tail = n;
  }
  r_rparen();
  r_rparen();
}

// Loads every needed symbol, including those that loading makes needed.
static void load_needed() {
  // A work list takes the place of recursion, so a long chain of symbols does not deepen the call
  // stack. A number is queued only on leaving UNUSED, so a body is read at most once.
  while (!R->needed.empty()) {
    int n = R->needed.back();
    R->needed.pop_back();
    pointer_info &p = R->objects[n];
    if (p.state != NEEDED) continue;
    p.state = USED;
    R->loaded.push_back(n);
    zor_symbol *sym = entry_symbol(n, nullptr);
    // The read position jumps to the body and is not put back. load_needed() can therefore run
    // only between lists, and the code after it has to set the position again.
    R->pos = p.body;
    r_symbol_body(sym);
    // Must follow the body, because r_attributes() clears all attributes before it reads them.
    sym->attr.use_assoc = 1;
    if (sym->attr.flavor == FL_DERIVED) {
      sym->attr.set = 1;
      // The first loaded type of each internal kind is recorded in the using scope, and a type
      // that is already recorded there is kept.
      if (sym->attr.itype != ITYPE_NONE && sym->attr.itype < ITYPE_MAX &&
          zor_current_ns->itypes[sym->attr.itype] == nullptr)
        zor_current_ns->itypes[sym->attr.itype] = sym;
    }
    // The counterpart of w_symbol_body(), which writes a function with the characteristics of its
    // result variable.
    if (sym->attr.function) sym->result = sym;
  }
}

static void append_interface(zor_interface **head, zor_symbol *sym) {
  // A procedure already in the list is not added again, which happens when an interface arrives
  // through two USE statements. New ones go to the end.
  zor_interface **tail = head;
  for (; *tail != nullptr; tail = &(*tail)->next)
    if ((*tail)->sym == sym) return;
  auto *i = static_cast<zor_interface *>(zor_getmem(sizeof(zor_interface)));
  i->sym = sym;
  i->where = use_locus;
  *tail = i;
}

// The interface-list contents up to the closing parenthesis, which is read.
static std::vector<int> r_interface_contents() {
  // The numbers are collected before any symbol is made, because the interface may be wanted under
  // several local names or none. With none, its procedures are not queued on its account.
  std::vector<int> numbers;
  while (!at_rparen()) numbers.push_back(r_int());
  r_rparen();
  return numbers;
}

// Gives each entry of the file the symbol of the scope with its true name
// (module and name), the first in the order of the scope's tree.  Symbol
// names are interned, so one probe by the name's address per node of the
// scope finds the entries to compare.
static void match_true_names(zor_symtree *st) {
  if (st == nullptr) return;
  match_true_names(st->left);
  zor_symbol *sym = st->n.sym;
  if (sym->module != nullptr && sym->module[0] != '\0') {
    auto it = R->by_true_name.find(sym->name);
    if (it != R->by_true_name.end())
      for (int n : it->second) {
        pointer_info &p = R->objects[n];
        if (p.sym == nullptr && strcmp(p.module, sym->module) == 0) {
          p.sym = sym;
          p.state = USED;
          p.referenced = true;
        }
      }
  }
  match_true_names(st->right);
}

static void read_visible_name(const std::string &name, int ambiguous, int number) {
  auto it = R->objects.find(number);
  if (it == R->objects.end() || it->second.kind != P_SYMBOL) bad_module("Bad symbol number");
  zor_namespace *ns = zor_current_ns;

  std::vector<local_name> locals;
  if (is_unique_name(name.c_str()))
    locals.push_back({unique_name(), nullptr});
  else
    locals = use_names(name.c_str(), -1);

  for (const local_name &l : locals) {
    pointer_info &p = R->objects[number];
    zor_symtree *st = zor_find_symtree(ns->sym_root, l.name);
    if (st != nullptr) {
      zor_symbol *old = st->n.sym;
      if (old == p.sym) continue;
      if (old->attr.flavor == FL_MODULE && strcmp(old->name, module_name) == 0) continue;
      if (strcmp(old->name, p.true_name) != 0 ||
          (zor_strcmp(old->module, p.module) != 0 && zor_strcmp(p.module, "(global)") != 0))
        st->ambiguous = 1;
      // The unit being compiled: a procedure or module is its scope's
      // procedure symbol, a PROGRAM the symbol of its name.
      const bool current_unit =
          (ns->proc_name != nullptr && old == ns->proc_name) ||
          (old->attr.flavor == FL_PROGRAM && ns->unit_name != nullptr &&
           strcmp(old->name, ns->unit_name) == 0);
      if (current_unit) {
        zor_error("Module '%s' at %C redefines the current program unit '%s'", module_name,
                  old->name);
        st->ambiguous = 1;
      }
      continue;
    }
    st = zor_new_symtree(&ns->sym_root, l.name);
    st->ambiguous = ambiguous;
    zor_symbol *sym = entry_symbol(number, l.item != nullptr ? &l.item->where : nullptr);
    st->n.sym = sym;
    sym->refs++;
    R->objects[number].referenced = true;
  }
}

// A derived type that holds itself through components that are neither
// POINTER nor ALLOCATABLE has no finite size; source cannot declare one,
// but a module file can describe it.  One depth-first walk over the types
// read finds such a cycle.
static bool derived_cycle(zor_symbol *start,
                          std::unordered_map<const zor_symbol *, int> &state) {
  struct frame {
    zor_symbol *type;
    zor_component *next;
  };
  std::vector<frame> stack;
  if (state[start] != 0) return false;
  state[start] = 1;
  stack.push_back({start, start->components});
  while (!stack.empty()) {
    frame &f = stack.back();
    zor_component *c = f.next;
    if (c == nullptr) {
      state[f.type] = 2;
      stack.pop_back();
      continue;
    }
    f.next = c->next;
    if (c->pointer || c->allocatable || c->ts.type != BT_DERIVED || c->ts.derived == nullptr)
      continue;
    int &st = state[c->ts.derived];
    if (st == 1) return true;
    if (st == 2) continue;
    st = 1;
    stack.push_back({c->ts.derived, c->ts.derived->components});
  }
  return false;
}

// The header: two lines, then the version line; a version other than
// this one's is a fatal error.  Leaves the position after the header.
static void read_header() {
  std::string &text = R->text;
  size_t pos = 0;
  for (int i = 0; i < 2; i++) {
    pos = text.find('\n', pos);
    if (pos == std::string::npos) {
      R->atom_start = text.size();
      bad_module("Unexpected end of module");
    }
    pos++;
  }
  int version = 0;
  size_t eol = text.find('\n', pos);
  std::string line = text.substr(pos, eol == std::string::npos ? std::string::npos : eol - pos);
  if (sscanf(line.c_str(), "module-version %d", &version) != 1) version = 0;
  if (version != MOD_VERSION)
    zor_fatal_error("While reading module '%s' found module version %d, expected %d.",
                    module_name, version, MOD_VERSION);
  R->pos = eol == std::string::npos ? text.size() : eol + 1;
}

// The symbol index (the sixth list): numbers, true names, modules and where
// each body is; symbols already known by their true names are matched.
static void read_symbol_index(zor_namespace *ns, size_t start) {
  R->pos = start;
  r_lparen();
  while (!at_rparen()) {
    int n = r_int();
    if (n < 2 || R->objects.count(n) != 0) bad_module("Bad symbol number");
    pointer_info &p = R->objects[n];
    p.kind = P_SYMBOL;
    p.true_name = zor_get_string(r_str().c_str());
    std::string module = r_str();
    p.module = module.empty() ? nullptr : zor_get_string(module.c_str());
    p.ns_number = r_int();
    p.body = R->pos;
    skip_list();
    if (p.module != nullptr) R->by_true_name[p.true_name].push_back(n);
  }
  if (!R->by_true_name.empty()) match_true_names(ns->sym_root);
  // Namespace numbers of the symbols must not name symbols.
  for (auto &[n, p] : R->objects)
    if (p.kind == P_SYMBOL && p.ns_number > 1) {
      auto it = R->objects.find(p.ns_number);
      if (it != R->objects.end() && it->second.kind != P_NAMESPACE)
        bad_module("Bad object number");
    }
}

// The visible names (the seventh list), each bound as the USE statement asks.
static void read_visible_names(size_t start) {
  R->pos = start;
  r_lparen();
  while (!at_rparen()) {
    std::string name = r_str();
    int ambiguous = r_int_in(0, 1);
    int number = r_int();
    read_visible_name(name, ambiguous, number);
  }
}

// The interfaces of the intrinsic operators (the first list) that the USE
// statement brings in.
static void read_intrinsic_operators(zor_namespace *ns, size_t start) {
  R->pos = start;
  r_lparen();
  for (int i = 0; i < ZOR_INTRINSIC_OPS; i++) {
    if (i == INTRINSIC_USER) continue;
    bool wanted = !only_flag;
    for (zor_use_rename *u = rename_list; u != nullptr; u = u->next)
      if (u->operator_ == i) wanted = true;
    if (!wanted) {
      skip_list();
      continue;
    }
    r_lparen();
    std::vector<int> numbers = r_interface_contents();
    // Parentheses cannot be given an interface: no module writes one.
    if (i == INTRINSIC_PAREN && !numbers.empty()) bad_module("Bad operator");
    if (only_flag && !numbers.empty())
      for (zor_use_rename *u = rename_list; u != nullptr; u = u->next)
        if (u->operator_ == i) u->found = 1;
    for (int n : numbers) append_interface(&ns->operator_[i], entry_symbol(n, nullptr));
  }
  r_rparen();
}

// The user operators (the second list) under their local names.
static void read_user_operators(size_t start) {
  R->pos = start;
  r_lparen();
  while (!at_rparen()) {
    r_lparen();
    std::string name = r_str();
    (void)r_str();
    std::vector<int> numbers = r_interface_contents();
    for (const local_name &l : use_names(name.c_str(), INTRINSIC_USER)) {
      zor_user_op *uop = zor_get_uop(l.name);
      for (int n : numbers) append_interface(&uop->operator_, entry_symbol(n, nullptr));
    }
  }
  r_rparen();
}

// The COMMON blocks (the fourth list): a block already there is continued.
static void read_common_blocks(zor_namespace *ns, size_t start) {
  R->pos = start;
  r_lparen();
  while (!at_rparen()) {
    std::string name = r_str();
    int saved = r_int_in(0, 1);
    while (peek_atom() == ATOM_INTEGER) {
      zor_symbol *head = r_sym_ref();
      common_head *c;
      if (name.empty()) {
        c = static_cast<common_head *>(zor_getmem(sizeof(common_head)));
        c->where = use_locus;
        c->next = ns->blank_common;
        ns->blank_common = c;
      } else {
        zor_symtree *st = zor_find_symtree(ns->common_root, name.c_str());
        if (st != nullptr && st->n.common != nullptr) {
          common_head *last = st->n.common;
          while (last->next != nullptr) last = last->next;
          c = static_cast<common_head *>(zor_getmem(sizeof(common_head)));
          c->where = use_locus;
          last->next = c;
        } else {
          c = zor_get_common(zor_get_string(name.c_str()), &use_locus);
        }
      }
      c->use_assoc = 1;
      c->saved = saved;
      c->head = head;
    }
  }
  r_rparen();
}

// The EQUIVALENCE sets (the fifth list); sets the scope already has from
// this module are not added again.
static void read_equivalences(zor_namespace *ns, size_t start) {
  R->pos = start;
  r_lparen();
  zor_equiv *sets = nullptr, **sets_tail = &sets;
  bool all_present = true;
  while (!at_rparen()) {
    r_lparen();
    zor_equiv *set = nullptr, **member_tail = &set;
    while (!at_rparen()) {
      auto *m = static_cast<zor_equiv *>(zor_getmem(sizeof(zor_equiv)));
      std::string module = r_str();
      m->module = zor_get_string(module.c_str());
      *member_tail = m;
      member_tail = &m->eq;
      m->expr = r_expr();
      bool present = false;
      for (zor_equiv *s = ns->equiv; s != nullptr && !present; s = s->next)
        for (zor_equiv *o = s; o != nullptr; o = o->eq)
          if (o->module != nullptr && strcmp(o->module, m->module) == 0) present = true;
      if (!present) all_present = false;
    }
    r_rparen();
    if (set != nullptr) {
      *sets_tail = set;
      sets_tail = &set->next;
    }
  }
  r_rparen();
  if (sets != nullptr && all_present) {
    zor_free_equiv(sets);
  } else if (sets != nullptr) {
    zor_equiv **tail = &ns->equiv;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = sets;
  }
}

// The generic names (the third list) under their local names.
static void read_generics(zor_namespace *ns, size_t start) {
  R->pos = start;
  r_lparen();
  while (!at_rparen()) {
    r_lparen();
    std::string name = r_str();
    std::vector<int> numbers = r_interface_contents();
    for (const local_name &l : use_names(name.c_str(), -1)) {
      zor_symtree *st = zor_get_generic(l.name, ns);
      for (int n : numbers) append_interface(&st->n.generic, entry_symbol(n, nullptr));
    }
  }
  r_rparen();
}

// The names of the ONLY and rename lists that the module does not have.
static void report_missing_names() {
  for (zor_use_rename *u = rename_list; u != nullptr; u = u->next) {
    if (u->found) continue;
    if (u->operator_ == -1)
      zor_error("Symbol '%s' referenced at %L not found in module '%s'", u->use_name, &u->where,
                module_name);
    else if (u->operator_ == INTRINSIC_USER)
      zor_error("User operator '%s' referenced at %L not found in module '%s'", u->use_name,
                &u->where, module_name);
    else
      zor_error("Intrinsic operator '%s' referenced at %L not found in module '%s'",
                zor_op2string(static_cast<zor_intrinsic_op>(u->operator_)), &u->where,
                module_name);
  }
}

// Loaded symbols without a visible name stay reachable through a unique
// name in their own scope.
static void keep_unnamed_symbols() {
  for (int n : R->loaded) {
    pointer_info &p = R->objects[n];
    if (p.referenced || p.sym == nullptr) continue;
    zor_symtree *st = zor_new_symtree(&p.sym->ns->sym_root, unique_name());
    st->n.sym = p.sym;
    p.sym->refs++;
    if (p.sym->refs == 1) p.sym->attr.hidden = 1;
  }
}

static void read_module() {
  zor_namespace *ns = zor_current_ns;
  read_header();
  size_t sections[7];
  for (size_t &s : sections) {
    s = R->pos;
    skip_list();
  }
  read_symbol_index(ns, sections[5]);
  read_visible_names(sections[6]);
  read_intrinsic_operators(ns, sections[0]);
  read_user_operators(sections[1]);
  read_common_blocks(ns, sections[3]);
  read_equivalences(ns, sections[4]);
  load_needed();
  read_generics(ns, sections[2]);
  load_needed();

  std::unordered_map<const zor_symbol *, int> type_state;
  for (auto &[n, p] : R->objects)
    if (p.kind == P_SYMBOL && p.sym != nullptr && p.sym->attr.flavor == FL_DERIVED &&
        derived_cycle(p.sym, type_state))
      bad_module("Derived type contains itself");

  report_missing_names();
  keep_unnamed_symbols();
}

// Whether module `name` is being defined by an enclosing MODULE unit.
static bool building_module(const char *name) {
  // The stack of open program units is searched from the innermost outwards, so a USE inside a
  // module procedure that names its own module is caught too.
  for (zor_state_data *s = zor_state_stack; s != nullptr; s = s->previous)
    if (s->state == COMP_MODULE && s->sym != nullptr && strcmp(s->sym->name, name) == 0)
      return true;
  return false;
}

void zor_use_module() {
  std::string filename = std::string(module_name) + ".mod";

  if (module_nature == MOD_INTRINSIC) {
    if (zor_use_internal(module_name) != 0)
      zor_fatal_error("Internal module '%s' at %C not found", module_name);
  } else {
    if (building_module(module_name)) zor_fatal_error("Can't USE the same module we're building!");
    FILE *fp = zor_open_included_file(filename.c_str());
    if (fp == nullptr) {
      int error = errno;
      if (module_nature == MOD_NONINTRINSIC || zor_use_internal(module_name) != 0)
        zor_fatal_error("Can't open module file '%s' at %C for reading: %s", filename.c_str(),
                        strerror(error != 0 ? error : ENOENT));
    } else {
      reader r;
      R = &r;
      bool ok = read_whole_file(fp, &r.text);
      int error = errno;
      fclose(fp);
      if (!ok)
        zor_fatal_error("Can't open module file '%s' at %C for reading: %s", filename.c_str(),
                        strerror(error));
      read_module();
      R = nullptr;
    }
  }
  // Generics and operators may now hold specifics from several modules.
  zor_check_interfaces(zor_current_ns);

  for (zor_use_rename *u = rename_list; u != nullptr; u = u->next) {
    if (u->operator_ != -1) continue;
    const char *name = u->local_name[0] != '\0' ? u->local_name : u->use_name;
    zor_symtree *st = zor_find_symtree(zor_current_ns->sym_root, name);
    if (st != nullptr) st->n.sym->attr.only = 1;
  }
}

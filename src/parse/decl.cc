// Declarations, procedure and attribute statements: type declarations,
// derived types, PARAMETER and PROCEDURE declarations, the statements that
// open and close procedures and blocks (FUNCTION, SUBROUTINE, ENTRY, END),
// and the attribute statements.
//
// The matchers share a small parse state that lives for one statement: the
// type of the declaration (current_ts), the attributes collected from an
// attribute list or implied by an attribute statement (current_attr), the
// DIMENSION and CODIMENSION of the attribute list, and the binding label of
// a BIND(C) clause.  Symbols are built through the attribute setters of the
// symbol table, which do every conflict and duplicate check; whatever a
// failed statement built is undone by the statement parser.

#include "parse/parse.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "arith/arith.h"
#include "intrinsics/intrinsics.h"
#include "output/output.h"
#include "resolve/resolve.h"

// Bounds of the source text of a function's type prefix: zor_ts_locus is its first character and
// zor_ts_locus_end is one past its last. match_prefix empties the start before it looks for a type
// and sets both when it accepts one, so the end means something only while the start is set.
// zor_match_function empties the start again when the statement turns out not to be a function
// heading.
zor_locus zor_ts_locus;
char *zor_ts_locus_end;

// ---------------------------------------------------------------------------
// Parse state shared by the declaration and attribute matchers
// ---------------------------------------------------------------------------

static zor_typespec current_ts;
// Shared by type declarations, attribute statements, PARAMETER statements and procedure prefixes,
// so each user must clear it before collecting. Its flavor also tells init_symbol and
// variable_decl whether the statement itself declares named constants, as opposed to a symbol that
// already was one.
static symbol_attribute current_attr;
// Owned here until free_current_specs. Entities without a shape of their own receive a copy,
// because the same list serves the names that follow.
static zor_array_spec *current_as;      // DIMENSION of the attribute list
static zor_coarray_spec *current_cas;   // CODIMENSION of the attribute list
// Initial values are read only when this is set. In "integer i = 3" it stays 0, the "=" is left
// unread, and zor_match_data_decl ends in its syntax error.
static int seen_colon;                  // "::" seen in this declaration
// Written by match_char_spec and read by zor_match_data_decl, where it permits the optional comma
// of "character*8, a".
static int old_char_selector;           // CHARACTER*len was used
// match_prefix sets this around the type of a function heading: a kind there may depend on
// specification statements that come later, so it cannot be evaluated yet.
static int suppress_kindspec;           // kind selectors read and dropped
// Must be read together with bind_name_given. Null with bind_name_given set means that a blank
// label asked for no binding label, while null without it means that the entity's own name becomes
// the label.
static const char *bind_name;           // NAME= label; none when blank
static int bind_name_given;             // a NAME= clause was written
// Set when the first entity takes an explicit label, so that a second one in the same statement is
// refused. Reading a new BIND clause resets it.
static int bind_flag;                   // the NAME= label has been used
// Valid while zor_match_procedure runs its declaration or component matcher. It is reset to null
// on entry, so a value left by an earlier error cannot reach the next statement.
static zor_symbol *procedure_interface; // PROCEDURE ( name ); none: ( )
static zor_locus type_locus;            // the name of TYPE ( name )
// The symtree node that get_proc_name newly made in the procedure's own scope. It is non-null only
// between that call and the acceptance or failure of the heading.
static zor_symtree *shared_node;
// The outermost namespace that the records in module_entries belong to. note_module_entry empties
// the map when this changes, and zor_entry_body ignores the map for another unit.
static const zor_namespace *module_entries_unit;
static std::unordered_map<const zor_symbol *, const zor_namespace *> module_entries;
// Symbols that a name stopped standing for while code may still hold them:
// the earlier statements' expressions point to a symbol without holding a
// reference.  Each keeps the reference its name held until its unit is
// freed (zor_release_retired_symbols).
static std::vector<zor_symbol *> retired_symbols;

// Puts the parse state back to its initial values. Pointers are overwritten, not freed: the
// references of retired symbols are given up by zor_release_retired_symbols and the specifications
// by free_current_specs. Swapping with an empty container drops its storage along with its
// elements, which clear() need not do.
void zor_decl_reset() {
  std::vector<zor_symbol *>().swap(retired_symbols);
  zor_ts_locus = zor_locus{};
  zor_ts_locus_end = nullptr;
  current_ts = zor_typespec{};
  current_attr = symbol_attribute{};
  current_as = nullptr;
  current_cas = nullptr;
  seen_colon = old_char_selector = suppress_kindspec = 0;
  bind_name = nullptr;
  bind_name_given = bind_flag = 0;
  procedure_interface = nullptr;
  type_locus = zor_locus{};
  shared_node = nullptr;
  module_entries_unit = nullptr;
  std::unordered_map<const zor_symbol *, const zor_namespace *>().swap(module_entries);
}

// The attribute keywords of a type declaration statement.
enum decl_types : int {
  // The values are indexes: attr_name looks up its text by them and match_attr_spec counts with
  // them. DECL_NONE has to stay last, since it sizes those counting arrays and bounds their loops.
  DECL_ALLOCATABLE = 0, DECL_DIMENSION, DECL_EXTERNAL, DECL_IN, DECL_OUT,
  DECL_INOUT, DECL_INTRINSIC, DECL_OPTIONAL, DECL_BIND, DECL_PARAMETER,
  DECL_POINTER, DECL_PRIVATE, DECL_PUBLIC, DECL_SAVE, DECL_VALUE,
  DECL_VOLATILE, DECL_ASYNC, DECL_PROTECTED, DECL_COLON, DECL_TARGET,
  DECL_CODIMENSION, DECL_NONE
};
// Adding an attribute breaks this on purpose as a reminder that names[] in attr_name must gain an
// entry at the same position. With 21 values before DECL_NONE, the indexes run from 0 to 20.
static_assert(DECL_NONE == 21);

// The leading comma is part of each attribute pattern, so the loop in match_attr_spec needs no
// separator step. The BIND row stops before its closing parenthesis because a NAME= clause may
// follow, and DIMENSION and CODIMENSION stop before their specifications. The row with a null
// pattern ends the table and carries the value that stands for no match.
static const mstring decl_table[] = {
    {", allocatable", nullptr, DECL_ALLOCATABLE},
    {", asynchronous", nullptr, DECL_ASYNC},
    {", bind ( c", nullptr, DECL_BIND},
    {", dimension", nullptr, DECL_DIMENSION},
    {", external", nullptr, DECL_EXTERNAL},
    {", intent ( in )", nullptr, DECL_IN},
    {", intent ( out )", nullptr, DECL_OUT},
    {", intent ( in out )", nullptr, DECL_INOUT},
    {", intrinsic", nullptr, DECL_INTRINSIC},
    {", optional", nullptr, DECL_OPTIONAL},
    {", parameter", nullptr, DECL_PARAMETER},
    {", pointer", nullptr, DECL_POINTER},
    {", private", nullptr, DECL_PRIVATE},
    {", protected", nullptr, DECL_PROTECTED},
    {", public", nullptr, DECL_PUBLIC},
    {", save", nullptr, DECL_SAVE},
    {", value", nullptr, DECL_VALUE},
    {", volatile", nullptr, DECL_VOLATILE},
    {", target", nullptr, DECL_TARGET},
    {", codimension", nullptr, DECL_CODIMENSION},
    {"::", nullptr, DECL_COLON},
    {nullptr, nullptr, DECL_NONE},
};

// The attribute keywords of PROCEDURE declarations and components.
enum pdecl_types : int {
  // One enumeration serves two tables: pdecl_table for declarations, which has no PASS or NOPASS,
  // and pcomp_table for components, which has no INTENT, OPTIONAL or SAVE. A keyword missing from
  // the table in use comes back as PDECL_NONE.
  PDECL_PUBLIC = 0, PDECL_PRIVATE, PDECL_INTENT_IN, PDECL_INTENT_OUT,
  PDECL_INTENT_INOUT, PDECL_OPTIONAL, PDECL_POINTER, PDECL_SAVE, PDECL_COLON,
  PDECL_PASS, PDECL_NOPASS, PDECL_NONE
};

static const mstring pdecl_table[] = {
    {", intent ( in out )", nullptr, PDECL_INTENT_INOUT},
    {", optional", nullptr, PDECL_OPTIONAL},
    {", pointer", nullptr, PDECL_POINTER},
    {", save", nullptr, PDECL_SAVE},
    {", public", nullptr, PDECL_PUBLIC},
    {", private", nullptr, PDECL_PRIVATE},
    {", intent ( in )", nullptr, PDECL_INTENT_IN},
    {", intent ( out )", nullptr, PDECL_INTENT_OUT},
    {" ::", nullptr, PDECL_COLON},
    {nullptr, nullptr, PDECL_NONE},
};

// The PASS row includes the opening parenthesis, so procedure_component can read the argument name
// straight after the match.
static const mstring pcomp_table[] = {
    {", pointer", nullptr, PDECL_POINTER},
    {", pass(", nullptr, PDECL_PASS},
    {", public", nullptr, PDECL_PUBLIC},
    {", private", nullptr, PDECL_PRIVATE},
    {", nopass", nullptr, PDECL_NOPASS},
    {" ::", nullptr, PDECL_COLON},
    {nullptr, nullptr, PDECL_NONE},
};

// The printable name of an attribute keyword, for messages.
static const char *attr_name(int d) {
  // In the order of decl_types. The null entry sits at DECL_COLON (18), which is a list terminator
  // and has no attribute name.
  static const char *const names[] = {
      "ALLOCATABLE", "DIMENSION", "EXTERNAL", "INTENT (IN)", "INTENT (OUT)",
      "INTENT (IN OUT)", "INTRINSIC", "OPTIONAL", "BIND(C)", "PARAMETER",
      "POINTER", "PRIVATE", "PUBLIC", "SAVE", "VALUE", "VOLATILE",
      "ASYNCHRONOUS", "PROTECTED", nullptr, "TARGET", "CODIMENSION"};
  // The range test comes first so that names[d] is not read out of bounds. The null test then
  // catches DECL_COLON.
  if (d < 0 || d > DECL_CODIMENSION || names[d] == nullptr)
    zor_internal_error("attr_name(): Bad attribute");
  return names[d];
}

// Clearing the pointers after the release makes repeated calls harmless: a failed match_attr_spec
// calls this, and zor_match_data_decl calls it again in its own cleanup.
static void free_current_specs() {
  zor_free_array_spec(current_as);
  current_as = nullptr;
  zor_free_coarray_spec(current_cas);
  current_cas = nullptr;
}

// Whether the procedure being parsed is PURE or ELEMENTAL.
static bool in_pure_procedure() {
  // Walks outwards from the current scope. Scopes without a proc_name are passed over, and the
  // first one with a name decides.
  for (zor_namespace *ns = zor_current_ns; ns != nullptr; ns = ns->parent) {
    zor_symbol *p = ns->proc_name;
    if (p != nullptr && (p->attr.flavor == FL_PROCEDURE || p->attr.function ||
                         p->attr.subroutine))
      return p->attr.pure || p->attr.elemental;
    // A named scope that is not a procedure, such as a module, ends the search, so nothing outside
    // it is consulted.
    if (p != nullptr) return false;
  }
  return false;
}

// A null name equals nothing, not even another null. match_result relies on this when
// zor_match_entry passes a null function name.
static bool same_name(const char *a, const char *b) {
  return a != nullptr && b != nullptr && strcmp(a, b) == 0;
}

// Tests the innermost state alone. Inside a derived type definition or a procedure of the module
// the answer is therefore false.
static bool in_module_spec() { return zor_current_state() == COMP_MODULE; }

// ---------------------------------------------------------------------------
// Kind and length selectors
// ---------------------------------------------------------------------------

// The kind expression of a kind selector, checked against the type of `ts`
// and stored in it (while suppress_kindspec is set, any expression is read
// and thrown away and the kind stays the default).
static match match_kind(zor_typespec *ts) {
  zor_expr *e = nullptr;
  match m = zor_match_expr(&e);
  // While suppressed, the expression is parsed just to move past it. It is neither checked nor
  // evaluated, and ts keeps the default kind that the caller stored.
  if (suppress_kindspec) {
    zor_free_expr(e);
    return m;
  }
  // The opening of the selector has already been read, so a missing expression is an error here
  // and not a reason to try another statement.
  if (m == MATCH_NO) {
    zor_error("Expected initialization expression at %L", &zor_current_locus);
    return MATCH_ERROR;
  }
  if (m != MATCH_YES) return m;
  if (zor_check_init_expr(e) == FAILURE) {
    zor_free_expr(e);
    return MATCH_ERROR;
  }
  if (e->rank != 0) {
    zor_error("Expected scalar initialization expression at %L", &e->where);
    zor_free_expr(e);
    return MATCH_ERROR;
  }
  int kind = 0;
  // zor_extract_int returns null on success and the text of a message on failure.
  const char *msg = zor_extract_int(e, &kind);
  if (msg != nullptr) {
    zor_error(msg);
    zor_free_expr(e);
    return MATCH_ERROR;
  }
  // A negative result means that the type has no such kind. ts->type must therefore be set before
  // this function is called.
  if (zor_validate_kind(ts->type, kind) < 0) {
    zor_error("Kind %d not supported for type %s at %L", kind,
              zor_basic_typename(ts->type), &e->where);
    zor_free_expr(e);
    return MATCH_ERROR;
  }
  zor_free_expr(e);
  // For CHARACTER the kind is checked but not stored. match_char_spec sets the default character
  // kind itself.
  if (ts->type != BT_CHARACTER) ts->kind = kind;
  return MATCH_YES;
}

// ( [KIND =] kind-expr )
match zor_match_kind_spec(zor_typespec *ts) {
  // Remembered so that a result other than MATCH_YES puts the position back before "(".
  // zor_match_type_spec relies on this when it goes on to try the "*n" form after MATCH_NO.
  const zor_locus where = zor_current_locus;
  if (zor_match_char('(') != MATCH_YES) return MATCH_NO;
  (void)zor_match(" kind =");
  match m = match_kind(ts);
  if (m == MATCH_YES && zor_match_char(')') != MATCH_YES) {
    zor_error("Missing right paren at %C");
    m = MATCH_ERROR;
  }
  if (m != MATCH_YES) zor_current_locus = where;
  return m;
}

// * n   (the old-style kind of INTEGER*4, REAL*8, COMPLEX*16, ...)
static match match_old_kind_spec(zor_typespec *ts) {
  // When no digits follow the "*", the position goes back to before it and the star stays
  // available to the caller's next match.
  const zor_locus where = zor_current_locus;
  if (zor_match_char('*') != MATCH_YES) return MATCH_NO;
  int n = 0;
  match m = zor_match_small_literal_int(&n, 0);
  if (m != MATCH_YES) {
    zor_current_locus = where;
    return m;
  }
  int kind = n;
  // COMPLEX*n counts the bytes of both parts, while the kind is that of one part: COMPLEX*16 gives
  // kind 8. An odd n such as 7 cannot be halved and becomes -1, which the next test refuses.
  if (ts->type == BT_COMPLEX) kind = n % 2 == 0 ? n / 2 : -1;
  if (kind < 0 || zor_validate_kind(ts->type, kind) < 0) {
    zor_error("Old-style kind %d not supported for type %s at %C", n,
              zor_basic_typename(ts->type));
    return MATCH_ERROR;
  }
  ts->kind = kind;
  return MATCH_YES;
}

// A length value: "*" (assumed; no expression) or an expression that the
// declaration's scope can evaluate on entry.
static match char_len_param_value(zor_expr **expr) {
  *expr = nullptr;
  // Success with a null expression is how an assumed length is told apart from a missing one,
  // which is MATCH_NO. Callers have to keep that difference, as match_char_spec does with
  // seen_length.
  if (zor_match_char('*') == MATCH_YES) return MATCH_YES;
  match m = zor_match_expr(expr);
  // Failure frees the expression and clears the pointer, so callers that return at once on
  // MATCH_ERROR have nothing to release.
  if (m == MATCH_YES && zor_simplify_spec_expr(*expr) == FAILURE) {
    zor_free_expr(*expr);
    *expr = nullptr;
    return MATCH_ERROR;
  }
  return m;
}

// * n  or  * ( length-value )
static match match_char_length(zor_expr **expr) {
  *expr = nullptr;
  // Three forms come out of this: "*8" gives the constant 8, "*(n+1)" gives the expression, and
  // "*(*)" gives MATCH_YES with a null expression for an assumed length.
  if (zor_match_char('*') != MATCH_YES) return MATCH_NO;
  int length = 0;
  match m = zor_match_small_literal_int(&length, 0);
  if (m == MATCH_ERROR) return m;
  if (m == MATCH_YES) {
    *expr = zor_int_expr(length);
    return MATCH_YES;
  }
  // Once the star is read the statement is committed to a length. Anything other than a number or
  // a parenthesis is therefore an error, not MATCH_NO.
  if (zor_match_char('(') != MATCH_YES) goto syntax;
  m = char_len_param_value(expr);
  if (m == MATCH_ERROR) return m;
  if (m == MATCH_NO) goto syntax;
  if (zor_match_char(')') != MATCH_YES) {
    zor_free_expr(*expr);
    *expr = nullptr;
    goto syntax;
  }
  return MATCH_YES;

syntax:
  zor_error("Syntax error in character length specification at %C");
  return MATCH_ERROR;
}

// False for a null expression, which is an assumed length, and for a length that is not yet
// constant. Only a known negative integer is replaced by zero in match_char_spec.
static bool negative_constant(zor_expr *e) {
  int v = 0;
  return e != nullptr && e->type == EXPR_CONSTANT && e->ts.type == BT_INTEGER &&
         zor_extract_int(e, &v) == nullptr && v < 0;
}

// The CHARACTER selector: *len, ( len ), ( LEN = len [, KIND = kind] ),
// ( KIND = kind [, LEN = len] ), ( len , [KIND =] kind ).
static match match_char_spec(zor_typespec *ts, int kind_flag) {
  // A copy is used so that match_kind has a type to check against without touching ts, which keeps
  // whatever the final assignments below give it.
  zor_typespec kind_ts = *ts;  // receives and checks a KIND= value
  zor_expr *len = nullptr;
  bool seen_length = false;
  match m = MATCH_YES;
  old_char_selector = 0;

  // Without kind_flag no selector is read, and the declaration gets the default kind and length 1.
  if (kind_flag) {
    m = match_char_length(&len);
    if (m == MATCH_ERROR) return m;
    if (m == MATCH_YES) {
      old_char_selector = 1;
      seen_length = true;
    } else if (zor_match_char('(') == MATCH_YES) {
      if (zor_match(" kind =") == MATCH_YES) {
        m = match_kind(&kind_ts);
        // A plain return is enough here because no length has been read yet. Once len holds an
        // expression, the failing paths go through the error label, which frees it.
        if (m == MATCH_ERROR) return m;
        if (m == MATCH_NO) goto syntax;
        if (zor_match(" , len =") == MATCH_YES) {
          m = char_len_param_value(&len);
          if (m == MATCH_ERROR) return m;
          if (m == MATCH_NO) goto syntax;
          seen_length = true;
        }
      } else if (zor_match(" len =") == MATCH_YES) {
        m = char_len_param_value(&len);
        if (m == MATCH_ERROR) return m;
        if (m == MATCH_NO) goto syntax;
        seen_length = true;
        if (zor_match(" , kind =") == MATCH_YES) {
          m = match_kind(&kind_ts);
          // len is already owned at this point, so the exit is the error label and not a return.
          // match_kind has reported the problem, which is why the message at syntax is skipped.
          if (m == MATCH_ERROR) goto error;
          if (m == MATCH_NO) goto syntax;
        }
      } else {
        m = char_len_param_value(&len);
        if (m == MATCH_ERROR) return m;
        if (m == MATCH_NO) goto syntax;
        seen_length = true;
        if (zor_match_char(',') == MATCH_YES) {
          (void)zor_match(" kind =");
          m = match_kind(&kind_ts);
          if (m == MATCH_ERROR) goto error;
          if (m == MATCH_NO) goto syntax;
        }
      }
      if (zor_match_char(')') != MATCH_YES) goto syntax;
    }
  }

  ts->kind = zor_default_character_kind();
  // One length record for the whole statement, made in the current scope. variable_decl hands it
  // on to entities that have no "*len" of their own.
  ts->cl = zor_get_charlen(zor_current_ns);
  // Three outcomes: no selector gives length 1, a negative constant such as len=-3 gives 0, and
  // otherwise the value read is stored, where null stands for "*".
  if (!seen_length) {
    ts->cl->length = zor_int_expr(1);
  } else if (negative_constant(len)) {
    zor_free_expr(len);
    ts->cl->length = zor_int_expr(0);
  } else {
    ts->cl->length = len;
  }
  return MATCH_YES;

syntax:
  zor_error("Syntax error in CHARACTER declaration at %C");
error:
  zor_free_expr(len);
  return MATCH_ERROR;
}

// ---------------------------------------------------------------------------
// Type keywords: INTEGER, REAL, ..., TYPE(name), with their kinds
// ---------------------------------------------------------------------------

// In free form a type keyword must be followed by one of these, so that a
// name such as "realpart" is not read as a type (")" closes the type of
// PROCEDURE ( type-spec )).
static bool type_keyword_ends() {
  // In fixed form blanks do not count, so the character after the keyword proves nothing and the
  // test is skipped.
  if (zor_current_form != FORM_FREE) return true;
  const char *p = zor_current_locus.nextc;
  if (p == nullptr) return false;
  int c = static_cast<unsigned char>(*p);
  return c == ' ' || c == '\t' || c == '(' || c == '*' || c == ',' || c == ':' || c == ')';
}

match zor_match_type_spec(zor_typespec *ts, int kind_flag) {
  // Cleared first, so a MATCH_NO from the letter test below leaves no type from an earlier
  // statement. A type accepted further down is either complete, as for BYTE or DOUBLE PRECISION,
  // or goes on to the common selector step at the end.
  zor_clear_ts(ts);
  char name[ZOR_MAX_SYMBOL_LEN + 1];

  // Every statement that is not an assignment is tried as a declaration;
  // one whose first two letters start no type keyword is passed at once.
  {
    zor_locus start = zor_current_locus;
    zor_gobble_whitespace();
    char first[3] = {static_cast<char>(zor_next_char()), 0, 0};
    first[1] = static_cast<char>(zor_next_char());
    // The two letters were only looked at. The position must go back because the patterns below
    // match the keyword from its start.
    zor_current_locus = start;
    // The first two letters of the type keywords tried below; "do" covers both DOUBLE forms and
    // "co" covers COMPLEX. A new type keyword needs its letters added here, or it will be passed
    // over before its pattern is tried.
    static constexpr const char *starts[] = {"in", "by", "ch", "re", "do", "co", "lo", "ty"};
    bool possible = false;
    for (const char *k : starts) possible = possible || (first[0] == k[0] && first[1] == k[1]);
    if (!possible) return MATCH_NO;
  }

  if (zor_match(" integer") == MATCH_YES) {
    ts->type = BT_INTEGER;
    ts->kind = zor_default_integer_kind(1);
  } else if (zor_match(" byte") == MATCH_YES) {
    ts->type = BT_INTEGER;
    ts->kind = 1;
    // BYTE and the two DOUBLE forms return here and below because they take no kind selector.
    return MATCH_YES;
  } else if (zor_match(" character") == MATCH_YES) {
    ts->type = BT_CHARACTER;
    // CHARACTER has a selector of its own with a length, so it leaves before the common kind step.
    return match_char_spec(ts, kind_flag);
  } else if (zor_match(" real") == MATCH_YES) {
    ts->type = BT_REAL;
    ts->kind = zor_default_real_kind(1);
  } else if (zor_match(" double precision") == MATCH_YES) {
    ts->type = BT_REAL;
    ts->kind = zor_default_double_kind();
    return MATCH_YES;
  } else if (zor_match(" complex") == MATCH_YES) {
    ts->type = BT_COMPLEX;
    ts->kind = zor_default_complex_kind();
  } else if (zor_match(" double complex") == MATCH_YES) {
    ts->type = BT_COMPLEX;
    ts->kind = zor_default_double_kind();
    return MATCH_YES;
  } else if (zor_match(" logical") == MATCH_YES) {
    ts->type = BT_LOGICAL;
    ts->kind = zor_default_logical_kind();
  } else if (zor_match(" type ( %n )", name) == MATCH_YES) {
    // Copied now and published in type_locus only once the type is accepted. zor_match_data_decl
    // later records its annotation at that position.
    const zor_locus name_locus = zor_def_locus;
    zor_symbol *sym = nullptr;
    if (zor_get_ha_symbol(name, &sym) != 0 || sym == nullptr) {
      zor_error("Type name '%s' at %C is ambiguous", name);
      return MATCH_ERROR;
    }
    // A name not yet known as a derived type becomes one here, which allows a pointer component to
    // mention a type defined further on. Whether a definition is needed is decided in
    // zor_match_data_decl.
    if (sym->attr.flavor != FL_DERIVED &&
        zor_add_flavor(&sym->attr, FL_DERIVED, sym->name) == FAILURE)
      return MATCH_ERROR;
    ts->type = BT_DERIVED;
    ts->kind = 0;
    ts->derived = sym;
    type_locus = name_locus;
    return MATCH_YES;
  } else {
    return MATCH_NO;
  }

  if (!kind_flag) return MATCH_YES;
  // In free form "realpart" begins with a type keyword but goes on with a letter. The type already
  // stored is cleared, so the caller sees MATCH_NO with an empty ts.
  if (!type_keyword_ends()) {
    zor_clear_ts(ts);
    return MATCH_NO;
  }
  // The parenthesised selector is tried before the "*n" form. If neither is there, the keyword
  // alone is a complete type with the default kind set above.
  match m = zor_match_kind_spec(ts);
  if (m == MATCH_NO) m = match_old_kind_spec(ts);
  return m == MATCH_NO ? MATCH_YES : m;
}

// ---------------------------------------------------------------------------
// BIND(C) clauses and binding labels
// ---------------------------------------------------------------------------

// A binding label names a C object: a letter or underscore, then letters,
// digits and underscores.
static bool c_identifier(const std::string &name) {
  // The letter ranges are spelled out, so the result does not depend on the locale as isalpha
  // could.
  auto letter = [](char c) { return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (name.empty() || !letter(name[0])) return false;
  for (char c : name)
    if (!letter(c) && !(c >= '0' && c <= '9')) return false;
  return true;
}

// The rest of a BIND clause after "bind ( c": ")" or ", NAME = label )".
// Sets bind_name (none for an all-blank label) and bind_name_given.
static match read_bind_label() {
  // Resets the three binding variables together, since a bare "bind(c)" must not inherit a label
  // from an earlier statement. A label is trimmed before it is checked: ' foo ' gives foo, a blank
  // string gives none, and 'a b' is refused because of the inner blank.
  bind_name = nullptr;
  bind_name_given = 0;
  bind_flag = 0;
  if (zor_match_char(')') == MATCH_YES) return MATCH_YES;
  if (zor_match_char(',') != MATCH_YES || zor_match(" name =") != MATCH_YES)
    goto syntax;
  {
    zor_expr *e = nullptr;
    match m = zor_match_init_expr(&e);
    if (m == MATCH_ERROR) return m;
    if (m == MATCH_NO || e->type != EXPR_CONSTANT ||
        e->ts.type != BT_CHARACTER || e->rank != 0) {
      zor_free_expr(e);
      zor_error("BIND name at %C must be a scalar CHARACTER initialization "
                "expression");
      return MATCH_ERROR;
    }
    // Copied with the stored length before the expression that owns the characters is freed.
    std::string label(e->value.character.string,
                      static_cast<size_t>(e->value.character.length));
    zor_free_expr(e);
    if (zor_match(" )") != MATCH_YES) goto syntax;
    const size_t first = label.find_first_not_of(' ');
    // Set before the blank test, so an all-blank label is remembered as given. Otherwise
    // set_binding would fall back to the variable's own name.
    bind_name_given = 1;
    if (first != std::string::npos) {
      const size_t last = label.find_last_not_of(' ');
      const std::string name = label.substr(first, last - first + 1);
      if (!c_identifier(name)) {
        zor_error("Invalid C identifier in BIND name at %C");
        return MATCH_ERROR;
      }
      // The name must outlive the local string, because symbols and common blocks keep the
      // pointer; zor_get_string provides storage that does.
      bind_name = zor_get_string(name.c_str());
    }
    return MATCH_YES;
  }

syntax:
  zor_error("Syntax error in BIND specification at %C");
  return MATCH_ERROR;
}

// The BIND clause of an attribute list.
static match match_rest_bind_attr() {
  // Reset here as well as in read_bind_label, so that the error return below also leaves no label
  // behind.
  bind_name = nullptr;
  bind_name_given = 0;
  bind_flag = 0;
  // A component of a derived type cannot carry a binding, so BIND in its attribute list is refused
  // before the label is read.
  if (zor_current_state() == COMP_DERIVED) {
    zor_error("Syntax error in type declaration at %C");
    return MATCH_ERROR;
  }
  return read_bind_label();
}

// Gives a BIND(C) variable its binding label and registers it.
static zor_try set_binding(zor_symbol *sym, zor_locus *where) {
  // Checked for each entity as it is built, because only then is it known that the BIND attribute
  // applies to a variable.
  if (!in_module_spec()) {
    zor_error("BIND(C) variable at %C must be a MODULE variable");
    return FAILURE;
  }
  if (bind_name_given) {
    // A label names one object. In "bind(c, name='x') :: a, b" the variable a takes x and sets
    // bind_flag, and b is then refused.
    if (bind_flag) {
      zor_error("Multiple variables specified with BIND(C) name at %C");
      return FAILURE;
    }
    bind_flag = 1;
    sym->bind = bind_name;
  } else {
    // Without a NAME= clause each variable uses its own name, so several may share one statement.
    sym->bind = sym->name;
  }
  // With a blank label sym->bind is null and there is nothing to register. A nonzero result from
  // zor_add_cbinding means failure.
  if (sym->bind != nullptr && zor_add_cbinding(sym->bind, CBIND_UNKNOWN, where))
    return FAILURE;
  return SUCCESS;
}

// ---------------------------------------------------------------------------
// Attribute lists
// ---------------------------------------------------------------------------

// { , attribute } ::   into current_attr, current_as and current_cas.
// MATCH_NO (position back, nothing kept) when the list does not end in "::".
static match match_attr_spec() {
  // Works in two passes: the loop reads the keywords and their specifications up to "::", then the
  // loops below look for duplicates and apply the attributes. Conflicts between attributes are
  // thus judged after the whole list is known to be one.
  const zor_locus start = zor_current_locus;
  int seen[DECL_NONE + 1] = {};
  zor_locus seen_at[DECL_NONE + 1] = {};
  zor_clear_attr(&current_attr);
  free_current_specs();
  match m = MATCH_YES;

  for (;;) {
    const int d = zor_match_strings(decl_table);
    // Covers a statement without a list, such as "integer x", as well as a list that does not end
    // in "::". The specifications read so far are freed because the caller will read the statement
    // on from the type.
    if (d == DECL_NONE) {
      zor_current_locus = start;
      free_current_specs();
      return MATCH_NO;
    }
    if (d == DECL_COLON) {
      seen_colon = 1;
      break;
    }
    if (d == DECL_BIND) {
      m = match_rest_bind_attr();
      if (m != MATCH_YES) goto cleanup;
    }
    seen[d]++;
    // Taken after the keyword, and after the whole clause for BIND. Later messages about this
    // attribute point here.
    seen_at[d] = zor_current_locus;
    if (d == DECL_DIMENSION) {
      zor_array_spec *as = nullptr;
      m = zor_match_array_spec(&as);
      if (m == MATCH_NO) {
        zor_error("Missing dimension specification at %C");
        m = MATCH_ERROR;
      }
      if (m == MATCH_ERROR) {
        zor_free_array_spec(as);
        goto cleanup;
      }
      // A second DIMENSION is still parsed so that the list can be read to its end. Its shape is
      // thrown away, and the duplicate loop below reports it.
      if (current_as == nullptr)
        current_as = as;
      else
        zor_free_array_spec(as);
    } else if (d == DECL_CODIMENSION) {
      // Reported at once, unlike other duplicates, because the coarray specification is read
      // straight into current_cas and a second one would overwrite the first.
      if (current_cas != nullptr) {
        zor_error("Duplicate CODIMENSION attribute at %C");
        m = MATCH_ERROR;
        goto cleanup;
      }
      m = zor_match_coarray_spec(&current_cas);
      if (m == MATCH_NO) {
        zor_error("Missing coarray specification at %C");
        m = MATCH_ERROR;
      }
      if (m == MATCH_ERROR) goto cleanup;
    }
  }

  for (int d = 0; d < DECL_NONE; d++)
    if (seen[d] > 1) {
      zor_error("Duplicate %s attribute at %L", attr_name(d), &seen_at[d]);
      m = MATCH_ERROR;
      goto cleanup;
    }

  for (int d = 0; d < DECL_NONE; d++) {
    if (!seen[d]) continue;
    zor_locus *where = &seen_at[d];
    // Components accept ALLOCATABLE, DIMENSION, POINTER and CODIMENSION from this list. PRIVATE
    // and PUBLIC are refused here too, before their module test is reached.
    if (zor_current_state() == COMP_DERIVED && d != DECL_ALLOCATABLE &&
        d != DECL_DIMENSION && d != DECL_POINTER && d != DECL_CODIMENSION) {
      zor_error("%s attribute at %L is not allowed in a TYPE definition",
                attr_name(d), where);
      m = MATCH_ERROR;
      goto cleanup;
    }
    zor_try t = SUCCESS;
    switch (d) {
    case DECL_ALLOCATABLE: t = zor_add_allocatable(&current_attr, where); break;
    // This sets just the flag. The shape stays in current_as until each entity takes a copy.
    case DECL_DIMENSION: t = zor_add_dimension(&current_attr, nullptr, where); break;
    case DECL_EXTERNAL: t = zor_add_external(&current_attr, where); break;
    case DECL_IN: t = zor_add_intent(&current_attr, INTENT_IN, where); break;
    case DECL_OUT: t = zor_add_intent(&current_attr, INTENT_OUT, where); break;
    case DECL_INOUT: t = zor_add_intent(&current_attr, INTENT_INOUT, where); break;
    case DECL_INTRINSIC: t = zor_add_intrinsic(&current_attr, where); break;
    case DECL_OPTIONAL: t = zor_add_optional(&current_attr, nullptr, where); break;
    case DECL_BIND: t = zor_add_bind(&current_attr, nullptr, where); break;
    case DECL_PARAMETER:
      t = zor_add_flavor(&current_attr, FL_PARAMETER, nullptr, where);
      break;
    case DECL_POINTER: t = zor_add_pointer(&current_attr, nullptr, where); break;
    case DECL_PRIVATE:
      // Access can be given where the innermost state is the module itself, so the attribute is
      // refused inside a program or a procedure.
      if (!in_module_spec()) {
        zor_error("PRIVATE attribute not allowed at %C");
        t = FAILURE;
      } else {
        t = zor_add_access(&current_attr, ACCESS_PRIVATE, nullptr, where);
      }
      break;
    case DECL_PUBLIC:
      if (!in_module_spec()) {
        zor_error("PUBLIC attribute not allowed at %C");
        t = FAILURE;
      } else {
        t = zor_add_access(&current_attr, ACCESS_PUBLIC, nullptr, where);
      }
      break;
    case DECL_SAVE: t = zor_add_save(&current_attr, nullptr, where); break;
    case DECL_VALUE: t = zor_add_value(&current_attr, where); break;
    case DECL_VOLATILE: t = zor_add_volatile(&current_attr, where); break;
    case DECL_ASYNC: t = zor_add_async(&current_attr, where); break;
    case DECL_PROTECTED: t = zor_add_protected(&current_attr, where); break;
    case DECL_TARGET: t = zor_add_target(&current_attr, where); break;
    // Has no flag in current_attr: a non-null current_cas is what carries it to the entities.
    case DECL_CODIMENSION: break;
    default: zor_internal_error("match_attr_spec(): Bad attribute");
    }
    if (t == FAILURE) {
      m = MATCH_ERROR;
      goto cleanup;
    }
  }
  return MATCH_YES;

cleanup:
  // Reached after an error has been reported. The position goes back to the start of the list and
  // both specifications are released, so nothing of the failed list reaches an entity.
  zor_current_locus = start;
  free_current_specs();
  return m;
}

// ---------------------------------------------------------------------------
// Symbols and components of a declaration
// ---------------------------------------------------------------------------

// The symbol an entity name stands for: inside a procedure heading directly
// in an interface block, the interface block's own name is that symbol;
// every other name is found or created in the current scope.  Returns as
// zor_get_symbol.
static int find_special(const char *name, zor_symbol **result) {
  // The test looks at two levels: the innermost construct must be a procedure heading and the one
  // around it an interface block with a symbol. Both build_sym and attr_decl1 go through here, so
  // declarations and attribute statements agree on what a name means.
  const zor_state_data *s = zor_state_stack;
  if ((s->state == COMP_SUBROUTINE || s->state == COMP_FUNCTION) &&
      s->previous != nullptr && s->previous->state == COMP_INTERFACE &&
      s->previous->sym != nullptr && same_name(s->previous->sym->name, name)) {
    *result = s->previous->sym;
    // The symbol belongs to the interface block and is about to change, so its data is saved first
    // for the undo of a failed statement.
    zor_save_symbol_data(*result);
    return 0;
  }
  return zor_get_symbol(name, nullptr, result);
}

// Builds the symbol of one entity from the parse state; takes ownership
// of `*as` and `*cas` (cleared).  None after reporting.
static zor_symbol *build_sym(const char *name, zor_charlen *cl,
                             zor_array_spec **as, zor_coarray_spec **cas,
                             zor_locus *where) {
  zor_symbol *sym = nullptr;
  if (find_special(name, &sym) != 0) return nullptr;

  // A symbol that already got its type by implicit typing may be declared with that same type.
  // zor_add_type is skipped in that case, and a different type goes through it and its conflict
  // checks.
  const bool same_implicit =
      sym->attr.implicit_type && sym->ts.type == current_ts.type &&
      sym->ts.kind == current_ts.kind && sym->ts.derived == current_ts.derived;
  if (!same_implicit && zor_add_type(sym, &current_ts, where) == FAILURE)
    return nullptr;
  if (current_ts.type == BT_CHARACTER) {
    // Each entity gets a length record of its own with a copied length. init_symbol may fill in
    // the length of a named constant with assumed length, and a shared record would then change
    // the other entities of the statement.
    sym->ts.cl = zor_get_charlen(zor_current_ns);
    sym->ts.cl->length = cl != nullptr ? zor_copy_expr(cl->length) : nullptr;
  }

  if (*as != nullptr) {
    // The caller's pointer is cleared before the transfer, so its cleanup cannot free the shape a
    // second time. On failure the symbol did not take it, and it is freed here.
    zor_array_spec *spec = *as;
    *as = nullptr;
    if (zor_set_array_spec(sym, spec, where) == FAILURE) {
      zor_free_array_spec(spec);
      return nullptr;
    }
  }
  if (*cas != nullptr) {
    if (sym->cas == nullptr)
      sym->cas = *cas;
    else
      zor_free_coarray_spec(*cas);
    *cas = nullptr;
  }

  symbol_attribute attr = current_attr;
  // The shape has already reached the symbol through zor_set_array_spec, so the flag from the list
  // is left out of the attributes copied.
  attr.dimension = 0;
  if (zor_copy_attr(&sym->attr, &attr, where) == FAILURE) return nullptr;
  // Comes after the attributes are copied, so a conflict is reported before the label is used up
  // and registered.
  if (current_attr.bind && set_binding(sym, where) == FAILURE) return nullptr;
  sym->attr.no_restore = 1;
  return sym;
}

// The common length of the CHARACTER constants of an array constructor;
// 0 when it cannot be told.
static int constructor_char_length(zor_expr *e) {
  // -1 means that no element has been seen. ['ab','cd'] gives 2; ['ab','c'] gives 0 because the
  // lengths differ; an implied DO, an element that is not a constant, or an empty constructor also
  // gives 0.
  int length = -1;
  for (zor_constructor *c = e->value.constructor.c; c != nullptr; c = c->next) {
    zor_expr *x = c->expr;
    if (c->iterator != nullptr || x == nullptr || x->type != EXPR_CONSTANT ||
        x->ts.type != BT_CHARACTER)
      return 0;
    if (length >= 0 && x->value.character.length != length) return 0;
    length = x->value.character.length;
  }
  return length < 0 ? 0 : length;
}

// Pads a CHARACTER constant with blanks or cuts it to `length`.
static void fit_string(zor_expr *e, int length, zor_charlen *cl) {
  if (e == nullptr || e->type != EXPR_CONSTANT || e->ts.type != BT_CHARACTER)
    return;
  // A constant 'abc' fitted to 5 becomes 'abc' with two blanks, and fitted to 2 becomes 'ab'. The
  // buffer has one byte more than the length for the closing null, which is not counted in the
  // length.
  const int old = e->value.character.length;
  if (old != length) {
    auto *s = static_cast<char *>(zor_getmem(static_cast<size_t>(length) + 1));
    const int keep = old < length ? old : length;
    if (keep > 0) memcpy(s, e->value.character.string, static_cast<size_t>(keep));
    memset(s + keep, ' ', static_cast<size_t>(length - keep));
    s[length] = '\0';
    zor_free(e->value.character.string);
    e->value.character.string = s;
    e->value.character.length = length;
  }
  // Set even when the length already fits, so the constant refers to the length record of the
  // symbol it initialises.
  e->ts.cl = cl;
}

static bool types_differ(const zor_typespec &a, const zor_typespec &b) {
  // An unknown type is treated as equal, so no conversion is attempted on it. Derived types and
  // procedures are compared by category alone, and init_symbol leaves the rest to
  // zor_check_assign_symbol.
  if (a.type == BT_UNKNOWN || b.type == BT_UNKNOWN) return false;
  if (a.type != b.type) return true;
  if (a.type == BT_DERIVED || a.type == BT_PROCEDURE) return false;
  return a.kind != b.kind;
}

// Whether the array constructor `init` of rank-1 `sym` has, by the trip
// counts of its implied DOs, another size than `sym`; then the shape error
// is reported before the constructor is expanded, which could otherwise
// make millions of elements to be thrown away.
static bool init_size_differs(zor_symbol *sym, zor_expr *init) {
  if (init->type != EXPR_ARRAY || !sym->attr.dimension || sym->as == nullptr ||
      sym->as->rank != 1)
    return false;
  // A constructor beyond the expansion budget is refused by the expansion.
  long have = zor_constructor_trip_size(init);
  // A negative count means that the trips could not be counted. That case and an oversized
  // constructor are both left to the later steps.
  if (have < 0 || have > ZOR_MAX_EXPANSION) return false;
  bignum want = zor_array_spec_size(sym->as);
  if (want == nullptr) return false;
  // The copies keep `want` usable for the message and for big_free at the end. With an array of
  // size 3 and a constructor counting 1 to 5, the sizes 3 and 5 differ and the message ends in
  // (3/5).
  bool differs = bi_compare(big_copy(want), int64_to_bi(have)) != 0;
  if (differs) {
    std::string sw = bi_to_string(big_copy(want)), sh = std::to_string(have);
    zor_error("Array assignment at %L has different shape on dimension 1 (%s/%s)",
              &init->where, sw.c_str(), sh.c_str());
  }
  big_free(want);
  return differs;
}

// Attaches the initial value `*init` (taken, cleared) to `sym`.
static zor_try init_symbol(zor_symbol *sym, zor_expr **init_p) {
  // Takes over the expression at once, so each early exit has to go through fail, which frees it.
  // The caller's pointer is null from here on and its cleanup has nothing to release.
  zor_expr *init = *init_p;
  *init_p = nullptr;
  auto fail = [&] {
    zor_free_expr(init);
    return FAILURE;
  };

  // Catches a symbol made a named constant by an earlier statement and now given a value by an
  // ordinary declaration. In a PARAMETER statement current_attr.flavor is FL_PARAMETER and the
  // test lets it pass.
  if (current_attr.flavor != FL_PARAMETER && sym->attr.flavor == FL_PARAMETER) {
    zor_error("Initializer not allowed for PARAMETER '%s' at %C", sym->name);
    return fail();
  }
  if (sym->attr.flavor == FL_UNKNOWN &&
      zor_add_flavor(&sym->attr, FL_VARIABLE, sym->name) == FAILURE)
    return fail();
  if (sym->attr.data) {
    zor_error("Variable '%s' at %C with an initializer already appears in a "
              "DATA statement", sym->name);
    return fail();
  }

  // Must come before zor_check_init_expr, so that a constructor of the wrong size is refused while
  // it is still unexpanded.
  if (init_size_differs(sym, init)) return fail();

  // Marks the symbol as the one being initialised while its own expression is checked. The mark is
  // removed before the result is looked at, so a failure cannot leave it set.
  sym->attr.current = 1;
  zor_try t = zor_check_init_expr(init);
  sym->attr.current = 0;
  if (t == FAILURE || zor_simplify_expr(init) == FAILURE) return fail();

  // A scalar value for an array stands for all its elements and takes the rank of the symbol, as
  // in "integer :: a(3) = 0".
  if (sym->attr.dimension && sym->as != nullptr && init->rank == 0)
    init->rank = sym->as->rank;
  if (sym->attr.flavor == FL_PARAMETER && sym->as != nullptr) {
    // The bounds of a named constant are initialization expressions: the
    // intrinsic references in them are checked and folded there.
    for (int i = 0; i < sym->as->rank && i < ZOR_MAX_DIMENSIONS; i++) {
      if (zor_check_init_expr(sym->as->lower[i]) == FAILURE ||
          zor_check_init_expr(sym->as->upper[i]) == FAILURE)
        return fail();
    }
    if (!zor_constant_array_spec(sym->as, 1)) return fail();
  }

  if (sym->ts.type == BT_CHARACTER && sym->ts.cl != nullptr) {
    zor_charlen *cl = sym->ts.cl;
    // With an assumed length a named constant takes the length of its value: character(*),
    // parameter :: s = 'abc' gets length 3. A variable has no such value to go by for its whole
    // life and is refused.
    if (cl->length == nullptr && !sym->attr.dummy) {
      if (sym->attr.flavor != FL_PARAMETER) {
        zor_error("Assumed length character variable '%s' at %C must be a "
                  "PARAMETER", sym->name);
        return fail();
      }
      int length = 0;
      if (init->type == EXPR_ARRAY)
        length = constructor_char_length(init);
      else if (init->type == EXPR_CONSTANT && init->ts.type == BT_CHARACTER)
        length = init->value.character.length;
      cl->length = zor_int_expr(length);
    } else if (sym->attr.flavor == FL_PARAMETER && cl->length != nullptr &&
               (init->type == EXPR_CONSTANT || init->type == EXPR_ARRAY)) {
      // A fixed length is forced onto the value: with length 5, 'abc' is padded to five
      // characters, and in an array constructor the constants outside implied DOs are fitted one
      // by one.
      int length = 0;
      if (zor_simplify_expr(cl->length) == FAILURE ||
          cl->length->type != EXPR_CONSTANT ||
          zor_extract_int(cl->length, &length) != nullptr) {
        zor_error("CHARACTER PARAMETER at %C must have a constant length");
        return fail();
      }
      // A negative length counts as zero, as in match_char_spec. Here it can also come from an
      // expression that only now became constant.
      if (length < 0) length = 0;
      if (init->type == EXPR_CONSTANT) {
        fit_string(init, length, cl);
      } else {
        for (zor_constructor *c = init->value.constructor.c; c != nullptr;
             c = c->next)
          if (c->iterator == nullptr) fit_string(c->expr, length, cl);
      }
    }
  }

  if (types_differ(sym->ts, init->ts)) {
    // A BOZ constant is tried first because it has its own rules of assignment. A non-null result
    // replaces the initializer, and null means that the ordinary conversion applies.
    zor_expr *boz = zor_assign_boz(&sym->ts, init);
    if (boz != nullptr) {
      zor_free_expr(init);
      init = boz;
    } else if (zor_convert_type(init, &sym->ts, 1) == FAILURE ||
               zor_simplify_expr(init) == FAILURE) {
      return fail();
    }
  }

  // Runs after the length and type adjustments, so it judges the value in the form in which it
  // will be stored.
  if (zor_check_assign_symbol(sym, init) == FAILURE) return fail();
  // A value the symbol had before the statement belongs to its saved state,
  // which the commit frees and the undo restores.
  if (sym->old_symbol == nullptr || sym->old_symbol->value != sym->value)
    zor_free_expr(sym->value);
  sym->value = init;
  return SUCCESS;
}

// Adds one component to the derived type being defined; takes ownership
// of `*as` and `*cas` (cleared).
static zor_try build_struct(const char *name, zor_charlen *cl,
                            zor_array_spec **as, zor_coarray_spec **cas) {
  // The type being defined is the symbol of the innermost construct. The checks on the declared
  // type come before zor_add_component, so a component refused by them is never added.
  zor_symbol *dt = zor_state_stack->sym;
  if (dt == nullptr) return FAILURE;
  // A type that held itself directly would have no finite size, so a component of its own type
  // must be a pointer.
  if (current_ts.type == BT_DERIVED && current_ts.derived == dt &&
      !current_attr.pointer) {
    zor_error("Component at %C must have the POINTER attribute");
    return FAILURE;
  }
  if (current_ts.type == BT_CHARACTER && (cl == nullptr || cl->length == nullptr)) {
    zor_error("CHARACTER component at %C cannot be assumed-size");
    return FAILURE;
  }
  zor_component *c = nullptr;
  if (zor_add_component(dt, name, &c) == FAILURE) return FAILURE;
  c->ts = current_ts;
  // Uses the record that variable_decl chose without copying it, so components without a "*len"
  // share the one of the statement.
  c->ts.cl = cl;
  c->pointer = current_attr.pointer;
  c->allocatable = current_attr.allocatable;
  c->dimension = current_attr.dimension || *as != nullptr;
  // The component owns both specifications from here on. The shape checks that follow can fail
  // without freeing them, because they stay attached to the component.
  c->as = *as;
  *as = nullptr;
  c->cas = *cas;
  *cas = nullptr;
  if (current_ts.type == BT_DERIVED && current_ts.derived != nullptr)
    current_ts.derived->attr.used = 1;

  // The required form depends on the attributes: POINTER and ALLOCATABLE components need a
  // deferred shape such as (:), and a plain array component needs explicit bounds such as (3).
  if (c->as != nullptr) {
    if (c->pointer) {
      if (c->as->type != AS_DEFERRED) {
        zor_error("POINTER array component of structure at %C must have a "
                  "deferred shape");
        return FAILURE;
      }
    } else if (c->allocatable) {
      if (c->as->type != AS_DEFERRED) {
        zor_error("ALLOCATABLE array component of structure at %C must have "
                  "a deferred shape");
        return FAILURE;
      }
    } else if (c->as->type != AS_EXPLICIT) {
      zor_error("Array component of structure at %C must have an explicit "
                "shape");
      return FAILURE;
    }
  }
  return SUCCESS;
}

// The default initialisation of the last component added.
static zor_try init_struct(zor_expr **init_p) {
  zor_expr *init = *init_p;
  *init_p = nullptr;
  // build_struct has just appended the component, so the last one in the list is the one being
  // initialised. variable_decl has to keep the two calls in that order for the same name.
  zor_symbol *dt = zor_state_stack->sym;
  zor_component *c = dt != nullptr ? dt->components : nullptr;
  while (c != nullptr && c->next != nullptr) c = c->next;
  if (c == nullptr || zor_check_init_expr(init) == FAILURE) {
    zor_free_expr(init);
    return FAILURE;
  }
  if (types_differ(c->ts, init->ts) &&
      (zor_convert_type(init, &c->ts, 1) == FAILURE ||
       zor_simplify_expr(init) == FAILURE)) {
    zor_free_expr(init);
    return FAILURE;
  }
  // Replaces whatever initializer the component had. The expression belongs to the component
  // afterwards.
  zor_free_expr(c->initializer);
  c->initializer = init;
  return SUCCESS;
}

// NULL ( )
match zor_match_null(zor_expr **result) {
  zor_gobble_whitespace();
  // Taken after the blanks and before the match, so the resulting expression points at the word
  // itself.
  zor_locus where = zor_current_locus;
  if (zor_match("null ( )") != MATCH_YES) return MATCH_NO;
  zor_symbol *sym = nullptr;
  if (zor_find_symbol("null", nullptr, 1, &sym) != 0) {
    zor_error("NULL() initialization at %C is ambiguous");
    return MATCH_ERROR;
  }
  // A visible symbol called null must be usable as the intrinsic function. It is marked as such,
  // and a user's entity with conflicting attributes makes the setter fail. When no such symbol is
  // in sight there is nothing to mark.
  if (sym != nullptr && sym->attr.proc != PROC_INTRINSIC) {
    zor_save_symbol_data(sym);
    if (zor_add_procedure(&sym->attr, PROC_INTRINSIC, sym->name) == FAILURE ||
        (!sym->attr.function &&
         zor_add_function(&sym->attr, sym->name) == FAILURE))
      return MATCH_ERROR;
  }
  *result = zor_null_expr(&where);
  return MATCH_YES;
}

// ---------------------------------------------------------------------------
// Type declaration statements
// ---------------------------------------------------------------------------

// name [array-spec] [*len] [coarray-spec] [= init | => NULL()]
static match variable_decl() {
  // Handles one entity for both variables and components. The optional parts must come in the
  // order tried here: shape, then length, then coarray specification, then value.
  char name[ZOR_MAX_SYMBOL_LEN + 1];
  zor_array_spec *as = nullptr;
  zor_coarray_spec *cas = nullptr;
  zor_charlen *cl = nullptr;
  zor_expr *initializer = nullptr, *char_len = nullptr;
  zor_symbol *sym = nullptr;
  bool has_init = false;
  zor_locus var_locus;

  match m = zor_match_name(name);
  if (m != MATCH_YES) goto cleanup;
  // Copied at once, since zor_def_locus is global and later name matches may move it.
  var_locus = zor_def_locus;

  m = zor_match_array_spec(&as);
  if (m == MATCH_ERROR) goto cleanup;
  // The entity's own shape replaces the one of the list: in "integer, dimension(3) :: a, b(5)" a
  // gets size 3 and b size 5. A copy is needed because current_as still serves the next names.
  if (m == MATCH_NO) as = zor_copy_array_spec(current_as);

  if (current_ts.type == BT_CHARACTER) {
    m = match_char_length(&char_len);
    if (m == MATCH_ERROR) goto cleanup;
    // Three sources of the length: a "*len" on the entity wins; an assumed length gives a fresh
    // record with a null length, so that no two entities share it; otherwise the record of the
    // statement is used.
    if (m == MATCH_YES) {
      cl = zor_get_charlen(zor_current_ns);
      cl->length = char_len;
    } else if (current_ts.cl != nullptr && current_ts.cl->length == nullptr) {
      cl = zor_get_charlen(zor_current_ns);
    } else {
      cl = current_ts.cl;
    }
  }

  m = zor_match_coarray_spec(&cas);
  if (m == MATCH_ERROR) goto cleanup;
  if (m == MATCH_NO) cas = zor_copy_coarray_spec(current_cas);

  // In a function with a separate RESULT variable, the function name no longer stands for the
  // value, so declaring it inside the body is refused.
  if (zor_current_state() == COMP_FUNCTION) {
    zor_symbol *proc = zor_current_ns->proc_name;
    if (proc != nullptr && proc->result != nullptr && proc->result != proc &&
        same_name(proc->name, name)) {
      zor_error("Function name '%s' not allowed at %C", name);
      m = MATCH_ERROR;
      goto cleanup;
    }
  }

  if (zor_current_state() == COMP_DERIVED) {
    if (build_struct(name, cl, &as, &cas) == FAILURE) {
      m = MATCH_ERROR;
      goto cleanup;
    }
  } else {
    sym = build_sym(name, cl, &as, &cas, &var_locus);
    if (sym == nullptr) {
      m = MATCH_ERROR;
      goto cleanup;
    }
  }

  // Values are read only after "::". Both "=>" and "=" are left unread without it.
  if (seen_colon) {
    // Tried before "=", because "=>" starts with the same character and would otherwise be read as
    // an ordinary initializer with a stray ">".
    if (zor_match(" =>") == MATCH_YES) {
      if (!current_attr.pointer) {
        zor_error("Initialization at %C isn't for a pointer variable");
        m = MATCH_ERROR;
        goto cleanup;
      }
      m = zor_match_null(&initializer);
      if (m == MATCH_NO) {
        zor_error("Pointer initialization requires a NULL at %C");
        m = MATCH_ERROR;
      }
      if (m == MATCH_ERROR) goto cleanup;
      // An initialised variable or pointer keeps its value between calls, which a PURE procedure
      // may not do. The same rule below exempts named constants, which hold no changing state.
      if (in_pure_procedure()) {
        zor_error("Initialization of pointer at %C is not allowed in a PURE "
                  "procedure");
        m = MATCH_ERROR;
        goto cleanup;
      }
      has_init = true;
    } else if (zor_match_char('=') == MATCH_YES) {
      if (current_attr.pointer) {
        zor_error("Pointer initialization at %C requires '=>', not '='");
        m = MATCH_ERROR;
        goto cleanup;
      }
      m = zor_match_expr(&initializer);
      if (m == MATCH_NO) {
        zor_error("Expected an initialization expression at %C");
        m = MATCH_ERROR;
      }
      if (m == MATCH_ERROR) goto cleanup;
      if (zor_simplify_expr(initializer) == FAILURE) {
        m = MATCH_ERROR;
        goto cleanup;
      }
      if (current_attr.flavor != FL_PARAMETER && in_pure_procedure()) {
        zor_error("Initialization of variable at %C is not allowed in a PURE "
                  "procedure");
        m = MATCH_ERROR;
        goto cleanup;
      }
      has_init = true;
    }
  }

  if (has_init) {
    const zor_try t = zor_current_state() == COMP_DERIVED
                          ? init_struct(&initializer)
                          : init_symbol(sym, &initializer);
    if (t == FAILURE) {
      m = MATCH_ERROR;
      goto cleanup;
    }
  }

  // Tested after the entity is built and after a value would have been read, so it also covers a
  // PARAMETER declaration without "::" in front of the names.
  if (current_attr.flavor == FL_PARAMETER && !has_init) {
    zor_error("PARAMETER at %L is missing an initializer", &var_locus);
    m = MATCH_ERROR;
    goto cleanup;
  }
  m = MATCH_YES;

cleanup:
  // Success passes through here as well. What build_sym, build_struct, init_struct or init_symbol
  // took over has been cleared in these variables, so only leftovers are freed.
  zor_free_expr(initializer);
  zor_free_array_spec(as);
  zor_free_coarray_spec(cas);
  return m;
}

// Whether a name of the host scopes of `ns` is ambiguous without being a
// derived type.
static bool ambiguous_type_name(zor_symbol *type) {
  // A scope without a host has no outer names to be ambiguous with.
  if (type->ns == nullptr || type->ns->parent == nullptr) return false;
  zor_symbol *found = nullptr;
  const int rc = zor_find_symbol(type->name, type->ns->parent, 1, &found);
  return rc != 0 && (found == nullptr || found->attr.flavor != FL_DERIVED);
}

// type-spec [ attribute-list :: ] entity { , entity }
match zor_match_data_decl() {
  // Reads the type, then the attribute list, then settles the type and the shared length and
  // bounds, and only then loops over the entities. The checks on shared parts are made once,
  // before copies of them are handed out.
  old_char_selector = 0;
  match m = zor_match_type_spec(&current_ts, 1);
  if (m != MATCH_YES) return m;
  seen_colon = 0;

  m = match_attr_spec();
  if (m == MATCH_ERROR) {
    // A bad attribute list leaves as MATCH_NO although an error was reported, so a caller cannot
    // take MATCH_NO from here to mean that no message was issued.
    m = MATCH_NO;
    goto cleanup;
  }
  if (m == MATCH_NO) zor_clear_attr(&current_attr);

  // An object of a derived type needs the definition, and the symbol may be replaced by the one
  // that holds it. A pointer may refer to a type that is defined later and keeps the symbol as it
  // is.
  if (current_ts.type == BT_DERIVED && !current_attr.pointer) {
    zor_symbol *def = zor_use_derived(current_ts.derived);
    if (def == nullptr) {
      m = MATCH_ERROR;
      goto cleanup;
    }
    current_ts.derived = def;
  }
  // Reports a type without components whose name is ambiguous in the host scopes. A pointer
  // component inside a type definition is exempt, since its target may still be defined.
  if (current_ts.type == BT_DERIVED && current_ts.derived->components == nullptr &&
      !(current_attr.pointer && zor_current_state() == COMP_DERIVED) &&
      ambiguous_type_name(current_ts.derived)) {
    zor_error("Derived type at %C has not been previously defined");
    m = MATCH_ERROR;
    goto cleanup;
  }

  // Accepts the old form "character*8, a". It applies only without "::", where a comma after the
  // length cannot introduce an attribute.
  if (!seen_colon && current_ts.type == BT_CHARACTER && old_char_selector)
    (void)zor_match_char(',');

  if (current_ts.type == BT_CHARACTER && current_ts.cl != nullptr &&
      current_ts.cl->length != nullptr) {
    // For named constants the length must be an initialization expression; for other entities it
    // is only simplified here.
    const zor_try t = current_attr.flavor == FL_PARAMETER
                          ? zor_check_init_expr(current_ts.cl->length)
                          : zor_simplify_expr(current_ts.cl->length);
    if (t == FAILURE) {
      m = MATCH_ERROR;
      goto cleanup;
    }
  }
  // The same demand for the bounds of the list's DIMENSION. A missing bound is skipped. Bounds
  // written on an entity itself are checked later, in init_symbol.
  if (current_attr.flavor == FL_PARAMETER && current_as != nullptr) {
    for (int i = 0; i < current_as->rank && i < ZOR_MAX_DIMENSIONS; i++)
      if ((current_as->lower[i] != nullptr &&
           zor_check_init_expr(current_as->lower[i]) == FAILURE) ||
          (current_as->upper[i] != nullptr &&
           zor_check_init_expr(current_as->upper[i]) == FAILURE)) {
        m = MATCH_ERROR;
        goto cleanup;
      }
  }

  // After an entity the statement either ends or goes on with a comma. Anything else, including a
  // comma with no name after it, falls out to the syntax error.
  for (;;) {
    m = variable_decl();
    if (m == MATCH_ERROR) goto cleanup;
    if (m == MATCH_NO) break;
    if (zor_match_eos() == MATCH_YES) goto done;
    if (zor_match_char(',') != MATCH_YES) break;
  }
  zor_error("Syntax error in data declaration at %C");
  m = MATCH_ERROR;
  goto cleanup;

done:
  // The type name is annotated only after the whole statement was accepted, so a failed
  // declaration leaves no annotation.
  if (current_ts.type == BT_DERIVED && current_ts.derived != nullptr)
    zor_annotate(ANNOT_DERIVED, &type_locus)->u.sym = current_ts.derived;
  m = MATCH_YES;

cleanup:
  free_current_specs();
  return m;
}

// ---------------------------------------------------------------------------
// PARAMETER statements
// ---------------------------------------------------------------------------

// name = initialization-expr
static match single_parameter() {
  zor_symbol *sym = nullptr;
  match m = zor_match_symbol(&sym, 0);
  if (m == MATCH_NO) {
    zor_error("Expected variable name at %C in PARAMETER statement");
    return MATCH_ERROR;
  }
  if (m != MATCH_YES) return m;
  if (zor_match_char('=') != MATCH_YES) {
    zor_error("Expected = sign in PARAMETER statement at %C");
    return MATCH_ERROR;
  }
  // The name becomes a named constant before its value is read. init_symbol depends on that flavor
  // for its checks of bounds and character lengths.
  if (zor_add_flavor(&sym->attr, FL_PARAMETER, sym->name) == FAILURE)
    return MATCH_ERROR;
  zor_expr *init = nullptr;
  m = zor_match_init_expr(&init);
  if (m == MATCH_NO) {
    zor_error("Expected expression at %C in PARAMETER statement");
    return MATCH_ERROR;
  }
  if (m != MATCH_YES) return m;
  // A name without a declared type gets its implicit type first, because init_symbol converts the
  // value to sym->ts.
  if (sym->ts.type == BT_UNKNOWN &&
      zor_set_default_type(sym, 1, nullptr) == FAILURE) {
    zor_free_expr(init);
    return MATCH_ERROR;
  }
  return init_symbol(sym, &init) == SUCCESS ? MATCH_YES : MATCH_ERROR;
}

// PARAMETER ( definition { , definition } ), after the keyword.
match zor_match_parameter() {
  if (zor_match_char('(') != MATCH_YES) return MATCH_NO;
  zor_clear_attr(&current_attr);
  // Makes init_symbol accept symbols of PARAMETER flavor; without it, its first test would refuse
  // the definitions of this statement.
  current_attr.flavor = FL_PARAMETER;
  match m;
  for (;;) {
    m = single_parameter();
    if (m != MATCH_YES) break;
    // The closing parenthesis and the end of the statement are matched as one. If anything follows
    // the parenthesis, the match fails and the missing comma is reported.
    if (zor_match(" )%t") == MATCH_YES) break;
    if (zor_match_char(',') != MATCH_YES) {
      zor_error("Unexpected characters in PARAMETER statement at %C");
      m = MATCH_ERROR;
      break;
    }
  }
  // The loop's exits all arrive here, so the PARAMETER flavor does not remain in current_attr for
  // the statements that follow.
  zor_clear_attr(&current_attr);
  return m;
}

// ---------------------------------------------------------------------------
// Derived type statements
// ---------------------------------------------------------------------------

// TYPE [ { , PRIVATE | , PUBLIC | , BIND(C) } :: ] name, after the keyword.
match zor_match_derived_decl() {
  // A type definition cannot be nested in another, so inside one the statement is left to other
  // matchers.
  if (zor_current_state() == COMP_DERIVED) return MATCH_NO;
  symbol_attribute attr;
  // The attributes are collected locally because the symbol is not known until the name is read.
  // They are applied after the checks on that name.
  zor_clear_attr(&attr);
  bool seen_attr = false;
  zor_compile_state unit = COMP_PROGRAM;
  (void)zor_enclosing_unit(&unit);

  for (;;) {
    if (zor_match(" , private") == MATCH_YES) {
      if (unit != COMP_MODULE) {
        zor_error("Derived type at %C can only be PRIVATE within a MODULE");
        return MATCH_ERROR;
      }
      if (zor_add_access(&attr, ACCESS_PRIVATE, nullptr) == FAILURE)
        return MATCH_ERROR;
    } else if (zor_match(" , public") == MATCH_YES) {
      if (unit != COMP_MODULE) {
        zor_error("Derived type at %C can only be PUBLIC within a MODULE");
        return MATCH_ERROR;
      }
      if (zor_add_access(&attr, ACCESS_PUBLIC, nullptr) == FAILURE)
        return MATCH_ERROR;
    } else if (zor_match(" , bind ( c )") == MATCH_YES) {
      if (zor_add_bind(&attr, nullptr) == FAILURE) return MATCH_ERROR;
    } else {
      break;
    }
    seen_attr = true;
  }

  const bool colon = zor_match(" ::") == MATCH_YES;
  if (!colon && seen_attr) {
    zor_error("Expected :: in TYPE definition at %C");
    return MATCH_ERROR;
  }
  char name[ZOR_MAX_SYMBOL_LEN + 1];
  // Without "::" a blank must separate the keyword from the name, and the statement must end after
  // it. "type(t) x" therefore does not match and remains a declaration.
  match m = zor_match(colon ? "%n%t" : "% %n%t", name);
  if (m != MATCH_YES) return m;

  static const char *const intrinsic_names[] = {
      "integer", "real", "character", "logical", "complex", "doubleprecision"};
  for (const char *t : intrinsic_names)
    if (strcmp(name, t) == 0) {
      zor_error("Type name '%s' at %C cannot be the same as an intrinsic type",
                name);
      return MATCH_ERROR;
    }

  zor_symbol *sym = nullptr;
  if (zor_get_symbol(name, nullptr, &sym) != 0) return MATCH_ERROR;
  // A name that already has a data type is a variable or function and cannot become a type.
  if (sym->ts.type != BT_UNKNOWN) {
    zor_error("Derived type name '%s' at %C already has a basic type of %s",
              sym->name, zor_basic_typename(sym->ts.type));
    return MATCH_ERROR;
  }
  if (sym->attr.flavor != FL_DERIVED &&
      zor_add_flavor(&sym->attr, FL_DERIVED, sym->name) == FAILURE)
    return MATCH_ERROR;
  // The component list serves as the mark of a finished definition. A symbol that was merely
  // mentioned as a type, and so has the flavor but no components, may still be defined.
  if (sym->components != nullptr) {
    zor_error("Derived type definition of '%s' at %C has already been defined",
              sym->name);
    return MATCH_ERROR;
  }
  if (attr.access != ACCESS_UNKNOWN &&
      zor_add_access(&sym->attr, attr.access, sym->name) == FAILURE)
    return MATCH_ERROR;
  if (attr.bind && zor_add_bind(&sym->attr, sym->name) == FAILURE)
    return MATCH_ERROR;
  zor_new_block = sym;
  return MATCH_YES;
}

// ---------------------------------------------------------------------------
// PROCEDURE declarations and procedure components
// ---------------------------------------------------------------------------

// [ , attribute ]... [ :: ] name [ => NULL() ] { , name [ => NULL() ] }
// Whether the chain of interfaces that starts at `ifc` (an interface may
// itself be declared with PROCEDURE(name)) reaches `sym`.  Only a name
// already used as an interface can close a cycle, and every link is checked
// as it is made, so the chain has no cycle.  The walk is bounded all the
// same, so that declarations made to build long chains stay linear.
constexpr int MAX_INTERFACE_CHAIN = 4096;

static bool interface_reaches(const zor_symbol *ifc, const zor_symbol *sym) {
  // Covers a declaration that names itself directly. The flavor test that follows would otherwise
  // dismiss a symbol that has no flavor yet.
  if (ifc == sym) return true;
  // Being named as an interface gives a symbol the procedure flavor and no type. A symbol without
  // those cannot already be part of a chain, which spares the walk in the common case.
  if (sym->attr.flavor != FL_PROCEDURE || sym->ts.type != BT_UNKNOWN) return false;
  // After "procedure(b) :: a", the statement "procedure(a) :: b" starts the walk at a, follows its
  // interface to b and finds the cycle. A symbol not declared through PROCEDURE ends the chain.
  for (int steps = 0; ifc != nullptr && steps < MAX_INTERFACE_CHAIN; steps++) {
    if (ifc == sym) return true;
    if (ifc->ts.type != BT_PROCEDURE) return false;
    ifc = ifc->ts.interface;
  }
  return false;
}

static match procedure_decl() {
  // The attributes are kept in local variables, not in current_attr, because they are applied to
  // each name after its type and interface have been set.
  zor_access access = ACCESS_UNKNOWN;
  zor_intent intent = INTENT_UNKNOWN;
  bool optional = false, pointer = false, save = false;

  for (bool more = true; more;) {
    const int d = zor_match_strings(pdecl_table);
    switch (d) {
    case PDECL_PUBLIC:
      if (access != ACCESS_UNKNOWN) {
        zor_error("Second ACCESS specification at %C");
        return MATCH_ERROR;
      }
      access = ACCESS_PUBLIC;
      break;
    case PDECL_PRIVATE:
      if (access != ACCESS_UNKNOWN) {
        zor_error("Second ACCESS-specification at %C");
        return MATCH_ERROR;
      }
      access = ACCESS_PRIVATE;
      break;
    case PDECL_INTENT_IN: case PDECL_INTENT_OUT: case PDECL_INTENT_INOUT:
      if (intent != INTENT_UNKNOWN) {
        zor_error("Multiple INTENT specification at %C");
        return MATCH_ERROR;
      }
      intent = d == PDECL_INTENT_IN ? INTENT_IN
               : d == PDECL_INTENT_OUT ? INTENT_OUT : INTENT_INOUT;
      break;
    case PDECL_OPTIONAL:
      if (optional) {
        zor_error("Duplicate OPTIONAL specification at %C");
        return MATCH_ERROR;
      }
      optional = true;
      break;
    case PDECL_POINTER:
      if (pointer) {
        zor_error("Duplicate POINTER specification at %C");
        return MATCH_ERROR;
      }
      pointer = true;
      break;
    case PDECL_SAVE:
      if (save) {
        zor_error("Duplicate SAVE specification at %C");
        return MATCH_ERROR;
      }
      save = true;
      break;
    // The "::" is optional: both its presence and the absence of a further attribute end the list.
    // A mistyped attribute therefore shows up as a missing name in the loop below.
    case PDECL_COLON: case PDECL_NONE:
      more = false;
      break;
    default:
      zor_internal_error("procedure_decl()- Bad decl");
    }
  }

  for (;;) {
    zor_symbol *sym = nullptr;
    match m = zor_match_symbol(&sym, 0);
    if (m == MATCH_NO) goto syntax;
    if (m != MATCH_YES) return m;
    zor_locus where = zor_def_locus;
    // An interface that is the entity itself, directly or through the
    // interfaces of other PROCEDURE declarations, would describe nothing.
    if (interface_reaches(procedure_interface, sym)) {
      zor_error("PROCEDURE '%s' at %L may not be used as its own interface",
                sym->name, &where);
      return MATCH_ERROR;
    }
    // Set before the attributes, so each entity refers to the interface whatever its kind. For
    // empty parentheses the interface is null.
    sym->ts.type = BT_PROCEDURE;
    sym->ts.interface = procedure_interface;
    if (access != ACCESS_UNKNOWN &&
        zor_add_access(&sym->attr, access, sym->name, &where) == FAILURE)
      return MATCH_ERROR;
    if (intent != INTENT_UNKNOWN &&
        zor_add_intent(&sym->attr, intent, &where) == FAILURE)
      return MATCH_ERROR;
    if (optional && zor_add_optional(&sym->attr, sym->name, &where) == FAILURE)
      return MATCH_ERROR;
    if (save && zor_add_save(&sym->attr, sym->name, &where) == FAILURE)
      return MATCH_ERROR;
    // A procedure pointer is a variable that may start as NULL(). Without POINTER the name is a
    // procedure, either a dummy or an external one.
    if (pointer) {
      if (zor_add_pointer(&sym->attr, sym->name, &where) == FAILURE)
        return MATCH_ERROR;
      if (zor_match(" =>") == MATCH_YES) {
        zor_gobble_whitespace();
        zor_locus null_at = zor_current_locus;
        if (zor_match("null ( )") != MATCH_YES) goto syntax;
        // A value from an earlier statement still belongs to the symbol's
        // saved state (the commit frees it, an undo puts it back).
        if (sym->old_symbol == nullptr || sym->old_symbol->value != sym->value)
          zor_free_expr(sym->value);
        sym->value = zor_null_expr(&null_at);
      }
      if (sym->attr.flavor != FL_VARIABLE &&
          zor_add_flavor(&sym->attr, FL_VARIABLE, sym->name, &where) == FAILURE)
        return MATCH_ERROR;
    } else {
      const procedure_type kind =
          sym->attr.dummy ? PROC_DUMMY : PROC_EXTERNAL;
      // A kind that an earlier statement gave is kept; only an unknown one is filled in.
      if (sym->attr.proc == PROC_UNKNOWN &&
          zor_add_procedure(&sym->attr, kind, sym->name, &where) == FAILURE)
        return MATCH_ERROR;
      if (!sym->attr.function && sym->attr.flavor != FL_PROCEDURE &&
          zor_add_flavor(&sym->attr, FL_PROCEDURE, sym->name, &where) == FAILURE)
        return MATCH_ERROR;
    }
    if (zor_match_eos() == MATCH_YES) return MATCH_YES;
    if (zor_match_char(',') != MATCH_YES) goto syntax;
  }

syntax:
  zor_error("Syntax error in PROCEDURE declaration at %C");
  return MATCH_ERROR;
}

// Takes back the components a failed statement added after `last` (the
// type's last component before it, or null): the symbols the statement
// made, which they point to, are freed when it is rejected.
static void drop_components_after(zor_symbol *dt, zor_component *last) {
  // Points at the link to cut, whether it is the head of the list or the next field of the last
  // old component, so an empty type needs no case of its own.
  zor_component **link = last != nullptr ? &last->next : &dt->components;
  zor_component *c = *link;
  *link = nullptr;
  zor_free_components(c);
}

static match procedure_component_names(zor_symbol *dt, zor_access access,
                                       int pass_arg, bool nopass);

// , POINTER [, PASS(arg) | , NOPASS] [, PUBLIC | , PRIVATE] :: name ...
static match procedure_component() {
  // Differs from procedure_decl in that POINTER and "::" are required and an unknown attribute is
  // an error. The names are read only after the attribute list has passed its checks.
  zor_access access = ACCESS_UNKNOWN;
  bool pointer = false, nopass = false, pass = false;
  int pass_arg = 0;
  zor_symbol *dt = zor_state_stack->sym;
  if (dt == nullptr) return MATCH_ERROR;

  for (bool more = true; more;) {
    const int d = zor_match_strings(pcomp_table);
    switch (d) {
    case PDECL_PUBLIC: case PDECL_PRIVATE:
      if (access != ACCESS_UNKNOWN) {
        zor_error("Second ACCESS specification at %C");
        return MATCH_ERROR;
      }
      access = d == PDECL_PUBLIC ? ACCESS_PUBLIC : ACCESS_PRIVATE;
      break;
    case PDECL_POINTER:
      if (pointer) {
        zor_error("Duplicate POINTER specification at %C");
        return MATCH_ERROR;
      }
      pointer = true;
      break;
    case PDECL_NOPASS:
      if (nopass) {
        zor_error("Duplicate NOPASS specification at %C");
        return MATCH_ERROR;
      }
      nopass = true;
      break;
    case PDECL_PASS: {
      if (pass) {
        zor_error("Second PASS specification at %C");
        return MATCH_ERROR;
      }
      pass = true;
      char arg[ZOR_MAX_SYMBOL_LEN + 1];
      match m = zor_match_name(arg);
      if (m == MATCH_NO) {
        zor_error("Missing PASS-name expected at %C");
        return MATCH_ERROR;
      }
      if (m != MATCH_YES) return m;
      if (zor_match_char(')') != MATCH_YES) {
        zor_error("Syntax error in PROCEDURE specification at %C");
        return MATCH_ERROR;
      }
      // Finds the named argument in the interface and keeps its position counted from 1: pass(b)
      // with arguments (a, b, c) gives 2. Zero means not found, and is also what an empty
      // interface leads to, so it is reported.
      int position = 0;
      if (procedure_interface != nullptr)
        for (zor_formal_arglist *f = procedure_interface->formal; f != nullptr;
             f = f->next) {
          position++;
          if (f->sym != nullptr && same_name(f->sym->name, arg)) {
            pass_arg = position;
            break;
          }
        }
      if (pass_arg == 0) {
        zor_error("Argument '%s' in PASS at %C not in procedure interface", arg);
        return MATCH_ERROR;
      }
      break;
    }
    case PDECL_COLON:
      more = false;
      break;
    case PDECL_NONE:
      zor_error("Syntax error in PROCEDURE specification at %C");
      return MATCH_ERROR;
    default:
      zor_internal_error("procedure_component(): Bad decl");
    }
  }
  if (!pointer) {
    zor_error("POINTER attribute required in PROCEDURE component at %C");
    return MATCH_ERROR;
  }
  // Checked after the list, because the two keywords may come in either order.
  if (pass && nopass) {
    zor_error("PASS() and NOPASS conflict at %C");
    return MATCH_ERROR;
  }

  // The end of the list before this statement. If a later name fails, the components already added
  // for earlier names are removed back to this point.
  zor_component *last = dt->components;
  while (last != nullptr && last->next != nullptr) last = last->next;
  const match m = procedure_component_names(dt, access, pass_arg, nopass);
  if (m != MATCH_YES) drop_components_after(dt, last);
  return m;
}

// The names of a procedure component statement, after "::".
static match procedure_component_names(zor_symbol *dt, zor_access access,
                                       int pass_arg, bool nopass) {
  for (;;) {
    char name[ZOR_MAX_SYMBOL_LEN + 1];
    match m = zor_match_name(name);
    if (m == MATCH_NO) goto syntax;
    if (m != MATCH_YES) return m;
    zor_component *c = nullptr;
    // The component is in the type's list from here on, even if the rest of its entry fails.
    // procedure_component removes it in that case.
    if (zor_add_component(dt, name, &c) == FAILURE) return MATCH_ERROR;
    c->ts.type = BT_PROCEDURE;
    c->ts.interface = procedure_interface;
    c->access = access;
    c->arg = pass_arg;
    c->nopass = nopass;
    c->pointer = 1;
    c->allocatable = 0;
    c->dimension = 0;
    if (zor_match(" =>") == MATCH_YES) {
      zor_gobble_whitespace();
      zor_locus null_at = zor_current_locus;
      if (zor_match("null ( )") != MATCH_YES) goto syntax;
      c->initializer = zor_null_expr(&null_at);
    }
    if (zor_match_eos() == MATCH_YES) return MATCH_YES;
    if (zor_match_char(',') != MATCH_YES) goto syntax;
  }

syntax:
  zor_error("Syntax error in PROCEDURE declaration at %C");
  return MATCH_ERROR;
}

// PROCEDURE ( type-spec ): an implicit interface of a function with that
// result type.  It is described by an artificial function symbol of the
// scope, one for each type and kind (a character length or a derived type
// gets one of its own), named so that it cannot meet a user's name.
static match typed_interface(zor_symbol **result) {
  // MATCH_NO puts the position back, so zor_match_procedure can read the same text as ")" or as an
  // interface name. The closing parenthesis belongs to the match: a name that merely begins like a
  // type is not taken.
  zor_locus start = zor_current_locus;
  zor_typespec ts;
  match m = zor_match_type_spec(&ts, 1);
  if (m != MATCH_YES || zor_match_char(')') != MATCH_YES) {
    zor_current_locus = start;
    return m == MATCH_ERROR ? m : MATCH_NO;
  }
  std::string type = zor_basic_typename(ts.type);
  for (char &c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Type and kind say everything about the simple types, so repeated uses find one symbol by its
  // name, such as _real_4 for a type printed as REAL with kind 4. Lengths and derived types do not
  // show in that name, so these cases get a number appended.
  const bool shared = ts.type != BT_CHARACTER && ts.type != BT_DERIVED;
  const char *name = zor_get_fstring("_%s_%d", type.c_str(), ts.kind);
  // One of its own: the first number not yet taken in the scope.
  for (int k = 1; !shared; k++) {
    name = zor_get_fstring("_%s_%d_%d", type.c_str(), ts.kind, k);
    if (zor_find_symtree(zor_current_ns->sym_root, name) == nullptr) break;
  }
  zor_symbol *sym = nullptr;
  if (zor_get_symbol(name, nullptr, &sym) != 0 || sym == nullptr) return MATCH_ERROR;
  // A shared symbol found again already has the procedure flavor and is used unchanged. Only a new
  // one is given its type, itself as result, and the function attributes.
  if (sym->attr.flavor != FL_PROCEDURE) {
    sym->ts = ts;
    sym->attr.artificial = 1;
    sym->result = sym;
    if (zor_add_flavor(&sym->attr, FL_PROCEDURE, sym->name) == FAILURE ||
        zor_add_function(&sym->attr, sym->name) == FAILURE)
      return MATCH_ERROR;
  }
  *result = sym;
  return MATCH_YES;
}

// PROCEDURE ( [interface-name | type-spec] ) ..., after "procedure (".
match zor_match_procedure() {
  procedure_interface = nullptr;
  // A type is tried first, then empty parentheses, then an interface name. typed_interface moves
  // back on MATCH_NO, so the later attempts start from the same place.
  if (match m = typed_interface(&procedure_interface); m != MATCH_NO) {
    if (m == MATCH_ERROR) return m;
  } else if (zor_match_char(')') != MATCH_YES) {
    char name[ZOR_MAX_SYMBOL_LEN + 1];
    match m = zor_match_name(name);
    if (m == MATCH_ERROR) return m;
    if (m == MATCH_NO) goto syntax;
    zor_symbol *ifc = nullptr;
    if (zor_get_ha_symbol(name, &ifc) != 0 || ifc == nullptr) return MATCH_ERROR;
    if (zor_match_char(')') != MATCH_YES) goto syntax;
    // A procedure pointer lends its own interface and stays a variable.
    const bool procptr = ifc->attr.flavor == FL_VARIABLE &&
                         ifc->ts.type == BT_PROCEDURE && ifc->attr.pointer;
    // The name becomes a procedure if it is not one yet, which lets an interface be named before
    // its own declaration is read.
    if (!procptr && ifc->attr.flavor != FL_PROCEDURE &&
        zor_add_flavor(&ifc->attr, FL_PROCEDURE, ifc->name) == FAILURE)
      return MATCH_ERROR;
    procedure_interface = ifc;
  }
  {
    // The same opening introduces a component inside a type definition and a declaration
    // elsewhere, so the current state picks the matcher.
    const match m = zor_current_state() == COMP_DERIVED ? procedure_component()
                                                        : procedure_decl();
    procedure_interface = nullptr;
    return m;
  }

syntax:
  zor_error("Syntax error in PROCEDURE declaration at %C");
  return MATCH_ERROR;
}

// ---------------------------------------------------------------------------
// Procedure headings: prefixes, names, formal arguments and suffixes
// ---------------------------------------------------------------------------

// { type-spec | ELEMENTAL | PURE | RECURSIVE } into current_attr and, when
// `ts` is given, the one type into *ts with its text kept in zor_ts_locus
// and zor_ts_locus_end.
static match match_prefix(zor_typespec *ts) {
  // Prefix keywords and the type may come in either order, so a type is tried on each turn until
  // one is found. The function succeeds even when it read nothing; the callers find out by
  // matching FUNCTION or SUBROUTINE next.
  zor_clear_attr(&current_attr);
  bool seen_type = false;
  if (ts != nullptr) zor_ts_locus = zor_locus{};

  for (;;) {
    if (!seen_type && ts != nullptr) {
      const zor_locus before = zor_current_locus;
      zor_gobble_whitespace();
      const zor_locus type_start = zor_current_locus;
      // The flag is lowered again right after the call and before its result is tested, so no exit
      // can leave kinds suppressed for later declarations.
      suppress_kindspec = 1;
      match m = zor_match_type_spec(ts, 1);
      suppress_kindspec = 0;
      if (m == MATCH_ERROR) return m;
      if (m == MATCH_YES) {
        const char *p = zor_current_locus.nextc;
        // In free form a blank or a closing parenthesis must separate the type from what follows:
        // "real(8)function f()" is accepted because the type ends in ")". Otherwise the position
        // goes back and the type is dropped.
        const bool ends = zor_current_form != FORM_FREE ||
                          (p != nullptr && (*p == ' ' || *p == '\t')) ||
                          (p != nullptr && p > type_start.nextc && p[-1] == ')');
        if (ends) {
          seen_type = true;
          zor_ts_locus = type_start;
          zor_ts_locus_end = zor_current_locus.nextc;
          continue;
        }
        zor_current_locus = before;
        zor_clear_ts(ts);
      }
    }
    if (zor_match(" elemental% ") == MATCH_YES) {
      if (zor_add_elemental(&current_attr) == FAILURE) return MATCH_ERROR;
    } else if (zor_match(" pure% ") == MATCH_YES) {
      if (zor_add_pure(&current_attr) == FAILURE) return MATCH_ERROR;
    } else if (zor_match(" recursive% ") == MATCH_YES) {
      if (zor_add_recursive(&current_attr) == FAILURE) return MATCH_ERROR;
    } else {
      return MATCH_YES;
    }
  }
}

// Gives the procedure symbol the prefix attributes collected.
static zor_try copy_prefix(symbol_attribute *dest, zor_locus *where) {
  // Goes through the setters and does not assign flags, so a prefix that conflicts with what the
  // symbol already has is reported.
  if (current_attr.pure && zor_add_pure(dest, where) == FAILURE) return FAILURE;
  if (current_attr.elemental && zor_add_elemental(dest, where) == FAILURE)
    return FAILURE;
  if (current_attr.recursive && zor_add_recursive(dest, where) == FAILURE)
    return FAILURE;
  return SUCCESS;
}

// Whether a host symbol may become the procedure being opened.
static bool shareable_with_host(const zor_symbol *s) {
  const symbol_attribute &a = s->attr;
  // A symbol with an explicit interface from a declaration already has its procedure. A declared
  // type also rules a symbol out, unless it was implicit or merely marks a procedure, and so do
  // the attributes listed below, which belong to data or to a procedure from elsewhere.
  if (a.if_source == IFSRC_DECL) return false;
  if (s->ts.type != BT_UNKNOWN && s->ts.type != BT_PROCEDURE && !a.implicit_type)
    return false;
  return !(a.allocatable || a.dimension || a.external || a.intrinsic ||
           a.pointer || a.save || a.target || a.entry || a.data ||
           a.use_assoc || a.equivalenced);
}

// The node the current procedure heading shared into its scope, removed
// again if the heading fails (declared with the other state above).

static void drop_shared_node() {
  if (shared_node == nullptr) return;
  // Read before the node is deleted. The count goes down by one to match the increment that
  // get_proc_name made when it linked the node.
  zor_symbol *sym = shared_node->n.sym;
  zor_delete_symtree(&zor_current_ns->sym_root, shared_node->name);
  shared_node = nullptr;
  if (sym != nullptr) sym->refs--;
}

static void retire_placeholder(zor_symbol *sym) { retired_symbols.push_back(sym); }

void zor_release_retired_symbols() {
  std::vector<zor_symbol *> retired;
  // The list is emptied before the first release, so it holds no pointer to a symbol that is being
  // freed.
  retired.swap(retired_symbols);
  for (zor_symbol *sym : retired) zor_release_symbol(sym);
}

// The symbol of a procedure being opened.  In a scope with a host the name
// lives in the host and is shared with the new scope.  Returns 0, or 1
// after reporting.
static int get_proc_name(const char *name, zor_symbol **result) {
  shared_node = nullptr;
  zor_namespace *ns = zor_current_ns;
  // A scope without a host belongs to an external procedure, and its name simply lives there.
  if (ns->parent == nullptr)
    return zor_get_symbol(name, nullptr, result) != 0 ? 1 : 0;

  zor_symbol *sym = nullptr;
  if (zor_find_symbol(name, ns->parent, 0, &sym) != 0) return 1;
  // A host symbol that cannot become this procedure is still allowed if zor_self_interface accepts
  // it, with 0 for accepted and 1 for a reported error. Any other answer leads to the conflict
  // message.
  if (sym != nullptr && !shareable_with_host(sym)) {
    const int self = zor_self_interface(name, result);
    if (self == 0) return 0;
    if (self == 1) return 1;
    zor_error("Symbol '%s' at %L conflicts with the same name in an "
              "encompassing program unit", name, &sym->declared_at);
    return 1;
  }
  if (sym == nullptr) {
    if (zor_get_symbol(name, ns->parent, &sym) != 0) return 1;
  } else {
    // An existing host symbol is changed by the heading, so its data is saved for the undo.
    zor_save_symbol_data(sym);
  }

  zor_symtree *st = zor_find_symtree(ns->sym_root, name);
  // The name already stands for another symbol in the new scope, as when an ENTRY was declared
  // before its statement. What was declared is merged into the host symbol: attributes through the
  // conflict checks, the type if known, and shapes where the host symbol has none.
  if (st != nullptr && st->n.sym != sym) {
    zor_symbol *placeholder = st->n.sym;
    if (placeholder != nullptr) {
      if (zor_copy_attr(&sym->attr, &placeholder->attr, nullptr) == FAILURE)
        return 1;
      if (placeholder->ts.type != BT_UNKNOWN) sym->ts = placeholder->ts;
      // The shape declared before the ENTRY statement belongs to the entry.
      if (sym->as == nullptr) sym->as = zor_copy_array_spec(placeholder->as);
      if (sym->cas == nullptr) sym->cas = zor_copy_coarray_spec(placeholder->cas);
      // The old symbol is kept and not released, since earlier expressions may point to it. The
      // node then refers to the host symbol, whose count goes up for it.
      retire_placeholder(placeholder);
    }
    st->n.sym = sym;
    sym->refs++;
  } else if (st == nullptr) {
    st = zor_new_symtree(&ns->sym_root, name);
    st->n.sym = sym;
    sym->refs++;
    // Only a node created here is remembered. One that existed before the heading must not be
    // deleted by drop_shared_node.
    shared_node = st;
  }
  sym->declared_at = zor_current_locus;
  *result = sym;
  return 0;
}

// ( [ arg { , arg } ] ) where arg is a name, %REF(name), %VAL(name) or an
// alternate return "*".  Becomes the explicit interface of `progname`.
match zor_match_formal_arglist(zor_symbol *progname, int st_flag, int null_flag) {
  zor_formal_arglist *head = nullptr, *tail = nullptr;
  // Holds the dummies read so far, so a repeated name is found without rescanning the list.
  // Alternate returns have no symbol and are not entered, so several "*" may appear.
  std::unordered_set<const zor_symbol *> seen;
  match m = MATCH_ERROR;

  // null_flag tells whether the list may be missing. SUBROUTINE and ENTRY pass 1; FUNCTION passes
  // 0 and turns the MATCH_NO into an error.
  if (zor_match_char('(') != MATCH_YES) return null_flag ? MATCH_YES : MATCH_NO;
  if (zor_match_char(')') != MATCH_YES) {
    for (;;) {
      zor_gobble_whitespace();
      const zor_locus where = zor_current_locus;
      zor_symbol *sym = nullptr;
      call_by cb = CB_NONE;
      if (zor_match_char('*') == MATCH_YES) {
        if (st_flag != FORMAL_SUBROUTINE) {
          zor_error("Alternate return specifier at %C can only appear in a "
                    "SUBROUTINE program unit");
          goto cleanup;
        }
      } else {
        if (zor_match(" %%ref (") == MATCH_YES)
          cb = CB_REFERENCE;
        else if (zor_match(" %%val (") == MATCH_YES)
          cb = CB_VALUE;
        char name[ZOR_MAX_SYMBOL_LEN + 1];
        const match n = zor_match_name(name);
        if (n == MATCH_ERROR) goto cleanup;
        if (n == MATCH_NO) {
          zor_error("Unexpected junk in formal argument list at %C");
          goto cleanup;
        }
        if (cb != CB_NONE && zor_match_char(')') != MATCH_YES) {
          zor_error("Syntax error in formal argument list at %C");
          goto cleanup;
        }
        // A dummy with the procedure's own name would hide the procedure in its body.
        if (progname != nullptr && same_name(name, progname->name)) {
          zor_error("Name '%s' at %C is the name of the procedure", name);
          goto cleanup;
        }
        if (zor_get_symbol(name, nullptr, &sym) != 0) goto cleanup;
        if (!seen.insert(sym).second) {
          zor_error("Duplicate symbol '%s' in formal argument list at %C",
                    sym->name);
          goto cleanup;
        }
        if (st_flag == FORMAL_ST_FUNCTION) {
          // The dummies of a statement function get a mark of their own and skip zor_add_dummy,
          // because the same names may also be ordinary variables of the scope.
          sym->attr.st_dummy = 1;
        } else if (zor_add_dummy(&sym->attr, sym->name) == FAILURE) {
          goto cleanup;
        }
        if (cb == CB_VALUE) sym->attr.by_value = 1;
      }
      // The next field is not written here, so the end of the list depends on zor_getmem returning
      // zeroed memory.
      auto *f = static_cast<zor_formal_arglist *>(
          zor_getmem(sizeof(zor_formal_arglist)));
      f->sym = sym;
      f->where = where;
      f->cb = cb;
      if (tail == nullptr)
        head = f;
      else
        tail->next = f;
      tail = f;
      if (zor_match_char(')') == MATCH_YES) break;
      if (zor_match_char(',') != MATCH_YES) {
        zor_error("Unexpected junk in formal argument list at %C");
        goto cleanup;
      }
    }
  }

  if (progname != nullptr) {
    // On success the procedure owns the list. On failure it is freed at cleanup, so
    // zor_add_explicit_interface must not have kept or released it.
    if (zor_add_explicit_interface(progname, IFSRC_DECL, head) == FAILURE)
      goto cleanup;
  } else {
    // Without a procedure the list was only being checked, and nobody would take it over.
    zor_free_formal_arglist(head);
  }
  return MATCH_YES;

cleanup:
  zor_free_formal_arglist(head);
  return m;
}

// RESULT ( name ); `fname` is the name the result must differ from.
static match match_result(const char *fname, zor_symbol **result) {
  if (zor_match(" result (") != MATCH_YES) return MATCH_NO;
  char name[ZOR_MAX_SYMBOL_LEN + 1];
  match m = zor_match_name(name);
  if (m == MATCH_ERROR) return m;
  if (m == MATCH_NO || zor_match(" )") != MATCH_YES) {
    zor_error("Unexpected junk following RESULT variable at %C");
    return MATCH_ERROR;
  }
  // For an ENTRY the name passed in is that of the enclosing function, not that of the entry.
  if (same_name(name, fname)) {
    zor_error("RESULT variable at %C must be different than function name");
    return MATCH_ERROR;
  }
  zor_symbol *r = nullptr;
  if (zor_get_symbol(name, nullptr, &r) != 0) return MATCH_ERROR;
  if (r->attr.flavor != FL_VARIABLE &&
      zor_add_flavor(&r->attr, FL_VARIABLE, r->name) == FAILURE)
    return MATCH_ERROR;
  // Sets the mark that zor_match_entry later looks for when it refuses to make a result variable
  // an entry.
  if (zor_add_result(&r->attr, r->name) == FAILURE) return MATCH_ERROR;
  *result = r;
  return MATCH_YES;
}

// BIND ( C [, NAME = label] ) of a procedure heading.
static match match_bind(zor_symbol *sym) {
  zor_gobble_whitespace();
  zor_locus where = zor_current_locus;
  if (zor_match("bind ( c") != MATCH_YES) return MATCH_NO;
  match m = read_bind_label();
  if (m != MATCH_YES) return m;
  // "bind(c)" uses the procedure's own name and "bind(c, name='x')" uses x. A blank label gives
  // null: the procedure is still BIND(C) but nothing is registered.
  const char *label = bind_name_given ? bind_name : sym->name;
  if (zor_add_bind(&sym->attr, sym->name, &where) == FAILURE) return MATCH_ERROR;
  sym->bind = label;
  if (label != nullptr && zor_add_cbinding(label, CBIND_PROCEDURE, &where))
    return MATCH_ERROR;
  return MATCH_YES;
}

// RESULT and BIND(C) in either order.
static match match_suffix(zor_symbol *sym, const char *fname,
                          zor_symbol **result) {
  // Each suffix is accepted once. A second RESULT or BIND is not read and stays in the statement,
  // where the caller's test for its end fails.
  bool seen_result = false, seen_bind = false;
  for (;;) {
    match m;
    if (!seen_result && (m = match_result(fname, result)) != MATCH_NO) {
      if (m == MATCH_ERROR) return m;
      seen_result = true;
      continue;
    }
    if (!seen_bind && (m = match_bind(sym)) != MATCH_NO) {
      if (m == MATCH_ERROR) return m;
      seen_bind = true;
      continue;
    }
    break;
  }
  return seen_result || seen_bind ? MATCH_YES : MATCH_NO;
}

static bool procedure_heading_state() {
  // A procedure heading can open at the top level, inside an interface block or after CONTAINS.
  const zor_compile_state cs = zor_current_state();
  return cs == COMP_NONE || cs == COMP_INTERFACE || cs == COMP_CONTAINS;
}

// [prefix] FUNCTION name ( [args] ) [suffix]
match zor_match_function() {
  if (!procedure_heading_state()) return MATCH_NO;
  const zor_locus old_loc = zor_current_locus;
  char name[ZOR_MAX_SYMBOL_LEN + 1];
  zor_symbol *sym = nullptr, *result = nullptr;
  // Order matters from here on: the prefix is read, the symbols it made are undone, and only then
  // is the function's own symbol created. With the undo placed later, it would take that symbol
  // away as well.
  match m = match_prefix(&current_ts);
  if (m != MATCH_YES) goto fail;
  if (zor_match(" function% %n", name) != MATCH_YES) {
    m = MATCH_NO;
    goto fail;
  }

  // The prefix type is read again once the specification statements that
  // may define it are known; the symbols its reading made go now.
  {
    // Only the type and kind survive. Pointers to a derived type or a character length could refer
    // to symbols that the undo has just freed.
    const zor_typespec prefix = current_ts;
    zor_undo_symbols();
    zor_clear_ts(&current_ts);
    current_ts.type = prefix.type;
    current_ts.kind = prefix.kind;
  }

  if (get_proc_name(name, &sym) != 0) {
    m = MATCH_ERROR;
    goto fail;
  }
  if (sym->attr.entry) {
    zor_error("Function '%s' at %C is already an ENTRY", sym->name);
    m = MATCH_ERROR;
    goto fail;
  }
  zor_new_block = sym;

  m = zor_match_formal_arglist(sym, FORMAL_FUNCTION, 0);
  if (m == MATCH_NO) {
    zor_error("Expected formal argument list in function definition at %C");
    m = MATCH_ERROR;
  }
  if (m == MATCH_ERROR) goto fail;

  if (zor_match_eos() != MATCH_YES) {
    m = match_suffix(sym, sym->name, &result);
    if (m == MATCH_YES && zor_match_eos() == MATCH_YES) {
      // accepted
    } else if (zor_current_form == FORM_FIXED) {
      zor_clear_error();
      m = MATCH_NO;
      goto fail;
    } else {
      if (m == MATCH_NO)
        zor_error("Unexpected junk after function declaration at %C");
      else if (m == MATCH_YES)
        zor_error("Syntax error in procedure suffix at %C");
      m = MATCH_ERROR;
      goto fail;
    }
  }

  if (zor_add_function(&sym->attr, sym->name) == FAILURE ||
      copy_prefix(&sym->attr, nullptr) == FAILURE) {
    m = MATCH_ERROR;
    goto fail;
  }
  // Without a RESULT clause the function symbol is its own result variable.
  sym->result = result != nullptr ? result : sym;
  // An interface body has no executable statements that could use or set the result, so both marks
  // are given at once.
  if (zor_current_state() == COMP_INTERFACE) {
    sym->result->attr.used = 1;
    sym->result->attr.set = 1;
  }
  // The heading is accepted, so the node stays in the scope and is no longer a candidate for
  // removal.
  shared_node = nullptr;
  return MATCH_YES;

fail:
  drop_shared_node();
  // Only MATCH_NO puts the position back, for other matchers to try. After an error the statement
  // is finished and the position is left where it was.
  if (m == MATCH_NO) {
    zor_ts_locus = zor_locus{};
    zor_current_locus = old_loc;
  }
  return m;
}

// [prefix] SUBROUTINE name [ ( [args] ) ] [BIND(C ...)]
match zor_match_subroutine() {
  if (!procedure_heading_state()) return MATCH_NO;
  const zor_locus old_loc = zor_current_locus;
  char name[ZOR_MAX_SYMBOL_LEN + 1];
  zor_symbol *sym = nullptr;
  // With a null type argument the prefix loop does not look for a type, so "real subroutine s"
  // does not match here.
  match m = match_prefix(nullptr);
  if (m != MATCH_YES) goto fail;
  if (zor_match(" subroutine% %n", name) != MATCH_YES) {
    m = MATCH_NO;
    goto fail;
  }
  if (get_proc_name(name, &sym) != 0) {
    m = MATCH_ERROR;
    goto fail;
  }
  if (sym->attr.entry) {
    zor_error("SUBROUTINE '%s' at %C is already an ENTRY", sym->name);
    m = MATCH_ERROR;
    goto fail;
  }
  zor_new_block = sym;
  if (zor_add_subroutine(&sym->attr, sym->name) == FAILURE) {
    m = MATCH_ERROR;
    goto fail;
  }
  // Marks the symbol as having no data type. A type it already had is left for the checks to
  // judge.
  if (sym->ts.type == BT_UNKNOWN) sym->ts.type = BT_PROCEDURE;

  m = zor_match_formal_arglist(sym, FORMAL_SUBROUTINE, 1);
  // With the list optional, anything but MATCH_YES has already been reported. The suffix of a
  // subroutine can be BIND alone, since there is no result to name.
  if (m != MATCH_YES) goto fail;
  if (zor_match_eos() != MATCH_YES) {
    m = match_bind(sym);
    if (m == MATCH_ERROR) goto fail;
    if (m == MATCH_NO || zor_match_eos() != MATCH_YES) {
      zor_syntax_error(ST_SUBROUTINE);
      m = MATCH_ERROR;
      goto fail;
    }
  }
  // Done last, once the heading is known to be complete.
  if (copy_prefix(&sym->attr, nullptr) == FAILURE) {
    m = MATCH_ERROR;
    goto fail;
  }
  shared_node = nullptr;
  return MATCH_YES;

fail:
  drop_shared_node();
  if (m == MATCH_NO) zor_current_locus = old_loc;
  return m;
}

// The entries of module procedures read in the current unit, with the body
// that holds each ENTRY statement.  Such an entry lives in the module's
// scope, where every procedure of the module sees it alike; only this
// record tells the holder apart.  It is kept for one unit (its outermost
// scope) and forgotten when that unit is freed, before its namespaces can
// be reused.  (Declared with the other state above.)

void zor_forget_module_entries() {
  module_entries.clear();
  module_entries_unit = nullptr;
}

static const zor_namespace *outermost(const zor_namespace *ns) {
  while (ns->parent != nullptr) ns = ns->parent;
  return ns;
}

static void note_module_entry(zor_symbol *entry) {
  const zor_namespace *unit = outermost(zor_current_ns);
  // Records of an earlier unit are dropped as soon as an entry of another one arrives, since
  // namespace addresses may be reused between units.
  if (unit != module_entries_unit) {
    module_entries.clear();
    module_entries_unit = unit;
  }
  module_entries[entry] = zor_current_ns;
}

// Tells whether the body with scope `ns` contains this ENTRY. An entry of an external procedure is
// a symbol of that very scope; one of a module procedure lives in the module, so the record made
// by note_module_entry has to answer.
bool zor_entry_body(const zor_namespace *ns, const zor_symbol *entry) {
  if (!entry->attr.entry) return false;
  if (entry->attr.proc != PROC_MODULE) return entry->ns == ns;
  // Without this test a namespace of another unit could be compared with records that are not
  // about it.
  if (outermost(ns) != module_entries_unit) return false;
  auto it = module_entries.find(entry);
  return it != module_entries.end() && it->second == ns;
}

// ENTRY name [ ( [args] ) [suffix] ], after the keyword.
match zor_match_entry() {
  char name[ZOR_MAX_SYMBOL_LEN + 1];
  match m = zor_match_name(name);
  if (m != MATCH_YES) return m;

  // The innermost construct decides: an ENTRY inside an IF, DO, SELECT...
  // block of a procedure would be a jump into the middle of that block.
  zor_state_data *unit = zor_state_stack;
  zor_compile_state state = unit != nullptr ? unit->state : COMP_NONE;
  if (state == COMP_CRITICAL) {
    zor_error("Unexpected %s statement at %C", zor_ascii_statement(ST_ENTRY));
    return MATCH_ERROR;
  }
  if (state != COMP_SUBROUTINE && state != COMP_FUNCTION) {
    zor_error("ENTRY statement at %C cannot appear within %s",
              zor_state_name(state == COMP_NONE ? COMP_PROGRAM : state));
    return MATCH_ERROR;
  }
  // The construct around the procedure tells whether it is contained, and the one around that
  // whether its host is a module. Procedures of a module may have entries, while those contained
  // in other units may not.
  const bool contained =
      unit->previous != nullptr && unit->previous->state == COMP_CONTAINS;
  const bool in_module = contained && unit->previous->previous != nullptr &&
                         unit->previous->previous->state == COMP_MODULE;
  if (contained && !in_module) {
    zor_error("ENTRY statement at %C cannot appear in a contained procedure");
    return MATCH_ERROR;
  }
  zor_symbol *proc = unit->sym;

  // The entry's name will live in the host, where a procedure of that name must not already exist.
  // The search covers the host scope alone and comes before get_proc_name changes anything.
  if (zor_current_ns->parent != nullptr) {
    zor_symbol *host = nullptr;
    if (zor_find_symbol(name, zor_current_ns->parent, 0, &host) != 0)
      return MATCH_ERROR;
    if (host != nullptr && host->attr.subroutine) {
      zor_error("ENTRY '%s' at %C is already a SUBROUTINE", name);
      return MATCH_ERROR;
    }
    if (host != nullptr && host->attr.function) {
      zor_error("ENTRY '%s' at %C is already a FUNCTION", name);
      return MATCH_ERROR;
    }
  }

  // A dummy or the result of the procedure cannot be the entry, whose
  // attributes conflict with theirs.  That is reported before the name is
  // made the entry's, which would drop the symbol that the dummy list or
  // the procedure still points to.
  if (zor_current_ns->parent != nullptr) {
    zor_symtree *own = zor_find_symtree(zor_current_ns->sym_root, name);
    if (own != nullptr && own->n.sym != nullptr &&
        (own->n.sym->attr.dummy || own->n.sym->attr.result_var)) {
      // The setter runs on a copy, so the conflict is reported while the real symbol stays
      // unchanged.
      symbol_attribute attr = own->n.sym->attr;
      if (zor_add_entry(&attr, own->n.sym->name) == FAILURE) return MATCH_ERROR;
    }
  }

  zor_symbol *entry = nullptr;
  if (get_proc_name(name, &entry) != 0) return MATCH_ERROR;
  // The node is not tracked beyond this point. The failures below return directly and do not call
  // drop_shared_node.
  shared_node = nullptr;
  if (entry == proc) {
    zor_error("ENTRY '%s' at %C is the current procedure", name);
    return MATCH_ERROR;
  }

  // Records that the end of the statement has been matched in the branch without a suffix, so that
  // it is not asked for again below.
  bool at_end = false;
  if (state == COMP_SUBROUTINE) {
    m = zor_match_formal_arglist(entry, FORMAL_SUBROUTINE, 1);
    if (m != MATCH_YES) return MATCH_ERROR;
    if (zor_add_entry(&entry->attr, entry->name) == FAILURE ||
        zor_add_subroutine(&entry->attr, entry->name) == FAILURE)
      return MATCH_ERROR;
    if (entry->ts.type == BT_UNKNOWN) entry->ts.type = BT_PROCEDURE;
  } else {
    m = zor_match_formal_arglist(entry, FORMAL_FUNCTION, 1);
    if (m != MATCH_YES) return MATCH_ERROR;
    if (zor_match_eos() == MATCH_YES) {
      at_end = true;
      if (zor_add_entry(&entry->attr, entry->name) == FAILURE ||
          zor_add_function(&entry->attr, entry->name) == FAILURE)
        return MATCH_ERROR;
      // Without a suffix the entry returns its value under its own name. entry_result marks that
      // variable, and a RESULT clause moves the mark to the named one.
      entry->result = entry;
      entry->attr.entry_result = 1;
    } else {
      zor_symbol *result = nullptr;
      m = match_suffix(entry, proc != nullptr ? proc->name : nullptr, &result);
      if (m == MATCH_NO) zor_syntax_error(ST_ENTRY);
      if (m != MATCH_YES) return MATCH_ERROR;
      if (zor_add_entry(&entry->attr, entry->name) == FAILURE ||
          zor_add_function(&entry->attr, entry->name) == FAILURE)
        return MATCH_ERROR;
      if (result != nullptr) {
        // With a RESULT clause the type belongs to the result variable, so an entry that was
        // already given a type is refused.
        if (entry->ts.type != BT_UNKNOWN) {
          zor_error("ENTRY '%s' at %C already has a return type", entry->name);
          return MATCH_ERROR;
        }
        entry->result = result;
        result->attr.entry_result = 1;
      } else {
        entry->result = entry;
        entry->attr.entry_result = 1;
      }
    }
  }

  // zor_match_formal_arglist has compared the dummies with the entry's name only. This adds the
  // enclosing procedure, and compares symbols instead of names.
  for (zor_formal_arglist *f = entry->formal; f != nullptr; f = f->next)
    if (f->sym != nullptr && (f->sym == entry || f->sym == proc)) {
      zor_error("Syntax error in argument list at %L", &f->where);
      return MATCH_ERROR;
    }

  if (in_module && entry->attr.proc != PROC_MODULE &&
      zor_add_procedure(&entry->attr, PROC_MODULE, entry->name) == FAILURE)
    return MATCH_ERROR;

  if (!at_end && zor_match_eos() != MATCH_YES) return zor_syntax_error_match(ST_ENTRY);
  // The entry shares the body of the procedure, so it takes over its RECURSIVE, ELEMENTAL and PURE
  // properties. Assignment replaces whatever the entry had.
  if (proc != nullptr) {
    entry->attr.recursive = proc->attr.recursive;
    entry->attr.elemental = proc->attr.elemental;
    entry->attr.pure = proc->attr.pure;
  }
  // Recorded only after the last check has passed, so a rejected ENTRY leaves no record.
  if (in_module) note_module_entry(entry);
  new_st.type = EXEC_ENTRY;
  new_st.sym = entry;
  return MATCH_YES;
}

// ---------------------------------------------------------------------------
// Attribute statements
// ---------------------------------------------------------------------------

// One name of an attribute statement, with an array specification where
// the attribute allows one.
static match attr_decl1() {
  char name[ZOR_MAX_SYMBOL_LEN + 1];
  zor_array_spec *as = nullptr;
  zor_symbol *sym = nullptr;
  zor_locus var_locus;
  symbol_attribute attr;

  match m = zor_match_name(name);
  if (m != MATCH_YES) return m;
  var_locus = zor_def_locus;
  if (find_special(name, &sym) != 0) return MATCH_ERROR;

  // When a function has a separate RESULT variable, attributes belong to that variable. Giving
  // them to the function name is refused, unless the name is a dummy.
  if (sym->attr.function && sym->result != nullptr && sym->result != sym &&
      !sym->attr.dummy) {
    zor_error("Bad attribute for function '%s' at %C", sym->name);
    return MATCH_ERROR;
  }
  if (sym->attr.if_source == IFSRC_IFBODY && !sym->attr.dummy &&
      zor_find_state(COMP_INTERFACE) == FAILURE) {
    zor_error("Attribute declaration of '%s' at %L is outside of the INTERFACE "
              "body", sym->name, &var_locus);
    return MATCH_ERROR;
  }

  // A shape may follow the name for these four attributes. For DIMENSION it is required, and for
  // the others it is optional.
  if (current_attr.dimension || current_attr.allocatable ||
      current_attr.pointer || current_attr.target) {
    m = zor_match_array_spec(&as);
    if (m == MATCH_ERROR) goto cleanup;
    if (current_attr.dimension && m == MATCH_NO) {
      zor_error("Missing array specification at %L in DIMENSION statement",
                &var_locus);
      m = MATCH_ERROR;
      goto cleanup;
    }
    // "allocatable :: a(:)" is accepted and "allocatable :: a(10)" is not, because the bounds of
    // such an array are set at run time.
    if ((current_attr.allocatable || current_attr.pointer) && as != nullptr &&
        as->type != AS_DEFERRED) {
      zor_error("Array specification must be deferred at %L", &var_locus);
      m = MATCH_ERROR;
      goto cleanup;
    }
  }
  if (sym->attr.flavor == FL_PARAMETER && as != nullptr) {
    zor_error("Can't specify a DIMENSION for scalar PARAMETER '%s' at %C",
              sym->name);
    m = MATCH_ERROR;
    goto cleanup;
  }

  // As in build_sym, the dimension flag is left out because the shape is handed over separately.
  // An array specification written with POINTER or TARGET thus reaches the symbol in the same way
  // as one from DIMENSION.
  attr = current_attr;
  attr.dimension = 0;
  if (zor_copy_attr(&sym->attr, &attr, &var_locus) == FAILURE) {
    m = MATCH_ERROR;
    goto cleanup;
  }
  if (as != nullptr) {
    // The local pointer is cleared before the transfer, so the cleanup cannot free a shape that
    // the symbol now owns.
    zor_array_spec *spec = as;
    as = nullptr;
    if (zor_set_array_spec(sym, spec, &var_locus) == FAILURE) {
      zor_free_array_spec(spec);
      m = MATCH_ERROR;
      goto cleanup;
    }
  }
  if (current_attr.bind && set_binding(sym, &var_locus) == FAILURE) {
    m = MATCH_ERROR;
    goto cleanup;
  }
  // EXTERNAL and INTRINSIC say that the name is a procedure, so it also gets that flavor if it has
  // none.
  if ((current_attr.external || current_attr.intrinsic) &&
      sym->attr.flavor != FL_PROCEDURE &&
      zor_add_flavor(&sym->attr, FL_PROCEDURE, sym->name, &var_locus) == FAILURE) {
    m = MATCH_ERROR;
    goto cleanup;
  }
  m = MATCH_YES;

cleanup:
  zor_free_array_spec(as);
  return m;
}

// [ :: ] name { , name }  with the attribute already in current_attr.
static match attr_decl() {
  (void)zor_match(" ::");
  for (;;) {
    match m = attr_decl1();
    if (m == MATCH_ERROR) return m;
    // A missing name falls through to the same error as a wrong separator, so a trailing comma is
    // reported as well.
    if (m == MATCH_YES) {
      if (zor_match_eos() == MATCH_YES) return MATCH_YES;
      if (zor_match_char(',') == MATCH_YES) continue;
    }
    zor_error("Unexpected character in variable list at %C");
    return MATCH_ERROR;
  }
}

// Each statement starts from a cleared current_attr holding its one
// attribute.
#define ZOR_ATTR_STATEMENT(fn, setter)             \
  match fn() {                                     \
    zor_clear_attr(&current_attr);                 \
    if (setter == FAILURE) return MATCH_ERROR;     \
    return attr_decl();                            \
  }

// The setter is applied to an empty attribute record, and attr_decl1 later merges that record into
// each symbol, where conflicts with earlier declarations come to light. The two attributes with
// conditions of their own, INTENT and PROTECTED, are written out below.
ZOR_ATTR_STATEMENT(zor_match_allocatable, zor_add_allocatable(&current_attr))
ZOR_ATTR_STATEMENT(zor_match_async, zor_add_async(&current_attr))
ZOR_ATTR_STATEMENT(zor_match_dimension, zor_add_dimension(&current_attr, nullptr))
ZOR_ATTR_STATEMENT(zor_match_external, zor_add_external(&current_attr))
ZOR_ATTR_STATEMENT(zor_match_intrinsic, zor_add_intrinsic(&current_attr))
ZOR_ATTR_STATEMENT(zor_match_optional, zor_add_optional(&current_attr, nullptr))
ZOR_ATTR_STATEMENT(zor_match_pointer, zor_add_pointer(&current_attr, nullptr))
ZOR_ATTR_STATEMENT(zor_match_target, zor_add_target(&current_attr))
ZOR_ATTR_STATEMENT(zor_match_value, zor_add_value(&current_attr))
ZOR_ATTR_STATEMENT(zor_match_volatile, zor_add_volatile(&current_attr))
#undef ZOR_ATTR_STATEMENT

// INTENT ( IN | OUT | IN OUT ) [::] name-list, after the keyword.
match zor_match_intent() {
  zor_intent intent;
  // INTENT has already been read, so parentheses that fit none of the three forms are an error and
  // not MATCH_NO.
  if (zor_match(" ( in out )") == MATCH_YES)
    intent = INTENT_INOUT;
  else if (zor_match(" ( in )") == MATCH_YES)
    intent = INTENT_IN;
  else if (zor_match(" ( out )") == MATCH_YES)
    intent = INTENT_OUT;
  else {
    zor_error("Bad INTENT specification at %C");
    return MATCH_ERROR;
  }
  zor_clear_attr(&current_attr);
  if (zor_add_intent(&current_attr, intent) == FAILURE) return MATCH_ERROR;
  return attr_decl();
}

// PROTECTED [::] name-list, after the keyword.
match zor_match_protected() {
  if (!in_module_spec()) {
    zor_error("PROTECTED statement at %C must be within a MODULE");
    return MATCH_ERROR;
  }
  zor_clear_attr(&current_attr);
  if (zor_add_protected(&current_attr) == FAILURE) return MATCH_ERROR;
  return attr_decl();
}

static common_head *get_common_block(const char *name);

// Gives the common block `name` the BIND(C) attribute and its binding label:
// the NAME= label, which only one entity of the statement may take, or the
// block's own name.
static zor_try bind_common_block(const char *name, const zor_locus *where) {
  const char *label = name;
  if (bind_name_given) {
    // bind_flag is shared with set_binding, so a label taken by a variable is also refused to a
    // common block in the same statement, and the reverse.
    if (bind_flag) {
      zor_error("Multiple variables specified with BIND(C) name at %C");
      return FAILURE;
    }
    bind_flag = 1;
    label = bind_name;
  }
  // The block is created when it is not known yet, so BIND may come before the COMMON statement.
  common_head *c = get_common_block(name);
  c->is_bind_c = 1;
  c->bind_label = label;
  zor_locus at = *where;
  if (label != nullptr && zor_add_cbinding(label, CBIND_VARIABLE, &at)) return FAILURE;
  return SUCCESS;
}

// BIND ( C [, NAME = label] ) [::] bind-entity { , bind-entity }, after
// "bind ( c"; an entity is a variable name or a common block name between
// slashes.
match zor_match_bind() {
  // Reads the label before current_attr is cleared and given its BIND flag. The label itself stays
  // in the bind variables, from which each entity takes it.
  match m = match_rest_bind_attr();
  if (m != MATCH_YES) return m;
  zor_clear_attr(&current_attr);
  if (zor_add_bind(&current_attr, nullptr) == FAILURE) return MATCH_ERROR;
  (void)zor_match(" ::");
  for (;;) {
    char name[ZOR_MAX_SYMBOL_LEN + 1];
    zor_gobble_whitespace();
    const zor_locus where = zor_current_locus;
    // The slashes are tried first, since a common block name is recognised by them alone. Other
    // entities go through attr_decl1, which reaches set_binding through the BIND flag.
    if (zor_match(" / %n /", name) == MATCH_YES) {
      if (bind_common_block(name, &where) == FAILURE) return MATCH_ERROR;
      m = MATCH_YES;
    } else {
      m = attr_decl1();
      if (m == MATCH_ERROR) return m;
    }
    if (m == MATCH_YES) {
      if (zor_match_eos() == MATCH_YES) return MATCH_YES;
      if (zor_match_char(',') == MATCH_YES) continue;
    }
    zor_error("Unexpected character in variable list at %C");
    return MATCH_ERROR;
  }
}

// CODIMENSION [::] name coarray-spec { , name coarray-spec }
match zor_match_codimension() {
  (void)zor_match(" ::");
  for (;;) {
    zor_symbol *sym = nullptr;
    match m = zor_match_symbol(&sym, 0);
    if (m == MATCH_ERROR) return m;
    if (m == MATCH_NO) break;
    zor_coarray_spec *cas = nullptr;
    m = zor_match_coarray_spec(&cas);
    if (m == MATCH_NO) {
      zor_error("Missing coarray specification at %C");
      return MATCH_ERROR;
    }
    if (m == MATCH_ERROR) {
      zor_free_coarray_spec(cas);
      return m;
    }
    // Checked after the specification has been read, so the new one has to be freed here. The
    // symbol keeps the one it had.
    if (sym->cas != nullptr) {
      zor_free_coarray_spec(cas);
      zor_error("Duplicate coarray specification at %C");
      return MATCH_ERROR;
    }
    sym->cas = cas;
    if (zor_match_eos() == MATCH_YES) return MATCH_YES;
    if (zor_match_char(',') != MATCH_YES) break;
  }
  zor_error("Syntax error in CODIMENSION statement at %C");
  return MATCH_ERROR;
}

// ---------------------------------------------------------------------------
// PUBLIC, PRIVATE and SAVE
// ---------------------------------------------------------------------------

// [::] generic-spec { , generic-spec }  given the access of `st`.
static match access_attr_decl(zor_statement st) {
  const zor_access access = st == ST_PRIVATE ? ACCESS_PRIVATE : ACCESS_PUBLIC;
  // A list needs "::" or at least a blank after the keyword, so that a longer word starting with
  // it is not read as a list.
  if (zor_match(" ::") != MATCH_YES && zor_match_space() != MATCH_YES)
    goto syntax;
  for (;;) {
    interface_type type = INTERFACE_NAMELESS;
    char name[ZOR_MAX_SYMBOL_LEN + 1] = "";
    zor_intrinsic_op op = INTRINSIC_NONE;
    match m = zor_match_generic_spec(&type, name, &op);
    if (m == MATCH_ERROR) return m;
    if (m == MATCH_NO) goto syntax;
    switch (type) {
    case INTERFACE_NAMELESS:
      goto syntax;
    case INTERFACE_GENERIC: {
      // Access is kept in different places: a name with a generic interface has it on its node in
      // the generic tree, and any other name has it in the symbol's attributes.
      zor_symtree *g = zor_find_symtree(zor_current_ns->generic_root, name);
      if (g != nullptr) {
        if (g->access != ACCESS_UNKNOWN) {
          zor_error("Generic name '%s' at %C already has an ACCESS-spec", name);
          return MATCH_ERROR;
        }
        g->access = access;
      } else {
        zor_symbol *sym = nullptr;
        if (zor_get_symbol(name, nullptr, &sym) != 0) return MATCH_ERROR;
        if (zor_add_access(&sym->attr, access, sym->name) == FAILURE)
          return MATCH_ERROR;
      }
      break;
    }
    case INTERFACE_INTRINSIC_OP:
      // The range test must come first, since op is the index into the access table.
      if (op < 0 || op >= ZOR_INTRINSIC_OPS ||
          zor_current_ns->operator_access[op] != ACCESS_UNKNOWN) {
        zor_error("Access specification of the %s operator at %C has already "
                  "been specified", zor_op2string(op));
        return MATCH_ERROR;
      }
      zor_current_ns->operator_access[op] = access;
      break;
    case INTERFACE_USER_OP: {
      zor_user_op *uop = zor_get_uop(name);
      if (uop->access != ACCESS_UNKNOWN) {
        zor_error("Access specification of the .%s. operator at %C has already "
                  "been specified", uop->name);
        return MATCH_ERROR;
      }
      uop->access = access;
      break;
    }
    default:
      zor_internal_error("access_attr_decl(): Bad interface");
    }
    if (zor_match_eos() == MATCH_YES) return MATCH_YES;
    if (zor_match_char(',') != MATCH_YES) goto syntax;
  }

syntax:
  zor_syntax_error(st);
  return MATCH_ERROR;
}

// PRIVATE [ [::] access-list ] and PUBLIC [ [::] access-list ]; the bare
// form is ST_PRIVATE / ST_PUBLIC, the list form ST_ATTR_DECL.
static match match_access(const char *keyword, zor_statement bare,
                          zor_statement *st) {
  if (zor_match(keyword) != MATCH_YES) return MATCH_NO;
  // The bare form sets the default access or marks a type's components, and the meaning is left to
  // the caller through `st`.
  if (zor_match_eos() == MATCH_YES) {
    *st = bare;
    return MATCH_YES;
  }
  // Inside a type definition PRIVATE takes no list, so anything after it is an error.
  if (bare == ST_PRIVATE && zor_current_state() == COMP_DERIVED) return zor_syntax_error_match(bare);
  *st = ST_ATTR_DECL;
  return access_attr_decl(bare);
}

match zor_match_private(zor_statement *st) {
  return match_access("private", ST_PRIVATE, st);
}

match zor_match_public(zor_statement *st) {
  return match_access("public", ST_PUBLIC, st);
}

// The common block record of that name in the current scope (created when
// absent).
static common_head *get_common_block(const char *name) {
  zor_symtree *st = zor_find_symtree(zor_current_ns->common_root, name);
  if (st == nullptr) {
    st = zor_new_symtree(&zor_current_ns->common_root, name);
    // Only the position is set here; the other fields keep what zor_getmem returned. The flags
    // that SAVE and BIND test or set rely on that memory being zeroed.
    auto *c = static_cast<common_head *>(zor_getmem(sizeof(common_head)));
    c->where = zor_current_locus;
    st->n.common = c;
  }
  return st->n.common;
}

// SAVE [ [::] saved-entity { , saved-entity } ], after the keyword.
match zor_match_save() {
  zor_namespace *ns = zor_current_ns;
  if (zor_match_eos() == MATCH_YES) {
    // A SAVE without a list covers the whole scope, so it may not follow another SAVE, and
    // save_all in turn blocks a later list. Both fields are set together.
    if (ns->seen_save) {
      zor_error("Blanket SAVE statement at %C follows previous SAVE statement");
      return MATCH_ERROR;
    }
    ns->save_all = ns->seen_save = 1;
    return MATCH_YES;
  }
  if (ns->save_all) {
    zor_error("SAVE statement at %C follows blanket SAVE statement");
    return MATCH_ERROR;
  }
  (void)zor_match(" ::");
  for (;;) {
    zor_symbol *sym = nullptr;
    char name[ZOR_MAX_SYMBOL_LEN + 1];
    match m = zor_match_symbol(&sym, 0);
    if (m == MATCH_ERROR) return m;
    if (m == MATCH_YES) {
      if (zor_add_save(&sym->attr, sym->name, &zor_def_locus) == FAILURE)
        return MATCH_ERROR;
    } else if (zor_match(" / %n /", name) == MATCH_YES) {
      get_common_block(name)->saved = 1;
      ns->seen_save = 1;
    } else {
      break;
    }
    if (zor_match_eos() == MATCH_YES) return MATCH_YES;
    if (zor_match_char(',') != MATCH_YES) break;
  }
  zor_error("Syntax error in SAVE statement at %C");
  return MATCH_ERROR;
}

// MODULE PROCEDURE name { , name }, after the keywords.
match zor_match_modproc() {
  // PROCEDURE ( ... ) is a procedure declaration, not this statement.
  const zor_locus start = zor_current_locus;
  if (zor_match_char('(') == MATCH_YES) {
    zor_current_locus = start;
    return MATCH_NO;
  }
  const zor_state_data *s = zor_state_stack;
  // The statement makes sense only in an interface block that has a name or operator for the
  // procedures to join. Nameless and abstract blocks have none.
  if (s->state != COMP_INTERFACE || s->previous == nullptr ||
      current_interface.type == INTERFACE_NAMELESS ||
      current_interface.type == INTERFACE_ABSTRACT) {
    zor_error("MODULE PROCEDURE at %C must be in a generic module interface");
    return MATCH_ERROR;
  }
  zor_namespace *host =
      zor_current_ns->parent != nullptr ? zor_current_ns->parent : zor_current_ns;
  // Remembers where the interface list stood, so the failing exits of the loop can take back the
  // procedures this statement added.
  zor_interface *const mark = zor_interface_mark();
  for (;;) {
    char name[ZOR_MAX_SYMBOL_LEN + 1];
    match m = zor_match_name(name);
    if (m == MATCH_ERROR) break;
    if (m == MATCH_NO) {
      zor_syntax_error(ST_MODULE_PROC);
      break;
    }
    zor_symbol *sym = nullptr;
    // The procedures belong to the host module and may be defined further down, so the name is
    // looked up or created there and not in the interface block.
    if (zor_get_symbol(name, host, &sym) != 0) break;
    if (sym->attr.proc != PROC_MODULE &&
        zor_add_procedure(&sym->attr, PROC_MODULE, sym->name) == FAILURE)
      break;
    if (zor_add_interface(sym, nullptr) == FAILURE) break;
    sym->attr.modproc = 1;
    if (zor_match_eos() == MATCH_YES) return MATCH_YES;
    if (zor_match_char(',') != MATCH_YES) {
      zor_syntax_error(ST_MODULE_PROC);
      break;
    }
  }
  // The statement is undone; so are the specifics it listed, which may be
  // symbols the undo frees.
  zor_undo_interfaces(mark);
  return MATCH_ERROR;
}

// ---------------------------------------------------------------------------
// END statements
// ---------------------------------------------------------------------------

// What END means in each construct: its statement, whether a bare END is
// enough, and the keyword that may follow END.
struct end_form {
  // Gives the statement code for both results and messages, so each construct has exactly one END
  // statement.
  zor_statement st;
  bool bare_allowed;
  const char *keyword;
};

static bool end_form_of(zor_compile_state state, const zor_state_data *s,
                        end_form *form) {
  // A contained procedure must be closed with its keyword, as in END SUBROUTINE, while an external
  // one may end with a bare END.
  const bool contained =
      s->previous != nullptr && s->previous->state == COMP_CONTAINS;
  switch (state) {
  case COMP_NONE: case COMP_PROGRAM:
    *form = {ST_END_PROGRAM, true, " program"}; return true;
  case COMP_MODULE:
    *form = {ST_END_MODULE, true, " module"}; return true;
  case COMP_SUBROUTINE:
    *form = {ST_END_SUBROUTINE, !contained, " subroutine"}; return true;
  case COMP_FUNCTION:
    *form = {ST_END_FUNCTION, !contained, " function"}; return true;
  case COMP_BLOCK_DATA:
    *form = {ST_END_BLOCK_DATA, true, " block data"}; return true;
  case COMP_INTERFACE:
    *form = {ST_END_INTERFACE, false, " interface"}; return true;
  case COMP_DERIVED:
    *form = {ST_END_TYPE, false, " type"}; return true;
  case COMP_IF:
    *form = {ST_ENDIF, false, " if"}; return true;
  case COMP_DO:
    *form = {ST_ENDDO, false, " do"}; return true;
  case COMP_ENUM:
    *form = {ST_END_ENUM, true, " enum"}; return true;
  case COMP_SELECT:
    *form = {ST_END_SELECT, false, " select"}; return true;
  case COMP_FORALL:
    *form = {ST_END_FORALL, false, " forall"}; return true;
  case COMP_WHERE:
    *form = {ST_END_WHERE, false, " where"}; return true;
  case COMP_CRITICAL:
    *form = {ST_END_CRITICAL, true, " critical"}; return true;
  default:
    return false;
  }
}

// END [keyword [name]]
match zor_match_end(zor_statement *st) {
  // Restored on each error exit. The successful exits leave the position at the end of the
  // statement.
  zor_locus old_loc = zor_current_locus;
  if (zor_match("end") != MATCH_YES) return MATCH_NO;

  // After CONTAINS, END belongs to the unit that contains the procedures.
  const zor_state_data *s = zor_state_stack;
  if (s->state == COMP_CONTAINS && s->previous != nullptr) s = s->previous;
  const zor_compile_state state = s->state;
  // Null for a construct without a name. The checks below depend on it: a named IF, DO, SELECT,
  // FORALL or WHERE must repeat its name, and an unnamed construct may not be given one.
  const char *block_name = s->sym != nullptr ? s->sym->name : nullptr;

  end_form form;
  if (!end_form_of(state, s, &form)) {
    zor_error("Unexpected END statement at %C");
    goto cleanup;
  }
  *st = form.st;

  if (zor_match_eos() == MATCH_YES) {
    if (!form.bare_allowed) {
      zor_error("%s statement expected at %C", zor_ascii_statement(*st));
      goto cleanup;
    }
    return MATCH_YES;
  }

  if (zor_match(form.keyword) != MATCH_YES) {
    zor_error("Expecting %s statement at %C", zor_ascii_statement(*st));
    goto cleanup;
  }

  // The keyword without a name is enough for program units and types. Only the five named
  // constructs listed here insist on the name, and only if they have one.
  if (zor_match_eos() == MATCH_YES) {
    const bool named_construct =
        state == COMP_DO || state == COMP_FORALL || state == COMP_IF ||
        state == COMP_SELECT || state == COMP_WHERE;
    if (named_construct && block_name != nullptr) {
      zor_error("Expected block name of '%s' in %s statement at %C",
                block_name, zor_ascii_statement(*st));
      goto cleanup;
    }
    return MATCH_YES;
  }

  // What follows END INTERFACE is a generic specification, possibly an operator, so it has its own
  // matcher and skips the comparison of names.
  if (*st == ST_END_INTERFACE) {
    match m = zor_match_end_interface();
    if (m == MATCH_YES) return MATCH_YES;
    if (m == MATCH_NO) zor_syntax_error(*st);
    goto cleanup;
  }

  {
    char name[ZOR_MAX_SYMBOL_LEN + 1];
    if (zor_match_space() != MATCH_YES || zor_match_name(name) != MATCH_YES) {
      zor_error("Expected terminating name at %C");
      goto cleanup;
    }
    if (block_name == nullptr) goto syntax;
    if (strcmp(name, block_name) != 0) {
      zor_error("Expected label '%s' for %s statement at %C", block_name,
                zor_ascii_statement(*st));
      goto cleanup;
    }
    if (zor_match_eos() == MATCH_YES) return MATCH_YES;
  }

syntax:
  zor_syntax_error(*st);
cleanup:
  zor_current_locus = old_loc;
  return MATCH_ERROR;
}


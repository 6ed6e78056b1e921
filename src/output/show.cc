// The tree display ("-v") and the registry of C binding labels.
//
// The display writes a namespace on the standard output stream in a nested,
// parenthesised form: the implicit-typing table, the interfaces of the
// intrinsic and user operators, every symtree node with the symbol it names,
// then the statements with a label margin and an indentation that grows
// with every nested statement list, and last the contained namespaces one
// level deeper.  Everything goes through zor_status and zor_status_char.
//
// The registry remembers, for the whole run, every binding label given by
// BIND(C) and whether a variable or a procedure carries it, so that one
// label cannot name both.

#include <cstring>

#include "arith/arith.h"
#include "output/output.h"
#include "parse/parse.h"
#include "resolve/resolve.h"

// Turns the tree into text by recursive descent and, separately, keeps a search tree of binding
// labels. zor_show_namespace drives the display: symbols go through show_symtree and statements
// through show_code, and both reach zor_show_expr for the expressions they hold. This depth
// counter indents the namespace and symbol lines, whereas statements receive their depth as an
// argument that starts again at 0 in each namespace. Symbol output also depends on zor_current_ns,
// which zor_show_namespace sets for its traversal and puts back. The label registry is emptied by
// zor_cbinding_init and zor_cbinding_done, while zor_show_reset merely forgets it.
static int show_level;  // nesting depth of contained namespaces

// ---------------------------------------------------------------------------
// C-binding registry
// ---------------------------------------------------------------------------

static zor_cbinding *cbinding_root;

// The registry's records belong to the run.
void zor_show_reset() {
  // A run that ends in the middle of a nested display never reaches the matching decrement in
  // zor_show_namespace, so the depth has to be cleared here.
  show_level = 0;
  // Drops the pointer without walking the tree, unlike zor_cbinding_init, which reads and frees
  // each node.
  cbinding_root = nullptr;
}

// Order of the registry tree, with the void pointers that zor_insert_bbt passes. It must agree
// with the strcmp descent in zor_add_cbinding; with a different order an existing label would be
// missed and entered a second time.
static int compare_cbinding(void *a, void *b) {
  return strcmp(static_cast<zor_cbinding *>(a)->name,
                static_cast<zor_cbinding *>(b)->name);
}

// Frees both subtrees before the node itself, because the child pointers are read from the node.
// An empty subtree ends the recursion.
static void free_cbindings(zor_cbinding *node) {
  if (node == nullptr) return;
  free_cbindings(node->left);
  free_cbindings(node->right);
  zor_free(node);
}

void zor_cbinding_init() {
  free_cbindings(cbinding_root);
  // With the root cleared, another call finds an empty tree, so start-up and shut-down can share
  // this code.
  cbinding_root = nullptr;
}

void zor_cbinding_done() { zor_cbinding_init(); }

// The word for a kind in the clash message. CBIND_UNKNOWN has no word and is an internal error;
// zor_add_cbinding returns before it would ask for one.
static const char *cbinding_name(zor_cbind_type type) {
  switch (type) {
    case CBIND_VARIABLE:
      return "VARIABLE";
    case CBIND_PROCEDURE:
      return "PROCEDURE";
    default:
      zor_internal_error("cbinding_name(): Bad type");
  }
}

// Looks the label up by binary descent, then inserts it, fixes its kind or compares the kinds. For
// example, a label registered as CBIND_UNKNOWN and then as CBIND_PROCEDURE returns 0 both times
// and is a procedure from then on; a later CBIND_VARIABLE returns 1.
int zor_add_cbinding(const char *name, zor_cbind_type type,
                     const zor_locus *where) {
  zor_cbinding *node = cbinding_root;
  while (node != nullptr) {
    int c = strcmp(name, node->name);
    // Leaving the loop here keeps node on the match; running off the tree leaves it null, which is
    // how the code below tells a new label from a known one.
    if (c == 0) break;
    node = c < 0 ? node->left : node->right;
  }

  if (node == nullptr) {
    node = static_cast<zor_cbinding *>(zor_getmem(sizeof(zor_cbinding)));
    // The name must be set before the insertion, since compare_cbinding reads it. The node holds
    // the interned string and not the caller's pointer.
    node->name = zor_get_string(name);
    node->type = type;
    node->where = *where;
    // The root is passed by address because an insertion can change which node is the root, at the
    // least when the tree is empty.
    zor_insert_bbt(&cbinding_root, node, compare_cbinding);
    return 0;
  }

  if (node->type == CBIND_UNKNOWN) {
    node->type = type;
    node->where = *where;
    return 0;
  }
  // After this line both kinds are known and differ, which is what cbinding_name needs.
  if (type == CBIND_UNKNOWN || type == node->type) return 0;

  // The node is left as it was, so further clashes on this label are reported against the same
  // earlier position.
  zor_error("C-binding name '%s' is %s at %L while it is %s at %L", name,
            cbinding_name(type), where, cbinding_name(node->type),
            &node->where);
  return 1;
}

// ---------------------------------------------------------------------------
// Types, array shapes, expressions
// ---------------------------------------------------------------------------

static void show_indent() {
  // The line break comes first, so each indented item starts on a new line whatever was written
  // before it. At depth 2 it is followed by four blanks.
  zor_status("\n");
  for (int i = 0; i < 2 * show_level; i++) zor_status_char(' ');
}

// Writes a type as "ts(...)". The kind is always given for the numeric, logical and character
// types, even when it is the default.
static void show_typespec(const zor_typespec *ts) {
  switch (ts->type) {
    case BT_UNKNOWN:
      zor_status("ts('UNKNOWN')");
      break;
    case BT_INTEGER:
      zor_status("ts('INTEGER', kind=%d)", ts->kind);
      break;
    case BT_REAL:
      zor_status("ts('REAL', kind=%d)", ts->kind);
      break;
    case BT_COMPLEX:
      zor_status("ts('COMPLEX', kind=%d)", ts->kind);
      break;
    case BT_LOGICAL:
      zor_status("ts('LOGICAL', kind=%d)", ts->kind);
      break;
    case BT_CHARACTER:
      zor_status("ts('CHARACTER', kind=%d, len=", ts->kind);
      // Three cases of character length: no length record shows as '*', the shared record
      // zor_unknown_charlen, recognised by its address, as None, and any other record by its
      // length expression.
      if (ts->cl == nullptr)
        zor_status("'*'");
      else if (ts->cl == zor_unknown_charlen)
        zor_status("None");
      else
        zor_show_expr(ts->cl->length);
      zor_status(")");
      break;
    case BT_DERIVED:
      zor_status("ts('DERIVED', derived=%s)", zor_symbol_name(ts->derived));
      break;
    case BT_PROCEDURE:
      zor_status("ts('PROCEDURE')");
      break;
    default:
      zor_status("ts('UNKNOWN')");
      break;
  }
}

// Writes the shape kind, the rank and a pair of bounds for each dimension. Rank 1 with bounds 1
// and 10 gives as('EXPLICIT', 1, lower0=const('1'), upper0=const('10')). A bound that is null
// shows as expr().
static void show_array_spec(const zor_array_spec *as) {
  const char *kind = as->type == AS_EXPLICIT         ? "EXPLICIT"
                     : as->type == AS_ASSUMED_SHAPE  ? "ASSUMED-SHAPE"
                     : as->type == AS_DEFERRED       ? "DEFERRED"
                     : as->type == AS_ASSUMED_SIZE   ? "ASSUMED-SIZE"
                                                     : "UNKNOWN";
  zor_status("as('%s', %d", kind, as->rank);
  // The second test caps the bounds read at seven dimensions, while the rank above is printed as
  // stored.
  for (int i = 0; i < as->rank && i < 7; i++) {
    zor_status(", lower%d=", i);
    zor_show_expr(as->lower[i]);
    zor_status(", upper%d=", i);
    zor_show_expr(as->upper[i]);
  }
  zor_status(")");
}

// "'" + text + "_kind" (unless the kind is the default) + "'" for one
// number of a constant.
static void show_number(const std::string &text, int kind, int default_kind) {
  zor_status("%s", text.c_str());
  if (kind != default_kind) zor_status("_%d", kind);
}

// Writes a counted string, which may contain NUL characters, so the length and not a terminator
// ends it. A null pointer is shown as an empty string whatever length comes with it.
static void show_string(const char *s, int length) {
  if (s == nullptr) length = 0;
  bool apostrophe = false, quotation = false;
  for (int i = 0; i < length; i++) {
    if (s[i] == '\'') apostrophe = true;
    if (s[i] == '"') quotation = true;
  }
  // Quotation marks are chosen only when they avoid doubling: it's becomes "it's". A text holding
  // both marks is put in apostrophes, and each apostrophe inside is doubled.
  char quote = apostrophe && !quotation ? '"' : '\'';
  zor_status_char(quote);
  for (int i = 0; i < length; i++) {
    // The unsigned type matters for bytes of 128 and above. As negative values of a signed char
    // they would pass the test for control characters below; this way they are written unchanged.
    unsigned char c = static_cast<unsigned char>(s[i]);
    // A control character (a NUL, or an escape sequence a source could use
    // to drive the terminal) is written as "\x" and two hex digits, as in
    // the program dump.
    if (c < 32 || c == 127) {
      zor_status("\\x%02x", c);
      continue;
    }
    // Doubles a backslash as well as the chosen quote, so that a backslash of the text cannot be
    // taken for the start of a "\x09" written for a tab.
    if (s[i] == '\\' || s[i] == quote) zor_status_char(s[i]);
    zor_status_char(c);
  }
  zor_status_char(quote);
}

static void show_constant(zor_expr *e) {
  switch (e->ts.type) {
    case BT_INTEGER:
      zor_status("'");
      // The conversion is given a copy made by big_copy, not the value that belongs to the tree.
      // The real and complex cases do the same.
      show_number(bi_to_string(big_copy(e->value.integer)), e->ts.kind,
                  zor_default_integer_kind(1));
      zor_status("'");
      break;
    case BT_REAL:
      zor_status("'");
      show_number(std::string(bg_to_string(big_copy(e->value.real))),
                  e->ts.kind, zor_default_real_kind(1));
      zor_status("'");
      break;
    case BT_COMPLEX: {
      std::string r(bg_to_string(big_copy(e->value.complex.r)));
      std::string i(bg_to_string(big_copy(e->value.complex.i)));
      int def = zor_default_complex_kind();
      zor_status("'");
      show_number(r, e->ts.kind, def);
      zor_status(" ");
      show_number(i, e->ts.kind, def);
      zor_status("'");
      break;
    }
    case BT_LOGICAL:
      zor_status(e->value.logical ? "'.true.'" : "'.false.'");
      break;
    case BT_CHARACTER:
      show_string(e->value.character.string, e->value.character.length);
      break;
    default:
      zor_internal_error("show_constant(): Bad type");
  }
}

// An element is described by its start values alone. A section shows one parenthesised group per
// dimension, so start 2, end 8 and stride 3 give (const('2'), const('8'), const('3')). A null
// start shows as expr(), but a null end or stride is left out.
static void show_array_ref(const zor_array_ref *ar) {
  switch (ar->type) {
    case AR_FULL:
      zor_status("full()");
      break;
    case AR_ELEMENT:
      zor_status("element(");
      for (int i = 0; i < ar->dimen; i++) {
        if (i > 0) zor_status(", ");
        zor_show_expr(ar->start[i]);
      }
      zor_status(")");
      break;
    case AR_SECTION:
      zor_status("section(");
      for (int i = 0; i < ar->dimen; i++) {
        if (i > 0) zor_status(", ");
        zor_status("(");
        zor_show_expr(ar->start[i]);
        if (ar->end[i] != nullptr) {
          zor_status(", ");
          zor_show_expr(ar->end[i]);
        }
        if (ar->stride[i] != nullptr) {
          zor_status(", ");
          zor_show_expr(ar->stride[i]);
        }
        zor_status(")");
      }
      zor_status(")");
      break;
    case AR_UNKNOWN:
      zor_status("UNKNOWN");
      break;
    default:
      zor_internal_error("zor_show_array_ref(): Unknown array reference");
  }
}

// Follows the chain from the outermost object inwards, so a(3)%x gives [element(const('3')),
// comp('x')]. The type of each link decides which member of u may be read.
static void show_ref(zor_ref *ref) {
  zor_status("[");
  for (bool first = true; ref != nullptr; ref = ref->next, first = false) {
    if (!first) zor_status(", ");
    switch (ref->type) {
      case REF_ARRAY:
        show_array_ref(&ref->u.ar);
        break;
      case REF_COMPONENT:
        zor_status("comp('%s')", ref->u.c.name);
        break;
      case REF_SUBSTRING:
        zor_status("substr(start=");
        zor_show_expr(ref->u.ss.start);
        zor_status(", end=");
        zor_show_expr(ref->u.ss.end);
        zor_status(")");
        break;
      case REF_COARRAY:
        zor_status("coarray(");
        for (int i = 0; i < ref->u.car.dimen; i++) {
          if (i > 0) zor_status(",");
          zor_show_expr(ref->u.car.element[i]);
        }
        zor_status(")");
        break;
      default:
        zor_internal_error("show_ref(): Bad component code");
    }
  }
  zor_status("]");
}

// Shows the items of a constructor in order. An item with an iterator is an implied DO: (i,
// i=1,5,1) in procedure p gives (var('p:i') var('p:i')=const('1'),const('5'),const('1')). Nested
// constructors are reached through zor_show_expr.
static void show_constructor(zor_constructor *c) {
  for (bool first = true; c != nullptr; c = c->next, first = false) {
    if (!first) zor_status(", ");
    if (c->iterator == nullptr) {
      zor_show_expr(c->expr);
      continue;
    }
    zor_status("(");
    zor_show_expr(c->expr);
    zor_status(" ");
    zor_show_expr(c->iterator->var);
    zor_status("=");
    zor_show_expr(c->iterator->start);
    zor_status(",");
    zor_show_expr(c->iterator->end);
    zor_status(",");
    zor_show_expr(c->iterator->step);
    zor_status(")");
  }
}

// The elements of a packed array, as show_constructor shows a list.
static void show_packed(zor_expr *e) {
  for (long i = 0, n = zor_packed_count(e); i < n; i++) {
    if (i > 0) zor_status(", ");
    // The element expression is owned here: it is shown and freed before the next one is fetched.
    zor_expr *x = zor_packed_element(e, i);
    zor_show_expr(x);
    zor_free_expr(x);
  }
}

static void show_actual_arglist(zor_actual_arglist *a) {
  zor_status("[");
  for (bool first = true; a != nullptr; a = a->next, first = false) {
    if (!first) zor_status(", ");
    zor_status("arg(");
    // The type is tested before u is read, since u.label is meaningful only for an alternate
    // return and u.expr for the other kinds.
    if (a->type == ARG_ALT_RETURN) {
      zor_status(", alt=%d", a->u.label->value);
    } else if (a->u.expr == nullptr) {
      // An argument slot without an expression shows None alone; the name and the passing flags
      // are written only beside an expression.
      zor_status("None");
    } else {
      zor_show_expr(a->u.expr);
      if (a->pointer) zor_status(", pointer=1");
      if (a->name != nullptr) zor_status(", name='%s'", a->name);
      if (a->type == ARG_ARRAY) zor_status(", array=1");
      if (a->type == ARG_ARRAY_ELEMENT) zor_status(", element=1");
      if (a->type == ARG_ARRAY_DESC) zor_status(", desc=1 ");
    }
    zor_status(")");
  }
  zor_status("]");
}

// Gives "%s" an empty string where a name may be null.
static const char *nonnull(const char *s) { return s == nullptr ? "" : s; }

// The name of the procedure of a symbol's namespace, or none.
static const char *ns_proc_name(const zor_symbol *sym) {
  if (sym == nullptr || sym->ns == nullptr || sym->ns->proc_name == nullptr)
    return nullptr;
  return sym->ns->proc_name->name;
}

// Recursive writer for all expression kinds. In procedure p, a + 1 gives op('+', op1=var('p:a'),
// op2=const('1')). As null is accepted, callers can pass optional parts such as bounds and strides
// without a test of their own.
void zor_show_expr(zor_expr *e) {
  // Indexed directly by the operator code, so the entries must stay in the order of the
  // zor_intrinsic_op values from INTRINSIC_UPLUS to INTRINSIC_PAREN. The quotes belong to the
  // entries because the parentheses operator is shown without them.
  static constexpr const char *operators[] = {
      "'U+'",  "'U-'",   "'+'",   "'-'",  "'*'", "'/'",  "'**'",
      "'//'",  "'AND'",  "'OR'",  "'EQV'", "'NEQV'", "'='", "'<>'",
      "'>'",   "'>='",   "'<'",   "'<='", "'NOT'", "()",
  };
  if (e == nullptr) {
    zor_status("expr()");
    return;
  }
  switch (e->type) {
    case EXPR_UNKNOWN:
      zor_status("unknown('%s')", e->symbol == nullptr ? "" : e->symbol->name);
      break;
    case EXPR_OP: {
      int op = e->value.op.operator_;
      if (op == INTRINSIC_USER) {
        // A defined operator that no resolution has turned into a call of
        // its function yet: shown by its name.
        const zor_user_op *u = e->value.op.uop;
        zor_status("op('.%s.', op1=", u != nullptr ? nonnull(u->name) : "");
      } else if (op < INTRINSIC_UPLUS || op > INTRINSIC_PAREN) {
        zor_internal_error("zor_show_expr(): Bad intrinsic in expression!");
      } else {
        zor_status("op(%s, op1=", operators[op]);
      }
      zor_show_expr(e->value.op.op1);
      // A unary operator has no second operand, and the op2 part is then left out instead of being
      // shown as expr().
      if (e->value.op.op2 != nullptr) {
        zor_status(", op2=");
        zor_show_expr(e->value.op.op2);
      }
      zor_status(")");
      break;
    }
    case EXPR_FUNCTION:
      zor_status("func(");
      // An intrinsic function takes precedence and shows its internal name alone. Otherwise the
      // form is module:name, with nothing before the colon when the symbol has no module or the
      // function is known by name only.
      if (e->value.function.isym != nullptr)
        zor_status("'%s'", nonnull(e->value.function.iname));
      else if (e->symbol != nullptr)
        zor_status("'%s:%s'", nonnull(e->symbol->module), e->symbol->name);
      else
        zor_status("'%s:%s'", "", nonnull(e->value.function.name));
      zor_status(", arg=");
      show_actual_arglist(e->value.function.actual);
      zor_status(")");
      break;
    case EXPR_CONSTANT:
      zor_status("const(");
      show_constant(e);
      zor_status(")");
      break;
    case EXPR_VARIABLE: {
      // The name of the owning procedure is put in front, so that equal names in a host and in a
      // contained procedure can be told apart.
      const char *proc = ns_proc_name(e->symbol);
      const char *name = e->symbol == nullptr ? "" : e->symbol->name;
      if (proc != nullptr)
        zor_status("var('%s:%s'", proc, name);
      else
        zor_status("var('%s'", name);
      if (e->ref != nullptr) {
        zor_status(", ref=");
        show_ref(e->ref);
      }
      zor_status(")");
      break;
    }
    case EXPR_SUBSTRING:
      zor_status("substr(");
      show_string(e->value.character.string, e->value.character.length);
      zor_status(", start=");
      // Reads the first reference as a substring without testing its type, so an EXPR_SUBSTRING
      // must carry no other kind there. Without a reference both bounds show as expr().
      zor_show_expr(e->ref == nullptr ? nullptr : e->ref->u.ss.start);
      zor_status(", end=");
      zor_show_expr(e->ref == nullptr ? nullptr : e->ref->u.ss.end);
      zor_status(")");
      break;
    case EXPR_STRUCTURE:
      zor_status("scons('%s', cons=",
                 e->ts.derived == nullptr ? "" : e->ts.derived->name);
      show_constructor(e->value.constructor.c);
      zor_status(")");
      break;
    case EXPR_ARRAY:
      zor_status("acons(cons=");
      if (zor_is_packed(e)) show_packed(e);
      show_constructor(e->value.constructor.c);
      if (e->ref != nullptr) {
        zor_status(", ref=");
        show_ref(e->ref);
      }
      zor_status(")");
      break;
    case EXPR_PROCEDURE:
      zor_status("procedure('%s')", e->symbol == nullptr ? "" : e->symbol->name);
      break;
    case EXPR_NULL:
      zor_status("null()");
      break;
    default:
      zor_internal_error("zor_show_expr(): Bad type");
  }
}

// ---------------------------------------------------------------------------
// Statements
// ---------------------------------------------------------------------------

// The label margin ("%-6d; " or eight blanks) and the indentation.
static void show_margin(zor_st_label *label, int level) {
  if (label != nullptr)
    zor_status("%-6d; ", label->value);
  else
    zor_status("        ");
  for (int i = 0; i < 2 * level; i++) zor_status_char(' ');
}

// Specifiers of an input/output statement, separated by ", ".
struct spec_list {
  bool first = true;
  // Called directly for an item that is neither an expression nor a label, as the namelist name
  // is; it must come just before the item's text.
  void sep() {
    if (!first) zor_status(", ");
    first = false;
  }
  void expr(const char *keyword, zor_expr *e) {
    if (e == nullptr) return;
    sep();
    zor_status("%s=", keyword);
    zor_show_expr(e);
  }
  void label(const char *keyword, zor_st_label *l) {
    if (l == nullptr) return;
    sep();
    zor_status("%s=%d", keyword, l->value);
  }
};

// A block IF: the condition, the THEN block and the ELSE block.
static void show_if(int level, zor_code *c) {
  zor_status("log_if(expr=");
  zor_show_expr(c->expr);
  zor_status(", true=\n");
  show_code(level + 1, c->block);
  // The ELSE block hangs on ext.block, apart from the THEN block on block, and is null for an IF
  // without ELSE.
  if (c->ext.block != nullptr) {
    show_margin(nullptr, level);
    zor_status(", else=\n");
    show_code(level + 1, c->ext.block);
  }
  // The closing line carries c->label, whereas the label of the opening line is c->here, written
  // by show_code0.
  show_margin(c->label, level);
  zor_status(") # ENDIF\n");
}

// A DO loop: its iterator and body.
static void show_do(int level, zor_code *c) {
  zor_iterator *it = c->ext.iterator;
  zor_status("do(var=");
  zor_show_expr(it->var);
  zor_status(", start=");
  zor_show_expr(it->start);
  zor_status(", end=");
  zor_show_expr(it->end);
  zor_status(", step=");
  zor_show_expr(it->step);
  zor_status(", body=\n");
  show_code(level + 1, c->block);
  // Only the margin is written, so that the closing parenthesis from show_code0 lands on a line of
  // its own below the body.
  show_margin(nullptr, level);
}

// A SELECT CASE construct: the selector, then each CASE with its ranges
// and block.
static void show_select(int level, zor_code *c) {
  zor_status("select(expr=");
  // The selector may be held in either expression field; expr2 is used when expr is null.
  zor_show_expr(c->expr != nullptr ? c->expr : c->expr2);
  zor_status(", cases=[\n");
  // The CASE nodes are chained through block, and the statements of each hang on its next.
  // Following next from a CASE would therefore walk its body and not the other cases.
  for (zor_code *b = c->block; b != nullptr; b = b->block) {
    show_margin(nullptr, level);
    zor_status("case(");
    for (zor_case *cp = b->ext.case_list; cp != nullptr; cp = cp->next) {
      zor_status("(");
      // Each range is a pair of bounds: 2 to 5 gives (const('2') const('5')), and a bound that is
      // null shows as expr().
      zor_show_expr(cp->low);
      zor_status(" ");
      zor_show_expr(cp->high);
      zor_status(") ");
    }
    zor_status("\n");
    show_code(level + 1, b->next);
  }
  show_margin(c->label, level);
  zor_status("END SELECT");
}

// A FORALL construct or statement: its index triplets, mask and body.
static void show_forall(int level, zor_code *c) {
  zor_status("FORALL ");
  // Each index is followed by start:end:stride, so 1 to 10 by 2 shows
  // const('1'):const('10'):const('2'). The mask, when there is one, comes after the last triplet.
  for (zor_forall_iterator *fa = c->ext.forall_iterator; fa != nullptr;
       fa = fa->next) {
    zor_show_expr(fa->var);
    zor_status(" ");
    zor_show_expr(fa->start);
    zor_status(":");
    zor_show_expr(fa->end);
    zor_status(":");
    zor_show_expr(fa->stride);
    if (fa->next != nullptr) zor_status(",");
  }
  if (c->expr != nullptr) {
    zor_status(",");
    zor_show_expr(c->expr);
  }
  zor_status("\n");
  show_code(level + 1, c->block);
  show_margin(nullptr, level);
  zor_status("END FORALL");
}

// A WHERE construct: each clause's mask and block.
static void show_where(int level, zor_code *c) {
  zor_status("WHERE ");
  // Clauses are linked as in show_select: block leads to the next clause and next to the
  // statements of this one. The first clause follows the word WHERE on the same line, and a clause
  // without a mask shows expr().
  for (zor_code *b = c->block; b != nullptr; b = b->block) {
    if (b != c->block) {
      show_margin(nullptr, level);
      zor_status("ELSE WHERE ");
    }
    zor_show_expr(b->expr);
    zor_status("\n");
    show_code(level + 1, b->next);
  }
  show_margin(nullptr, level);
  zor_status("END WHERE");
}

// ALLOCATE and DEALLOCATE: the STAT variable and the objects.
static void show_allocate(zor_code *c) {
  zor_status(c->type == EXEC_ALLOCATE ? "allocate(" : "deallocate(");
  // For these two statements expr holds the STAT variable; the objects are in ext.alloc_list.
  if (c->expr != nullptr) {
    zor_status("stat=");
    zor_show_expr(c->expr);
    zor_status(", ");
  }
  zor_status("alloc=[");
  for (zor_alloc *a = c->ext.alloc_list; a != nullptr; a = a->next) {
    zor_show_expr(a->expr);
    if (a->next != nullptr) zor_status(", ");
  }
  zor_status("]");
}

// The input/output statements: their specifier lists.
static void show_io_statement(zor_code *c) {
  switch (c->type) {
    case EXEC_OPEN: {
      zor_open *o = c->ext.open;
      spec_list s;
      zor_status("open_(");
      s.expr("unit", o->unit);
      s.expr("iostat", o->iostat);
      s.expr("file", o->file);
      s.expr("status", o->status);
      s.expr("access", o->access);
      s.expr("form", o->form);
      s.expr("recl", o->recl);
      s.expr("blank", o->blank);
      s.expr("position", o->position);
      s.expr("action", o->action);
      s.expr("delim", o->delim);
      s.expr("pad", o->pad);
      s.label("err", o->err);
      break;
    }
    case EXEC_CLOSE: {
      zor_close *o = c->ext.close;
      spec_list s;
      zor_status("close(");
      s.expr("unit", o->unit);
      s.expr("iostat", o->iostat);
      s.expr("status", o->status);
      s.label("err", o->err);
      break;
    }
    case EXEC_FLUSH: {
      zor_flush *o = c->ext.flush;
      spec_list s;
      zor_status("flush(");
      s.expr("unit", o->unit);
      s.expr("iostat", o->iostat);
      s.expr("iomsg", o->iomsg);
      s.label("err", o->err);
      break;
    }
    case EXEC_WAIT: {
      zor_wait *o = c->ext.wait;
      spec_list s;
      zor_status("wait(");
      s.expr("unit", o->unit);
      s.expr("id", o->id);
      s.expr("iostat", o->iostat);
      s.expr("iomsg", o->iomsg);
      s.label("err", o->err);
      s.label("end", o->end);
      s.label("eor", o->eor);
      break;
    }
    case EXEC_BACKSPACE:
    case EXEC_ENDFILE:
    case EXEC_REWIND: {
      zor_filepos *o = c->ext.filepos;
      spec_list s;
      zor_status(c->type == EXEC_BACKSPACE ? "backspace("
                 : c->type == EXEC_ENDFILE ? "endfile("
                                           : "rewind(");
      s.expr("unit", o->unit);
      s.expr("iostat", o->iostat);
      s.label("err", o->err);
      break;
    }
    case EXEC_INQUIRE: {
      zor_inquire *q = c->ext.inquire;
      spec_list s;
      zor_status("inquire(");
      s.expr("unit", q->unit);
      s.expr("file", q->file);
      s.expr("iostat", q->iostat);
      s.expr("exist", q->exist);
      s.expr("opened", q->opened);
      s.expr("number", q->number);
      s.expr("named", q->named);
      s.expr("name", q->name);
      s.expr("access", q->access);
      s.expr("sequential", q->sequential);
      s.expr("direct", q->direct);
      s.expr("form", q->form);
      s.expr("formatted", q->formatted);
      s.expr("unformatted", q->unformatted);
      s.expr("recl", q->recl);
      s.expr("nextrec", q->nextrec);
      s.expr("blank", q->blank);
      s.expr("position", q->position);
      s.expr("action", q->action);
      s.expr("read", q->read);
      s.expr("write", q->write);
      s.expr("readwrite", q->readwrite);
      s.expr("delim", q->delim);
      s.expr("pad", q->pad);
      s.label("err", q->err);
      break;
    }
    case EXEC_READ:
    case EXEC_WRITE: {
      zor_dt *dt = c->ext.dt;
      spec_list s;
      zor_status(c->type == EXEC_READ ? "read(expr=" : "write(expr=");
      s.expr("unit", dt->io_unit);
      s.expr("format_expr", dt->format_expr);
      s.label("format_label", dt->format_label);
      // A namelist is a symbol, not an expression, so the separator and the text are written by
      // hand.
      if (dt->namelist != nullptr) {
        s.sep();
        zor_status("nml=%s", dt->namelist->name);
      }
      s.expr("iostat", dt->iostat);
      s.expr("size", dt->size);
      s.expr("rec", dt->rec);
      s.expr("advance", dt->advance);
      break;
    }
    case EXEC_DT_END: {
      zor_dt *dt = c->ext.dt;
      spec_list s;
      zor_status("dt_end(");
      // The branch labels of a data transfer are shown here and not with EXEC_READ or EXEC_WRITE.
      // The record may be absent, which leaves the list empty.
      if (dt != nullptr) {
        s.label("err", dt->err);
        s.label("end", dt->end);
        s.label("eor", dt->eor);
      }
      break;
    }
    default:
      break;
  }
}

// Shows one statement. Each case leaves its text open, because the parenthesis and line break at
// the end of the function are shared by all; a new case must not close its own.
static void show_code0(int level, zor_code *c) {
  show_margin(c->here, level);
  switch (c->type) {
    case EXEC_NOP:
      zor_status("nop(");
      break;
    case EXEC_CONTINUE:
      zor_status("cont(");
      break;
    case EXEC_ASSIGN:
    case EXEC_POINTER_ASSIGN:
    case EXEC_WHERE_ASSIGN:
      zor_status(c->type == EXEC_ASSIGN           ? "assign(lhs="
                 : c->type == EXEC_POINTER_ASSIGN ? "ptr_assign(lhs="
                                                  : "where_assign(lhs=");
      zor_show_expr(c->expr);
      zor_status(", rhs=");
      zor_show_expr(c->expr2);
      break;
    case EXEC_GOTO:
      // A GOTO with a label jumps there directly; without one it is the assigned form and shows
      // the variable that holds the label.
      if (c->label != nullptr)
        zor_status("goto(label=%d", c->label->value);
      else
        zor_status("goto(var='%s'", c->expr == nullptr || c->expr->symbol == nullptr
                                        ? ""
                                        : c->expr->symbol->name);
      break;
    case EXEC_CALL:
      zor_status("call(name='%s:%s', sub='%s', arg=",
                 c->sym == nullptr ? "" : nonnull(c->sym->module),
                 c->sym == nullptr ? "" : c->sym->name,
                 nonnull(c->ext.sub.sub_name));
      show_actual_arglist(c->ext.sub.actual);
      break;
    case EXEC_AC_START:
      zor_status("ac_start(sym='%s'", c->sym == nullptr ? "" : c->sym->name);
      break;
    case EXEC_AC_ASSIGN:
      zor_status("ac_assign(sym='%s', expr=",
                 c->sym == nullptr ? "" : c->sym->name);
      zor_show_expr(c->expr);
      break;
    case EXEC_PAUSE:
    case EXEC_STOP:
      zor_status(c->type == EXEC_PAUSE ? "pause(" : "stop(");
      // A STOP or PAUSE shows its expression when it has one and otherwise the numeric code from
      // ext.
      if (c->expr != nullptr) {
        zor_status("expr=");
        zor_show_expr(c->expr);
      } else {
        zor_status("code=%d", c->ext.stop_code);
      }
      break;
    case EXEC_RETURN:
      zor_status("ret(");
      if (c->expr != nullptr) {
        zor_status("value=");
        zor_show_expr(c->expr);
      }
      break;
    case EXEC_ENTRY:
      zor_status("entry(name='%s'", c->sym->name);
      break;
    case EXEC_IF:
      show_if(level, c);
      break;
    case EXEC_ARITHMETIC_IF:
      zor_status("arith_if(expr=");
      zor_show_expr(c->expr);
      // All three labels are read without a test, so an arithmetic IF must have them all set. They
      // are the targets for a negative, zero and positive value, in that order.
      zor_status(", lt0=%d, eq0=%d, gt0=%d", c->label->value,
                 c->label2->value, c->label3->value);
      break;
    case EXEC_DO:
      show_do(level, c);
      break;
    case EXEC_DO_WHILE:
      zor_status("do_while(expr=");
      zor_show_expr(c->expr);
      zor_status(", body=");
      show_code(level + 1, c->block);
      show_margin(c->label, level);
      break;
    case EXEC_SELECT:
      show_select(level, c);
      break;
    case EXEC_FORALL:
      show_forall(level, c);
      break;
    case EXEC_WHERE:
      show_where(level, c);
      break;
    case EXEC_CYCLE:
    case EXEC_EXIT:
      zor_status(c->type == EXEC_CYCLE ? "cycle(" : "exit(");
      if (c->sym != nullptr) zor_status("label='%s'", c->sym->name);
      break;
    case EXEC_LABEL_ASSIGN:
      zor_status("assign_label(expr=");
      zor_show_expr(c->expr);
      zor_status(", label=%d", c->label->value);
      break;
    case EXEC_ALLOCATE:
    case EXEC_DEALLOCATE:
      show_allocate(c);
      break;
    case EXEC_OPEN:
    case EXEC_CLOSE:
    case EXEC_FLUSH:
    case EXEC_WAIT:
    case EXEC_BACKSPACE:
    case EXEC_ENDFILE:
    case EXEC_REWIND:
    case EXEC_INQUIRE:
    case EXEC_READ:
    case EXEC_WRITE:
    case EXEC_DT_END:
      show_io_statement(c);
      break;
    case EXEC_IOLENGTH:
      zor_status("iolength(expr=");
      zor_show_expr(c->expr);
      break;
    case EXEC_TRANSFER:
      zor_status("transfer(expr=");
      zor_show_expr(c->expr);
      break;
    case EXEC_SYNC_ALL:
      zor_status("SYNC ALL(");
      break;
    case EXEC_SYNC_MEMORY:
      zor_status("SYNC MEMORY(");
      break;
    case EXEC_SYNC_IMAGES:
    case EXEC_SYNC_TEAM:
      zor_status(c->type == EXEC_SYNC_IMAGES ? "SYNC IMAGES(" : "SYNC TEAM(");
      // Without an expression an asterisk is written, the Fortran notation for all images.
      if (c->expr != nullptr)
        zor_show_expr(c->expr);
      else
        zor_status("*");
      break;
    case EXEC_CRITICAL:
      zor_status("CRITICAL\n");
      show_code(level + 1, c->block);
      show_margin(nullptr, level);
      zor_status("END CRITICAL");
      break;
    case EXEC_ALL_STOP:
      zor_status("ALL STOP(");
      break;
    default:
      zor_internal_error("show_code0(): Bad statement code");
  }
  zor_status(")\n");
}

void show_code(int level, zor_code *c) {
  // Iterates along next and recurses only into nested blocks, so the stack grows with the nesting
  // and not with the number of statements. An empty list writes nothing.
  for (; c != nullptr; c = c->next) show_code0(level, c);
}

// ---------------------------------------------------------------------------
// Symbols and namespaces
// ---------------------------------------------------------------------------

static void show_components(zor_component *c) {
  zor_status(", components=[");
  for (; c != nullptr; c = c->next) {
    zor_status("comp(%s, ts=", c->name);
    show_typespec(&c->ts);
    if (c->pointer) zor_status(", pointer=1");
    if (c->dimension) zor_status(", dimension=1");
    if (c->allocatable) zor_status(", allocatable=1");
    if (c->as != nullptr) {
      zor_status(", as=");
      show_array_spec(c->as);
    }
    zor_status(")");
  }
  zor_status("]");
}

// Writes all that is known of one symbol. The flavor is always shown; intent, access and procedure
// kind appear only when they have been set, and the flags only when they are on.
static void show_symbol(zor_symbol *sym) {
  const symbol_attribute &a = sym->attr;
  show_indent();
  zor_status("symbol(%s, ts=", zor_symbol_name(sym));
  show_typespec(&sym->ts);
  zor_status(", flavor='%s'", zor_flavor_string(a.flavor));
  if (a.intent != INTENT_UNKNOWN)
    zor_status(", intent='%s'", zor_intent_string(a.intent));
  if (a.access != ACCESS_UNKNOWN)
    zor_status(", access='%s'", zor_access_string(a.access));
  if (a.proc != PROC_UNKNOWN)
    zor_status(", proc='%s'", zor_procedure_string(a.proc));

  // One row per attribute flag, and the order of the rows is the order of output. Each text brings
  // its own leading comma, so a new flag needs just a new row.
  const struct {
    bool set;
    const char *text;
  } flags[] = {
      {a.allocatable != 0, ", allocatable=1"},
      {a.dimension != 0, ", dimension=1"},
      {a.external != 0, ", external=1"},
      {a.intrinsic != 0, ", intrinsic=1"},
      {a.optional != 0, ", optional=1"},
      {a.pointer != 0, ", pointer=1"},
      {a.save != 0, ", save=1"},
      {a.target != 0, ", target=1"},
      {a.dummy != 0, ", dummy=1"},
      {a.result_var != 0, ", result=1"},
      {a.entry != 0, ", entry=1"},
      {a.data != 0, ", data=1"},
      {a.use_assoc != 0, ", use_assoc=1"},
      {a.in_namelist != 0, ", in_namelist=1"},
      {a.in_common != 0, ", in_common=1"},
      {a.function != 0, ", function=1"},
      {a.subroutine != 0, ", subroutine=1"},
      {a.sequence != 0, ", sequence=1"},
      {a.elemental != 0, ", elemental=1"},
      {a.pure != 0, ", pure=1"},
      {a.recursive != 0, ", recursive=1"},
      {a.artificial != 0, ", artificial=1"},
  };
  for (const auto &f : flags)
    if (f.set) zor_status("%s", f.text);

  if (sym->value != nullptr) {
    zor_status(", value=");
    zor_show_expr(sym->value);
  }
  if (sym->as != nullptr) {
    zor_status(", as=");
    show_array_spec(sym->as);
  }
  // The result is given by name and not shown in full, since a function can be its own result and
  // would otherwise recurse without end.
  if (sym->result != nullptr)
    zor_status(", result=%s", zor_symbol_name(sym->result));
  if (sym->components != nullptr) show_components(sym->components);
  if (sym->formal != nullptr) {
    show_indent();
    zor_status("formal=[");
    // An argument without a symbol stands for an alternate return and is shown as an asterisk.
    for (zor_formal_arglist *f = sym->formal; f != nullptr; f = f->next)
      zor_status("'%s', ", f->sym == nullptr ? "*" : f->sym->name);
    zor_status("]");
  }
  zor_status(")\n");
}

// Separates the name used in a scope from the symbol it stands for, which can differ after a
// rename in a USE statement.
static void show_symtree(zor_symtree *st) {
  zor_symbol *sym = st->n.sym;
  show_indent();
  zor_status("symtree('%s', symbol=%s", st->name, zor_symbol_name(sym));
  if (st->ambiguous) zor_status(", ambiguous=1");
  zor_status(")");
  // The symbol is written in full only in the namespace that owns it; elsewhere a remark names the
  // owner's procedure. The test relies on zor_current_ns being the namespace on display, which
  // zor_show_namespace arranges.
  if (sym->ns == zor_current_ns) {
    zor_status("\n");
    show_symbol(sym);
  } else {
    zor_status("  # from namespace %s\n", nonnull(ns_proc_name(sym)));
  }
}

// Also closes the bracket and parenthesis that the caller has opened, so an empty list still ends
// its line properly.
static void show_interfaces(zor_interface *i) {
  for (; i != nullptr; i = i->next) zor_status(" '%s',", i->sym->name);
  zor_status("])\n");
}

static void show_uop(zor_user_op *uop) {
  zor_status("user_op('%s', [", uop->name);
  show_interfaces(uop->operator_);
}

void zor_show_namespace(zor_namespace *ns) {
  if (ns == nullptr) return;

  show_indent();
  zor_status("ns(");
  // One implicit type for each letter, three to a line: the break falls after C, F and so on. Z is
  // the 26th and ends with a blank, so the name or the closing parenthesis follows on the same
  // line.
  for (int i = 0; i < 26; i++) {
    zor_status("%c=", 'A' + i);
    show_typespec(&ns->default_type[i]);
    if (i != 25) zor_status(",");
    zor_status((i + 1) % 3 == 0 ? "\n" : " ");
  }
  if (ns->proc_name != nullptr) zor_status(", name='%s'", ns->proc_name->name);
  zor_status(")\n");

  for (int op = 0; op < 22; op++) {
    if (ns->operator_[op] == nullptr) continue;
    zor_status("operator('%s', [", zor_op2string(static_cast<zor_intrinsic_op>(op)));
    show_interfaces(ns->operator_[op]);
  }
  // Operators defined by name are kept apart from the intrinsic ones above and have their own
  // traversal.
  zor_traverse_user_op(ns, show_uop);

  // Saved in a local variable, so each level of the recursion puts back the namespace of its
  // caller. A return added between here and the end would have to restore it too.
  zor_namespace *saved = zor_current_ns;
  zor_current_ns = ns;
  zor_traverse_symtree(ns, show_symtree);

  zor_status("\n\n");
  show_code(0, ns->code);

  // Raised only around the contained namespaces, after the symbols of this one are written. Each
  // sibling is then shown at the same depth.
  show_level++;
  for (zor_namespace *c = ns->contained; c != nullptr; c = c->sibling) {
    zor_status("# Contains\n");
    zor_show_namespace(c);
  }
  show_level--;

  zor_status("\n");
  zor_current_ns = saved;
}

// The program dump: a text file handed to a separate code generator.  When
// ZOR_DUMP is set, every program unit that passes resolution is written,
// before scalarization, as one call-like line per item: first a record of
// the whole source text, then for each unit its header, its symbols, its
// common blocks, its annotations, its statements as numbered statement
// lists, its contained procedures and an end marker.
//
// Everything goes through dumpf, a small formatter whose conversions write
// positions, quoted strings, statement-list numbers and object tokens.  A
// token names a symbol by a serial number given when the symbol is first
// dumped, so equal input always gives an identical dump.  The dump leaves
// the tree as it found it: the symbol marks used to write each symbol once
// are put back before zor_dump returns.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "arith/arith.h"
#include "intrinsics/intrinsics.h"
#include "output/output.h"
#include "parse/parse.h"

// Turns the resolved tree of each program unit into lines of text on one open file. zor_dump opens
// the file on first use, then dump_ns writes the unit and calls itself for the contained ones;
// dump_code walks the statements, dump_expr the expressions below them, and both put out their
// text through dumpf. The file, the list counter, the token map and the saved marks are shared
// state, and all but the marks carry over from one unit to the next. zor_dump_done has to follow
// the last unit to close the file, and zor_dump_reset takes everything back to the starting state.
static FILE *dump_file;          // none until the first unit is dumped
static std::string dump_path;    // the open dump file's name
// Starts at 1 because 0 is the number that dump_code returns for an empty list.
static int dump_counter = 1;     // statement-list numbers, never reset

// Keyed by address, so an object has to go through zor_dump_forget before its memory serves
// another one; otherwise the new object would be written with the old one's token.
static std::unordered_map<const void *, unsigned long> dump_tokens;
static unsigned long next_token = 1;

// Symbols whose mark the writer changed, with the mark they had before.
static std::vector<std::pair<zor_symbol *, unsigned>> saved_marks;

// A run that ended early leaves its dump file open, written as far as it
// got.
void zor_dump_reset() {
  if (dump_file != nullptr) fclose(dump_file);
  dump_file = nullptr;
  // Swapping with an empty temporary also gives the storage back, which clear() need not do; the
  // two containers below are emptied the same way.
  std::string().swap(dump_path);
  dump_counter = 1;
  std::unordered_map<const void *, unsigned long>().swap(dump_tokens);
  next_token = 1;
  // Marks that are still saved are dropped, not put back: no symbol is touched here, so the tree
  // need not exist any more.
  std::vector<std::pair<zor_symbol *, unsigned>>().swap(saved_marks);
}

// ---------------------------------------------------------------------------
// Formatting
// ---------------------------------------------------------------------------

static void put(int c) { fputc(c, dump_file); }

static void put(const char *s) { fputs(s, dump_file); }

// A control character as "\x" and two hex digits, so that no text written
// can break the one-item-per-line form.
static bool put_control(unsigned char c) {
  // Bytes from 0x80 up count as ordinary text and go out unchanged. A tab (9) becomes \x09 and the
  // delete character (127) becomes \x7f.
  if (c >= 0x20 && c != 0x7f) return false;
  fprintf(dump_file, "\\x%02x", c);
  return true;
}

// Text of `length` bytes between single quotes, with a backslash before
// every single quote and every backslash.
static void put_quoted(const char *s, size_t length) {
  put('\'');
  // The count decides where the text ends, not a terminator, so a zero byte inside it is written
  // as \x00 and the bytes after it still follow.
  for (size_t i = 0; i < length; i++) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (put_control(c)) continue;
    // Doubling the backslash keeps a real control byte apart from text that only looks like one: a
    // line feed is written as \x0a, while a source text holding those four characters gives \\x0a.
    if (c == '\'' || c == '\\') put('\\');
    put(c);
  }
  put('\'');
}

// Writes the serial number as letters, four bits at a time with the lowest first, where A stands
// for 0 and P for 15. Serial 1 gives ":B"; serial 18 is 1*16 + 2, so it gives C for the 2 and then
// B for the 1, ":CB". The first mention of an object gives it its number, wherever in the dump
// that happens.
static void put_token(const void *object) {
  auto [it, added] = dump_tokens.try_emplace(object, next_token);
  // The counter moves only for a new object and never steps back when one is forgotten, so a
  // serial is not handed out twice between resets.
  if (added) next_token++;
  unsigned long n = it->second;
  put('"');
  put(':');
  do {
    put('A' + static_cast<int>(n & 15));
    n >>= 4;
  } while (n != 0);
  put('"');
}

static void put_locus(const zor_locus *where) {
  // Callers may pass a null position, as the transfer statement does when it has no expression; a
  // position without a line buffer is treated alike because there is no line number to write.
  if (where == nullptr || where->lb == nullptr) {
    put("None");
    return;
  }
  fprintf(dump_file, "loc(%d,%d)", where->lb->linenum, where->column);
}

// Conversions: %% a percent sign; %C a statement-list number ("[]" for 0);
// %L a position or "None"; %S a quoted text ('' for none); %d an integer;
// %p an object's token; %s a text as it is.
static void dumpf(const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  for (const char *p = format; *p != '\0'; p++) {
    if (*p != '%') {
      put(*p);
      continue;
    }
    // Steps to the letter after the percent sign. A format that ends in a lone percent sign lands
    // on the terminator and is caught by the default case.
    switch (*++p) {
      case '%':
        put('%');
        break;
      case 'C': {
        int n = va_arg(ap, int);
        if (n == 0)
          put("[]");
        else
          fprintf(dump_file, "st%d", n);
        break;
      }
      case 'L':
        put_locus(va_arg(ap, const zor_locus *));
        break;
      case 'S': {
        const char *s = va_arg(ap, const char *);
        if (s == nullptr)
          put("''");
        else
          put_quoted(s, strlen(s));
        break;
      }
      case 'd':
        fprintf(dump_file, "%d", va_arg(ap, int));
        break;
      case 'p':
        put_token(va_arg(ap, const void *));
        break;
      case 's': {
        const char *s = va_arg(ap, const char *);
        // A null text writes nothing here. Quotes and backslashes are not escaped as they are
        // under %S; where a format has quotes around %s, they are just plain characters of that
        // format.
        for (; s != nullptr && *s != '\0'; s++)
          if (!put_control(static_cast<unsigned char>(*s))) put(*s);
        break;
      }
      default:
        va_end(ap);
        zor_internal_error("dumpf(): Bad %%-code");
    }
  }
  va_end(ap);
}

// ---------------------------------------------------------------------------
// Expressions
// ---------------------------------------------------------------------------

static void dump_expr(zor_expr *e);

// A symbol without an array specification is a scalar and counts as rank 0.
static int array_rank(const zor_array_spec *as) {
  return as == nullptr ? 0 : as->rank;
}

// Each entry ends in a comma, the last one too, so two arguments a and b give ['a','b',]. An entry
// without a symbol still writes None, which keeps the later arguments in their places.
static void dump_formal(zor_formal_arglist *f) {
  dumpf("[");
  for (; f != nullptr; f = f->next) {
    if (f->sym == nullptr)
      dumpf("None,");
    else
      dumpf("%S,", f->sym->name);
  }
  dumpf("]");
}

static void dump_actual(zor_actual_arglist *a) {
  dumpf("[");
  for (bool first = true; a != nullptr; a = a->next, first = false) {
    if (!first) dumpf(",");
    // An alternate return has a label in the union instead of an expression, so the type has to be
    // looked at before either member is read. An argument with a null expression comes out as None
    // and keeps its position.
    if (a->type == ARG_ALT_RETURN)
      dumpf("%d", a->u.label->value);
    else
      dump_expr(a->u.expr);
  }
  dumpf("]");
}

// A procedure's token, or for an intrinsic its name as a string.
static void dump_name(zor_symbol *sym, zor_intrinsic_sym *isym) {
  // With no intrinsic record the name must be a symbol of the program, and its token ties the call
  // to the line that dump_symbol writes for that symbol.
  if (isym == nullptr) {
    dumpf("%p", sym);
    return;
  }
  if (isym->name != nullptr && isym->name[0] != '\0') {
    dumpf("%S", isym->name);
    return;
  }
  // Names for intrinsics whose record carries none. The quotes are part of each entry because it
  // is written with %s, so the result looks the same as a name written with %S.
  static constexpr struct {
    int id;
    const char *name;
  } nameless[] = {
      {ZOR_ISYM_ABS, "'abs'"},     {ZOR_ISYM_ACOS, "'acos'"},
      {ZOR_ISYM_AIMAG, "'aimag'"}, {ZOR_ISYM_ASIN, "'asin'"},
      {ZOR_ISYM_ATAN, "'atan'"},   {ZOR_ISYM_ATAN2, "'atan2'"},
      {ZOR_ISYM_CONJG, "'conjg'"}, {ZOR_ISYM_COS, "'cos'"},
      {ZOR_ISYM_COSH, "'cosh'"},   {ZOR_ISYM_EXP, "'exp'"},
      {ZOR_ISYM_LOG, "'log'"},     {ZOR_ISYM_LOG10, "'log10'"},
      {ZOR_ISYM_MOD, "'mod'"},     {ZOR_ISYM_SIN, "'sin'"},
      {ZOR_ISYM_SINH, "'sinh'"},   {ZOR_ISYM_SQRT, "'sqrt'"},
      {ZOR_ISYM_TAN, "'tan'"},     {ZOR_ISYM_TANH, "'tanh'"},
  };
  for (const auto &n : nameless) {
    if (n.id == static_cast<int>(isym->id)) {
      dumpf("%s", n.name);
      return;
    }
  }
  // Reached when a nameless intrinsic has no entry in the table, so adding such an intrinsic
  // elsewhere calls for a new row here.
  zor_internal_error("dump_name(): Nameless intrinsic!");
}

static void dump_char_constant(const zor_locus *where, const char *string,
                               int length) {
  dumpf("char(%L, ", where);
  // The length is the constant's own, so trailing blanks and zero bytes are kept. A negative
  // length is taken as 0, since the conversion to size_t would turn it into a huge count.
  if (string == nullptr)
    put("''");
  else
    put_quoted(string, length < 0 ? 0 : static_cast<size_t>(length));
  dumpf(")");
}

static void dump_constant(zor_expr *e) {
  switch (e->ts.type) {
    case BT_INTEGER:
      // The conversion is given a copy made by big_copy, not the number held in the tree. The text
      // it returns lives until the end of the whole statement, so the pointer from c_str() stays
      // valid while dumpf runs.
      dumpf("integer(%L,%s)", &e->where,
            bi_to_string(big_copy(e->value.integer)).c_str());
      break;
    case BT_REAL: {
      std::string text(bg_to_string(big_copy(e->value.real)));
      dumpf("real(%L,'%s')", &e->where, text.c_str());
      break;
    }
    case BT_COMPLEX: {
      // Each part is kept in a string of its own, so both texts exist side by side when the single
      // dumpf call below reads them.
      std::string r(bg_to_string(big_copy(e->value.complex.r)));
      std::string i(bg_to_string(big_copy(e->value.complex.i)));
      dumpf("complex(%L,'%s','%s')", &e->where, r.c_str(), i.c_str());
      break;
    }
    case BT_LOGICAL:
      dumpf("logical(%L,%d)", &e->where, e->value.logical ? 1 : 0);
      break;
    case BT_CHARACTER:
      dump_char_constant(&e->where, e->value.character.string,
                         e->value.character.length);
      break;
    default:
      zor_internal_error("dump_constant(): Bad constant");
  }
}

// Writes the chain from the variable outwards, separated by commas, inside the brackets that
// dump_expr opened. For a(2)%x that is an ar_element item holding the 2, followed by
// component('x').
static void dump_ref(zor_ref *ref) {
  for (bool first = true; ref != nullptr; ref = ref->next, first = false) {
    if (!first) dumpf(",");
    switch (ref->type) {
      case REF_ARRAY: {
        zor_array_ref *ar = &ref->u.ar;
        switch (ar->type) {
          case AR_FULL:
            dumpf("ar_full()");
            break;
          case AR_ELEMENT:
            dumpf("ar_element([");
            for (int i = 0; i < ar->dimen; i++) {
              if (i > 0) dumpf(",");
              dump_expr(ar->start[i]);
            }
            dumpf("])");
            break;
          case AR_SECTION:
            dumpf("ar_section([");
            for (int i = 0; i < ar->dimen; i++) {
              if (i > 0) dumpf(",");
              // An element or vector subscript is one expression, while a range is always three in
              // parentheses, with None for a null bound or stride. With lower bound 2 and nothing
              // else given, the range reads (2,None,None), so a reader can tell it from a plain
              // subscript 2.
              switch (ar->dimen_type[i]) {
                case DIMEN_ELEMENT:
                case DIMEN_VECTOR:
                  dump_expr(ar->start[i]);
                  break;
                case DIMEN_RANGE:
                  dumpf("(");
                  dump_expr(ar->start[i]);
                  dumpf(",");
                  dump_expr(ar->end[i]);
                  dumpf(",");
                  dump_expr(ar->stride[i]);
                  dumpf(")");
                  break;
                default:
                  zor_internal_error("dump_variable(): Bad dimen");
              }
            }
            dumpf("])");
            break;
          default:
            zor_internal_error("dump_variable(): Bad array ref");
        }
        break;
      }
      case REF_COMPONENT:
        dumpf("component(%S)", ref->u.c.name);
        break;
      case REF_SUBSTRING:
        dumpf("substring(");
        dump_expr(ref->u.ss.start);
        dumpf(",");
        dump_expr(ref->u.ss.end);
        dumpf(")");
        break;
      case REF_COARRAY:
        dumpf("coarray([");
        // Unlike the array subscripts above, each element is followed by a comma, the last one as
        // well.
        for (int i = 0; i < ref->u.car.dimen; i++) {
          dump_expr(ref->u.car.element[i]);
          dumpf(",");
        }
        dumpf("])");
        break;
      default:
        zor_internal_error("dump_variable(): Bad ref");
    }
  }
}

// Serves both structure and array constructors, which differ only in the name passed in.
static void dump_constructor(const char *name, zor_expr *e) {
  dumpf("%s(%L,[", name, &e->where);
  if (zor_is_packed(e)) {
    for (long i = 0, n = zor_packed_count(e); i < n; i++) {
      if (i > 0) dumpf(",");
      // A packed constructor hands out its elements as separate expressions, made one at a time.
      // Each is freed as soon as it is written, so a large constant array never has all of them in
      // memory at once.
      zor_expr *x = zor_packed_element(e, i);
      dump_expr(x);
      zor_free_expr(x);
    }
  }
  zor_constructor *c = e->value.constructor.c;
  for (bool first = true; c != nullptr; c = c->next, first = false) {
    if (!first) dumpf(",");
    // An implied DO is written as a group of five: variable, start, end, step and then the value.
    // The value comes last although the source has it first, so (i*2, i=1,3) gives the parts i, 1,
    // 3, the step and then i*2.
    if (c->iterator == nullptr) {
      dump_expr(c->expr);
      continue;
    }
    dumpf("(");
    dump_expr(c->iterator->var);
    dumpf(",");
    dump_expr(c->iterator->start);
    dumpf(",");
    dump_expr(c->iterator->end);
    dumpf(",");
    dump_expr(c->iterator->step);
    dumpf(",");
    dump_expr(c->expr);
    dumpf(")");
  }
  dumpf("])");
}

static void dump_operator(zor_expr *e) {
  // Indexed directly by the operator's enum value, so the order here must match the enum, with
  // INTRINSIC_UPLUS as 0 and INTRINSIC_NOT as 18. Putting an operator into the middle of the enum
  // without a name here would shift all the later names.
  static constexpr const char *names[] = {
      "uplus",       "uminus",       "plus",        "minus",
      "times",       "divide",       "power",       "concat",
      "logical_and", "logical_or",   "logical_eqv", "logical_neqv",
      "cmp_eq",      "cmp_ne",       "cmp_gt",      "cmp_ge",
      "cmp_lt",      "cmp_le",       "unot",
  };
  int op = e->value.op.operator_;
  // Parentheses get no call of their own, because the nesting of the calls already shows the
  // grouping: (a+b)*c becomes times(...) with plus(...) as its first operand. The test must come
  // before the range check below, which allows just the operators that have a name.
  if (op == INTRINSIC_PAREN) {
    dump_expr(e->value.op.op1);
    return;
  }
  if (op < INTRINSIC_UPLUS || op > INTRINSIC_NOT)
    zor_internal_error("dump_intrinsic(): Bad intrinsic");
  dumpf("%s(%L,", names[op], &e->where);
  dump_expr(e->value.op.op1);
  // The two signs and the logical negation have a single operand; the rest always write two.
  if (op != INTRINSIC_UPLUS && op != INTRINSIC_UMINUS && op != INTRINSIC_NOT) {
    dumpf(",");
    dump_expr(e->value.op.op2);
  }
  dumpf(")");
}

// Recursive writer for a whole expression tree. Writing None for a null pointer is something
// callers depend on: omitted bounds, strides, masks and arguments are passed in unchecked and
// still fill their place in the argument list.
static void dump_expr(zor_expr *e) {
  if (e == nullptr) {
    dumpf("None");
    return;
  }
  switch (e->type) {
    case EXPR_OP:
      dump_operator(e);
      break;
    case EXPR_CONSTANT:
      dump_constant(e);
      break;
    case EXPR_VARIABLE:
      dumpf("var(%L,%p,[", &e->where, e->symbol);
      dump_ref(e->ref);
      dumpf("])");
      break;
    case EXPR_FUNCTION: {
      zor_intrinsic_sym *isym = e->value.function.isym;
      // A type conversion is left out and only its argument is written, so the dump shows the
      // expression below it with that expression's own type and position.
      if (isym != nullptr && isym->id == ZOR_ISYM_CONVERSION) {
        zor_actual_arglist *a = e->value.function.actual;
        dump_expr(a == nullptr ? nullptr : a->u.expr);
        break;
      }
      dumpf("fcall(%L,", &e->where);
      dump_name(e->symbol, isym);
      dumpf(",%S,%d,", zor_typename(&e->ts), e->rank);
      dump_actual(e->value.function.actual);
      dumpf(")");
      break;
    }
    case EXPR_SUBSTRING: {
      dumpf("substring_exp(%L,", &e->where);
      dump_char_constant(&e->where, e->value.character.string,
                         e->value.character.length);
      // The text is a literal held in the expression itself, so the first reference, when there is
      // one, is read as the substring bounds. Without a reference both bounds are None.
      zor_ref *ss = e->ref;
      dumpf(",");
      dump_expr(ss == nullptr ? nullptr : ss->u.ss.start);
      dumpf(",");
      dump_expr(ss == nullptr ? nullptr : ss->u.ss.end);
      dumpf(")");
      break;
    }
    case EXPR_STRUCTURE:
      dump_constructor("scons", e);
      break;
    case EXPR_ARRAY:
      dump_constructor("acons", e);
      break;
    case EXPR_PROCEDURE:
      dumpf("procedure(%L,%p)", &e->where, e->symbol);
      break;
    case EXPR_NULL:
      dumpf("null(%L,%S,%d)", &e->where, zor_typename(&e->ts), e->rank);
      break;
    default:
      zor_internal_error("dump_expr(): Bad expression");
  }
}

// ---------------------------------------------------------------------------
// Statements
// ---------------------------------------------------------------------------

static int dump_code(zor_code *c);

// ",keyword=" and the expression, when the expression is there.
static void spec(const char *keyword, zor_expr *e) {
  if (e == nullptr) return;
  dumpf(",%s=", keyword);
  dump_expr(e);
}

static void spec_label(const char *keyword, zor_st_label *label) {
  if (label != nullptr) dumpf(",%s=%d", keyword, label->value);
}

// Like the other statement writers, this leaves its parenthesis open, so that dump_code can still
// add the statement label before it closes the call. With image_set the expression is written even
// when null, as None.
static void dump_sync(const char *name, zor_code *c, bool image_set) {
  dumpf("%s(%L", name, &c->where);
  if (image_set) {
    dumpf(",");
    dump_expr(c->expr);
  }
  spec("stat", c->ext.sync.stat);
  spec("errmsg", c->ext.sync.errmsg);
}

// A DO loop: its iterator, body list and construct name.
static void dump_do(zor_code *c, const std::vector<int> &nested) {
  zor_iterator *it = c->ext.iterator;
  dumpf("st_do(%L, ", &c->where);
  dump_expr(it->var);
  dumpf(",");
  dump_expr(it->start);
  dumpf(",");
  dump_expr(it->end);
  dumpf(",");
  dump_expr(it->step);
  // dump_code pushes one entry for every DO, so nested[0] exists even for an empty body; its
  // number is then 0 and the line shows [].
  dumpf(",%C", nested[0]);
  if (c->sym != nullptr) dumpf(",label='%s'", c->sym->name);
}

// A SELECT CASE construct: the selector, then each CASE's ranges and
// block list.
static void dump_select(zor_code *c, const std::vector<int> &nested) {
  dumpf("st_select(%L, ", &c->where);
  // The selector is in one of two fields; expr2 is used only when expr is null.
  dump_expr(c->expr != nullptr ? c->expr : c->expr2);
  dumpf(",[");
  size_t k = 0;
  // This must follow the same chain as the loop in dump_code that filled `nested`, since nested[k]
  // belongs to the k-th block only by position. A range with low 1 and high 5 is written (1,5),
  // one with low 10 and a null high (10,None), and in a single CASE they give [(1,5),(10,None)]
  // before the number of its list.
  for (zor_code *b = c->block; b != nullptr; b = b->block) {
    dumpf("[");
    for (zor_case *cp = b->ext.case_list; cp != nullptr; cp = cp->next) {
      dumpf("(");
      dump_expr(cp->low);
      dumpf(",");
      dump_expr(cp->high);
      dumpf(")");
      if (cp->next != nullptr) dumpf(",");
    }
    dumpf("],%C,", nested[k++]);
  }
  dumpf("]");
}

// A FORALL: its index triplets, body list and mask.
static void dump_forall(zor_code *c, const std::vector<int> &nested) {
  dumpf("st_forall(%L, [", &c->where);
  for (zor_forall_iterator *fa = c->ext.forall_iterator; fa != nullptr;
       fa = fa->next) {
    dumpf("(");
    dump_expr(fa->var);
    dumpf(",");
    dump_expr(fa->start);
    dumpf(",");
    dump_expr(fa->end);
    dumpf(",");
    dump_expr(fa->stride);
    dumpf(")");
    if (fa->next != nullptr) dumpf(",");
  }
  dumpf("], %C", nested[0]);
  // The mask goes out by keyword and only when present, while the body list before it is
  // positional and always there.
  if (c->expr != nullptr) {
    dumpf(", mask=");
    dump_expr(c->expr);
  }
}

// A WHERE construct: each clause's mask and block list.
static void dump_where(zor_code *c, const std::vector<int> &nested) {
  dumpf("st_where(%L, [", &c->where);
  size_t k = 0;
  // The blocks are taken in the order in which dump_code numbered their lists, which is what makes
  // nested[k++] the right one. A clause without a mask writes None for it.
  for (zor_code *b = c->block; b != nullptr; b = b->block) {
    dumpf("(");
    dump_expr(b->expr);
    dumpf(",%C),", nested[k++]);
  }
  dumpf("]");
}

// ALLOCATE and DEALLOCATE: the objects and the STAT variable.
static void dump_allocate(zor_code *c) {
  dumpf(c->type == EXEC_ALLOCATE ? "st_allocate(%L," : "st_deallocate(%L,",
        &c->where);
  dumpf("[");
  for (zor_alloc *a = c->ext.alloc_list; a != nullptr; a = a->next) {
    dump_expr(a->expr);
    if (a->next != nullptr) dumpf(",");
  }
  dumpf("]");
  // For these two statements the expression field holds the STAT variable, not an object to
  // allocate.
  spec("stat", c->expr);
}

// The input/output statements: their specifier lists.
static void dump_io_statement(zor_code *c) {
  switch (c->type) {
    case EXEC_OPEN: {
      zor_open *o = c->ext.open;
      dumpf("st_open(%L", &c->where);
      spec("unit", o->unit);
      spec("file", o->file);
      spec("status", o->status);
      spec("access", o->access);
      spec("form", o->form);
      spec("recl", o->recl);
      spec("decimal", o->decimal);
      spec("blank", o->blank);
      spec("position", o->position);
      spec("action", o->action);
      spec("delim", o->delim);
      spec("pad", o->pad);
      spec("iostat", o->iostat);
      spec_label("err", o->err);
      break;
    }
    case EXEC_CLOSE: {
      zor_close *o = c->ext.close;
      dumpf("st_close(%L", &c->where);
      spec("unit", o->unit);
      spec("status", o->status);
      spec("iostat", o->iostat);
      spec_label("err", o->err);
      break;
    }
    case EXEC_FLUSH: {
      zor_flush *o = c->ext.flush;
      dumpf("st_flush(%L", &c->where);
      spec("unit", o->unit);
      spec("iostat", o->iostat);
      spec("iomsg", o->iomsg);
      spec_label("err", o->err);
      break;
    }
    case EXEC_WAIT: {
      zor_wait *o = c->ext.wait;
      dumpf("st_wait(%L", &c->where);
      spec("unit", o->unit);
      spec("id", o->id);
      spec("iostat", o->iostat);
      spec("iomsg", o->iomsg);
      spec_label("err", o->err);
      spec_label("end", o->end);
      spec_label("eof", o->eor);
      break;
    }
    case EXEC_READ:
    case EXEC_WRITE: {
      zor_dt *dt = c->ext.dt;
      dumpf(c->type == EXEC_READ ? "st_read(%L" : "st_write(%L", &c->where);
      // The type of the unit decides the keyword: an integer such as 5 in read(5,*) is an external
      // unit, while a character variable is an internal file and gives internal_unit. A null unit
      // also takes the second keyword, with the value None. The items read or written are not part
      // of this line; they follow as st_transfer statements of their own.
      bool integer = dt->io_unit != nullptr && dt->io_unit->ts.type == BT_INTEGER;
      dumpf(integer ? ",unit=" : ",internal_unit=");
      dump_expr(dt->io_unit);
      spec("format_expr", dt->format_expr);
      spec("rec", dt->rec);
      spec("advance", dt->advance);
      spec("iostat", dt->iostat);
      spec("size", dt->size);
      spec("pos", dt->pos);
      spec("decimal", dt->decimal);
      if (dt->namelist != nullptr)
        dumpf(",namelist=(%S,%L)", dt->namelist->name, &dt->namelist_where);
      spec_label("format_label", dt->format_label);
      spec_label("err", dt->err);
      spec_label("end", dt->end);
      spec_label("eof", dt->eor);
      break;
    }
    case EXEC_BACKSPACE:
    case EXEC_ENDFILE:
    case EXEC_REWIND: {
      zor_filepos *o = c->ext.filepos;
      dumpf(c->type == EXEC_BACKSPACE ? "st_backspace(%L"
            : c->type == EXEC_ENDFILE ? "st_endfile(%L"
                                      : "st_rewind(%L",
            &c->where);
      spec("unit", o->unit);
      spec("iostat", o->iostat);
      spec_label("err", o->err);
      break;
    }
    case EXEC_INQUIRE: {
      zor_inquire *q = c->ext.inquire;
      dumpf("st_inquire(%L", &c->where);
      spec("unit", q->unit);
      spec("file", q->file);
      spec("iostat", q->iostat);
      spec("exist", q->exist);
      spec("opened", q->opened);
      spec("number", q->number);
      spec("named", q->named);
      spec("name", q->name);
      spec("access", q->access);
      spec("sequential", q->sequential);
      spec("direct", q->direct);
      spec("form", q->form);
      spec("formatted", q->formatted);
      spec("unformatted", q->unformatted);
      spec("recl", q->recl);
      spec("nextrec", q->nextrec);
      spec("blank", q->blank);
      spec("position", q->position);
      spec("action", q->action);
      spec("read", q->read);
      spec("write", q->write);
      spec("readwrite", q->readwrite);
      spec("delim", q->delim);
      spec("pad", q->pad);
      spec("pos", q->pos);
      spec("iolength", q->iolength);
      spec("size", q->size);
      spec_label("err", q->err);
      break;
    }
    default:
      break;
  }
}

// The statement's call text, after "stN.append(" and before its label.
// Numbers of nested lists already written come in `nested`, in order.
static void dump_statement(zor_code *c, const std::vector<int> &nested) {
  switch (c->type) {
    // All three do nothing that the dump has to show, yet each keeps its line, because a statement
    // label may be attached to it and a jump may lead there.
    case EXEC_NOP:
    case EXEC_CONTINUE:
    case EXEC_DT_END:
      dumpf("st_nop(%L", &c->where);
      break;
    case EXEC_ASSIGN:
    case EXEC_POINTER_ASSIGN:
      dumpf(c->type == EXEC_ASSIGN ? "st_assign(%L," : "st_ptr_assign(%L,",
            &c->where);
      dump_expr(c->expr);
      dumpf(",");
      dump_expr(c->expr2);
      break;
    case EXEC_GOTO:
      dumpf("st_goto(%L, ", &c->where);
      // A plain GOTO writes the number of its target label; without a label the target is given by
      // an expression.
      if (c->label != nullptr)
        dumpf("%d", c->label->value);
      else
        dump_expr(c->expr);
      break;
    case EXEC_CALL:
      dumpf("st_call(%L,", &c->where);
      dump_name(c->sym, c->ext.sub.isym);
      dumpf(",");
      dump_actual(c->ext.sub.actual);
      break;
    case EXEC_PAUSE:
      dumpf("st_pause(%L", &c->where);
      break;
    case EXEC_STOP:
      dumpf("st_stop(%L", &c->where);
      break;
    case EXEC_RETURN:
      dumpf("st_return(%L", &c->where);
      spec("rc", c->expr);
      break;
    case EXEC_ENTRY:
      dumpf("st_entry(%L,'", &c->where);
      fputs(c->sym->name, dump_file);
      dumpf("',");
      dump_formal(c->sym->formal);
      break;
    case EXEC_IF:
      dumpf("st_if(%L,", &c->where);
      dump_expr(c->expr);
      // Both lists are always written, so an IF without an ELSE part ends in [].
      dumpf(",%C,%C", nested[0], nested[1]);
      break;
    case EXEC_ARITHMETIC_IF:
      dumpf("st_arith_if(%L,", &c->where);
      dump_expr(c->expr);
      dumpf(", %d, %d, %d", c->label->value, c->label2->value,
            c->label3->value);
      break;
    case EXEC_DO:
      dump_do(c, nested);
      break;
    case EXEC_DO_WHILE:
      dumpf("st_do_while(%L,", &c->where);
      dump_expr(c->expr);
      dumpf(",%C", nested[0]);
      if (c->sym != nullptr) dumpf(",label='%s'", c->sym->name);
      break;
    case EXEC_SELECT:
      dump_select(c, nested);
      break;
    case EXEC_FORALL:
      dump_forall(c, nested);
      break;
    case EXEC_WHERE:
      dump_where(c, nested);
      break;
    case EXEC_CYCLE:
    case EXEC_EXIT:
      dumpf(c->type == EXEC_CYCLE ? "st_cycle(%L" : "st_exit(%L", &c->where);
      if (c->sym != nullptr) dumpf(",label=%p", c->sym);
      break;
    case EXEC_LABEL_ASSIGN:
      dumpf("st_label_assign(%L,", &c->where);
      dump_expr(c->expr);
      dumpf(", %d", c->label->value);
      break;
    case EXEC_ALLOCATE:
    case EXEC_DEALLOCATE:
      dump_allocate(c);
      break;
    case EXEC_OPEN:
    case EXEC_CLOSE:
    case EXEC_FLUSH:
    case EXEC_WAIT:
    case EXEC_READ:
    case EXEC_WRITE:
      dump_io_statement(c);
      break;
    case EXEC_IOLENGTH:
      dumpf("st_iolength(%L,", &c->where);
      dump_expr(c->expr);
      break;
    case EXEC_TRANSFER:
      // The position is that of the item, not of the statement, and None when there is no item.
      // The number after it is 1 for a read and 0 for everything else.
      dumpf("st_transfer(%L,%d,", c->expr == nullptr ? nullptr : &c->expr->where,
            c->ext.transfer == M_READ ? 1 : 0);
      dump_expr(c->expr);
      break;
    case EXEC_BACKSPACE:
    case EXEC_ENDFILE:
    case EXEC_REWIND:
    case EXEC_INQUIRE:
      dump_io_statement(c);
      break;
    case EXEC_SYNC_ALL:
      dump_sync("st_sync_all", c, false);
      break;
    case EXEC_SYNC_MEMORY:
      dump_sync("st_sync_memory", c, false);
      break;
    case EXEC_SYNC_IMAGES:
      dump_sync("st_sync_images", c, true);
      break;
    case EXEC_SYNC_TEAM:
      dump_sync("st_sync_team", c, true);
      break;
    case EXEC_CRITICAL:
      dumpf("st_critical(%L,%C", &c->where, nested[0]);
      break;
    case EXEC_ALL_STOP:
      dumpf("st_all_stop(%L", &c->where);
      break;
    default:
      zor_internal_error("dump_code(): Bad code");
  }
}

// Writes a statement list with every list nested in it and returns its
// number; an empty list writes nothing and is number 0.
static int dump_code(zor_code *c) {
  if (c == nullptr) return 0;
  // The number is taken before any recursion, so an outer list has a lower number than the lists
  // inside it.
  int n = dump_counter++;
  dumpf("%C = []\n", n);
  for (; c != nullptr; c = c->next) {
    std::vector<int> nested;
    switch (c->type) {
      case EXEC_IF:
        // Two separate statements, so that the THEN list is sure to be numbered and written before
        // the ELSE list.
        nested.push_back(dump_code(c->block));
        nested.push_back(dump_code(c->ext.block));
        break;
      case EXEC_DO:
      case EXEC_DO_WHILE:
      case EXEC_FORALL:
      case EXEC_CRITICAL:
        nested.push_back(dump_code(c->block));
        break;
      case EXEC_SELECT:
      case EXEC_WHERE:
        for (zor_code *b = c->block; b != nullptr; b = b->block)
          nested.push_back(dump_code(b->next));
        break;
      default:
        break;
    }
    dumpf("%C.append(", n);
    dump_statement(c, nested);
    if (c->here != nullptr) dumpf(",here=%d", c->here->value);
    // One parenthesis closes the statement's call and the other closes the append.
    dumpf("))\n");
    // Once the statement holds the nested lists, their names are not needed again. A 0 is skipped
    // because no list was ever created under that number. The list of this call itself is left for
    // the caller to delete, after it has been used.
    for (int k : nested)
      if (k != 0) dumpf("del %C\n", k);
  }
  return n;
}

// ---------------------------------------------------------------------------
// Symbols and common blocks
// ---------------------------------------------------------------------------

static const char *module_name(zor_namespace *ns) {
  if (ns == nullptr || ns->state != COMP_MODULE || ns->proc_name == nullptr)
    return nullptr;
  return ns->proc_name->name;
}

// Every change of a mark has to go through here, since zor_dump can only put back what was saved.
// A symbol may be saved more than once, first when it is cleared and again when it is written.
static void mark_symbol(zor_symbol *sym, unsigned mark) {
  saved_marks.emplace_back(sym, static_cast<unsigned>(sym->mark));
  sym->mark = mark;
}

static void dump_symbol(zor_symbol *sym) {
  if (sym->mark) return;
  // Set before the flavor is looked at, so symbols that write no line are also passed over the
  // next time they are met.
  mark_symbol(sym, 1);

  // The unit's own symbol is recognised through zor_current_ns, so dump_ns must have switched it
  // to the unit being dumped before any symbol is written.
  zor_symbol *own = zor_current_ns->proc_name;
  bool own_result = sym->attr.function && sym->result == sym;
  int flavor = sym->attr.flavor;
  // Inside a function that is its own result, the function's name acts as the result variable, so
  // it is written as a variable. Only the local copy of the flavor changes; seen from another
  // unit, the same symbol is still written as a procedure.
  if (sym == own && own_result) flavor = FL_VARIABLE;

  switch (flavor) {
    case FL_PROGRAM:
    case FL_BLOCK_DATA:
    case FL_MODULE:
      break;
    case FL_VARIABLE: {
      const char *word = sym->attr.result_var ? "sym_result1"
                         : own_result         ? "sym_result2"
                                              : "sym_variable";
      const char *module =
          sym->module != nullptr ? sym->module : module_name(sym->ns);
      dumpf("%s(%p, %S, %S, %L, %d, %S, %d, %d, %d, %d)\n", word, sym,
            sym->name, module, &sym->declared_at, sym->attr.use_assoc ? 1 : 0,
            zor_typename(&sym->ts), array_rank(sym->as),
            sym->attr.dummy ? 1 : 0, sym->attr.pointer ? 1 : 0,
            sym->attr.in_common ? 1 : 0);
      break;
    }
    case FL_PARAMETER:
      dumpf("sym_parameter(%p, %S, %S, %L, %S, %d)\n", sym, sym->name,
            sym->module, &sym->declared_at, zor_typename(&sym->ts),
            array_rank(sym->as));
      break;
    case FL_LABEL:
      dumpf("sym_label(%p, %S, %L)\n", sym, sym->name, &sym->declared_at);
      break;
    case FL_PROCEDURE: {
      int proc = static_cast<int>(sym->attr.proc);
      if (proc < static_cast<int>(PROC_UNKNOWN) || proc > static_cast<int>(PROC_EXTERNAL))
        zor_internal_error("dump_symtree(): Bad procedure\n");
      // No line for an intrinsic procedure: dump_name writes a call to one by name and not by
      // token.
      if (proc == PROC_INTRINSIC) break;
      if (proc == PROC_ST_FUNCTION) {
        dumpf("sym_st_function(%p, %S, %L, %S)\n", sym, sym->name,
              &sym->declared_at, zor_typename(&sym->ts));
        break;
      }
      // The header line from dump_ns has already described the unit's own procedure.
      if (sym == own) break;
      int internal = proc == PROC_INTERNAL ? 1 : 0;
      if (sym->attr.subroutine) {
        dumpf("sym_subroutine(%p, %S, %S, %L, %d, %d)\n", sym, sym->name,
              sym->module, &sym->declared_at, sym->attr.use_assoc ? 1 : 0,
              internal);
      } else if (sym->attr.function) {
        // Type, rank and pointer flag belong to the result variable when the function has a
        // separate one, and to the function itself otherwise.
        zor_symbol *result = sym->result != nullptr ? sym->result : sym;
        dumpf("sym_function(%p, %S, %S, %L, %d, %d, %S, %d, %d)\n", sym,
              sym->name, sym->module, &sym->declared_at,
              sym->attr.use_assoc ? 1 : 0, internal,
              zor_typename(&result->ts), array_rank(result->as),
              result->attr.pointer ? 1 : 0);
      } else {
        // Neither known as a subroutine nor as a function, so no type is claimed for it.
        dumpf("sym_procedure(%p, %S, %L)\n", sym, sym->name,
              &sym->declared_at);
      }
      break;
    }
    case FL_DERIVED:
      dumpf("sym_derived(%p, %S, %S, %d, %L)\n", sym, sym->name, sym->module,
            sym->attr.use_assoc ? 1 : 0, &sym->declared_at);
      break;
    case FL_NAMELIST:
      dumpf("sym_namelist(%S, %L)\n", sym->name, &sym->declared_at);
      break;
    default:
      zor_internal_error("dump_symtree(): Bad flavor");
  }
}

// Runs over the whole tree before the first symbol is written. A mark left from earlier work would
// suppress the symbol's line, and clearing during the writing would let a symbol that is in the
// tree under two names be written twice.
static void clear_marks(zor_symtree *st) {
  if (st == nullptr) return;
  clear_marks(st->left);
  if (st->n.sym != nullptr) mark_symbol(st->n.sym, 0);
  clear_marks(st->right);
}

// Children before parents: the order in which an in-order walk that writes
// each node's subtrees before the node itself first reaches every symbol.
static void dump_symtree(zor_symtree *st) {
  if (st == nullptr) return;
  dump_symtree(st->left);
  dump_symtree(st->right);
  if (st->n.sym != nullptr) dump_symbol(st->n.sym);
}

static void dump_common(zor_symtree *st) {
  if (st == nullptr) return;
  dump_common(st->left);
  dump_common(st->right);
  dumpf("sym_common(%S, [", st->name);
  // One line per common name, with the position of each entry in its chain, each followed by a
  // comma.
  for (common_head *h = st->n.common; h != nullptr; h = h->next)
    dumpf("%L,", &h->where);
  dumpf("])\n");
}

// ---------------------------------------------------------------------------
// Program units
// ---------------------------------------------------------------------------

static void dump_ns(zor_namespace *ns) {
  zor_symbol *proc = ns->proc_name;
  switch (ns->state) {
    case COMP_NONE:
      // Nothing at all is written in this case, not even the contained units or an end marker.
      return;
    case COMP_PROGRAM:
      if (ns->unit_name != nullptr)
        dumpf("program(%S,%L)\n", ns->unit_name, &ns->declared_at);
      else
        dumpf("program(None, %L)\n", &ns->declared_at);
      break;
    case COMP_MODULE:
      dumpf("module(%S,%L,%L)\n", proc->name, &ns->declared_at,
            &proc->declared_at);
      break;
    case COMP_SUBROUTINE:
      dumpf("subroutine(%S,%S,%L,", proc->name, proc->module,
            &proc->declared_at);
      dump_formal(proc->formal);
      dumpf(")\n");
      break;
    case COMP_FUNCTION: {
      // As in dump_symbol, the result variable supplies type, rank and pointer flag when there is
      // one.
      zor_symbol *result = proc->result != nullptr ? proc->result : proc;
      dumpf("function(%S,%S,%L,%S,%d,%d,", proc->name, proc->module,
            &proc->declared_at, zor_typename(&result->ts),
            array_rank(result->as), result->attr.pointer ? 1 : 0);
      dump_formal(proc->formal);
      dumpf(")\n");
      break;
    }
    case COMP_BLOCK_DATA:
      if (proc != nullptr)
        dumpf("block_data(%S,%L)\n", proc->name, &ns->declared_at);
      else
        dumpf("block_data(None,%L)\n", &ns->declared_at);
      break;
    default:
      zor_internal_error("dump_ns(): Bad state");
  }

  // Saved here because contained units change it again further down; each level puts back the
  // value it found, so the caller sees no difference.
  zor_namespace *saved_ns = zor_current_ns;
  zor_current_ns = ns;

  clear_marks(ns->sym_root);
  dump_symtree(ns->sym_root);
  dump_common(ns->common_root);

  // zor_annotate adds at the head of the list, so the annotations come out newest first. The four
  // formats take the same two arguments, which is why a single call after the switch serves them
  // all.
  for (zor_annot *a = ns->annotation; a != nullptr; a = a->next) {
    const char *format;
    switch (a->type) {
      case ANNOT_PARAMETER:
        format = "parameter_use(%p,%L)\n";
        break;
      case ANNOT_DERIVED:
        format = "derived_use(%p,%L)\n";
        break;
      case ANNOT_LABEL:
        format = "label_use(%p,%L)\n";
        break;
      case ANNOT_OPERATOR:
        format = "operator_use(%p,%L)\n";
        break;
      default:
        zor_internal_error("init_dump(): Bad type");
    }
    dumpf(format, a->u.sym, &a->where);
  }

  int n = dump_code(ns->code);
  // Written for a unit without statements too, as add_code([]). In that case there is no list name
  // to delete.
  dumpf("add_code(%C)\n", n);
  if (n != 0) dumpf("del %C\n", n);

  for (zor_namespace *c = ns->contained; c != nullptr; c = c->sibling)
    dump_ns(c);

  dumpf("end()\n");
  zor_current_ns = saved_ns;
}

// ---------------------------------------------------------------------------
// The dump file
// ---------------------------------------------------------------------------

static bool same_file(const char *a, const char *b) {
  struct stat sa, sb;
  // A file that does not exist cannot be the other one, so a failed stat means no; this is the
  // usual case on the first dump. Comparing device and inode also finds the same file behind a
  // link or a differently spelled path.
  if (stat(a, &sa) != 0 || stat(b, &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Creates or truncates the dump file `name` for writing, as a regular file
// only: a FIFO would block once its buffer is full and a device or a
// directory is no place for a dump.  The open itself does not block and
// truncates nothing before the type is known.  None, with errno set (0 for
// a file that is not regular), when it cannot be opened.
static FILE *open_dump_file(const char *name) {
  int fd = open(name, O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  struct stat st;
  int error = 0;
  if (fstat(fd, &st) != 0) {
    // Kept aside because close below may change errno.
    error = errno;
  } else if (S_ISREG(st.st_mode)) {
    // The non-blocking flag was only wanted for the open, so it is taken off again before the
    // descriptor becomes a stream.
    if (ftruncate(fd, 0) == 0 &&
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0) {
      // From here the stream owns the descriptor, and fclose will close it. The mode fits the
      // O_RDWR of the open; fdopen itself does not truncate, which is why ftruncate was called
      // before.
      if (FILE *f = fdopen(fd, "w+")) return f;
    }
    error = errno;
  }
  close(fd);
  errno = error;
  return nullptr;
}

// Opens the dump file and writes the record of the source text.  No dump
// (silently) for a source name without a full stop.
static void open_dump() {
  if (zor_source_file == nullptr) return;
  std::string name(zor_source_file);
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return;
  // Everything from the last full stop on is replaced: prog.f90 gives prog.zor and a.b.f gives
  // a.b.zor.
  name.replace(dot, std::string::npos, ".zor");

  // Must come before the open, which would empty the source. The comparison of names also covers
  // the case where stat fails and same_file cannot tell.
  if (name == zor_source_file || same_file(name.c_str(), zor_source_file)) {
    zor_error_now("Dump file '%s' is the source file itself; no dump written",
                  name.c_str());
    return;
  }

  FILE *f = open_dump_file(name.c_str());
  if (f == nullptr) {
    zor_error_now("Can't open dump file '%s': %s", name.c_str(),
                  errno != 0 ? strerror(errno) : "Not a regular file");
    return;
  }
  // dumpf writes to dump_file, so it has to be set before the source record, and it is set only
  // once the open has succeeded.
  dump_file = f;
  dump_path = name;

  dumpf("source('zor program dump', %S)\n", zor_source_file);
  for (zor_linebuf *lb = zor_first_line(); lb != nullptr; lb = lb->next)
    dumpf("line(%S)\n", lb->line);
}

// Reports a failed write and closes the file.
static void check_written(bool closing) {
  // The writers ignore the results of fputc and fprintf, so the stream's error flag, which stays
  // set after a failure, is what brings those failures to light here.
  bool failed = ferror(dump_file) != 0;
  // Read before fclose or fflush can overwrite it. If the stream had already failed, this value is
  // kept and a later failure does not replace it.
  int error = errno;
  if (closing) {
    if (fclose(dump_file) != 0 && !failed) {
      failed = true;
      error = errno;
    }
  } else if (fflush(dump_file) != 0 && !failed) {
    failed = true;
    error = errno;
  }
  if (!failed) return;
  zor_error_now("Error writing dump file '%s': %s", dump_path.c_str(),
                strerror(error));
  // When closing, fclose has already run and the stream must not be closed again, even if it
  // reported a failure.
  if (!closing) fclose(dump_file);
  dump_file = nullptr;
}

void zor_dump(zor_namespace *ns) {
  // The environment is consulted only while no file is open, so later units go on in the same file
  // and the source record is written once. A null unit still opens the file, but then adds nothing
  // to it.
  if (dump_file == nullptr && getenv("ZOR_DUMP") != nullptr) open_dump();
  if (dump_file == nullptr || ns == nullptr) return;

  dump_ns(ns);
  // Backwards, because a symbol can be in the list twice. If its mark was 3, clearing it saved 3
  // and writing it saved 0; undoing the newest first sets 0 and then 3, while the other direction
  // would leave it at 0.
  for (auto it = saved_marks.rbegin(); it != saved_marks.rend(); ++it)
    it->first->mark = it->second;
  saved_marks.clear();
  // Flushes after each unit, so a full disk, for example, is reported at the unit where it shows
  // and not only at the end.
  check_written(false);
}

void zor_dump_done() {
  if (dump_file != nullptr) check_written(true);
  // check_written returns early when all went well and leaves the pointer to the closed stream, so
  // it is cleared here; otherwise a later call would use a stream that no longer exists.
  dump_file = nullptr;
}

// To be called when an object goes away. An object that later gets the same address then receives
// a fresh serial; for an object that was never dumped this does nothing.
void zor_dump_forget(const void *object) { dump_tokens.erase(object); }

// Records a use at a position in the current unit for dump_ns to write later. Both `where` and
// zor_current_ns must be set. The position is copied, so the caller's may change afterwards, but
// the symbol is not filled in here: the caller has to store it in the returned record before the
// dump reads it.
zor_annot *zor_annotate(int kind, const zor_locus *where) {
  auto *a = static_cast<zor_annot *>(zor_getmem(sizeof(zor_annot)));
  // The kind is not checked here; one that dump_ns does not know ends in its internal error.
  a->type = static_cast<annot_type>(kind);
  a->where = *where;
  a->next = zor_current_ns->annotation;
  zor_current_ns->annotation = a;
  return a;
}

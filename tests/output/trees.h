// Small program trees built by hand for the display and dump tests.  Every
// record is allocated zero-filled and kept reachable for the whole test
// program, so nothing here is freed.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "arith/arith.h"
#include "output/output.h"
#include "intrinsics/intrinsics.h"
#include "parse/parse.h"

namespace trees {

// Builds nodes by stacking small builders: the constant, variable and operator builders start from
// expr, assign starts from code, and the record builders take their storage from make. Because
// that storage is zeroed, a builder sets just the fields it is given and a link left out stays
// null. Nodes are linked as passed, not copied, so one handed to two parents is shared by both.
// Chains are built from the tail, as a later node must exist before it can be given as next.
// Environment has to run first, since the numeric builders use the number routines it starts.
inline std::vector<void *> &kept() {
  static auto *all = new std::vector<void *>;
  return *all;
}

template <class T>
T *make(size_t extra = 0) {
  // No constructor runs, so T must be valid as plain zero bytes. The extra bytes lie behind the
  // record and hold text that runs past its end, as in line.
  T *p = static_cast<T *>(zor_getmem(sizeof(T) + extra));
  kept().push_back(p);
  return p;
}

// Starts the subsystems the trees need, once for the test program.
struct Environment : ::testing::Environment {
  void SetUp() override {
    zor_init_options();
    big_initialize();
    bg_init();
    zor_arith_init_1();
    zor_error_init_1();
    zor_cbinding_init();
  }
  // Closes in the reverse of the start order, so the arithmetic tables end while the number
  // routines below them are still up.
  void TearDown() override {
    zor_arith_done_1();
    bg_done();
    big_terminate();
  }
};

// A stored line of a file named `file`.
inline zor_linebuf *line(int linenum, const char *text,
                         const char *file = "t.f90") {
  // The list outlives the call, so two lines given the same file name share one zor_file and
  // compare equal by pointer.
  static zor_file *files;
  zor_file *f = nullptr;
  for (zor_file *g = files; g != nullptr; g = g->next)
    if (strcmp(g->filename, file) == 0) f = g;
  if (f == nullptr) {
    f = make<zor_file>();
    f->filename = zor_get_string(file);
    f->next = files;
    files = f;
  }
  // Room for the text and its closing null: "end" asks for 4 extra bytes, which strcpy then fills.
  auto *lb = make<zor_linebuf>(strlen(text) + 1);
  lb->linenum = linenum;
  lb->file = f;
  lb->name = f->filename;
  strcpy(lb->line, text);
  return lb;
}

// Columns count from 1, so column 7 points nextc at line[6]. The column is not checked and must
// lie within the stored text or on its closing null.
inline zor_locus at(zor_linebuf *lb, int column) {
  zor_locus l{};
  l.lb = lb;
  l.column = column;
  l.nextc = lb->line + (column - 1);
  return l;
}

inline zor_namespace *ns(int state, zor_symbol *proc = nullptr) {
  auto *n = make<zor_namespace>();
  n->state = state;
  n->proc_name = proc;
  n->default_access = ACCESS_UNKNOWN;
  for (int i = 0; i < 26; i++) {
    // The implicit typing rule: 'i' to 'n' are entries 8 to 13 and become integer, the other
    // letters real.
    n->default_type[i].type = (i >= 'i' - 'a' && i <= 'n' - 'a') ? BT_INTEGER : BT_REAL;
    n->default_type[i].kind = 4;
  }
  // Replaces the namespace that sym gave the procedure, so the two now point at each other.
  if (proc != nullptr) proc->ns = n;
  return n;
}

// The symbol is in no tree yet and its reference count is 0; enter adds a node and counts it.
inline zor_symbol *sym(const char *name, zor_namespace *where, sym_flavor flavor,
                       bt type = BT_UNKNOWN, int kind = 0) {
  auto *s = make<zor_symbol>();
  s->name = zor_get_string(name);
  s->ns = where;
  s->attr.flavor = flavor;
  s->attr.access = ACCESS_UNKNOWN;
  s->ts.type = type;
  s->ts.kind = kind;
  return s;
}

// A symtree node for `s` under `name` (the symbol's own name by default),
// entered in the namespace's symbol tree.
inline zor_symtree *enter(zor_namespace *n, zor_symbol *s, const char *name = nullptr) {
  zor_symtree *st = zor_new_symtree(&n->sym_root, name != nullptr ? name : s->name);
  st->n.sym = s;
  s->refs++;
  return st;
}

inline zor_expr *expr(expr_t type, bt t = BT_UNKNOWN, int kind = 0) {
  auto *e = make<zor_expr>();
  e->type = type;
  e->ts.type = t;
  e->ts.kind = kind;
  return e;
}

inline zor_expr *integer(int v, int kind = 4) {
  zor_expr *e = expr(EXPR_CONSTANT, BT_INTEGER, kind);
  e->value.integer = big_permanent(int_to_bi(v));
  return e;
}

// The number comes as text and is read in the format of its kind, so no host floating-point
// rounding gets in first.
inline zor_expr *real(const char *text, int kind = 4) {
  zor_expr *e = expr(EXPR_CONSTANT, BT_REAL, kind);
  e->value.real = big_permanent(bg_from_string(text, zor_get_ff(kind)));
  return e;
}

inline zor_expr *complex(const char *re, const char *im, int kind = 4) {
  zor_expr *e = expr(EXPR_CONSTANT, BT_COMPLEX, kind);
  e->value.complex.r = big_permanent(bg_from_string(re, zor_get_ff(kind)));
  e->value.complex.i = big_permanent(bg_from_string(im, zor_get_ff(kind)));
  return e;
}

inline zor_expr *logical(int v) {
  zor_expr *e = expr(EXPR_CONSTANT, BT_LOGICAL, 4);
  e->value.logical = v;
  return e;
}

// The zeroed extra byte closes the string but is not in the length: "ab" has length 2 in 3 bytes.
// A null inside the text is kept, since the copy goes by size.
inline zor_expr *character(const std::string &text) {
  zor_expr *e = expr(EXPR_CONSTANT, BT_CHARACTER, 1);
  e->value.character.length = static_cast<int>(text.size());
  e->value.character.string = static_cast<char *>(zor_getmem(text.size() + 1));
  kept().push_back(e->value.character.string);
  memcpy(e->value.character.string, text.data(), text.size());
  return e;
}

inline zor_expr *var(zor_symbol *s) {
  zor_expr *e = expr(EXPR_VARIABLE, s->ts.type, s->ts.kind);
  e->symbol = s;
  return e;
}

// The result takes the type of the first operand, even for a comparison, so a caller that needs
// logical must set it afterwards. Without b the operator is unary and op2 stays null.
inline zor_expr *op(zor_intrinsic_op o, zor_expr *a, zor_expr *b = nullptr) {
  zor_expr *e = expr(EXPR_OP, a->ts.type, a->ts.kind);
  e->value.op.operator_ = o;
  e->value.op.op1 = a;
  e->value.op.op2 = b;
  return e;
}

inline zor_ref *array_ref(ar_type type, std::vector<zor_expr *> subscripts) {
  auto *r = make<zor_ref>();
  r->type = REF_ARRAY;
  r->u.ar.type = type;
  r->u.ar.dimen = static_cast<int>(subscripts.size());
  for (size_t i = 0; i < subscripts.size(); i++) {
    r->u.ar.start[i] = subscripts[i];
    r->u.ar.dimen_type[i] = DIMEN_ELEMENT;
  }
  return r;
}

inline zor_actual_arglist *arg(zor_expr *e, zor_actual_arglist *next = nullptr) {
  auto *a = make<zor_actual_arglist>();
  a->u.expr = e;
  a->next = next;
  return a;
}

inline zor_st_label *label(int value) {
  auto *l = make<zor_st_label>();
  l->value = value;
  return l;
}

inline zor_code *code(zor_exec_op type, zor_locus where, zor_code *next = nullptr) {
  auto *c = make<zor_code>();
  c->type = type;
  c->where = where;
  c->next = next;
  return c;
}

inline zor_code *assign(zor_locus where, zor_expr *lhs, zor_expr *rhs,
                        zor_code *next = nullptr) {
  zor_code *c = code(EXEC_ASSIGN, where, next);
  c->expr = lhs;
  c->expr2 = rhs;
  return c;
}

inline zor_iterator *iterator(zor_expr *v, zor_expr *start, zor_expr *end,
                              zor_expr *step) {
  auto *it = make<zor_iterator>();
  it->var = v;
  it->start = start;
  it->end = end;
  it->step = step;
  return it;
}

}  // namespace trees

// Expression utilities.
//
// The operations on expression trees that every later stage needs:
// building common nodes, copying and freeing trees, compiler temporaries,
// constant extraction and comparison, the type of mixed two-operand
// operations, the simplification walk that folds constants and replaces
// named constants by their values (applying element, section, component
// and substring references to the value), the initialisation- and
// specification-expression checks, the checks of assignments and pointer
// assignments, the reinterpretation of BOZ constants, and the shape pool.
//
// Operator nodes may lose an operand when their arithmetic fails, so every
// walker and every freeing routine here accepts a missing operand.

#include <charconv>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "arith/arith.h"
#include "intrinsics/intrinsics.h"
#include "output/output.h"
#include "parse/parse.h"
#include "resolve/resolve.h"
#include "tree/tree.h"

// Rewrites and judges expression trees by recursive walks that change a node in place, so a
// parent's pointer to it stays good. zor_simplify_expr() is the centre: operands are folded first,
// then the operator or named constant gives way to its value, and the initialisation and
// specification checks call it around their own rules. How far it folds depends on
// zor_simplify_mode, which mode_guard sets and restores. Nested checks also share
// init_check_depth, spec_tracker and elemental_exemption. Numbers held by nodes are marked
// permanent, and shapes live in a pool apart from the nodes, so each is released in its own way.
simp_t zor_simplify_mode = SIMP_REGULAR;

// Numbers nodes in order of creation. A copied node keeps its own fresh number, not that of its
// source.
static int expr_serial;
// Advances with each temporary, whatever its namespace, so a name can come up again only after
// zor_expr_reset() has set this back to zero.
static int temporary_serial;

// Sets the simplification mode for the lifetime of the guard.
namespace {
struct mode_guard {
  simp_t saved;
  // The previous mode is saved rather than taken to be SIMP_REGULAR, so guards nest: when a
  // routine under one mode calls another that sets its own, the outer mode comes back on every
  // return path.
  explicit mode_guard(simp_t mode) : saved(zor_simplify_mode) { zor_simplify_mode = mode; }
  ~mode_guard() { zor_simplify_mode = saved; }
  // A copied guard would restore the saved mode a second time, at the end of its own lifetime, and
  // could undo a mode set in between.
  mode_guard(const mode_guard &) = delete;
  mode_guard &operator=(const mode_guard &) = delete;
};
}  // namespace

// Gives a node or a shape slot a number of its own, cloned and then marked permanent. release() is
// the counterpart, so a number stored in a tree should come through here.
static bignum keep(bignum x) { return big_permanent(big_clone(x)); }

static void release(bignum x) {
  if (x == nullptr) return;
  // The permanent mark is held in the reference count itself, so it has to come off before
  // big_free() deals with the number.
  if (x->refs == BIG_PERMANENT) big_depermanent(x);
  big_free(x);
}

// ---------------------------------------------------------------------------
// The shape pool
// ---------------------------------------------------------------------------

static zor_shapes *shape_blocks;  // newest first
// The offset of the next unused slot in the newest block. Starting at the full size stands for "no
// room", which makes the first request allocate a block instead of following the null list head.
static int shape_next = ZOR_SHAPE_BLOCK;
static int init_check_depth;
// The owner of the first dummy argument met in the specification expression being checked.
// zor_specification_expr() clears it, and check_restricted_variable() compares the owners of later
// dummies with it.
static zor_symbol *spec_tracker;
static int elemental_exemption;  // inside the argument of a type-parameter inquiry

// The shape blocks are records of the run.
void zor_expr_reset() {
  zor_simplify_mode = SIMP_REGULAR;
  expr_serial = 0;
  temporary_serial = 0;
  // The blocks are forgotten here without being freed. zor_expr_done_1() is the routine that gives
  // back their numbers and memory.
  shape_blocks = nullptr;
  shape_next = ZOR_SHAPE_BLOCK;
  init_check_depth = 0;
  spec_tracker = nullptr;
  elemental_exemption = 0;
}

// Hands out n consecutive slots for the extents of a rank-n shape. The pool owns the slots and the
// numbers put in them, so freeing an expression leaves its shape alone, and two expressions may
// share one, as apply_component() and apply_substring() arrange. A rank of zero or less has no
// shape and gives null.
bignum *zor_get_shape(int n) {
  if (n <= 0) return nullptr;
  if (n >= ZOR_SHAPE_BLOCK) zor_internal_error("zor_get_shape(): Bad size");
  // The test also refuses a request that would exactly fill the block. If a block had 100 slots
  // and 98 were taken, n = 2 would start a new block and the last two slots would stay unused. A
  // shape never straddles two blocks, because callers index it as a plain array.
  if (shape_next + n >= ZOR_SHAPE_BLOCK) {
    auto *block = static_cast<zor_shapes *>(zor_getmem(sizeof(zor_shapes)));
    block->next = shape_blocks;
    shape_blocks = block;
    shape_next = 0;
  }
  bignum *slots = &shape_blocks->buffer[shape_next];
  shape_next += n;
  return slots;
}

// The block is recorded with the offset, since an offset alone would be ambiguous once a further
// block has been started.
zor_shape_mark zor_shape_position() { return {shape_blocks, shape_next}; }

void zor_release_shapes_since(zor_shape_mark mark) {
  // Blocks run from newest to oldest, so those met before the marked one were started after the
  // mark and are cleared from slot 0, while the marked block is cleared from mark.next on. A mark
  // taken before any block existed has a null block, and then the whole list is cleared.
  for (zor_shapes *block = shape_blocks; block != nullptr; block = block->next) {
    for (int i = block == mark.block ? mark.next : 0; i < ZOR_SHAPE_BLOCK; i++) {
      release(block->buffer[i]);
      // Nulling the slot keeps a later release, through another mark or zor_expr_done_1(), from
      // freeing the number twice. The blocks and shape_next are not wound back, so a shape handed
      // out after the mark still points at valid slots, but they now read as null.
      block->buffer[i] = nullptr;
    }
    if (block == mark.block) break;
  }
}

void zor_expr_done_1() {
  while (shape_blocks != nullptr) {
    zor_shapes *next = shape_blocks->next;
    // Slots that were never handed out are walked too. They have to read as null, which rests on
    // zor_getmem() returning zeroed memory.
    for (bignum &x : shape_blocks->buffer) {
      release(x);
      x = nullptr;
    }
    zor_free(shape_blocks);
    shape_blocks = next;
  }
  // Marks the pool as full again, so that a request made after this point allocates a block rather
  // than writing through the null list head.
  shape_next = ZOR_SHAPE_BLOCK;
}

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

zor_expr *zor_get_expr() {
  // Only the type and the serial are set, so the code here leans on zeroed memory for the rest:
  // type 0 is what zor_free_expr0() takes for a node never given a kind, and the rank starts at 0.
  // A builder that does not know the rank yet must store -1 itself.
  auto *e = static_cast<zor_expr *>(zor_getmem(sizeof(zor_expr)));
  zor_clear_ts(&e->ts);
  e->serial = expr_serial++;
  return e;
}

// The new record is linked into the namespace's list at once and belongs to it. Expressions merely
// point at it through ts.cl, and neither copying nor freeing an expression touches it. Without a
// namespace argument the current one is used, and it must then exist.
zor_charlen *zor_get_charlen(zor_namespace *ns) {
  if (ns == nullptr) ns = zor_current_ns;
  auto *cl = static_cast<zor_charlen *>(zor_getmem(sizeof(zor_charlen)));
  cl->next = ns->cl_list;
  ns->cl_list = cl;
  return cl;
}

zor_expr *zor_int_expr(int i) {
  zor_expr *e = zor_constant_result(BT_INTEGER, -1, &zor_current_locus);
  e->value.integer = keep(int_to_bi(i));
  return e;
}

zor_expr *zor_logical_expr(int i, const zor_locus *where) {
  zor_expr *e = zor_constant_result(BT_LOGICAL, -1, where ? where : &zor_current_locus);
  e->value.logical = i != 0;
  return e;
}

zor_expr *zor_char_expr(int length, int kind, const zor_locus *where) {
  // A negative length stands for the empty string, so the allocation and the fill below never see
  // a negative size.
  if (length < 0) length = 0;
  zor_expr *e = zor_constant_result(BT_CHARACTER, kind, where ? where : &zor_current_locus);
  // The extra byte is not covered by the blanks and stays zero from the allocation, which ends the
  // text as a C string. The stored length is still what the other routines go by.
  char *s = static_cast<char *>(zor_getmem(static_cast<size_t>(length) + 1));
  memset(s, ' ', length);
  e->value.character.length = length;
  e->value.character.string = s;
  e->ts.cl = zor_get_charlen();
  e->ts.cl->length = zor_int_expr(length);
  return e;
}

zor_expr *zor_null_expr(const zor_locus *where) {
  zor_expr *e = zor_get_expr();
  e->type = EXPR_NULL;
  // Neither type nor rank is settled for a null pointer. zor_check_pointer_assign() passes those
  // of the pointer to zor_resolve_null() before it compares the ranks.
  e->rank = -1;
  e->where = where ? *where : zor_current_locus;
  return e;
}

zor_ref *zor_full_ref(const zor_locus *where) {
  auto *r = static_cast<zor_ref *>(zor_getmem(sizeof(zor_ref)));
  r->type = REF_ARRAY;
  r->u.ar.type = AR_FULL;
  r->where = where ? *where : zor_current_locus;
  return r;
}

zor_expr *zor_get_variable_expr(zor_symbol *sym, const zor_locus *where) {
  zor_expr *e = zor_get_expr();
  e->type = EXPR_VARIABLE;
  e->symbol = sym;
  e->ts = sym->ts;
  e->where = where ? *where : zor_current_locus;
  // An array named without subscripts is given an explicit whole-array reference, so that later
  // walkers find its extent in the reference chain. A scalar keeps an empty chain and rank 0.
  if (sym->as != nullptr) {
    e->rank = sym->as->rank;
    e->ref = zor_full_ref(&e->where);
  }
  return e;
}

static zor_actual_arglist *new_actual(zor_expr *e) {
  auto *a = static_cast<zor_actual_arglist *>(zor_getmem(sizeof(zor_actual_arglist)));
  a->type = ARG_EXPR;
  a->u.expr = e;
  return a;
}

// Wraps arg in a LEN reference that is already bound to its intrinsic and typed as a default
// INTEGER scalar. The argument is taken over, not copied, and is freed with the new node, so the
// caller must pass a copy if it still needs the tree.
zor_expr *zor_len_expr(zor_expr *arg) {
  zor_expr *e = zor_get_expr();
  e->type = EXPR_FUNCTION;
  e->value.function.isym = zor_find_function("len");
  e->value.function.name = zor_get_string("len");
  e->value.function.actual = new_actual(arg);
  e->ts.type = BT_INTEGER;
  e->ts.kind = zor_default_integer_kind(0);
  e->rank = 0;
  e->where = arg->where;
  return e;
}

// The variable arguments must end with a null zor_expr pointer, since that alone stops the loop.
// They are appended in the order given and become the property of the new node. The type is left
// unknown and the rank at -1, both to be settled later.
zor_expr *zor_build_funcall(zor_symbol *sym, ...) {
  zor_expr *e = zor_get_expr();
  e->type = EXPR_FUNCTION;
  e->symbol = sym;
  e->value.function.name = sym->name;
  e->rank = -1;
  e->where = zor_current_locus;
  zor_actual_arglist **tail = &e->value.function.actual;
  va_list ap;
  va_start(ap, sym);
  while (zor_expr *arg = va_arg(ap, zor_expr *)) {
    *tail = new_actual(arg);
    tail = &(*tail)->next;
  }
  va_end(ap);
  return e;
}

zor_symbol *zor_get_temporary(zor_typespec *ts, int rank) {
  // The scalarizer asks for thousands of these: the name is written here
  // rather than through the general formatter.
  char text[16] = "SC";
  // One byte of text is held back for the terminator. Between the prefix and that byte there is
  // room for 13 characters, more than a 32-bit int needs. A counter at 12 gives the name SC12.
  char *end = std::to_chars(text + 2, text + sizeof text - 1, temporary_serial++).ptr;
  *end = '\0';
  const char *name = zor_get_string(text);
  zor_symtree *st = zor_new_symtree(&zor_current_ns->sym_root, name);
  zor_symbol *sym = zor_new_symbol(name, zor_current_ns);
  st->n.sym = sym;
  // The one reference counted here is that of the symtree. collect_temporaries() accepts a symbol
  // only while its count is still exactly one, so a temporary that is referred to from elsewhere
  // as well is left in place.
  sym->refs = 1;
  sym->ts = *ts;
  // A CHARACTER temporary whose length is not known gets the shared placeholder, so ts.cl is never
  // null for this type.
  if (sym->ts.type == BT_CHARACTER && sym->ts.cl == nullptr) sym->ts.cl = zor_unknown_charlen;
  sym->attr.flavor = FL_VARIABLE;
  sym->attr.used = 1;
  sym->attr.artificial = 1;
  if (rank > 0) {
    auto *as = static_cast<zor_array_spec *>(zor_getmem(sizeof(zor_array_spec)));
    // Only the rank is known at this point, not the bounds, so an array temporary is made a
    // deferred-shape allocatable. A rank above the limit is cut to ZOR_MAX_DIMENSIONS.
    as->rank = rank > ZOR_MAX_DIMENSIONS ? ZOR_MAX_DIMENSIONS : rank;
    as->type = AS_DEFERRED;
    sym->as = as;
    sym->attr.allocatable = 1;
    sym->attr.dimension = 1;
  }
  return sym;
}

// A temporary's name: "SC" and digits, which no source name can be (the
// names of the source are in lower case).
static bool temporary_name(const char *name) {
  // Testing one digit is enough, since zor_get_temporary() puts the number straight after the
  // prefix. The && chain stops at the terminator of a shorter name, so nothing past its end is
  // read.
  return name[0] == 'S' && name[1] == 'C' && name[2] >= '0' && name[2] <= '9';
}

static void collect_temporaries(zor_symtree *st, zor_namespace *ns,
                                const std::unordered_set<const zor_symbol *> &spared,
                                std::vector<zor_symtree *> &found) {
  if (st == nullptr) return;
  collect_temporaries(st->left, ns, spared, found);
  zor_symbol *sym = st->n.sym;
  // Every condition must hold: the symbol belongs to this namespace and was not merely entered in
  // its tree, nothing else refers to it, it is artificial, and the caller has not spared it. The
  // names are compared as pointers, which works because zor_get_temporary() gives the same string
  // to the symtree and the symbol. An entry under another name therefore does not match.
  if (sym != nullptr && sym->ns == ns && sym->refs == 1 && sym->attr.artificial &&
      temporary_name(st->name) && st->name == sym->name && spared.count(sym) == 0)
    found.push_back(st);
  collect_temporaries(st->right, ns, spared, found);
}

std::vector<zor_symbol *> zor_take_temporaries(
    zor_namespace *ns, const std::unordered_set<const zor_symbol *> &spared) {
  // The entries are collected first and deleted afterwards, because deleting a node may rearrange
  // the very tree that the recursion is walking.
  std::vector<zor_symtree *> found;
  collect_temporaries(ns->sym_root, ns, spared, found);
  std::vector<zor_symbol *> taken;
  taken.reserve(found.size());
  for (zor_symtree *st : found) {
    // The symbol is read before its symtree goes away. Only the tree entry is deleted, so the
    // symbols pass to the caller, in the order of the tree walk.
    taken.push_back(st->n.sym);
    zor_delete_symtree(&ns->sym_root, st->name);
  }
  return taken;
}

static zor_symbol *integer_temporary(int kind) {
  zor_typespec ts;
  zor_clear_ts(&ts);
  ts.type = BT_INTEGER;
  ts.kind = kind;
  return zor_get_temporary(&ts, 0);
}

zor_symbol *zor_get_temporary_int() { return integer_temporary(zor_default_integer_kind(0)); }
// The kind is fixed at 4, whatever kind the default INTEGER has.
zor_symbol *zor_get_array_int() { return integer_temporary(4); }

// ---------------------------------------------------------------------------
// Copying and freeing
// ---------------------------------------------------------------------------

static char *copy_string(const char *s, int length) {
  if (s == nullptr) return nullptr;
  if (length < 0) length = 0;
  char *t = static_cast<char *>(zor_getmem(static_cast<size_t>(length) + 1));
  // Copies by the given length and not up to a terminator, because a string may hold zero bytes,
  // for instance one that zor_assign_boz() made from a bit pattern.
  memcpy(t, s, length);
  t[length] = '\0';
  return t;
}

static bignum copy_number(bignum x) { return x != nullptr ? keep(big_copy(x)) : nullptr; }

// Each link is first copied bitwise, which brings over its kind, dimension types and component,
// and then every expression it owns is replaced by a deep copy. One left out would end up owned by
// two trees and be freed twice. All ZOR_MAX_DIMENSIONS slots are treated, not only those in use,
// because zor_free_ref_list() frees them all.
zor_ref *zor_copy_ref(zor_ref *r) {
  zor_ref *head = nullptr, **tail = &head;
  for (; r != nullptr; r = r->next) {
    auto *q = static_cast<zor_ref *>(zor_getmem(sizeof(zor_ref)));
    *q = *r;
    q->next = nullptr;
    switch (r->type) {
      case REF_ARRAY:
        for (int i = 0; i < ZOR_MAX_DIMENSIONS; i++) {
          q->u.ar.start[i] = zor_copy_expr(r->u.ar.start[i]);
          q->u.ar.end[i] = zor_copy_expr(r->u.ar.end[i]);
          q->u.ar.stride[i] = zor_copy_expr(r->u.ar.stride[i]);
        }
        break;
      case REF_COARRAY:
        for (int i = 0; i < ZOR_MAX_DIMENSIONS; i++)
          q->u.car.element[i] = zor_copy_expr(r->u.car.element[i]);
        break;
      case REF_SUBSTRING:
        q->u.ss.start = zor_copy_expr(r->u.ss.start);
        q->u.ss.end = zor_copy_expr(r->u.ss.end);
        break;
      case REF_COMPONENT:
        break;
    }
    *tail = q;
    tail = &q->next;
  }
  return head;
}

static bool unary_operator(zor_intrinsic_op op) {
  return op == INTRINSIC_UPLUS || op == INTRINSIC_UMINUS || op == INTRINSIC_NOT ||
         op == INTRINSIC_PAREN;
}

// Copies deeply what the node owns: operands, arguments, numbers, strings, constructors and
// references. What it only points to, such as the symbol, the shape slots and the character length
// record, stays shared with the original. A new owned field must get its own case here and in
// zor_free_expr0().
zor_expr *zor_copy_expr(zor_expr *e) {
  if (e == nullptr) return nullptr;
  zor_expr *q = zor_get_expr();
  // The struct assignment below would overwrite the new node's serial with that of the source, so
  // it is saved and put back.
  int serial = q->serial;
  *q = *e;
  q->serial = serial;
  switch (e->type) {
    case EXPR_OP:
      q->value.op.op1 = zor_copy_expr(e->value.op.op1);
      // For a unary operator the copy gets a null second operand, whatever the source holds in
      // that field.
      q->value.op.op2 =
          unary_operator(e->value.op.operator_) ? nullptr : zor_copy_expr(e->value.op.op2);
      break;
    case EXPR_FUNCTION:
      q->value.function.actual = zor_copy_actual_arglist(e->value.function.actual);
      q->value.function.pointer = zor_copy_expr(e->value.function.pointer);
      break;
    case EXPR_CONSTANT:
      switch (e->ts.type) {
        case BT_INTEGER:
          q->value.integer = copy_number(e->value.integer);
          break;
        case BT_REAL:
          q->value.real = copy_number(e->value.real);
          break;
        case BT_COMPLEX:
          q->value.complex.r = copy_number(e->value.complex.r);
          q->value.complex.i = copy_number(e->value.complex.i);
          break;
        case BT_CHARACTER:
          q->value.character.string =
              copy_string(e->value.character.string, e->value.character.length);
          break;
        case BT_LOGICAL:
        case BT_DERIVED:
          break;
        default:
          zor_internal_error("zor_copy_expr(): Bad expr node");
      }
      break;
    case EXPR_SUBSTRING:
      q->value.character.string =
          copy_string(e->value.character.string, e->value.character.length);
      break;
    case EXPR_STRUCTURE:
    case EXPR_ARRAY:
      q->value.constructor.c = zor_copy_constructor(e->value.constructor.c);
      // The elements of a constructor can be held as a list or in packed form, so both fields are
      // carried over and both are freed in zor_free_expr0().
      q->value.constructor.packed = zor_copy_packed(e->value.constructor.packed);
      break;
    default:
      break;
  }
  q->ref = zor_copy_ref(e->ref);
  return q;
}

void zor_free_ref_list(zor_ref *r) {
  while (r != nullptr) {
    zor_ref *next = r->next;
    switch (r->type) {
      case REF_ARRAY:
        for (int i = 0; i < ZOR_MAX_DIMENSIONS; i++) {
          zor_free_expr(r->u.ar.start[i]);
          zor_free_expr(r->u.ar.end[i]);
          zor_free_expr(r->u.ar.stride[i]);
        }
        break;
      case REF_COARRAY:
        for (zor_expr *e : r->u.car.element) zor_free_expr(e);
        break;
      case REF_SUBSTRING:
        zor_free_expr(r->u.ss.start);
        zor_free_expr(r->u.ss.end);
        break;
      case REF_COMPONENT:
        break;
    }
    zor_free(r);
    r = next;
  }
}

// Frees what the node owns but not the node itself, and then zeroes it, so that it can be refilled
// in place. zor_replace_expr() depends on this. The zeroing also makes a second call harmless, as
// the type is then 0 and there is no reference list. The symbol, the shape and the length record
// are left alone, having other owners.
void zor_free_expr0(zor_expr *e) {
  if (e == nullptr) return;
  switch (static_cast<int>(e->type)) {
    case 0:  // a node never given a kind, or already emptied
      break;
    case EXPR_CONSTANT:
      switch (e->ts.type) {
        case BT_INTEGER:
          release(e->value.integer);
          break;
        case BT_REAL:
          release(e->value.real);
          break;
        case BT_COMPLEX:
          release(e->value.complex.r);
          release(e->value.complex.i);
          break;
        case BT_CHARACTER:
          zor_free(e->value.character.string);
          break;
        default:
          break;
      }
      break;
    case EXPR_SUBSTRING:
      zor_free(e->value.character.string);
      break;
    case EXPR_OP:
      zor_free_expr(e->value.op.op1);
      zor_free_expr(e->value.op.op2);
      break;
    case EXPR_FUNCTION:
      zor_free_actual_arglist(e->value.function.actual);
      zor_free_expr(e->value.function.pointer);
      break;
    case EXPR_STRUCTURE:
    case EXPR_ARRAY:
      zor_free_constructor(e->value.constructor.c);
      zor_free_packed(e->value.constructor.packed);
      break;
    case EXPR_UNKNOWN:
    case EXPR_VARIABLE:
    case EXPR_PROCEDURE:
    case EXPR_NULL:
      break;
    default:
      zor_internal_error("zor_free_expr0(): Bad expr type");
  }
  zor_free_ref_list(e->ref);
  memset(static_cast<void *>(e), 0, sizeof *e);
}

void zor_free_expr(zor_expr *e) {
  if (e == nullptr) return;
  zor_free_expr0(e);
  zor_free(e);
}

// Moves src into dest: the old contents of dest go, the struct is taken over bitwise, and then
// only the shell of src is freed. zor_free_expr() in that last step would destroy what dest now
// owns. src must not still hang below dest, or the first step would free it, which is why
// simplify_intrinsic_op() detaches an operand before moving it up.
void zor_replace_expr(zor_expr *dest, zor_expr *src) {
  zor_free_expr0(dest);
  *dest = *src;
  zor_free(src);
}

// Replaces `e` by `r` keeping e's position.
static void replace_keep_where(zor_expr *e, zor_expr *r) {
  // A folded value may carry the position it was built from, such as the place where a named
  // constant was defined. Messages should point at the place of use, so that position is put back.
  zor_locus where = e->where;
  zor_replace_expr(e, r);
  e->where = where;
}

zor_actual_arglist *zor_copy_actual_arglist(zor_actual_arglist *a) {
  zor_actual_arglist *head = nullptr, **tail = &head;
  for (zor_actual_arglist *p = a; p != nullptr; p = p->next) {
    auto *q = static_cast<zor_actual_arglist *>(zor_getmem(sizeof(zor_actual_arglist)));
    *q = *p;
    q->next = nullptr;
    // The link of an alternate return holds no expression in its union, so for it the bitwise copy
    // above is already complete.
    if (p->type != ARG_ALT_RETURN) q->u.expr = zor_copy_expr(p->u.expr);
    *tail = q;
    tail = &q->next;
  }
  // Any global reference tied to the old list is carried over to the new one. It is looked up by
  // the head of the list, so this can happen only once the new head exists, and an empty list has
  // none.
  if (a != nullptr) zor_copy_global_ref(a, head);
  return head;
}

void zor_free_actual_arglist(zor_actual_arglist *a) {
  // When the list is still kept for a global reference, nothing at all is freed, neither links nor
  // arguments. Otherwise the record has to go before its list does, since it is found through the
  // head pointer.
  if (a == nullptr || zor_kept_global_ref_list(a)) return;
  zor_delete_global_ref(a);
  while (a != nullptr) {
    zor_actual_arglist *next = a->next;
    if (a->type != ARG_ALT_RETURN) zor_free_expr(a->u.expr);
    zor_free(a);
    a = next;
  }
}

// Copies the links only. Both lists then name the same dummy symbols.
zor_formal_arglist *zor_copy_formal_arglist(zor_formal_arglist *f) {
  zor_formal_arglist *head = nullptr, **tail = &head;
  for (; f != nullptr; f = f->next) {
    auto *q = static_cast<zor_formal_arglist *>(zor_getmem(sizeof(zor_formal_arglist)));
    *q = *f;
    q->next = nullptr;
    *tail = q;
    tail = &q->next;
  }
  return head;
}

// ---------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------

static bool integer_constant(const zor_expr *e) {
  return e != nullptr && e->type == EXPR_CONSTANT && e->ts.type == BT_INTEGER &&
         e->value.integer != nullptr;
}

// The value of an INTEGER constant as a 64-bit integer, when it fits.
static bool constant_int64(const zor_expr *e, std::int64_t *result) {
  if (!integer_constant(e)) return false;
  bignum v = e->value.integer;
  // The limit lies below what 64 bits can hold, which leaves headroom for the sums and differences
  // that callers form from such values, for example the extent hi - lo + 1. A false return
  // therefore means "not a constant" or "too large", and callers that care must tell the two apart
  // with integer_constant().
  if (bi_bits(big_copy(v)) > 62) return false;
  *result = bi_to_int64(big_copy(v));
  return true;
}

// Returns null on success and otherwise the text of a message, which it leaves to the caller to
// issue. The result is written only on success.
const char *zor_extract_int(zor_expr *e, int *result) {
  if (e == nullptr || e->type != EXPR_CONSTANT) return "Constant expression required at %C";
  if (e->ts.type != BT_INTEGER) return "Integer expression required at %C";
  bignum v = e->value.integer;
  // The range is tested on the big number itself, before the conversion, so that an oversized
  // value is reported instead of being cut down. The routines get a big_copy() each time and never
  // the number that the node holds, and a new call here should keep to that.
  if (bi_compare(big_copy(v), bi_maxint) > 0 || bi_compare(big_copy(v), bi_minint) < 0)
    return "Integer value too large in expression at %C";
  *result = bi_to_int(big_copy(v));
  return nullptr;
}

static bool intrinsic_reference(zor_expr *e) {
  return e->value.function.isym != nullptr ||
         (e->symbol != nullptr && e->symbol->attr.intrinsic);
}

// Asks whether the parts are constant, not whether the tree has been folded: an unfolded 2 + 3
// passes, and so does an intrinsic reference with constant arguments. That is why
// zor_check_init_expr() also looks for leftover calls. A missing expression counts as constant, so
// omitted bounds and the absent second operand of a unary operator need no special case.
bool zor_is_constant_expr(zor_expr *e) {
  if (e == nullptr) return true;
  switch (static_cast<int>(e->type)) {
    case EXPR_OP:
      return zor_is_constant_expr(e->value.op.op1) && zor_is_constant_expr(e->value.op.op2);
    case EXPR_FUNCTION: {
      // A reference without arguments is not counted as constant, even when it names an intrinsic,
      // and neither is a function that is not an intrinsic.
      if (!intrinsic_reference(e) || e->value.function.actual == nullptr) return false;
      for (zor_actual_arglist *a = e->value.function.actual; a != nullptr; a = a->next) {
        if (a->type == ARG_ALT_RETURN) return false;
        if (!zor_is_constant_expr(a->u.expr)) return false;
      }
      return true;
    }
    case EXPR_CONSTANT:
    case EXPR_NULL:
      return true;
    case EXPR_VARIABLE:
      // A variable counts as constant only while it is an implied-DO variable known to the
      // iterator code. A named constant qualifies once simplification has replaced it by its
      // value, not while it is still a name.
      return zor_check_iter_variable(e) == SUCCESS;
    case EXPR_SUBSTRING:
      return e->ref == nullptr || (zor_is_constant_expr(e->ref->u.ss.start) &&
                                   zor_is_constant_expr(e->ref->u.ss.end));
    case EXPR_STRUCTURE:
    case EXPR_ARRAY:
      return zor_constant_constructor(e);
    case EXPR_UNKNOWN:
      // A bare actual argument that names an implied-DO variable, as in
      // [(abs(i), i = 1, 3)], stands for that variable.
      return e->symbol != nullptr && zor_check_iter_variable(e) == SUCCESS;
    case EXPR_PROCEDURE:
      return false;
    default:
      zor_internal_error("zor_is_constant_expr(): Unknown expression type");
  }
}

bool zor_vector_subscripts(zor_expr *e) {
  if (e == nullptr || e->type != EXPR_VARIABLE) return false;
  for (zor_ref *r = e->ref; r != nullptr; r = r->next) {
    if (r->type != REF_ARRAY || r->u.ar.type != AR_SECTION) continue;
    for (int i = 0; i < r->u.ar.dimen && i < ZOR_MAX_DIMENSIONS; i++)
      if (r->u.ar.dimen_type[i] == DIMEN_VECTOR) return true;
  }
  return false;
}

bool zor_coindexed_expr(zor_expr *e) {
  if (e == nullptr || e->type != EXPR_VARIABLE) return false;
  for (zor_ref *r = e->ref; r != nullptr; r = r->next)
    if (r->type == REF_COARRAY) return true;
  return false;
}

int zor_kind_max(zor_expr *a, zor_expr *b) {
  return a->ts.kind > b->ts.kind ? a->ts.kind : b->ts.kind;
}

bool zor_numeric_ts(const zor_typespec *ts) { return zor_numeric_type(ts->type); }

// CMP_UNKNOWN covers a missing operand as well as one that is not constant. Two constants must
// both be INTEGER, since anything else is an internal error, so callers have to be sure of the
// types beforehand.
comparison zor_compare_expr(zor_expr *a, zor_expr *b) {
  if (a == nullptr || b == nullptr || a->type != EXPR_CONSTANT || b->type != EXPR_CONSTANT)
    return CMP_UNKNOWN;
  if (a->ts.type != BT_INTEGER || b->ts.type != BT_INTEGER)
    zor_internal_error("zor_compare_expr(): Bad expression");
  int c = bi_compare(big_copy(a->value.integer), big_copy(b->value.integer));
  return c < 0 ? CMP_LT : c > 0 ? CMP_GT : CMP_EQ;
}

comparison zor_compare_expr_int(zor_expr *a, int i) {
  if (a == nullptr || a->type != EXPR_CONSTANT) return CMP_UNKNOWN;
  if (a->ts.type != BT_INTEGER) zor_internal_error("zor_compare_expr_int(): Bad expression");
  int c = bi_compare(big_copy(a->value.integer), int_to_bi(i));
  return c < 0 ? CMP_LT : c > 0 ? CMP_GT : CMP_EQ;
}

bool zor_c_ptr(const zor_typespec *ts) {
  return ts->type == BT_DERIVED && ts->derived != nullptr &&
         (ts->derived->attr.itype == ITYPE_C_PTR || ts->derived->attr.itype == ITYPE_C_FUNPTR);
}

void zor_binary_result_type(const zor_typespec *a, const zor_typespec *b,
                            zor_typespec *result) {
  // For operands of one type the larger kind wins: REAL(4) with REAL(8) gives REAL(8). For unlike
  // types COMPLEX goes before REAL and REAL before INTEGER, and the specification of the winner is
  // copied whole. Nothing is converted here; zor_type_convert_binary() is the routine that changes
  // operands.
  if (a->type == b->type) {
    *result = *a;
    if (b->kind > a->kind) result->kind = b->kind;
    return;
  }
  if (a->type == BT_COMPLEX) *result = *a;
  else if (b->type == BT_COMPLEX) *result = *b;
  else if (a->type == BT_REAL) *result = *a;
  else if (b->type == BT_REAL) *result = *b;
  else zor_internal_error("zor_binary_result_type: Bad result kind");
}

static void convert_to(zor_expr *e, bt type, int kind) {
  if (e->ts.type == type && e->ts.kind == kind) return;
  zor_typespec ts;
  zor_clear_ts(&ts);
  ts.type = type;
  ts.kind = kind;
  (void)zor_convert_type(e, &ts, 0);
}

// Converts the operands to a common type and stores the type of the result in e. INTEGER(4) +
// REAL(8) turns the first operand into REAL(8), and COMPLEX(4) * REAL(8) raises both to
// COMPLEX(8). Pairs that match none of the cases, such as LOGICAL with INTEGER, leave the operands
// and e->ts as they were.
void zor_type_convert_binary(zor_expr *e) {
  zor_expr *op1 = e->value.op.op1, *op2 = e->value.op.op2;
  if (op1 == nullptr || op2 == nullptr || op1->ts.type == BT_UNKNOWN ||
      op2->ts.type == BT_UNKNOWN) {
    // An operand of unknown type makes the result unknown too. simplify_intrinsic_op() takes that
    // as the sign to try the conversion again at the next pass.
    zor_clear_ts(&e->ts);
    return;
  }
  // An INTEGER exponent keeps its type: x**2 with a REAL x leaves the 2 as it is, where x + 2
  // would convert it. This holds only for the right operand, so an INTEGER base with a REAL or
  // COMPLEX exponent is converted as usual.
  bool power = e->value.op.operator_ == INTRINSIC_POWER;
  bt t1 = op1->ts.type, t2 = op2->ts.type;
  int k1 = op1->ts.kind, k2 = op2->ts.kind;
  int kmax = k1 > k2 ? k1 : k2;

  if (t1 == t2) {
    // Kinds are compared only for the intrinsic types. For two operands of another type the result
    // simply takes the type of the first.
    if (k1 == k2 || !zor_intrinsic_type(t1)) {
      e->ts = op1->ts;
    } else if (k1 > k2) {
      convert_to(op2, t1, k1);
      e->ts = op1->ts;
    } else {
      convert_to(op1, t2, k2);
      e->ts = op2->ts;
    }
    return;
  }
  if (t1 == BT_COMPLEX && t2 == BT_INTEGER) {
    e->ts = op1->ts;
    if (!power) convert_to(op2, BT_COMPLEX, k1);
  } else if (t1 == BT_INTEGER && t2 == BT_COMPLEX) {
    e->ts = op2->ts;
    convert_to(op1, BT_COMPLEX, k2);
  } else if (t1 == BT_COMPLEX && t2 == BT_REAL) {
    e->ts = op1->ts;
    e->ts.kind = kmax;
    if (k1 < k2) convert_to(op1, BT_COMPLEX, kmax);
    convert_to(op2, BT_COMPLEX, kmax);
  } else if (t1 == BT_REAL && t2 == BT_COMPLEX) {
    e->ts = op2->ts;
    e->ts.kind = kmax;
    if (k2 < k1) convert_to(op2, BT_COMPLEX, kmax);
    convert_to(op1, BT_COMPLEX, kmax);
  } else if (t1 == BT_INTEGER && t2 == BT_REAL) {
    e->ts = op2->ts;
    convert_to(op1, BT_REAL, k2);
  } else if (t1 == BT_REAL && t2 == BT_INTEGER) {
    e->ts = op1->ts;
    if (!power) convert_to(op2, BT_REAL, k1);
  }
}

// ---------------------------------------------------------------------------
// Substrings and sections of constants
// ---------------------------------------------------------------------------

// The result of applying one reference to a constant value.
enum apply_result { APPLIED, STOPPED, FAILED };

// A cut of the constant string `s` by the optional bounds, or none when a
// bound is not an INTEGER constant.
static zor_expr *cut_string(zor_expr *s, zor_expr *start, zor_expr *end) {
  int len = s->value.character.length;
  // An omitted bound keeps its default, so the cut starts out as the whole string. With 'abcdef'
  // and the bounds 3 and 4, the length is 4 - 3 + 1 = 2 and the copy starts at offset 2, which
  // gives 'cd'.
  std::int64_t lo = 1, hi = len;
  if (start != nullptr) {
    if (zor_simplify_expr(start) == FAILURE || !integer_constant(start)) return nullptr;
    // A bound too large for 64 bits still has a clear effect. A hugely negative start acts as 1
    // and a hugely positive one as a start past the end; for the end bound below, the two cases
    // give 0 and the full length.
    if (!constant_int64(start, &lo)) lo = bi_is_negative(big_copy(start->value.integer)) ? 1 : len + 1;
  }
  if (end != nullptr) {
    if (zor_simplify_expr(end) == FAILURE || !integer_constant(end)) return nullptr;
    if (!constant_int64(end, &hi)) hi = bi_is_negative(big_copy(end->value.integer)) ? 0 : len;
  }
  // Bounds outside the string are cut to it without a message. On 'abcdef' the range 5:9 becomes
  // 5:6 and gives 'ef', while 4:2 has the length -1, which counts as zero and gives an empty
  // string.
  if (lo < 1) lo = 1;
  if (hi > len) hi = len;
  std::int64_t n = hi - lo + 1;
  if (n < 0) n = 0;
  zor_expr *r = zor_constant_result(BT_CHARACTER, s->ts.kind, &s->where);
  r->value.character.length = static_cast<int>(n);
  r->value.character.string =
      copy_string(n > 0 ? s->value.character.string + (lo - 1) : "", static_cast<int>(n));
  // A length record has to hang in a namespace, so without a current one the result carries its
  // length only in the value.
  if (zor_current_ns != nullptr) {
    r->ts.cl = zor_get_charlen();
    r->ts.cl->length = zor_int_expr(static_cast<int>(n));
  }
  return r;
}

// A precondition of array_element() and array_section(): an explicit-shape specification whose
// bounds all fit constant_int64(). array_section() reads the bounds afterwards without looking at
// the outcome, so the two must keep the same idea of a usable bound. The values read here are
// dropped.
static bool constant_bounds(zor_array_spec *as) {
  if (as == nullptr || as->type != AS_EXPLICIT) return false;
  for (int d = 0; d < as->rank; d++) {
    std::int64_t v;
    if (!constant_int64(as->lower[d], &v) || !constant_int64(as->upper[d], &v)) return false;
  }
  return true;
}

// The elements of an array value in array element order.
struct element_list {
  // Borrowed, not owned. The entries of `flat` point into this array, so it has to outlive the
  // list, and users take their copies before they free it.
  zor_expr *array;
  std::vector<zor_expr *> flat;  // when every element is a plain scalar
  bool is_flat = true;
  bool packed;  // flat, with its elements read from the packed form by get()

  explicit element_list(zor_expr *a) : array(a), packed(zor_is_packed(a)) {
    if (packed) return;
    for (zor_constructor *c = a->value.constructor.c; c != nullptr; c = c->next) {
      // With an implied DO, a missing value or a nested constructor, the place in the list no
      // longer equals the place in the array. The part gathered so far is dropped, and get() then
      // goes through zor_get_array_element(), which finds elements by position.
      if (c->iterator != nullptr || c->expr == nullptr || c->expr->type == EXPR_ARRAY) {
        is_flat = false;
        flat.clear();
        return;
      }
      flat.push_back(c->expr);
    }
  }
  // A copy of element n, or none.
  zor_expr *get(std::int64_t n) {
    if (n < 0) return nullptr;
    // Whichever form the array has, the element comes back as a node of its own, and the caller
    // must free it or hand it on. A null result means that the position lies past the end or that
    // no element could be produced.
    if (packed) return n < zor_packed_count(array) ? zor_packed_element(array, n) : nullptr;
    if (is_flat) return n < static_cast<std::int64_t>(flat.size()) ? zor_copy_expr(flat[n]) : nullptr;
    // The general lookup takes an int, so a position beyond that range is refused rather than cut.
    if (n > INT32_MAX) return nullptr;
    return zor_get_array_element(array, static_cast<int>(n));
  }
};

// The tail is passed by address, so one call both links the new entry and moves the caller's
// position to its `next` field. The entry takes e over. Its own `next` is never set here and
// relies on zeroed memory.
static void append(zor_expr *array, zor_constructor ***tail, zor_expr *e) {
  auto *c = static_cast<zor_constructor *>(zor_getmem(sizeof(zor_constructor)));
  c->expr = e;
  c->where = e != nullptr ? e->where : array->where;
  **tail = c;
  *tail = &c->next;
}

static zor_expr *new_array(const zor_typespec *ts, int rank, const zor_locus *where) {
  zor_expr *a = zor_get_expr();
  a->type = EXPR_ARRAY;
  a->ts = *ts;
  a->rank = rank;
  a->where = *where;
  return a;
}

// An element reference: every subscript a constant within the bounds.
static apply_result array_element(zor_expr **value, zor_array_ref *ar, zor_array_spec *as,
                                  zor_locus *where) {
  if (ar->dimen != as->rank) {
    zor_error("Wrong number of dimensions in array reference at %L", where);
    return FAILED;
  }
  // Builds the zero-based position in array element order, the first subscript running fastest.
  // For bounds (1:3, 0:1) the element (2, 1) gives (2 - 1) * 1 + (1 - 0) * 3 = 4, which is the
  // fifth element.
  std::int64_t index = 0, mult = 1;
  for (int d = 0; d < as->rank; d++) {
    std::int64_t s = 0, lo = 0, hi = 0;
    if (zor_simplify_expr(ar->start[d]) == FAILURE) return FAILED;
    // A subscript that is not constant yet is no error: STOPPED leaves the reference for a later
    // pass, while FAILED stands for a problem that has been reported.
    if (!integer_constant(ar->start[d])) return STOPPED;
    if (!constant_int64(as->lower[d], &lo) || !constant_int64(as->upper[d], &hi))
      return STOPPED;
    // A constant subscript too large for constant_int64() is out of bounds as well, because both
    // bounds are known to fit.
    if (!constant_int64(ar->start[d], &s) || s < lo || s > hi) {
      zor_error("Array reference out of bounds at %L", where);
      return FAILED;
    }
    // All products and sums are checked for overflow. On overflow the reference is left alone,
    // since a wrapped position could pick the wrong element.
    std::int64_t extent = hi - lo + 1 > 0 ? hi - lo + 1 : 0, term;
    if (__builtin_mul_overflow(s - lo, mult, &term) || __builtin_add_overflow(index, term, &index) ||
        __builtin_mul_overflow(mult, extent, &mult))
      return STOPPED;
  }
  zor_expr *v = *value;
  if (v->type != EXPR_ARRAY) return APPLIED;  // a scalar value is every element
  element_list elements(v);
  zor_expr *e = elements.get(index);
  if (e == nullptr) return STOPPED;
  // The element was produced as a separate node, so the array can go now. Nothing may use the list
  // after this, as it points into the freed constructor.
  zor_free_expr(v);
  *value = e;
  return APPLIED;
}

// Describes how one dimension is walked: either from lower in steps of stride, trip times, or
// through the entries of `vector`, in which case lower and stride stay unset. A single subscript
// is a walk of one step that is not counted, so it adds no dimension to the result.
struct section_dim {
  std::int64_t lower, stride, trip;
  std::vector<std::int64_t> vector;  // the values of a vector subscript
  bool counted;                      // a range or vector: a dimension of the result
};

// A whole array or a section of a constant array, as a new constructor.
static apply_result array_section(zor_expr **value, zor_array_ref *ar, zor_array_spec *as,
                                  zor_locus *where) {
  zor_expr *v = *value;
  // A scalar value that stands for the whole array is not spread out here. The reference then
  // simply stays as it is.
  if (v->type != EXPR_ARRAY) return STOPPED;
  int rank = as->rank;
  if (ar->type != AR_FULL && ar->dimen != rank) return STOPPED;
  section_dim dims[ZOR_MAX_DIMENSIONS];
  std::int64_t spec_lo[ZOR_MAX_DIMENSIONS], spec_hi[ZOR_MAX_DIMENSIONS];
  int result_rank = 0;
  bool empty = false;
  for (int d = 0; d < rank; d++) {
    // The results are not tested, because expand_ref() has made sure through constant_bounds()
    // that these bounds can be read.
    constant_int64(as->lower[d], &spec_lo[d]);
    constant_int64(as->upper[d], &spec_hi[d]);
    section_dim &s = dims[d];
    s.counted = true;
    // A whole-array reference carries no subscripts to look at, so each of its dimensions is
    // treated as a range with the declared bounds and a stride of 1.
    zor_dimen_type kind = ar->type == AR_FULL ? DIMEN_RANGE : ar->dimen_type[d];
    std::int64_t lo = spec_lo[d], hi = spec_hi[d], st = 1;
    switch (kind) {
      case DIMEN_ELEMENT:
      case DIMEN_UNKNOWN:
        if (zor_simplify_expr(ar->start[d]) == FAILURE) return FAILED;
        if (!constant_int64(ar->start[d], &lo)) return STOPPED;
        // Equal ends with a stride of 1 give a trip count of 1, so a single subscript goes through
        // the same walk as a range.
        hi = lo;
        s.counted = false;
        break;
      case DIMEN_RANGE:
        if (ar->type != AR_FULL) {
          zor_expr *parts[3] = {ar->start[d], ar->end[d], ar->stride[d]};
          std::int64_t *vals[3] = {&lo, &hi, &st};
          for (int k = 0; k < 3; k++) {
            // An omitted part keeps the value set above: the declared bounds for the two ends and
            // 1 for the stride.
            if (parts[k] == nullptr) continue;
            if (zor_simplify_expr(parts[k]) == FAILURE) return FAILED;
            if (!constant_int64(parts[k], vals[k])) return STOPPED;
          }
        }
        break;
      case DIMEN_VECTOR: {
        zor_expr *vec = ar->start[d];
        if (zor_simplify_expr(vec) == FAILURE) return FAILED;
        if (vec == nullptr || vec->type != EXPR_ARRAY) return STOPPED;
        element_list items(vec);
        // The loop below takes a null element as the end of the vector. That reading is sound only
        // for a flat list, where null cannot also mean an element that could not be produced.
        if (!items.is_flat) return STOPPED;
        for (std::int64_t i = 0;; i++) {
          zor_expr *x = items.get(i);
          if (x == nullptr) break;
          std::int64_t n;
          bool ok = constant_int64(x, &n);
          // get() hands out a copy even for a subscript, so it is freed before the outcome is
          // acted upon and does not leak on the early return.
          zor_free_expr(x);
          if (!ok) return STOPPED;
          s.vector.push_back(n);
        }
        break;
      }
    }
    if (st == 0) return STOPPED;  // a zero stride is reported by resolution
    if (kind == DIMEN_VECTOR) {
      s.trip = static_cast<std::int64_t>(s.vector.size());
    } else {
      s.lower = lo;
      s.stride = st;
      // The usual DO trip count. 2:9:3 gives (9 - 2 + 3) / 3 = 3 for the subscripts 2, 5 and 8,
      // and 5:1:-2 gives (1 - 5 - 2) / -2 = 3 for 5, 3 and 1. A range that runs the wrong way,
      // such as 5:1, gives -3 and so counts as empty.
      s.trip = (hi - lo + st) / st;
    }
    if (s.counted) result_rank++;
    if (s.trip <= 0) empty = true;
  }

  zor_expr *r = new_array(&v->ts, result_rank, where);
  if (result_rank > 0) {
    r->shape = zor_get_shape(result_rank);
    int k = 0;
    // Only ranges and vectors become dimensions of the result, in their original order. A negative
    // trip count is stored as the extent 0, and an empty section still records the extents of its
    // other dimensions.
    for (int d = 0; d < rank; d++)
      if (dims[d].counted)
        r->shape[k++] = keep(int64_to_bi(dims[d].trip > 0 ? dims[d].trip : 0));
  }
  // An empty section returns before the bounds are tested, because its subscripts may lie outside
  // the array, as in a(11:10) for ten elements. This also guarantees that each vector subscript
  // has entries from here on, so an empty `vector` below can only mean a range or a single
  // subscript.
  if (empty) {
    zor_free_expr(v);
    *value = r;
    return APPLIED;
  }

  // Every subscript must lie inside the bounds, so the walk is no longer
  // than the array.
  std::int64_t mult[ZOR_MAX_DIMENSIONS], m = 1;
  for (int d = 0; d < rank; d++) {
    section_dim &s = dims[d];
    auto inside = [&](std::int64_t x) { return x >= spec_lo[d] && x <= spec_hi[d]; };
    if (s.vector.empty()) {
      std::int64_t last;
      // It is enough to test both ends, as the subscripts between them lie in order. The last one
      // is computed and not taken from the written bound: 2:9:3 ends at 2 + 2 * 3 = 8, so it is
      // valid for an array of eight elements.
      if (__builtin_mul_overflow(s.trip - 1, s.stride, &last) ||
          __builtin_add_overflow(last, s.lower, &last) || !inside(s.lower) || !inside(last)) {
        zor_free_expr(r);
        return STOPPED;
      }
    } else {
      for (std::int64_t x : s.vector)
        if (!inside(x)) {
          zor_free_expr(r);
          return STOPPED;
        }
    }
    // mult[d] is the distance in element order between neighbours along dimension d, the product
    // of the extents before it. For a 3 by 2 array it is 1 and then 3.
    mult[d] = m;
    std::int64_t extent = spec_hi[d] - spec_lo[d] + 1;
    if (__builtin_mul_overflow(m, extent > 0 ? extent : 0, &m)) {
      zor_free_expr(r);
      return STOPPED;
    }
  }

  element_list elements(v);
  zor_element_list list{};  // packed while the elements pack
  zor_typespec first_ts{};
  bool have_first = false;
  std::int64_t pos[ZOR_MAX_DIMENSIONS] = {};
  for (;;) {
    std::int64_t index = 0;
    for (int d = 0; d < rank; d++) {
      const section_dim &s = dims[d];
      // Example for a 3 by 2 array with lower bounds of 1 and the section (2, 1:2): the single
      // subscript adds (2 - 1) * 1 = 1, the range adds 0 and then 3, and so positions 1 and 4 are
      // fetched.
      std::int64_t sub = s.vector.empty() ? s.lower + pos[d] * s.stride : s.vector[pos[d]];
      index += (sub - spec_lo[d]) * mult[d];
    }
    zor_expr *e = elements.get(index);
    // Dropping the partial result leaves the original value untouched, as the caller of a STOPPED
    // step expects.
    if (e == nullptr) {
      zor_free_elements(&list);
      zor_free_expr(r);
      return STOPPED;
    }
    if (!have_first) {
      first_ts = e->ts;
      have_first = true;
    }
    // The position is copied out first, because the element itself is handed over to the list and
    // may not outlive the call.
    zor_locus where = e->where;
    zor_add_element(&list, e, &where);
    int d = 0;
    // Counts like an odometer with the first dimension fastest, which is array element order. A
    // counter that reaches its trip count goes back to 0 and carries into the next dimension. A
    // carry out of the last one leaves d equal to the rank, and the walk is done.
    for (; d < rank; d++) {
      if (++pos[d] < dims[d].trip) break;
      pos[d] = 0;
    }
    if (d == rank) break;
  }
  zor_take_elements(&list, r);
  // The type of the first element replaces the one taken from the source array. An empty section
  // returned earlier and keeps the type of the array.
  if (have_first) r->ts = first_ts;
  zor_free_expr(v);
  *value = r;
  return APPLIED;
}

// The component at the position of `name` in the structure constructor.
static zor_expr *structure_component(zor_expr *s, zor_ref *ref, zor_component **found) {
  // The structure's own derived type is preferred; the symbol in the component reference is used
  // only when the value does not record one.
  zor_symbol *derived = s->ts.derived != nullptr ? s->ts.derived : ref->u.c.sym;
  zor_constructor *c = s->value.constructor.c;
  for (zor_component *p = derived != nullptr ? derived->components : nullptr; p != nullptr;
       p = p->next) {
    if (strcmp(p->name, ref->u.c.name) == 0) {
      *found = p;
      return c != nullptr ? c->expr : nullptr;
    }
    // Values belong to components by position, so both lists move together. The values may run out
    // first: then the component is reported as found but without a value, which differs from an
    // unknown name, where `found` is null.
    if (c != nullptr) c = c->next;
  }
  *found = nullptr;
  return nullptr;
}

static apply_result apply_component(zor_expr **value, zor_ref *ref, zor_array_spec **as) {
  zor_expr *v = *value;
  if (v->type == EXPR_STRUCTURE) {
    zor_component *comp;
    zor_expr *e = structure_component(v, ref, &comp);
    if (comp == nullptr) {
      zor_error("Component '%s' at not found %L", ref->u.c.name, &ref->where);
      return FAILED;
    }
    if (e == nullptr) return STOPPED;
    // The component's value lies inside v, so it must be copied before v is freed. The component's
    // array specification goes back to expand_ref(), so that a following array reference can index
    // it, as in s%a(2).
    e = zor_copy_expr(e);
    *as = comp->as;
    zor_free_expr(v);
    *value = e;
    return APPLIED;
  }
  if (v->type == EXPR_ARRAY && v->ts.type == BT_DERIVED) {
    zor_expr *r = nullptr;
    zor_constructor **tail = nullptr;
    element_list elements(v);
    // Both tests are needed, since a packed array leaves `flat` empty while is_flat stays true.
    // Without the second one it would look like an array with no elements.
    if (!elements.is_flat || elements.packed) return STOPPED;
    for (zor_expr *x : elements.flat) {
      if (x->type != EXPR_STRUCTURE) {
        zor_free_expr(r);
        return STOPPED;
      }
      zor_component *comp;
      zor_expr *e = structure_component(x, ref, &comp);
      if (comp == nullptr) {
        zor_error("Component '%s' at not found %L", ref->u.c.name, &ref->where);
        zor_free_expr(r);
        return FAILED;
      }
      // The component must have a scalar value in each element. An array component would give an
      // array of arrays, so the reference is left alone.
      if (e == nullptr || e->rank != 0) {
        zor_free_expr(r);
        return STOPPED;
      }
      if (r == nullptr) {
        // The result is created at the first element, because that element supplies the type of
        // the component. An array without elements therefore ends in STOPPED further down.
        r = new_array(&e->ts, v->rank, &v->where);
        // The shape is shared and not copied. It belongs to the pool, so freeing v below does not
        // take it away.
        r->shape = v->shape;
        tail = &r->value.constructor.c;
      }
      append(r, &tail, zor_copy_expr(e));
    }
    if (r == nullptr) return STOPPED;
    *as = nullptr;
    zor_free_expr(v);
    *value = r;
    return APPLIED;
  }
  if (v->type == EXPR_CONSTANT || v->type == EXPR_ARRAY) {
    zor_error("Component reference for non-derived type at %L", &ref->where);
    return FAILED;
  }
  return STOPPED;
}

static apply_result apply_substring(zor_expr **value, zor_ref *ref) {
  zor_expr *v = *value;
  if (v->type == EXPR_CONSTANT && v->ts.type == BT_CHARACTER) {
    zor_expr *r = cut_string(v, ref->u.ss.start, ref->u.ss.end);
    if (r == nullptr) return STOPPED;
    zor_free_expr(v);
    *value = r;
    return APPLIED;
  }
  if (v->type == EXPR_ARRAY && v->ts.type == BT_CHARACTER) {
    element_list elements(v);
    if (!elements.is_flat || elements.packed) return STOPPED;
    zor_expr *r = new_array(&v->ts, v->rank, &v->where);
    r->shape = v->shape;
    zor_constructor **tail = &r->value.constructor.c;
    for (zor_expr *x : elements.flat) {
      // Every element is cut by the same bounds. cut_string() simplifies the bounds in place, so
      // after the first element they are already constants.
      zor_expr *cut = x->type == EXPR_CONSTANT ? cut_string(x, ref->u.ss.start, ref->u.ss.end)
                                               : nullptr;
      if (cut == nullptr) {
        zor_free_expr(r);
        return STOPPED;
      }
      append(r, &tail, cut);
    }
    // The cut elements have a new length, so the array takes its type from the first of them and
    // not from the uncut source.
    if (r->value.constructor.c != nullptr) r->ts = r->value.constructor.c->expr->ts;
    zor_free_expr(v);
    *value = r;
    return APPLIED;
  }
  return STOPPED;
}

// Applies the reference chain to a copy of a named constant's value.
static apply_result expand_ref(zor_expr **value, zor_ref *ref, zor_array_spec *as) {
  // A step replaces *value only when it is APPLIED. After any other outcome *value is still a
  // whole tree that the caller must free. `as` describes the array that the next array reference
  // would index: the declared specification at first, none after an array reference has been used,
  // and that of the component after a component reference.
  for (; ref != nullptr; ref = ref->next) {
    zor_expr *v = *value;
    if (v->type == EXPR_FUNCTION) return STOPPED;
    apply_result done = STOPPED;
    switch (ref->type) {
      case REF_ARRAY: {
        zor_array_ref *ar = &ref->u.ar;
        if (as == nullptr) {
          // With no specification at hand, a whole-array reference to an array value changes
          // nothing, so it is applied as it stands. Any other array reference needs bounds and is
          // an error.
          if (ar->type == AR_FULL && v->type == EXPR_ARRAY) {
            done = APPLIED;
            break;
          }
          zor_error("Can't evaluate array reference to non-array at %L", &ref->where);
          return FAILED;
        }
        if (v->type != EXPR_CONSTANT && v->type != EXPR_STRUCTURE && v->type != EXPR_ARRAY)
          return STOPPED;
        if (!constant_bounds(as)) return STOPPED;
        bool element = ar->type == AR_ELEMENT;
        if (ar->type == AR_UNKNOWN) {
          // A reference that resolution has not classified yet is taken as an element only when
          // every dimension is an element subscript, or a lone start value that simplifies to a
          // scalar INTEGER constant. a(3) qualifies, while a(v) may turn out to be a vector
          // subscript and has to wait.
          element = true;
          for (int d = 0; d < ar->dimen; d++)
            if (ar->dimen_type[d] != DIMEN_ELEMENT &&
                !(ar->dimen_type[d] == DIMEN_UNKNOWN && ar->start[d] != nullptr &&
                  ar->end[d] == nullptr && ar->stride[d] == nullptr &&
                  zor_simplify_expr(ar->start[d]) == SUCCESS && ar->start[d]->rank == 0 &&
                  integer_constant(ar->start[d])))
              element = false;
          if (!element) return STOPPED;
        }
        if (element) {
          done = array_element(value, ar, as, &ref->where);
        } else {
          // Resolution has to come first, because array_section() goes by the dimension types in
          // the reference.
          if (zor_resolve_array_ref(ar, as, &ref->where) == FAILURE) return FAILED;
          done = array_section(value, ar, as, &ref->where);
        }
        as = nullptr;
        break;
      }
      case REF_COMPONENT:
        done = apply_component(value, ref, &as);
        break;
      case REF_SUBSTRING:
        done = apply_substring(value, ref);
        break;
      case REF_COARRAY:
        return STOPPED;
      default:
        zor_internal_error("expand_ref(): Bad ref");
    }
    if (done != APPLIED) return done;
  }
  return APPLIED;
}

// ---------------------------------------------------------------------------
// Simplification
// ---------------------------------------------------------------------------

static zor_try simplify_ref_chain(zor_ref *r) {
  for (; r != nullptr; r = r->next) {
    switch (r->type) {
      case REF_ARRAY:
        for (int i = 0; i < r->u.ar.dimen && i < ZOR_MAX_DIMENSIONS; i++) {
          if (zor_simplify_expr(r->u.ar.start[i]) == FAILURE ||
              zor_simplify_expr(r->u.ar.end[i]) == FAILURE ||
              zor_simplify_expr(r->u.ar.stride[i]) == FAILURE)
            return FAILURE;
        }
        break;
      case REF_COARRAY:
        for (int i = 0; i < r->u.car.dimen && i < ZOR_MAX_DIMENSIONS; i++)
          if (zor_simplify_expr(r->u.car.element[i]) == FAILURE) return FAILURE;
        break;
      case REF_SUBSTRING:
        if (zor_simplify_expr(r->u.ss.start) == FAILURE ||
            zor_simplify_expr(r->u.ss.end) == FAILURE)
          return FAILURE;
        break;
      case REF_COMPONENT:
        break;
    }
  }
  return SUCCESS;
}

// Whether a variable reference designates an array.
static bool array_valued(zor_expr *e) {
  // A rank of 0 or more is already settled. Only for -1 do the references have to be searched for
  // a whole array or a section.
  if (e->rank > 0) return true;
  if (e->rank == 0) return false;
  zor_array_spec *as = e->symbol->as;
  for (zor_ref *r = e->ref; r != nullptr; r = r->next) {
    if (r->type == REF_ARRAY) {
      if (r->u.ar.type == AR_FULL || r->u.ar.type == AR_SECTION) return true;
      as = nullptr;
    } else if (r->type == REF_COMPONENT) {
      as = r->u.c.component != nullptr ? r->u.c.component->as : nullptr;
    }
  }
  return e->ref == nullptr && as != nullptr;
}

static zor_try simplify_variable(zor_expr *e) {
  // Subscripts and substring bounds are folded for any variable, constant or not: x(1 + 2) becomes
  // x(3) even though x itself stays.
  if (simplify_ref_chain(e->ref) == FAILURE) return FAILURE;
  zor_symbol *sym = e->symbol;
  if (sym == nullptr || sym->attr.flavor != FL_PARAMETER) return SUCCESS;
  if (sym->value == nullptr) {
    zor_error("PARAMETER value is used before being defined at %L", &e->where);
    return FAILURE;
  }
  if (sym->ts.type == BT_UNKNOWN) return SUCCESS;
  zor_set_usage(sym, &e->where, 0, 1);
  // A whole array constant may be left as a reference below, so its unsettled rank is filled in
  // here where the symbol is at hand.
  if (e->rank == -1 && e->ref == nullptr && sym->as != nullptr) e->rank = sym->as->rank;
  // In regular mode a whole array, or a whole structure of an ordinary derived type, stays a
  // reference to its symbol instead of having its value copied out at each use. Scalars, elements
  // and structures whose type has an itype are still replaced. The other modes need the value
  // itself and skip both tests.
  if (zor_simplify_mode == SIMP_REGULAR) {
    if (array_valued(e)) return SUCCESS;
    if (e->ref == nullptr && sym->ts.type == BT_DERIVED && sym->value->type == EXPR_STRUCTURE &&
        !(sym->ts.derived != nullptr && sym->ts.derived->attr.itype != ITYPE_NONE))
      return SUCCESS;
  }
  zor_expr *value = zor_copy_expr(sym->value);
  apply_result done = expand_ref(&value, e->ref, sym->as);
  // The work was done on a copy, so a chain that stopped halfway leaves no trace in e. STOPPED is
  // a success here: the reference cannot be evaluated now and simply stays.
  if (done != APPLIED) {
    zor_free_expr(value);
    return done == FAILED ? FAILURE : SUCCESS;
  }
  if (zor_current_ns != nullptr) zor_annotate(ANNOT_PARAMETER, &e->where)->u.sym = sym;
  replace_keep_where(e, value);
  return SUCCESS;
}

// Takes both operands over, and the caller may not use them afterwards, not even when the result
// is null. Unary operators free a stray second operand themselves. INTRINSIC_PAREN must not arrive
// here, since simplify_intrinsic_op() deals with it before.
static zor_expr *fold_operator(zor_intrinsic_op op, zor_expr *op1, zor_expr *op2) {
  switch (op) {
    case INTRINSIC_UPLUS: zor_free_expr(op2); return zor_uplus(op1);
    case INTRINSIC_UMINUS: zor_free_expr(op2); return zor_uminus(op1);
    case INTRINSIC_PLUS: return zor_add(op1, op2);
    case INTRINSIC_MINUS: return zor_subtract(op1, op2);
    case INTRINSIC_TIMES: return zor_multiply(op1, op2);
    case INTRINSIC_DIVIDE: return zor_divide(op1, op2);
    case INTRINSIC_POWER: return zor_power(op1, op2);
    case INTRINSIC_CONCAT: return zor_concat(op1, op2);
    case INTRINSIC_AND: return zor_and(op1, op2);
    case INTRINSIC_OR: return zor_or(op1, op2);
    case INTRINSIC_EQV: return zor_eqv(op1, op2);
    case INTRINSIC_NEQV: return zor_neqv(op1, op2);
    case INTRINSIC_EQ: return zor_eq(op1, op2);
    case INTRINSIC_NE: return zor_ne(op1, op2);
    case INTRINSIC_GT: return zor_gt(op1, op2);
    case INTRINSIC_GE: return zor_ge(op1, op2);
    case INTRINSIC_LT: return zor_lt(op1, op2);
    case INTRINSIC_LE: return zor_le(op1, op2);
    case INTRINSIC_NOT: zor_free_expr(op2); return zor_not(op1);
    default:
      zor_internal_error("simplify_intrinsic_op(): Bad operator");
  }
}

static zor_try simplify_intrinsic_op(zor_expr *e) {
  zor_intrinsic_op op = e->value.op.operator_;
  if (op == INTRINSIC_USER) return SUCCESS;
  zor_expr *op1 = e->value.op.op1, *op2 = e->value.op.op2;
  if (zor_simplify_expr(op1) == FAILURE || zor_simplify_expr(op2) == FAILURE) return FAILURE;
  bool unary = op == INTRINSIC_UPLUS || op == INTRINSIC_UMINUS || op == INTRINSIC_NOT ||
               op == INTRINSIC_PAREN;
  if (op1 == nullptr || (!unary && op2 == nullptr)) return SUCCESS;  // a lost operand

  if (op == INTRINSIC_PAREN) {
    // In regular mode the node is kept, since in Fortran (x) is an expression and no longer the
    // variable x. In the other modes only the value matters, and the operand takes the place of
    // the node.
    if (zor_simplify_mode == SIMP_REGULAR) return SUCCESS;
    // Detaches the operand, because replacing e frees whatever still hangs below it.
    e->value.op.op1 = nullptr;
    replace_keep_where(e, op1);
    return SUCCESS;
  }
  if (e->ts.type == BT_UNKNOWN) {
    if (op2 != nullptr) zor_type_convert_binary(e);
    else e->ts = op1->ts;
  }
  // -1 stands for a rank not settled yet. The result takes the larger rank of the operands, so a
  // scalar plus a rank-2 array has rank 2.
  if (e->rank == -1) {
    e->rank = op1->rank;
    if (op2 != nullptr && op2->rank > e->rank) e->rank = op2->rank;
  }
  // Without constant operands the node stays, with its type and rank now filled in. The missing
  // second operand of a unary operator counts as constant here.
  if (!zor_is_constant_expr(op1) || !zor_is_constant_expr(op2)) return SUCCESS;
  if (op < INTRINSIC_UPLUS || op > INTRINSIC_NOT)
    zor_internal_error("simplify_intrinsic_op(): Bad operator");

  // The operands pass to the arithmetic routine, so the node has to let go of them first. When
  // folding fails, e stays an operator node with null operands, and that is the state which
  // walkers must accept.
  e->value.op.op1 = e->value.op.op2 = nullptr;
  zor_expr *r = fold_operator(op, op1, op2);
  if (r == nullptr) return FAILURE;
  if (e->rank != -1 && r->type == EXPR_CONSTANT) r->rank = e->rank;
  replace_keep_where(e, r);
  return SUCCESS;
}

static bool check_inquiry(zor_expr *e, bool attach);

// Expands an array constructor of an initialisation expression.  An
// element that is not settled yet (a function reference that only the
// initialisation check identifies as an intrinsic, say) stops the expansion
// without a message; the constructor is then kept as it is, for the check
// to judge its elements and expand it afterwards.  Only an expansion that
// reported an error fails.
static zor_try expand_init_constructor(zor_expr *e) {
  // The pending error state is set aside, so that what the expansion reports can be told from what
  // was there before. Two signs are watched, the flag of the buffer and the count of errors, since
  // a message may be held back or already issued.
  zor_error_buf before;
  zor_push_error(&before);
  int errors_before;
  zor_get_errors(nullptr, &errors_before);
  zor_try t = zor_expand_constructor(e);
  // An expansion that reports success but leaves the constructor unexpanded counts as failed. Even
  // so, the last line passes the failure on only if an error was reported meanwhile.
  if (t == SUCCESS && !zor_expanded_ac(e)) t = FAILURE;
  zor_error_buf during;
  zor_push_error(&during);
  int errors_after;
  zor_get_errors(nullptr, &errors_after);
  const bool reported = during.flag || errors_after != errors_before;
  // A message raised during the expansion stays in force; otherwise the state from before comes
  // back, so that an older pending message is not lost.
  zor_pop_error(during.flag ? &during : &before);
  return t == FAILURE && reported ? FAILURE : SUCCESS;
}

static zor_try simplify_constructor(zor_expr *e) {
  // An element whose rank is not settled yet (an intrinsic reference that
  // the initialization-expression check binds and folds) leaves the
  // constructor unexpanded until then; that check reports what stays
  // non-constant.
  if (e->type == EXPR_ARRAY && zor_simplify_mode == SIMP_INIT) {
    if (expand_init_constructor(e) == FAILURE) return FAILURE;
    if (zor_expanded_ac(e)) return SUCCESS;
  }
  for (zor_constructor *c = e->value.constructor.c; c != nullptr; c = c->next) {
    // Without an expansion the constructor is simplified piece by piece. The bounds and step of an
    // implied DO are folded once, and so is the value, while the loop variable is still open.
    if (c->iterator != nullptr &&
        (zor_simplify_expr(c->iterator->start) == FAILURE ||
         zor_simplify_expr(c->iterator->end) == FAILURE ||
         zor_simplify_expr(c->iterator->step) == FAILURE))
      return FAILURE;
    if (zor_simplify_expr(c->expr) == FAILURE) return FAILURE;
  }
  return SUCCESS;
}

// Folds e in place, children first. SUCCESS does not mean that e became a constant: what cannot be
// evaluated is left as it is and succeeds too, so a caller that needs a constant must test for one
// afterwards, as cut_string() does. The address of e stays the same, but its type and contents may
// change, so values read from it before the call can be stale.
zor_try zor_simplify_expr(zor_expr *e) {
  if (e == nullptr) return SUCCESS;
  switch (static_cast<int>(e->type)) {
    case EXPR_UNKNOWN:
    case EXPR_VARIABLE:
      // The name is tried as an implied-DO variable first, because inside its loop that meaning
      // goes before any other the symbol may have.
      if (e->symbol != nullptr && zor_simplify_iterator_var(e) == SUCCESS) return SUCCESS;
      if (e->type == EXPR_VARIABLE) return simplify_variable(e);
      return SUCCESS;
    case EXPR_OP:
      return simplify_intrinsic_op(e);
    case EXPR_FUNCTION: {
      // The first argument of an inquiry need not be constant and is left
      // alone, in every mode: while a declaration is parsed it may name the
      // very constant being defined, which has its bounds but no value yet.
      // The DIM of LBOUND, SIZE and UBOUND is simplified like any.
      zor_actual_arglist *a = e->value.function.actual;
      if (check_inquiry(e, false) && a != nullptr) a = a->next;
      for (; a != nullptr; a = a->next)
        if (a->type != ARG_ALT_RETURN && zor_simplify_expr(a->u.expr) == FAILURE) return FAILURE;
      // Only a match that ended in an error fails. A reference that does not match is left for the
      // later checks to judge.
      if (e->value.function.isym != nullptr &&
          zor_intrinsic_func_interface(e, 1) == MATCH_ERROR)
        return FAILURE;
      return SUCCESS;
    }
    case EXPR_SUBSTRING: {
      if (simplify_ref_chain(e->ref) == FAILURE) return FAILURE;
      if (e->ref == nullptr || e->ref->type != REF_SUBSTRING) return SUCCESS;
      // The node holds its own literal text, so it can be cut like any string constant. If a bound
      // is not constant yet, the result is null and the literal stays together with its reference.
      zor_expr *r = cut_string(e, e->ref->u.ss.start, e->ref->u.ss.end);
      if (r != nullptr) replace_keep_where(e, r);
      return SUCCESS;
    }
    case EXPR_ARRAY:
    case EXPR_STRUCTURE:
      return simplify_constructor(e);
    case EXPR_CONSTANT:
    case EXPR_PROCEDURE:
    case EXPR_NULL:
      return SUCCESS;
    default:
      zor_internal_error("zor_simplify_expr(): Bad expression");
  }
}

// Resolves e before folding it, inside the guard, so that any simplification which resolution sets
// off works in initialisation mode too. zor_simplify_spec_expr() below does no resolving, and its
// callers must pass an expression that is ready to fold.
zor_try zor_simplify_init_expr(zor_expr *e) {
  mode_guard mode(SIMP_INIT);
  if (zor_resolve_expr(e) == FAILURE) return FAILURE;
  return zor_simplify_expr(e);
}

zor_try zor_simplify_spec_expr(zor_expr *e) {
  mode_guard mode(SIMP_SPEC);
  return zor_simplify_expr(e);
}

// ---------------------------------------------------------------------------
// Initialisation and specification expressions
// ---------------------------------------------------------------------------

using check_fn = zor_try (*)(zor_expr *);

static bool iterator_with_value(zor_expr *e) {
  return (e->type == EXPR_VARIABLE || e->type == EXPR_UNKNOWN) && e->symbol != nullptr &&
         zor_check_iter_variable(e) == SUCCESS;
}

static bt operand_type(zor_expr *e) {
  if (e == nullptr) return BT_UNKNOWN;
  // An implied-DO variable may have no type of its own before its loop runs, yet the operator
  // rules have to let it pass as a number.
  if (iterator_with_value(e)) return BT_INTEGER;
  return e->ts.type;
}

// The operator rules shared by both kinds of restricted expression.
static zor_try check_intrinsic_op(zor_expr *e, check_fn check) {
  zor_expr *op1 = e->value.op.op1, *op2 = e->value.op.op2;
  zor_intrinsic_op op = e->value.op.operator_;
  // The checks run before any type is looked at, because they may bind and fold the operand and so
  // settle its type. They rewrite the operand in place, which keeps op1 and op2 valid.
  if (check(op1) == FAILURE) return FAILURE;
  if (op < INTRINSIC_UPLUS || op > INTRINSIC_PAREN) {
    zor_error("Only intrinsic operators can be used in expression at %L", &e->where);
    return FAILURE;
  }
  switch (op) {
    case INTRINSIC_UPLUS:
    case INTRINSIC_UMINUS:
      if (!zor_numeric_type(operand_type(op1))) goto not_numeric;
      return SUCCESS;
    case INTRINSIC_PAREN:
      return SUCCESS;
    case INTRINSIC_NOT:
      if (operand_type(op1) != BT_LOGICAL) {
        zor_error(".NOT. operator in expression at %L must have a LOGICAL operand",
                  op1 != nullptr ? &op1->where : &e->where);
        return FAILURE;
      }
      return SUCCESS;
    default:
      break;
  }
  // Unary operators have all returned above, so a second operand is expected from here on.
  if (check(op2) == FAILURE) return FAILURE;
  switch (op) {
    case INTRINSIC_PLUS:
    case INTRINSIC_MINUS:
    case INTRINSIC_TIMES:
    case INTRINSIC_DIVIDE:
    case INTRINSIC_POWER:
      if (!zor_numeric_type(operand_type(op1)) || !zor_numeric_type(operand_type(op2)))
        goto not_numeric;
      // The check function tells which kind of expression this is. For an initialisation
      // expression 2**3 passes and 2.0**0.5 is refused, while a specification expression does not
      // get this extra test.
      if (op == INTRINSIC_POWER && check == zor_check_init_expr &&
          operand_type(op2) != BT_INTEGER) {
        zor_error("Exponent at %L must be INTEGER for an initialization expression", &op2->where);
        return FAILURE;
      }
      return SUCCESS;
    case INTRINSIC_CONCAT:
      if (operand_type(op1) != BT_CHARACTER || operand_type(op2) != BT_CHARACTER) {
        zor_error("Concatenation operator in expression at %L must have two CHARACTER operands",
                  &op1->where);
        return FAILURE;
      }
      if (op1->ts.kind != op2->ts.kind) {
        zor_error("Concat operator at %L must concatenate strings of the same kind", &e->where);
        return FAILURE;
      }
      return SUCCESS;
    case INTRINSIC_AND:
    case INTRINSIC_OR:
    case INTRINSIC_EQV:
    case INTRINSIC_NEQV:
      if (operand_type(op1) != BT_LOGICAL || operand_type(op2) != BT_LOGICAL) {
        zor_error("LOGICAL operands are required in expression at %L", &e->where);
        return FAILURE;
      }
      return SUCCESS;
    default:  // the relational operators
      // Comparison needs two strings or two numbers. LOGICAL operands are refused here, as they
      // compare with .EQV. and .NEQV. instead.
      if ((operand_type(op1) == BT_CHARACTER && operand_type(op2) == BT_CHARACTER) ||
          (zor_numeric_type(operand_type(op1)) && zor_numeric_type(operand_type(op2))))
        return SUCCESS;
      goto not_numeric;
  }
not_numeric:
  zor_error("Numeric operands are required in expression at %L", &e->where);
  return FAILURE;
}

static const char *function_name(zor_expr *e) {
  if (e->value.function.name != nullptr) return e->value.function.name;
  if (e->symbol != nullptr) return e->symbol->name;
  return "";
}

static bool name_in(const char *name, std::initializer_list<const char *> names) {
  for (const char *n : names)
    if (strcasecmp(name, n) == 0) return true;
  return false;
}

// Whether a function reference can only mean the intrinsic of its name:
// nothing declared makes the name a procedure of the program's own (an
// EXTERNAL, a dummy, a statement function, a module or internal
// procedure, an interface, an entity brought in by USE).
static bool names_intrinsic(zor_expr *e) {
  if (e->value.function.isym != nullptr) return true;
  if (zor_find_function(function_name(e)) == nullptr) return false;
  const zor_symbol *sym = e->symbol;
  if (sym == nullptr || sym->attr.intrinsic) return true;
  // A generic interface of the program's own under the same name may apply instead, so the name
  // alone no longer settles the matter.
  if (zor_generic_name(sym->name) && zor_find_generic(sym->name, zor_current_ns) != nullptr)
    return false;
  const symbol_attribute &a = sym->attr;
  if (a.external || a.dummy || a.use_assoc || a.entry || a.proc == PROC_ST_FUNCTION ||
      a.proc == PROC_MODULE || a.proc == PROC_INTERNAL || a.proc == PROC_EXTERNAL ||
      a.proc == PROC_DUMMY || a.if_source == IFSRC_DECL || a.if_source == IFSRC_IFBODY)
    return false;
  // A name used as something else, a variable for instance, cannot mean the intrinsic. An unknown
  // flavor means that nothing has claimed the name so far.
  return a.flavor == FL_UNKNOWN || a.flavor == FL_PROCEDURE;
}

// The inquiry rule: an inquiry function whose argument need not be
// constant.  With `attach`, the reference is prepared as the rule says.
static bool check_inquiry(zor_expr *e, bool attach) {
  if (e->type != EXPR_FUNCTION || e->value.function.pointer != nullptr) return false;
  // The shape of the argument list first: it rules out most references
  // before any name is compared.
  zor_actual_arglist *a = e->value.function.actual;
  // The count stops at three, which is enough to know that there are too many arguments.
  int n = 0;
  for (zor_actual_arglist *p = a; p != nullptr && n <= 2; p = p->next) n++;
  if (n < 1 || n > 2) return false;
  zor_expr *arg = a->type != ARG_ALT_RETURN ? a->u.expr : nullptr;
  // Only a plain designator gets the exemption. An argument such as a // b is an ordinary
  // expression and has to pass the usual checks.
  if (arg == nullptr || (arg->type != EXPR_VARIABLE && arg->type != EXPR_UNKNOWN)) return false;
  const char *name = function_name(e);
  bool one = name_in(name, {"bit_size", "digits", "epsilon", "huge", "kind", "len",
                            "maxexponent", "minexponent", "precision", "radix", "range",
                            "shape", "tiny"});
  bool bound = !one && name_in(name, {"lbound", "size", "ubound"});
  if (!one && !bound) return false;
  if (one && n != 1) return false;
  if (!names_intrinsic(e)) return false;
  if (zor_generic_name(name) && zor_find_generic(name, zor_current_ns) != nullptr) return false;
  zor_intrinsic_sym *isym = e->value.function.isym;
  if (isym == nullptr) isym = zor_find_function(name);
  if (isym == nullptr) return false;
  // Nothing in the tree has been changed up to this point, so zor_simplify_expr() can put the
  // question to any reference. Only the attaching call below rewrites the argument and the node.
  if (!attach) return true;

  if (arg->type == EXPR_UNKNOWN) arg->type = EXPR_VARIABLE;
  zor_symbol *sym = arg->symbol;
  if (sym != nullptr) {
    if (arg->ts.type == BT_UNKNOWN) {
      // An untyped symbol is given its implicit type, which the inquiry then reports on. For LEN
      // this is not done, so there the argument may stay without a type.
      if (sym->ts.type == BT_UNKNOWN && !name_in(name, {"len"}))
        (void)zor_set_default_type(sym, 0, nullptr);
      arg->ts = sym->ts;
    }
    // A whole array named as the argument gets its explicit reference and rank here, as the
    // inquiries about bounds and shape need both.
    if (sym->as != nullptr && arg->ref == nullptr) {
      arg->ref = zor_full_ref(&arg->where);
      arg->rank = sym->as->rank;
    }
  }
  // LBOUND, SIZE and UBOUND get an empty DIM when none was written, so the list has a second link,
  // and check_init_function() can treat a null expression there as "not given".
  if (bound && n == 1) a->next = new_actual(nullptr);
  if (e->ts.type == BT_UNKNOWN) {
    e->ts.type = BT_INTEGER;
    e->ts.kind = zor_default_integer_kind(0);
  }
  return true;
}

static zor_try check_init_expr(zor_expr *e);

static zor_try check_init_function(zor_expr *e) {
  const char *name = function_name(e);
  if (check_inquiry(e, true)) {
    if (name_in(name, {"lbound", "size", "ubound"})) {
      // The array itself may be any variable, but the DIM has to be an initialisation expression
      // in its own right. A DIM that was not written is null and passes.
      zor_actual_arglist *dim = e->value.function.actual->next;
      if (dim != nullptr && dim->type != ARG_ALT_RETURN && check_init_expr(dim->u.expr) == FAILURE)
        return FAILURE;
    }
    // The reference is checked and folded like any other; only its
    // argument need not be constant.
    return zor_intrinsic_func_interface(e, 1) == MATCH_YES ? SUCCESS : FAILURE;
  }
  // These are refused by name before their arguments are looked at, so constant arguments do not
  // help.
  if (name_in(name, {"all", "allocated", "any", "associated", "count", "cshift", "dot_product",
                     "eoshift", "matmul", "maxloc", "maxval", "minloc", "minval", "pack",
                     "product", "spread", "sum", "transpose", "unpack"})) {
    zor_error("Function '%s' cannot appear in an initialization expression at %L", name,
              &e->where);
    return FAILURE;
  }
  for (zor_actual_arglist *a = e->value.function.actual; a != nullptr; a = a->next)
    if (a->type != ARG_ALT_RETURN && check_init_expr(a->u.expr) == FAILURE) return FAILURE;
  // A procedure of an intrinsic module is checked by its own rules.
  if (e->symbol != nullptr && e->symbol->attr.iproc != IPROC_NONE &&
      e->value.function.pointer == nullptr) {
    zor_module_result_type(e->symbol->attr.iproc);
    return zor_check_intrinsic_modfunc(e->symbol, e);
  }
  // A reference that names an intrinsic is matched with its errors shown;
  // it then fails with the matcher's own message.
  bool intrinsic = names_intrinsic(e);
  match m = zor_intrinsic_func_interface(e, intrinsic ? 1 : 0);
  if (m == MATCH_NO) {
    if (!intrinsic)
      zor_error("Function '%s' in initialization expression at %L must be an intrinsic function",
                name, &e->where);
    return FAILURE;
  }
  return m == MATCH_ERROR ? FAILURE : SUCCESS;
}

// One walk serves both kinds of restricted expression, with the caller's own check applied to each
// subscript and bound. Omitted parts are passed on as null, which each check has to accept.
static zor_try check_ref_chain(zor_ref *r, check_fn check) {
  for (; r != nullptr; r = r->next) {
    switch (r->type) {
      case REF_ARRAY:
        for (int i = 0; i < r->u.ar.dimen && i < ZOR_MAX_DIMENSIONS; i++)
          if (check(r->u.ar.start[i]) == FAILURE || check(r->u.ar.end[i]) == FAILURE ||
              check(r->u.ar.stride[i]) == FAILURE)
            return FAILURE;
        break;
      case REF_COARRAY:
        for (int i = 0; i < r->u.car.dimen && i < ZOR_MAX_DIMENSIONS; i++)
          if (check(r->u.car.element[i]) == FAILURE) return FAILURE;
        break;
      case REF_SUBSTRING:
        if (check(r->u.ss.start) == FAILURE || check(r->u.ss.end) == FAILURE) return FAILURE;
        break;
      case REF_COMPONENT:
        break;
    }
  }
  return SUCCESS;
}

// Whether a constructor is a plain list of values: no implied DO and no
// nested constructor, as an expansion leaves it.
static bool flat_constructor(zor_expr *e) {
  for (zor_constructor *c = e->value.constructor.c; c != nullptr; c = c->next)
    if (c->iterator != nullptr || (c->expr != nullptr && c->expr->type == EXPR_ARRAY))
      return false;
  return true;
}

static zor_try check_init_expr(zor_expr *e) {
  if (e == nullptr) return SUCCESS;
  switch (static_cast<int>(e->type)) {
    case EXPR_OP:
      // The operand checks may bind and fold references that the earlier simplification had to
      // leave alone, so the operator is tried once more after them.
      if (check_intrinsic_op(e, zor_check_init_expr) == FAILURE) return FAILURE;
      return zor_simplify_expr(e);
    case EXPR_FUNCTION:
      return check_init_function(e);
    case EXPR_UNKNOWN:
    case EXPR_VARIABLE:
      if (iterator_with_value(e)) {
        // An implied-DO variable is an INTEGER scalar, also as the
        // argument of an intrinsic checked before the loop runs.
        if (e->ts.type == BT_UNKNOWN) {
          if (e->symbol->ts.type == BT_UNKNOWN) (void)zor_set_default_type(e->symbol, 0, nullptr);
          if (e->symbol->ts.type == BT_INTEGER) {
            e->ts = e->symbol->ts;
          } else {
            e->ts.type = BT_INTEGER;
            e->ts.kind = zor_default_integer_kind(1);
          }
        }
        if (e->rank < 0) e->rank = 0;
        e->type = EXPR_VARIABLE;
        return SUCCESS;
      }
      if (zor_simplify_expr(e) == FAILURE) return FAILURE;
      // A named constant has turned into its value by now and the node has changed its type. Only
      // what is still a name needs judging.
      if (e->type != EXPR_VARIABLE && e->type != EXPR_UNKNOWN) return SUCCESS;
      if (e->symbol != nullptr && e->symbol->attr.flavor == FL_PARAMETER) {
        // A named constant still standing here has a reference that could not be applied. Checking
        // its subscripts may fold them, and then a second attempt can succeed.
        if (check_ref_chain(e->ref, zor_check_init_expr) == FAILURE) return FAILURE;
        return zor_simplify_expr(e);
      }
      zor_error("Variable '%s' at %L cannot appear in an initialization expression",
                e->symbol != nullptr ? e->symbol->name : "", &e->where);
      return FAILURE;
    case EXPR_SUBSTRING:
      if (check_ref_chain(e->ref, zor_check_init_expr) == FAILURE) return FAILURE;
      return zor_simplify_expr(e);
    case EXPR_STRUCTURE:
      return zor_check_constructor(e, zor_check_init_expr);
    case EXPR_ARRAY:
      if (zor_check_constructor(e, zor_check_init_expr) == FAILURE) return FAILURE;
      // The checked elements may now fold: expand what could not be before,
      // so that the element types are those of the values.
      if (!flat_constructor(e) && zor_simplify_expr(e) == FAILURE) return FAILURE;
      return zor_check_constructor_type(e);
    case EXPR_CONSTANT:
    case EXPR_NULL:
      return SUCCESS;
    default:
      zor_internal_error("check_init_expr(): Unknown expression type");
  }
}

// Whether a function reference is left in the expression: one that could
// not be folded (a run-time routine such as RAND, or a value the folders
// do not compute, such as LOG of a complex) never makes a constant.  An
// implied DO left unexpanded is judged when it is expanded.
static bool holds_call(zor_expr *e) {
  if (e == nullptr) return false;
  switch (static_cast<int>(e->type)) {
    case EXPR_FUNCTION:
      return true;
    case EXPR_OP:
      return holds_call(e->value.op.op1) || holds_call(e->value.op.op2);
    case EXPR_ARRAY:
    case EXPR_STRUCTURE:
      for (zor_constructor *c = e->value.constructor.c; c != nullptr; c = c->next)
        if (c->iterator == nullptr && holds_call(c->expr)) return true;
      return false;
    default:
      return false;
  }
}

// How deep zor_check_init_expr is nested: the elements of a constructor
// are checked one by one, an implied DO's before its variable has values.
// (init_check_depth, declared above.)

zor_try zor_check_init_expr(zor_expr *e) {
  if (e == nullptr) return SUCCESS;
  mode_guard mode(SIMP_INIT);
  struct depth_guard {
    depth_guard() { init_check_depth++; }
    ~depth_guard() { init_check_depth--; }
  } depth;
  // Read after the guard has counted this call, so 1 means that no other call is active. Nested
  // calls come from the operand, subscript and constructor checks, which pass this same function
  // along as their check.
  bool outermost = init_check_depth == 1;
  // The order matters: resolution binds names and sets types, simplification folds what it can,
  // and check_init_expr() judges the rest and comes back here for the parts.
  if (zor_resolve_expr(e) == FAILURE) return FAILURE;
  if (zor_simplify_expr(e) == FAILURE) return FAILURE;
  if (check_init_expr(e) == FAILURE) return FAILURE;
  // A part of the expression (a constructor element, an operand) is judged
  // with the whole, once the implied DOs around it have run.
  if (!outermost) return SUCCESS;
  // The references checked above are folded now: expand what they left.
  if (e->type == EXPR_ARRAY && zor_simplify_expr(e) == FAILURE) return FAILURE;
  // Three separate tests are needed. zor_is_constant_expr() accepts an intrinsic reference with
  // constant arguments, so a call that was never folded has to be looked for by itself, and an
  // array must have been expanded into its elements.
  if (!zor_is_constant_expr(e) || holds_call(e) ||
      (e->type == EXPR_ARRAY && !zor_expanded_ac(e))) {
    zor_error("Expression at %C is not an initialization expression");
    return FAILURE;
  }
  return SUCCESS;
}

match zor_match_init_expr(zor_expr **result) {
  zor_expr *e = nullptr;
  match m = zor_match_expr(&e);
  if (m != MATCH_YES) return m;
  mode_guard mode(SIMP_INIT);
  // The matched tree belongs to this routine until it succeeds. On failure it is freed and *result
  // is not written.
  if (zor_simplify_expr(e) == FAILURE || zor_check_init_expr(e) == FAILURE) {
    zor_free_expr(e);
    return MATCH_ERROR;
  }
  *result = e;
  return MATCH_YES;
}

// The procedure whose dummies the current specification expression uses
// is spec_tracker, declared above.

// The procedure or ENTRY of the current scope whose dummy list holds `sym`.
static zor_symbol *dummy_owner(zor_symbol *sym) {
  zor_namespace *ns = sym->ns;
  if (ns == nullptr) return nullptr;
  zor_symbol *found = nullptr;
  auto search = [&](zor_symbol *proc) {
    // A statement function has dummies of its own, which are not those of the enclosing procedure,
    // so its list is never searched.
    if (found != nullptr || proc == nullptr || proc->attr.proc == PROC_ST_FUNCTION) return;
    for (zor_formal_arglist *f = proc->formal; f != nullptr; f = f->next)
      if (f->sym == sym) {
        found = proc;
        return;
      }
  };
  // The procedure itself is asked before its ENTRY points, so a dummy that appears in several
  // lists is put down to the procedure.
  search(ns->proc_name);
  if (found == nullptr) {
    // ENTRY symbols of the scope.
    std::vector<zor_symtree *> stack;
    if (ns->sym_root != nullptr) stack.push_back(ns->sym_root);
    while (!stack.empty() && found == nullptr) {
      zor_symtree *st = stack.back();
      stack.pop_back();
      // Every symbol of the scope is visited, and the dummy lists of those marked as ENTRY are
      // searched until one holds the symbol.
      if (st->n.sym != nullptr && st->n.sym->attr.entry) search(st->n.sym);
      if (st->left != nullptr) stack.push_back(st->left);
      if (st->right != nullptr) stack.push_back(st->right);
    }
  }
  return found;
}

static bool in_common(zor_symbol *sym) {
  if (sym->attr.in_common) return true;
  if (!sym->attr.equivalenced || sym->ns == nullptr) return false;
  for (zor_equiv *set = sym->ns->equiv; set != nullptr; set = set->next) {
    bool member = false, common = false;
    // Sets are linked through `next` and the members of one set through `eq`. If A is in COMMON
    // and EQUIVALENCE (A, B) is given, B shares that storage and counts as being in COMMON too.
    for (zor_equiv *m = set; m != nullptr; m = m->eq) {
      zor_symbol *s = m->expr != nullptr ? m->expr->symbol : nullptr;
      if (s == sym) member = true;
      if (s != nullptr && s->attr.in_common) common = true;
    }
    if (member && common) return true;
  }
  return false;
}

static zor_try check_restricted(zor_expr *e);
static zor_try check_elemental_exempt(zor_expr *e);

static zor_try check_restricted_variable(zor_expr *e) {
  zor_symbol *sym = e->symbol;
  if (sym == nullptr || iterator_with_value(e) || sym->attr.st_construct) return SUCCESS;
  zor_namespace *ns = zor_current_ns;
  // A main program has no caller that could supply a value, so any variable of its own scope is
  // refused, even one in COMMON. That is why this test stands before the one that lets COMMON
  // variables pass.
  if (sym->attr.flavor != FL_PARAMETER && ns != nullptr && ns->proc_name != nullptr &&
      ns->proc_name->attr.flavor == FL_PROGRAM && sym->ns == ns) {
    zor_error("Variable '%s' at %L cannot appear in a specification expression in a PROGRAM unit",
              sym->name, &e->where);
    return FAILURE;
  }
  if (sym->attr.dummy) {
    if (sym->attr.optional) {
      zor_error("Dummy argument '%s' in specification expression at %L cannot be OPTIONAL",
                sym->name, &e->where);
      return FAILURE;
    }
    if (sym->attr.intent == INTENT_OUT) {
      zor_error("Dummy argument '%s' in specification expression at %L cannot be INTENT(OUT)",
                sym->name, &e->where);
      return FAILURE;
    }
    zor_symbol *owner = dummy_owner(sym);
    // Inside an inquiry that needs only the type of its argument, a dummy of an ELEMENTAL
    // procedure is allowed; elemental_exemption is above zero there.
    if (owner != nullptr && owner->attr.elemental && elemental_exemption == 0) {
      zor_error("Dummy variable '%s' at %L of an ELEMENTAL procedure cannot appear in a "
                "specification expression",
                sym->name, &e->where);
      return FAILURE;
    }
    if (owner != nullptr) {
      // The first dummy sets the owner that later ones are compared with. Take a procedure s(n)
      // with an ENTRY t(m): in the bound n*m, n records s, and then m belongs to t and is refused,
      // as no single call supplies both. Different owners are let through when neither of them is
      // an ENTRY.
      if (spec_tracker == nullptr) {
        spec_tracker = owner;
      } else if (spec_tracker != owner && (spec_tracker->attr.entry || owner->attr.entry)) {
        zor_error("Specification expression at %L is defined by dummy variables of different "
                  "entry points",
                  &e->where);
        return FAILURE;
      }
    }
  } else if (sym->ns == ns && sym->attr.flavor != FL_PARAMETER && !sym->attr.use_assoc &&
             !in_common(sym)) {
    // Reached only for a variable of the current scope itself. One from a host scope has another
    // namespace, and named constants, USE-associated names and COMMON variables were let through
    // by the condition.
    zor_error("Variable '%s' cannot appear in restricted expression at %L", sym->name,
              &e->where);
    return FAILURE;
  }
  // The subscripts and substring bounds must follow the same rules as the variable itself.
  return check_ref_chain(e->ref, check_restricted);
}

static zor_try check_restricted_function(zor_expr *e) {
  const char *name = function_name(e);
  zor_actual_arglist *args = e->value.function.actual;
  if (intrinsic_reference(e) || (e->symbol == nullptr && zor_find_function(name) != nullptr)) {
    if (name_in(name, {"bit_size", "digits", "epsilon", "huge", "kind", "maxexponent",
                       "minexponent", "precision", "radix", "range", "tiny"})) {
      // These functions ask about the type of the argument and not its value, so the rule against
      // dummies of ELEMENTAL procedures is lifted for it. The other rules for variables still
      // apply.
      for (zor_actual_arglist *a = args; a != nullptr; a = a->next)
        if (a->type != ARG_ALT_RETURN && check_elemental_exempt(a->u.expr) == FAILURE)
          return FAILURE;
      return SUCCESS;
    }
    if (name_in(name, {"lbound", "shape", "size", "ubound"})) {
      for (zor_actual_arglist *a = args; a != nullptr; a = a->next) {
        if (a->type == ARG_ALT_RETURN) continue;
        zor_expr *x = a->u.expr;
        // The bounds of a plain variable are known without its value, so as the first argument it
        // is not checked at all, not even when it is local. An allocatable, or a pointer that is
        // not a dummy, gets its bounds at run time and so has to pass the usual rules.
        if (a == args && x != nullptr && x->type == EXPR_VARIABLE && x->symbol != nullptr &&
            !x->symbol->attr.allocatable && !(x->symbol->attr.pointer && !x->symbol->attr.dummy))
          continue;
        if (check_restricted(x) == FAILURE) return FAILURE;
      }
      return SUCCESS;
    }
    if (name_in(name, {"len"})) {
      for (zor_actual_arglist *a = args; a != nullptr; a = a->next) {
        if (a->type == ARG_ALT_RETURN || a->u.expr == nullptr) continue;
        zor_expr *x = a->u.expr;
        // The length of a CHARACTER variable does not depend on its value, so the variable is
        // accepted without further checks.
        if (x->type == EXPR_VARIABLE && x->ts.type == BT_CHARACTER) continue;
        if (check_elemental_exempt(x) == FAILURE) return FAILURE;
        if (x->ts.type != BT_INTEGER && x->ts.type != BT_CHARACTER) {
          zor_error("Function argument at %L must be of type INTEGER or CHARACTER", &x->where);
          return FAILURE;
        }
      }
      return SUCCESS;
    }
    if (name_in(name, {"null"})) return SUCCESS;
  } else if (zor_symbol *sym = e->symbol) {
    // From here on the function is one of the program's own. It must be PURE or ELEMENTAL, and it
    // must not be a statement function, internal or RECURSIVE.
    if (sym->attr.proc == PROC_ST_FUNCTION) {
      zor_error("Specification function '%s' at %L cannot be a statement function", name,
                &e->where);
      return FAILURE;
    }
    if (sym->attr.proc == PROC_INTERNAL) {
      zor_error("Specification function '%s' at %L cannot be an internal function", name,
                &e->where);
      return FAILURE;
    }
    if (!sym->attr.pure && !sym->attr.elemental) {
      zor_error("Specification function '%s' at %L must be PURE", name, &e->where);
      return FAILURE;
    }
    if (sym->attr.recursive) {
      zor_error("Specification function '%s' at %L cannot be RECURSIVE", name, &e->where);
      return FAILURE;
    }
  }
  // Reached by the remaining intrinsics and by accepted functions of the program: every argument
  // must itself be a restricted expression.
  for (zor_actual_arglist *a = args; a != nullptr; a = a->next)
    if (a->type != ARG_ALT_RETURN && check_restricted(a->u.expr) == FAILURE) return FAILURE;
  return SUCCESS;
}

static zor_try check_elemental_exempt(zor_expr *e) {
  // A counter and not a flag, so that when one exempt inquiry stands inside another, leaving the
  // inner one does not end the exemption of the outer.
  elemental_exemption++;
  zor_try t = check_restricted(e);
  elemental_exemption--;
  return t;
}

static zor_try check_restricted(zor_expr *e) {
  if (e == nullptr) return SUCCESS;
  switch (static_cast<int>(e->type)) {
    case EXPR_OP:
      if (check_intrinsic_op(e, check_restricted) == FAILURE) return FAILURE;
      return zor_simplify_expr(e);
    case EXPR_FUNCTION:
      return check_restricted_function(e);
    case EXPR_UNKNOWN:
    case EXPR_VARIABLE:
      return check_restricted_variable(e);
    case EXPR_SUBSTRING:
      // Substring bounds of a literal go through the complete check, so each must be a scalar
      // INTEGER expression as well as a restricted one.
      if (check_ref_chain(e->ref, zor_specification_expr) == FAILURE) return FAILURE;
      return zor_simplify_expr(e);
    case EXPR_STRUCTURE:
    case EXPR_ARRAY:
      return zor_check_constructor(e, check_restricted);
    case EXPR_CONSTANT:
    case EXPR_NULL:
      return SUCCESS;
    default:
      zor_internal_error("check_restricted(): Unknown expression type");
  }
}

zor_try zor_specification_expr(zor_expr *e) {
  if (e == nullptr) return SUCCESS;
  // Folding comes first because it can settle the type and rank tested below.
  if (zor_simplify_expr(e) == FAILURE) return FAILURE;
  if (e->ts.type != BT_INTEGER) {
    zor_error("Expression at %L must be of INTEGER type", &e->where);
    return FAILURE;
  }
  if (e->rank != 0) {
    zor_error("Expression at %L must be scalar", &e->where);
    return FAILURE;
  }
  // The rule about different entry points holds within one expression, so an owner left over from
  // the expression before must not count.
  spec_tracker = nullptr;
  if (check_restricted(e) == FAILURE) return FAILURE;
  // Bounds and lengths of another INTEGER kind are converted, so on success the expression has the
  // default kind.
  if (e->ts.kind != zor_default_integer_kind(0)) convert_to(e, BT_INTEGER, zor_default_integer_kind(0));
  return SUCCESS;
}

// ---------------------------------------------------------------------------
// Named constants, assignments and pointer assignments
// ---------------------------------------------------------------------------

zor_try zor_check_parameter(zor_symbol *sym) {
  if (sym->as != nullptr) {
    // The bounds are tested even when there is no value yet, since they must be constant in any
    // case.
    for (int d = 0; d < sym->as->rank; d++)
      if (!zor_is_constant_expr(sym->as->lower[d]) || !zor_is_constant_expr(sym->as->upper[d])) {
        zor_error("Parameter array '%s' at %L must have constant bounds", sym->name,
                  &sym->declared_at);
        return FAILURE;
      }
  }
  if (sym->ts.type == BT_UNKNOWN && zor_set_default_type(sym, 1, sym->ns) == FAILURE)
    return FAILURE;
  zor_expr *v = sym->value;
  if (v == nullptr || sym->attr.current) return SUCCESS;
  // A BOZ constant hands its bits over to the declared type before the types are compared.
  // Otherwise it would be converted by value: for an IEEE single REAL, Z'3F800000' is the bit
  // pattern of 1.0, but read as an integer it would become 1065353216.0.
  if (zor_expr *boz = zor_assign_boz(&sym->ts, v)) replace_keep_where(v, boz);
  if (v->ts.type != sym->ts.type || v->ts.kind != sym->ts.kind) {
    if (sym->ts.type == BT_DERIVED || sym->ts.type == BT_UNKNOWN) return SUCCESS;
    return zor_convert_type(v, &sym->ts, 1);
  }
  return SUCCESS;
}

// Whether the reference chain passes through a POINTER component.
static bool pointer_component_in(zor_ref *r) {
  for (; r != nullptr; r = r->next)
    if (r->type == REF_COMPONENT && r->u.c.component != nullptr && r->u.c.component->pointer)
      return true;
  return false;
}

zor_try zor_check_assign(zor_expr *target, zor_expr *value) {
  zor_symbol *sym = target->symbol;
  // INTENT(IN) on a pointer protects what it is associated with and not the data it points to.
  // Assigning through the pointer, or through a POINTER component on the way, is therefore
  // allowed.
  if (sym != nullptr && sym->attr.intent == INTENT_IN && !sym->attr.pointer &&
      !pointer_component_in(target->ref)) {
    zor_error("Can't assign to INTENT(IN) variable '%s' at %L", sym->name, &target->where);
    return FAILURE;
  }
  // A scalar value fits a target of any rank, being assigned to each element, so ranks are
  // compared only when the value is an array.
  if (value->rank > 0 && target->rank != value->rank) {
    zor_error("Incompatible ranks in assignment at %L (%d/%d)", &target->where, target->rank,
              value->rank);
    return FAILURE;
  }
  if (target->ts.type == BT_UNKNOWN) {
    zor_error("Variable type is UNKNOWN in assignment at %L", &target->where);
    return FAILURE;
  }
  if (value->type == EXPR_NULL) {
    zor_error("NULL() at %L must appear in a pointer assignment", &value->where);
    return FAILURE;
  }
  if (target->rank > 0 && value->rank > 0 &&
      zor_check_conformance("Array assignment", target, value) == FAILURE)
    return FAILURE;
  // The bits are given the target's type and size before the range is tested, so that the test
  // sees the value that will be stored.
  if (zor_expr *boz = zor_assign_boz(&target->ts, value)) replace_keep_where(value, boz);
  if (zor_range_check(value)) {
    zor_error("Integer too big for its kind at %L", &value->where);
    return FAILURE;
  }
  // The elements of a constant array are range-tested as a scalar value
  // is: an overflow in folding them was only a warning.
  if (zor_is_packed(value)) {
    // Gives the position of the first offending element, or a negative number when all are in
    // range.
    long bad = zor_packed_out_of_range(value);
    if (bad >= 0) {
      // The element is built for this message alone, to get at its position in the source, and has
      // to be freed again.
      zor_expr *x = zor_packed_element(value, bad);
      zor_error("Integer too big for its kind at %L", &x->where);
      zor_free_expr(x);
      return FAILURE;
    }
  }
  // An element under an implied DO has no single value yet, so it is left out of the range test.
  if (value->type == EXPR_ARRAY)
    for (zor_constructor *c = value->value.constructor.c; c != nullptr; c = c->next)
      if (c->iterator == nullptr && zor_range_check(c->expr)) {
        zor_error("Integer too big for its kind at %L", &c->expr->where);
        return FAILURE;
      }
  if (target->ts.type == BT_DERIVED && value->ts.type == BT_DERIVED) {
    // There is no conversion between two derived types: the value must be
    // of the target's own type.
    if (zor_compare_types(&target->ts, &value->ts)) return SUCCESS;
    zor_error("Can't convert %s to %s at %L", zor_typename(&value->ts), zor_typename(&target->ts),
              &value->where);
    return FAILURE;
  }
  if (target->ts.type == value->ts.type) return SUCCESS;
  return zor_convert_type(value, &target->ts, 1);
}

// Fails for a length that is missing or not constant, so that callers compare only lengths they
// really know.
static bool constant_length(const zor_typespec *ts, std::int64_t *n) {
  return ts->cl != nullptr && constant_int64(ts->cl->length, n);
}

// Whether `s` names a procedure by something declared or known of it.  A
// variable named as a procedure-pointer target is only marked a procedure
// (and then an external one) without any of these.
static bool known_procedure(const zor_symbol *s) {
  const symbol_attribute &a = s->attr;
  return a.external || a.intrinsic || a.if_source != IFSRC_UNKNOWN || a.function ||
         a.subroutine || a.iproc != IPROC_NONE || s->ts.type == BT_PROCEDURE ||
         a.proc == PROC_MODULE || a.proc == PROC_INTERNAL || a.proc == PROC_INTRINSIC;
}

// The target of a procedure pointer: a procedure, of the kind (function or
// subroutine) of the pointer's interface.
static zor_try check_procedure_target(zor_expr *pointer, zor_expr *target) {
  zor_symbol *t = target->symbol;
  // A function reference, or a target without a symbol, offers no name to judge here and passes.
  if (target->type == EXPR_FUNCTION || t == nullptr) return SUCCESS;
  if (!known_procedure(t)) {
    zor_error("Invalid procedure pointer assignment at %L", &target->where);
    return FAILURE;
  }
  const zor_symbol *iface = pointer->ts.interface;
  // The interface is taken from the expression first and from the symbol behind it second. Without
  // either there is nothing to compare, and any known procedure will do.
  if (iface == nullptr && pointer->symbol != nullptr) iface = pointer->symbol->ts.interface;
  if (iface == nullptr) return SUCCESS;
  // Only a clear contradiction is reported. A target marked neither function nor subroutine passes
  // both tests.
  if (iface->attr.subroutine && t->attr.function) {
    zor_error("Interface mismatch in procedure pointer assignment at %L: '%s' is not a "
              "subroutine", &target->where, t->name);
    return FAILURE;
  }
  if (iface->attr.function && t->attr.subroutine) {
    zor_error("Interface mismatch in procedure pointer assignment at %L: '%s' is not a "
              "function", &target->where, t->name);
    return FAILURE;
  }
  // Both results typed (an intrinsic's comes from its table, not its symbol).
  const zor_symbol *want = iface->result != nullptr ? iface->result : iface;
  const zor_symbol *have = t->result != nullptr ? t->result : t;
  const bool typed = iface->attr.function && !t->attr.intrinsic &&
                     want->ts.type != BT_UNKNOWN && want->ts.type != BT_PROCEDURE &&
                     have->ts.type != BT_UNKNOWN && have->ts.type != BT_PROCEDURE;
  if (typed && (want->ts.type != have->ts.type || want->ts.kind != have->ts.kind ||
                (want->ts.type == BT_DERIVED && !zor_compare_types(
                     const_cast<zor_typespec *>(&want->ts), const_cast<zor_typespec *>(&have->ts))))) {
    zor_error("Interface mismatch in procedure pointer assignment at %L: Type mismatch in "
              "function result (%s/%s)", &target->where, zor_typename(&want->ts),
              zor_typename(&have->ts));
    return FAILURE;
  }
  return SUCCESS;
}

// The tests go from the pointer to the target, and their order matters. Types are compared before
// zor_resolve_null() runs, ranks after it, as a bare NULL() has no rank of its own, and a null
// target leaves before the rule that a target must be TARGET or POINTER.
zor_try zor_check_pointer_assign(zor_expr *pointer, zor_expr *target) {
  zor_symbol *sym = pointer->symbol;
  if (sym == nullptr || sym->ts.type == BT_UNKNOWN) {
    zor_error("Pointer assignment target is not a POINTER at %L", &pointer->where);
    return FAILURE;
  }
  if (!zor_pointer_expr(pointer)) {
    zor_error("Pointer assignment to non-POINTER at %L", &pointer->where);
    return FAILURE;
  }
  for (zor_ref *r = pointer->ref; r != nullptr; r = r->next)
    if (r->type == REF_ARRAY && r->u.ar.type == AR_SECTION) {
      zor_error("Pointer assignment of array section at %L is an F2003 feature", &r->where);
      return FAILURE;
    }
  if (sym->attr.intent == INTENT_IN) {
    zor_error("Can't assign to INTENT(IN) pointer '%s' at %L", sym->name, &pointer->where);
    return FAILURE;
  }
  if (zor_pure(nullptr) && (zor_impure_variable(sym) || zor_host_variable(sym))) {
    zor_error("Bad pointer object in PURE procedure at %L", &pointer->where);
    return FAILURE;
  }
  // A procedure name given to a procedure pointer is judged by its interface alone. The rules for
  // data below do not apply to it.
  if (pointer->ts.type == BT_PROCEDURE && target->type == EXPR_PROCEDURE)
    return check_procedure_target(pointer, target);
  if (target->ts.type != BT_UNKNOWN && target->type != EXPR_NULL) {
    if (target->ts.type != pointer->ts.type ||
        (target->ts.type == BT_DERIVED && !zor_compare_types(&pointer->ts, &target->ts))) {
      zor_error("Different types in pointer assignment at %L", &pointer->where);
      return FAILURE;
    }
    if (target->ts.kind != pointer->ts.kind) {
      zor_error("Different kind type parameters in pointer assignment at %L", &pointer->where);
      return FAILURE;
    }
    std::int64_t n1, n2;
    // Lengths are compared only when both are constant. A length of 5 against one of 6 is an
    // error, while 5 against n cannot be decided here and passes.
    if (target->ts.type == BT_CHARACTER && constant_length(&pointer->ts, &n1) &&
        constant_length(&target->ts, &n2) && n1 != n2) {
      zor_error("Different lengths in character pointer assignment at %L", &target->where);
      return FAILURE;
    }
  }
  // The last dimension of an assumed-size array has no known extent, so the pointer could not be
  // given its bounds. A section with an explicit upper bound is another kind of reference and
  // passes this test.
  if (target->type == EXPR_VARIABLE && target->symbol != nullptr && target->symbol->as != nullptr &&
      target->symbol->as->type == AS_ASSUMED_SIZE && target->ref != nullptr &&
      target->ref->type == REF_ARRAY && target->ref->u.ar.type == AR_FULL &&
      target->ref->next == nullptr) {
    zor_error("Pointer assignment at %L cannot be a full reference to an assumed-size array",
              &target->where);
    return FAILURE;
  }
  if (target->type == EXPR_NULL ||
      (target->type == EXPR_FUNCTION && target->value.function.isym != nullptr &&
       target->value.function.isym->id == ZOR_ISYM_NULL)) {
    if (zor_resolve_null(target, &pointer->ts, pointer->rank) == FAILURE) return FAILURE;
  }
  if (pointer->rank != target->rank) {
    zor_error("Unequal ranks in pointer assignment at %L (%d/%d)", &target->where,
              pointer->rank, target->rank);
    return FAILURE;
  }
  if (target->type == EXPR_PROCEDURE || target->type == EXPR_NULL ||
      (target->type == EXPR_FUNCTION && target->value.function.isym != nullptr &&
       target->value.function.isym->id == ZOR_ISYM_NULL))
    return SUCCESS;
  zor_symbol *ts = target->symbol;
  bool target_ok = ts != nullptr && (ts->attr.target || ts->attr.pointer);
  // A variable without either attribute still qualifies when its designator goes through a POINTER
  // component, and a function reference qualifies when it returns a pointer.
  if (!target_ok && target->type == EXPR_VARIABLE) target_ok = pointer_component_in(target->ref);
  if (!target_ok && target->type == EXPR_FUNCTION) target_ok = zor_pointer_expr(target);
  if (!target_ok) {
    zor_error("Pointer assignment target is neither TARGET nor POINTER at %L", &target->where);
    return FAILURE;
  }
  const bool host_target = ts != nullptr && target->type == EXPR_VARIABLE && zor_host_variable(ts);
  if (ts != nullptr && zor_pure(nullptr) && (zor_impure_variable(ts) || host_target)) {
    zor_error("Bad target in pointer assignment in PURE procedure at %L", &target->where);
    return FAILURE;
  }
  // Elements picked by a vector subscript need not be evenly spaced, which a pointer's bounds and
  // strides cannot describe.
  if (zor_vector_subscripts(target)) {
    zor_error("Vector subscripts in the target of pointer assignment at %L", &target->where);
    return FAILURE;
  }
  return SUCCESS;
}

zor_try zor_check_assign_symbol(zor_symbol *sym, zor_expr *value) {
  // Stands in for a variable expression naming sym, so that an initial value in a declaration goes
  // through the same checks as an assignment statement. value may be converted or replaced in
  // place by them.
  zor_expr lvalue{};
  lvalue.type = EXPR_VARIABLE;
  lvalue.ts = sym->ts;
  lvalue.symbol = sym;
  lvalue.where = sym->declared_at;
  if (sym->as != nullptr) {
    lvalue.rank = sym->as->rank;
    lvalue.ref = zor_full_ref(&sym->declared_at);
  }
  zor_try t = sym->attr.pointer ? zor_check_pointer_assign(&lvalue, value)
                                : zor_check_assign(&lvalue, value);
  zor_free_ref_list(lvalue.ref);
  return t;
}

// ---------------------------------------------------------------------------
// BOZ constants
// ---------------------------------------------------------------------------

// The low `size` bytes of the value's bits, least significant first.
static std::vector<unsigned char> boz_bytes(bignum v, int size) {
  std::vector<unsigned char> bytes(static_cast<size_t>(size), 0);
  std::string hex = bi_to_string_base(bi_abs(big_copy(v)), 16);
  int n = static_cast<int>(hex.size());
  auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  // Each byte takes two hex digits from the right end. For the digits 1a2b3 and a size of 2 the
  // first byte is b3 and the second a2, and the leading 1 is dropped. A number with fewer digits
  // leaves the remaining bytes at zero.
  for (int i = 0; i < size; i++) {
    int lo = n - 1 - 2 * i, hi = lo - 1;
    if (lo < 0) break;
    int b = digit(hex[lo]);
    // With an odd number of digits the last pair lacks its high digit, which then counts as zero.
    if (hi >= 0) b |= digit(hex[hi]) << 4;
    bytes[i] = static_cast<unsigned char>(b);
  }
  return bytes;
}

zor_expr *zor_assign_boz(const zor_typespec *ts, zor_expr *e) {
  // Null means that there is nothing to reinterpret, because e is not an integer constant marked
  // typeless. Otherwise a new node is returned and e is left untouched, so the caller has to put
  // the result in its place, as is done through replace_keep_where().
  if (!integer_constant(e) || !e->value.integer->typeless) return nullptr;
  int size;
  switch (ts->type) {
    case BT_INTEGER:
    case BT_REAL:
    case BT_COMPLEX:
    case BT_LOGICAL:
      size = zor_front_ts_size(ts);
      break;
    case BT_CHARACTER:
      size = ts->kind;
      break;
    default:
      zor_internal_error("zor_assign_boz(): Bad type");
  }
  // Readers below take at least as many bytes as the formats' images.
  std::vector<unsigned char> image = boz_bytes(e->value.integer, size);
  image.resize(static_cast<size_t>(size) + 16, 0);
  zor_expr *r = zor_constant_result(ts->type, ts->kind, &e->where);
  switch (ts->type) {
    case BT_INTEGER:
      r->value.integer = keep(zor_unpack_int(image.data(), ts->kind));
      break;
    case BT_REAL:
      r->value.real = keep(zor_unpack_real(image.data(), zor_get_ff(ts->kind)));
      break;
    case BT_COMPLEX:
      r->value.complex.r = keep(zor_unpack_real(image.data(), zor_get_ff(ts->kind)));
      // The image is split in the middle. With an 8-byte COMPLEX, bytes 0 to 3 are the real part
      // and 4 to 7 the imaginary part, so the low-order digits of the constant make up the real
      // part.
      r->value.complex.i = keep(zor_unpack_real(image.data() + size / 2, zor_get_ff(ts->kind)));
      break;
    case BT_LOGICAL:
      r->value.logical = zor_unpack_logical(image.data(), ts->kind) != 0;
      break;
    default:
      // The bytes are taken as text in the order of the image, the least significant first, and
      // zero bytes count as characters too. The length record is shared with the type
      // specification passed in.
      r->value.character.length = size;
      r->value.character.string = copy_string(reinterpret_cast<char *>(image.data()), size);
      r->ts.cl = ts->cl;
      break;
  }
  return r;
}

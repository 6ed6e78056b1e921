// Modules and output: module files, the intrinsic modules, the program dump
// for the code generator, and the tree display with the registry of C
// binding labels.
#pragma once

#include "driver/driver.h"
#include "source/source.h"
#include "tree/tree.h"

// Start-up and shut-down
void zor_module_init_2();
void zor_module_done_2();
void zor_cbinding_init();  // empties the C-binding registry

// ---------------------------------------------------------------------------
// Program dump (dump.cc)
// ---------------------------------------------------------------------------

// Writes one program unit (with its contained procedures) to the dump file
// when ZOR_DUMP is set.  The file, named after the source with ".zor" in
// place of its last extension, is opened by the first call that finds
// ZOR_DUMP set; a source name without a full stop gives no dump, silently.
// A dump that would name the source file itself, a file that cannot be
// opened and a write that fails are reported as errors naming the file; no
// dump is written then.  The tree is left as it was found.
void zor_dump(zor_namespace *ns);

// Closes the dump file if one is open, reporting a failure to write it.
void zor_dump_done();

// A new annotation of the given kind (ANNOT_*) at a copy of `where`, linked
// at the head of the current namespace's list; the caller stores the
// payload.
zor_annot *zor_annotate(int kind, const zor_locus *where);

// Forgets the dump token of an object that is about to be freed, so that a
// later object at the same address gets a token of its own.
void zor_dump_forget(const void *object);

// ---------------------------------------------------------------------------
// Tree display and C-binding registry (show.cc)
// ---------------------------------------------------------------------------

// What kind of entity carries a binding label.
enum zor_cbind_type : int {
  CBIND_UNKNOWN = 1,  // not yet known whether a variable or a procedure
  CBIND_VARIABLE = 2,
  CBIND_PROCEDURE = 3,
};

// One node of the C-binding registry, keyed by the label (strcmp order).
struct zor_cbinding {
  int priority;
  zor_cbinding *left, *right;
  const char *name;     // interned binding label
  zor_cbind_type type;  // CBIND_UNKNOWN until a registration fixes it
  zor_locus where;      // the registration that fixed the kind (or the first)
};
static_assert(std::is_trivially_copyable_v<zor_cbinding>);

// Registers binding label `name` for an entity of kind `type` at `where`.
// Returns 0 when the label is new, was still of unknown kind (it takes the
// new kind and position), or is registered with the same kind (or `type` is
// CBIND_UNKNOWN).  Returns 1 after reporting "C-binding name '%s' is %s at
// %L while it is %s at %L" when the label already names the other kind.
int zor_add_cbinding(const char *name, zor_cbind_type type,
                     const zor_locus *where);

// Shows a namespace on the standard output stream: its implicit types,
// operator interfaces, symbols and statements, then each contained
// namespace nested one level deeper.  Nothing for no namespace.
void zor_show_namespace(zor_namespace *ns);

// Shows one expression, without a newline; "expr()" for none.
void zor_show_expr(zor_expr *e);

// Shows a statement list with its nested lists, each statement on its own
// line with the label margin and 2 x level blanks of indentation.
void show_code(int level, zor_code *c);

// Needed by parse; the owner may move this.
// The USE statement after its keyword, and the loading of its module when
// the statement is accepted; the module file of the current namespace.
match zor_match_use();
void zor_use_module();
void zor_dump_module(const char *name);

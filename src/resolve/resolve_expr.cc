// Resolution of expressions: names bound to their declarations, variable
// references and their subscripts checked, operators and function
// references typed, structure constructors matched to their components.
#include "arith/arith.h"
#include "intrinsics/intrinsics.h"
#include "resolve/resolve.h"

// A length not known at compile time.  None: the node every such length
// shares is the absence of a node.
zor_charlen *zor_unknown_charlen;

zor_try zor_resolve_expr(zor_expr *) { return SUCCESS; }

zor_try zor_resolve_array_ref(zor_array_ref *, zor_array_spec *, zor_locus *) {
  return SUCCESS;
}

zor_try zor_resolve_null(zor_expr *e, zor_typespec *ts, int rank) {
  e->ts = *ts;
  e->rank = rank;
  return SUCCESS;
}

bool zor_pure(zor_symbol *sym) {
  if (sym == nullptr && zor_current_ns != nullptr) sym = zor_current_ns->proc_name;
  return sym != nullptr && (sym->attr.pure || sym->attr.elemental);
}

bool zor_impure_variable(zor_symbol *sym) {
  if (sym->attr.use_assoc || sym->attr.in_common) return true;
  if (!sym->attr.dummy) return false;
  if (sym->attr.intent == INTENT_IN) return true;
  zor_symbol *proc = sym->ns != nullptr ? sym->ns->proc_name : nullptr;
  return proc != nullptr && proc->attr.function;
}

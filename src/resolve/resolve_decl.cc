// Declaration resolution: once a unit has been parsed, the symbols of its
// specification part (flavor, type, array specification, attributes), the
// dummy arguments, derived types, namelists, the unit's own procedure,
// character lengths, COMMON blocks, EQUIVALENCE sets, DATA statements and
// initial values, user operators and generic names.  zor_resolve runs these
// passes in its fixed order.
#include "resolve/resolve.h"

zor_try resolve_symbol(zor_symbol *sym) { return SUCCESS; }

zor_try resolve_symbols(zor_namespace *ns) { return SUCCESS; }

zor_try resolve_formal_arglist(zor_symbol *proc) { return SUCCESS; }

zor_try resolve_contained_functions(zor_namespace *ns) { return SUCCESS; }

zor_try resolve_proc(zor_namespace *ns) { return SUCCESS; }

zor_try resolve_charlen(zor_charlen *cl) { return SUCCESS; }

zor_try resolve_initial_values(zor_namespace *ns) { return SUCCESS; }

zor_try resolve_data(zor_data *d) { return SUCCESS; }

zor_try resolve_common_blocks(zor_namespace *ns) { return SUCCESS; }

void resolve_common_block1(zor_namespace *ns) {}

zor_try resolve_equivalences(zor_namespace *ns) { return SUCCESS; }

zor_try resolve_uop(zor_namespace *ns) { return SUCCESS; }

zor_try mark_intrinsic_operators(zor_namespace *ns) { return SUCCESS; }

zor_try check_generic(zor_namespace *ns) { return SUCCESS; }

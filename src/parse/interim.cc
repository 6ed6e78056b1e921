// Stand-ins for routines of other subsystems that the statement parser
// calls and that are not written yet.  Each is a weak definition with the
// routine's contract reduced to doing nothing, so the real definition
// replaces it as soon as it is linked; this file goes once all exist.

#include "output/output.h"
#include "parse/parse.h"
#include "resolve/resolve.h"

#define ZOR_INTERIM __attribute__((weak))

ZOR_INTERIM zor_try zor_add_interface(zor_symbol *, zor_locus *) {
  return SUCCESS;
}
ZOR_INTERIM void zor_check_global_refs() {}
ZOR_INTERIM void zor_define_global(zor_gsymbol *, zor_symbol *) {}
ZOR_INTERIM void zor_process_entry(zor_namespace *) {}
ZOR_INTERIM void zor_scalarize(zor_namespace *) {}
ZOR_INTERIM void zor_use_module() {}
ZOR_INTERIM void zor_dump_module(const char *) {}
ZOR_INTERIM zor_expr *zor_int_expr(int) { return nullptr; }
ZOR_INTERIM const char *zor_extract_int(zor_expr *, int *) {
  return "Constant expression required at %C";
}

// Until the interface checker defines them: generic specifications are
// plain names only, and no interface body is a self interface.
ZOR_INTERIM match zor_match_generic_spec(interface_type *type, char *name,
                                         zor_intrinsic_op *op) {
  *op = INTRINSIC_NONE;
  match m = zor_match_name(name);
  if (m == MATCH_NO) {
    *type = INTERFACE_NAMELESS;
    return MATCH_YES;
  }
  *type = INTERFACE_GENERIC;
  return m;
}
ZOR_INTERIM int zor_self_interface(const char *, zor_symbol **) { return 2; }

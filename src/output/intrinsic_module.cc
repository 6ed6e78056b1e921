// The intrinsic modules: iso_fortran_env, iso_c_binding, ieee_exceptions,
// ieee_arithmetic, ieee_features and the empty module "zor".
//
// They are not read from files.  A USE of one walks the module's table of
// entities, in table order, and hands each entity to its maker: named
// constants (INTEGER, one-character CHARACTER, or a constant of one of the
// modules' own derived types), the derived types themselves (marked with
// an internal-type code) and the procedures (marked with an
// internal-procedure code).  Every maker asks the USE statement's rename
// and ONLY lists for the entity's local names, exactly as the module-file
// reader does, and makes one USE-associated symbol of module
// "(intrinsic-module)" per new local name.  The rest of the system knows
// these entities by their codes, never by their names.
//
// Each type comes before the constants of that type in the tables, so a
// constant always finds its type in the scope's `itypes` entry; a type left
// out by an ONLY list is still made under a unique name for that reason.
//
// Target: x86-64 with the LP64 data model, the target whose 8-byte pointers
// the storage sizes describe.  So C's long, size_t and intptr_t are INTEGER
// kind 8; long double, long double complex and _Bool have no matching kind
// (-1).

#include <cstring>
#include <span>

#include "arith/arith.h"
#include "output/output.h"
#include "parse/parse.h"

// ---------------------------------------------------------------------------
// The tables
// ---------------------------------------------------------------------------

enum entity_kind : int {
  ENTITY_INTEGER,    // default INTEGER constant
  ENTITY_CHARACTER,  // CHARACTER(len=1) constant holding the character `value`
  ENTITY_TYPE,       // derived type `itype`
  ENTITY_VALUE,      // constant `ivalue` of the derived type `itype`
  ENTITY_PROC,       // procedure `iproc`
};

// Where an INTEGER constant's value comes from.
enum value_source : int {
  VALUE_LITERAL,        // `value` itself
  VALUE_INTEGER_KIND,   // the default INTEGER kind
  VALUE_REAL_KIND,      // the default REAL kind
  VALUE_DOUBLE_KIND,    // the default double precision kind
  VALUE_CHARACTER_KIND, // the default CHARACTER kind
  VALUE_NUMERIC_STORAGE // bits of a default INTEGER
};

struct module_entity {
  const char *name;
  entity_kind kind;
  int value;  // ENTITY_INTEGER with VALUE_LITERAL, ENTITY_CHARACTER
  value_source source = VALUE_LITERAL;
  internal_type itype = ITYPE_NONE;
  internal_value ivalue = IVALUE_NONE;
  internal_proc iproc = IPROC_NONE;
};

static constexpr module_entity integer(const char *name, int value) {
  return {name, ENTITY_INTEGER, value};
}
static constexpr module_entity kind_of(const char *name, value_source source) {
  return {name, ENTITY_INTEGER, 0, source};
}
static constexpr module_entity character(const char *name, int code) {
  return {name, ENTITY_CHARACTER, code};
}
static constexpr module_entity type(const char *name, internal_type itype) {
  return {name, ENTITY_TYPE, 0, VALUE_LITERAL, itype};
}
static constexpr module_entity value(const char *name, internal_type itype,
                                     internal_value ivalue) {
  return {name, ENTITY_VALUE, 0, VALUE_LITERAL, itype, ivalue};
}
static constexpr module_entity proc(const char *name, internal_proc iproc) {
  return {name, ENTITY_PROC, 0, VALUE_LITERAL, ITYPE_NONE, IVALUE_NONE, iproc};
}

static constexpr module_entity iso_fortran_env[] = {
    integer("character_storage_size", 8),
    integer("error_unit", 0),
    integer("file_storage_size", 8),
    integer("input_unit", 5),
    integer("iostat_end", -1),
    integer("iostat_eor", -2),
    kind_of("numeric_storage_size", VALUE_NUMERIC_STORAGE),
    integer("output_unit", 6),
    integer("stat_stopped_image", 217),
    // The named kinds of Fortran 2008, which most programs that use this
    // module ask for; a kind of that size that zor lacks is -1 (REAL(16)).
    integer("int8", 1),
    integer("int16", 2),
    integer("int32", 4),
    integer("int64", 8),
    integer("real32", 4),
    integer("real64", 8),
    integer("real128", -1),
};

static constexpr module_entity iso_c_binding[] = {
    integer("c_int", 4),
    integer("c_short", 2),
    integer("c_long", 4),
    integer("c_long_long", 8),
    integer("c_signed_char", 1),
    integer("c_size_t", 4),
    integer("c_int8_t", 1),
    integer("c_int16_t", 2),
    integer("c_int32_t", 4),
    integer("c_int64_t", 8),
    integer("c_int_least8_t", 1),
    integer("c_int_least16_t", 2),
    integer("c_int_least32_t", 4),
    integer("c_int_least64_t", 8),
    integer("c_int_fast8_t", 1),
    integer("c_int_fast16_t", 4),
    integer("c_int_fast32_t", 4),
    integer("c_int_fast64_t", 8),
    kind_of("c_intmax_t", VALUE_INTEGER_KIND),
    integer("c_intptr_t", 4),
    kind_of("c_float", VALUE_REAL_KIND),
    kind_of("c_double", VALUE_DOUBLE_KIND),
    integer("c_long_double", -1),
    kind_of("c_float_complex", VALUE_REAL_KIND),
    kind_of("c_double_complex", VALUE_DOUBLE_KIND),
    integer("c_long_double_complex", -1),
    integer("c_bool", -1),
    kind_of("c_char", VALUE_CHARACTER_KIND),
    character("c_null_char", 0),
    character("c_alert", 7),
    character("c_backspace", 8),
    character("c_form_feed", 12),
    character("c_new_line", 10),
    character("c_carriage_return", 13),
    character("c_horizontal_tab", 9),
    character("c_vertical_tab", 11),
    type("c_ptr", ITYPE_C_PTR),
    type("c_funptr", ITYPE_C_FUNPTR),
    value("c_null_ptr", ITYPE_C_PTR, IVALUE_C_NULL_PTR),
    value("c_null_funptr", ITYPE_C_FUNPTR, IVALUE_C_NULL_FUNPTR),
    proc("c_loc", IPROC_C_LOC),
    proc("c_funloc", IPROC_C_FUNLOC),
    proc("c_associated", IPROC_C_ASSOCIATED),
    proc("c_f_pointer", IPROC_C_F_POINTER),
    proc("c_f_procpointer", IPROC_C_F_PROCPOINTER),
};

static constexpr module_entity ieee_exceptions[] = {
    type("ieee_flag_type", ITYPE_IEEE_FLAG),
    value("ieee_overflow", ITYPE_IEEE_FLAG, IVALUE_OVERFLOW),
    value("ieee_divide_by_zero", ITYPE_IEEE_FLAG, IVALUE_DIVIDE_BY_ZERO),
    value("ieee_invalid", ITYPE_IEEE_FLAG, IVALUE_INVALID),
    value("ieee_underflow", ITYPE_IEEE_FLAG, IVALUE_UNDERFLOW),
    value("ieee_inexact", ITYPE_IEEE_FLAG, IVALUE_INEXACT),
    type("ieee_status_type", ITYPE_IEEE_STATUS),
    proc("ieee_support_flag", IPROC_IEEE_SUPPORT_FLAG),
    proc("ieee_support_halting", IPROC_IEEE_SUPPORT_HALTING),
    proc("ieee_get_flag", IPROC_IEEE_GET_FLAG),
    proc("ieee_get_halting_mode", IPROC_IEEE_GET_HALTING_MODE),
    proc("ieee_set_flag", IPROC_IEEE_SET_FLAG),
    proc("ieee_set_halting_mode", IPROC_IEEE_SET_HALTING_MODE),
    proc("ieee_get_status", IPROC_IEEE_GET_STATUS),
    proc("ieee_set_status", IPROC_IEEE_SET_STATUS),
};

// Followed by everything of ieee_exceptions.
static constexpr module_entity ieee_arithmetic[] = {
    type("ieee_class_type", ITYPE_IEEE_CLASS),
    value("ieee_signaling_nan", ITYPE_IEEE_CLASS, IVALUE_SIGNALING_NAN),
    value("ieee_quiet_nan", ITYPE_IEEE_CLASS, IVALUE_QUIET_NAN),
    value("ieee_negative_inf", ITYPE_IEEE_CLASS, IVALUE_NEGATIVE_INF),
    value("ieee_negative_denormal", ITYPE_IEEE_CLASS, IVALUE_NEGATIVE_DENORMAL),
    value("ieee_negative_zero", ITYPE_IEEE_CLASS, IVALUE_NEGATIVE_ZERO),
    value("ieee_negative_normal", ITYPE_IEEE_CLASS, IVALUE_NEGATIVE_NORMAL),
    value("ieee_positive_inf", ITYPE_IEEE_CLASS, IVALUE_POSITIVE_INF),
    value("ieee_positive_denormal", ITYPE_IEEE_CLASS, IVALUE_POSITIVE_DENORMAL),
    value("ieee_positive_zero", ITYPE_IEEE_CLASS, IVALUE_POSITIVE_ZERO),
    value("ieee_positive_normal", ITYPE_IEEE_CLASS, IVALUE_POSITIVE_NORMAL),
    value("ieee_other_value", ITYPE_IEEE_CLASS, IVALUE_OTHER_VALUE),
    type("ieee_round_type", ITYPE_IEEE_ROUND),
    value("ieee_nearest", ITYPE_IEEE_ROUND, IVALUE_ROUND_NEAREST),
    value("ieee_to_zero", ITYPE_IEEE_ROUND, IVALUE_ROUND_TO_ZERO),
    value("ieee_up", ITYPE_IEEE_ROUND, IVALUE_ROUND_UP),
    value("ieee_down", ITYPE_IEEE_ROUND, IVALUE_ROUND_DOWN),
    proc("ieee_support_datatype", IPROC_IEEE_SUPPORT_DATATYPE),
    proc("ieee_support_denormal", IPROC_IEEE_SUPPORT_DENORMAL),
    proc("ieee_support_divide", IPROC_IEEE_SUPPORT_DIVIDE),
    proc("ieee_support_inf", IPROC_IEEE_SUPPORT_INF),
    proc("ieee_support_nan", IPROC_IEEE_SUPPORT_NAN),
    proc("ieee_support_rounding", IPROC_IEEE_SUPPORT_ROUNDING),
    proc("ieee_support_sqrt", IPROC_IEEE_SUPPORT_SQRT),
    proc("ieee_support_standard", IPROC_IEEE_SUPPORT_STANDARD),
    proc("ieee_support_underflow_control", IPROC_IEEE_SUPPORT_UNDERFLOW_CONTROL),
    proc("ieee_class", IPROC_IEEE_CLASS),
    proc("ieee_copy_sign", IPROC_IEEE_COPY_SIGN),
    proc("ieee_is_finite", IPROC_IEEE_IS_FINITE),
    proc("ieee_is_nan", IPROC_IEEE_IS_NAN),
    proc("ieee_is_negative", IPROC_IEEE_IS_NEGATIVE),
    proc("ieee_is_normal", IPROC_IEEE_IS_NORMAL),
    proc("ieee_logb", IPROC_IEEE_LOGB),
    proc("ieee_next_after", IPROC_IEEE_NEXT_AFTER),
    proc("ieee_rem", IPROC_IEEE_REM),
    proc("ieee_rint", IPROC_IEEE_RINT),
    proc("ieee_scalb", IPROC_IEEE_SCALB),
    proc("ieee_unordered", IPROC_IEEE_UNORDERED),
    proc("ieee_value", IPROC_IEEE_VALUE),
    proc("ieee_get_rounding_mode", IPROC_IEEE_GET_ROUNDING_MODE),
    proc("ieee_get_underflow_mode", IPROC_IEEE_GET_UNDERFLOW_MODE),
    proc("ieee_set_rounding_mode", IPROC_IEEE_SET_ROUNDING_MODE),
    proc("ieee_set_underflow_mode", IPROC_IEEE_SET_UNDERFLOW_MODE),
    proc("ieee_selected_real_kind", IPROC_IEEE_SELECTED_REAL_KIND),
};

static constexpr module_entity ieee_features[] = {
    type("ieee_features_type", ITYPE_IEEE_FEATURES),
    value("ieee_datatype", ITYPE_IEEE_FEATURES, IVALUES_DATATYPE),
    value("ieee_denormal", ITYPE_IEEE_FEATURES, IVALUES_DENORMAL),
    value("ieee_divide", ITYPE_IEEE_FEATURES, IVALUES_DIVIDE),
    value("ieee_halting", ITYPE_IEEE_FEATURES, IVALUES_HALTING),
    value("ieee_inf", ITYPE_IEEE_FEATURES, IVALUES_INF),
    value("ieee_nan", ITYPE_IEEE_FEATURES, IVALUES_NAN),
    value("ieee_rounding", ITYPE_IEEE_FEATURES, IVALUES_ROUNDING),
    value("ieee_sqrt", ITYPE_IEEE_FEATURES, IVALUES_SQRT),
    value("ieee_inexact_flag", ITYPE_IEEE_FEATURES, IVALUES_INEXACT_FLAG),
    value("ieee_invalid_flag", ITYPE_IEEE_FEATURES, IVALUES_INVALID_FLAG),
    value("ieee_underflow_flag", ITYPE_IEEE_FEATURES, IVALUES_UNDERFLOW_FLAG),
};

// A module is up to two parts entered one after the other.
struct intrinsic_module {
  const char *name;
  std::span<const module_entity> first, second;
};

static constexpr intrinsic_module modules[] = {
    {"iso_fortran_env", iso_fortran_env, {}},
    {"iso_c_binding", iso_c_binding, {}},
    {"ieee_exceptions", ieee_exceptions, {}},
    {"ieee_arithmetic", ieee_arithmetic, ieee_exceptions},
    {"ieee_features", ieee_features, {}},
    {"zor", {}, {}},
};

// ---------------------------------------------------------------------------
// Entity makers
// ---------------------------------------------------------------------------

static const char *intrinsic_module_name() { return zor_get_string(ZOR_INTRINSIC_MODULE); }

static bool from_intrinsic_module(const zor_symbol *sym) {
  return sym->module != nullptr && strcmp(sym->module, ZOR_INTRINSIC_MODULE) == 0;
}

bool zor_internal_derived(const zor_typespec *ts, internal_type itype) {
  return ts != nullptr && ts->type == BT_DERIVED && ts->derived != nullptr &&
         ts->derived->attr.itype == itype;
}

// A new USE-associated symbol for the module entity `name`, entered in
// the current scope under `local` and declared at `where` (none: the
// current position).  The symbol carries the entity's own name, as symbols
// read from module files carry their true names, so that a renamed entity
// is still recognised as itself.
static zor_symbol *new_entity(const char *name, const char *local, const zor_locus *where) {
  zor_namespace *ns = zor_current_ns;
  zor_symbol *sym = zor_new_symbol(name, ns);
  sym->module = intrinsic_module_name();
  sym->declared_at = where != nullptr ? *where : zor_current_locus;
  sym->attr.use_assoc = 1;
  zor_symtree *st = zor_new_symtree(&ns->sym_root, local);
  st->n.sym = sym;
  sym->refs++;
  return sym;
}

// Calls `make` with a new symbol for every local name of the entity `name`
// that is new to the current scope, and returns how many were made.  A
// local name that already exists becomes ambiguous unless its symbol is
// this same entity of an intrinsic module.
template <typename Make>
static int for_each_local_name(const char *name, Make make) {
  int made = 0;
  const zor_locus *where = nullptr;
  while (const char *local = zor_find_use_name(name, &where)) {
    zor_symtree *st = zor_find_symtree(zor_current_ns->sym_root, local);
    if (st != nullptr) {
      zor_symbol *old = st->n.sym;
      if (!from_intrinsic_module(old) || strcmp(old->name, name) != 0) st->ambiguous = 1;
      continue;
    }
    make(new_entity(name, local, where));
    made++;
  }
  return made;
}

void zor_module_parameter(const char *name, zor_expr *value) {
  for_each_local_name(
      name,
      [&](zor_symbol *sym) {
        sym->attr.flavor = FL_PARAMETER;
        sym->attr.set = 1;
        sym->ts = value->ts;
        sym->value = zor_copy_expr(value);
      });
  zor_free_expr(value);
}

// The module procedures that the language defines as subroutines: C's two
// pointer converters and the IEEE procedures that get or set a flag, a
// mode or the status.  Made functions, a CALL of them would conflict.
static bool module_subroutine(internal_proc iproc) {
  switch (iproc) {
    case IPROC_C_F_POINTER:
    case IPROC_C_F_PROCPOINTER:
    case IPROC_IEEE_GET_FLAG:
    case IPROC_IEEE_GET_HALTING_MODE:
    case IPROC_IEEE_SET_FLAG:
    case IPROC_IEEE_SET_HALTING_MODE:
    case IPROC_IEEE_GET_STATUS:
    case IPROC_IEEE_SET_STATUS:
    case IPROC_IEEE_GET_ROUNDING_MODE:
    case IPROC_IEEE_GET_UNDERFLOW_MODE:
    case IPROC_IEEE_SET_ROUNDING_MODE:
    case IPROC_IEEE_SET_UNDERFLOW_MODE:
      return true;
    default:
      return false;
  }
}

void zor_module_proc(const char *name, internal_proc iproc) {
  if (iproc == IPROC_NONE) zor_internal_error("zor_intrinsic_proc(): got IPROC_NONE");
  zor_namespace *ns = zor_current_ns;
  for_each_local_name(
      name,
      [&](zor_symbol *sym) {
        sym->attr.flavor = FL_PROCEDURE;
        sym->attr.proc = PROC_MODULE;
        sym->attr.if_source = IFSRC_DECL;
        sym->attr.iproc = iproc;
        if (module_subroutine(iproc)) {
          sym->attr.subroutine = 1;
          return;
        }
        sym->attr.function = 1;
        sym->result = sym;
        if (iproc == IPROC_C_LOC || iproc == IPROC_C_FUNLOC) {
          sym->ts.type = BT_DERIVED;
          sym->ts.derived = ns->itypes[iproc == IPROC_C_LOC ? ITYPE_C_PTR : ITYPE_C_FUNPTR];
        } else if (iproc == IPROC_C_ASSOCIATED) {
          sym->ts.type = BT_LOGICAL;
          sym->ts.kind = zor_default_logical_kind();
        }
      });
}

void zor_module_type(const char *name, internal_type itype) {
  zor_namespace *ns = zor_current_ns;
  auto make = [&](zor_symbol *sym) {
    sym->attr.flavor = FL_DERIVED;
    sym->attr.itype = itype;
    sym->component_access = ACCESS_PRIVATE;
    if (ns->itypes[itype] == nullptr) ns->itypes[itype] = sym;
  };
  if (for_each_local_name(name, make) == 0) {
    zor_symbol *sym = new_entity(name, unique_name(), nullptr);
    make(sym);
    sym->attr.used = 1;
  }
}

// The name of the type of code `itype` in the module that defines it.
static const char *internal_type_name(internal_type itype) {
  static constexpr struct {
    internal_type itype;
    const char *name;
  } names[] = {{ITYPE_C_PTR, "c_ptr"},
               {ITYPE_C_FUNPTR, "c_funptr"},
               {ITYPE_IEEE_CLASS, "ieee_class_type"},
               {ITYPE_IEEE_FLAG, "ieee_flag_type"},
               {ITYPE_IEEE_STATUS, "ieee_status_type"},
               {ITYPE_IEEE_ROUND, "ieee_round_type"},
               {ITYPE_IEEE_FEATURES, "ieee_features_type"}};
  for (const auto &n : names)
    if (n.itype == itype) return n.name;
  zor_internal_error("internal_type_name(): Bad type");
}

void zor_module_result_type(internal_proc iproc) {
  switch (iproc) {
    case IPROC_C_LOC: (void)zor_internal_type(ITYPE_C_PTR); break;
    case IPROC_C_FUNLOC: (void)zor_internal_type(ITYPE_C_FUNPTR); break;
    case IPROC_IEEE_CLASS: (void)zor_internal_type(ITYPE_IEEE_CLASS); break;
    default: break;
  }
}

zor_symbol *zor_internal_type(internal_type itype) {
  for (zor_namespace *ns = zor_current_ns; ns != nullptr; ns = ns->parent)
    if (ns->itypes[itype] != nullptr) return ns->itypes[itype];
  // A procedure reached through another module's file arrives without the
  // type of its result; the unit gets a hidden one of its own.
  zor_namespace *top = zor_current_ns;
  while (top->parent != nullptr) top = top->parent;
  zor_symbol *sym = zor_new_symbol(zor_get_string(internal_type_name(itype)), top);
  sym->module = intrinsic_module_name();
  sym->declared_at = zor_current_locus;
  sym->attr.use_assoc = 1;
  sym->attr.flavor = FL_DERIVED;
  sym->attr.itype = itype;
  sym->attr.used = 1;
  sym->component_access = ACCESS_PRIVATE;
  zor_symtree *st = zor_new_symtree(&top->sym_root, unique_name());
  st->n.sym = sym;
  sym->refs++;
  top->itypes[itype] = sym;
  return sym;
}

// ---------------------------------------------------------------------------
// USE of an intrinsic module
// ---------------------------------------------------------------------------

static int integer_value(const module_entity &e) {
  switch (e.source) {
    case VALUE_LITERAL: return e.value;
    case VALUE_INTEGER_KIND: return zor_default_integer_kind(0);
    case VALUE_REAL_KIND: return zor_default_real_kind(0);
    case VALUE_DOUBLE_KIND: return zor_default_double_kind();
    case VALUE_CHARACTER_KIND: return zor_default_character_kind();
    case VALUE_NUMERIC_STORAGE: return 8 * zor_default_integer_kind(1);
  }
  return e.value;
}

// A constant of a module type: a structure without elements whose value is
// the internal value.
static zor_expr *structure_constant(internal_type itype, internal_value ivalue) {
  zor_expr *e = zor_get_expr();
  e->type = EXPR_STRUCTURE;
  e->where = zor_current_locus;
  e->ts.type = BT_DERIVED;
  e->ts.derived = zor_current_ns->itypes[itype];
  e->symbol = e->ts.derived;
  e->value.constructor.ivalue = ivalue;
  return e;
}

static void enter(const module_entity &e) {
  switch (e.kind) {
    case ENTITY_INTEGER: {
      // Default INTEGER, so of kind 8 under -i8.
      zor_expr *v = zor_int_expr(integer_value(e));
      v->ts.kind = zor_default_integer_kind(1);
      zor_module_parameter(e.name, v);
      break;
    }
    case ENTITY_CHARACTER: {
      zor_expr *c = zor_char_expr(1, zor_default_character_kind());
      c->value.character.string[0] = static_cast<char>(e.value);
      zor_module_parameter(e.name, c);
      break;
    }
    case ENTITY_TYPE:
      zor_module_type(e.name, e.itype);
      break;
    case ENTITY_VALUE:
      zor_module_parameter(e.name, structure_constant(e.itype, e.ivalue));
      break;
    case ENTITY_PROC:
      zor_module_proc(e.name, e.iproc);
      break;
  }
}

// Reports every item of the USE statement that named nothing of module
// `name`.
static void report_missing(const char *name) {
  for (zor_use_rename *u = rename_list; u != nullptr; u = u->next) {
    if (u->found) continue;
    if (u->operator_ == -1)
      zor_error("Symbol '%s' referenced at %L not found in module '%s'", u->use_name, &u->where,
                name);
    else if (u->operator_ == INTRINSIC_USER)
      zor_error("User operator '%s' referenced at %L not found in module '%s'", u->use_name,
                &u->where, name);
    else
      zor_error("Intrinsic operator '%s' referenced at %L not found in module '%s'",
                zor_op2string(static_cast<zor_intrinsic_op>(u->operator_)), &u->where, name);
  }
}

int zor_use_internal(const char *name) {
  for (const intrinsic_module &m : modules) {
    if (strcmp(m.name, name) != 0) continue;
    for (const module_entity &e : m.first) enter(e);
    for (const module_entity &e : m.second) enter(e);
    report_missing(name);
    return 0;
  }
  return 1;
}

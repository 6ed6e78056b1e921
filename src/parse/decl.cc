// Declarations, procedure and attribute statements: type declarations,
// derived types, PARAMETER and PROCEDURE declarations, the statements that
// open and close procedures and blocks (FUNCTION, SUBROUTINE, ENTRY, END),
// and the attribute statements.

#include "parse/parse.h"

#include <cstring>

#include "resolve/resolve.h"

zor_locus zor_ts_locus;
char *zor_ts_locus_end;

// ---------------------------------------------------------------------------
// END statements
// ---------------------------------------------------------------------------

// What END means in each construct: its statement, whether a bare END is
// enough, and the keyword that may follow END.
struct end_form {
  zor_statement st;
  bool bare_allowed;
  const char *keyword;
};

static bool end_form_of(zor_compile_state state, const zor_state_data *s,
                        end_form *form) {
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
  zor_locus old_loc = zor_current_locus;
  if (zor_match("end") != MATCH_YES) return MATCH_NO;

  // After CONTAINS, END belongs to the unit that contains the procedures.
  const zor_state_data *s = zor_state_stack;
  if (s->state == COMP_CONTAINS && s->previous != nullptr) s = s->previous;
  const zor_compile_state state = s->state;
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

// ---------------------------------------------------------------------------
// Statement matchers whose statements are not recognised yet.
// ---------------------------------------------------------------------------

match zor_match_data_decl() { return MATCH_NO; }
match zor_match_type_spec(zor_typespec *, int) { return MATCH_NO; }
match zor_match_procedure() { return MATCH_NO; }
match zor_match_parameter() { return MATCH_NO; }
match zor_match_derived_decl() { return MATCH_NO; }
match zor_match_function() { return MATCH_NO; }
match zor_match_subroutine() { return MATCH_NO; }
match zor_match_entry() { return MATCH_NO; }
match zor_match_formal_arglist(zor_symbol *, int, int) { return MATCH_NO; }
match zor_match_modproc() { return MATCH_NO; }
match zor_match_save() { return MATCH_NO; }
match zor_match_private(zor_statement *) { return MATCH_NO; }
match zor_match_public(zor_statement *) { return MATCH_NO; }
match zor_match_intent() { return MATCH_NO; }
match zor_match_intrinsic() { return MATCH_NO; }
match zor_match_optional() { return MATCH_NO; }
match zor_match_allocatable() { return MATCH_NO; }
match zor_match_async() { return MATCH_NO; }
match zor_match_external() { return MATCH_NO; }
match zor_match_bind() { return MATCH_NO; }
match zor_match_value() { return MATCH_NO; }
match zor_match_volatile() { return MATCH_NO; }
match zor_match_protected() { return MATCH_NO; }
match zor_match_target() { return MATCH_NO; }
match zor_match_pointer() { return MATCH_NO; }
match zor_match_dimension() { return MATCH_NO; }
match zor_match_codimension() { return MATCH_NO; }

// Input/output statements.  Every specifier is a row of one table of tags
// (keyword pattern, required type, allowed character values); the matchers
// of OPEN, CLOSE, INQUIRE, FLUSH, WAIT and the file-positioning statements
// read a parenthesised list of them, and READ, WRITE and PRINT add the
// positional unit and format, a namelist group and the input/output list.
// A data transfer statement becomes its own node followed by one transfer
// node per list item and a closing EXEC_DT_END node sharing the record.

#include "parse/parse.h"

#include <cctype>
#include <initializer_list>

#include "resolve/resolve.h"

// The label that stands for the format "*". match_dt_format stores its address in format_label,
// and check_dt_combinations and zor_resolve_dt recognise it by comparing that address, not its
// fields, so it must remain a single shared object.
zor_st_label zor_format_asterisk;

// Fills the shared "*" label in as a defined and referenced FORMAT label with the value -1.
// zor_io_reset clears the same object, so after a reset these values are back only once this has
// run again.
void zor_io_init() {
  zor_format_asterisk = zor_st_label{};
  zor_format_asterisk.value = -1;
  zor_format_asterisk.defined = ST_LABEL_FORMAT;
  zor_format_asterisk.referenced = ST_LABEL_FORMAT;
}

// ---------------------------------------------------------------------------
// The tags
// ---------------------------------------------------------------------------

// An allowed character value of a specifier; `level` is 95 (Fortran 95),
// 2003 (Fortran 2003) or -1 (an extension).
struct opt_value {
  // Must be in lower case: allowed_value folds the program's text to lower case but compares it
  // with this name as it stands. A null name ends the table.
  const char *name;
  int level;
};

// One specifier: its name for messages, its pattern (" keyword = " and %e
// for an expression, %v for a variable the statement assigns, %l for a
// statement label), its required type and its allowed values (none: any).
struct io_tag {
  const char *name;
  const char *spec;
  // Compared for exact equality with the type of the resolved expression. The label tags carry
  // BT_UNKNOWN because they hold no expression: they are read by match_ltag and checked by
  // reference_labels, and do not reach resolve_tag.
  bt type;
  // The table has no count, so it must end with a null name, or the search in allowed_value would
  // run past its end.
  const opt_value *values;
};

static constexpr opt_value ostatus_values[] = {
    {"unknown", 95}, {"old", 95}, {"new", 95}, {"replace", 95},
    {"scratch", 95}, {nullptr, 0}};
static constexpr opt_value cstatus_values[] = {
    {"keep", 95}, {"delete", 95}, {nullptr, 0}};
static constexpr opt_value access_values[] = {
    {"sequential", 95}, {"direct", 95}, {"stream", 2003},
    {"append", -1}, {"transparent", -1}, {nullptr, 0}};
static constexpr opt_value form_values[] = {
    {"formatted", 95}, {"unformatted", 95}, {nullptr, 0}};
static constexpr opt_value blank_values[] = {
    {"null", 95}, {"zero", 95}, {nullptr, 0}};
static constexpr opt_value position_values[] = {
    {"asis", 95}, {"rewind", 95}, {"append", 95}, {nullptr, 0}};
static constexpr opt_value action_values[] = {
    {"read", 95}, {"write", 95}, {"readwrite", 95}, {nullptr, 0}};
static constexpr opt_value delim_values[] = {
    {"none", 95}, {"apostrophe", 95}, {"quote", 95}, {nullptr, 0}};
// Shared by PAD and ADVANCE, which take the same two answers.
static constexpr opt_value yes_no_values[] = {
    {"yes", 95}, {"no", 95}, {nullptr, 0}};
static constexpr opt_value decimal_values[] = {
    {"comma", 2003}, {"point", 2003}, {nullptr, 0}};
static constexpr opt_value convert_values[] = {
    {"native", -1}, {"swap", -1}, {"little_endian", -1},
    {"big_endian", -1}, {nullptr, 0}};

// A keyword has several rows when its meaning depends on the statement. STATUS has one for OPEN
// and one for CLOSE, since 'old' suits the first and 'keep' the second. ACCESS, RECL or POS have a
// %e row where the statement supplies the value and a %v row where INQUIRE returns it. With the
// INQUIRE row, an OPEN would demand a variable and refuse ACCESS='direct'.
static constexpr io_tag
    tag_file{"FILE", " file = %e", BT_CHARACTER, nullptr},
    tag_ostatus{"STATUS", " status = %e", BT_CHARACTER, ostatus_values},
    tag_cstatus{"STATUS", " status = %e", BT_CHARACTER, cstatus_values},
    tag_e_access{"ACCESS", " access = %e", BT_CHARACTER, access_values},
    tag_e_form{"FORM", " form = %e", BT_CHARACTER, form_values},
    tag_e_recl{"RECL", " recl = %e", BT_INTEGER, nullptr},
    tag_e_blank{"BLANK", " blank = %e", BT_CHARACTER, blank_values},
    tag_e_position{"POSITION", " position = %e", BT_CHARACTER, position_values},
    tag_e_action{"ACTION", " action = %e", BT_CHARACTER, action_values},
    tag_e_delim{"DELIM", " delim = %e", BT_CHARACTER, delim_values},
    tag_e_pad{"PAD", " pad = %e", BT_CHARACTER, yes_no_values},
    tag_unit{"UNIT", " unit = %e", BT_INTEGER, nullptr},
    tag_advance{"ADVANCE", " advance = %e", BT_CHARACTER, yes_no_values},
    tag_pos{"POS", " pos = %e", BT_INTEGER, nullptr},
    tag_pos_v{"POS", " pos = %v", BT_INTEGER, nullptr},
    tag_rec{"REC", " rec = %e", BT_INTEGER, nullptr},
    tag_decimal{"DECIMAL", " decimal = %e", BT_CHARACTER, decimal_values},
    tag_convert{"CONVERT", " convert = %e", BT_CHARACTER, convert_values},
    tag_iostat{"IOSTAT", " iostat = %v", BT_INTEGER, nullptr},
    tag_size{"SIZE", " size = %v", BT_INTEGER, nullptr},
    tag_exist{"EXIST", " exist = %v", BT_LOGICAL, nullptr},
    tag_opened{"OPENED", " opened = %v", BT_LOGICAL, nullptr},
    tag_nextrec{"NEXTREC", " nextrec = %v", BT_INTEGER, nullptr},
    tag_s_blank{"BLANK", " blank = %v", BT_CHARACTER, nullptr},
    tag_s_position{"POSITION", " position = %v", BT_CHARACTER, nullptr},
    tag_s_action{"ACTION", " action = %v", BT_CHARACTER, nullptr},
    tag_read{"READ", " read = %v", BT_CHARACTER, nullptr},
    tag_write{"WRITE", " write = %v", BT_CHARACTER, nullptr},
    tag_s_form{"FORM", " form = %v", BT_CHARACTER, nullptr},
    tag_formatted{"FORMATTED", " formatted = %v", BT_CHARACTER, nullptr},
    tag_unformatted{"UNFORMATTED", " unformatted = %v", BT_CHARACTER, nullptr},
    tag_readwrite{"READWRITE", " readwrite = %v", BT_CHARACTER, nullptr},
    tag_s_delim{"DELIM", " delim = %v", BT_CHARACTER, nullptr},
    tag_s_pad{"PAD", " pad = %v", BT_CHARACTER, nullptr},
    tag_iolength{"IOLENGTH", " iolength = %v", BT_INTEGER, nullptr},
    tag_iomsg{"IOMSG", " iomsg = %v", BT_CHARACTER, nullptr},
    tag_id{"ID", " id = %e", BT_INTEGER, nullptr},
    tag_named{"NAMED", " named = %v", BT_LOGICAL, nullptr},
    tag_name{"NAME", " name = %v", BT_CHARACTER, nullptr},
    tag_number{"NUMBER", " number = %v", BT_INTEGER, nullptr},
    tag_s_access{"ACCESS", " access = %v", BT_CHARACTER, nullptr},
    tag_sequential{"SEQUENTIAL", " sequential = %v", BT_CHARACTER, nullptr},
    tag_direct{"DIRECT", " direct = %v", BT_CHARACTER, nullptr},
    tag_s_recl{"RECL", " recl = %v", BT_INTEGER, nullptr},
    tag_err{"ERR", " err = %l", BT_UNKNOWN, nullptr},
    tag_end{"END", " end = %l", BT_UNKNOWN, nullptr},
    tag_eor{"EOR", " eor = %l", BT_UNKNOWN, nullptr};

// The data transfer statement being matched; its list items look at the
// unit.  None outside READ, WRITE and PRINT.
static zor_dt *current_dt;
// How many implied DOs of input/output lists are open at this moment. match_io_iterator raises and
// lowers it around one call, so it returns to its old value on success and on failure alike.
static int io_nesting;

// Puts the matcher state back to its start. The pointer to the current record is dropped, not
// freed, because the record belongs to the matcher that allocated it or to the statement built
// from it.
void zor_io_reset() {
  zor_format_asterisk = zor_st_label{};
  current_dt = nullptr;
  io_nesting = 0;
}

// ---------------------------------------------------------------------------
// Freeing
// ---------------------------------------------------------------------------

void zor_free_open(zor_open *o) {
  if (o == nullptr) return;
  // A new expression member of the record has to be added to this list, or its tree stays
  // allocated when the record goes. The label `err` is not released with the record.
  for (zor_expr *e : {o->unit, o->file, o->status, o->access, o->form,
                      o->recl, o->decimal, o->blank, o->position, o->action,
                      o->delim, o->pad, o->iostat, o->convert})
    zor_free_expr(e);
  zor_free(o);
}

void zor_free_close(zor_close *c) {
  if (c == nullptr) return;
  zor_free_expr(c->unit);
  zor_free_expr(c->status);
  zor_free_expr(c->iostat);
  zor_free(c);
}

void zor_free_filepos(zor_filepos *fp) {
  if (fp == nullptr) return;
  zor_free_expr(fp->unit);
  zor_free_expr(fp->iostat);
  zor_free(fp);
}

void zor_free_flush(zor_flush *f) {
  if (f == nullptr) return;
  zor_free_expr(f->unit);
  zor_free_expr(f->iostat);
  zor_free_expr(f->iomsg);
  zor_free(f);
}

void zor_free_wait(zor_wait *w) {
  if (w == nullptr) return;
  zor_free_expr(w->unit);
  zor_free_expr(w->id);
  zor_free_expr(w->iostat);
  zor_free_expr(w->iomsg);
  zor_free(w);
}

void zor_free_inquire(zor_inquire *q) {
  if (q == nullptr) return;
  for (zor_expr *e :
       {q->unit, q->file, q->iostat, q->exist, q->opened, q->number, q->named,
        q->name, q->access, q->sequential, q->direct, q->form, q->formatted,
        q->unformatted, q->recl, q->nextrec, q->blank, q->position, q->action,
        q->read, q->write, q->readwrite, q->delim, q->pad, q->pos,
        q->iolength, q->size})
    zor_free_expr(e);
  zor_free(q);
}

void zor_free_dt(zor_dt *dt) {
  if (dt == nullptr) return;
  // `ambig` can be listed beside io_unit and format_expr because zor_resolve_dt clears it when it
  // hands its expression to one of them; otherwise the same tree would be freed twice here.
  for (zor_expr *e : {dt->io_unit, dt->format_expr, dt->rec, dt->advance,
                      dt->iostat, dt->size, dt->ambig, dt->pos, dt->decimal})
    zor_free_expr(e);
  zor_free(dt);
}

// Frees the record that hangs on a statement node, chosen by the node's type, since `ext` gives no
// hint of which member is in use.
void zor_free_io_record(zor_code *c) {
  switch (c->type) {
  case EXEC_OPEN: zor_free_open(c->ext.open); break;
  case EXEC_CLOSE: zor_free_close(c->ext.close); break;
  case EXEC_FLUSH: zor_free_flush(c->ext.flush); break;
  case EXEC_WAIT: zor_free_wait(c->ext.wait); break;
  case EXEC_INQUIRE: zor_free_inquire(c->ext.inquire); break;
  case EXEC_BACKSPACE: case EXEC_ENDFILE: case EXEC_REWIND:
    zor_free_filepos(c->ext.filepos);
    break;
  // PRINT is covered too, because finish_dt turns it into an EXEC_WRITE node.
  case EXEC_READ: case EXEC_WRITE: zor_free_dt(c->ext.dt); break;
  // EXEC_DT_END must stay in this branch: its `ext.dt` is the record of the READ or WRITE node
  // before it, and freeing it here as well would release that record twice.
  default: break;
  }
}

// ---------------------------------------------------------------------------
// One specifier
// ---------------------------------------------------------------------------

// An expression specifier.
static match match_etag(const io_tag *tag, zor_expr **v) {
  zor_expr *result = nullptr;
  match m = zor_match(tag->spec, &result);
  if (m != MATCH_YES) return m;
  // The test comes after the match, so the repeated specifier has already been read. The first
  // value stays in the record and is freed with it; only the new one is freed here.
  if (*v != nullptr) {
    zor_error("Duplicate %s specification at %C", tag->name);
    zor_free_expr(result);
    return MATCH_ERROR;
  }
  *v = result;
  return MATCH_YES;
}

// A variable specifier that the statement assigns; an output one (IOSTAT
// and the like) must not be an active DO variable either.
static match match_vtag_kind(const io_tag *tag, zor_expr **v, bool output) {
  zor_expr *result = nullptr;
  match m = zor_match(tag->spec, &result);
  if (m != MATCH_YES) return m;
  // Simplified before the test below, which then judges the reduced expression and not the form in
  // which it was written.
  if (zor_simplify_expr(result) == FAILURE) {
    zor_free_expr(result);
    return MATCH_ERROR;
  }
  if (result->type != EXPR_VARIABLE || result->symbol == nullptr) {
    zor_error("Value of tag '%s' at %C must be a VARIABLE", tag->name);
    zor_free_expr(result);
    return MATCH_ERROR;
  }
  if (*v != nullptr) {
    zor_error("Duplicate %s specification at %C", tag->name);
    zor_free_expr(result);
    return MATCH_ERROR;
  }
  // From here the expression is known to be a variable with a symbol, which the INTENT and PURE
  // tests need. The record receives it only after these tests, so each error path frees `result`
  // itself.
  zor_symbol *sym = result->symbol;
  if (sym->attr.dummy && sym->attr.intent == INTENT_IN) {
    zor_error("Variable tag cannot be INTENT(IN) at %C");
    zor_free_expr(result);
    return MATCH_ERROR;
  }
  if (zor_pure(nullptr) && zor_impure_variable(sym)) {
    zor_error("Variable tag cannot be assigned in PURE procedure at %C");
    zor_free_expr(result);
    return MATCH_ERROR;
  }
  // The outcome is discarded: the specifier is stored and the match succeeds whatever the check
  // returns.
  if (output) (void)zor_check_do_variable(sym, &result->where);
  *v = result;
  return MATCH_YES;
}

static match match_vtag(const io_tag *tag, zor_expr **v) {
  return match_vtag_kind(tag, v, false);
}

static match match_out_tag(const io_tag *tag, zor_expr **v) {
  return match_vtag_kind(tag, v, true);
}

// A label specifier; its position is stored in `where` when given.
static match match_ltag(const io_tag *tag, zor_st_label **label,
                        zor_locus *where = nullptr) {
  // zor_match writes straight into the record's label, so the earlier one is saved and put back
  // whenever this match does not succeed. That also keeps the first label in place when the
  // specifier is repeated.
  zor_st_label *old = *label;
  zor_locus at = zor_current_locus;
  match m = zor_match(tag->spec, label);
  if (m == MATCH_YES && old != nullptr) {
    zor_error("Duplicate %s label specification at %C", tag->name);
    *label = old;
    return MATCH_ERROR;
  }
  if (m != MATCH_YES) {
    *label = old;
    return m;
  }
  // The position from before the keyword. A label carries no expression with a locus of its own,
  // so the messages about END and EOR in check_dt_combinations point here.
  if (where != nullptr) *where = at;
  return MATCH_YES;
}

// Tries each specifier in order; the first one that does not say MATCH_NO
// decides.
#define TRY(call)                         \
  do {                                    \
    match m_ = (call);                    \
    if (m_ != MATCH_NO) return m_;        \
  } while (0)

// ---------------------------------------------------------------------------
// Statements with a specifier list
// ---------------------------------------------------------------------------

// ( [unit ,] specifier [, specifier ...] )  then the end; `element` tries
// the statement's specifiers on the record.  The first item may be the
// positional unit.  MATCH_NO when no "(" follows.
template <typename R>
static match match_spec_list(R *rec, match (*element)(R *), zor_expr **unit,
                             zor_statement st) {
  // The record is not freed on any path of this function; that is left to the caller, also for
  // MATCH_NO, where nothing has been stored yet.
  if (zor_match_char('(') != MATCH_YES) return MATCH_NO;
  // The specifiers are tried before the positional unit, because an expression match on FILE='x'
  // would take FILE for a variable and then stop at the "=".
  match m = element(rec);
  if (m == MATCH_ERROR) return m;
  if (m == MATCH_NO) {
    // Example: in CLOSE (10, STATUS='keep') no specifier fits "10", so it is stored as the unit,
    // and the loop then reads STATUS. In CLOSE () neither attempt matches and the result is a
    // syntax error.
    m = zor_match_expr(unit);
    if (m == MATCH_ERROR) return m;
    if (m == MATCH_NO) goto syntax;
  }
  for (;;) {
    if (zor_match_char(')') == MATCH_YES) break;
    if (zor_match_char(',') != MATCH_YES) goto syntax;
    // After the first item only keyword specifiers are accepted. A UNIT= that follows a positional
    // unit finds the field filled and is reported by match_etag as a duplicate.
    m = element(rec);
    if (m == MATCH_ERROR) return m;
    if (m == MATCH_NO) goto syntax;
  }
  if (zor_match_eos() != MATCH_YES) goto syntax;
  return MATCH_YES;

syntax:
  zor_syntax_error(st);
  return MATCH_ERROR;
}

// The checks that close OPEN, CLOSE, FLUSH and WAIT once their specifier
// list was read with result `m`: the unit must have been given (else the
// error `missing_unit`) and the statement may not stand in a PURE procedure
// (else the error `in_pure`).  The record is freed unless the result is
// MATCH_YES.
template <typename R>
static match check_unit_statement(match m, R *rec, const zor_expr *unit,
                                  void (*free_record)(R *),
                                  const char *missing_unit, const char *in_pure) {
  // Both checks run only on a list that was read without error, so a statement that already
  // produced a message does not get a second one. The first failing check also turns the second
  // off.
  if (m == MATCH_YES && unit == nullptr) {
    zor_error(missing_unit);
    m = MATCH_ERROR;
  }
  if (m == MATCH_YES && zor_pure(nullptr)) {
    zor_error(in_pure);
    m = MATCH_ERROR;
  }
  // MATCH_NO frees the record as well, so the callers can return the result at once without any
  // clean-up.
  if (m != MATCH_YES) free_record(rec);
  return m;
}

// The answer MATCH_NO means that each row has declined. match_spec_list takes that as a positional
// unit for the first item and as a syntax error for a later one. The rows rely on the record's
// pointers starting out null, since a filled field counts as a duplicate.
static match open_element(zor_open *o) {
  TRY(match_etag(&tag_unit, &o->unit));
  TRY(match_out_tag(&tag_iostat, &o->iostat));
  TRY(match_etag(&tag_file, &o->file));
  TRY(match_etag(&tag_ostatus, &o->status));
  TRY(match_etag(&tag_e_access, &o->access));
  TRY(match_etag(&tag_e_form, &o->form));
  TRY(match_etag(&tag_e_recl, &o->recl));
  TRY(match_etag(&tag_e_blank, &o->blank));
  TRY(match_etag(&tag_e_position, &o->position));
  TRY(match_etag(&tag_e_action, &o->action));
  TRY(match_etag(&tag_e_delim, &o->delim));
  TRY(match_etag(&tag_e_pad, &o->pad));
  TRY(match_etag(&tag_decimal, &o->decimal));
  TRY(match_ltag(&tag_err, &o->err));
  TRY(match_etag(&tag_convert, &o->convert));
  return MATCH_NO;
}

// OPEN ( [unit ,] open-spec-list )
match zor_match_open() {
  auto *o = static_cast<zor_open *>(zor_getmem(sizeof(zor_open)));
  o->where = zor_current_locus;
  match m = match_spec_list(o, open_element, &o->unit, ST_OPEN);
  // This has to be a separate statement after the list was read: `o->unit` is passed by value, and
  // merging the two calls into one expression could read it before match_spec_list has filled it.
  m = check_unit_statement(m, o, o->unit, zor_free_open,
                           "Missing unit specification in OPEN statement at %C",
                           "OPEN statement not allowed in PURE procedure at %C");
  if (m != MATCH_YES) return m;
  new_st.type = EXEC_OPEN;
  // The statement node takes over the record here; zor_free_io_record releases it later.
  new_st.ext.open = o;
  return MATCH_YES;
}

// STATUS uses the CLOSE row, whose table allows KEEP and DELETE, not the row of OPEN.
static match close_element(zor_close *c) {
  TRY(match_etag(&tag_unit, &c->unit));
  TRY(match_etag(&tag_cstatus, &c->status));
  TRY(match_out_tag(&tag_iostat, &c->iostat));
  TRY(match_ltag(&tag_err, &c->err));
  return MATCH_NO;
}

// CLOSE ( [unit ,] close-spec-list )
match zor_match_close() {
  auto *c = static_cast<zor_close *>(zor_getmem(sizeof(zor_close)));
  match m = match_spec_list(c, close_element, &c->unit, ST_CLOSE);
  m = check_unit_statement(m, c, c->unit, zor_free_close,
                           "Missing unit specification in CLOSE statement at %C",
                           "CLOSE statement not allowed in PURE procedure at %C");
  if (m != MATCH_YES) return m;
  new_st.type = EXEC_CLOSE;
  new_st.ext.close = c;
  return MATCH_YES;
}

static match filepos_element(zor_filepos *fp) {
  TRY(match_etag(&tag_unit, &fp->unit));
  TRY(match_out_tag(&tag_iostat, &fp->iostat));
  TRY(match_ltag(&tag_err, &fp->err));
  return MATCH_NO;
}

// BACKSPACE, REWIND, END FILE:  ( file-position-spec-list ) or a unit.
static match match_filepos(zor_statement st, zor_exec_op op) {
  auto *fp = static_cast<zor_filepos *>(zor_getmem(sizeof(zor_filepos)));
  match m = match_spec_list(fp, filepos_element, &fp->unit, st);
  // MATCH_NO means that no "(" was found, so the record is still empty and the form with a bare
  // unit, as in REWIND 10, is tried. Without a blank after the keyword the statement is declined
  // with no message.
  if (m == MATCH_NO) {
    if (zor_match_space() != MATCH_YES) {
      zor_free_filepos(fp);
      return MATCH_NO;
    }
    m = zor_match_expr(&fp->unit);
    // Covers a missing unit and text left over after it. A MATCH_ERROR from the expression skips
    // this and goes on to the clean-up without a second message.
    if (m == MATCH_NO || (m == MATCH_YES && zor_match_eos() != MATCH_YES)) {
      zor_syntax_error(st);
      m = MATCH_ERROR;
    }
  }
  if (m == MATCH_YES && zor_pure(nullptr)) {
    zor_error("%s statement not allowed in PURE procedure at %C",
              zor_ascii_statement(st));
    m = MATCH_ERROR;
  }
  if (m != MATCH_YES) {
    zor_free_filepos(fp);
    return m;
  }
  new_st.type = op;
  new_st.ext.filepos = fp;
  return MATCH_YES;
}

match zor_match_backspace() { return match_filepos(ST_BACKSPACE, EXEC_BACKSPACE); }
match zor_match_rewind() { return match_filepos(ST_REWIND, EXEC_REWIND); }
match zor_match_endfile() { return match_filepos(ST_END_FILE, EXEC_ENDFILE); }

static match flush_element(zor_flush *f) {
  TRY(match_etag(&tag_unit, &f->unit));
  TRY(match_out_tag(&tag_iostat, &f->iostat));
  TRY(match_out_tag(&tag_iomsg, &f->iomsg));
  TRY(match_ltag(&tag_err, &f->err));
  return MATCH_NO;
}

// FLUSH ( flush-spec-list ) or FLUSH unit
match zor_match_flush() {
  auto *f = static_cast<zor_flush *>(zor_getmem(sizeof(zor_flush)));
  match m = match_spec_list(f, flush_element, &f->unit, ST_FLUSH);
  // FLUSH 10 arrives here, since no "(" follows. FLUSH alone finds no expression and is a syntax
  // error; FLUSH (10) has been dealt with by match_spec_list.
  if (m == MATCH_NO) {
    m = zor_match_expr(&f->unit);
    if (m == MATCH_NO || (m == MATCH_YES && zor_match_eos() != MATCH_YES)) {
      zor_syntax_error(ST_FLUSH);
      m = MATCH_ERROR;
    }
  }
  m = check_unit_statement(m, f, f->unit, zor_free_flush,
                           "Missing unit specification in FLUSH statement at %C",
                           "FLUSH statement not allowed in PURE procedure at %C");
  if (m != MATCH_YES) return m;
  new_st.type = EXEC_FLUSH;
  new_st.ext.flush = f;
  return MATCH_YES;
}

static match wait_element(zor_wait *w) {
  TRY(match_etag(&tag_unit, &w->unit));
  TRY(match_etag(&tag_id, &w->id));
  TRY(match_out_tag(&tag_iostat, &w->iostat));
  TRY(match_out_tag(&tag_iomsg, &w->iomsg));
  TRY(match_ltag(&tag_err, &w->err));
  TRY(match_ltag(&tag_end, &w->end));
  TRY(match_ltag(&tag_eor, &w->eor));
  return MATCH_NO;
}

// WAIT ( wait-spec-list )
match zor_match_wait() {
  auto *w = static_cast<zor_wait *>(zor_getmem(sizeof(zor_wait)));
  match m = match_spec_list(w, wait_element, &w->unit, ST_WAIT);
  m = check_unit_statement(m, w, w->unit, zor_free_wait,
                           "Missing unit specification in WAIT statement at %C",
                           "WAIT statement not allowed in PURE procedure at %C");
  if (m != MATCH_YES) return m;
  new_st.type = EXEC_WAIT;
  new_st.ext.wait = w;
  return MATCH_YES;
}

// IOSTAT, NUMBER, RECL, NEXTREC and SIZE go through match_out_tag, which adds the check against
// active DO variables; the other variable specifiers use match_vtag, which leaves it out. UNIT and
// FILE are ordinary expressions, and zor_resolve_inquire decides later whether the right one of
// them was given.
static match inquire_element(zor_inquire *q) {
  TRY(match_etag(&tag_unit, &q->unit));
  TRY(match_etag(&tag_file, &q->file));
  TRY(match_ltag(&tag_err, &q->err));
  TRY(match_out_tag(&tag_iostat, &q->iostat));
  TRY(match_vtag(&tag_exist, &q->exist));
  TRY(match_vtag(&tag_opened, &q->opened));
  TRY(match_vtag(&tag_named, &q->named));
  TRY(match_vtag(&tag_name, &q->name));
  TRY(match_out_tag(&tag_number, &q->number));
  TRY(match_vtag(&tag_s_access, &q->access));
  TRY(match_vtag(&tag_sequential, &q->sequential));
  TRY(match_vtag(&tag_direct, &q->direct));
  TRY(match_vtag(&tag_s_form, &q->form));
  TRY(match_vtag(&tag_formatted, &q->formatted));
  TRY(match_vtag(&tag_unformatted, &q->unformatted));
  TRY(match_out_tag(&tag_s_recl, &q->recl));
  TRY(match_out_tag(&tag_nextrec, &q->nextrec));
  TRY(match_vtag(&tag_s_blank, &q->blank));
  TRY(match_vtag(&tag_s_position, &q->position));
  TRY(match_vtag(&tag_s_action, &q->action));
  TRY(match_vtag(&tag_read, &q->read));
  TRY(match_vtag(&tag_write, &q->write));
  TRY(match_vtag(&tag_readwrite, &q->readwrite));
  TRY(match_vtag(&tag_s_delim, &q->delim));
  TRY(match_vtag(&tag_s_pad, &q->pad));
  TRY(match_vtag(&tag_pos_v, &q->pos));
  TRY(match_vtag(&tag_iolength, &q->iolength));
  TRY(match_out_tag(&tag_size, &q->size));
  return MATCH_NO;
}

static match match_io_list(io_kind k, zor_code **result);

// INQUIRE ( inquire-spec-list )
// INQUIRE ( IOLENGTH = variable ) output-item-list
match zor_match_inquire() {
  if (zor_match_char('(') != MATCH_YES) return MATCH_NO;
  // Allocated only after the "(" was seen, so the MATCH_NO above has nothing to free.
  auto *q = static_cast<zor_inquire *>(zor_getmem(sizeof(zor_inquire)));
  q->where = zor_current_locus;
  zor_code *list = nullptr;

  match m = inquire_element(q);
  if (m == MATCH_ERROR) goto cleanup;
  if (m == MATCH_NO) {
    m = zor_match_expr(&q->unit);
    if (m == MATCH_ERROR) goto cleanup;
    if (m == MATCH_NO) goto syntax;
  }

  // IOLENGTH selects the second form of the statement only as the first item. It must then be
  // followed at once by ")" and the output list; the loop below rejects it in any later place.
  if (q->iolength != nullptr) {
    if (zor_match_char(')') != MATCH_YES) goto syntax;
    // With no current record, internal_unit answers false for the list items and the closing
    // EXEC_DT_END node gets a null record.
    current_dt = nullptr;
    m = match_io_list(M_INQUIRE, &list);
    if (m == MATCH_ERROR) goto cleanup;
    if (m == MATCH_NO) goto syntax;
    new_st.type = EXEC_IOLENGTH;
    new_st.expr = q->iolength;
    new_st.next = list;
    // The variable now belongs to new_st.expr. Clearing the field keeps zor_free_inquire from
    // freeing it along with the rest of the record.
    q->iolength = nullptr;
    zor_free_inquire(q);
    return MATCH_YES;
  }

  for (;;) {
    if (zor_match_char(')') == MATCH_YES) break;
    if (zor_match_char(',') != MATCH_YES) goto syntax;
    m = inquire_element(q);
    if (m == MATCH_ERROR) goto cleanup;
    if (m == MATCH_NO) goto syntax;
    // Reached by, for example, INQUIRE (UNIT=10, IOLENGTH=n), where IOLENGTH stands after another
    // specifier.
    if (q->iolength != nullptr) {
      zor_error("IOLENGTH tag invalid in INQUIRE statement at %C");
      goto cleanup;
    }
  }
  if (zor_match_eos() != MATCH_YES) goto syntax;
  // Applies to the first form only, as the IOLENGTH form has already returned.
  if (zor_pure(nullptr)) {
    zor_error("INQUIRE statement not allowed in PURE procedure at %C");
    goto cleanup;
  }
  new_st.type = EXEC_INQUIRE;
  new_st.ext.inquire = q;
  return MATCH_YES;

syntax:
  zor_syntax_error(ST_INQUIRE);
cleanup:
  zor_free_inquire(q);
  return MATCH_ERROR;
}

// ---------------------------------------------------------------------------
// Input/output lists
// ---------------------------------------------------------------------------

static const char *io_kind_name(io_kind k) {
  switch (k) {
  case M_READ: return "READ";
  case M_WRITE: return "WRITE";
  case M_PRINT: return "PRINT";
  case M_INQUIRE: return "INQUIRE";
  }
  return "";
}

// The unit of the current statement is an internal file.
static bool internal_unit() {
  // Judged by the type of the unit, so the default unit, an INTEGER constant, is not internal. The
  // null tests cover INQUIRE, which has no current record, and a control list that gave no unit.
  return current_dt != nullptr && current_dt->io_unit != nullptr &&
         current_dt->io_unit->ts.type == BT_CHARACTER;
}

static match match_io_element(io_kind k, zor_code **result);
static match io_iterator_rest(io_kind k, zor_locus old_loc, zor_locus where,
                              zor_code **result);

// Implied DOs in an I/O list nest no deeper than expressions do: each
// level is a frame of the matcher's recursion.
constexpr int MAX_IO_NESTING = ZOR_MAX_EXPR_DEPTH;

// ( item [, item ...] , iterator )
static match match_io_iterator(io_kind k, zor_code **result) {
  // Two positions are kept: `old_loc`, before any blanks, is where a failed attempt goes back to,
  // and `where`, at the "(", becomes the position of the EXEC_DO node.
  const zor_locus old_loc = zor_current_locus;
  zor_gobble_whitespace();
  const zor_locus where = zor_current_locus;
  if (zor_match_char('(') != MATCH_YES) return MATCH_NO;
  // "(/" opens an array constructor, which is an expression item.
  if (zor_peek_char() == '/') {
    // The "(" has been consumed by now, so the position is put back for the expression matcher to
    // read the array constructor from its start.
    zor_current_locus = old_loc;
    return MATCH_NO;
  }
  if (io_nesting >= MAX_IO_NESTING)
    zor_fatal_error("Implied DO in I/O list nested more than %d deep at %C",
                    MAX_IO_NESTING);
  // The rest is read in a function of its own so that its many exits all come back through the
  // decrement below.
  io_nesting++;
  match m = io_iterator_rest(k, old_loc, where, result);
  io_nesting--;
  return m;
}

// The rest of an implied DO whose "(" at `where` was read; on MATCH_NO the
// position goes back to `old_loc`.
static match io_iterator_rest(io_kind k, zor_locus old_loc, zor_locus where,
                              zor_code **result) {

  zor_code *head = nullptr, *tail = nullptr, *item = nullptr;
  zor_iterator *iter = nullptr;
  match m = match_io_element(k, &head);
  tail = head;
  // A "(" may also start a plain expression. In (a+b)*c the first item a+b is not followed by a
  // comma, so the answer is MATCH_NO and match_io_element reads the text again as an expression.
  // An error in the item is passed on unchanged.
  if (m != MATCH_YES || zor_match_char(',') != MATCH_YES) {
    if (m != MATCH_ERROR) m = MATCH_NO;
    goto cleanup;
  }

  iter = static_cast<zor_iterator *>(zor_getmem(sizeof(zor_iterator)));
  // Each round tries the iterator first, since its "i = 1, 3" would otherwise be read as an item
  // "i". For (a, b, i=1,3), round 1 finds no iterator and appends b, and round 2 matches i=1,3 and
  // leaves the loop.
  for (int n = 1;; n++) {
    m = zor_match_iterator(iter);
    if (m == MATCH_ERROR) goto cleanup;
    if (m == MATCH_YES) break;

    m = match_io_element(k, &item);
    if (m == MATCH_ERROR) goto cleanup;
    if (m == MATCH_NO) {
      if (n > 2) goto syntax;
      goto cleanup;
    }
    tail = zor_append_code(tail, item);
    if (zor_match_char(',') != MATCH_YES) {
      // A short list may still be something else: the complex constant (1.0, 2.0) stops here in
      // round 1 and is read again as an expression. From round 3 on, that is with four items as in
      // (a, b, c, d), it is reported as a bad implied DO.
      if (n > 2) goto syntax;
      m = MATCH_NO;
      goto cleanup;
    }
  }

  if (zor_match_char(')') != MATCH_YES) goto syntax;
  if (iter->var->symbol != nullptr) {
    (void)zor_check_do_variable(iter->var->symbol, &iter->var->where);
    // READ would overwrite the variable that controls the loop, as in READ *, (i, i=1,3). In
    // (a(i), i=1,3) the item's symbol is `a`, so using the iterator as a subscript passes.
    if (k == M_READ)
      for (zor_code *c = head; c != nullptr; c = c->next)
        if (c->type == EXEC_TRANSFER && c->expr != nullptr &&
            c->expr->type == EXPR_VARIABLE &&
            c->expr->symbol == iter->var->symbol) {
          zor_error("Iterator variable '%s' cannot appear in a READ io-list "
                    "at %L", c->expr->symbol->name, &c->expr->where);
          m = MATCH_ERROR;
          goto cleanup;
        }
  }
  {
    // The node takes over the iterator and the chain of items as its body, so the function must
    // return before `cleanup`, which frees both.
    zor_code *c = zor_get_code(EXEC_DO, &where);
    c->ext.iterator = iter;
    c->block = head;
    *result = c;
  }
  return MATCH_YES;

syntax:
  zor_error("Syntax error in I/O iterator at %C");
  m = MATCH_ERROR;
cleanup:
  zor_free_iterator(iter, 1);
  zor_free_statements(head);
  // The position is put back after an error too, not only for MATCH_NO. The code read so far was
  // freed just above, so a new attempt starts from nothing.
  zor_current_locus = old_loc;
  return m;
}

// One item of a list: an implied DO, a variable (READ) or an expression.
static match match_io_element(io_kind k, zor_code **result) {
  match m = match_io_iterator(k, result);
  // An implied DO that matched or failed with an error is final; only MATCH_NO lets the text be
  // read again as a variable or an expression.
  if (m != MATCH_NO) return m;

  zor_gobble_whitespace();
  const zor_locus where = zor_current_locus;
  zor_expr *expr = nullptr;
  if (k == M_READ) {
    // READ needs something it can store into, so a constant or a parenthesised expression such as
    // (a) ends in the error below.
    m = zor_match_variable(&expr, 0, 0, 0);
    if (m == MATCH_NO) {
      zor_error("Expected variable in READ statement at %C");
      return MATCH_ERROR;
    }
  } else {
    m = zor_match_expr(&expr);
    if (m == MATCH_NO) {
      zor_error("Expected expression in %s statement at %C", io_kind_name(k));
      return MATCH_ERROR;
    }
  }
  if (m != MATCH_YES) return m;

  zor_symbol *sym = expr->symbol;
  if (k == M_READ && sym != nullptr) {
    if (sym->attr.dummy && sym->attr.intent == INTENT_IN) {
      zor_error("Variable '%s' in input list at %C cannot be INTENT(IN)",
                sym->name);
      zor_free_expr(expr);
      return MATCH_ERROR;
    }
    // Concerns only a READ from an internal file. In a PURE procedure an external unit is refused
    // for the whole statement by resolve_dt_unit.
    if (internal_unit() && zor_pure(nullptr) && zor_impure_variable(sym)) {
      zor_error("Cannot read to variable '%s' in PURE procedure at %C",
                sym->name);
      zor_free_expr(expr);
      return MATCH_ERROR;
    }
    (void)zor_check_do_variable(sym, &expr->where);
  } else if ((k == M_WRITE || k == M_PRINT) && internal_unit() &&
             current_dt->io_unit->type == EXPR_VARIABLE &&
             current_dt->io_unit->symbol != nullptr && zor_pure(nullptr) &&
             zor_impure_variable(current_dt->io_unit->symbol)) {
    zor_error("Cannot write to internal file unit '%s' at %C inside a PURE "
              "procedure", current_dt->io_unit->symbol->name);
    zor_free_expr(expr);
    return MATCH_ERROR;
  }

  // Each item becomes a node of its own, and the node owns the expression from here on; the error
  // paths above had to free it themselves.
  zor_code *c = zor_get_code(EXEC_TRANSFER, &where);
  c->expr = expr;
  c->ext.transfer = k;
  *result = c;
  return MATCH_YES;
}

// [item [, item ...]] up to the end of the statement, followed by the
// closing EXEC_DT_END node (which shares the current data transfer record,
// if any).  The chain is stored in *result even when the list is empty.
static match match_io_list(io_kind k, zor_code **result) {
  zor_code *head = nullptr, *tail = nullptr;
  if (zor_match_eos() != MATCH_YES) {
    // The group already names the variables to transfer, so any text after the control list is an
    // error. The list may be empty, which is why the end of the statement is tested first.
    if (current_dt != nullptr && current_dt->namelist != nullptr) {
      zor_error("NAMELIST I/O statement at %C must not have an I/O list");
      return MATCH_ERROR;
    }
    for (;;) {
      zor_code *item = nullptr;
      match m = match_io_element(k, &item);
      if (m == MATCH_NO) goto syntax;
      if (m == MATCH_ERROR) goto cleanup;
      // Only the first item sets the head; `tail` moves on with each item and is what the next one
      // is linked to.
      if (head == nullptr) head = item;
      tail = zor_append_code(tail, item);
      if (zor_match_eos() == MATCH_YES) break;
      if (zor_match_char(',') != MATCH_YES) goto syntax;
    }
  }
  {
    zor_code *end = zor_get_code(EXEC_DT_END, nullptr);
    end->ext.dt = current_dt;
    // With an empty list the closing node is itself the whole chain, as there is no tail to link
    // it to.
    if (head == nullptr) head = end;
    zor_append_code(tail, end);
    // `tail` is deliberately not updated with the closing node above: it is still null after an
    // empty list, and that is how PRINT * differs from PRINT *, x here. zor_resolve_dt passes the
    // flag to the check of a constant format.
    if (current_dt != nullptr) current_dt->have_data_item = tail != nullptr;
  }
  *result = head;
  return MATCH_YES;

syntax:
  zor_error("Syntax error in %s statement at %C", io_kind_name(k));
cleanup:
  zor_free_statements(head);
  return MATCH_ERROR;
}

// ---------------------------------------------------------------------------
// READ, WRITE, PRINT
// ---------------------------------------------------------------------------

// Whether a character literal starts here: a quote, or a kind made of
// digits or "_" directly followed by one.
static bool character_literal_follows() {
  // This is lookahead only: the position is restored on both outcomes.
  zor_locus start = zor_current_locus;
  zor_gobble_whitespace();
  int c = zor_next_char();
  bool found = c == '\'' || c == '"';
  if (!found && (isdigit(c) || c == '_' || zor_varchar(c, true))) {
    while (isdigit(c) || zor_varchar(c, false)) {
      // Only the first underscore is examined. In 1_'(a)' the digit is skipped, the "_" is
      // followed by a quote and the answer is true. In a name such as a_b the next character is
      // "b", and the answer is false.
      if (c == '_') {
        int q = zor_next_char();
        found = q == '\'' || q == '"';
        break;
      }
      c = zor_next_char();
    }
  }
  zor_current_locus = start;
  return found;
}

// *, a FORMAT label, a namelist group name (when `namelist_ok`) or a format
// expression (INTEGER, CHARACTER or not yet typed).
static match match_dt_format(zor_dt *dt, bool namelist_ok) {
  const zor_locus where = zor_current_locus;
  if (zor_match_char('*') == MATCH_YES) {
    // format_expr and format_label are alternatives, so a second format of either sort is a
    // duplicate. The same test stands in each branch below, after the branch has matched.
    if (dt->format_expr != nullptr || dt->format_label != nullptr) {
      zor_error("Duplicate format specification at %C");
      return MATCH_ERROR;
    }
    dt->format_label = &zor_format_asterisk;
    return MATCH_YES;
  }

  // Keeps the kind prefix of a literal away from the label matcher, which in 1_'(a)' would take
  // the 1 for the label of a FORMAT statement.
  if (!character_literal_follows()) {
    zor_st_label *label;
    match m = zor_match_st_label(&label, 0);
    if (m == MATCH_ERROR) return m;
    if (m == MATCH_YES) {
      if (dt->format_expr != nullptr || dt->format_label != nullptr) {
        zor_error("Duplicate format specification at %C");
        return MATCH_ERROR;
      }
      // Records the use as a FORMAT label. Whether such a label exists is tested in
      // zor_resolve_dt, because the FORMAT statement may come later in the source.
      if (zor_reference_st_label(label, ST_LABEL_FORMAT) == FAILURE)
        return MATCH_ERROR;
      dt->format_label = label;
      return MATCH_YES;
    }
    if (namelist_ok) {
      char name[ZOR_MAX_SYMBOL_LEN + 1];
      if (zor_match_name(name) == MATCH_YES) {
        zor_locus name_loc = zor_def_locus;
        zor_symbol *sym = nullptr;
        // A failed lookup is not an error here: the name may be an ordinary variable holding the
        // format, which the expression match below reads.
        if (zor_find_symbol(name, nullptr, 1, &sym) == 0 && sym != nullptr &&
            sym->attr.flavor == FL_NAMELIST) {
          zor_gobble_whitespace();
          int c = zor_peek_char();
          // The name must stand alone as an item of the control list. If an operator or a "("
          // follows, it is the start of an expression, and the position goes back to before the
          // name.
          if (c == ',' || c == ')') {
            dt->namelist = sym;
            dt->namelist_where = name_loc;
            return MATCH_YES;
          }
        }
        zor_current_locus = where;
      }
    }
  }

  zor_expr *e = nullptr;
  match m = zor_match_expr(&e);
  if (m != MATCH_YES) {
    zor_current_locus = where;
    return m;
  }
  const bt type = e->ts.type;
  // INTEGER is let through for a variable holding an assigned format, and an unknown type because
  // it may be settled later; resolve_format_tag makes the final decision. For another type the
  // expression is freed and the position restored, so the caller sees that nothing matched.
  if (type != BT_INTEGER && type != BT_CHARACTER && type != BT_UNKNOWN) {
    zor_free_expr(e);
    zor_current_locus = where;
    return MATCH_NO;
  }
  if (dt->format_expr != nullptr || dt->format_label != nullptr) {
    zor_error("Duplicate format specification at %C");
    zor_free_expr(e);
    return MATCH_ERROR;
  }
  dt->format_expr = e;
  return MATCH_YES;
}

// The default unit "*": the constant -1.
static void set_default_unit(zor_dt *dt) {
  zor_free_expr(dt->io_unit);
  dt->io_unit = zor_int_expr(-1);
  // Exempts the -1 from the test for negative unit numbers in resolve_dt_unit, which a -1 written
  // by the user does not pass.
  dt->default_unit = 1;
}

// UNIT = unit, FMT = format, NML = group and the other data transfer
// specifiers.
static match match_dt_element(io_kind k, zor_dt *dt) {
  // Handled by hand and not through tag_unit, because the unit may also be "*", which is not an
  // expression.
  if (zor_match(" unit =") == MATCH_YES) {
    if (dt->io_unit != nullptr || dt->ambig != nullptr) {
      zor_error("Duplicate UNIT specification at %C");
      return MATCH_ERROR;
    }
    if (zor_match_char('*') == MATCH_YES) {
      set_default_unit(dt);
      return MATCH_YES;
    }
    match m = zor_match_expr(&dt->io_unit);
    if (m == MATCH_NO) return zor_syntax_error_match(k == M_READ ? ST_READ : ST_WRITE);
    return m;
  }
  if (zor_match(" fmt =") == MATCH_YES) {
    // Namelist names are off here, so in FMT=name the name is read as a format expression even if
    // it is also a group; a group is given by NML= or as the second positional item.
    match m = match_dt_format(dt, false);
    if (m == MATCH_NO) return zor_syntax_error_match(k == M_READ ? ST_READ : ST_WRITE);
    return m;
  }
  {
    char name[ZOR_MAX_SYMBOL_LEN + 1];
    zor_gobble_whitespace();
    zor_locus where = zor_current_locus;
    if (zor_match(" nml = %n", name) == MATCH_YES) {
      // A group given as the second positional item fills the same field, so a later NML= is
      // caught here as well.
      if (dt->namelist != nullptr) {
        zor_error("Duplicate NML specification at %C");
        return MATCH_ERROR;
      }
      zor_symbol *sym = nullptr;
      if (zor_find_symbol(name, nullptr, 1, &sym) != 0) return MATCH_ERROR;
      if (sym == nullptr || sym->attr.flavor != FL_NAMELIST) {
        zor_error("Symbol '%s' at %C must be a NAMELIST group name", name);
        return MATCH_ERROR;
      }
      // READ stores into each member of the group, so a single INTENT(IN) member makes the
      // statement invalid. The loop walks the list of members.
      if (k == M_READ)
        for (zor_namelist *n = sym->namelist; n != nullptr; n = n->next)
          if (n->sym->attr.intent == INTENT_IN) {
            zor_error("Symbol '%s' in namelist '%s' is INTENT(IN) at %C",
                      n->sym->name, sym->name);
            return MATCH_ERROR;
          }
      dt->namelist = sym;
      dt->namelist_where = where;
      return MATCH_YES;
    }
  }
  // The remaining specifiers fit the table of tags. The three labels also keep their positions for
  // the messages given at resolution.
  TRY(match_etag(&tag_rec, &dt->rec));
  TRY(match_out_tag(&tag_iostat, &dt->iostat));
  TRY(match_etag(&tag_advance, &dt->advance));
  TRY(match_out_tag(&tag_size, &dt->size));
  TRY(match_etag(&tag_pos, &dt->pos));
  TRY(match_etag(&tag_decimal, &dt->decimal));
  TRY(match_ltag(&tag_err, &dt->err, &dt->err_where));
  TRY(match_ltag(&tag_end, &dt->end, &dt->end_where));
  TRY(match_ltag(&tag_eor, &dt->eor, &dt->eor_where));
  return MATCH_NO;
}

// Builds the statement: the record's node, the list and its DT_END.
static match finish_dt(io_kind k, zor_dt *dt) {
  zor_code *list = nullptr;
  match m = match_io_list(k, &list);
  // Cleared before the result is looked at, so that no exit leaves it pointing at a record that
  // has been freed or handed on.
  current_dt = nullptr;
  if (m != MATCH_YES) {
    if (m == MATCH_NO) zor_error("Syntax error in %s statement at %C",
                                 io_kind_name(k));
    zor_free_dt(dt);
    return MATCH_ERROR;
  }
  // PRINT shares the node type of WRITE; the record's own `type` still says M_PRINT, which later
  // checks consult.
  new_st.type = k == M_READ ? EXEC_READ : EXEC_WRITE;
  new_st.ext.dt = dt;
  // The transfer nodes and the closing EXEC_DT_END follow the statement as its successors. That
  // closing node uses the same record, but the READ or WRITE node is the one that owns it.
  new_st.next = list;
  return MATCH_YES;
}

// ( [specifiers] ) of READ and WRITE, after the "(".  READ also accepts a
// lone unit-or-format, kept in `ambig`.
static match match_dt_control(io_kind k, zor_dt *dt) {
  // Keywords come first for the same reason as in match_spec_list: UNIT=5 would otherwise begin as
  // an expression named UNIT. After a keyword in first place no positional item may follow, hence
  // the jump to the loop.
  match m = match_dt_element(k, dt);
  if (m == MATCH_ERROR) return m;
  if (m == MATCH_YES) goto next;

  // A positional unit: "*" or an expression.
  if (zor_match_char('*') == MATCH_YES) {
    set_default_unit(dt);
  } else {
    zor_expr *e = nullptr;
    m = zor_match_expr(&e);
    if (m == MATCH_ERROR) return m;
    if (m == MATCH_NO) goto syntax;
    // A lone item in parentheses has three readings in READ, told apart by what follows the ")":
    // the end of the statement, a comma or a list. WRITE has no such doubt and skips this block.
    if (k == M_READ && zor_match_char(')') == MATCH_YES) {
      zor_locus after = zor_current_locus;
      if (zor_match_eos() == MATCH_YES) {
        // READ (x) alone: a unit or a format, settled by its type.
        zor_current_locus = after;
        // No type is trusted yet; the expression waits in `ambig`, and io_unit stays null until
        // zor_resolve_dt has its type.
        dt->ambig = e;
        return MATCH_YES;
      }
      if (zor_match_char(',') == MATCH_YES) {
        // READ (format), list
        zor_current_locus = after;
        // READ (f), x reads from the default unit with the format f, so f must be of a type that
        // can be a format, or of a type not known yet. The comma was only looked at and is
        // consumed by zor_match_read.
        if (e->ts.type != BT_INTEGER && e->ts.type != BT_CHARACTER &&
            e->ts.type != BT_UNKNOWN) {
          zor_free_expr(e);
          goto syntax;
        }
        dt->format_expr = e;
        set_default_unit(dt);
        return MATCH_YES;
      }
      // READ (5) x: an item follows directly, so the expression is the unit and there is no
      // format.
      dt->io_unit = e;
      return MATCH_YES;
    }
    dt->io_unit = e;
  }
  if (zor_match_char(')') == MATCH_YES) return MATCH_YES;
  if (zor_match_char(',') != MATCH_YES) goto syntax;

  // The second item: a specifier, a positional format or a namelist group.
  m = match_dt_element(k, dt);
  if (m == MATCH_ERROR) return m;
  // Tried only after the keywords, so FMT= is not mistaken for an expression. This is the one
  // place where a bare group name is accepted, as in WRITE (6, grp).
  if (m == MATCH_NO) {
    m = match_dt_format(dt, true);
    if (m == MATCH_ERROR) return m;
    if (m == MATCH_NO) goto syntax;
  }

next:
  // Reads the rest as keyword specifiers, separated by commas, up to the ")". A positional item
  // here, such as the third one in WRITE (6, 10, x), is a syntax error.
  for (;;) {
    if (zor_match_char(')') == MATCH_YES) return MATCH_YES;
    if (zor_match_char(',') != MATCH_YES) goto syntax;
    m = match_dt_element(k, dt);
    if (m == MATCH_ERROR) return m;
    if (m == MATCH_NO) goto syntax;
  }

syntax:
  zor_error("Syntax error in %s statement at %C", io_kind_name(k));
  return MATCH_ERROR;
}

// After the format of READ and PRINT without parentheses: the end of the
// statement (not consumed, the list reads it) or a comma (consumed).
static bool end_or_comma() {
  // match_io_list begins by testing for the end of the statement itself, so the end found here is
  // given back. PRINT * thus reaches it with an empty list, and in PRINT *, x the comma is gone
  // and x comes next.
  zor_locus before = zor_current_locus;
  if (zor_match_eos() == MATCH_YES) {
    zor_current_locus = before;
    return true;
  }
  return zor_match_char(',') == MATCH_YES;
}

// READ ( control-list ) [input-item-list]
// READ format [, input-item-list]
match zor_match_read() {
  auto *dt = static_cast<zor_dt *>(zor_getmem(sizeof(zor_dt)));
  dt->type = M_READ;
  dt->where = zor_current_locus;
  // Set before the control list is read, because the item checks look at the unit through it. Each
  // exit, here or in finish_dt, clears it again.
  current_dt = dt;

  match m;
  if (zor_match_char('(') != MATCH_YES) {
    m = match_dt_format(dt, false);
    if (m == MATCH_NO) {
      zor_error("Syntax error in READ statement at %C");
      m = MATCH_ERROR;
    }
    if (m == MATCH_ERROR) goto cleanup;
    // READ without parentheses has no place for a unit, so the default one is supplied.
    // zor_match_read does not answer MATCH_NO: text that fits neither form is reported as an
    // error.
    set_default_unit(dt);
    if (!end_or_comma()) {
      zor_error("Syntax error in READ statement at %C");
      goto cleanup;
    }
    return finish_dt(M_READ, dt);
  }

  // A comma after the ")" is optional and is skipped below before the item list is read.
  m = match_dt_control(M_READ, dt);
  if (m != MATCH_YES) goto cleanup;
  (void)zor_match_char(',');
  return finish_dt(M_READ, dt);

cleanup:
  current_dt = nullptr;
  zor_free_dt(dt);
  return MATCH_ERROR;
}

// WRITE ( control-list ) [output-item-list]
match zor_match_write() {
  if (zor_match_char('(') != MATCH_YES) return MATCH_NO;
  auto *dt = static_cast<zor_dt *>(zor_getmem(sizeof(zor_dt)));
  dt->type = M_WRITE;
  dt->where = zor_current_locus;
  current_dt = dt;

  match m = match_dt_control(M_WRITE, dt);
  if (m == MATCH_YES) {
    zor_expr *u = dt->io_unit;
    // Writing to an internal file changes the variable that holds it, so it may not be an
    // INTENT(IN) argument. READ has no such test because there the file is only read.
    if (u != nullptr && u->type == EXPR_VARIABLE && u->symbol != nullptr &&
        u->ts.type == BT_CHARACTER && u->symbol->attr.intent == INTENT_IN) {
      zor_error("Internal file '%s' at %L is INTENT(IN)", u->symbol->name,
                &u->where);
      m = MATCH_ERROR;
    }
  }
  if (m != MATCH_YES) {
    current_dt = nullptr;
    zor_free_dt(dt);
    return MATCH_ERROR;
  }
  (void)zor_match_char(',');
  return finish_dt(M_WRITE, dt);
}

// PRINT format [, output-item-list]
match zor_match_print() {
  // In free form a keyword ends at a blank or at a character that cannot continue a name. PRINT*,
  // x and PRINT 10 go on, while in "printx = 1" the "x" makes the matcher decline before anything
  // is allocated.
  if (zor_current_form == FORM_FREE) {
    int c = zor_peek_char();
    if (c != ' ' && c != '\t' && c != '*' && c != '\'' && c != '"')
      return MATCH_NO;
  }
  auto *dt = static_cast<zor_dt *>(zor_getmem(sizeof(zor_dt)));
  dt->type = M_PRINT;
  dt->where = zor_current_locus;
  current_dt = dt;

  match m = match_dt_format(dt, false);
  if (m == MATCH_NO) {
    zor_error("Syntax error in PRINT statement at %C");
    m = MATCH_ERROR;
  }
  if (m == MATCH_YES) {
    set_default_unit(dt);
    if (!end_or_comma()) {
      zor_error("Syntax error in PRINT statement at %C");
      m = MATCH_ERROR;
    }
  }
  // PRINT goes to the default unit, which is external, so the statement can be refused at once,
  // without waiting for its unit to be resolved.
  if (m == MATCH_YES && zor_pure(nullptr)) {
    zor_error("PRINT statement at %C not allowed within PURE procedure");
    m = MATCH_ERROR;
  }
  if (m != MATCH_YES) {
    current_dt = nullptr;
    zor_free_dt(dt);
    return MATCH_ERROR;
  }
  return finish_dt(M_PRINT, dt);
}

// ---------------------------------------------------------------------------
// Resolution
// ---------------------------------------------------------------------------

// Whether the constant `e` is one of the allowed values: the same letters
// ignoring case, and the same length (trailing blanks count).
static bool allowed_value(const zor_expr *e, const opt_value *values) {
  const int n = e->value.character.length;
  const char *s = e->value.character.string;
  for (const opt_value *v = values; v->name != nullptr; v++) {
    int i = 0;
    while (i < n && v->name[i] != '\0' &&
           tolower(static_cast<unsigned char>(s[i])) == v->name[i])
      i++;
    // Both ends must be reached together. 'READ' against "readwrite" uses up its 4 characters, but
    // the name goes on with "w"; 'READWRITE' against "read" stops at 4 of 9. Neither counts as a
    // match, and the search moves to the next entry.
    if (i == n && v->name[i] == '\0') return true;
  }
  return false;
}

// One specifier (none: nothing to do); an output specifier's variable is
// marked set.
static zor_try resolve_tag(const io_tag *tag, zor_expr *e, bool output = false) {
  if (e == nullptr) return SUCCESS;
  // Must come first: the rank and type tested below are those of the resolved expression.
  if (zor_resolve_expr(e) == FAILURE) return FAILURE;
  if (output && e->type == EXPR_VARIABLE && e->symbol != nullptr)
    zor_set_usage(e->symbol, &e->where, 1, 0);
  if (e->rank != 0) {
    zor_error("%s tag at %L must be scalar", tag->name, &e->where);
    return FAILURE;
  }
  if (e->ts.type != tag->type) {
    zor_error("%s tag at %L must be of type %s", tag->name, &e->where,
              zor_basic_typename(tag->type));
    return FAILURE;
  }
  // Only a constant can be judged here. A variable, as in STATUS=s, passes, since its value is not
  // known when the program is compiled.
  if (tag->values != nullptr && e->type == EXPR_CONSTANT &&
      !allowed_value(e, tag->values)) {
    zor_error("Invalid value for tag '%s' at %L", tag->name, &e->where);
    return FAILURE;
  }
  return SUCCESS;
}

// The FORMAT of a data transfer: an assigned format (a scalar INTEGER
// variable) or a CHARACTER expression, which may be an array.
static zor_try resolve_format_tag(zor_expr *e) {
  if (e == nullptr) return SUCCESS;
  if (zor_resolve_expr(e) == FAILURE) return FAILURE;
  if (e->ts.type == BT_INTEGER) {
    // An INTEGER format is accepted only as a plain variable holding an assigned label, so an
    // expression such as n+1 or a whole array is refused.
    if (e->type != EXPR_VARIABLE || e->rank != 0) {
      zor_error("FORMAT tag at %L must be a scalar integer variable", &e->where);
      return FAILURE;
    }
    // Notes in the current namespace that a variable is used as a format label.
    zor_current_ns->format_label = 1;
    return SUCCESS;
  }
  // The rank is not tested for CHARACTER, unlike in resolve_tag, because an array may hold the
  // format.
  if (e->ts.type != BT_CHARACTER) {
    zor_error("FORMAT tag at %L must be of type CHARACTER", &e->where);
    return FAILURE;
  }
  return SUCCESS;
}

// Registers the labels as branch targets and stops at the first failure. A specifier that was not
// written arrives as a null pointer and is passed on as such.
static zor_try reference_labels(std::initializer_list<zor_st_label *> labels) {
  for (zor_st_label *l : labels)
    if (zor_reference_st_label(l, ST_LABEL_TARGET) == FAILURE) return FAILURE;
  return SUCCESS;
}

// Returns from the enclosing function at the first bad specifier, so it fits only functions that
// return zor_try. A statement therefore reports one faulty specifier at a time, in the order of
// the calls.
#define RESOLVE(...)                                            \
  do {                                                          \
    if (resolve_tag(__VA_ARGS__) == FAILURE) return FAILURE;    \
  } while (0)

// Whether `e` is the character constant `value` (lower case), ignoring case.
static bool constant_value(const zor_expr *e, const char *value) {
  if (e == nullptr || e->type != EXPR_CONSTANT || e->ts.type != BT_CHARACTER) return false;
  // Wraps the value in a table of one entry so that the comparison follows the same rules as the
  // check of allowed values. The type test above must come first, because allowed_value reads the
  // character member of the constant.
  const opt_value values[] = {{value, 0}, {nullptr, 0}};
  return allowed_value(e, values);
}

// The specifiers of an OPEN that cannot go together, when their values are
// constants.
static zor_try open_combination(const zor_open *o) {
  // Example: OPEN (10, FILE='a', STATUS='Scratch') is refused, as case is ignored. With STATUS=s
  // the value is unknown here and the combination passes.
  if (o->file != nullptr && constant_value(o->status, "scratch")) {
    zor_error("FILE tag at %L cannot be given with STATUS='SCRATCH'", &o->file->where);
    return FAILURE;
  }
  if (o->position != nullptr && constant_value(o->access, "direct")) {
    zor_error("POSITION tag at %L cannot be given with ACCESS='DIRECT'", &o->position->where);
    return FAILURE;
  }
  return SUCCESS;
}

zor_try zor_resolve_open(zor_open *o) {
  RESOLVE(&tag_unit, o->unit);
  RESOLVE(&tag_iostat, o->iostat, true);
  RESOLVE(&tag_file, o->file);
  RESOLVE(&tag_ostatus, o->status);
  RESOLVE(&tag_e_access, o->access);
  RESOLVE(&tag_e_form, o->form);
  RESOLVE(&tag_e_recl, o->recl);
  RESOLVE(&tag_e_blank, o->blank);
  RESOLVE(&tag_e_position, o->position);
  RESOLVE(&tag_e_action, o->action);
  RESOLVE(&tag_e_delim, o->delim);
  RESOLVE(&tag_e_pad, o->pad);
  RESOLVE(&tag_decimal, o->decimal);
  RESOLVE(&tag_convert, o->convert);
  // Runs after the specifiers have been resolved, so constants are compared in their resolved
  // form. The label comes last and is not registered if an earlier check fails.
  if (open_combination(o) == FAILURE) return FAILURE;
  return reference_labels({o->err});
}

zor_try zor_resolve_close(zor_close *c) {
  RESOLVE(&tag_unit, c->unit);
  RESOLVE(&tag_cstatus, c->status);
  RESOLVE(&tag_iostat, c->iostat, true);
  return reference_labels({c->err});
}

zor_try zor_resolve_filepos(zor_filepos *fp) {
  RESOLVE(&tag_unit, fp->unit);
  RESOLVE(&tag_iostat, fp->iostat, true);
  return reference_labels({fp->err});
}

zor_try zor_resolve_flush(zor_flush *f) {
  RESOLVE(&tag_unit, f->unit);
  RESOLVE(&tag_iostat, f->iostat, true);
  RESOLVE(&tag_iomsg, f->iomsg, true);
  return reference_labels({f->err});
}

zor_try zor_resolve_wait(zor_wait *w) {
  RESOLVE(&tag_unit, w->unit);
  RESOLVE(&tag_id, w->id);
  RESOLVE(&tag_iostat, w->iostat, true);
  RESOLVE(&tag_iomsg, w->iomsg, true);
  return reference_labels({w->err, w->end, w->eor});
}

// Resolves the specifiers that were given and then settles what the matcher leaves open: the
// statement must name its file either by UNIT or by FILE, not by both and not by neither. The
// IOLENGTH form does not come here as a record, since it becomes a node of its own.
zor_try zor_resolve_inquire(zor_inquire *q) {
  RESOLVE(&tag_unit, q->unit);
  RESOLVE(&tag_file, q->file);
  RESOLVE(&tag_iostat, q->iostat, true);
  RESOLVE(&tag_exist, q->exist, true);
  RESOLVE(&tag_opened, q->opened, true);
  RESOLVE(&tag_named, q->named, true);
  RESOLVE(&tag_name, q->name, true);
  RESOLVE(&tag_number, q->number, true);
  RESOLVE(&tag_s_access, q->access, true);
  RESOLVE(&tag_sequential, q->sequential, true);
  RESOLVE(&tag_direct, q->direct, true);
  RESOLVE(&tag_s_form, q->form, true);
  RESOLVE(&tag_formatted, q->formatted, true);
  RESOLVE(&tag_unformatted, q->unformatted, true);
  RESOLVE(&tag_s_recl, q->recl, true);
  RESOLVE(&tag_nextrec, q->nextrec, true);
  RESOLVE(&tag_s_blank, q->blank, true);
  RESOLVE(&tag_s_position, q->position, true);
  RESOLVE(&tag_s_action, q->action, true);
  RESOLVE(&tag_read, q->read, true);
  RESOLVE(&tag_write, q->write, true);
  RESOLVE(&tag_readwrite, q->readwrite, true);
  RESOLVE(&tag_s_delim, q->delim, true);
  RESOLVE(&tag_s_pad, q->pad, true);
  RESOLVE(&tag_pos_v, q->pos, true);
  RESOLVE(&tag_iolength, q->iolength, true);
  RESOLVE(&tag_size, q->size, true);
  if (reference_labels({q->err}) == FAILURE) return FAILURE;
  if (q->unit != nullptr && q->file != nullptr) {
    zor_error("Cannot specify both FILE and UNIT in INQUIRE statement at %L",
              &q->where);
    return FAILURE;
  }
  if (q->unit == nullptr && q->file == nullptr) {
    zor_error("One of FILE or UNIT must be specified in INQUIRE statement at %L",
              &q->where);
    return FAILURE;
  }
  return SUCCESS;
}

// The unit of a data transfer and what an internal file excludes.
static zor_try resolve_dt_unit(zor_dt *dt) {
  zor_expr *u = dt->io_unit;
  // Possible after a control list made of keywords alone, such as WRITE (FMT=10), because the
  // matcher does not insist on a unit.
  if (u == nullptr) {
    zor_error("Missing unit in data transfer statement at %L", &dt->where);
    return FAILURE;
  }
  if (zor_resolve_expr(u) == FAILURE) return FAILURE;
  const bool internal = u->ts.type == BT_CHARACTER;
  // An INTEGER unit may be any expression. A CHARACTER unit is an internal file and needs storage,
  // so the literal 'abc' and a named constant are both refused.
  if (u->ts.type != BT_INTEGER &&
      (!internal || u->type != EXPR_VARIABLE ||
       (u->symbol != nullptr && u->symbol->attr.flavor == FL_PARAMETER))) {
    zor_error("UNIT specification at %L must be an INTEGER expression or a "
              "CHARACTER variable", &u->where);
    return FAILURE;
  }
  // The direction decides how the symbol is marked: WRITE and PRINT set the internal file, READ
  // uses its value. An internal file may be an array, so the scalar test applies to unit numbers
  // only.
  if (internal) {
    if (u->symbol != nullptr)
      zor_set_usage(u->symbol, nullptr, dt->type != M_READ, dt->type == M_READ);
  } else {
    if (u->rank != 0) {
      zor_error("Unit number at %L must be scalar", &u->where);
      return FAILURE;
    }
    // Unit 0 passes, and so does the -1 of the default unit through its flag. A negative value
    // that is not constant cannot be seen here.
    if (!dt->default_unit && u->type == EXPR_CONSTANT &&
        zor_compare_expr_int(u, 0) == CMP_LT) {
      zor_error("Negative unit number at %L", &u->where);
      return FAILURE;
    }
  }
  if (zor_pure(nullptr) && !internal) {
    zor_error("io-unit in data transfer statement at %L must be an internal "
              "file in a PURE procedure", &u->where);
    return FAILURE;
  }
  // From here on the unit is an internal file, and the tests below refuse what does not go with
  // one.
  if (!internal) return SUCCESS;
  if (dt->rec != nullptr) {
    zor_error("REC tag at %L is incompatible with an internal file", &dt->rec->where);
    return FAILURE;
  }
  if (dt->pos != nullptr) {
    zor_error("POS tag at %L is incompatible with an internal file", &dt->pos->where);
    return FAILURE;
  }
  if (dt->advance != nullptr) {
    zor_error("ADVANCE tag at %L is incompatible with internal file",
              &dt->advance->where);
    return FAILURE;
  }
  if (zor_vector_subscripts(u)) {
    zor_error("Cannot have vector subscripts with an internal file at %L", &u->where);
    return FAILURE;
  }
  // The "*" format counts as a format here, because it is stored as a label; only a statement with
  // none of the three is unformatted.
  if (dt->format_expr == nullptr && dt->format_label == nullptr &&
      dt->namelist == nullptr) {
    zor_error("Cannot do unformatted I/O with internal files at %L", &u->where);
    return FAILURE;
  }
  return SUCCESS;
}

// The combinations of specifiers that a data transfer excludes.
static zor_try check_dt_combinations(zor_dt *dt) {
  const bool output = dt->type == M_WRITE || dt->type == M_PRINT;
  // Compares addresses, which works because match_dt_format always stores the one shared label for
  // "*".
  const bool list_directed = dt->format_label == &zor_format_asterisk;
  if (output && dt->end != nullptr) {
    zor_error("END tag at %L is not compatible with output", &dt->end_where);
    return FAILURE;
  }
  if (dt->rec != nullptr) {
    if (dt->end != nullptr) {
      zor_error("REC tag at %L is incompatible with END tag", &dt->rec->where);
      return FAILURE;
    }
    if (list_directed) {
      zor_error("REC tag at %L is incompatible with list directed format (*)",
                &dt->rec->where);
      return FAILURE;
    }
    if (dt->namelist != nullptr) {
      zor_error("REC tag at %L is incompatible with namelist", &dt->rec->where);
      return FAILURE;
    }
    if (dt->pos != nullptr) {
      zor_error("POS tag at %L is incompatible with REC tag", &dt->pos->where);
      return FAILURE;
    }
  }
  // ADVANCE needs an explicit format. It is refused with "*", and also when there is neither a
  // label nor an expression, which includes namelist and unformatted transfers.
  if (dt->advance != nullptr &&
      (list_directed || (dt->format_label == nullptr && dt->format_expr == nullptr))) {
    zor_error("ADVANCE tag at %L is incompatible with list directed format (*)",
              &dt->advance->where);
    return FAILURE;
  }
  // Tested before the rule that EOR needs ADVANCE, so a WRITE with EOR is told that the specifier
  // belongs to READ and not that ADVANCE is missing. SIZE is ordered in the same way.
  if (output && dt->eor != nullptr) {
    zor_error("EOR tag at %L can only appear in a READ statement", &dt->eor_where);
    return FAILURE;
  }
  if (output && dt->size != nullptr) {
    zor_error("SIZE tag at %L can only appear in a READ statement", &dt->size->where);
    return FAILURE;
  }
  if (dt->advance == nullptr && dt->eor != nullptr) {
    zor_error("EOR tag at %L requires an ADVANCE tag", &dt->eor_where);
    return FAILURE;
  }
  if (dt->advance == nullptr && dt->size != nullptr) {
    zor_error("SIZE tag at %L requires an ADVANCE tag", &dt->size->where);
    return FAILURE;
  }
  if (dt->namelist != nullptr) {
    if (dt->format_label != nullptr || dt->format_expr != nullptr) {
      zor_error("NAMELIST tag at %L is not compatible with other formatting "
                "options", &dt->namelist_where);
      return FAILURE;
    }
    // match_dt_element made this test for NML= only; a group given as a positional item, as in
    // READ (5, grp), is caught here.
    if (dt->type == M_READ)
      for (zor_namelist *n = dt->namelist->namelist; n != nullptr; n = n->next)
        if (n->sym != nullptr && n->sym->attr.intent == INTENT_IN) {
          zor_error("NAMELIST read at %L contants INTENT(IN) variable '%s'",
                    &dt->namelist_where, n->sym->name);
          return FAILURE;
        }
  }
  return SUCCESS;
}

zor_try zor_resolve_dt(zor_code *c) {
  // The order matters: the specifiers are resolved first, then `ambig` is settled, and only then
  // is the unit checked, because the unit is null until that has happened. The combinations come
  // after the unit, and the format string last.
  zor_dt *dt = c->ext.dt;
  if (resolve_format_tag(dt->format_expr) == FAILURE) return FAILURE;
  RESOLVE(&tag_rec, dt->rec);
  RESOLVE(&tag_pos, dt->pos);
  RESOLVE(&tag_advance, dt->advance);
  RESOLVE(&tag_iostat, dt->iostat, true);
  RESOLVE(&tag_size, dt->size, true);
  RESOLVE(&tag_decimal, dt->decimal);

  // READ (x): x is the unit when INTEGER, the format when CHARACTER.
  if (zor_expr *e = dt->ambig) {
    if (zor_resolve_expr(e) == FAILURE) return FAILURE;
    if (e->ts.type == BT_INTEGER) {
      zor_free_expr(dt->io_unit);
      dt->io_unit = e;
    } else if (e->ts.type == BT_CHARACTER) {
      // resolve_format_tag has already run with no format expression. It need not run again, since
      // a CHARACTER expression is what it accepts.
      dt->format_expr = e;
      set_default_unit(dt);
    } else {
      zor_error("UNIT specification at %L must be an INTEGER expression or a "
                "CHARACTER variable", &e->where);
      return FAILURE;
    }
    // The expression now belongs to io_unit or format_expr. Leaving it here too would make
    // zor_free_dt free it twice.
    dt->ambig = nullptr;
  }

  // READ sets the members of the group, while WRITE and PRINT use their values, so the two marks
  // are exchanged according to the direction.
  if (dt->namelist != nullptr)
    for (zor_namelist *n = dt->namelist->namelist; n != nullptr; n = n->next)
      if (n->sym != nullptr)
        zor_set_usage(n->sym, nullptr, dt->type == M_READ, dt->type != M_READ);

  if (resolve_dt_unit(dt) == FAILURE) return FAILURE;
  if (check_dt_combinations(dt) == FAILURE) return FAILURE;
  if (reference_labels({dt->err, dt->end, dt->eor}) == FAILURE) return FAILURE;

  if (zor_st_label *fl = dt->format_label;
      fl != nullptr && fl != &zor_format_asterisk && fl->defined == ST_LABEL_UNKNOWN) {
    // A label that is referenced but has no statement is still ST_LABEL_UNKNOWN at this stage. The
    // "*" label is excluded by its address, since no FORMAT statement stands behind it.
    zor_error("Format label '%d' at %L is not defined", fl->value, &fl->where);
    return FAILURE;
  }
  // Only a constant format can be checked now. The check is told the direction of the transfer and
  // whether the statement has any items.
  if (dt->format_expr != nullptr && dt->format_expr->type == EXPR_CONSTANT &&
      zor_check_format_string(dt->format_expr, dt->type == M_READ,
                              dt->have_data_item) == FAILURE)
    return FAILURE;
  return SUCCESS;
}

#undef RESOLVE

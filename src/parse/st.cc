// Code nodes: making them, linking the node of an accepted statement into
// the innermost construct, and freeing statement lists with everything
// their nodes own.

#include "parse/parse.h"

#include <vector>

zor_code *zor_get_code(zor_exec_op type, const zor_locus *where) {
  auto *c = static_cast<zor_code *>(zor_getmem(sizeof(zor_code)));
  c->type = type;
  c->where = where != nullptr ? *where : zor_current_locus;
  return c;
}

zor_code *zor_append_code(zor_code *tail, zor_code *code) {
  if (tail != nullptr) {
    while (tail->next != nullptr) tail = tail->next;
    tail->next = code;
  }
  while (code->next != nullptr) code = code->next;
  return code;
}

zor_code *zor_add_statement() {
  auto *p = static_cast<zor_code *>(zor_getmem(sizeof(zor_code)));
  *p = new_st;
  if (p->where.lb == nullptr) p->where = zor_current_locus;

  zor_state_data *s = zor_state_stack;
  *s->next = p;
  if (s->head == nullptr) s->head = p;
  zor_code *last = p;
  while (last->next != nullptr) last = last->next;
  s->tail = last;
  s->next = &last->next;

  zor_clear_new_st();
  return p;
}

static void free_iterator_exprs(zor_iterator *it) {
  zor_free_expr(it->var);
  zor_free_expr(it->start);
  zor_free_expr(it->end);
  zor_free_expr(it->step);
}

// Frees what one node owns (not the node, not its next chain).
static void free_statement(zor_code *p) {
  if (p->type < EXEC_NOP || p->type > EXEC_ALL_STOP)
    zor_internal_error("free_statement(): Bad statement");
  zor_free_expr(p->expr);
  zor_free_expr(p->expr2);

  switch (p->type) {
  case EXEC_CALL:
    zor_free_actual_arglist(p->ext.sub.actual);
    zor_free_expr(p->ext.sub.pointer);
    break;
  case EXEC_IF:
    zor_free_statements(p->ext.block);
    break;
  case EXEC_DO:
    if (p->ext.iterator != nullptr) {
      free_iterator_exprs(p->ext.iterator);
      zor_free(p->ext.iterator);
    }
    break;
  case EXEC_SELECT:
    for (zor_case *c = p->ext.case_list; c != nullptr;) {
      zor_case *next = c->next;
      zor_free_expr(c->low);
      if (c->high != c->low) zor_free_expr(c->high);
      zor_free(c);
      c = next;
    }
    break;
  case EXEC_FORALL:
    for (zor_forall_iterator *f = p->ext.forall_iterator; f != nullptr;) {
      zor_forall_iterator *next = f->next;
      zor_free_expr(f->var);
      zor_free_expr(f->start);
      zor_free_expr(f->end);
      zor_free_expr(f->stride);
      zor_free(f);
      f = next;
    }
    break;
  case EXEC_ALLOCATE: case EXEC_DEALLOCATE:
    for (zor_alloc *a = p->ext.alloc_list; a != nullptr;) {
      zor_alloc *next = a->next;
      zor_free_expr(a->expr);
      zor_free(a);
      a = next;
    }
    break;
  case EXEC_SYNC_ALL: case EXEC_SYNC_IMAGES: case EXEC_SYNC_MEMORY:
  case EXEC_SYNC_TEAM:
    zor_free_expr(p->ext.sync.stat);
    zor_free_expr(p->ext.sync.errmsg);
    break;
  case EXEC_OPEN: case EXEC_CLOSE: case EXEC_FLUSH: case EXEC_WAIT:
  case EXEC_INQUIRE: case EXEC_BACKSPACE: case EXEC_ENDFILE:
  case EXEC_REWIND:
    zor_free_io_record(p);
    break;
  case EXEC_READ: case EXEC_WRITE:
    // The EXEC_DT_END that closes the statement shares this record.
    zor_free_io_record(p);
    break;
  default:
    break;
  }
}

// Nested lists (and long ELSE IF chains) are kept on a worklist rather than
// the call stack, so any depth of nesting is freed safely.
void zor_free_statements(zor_code *p) {
  // Every rejected statement comes through here, mostly with nothing to
  // free.
  if (p == nullptr) return;
  std::vector<zor_code *> pending{p};
  while (!pending.empty()) {
    zor_code *c = pending.back();
    pending.pop_back();
    while (c != nullptr) {
      zor_code *next = c->next;
      if (c->block != nullptr) pending.push_back(c->block);
      if (c->type == EXEC_IF && c->ext.block != nullptr) {
        pending.push_back(c->ext.block);
        c->ext.block = nullptr;
      }
      free_statement(c);
      zor_free(c);
      c = next;
    }
  }
}

void zor_undo_statement() {
  zor_free_statements(new_st.block);
  zor_free_statements(new_st.next);
  new_st.block = nullptr;
  new_st.next = nullptr;
  free_statement(&new_st);
  zor_clear_new_st();
}

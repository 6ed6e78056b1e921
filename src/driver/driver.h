// Driver and diagnostics: the entry point and the options record, the
// start-up and shut-down of every subsystem, the small naming helpers that
// the whole program uses, every message routine, and the treaps and
// interned strings behind every name-keyed table.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <type_traits>

struct zor_typespec;
struct zor_locus;

// ---------------------------------------------------------------------------
// Options and the command line (misc.cc, lang-options.cc)
// ---------------------------------------------------------------------------

enum zor_source_form : int { FORM_FREE = 0, FORM_FIXED = 1, FORM_UNKNOWN = 2 };

// An include or module directory; `path` is owned and always ends in "/".
struct zor_directorylist {
  char *path;
  zor_directorylist *next;
};

// A warning number that "-Wno=" suppresses.
struct zor_warning_list {
  int warning;
  zor_warning_list *next;
};

struct zor_option_t {
  int implicit_none;
  int fixed_line_length;
  int no_underscoring;
  int no_backslash;
  int default_integer;
  int module_access_private;
  int dollar;
  int symbol_len;
  int verbose;
  int unused_label;
  int line_truncation;
  int q_kind;
  int quiet;
  int r_value;
  int l1;
  int no_second_underscore;
  int globals;
  zor_source_form form;
  zor_directorylist *include_dirs;
  zor_warning_list *nowarn;
  char *module_dir;  // none: module files go to the current directory
};
static_assert(std::is_trivially_copyable_v<zor_option_t>);

extern zor_option_t zor_option;
extern const char *zor_source_file;  // none until the command line names one

void zor_init_options();
int zor_parse_arg(int argc, char **argv);
void zor_options_done();
void release_options();

// Start-up and shut-down of every subsystem, in their fixed orders.
void zor_init_1();
void zor_init_2();
void zor_done_1();
void zor_done_2();

// ---------------------------------------------------------------------------
// Memory, files and naming helpers (misc.cc)
// ---------------------------------------------------------------------------

// Zero-filled storage; a request for 0 bytes returns none.  Exhaustion is
// the fatal error "Out of memory-- malloc() failed".
void *zor_getmem(size_t size);
void zor_free(void *p);

FILE *zor_open_file(const char *name);
FILE *zor_open_included_file(const char *name);
bool zor_directory_separator(int c);

// A row of a code/string table; tables end with a row whose string is none
// and whose tag is -1.
struct mstring {
  const char *string;
  const char *mp;
  int tag;
};

const char *zor_typename(const zor_typespec *ts);
const char *zor_basic_typename(int type);
const char *zor_article(const char *word);
const char *zor_code2string(const mstring *table, int code);
int zor_string2code(const mstring *table, const char *string);
const char *zor_intent_string(int intent);
const char *zor_flavor_string(int flavor);
const char *zor_procedure_string(int proc);
const char *zor_access_string(int access);
int zor_strcmp(const char *a, const char *b);
bool zor_varchar(int c, bool first);
bool zor_uopchar(int c);
void zor_update_locus(zor_locus *target, const zor_locus *source);
void zor_clear_ts(zor_typespec *ts);
int zor_front_ts_size(const zor_typespec *ts);


// ---------------------------------------------------------------------------
// Diagnostics (error.cc)
// ---------------------------------------------------------------------------

// A saved or pending message.  The text buffer is fixed so that a pending
// error can be saved and restored by plain copy.
constexpr int ZOR_ERROR_BUFFER_SIZE = 9000;
struct zor_error_buf {
  int flag;
  char message[ZOR_ERROR_BUFFER_SIZE];
};
static_assert(std::is_trivially_copyable_v<zor_error_buf>);

extern int zor_suppress_error;

void zor_error_init_1();
void zor_error(const char *format, ...);
void zor_error_now(const char *format, ...);
void zor_warning(int number, const char *format, ...);
void zor_warning_now(int number, const char *format, ...);
[[noreturn]] void zor_fatal_error(const char *format, ...);
[[noreturn]] void zor_internal_error(const char *format, ...);
void zor_syntax_error(int statement_code);
void zor_flag_error();
void zor_buffer_error(int flag);
bool zor_error_check();
void zor_clear_error();
void zor_warning_check();
void zor_clear_warning();
void zor_push_error(zor_error_buf *saved);
void zor_pop_error(zor_error_buf *saved);
void zor_get_errors(int *warnings, int *errors);
void zor_status(const char *format, ...);
void zor_status_char(int c);

// ---------------------------------------------------------------------------
// Balanced trees and the string store (bbt.cc)
// ---------------------------------------------------------------------------

// The header that every tree node record begins with.
struct zor_treap {
  int priority;
  zor_treap *left, *right;
};
static_assert(std::is_trivially_copyable_v<zor_treap>);

using zor_compare_fn = int (*)(void *, void *);

// Tree operations work on any record that begins with a zor_treap header;
// the root pointer is passed as the address of the caller's root.
void zor_insert_bbt(void *root, void *node, zor_compare_fn compare);
void zor_delete_bbt(void *root, void *key, zor_compare_fn compare);

const char *zor_get_string(const char *text);
const char *zor_get_fstring(const char *format, ...);
void free_strings();

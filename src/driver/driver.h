// Driver and diagnostics: the entry point and the options record, the
// start-up and shut-down of every subsystem, the small naming helpers that
// the whole program uses, every message routine, and the treaps and
// interned strings behind every name-keyed table.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <type_traits>

#include "base.h"

struct zor_typespec;

// ---------------------------------------------------------------------------
// Options and the command line (misc.cc, lang-options.cc)
// ---------------------------------------------------------------------------

enum zor_source_form : int { FORM_FREE = 0, FORM_FIXED = 1, FORM_UNKNOWN = 2 };

// How messages are written on the standard error stream: with the source
// display (the default), as one "file:line:col: Label: text" line each
// ("-fdiagnostics-plain-output"), or as one JSON object per line
// ("-fdiagnostics-format=json").
enum zor_diagnostics_format : int {
  DIAGNOSTICS_DISPLAY = 0,
  DIAGNOSTICS_PLAIN = 1,
  DIAGNOSTICS_JSON = 2
};

// An include or module directory; `path` is owned and always ends in "/".
struct zor_directorylist {
  char *path;
  zor_directorylist *next;
};
static_assert(std::is_trivially_copyable_v<zor_directorylist>);

// A warning number that "-Wno=" suppresses.
struct zor_warning_list {
  int warning;
  zor_warning_list *next;
};
static_assert(std::is_trivially_copyable_v<zor_warning_list>);

struct zor_option_t {
  int implicit_none;          // no implicit type for any letter
  int fixed_line_length;      // 72, 80 or 132
  int no_underscoring;        // recorded only
  int no_backslash;           // a backslash in a literal is ordinary
  int default_integer;        // 0: the table's default; else 8
  int module_access_private;  // module entities default to PRIVATE
  int dollar;                 // '$' may follow the first character of a name
  int symbol_len;             // longest name accepted
  int verbose;                // -v: display each resolved unit
  int unused_label;           // warn about unreferenced labels
  int line_truncation;        // warn about lines cut at the line width
  int q_kind;                 // kind of a real literal with a 'q' exponent
  int quiet;                  // no count line
  int r_value;                // 0: the table's default REAL kind; else 8
  int l1;                     // 1: LOGICAL kind 1 is accepted
  int no_second_underscore;   // recorded only
  int globals;                // cross-unit checks of global procedures
  zor_source_form form;       // FORM_UNKNOWN: decided by the file name
  zor_directorylist *include_dirs;  // in command-line order; none: empty
  zor_warning_list *nowarn;         // none: every warning is reported
  char *module_dir;  // ends in "/"; none: module files go to the current directory
  zor_diagnostics_format diagnostics_format;  // the last of its options wins
};
static_assert(std::is_trivially_copyable_v<zor_option_t>);

extern zor_option_t zor_option;
extern const char *zor_source_file;  // none until the command line names one

// Sets every field of zor_option to its default.
void zor_init_options();

// Reads one option (or the source file name) starting at argv[0].  `argc` is
// the number of words from argv[0] to the end, plus one, so a word after
// argv[0] exists when argc > 2.  Returns the number of words consumed (1, or
// 2 for "-I dir").  Usage errors print their text on standard output and
// end the run with status 3; --help and --version print and end it with
// status 0;
// "-fmod=" and "-fqkind=" problems are fatal errors.
int zor_parse_arg(int argc, char **argv);

// Sets the diagnostics format from the whole command line (the last of its
// two options wins) before any option is read, so that the messages of the
// options themselves already come out in that form.
void zor_scan_diagnostics_format(int argc, char **argv);

// Frees the "-Wno=" list.  Safe to call again.
void zor_options_done();

// Frees the module directory and the include directory list.  Safe to call
// again.
void release_options();

// One whole run of the front end on the argument words (argv[0] is the
// program's name), as from the command line: the same messages, files and
// output; returns the exit status.  Every process-wide state starts fresh,
// and everything the run allocated is freed before it returns, after a
// fatal or internal error too, so that runs can follow each other in one
// process.
int zor_main(int argc, char **argv);

// How many records the last zor_main had to free itself because the run
// still held them although it ended normally (a leak); 0 after an early
// end, whose records are freed that way by design.
size_t zor_last_run_records_left();
// For the fuzz targets: when set, a run that ends normally and still holds
// records describes them (see zor_run_memory_end).
extern bool zor_describe_records_left;

// Puts every process-wide state of every subsystem back as a fresh process
// has it: the start of a run, and its end, whichever way it ended.  Frees
// the storage kept outside the records and closes the files left open;
// never reads a record (after an early end they are about to be freed).
void zor_reset_run_state();

// Ends the run with `status`: thrown by zor_end_run, and caught only by
// zor_main.
struct zor_run_end {
  int status;
};

// Ends the run with `status` (the fatal, internal and usage errors, --help
// and --version).  Outside zor_main, where a test calls a routine of the
// front end directly, it ends the process with that status instead.
[[noreturn]] void zor_end_run(int status);

// Start-up and shut-down of every subsystem, in their fixed orders:
// zor_init_1/zor_done_1 once per run, zor_init_2/zor_done_2 around every
// program unit.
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
// Frees storage from zor_getmem; none is ignored.
void zor_free(void *p);

// From zor_run_memory_begin on, the storage zor_getmem hands out belongs to
// the run; zor_run_memory_end frees all of it that is still held and
// returns how many records that was (a run that ends normally frees its
// records itself, so a count there means a leak).  Storage taken before the
// run is left alone.
// With `describe`, in the AddressSanitizer build, where the first records
// still held were allocated goes to the standard error stream.
void zor_run_memory_begin();
size_t zor_run_memory_end(bool describe);

// What a record from zor_getmem is counted as, for the memory report that
// the benchmark reads (ZOR_MEMSTAT set in the environment: the peak bytes of
// each account go to standard error at exit).  zor_getmem counts as
// MEM_TREE: the statements, expressions and every other record.
enum zor_mem_account { MEM_LINES, MEM_TREE, MEM_SYMBOLS, MEM_ACCOUNTS };
void *zor_getmem_for(size_t size, zor_mem_account account);
// The bytes of an account in use now (headers included), for tests that
// measure what a structure costs; -1 in a build with the address
// sanitizer, whose allocator keeps no accounts.
std::int64_t zor_memory_in_use(zor_mem_account account);

// The empty name is standard input; any other name is opened for reading
// when it names a regular file.  None when it cannot be opened.
FILE *zor_open_file(const char *name);

// Searches for an INCLUDE or module file: an absolute name as it is; else
// beside the main source file, the name itself, each include directory,
// each element of ZOR_INCLUDE_PATH, and /usr/include.  Only regular files
// are opened.  None when no place holds it.
FILE *zor_open_included_file(const char *name);

// True for '/' and '\'.
bool zor_directory_separator(int c);

// A row of a code/string table; tables end with a row whose string is none
// and whose tag is -1.
struct mstring {
  const char *string;
  const char *mp;
  int tag;
};

// "INTEGER(4)", "TYPE(name)", ...; the result stays valid until the second
// call after this one, so two results can be used in one message.  A type
// outside BT_UNKNOWN..BT_PROCEDURE is an internal error.
const char *zor_typename(const zor_typespec *ts);
// "INTEGER", "DERIVED", ... for BT_UNKNOWN..BT_PROCEDURE; else an internal
// error.
const char *zor_basic_typename(int type);
// "an" before a word starting with a vowel (either case), else "a".
const char *zor_article(const char *word);
// The string of the first row tagged `code`; none found is an internal
// error.
const char *zor_code2string(const mstring *table, int code);
// The tag of the first row whose string equals `string`, else -1.
int zor_string2code(const mstring *table, const char *string);
const char *zor_intent_string(int intent);
const char *zor_flavor_string(int flavor);
const char *zor_procedure_string(int proc);
const char *zor_access_string(int access);
// strcmp in which none counts as the empty string.
int zor_strcmp(const char *a, const char *b);
// Whether `c` may stand in a name (only letters when `first` is set).
bool zor_varchar(int c, bool first);
// Whether `c` may stand in a user-defined operator name.
bool zor_uopchar(int c);
// Copies `source` into `target` unless the target already holds a position.
void zor_update_locus(zor_locus *target, const zor_locus *source);
// BT_UNKNOWN with every other field zero or none.
void zor_clear_ts(zor_typespec *ts);
// Storage size in bytes of one value of the type (for TRANSFER).  A pointer
// component counts as one address (8 bytes) and an array component as its
// descriptor.  Types outside BT_INTEGER..BT_DERIVED and non-constant
// character lengths are internal errors.
int zor_front_ts_size(const zor_typespec *ts);


// ---------------------------------------------------------------------------
// Diagnostics (error.cc)
// ---------------------------------------------------------------------------
//
// Format conversions of every message routine except zor_status: %C the
// current position, %L a `const zor_locus *` (none: "<During
// initialization>"), %d and %i an int, %s a string, %c a character, %% a
// percent sign.  The first position is shown as "(1)", every later one as
// "(2)"; the message is preceded by the file, line, include chain, source
// line and a marker line.

// The source display in front of a message: the positions it names, by
// stored line and offset into the line's text.
enum zor_message_kind : int {
  MESSAGE_ERROR,
  MESSAGE_WARNING,
  MESSAGE_FATAL,
  MESSAGE_INTERNAL
};
struct zor_message_display {
  int kind;   // 0: none; 1: "<During initialization>"; 2: the source lines
  int count;  // positions named, 1 or 2 (kind 2)
  const zor_linebuf *line[2];
  int column[2];
  // What the one-line and JSON forms need besides the positions and the
  // text: the message's kind, its warning number, and the offset of the
  // text after the label in the message built with it.
  zor_message_kind message_kind;
  int warning;
  int text_start;
};

// A saved or pending message.  The text buffer is fixed so that a pending
// error can be saved and restored by plain copy.  The display of the
// source lines is built only when the message is printed: the parser drops
// most of the messages it buffers.
constexpr int ZOR_ERROR_BUFFER_SIZE = 9000;
struct zor_error_buf {
  int flag;  // a message is pending
  zor_message_display display;
  char message[ZOR_ERROR_BUFFER_SIZE];  // the label and text
};
static_assert(std::is_trivially_copyable_v<zor_error_buf>);

// While set, zor_error does nothing.
extern int zor_suppress_error;

// Both counters to 0, buffering off.
void zor_error_init_1();

// An error: pending while buffering (replacing an earlier pending error,
// not yet counted), else printed and counted.
void zor_error(const char *format, ...);
// An error printed and counted at once; the pending error is left as it is.
void zor_error_now(const char *format, ...);
// Warning `number`, handled like zor_error; nothing at all when the number
// is in zor_option.nowarn.
void zor_warning(int number, const char *format, ...);
// Warning `number` printed and counted at once (same suppression).
void zor_warning_now(int number, const char *format, ...);
// Prints "Fatal Error: ..." and ends the run with status 1.
[[noreturn]] void zor_fatal_error(const char *format, ...);
// Prints "Internal error: ..." and ends the run with status 3.
[[noreturn]] void zor_internal_error(const char *format, ...);
// zor_error "Syntax error in %s statement at %C" with the statement's name.
void zor_syntax_error(int statement_code);
// Counts one error without printing anything.
void zor_flag_error();
// Buffering on (1) or off (0).
void zor_buffer_error(int flag);
// Prints and counts a pending error and returns true (false when none is
// pending).  When the error count then exceeds 9, fatal error "Too many
// errors, aborting.".
bool zor_error_check();
void zor_clear_error();
// Prints and counts a pending warning.
void zor_warning_check();
void zor_clear_warning();
// Moves the pending-error state into `saved` (none is left pending).
void zor_push_error(zor_error_buf *saved);
// Makes `saved` the pending-error state again.
void zor_pop_error(zor_error_buf *saved);
// The counters; either pointer may be none.
void zor_get_errors(int *warnings, int *errors);
// Formatted output (the C library's conversions) on standard output.
[[gnu::format(printf, 1, 2)]] void zor_status(const char *format, ...);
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

// Negative, zero or positive as the first node's key is below, equal to or
// above the second's.
using zor_compare_fn = int (*)(void *, void *);

// Tree operations work on any record that begins with a zor_treap header;
// the root pointer is passed as the address of the caller's root.
//
// Gives `node` the next priority of the run-wide sequence and inserts it;
// an equal key is the internal error "insert(): Duplicate key found!".
void zor_insert_bbt(void *root, void *node, zor_compare_fn compare);
// Unlinks the node whose key equals `key`'s (not freed); nothing when none
// does.
void zor_delete_bbt(void *root, void *key, zor_compare_fn compare);

// The run-long interned copy of `text`: equal texts give equal pointers.
const char *zor_get_string(const char *text);
// zor_get_string of the formatted text (the C library's conversions; any
// length).
[[gnu::format(printf, 1, 2)]] const char *zor_get_fstring(const char *format,
                                                        ...);
// Releases every interned string.  Safe to call again.
void free_strings();

// ---------------------------------------------------------------------------
// Process-wide state
// ---------------------------------------------------------------------------

// Each puts the state of its source file back as a fresh process has it
// (zor_reset_run_state calls them all at the start and the end of a run).
// None reads a record: after an early end the run's records are about to
// be freed.
void zor_bbt_reset();
void zor_error_reset();

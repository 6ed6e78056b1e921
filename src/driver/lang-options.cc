// The command line: the options record, its defaults, and the reading of
// one option word (or the source file name) at a time.
//
// Options are matched in a fixed order; words without "=" must match
// whole, while "-Wno=", "-fqkind=" and "-fmod=" take the rest of the word as
// their value.  Usage errors print on the status stream and end the run with
// status 3 before any subsystem is started.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "arith/arith.h"
#include "driver/driver.h"
#include "tree/tree.h"

// Shared state for the whole command line: zor_init_options sets the defaults, zor_parse_arg
// changes it one word at a time, and other code, such as the message routines, reads it directly.
// The record owns three heap items. zor_options_done frees the nowarn list, and release_options
// frees module_dir and the include_dirs list.
zor_option_t zor_option;
// Points at the argument word itself, not a copy, so the argument strings must outlive its use.
// Null means no file has been named yet; an empty string is a name like any other.
const char *zor_source_file;

// Kinds the defaults refer to: the default double-precision REAL kind and
// the default LOGICAL kind of the target.
constexpr int default_double_kind = 8;
constexpr int default_logical_kind = 4;

// Must run before any option is read, including the early scan for the message format, because the
// memset wipes the whole record. It drops the list pointers without freeing them, so a repeated
// call needs both release routines first.
void zor_init_options() {
  zor_source_file = nullptr;
  memset(&zor_option, 0, sizeof zor_option);
  zor_option.fixed_line_length = 72;
  zor_option.symbol_len = 63;
  zor_option.q_kind = default_double_kind;
  zor_option.l1 = default_logical_kind;
  zor_option.globals = 1;
  zor_option.form = FORM_UNKNOWN;
}

// Returns a new block that the caller owns. The two extra bytes hold the slash and the terminator:
// "mod" takes 5 bytes and becomes "mod/".
static char *copy_with_slash(const char *text) {
  size_t length = strlen(text);
  auto *path = static_cast<char *>(zor_getmem(length + 2));
  memcpy(path, text, length);
  path[length] = '/';
  path[length + 1] = '\0';
  return path;
}

// Appends a directory (leading blanks and tabs skipped) to the include
// directories.
static void add_include_path(const char *value) {
  while (*value == ' ' || *value == '\t') value++;
  auto *dir = static_cast<zor_directorylist *>(
      zor_getmem(sizeof(zor_directorylist)));
  dir->path = copy_with_slash(value);
  // Walking the address of each link lets an empty list and a filled one take the same path.
  // Appending keeps the directories in command-line order.
  zor_directorylist **tail = &zor_option.include_dirs;
  while (*tail != nullptr) tail = &(*tail)->next;
  *tail = dir;
}

// Decimal digits at `p`, saturating at INT_MAX; `p` is left after them.
static int read_decimal(const char **p) {
  // The value is clamped after each digit, so the next step is at most 2147483647 * 10 + 9, which
  // a long long holds. Digits past the limit are still consumed, and with no digit at all the
  // result is 0 and the pointer stays put.
  long long value = 0;
  while (**p >= '0' && **p <= '9') {
    value = value * 10 + (**p - '0');
    if (value > INT_MAX) value = INT_MAX;
    (*p)++;
  }
  return static_cast<int>(value);
}

// "-Wno=103,115": each number goes at the front of the nowarn list.
static void add_nowarn_list(const char *p) {
  // For "103,115" the list ends up as 115, 103; the order is harmless because warning_suppressed
  // searches all of it. Reading stops at the first character that is neither a digit nor a comma
  // after a number, so an empty value adds nothing.
  while (*p >= '0' && *p <= '9') {
    auto *w = static_cast<zor_warning_list *>(
        zor_getmem(sizeof(zor_warning_list)));
    w->warning = read_decimal(&p);
    w->next = zor_option.nowarn;
    zor_option.nowarn = w;
    if (*p != ',') break;
    p++;
  }
}

// The directory is copied twice, once for module_dir and once inside the include list, so that
// release_options can free each separately.
static void set_module_dir(const char *dir) {
  if (zor_option.module_dir != nullptr)
    zor_fatal_error("Only one -fmod= option allowed");
  if (*dir == '\0') zor_fatal_error("Directory required after -fmod=");
  zor_option.module_dir = copy_with_slash(dir);
  add_include_path(dir);
}

static void print_help() {
  zor_status(
      "Usage: zor [options] file\n"
      "Checks one Fortran source file; an empty file name reads standard "
      "input.\n"
      "\n"
      "Options:\n"
      "  -ffree-form                 read the source as free form\n"
      "  -ffixed-form                read the source as fixed form\n"
      "  -ffixed-line-length-80      fixed-form lines are 80 characters wide\n"
      "  -ffixed-line-length-132     fixed-form lines are 132 characters "
      "wide\n"
      "  -fimplicit-none, -Wimplicit no implicit typing\n"
      "  -fdollar-ok                 allow '$' in names\n"
      "  -fno-backslash              backslash is an ordinary character in "
      "strings\n"
      "  -fmodule-private            module entities are PRIVATE by default\n"
      "  -fno-underscoring           accepted; no effect\n"
      "  -fno-second-underscore      accepted; no effect\n"
      "  -fqkind=N                   kind of real literals with a 'q' "
      "exponent\n"
      "  -fmod=DIR                   write module files into DIR (also "
      "searched)\n"
      "  -I DIR, -IDIR               search DIR for INCLUDE and module files\n"
      "  -i8                         default INTEGER and LOGICAL kind 8\n"
      "  -r8                         default REAL kind 8\n"
      "  -d8                         both -i8 and -r8\n"
      "  -l1                         accept LOGICAL kind 1\n"
      "  -Wline-truncation           warn about truncated source lines\n"
      "  -Wunused-label              warn about unreferenced labels\n"
      "  -Wno=N,N,...                do not report these warning numbers\n"
      "  -v                          display each analysed program unit\n"
      "  -quiet, -fquiet             no final count line\n"
      "  -fdiagnostics-plain-output  one line per message: "
      "file:line:col: Error: text\n"
      "  -fdiagnostics-format=json   one JSON object per message and line\n"
      "  --help                      print this summary\n"
      "  --version                   print the version\n"
      "\n"
      "Exit status: 0 clean, 1 warnings only or a fatal error, 2 errors,\n"
      "3 a usage error, an unreadable source file or an internal error.\n"
      "Environment: ZOR_DUMP (write the program dump), ZOR_INCLUDE_PATH\n"
      "(colon-separated directories searched for INCLUDE and module "
      "files).\n");
}

// The two words that choose how messages are written.
static bool diagnostics_format_option(const char *word) {
  if (strcmp(word, "-fdiagnostics-plain-output") == 0) {
    zor_option.diagnostics_format = DIAGNOSTICS_PLAIN;
    return true;
  }
  if (strcmp(word, "-fdiagnostics-format=json") == 0) {
    zor_option.diagnostics_format = DIAGNOSTICS_JSON;
    return true;
  }
  return false;
}

// Looks at all the words ahead of normal parsing, so that a message about a bad option already has
// the chosen form even if the format word comes later. Other words are ignored here, and if both
// forms are given the last one wins.
void zor_scan_diagnostics_format(int argc, char **argv) {
  for (int i = 1; i < argc; i++) diagnostics_format_option(argv[i]);
}

// Whole-word options that set one field to one value.
struct flag_option {
  const char *word;
  int *field;
  int value;
};

// Here argv[0] is the word to read, not the program name. The result is the number of words used,
// 2 when "-I" takes its directory from the next word and otherwise 1, and the caller must advance
// by that much.
int zor_parse_arg(int argc, char **argv) {
  const char *word = argv[0];

  const flag_option flags[] = {
      {"-v", &zor_option.verbose, 1},
      {"-Wline-truncation", &zor_option.line_truncation, 1},
      {"-Wunused-label", &zor_option.unused_label, 1},
  };
  for (const flag_option &f : flags)
    if (strcmp(word, f.word) == 0) {
      *f.field = f.value;
      return 1;
    }

  if (strncmp(word, "-Wno=", 5) == 0) {
    add_nowarn_list(word + 5);
    return 1;
  }

  // Words that share a field overwrite each other, so the last one given wins: line length 80
  // followed by 132 leaves 132.
  const flag_option more_flags[] = {
      {"-fimplicit-none", &zor_option.implicit_none, 1},
      {"-Wimplicit", &zor_option.implicit_none, 1},
      {"-ffixed-line-length-80", &zor_option.fixed_line_length, 80},
      {"-ffixed-line-length-132", &zor_option.fixed_line_length, 132},
      {"-fmodule-private", &zor_option.module_access_private, 1},
      {"-fdollar-ok", &zor_option.dollar, 1},
      {"-fno-backslash", &zor_option.no_backslash, 1},
      {"-fno-underscoring", &zor_option.no_underscoring, 1},
      {"-fno-second-underscore", &zor_option.no_second_underscore, 1},
  };
  if (strcmp(word, "-ffree-form") == 0) {
    zor_option.form = FORM_FREE;
    return 1;
  }
  if (strcmp(word, "-ffixed-form") == 0) {
    zor_option.form = FORM_FIXED;
    return 1;
  }
  for (const flag_option &f : more_flags)
    if (strcmp(word, f.word) == 0) {
      *f.field = f.value;
      return 1;
    }

  if (strncmp(word, "-fqkind=", 8) == 0) {
    const char *p = word + 8;
    int kind = read_decimal(&p);
    // The kind is checked before it is stored, so q_kind never holds a rejected value.
    if (zor_validate_kind(BT_REAL, kind) < 0)
      zor_fatal_error("Argument to -fqkind isn't a valid real kind");
    zor_option.q_kind = kind;
    return 1;
  }

  // For "-l1" the value is a kind rather than a switch: 1 replaces the default of 4.
  const flag_option last_flags[] = {
      {"-fquiet", &zor_option.quiet, 1},
      {"-quiet", &zor_option.quiet, 1},
      {"-i8", &zor_option.default_integer, 8},
      {"-r8", &zor_option.r_value, 8},
      {"-l1", &zor_option.l1, 1},
  };
  for (const flag_option &f : last_flags)
    if (strcmp(word, f.word) == 0) {
      *f.field = f.value;
      return 1;
    }
  // Sets two fields, which a flag_option entry cannot express.
  if (strcmp(word, "-d8") == 0) {
    zor_option.r_value = 8;
    zor_option.default_integer = 8;
    return 1;
  }

  if (strncmp(word, "-I", 2) == 0) {
    if (word[2] != '\0') {
      add_include_path(word + 2);
      return 1;
    }
    // A separate directory word may not start with '-', so a following option is not swallowed;
    // such a name can still be given joined on, as in "-I-dir".
    if (argc > 2 && argv[1][0] != '-') {
      add_include_path(argv[1]);
      return 2;
    }
    zor_status("zor: Directory required after -I\n");
    zor_end_run(3);
  }

  // "-fmodule-private" does not match this prefix, since its sixth character is 'u' and not '='.
  if (strncmp(word, "-fmod=", 6) == 0) {
    set_module_dir(word + 6);
    return 1;
  }

  // This branch and the ones below that call zor_end_run rely on it not returning; otherwise
  // "--help" would go on to be reported as unrecognized.
  if (strcmp(word, "--help") == 0) {
    print_help();
    zor_end_run(0);
  }
  if (strcmp(word, "--version") == 0) {
    zor_status("zor %s\n", ZOR_VERSION);
    zor_end_run(0);
  }

  // The early scan may have stored this already, but the word must still be accepted here, ahead
  // of the test that rejects leftover words starting with '-'.
  if (diagnostics_format_option(word)) return 1;

  if (word[0] == '-') {
    zor_status("zor: Unrecognized option '%s'\n", word);
    zor_end_run(3);
  }

  // Tests for null rather than for an empty name, so an empty first file name still makes a second
  // one an error.
  if (zor_source_file != nullptr) {
    zor_status("zor: Second source file '%s' found\n", word);
    zor_end_run(3);
  }
  zor_source_file = word;
  return 1;
}

// Call this only when no more warnings are to be filtered: with the list empty, warning_suppressed
// no longer holds back any number.
void zor_options_done() {
  zor_warning_list *w = zor_option.nowarn;
  while (w != nullptr) {
    zor_warning_list *next = w->next;
    zor_free(w);
    w = next;
  }
  zor_option.nowarn = nullptr;
}

void release_options() {
  zor_free(zor_option.module_dir);
  zor_option.module_dir = nullptr;
  zor_directorylist *d = zor_option.include_dirs;
  while (d != nullptr) {
    // The link is read before its node is freed. Each node owns its path, so that goes first.
    zor_directorylist *next = d->next;
    zor_free(d->path);
    zor_free(d);
    d = next;
  }
  zor_option.include_dirs = nullptr;
}

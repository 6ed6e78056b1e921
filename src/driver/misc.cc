// Start-up and shut-down of the subsystems, the zeroing allocator, the
// search for INCLUDE and module files, and the small naming and
// classification helpers that the whole program uses.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "arith/arith.h"
#include "driver/driver.h"
#include "intrinsics/intrinsics.h"
#include "output/output.h"
#include "parse/parse.h"
#include "source/source.h"
#include "tree/tree.h"

// ---------------------------------------------------------------------------
// Start-up and shut-down
// ---------------------------------------------------------------------------

void zor_reset_run_state() {
  zor_bbt_reset();
  zor_error_reset();
  zor_bigint_reset();
  zor_bigreal_reset();
  zor_kinds_reset();
  zor_scanner_reset();
  zor_decl_reset();
  zor_exec_reset();
  zor_format_reset();
  zor_io_reset();
  zor_match_reset();
  zor_matchexp_reset();
  zor_primary_reset();
  zor_parse_reset();
  zor_resolution_reset();
  zor_array_reset();
  zor_expr_reset();
  zor_symbol_reset();
  zor_intrinsic_reset();
  zor_dump_reset();
  zor_show_reset();
  zor_module_reset();
}

void zor_init_1() {
  zor_reset_run_state();
  big_initialize();
  bg_init();
  zor_error_init_1();
  zor_scanner_init_1();
  zor_arith_init_1();
  zor_intrinsic_init_1();
  zor_iresolve_init_1();
  zor_simplify_init_1();
  zor_io_init();
  zor_cbinding_init();
}

void zor_init_2() {
  zor_symbol_init_2();
  zor_module_init_2();
}

void zor_done_2() { zor_module_done_2(); }

void zor_done_1() {
  zor_cbinding_done();
  zor_scanner_done_1();
  zor_intrinsic_done_1();
  zor_simplify_done_1();
  zor_iresolve_done_1();
  zor_arith_done_1();
  zor_expr_done_1();
  zor_options_done();
  zor_free_global_symbols();
  release_options();
  bg_done();
  big_done();
}

// ---------------------------------------------------------------------------
// Memory
// ---------------------------------------------------------------------------

// The matchers build and free records by the hundred thousand while they
// try the interpretations of a statement, mostly a few kinds of small
// record.  Small requests are served from free lists by size class, carved
// from large blocks that live for the run; each piece carries its class in
// a header of 8 bytes.  Pieces are aligned to 8 bytes, which every record
// of the program needs at most (none holds a long double or a vector
// type); a piece then takes no more room than malloc would give it.
// Larger requests go to malloc with the same header.  Under
// AddressSanitizer every request goes to malloc, so that its checks see
// each record.
// GCC names AddressSanitizer by a macro, clang by a feature test.
#if defined(__SANITIZE_ADDRESS__)
#define ZOR_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZOR_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(ZOR_ADDRESS_SANITIZER)

#include <sanitizer/asan_interface.h>

namespace {

// Every record is linked into the list of its owner (the run that is in
// progress, or the process outside any run), so that the end of a run can
// free what it still holds.  The link keeps the record 16-byte aligned.
struct owned_link {
  owned_link *prev, *next;
};
owned_link outside_records = {&outside_records, &outside_records};
owned_link run_records = {&run_records, &run_records};
owned_link *owner = &outside_records;

void unlink(owned_link *l) {
  l->prev->next = l->next;
  l->next->prev = l->prev;
}

}  // namespace

void *zor_getmem(size_t size) {
  if (size == 0) return nullptr;
  auto *l = static_cast<owned_link *>(calloc(1, sizeof(owned_link) + size));
  if (l == nullptr) zor_fatal_error("Out of memory-- malloc() failed");
  l->next = owner->next;
  l->prev = owner;
  owner->next->prev = l;
  owner->next = l;
  return l + 1;
}

void *zor_getmem_for(size_t size, zor_mem_account) { return zor_getmem(size); }

void zor_free(void *p) {
  if (p == nullptr) return;
  owned_link *l = static_cast<owned_link *>(p) - 1;
  unlink(l);
  free(l);
}

void zor_run_memory_begin() { owner = &run_records; }

size_t zor_run_memory_end(bool describe) {
  size_t left = 0;
  while (run_records.next != &run_records) {
    owned_link *l = run_records.next;
    // Where the first few were allocated, from the sanitizer's records.
    if (describe && left < 8) __asan_describe_address(l);
    unlink(l);
    free(l);
    left++;
  }
  owner = &outside_records;
  return left;
}

int64_t zor_memory_in_use(zor_mem_account) { return -1; }

#else

namespace {

constexpr size_t kHeader = 8;
constexpr size_t kGrain = 8;
constexpr size_t kSmallest = kHeader + kGrain;
constexpr size_t kClasses = 64;               // 8 to 512 bytes of record
constexpr size_t kLargeClass = kClasses + 1;  // the header mark of malloc'd storage
constexpr size_t kBlockSize = 256 * 1024;

struct free_piece {
  free_piece *next;
};

free_piece *free_lists[kClasses + 1];
char *block_next;  // the unused rest of the newest block
char *block_end;

// The blocks and the malloc'd pieces of the run in progress (or of the
// process outside any run), so that the end of a run can give them back.
// A block starts with its link; a malloc'd piece is preceded by its own.
struct block_link {
  block_link *next;
};
struct large_link {
  large_link *prev, *next;
};
constexpr size_t kBlockLink = 8;
static_assert(sizeof(block_link) <= kBlockLink);
block_link *blocks;
large_link large_pieces = {&large_pieces, &large_pieces};
int64_t live_pieces;

// The owner's state outside the run, put back when the run ends.
struct pool_state {
  free_piece *free_lists[kClasses + 1];
  char *block_next, *block_end;
  block_link *blocks;
  large_link large_pieces;
  int64_t live_pieces;
  int64_t live_bytes[MEM_ACCOUNTS];
  int64_t live_total;
  int64_t live_records[kLargeClass + 1];
};
pool_state outside;

// Bytes in use by account (headers included), and their values when the
// sum was highest.  Blocks counts what the pool took from malloc.
int64_t live_bytes[MEM_ACCOUNTS];
int64_t live_total;
int64_t peak_total;
int64_t at_peak[MEM_ACCOUNTS];
int64_t block_bytes;

// Under ZOR_MEMSTAT, also the records in use by size class at the peak
// (the classes tell the record kinds apart well enough to see which kinds
// hold the memory); the last class is malloc'd storage.
const bool memstat_wanted = getenv("ZOR_MEMSTAT") != nullptr;
int64_t live_records[kLargeClass + 1];
int64_t records_at_peak[kLargeClass + 1];

inline void count_memory(zor_mem_account account, size_t k, int64_t bytes) {
  live_bytes[account] += bytes;
  live_total += bytes;
  if (memstat_wanted) live_records[k] += bytes > 0 ? 1 : -1;
  if (live_total > peak_total) {
    peak_total = live_total;
    memcpy(at_peak, live_bytes, sizeof at_peak);
    if (memstat_wanted) memcpy(records_at_peak, live_records, sizeof records_at_peak);
  }
}

// Prints the accounts when ZOR_MEMSTAT is set, at exit (normal or fatal).
struct memory_report {
  ~memory_report() {
    if (!memstat_wanted) return;
    struct rusage ru;
    long peak_kb = getrusage(RUSAGE_SELF, &ru) == 0 ? ru.ru_maxrss : 0;
    fprintf(stderr,
            "memstat: lines %lld tree %lld symbols %lld pool-peak %lld pool-blocks %lld "
            "peak-rss %lld\n",
            static_cast<long long>(at_peak[MEM_LINES]), static_cast<long long>(at_peak[MEM_TREE]),
            static_cast<long long>(at_peak[MEM_SYMBOLS]), static_cast<long long>(peak_total),
            static_cast<long long>(block_bytes), static_cast<long long>(peak_kb) * 1024);
    for (size_t k = 1; k <= kLargeClass; k++) {
      if (records_at_peak[k] == 0) continue;
      if (k == kLargeClass)
        fprintf(stderr, "memstat-records: larger %lld\n",
                static_cast<long long>(records_at_peak[k]));
      else
        fprintf(stderr, "memstat-records: %zu-byte %lld\n", k * kGrain,
                static_cast<long long>(records_at_peak[k]));
    }
  }
} report_at_exit;

[[noreturn]] void out_of_memory() { zor_fatal_error("Out of memory-- malloc() failed"); }

// A piece of class `k` (kSmallest + (k - 1) * kGrain bytes, header included).
char *new_piece(size_t k) {
  size_t bytes = kSmallest + (k - 1) * kGrain;
  if (free_lists[k] != nullptr) {
    free_piece *f = free_lists[k];
    free_lists[k] = f->next;
    return reinterpret_cast<char *>(f);
  }
  if (static_cast<size_t>(block_end - block_next) < bytes) {
    // What is left of the old block is too small for this piece; the blocks
    // are never given back, so the rest is simply not used.
    char *block = static_cast<char *>(malloc(kBlockSize));
    if (block == nullptr) out_of_memory();
    auto *link = reinterpret_cast<block_link *>(block);
    link->next = blocks;
    blocks = link;
    block_bytes += kBlockSize;
    block_next = block + kBlockLink;
    block_end = block + kBlockSize;
  }
  char *p = block_next;
  block_next += bytes;
  return p;
}

}  // namespace

namespace {

inline void *get_piece(size_t size, zor_mem_account account) {
  if (size == 0) return nullptr;
  size_t k = (size + kGrain - 1) / kGrain;
  size_t bytes;
  char *piece;
  if (k <= kClasses) {
    piece = new_piece(k);
    bytes = k * kGrain;
  } else {
    auto *link = static_cast<large_link *>(malloc(sizeof(large_link) + kHeader + size));
    if (link == nullptr) out_of_memory();
    link->next = large_pieces.next;
    link->prev = &large_pieces;
    large_pieces.next->prev = link;
    large_pieces.next = link;
    piece = reinterpret_cast<char *>(link + 1);
    k = kLargeClass;
    bytes = size;
  }
  // The memset goes through a volatile pointer, or the compiler would fuse
  // a malloc and its memset into calloc.
  static void *(*volatile zero_fill)(void *, int, size_t) = memset;
  zero_fill(piece + kHeader, 0, bytes);
  // The header holds the size class and, above it, the account and the
  // bytes counted, so that zor_free can take them off again.
  *reinterpret_cast<uint64_t *>(piece) =
      k | static_cast<uint64_t>(account) << 8 | static_cast<uint64_t>(bytes + kHeader) << 16;
  count_memory(account, k, static_cast<int64_t>(bytes + kHeader));
  live_pieces++;
  return piece + kHeader;
}

}  // namespace

void *zor_getmem_for(size_t size, zor_mem_account account) { return get_piece(size, account); }

void *zor_getmem(size_t size) { return get_piece(size, MEM_TREE); }

int64_t zor_memory_in_use(zor_mem_account account) { return live_bytes[account]; }

void zor_free(void *p) {
  if (p == nullptr) return;
  char *piece = static_cast<char *>(p) - kHeader;
  uint64_t header = *reinterpret_cast<uint64_t *>(piece);
  size_t k = header & 0xff;
  count_memory(static_cast<zor_mem_account>((header >> 8) & 0xff), k,
               -static_cast<int64_t>(header >> 16));
  live_pieces--;
  if (k == kLargeClass) {
    large_link *link = reinterpret_cast<large_link *>(piece) - 1;
    link->prev->next = link->next;
    link->next->prev = link->prev;
    free(link);
    return;
  }
  auto *f = reinterpret_cast<free_piece *>(piece);
  f->next = free_lists[k];
  free_lists[k] = f;
}

// The run starts with an empty pool of its own; the process's pool is set
// aside until the run ends.  A record of the process that the run frees
// goes to the run's free lists and is forgotten with them.
void zor_run_memory_begin() {
  memcpy(outside.free_lists, free_lists, sizeof free_lists);
  outside.block_next = block_next;
  outside.block_end = block_end;
  outside.blocks = blocks;
  outside.large_pieces = large_pieces;
  outside.live_pieces = live_pieces;
  memcpy(outside.live_bytes, live_bytes, sizeof live_bytes);
  outside.live_total = live_total;
  memcpy(outside.live_records, live_records, sizeof live_records);
  memset(free_lists, 0, sizeof free_lists);
  block_next = block_end = nullptr;
  blocks = nullptr;
  live_pieces = 0;
  // The process's large pieces stay linked in their own ring, which the
  // run's ring replaces; their neighbours' links are redirected to the
  // saved head.
  if (large_pieces.next == &large_pieces) {
    outside.large_pieces = {&outside.large_pieces, &outside.large_pieces};
  } else {
    outside.large_pieces.next->prev = &outside.large_pieces;
    outside.large_pieces.prev->next = &outside.large_pieces;
  }
  large_pieces = {&large_pieces, &large_pieces};
}

size_t zor_run_memory_end(bool) {
  size_t left = live_pieces > 0 ? static_cast<size_t>(live_pieces) : 0;
  while (blocks != nullptr) {
    block_link *next = blocks->next;
    free(blocks);
    blocks = next;
  }
  while (large_pieces.next != &large_pieces) {
    large_link *link = large_pieces.next;
    large_pieces.next = link->next;
    free(link);
  }
  memcpy(free_lists, outside.free_lists, sizeof free_lists);
  block_next = outside.block_next;
  block_end = outside.block_end;
  blocks = outside.blocks;
  live_pieces = outside.live_pieces;
  memcpy(live_bytes, outside.live_bytes, sizeof live_bytes);
  live_total = outside.live_total;
  memcpy(live_records, outside.live_records, sizeof live_records);
  if (outside.large_pieces.next == &outside.large_pieces) {
    large_pieces = {&large_pieces, &large_pieces};
  } else {
    large_pieces = outside.large_pieces;
    large_pieces.next->prev = &large_pieces;
    large_pieces.prev->next = &large_pieces;
  }
  return left;
}

#endif

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------

// Opens `path` for reading when it names a regular file; a directory, a
// FIFO or a device is treated as absent, so that reading can neither block
// nor run without end.  The open does not block (a FIFO would wait for a
// writer) and the type is taken from the file opened, not from its name.
static FILE *open_regular(const char *path) {
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    errno = ENOENT;
    return nullptr;
  }
  FILE *f = fdopen(fd, "r");
  if (f == nullptr) close(fd);
  return f;
}

FILE *zor_open_file(const char *name) {
  if (*name == '\0') return stdin;
  return open_regular(name);
}

bool zor_directory_separator(int c) { return c == '/' || c == '\\'; }

FILE *zor_open_included_file(const char *name) {
  if (name[0] == '/') return open_regular(name);

  FILE *f;
  if (zor_source_file != nullptr) {
    const char *last = nullptr;
    for (const char *p = zor_source_file; *p != '\0'; p++)
      if (zor_directory_separator(static_cast<unsigned char>(*p))) last = p;
    if (last != nullptr) {
      std::string path(zor_source_file, last + 1);
      path += name;
      if ((f = open_regular(path.c_str())) != nullptr) return f;
    }
  }

  if ((f = open_regular(name)) != nullptr) return f;

  for (const zor_directorylist *d = zor_option.include_dirs; d != nullptr;
       d = d->next) {
    std::string path = std::string(d->path) + name;
    if ((f = open_regular(path.c_str())) != nullptr) return f;
  }

  if (const char *env = getenv("ZOR_INCLUDE_PATH")) {
    const char *start = env;
    for (;;) {
      const char *end = strchr(start, ':');
      std::string path =
          end != nullptr ? std::string(start, end) : std::string(start);
      path += '/';
      path += name;
      if ((f = open_regular(path.c_str())) != nullptr) return f;
      if (end == nullptr) break;
      start = end + 1;
    }
  }

  std::string path = std::string("/usr/include/") + name;
  return open_regular(path.c_str());
}

// ---------------------------------------------------------------------------
// Name tables
// ---------------------------------------------------------------------------

static const mstring flavors[] = {
#define ZOR_FL(code, value, name) {name, nullptr, code},
#include "tree/flavors.def"
    {nullptr, nullptr, -1},
};

static const mstring intents[] = {
#define ZOR_INTENT(code, value, name) {name, nullptr, code},
#include "tree/intents.def"
    {nullptr, nullptr, -1},
};

static const mstring procedures[] = {
#define ZOR_PROC(code, value, name) {name, nullptr, code},
#include "tree/procedures.def"
    {nullptr, nullptr, -1},
};

static const mstring access_types[] = {
#define ZOR_ACCESS(code, value, name) {name, nullptr, code},
#include "tree/access.def"
    {nullptr, nullptr, -1},
};

const char *zor_code2string(const mstring *table, int code) {
  for (; table->string != nullptr; table++)
    if (table->tag == code) return table->string;
  zor_internal_error("zor_code2string(): Bad code");
}

int zor_string2code(const mstring *table, const char *string) {
  for (; table->string != nullptr; table++)
    if (strcmp(table->string, string) == 0) return table->tag;
  return table->tag;
}

const char *zor_intent_string(int intent) {
  return zor_code2string(intents, intent);
}

const char *zor_flavor_string(int flavor) {
  return zor_code2string(flavors, flavor);
}

const char *zor_procedure_string(int proc) {
  return zor_code2string(procedures, proc);
}

const char *zor_access_string(int access) {
  return zor_code2string(access_types, access);
}

// ---------------------------------------------------------------------------
// Type names and sizes
// ---------------------------------------------------------------------------

const char *zor_typename(const zor_typespec *ts) {
  // Two results alternate so that both can stand in one message; strings
  // hold any name at full length.
  static std::string buffers[2];
  static int which;
  which = !which;
  std::string &result = buffers[which];

  const char *name = nullptr;
  switch (ts->type) {
    case BT_INTEGER: name = "INTEGER"; break;
    case BT_REAL: name = "REAL"; break;
    case BT_COMPLEX: name = "COMPLEX"; break;
    case BT_LOGICAL: name = "LOGICAL"; break;
    case BT_CHARACTER: name = "CHARACTER"; break;
    case BT_DERIVED: {
      const char *type_name =
          ts->derived != nullptr && ts->derived->name != nullptr
              ? ts->derived->name : "";
      result = std::string("TYPE(") + type_name + ")";
      return result.c_str();
    }
    case BT_UNKNOWN: result = "UNKNOWN"; return result.c_str();
    case BT_PROCEDURE: result = "PROCEDURE"; return result.c_str();
    default: zor_internal_error("zor_typename(): Undefined type");
  }
  result = std::string(name) + "(" + std::to_string(ts->kind) + ")";
  return result.c_str();
}

const char *zor_basic_typename(int type) {
  switch (type) {
#define ZOR_BT(code, value, name) \
  case code:                      \
    return name;
#include "tree/types.def"
    default: zor_internal_error("zor_basic_typename(): Undefined type");
  }
}

// An address on the target.
constexpr int pointer_size = 8;

// An array descriptor of the given rank.
static int descriptor_size(int rank) { return 20 + 12 * rank; }

int zor_front_ts_size(const zor_typespec *ts) {
  switch (ts->type) {
    case BT_INTEGER:
    case BT_REAL:
    case BT_LOGICAL:
      return ts->kind;
    case BT_COMPLEX:
      return 2 * ts->kind;
    case BT_CHARACTER: {
      const zor_expr *len = ts->cl != nullptr ? ts->cl->length : nullptr;
      if (len == nullptr || len->type != EXPR_CONSTANT ||
          len->ts.type != BT_INTEGER)
        zor_internal_error("zor_int_ts_size(): Unknown character length");
      return bi_to_int(big_copy(len->value.integer));
    }
    case BT_DERIVED: {
      // A pointer component is one address whatever it points to, so a
      // type holding a pointer to its own type has a finite size.
      int size = 0;
      if (ts->derived == nullptr) return 0;
      for (const zor_component *c = ts->derived->components; c != nullptr;
           c = c->next) {
        if (c->as != nullptr)
          size += descriptor_size(c->as->rank);
        else if (c->pointer)
          size += pointer_size;
        else
          size += zor_front_ts_size(&c->ts);
      }
      return size;
    }
    default:
      zor_internal_error("zor_int_ts_size(): Bad type");
  }
}

void zor_clear_ts(zor_typespec *ts) {
  memset(ts, 0, sizeof *ts);
  ts->type = BT_UNKNOWN;
}

// ---------------------------------------------------------------------------
// Words and characters
// ---------------------------------------------------------------------------

const char *zor_article(const char *word) {
  switch (word[0]) {
    case 'a': case 'A': case 'e': case 'E': case 'i': case 'I':
    case 'o': case 'O': case 'u': case 'U':
      return "an";
    default:
      return "a";
  }
}

int zor_strcmp(const char *a, const char *b) {
  return strcmp(a != nullptr ? a : "", b != nullptr ? b : "");
}

static bool ascii_letter(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The C library's letter test, for the values it is defined on.
static bool library_letter(int c) { return c >= 0 && c <= 255 && isalpha(c); }

bool zor_varchar(int c, bool first) {
  if (ascii_letter(c)) return true;
  if (first) return false;
  if ((c >= '0' && c <= '9') || c == '_') return true;
  if (c == '$' && zor_option.dollar) return true;
  return library_letter(c);
}

bool zor_uopchar(int c) { return ascii_letter(c) || library_letter(c); }

void zor_update_locus(zor_locus *target, const zor_locus *source) {
  if (target->nextc == nullptr) *target = *source;
}

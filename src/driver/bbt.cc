// Balanced binary trees and the interned string store.
//
// Every name-keyed table is a treap: a binary search tree on the table's key
// that is also a max-heap on a priority drawn, at insertion, from one
// pseudo-random sequence shared by every tree of the run.  The sequence is
// fixed, so each tree's shape, and every traversal order, is the same on
// every run for the same input.
//
// The string store is one such tree whose nodes carry the string bytes
// behind the header; a name is interned once and lives for the whole run,
// so equal names are equal pointers.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "driver/driver.h"

// ---------------------------------------------------------------------------
// Treaps
// ---------------------------------------------------------------------------

static int priority_state = 5341;

static int next_priority() {
  priority_state = (priority_state * 22611 + 10) % 44071;
  return priority_state;
}

static zor_treap *rotate_left(zor_treap *t) {
  zor_treap *r = t->right;
  t->right = r->left;
  r->left = t;
  return r;
}

static zor_treap *rotate_right(zor_treap *t) {
  zor_treap *l = t->left;
  t->left = l->right;
  l->right = t;
  return l;
}

// Inserts `node` below `t`, returning the subtree's new root.  The recursion
// depth is the tree's height, logarithmic in the expected case.
static zor_treap *insert(zor_treap *node, zor_treap *t, zor_compare_fn compare) {
  if (t == nullptr) return node;
  int c = compare(node, t);
  if (c < 0) {
    t->left = insert(node, t->left, compare);
    if (t->left->priority > t->priority) t = rotate_right(t);
  } else if (c > 0) {
    t->right = insert(node, t->right, compare);
    if (t->right->priority > t->priority) t = rotate_left(t);
  } else {
    zor_internal_error("insert(): Duplicate key found!");
  }
  return t;
}

void zor_insert_bbt(void *root, void *node, zor_compare_fn compare) {
  auto **r = static_cast<zor_treap **>(root);
  auto *n = static_cast<zor_treap *>(node);
  n->priority = next_priority();
  n->left = n->right = nullptr;
  *r = insert(n, *r, compare);
}

// Removes the root of `t` by rotating it down until one side is empty.
static zor_treap *delete_root(zor_treap *t) {
  if (t->left == nullptr) return t->right;
  if (t->right == nullptr) return t->left;
  zor_treap *n;
  if (t->right->priority < t->left->priority) {
    n = rotate_right(t);
    n->right = delete_root(t);
  } else {
    n = rotate_left(t);
    n->left = delete_root(t);
  }
  return n;
}

static zor_treap *delete_treap(zor_treap *key, zor_treap *t,
                               zor_compare_fn compare) {
  if (t == nullptr) return nullptr;
  int c = compare(key, t);
  if (c < 0)
    t->left = delete_treap(key, t->left, compare);
  else if (c > 0)
    t->right = delete_treap(key, t->right, compare);
  else
    t = delete_root(t);
  return t;
}

void zor_delete_bbt(void *root, void *key, zor_compare_fn compare) {
  auto **r = static_cast<zor_treap **>(root);
  *r = delete_treap(static_cast<zor_treap *>(key), *r, compare);
}

// ---------------------------------------------------------------------------
// String store
// ---------------------------------------------------------------------------

struct string_node {
  zor_treap header;
  char text[];  // the string and its zero byte, allocated with the node
};
static_assert(std::is_trivially_copyable_v<string_node>);

static string_node *string_root;

static string_node *node_of(const char *text) {
  return reinterpret_cast<string_node *>(const_cast<char *>(text) - offsetof(string_node, text));
}

static int compare_strings(void *a, void *b) {
  return strcmp(static_cast<string_node *>(a)->text,
                static_cast<string_node *>(b)->text);
}

// A hash index over the stored strings, so that a lookup (every name the
// matchers read is interned) costs one hash and, mostly, one comparison
// instead of a walk down the tree.  Open addressing; the table is at most
// half full.  Held by pointer: it must outlive any exit-time destructor
// that still interns a name.
static std::vector<const char *> *string_index;
static size_t string_count;
static size_t unindexed_count;  // strings only in the tree (see MAX_PROBES)

// The string store and the priority sequence as a fresh process has them.
// The strings themselves are records of the run.
void zor_bbt_reset() {
  priority_state = 5341;
  string_root = nullptr;
  delete string_index;
  string_index = nullptr;
  string_count = 0;
  unindexed_count = 0;
}

static size_t hash_text(const char *text, size_t length) {
  size_t h = 14695981039346656037ull;  // FNV-1a
  for (size_t i = 0; i < length; i++) {
    h ^= static_cast<unsigned char>(text[i]);
    h *= 1099511628211ull;
  }
  return h;
}

// Probes of the index before a lookup falls back to the tree: names made to
// collide in the hash cannot make interning quadratic.
static constexpr size_t MAX_PROBES = 64;

// The slot holding `text`, or the empty slot where it belongs; SIZE_MAX
// when neither is found within MAX_PROBES.
static size_t index_slot(const char *text, size_t length) {
  std::vector<const char *> &index = *string_index;
  size_t mask = index.size() - 1;
  size_t i = hash_text(text, length) & mask;
  for (size_t probes = 0; index[i] != nullptr && strcmp(index[i], text) != 0; probes++) {
    if (probes == MAX_PROBES) return SIZE_MAX;
    i = (i + 1) & mask;
  }
  return i;
}

// The string's node in the tree, or none.
static string_node *tree_lookup(const char *text) {
  string_node *p = string_root;
  while (p != nullptr) {
    int c = strcmp(text, p->text);
    if (c == 0) return p;
    p = reinterpret_cast<string_node *>(c < 0 ? p->header.left : p->header.right);
  }
  return nullptr;
}

static void grow_index() {
  if (string_index == nullptr) string_index = new std::vector<const char *>;
  std::vector<const char *> old;
  old.swap(*string_index);
  string_index->assign(old.empty() ? 1024 : old.size() * 2, nullptr);
  for (const char *s : old) {
    if (s == nullptr) continue;
    size_t slot = index_slot(s, strlen(s));
    if (slot != SIZE_MAX) {
      (*string_index)[slot] = s;
    } else {
      // Into the tree with the priority drawn when it was stored, so that
      // the shared sequence of priorities is what it would have been.
      string_root = reinterpret_cast<string_node *>(
          insert(&node_of(s)->header, reinterpret_cast<zor_treap *>(string_root),
                 compare_strings));
      unindexed_count++;
    }
  }
}

const char *zor_get_string(const char *text) {
  if (string_index == nullptr || 2 * (string_count + 1) > string_index->size())
    grow_index();
  size_t length = strlen(text);
  size_t slot = index_slot(text, length);
  if (slot != SIZE_MAX && (*string_index)[slot] != nullptr) return (*string_index)[slot];
  // After a long run of collisions some strings are only in the tree, which
  // then decides.
  if (slot == SIZE_MAX || unindexed_count > 0) {
    if (string_node *found = tree_lookup(text)) return found->text;
  }

  auto *node = static_cast<string_node *>(
      zor_getmem(sizeof(string_node) + length + 1));
  memcpy(node->text, text, length + 1);
  // A string the index holds stays out of the tree: the tree only answers
  // for the strings the index could not place. It still draws its priority
  // now, so every tree's shape is the same as when all strings went in.
  if (slot != SIZE_MAX) {
    node->header.priority = next_priority();
    node->header.left = node->header.right = nullptr;
    (*string_index)[slot] = node->text;
  } else {
    zor_insert_bbt(&string_root, node, compare_strings);
    unindexed_count++;
  }
  string_count++;
  return node->text;
}

// Made-up names use only %s, %d, %c (and %%) without flags or widths;
// such a format is written directly, which costs a fraction of the general
// formatter.
static bool plain_format(const char *f) {
  for (; *f != '\0'; f++) {
    if (*f != '%') continue;
    f++;
    if (*f != 's' && *f != 'd' && *f != 'c' && *f != '%') return false;
  }
  return true;
}

// The text of a plain format in `out` (`cap` bytes); false when it does not
// fit.
static bool write_plain(char *out, size_t cap, const char *f, va_list ap) {
  size_t n = 0;
  auto put = [&](char c) {
    if (n + 1 >= cap) return false;
    out[n++] = c;
    return true;
  };
  for (; *f != '\0'; f++) {
    if (*f != '%') {
      if (!put(*f)) return false;
      continue;
    }
    f++;
    if (*f == 's') {
      const char *s = va_arg(ap, const char *);
      for (s = s != nullptr ? s : "(null)"; *s != '\0'; s++)
        if (!put(*s)) return false;
    } else if (*f == 'c') {
      if (!put(static_cast<char>(va_arg(ap, int)))) return false;
    } else if (*f == 'd') {
      long long v = va_arg(ap, int);
      if (v < 0 && !put('-')) return false;
      unsigned long long u = static_cast<unsigned long long>(v < 0 ? -v : v);
      char digits[24];
      int k = 0;
      do {
        digits[k++] = static_cast<char>('0' + u % 10);
        u /= 10;
      } while (u != 0);
      while (k > 0)
        if (!put(digits[--k])) return false;
    } else if (!put('%')) {
      return false;
    }
  }
  out[n] = '\0';
  return true;
}

const char *zor_get_fstring(const char *format, ...) {
  // Made-up names are short: format once into a local buffer, and only a
  // longer text a second time into one of its own size.
  char local[128];
  va_list ap;
  if (plain_format(format)) {
    va_start(ap, format);
    bool fits = write_plain(local, sizeof local, format, ap);
    va_end(ap);
    if (fits) return zor_get_string(local);
  }
  va_start(ap, format);
  va_list again;
  va_copy(again, ap);
  int length = vsnprintf(local, sizeof local, format, ap);
  va_end(ap);
  if (length < 0) local[0] = '\0';
  if (length < static_cast<int>(sizeof local)) {
    va_end(again);
    return zor_get_string(local);
  }
  std::string text(static_cast<size_t>(length), '\0');
  vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return zor_get_string(text.c_str());
}

static void free_string_tree(zor_treap *t) {
  if (t == nullptr) return;
  free_string_tree(t->left);
  free_string_tree(t->right);
  zor_free(t);
}

void free_strings() {
  if (string_index != nullptr)
    for (const char *s : *string_index)
      if (s != nullptr) zor_free(node_of(s));
  free_string_tree(reinterpret_cast<zor_treap *>(string_root));
  string_root = nullptr;
  delete string_index;
  string_index = nullptr;
  unindexed_count = 0;
  string_count = 0;
}

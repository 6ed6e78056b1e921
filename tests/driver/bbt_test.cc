// Treaps and the interned string store.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "driver/driver.h"

namespace {

// Exercises a treap whose links live inside the caller's nodes, and a store that gives equal texts
// one shared pointer. Insertion and deletion find their place through a comparison function on
// whole nodes, and random priorities then decide which node rises. The treap header is the first
// member of both node types, because a node pointer and its header pointer are converted into each
// other by a plain cast. Nodes belong to the tests and must stay at their address while linked.
// The string store is shared by the whole process, so tests that depend on its state empty it with
// free_strings.
struct name_node {
  zor_treap header;
  const char *name;
};

int compare_names(void *a, void *b) {
  return strcmp(static_cast<name_node *>(a)->name,
                static_cast<name_node *>(b)->name);
}

struct int_node {
  zor_treap header;
  int key;
};

int compare_ints(void *a, void *b) {
  int x = static_cast<int_node *>(a)->key, y = static_cast<int_node *>(b)->key;
  // Compares instead of subtracting, since x - y can overflow for keys of opposite sign.
  return x < y ? -1 : x > y;
}

const char *name_of(zor_treap *t) {
  return t == nullptr ? "-" : reinterpret_cast<name_node *>(t)->name;
}

// The shape as "root(left,right)", "-" for an empty subtree.
std::string shape(zor_treap *t) {
  if (t == nullptr) return "-";
  // A leaf prints as its bare name; a node with one child shows the missing side as "-", as in
  // c(b(a,-),-).
  if (t->left == nullptr && t->right == nullptr) return name_of(t);
  return std::string(name_of(t)) + "(" + shape(t->left) + "," +
         shape(t->right) + ")";
}

// Checks the search order and the heap order; returns the height.
int check_treap(zor_treap *t, const int *low, const int *high) {
  // low and high are exclusive bounds inherited from the ancestors, null where there is none.
  // Checking against them, not just against the parent, also finds a key that sits in the wrong
  // subtree further up. The nodes must be int_node.
  if (t == nullptr) return 0;
  int key = reinterpret_cast<int_node *>(t)->key;
  if (low != nullptr) {
    EXPECT_GT(key, *low);
  }
  if (high != nullptr) {
    EXPECT_LT(key, *high);
  }
  if (t->left != nullptr) {
    // Equal priorities are allowed between parent and child.
    EXPECT_GE(t->priority, t->left->priority);
  }
  if (t->right != nullptr) {
    EXPECT_GE(t->priority, t->right->priority);
  }
  // The address of the local key serves as a bound for both subtrees and stays valid because the
  // recursion finishes before this call returns.
  int l = check_treap(t->left, low, &key);
  int r = check_treap(t->right, &key, high);
  return 1 + (l > r ? l : r);
}

int count_nodes(zor_treap *t) {
  return t == nullptr ? 0 : 1 + count_nodes(t->left) + count_nodes(t->right);
}

// The priority sequence is run-wide, so the exact shapes are checked in a
// fresh process where the sequence starts from its seed: 5341 gives 10821,
// 35520, 36897.
class TreapShape : public ::testing::Test {
 protected:
  // In this style the child starts the test program anew instead of continuing from a fork, so
  // earlier insertions in this process have not advanced its priority sequence.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Inserts three one-letter names in the given order and ends the process with 0 if both shape and
// priorities match, otherwise with 1. It does not return, so it can run only inside EXPECT_EXIT.
void expect_fresh_shape(const char *order, const char *want,
                        const int (&priorities)[3]) {
  zor_treap *root = nullptr;
  name_node nodes[3];
  const char *names[3] = {"", "", ""};
  std::string keys[3];
  for (int i = 0; i < 3; i++) {
    // keys has a fixed size and outlives the tree, so the pointers kept in the nodes remain valid.
    keys[i] = std::string(1, order[i]);
    names[i] = keys[i].c_str();
    // The priority starts at 0 and is filled in by zor_insert_bbt, which the comparison below
    // relies on.
    nodes[i] = name_node{{0, nullptr, nullptr}, names[i]};
    zor_insert_bbt(&root, &nodes[i], compare_names);
  }
  bool ok = shape(root) == want;
  for (int i = 0; i < 3; i++) ok = ok && nodes[i].header.priority == priorities[i];
  // A failing death test prints what the child wrote to stderr, so the actual shape becomes
  // visible.
  fprintf(stderr, "%s", shape(root).c_str());
  exit(ok ? 0 : 1);
}

// c is the first root; a has the higher priority and rises above it, keeping c on its right; b,
// the highest, then rises above both and splits them.
TEST_F(TreapShape, CABFromTheSeed) {
  EXPECT_EXIT(expect_fresh_shape("cab", "b(a,c)", {10821, 35520, 36897}),
              ::testing::ExitedWithCode(0), "");
}

TEST_F(TreapShape, SortedInsertionsRotateIntoAChain) {
  // a(10821); b(35520) rises above a; c(36897) rises above b.
  EXPECT_EXIT(expect_fresh_shape("abc", "c(b(a,-),-)", {10821, 35520, 36897}),
              ::testing::ExitedWithCode(0), "");
}

TEST(Treap, ManyInsertionsAndDeletionsKeepBothOrders) {
  constexpr int n = 2000;
  // Sized in advance: growing the vector later would move nodes the tree already points to.
  std::vector<int_node> nodes(n);
  zor_treap *root = nullptr;
  for (int i = 0; i < n; i++) {
    nodes[i].key = i;  // sorted keys: the worst case for a plain search tree
    zor_insert_bbt(&root, &nodes[i], compare_ints);
  }
  int height = check_treap(root, nullptr, nullptr);
  EXPECT_EQ(count_nodes(root), n);
  // A plain search tree would reach height 2000 with these sorted keys, so the bound fails if the
  // rotations stop working.
  EXPECT_LT(height, 60);

  for (int i = 0; i < n; i += 2) {
    // Deletion searches by comparison, so a temporary node with the right key is enough; it is not
    // linked into the tree.
    int_node key{};
    key.key = i;
    zor_delete_bbt(&root, &key, compare_ints);
  }
  check_treap(root, nullptr, nullptr);
  EXPECT_EQ(count_nodes(root), n / 2);
  // Walks down the left edge, where an even key left behind at the low end would show up.
  for (zor_treap *t = root; t != nullptr; t = t->left)
    EXPECT_EQ(reinterpret_cast<int_node *>(t)->key % 2, 1);
}

TEST(Treap, DeletingAnAbsentKeyChangesNothing) {
  int_node nodes[3];
  zor_treap *root = nullptr;
  for (int i = 0; i < 3; i++) {
    nodes[i].key = 10 * i;
    zor_insert_bbt(&root, &nodes[i], compare_ints);
  }
  zor_treap *before_root = root;
  zor_treap before[3];
  for (int i = 0; i < 3; i++) before[i] = nodes[i].header;

  int_node key{};
  // 15 falls between the stored keys 10 and 20, so the search runs down to an empty link before it
  // gives up.
  key.key = 15;
  zor_delete_bbt(&root, &key, compare_ints);
  EXPECT_EQ(root, before_root);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(nodes[i].header.left, before[i].left);
    EXPECT_EQ(nodes[i].header.right, before[i].right);
  }

  zor_treap *empty = nullptr;
  zor_delete_bbt(&empty, &key, compare_ints);
  EXPECT_EQ(empty, nullptr);
}

TEST(Treap, DeletingTheOnlyNodeEmptiesTheTree) {
  int_node node{};
  node.key = 7;
  zor_treap *root = nullptr;
  zor_insert_bbt(&root, &node, compare_ints);
  int_node key{};
  key.key = 7;
  zor_delete_bbt(&root, &key, compare_ints);
  EXPECT_EQ(root, nullptr);
}

// The second insertion ends the process with status 3. The pattern is anchored at both ends, so
// nothing else may be written to stderr.
TEST(TreapDeathTest, DuplicateKeyIsAnInternalError) {
  EXPECT_EXIT(
      {
        int_node a{};
        int_node b{};
        a.key = b.key = 3;
        zor_treap *root = nullptr;
        zor_insert_bbt(&root, &a, compare_ints);
        zor_insert_bbt(&root, &b, compare_ints);
      },
      ::testing::ExitedWithCode(3),
      "^Internal error: insert\\(\\): Duplicate key found!\n$");
}

TEST(StringStore, EqualTextsGiveOnePointer) {
  char first[] = "alpha_beta";
  char second[] = "alpha_beta";
  const char *p = zor_get_string(first);
  // The result must not be the caller's buffer, which is overwritten below.
  EXPECT_NE(p, first);
  EXPECT_STREQ(p, "alpha_beta");
  EXPECT_EQ(zor_get_string(second), p);
  first[0] = 'X';  // the store keeps its own copy
  EXPECT_STREQ(p, "alpha_beta");
  EXPECT_NE(zor_get_string("alpha_betA"), p);
}

TEST(StringStore, EmptyText) {
  const char *p = zor_get_string("");
  EXPECT_STREQ(p, "");
  EXPECT_EQ(zor_get_string(""), p);
}

TEST(StringStore, FormattedTextsOfAnyLength) {
  EXPECT_EQ(zor_get_fstring("%s_%d", "x", 12), zor_get_string("x_12"));
  // With prefix and suffix the text has 304 characters, so a short fixed formatting buffer would
  // cut it off.
  std::string long_name(300, 'n');
  const char *p = zor_get_fstring("__%s_%d", long_name.c_str(), 7);
  EXPECT_EQ(std::string(p), "__" + long_name + "_7");
  EXPECT_EQ(zor_get_fstring("%s", ""), zor_get_string(""));
}

// Formats of only %s, %d, %c and %% are written without the general
// formatter: the texts must be those it would give, also at the edges of
// the local buffer and for formats it still handles (widths, flags).
TEST(StringStore, FormattedTextsMatchPrintf) {
  auto expect = [](const char *got, const char *format, auto... args) {
    char want[512];
    snprintf(want, sizeof want, format, args...);
    EXPECT_EQ(got, zor_get_string(want)) << format;
  };
  expect(zor_get_fstring("_zor_%s_%c%d", "abs", 'r', 4), "_zor_%s_%c%d", "abs", 'r', 4);
  expect(zor_get_fstring("SC%d", 0), "SC%d", 0);
  expect(zor_get_fstring("n%d_%d", -17, INT32_MIN), "n%d_%d", -17, INT32_MIN);
  expect(zor_get_fstring("%d", INT32_MAX), "%d", INT32_MAX);
  expect(zor_get_fstring("100%% of %s", "x"), "100%% of %s", "x");
  expect(zor_get_fstring("w%5d|%-3s|", 42, "a"), "w%5d|%-3s|", 42, "a");
  for (size_t n : {125u, 126u, 127u, 128u, 129u}) {
    std::string text(n, 'q');
    expect(zor_get_fstring("%s%d", text.c_str(), 9), "%s%d", text.c_str(), 9);
  }
}

// Many names that fall into one slot of the store's hash index (found by
// search with the 64-bit FNV-1a hash it uses, over the index's first size of
// 1024 slots), and many more after them: each name still gives one pointer,
// distinct names distinct pointers, and interning stays fast.
TEST(StringStore, CollidingNamesStayDistinctAndUnique) {
  // Starts with an empty store, so that the names chosen below meet the index at its first size.
  free_strings();
  auto fnv = [](const std::string &t) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : t) {
      h ^= c;
      h *= 1099511628211ull;
    }
    return h;
  };
  std::vector<std::string> names;
  for (long i = 0; names.size() < 300; i++) {
    std::string t = "c" + std::to_string(i);
    // The mask keeps the low ten bits, the slot number among 1024. About one candidate in 1024
    // matches, so the search tries roughly 300000 names.
    if ((fnv(t) & 1023) == 77) names.push_back(t);
  }
  for (int i = 0; i < 20000; i++) names.push_back("n" + std::to_string(i));
  std::vector<const char *> first;
  for (const std::string &t : names) first.push_back(zor_get_string(t.c_str()));
  // Sorting brings equal pointers together, and std::unique returns the end only if there are
  // none. It works on a copy because first must stay in step with names.
  std::vector<const char *> sorted = first;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
  for (size_t i = 0; i < names.size(); i++) {
    // The copy has another address, so the lookup must succeed by content. The checks run after
    // all insertions and therefore also cover pointers handed out before the index grew.
    std::string copy = names[i];
    ASSERT_EQ(zor_get_string(copy.c_str()), first[i]) << names[i];
    ASSERT_STREQ(first[i], names[i].c_str());
  }
}

// The second call meets a store that is already empty, and interning must work again afterwards.
// The pointer from before is not compared, since its text has been released.
TEST(StringStore, FreeingTwiceIsSafe) {
  EXPECT_STREQ(zor_get_string("kept"), "kept");
  free_strings();
  free_strings();
  EXPECT_STREQ(zor_get_string("kept"), "kept");
}

}  // namespace

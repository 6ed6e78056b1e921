// A fresh run of the big reals for each test: big integers checked at
// level 3 (so leaks show), the kind tables and the real formats; the
// numbers still alive at the end must be those alive at the start.
#pragma once

#include <gtest/gtest.h>

#include "arith/arith.h"

class Reals : public ::testing::Test {
 protected:
  int baseline = 0;
  void SetUp() override {
    big_initialize();
    big_set_check_level(3);
    zor_kinds_init();
    baseline = big_active_count();
    bg_init();
  }
  void TearDown() override {
    zor_arithmetic_locus = nullptr;
    bg_done();
    EXPECT_EQ(big_active_count(), baseline) << "un-freed numbers";
    zor_kinds_done();
    big_terminate();
  }
};

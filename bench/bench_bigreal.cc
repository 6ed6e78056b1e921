// Decimal conversion of real constants: reading typical literals (up to 17
// digits, exponents up to +-30) into kinds 8 and 10 against strtod and
// strtold, and writing the shortest text of their values against
// snprintf.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "arith/arith.h"

namespace {

// Times reading and writing of decimal real constants, with C library calls as the yardstick. Each
// timed loop steps through one shared list of generated literals, wrapping at its end. The read
// loops parse the text itself; the write loops first parse the whole list untimed and then format
// the stored values. The zor loops need the big-number and big-real layers, so they hold a guard
// object for their whole run, which shuts the layers down in reverse order of their start.
struct Numbers {
  Numbers() {
    big_initialize();
    bg_init();
  }
  ~Numbers() {
    bg_done();
    big_terminate();
  }
};

// The fixed seed and the static vector give each benchmark the same texts. With digits 314 and
// exponent 5 the text is 3.14e5, and a single digit 7 gives 7.e5.
const std::vector<std::string> &literals() {
  static std::vector<std::string> texts = [] {
    std::mt19937_64 rng(7);
    std::vector<std::string> v;
    for (int i = 0; i < 1024; i++) {
      int digits = 1 + static_cast<int>(rng() % 17);
      std::string s;
      // The first digit is drawn from 1 to 9, so no literal starts with a zero.
      for (int j = 0; j < digits; j++) s.push_back(static_cast<char>('0' + (j == 0 ? 1 + rng() % 9 : rng() % 10)));
      s.insert(1, ".");
      // rng() % 61 is 0 to 60, which makes the exponent -30 to 30.
      s += "e" + std::to_string(static_cast<int>(rng() % 61) - 30);
      v.push_back(s);
    }
    return v;
  }();
  return texts;
}

void BM_read_zor(benchmark::State &state) {
  Numbers numbers;
  zor_ff *ff = zor_get_ff(static_cast<int>(state.range(0)));
  size_t i = 0;
  for (auto _ : state) {
    bignum x = bg_from_string(literals()[i++ % literals().size()].c_str(), ff);
    benchmark::DoNotOptimize(x);
    big_free(x);
  }
}
BENCHMARK(BM_read_zor)->Arg(8)->Arg(10);

void BM_read_strtod(benchmark::State &state) {
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(std::strtod(literals()[i++ % literals().size()].c_str(), nullptr));
}
BENCHMARK(BM_read_strtod);

void BM_read_strtold(benchmark::State &state) {
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(std::strtold(literals()[i++ % literals().size()].c_str(), nullptr));
}
BENCHMARK(BM_read_strtold);

void BM_write_zor(benchmark::State &state) {
  Numbers numbers;
  zor_ff *ff = zor_get_ff(static_cast<int>(state.range(0)));
  std::vector<bignum> values;
  for (const std::string &s : literals()) values.push_back(bg_from_string(s.c_str(), ff));
  size_t i = 0;
  for (auto _ : state) {
    // The formatter uses up its argument, so it gets a copy and the stored value survives for the
    // next round.
    std::string s = bg_to_string(big_copy(values[i++ % values.size()]));
    benchmark::DoNotOptimize(s);
  }
  for (bignum x : values) big_free(x);
}
BENCHMARK(BM_write_zor)->Arg(8)->Arg(10);

void BM_write_snprintf(benchmark::State &state) {
  std::vector<double> values;
  for (const std::string &s : literals()) values.push_back(std::strtod(s.c_str(), nullptr));
  size_t i = 0;
  char buffer[64];
  for (auto _ : state) {
    // 17 significant digits are enough to read any IEEE double back unchanged.
    std::snprintf(buffer, sizeof buffer, "%.17g", values[i++ % values.size()]);
    benchmark::DoNotOptimize(buffer);
  }
}
BENCHMARK(BM_write_snprintf);

void BM_write_snprintf_long_double(benchmark::State &state) {
  std::vector<long double> values;
  for (const std::string &s : literals()) values.push_back(std::strtold(s.c_str(), nullptr));
  size_t i = 0;
  char buffer[64];
  for (auto _ : state) {
    std::snprintf(buffer, sizeof buffer, "%.21Lg", values[i++ % values.size()]);
    benchmark::DoNotOptimize(buffer);
  }
}
BENCHMARK(BM_write_snprintf_long_double);

}  // namespace

BENCHMARK_MAIN();

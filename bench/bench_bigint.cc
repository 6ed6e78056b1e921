// Big-integer multiplication and division against GMP at 64, 10^3 and
// 10^5 bits.  Multiplication takes two operands of the size; division
// divides a number of twice the size by one of the size.  Run with
// --benchmark_filter to pick sizes; compare the Zor and Gmp rows.

#include <benchmark/benchmark.h>
#include <gmp.h>

#include <string>
#include <vector>

#include "arith/arith.h"

namespace {

// Random operands of exactly `bits` bits, as GMP numbers and hexadecimal.
struct operands {
  mpz_t a, b, n;
  explicit operands(int bits) {
    gmp_randstate_t state;
    gmp_randinit_mt(state);
    gmp_randseed_ui(state, 1234u + bits);
    mpz_inits(a, b, n, nullptr);
    mpz_urandomb(a, state, bits);
    mpz_setbit(a, bits - 1);
    mpz_urandomb(b, state, bits);
    mpz_setbit(b, bits - 1);
    mpz_urandomb(n, state, 2 * bits);
    mpz_setbit(n, 2 * bits - 1);
    gmp_randclear(state);
  }
  ~operands() { mpz_clears(a, b, n, nullptr); }
};

bignum to_bi(const mpz_t z) {
  std::vector<char> text(mpz_sizeinbase(z, 16) + 2);
  mpz_get_str(text.data(), 16, z);
  return big_permanent(bi_from_string(text.data(), 16));
}

struct numbers {
  numbers() {
    big_initialize();
    zor_kinds_init();
  }
  ~numbers() {
    zor_kinds_done();
    big_terminate();
  }
};

void ZorMultiply(benchmark::State &state) {
  numbers guard;
  operands op(static_cast<int>(state.range(0)));
  bignum a = to_bi(op.a), b = to_bi(op.b);
  for (auto _ : state) {
    bignum p = bi_multiply(a, b);
    benchmark::DoNotOptimize(p);
    big_free(p);
  }
  big_free(big_depermanent(a));
  big_free(big_depermanent(b));
}

void GmpMultiply(benchmark::State &state) {
  operands op(static_cast<int>(state.range(0)));
  mpz_t p;
  mpz_init(p);
  for (auto _ : state) {
    mpz_mul(p, op.a, op.b);
    benchmark::DoNotOptimize(p);
  }
  mpz_clear(p);
}

void ZorDivide(benchmark::State &state) {
  numbers guard;
  operands op(static_cast<int>(state.range(0)));
  bignum n = to_bi(op.n), d = to_bi(op.b);
  for (auto _ : state) {
    bignum q = bi_divide(n, d);
    benchmark::DoNotOptimize(q);
    big_free(q);
  }
  big_free(big_depermanent(n));
  big_free(big_depermanent(d));
}

void GmpDivide(benchmark::State &state) {
  operands op(static_cast<int>(state.range(0)));
  mpz_t q;
  mpz_init(q);
  for (auto _ : state) {
    mpz_tdiv_q(q, op.n, op.b);
    benchmark::DoNotOptimize(q);
  }
  mpz_clear(q);
}

}  // namespace

BENCHMARK(ZorMultiply)->Arg(64)->Arg(1000)->Arg(100000);
BENCHMARK(GmpMultiply)->Arg(64)->Arg(1000)->Arg(100000);
BENCHMARK(ZorDivide)->Arg(64)->Arg(1000)->Arg(100000);
BENCHMARK(GmpDivide)->Arg(64)->Arg(1000)->Arg(100000);

BENCHMARK_MAIN();

// A library loaded on first use, for lazy_test.cpp: functions whose arguments fill every register that a call
// passes them in and spill onto the stack, a variadic one, a structure returned through memory, an exception,
// and a start that calls one of its own exported functions while the library is being loaded.
#include <cstdarg>
#include <stdexcept>

#include "lazy_probe.h"

extern "C" {

int lazy_probe_answer() {
    return 42;
}

double lazy_probe_mixed(int a, double b, long c, float d, int e, double f, int g, double h, long i, double j, int k,
                        double l, double m, double n, long o, double p, int q, double r) {
    return a + b * 2 + c * 3 + d * 4 + e * 5 + f * 6 + g * 7 + h * 8 + i * 9 + j * 10 + k * 11 + l * 12 + m * 13 +
           n * 14 + o * 15 + p * 16 + q * 17 + r * 18;
}

double lazy_probe_sum(int count, ...) {
    va_list arguments;
    va_start(arguments, count);
    double sum = 0;
    for (int n = 0; n < count; ++n) sum += n % 2 ? va_arg(arguments, double) : va_arg(arguments, int);
    va_end(arguments);
    return sum;
}

LazyProbeBig lazy_probe_big(long seed) {
    LazyProbeBig big{};
    for (int n = 0; n < 6; ++n) big.values[n] = seed * (n + 1);
    return big;
}

const void* lazy_probe_own_address() {
    return reinterpret_cast<const void*>(&lazy_probe_own_address);
}

}  // extern "C"

namespace {
// Runs while the library is being loaded: the call goes out through the exported name like any other.
const int answer_at_start = lazy_probe_answer();
}  // namespace

int lazy_probe_answer_at_start() {
    return answer_at_start;
}

void lazy_probe_throw(const char* text) {
    throw std::runtime_error(text);
}

// The functions of the probe library that lazy_test.cpp calls through its lazily loading stand-in.
#pragma once

struct LazyProbeBig {
    long values[6];
};

extern "C" {
int lazy_probe_answer();
double lazy_probe_mixed(int a, double b, long c, float d, int e, double f, int g, double h, long i, double j, int k,
                        double l, double m, double n, long o, double p, int q, double r);
double lazy_probe_sum(int count, ...);
LazyProbeBig lazy_probe_big(long seed);
const void* lazy_probe_own_address();
}

int lazy_probe_answer_at_start();
void lazy_probe_throw(const char* text);

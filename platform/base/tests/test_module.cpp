// A tiny shared library that the module registry's tests load.
extern "C" __attribute__((visibility("default"))) int querline_test_module_answer() {
    return 42;
}

// A libFuzzer target on the clipboard readers (packed bitmaps and the tags stream). The readers take their
// client memory from the toolkit; here it is plain malloc and free. Build and run with build.sh beside it.
#include <cstdlib>

#include "../tests/clipboard_readers.h"

extern "C" void* _UIAPCAL(yvContext*, size_t size) { return std::malloc(size ? size : 1); }
extern "C" void _UIAPCFR(yvContext*, void* pointer) { std::free(pointer); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    images_test::exercise_clipboard_readers(nullptr, data, size);
    return 0;
}

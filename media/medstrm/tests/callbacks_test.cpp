// Callback streams, which hand every operation to the caller, and copies of references of every kind.
#include "fixture.h"

#include <cstring>

namespace medstrm_test {
namespace {

// A caller's storage: a byte vector with its own position, and a log of the calls it saw.
struct Storage {
    // Reads and writes both work at `position`, and writing past the end grows the vector.
    std::vector<uint8_t> bytes;
    // Shared by read, write and seek. Opening does not reset it, so a second open goes on from
    // where the first one ended.
    uint32_t position = 0;
    std::string log;
    bool refuse_open = false;
};

// The context is the address that callback_ref() stored, so the Storage must outlive every stream
// opened on that reference.
Storage& storage(uintptr_t context) {
    return *reinterpret_cast<Storage*>(context);
}
// Answers with a handle, where 0 means refusal. 42 is arbitrary but recognisable: close_storage()
// logs the handle it gets, which shows that the stream hands it back unchanged.
uintptr_t open_storage(uintptr_t context, const char* mode) {
    storage(context).log += std::string("open ") + mode + ";";
    return storage(context).refuse_open ? 0 : 42;
}
void close_storage(uintptr_t context, uintptr_t handle) {
    storage(context).log += "close " + std::to_string(handle) + ";";
}
// Clips to the bytes left and answers 0 at the end, which is what stops read_all(). Reads and
// writes are not logged, so the expected log does not depend on the piece size.
uint16_t read_storage(uintptr_t context, uintptr_t, uint16_t count, void* buffer) {
    Storage& s = storage(context);
    // With 204800 bytes read in pieces of 5000, this gives 40 full pieces, then 4800, then 0.
    uint32_t got = std::min<uint32_t>(count, static_cast<uint32_t>(s.bytes.size()) - s.position);
    std::memcpy(buffer, s.bytes.data() + s.position, got);
    s.position += got;
    return static_cast<uint16_t>(got);
}
uint16_t write_storage(uintptr_t context, uintptr_t, uint16_t count, const void* buffer) {
    Storage& s = storage(context);
    // Grows but does not shrink, so writing inside the existing bytes overwrites them and keeps
    // the tail.
    if (s.position + count > s.bytes.size()) s.bytes.resize(s.position + count);
    std::memcpy(s.bytes.data() + s.position, buffer, count);
    s.position += count;
    return count;
}
// Tells only the end from other origins; anything else is taken as an offset from the start.
int16_t seek_storage(uintptr_t context, uintptr_t, int32_t offset, uint16_t origin) {
    Storage& s = storage(context);
    s.log += "seek " + std::to_string(offset) + " " + std::to_string(origin) + ";";
    // Offset 5 from the end of 204800 bytes gives 204805. No range check is made, which lets the
    // test show that the stream does not add one.
    s.position = origin == mmrpSeekEnd ? static_cast<uint32_t>(s.bytes.size() + offset) : static_cast<uint32_t>(offset);
    // A value other than the 0 and 1 that the other kinds of stream answer, so a translated result
    // would show.
    return 7;  // handed back as it stands
}
uint32_t tell_storage(uintptr_t context, uintptr_t) {
    // The added 1000 would be missing if the stream reported a count of its own.
    return storage(context).position + 1000;  // a position of the caller's own numbering
}

// Keeps only the address of `s`; nothing is opened or logged until _MMRPO() runs.
mmrpRef callback_ref(Storage& s) {
    mmrpRef ref{};
    ref.kind = mmrpKindCallback;
    // The members are filled by order, not by name: the context first, then open, close, read,
    // write, seek and tell.
    ref.callbacks = mmrpCallbackRef{reinterpret_cast<uintptr_t>(&s),
                                    open_storage,
                                    close_storage,
                                    read_storage,
                                    write_storage,
                                    seek_storage,
                                    tell_storage};
    return ref;
}

using CallbackStream = Started;
using References = Started;

TEST_F(CallbackStream, EveryOperationGoesToTheCallbacks) {
    Storage s;
    mmrpRef ref = callback_ref(s);
    mmrpStream* stream = _MMRPO(context, &ref, "w+b");
    ASSERT_NE(stream, nullptr);
    // 204800 bytes go out as three pieces of 65000 and one of 9800. A piece must fit the 16-bit
    // count of _MMRPW().
    std::vector<uint8_t> bytes = payload(200 * 1024);
    ASSERT_TRUE(write_all(context, stream, bytes, 65000));
    // Writing left the position at the end, so without this rewind read_all() would return
    // nothing.
    EXPECT_EQ(_MMRPS(context, stream, 0, mmrpSeekStart), 7);
    EXPECT_EQ(read_all(context, stream, 5000), bytes);
    // Reading to the end leaves the storage at 204800, which tell_storage() reports as 205800.
    EXPECT_EQ(_MMRPT(context, stream), bytes.size() + 1000);
    // The stream's own range rules do not apply: the storage decides.
    EXPECT_EQ(_MMRPS(context, stream, 5, mmrpSeekEnd), 7);
    EXPECT_EQ(_MMRPC(context, stream), mmOk);
    // Tells leave no trace here. The log holds just the two seeks made above, so opening and
    // closing add no seek of their own.
    EXPECT_EQ(s.log, "open w+b;seek 0 0;seek 5 2;close 42;");
    EXPECT_EQ(s.bytes, bytes);

    // The mode letters are checked before any callback runs.
    s.log.clear();
    // The storage still accepts this open; it is the write that the mode rules out.
    stream = _MMRPO(context, &ref, "rb");
    uint8_t byte = 0;
    // write_storage() would have answered 1, so the 0 shows that it was not reached.
    EXPECT_EQ(_MMRPW(context, stream, 1, &byte), 0);
    _MMRPC(context, stream);
    s.refuse_open = true;
    EXPECT_EQ(_MMRPO(context, &ref, "rb"), nullptr);
    // The refused open is logged without a close after it: a handle of 0 is not handed to
    // close_storage().
    EXPECT_EQ(s.log, "open rb;close 42;open rb;");
}

TEST_F(References, CopiesCheckTheirKindAndOwnTheirStrings) {
    Storage s;
    mmmmBuffer* buffer = _MMMMSA(context, 0, nullptr);
    std::string name = "clip.wav";
    qzsSession* session = reinterpret_cast<qzsSession*>(&s);  // only tested for null
    struct Case {
        const char* what;
        mmrpRef ref;
        mmStatus status;
    };
    // Takes the reference by value, so each case changes its own copy and the base stays valid for
    // the next one.
    auto with = [](mmrpRef ref, auto change) {
        change(ref);
        return ref;
    };
    mmrpRef callbacks = callback_ref(s);
    mmrpRef store{};
    store.kind = mmrpKindStore;
    mmrpRef database{};
    database.kind = mmrpKindDatabase;
    char where[] = "where id = :id";
    auto valid_database = with(database, [&](mmrpRef& r) {
        r.database.connection = &s;
        // A table may carry a schema before the dot, while the same form in a column is refused by
        // the "s.c" case below.
        std::strcpy(r.database.table, "media.clips");
        std::strcpy(r.database.column, "body");
        r.database.type = mmrpDbTypeLongRaw;
        r.database.where = where;
    });
    mmrpRef none{};
    none.kind = mmrpKindNone;
    const Case cases[] = {
        {"memory", memory_ref(buffer), mmOk},
        {"memory without a buffer", memory_ref(nullptr), mmOk},
        {"file", file_ref(name), mmOk},
        {"file without a name", with(file_ref(name), [](mmrpRef& r) { r.file.text = nullptr; }), mmOk},
        {"store", with(store, [&](mmrpRef& r) { r.store.session = session; }), mmOk},
        {"store without a session", store, mmMissing},
        {"database", valid_database, mmOk},
        {"database of type 95", with(valid_database, [](mmrpRef& r) { r.database.type = mmrpDbTypeLongVarRaw; }), mmOk},
        {"database of another type", with(valid_database, [](mmrpRef& r) { r.database.type = 23; }), mmMissing},
        {"database without a where-clause", with(valid_database, [](mmrpRef& r) { r.database.where = nullptr; }),
         mmMissing},
        {"database without a connection", with(valid_database, [](mmrpRef& r) { r.database.connection = nullptr; }),
         mmMissing},
        {"table that is SQL", with(valid_database, [](mmrpRef& r) { std::strcpy(r.database.table, "t; drop t"); }),
         mmMissing},
        {"column that is SQL", with(valid_database, [](mmrpRef& r) { std::strcpy(r.database.column, "a=b,c"); }),
         mmMissing},
        {"column with a schema", with(valid_database, [](mmrpRef& r) { std::strcpy(r.database.column, "s.c"); }),
         mmMissing},
        {"table starting with a digit", with(valid_database, [](mmrpRef& r) { std::strcpy(r.database.table, "1t"); }),
         mmMissing},
        {"table without its NUL", with(valid_database, [](mmrpRef& r) { std::memset(r.database.table, 'a', 31); }),
         mmMissing},
        {"callbacks", callbacks, mmOk},
        {"callbacks without tell", with(callbacks, [](mmrpRef& r) { r.callbacks.tell = nullptr; }), mmFailed},
        {"none", none, mmOk},
        {"unknown kind", with(none, [](mmrpRef& r) { r.kind = 3; }), mmFailed},
        {"kind with high bits", with(none, [](mmrpRef& r) { r.kind = 0x10001; }), mmFailed},
    };
    for (const Case& c : cases) {
        // A fresh, zeroed target for each case, so nothing is carried over from the one before.
        mmrpRef copy{};
        EXPECT_EQ(_MMRPCP(context, &copy, &c.ref), c.status) << c.what;
        if (c.status == mmOk && c.ref.kind == mmrpKindFile && c.ref.file.text) {
            // file_ref() borrows the text of `name`, so an equal pointer would mean that the copy
            // had not taken its own string.
            EXPECT_NE(copy.file.text, name.c_str());
            EXPECT_STREQ(copy.file.text, "clip.wav");
        }
        if (c.status == mmOk && c.ref.kind == mmrpKindDatabase) {
            EXPECT_NE(copy.database.where, where);
            EXPECT_STREQ(copy.database.where, where);
        }
        // Runs after refused copies too: whatever _MMRPCP() answered, its target must be
        // releasable.
        EXPECT_EQ(_MMRPF(context, &copy), mmOk);
        // Has force for file copies, whose text must be null after the release; other kinds
        // compare null with null.
        EXPECT_EQ(copy.kind == mmrpKindFile ? copy.file.text : nullptr, nullptr);
    }
    // Kind 32, and memory without a buffer or a file without a name, copy but never open.
    EXPECT_EQ(_MMRPO(context, &none, "rb"), nullptr);
    const mmrpRef nameless = with(file_ref(name), [](mmrpRef& r) { r.file.text = nullptr; });
    EXPECT_EQ(_MMRPO(context, &nameless, "rb"), nullptr);
    EXPECT_EQ(_MMRPO(context, &nameless, "wb"), nullptr);
    const mmrpRef bufferless = memory_ref(nullptr);
    EXPECT_EQ(_MMRPO(context, &bufferless, "rb"), nullptr);
    EXPECT_EQ(_MMRPO(context, &bufferless, "wb"), nullptr);
    // The memory copy was released in the loop, yet the buffer is still the test's to free:
    // releasing a reference does not free its buffer.
    _MMMMSF(context, buffer);
}

}  // namespace
}  // namespace medstrm_test

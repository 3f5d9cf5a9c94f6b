// Column streams on every engine: SQLite (BLOB), PostgreSQL (bytea) and SQLite again through ODBC. What the
// stream stored is read back with the engine's own tool.
#include "engine_fixture.h"
#include "fixture.h"

#include <cstdio>
#include <cstring>
#include <random>

namespace medstrm_test {
namespace {

using dbclient::EngineKind;

// Upper case, two digits a byte, to match what stored() returns: 0xDE gives 13 and 14, hence "DE".
std::string hex(const std::vector<uint8_t>& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

// The application's values for the where-clause's placeholders, by name, and what the callback saw.
struct Binds {
    // Rows 1 'drums' and 2 'bass' are made by SetUp(), so the defaults here pick row 1 by either
    // value.
    int32_t id = 1;
    char name[16] = "drums";
    std::vector<std::vector<std::string>> calls;  // the names of each call
    // What bind_values() returns; a value other than 0 makes the open fail.
    int answer = 0;
};

// Fills each descriptor with a pointer into the Binds, not a copy, so the Binds must stay alive
// while a stream may still bind. Changing a field changes what the next statement uses.
int bind_values(uintptr_t context, uint16_t count, mmrpBindDesc* descriptors) {
    Binds& binds = *reinterpret_cast<Binds*>(context);
    std::vector<std::string> names;
    for (uint16_t i = 0; i < count; ++i) {
        mmrpBindDesc& d = descriptors[i];
        // The name is taken by its given length, without relying on a closing NUL.
        names.emplace_back(d.name, static_cast<size_t>(d.name_length));
        if (names.back() == "id") {
            d.value = &binds.id;
            d.size = sizeof binds.id;
            d.type = static_cast<int16_t>(dbclient::ExternalType::integer);
        } else {
            d.value = binds.name;
            d.type = static_cast<int16_t>(dbclient::ExternalType::string);
        }
    }
    // Recorded even when the answer is a refusal, so `calls` counts attempts to bind and not
    // successes.
    binds.calls.push_back(names);
    return binds.answer;
}

// Each test gets a new table with two rows and a toolkit context of its own. Streams work on the
// fixture's connection and cursor, while stored() looks at the result from outside through the
// engine's tool.
class ColumnStream : public dbclient::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A failed assertion in the base SetUp() returns from that function alone, so this one has
        // to stop by itself.
        if (HasFatalFailure()) return;
        // Static, so registration happens once in the process and later tests reuse its result.
        static bool registered = _SSUIAPST(7, 0, 1) == uiOk;
        ASSERT_TRUE(registered);
        context = _YVCNC();
        ASSERT_EQ(_UIAPST(context, nullptr), uiOk);
        run(std::string("create table clips (id integer, name varchar(20), body ") + (postgres() ? "bytea" : "blob") +
            ")");
        // Both bodies start as NULL. The row that a test does not address serves as a control: it
        // must still show "<null>" afterwards.
        run("insert into clips (id, name, body) values (1, 'drums', null)");
        run("insert into clips (id, name, body) values (2, 'bass', null)");
        ASSERT_EQ(db.commit(), 0);
    }
    void TearDown() override {
        // Null when SetUp() stopped early; the base still has to be torn down then.
        if (context) {
            EXPECT_EQ(_UIAPSH(context), uiOk);
            EXPECT_EQ(_YVCND(context), 0);
        }
        EngineTest::TearDown();
    }

    // Borrows `where` and `binds`, so both must outlive the reference. Pass null binds for a
    // clause without placeholders, which leaves the callback unset.
    mmrpRef column_ref(const char* where, Binds* binds) {
        mmrpRef ref{};
        ref.kind = mmrpKindDatabase;
        ref.database.connection = &db;
        std::strcpy(ref.database.table, "clips");
        std::strcpy(ref.database.column, "body");
        ref.database.type = mmrpDbTypeLongRaw;
        ref.database.where = const_cast<char*>(where);
        ref.database.cursor = cursor;
        if (binds) {
            ref.database.bind = bind_values;
            ref.database.bind_context = reinterpret_cast<uintptr_t>(binds);
        }
        return ref;
    }

    // Tells two failures apart: mmFailed means that the open or a write fell through, any other
    // status comes from the close, where the update runs. It does not commit; the caller does that
    // before looking with stored().
    mmStatus store(const mmrpRef& ref, const std::vector<uint8_t>& bytes) {
        mmrpStream* stream = _MMRPO(context, &ref, "wb");
        if (!stream) return mmFailed;
        bool written = write_all(context, stream, bytes, 65000);
        // Closed even after a short write, so the stream does not leak and upset the balance check
        // in TearDown().
        mmStatus status = _MMRPC(context, stream);
        return written ? status : mmFailed;
    }

    /// The column of row `id` as the engine's own tool shows it: hex digits, or "<null>".
    std::string stored(int id) {
        // encode() gives lower-case digits, hence upper(), so that one expected string from hex()
        // serves all engines.
        std::string shown = postgres() ? "upper(encode(body, 'hex'))" : "hex(body)";
        // Keeps NULL and empty apart: the first shows as "<null>", the second as an empty text.
        std::string query = "select case when body is null then '<null>' else " + shown + " end from clips where id = ";
        std::string text = witness(query + std::to_string(id));
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        return text;
    }

    yvContext* context = nullptr;
};

TEST_P(ColumnStream, AValueGoesInAndComesBackAsTheToolsSeeIt) {
    Binds binds;
    mmrpRef ref = column_ref("where id = :id", &binds);
    std::vector<uint8_t> bytes = payload(200 * 1024);
    ASSERT_EQ(store(ref, bytes), mmOk) << db.error_text();
    ASSERT_EQ(db.commit(), 0);
    EXPECT_EQ(stored(1), hex(bytes));
    // The update went through the bound id and left the other row alone.
    EXPECT_EQ(stored(2), "<null>");

    mmrpStream* stream = _MMRPO(context, &ref, "rb");
    ASSERT_NE(stream, nullptr) << db.error_text();
    EXPECT_EQ(read_all(context, stream, 4096), bytes);
    // Its length, too long for the fetch to report, is measured at the first seek from the end.
    EXPECT_EQ(_MMRPS(context, stream, 0, mmrpSeekEnd), 1);
    EXPECT_EQ(_MMRPT(context, stream), bytes.size());
    // Backwards, piece by piece, through the window behind the position.
    std::vector<uint8_t> backwards(bytes.size());
    // Takes 68 pieces of 3000 bytes from the end, then the 800 left at the front. `end` drops on
    // each pass, and start 0 ends the loop.
    for (uint32_t end = static_cast<uint32_t>(bytes.size()); end > 0;) {
        uint32_t start = end > 3000 ? end - 3000 : 0;
        ASSERT_EQ(_MMRPS(context, stream, static_cast<int32_t>(start), mmrpSeekStart), 1);
        ASSERT_EQ(_MMRPR(context, stream, static_cast<uint16_t>(end - start), backwards.data() + start), end - start);
        end = start;
    }
    EXPECT_TRUE(backwards == bytes);
    EXPECT_EQ(_MMRPC(context, stream), mmOk);  // a read stream writes nothing back
    // One call for the update in store() and one for the select of the read open. Measuring the
    // length and reading backwards did not bind again.
    EXPECT_EQ(binds.calls, (std::vector<std::vector<std::string>>{{"id"}, {"id"}}));
}

TEST_P(ColumnStream, EmptyWritesSetNullAndNullReadsEmpty) {
    Binds binds;
    mmrpRef ref = column_ref("where id = :id", &binds);
    // Puts a real value in first; otherwise the "<null>" below could simply be the one from
    // SetUp().
    ASSERT_EQ(store(ref, payload(10)), mmOk);
    // No byte is written between open and close, and the close then sets the column to NULL rather
    // than to an empty value.
    ASSERT_EQ(store(ref, {}), mmOk);
    ASSERT_EQ(db.commit(), 0);
    EXPECT_EQ(stored(1), "<null>");

    uint8_t byte = 0;
    mmrpStream* stream = _MMRPO(context, &ref, "r+b");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(_MMRPR(context, stream, 1, &byte), 0);
    EXPECT_EQ(_MMRPW(context, stream, 1, &byte), 0);  // a NULL column takes no "+" writes
    EXPECT_EQ(_MMRPC(context, stream), mmOk);

    // An empty value that is not NULL is a stream of no bytes, read as such at once.
    run(postgres() ? "update clips set body = '\\x'::bytea where id = 2" : "update clips set body = x'' where id = 2");
    // The reference holds the address of `binds`, so the same `ref` now addresses row 2.
    binds.id = 2;
    stream = _MMRPO(context, &ref, "r+b");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(_MMRPR(context, stream, 1, &byte), 0);
    EXPECT_EQ(_MMRPS(context, stream, 0, mmrpSeekEnd), 1);
    EXPECT_EQ(_MMRPT(context, stream), 0u);
    // In contrast to the NULL column above, an empty value does accept the write. `byte` is still
    // 0, since no read delivered anything, and so the column ends up as "00".
    EXPECT_EQ(_MMRPW(context, stream, 1, &byte), 1);
    EXPECT_EQ(_MMRPC(context, stream), mmOk);
    ASSERT_EQ(db.commit(), 0);
    EXPECT_EQ(stored(2), "00");
}

TEST_P(ColumnStream, ReadAndWriteLoadsTheWholeValueFirst) {
    Binds binds;
    mmrpRef ref = column_ref("where id = :id", &binds);
    // Lengths that the fetch cannot report, so the value is loaded in pieces of a guessed size: one below it.
    for (size_t size : {100000, 32800}) {
        // In the second round the 32800 bytes replace the longer value left by the first, so a
        // leftover tail would show in stored().
        std::vector<uint8_t> bytes = payload(size);
        ASSERT_EQ(store(ref, bytes), mmOk);
        mmrpStream* stream = _MMRPO(context, &ref, "r+b");
        ASSERT_NE(stream, nullptr) << db.error_text();
        // Loaded, then rewound, with the value's true size.
        EXPECT_EQ(_MMRPT(context, stream), 0u);
        EXPECT_EQ(read_all(context, stream, 5000), bytes) << size;
        const uint8_t patch[] = {0xDE, 0xAD, 0xBE, 0xEF};
        // The first patch overwrites bytes 50 to 53 in place, the second is appended. Starting
        // from 100000 bytes, the value ends at 100004.
        ASSERT_EQ(_MMRPS(context, stream, 50, mmrpSeekStart), 1);
        EXPECT_EQ(_MMRPW(context, stream, 4, patch), 4);
        ASSERT_EQ(_MMRPS(context, stream, 0, mmrpSeekEnd), 1);
        // The patch in the middle must not have changed the length.
        EXPECT_EQ(_MMRPT(context, stream), size);
        EXPECT_EQ(_MMRPW(context, stream, 4, patch), 4);
        EXPECT_EQ(_MMRPC(context, stream), mmOk) << db.error_text();
        ASSERT_EQ(db.commit(), 0);
        // Same order as on the stream: overwrite first, then append, so the offset 50 means the
        // same place in both.
        std::copy(patch, patch + 4, bytes.begin() + 50);
        bytes.insert(bytes.end(), patch, patch + 4);
        EXPECT_EQ(stored(1), hex(bytes)) << size;
    }
}

TEST_P(ColumnStream, TwoPlaceholdersAreBoundForTheSelectAndTheUpdate) {
    Binds binds;
    // Both values must name the same row, as the clause joins them with "and"; changing just one
    // of them would match nothing.
    binds.id = 2;
    std::strcpy(binds.name, "bass");
    mmrpRef ref = column_ref("where id = :id and name = :name", &binds);
    ASSERT_EQ(store(ref, payload(300)), mmOk);
    mmrpStream* stream = _MMRPO(context, &ref, "r+b");
    ASSERT_NE(stream, nullptr);
    // Nothing was written, but a "+" stream still updates the column on closing, which accounts
    // for the third binding call.
    EXPECT_EQ(_MMRPC(context, stream), mmOk);
    // Write-back twice (the data placeholder is not the callback's) and one select: two names each time.
    std::vector<std::string> both{"id", "name"};
    EXPECT_EQ(binds.calls, (std::vector<std::vector<std::string>>{both, both, both}));
    ASSERT_EQ(db.commit(), 0);
    // The value survives being loaded and written back unchanged.
    EXPECT_EQ(stored(2), hex(payload(300)));
    EXPECT_EQ(stored(1), "<null>");
}

TEST_P(ColumnStream, FailuresOfTheUpdateAreReported) {
    Binds binds;
    binds.id = 99;  // no such row
    mmrpRef ref = column_ref("where id = :id", &binds);
    // mmCallFailed and not mmFailed: opening and writing succeed, and the missing row comes to
    // light when the close runs the update.
    EXPECT_EQ(store(ref, payload(10)), mmCallFailed);
    EXPECT_EQ(store(ref, {}), mmCallFailed);
    // The clause has no placeholder, so the failure lies in the statement itself and not in the
    // binding.
    mmrpRef broken = column_ref("where no_such_column = 1", nullptr);
    EXPECT_EQ(store(broken, payload(10)), mmCallFailed);
    // The callback's own refusal is handed back, here as a failed open.
    binds.id = 1;
    binds.answer = 77;
    EXPECT_EQ(_MMRPO(context, &ref, "rb"), nullptr);
    binds.answer = 0;
    // The row number stands in the text, so no callback is involved and the missing row alone
    // makes the open fail.
    mmrpRef no_row = column_ref("where id = 99", nullptr);
    EXPECT_EQ(_MMRPO(context, &no_row, "rb"), nullptr);
}

TEST_P(ColumnStream, AnotherCursorRunsTheSelectAgain) {
    Binds binds;
    mmrpRef ref = column_ref("where id = :id", &binds);
    std::vector<uint8_t> bytes = payload(150000);
    ASSERT_EQ(store(ref, bytes), mmOk);
    mmrpStream* stream = _MMRPO(context, &ref, "rb");
    ASSERT_NE(stream, nullptr);
    std::vector<uint8_t> got(1000);
    // Starts reading on the first cursor, so that the change below hits a stream already in use.
    ASSERT_EQ(_MMRPR(context, stream, 1000, got.data()), 1000);
    dbclient::CursorId other = 0;
    ASSERT_EQ(db.open_cursor(other), 0);
    ASSERT_EQ(_MMRPCS(context, stream, nullptr, other), mmOk);
    run("select 1 from clips");  // the first cursor is busy elsewhere now
    // Far past the 1000 bytes read so far, so the bytes must be fetched through the new cursor.
    ASSERT_EQ(_MMRPS(context, stream, 140000, mmrpSeekStart), 1);
    std::vector<uint8_t> rest = read_all(context, stream, 4000);
    EXPECT_TRUE(std::equal(rest.begin(), rest.end(), bytes.begin() + 140000));
    // 150000 less 140000. The comparison above would also pass for a shorter result, so the length
    // is checked separately.
    EXPECT_EQ(rest.size(), 10000u);
    EXPECT_EQ(_MMRPC(context, stream), mmOk);

    mmmmBuffer* buffer = _MMMMSA(context, 0, nullptr);
    mmrpRef memory = memory_ref(buffer);
    mmrpStream* plain = _MMRPO(context, &memory, "rb");
    // Only a column stream has a cursor to change; a memory stream refuses and can still be
    // closed.
    EXPECT_EQ(_MMRPCS(context, plain, nullptr, other), mmWrongState);
    _MMRPC(context, plain);
    _MMMMSF(context, buffer);
}

// Reads and seeks in random order over values of many lengths, against the value itself: the read-ahead window,
// the measuring of unknown lengths and the clipping at the end must never show a wrong byte.
TEST_P(ColumnStream, RandomReadsAndSeeksAgreeWithTheValue) {
    Binds binds;
    mmrpRef ref = column_ref("where id = :id", &binds);
    // A fixed seed, so a failing sequence comes back on the next run.
    std::mt19937 random(21);
    for (size_t size : {0, 1, 32766, 65000, 65001, 140000}) {
        std::vector<uint8_t> bytes = payload(size);
        ASSERT_EQ(store(ref, bytes), mmOk);
        // Reads and seeks must give the same answers in both modes, though "r+b" loads the value
        // before the first read.
        mmrpStream* stream = _MMRPO(context, &ref, random() % 2 ? "rb" : "r+b");
        ASSERT_NE(stream, nullptr);
        // The largest count a 16-bit request can carry, so no read overruns it.
        std::vector<uint8_t> buffer(65535);
        uint32_t position = 0;
        for (int step = 0; step < 150; ++step) {
            if (random() % 3 == 0) {
                // The end itself is a valid target, hence size + 1, which also keeps the modulus
                // above zero for the empty value.
                auto target = static_cast<uint32_t>(random() % (size + 1));
                bool from_end = random() % 2;
                // From the end the offset is zero or negative: target 100000 in 140000 bytes
                // becomes -40000.
                int32_t offset =
                    from_end ? static_cast<int32_t>(target) - static_cast<int32_t>(size) : static_cast<int32_t>(target);
                ASSERT_EQ(_MMRPS(context, stream, offset, from_end ? mmrpSeekEnd : mmrpSeekStart), 1);
                position = target;
                continue;
            }
            // About a third of the reads draw from the full 16-bit range and the rest stay below
            // 5000, which mixes long jumps with small steps.
            auto count = static_cast<uint16_t>(random() % 3 == 0 ? random() % 65536 : random() % 5000);
            uint16_t got = _MMRPR(context, stream, count, buffer.data());
            // `position` stays within `size`, so the subtraction cannot wrap. At 139000 of 140000,
            // a request for 4000 must give 1000.
            uint32_t expected = std::min<uint32_t>(count, static_cast<uint32_t>(size) - position);
            ASSERT_EQ(got, expected) << "size " << size << " at " << position << " count " << count;
            ASSERT_TRUE(std::equal(buffer.begin(), buffer.begin() + got, bytes.begin() + position))
                << "size " << size << " at " << position;
            position += got;
            ASSERT_EQ(_MMRPT(context, stream), position);
        }
        EXPECT_EQ(_MMRPC(context, stream), mmOk);
    }
}

// A payload of the size of a short sound goes through every kind of storage and arrives unchanged.
TEST_P(ColumnStream, APayloadPassesThroughAllFiveKinds) {
    std::vector<uint8_t> bytes = payload(200 * 1024);
    mmmmBuffer* buffer = _MMMMSA(context, 0, nullptr);
    mmrpRef memory = memory_ref(buffer);
    mmrpStream* first = _MMRPO(context, &memory, "wb");
    // The buffer starts at size 0 and grows while the stream writes.
    ASSERT_TRUE(write_all(context, first, bytes));
    ASSERT_EQ(_MMRPC(context, first), mmOk);
    // A reader takes the buffer's whole size as its data, so spare room left by growing would
    // otherwise follow the payload into the file.
    ASSERT_EQ(_MMMMSR(context, buffer, static_cast<uint32_t>(bytes.size())), mmOk);  // trimmed by its owner

    // Held in a variable because file_ref() borrows its text.
    std::string path = (folder / "through.wav").string();
    mmrpRef file = file_ref(path);
    qzsSession* session = open_store_file(context, (folder / "media.qzs").string());
    ASSERT_NE(session, nullptr);
    mmrpRef field = store_ref(session, _QZSLID(context, session, "QZSLFDESC", 1));
    Binds binds;
    mmrpRef column = column_ref("where id = :id", &binds);
    // Collects what the last copy writes. The open callback answers 1 because 0 would be a
    // refusal, and since nothing is read back, the read callback is a stub.
    std::vector<uint8_t> caller;
    mmrpRef callbacks{};
    callbacks.kind = mmrpKindCallback;
    callbacks.callbacks = mmrpCallbackRef{
        reinterpret_cast<uintptr_t>(&caller),
        [](uintptr_t, const char*) -> uintptr_t { return 1; },
        [](uintptr_t, uintptr_t) {},
        [](uintptr_t, uintptr_t, uint16_t, void*) -> uint16_t { return 0; },
        [](uintptr_t context, uintptr_t, uint16_t count, const void* data) -> uint16_t {
            // Appends without a position of its own, which suffices because copy_through() writes
            // from front to back.
            auto& to = *reinterpret_cast<std::vector<uint8_t>*>(context);
            to.insert(to.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + count);
            return count;
        },
        [](uintptr_t, uintptr_t, int32_t, uint16_t) -> int16_t { return 0; },
        [](uintptr_t context, uintptr_t) -> uint32_t {
            return static_cast<uint32_t>(reinterpret_cast<std::vector<uint8_t>*>(context)->size());
        }};

    // Each copy reads what the one before it wrote, so a byte damaged on the way would still be
    // wrong at the end.
    EXPECT_TRUE(copy_through(context, memory, file));
    EXPECT_EQ(read_file(path), bytes);
    EXPECT_TRUE(copy_through(context, file, field));
    EXPECT_TRUE(copy_through(context, field, column)) << db.error_text();
    // The column is read before the commit, over the connection that wrote it.
    EXPECT_TRUE(copy_through(context, column, callbacks));
    EXPECT_TRUE(caller == bytes);
    ASSERT_EQ(db.commit(), 0);
    EXPECT_EQ(stored(1), hex(bytes));
    // The session is closed before the object store is shut down, and both before TearDown()
    // checks the context.
    _QZSCLS(context, session);
    _QZSTRM(context);
    _MMMMSF(context, buffer);
}

// Runs each TEST_P above once for each engine in the list.
INSTANTIATE_TEST_SUITE_P(Engines, ColumnStream, DBCLIENT_ENGINES);

}  // namespace
}  // namespace medstrm_test

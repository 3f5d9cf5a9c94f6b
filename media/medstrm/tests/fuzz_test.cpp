// The stream layer's inputs as a fuzz entry point in the usual form: the bytes are read as a program of opens,
// reads, writes, seeks and tells on a memory stream and a file stream, and each answer is checked against a
// plain model of what the stream must do. Mode strings and references of every kind come from the bytes too.
// A bounded loop of random programs runs in CI; under the sanitizers nothing may crash or leak.
#include "fixture.h"

#include <cstring>
#include <random>

namespace medstrm_test {
namespace {

yvContext* fuzz_context = nullptr;
std::string fuzz_path;

constexpr const char* modes[] = {"rb", "wb", "r+b", "w+b", "rn+b", "wnb"};
constexpr size_t largest_count = 3000;

// The expected state: the storage's bytes and, while open, the stream's data size, capacity and position.
struct Model {
    bool memory;
    std::vector<uint8_t> storage;  // the buffer (memory) or the file
    uint32_t data_size = 0, capacity = 0, position = 0;
    bool readable = false, writable = false;

    void open(const std::string& mode) {
        readable = mode.find_first_of("r+") != std::string::npos;
        writable = mode.find_first_of("w+") != std::string::npos;
        bool reading = mode.find('r') != std::string::npos;
        if (!memory && !reading) storage.clear();  // the C library empties the file
        capacity = memory ? static_cast<uint32_t>(storage.size()) : 0xFFFFFFFF;
        data_size = reading ? static_cast<uint32_t>(storage.size()) : 0;
        position = 0;
    }
    std::vector<uint8_t> read(uint16_t count) {
        if (!readable || position >= data_size) return {};
        uint32_t n = std::min<uint32_t>(count, data_size - position);
        std::vector<uint8_t> bytes(storage.begin() + position, storage.begin() + position + n);
        position += n;
        return bytes;
    }
    uint16_t write(const std::vector<uint8_t>& bytes) {
        if (!writable) return 0;
        auto n = static_cast<uint32_t>(bytes.size());
        if (uint64_t{position} + n > capacity) {
            capacity = capacity == 0 ? n : capacity * 3 / 2 + n;
            storage.resize(capacity, 0);
        }
        if (storage.size() < position + n) storage.resize(position + n, 0);
        std::copy(bytes.begin(), bytes.end(), storage.begin() + position);
        position += n;
        data_size = std::max(data_size, position);
        return static_cast<uint16_t>(n);
    }
    int seek(int32_t offset, uint16_t origin) {
        int64_t target = origin == mmrpSeekStart                ? int64_t{static_cast<uint32_t>(offset)}
                         : origin == mmrpSeekCurrent            ? int64_t{position} + offset
                         : origin == mmrpSeekEnd && offset <= 0 ? int64_t{data_size} + offset
                                                                : -1;
        if (target < 0 || target > data_size) return 0;
        position = static_cast<uint32_t>(target);
        return 1;
    }
};

// Reads the program's bytes in order; zeros once they run out.
struct Program {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool done() const { return at >= size; }
    uint8_t byte() { return at < size ? data[at++] : 0; }
    uint16_t word() { return static_cast<uint16_t>(byte() | byte() << 8); }
};

void run_program(Program& program, bool memory) {
    yvContext* context = fuzz_context;
    Model model{memory, {}};
    mmmmBuffer* buffer = memory ? _MMMMSA(context, program.byte() % 200, nullptr) : nullptr;
    if (memory) model.storage.assign(_MMMMGS(context, buffer), 0);
    if (!memory) std::remove(fuzz_path.c_str());
    mmrpRef ref = memory ? memory_ref(buffer) : file_ref(fuzz_path);
    mmrpStream* stream = nullptr;
    std::vector<uint8_t> bytes(largest_count);
    for (int step = 0; step < 64 && !program.done(); ++step) {
        uint8_t op = program.byte();
        if (!stream || op % 6 == 0) {
            if (stream) {
                ASSERT_EQ(_MMRPC(context, stream), mmOk);
            }
            std::string mode = modes[program.byte() % std::size(modes)];
            if (memory && mode.find('n') != std::string::npos) mode.erase(mode.find('n'), 1);
            stream = _MMRPO(context, &ref, mode.c_str());
            // A file opened for reading must exist; one opened for writing has been made by now.
            if (!stream) {
                ASSERT_TRUE(!memory && mode[0] == 'r');
                continue;
            }
            model.open(mode);
            continue;
        }
        switch (op % 6) {
            case 1: {
                auto count = static_cast<uint16_t>(program.word() % largest_count);
                uint16_t got = _MMRPR(context, stream, count, bytes.data());
                std::vector<uint8_t> expected = model.read(count);
                ASSERT_EQ(got, expected.size());
                ASSERT_TRUE(std::equal(expected.begin(), expected.end(), bytes.begin()));
                break;
            }
            case 2: {
                auto count = static_cast<uint16_t>(program.word() % largest_count);
                std::vector<uint8_t> data(count, program.byte());
                ASSERT_EQ(_MMRPW(context, stream, count, data.data()), model.write(data));
                break;
            }
            case 3: {
                auto offset = static_cast<int32_t>(static_cast<int16_t>(program.word()) % 2500);
                uint16_t origin = program.byte() % 4;
                ASSERT_EQ(_MMRPS(context, stream, offset, origin), model.seek(offset, origin));
                break;
            }
            default:
                ASSERT_EQ(_MMRPT(context, stream), model.position);
                break;
        }
    }
    if (stream) {
        ASSERT_EQ(_MMRPC(context, stream), mmOk);
    }
    if (memory) {
        std::vector<uint8_t> held(_MMMMGS(context, buffer));
        for (uint32_t at = 0; at < held.size(); at += 60000)
            _MMMMSG(context, buffer, held.data() + at, at,
                    static_cast<uint16_t>(std::min<size_t>(60000, held.size() - at)));
        ASSERT_EQ(held, model.storage);
        _MMMMSF(context, buffer);
    } else if (!model.storage.empty() || std::filesystem::exists(fuzz_path)) {
        ASSERT_EQ(read_file(fuzz_path), model.storage);
    }
}

// References built from the bytes: any kind, any mode text. Copies and opens either succeed or refuse.
void run_references(Program& program) {
    yvContext* context = fuzz_context;
    mmrpRef ref{};
    ref.kind = 1u << (program.byte() % 7);
    if (program.byte() & 1) ref.kind |= program.byte();
    char text[32];
    for (char& c : text) c = static_cast<char>(program.byte());
    text[31] = '\0';
    std::string path = fuzz_path + ".ref";
    switch (ref.kind) {
        case mmrpKindMemory:
            ref.buffer = nullptr;
            break;
        case mmrpKindFile:
            ref.file = uiString{path.data(), static_cast<int16_t>(program.byte() % 3 == 0 ? -1 : path.size()), 0};
            break;
        case mmrpKindDatabase:
            std::memcpy(ref.database.table, text, sizeof ref.database.table);
            std::memcpy(ref.database.column, text + 1, sizeof ref.database.column);
            ref.database.type = program.byte() & 1 ? mmrpDbTypeLongRaw : 23;
            break;
        default:
            break;
    }
    mmrpRef copy{};
    mmStatus status = _MMRPCP(context, &copy, &ref);
    ASSERT_TRUE(status == mmOk || status == mmFailed || status == mmMissing);
    _MMRPF(context, &copy);
    char mode[8];
    for (char& c : mode) c = "rwb+n\0ax"[program.byte() % 8];
    mode[7] = '\0';
    if (mmrpStream* stream = _MMRPO(context, &ref, mode)) {
        ASSERT_EQ(ref.kind, mmrpKindFile);
        ASSERT_LE(std::strlen(mode), 5u);
        _MMRPC(context, stream);
    }
    std::remove(path.c_str());
}

}  // namespace
}  // namespace medstrm_test

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    medstrm_test::Program program{data, size};
    bool memory = program.byte() & 1;
    medstrm_test::run_program(program, memory);
    medstrm_test::run_references(program);
    return 0;
}

namespace medstrm_test {
namespace {

class StreamFuzz : public Started {
  protected:
    void SetUp() override {
        Started::SetUp();
        fuzz_context = context;
        fuzz_path = (folder.path / "fuzz.bin").string();
    }
    Folder folder;
};

TEST_F(StreamFuzz, RandomProgramsAgreeWithTheModel) {
    std::mt19937 random(2026);
    for (int round = 0; round < 3000 && !HasFatalFailure(); ++round) {
        std::vector<uint8_t> bytes(64 + random() % 400);
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
}

}  // namespace
}  // namespace medstrm_test

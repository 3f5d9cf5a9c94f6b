// A shadowed commit against power loss. The commit's writes, syncs, extensions, creations and removals are traced
// as they reach the system; then, for every point where the power could fail and for a bounded choice of the
// writes not yet synced there (any of which the disk may or may not have kept), the files a disk could hold are
// rebuilt and opened. Each must hold wholly the old or wholly the new data, and the new once the commit is done.
#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <set>

#include "storage.h"
#include "store_fixture.h"

namespace {

using Rows = std::vector<std::pair<std::string, uint32_t>>;
using objstore::io::Op;

struct Traced {
    Op op;
    std::string path;
    std::string target;
    uint64_t position;
    std::string data;
};

/// What a disk holds of one file: the state its last sync made durable, and the changes since.
struct FileModel {
    bool exists = false;
    std::string bytes;
};

void apply(std::string& bytes, const Traced& event) {
    if (event.op == Op::create) {
        bytes.clear();
    } else if (event.op == Op::extend) {
        if (bytes.size() < event.position) bytes.resize(event.position, '\0');
    } else if (event.op == Op::truncate) {
        bytes.resize(event.position, '\0');
    } else if (event.op == Op::write) {
        if (bytes.size() < event.position + event.data.size()) bytes.resize(event.position + event.data.size(), '\0');
        bytes.replace(event.position, event.data.size(), event.data);
    }
}

bool changes_bytes(Op op) {
    return op == Op::create || op == Op::extend || op == Op::truncate || op == Op::write;
}
bool changes_names(Op op) {
    return op == Op::create || op == Op::remove || op == Op::rename;
}

class PowerLossTest : public StoreTest {
  protected:
    static std::string key(int i) { return "entry-" + std::to_string(i) + std::string(size_t(i % 4) * 12, 'x'); }

    void SetUp() override {
        StoreTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(fill_store(400, key, 5000, type, field, old_rows));
        on_disk = {{path, read_file(path)}};
        std::multiset<std::pair<std::string, uint32_t>> rows(old_rows.begin(), old_rows.end());
        for (int i = 0; i < 400; i += 9) rows.erase(rows.find({key(i), uint32_t(i)}));
        for (int i = 0; i < 60; ++i) rows.insert({"added-" + std::to_string(i), uint32_t(i)});
        new_rows.assign(rows.begin(), rows.end());
    }

    static std::string read_file(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    /// The first change: rows deleted and added, the long field rewritten longer.
    void first_change(qziFile* file) {
        for (int i = 0; i < 400; i += 9) EXPECT_EQ(remove(file, type, key(i), uint32_t(i)), 1);
        for (int i = 0; i < 60; ++i) EXPECT_EQ(insert(file, type, "added-" + std::to_string(i), uint32_t(i)), 1);
        std::vector<uint8_t> new_bytes(12000, 'n');
        EXPECT_EQ(_QZRLWR(context, file, field, 0, 12000, new_bytes.data()), 1);
    }

    /// Opens and changes the store, then commits with the trace running; the commit's events, in order. With
    /// `second`, the first change is committed before and the traced commit writes over its journal.
    /// With `inserts_only` the traced commit only adds rows, one beside many of the rows there are, so that most of
    /// its pages change only by entries put in (the journal then keeps just their changed bytes).
    std::vector<Traced> traced_commit(bool second = false, bool inserts_only = false) {
        qziFile* file = _QZROPN(context, path.c_str(), nullptr, "wxn", nullptr);
        EXPECT_NE(file, nullptr);
        first_change(file);
        if (second) {
            EXPECT_EQ(_QZRCMT(context, file), 1);
            old_rows = new_rows;
            old_field = new_field;
            on_disk = {{path, read_file(path)}, {path + "-journal", read_file(path + "-journal")}};
            EXPECT_GT(on_disk[path + "-journal"].size(), 0u);
            for (int i = 1; i < 400 && !inserts_only; i += 7) {
                if (i % 9 == 0) continue;  // deleted by the first change
                EXPECT_EQ(remove(file, type, key(i), uint32_t(i)), 1);
                new_rows.erase(std::find(new_rows.begin(), new_rows.end(), std::make_pair(key(i), uint32_t(i))));
            }
            for (int i = 0; i < 20 && !inserts_only; ++i) {
                EXPECT_EQ(insert(file, type, "later-" + std::to_string(i), uint32_t(i)), 1);
                new_rows.emplace_back("later-" + std::to_string(i), uint32_t(i));
            }
            for (int i = 2; i < 400 && inserts_only; i += 5) {
                EXPECT_EQ(insert(file, type, key(i) + "+", uint32_t(i)), 1);
                new_rows.emplace_back(key(i) + "+", uint32_t(i));
            }
            std::sort(new_rows.begin(), new_rows.end());
            if (!inserts_only) {
                std::vector<uint8_t> shorter(3000, 's');
                EXPECT_EQ(_QZRLWR(context, file, field, 0, 3000, shorter.data()), 1);
                new_field = {12000, 's'};  // the first 3,000 bytes rewritten
            }
        }
        std::vector<Traced> events;
        objstore::io::set_trace_hook([&](const objstore::io::Event& e) {
            if (e.path.empty()) return;  // the shadow file does not outlive the process
            events.push_back({e.op, e.path, e.target, e.position,
                              e.data ? std::string(static_cast<const char*>(e.data), e.count) : std::string()});
        });
        EXPECT_EQ(_QZRCMT(context, file), 1);
        objstore::io::set_trace_hook(nullptr);
        EXPECT_EQ(_QZRCLS(context, file), 1);
        return events;
    }

    /// Old (0), new (1), or neither (-1).
    int judge() {
        qziFile* file = _QZROPN(context, path.c_str(), nullptr, "wxn", nullptr);
        if (!file) return -1;
        Rows rows = scan(file, type);
        int32_t length = _QZRLEN(context, file, field);
        std::vector<uint8_t> bytes(size_t(std::max(length, 0)));
        int read = _QZRLRD(context, file, field, 0, length, bytes.data());
        _QZRCLS(context, file);
        auto is = [&](const Rows& expected, const Field& f) {
            if (rows != expected || length != f.length || read != 1) return false;
            size_t rewritten = f.first == 's' ? 3000 : bytes.size();
            for (size_t i = 0; i < bytes.size(); ++i)
                if (bytes[i] != (i < rewritten ? f.first : 'n')) return false;
            return true;
        };
        if (is(old_rows, old_field)) return 0;
        if (is(new_rows, new_field)) return 1;
        return -1;
    }

    /// Rebuilds every disk the power could leave behind during the traced events and judges each.
    void every_crash_image(const std::vector<Traced>& events);

    struct Field {
        int32_t length;
        uint8_t first;  // the byte of the field, or of its first 3,000 bytes ('s'), the rest being 'n'
    };
    uint8_t type = 0;
    int32_t field = 0;
    Rows old_rows, new_rows;
    Field old_field{5000, 'o'}, new_field{12000, 'n'};
    std::map<std::string, std::string> on_disk;  // the durable files before the traced commit
};

/// Subsets of `count` unsynced changes to keep: all of them when few, else none, all, each one alone, all but
/// each one, and a few drawn at random.
std::vector<std::vector<bool>> subsets(size_t count, std::mt19937& random) {
    std::vector<std::vector<bool>> chosen;
    if (count <= 3) {
        for (size_t mask = 0; mask < (size_t{1} << count); ++mask) {
            std::vector<bool> keep(count);
            for (size_t i = 0; i < count; ++i) keep[i] = mask >> i & 1;
            chosen.push_back(keep);
        }
        return chosen;
    }
    chosen.push_back(std::vector<bool>(count, false));
    chosen.push_back(std::vector<bool>(count, true));
    for (size_t i = 0; i < count; ++i) {
        std::vector<bool> alone(count, false), without(count, true);
        alone[i] = true;
        without[i] = false;
        chosen.push_back(alone);
        chosen.push_back(without);
    }
    for (int draw = 0; draw < 4; ++draw) {
        std::vector<bool> keep(count);
        for (size_t i = 0; i < count; ++i) keep[i] = random() % 2;
        chosen.push_back(keep);
    }
    return chosen;
}

void PowerLossTest::every_crash_image(const std::vector<Traced>& events) {
    ASSERT_FALSE(events.empty());
    std::string journal = path + "-journal";
    std::mt19937 random(7);
    int images = 0, outcomes[2] = {0, 0};
    for (size_t crash = 0; crash <= events.size(); ++crash) {
        // Durable so far: each file up to its last sync, names up to the last directory sync.
        std::map<std::string, FileModel> durable{{path, {false, {}}}, {journal, {false, {}}}};
        for (auto& [name, bytes] : on_disk) durable[name] = {true, bytes};
        std::map<std::string, std::vector<const Traced*>> unsynced;
        std::vector<const Traced*> names;
        for (size_t i = 0; i < crash; ++i) {
            const Traced& e = events[i];
            if (changes_bytes(e.op)) unsynced[e.path].push_back(&e);
            if (changes_names(e.op)) names.push_back(&e);
            if (e.op == Op::sync) {
                for (const Traced* change : unsynced[e.path]) apply(durable[e.path].bytes, *change);
                unsynced[e.path].clear();
            }
            if (e.op == Op::sync_directory) {
                for (const Traced* change : names) durable[change->path].exists = change->op == Op::create;
                names.clear();
            }
        }
        std::vector<const Traced*> open_changes;
        for (auto& [file, changes] : unsynced) open_changes.insert(open_changes.end(), changes.begin(), changes.end());
        std::sort(open_changes.begin(), open_changes.end());  // events lie in one vector, in trace order
        for (const auto& keep : subsets(open_changes.size(), random)) {
            for (bool names_kept : {false, true}) {
                if (names.empty() && names_kept) continue;
                std::map<std::string, FileModel> disk = durable;
                for (size_t i = 0; i < open_changes.size(); ++i)
                    if (keep[i]) apply(disk[open_changes[i]->path].bytes, *open_changes[i]);
                if (names_kept) {
                    for (const Traced* change : names) disk[change->path].exists = change->op == Op::create;
                }
                for (auto& [file, model] : disk) {
                    std::filesystem::remove(file);
                    if (!model.exists) continue;
                    std::ofstream out(file, std::ios::binary);
                    out.write(model.bytes.data(), std::streamsize(model.bytes.size()));
                }
                int state = judge();
                ++images;
                ASSERT_NE(state, -1) << "power lost before event " << crash << " of " << events.size();
                if (crash == events.size()) {
                    EXPECT_EQ(state, 1);
                }
                ++outcomes[state];
            }
        }
    }
    EXPECT_GT(outcomes[0], 0);
    EXPECT_GT(outcomes[1], 0);
    EXPECT_LT(images, 2000);  // bounded, so that it runs in CI
    RecordProperty("images", images);
}

TEST_F(PowerLossTest, EveryCrashImageHoldsTheOldOrTheNewData) {
    every_crash_image(traced_commit());
}

// The second commit of a session writes over the journal that the first left behind.
TEST_F(PowerLossTest, EveryCrashImageOfASecondCommitHoldsTheOldOrTheNewData) {
    every_crash_image(traced_commit(true));
}

TEST_F(PowerLossTest, EveryCrashImageOfACommitOfInsertsHoldsTheOldOrTheNewData) {
    every_crash_image(traced_commit(true, true));
}

// A store left by an earlier build in the middle of a commit (its header's pending byte raised, the pages of its
// journal not all in the store) holds a journal of the earlier form, summed with FNV-1a and exactly as long as its
// records; an open replays it. A journal of that form without the raised byte never stood and is not replayed.
TEST_F(PowerLossTest, AJournalOfTheEarlierFormIsReplayedWhileTheHeaderSaysSo) {
    std::string old_store = read_file(path);
    qziFile* file = _QZROPN(context, path.c_str(), nullptr, "wxn", nullptr);
    ASSERT_NE(file, nullptr);
    first_change(file);
    ASSERT_EQ(_QZRCMT(context, file), 1);
    std::string new_store = read_file(path);
    // the journal of that commit, as the earlier form has it
    std::string journal = "QZSJRNL1" + std::string(8, '\0');
    size_t pages = 0;
    for (size_t at = 4096; at < new_store.size(); at += 4096) {
        if (at < old_store.size() && old_store.compare(at, 4096, new_store, at, 4096) == 0) continue;
        for (int i = 0; i < 4; ++i) journal += char(at >> (24 - 8 * i));
        journal += new_store.substr(at, 4096);
        ++pages;
    }
    ASSERT_GT(pages, 3u);
    for (int i = 0; i < 4; ++i) journal[size_t(8 + i)] = char(pages >> (24 - 8 * i));
    journal += new_store.substr(0, 4096);
    uint64_t sum = 0xCBF29CE484222325ull;
    for (char c : journal) sum = (sum ^ uint8_t(c)) * 0x100000001B3ull;
    for (int i = 0; i < 8; ++i) journal += char(sum >> (56 - 8 * i));
    ASSERT_EQ(_QZRCLS(context, file), 1);
    for (bool raised : {true, false}) {
        // the earlier form raised the header (the new one, with its pending byte) before copying the pages
        std::string crashed = old_store;
        crashed.replace(0, 4096, new_store, 0, 4096);
        crashed.resize(std::max(crashed.size(), new_store.size()), '\0');
        crashed[35] = raised ? 1 : 0;
        if (!raised) crashed = old_store;
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(crashed.data(), std::streamsize(crashed.size()));
        std::ofstream(path + "-journal", std::ios::binary | std::ios::trunc)
            .write(journal.data(), std::streamsize(journal.size()));
        EXPECT_EQ(judge(), raised ? 1 : 0) << raised;
        EXPECT_FALSE(std::filesystem::exists(path + "-journal")) << raised;
    }
}

// A journal of the second form (whole pages, each kept up to its last byte that is not zero) stands for its
// commit by itself: an open of a store that holds none of the commit replays it, as the current form's would be.
TEST_F(PowerLossTest, AJournalOfTheSecondFormIsReplayed) {
    std::string old_store = read_file(path);
    qziFile* file = _QZROPN(context, path.c_str(), nullptr, "wxn", nullptr);
    ASSERT_NE(file, nullptr);
    first_change(file);
    ASSERT_EQ(_QZRCMT(context, file), 1);
    std::string new_store = read_file(path);
    ASSERT_EQ(_QZRCLS(context, file), 1);
    auto be32 = [](std::string& to, size_t value) {
        for (int i = 0; i < 4; ++i) to += char(value >> (24 - 8 * i));
    };
    std::string journal = "QZSJRNL2" + std::string(8, '\0');
    size_t pages = 0;
    size_t stored = size_t(uint8_t(new_store[20])) << 24 | size_t(uint8_t(new_store[21])) << 16 |
                    size_t(uint8_t(new_store[22])) << 8 | uint8_t(new_store[23]);
    for (size_t at = 4096; at < stored; at += 4096) {
        if (at < old_store.size() && old_store.compare(at, 4096, new_store, at, 4096) == 0) continue;
        std::string page = new_store.substr(at, 4096);
        size_t kept = page.find_last_not_of('\0') + 1;
        kept = std::max<size_t>(kept, 16);
        be32(journal, at);
        be32(journal, kept);
        journal += page.substr(0, kept);
        ++pages;
    }
    ASSERT_GT(pages, 3u);
    for (int i = 0; i < 4; ++i) journal[size_t(8 + i)] = char(pages >> (24 - 8 * i));
    journal += new_store.substr(0, 4096);
    uint64_t sum = objstore::journal_sum(reinterpret_cast<const uint8_t*>(journal.data()), journal.size());
    for (int i = 0; i < 8; ++i) journal += char(sum >> (56 - 8 * i));
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(old_store.data(), std::streamsize(old_store.size()));
    std::ofstream(path + "-journal", std::ios::binary | std::ios::trunc)
        .write(journal.data(), std::streamsize(journal.size()));
    EXPECT_EQ(judge(), 1);
    EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
}

}  // namespace

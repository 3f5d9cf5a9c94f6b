// A shadowed commit against crashes and failed writes: the process is killed, or a write, sync or rename fails,
// at every one of the commit's calls in turn; each time the store reopens to wholly the old or wholly the new data.
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <platform/base/random_file.h>

#include "storage.h"
#include "store_fixture.h"

namespace {

using Rows = std::vector<std::pair<std::string, uint32_t>>;

class CommitFaultTest : public StoreTest, public ::testing::WithParamInterface<size_t> {
  protected:
    size_t pool() const override { return GetParam(); }

    void SetUp() override {
        StoreTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(fill_store(3000, key, 9000, type, field, old_rows));
        pristine = (dir / "pristine.qzs").string();
        std::filesystem::copy_file(path, pristine);
        new_rows = old_rows;
        apply_change_model(new_rows);
    }

    static std::string key(int i) { return "row" + std::to_string(i * 7 % 3000) + std::string(i % 5 * 30, 'k'); }

    /// The change a commit makes: 600 rows deleted, 1,500 added, the long field rewritten and extended.
    void apply_change(qziFile* file) {
        for (int i = 0; i < 600; ++i) ASSERT_EQ(remove(file, type, key(i * 5), uint32_t(i * 5)), 1);
        for (int i = 0; i < 1500; ++i) ASSERT_EQ(insert(file, type, "new" + std::to_string(i), uint32_t(i)), 1);
        std::vector<uint8_t> new_bytes(20000, 'n');
        ASSERT_EQ(_QZRLWR(context, file, field, 0, 20000, new_bytes.data()), 1);
    }
    void apply_change_model(Rows& rows) {
        std::multiset<std::pair<std::string, uint32_t>> set(rows.begin(), rows.end());
        for (int i = 0; i < 600; ++i) set.erase(set.find({key(i * 5), uint32_t(i * 5)}));
        for (int i = 0; i < 1500; ++i) set.insert({"new" + std::to_string(i), uint32_t(i)});
        rows.assign(set.begin(), set.end());
    }

    void restore() {
        std::filesystem::remove(path + "-journal");
        std::filesystem::copy_file(pristine, path, std::filesystem::copy_options::overwrite_existing);
    }

    /// Restores the old store, then makes the change in a child process that dies once the commit's journal is on
    /// disk: the commit stands in the journal, and the store itself still holds the old data.
    void leave_a_commit_in_its_journal() {
        restore();
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            qziFile* file = _QZROPN(context, path.c_str(), nullptr, "wxn", nullptr);
            if (!file) _exit(3);
            apply_change(file);
            int syncs = 0;
            objstore::io::set_fault_hook([&](objstore::io::Op op) {
                if (op == objstore::io::Op::sync) ++syncs;
                if (op == objstore::io::Op::write && syncs == 1) _exit(9);  // the journal is on disk
                return true;
            });
            _QZRCMT(context, file);
            _exit(4);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9);
        ASSERT_TRUE(std::filesystem::exists(path + "-journal"));
    }

    /// Opens the store and tells whether it holds the old (0) or new (1) data; -1 for anything else.
    int judge(const char* mode = "wxn") {
        qziFile* file = _QZROPN(context, path.c_str(), nullptr, mode, nullptr);
        if (!file) return -1;
        Rows rows = scan(file, type);
        int32_t length = _QZRLEN(context, file, field);
        std::vector<uint8_t> bytes(size_t(std::max(length, 0)));
        int read = _QZRLRD(context, file, field, 0, length, bytes.data());
        _QZRCLS(context, file);
        bool uniform = read == 1 && std::all_of(bytes.begin(), bytes.end(), [&](uint8_t b) { return b == bytes[0]; });
        if (rows == old_rows && length == 9000 && uniform && bytes[0] == 'o') return 0;
        if (rows == new_rows && length == 20000 && uniform && bytes[0] == 'n') return 1;
        return -1;
    }

    uint8_t type = 0;
    int32_t field = 0;
    Rows old_rows, new_rows;
    std::string pristine;
};

// The full pool, and a small one that evicts changed pages into the shadow file before the commit.
INSTANTIATE_TEST_SUITE_P(Pools, CommitFaultTest, ::testing::Values(4096, 32));

TEST_P(CommitFaultTest, KilledAtEveryCallOfTheCommit) {
    int outcomes[2] = {0, 0};
    for (int n = 1;; ++n) {
        restore();
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            qziFile* file = _QZROPN(context, path.c_str(), nullptr, "wxn", nullptr);
            if (!file) _exit(3);
            apply_change(file);
            int calls = 0;
            objstore::io::set_fault_hook([&](objstore::io::Op) {
                if (++calls == n) _exit(9);  // the process dies before this call reaches the system
                return true;
            });
            _exit(_QZRCMT(context, file) == 1 ? 0 : 4);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        int code = WEXITSTATUS(status);
        ASSERT_TRUE(code == 0 || code == 9) << "child ended with " << code;
        int state = judge();
        ASSERT_NE(state, -1) << "killed at call " << n;
        ++outcomes[state];
        if (code == 0) {
            EXPECT_EQ(state, 1);
            break;
        }
    }
    EXPECT_GT(outcomes[0], 0);
    EXPECT_GT(outcomes[1], 0);
}

// A store being made is killed at every call in turn: its name then holds nothing, or what was there before, or the
// whole new store with its registry of the store's own types; never a store without them.
TEST(CreateFaultTest, KilledAtEveryCallOfTheCreate) {
    auto dir = std::filesystem::temp_directory_path() / ("objstore-create-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "made.qzs").string();
    int whole = 0;
    for (const char* before : {"nothing", "an old store"}) {
        for (int n = 1;; ++n) {
            for (const char* leftover : {"", "-journal", "-creating", "-creating-journal"})
                std::filesystem::remove(path + leftover);
            yvContext* context = _YVCNC();
            ASSERT_EQ(_QZRINI(context, 1), 1);
            if (std::strcmp(before, "nothing") != 0) {
                ASSERT_EQ(_QZRCRE(context, path.c_str(), nullptr, 0, 1, 0, 0, nullptr), 1);
                qziFile* file = _QZROPN(context, path.c_str(), nullptr, "wxn", nullptr);
                ASSERT_EQ(_QZRSSC(context, file, "OLD", "", nullptr), 7);
                ASSERT_EQ(_QZRCMT(context, file), 1);
                ASSERT_EQ(_QZRCLS(context, file), 1);
            }
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                int calls = 0;
                objstore::io::set_fault_hook([&](objstore::io::Op) {
                    if (++calls == n) _exit(9);
                    return true;
                });
                _exit(_QZRCRE(context, path.c_str(), nullptr, 0, 1, 0, 0, nullptr) == 1 ? 0 : 4);
            }
            int status = 0;
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            int code = WEXITSTATUS(status);
            ASSERT_TRUE(code == 0 || code == 9) << "child ended with " << code;
            qziFile* file = _QZROPN(context, path.c_str(), nullptr, "wxn", nullptr);
            if (file) {
                uint8_t old = _QZRSSF(context, file, "OLD");
                EXPECT_EQ(_QZRSSF(context, file, "QZSSTRUCTS"), 1) << before << ", killed at call " << n;
                EXPECT_EQ(_QZRSSF(context, file, "QZSOBJMAP"), 6) << before << ", killed at call " << n;
                EXPECT_EQ(_QZRSSC(context, file, "NEW", "", nullptr), old ? 8 : 7) << before << ", call " << n;
                EXPECT_TRUE(old == 0 || std::strcmp(before, "nothing") != 0);
                whole += old == 0;
                EXPECT_EQ(_QZRRLL(context, file), 1);
                EXPECT_EQ(_QZRCLS(context, file), 1);
            } else {
                EXPECT_STREQ(before, "nothing") << "the old store was lost at call " << n;
            }
            _QZRTRM(context);
            _YVCND(context);
            if (code == 0) break;
        }
    }
    EXPECT_GT(whole, 0);
    std::filesystem::remove_all(dir);
}

// Whatever a failed call does to a commit, what the commit answered is what the store holds afterwards: after a
// rollback in the same process, and at the next open when the process just closes the file or goes away.
TEST_P(CommitFaultTest, FailedCallAtEveryStepOfTheCommit) {
    enum class After { rollback, close, exit, exit_with_every_later_call_failing };
    int failed = 0, stood = 0;
    for (After after : {After::rollback, After::close, After::exit, After::exit_with_every_later_call_failing}) {
        for (int n = 1;; ++n) {
            restore();
            int committed = 0;
            bool reached = false;
            if (after == After::exit || after == After::exit_with_every_later_call_failing) {
                // the process goes away right after the commit, without a rollback or a close
                pid_t child = fork();
                ASSERT_GE(child, 0);
                if (child == 0) {
                    qziFile* file = _QZROPN(context, path.c_str(), nullptr, "wxn", nullptr);
                    if (!file) _exit(9);
                    apply_change(file);
                    int calls = 0;
                    bool all_later = after == After::exit_with_every_later_call_failing;
                    objstore::io::set_fault_hook(
                        [&](objstore::io::Op) { return all_later ? ++calls < n : ++calls != n; });
                    int answer = _QZRCMT(context, file);
                    _exit((answer == 1 ? 1 : 0) | (calls >= n ? 2 : 0));
                }
                int status = 0;
                waitpid(child, &status, 0);
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 4);
                committed = WEXITSTATUS(status) & 1;
                reached = WEXITSTATUS(status) & 2;
            } else {
                qziFile* file = _QZROPN(context, path.c_str(), nullptr, "wxn", nullptr);
                ASSERT_NE(file, nullptr);
                apply_change(file);
                int calls = 0;
                objstore::io::set_fault_hook([&](objstore::io::Op) { return ++calls != n; });
                committed = _QZRCMT(context, file) == 1;
                objstore::io::set_fault_hook(nullptr);
                reached = calls >= n;
                // committed or not, the changes are what the file shows until it is rolled back
                EXPECT_EQ(scan(file, type), new_rows) << "failed at call " << n;
                if (after == After::rollback) {
                    EXPECT_EQ(_QZRRLL(context, file), 1) << "failed at call " << n;
                    EXPECT_EQ(scan(file, type), committed ? new_rows : old_rows) << "failed at call " << n;
                    EXPECT_EQ(_QZRCLS(context, file), 1);
                } else {
                    EXPECT_EQ(_QZRCLS(context, file), committed ? 1 : qzsUncommitted) << "failed at call " << n;
                }
            }
            (committed ? stood : failed) += reached;
            ASSERT_EQ(judge(), committed ? 1 : 0) << "failed at call " << n << ", commit answered " << committed;
            if (!reached) break;
            if (n >= 24) n += 4;  // past the journal and the header, every fifth page write is enough
        }
    }
    EXPECT_GT(failed, 0);
    EXPECT_GT(stood, 0);
}

// A commit that failed before it stood can be retried; one that stood although its copy into the store failed is
// finished by the next commit.
TEST_P(CommitFaultTest, RetryAfterAFailedCommit) {
    for (int failing : {2, 40}) {
        restore();
        qziFile* file = _QZROPN(context, path.c_str(), nullptr, "wxn", nullptr);
        apply_change(file);
        int calls = 0;
        objstore::io::set_fault_hook(
            [&](objstore::io::Op op) { return !(op == objstore::io::Op::write && ++calls == failing); });
        int first = _QZRCMT(context, file);
        objstore::io::set_fault_hook(nullptr);
        EXPECT_EQ(first, failing == 2 ? qzsStorageFailed : 1) << failing;  // a status of the store's, no errno
        EXPECT_EQ(insert(file, type, "later", 1), 1);
        EXPECT_EQ(_QZRCMT(context, file), 1);
        EXPECT_EQ(_QZRCLS(context, file), 1);
        EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
        new_rows.emplace_back("later", 1);
        std::sort(new_rows.begin(), new_rows.end());
        EXPECT_EQ(judge(), 1) << failing;
        new_rows.erase(std::find(new_rows.begin(), new_rows.end(), std::pair<std::string, uint32_t>("later", 1)));
    }
}

// A reader that finds a commit standing in the journal finishes it, as a writer would, and reads the new data;
// when it cannot write the file (another program has it open) it answers that a writer must open it first.
TEST_P(CommitFaultTest, ReadOnlyOpenAfterACrash) {
    for (bool may_write : {true, false}) {
        ASSERT_NO_FATAL_FAILURE(leave_a_commit_in_its_journal());
        if (may_write) {
            EXPECT_EQ(judge("rxn"), 1);
            EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
        } else {
            // another reader holds the file, so this one cannot take it for writing
            base::RandomAccessFile other;
            ASSERT_TRUE(other.open(path, base::FileAccess::read, base::ShareMode::shared));
            EXPECT_EQ(_QZROPN(context, path.c_str(), nullptr, "rxn", nullptr), nullptr);
            int detail = 0;
            qziLastStatus(context, &detail);
            EXPECT_EQ(detail, qzsCommitPending);
            other.close();
            EXPECT_EQ(judge("rxn"), 1);
        }
    }
}

// A store made over one whose last commit stands in its journal is a new store: that journal goes with the old one.
TEST_P(CommitFaultTest, ACreateOverAStoreLeftInACommitDropsItsJournal) {
    ASSERT_NO_FATAL_FAILURE(leave_a_commit_in_its_journal());
    ASSERT_EQ(_QZRCRE(context, path.c_str(), nullptr, 0, 1, 0, 0, nullptr), 1);
    EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
    qziFile* file = _QZROPN(context, path.c_str(), nullptr, "wxn", nullptr);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(_QZRSSF(context, file, "ROWS"), 0);
    EXPECT_EQ(type_of(file), 7);
    EXPECT_EQ(scan(file, 7), Rows{});
    EXPECT_EQ(_QZRRLL(context, file), 1);
    EXPECT_EQ(_QZRCLS(context, file), 1);
}

// A compound file is replaced whole at its commit; when that fails, a rollback and the next open both see the old
// data.
TEST_F(StoreTest, FailedCommitOfACompoundFileRollsBack) {
    qziFile* file = create_and_open(0, 1, "OLE2STG");
    ASSERT_NE(file, nullptr);
    uint8_t type = type_of(file);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(insert(file, type, "kept" + std::to_string(i), uint32_t(i)), 1);
    ASSERT_EQ(_QZRCMT(context, file), 1);
    auto old_rows = scan(file, type);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(insert(file, type, "lost" + std::to_string(i), uint32_t(i)), 1);
    objstore::io::set_fault_hook([](objstore::io::Op op) { return op != objstore::io::Op::sync; });
    EXPECT_NE(_QZRCMT(context, file), 1);
    objstore::io::set_fault_hook(nullptr);
    EXPECT_EQ(_QZRRLL(context, file), 1);
    EXPECT_EQ(scan(file, type), old_rows);
    EXPECT_EQ(_QZRCLS(context, file), 1);
    file = _QZROPN(context, path.c_str(), "OLE2STG", "rxn", nullptr);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(scan(file, type), old_rows);
    EXPECT_EQ(_QZRCLS(context, file), 1);
}

TEST_P(CommitFaultTest, UnshadowedCommitWritesTheHeader) {
    qziFile* file = _QZROPN2(context, path.c_str(), nullptr, "wxn", "n", nullptr);
    ASSERT_NE(file, nullptr);
    int32_t id = _QZRID(context, file);
    ASSERT_EQ(insert(file, type, "plain", 1), 1);
    ASSERT_EQ(_QZRCMT(context, file), 1);
    // the header on disk already has the new id counter, before any close
    std::ifstream in(path, std::ios::binary);
    std::string head(32, '\0');
    in.read(head.data(), 32);
    uint32_t next =
        (uint8_t(head[16]) << 24) | (uint8_t(head[17]) << 16) | (uint8_t(head[18]) << 8) | uint8_t(head[19]);
    EXPECT_EQ(next, uint32_t(id + 1));
    EXPECT_EQ(_QZRCLS(context, file), 1);
}

}  // namespace

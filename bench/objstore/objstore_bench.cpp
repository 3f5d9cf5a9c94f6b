// The store file beside SQLite and LMDB (each with its default durability: every commit synced) on one workload:
// n records of a random 32-bit key and 64 bytes, inserted with a commit every 1,000 (shadowed), then n lookups in
// random order, then a scan; n is 200,000 and then 800,000. Each engine runs in a child process of its own, so
// that its peak memory is its own. The ratios are the store's time over each peer's.
//   objstore_bench [-r rounds] [directory] [n ...]   (default: the system's temporary directory; 200000 800000)
// With -r, the lookups of the store and of LMDB then run `rounds` times more on the stores built, taking turns, each
// in a fresh process, and so do the inserts, each round into new files; the best and the median of each are printed.
#include <lmdb.h>
#include <objstore/objstore.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

int records = 200000;
bool inserts_only = false;  // the insert rounds: the records inserted and committed, nothing more
constexpr int batch = 1000;
constexpr size_t data_bytes = 64;

struct BenchRow {
    uint32_t key;
    char data[data_bytes + 1];
};
const qzsFieldD bench_fields[] = {
    {"key", offsetof(BenchRow, key), qzsUb4, nullptr, 0, 0, 1},
    {"data", offsetof(BenchRow, data), qzsTextArr, nullptr, data_bytes + 1, 0, 0},
};
const qzsStrcD bench_desc = {"BENCH", 2, sizeof(BenchRow), bench_fields};

struct Times {
    double insert = 0, lookup = 0, scan = 0;
    long peak_kb = 0;
    long checksum = 0;
    double cpu = 0;  // the child's processor time, user and system
};

using Clock = std::chrono::steady_clock;
double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::vector<uint32_t> make_keys() {
    std::mt19937 random(42);
    std::unordered_set<uint32_t> seen;
    std::vector<uint32_t> keys;
    while (keys.size() < size_t(records)) {
        uint32_t k = random() & 0x7FFFFFFF;  // SQLite's rowid is signed: stay positive for both
        if (seen.insert(k).second) keys.push_back(k);
    }
    return keys;
}

void fill(char* data, uint32_t key) {
    for (size_t i = 0; i < data_bytes; ++i) data[i] = char('a' + (key + i) % 26);
    data[data_bytes] = 0;
}

/// Looks up every key of `order` in the store, in that order; answers the seconds taken.
double objstore_lookups(yvContext* context, qziFile* file, uint8_t type, const std::vector<uint32_t>& order,
                        long& checksum) {
    auto start = Clock::now();
    qzsQPred predicate{};
    qzsQDesc query{1, 0, &predicate};
    alignas(8) uint8_t key[64];
    BenchRow row{};
    void* object = &row;
    for (uint32_t k : order) {
        _QZRQDS(context, &query, 1, "key", 1, &k, qzsUb4, 0);
        _QZRQCR(context, file, &query, type, key, sizeof key);
        if (_QZRCLD(context, file, type, &object, &bench_desc, nullptr, key) != 1 || row.key != k)
            std::fprintf(stderr, "lookup failed\n");
        checksum += row.data[3];
    }
    return since(start);
}

Times run_objstore(const std::string& path, const std::vector<uint32_t>& keys, const std::vector<uint32_t>& order) {
    Times t;
    yvContext* context = _YVCNC();
    _QZRINI(context, 1);
    _QZRCRE(context, path.c_str(), nullptr, 0, 1, 0, 0, nullptr);
    qziFile* file = _QZROPN(context, path.c_str(), nullptr, "wxn", nullptr);
    if (!file) return t;
    uint8_t type = _QZRSSC(context, file, "BENCH", "benchmark rows", &bench_desc);
    _QZRCMT(context, file);
    auto start = Clock::now();
    BenchRow row{};
    for (int i = 0; i < records; ++i) {
        row.key = keys[size_t(i)];
        fill(row.data, row.key);
        if (_QZRCST(context, file, type, &row, &bench_desc) != 1) std::fprintf(stderr, "insert failed\n");
        if ((i + 1) % batch == 0 && _QZRCMT(context, file) != 1) std::fprintf(stderr, "commit failed\n");
    }
    t.insert = since(start);
    if (inserts_only) {
        _QZRCLS(context, file);
        _QZRTRM(context);
        _YVCND(context);
        return t;
    }

    t.lookup = objstore_lookups(context, file, type, order, t.checksum);

    start = Clock::now();
    // the index file's own traversal, each record unpacked by the record layer
    alignas(8) uint8_t entry[qziMaxEntry + 16];
    int count = 0;
    _QZIFST(context, file);
    while (_QZINXT(context, file, entry) == 1) {
        if (entry[6] != type) continue;
        _QZRR2C(context, file, entry + 6, &row, &bench_desc);
        ++count;
        t.checksum += row.data[5];
    }
    t.scan = since(start);
    if (count != records) std::fprintf(stderr, "scan saw %d records\n", count);
    _QZRCLS(context, file);
    _QZRTRM(context);
    _YVCND(context);
    return t;
}

Times run_sqlite(const std::string& path, const std::vector<uint32_t>& keys, const std::vector<uint32_t>& order) {
    Times t;
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return t;
    sqlite3_exec(db, "CREATE TABLE t(k INTEGER PRIMARY KEY, v BLOB NOT NULL)", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t(k, v) VALUES(?, ?)", -1, &insert, nullptr);
    char data[data_bytes + 1];
    auto start = Clock::now();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < records; ++i) {
        fill(data, keys[size_t(i)]);
        sqlite3_bind_int64(insert, 1, keys[size_t(i)]);
        sqlite3_bind_blob(insert, 2, data, data_bytes, SQLITE_STATIC);
        if (sqlite3_step(insert) != SQLITE_DONE) std::fprintf(stderr, "sqlite insert failed\n");
        sqlite3_reset(insert);
        if ((i + 1) % batch == 0) {
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        }
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    t.insert = since(start);
    sqlite3_finalize(insert);

    sqlite3_stmt* lookup = nullptr;
    sqlite3_prepare_v2(db, "SELECT v FROM t WHERE k = ?", -1, &lookup, nullptr);
    start = Clock::now();
    for (uint32_t k : order) {
        sqlite3_bind_int64(lookup, 1, k);
        if (sqlite3_step(lookup) != SQLITE_ROW) std::fprintf(stderr, "sqlite lookup failed\n");
        t.checksum += static_cast<const char*>(sqlite3_column_blob(lookup, 0))[3];
        sqlite3_reset(lookup);
    }
    t.lookup = since(start);
    sqlite3_finalize(lookup);

    sqlite3_stmt* scan = nullptr;
    sqlite3_prepare_v2(db, "SELECT k, v FROM t", -1, &scan, nullptr);
    start = Clock::now();
    int count = 0;
    while (sqlite3_step(scan) == SQLITE_ROW) {
        ++count;
        t.checksum += static_cast<const char*>(sqlite3_column_blob(scan, 1))[5];
    }
    t.scan = since(start);
    sqlite3_finalize(scan);
    sqlite3_close(db);
    if (count != records) std::fprintf(stderr, "sqlite scan saw %d records\n", count);
    return t;
}

/// Looks up every key of `order` in one read transaction (the cheapest way LMDB offers); answers the seconds.
double lmdb_lookups(MDB_txn* txn, MDB_dbi dbi, const std::vector<uint32_t>& order, long& checksum) {
    auto start = Clock::now();
    for (uint32_t k : order) {
        MDB_val key{sizeof k, &k}, value{};
        if (mdb_get(txn, dbi, &key, &value) != 0) {
            std::fprintf(stderr, "lmdb lookup failed\n");
            continue;
        }
        checksum += static_cast<const char*>(value.mv_data)[3];
    }
    return since(start);
}

Times run_lmdb(const std::string& path, const std::vector<uint32_t>& keys, const std::vector<uint32_t>& order) {
    Times t;
    MDB_env* env = nullptr;
    MDB_dbi dbi = 0;
    if (mdb_env_create(&env) != 0) return t;
    mdb_env_set_mapsize(env, size_t(4) << 30);
    if (mdb_env_open(env, path.c_str(), MDB_NOSUBDIR, 0644) != 0) {
        std::fprintf(stderr, "lmdb open failed\n");
        return t;
    }
    char data[data_bytes];
    auto start = Clock::now();
    MDB_txn* txn = nullptr;
    mdb_txn_begin(env, nullptr, 0, &txn);
    mdb_dbi_open(txn, nullptr, MDB_INTEGERKEY, &dbi);
    for (int i = 0; i < records; ++i) {
        uint32_t k = keys[size_t(i)];
        char text[data_bytes + 1];
        fill(text, k);
        std::memcpy(data, text, data_bytes);
        MDB_val key{sizeof k, &k}, value{data_bytes, data};
        if (mdb_put(txn, dbi, &key, &value, 0) != 0) std::fprintf(stderr, "lmdb insert failed\n");
        if ((i + 1) % batch == 0) {
            if (mdb_txn_commit(txn) != 0) std::fprintf(stderr, "lmdb commit failed\n");
            mdb_txn_begin(env, nullptr, 0, &txn);
        }
    }
    mdb_txn_commit(txn);
    t.insert = since(start);
    if (inserts_only) {
        mdb_env_close(env);
        return t;
    }

    mdb_txn_begin(env, nullptr, MDB_RDONLY, &txn);
    t.lookup = lmdb_lookups(txn, dbi, order, t.checksum);

    start = Clock::now();
    MDB_cursor* cursor = nullptr;
    mdb_cursor_open(txn, dbi, &cursor);
    MDB_val key{}, value{};
    int count = 0;
    for (int rc = mdb_cursor_get(cursor, &key, &value, MDB_FIRST); rc == 0;
         rc = mdb_cursor_get(cursor, &key, &value, MDB_NEXT)) {
        ++count;
        t.checksum += static_cast<const char*>(value.mv_data)[5];
    }
    t.scan = since(start);
    mdb_cursor_close(cursor);
    mdb_txn_abort(txn);
    mdb_env_close(env);
    if (count != records) std::fprintf(stderr, "lmdb scan saw %d records\n", count);
    return t;
}

/// Lookups alone on a store built before, in a fresh process: the file opened, the lookups timed, closed.
Times rerun_objstore(const std::string& path, const std::vector<uint32_t>& order) {
    Times t;
    yvContext* context = _YVCNC();
    _QZRINI(context, 1);
    qziFile* file = _QZROPN(context, path.c_str(), nullptr, "rxn", nullptr);
    if (!file) {
        std::fprintf(stderr, "reopen failed\n");
        return t;
    }
    uint8_t type = _QZRSSF(context, file, "BENCH");
    t.lookup = objstore_lookups(context, file, type, order, t.checksum);
    _QZRCLS(context, file);
    _QZRTRM(context);
    _YVCND(context);
    return t;
}

Times rerun_lmdb(const std::string& path, const std::vector<uint32_t>& order) {
    Times t;
    MDB_env* env = nullptr;
    MDB_dbi dbi = 0;
    MDB_txn* txn = nullptr;
    if (mdb_env_create(&env) != 0) return t;
    mdb_env_set_mapsize(env, size_t(4) << 30);
    if (mdb_env_open(env, path.c_str(), MDB_NOSUBDIR | MDB_RDONLY, 0644) != 0 ||
        mdb_txn_begin(env, nullptr, MDB_RDONLY, &txn) != 0 || mdb_dbi_open(txn, nullptr, MDB_INTEGERKEY, &dbi) != 0) {
        std::fprintf(stderr, "lmdb reopen failed\n");
        mdb_env_close(env);
        return t;
    }
    t.lookup = lmdb_lookups(txn, dbi, order, t.checksum);
    mdb_txn_abort(txn);
    mdb_env_close(env);
    return t;
}

/// Runs one engine in a child and reads its times through a pipe; the peak memory comes from wait4.
template <typename Run>
Times in_child(Run run) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return {};
    pid_t child = fork();
    if (child == 0) {
        close(pipe_ends[0]);
        Times t = run();
        ssize_t written = write(pipe_ends[1], &t, sizeof t);
        _exit(written == sizeof t ? 0 : 1);
    }
    close(pipe_ends[1]);
    Times t{};
    ssize_t got = read(pipe_ends[0], &t, sizeof t);
    close(pipe_ends[0]);
    int status = 0;
    struct rusage usage {};
    wait4(child, &status, 0, &usage);
    if (got != sizeof t) std::fprintf(stderr, "child failed\n");
    t.peak_kb = usage.ru_maxrss;
    auto seconds = [](const timeval& v) { return double(v.tv_sec) + double(v.tv_usec) / 1e6; };
    t.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return t;
}

void remove_files(const std::vector<std::string>& files) {
    for (const auto& file : files) {
        std::filesystem::remove(file);
        std::filesystem::remove(file + "-lock");
        std::filesystem::remove(file + "-journal");
    }
}

double megabytes(const std::string& file) {
    return double(std::filesystem::file_size(file)) / 1048576.0;
}

}  // namespace

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

/// Runs the lookups of the store and of LMDB `rounds` times more, taking turns, each in a fresh process on the
/// stores built before, and prints the best and the median of each.
void repeat_lookups(int rounds, const std::string& store, const std::string& lmdb, const std::vector<uint32_t>& order,
                    long expected) {
    std::vector<double> ours, theirs;
    for (int round = 0; round < rounds; ++round) {
        Times a = in_child([&] { return rerun_objstore(store, order); });
        Times b = in_child([&] { return rerun_lmdb(lmdb, order); });
        if (a.checksum != expected || b.checksum != expected) std::printf("checksums differ in round %d\n", round);
        ours.push_back(a.lookup);
        theirs.push_back(b.lookup);
    }
    double best_ours = *std::min_element(ours.begin(), ours.end()),
           best_theirs = *std::min_element(theirs.begin(), theirs.end());
    std::printf("lookups again, %d rounds taking turns\n", rounds);
    std::printf("%-8s %11s %11s %10s\n", "", "objstore s", "lmdb s", "/ lmdb");
    std::printf("%-8s %11.3f %11.3f %10.2f\n", "best", best_ours, best_theirs, best_ours / best_theirs);
    std::printf("%-8s %11.3f %11.3f %10.2f\n\n", "median", median(ours), median(theirs), median(ours) / median(theirs));
}

/// Inserts into a new store and a new LMDB file `rounds` times, taking turns, each in a fresh process, and prints
/// the best and the median of each.
void repeat_inserts(int rounds, const std::string& store, const std::string& lmdb, const std::vector<uint32_t>& keys) {
    std::vector<double> ours, theirs;
    inserts_only = true;
    for (int round = 0; round < rounds; ++round) {
        remove_files({store, lmdb});
        Times a = in_child([&] { return run_objstore(store, keys, {}); });
        remove_files({store, lmdb});
        Times b = in_child([&] { return run_lmdb(lmdb, keys, {}); });
        ours.push_back(a.insert);
        theirs.push_back(b.insert);
        std::printf("insert round %d: objstore %.3f s (processor %.3f s), lmdb %.3f s (processor %.3f s), %.2f\n",
                    round + 1, a.insert, a.cpu, b.insert, b.cpu, a.insert / b.insert);
    }
    inserts_only = false;
    double best_ours = *std::min_element(ours.begin(), ours.end()),
           best_theirs = *std::min_element(theirs.begin(), theirs.end());
    std::printf("inserts again, %d rounds taking turns\n", rounds);
    std::printf("%-8s %11s %11s %10s\n", "", "objstore s", "lmdb s", "/ lmdb");
    std::printf("%-8s %11.3f %11.3f %10.2f\n", "best", best_ours, best_theirs, best_ours / best_theirs);
    std::printf("%-8s %11.3f %11.3f %10.2f\n\n", "median", median(ours), median(theirs), median(ours) / median(theirs));
}

int main(int argc, char** argv) {
    int rounds = 0;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "-r") == 0) {
        rounds = std::max(0, std::atoi(argv[2]));
        first = 3;
    }
    std::filesystem::path dir = argc > first ? argv[first] : std::filesystem::temp_directory_path();
    std::vector<int> sizes;
    for (int i = first + 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {200000, 800000};
    std::string store = (dir / "objstore_bench.qzs").string(), sqlite = (dir / "objstore_bench.sqlite").string(),
                lmdb = (dir / "objstore_bench.lmdb").string();
    for (int n : sizes) {
        records = n;
        remove_files({store, sqlite, lmdb});
        std::vector<uint32_t> keys = make_keys();
        std::vector<uint32_t> order = keys;
        std::shuffle(order.begin(), order.end(), std::mt19937(7));
        Times ours = in_child([&] { return run_objstore(store, keys, order); });
        Times sql = in_child([&] { return run_sqlite(sqlite, keys, order); });
        Times mdb = in_child([&] { return run_lmdb(lmdb, keys, order); });
        std::printf("%d records\n", n);
        std::printf("%-8s %11s %11s %11s %10s %10s\n", "phase", "objstore s", "sqlite s", "lmdb s", "/ sqlite",
                    "/ lmdb");
        auto line = [](const char* phase, double a, double b, double c) {
            std::printf("%-8s %11.3f %11.3f %11.3f %10.2f %10.2f\n", phase, a, b, c, a / b, a / c);
        };
        line("insert", ours.insert, sql.insert, mdb.insert);
        line("lookup", ours.lookup, sql.lookup, mdb.lookup);
        line("scan", ours.scan, sql.scan, mdb.scan);
        std::printf("%-8s %8.1f MB %8.1f MB %8.1f MB\n", "peak", ours.peak_kb / 1024.0, sql.peak_kb / 1024.0,
                    mdb.peak_kb / 1024.0);
        std::printf("%-8s %8.1f MB %8.1f MB %8.1f MB\n\n", "file", megabytes(store), megabytes(sqlite),
                    megabytes(lmdb));
        if (ours.checksum != sql.checksum || ours.checksum != mdb.checksum)
            std::printf("checksums differ: %ld %ld %ld\n", ours.checksum, sql.checksum, mdb.checksum);
        if (rounds > 0) {
            // the lookups' share of the checksum: each lookup adds the fourth byte of its record
            long expected = 0;
            char data[data_bytes + 1];
            for (uint32_t k : order) {
                fill(data, k);
                expected += data[3];
            }
            repeat_lookups(rounds, store, lmdb, order, expected);
            repeat_inserts(rounds, store, lmdb, keys);
        }
    }
    remove_files({store, sqlite, lmdb});
    return 0;
}

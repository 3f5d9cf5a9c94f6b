// A resource of 1,000,000 nodes beside SQLite holding the same values, both written in one transaction:
// 100,000 rows of nine values (a record of nine children in a list, or a table row of nine columns).
//   save:  pack the tree into the resource's content and commit the file | insert the rows and commit
//   load:  open the file and unpack the tree                              | select every row and keep its values
// Prints the seconds of each engine and the ratio ours / SQLite.
//   defkit_bench [directory]   (default: the system's temporary directory)
#include <defkit/defkit.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int rows = 100000;
// Used for the node count that is printed. It must agree with the fields of Row, the calls that
// fill a row in ours and the columns in sqlite.
constexpr int values_per_row = 9;

// One record as both engines store it; a field added here has to be added to the writing code of
// both, and to the reading code of sqlite.
struct Row {
    uint32_t id;
    int32_t x, y;
    uint16_t width, height;
    uint8_t flags;
    uint16_t kind;
    std::string name;
    bool visible;
};

using Clock = std::chrono::steady_clock;
double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The values depend on the index alone, so each run stores the same data. Row 1000, for example,
// is id 1000, x 2993, y -1000, width 360, height 40, flags 6, kind 4, "row 1000" and visible.
std::vector<Row> make_rows() {
    std::vector<Row> out(rows);
    for (int i = 0; i < rows; ++i)
        out[size_t(i)] = {uint32_t(i),
                          i * 3 - 7,
                          -i,
                          uint16_t(i % 640),
                          uint16_t(i % 480),
                          uint8_t(i % 7),
                          uint16_t(i % 12),
                          "row " + std::to_string(i),
                          i % 2 == 0};
    return out;
}

// Times are in seconds. The checksum is the sum of the ids read back; for ids 0 to 99,999 it comes
// to 4,999,950,000, more than 32 bits can hold.
struct Result {
    double save = 0, load = 0;
    long checksum = 0;
};

// Builds the tree first, outside the timing, then times the save and the load separately. Under
// the root hangs one list, "rows", with one child node per record and the nine values below that.
Result ours(const std::vector<Row>& data, const std::string& path) {
    Result result;
    yvContext* context = _YVCNC();
    _KAZSU(context, nullptr);
    kazNode* root = _KAZNCR(context);
    kazNode* list = _KAZNCL(context, root, "rows");
    for (const Row& r : data) {
        kazNode* row = _KAZNCT(context, list, "@tail");
        _KAZNSU4(context, row, "id", r.id);
        _KAZNSS4(context, row, "x", r.x);
        _KAZNSS4(context, row, "y", r.y);
        _KAZNSU2(context, row, "width", r.width);
        _KAZNSU2(context, row, "height", r.height);
        _KAZNSU1(context, row, "flags", r.flags);
        _KAZNSUW(context, row, "kind", r.kind);
        _KAZNSC(context, row, "name", r.name.c_str());
        _KAZNSBO(context, row, "visible", r.visible);
    }
    // Removing a file left by an earlier run makes the save start from nothing; when there is
    // none, remove just returns false.
    std::filesystem::remove(path);
    auto start = Clock::now();
    // The options hold a pointer into path, which lives as long as the call, and they serve both
    // for creating the file and for opening it again.
    kazFileOptions options{kazFilePath, path.c_str(), 0, nullptr, nullptr, 0};
    kazFile* file = _KAZFCR(context, &options);
    _KAZRCR(context, file, "table", "rows");
    // The commit is tried only when the content was stored. A failure is reported and the run goes
    // on to the checksum comparison in main.
    if (_KAZRSC(context, file, "table", "rows", root, "") != 0 || _KAZFCO(context, file) != 0)
        std::fprintf(stderr, "defkit_bench: saving failed\n");
    _KAZFCL(context, file);
    // Closing the file counts towards the save, as it does for SQLite below.
    result.save = since(start);
    // The tree that was saved is destroyed between the two timings, so the load has to fill a new
    // one from the file.
    _KAZNDY(context, root, nullptr);

    start = Clock::now();
    file = _KAZFOP(context, &options);
    kazNode* back = _KAZNCR(context);
    if (!file || _KAZRGC(context, file, "table", "rows", back, "") != 0)
        std::fprintf(stderr, "defkit_bench: loading failed\n");
    _KAZFCL(context, file);
    result.load = since(start);
    // Walking the rows is left out of the load time. Each step looks up the next sibling from the
    // current row, and the loop ends when that finds nothing.
    for (kazNode* row = _KAZNFD(context, back, "rows.@first"); row; row = _KAZNFD(context, row, "@next")) {
        uint32_t id = 0;
        _KAZNGU4(context, row, "id", &id);
        result.checksum += id;
    }
    _KAZNDY(context, back, nullptr);
    _KAZSD(context);
    _YVCND(context);
    return result;
}

// The save time covers opening the new database, creating the table, the inserts, the commit and
// the close.
Result sqlite(const std::vector<Row>& data, const std::string& path) {
    Result result;
    std::filesystem::remove(path);
    auto start = Clock::now();
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db,
                 "create table rows(id integer, x integer, y integer, width integer, height integer, flags integer, "
                 "kind integer, name text, visible integer)",
                 nullptr, nullptr, nullptr);
    // Without an open transaction SQLite would commit each insert on its own, and 100,000 commits
    // would swamp the measure.
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    // Prepared once and run again for each row, so the SQL text is parsed a single time.
    sqlite3_prepare_v2(db, "insert into rows values(?,?,?,?,?,?,?,?,?)", -1, &insert, nullptr);
    for (const Row& r : data) {
        // Parameters count from 1. The id is unsigned, so it goes in as 64 bits; the other numbers
        // fit an int.
        sqlite3_bind_int64(insert, 1, r.id);
        sqlite3_bind_int(insert, 2, r.x);
        sqlite3_bind_int(insert, 3, r.y);
        sqlite3_bind_int(insert, 4, r.width);
        sqlite3_bind_int(insert, 5, r.height);
        sqlite3_bind_int(insert, 6, r.flags);
        sqlite3_bind_int(insert, 7, r.kind);
        // SQLITE_STATIC makes SQLite use the characters in place without copying them. That holds
        // here because data stays unchanged until the row has been stepped.
        sqlite3_bind_text(insert, 8, r.name.c_str(), int(r.name.size()), SQLITE_STATIC);
        sqlite3_bind_int(insert, 9, r.visible);
        sqlite3_step(insert);
        // A statement has to be reset before it can take new values and run again.
        sqlite3_reset(insert);
    }
    // Statements are finalized before the close, since sqlite3_close refuses a connection that
    // still has some.
    sqlite3_finalize(insert);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    result.save = since(start);

    start = Clock::now();
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "select * from rows", -1, &select, nullptr);
    std::vector<Row> back;
    back.reserve(rows);
    // Columns count from 0, unlike the parameters above, and come in the order of the create table
    // statement.
    while (sqlite3_step(select) == SQLITE_ROW) {
        Row r;
        r.id = uint32_t(sqlite3_column_int64(select, 0));
        r.x = sqlite3_column_int(select, 1);
        r.y = sqlite3_column_int(select, 2);
        r.width = uint16_t(sqlite3_column_int(select, 3));
        r.height = uint16_t(sqlite3_column_int(select, 4));
        r.flags = uint8_t(sqlite3_column_int(select, 5));
        r.kind = uint16_t(sqlite3_column_int(select, 6));
        // The text belongs to SQLite and is valid only until the next step, so it is copied into
        // the row.
        r.name = reinterpret_cast<const char*>(sqlite3_column_text(select, 7));
        r.visible = sqlite3_column_int(select, 8) != 0;
        back.push_back(std::move(r));
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    result.load = since(start);
    for (const Row& r : back) result.checksum += r.id;
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path folder = argc > 1 ? argv[1] : std::filesystem::temp_directory_path();
    std::vector<Row> data = make_rows();
    Result a = ours(data, (folder / "defkit_bench.res").string());
    Result b = sqlite(data, (folder / "defkit_bench.db").string());
    // Each row counts as one node plus its nine values, and the list and the root add two: 100,000
    // * 10 + 2 = 1,000,002.
    std::printf("%d nodes (%d rows of %d values)\n", rows * (values_per_row + 1) + 2, rows, values_per_row);
    std::printf("phase     defkit s     sqlite s    ratio\n");
    std::printf("save     %8.3f     %8.3f    %5.2f\n", a.save, b.save, a.save / b.save);
    std::printf("load     %8.3f     %8.3f    %5.2f\n", a.load, b.load, a.load / b.load);
    // The last ratio is that of the summed times, so the slower phase weighs more than it would in
    // a mean of the two ratios.
    std::printf("total    %8.3f     %8.3f    %5.2f\n", a.save + a.load, b.save + b.load,
                (a.save + a.load) / (b.save + b.load));
    // Equal sums show that both engines gave back the same ids; the other values aren't compared.
    // The files are deleted after this test, so they remain on disk when it fails.
    if (a.checksum != b.checksum) {
        std::fprintf(stderr, "defkit_bench: the two engines read back different rows\n");
        return 1;
    }
    std::filesystem::remove(folder / "defkit_bench.res");
    std::filesystem::remove(folder / "defkit_bench.db");
    return 0;
}

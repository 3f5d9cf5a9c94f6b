// Stores kept in compound files, judged by a program that is not ours: the stream CONTENTS that libgsf's `gsf`
// tool extracts must open as a plain store with every row. And a store held open is never emptied by a create.
#include "store_fixture.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace {

/// What `gsf cat FILE STREAM` writes to its standard output; "<failed>" when the tool fails.
std::string gsf_cat(const std::string& file, const char* stream) {
    std::string command = "gsf cat '" + file + "' " + stream + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return "<failed>";
    std::string bytes;
    char buffer[8192];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) bytes.append(buffer, n);
    return ::pclose(pipe) == 0 ? bytes : "<failed>";
}

TEST_F(StoreTest, CompoundToolExtractsAValidStore) {
    ASSERT_EQ(_QZRCRE(context, path.c_str(), "OLE2STG", 0, 1, 0, 0, nullptr), 1);
    qziFile* file = _QZROPN(context, path.c_str(), "OLE2STG", "wxn", nullptr);
    ASSERT_NE(file, nullptr);
    uint8_t type = type_of(file);
    // two commits, the second growing the stream past the first one's size, with long keys over several pages
    for (int i = 0; i < 50; ++i) ASSERT_EQ(insert(file, type, "first" + std::to_string(i), uint32_t(i)), 1);
    ASSERT_EQ(_QZRCMT(context, file), 1);
    for (int i = 0; i < 700; ++i)
        ASSERT_EQ(insert(file, type, std::string(60, char('a' + i % 26)) + std::to_string(i), uint32_t(i)), 1);
    ASSERT_EQ(_QZRCMT(context, file), 1);
    ASSERT_EQ(_QZRCLS(context, file), 1);

    std::string contents = gsf_cat(path, "CONTENTS");
    ASSERT_NE(contents, "<failed>");
    ASSERT_GT(contents.size(), 4096u);
    std::string extracted = (dir / "extracted.qzs").string();
    std::ofstream(extracted, std::ios::binary) << contents;
    file = _QZROPN(context, extracted.c_str(), nullptr, "rxn", nullptr);
    ASSERT_NE(file, nullptr);
    auto rows = scan(file, type);
    EXPECT_EQ(rows.size(), 750u);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), std::pair<std::string, uint32_t>{"first7", 7}), 1);
    EXPECT_EQ(_QZRCLS(context, file), 1);
    EXPECT_EQ(gsf_cat(path, "NOSUCHSTREAM"), "<failed>") << "the tool must tell a missing stream apart";
}

TEST_F(StoreTest, CreateOverAStoreHeldOpenLeavesItWhole) {
    for (const char* kind : {static_cast<const char*>(nullptr), "OLE2STG"}) {
        SCOPED_TRACE(kind ? kind : "plain");
        std::filesystem::remove(path);
        ASSERT_EQ(_QZRCRE(context, path.c_str(), kind, 0, 1, 0, 0, nullptr), 1);
        qziFile* file = _QZROPN(context, path.c_str(), kind, "wxn", nullptr);
        ASSERT_NE(file, nullptr);
        uint8_t type = type_of(file);
        ASSERT_EQ(insert(file, type, "kept", 1), 1);
        ASSERT_EQ(_QZRCMT(context, file), 1);
        EXPECT_NE(_QZRCRE(context, path.c_str(), kind, 0, 1, 0, 0, nullptr), 1) << "the writer holds the file";
        ASSERT_EQ(_QZRCLS(context, file), 1);
        file = _QZROPN(context, path.c_str(), kind, "rxn", nullptr);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(scan(file, type), (std::vector<std::pair<std::string, uint32_t>>{{"kept", 1}}));
        EXPECT_EQ(_QZRCLS(context, file), 1);
    }
}

}  // namespace

// A context with the index-file layer started, a scratch directory, and a record type of text key and number.
#pragma once

#include <gtest/gtest.h>
#include <objstore/objstore.h>

#include "file_store.h"
#include "index_file.h"

#include <unistd.h>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct Row {
    char* key;       // textP
    uint32_t value;  // ub4
};

inline const qzsFieldD row_fields[] = {
    {"key", offsetof(Row, key), qzsTextP, nullptr, 0, 0, 0},
    {"value", offsetof(Row, value), qzsUb4, nullptr, 0, 0, 0},
};
inline const qzsStrcD row_desc = {"ROWS", 2, sizeof(Row), row_fields};
inline const qzsStrcD row_key_desc = {"ROWS", 1, sizeof(Row), row_fields};

/// The number of pages a store file's header gives it (bytes 20-23, big-endian), which its file may exceed: a file
/// grows ahead of its pages.
inline size_t stored_pages(const std::string& path) {
    FILE* in = std::fopen(path.c_str(), "rb");
    uint8_t header[24] = {};
    size_t got = in ? std::fread(header, 1, sizeof header, in) : 0;
    if (in) std::fclose(in);
    if (got != sizeof header) return 0;
    return (size_t(header[20]) << 24 | size_t(header[21]) << 16 | size_t(header[22]) << 8 | header[23]) / 4096;
}

class StoreTest : public ::testing::Test {
  protected:
    /// Pages in the pool: small ones make the store evict pages, into the shadow file when shadowed.
    virtual size_t pool() const { return 4096; }

    void SetUp() override {
        objstore::set_pool_pages(pool());
        context = _YVCNC();
        ASSERT_EQ(_QZRINI(context, 1), 1);
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '_';  // parameterised tests are named "Test/0"
        dir = std::filesystem::temp_directory_path() / ("objstore-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        path = (dir / "store.qzs").string();
    }
    void TearDown() override {
        while (_QZRTRM(context) == 1 && context->slot[yvSlotIndexFile]) {
        }
        _YVCND(context);
        std::filesystem::remove_all(dir);
    }

    qziFile* create_and_open(int no_duplicates = 0, int shadowing = 1, const char* kind = nullptr) {
        EXPECT_EQ(_QZRCRE(context, path.c_str(), kind, no_duplicates, shadowing, 0, 0, nullptr), 1);
        return _QZROPN(context, path.c_str(), kind, "wxn", nullptr);
    }

    uint8_t type_of(qziFile* file) { return _QZRSSC(context, file, "ROWS", "test rows", &row_desc); }

    int insert(qziFile* file, uint8_t type, const std::string& key, uint32_t value) {
        Row row{const_cast<char*>(key.c_str()), value};
        return _QZRCST(context, file, type, &row, &row_desc);
    }

    int remove(qziFile* file, uint8_t type, const std::string& key, uint32_t value) {
        Row row{const_cast<char*>(key.c_str()), value};
        alignas(8) uint8_t entry[2100];
        return _QZRC2R(context, file, type, &row, &row_desc, entry + 6, 2008, qzrDeleteOne, entry);
    }

    /// Every row of the type in index order.
    std::vector<std::pair<std::string, uint32_t>> scan(qziFile* file, uint8_t type) {
        std::vector<std::pair<std::string, uint32_t>> rows;
        qzsQDesc query{0, 0, nullptr};
        qzsObjArray* array = nullptr;
        int status = _QZRAFT(context, file, type, 0, &array, &row_desc, &query);
        if (status != 1) return rows;
        for (uint32_t i = 0; i < array->count; ++i) {
            auto* row = static_cast<Row*>(array->objects[i]);
            rows.emplace_back(row->key ? row->key : "", row->value);
        }
        _QZRMAF(context, file, array, &row_desc);
        return rows;
    }

    /// Creates the store with `count` rows (key(i), i) and a long field of `field_bytes` bytes of 'o', commits and
    /// closes it; gives the rows' type, the field's id and the rows as they scan.
    template <typename Key>
    void fill_store(int count, Key key, int32_t field_bytes, uint8_t& type, int32_t& field,
                    std::vector<std::pair<std::string, uint32_t>>& rows) {
        qziFile* file = create_and_open();
        ASSERT_NE(file, nullptr);
        type = type_of(file);
        for (int i = 0; i < count; ++i) ASSERT_EQ(insert(file, type, key(i), uint32_t(i)), 1);
        field = _QZRLID(context, file);
        std::vector<uint8_t> old_bytes(size_t(field_bytes), 'o');
        ASSERT_EQ(_QZRLWR(context, file, field, 0, field_bytes, old_bytes.data()), 1);
        ASSERT_EQ(_QZRCMT(context, file), 1);
        rows = scan(file, type);
        ASSERT_EQ(_QZRCLS(context, file), 1);
    }

    yvContext* context = nullptr;
    std::filesystem::path dir;
    std::string path;
};

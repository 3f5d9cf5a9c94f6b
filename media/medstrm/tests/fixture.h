// A started toolkit on a fresh context (client memory for buffers and streams), checked for balance at the end,
// and small helpers for the bytes the tests move.
#pragma once

#include <gtest/gtest.h>
#include <medstrm/medstrm.h>
#include <objstore/session.h>
#include <viewkit/viewkit.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace medstrm_test {

struct Started : ::testing::Test {
    yvContext* context = nullptr;

    void SetUp() override {
        static bool registered = _SSUIAPST(7, 0, 1) == uiOk;
        ASSERT_TRUE(registered);
        context = _YVCNC();
        ASSERT_NE(context, nullptr);
        ASSERT_EQ(_UIAPST(context, nullptr), uiOk);
    }
    void TearDown() override {
        ASSERT_EQ(_UIAPSH(context), uiOk);
        EXPECT_EQ(_YVCND(context), 0);
    }
};

/// A temporary folder of its own, removed with everything in it.
struct Folder {
    std::filesystem::path path;
    Folder() {
        std::random_device random;
        path = std::filesystem::temp_directory_path() / ("medstrm-test-" + std::to_string(random()));
        std::filesystem::create_directories(path);
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

/// Bytes of a RIFF-like header followed by a wave of samples, so that a misplaced byte shows.
inline std::vector<uint8_t> payload(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>((i * 7 + i / 251 + (i >> 13)) & 0xFF);
    const char head[] = "RIFF....WAVEfmt ";
    for (size_t i = 0; i + 1 < sizeof head && i < size; ++i) bytes[i] = static_cast<uint8_t>(head[i]);
    return bytes;
}

inline std::vector<uint8_t> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// Writes all bytes through the stream in pieces of `piece`; false at the first short write.
inline bool write_all(yvContext* context, mmrpStream* stream, const std::vector<uint8_t>& bytes, size_t piece = 4096) {
    for (size_t at = 0; at < bytes.size(); at += piece) {
        auto count = static_cast<uint16_t>(std::min(piece, bytes.size() - at));
        if (_MMRPW(context, stream, count, bytes.data() + at) != count) return false;
    }
    return true;
}

/// Reads the stream from its position to the end in pieces of `piece`.
inline std::vector<uint8_t> read_all(yvContext* context, mmrpStream* stream, size_t piece = 4096) {
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> buffer(piece);
    for (;;) {
        uint16_t got = _MMRPR(context, stream, static_cast<uint16_t>(piece), buffer.data());
        bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + got);
        if (got == 0) break;
    }
    return bytes;
}

inline mmrpRef memory_ref(mmmmBuffer* buffer) {
    mmrpRef ref{};
    ref.kind = mmrpKindMemory;
    ref.buffer = buffer;
    return ref;
}

/// A file reference that borrows the path's text (the caller keeps `path` alive).
inline mmrpRef file_ref(const std::string& path) {
    mmrpRef ref{};
    ref.kind = mmrpKindFile;
    ref.file = uiString{const_cast<char*>(path.c_str()), uiLengthMeasured, 0};
    return ref;
}

/// Copies everything from one reference to another, through streams; false when a step fails.
inline bool copy_through(yvContext* context, const mmrpRef& from, const mmrpRef& to) {
    mmrpStream* in = _MMRPO(context, &from, "rb");
    if (!in) return false;
    mmrpStream* out = _MMRPO(context, &to, "wb");
    if (!out) {
        _MMRPC(context, in);
        return false;
    }
    std::vector<uint8_t> bytes = read_all(context, in, 65000);
    bool written = write_all(context, out, bytes, 32768);
    bool closed = _MMRPC(context, out) == mmOk;
    return _MMRPC(context, in) == mmOk && written && closed;
}

/// A new store file with one object-store file session on it; close with _QZSCLS and _QZSTRM.
inline qzsSession* open_store_file(yvContext* context, const std::string& path) {
    qzsOpenOpts o{};
    o.flags = qzsOptKind | qzsOptFileName;
    o.kind = qzsKindFile | qzsKindNames;
    o.file_name = path.c_str();
    if (_QZSINI(context, &o) != 1) return nullptr;
    qzsOpenOpts create = o;
    if (_QZSCRE(context, &create) != 1) return nullptr;
    return _QZSOPN(context, &o);
}

/// A new object-store repository in a SQLite database file, and a database session on it.
inline qzsSession* open_store_database(yvContext* context, const std::string& path) {
    std::string logon = "@" + path;
    qzsOpenOpts o{};
    o.flags = qzsOptKind | qzsOptLogon;
    o.kind = qzsKindDatabase;
    o.logon = logon.c_str();
    if (_QZSINI(context, &o) != 1) return nullptr;
    qzsOpenOpts create = o;
    if (_QZSCRE(context, &create) != 1) return nullptr;
    return _QZSOPN(context, &o);
}

inline mmrpRef store_ref(qzsSession* session, int32_t id) {
    mmrpRef ref{};
    ref.kind = mmrpKindStore;
    ref.store.session = session;
    ref.store.id = id;
    std::strcpy(ref.store.table, "QZSLFDESC");
    ref.store.module = 1;
    return ref;
}

}  // namespace medstrm_test

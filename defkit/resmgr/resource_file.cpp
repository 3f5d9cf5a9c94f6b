// Resource files: the open file and its store, the 310-byte header found through the object map, and the file
// operations open, create, commit, cancel, close, rename, copy and the description.
#include <cstring>
#include <fstream>

#include <platform/base/notice.h>
#include <platform/base/random_file.h>

#include "internal.h"

using namespace defkit;

namespace {

constexpr char header_tag[8] = {'R', 'E', 'S', 'F', 'I', 'L', 'E', 0};
constexpr char header_key[] = "headerfield";
constexpr size_t header_size = 310;
constexpr size_t old_header_size = 306;  // before the language code
constexpr size_t header_limit = 512;
constexpr char no_language[4] = {'_', '_', '_', 0};
constexpr char compound_kind[] = "OLE2STG";
constexpr unsigned char compound_signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr char notice_caption[] = "KZ Error";

/// The object-map record that names the header's long field.
struct HeaderLink {
    char* name;
    uint32_t field;
};
constexpr qzsFieldD header_link_fields[] = {
    {"LFNAME", offsetof(HeaderLink, name), qzsTextP, nullptr, 0, 0, 0},
    {"LFID", offsetof(HeaderLink, field), qzsUb4, nullptr, 0, 0, 0},
};
constexpr qzsStrcD header_link_desc = {"QZSOBJMAP", 2, sizeof(HeaderLink), header_link_fields};

void put32(uint8_t* at, uint32_t v) {
    at[0] = uint8_t(v >> 24), at[1] = uint8_t(v >> 16), at[2] = uint8_t(v >> 8), at[3] = uint8_t(v);
}
uint32_t get32(const uint8_t* at) {
    return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | at[3];
}

bool is_compound_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char first[8] = {};
    return in.read(reinterpret_cast<char*>(first), 8) && std::memcmp(first, compound_signature, 8) == 0;
}

const char* kind_of_existing(const std::string& path) {
    return is_compound_file(path) ? compound_kind : nullptr;
}

qziFile* open_store(yvContext* context, const std::string& path, bool writable, const char* shadowing) {
    return _QZROPN2(context, path.c_str(), kind_of_existing(path), writable ? "w" : "r", shadowing, nullptr);
}

void choose_tables(yvContext* context, kazFile* file) {
    file->write_table = kazDefaultTable;
    file->read_table = kazDefaultTable;
    std::string code = current_language();
    if (code.empty()) return;
    if (uint8_t id = language_table(context, file, code)) file->read_table = id;
}

/// Finds the header's object-map record: 1 found, 0 absent, a negative store status on failure.
int find_header_link(yvContext* context, qziFile* store, uint32_t& field) {
    qzsQPred predicate{};
    qzsQDesc query{1, 0, &predicate};
    if (_QZRQDS(context, &query, 1, "QZSOBJMAP", 1, header_key, qzsTextP, 0) != 1) return qzsBadKind;
    alignas(8) uint8_t key[128];
    if (_QZRQCR(context, store, &query, qzrTypeObjectMap, key, sizeof key) != 1) return qzsBadKind;
    void* object = nullptr;
    int status = _QZRCLD(context, store, qzrTypeObjectMap, &object, &header_link_desc, nullptr, key);
    if (status != 1) {
        if (object) _QZRMOF(context, store, object, &header_link_desc);
        return status == 0 || status == qzsNotFound ? 0 : (status > 0 ? qzsFailed - 1 : status);
    }
    auto* link = static_cast<HeaderLink*>(object);
    bool match = link->name && std::strcmp(link->name, header_key) == 0;
    field = link->field;
    _QZRMOF(context, store, object, &header_link_desc);
    return match ? 1 : 0;
}

void decode_header(const uint8_t* bytes, size_t length, HeaderImage& header) {
    std::memcpy(header.tag, bytes, 8);
    for (int i = 0; i < 10; ++i) header.ids[i] = get32(bytes + 8 + 4 * i);
    header.id_count = uint16_t(bytes[48] << 8 | bytes[49]);
    std::memcpy(header.description, bytes + 50, 256);
    if (length >= header_size) {
        std::memcpy(header.language, bytes + 306, 4);
        header.language[3] = 0;
    } else {
        std::memcpy(header.language, no_language, 4);
    }
}

/// Reads the header into the image: 0; 1 on failure (nothing pushed when the store has no header record).
int read_header(yvContext* context, qziFile* store, HeaderImage& header) {
    uint32_t field = 0;
    int found = find_header_link(context, store, field);
    if (found < 0) {
        store_failed(context, found);
        return 1;
    }
    if (found == 0) return 1;
    int32_t length = _QZRLEN(context, store, int32_t(field));
    if (length < 0) {
        store_failed(context, length);
        return 1;
    }
    if (size_t(length) < old_header_size || size_t(length) > header_limit) {
        store_failed(context, qzsDamaged);
        return 1;
    }
    uint8_t bytes[header_limit] = {};
    int status = _QZRLRD(context, store, int32_t(field), 0, length, bytes);
    if (status != 1) {
        store_failed(context, status);
        return 1;
    }
    decode_header(bytes, size_t(length), header);
    return 0;
}

int write_header(yvContext* context, kazFile* file) {
    uint32_t field = 0;
    int found = find_header_link(context, file->store, field);
    if (found != 1) {
        field = uint32_t(_QZRLID(context, file->store));
        HeaderLink link{const_cast<char*>(header_key), field};
        int status = _QZRCST(context, file->store, qzrTypeObjectMap, &link, &header_link_desc);
        if (status == 1) status = _QZRCMT(context, file->store);
        if (status != 1) return store_failed(context, status);
    }
    uint8_t bytes[header_size] = {};
    const HeaderImage& h = file->header;
    std::memcpy(bytes, h.tag, 8);
    for (int i = 0; i < 10; ++i) put32(bytes + 8 + 4 * i, h.ids[i]);
    bytes[48] = uint8_t(h.id_count >> 8), bytes[49] = uint8_t(h.id_count);
    std::memcpy(bytes + 50, h.description, 256);
    std::memcpy(bytes + 306, h.language, 4);
    _QZRLDS(context, file->store, int32_t(field));
    int status = _QZRLWR(context, file->store, int32_t(field), 0, int32_t(header_size), bytes);
    if (status != 1) return store_failed(context, status);
    return kazOk;
}

void link_file(yvContext* context, kazFile* file) {
    State* state = state_of(context);
    file->next = state->first_file;
    file->prev = nullptr;
    if (state->first_file)
        state->first_file->prev = file;
    else
        state->last_file = file;
    state->first_file = file;
}

const char* shadow_text(bool given, uint16_t option, bool writable) {
    if (given) return option ? "s" : "n";
    // Changes of a writable file reach the disk only at commit.
    return writable ? "s" : "d";
}

void set_language(HeaderImage& header, std::string_view code) {
    std::memset(header.language, 0, 4);
    std::memcpy(header.language, code.data(), std::min<size_t>(code.size(), 3));
}

uint32_t creator_word(const char* creator) {
    if (!creator) return 0;
    uint32_t word = 0;
    for (int i = 0; i < 4 && creator[i]; ++i) word |= uint32_t(uint8_t(creator[i])) << (24 - 8 * i);
    return word;
}

/// Reopens the store after it was closed for a rename or copy; false when that fails.
bool reopen(yvContext* context, kazFile* file, bool shadowed) {
    file->store = open_store(context, file->path, file->writable, shadowed ? "s" : "n");
    return file->store != nullptr;
}

// ---------------------------------------------------------------------------------------------------------------
// Raw copy

int copy_failed(yvContext* context, int code, const std::string& text) {
    fail(context, code);
    base::show_stop_notice(notice_caption, text);
    return code;
}

int raw_copy(yvContext* context, const std::string& from, const std::string& to) {
    base::RandomAccessFile source, target;
    if (!source.open(from, base::FileAccess::read, base::ShareMode::shared))
        return copy_failed(context, kazCopyFailed, "Open failed on " + from + " \n");
    if (!target.open(to, base::FileAccess::open_or_create, base::ShareMode::exclusive))
        return copy_failed(context, kazCopyFailed, "Open failed on " + to + " \n");
    base::RandomAccessFile::Identity a, b;
    // The target is not truncated before it is known to be another file than the source.
    if (!source.identity(a) || !target.identity(b) || a == b)
        return copy_failed(context, kazCopyFailed, "Open failed on " + to + " \n");
    if (!target.resize(0)) return copy_failed(context, kazCopyFailed, "Write failed in skazfcp().");
    std::vector<uint8_t> buffer;
    try {
        buffer.resize(2048);
    } catch (const std::bad_alloc&) {
        return copy_failed(context, kazNoMemory, "Allocation failed in skazfcp().");
    }
    uint64_t offset = 0;
    while (true) {
        std::ptrdiff_t got = source.read_at(offset, buffer.data(), buffer.size());
        if (got < 0) return copy_failed(context, kazCopyFailed, "Read failed in skazfcp().");
        if (got == 0) break;
        if (!target.write_at(offset, buffer.data(), size_t(got)))
            return copy_failed(context, kazCopyFailed, "Write failed in skazfcp().");
        offset += uint64_t(got);
    }
    if (!target.sync() || !target.close()) return copy_failed(context, kazCopyFailed, "Write failed in skazfcp().");
    return kazOk;
}

/// Refuses a rename or copy while the store holds changes that no commit made durable.
bool has_pending_changes(yvContext* context, kazFile* file) {
    if (!file->changed && !file->created_not_committed) return false;
    store_failed(context, qzsUncommitted);
    return true;
}

kazFile* new_file(yvContext* context) {
    return guarded(context, static_cast<kazFile*>(nullptr), [] { return new kazFile; });
}

}  // namespace

namespace defkit {

void release_file(yvContext* context, kazFile* file) {
    State* state = state_of(context);
    if (file->prev)
        file->prev->next = file->next;
    else if (state->first_file == file)
        state->first_file = file->next;
    if (file->next)
        file->next->prev = file->prev;
    else if (state->last_file == file)
        state->last_file = file->prev;
    delete file;
}

}  // namespace defkit

DEFKIT_API kazFile* _KAZFOP(yvContext* context, const kazFileOptions* options) {
    if (!state_of(context)) return nullptr;
    if (!options || !(options->mask & kazFilePath) || !options->path || !*options->path) {
        fail(context, kazNoPath);
        return nullptr;
    }
    bool writable = (options->mask & kazFileAccess) && options->access == kazAccessReadWrite;
    kazFile* file = new_file(context);
    if (!file) return nullptr;
    file->path = options->path;
    file->writable = writable;
    file->store = open_store(context, file->path, writable,
                             shadow_text(options->mask & kazFileShadowing, options->shadowing, writable));
    if (!file->store) {
        fail(context, kazStoreFailed);
        delete file;
        return nullptr;
    }
    auto give_up = [&](int code) -> kazFile* {
        if (code) fail(context, code);
        _QZRCLS(context, file->store);
        delete file;
        return nullptr;
    };
    if (read_header(context, file->store, file->header) != 0) return give_up(0);
    if (std::memcmp(file->header.tag, header_tag, 8) != 0) return give_up(kazNotResourceFile);
    choose_tables(context, file);
    file->names_field = int32_t(file->header.ids[0]);
    file->directory_field = int32_t(file->header.ids[1]);
    // A directory or name table that cannot be read would be overwritten by the next commit: refuse the file.
    if (load_directory(context, file) != 0 || load_name_table(context, file) != 0) return give_up(0);
    link_file(context, file);
    return file;
}

DEFKIT_API kazFile* _KAZFCR(yvContext* context, const kazFileOptions* options) {
    if (!state_of(context)) return nullptr;
    if (!options || !(options->mask & kazFilePath) || !options->path || !*options->path) {
        fail(context, kazNoPath);
        return nullptr;
    }
    const char* kind = (options->mask & kazFileKind) && options->kind ? options->kind : "RSRC";
    uint32_t creator = (options->mask & kazFileCreator) ? creator_word(options->creator) : 0;
    bool shadowed = (options->mask & kazFileShadowing) ? options->shadowing != 0 : true;
    kazFile* file = new_file(context);
    if (!file) return nullptr;
    file->path = options->path;
    file->writable = true;
    int status = _QZRCRE(context, options->path, kind, 0, shadowed ? 1 : 0, 0, creator, nullptr);
    if (status != 1) {
        store_failed(context, status);
        delete file;
        return nullptr;
    }
    const char* store_kind = std::strcmp(kind, compound_kind) == 0 ? compound_kind : nullptr;
    // Until its first commit a new file holds nothing to protect (closing it uncommitted deletes it), so its
    // first commit writes the pages once, without the shadow file and journal; the store is shadowed after it.
    file->store = _QZROPN2(context, options->path, store_kind, "w", "n", nullptr);
    file->shadow_after_first_commit = shadowed;
    if (!file->store) {
        fail(context, kazStoreFailed);
        _QZRDST(context, options->path);
        delete file;
        return nullptr;
    }
    choose_tables(context, file);
    HeaderImage& h = file->header;
    std::memcpy(h.tag, header_tag, 8);
    std::string language = current_language();
    set_language(h, language.empty() ? "US" : language);
    file->directory_field = _QZRLID(context, file->store);
    file->names_field = _QZRLID(context, file->store);
    h.ids[1] = uint32_t(file->directory_field);
    h.ids[0] = uint32_t(file->names_field);
    h.id_count = 2;
    file->created_not_committed = true;
    link_file(context, file);
    return file;
}

DEFKIT_API int _KAZFCO(yvContext* context, kazFile* file) {
    if (!state_of(context) || !file) return 1;
    if (!file->writable) return 1;
    if (file->entry_count > max_directory_entries || file->names.size() > max_names) return 1;
    int status = write_directory(context, file);
    if (status == 0) status = write_name_table(context, file);
    // Nothing reached the store's commit: a new file stays one that closing deletes.
    if (status != 0) return status;
    status = write_header(context, file) == kazOk ? 1 : 0;
    if (status == 1) {
        int committed = _QZRCMT(context, file->store);
        if (committed != 1) {
            store_failed(context, committed);
            status = 0;
        }
    }
    file->created_not_committed = false;
    if (status != 1) return 1;
    file->changed = false;
    if (file->shadow_after_first_commit) {
        file->shadow_after_first_commit = false;
        _QZRCLS(context, file->store);
        file->store = open_store(context, file->path, true, "s");
        if (!file->store) return store_failed(context, qzsNullHandle), 1;
    }
    return kazOk;
}

DEFKIT_API int _KAZFCA(yvContext* context, kazFile* file) {
    if (!state_of(context) || !file) return 1;
    int result;
    int status = _QZRRLL(context, file->store);
    if (status == 1) {
        result = read_header(context, file->store, file->header) == 0 ? kazOk : 1;
        file->changed = false;
    } else {
        store_failed(context, status);
        result = 1;
    }
    clear_directory(file);
    load_directory(context, file);
    return result;
}

DEFKIT_API int _KAZFCL(yvContext* context, kazFile* file) {
    if (!state_of(context) || !file) return 1;
    int result = kazOk;
    if (file->created_not_committed) {
        _QZRCLS(context, file->store);
        int status = _QZRDST(context, file->path.c_str());
        if (status != 1) result = store_failed(context, status), result = 1;
    } else {
        // The store releases its handle whatever it answers, so the file record goes too.
        int status = _QZRCLS(context, file->store);
        if (status != 1) {
            store_failed(context, status);
            result = 1;
        }
    }
    file->store = nullptr;
    release_file(context, file);
    return result;
}

DEFKIT_API int _KAZFRN(yvContext* context, kazFile* file, const char* new_path) {
    if (!state_of(context) || !file || !new_path || !*new_path) return 1;
    if (has_pending_changes(context, file)) return 1;
    bool shadowed = _QZRSMG(context, file->store) == 1;
    int status = _QZRCLS(context, file->store);
    file->store = nullptr;
    if (status != 1) {
        store_failed(context, status);
        reopen(context, file, shadowed);
        return 1;
    }
    std::error_code error;
    if (!base::rename_file_no_replace(file->path, new_path, &error)) {
        fail(context, kazRenameRefused);
        reopen(context, file, shadowed);
        return 1;
    }
    file->path = new_path;
    return reopen(context, file, shadowed) ? kazOk : 1;
}

DEFKIT_API int _KAZFCPY(yvContext* context, kazFile* file, const char* new_path) {
    if (!state_of(context) || !file || !new_path || !*new_path) return -2;
    if (has_pending_changes(context, file)) return -2;
    bool shadowed = _QZRSMG(context, file->store) == 1;
    int status = _QZRCLS(context, file->store);
    file->store = nullptr;
    if (status != 1) {
        reopen(context, file, shadowed);
        return -2;
    }
    bool copied = raw_copy(context, file->path, new_path) == kazOk;
    if (copied) file->path = new_path;
    if (reopen(context, file, shadowed)) return copied ? 0 : -2;
    release_file(context, file);
    return copied ? -1 : -3;
}

DEFKIT_API int _KAZFSD(yvContext* context, kazFile* file, const char* text) {
    if (!file) return 1;
    std::memset(file->header.description, 0, sizeof file->header.description);
    if (text) std::memcpy(file->header.description, text, strnlen(text, sizeof file->header.description));
    return kazOk;
}

DEFKIT_API int _KAZFGD(yvContext* context, kazFile* file, uint16_t size, char* buffer) {
    if (!file || !buffer || size == 0) return 1;
    std::memcpy(buffer, file->header.description, std::min<size_t>(size, sizeof file->header.description));
    buffer[size - 1] = 0;
    return kazOk;
}

// ---------------------------------------------------------------------------------------------------------------
// Language of the file's texts

DEFKIT_API int _KAZYSBL(yvContext* context, kazFile* file, const char* code) {
    if (!file || !file->store || !code) return 1;
    size_t length = strnlen(code, 4);
    if (length == 0 || length > 3) return 1;
    set_language(file->header, std::string_view(code, length));
    return kazOk;
}

DEFKIT_API int _KAZYGBL(yvContext* context, kazFile* file, char* buffer) {
    if (!file || !file->store || !buffer) return 1;
    if (std::memcmp(file->header.language, no_language, 4) == 0)
        std::memcpy(buffer, "US\0", 4);
    else
        std::memcpy(buffer, file->header.language, 4);
    buffer[3] = 0;
    return kazOk;
}

// String tables: the current language, the tables of a file, and the rows (group id, string id, text). A text too
// long for a row of its own is kept in a long field that the row names.
#include <cctype>
#include <cstring>

#include <platform/base/config.h>
#include <platform/lang/charset.h>

#include "internal.h"

using namespace defkit;

namespace {

constexpr char table_prefix[] = "QZSSTRINGS_";
constexpr size_t prefix_length = sizeof table_prefix - 1;
constexpr char default_code[] = "___";

/// Language names of NLS_LANG and the codes of their string tables.
constexpr std::pair<std::string_view, std::string_view> language_codes[] = {
    {"AMERICAN", "US"}, {"ENGLISH", "GB"},    {"FRENCH", "FR"},  {"GERMAN", "DE"}, {"ITALIAN", "IT"},
    {"SPANISH", "ES"},  {"DUTCH", "NL"},      {"SWEDISH", "SV"}, {"DANISH", "DA"}, {"NORWEGIAN", "NO"},
    {"FINNISH", "FI"},  {"PORTUGUESE", "PT"}, {"POLISH", "PL"},  {"CZECH", "CS"},  {"HUNGARIAN", "HU"},
    {"RUSSIAN", "RU"},  {"GREEK", "EL"},      {"TURKISH", "TR"}, {"ARABIC", "AR"}, {"HEBREW", "HE"},
    {"JAPANESE", "JA"}, {"KOREAN", "KO"},     {"CHINESE", "ZH"},
};

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

/// The code of a table's language, or nullopt-like empty for the default table; false for a code no table has.
bool table_code(const char* code, std::string& out) {
    out.clear();
    if (!code || !*code) return false;
    size_t length = strnlen(code, 4);
    if (length > 3 || std::strcmp(code, default_code) == 0) return false;
    out.assign(code, length);
    return true;
}

struct RowKey {
    qzsQPred predicates[2]{};
    qzsQDesc query{2, 0, predicates};
    uint32_t group, string;
    RowKey(yvContext* context, uint32_t g, uint32_t s) : group(g), string(s) {
        _QZRQDS(context, &query, 1, "groupid", 1, &group, qzsUb4, 9);
        _QZRQDS(context, &query, 2, "stringid", 1, &string, qzsUb4, 0);
    }
};

/// A row ready for insertion: a short text in the row, a long one in a new long field.
int insert_row(yvContext* context, kazFile* file, uint8_t table, uint32_t group, uint32_t string, std::string_view text,
               uint16_t charset) {
    qzsUiString row{};
    row.groupid = group;
    row.stringid = string;
    row.cs = charset;
    static char empty[1] = "";
    if (text.size() > row_text_limit) {
        int32_t field = _QZRLID(context, file->store);
        int status = _QZRLWR(context, file->store, field, 0, int32_t(text.size()), text.data());
        if (status != 1) return status;
        row.lfid = uint32_t(field);
        row.str = empty;
        row.len = 0;
    } else {
        row.str = text.empty() ? empty : const_cast<char*>(text.data());
        row.len = uint16_t(text.size());
    }
    qzsObjArray array{1, {&row}};
    return _QZRAID(context, file->store, table, &array, &_QZSUISBIND, nullptr, 'e');
}

/// Fetches one row by its key: 1 found (free with _QZRMAF), another status otherwise.
int fetch_row(yvContext* context, kazFile* file, uint8_t table, uint32_t group, uint32_t string, qzsObjArray*& array) {
    RowKey key(context, group, string);
    array = nullptr;
    int status = _QZRUFT(context, file->store, table, 0, &array, &_QZSUISBIND, &key.query, 1);
    if (status == 1 && (!array || array->count == 0)) status = qzsNotFound;
    if (status == 1) {
        auto* row = static_cast<qzsUiString*>(array->objects[0]);
        if (row->groupid != group || row->stringid != string) status = qzsNotFound;
    }
    if (status != 1 && array) {
        _QZRMAF(context, file->store, array, &_QZSUISBIND);
        array = nullptr;
    }
    return status;
}

/// Deletes the rows with the key, and the long fields they name.
int delete_row(yvContext* context, kazFile* file, uint8_t table, uint32_t group, uint32_t string) {
    qzsObjArray* found = nullptr;
    if (fetch_row(context, file, table, group, string, found) == 1) {
        auto* row = static_cast<qzsUiString*>(found->objects[0]);
        if (row->lfid) _QZRLDS(context, file->store, int32_t(row->lfid));
        _QZRMAF(context, file->store, found, &_QZSUISBIND);
    }
    qzsUiString row{};
    row.groupid = group;
    row.stringid = string;
    qzsObjArray array{1, {&row}};
    int status = _QZRAID(context, file->store, table, &array, &_QZSUISQBDX, nullptr, 'f');
    return status == 0 ? 1 : status;  // nothing to delete is no failure
}

/// Hands a text to the caller as a new NUL-terminated copy.
int give_text(yvContext* context, const std::string& text, uint16_t charset, yvString* out) {
    char* copy = static_cast<char*>(_KAZCAL(context, text.size() + 1));
    if (!copy) return fail(context, kazNoMemory);
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = 0;
    out->text = copy;
    out->length = uint16_t(std::min<size_t>(text.size(), 0xFFFE));
    out->charset = charset;
    return kazOk;
}

/// Copies a loaded row out to the caller, converting its text when the setting asks for it.
int give_row(yvContext* context, kazFile* file, const qzsUiString& row, uint32_t* group, uint32_t* string,
             yvString* text) {
    std::string bytes;
    if (!row_text(context, file, row, bytes)) return 1;
    uint16_t charset = row.cs;
    if (state_of(context)->conversion) {
        yvString source{bytes.data(), uint16_t(std::min<size_t>(bytes.size(), 0xFFFE)), charset};
        yvConverted converted{nullptr, 0};
        int result = bytes.empty() ? yvCsNothingToDo : _YVCSCV(context, &source, &converted);
        if (result == yvCsNewBuffer) {
            bytes.assign(converted.text, converted.length);
            _SYVMMFR(context, converted.text);
            charset = 0;
        } else if (result == yvCsInPlace) {
            bytes.resize(source.length);
            charset = 0;
        }
    }
    if (group) *group = row.groupid;
    if (string) *string = row.stringid;
    return text ? give_text(context, bytes, charset, text) : kazOk;
}

int set_row(yvContext* context, kazFile* file, uint32_t table, uint32_t group, uint32_t string, const yvString* text,
            bool replace) {
    if (!state_of(context) || !file || table == 0 || table > 255) return 1;
    std::string_view bytes;
    if (text && text->text)
        bytes = text->length == yvMeasured ? std::string_view(text->text) : std::string_view(text->text, text->length);
    return guarded(context, int(kazNoMemory), [&] {
        if (replace) delete_row(context, file, uint8_t(table), group, string);
        int status = insert_row(context, file, uint8_t(table), group, string, bytes, text ? text->charset : 0);
        file->changed = true;
        return status == 1 ? int(kazOk) : store_failed(context, status);
    });
}

}  // namespace

namespace defkit {

std::string current_language() {
    base::NlsSetting setting = base::nls_setting();
    if (setting.language.empty()) return {};
    std::string name = upper(setting.language);
    for (const auto& [language, code] : language_codes)
        if (name == language) return std::string(code);
    if (name.size() <= 3) return name;
    return {};
}

uint8_t language_table(yvContext* context, kazFile* file, std::string_view code) {
    std::string name = std::string(table_prefix) + std::string(code);
    return _QZRSSF(context, file->store, name.c_str());
}

bool row_text(yvContext* context, kazFile* file, const qzsUiString& row, std::string& text) {
    text.clear();
    if (row.lfid) {
        int32_t length = _QZRLEN(context, file->store, int32_t(row.lfid));
        if (length < 0 || uint32_t(length) > 0xFFFF) return false;
        text.resize(size_t(length));
        return length == 0 || _QZRLRD(context, file->store, int32_t(row.lfid), 0, length, text.data()) == 1;
    }
    if (!row.str) return true;
    size_t length = row.len == yvMeasured ? std::strlen(row.str) : row.len;
    text.assign(row.str, length);
    return true;
}

int delete_group_strings(yvContext* context, kazFile* file, uint32_t group) {
    return guarded(context, int(kazNoMemory), [&] {
        qzsQPred predicate{};
        qzsQDesc query{1, 0, &predicate};
        _QZRQDS(context, &query, 1, "groupid", 1, &group, qzsUb4, 0);
        qzsObjArray* rows = nullptr;
        int status = _QZRAFT(context, file->store, file->write_table, 0, &rows, &_QZSUISBIND, &query);
        if (status == 1) {
            for (uint32_t i = 0; i < rows->count; ++i) {
                auto* row = static_cast<qzsUiString*>(rows->objects[i]);
                if (row->groupid == group && row->lfid) _QZRLDS(context, file->store, int32_t(row->lfid));
            }
            _QZRMAF(context, file->store, rows, &_QZSUISBIND);
        } else if (status != qzsNotFound) {
            return store_failed(context, status);
        }
        qzsUiString key{};
        key.groupid = group;
        qzsObjArray array{1, {&key}};
        status = _QZRAID(context, file->store, file->write_table, &array, &_QZSUISGBDX, &query, 'f');
        file->changed = true;
        // a group with no rows left is no failure
        if (status != 1 && status != 0) return store_failed(context, status);
        return int(kazOk);
    });
}

}  // namespace defkit

DEFKIT_API int _KAZYGCL(yvContext* context, char* buffer) {
    std::string code = current_language();
    if (code.empty() || !buffer) return 1;
    std::memset(buffer, 0, 8);
    std::memcpy(buffer, code.data(), std::min<size_t>(code.size(), 7));
    return kazOk;
}

DEFKIT_API uint16_t _KAZYGDC(yvContext* context) {
    return lang::default_charset().id();
}

DEFKIT_API int _KAZYBIC(uint16_t charset, uint16_t* flag) {
    const lang::Charset* set = lang::find_charset(charset);
    if (!set) return 1;
    if (flag) *flag = set->max_char_length() > 1 ? 1 : 0;
    return kazOk;
}

DEFKIT_API int _KAZYSL(yvContext* context, kazFile* file, const char* read_code, const char* write_code) {
    if (!state_of(context) || !file) return 1;
    bool missing = false;
    auto choose = [&](const char* code, uint8_t& table) {
        if (!code || !*code) return;
        uint8_t id = std::strcmp(code, default_code) == 0
                         ? uint8_t(kazDefaultTable)
                         : language_table(context, file, std::string_view(code, strnlen(code, 4)));
        if (id)
            table = id;
        else
            missing = true;
    };
    choose(read_code, file->read_table);
    choose(write_code, file->write_table);
    if (!missing) return kazOk;
    store_failed(context, 0);
    return 1;
}

DEFKIT_API uint16_t _KAZYQL(yvContext* context, kazFile* file, char** codes) {
    if (!state_of(context) || !file) return 0;
    qzsQPred predicate{};
    qzsQDesc query{1, 0, &predicate};
    _QZRQDS(context, &query, 1, "clname", 7, "QZSSTRING%", qzsTextP, 0);
    qzsObjArray* types = nullptr;
    int status = _QZRAFT(context, file->store, qzrTypeStructs, 0, &types, &_QZRCBIND, &query);
    if (status != 1) {
        store_failed(context, status);
        return 0;
    }
    uint16_t count = uint16_t(types->count);
    if (codes)
        for (uint32_t i = 1; i < types->count; ++i) {
            auto* row = static_cast<qzrTypeRow*>(types->objects[i]);
            std::memset(codes[i], 0, 4);
            size_t length = strnlen(row->clname, sizeof row->clname);
            if (length > prefix_length)
                std::memcpy(codes[i], row->clname + prefix_length, std::min<size_t>(length - prefix_length, 3));
        }
    _QZRMAF(context, file->store, types, &_QZRCBIND);
    return count;
}

DEFKIT_API int32_t _KAZYFD(yvContext* context, kazFile* file, const char* code) {
    if (!state_of(context) || !file) return -1;
    std::string language;
    if (!table_code(code, language)) return kazDefaultTable;
    uint8_t id = language_table(context, file, language);
    return id ? id : -1;
}

DEFKIT_API int32_t _KAZYCR(yvContext* context, kazFile* file, const char* code) {
    if (!state_of(context) || !file) return -1;
    std::string language;
    if (!table_code(code, language)) return kazDefaultTable;
    if (uint8_t id = language_table(context, file, language)) return id;
    std::string name = std::string(table_prefix) + language;
    uint8_t id = _QZRSSC(context, file->store, name.c_str(), "", &_QZSUISBIND);
    if (!id) {
        store_failed(context, 0);
        return -1;
    }
    file->changed = true;
    return id;
}

DEFKIT_API int _KAZYSS(yvContext* context, kazFile* file, uint32_t table, uint32_t group, uint32_t string,
                       const yvString* text) {
    return set_row(context, file, table, group, string, text, true);
}

DEFKIT_API int _KAZYUS(yvContext* context, kazFile* file, uint32_t table, uint32_t group, uint32_t string,
                       const yvString* text) {
    return set_row(context, file, table, group, string, text, true);
}

DEFKIT_API int _KAZYIS(yvContext* context, kazFile* file, uint32_t table, uint32_t group, uint32_t string,
                       const yvString* text) {
    return set_row(context, file, table, group, string, text, false);
}

DEFKIT_API int _KAZYDS(yvContext* context, kazFile* file, uint32_t table, uint32_t group, uint32_t string) {
    if (!state_of(context) || !file || table == 0 || table > 255) return 1;
    return guarded(context, int(kazNoMemory), [&] {
        int status = delete_row(context, file, uint8_t(table), group, string);
        file->changed = true;
        return status == 1 ? int(kazOk) : store_failed(context, status);
    });
}

DEFKIT_API int _KAZYGS(yvContext* context, kazFile* file, uint32_t table, uint32_t group, uint32_t string,
                       yvString* text) {
    if (!state_of(context) || !file || !text || table == 0 || table > 255) return 1;
    return guarded(context, int(kazNoMemory), [&] {
        qzsObjArray* found = nullptr;
        int status = fetch_row(context, file, uint8_t(table), group, string, found);
        if (status != 1) return store_failed(context, status);
        int result = give_row(context, file, *static_cast<qzsUiString*>(found->objects[0]), nullptr, nullptr, text);
        if (result == 1) result = store_failed(context, qzsDamaged);
        _QZRMAF(context, file->store, found, &_QZSUISBIND);
        return result;
    });
}

namespace {

int cursor_row(yvContext* context, kazFile* file, uint32_t table, uint32_t steps, bool restart, uint32_t* group,
               uint32_t* string, yvString* text) {
    if (!state_of(context) || !file || table == 0 || table > 255) return 1;
    return guarded(context, int(kazNoMemory), [&] {
        if (restart || file->cursor_table != table) {
            qzsQDesc query{0, 0, nullptr};
            file->cursor_key.assign(64, 0);
            if (_QZRQCR(context, file->store, &query, uint8_t(table), file->cursor_key.data(), 64) != 1) return 1;
            file->cursor_table = uint8_t(table);
            restart = true;
        }
        void* object = nullptr;
        int status = restart ? _QZRCLD(context, file->store, uint8_t(table), &object, &_QZSUISBIND, nullptr,
                                       file->cursor_key.data())
                             : _QZRCNXC(context, file->store, uint8_t(table), &object, &_QZSUISBIND, nullptr,
                                        file->cursor_key.data());
        for (uint32_t i = 0; status == 1 && i < steps; ++i) {
            _QZRMOF(context, file->store, object, &_QZSUISBIND);
            object = nullptr;
            status =
                _QZRCNXC(context, file->store, uint8_t(table), &object, &_QZSUISBIND, nullptr, file->cursor_key.data());
        }
        if (status != 1) {
            if (object) _QZRMOF(context, file->store, object, &_QZSUISBIND);
            return 1;
        }
        int result = give_row(context, file, *static_cast<qzsUiString*>(object), group, string, text);
        _QZRMOF(context, file->store, object, &_QZSUISBIND);
        return result;
    });
}

}  // namespace

DEFKIT_API int _KAZYLS(yvContext* context, kazFile* file, uint32_t table, uint32_t position, uint32_t* group,
                       uint32_t* string, yvString* text) {
    return cursor_row(context, file, table, position > 1 ? position - 1 : 0, true, group, string, text);
}

DEFKIT_API int _KAZYNS(yvContext* context, kazFile* file, uint32_t table, uint32_t* group, uint32_t* string,
                       yvString* text) {
    return cursor_row(context, file, table, 0, false, group, string, text);
}

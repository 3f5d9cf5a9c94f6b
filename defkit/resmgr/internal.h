// What the resource manager's source files share: the per-context state, the node record and its pool, the open
// file with its directory and name table, and the error helpers. Nothing here is exported.
#pragma once

#include <defkit/defkit.h>
#include <objstore/objstore.h>

#include <array>
#include <cstdint>
#include <list>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace defkit {

constexpr size_t name_capacity = 32;  // a node name: 31 characters and a NUL
constexpr size_t max_name_length = name_capacity - 1;

// ---------------------------------------------------------------------------------------------------------------
// Node pool

constexpr size_t chunk_bytes = 60;

struct Chunk {
    Chunk* next;
    uint16_t used;
    uint8_t data[chunk_bytes];
};

struct InternedName {
    InternedName* next;
    char text[name_capacity];
};

/// Items handed out from pages of 100, taken from the context's heap and kept until the pool goes.
template <typename Item>
class PagedItems {
  public:
    Item* take(yvContext* context);
    void give_back(Item* item);
    void release_pages(yvContext* context);

  private:
    // Large pages keep the heap calls few: the heap searches its blocks on every call.
    static constexpr size_t page_items = 1024;
    union Slot {
        Slot* next_free;
        alignas(Item) unsigned char bytes[sizeof(Item)];
    };
    struct Page {
        Page* next;
        Slot slots[page_items];
    };
    Page* pages_ = nullptr;
    Slot* free_ = nullptr;
};

struct NodePool;

}  // namespace defkit

struct kazNode {
    kazNode* parent;
    kazNode* next;
    kazNode* prev;
    const defkit::InternedName* name;  // children of a record, and roots
    uint16_t id;                       // elements of a list
    uint16_t type;
    union {
        uint8_t u8;
        uint16_t u16;
        uint32_t u32;
        kazMeasure measure;
        struct {
            defkit::Chunk* chain;
            uint16_t charset;
        } bytes;
        struct {
            kazNode* first;
            kazNode* last;
        } children;
    } value;
};

namespace defkit {

constexpr size_t name_buckets = 123;

struct NodePool {
    PagedItems<Chunk> chunks;
    PagedItems<kazNode> nodes;
    PagedItems<InternedName> names;
    std::array<InternedName*, name_buckets> buckets{};
    uint16_t next_element_id = 1;
    const InternedName* root_name = nullptr;
};

// ---------------------------------------------------------------------------------------------------------------
// Open resource files

struct DirEntry {
    char name[name_capacity];
    char type[name_capacity];
    char description[80];
    int32_t content;  // long-field id
    uint32_t serial;
    uint32_t strings;
};

constexpr size_t directory_buckets = 101;
constexpr size_t max_directory_entries = 4096;
constexpr size_t max_names = 2047;

struct HeaderImage {
    char tag[8];
    uint32_t ids[10];
    uint16_t id_count;
    char description[256];
    char language[4];
};

}  // namespace defkit

struct kazFile {
    kazFile* next = nullptr;
    kazFile* prev = nullptr;
    std::string path;
    bool writable = false;
    bool created_not_committed = false;
    bool changed = false;                    // the store holds changes that no commit has made durable yet
    bool shadow_after_first_commit = false;  // a new file's store is reopened shadowed once it has been committed
    qziFile* store = nullptr;
    defkit::HeaderImage header{};
    uint8_t read_table = kazDefaultTable;
    uint8_t write_table = kazDefaultTable;
    std::vector<std::array<char, defkit::name_capacity>> names;
    std::unordered_map<std::string, uint16_t> name_ids;
    uint32_t next_serial = 0;
    std::array<std::list<defkit::DirEntry>, defkit::directory_buckets> directory;
    uint16_t entry_count = 0;
    int32_t directory_field = 0;
    int32_t names_field = 0;
    // the row cursor of _KAZYLS and _KAZYNS
    uint8_t cursor_table = 0;
    std::vector<uint8_t> cursor_key;
};

namespace defkit {

// ---------------------------------------------------------------------------------------------------------------
// State

struct State {
    void* serialisers = nullptr;  // set by the serialiser layer
    NodePool* pool = nullptr;
    kazFile* first_file = nullptr;
    kazFile* last_file = nullptr;
    void* user = nullptr;
    kazAllocate allocate = nullptr;
    kazReallocate reallocate = nullptr;
    kazRelease release = nullptr;
    uint16_t references = 0;
    uint16_t conversion = 1;
    bool charset_started = false;
    void* document_library = nullptr;
    void* control_library = nullptr;
};

State* state_of(yvContext* context);

/// Pushes {31415, code} and returns the code.
int fail(yvContext* context, int code);
/// Pushes the store's status, then kazStoreFailed; returns kazStoreFailed.
int store_failed(yvContext* context, int status);

// ---------------------------------------------------------------------------------------------------------------
// Nodes (node_pool.cpp)

NodePool* create_pool(yvContext* context);
void destroy_pool(yvContext* context, NodePool* pool);
const InternedName* intern(yvContext* context, std::string_view text);
kazNode* new_node(yvContext* context, uint16_t type);
/// Appends `child` as the last child of `parent`.
void append_child(kazNode* parent, kazNode* child);
void insert_before(kazNode* anchor, kazNode* child);
void insert_after(kazNode* anchor, kazNode* child);
void unlink(kazNode* node);
uint16_t next_element_id(yvContext* context);
bool is_container(const kazNode* node);

/// A chain holding the bytes (null for none); false (kazNoMemory pushed) when memory fails.
bool store_value(yvContext* context, const void* bytes, size_t length, Chunk*& chain);
size_t value_length(const Chunk* chain);
/// Copies up to `wanted` bytes; the whole stored length is returned.
size_t read_value(const Chunk* chain, void* buffer, size_t wanted);
void free_value(yvContext* context, Chunk* chain);

int empty_node(yvContext* context, kazNode* node);
int free_node(yvContext* context, kazNode* node);
kazNode* find_node(yvContext* context, kazNode* start, const char* path);
kazNode* find_or_create(yvContext* context, kazNode* start, const char* path);
/// The component a node has below its parent: its name, or its element id in decimal.
std::string component_of(const kazNode* node);
/// True when `node` is `ancestor` or lies below it.
bool lies_within(const kazNode* node, const kazNode* ancestor);

// ---------------------------------------------------------------------------------------------------------------
// Files (resource_file.cpp, directory.cpp, string_tables.cpp, content.cpp)

/// Cuts a name to what a directory entry or node name holds.
std::string_view cut_name(const char* text, size_t limit = max_name_length);
DirEntry* find_entry(kazFile* file, std::string_view name, std::string_view type);
uint16_t name_hash(std::string_view text);

int load_directory(yvContext* context, kazFile* file);
int write_directory(yvContext* context, kazFile* file);
int load_name_table(yvContext* context, kazFile* file);
int write_name_table(yvContext* context, kazFile* file);
void clear_directory(kazFile* file);

/// The id of a node name in the file's table, adding it when new; false when the table is full.
bool name_id_of(kazFile* file, std::string_view name, uint16_t& id);
const char* name_of_id(const kazFile* file, uint16_t id);

/// Reads the resource's content into the tree (the body of _KAZRGC).
int load_content(yvContext* context, kazNode* root, const char* path, kazFile* file, const DirEntry& entry);
/// Packs the tree as the resource's content and texts (the body of _KAZRSC).
int save_content(yvContext* context, kazFile* file, DirEntry& entry, kazNode* node);
/// Removes every row of the resource's group from the file's write table, and the long fields of long texts.
int delete_group_strings(yvContext* context, kazFile* file, uint32_t group);

/// The record-type id of "QZSSTRINGS_" + code, or 0.
uint8_t language_table(yvContext* context, kazFile* file, std::string_view code);
/// The current language code, empty when there is none.
std::string current_language();

/// A text in a row too long for the row itself: kept in the long field that the row's lfid names.
constexpr size_t row_text_limit = 1900;
/// Reads the text of a fetched row: its own bytes, or those of its long field.
bool row_text(yvContext* context, kazFile* file, const qzsUiString& row, std::string& text);

/// Frees the file record and unlinks it from the context's list; the store must be closed already.
void release_file(yvContext* context, kazFile* file);

/// Runs `body`, answering `on_memory` (with kazNoMemory pushed) when the standard library runs out of memory.
template <typename Result, typename Body>
Result guarded(yvContext* context, Result on_memory, Body&& body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        fail(context, kazNoMemory);
        return on_memory;
    }
}

}  // namespace defkit

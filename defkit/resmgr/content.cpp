// A resource's content: its node tree packed with names as ids of the file's name table and its texts moved into
// string-table rows, and the reader that builds the tree again from the content's long field and the rows.
#include <cstring>
#include <memory>
#include <unordered_map>

#include "internal.h"
#include "stream_format.h"

using namespace defkit;

namespace {

// Batch size for one array insert: 250 rows go to the store as 100, 100 and 50.
constexpr size_t rows_per_insert = 100;
constexpr size_t blocks_per_call = 256;  // long-field pages read or written by one store call
// save_content writes steps of this size and the reader's block_ holds one, so each full read ends
// on a page boundary and only the last one may be shorter.
constexpr size_t content_write = kazStreamBlock * blocks_per_call;

// The writer's flush callback. It gathers the packed stream in memory, so packing itself writes
// nothing to the content's long field.
void collect(yvContext*, void* user, uint32_t count, kazStreamWriter* writer) {
    auto* sink = static_cast<ContentSink*>(user);
    sink->bytes.insert(sink->bytes.end(), writer->data, writer->data + count);
}

// Looks each distinct name up once per save and remembers the answer, failures included. The
// callback can only return an id, so a failure is noted in names_full; packing runs on and
// save_content then drops the result.
uint16_t name_to_id(yvContext*, void* user, const char* name) {
    auto* sink = static_cast<ContentSink*>(user);
    auto known = sink->ids_by_text.find(name);
    if (known != sink->ids_by_text.end()) return known->second;
    uint16_t id = 0;
    if (!name_id_of(sink->file, name, id)) sink->names_full = true;
    sink->ids_by_text.emplace(name, id);
    return id;
}

// Stores the texts with their index in `rows` as string id: the third row of the second batch gets
// 102. The reader counts string nodes in stream order to find them again, so the order of `rows`
// must be the order of packing. The first failure ends the work, and batches inserted before it
// are not taken back here.
int write_rows(yvContext* context, kazFile* file, uint32_t group, const std::vector<PendingRow>& rows) {
    // Gives rows without inline text a valid pointer to a zero byte instead of null; not const
    // because a row's str is a plain char pointer.
    static char empty[1] = "";
    std::vector<qzsUiString> batch;
    std::vector<void*> pointers;
    for (size_t first = 0; first < rows.size(); first += rows_per_insert) {
        size_t count = std::min(rows_per_insert, rows.size() - first);
        // Every row is reset here, so no lfid or len of the previous batch is carried into this
        // one.
        batch.assign(count, qzsUiString{});
        for (size_t i = 0; i < count; ++i) {
            const PendingRow& pending = rows[first + i];
            qzsUiString& row = batch[i];
            row.groupid = group;
            row.stringid = uint32_t(first + i);
            row.cs = pending.charset;
            if (pending.text.size() > row_text_limit) {
                // too long for a row of its own: kept whole in a long field that the row names
                int32_t field = _QZRLID(context, file->store);
                int status = _QZRLWR(context, file->store, field, 0, int32_t(pending.text.size()), pending.text.data());
                if (status != 1) return store_failed(context, status);
                row.lfid = uint32_t(field);
                row.str = empty;
            } else {
                // The row only borrows the text, so `rows` must stay unchanged until the insert
                // below has returned.
                row.str = pending.text.empty() ? empty : const_cast<char*>(pending.text.data());
                row.len = uint16_t(pending.text.size());
            }
        }
        // an object array is a count followed by that many pointers
        pointers.assign(count + 1, nullptr);
        // Taken only after the assign, which may move the vector's memory. The count uses the
        // first slot, so 100 rows need 101.
        auto* array = reinterpret_cast<qzsObjArray*>(pointers.data());
        array->count = uint32_t(count);
        for (size_t i = 0; i < count; ++i) array->objects[i] = &batch[i];
        int status = _QZRAID(context, file->store, file->write_table, array, &_QZSUISBIND, nullptr, 'e');
        if (status != 1) return store_failed(context, status);
    }
    return kazOk;
}

// ---------------------------------------------------------------------------------------------------------------
// Reading a content

class ContentReader : public stream::NumberReads<ContentReader> {
  public:
    // The directory entry is kept by reference and must outlive the reader.
    ContentReader(yvContext* context, kazFile* file, const DirEntry& entry)
        : context_(context), file_(file), entry_(entry) {}

    // A missing or empty long field gives length 0; the first byte() then fails and the load ends
    // with kazStoreFailed. Texts of the file's read table are fetched at once, those of the
    // default table only when text_of misses a number.
    int start() {
        int32_t length = _QZRLEN(context_, file_->store, entry_.content);
        length_ = length > 0 ? uint32_t(length) : 0;
        if (entry_.strings) {
            fetch_group(file_->read_table, texts_);
            if (file_->read_table != kazDefaultTable) fallback_pending_ = true;
        }
        return kazOk;
    }

    int read_node(kazNode* place, const char* name, int depth);

  private:
    friend class stream::NumberReads<ContentReader>;  // reads through byte()

    struct Text {
        std::string bytes;
        uint16_t charset;
    };

    // Replaces the whole block, so it may be called only when position_ has reached end_. The
    // counters move only after a good read. The end of the content and a store error both give
    // false, which the callers report as kazStoreFailed.
    bool refill() {
        if (offset_ >= length_) return false;
        uint32_t count = std::min<uint32_t>(uint32_t(content_write), length_ - offset_);
        if (_QZRLRD(context_, file_->store, entry_.content, int32_t(offset_), int32_t(count), block_) != 1)
            return false;
        offset_ += count;
        position_ = 0;
        end_ = count;
        return true;
    }
    bool byte(uint8_t& out) {
        if (position_ == end_ && !refill()) return false;
        out = block_[position_++];
        return true;
    }
    // offset_ counts the bytes fetched, not those consumed, so the unread part of the block is
    // added. With 3000 bytes all fetched and 1200 of them read, this is 0 + 1800.
    uint32_t remaining() const { return (length_ - offset_) + (end_ - position_); }
    bool bytes(std::vector<uint8_t>& out, uint32_t count) {
        // The count comes from the stream, so it is compared with what is left before the buffer
        // grows to that size.
        if (count > remaining()) return false;
        out.resize(count);
        for (uint32_t i = 0; i < count;) {
            if (position_ == end_ && !refill()) return false;
            // A value may cross blocks: 100 bytes with 30 left in the block are copied as 30, then
            // 70 after a refill.
            uint32_t step = std::min(count - i, end_ - position_);
            std::memcpy(out.data() + i, block_ + position_, step);
            position_ += step;
            i += step;
        }
        return true;
    }

    /// Loads the rows of the resource's group from one table: matched by group and string id.
    void fetch_group(uint8_t table, std::unordered_map<uint32_t, Text>& texts) {
        qzsQPred predicate{};
        qzsQDesc query{1, 0, &predicate};
        uint32_t group = entry_.serial;
        _QZRQDS(context_, &query, 1, "groupid", 1, &group, qzsUb4, 0);
        qzsObjArray* rows = nullptr;
        // A failed fetch is not an error of the load: the map stays empty, and its texts come from
        // the default table or remain empty.
        if (_QZRAFT(context_, file_->store, table, 0, &rows, &_QZSUISBIND, &query) != 1) return;
        for (uint32_t i = 0; i < rows->count; ++i) {
            const auto& row = *static_cast<const qzsUiString*>(rows->objects[i]);
            // Valid string ids run from 0 to strings - 1: with 5 strings, a row numbered 5 is
            // passed over.
            if (row.groupid != group || row.stringid >= entry_.strings) continue;
            Text text{{}, row.cs};
            if (!row_text(context_, file_, row, text.bytes)) continue;
            convert(text);
            // emplace keeps the first row of a string id; a second one with the same id is
            // ignored.
            texts.emplace(row.stringid, std::move(text));
        }
        // The maps hold their own copies of the bytes, so nothing refers to the fetched rows after
        // this.
        _QZRMAF(context_, file_->store, rows, &_QZSUISBIND);
    }

    // Converts a text when the context asks for conversion, and marks it with charset 0
    // afterwards. Any other result of the converter leaves the stored charset in place, which
    // fill_node then passes on to the node.
    void convert(Text& text) {
        if (!state_of(context_)->conversion || text.bytes.empty()) return;
        yvString source{text.bytes.data(), uint16_t(std::min<size_t>(text.bytes.size(), 0xFFFE)), text.charset};
        yvConverted converted{nullptr, 0};
        int result = _YVCSCV(context_, &source, &converted);
        if (result == yvCsNewBuffer) {
            // The converter allocated this buffer, so it is freed here once its text has been
            // copied.
            text.bytes.assign(converted.text, converted.length);
            _SYVMMFR(context_, converted.text);
            text.charset = 0;
        } else if (result == yvCsInPlace) {
            // The converter worked inside the string's own buffer and left the new length in
            // `source`.
            text.bytes.resize(source.length);
            text.charset = 0;
        }
    }

    // Finds a text by number, the read table before the default one. If the read table has rows 0
    // and 2 of three, asking for 1 fetches the default table, once for the whole load. The
    // returned pointer stays valid during later inserts, since an unordered_map does not move its
    // elements.
    const Text* text_of(uint32_t number) {
        auto found = texts_.find(number);
        if (found != texts_.end()) return &found->second;
        if (fallback_pending_) {
            fetch_group(kazDefaultTable, defaults_);
            fallback_pending_ = false;
        }
        found = defaults_.find(number);
        return found != defaults_.end() ? &found->second : nullptr;
    }

    kazNode* place_node(kazNode* place, const char* name, uint8_t tag, int& status);
    /// A new last child of a record, named by an id of the file's name table.
    kazNode* child_by_id(kazNode* record, uint16_t id, int& status);
    int fill_children(kazNode* node, bool record, int depth);
    int fill_node(kazNode* node, uint8_t tag, int depth);

    yvContext* context_;
    kazFile* file_;
    const DirEntry& entry_;
    uint32_t length_ = 0, offset_ = 0, position_ = 0, end_ = 0;
    uint8_t block_[content_write];
    // The stream holds no string numbers: each string tag takes the next one, counted from 0.
    uint32_t next_string_ = 0;
    std::unordered_map<uint32_t, Text> texts_, defaults_;
    bool fallback_pending_ = false;
    // Indexed by name id; null means not looked up yet.
    std::vector<const InternedName*> names_by_id_;
    // Reused for each blob and chars value; its bytes last only until the next one is read.
    std::vector<uint8_t> scratch_;
};

/// A name read from a file that a path can address: not empty, no keyword, no dot.
bool usable_name(const char* name) {
    return *name && *name != '@' && !std::strchr(name, '.');
}

// Interns the name before making the node, so a failure leaves no loose node behind. It does not
// look for a child that already has the name. The type is a placeholder until fill_node sets the
// real one.
kazNode* new_child(yvContext* context, kazNode* place, const char* name) {
    const InternedName* interned = intern(context, name);
    if (!interned) return nullptr;
    kazNode* node = new_node(context, kazTypeBool);
    if (!node) return nullptr;
    node->name = interned;
    append_child(place, node);
    return node;
}

// For 't' and 'h' the anchor is the list itself; for 'b' and 'a' it is an element of the list.
// Each new element gets a fresh id.
kazNode* new_element_at(yvContext* context, kazNode* anchor, char where) {
    kazNode* node = new_node(context, kazTypeBool);
    if (!node) return nullptr;
    node->id = next_element_id(context);
    if (where == 't') append_child(anchor, node);
    if (where == 'h') {
        if (anchor->value.children.first)
            insert_before(anchor->value.children.first, node);
        else
            append_child(anchor, node);
    }
    if (where == 'b') insert_before(anchor, node);
    if (where == 'a') insert_after(anchor, node);
    return node;
}

// Empties a node that keeps its place in the tree. The value must be zeroed: fill_node returns
// early for an empty blob or a string without a row and leaves the chain as it finds it.
kazNode* reuse(yvContext* context, kazNode* node) {
    empty_node(context, node);
    std::memset(&node->value, 0, sizeof node->value);
    return node;
}

// Chooses the node to fill from the type of `place`. A record gets a new named child, or is itself
// refilled without a name. A list gets a new element at its tail or head, or has the element with
// the given id refilled. Any other node is refilled, or gets a new neighbour through "@BEFORE" or
// "@AFTER" if it stands in a list. Null comes with a nonzero status.
kazNode* ContentReader::place_node(kazNode* place, const char* name, uint8_t tag, int& status) {
    status = kazOk;
    if (place->type == kazTypeRecord) {
        if (name && *name) {
            size_t length = strnlen(name, name_capacity);
            if (length > max_name_length) {
                status = fail(context_, kazBadPath), status = 1;
                return nullptr;
            }
            char folded[name_capacity] = {};
            for (size_t i = 0; i < length; ++i)
                folded[i] = (name[i] >= 'A' && name[i] <= 'Z') ? char(name[i] - 'A' + 'a') : name[i];
            kazNode* node = new_child(context_, place, folded);
            if (!node) status = 1;
            return node;
        }
        // The root must remain a record, so only a content that is itself a record may replace it.
        if (!place->parent && tag != stream::tag_record) {
            status = 1;
            return nullptr;
        }
        return reuse(context_, place);
    }
    if (place->type == kazTypeList) {
        kazNode* node = nullptr;
        // fill_children passes a null name for list elements, so they are appended in stream
        // order.
        if (!name || std::strcmp(name, "@TAIL") == 0)
            node = new_element_at(context_, place, 't');
        else if (std::strcmp(name, "@HEAD") == 0)
            node = new_element_at(context_, place, 'h');
        else if (!*name)
            return reuse(context_, place);
        else {
            const char* text = name;
            while (*text == ' ' || *text == '\t') ++text;
            bool negative = false;
            if (*text == '-' || *text == '+') negative = *text++ == '-';
            if (*text < '0' || *text > '9' || negative) {
                status = kazBadPath;
                return nullptr;
            }
            long id = 0;
            // Stops once the id passes 0xFFFF, so long digit strings cannot overflow: 99999999
            // ends at 99999, matches no element and gives kazNoNode.
            for (; *text >= '0' && *text <= '9' && id <= 0xFFFF; ++text) id = id * 10 + (*text - '0');
            for (kazNode* child = place->value.children.first; child; child = child->next)
                if (id <= 0xFFFF && child->id == id) return reuse(context_, child);
            status = kazNoNode;
            return nullptr;
        }
        if (!node) status = 1;
        return node;
    }
    if (name && *name) {
        if (!place->parent || place->parent->type != kazTypeList) {
            status = kazNotContainer;
            return nullptr;
        }
        char where = std::strcmp(name, "@BEFORE") == 0 ? 'b' : std::strcmp(name, "@AFTER") == 0 ? 'a' : 0;
        if (!where) {
            status = kazNoNode;
            return nullptr;
        }
        kazNode* node = new_element_at(context_, place, where);
        if (!node) status = 1;
        return node;
    }
    return reuse(context_, place);
}

// Reads children up to the end mark. In a record the mark tells how the name is stored, and name
// and value follow. In a list any mark but the end one announces an element, whose tag is the next
// byte: two elements are mark, value, mark, value, list_end.
int ContentReader::fill_children(kazNode* node, bool record, int depth) {
    while (true) {
        uint8_t mark;
        if (!byte(mark)) return kazStoreFailed;
        if (mark == (record ? stream::record_end : stream::list_end)) return kazOk;
        if (!record) {
            if (int status = read_node(node, nullptr, depth + 1)) return status;
            continue;
        }
        char name[name_capacity + 1] = {};
        if (mark == stream::name_by_id) {
            uint16_t id;
            if (!u16(id)) return kazStoreFailed;
            uint8_t tag;
            if (!byte(tag)) return kazStoreFailed;
            int status;
            // This path bypasses read_node, which is why the tag is read here and why fill_node
            // checks the depth itself.
            kazNode* child = child_by_id(node, id, status);
            if (!child) return status;
            if (int result = fill_node(child, tag, depth + 1)) return result;
            continue;
        } else if (mark == stream::name_inline) {
            size_t length = 0;
            uint8_t c;
            while (true) {
                if (!byte(c)) return kazStoreFailed;
                if (c == 0) break;
                // The buffer has one byte more than name_capacity and starts zeroed, so the
                // longest name accepted here is still terminated.
                if (length == name_capacity) return fail(context_, kazBadPath), 1;
                name[length++] = char(c);
            }
        } else {
            return 1;
        }
        // Must come before read_node: place_node takes an empty name to mean the record itself and
        // would empty the record being filled.
        if (!usable_name(name)) return fail(context_, kazBadPath), 1;
        if (int status = read_node(node, name, depth + 1)) return status;
    }
}

kazNode* ContentReader::child_by_id(kazNode* record, uint16_t id, int& status) {
    // Set to failure first, so that each early return of null carries an error.
    status = 1;
    // Grows the table to reach the id: id 7 in an empty table makes 8 slots. It has to precede the
    // reference taken below, which a resize would leave dangling.
    if (id >= names_by_id_.size()) names_by_id_.resize(size_t(id) + 1, nullptr);
    const InternedName*& name = names_by_id_[id];
    if (!name) {
        const char* text = name_of_id(file_, id);
        if (!text || !usable_name(text)) return fail(context_, kazBadPath), nullptr;
        char folded[name_capacity] = {};
        size_t length = strnlen(text, max_name_length);
        for (size_t i = 0; i < length; ++i)
            folded[i] = (text[i] >= 'A' && text[i] <= 'Z') ? char(text[i] - 'A' + 'a') : text[i];
        name = intern(context_, folded);
        if (!name) return nullptr;
    }
    kazNode* node = new_node(context_, kazTypeBool);
    if (!node) return nullptr;
    node->name = name;
    append_child(record, node);
    status = kazOk;
    return node;
}

// Reads the tag before placing the node, because place_node needs it for the root. A content that
// ends here therefore leaves the tree as it was.
int ContentReader::read_node(kazNode* place, const char* name, int depth) {
    if (depth > stream::max_depth) return 1;
    uint8_t tag;
    if (!byte(tag)) return kazStoreFailed;
    int status;
    kazNode* node = place_node(place, name, tag, status);
    if (!node) return status;
    return fill_node(node, tag, depth);
}

// Sets the type, then reads the value. A failure part-way leaves the node in the tree with its new
// type and what was read so far. The depth limit bounds the recursion through fill_children.
int ContentReader::fill_node(kazNode* node, uint8_t tag, int depth) {
    if (depth > stream::max_depth) return 1;
    auto scalar = [&](uint16_t type) { node->type = type; };
    switch (tag) {
        case stream::tag_true:
        case stream::tag_false:
            scalar(kazTypeBool);
            node->value.u16 = tag == stream::tag_true ? 1 : 0;
            return kazOk;
        case stream::tag_u8:
        case stream::tag_s8:
            scalar(tag == stream::tag_u8 ? kazTypeU8 : kazTypeS8);
            return byte(node->value.u8) ? kazOk : kazStoreFailed;
        case stream::tag_u16:
        case stream::tag_word:
        case stream::tag_s16:
        case stream::tag_signed_word:
            // The four kinds share one 16-bit form in the stream and differ only in the node type.
            scalar(tag == stream::tag_u16    ? kazTypeU16
                   : tag == stream::tag_word ? kazTypeWord
                   : tag == stream::tag_s16  ? kazTypeS16
                                             : kazTypeSignedWord);
            return u16(node->value.u16) ? kazOk : kazStoreFailed;
        case stream::tag_u32:
        case stream::tag_s32:
            scalar(tag == stream::tag_u32 ? kazTypeU32 : kazTypeS32);
            return u32(node->value.u32) ? kazOk : kazStoreFailed;
        case stream::tag_measure: {
            scalar(kazTypeMeasure);
            uint32_t value;
            // The short-circuit keeps the stream order: unit, axis, then the 32-bit value, whose
            // bits are read as signed, so 0xFFFFFFFF becomes -1.
            if (!byte(node->value.measure.unit) || !byte(node->value.measure.axis) || !u32(value))
                return kazStoreFailed;
            node->value.measure.value = int32_t(value);
            return kazOk;
        }
        case stream::tag_blob:
        case stream::tag_chars: {
            scalar(tag == stream::tag_blob ? kazTypeBlob : kazTypeChars);
            uint32_t length;
            if (!u32(length)) return kazStoreFailed;
            if (length == 0) return kazOk;
            std::vector<uint8_t>& value = scratch_;
            if (length > stream::max_value || !bytes(value, length)) return kazStoreFailed;
            // Forces a terminator on the last byte whatever was stored; the length is at least 1
            // here.
            if (tag == stream::tag_chars) value.back() = 0;
            Chunk* chain;
            if (!store_value(context_, value.data(), value.size(), chain)) return 1;
            node->value.bytes.chain = chain;
            return kazOk;
        }
        case stream::tag_string: {
            scalar(kazTypeString);
            // The number advances even when no row is found, so that the strings after it keep
            // their own texts.
            const Text* text = text_of(next_string_++);
            if (!text) return kazOk;  // no row anywhere: an empty text
            Chunk* chain;
            if (!store_value(context_, text->bytes.data(), text->bytes.size(), chain)) return 1;
            node->value.bytes.chain = chain;
            node->value.bytes.charset = text->charset;
            return kazOk;
        }
        case stream::tag_list:
            scalar(kazTypeList);
            return fill_children(node, false, depth);
        case stream::tag_record:
            scalar(kazTypeRecord);
            return fill_children(node, true, depth);
        default:
            return kazOk;  // no node tag: the node stays as placed
    }
}

}  // namespace

namespace defkit {

// Replaces a resource's content and texts: pack into memory, drop the old string rows, then write
// the long field and the new rows. A failure in the store phase is returned without restoring the
// old content.
int save_content(yvContext* context, kazFile* file, DirEntry& entry, kazNode* node) {
    return guarded(context, int(kazNoMemory), [&]() -> int {
        ContentSink sink;
        sink.file = file;
        kazStreamWriter writer;
        writer.capacity = kazStreamBlock;
        writer.count = 0;
        writer.user = &sink;
        writer.flush = collect;
        writer.name_to_id = name_to_id;
        writer.mode = kazStreamResource;
        // The whole tree is packed before anything stored is touched, so that a tree that cannot be written
        // leaves the old content and its texts as they were.
        int status = pack_tree(context, node, &writer);
        if (status != kazOk) return status;
        // Some name got no id, so the packed stream cannot be used; the old content is still whole
        // at this point.
        if (sink.names_full) return 1;
        // Passes on the last, partly filled buffer that packing left in the writer.
        if (writer.count) collect(context, &sink, writer.count, &writer);
        if (entry.strings != 0) {
            if ((status = delete_group_strings(context, file, entry.serial))) return status;
            // Cleared as soon as the rows are gone, so that a failed write below does not leave an
            // entry that counts texts it no longer has.
            entry.strings = 0;
        }
        file->changed = true;
        _QZRLDS(context, file->store, entry.content);
        // Whole pages of the long field at a time: the bytes land where block k sits at offset 4080 k.
        for (size_t at = 0; at < sink.bytes.size(); at += content_write) {
            size_t count = std::min<size_t>(content_write, sink.bytes.size() - at);
            int written =
                _QZRLWR(context, file->store, entry.content, int32_t(at), int32_t(count), sink.bytes.data() + at);
            if (written != 1) return store_failed(context, written);
        }
        // Set before the insert: if a later batch fails, the count is nonzero and the next save
        // deletes the rows that did get in.
        entry.strings = uint32_t(sink.rows.size());
        return write_rows(context, file, entry.serial, sink.rows);
    });
}

// Loads a content at a path below root. "a.b.c" places "c" under the node "a.b"; "c" goes directly
// under root; an empty path refills root itself. A null path does the same for a record, but
// appends an element to a list. A failure while reading does not remove what was already built.
int load_content(yvContext* context, kazNode* root, const char* path, kazFile* file, const DirEntry& entry) {
    return guarded(context, int(kazNoMemory), [&]() -> int {
        kazNode* place = root;
        std::string name;
        const char* child = nullptr;
        if (path && *path) {
            _KAZNDY(context, root, path);
            std::string text(path);
            size_t dot = text.rfind('.');
            if (dot != std::string::npos) {
                place = find_node(context, root, text.substr(0, dot).c_str());
                if (!place) return int(kazBadPath);
                name = text.substr(dot + 1);
                if (name.empty()) return int(kazBadPath);
            } else {
                name = text;
            }
            // Points into `name`, which is declared outside this block so that it lives until
            // read_node has used it.
            child = name.c_str();
        } else if (path) {
            child = "";
        }
        if (!place) return 1;
        auto reader = std::make_unique<ContentReader>(context, file, entry);  // its block is too large for the stack
        reader->start();
        return reader->read_node(place, child, 0);  // a null name under a list appends an element
    });
}

}  // namespace defkit

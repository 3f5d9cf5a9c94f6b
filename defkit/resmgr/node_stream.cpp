// The node stream: the size pass, the packer behind every writer, the plain writer and the general reader.
// The resource-content reader, which takes texts from string tables, is in content.cpp.
#include <cstring>

#include "internal.h"
#include "stream_format.h"

using namespace defkit;

namespace defkit {

void emit(yvContext* context, kazStreamWriter* writer, uint8_t byte) {
    writer->data[writer->count++] = byte;
    if (writer->count == writer->capacity) {
        writer->flush(context, writer->user, writer->capacity, writer);
        writer->count = 0;
    }
}

namespace {

void emit_bytes(yvContext* context, kazStreamWriter* writer, const uint8_t* bytes, size_t count) {
    while (count > 0) {
        size_t room = writer->capacity - writer->count;
        size_t step = count < room ? count : room;
        std::memcpy(writer->data + writer->count, bytes, step);
        writer->count += static_cast<uint32_t>(step);
        bytes += step;
        count -= step;
        if (writer->count == writer->capacity) {
            writer->flush(context, writer->user, writer->capacity, writer);
            writer->count = 0;
        }
    }
}

void emit16(yvContext* context, kazStreamWriter* writer, uint16_t value) {
    emit(context, writer, uint8_t(value >> 8));
    emit(context, writer, uint8_t(value));
}

void emit32(yvContext* context, kazStreamWriter* writer, uint32_t value) {
    emit16(context, writer, uint16_t(value >> 16));
    emit16(context, writer, uint16_t(value));
}

std::vector<uint8_t> bytes_of(const kazNode* node) {
    std::vector<uint8_t> bytes(value_length(node->value.bytes.chain));
    read_value(node->value.bytes.chain, bytes.data(), bytes.size());
    return bytes;
}

int pack_node(yvContext* context, const kazNode* node, kazStreamWriter* writer, int depth) {
    if (depth > stream::max_depth) return 1;
    switch (node->type) {
        case kazTypeBool:
            emit(context, writer, node->value.u16 ? stream::tag_true : stream::tag_false);
            return kazOk;
        case kazTypeU8:
        case kazTypeS8:
            emit(context, writer, stream::tag_of(node->type));
            emit(context, writer, node->value.u8);
            return kazOk;
        case kazTypeU16:
        case kazTypeWord:
        case kazTypeS16:
        case kazTypeSignedWord:
            emit(context, writer, stream::tag_of(node->type));
            emit16(context, writer, node->value.u16);
            return kazOk;
        case kazTypeU32:
        case kazTypeS32:
            emit(context, writer, stream::tag_of(node->type));
            emit32(context, writer, node->value.u32);
            return kazOk;
        case kazTypeMeasure:
            emit(context, writer, stream::tag_measure);
            emit(context, writer, node->value.measure.unit);
            emit(context, writer, node->value.measure.axis);
            emit32(context, writer, static_cast<uint32_t>(node->value.measure.value));
            return kazOk;
        case kazTypeBlob:
        case kazTypeChars: {
            size_t length = value_length(node->value.bytes.chain);
            if (length > stream::max_value) return 1;
            emit(context, writer, stream::tag_of(node->type));
            emit32(context, writer, static_cast<uint32_t>(length));
            for (const Chunk* chunk = node->value.bytes.chain; chunk; chunk = chunk->next)
                emit_bytes(context, writer, chunk->data, chunk->used);
            return kazOk;
        }
        case kazTypeString: {
            std::vector<uint8_t> bytes = bytes_of(node);
            if (writer->mode == kazStreamResource) {
                if (bytes.size() > stream::max_row_text) return 1;
                auto* sink = static_cast<ContentSink*>(writer->user);
                if (!sink || sink->magic != ContentSink::tag) return 1;
                sink->rows.push_back({std::string(bytes.begin(), bytes.end()), node->value.bytes.charset});
                emit(context, writer, stream::tag_string);
                return kazOk;
            }
            if (bytes.size() > stream::max_string) return 1;
            emit(context, writer, stream::tag_string);
            emit32(context, writer, static_cast<uint32_t>(bytes.size()));
            emit16(context, writer, node->value.bytes.charset);
            emit_bytes(context, writer, bytes.data(), bytes.size());
            return kazOk;
        }
        case kazTypeList:
            emit(context, writer, stream::tag_list);
            for (const kazNode* element = node->value.children.first; element; element = element->next) {
                emit(context, writer, stream::element_mark);
                if (int status = pack_node(context, element, writer, depth + 1)) return status;
            }
            emit(context, writer, stream::list_end);
            return kazOk;
        case kazTypeRecord:
            emit(context, writer, stream::tag_record);
            for (const kazNode* child = node->value.children.first; child; child = child->next) {
                const char* name = child->name ? child->name->text : "";
                if (writer->name_to_id) {
                    emit(context, writer, stream::name_by_id);
                    emit16(context, writer, writer->name_to_id(context, writer->user, name));
                } else {
                    emit(context, writer, stream::name_inline);
                    emit_bytes(context, writer, reinterpret_cast<const uint8_t*>(name), std::strlen(name) + 1);
                }
                if (int status = pack_node(context, child, writer, depth + 1)) return status;
            }
            emit(context, writer, stream::record_end);
            return kazOk;
        default:
            // a 16-bit value node and unassigned types have no stored form: the tree is refused
            return 1;
    }
}

uint64_t size_of(const kazNode* node, bool names_as_ids) {
    switch (node->type) {
        case kazTypeBool:
            return 1;
        case kazTypeU8:
        case kazTypeS8:
            return 2;
        case kazTypeU16:
        case kazTypeWord:
        case kazTypeS16:
        case kazTypeSignedWord:
            return 3;
        case kazTypeU32:
        case kazTypeS32:
            return 5;
        case kazTypeBlob:
        case kazTypeChars:
            return 5 + value_length(node->value.bytes.chain);
        case kazTypeString:
            return 7 + value_length(node->value.bytes.chain);
        case kazTypeMeasure:
            return 7;
        case kazTypeList: {
            uint64_t total = 2;
            for (const kazNode* e = node->value.children.first; e; e = e->next) total += 1 + size_of(e, names_as_ids);
            return total;
        }
        case kazTypeRecord: {
            uint64_t total = 2;
            for (const kazNode* c = node->value.children.first; c; c = c->next) {
                size_t name = c->name ? std::strlen(c->name->text) : 0;
                total += (names_as_ids ? 3 : name + 2) + size_of(c, names_as_ids);
            }
            return total;
        }
        default:
            return 0;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// General reader

struct Input : stream::NumberReads<Input> {
    yvContext* context;
    kazStreamReader* reader;
    bool ended = false;

    bool byte(uint8_t& out) {
        if (ended) return false;
        if (reader->position >= reader->fill) {
            reader->fill = reader->capacity;
            reader->refill(context, reader->user, reader->capacity, reader);
            reader->position = 0;
            if (reader->fill == 0 || reader->fill > reader->capacity) {
                ended = true;
                return false;
            }
        }
        out = reader->data[reader->position++];
        return true;
    }
    /// Reads `count` bytes; memory grows only with the bytes that actually arrive.
    bool bytes(std::vector<uint8_t>& out, size_t count) {
        out.clear();
        while (out.size() < count) {
            if (reader->position >= reader->fill) {
                uint8_t first;
                if (!byte(first)) return false;
                out.push_back(first);
                continue;
            }
            size_t step = std::min<size_t>(count - out.size(), reader->fill - reader->position);
            out.insert(out.end(), reader->data + reader->position, reader->data + reader->position + step);
            reader->position += static_cast<uint32_t>(step);
        }
        return true;
    }
};

int read_node(Input& in, kazNode* start, const char* path, int depth);

int read_children(Input& in, kazNode* node, bool record, int depth) {
    yvContext* context = in.context;
    while (true) {
        uint8_t mark;
        if (!in.byte(mark)) return 1;
        if (mark == (record ? stream::record_end : stream::list_end)) return kazOk;
        if (!record) {
            if (mark != stream::element_mark) return 1;
            if (int status = read_node(in, node, "@tail", depth + 1)) return status;
            continue;
        }
        std::string name;
        if (mark == stream::name_by_id) {
            uint16_t id;
            if (!in.u16(id)) return 1;
            const char* found = in.reader->id_to_name ? in.reader->id_to_name(context, in.reader->user, id) : nullptr;
            if (!found) return 1;
            name.assign(found, strnlen(found, name_capacity));
        } else if (mark == stream::name_inline) {
            uint8_t c;
            while (true) {
                if (!in.byte(c)) return 1;
                if (c == 0) break;
                name.push_back(char(c));
            }
        } else {
            return 1;
        }
        // The name becomes a path component: a keyword or a dot in it would address another node.
        if (name.empty() || name.size() > max_name_length || name[0] == '@' || name.find('.') != std::string::npos)
            return fail(context, kazBadPath), 1;
        if (int status = read_node(in, node, name.c_str(), depth + 1)) return status;
    }
}

int read_node(Input& in, kazNode* start, const char* path, int depth) {
    yvContext* context = in.context;
    if (depth > stream::max_depth) return 1;
    uint8_t tag;
    if (!in.byte(tag)) return 1;
    kazNode* stored = nullptr;
    switch (tag) {
        case stream::tag_true:
        case stream::tag_false:
            stored = _KAZNSBO(context, start, path, tag == stream::tag_true ? 1 : 0);
            break;
        case 3:
        case 7: {
            uint8_t value;
            if (!in.byte(value)) return 1;
            stored = tag == 3 ? _KAZNSU1(context, start, path, value) : _KAZNSS1(context, start, path, int8_t(value));
            break;
        }
        case 4:
        case 6:
        case 8:
        case 10: {
            uint16_t value;
            if (!in.u16(value)) return 1;
            if (tag == 4) stored = _KAZNSU2(context, start, path, value);
            if (tag == 6) stored = _KAZNSUW(context, start, path, value);
            if (tag == 8) stored = _KAZNSS2(context, start, path, int16_t(value));
            if (tag == 10) stored = _KAZNSSW(context, start, path, int16_t(value));
            break;
        }
        case 5:
        case 9: {
            uint32_t value;
            if (!in.u32(value)) return 1;
            stored = tag == 5 ? _KAZNSU4(context, start, path, value) : _KAZNSS4(context, start, path, int32_t(value));
            break;
        }
        case stream::tag_blob:
        case stream::tag_chars: {
            uint32_t length;
            if (!in.u32(length) || length > stream::max_value) return 1;
            std::vector<uint8_t> bytes;
            if (!in.bytes(bytes, length)) return 1;
            if (tag == stream::tag_blob) {
                stored = _KAZNSB(context, start, path, length, bytes.data());
            } else if (length == 0) {
                stored = _KAZNSC(context, start, path, nullptr);
            } else {
                bytes.back() = 0;
                stored = _KAZNSC(context, start, path, reinterpret_cast<const char*>(bytes.data()));
            }
            break;
        }
        case stream::tag_string: {
            uint32_t length;
            uint16_t charset;
            if (!in.u32(length) || length > stream::max_string || !in.u16(charset)) return 1;
            std::vector<uint8_t> bytes;
            if (!in.bytes(bytes, length)) return 1;
            size_t used = length;
            if (charset == 0 || charset == 1) used = strnlen(reinterpret_cast<const char*>(bytes.data()), length);
            yvString text{reinterpret_cast<char*>(bytes.data()), static_cast<uint16_t>(used), charset};
            static char empty[1] = "";
            if (!text.text) text.text = empty;
            stored = _KAZNSS(context, start, path, &text);
            break;
        }
        case stream::tag_list:
            stored = _KAZNCL(context, start, path);
            if (!stored) return 1;
            return read_children(in, stored, false, depth);
        case stream::tag_record:
            stored = _KAZNCT(context, start, path);
            if (!stored) return 1;
            return read_children(in, stored, true, depth);
        case stream::tag_measure: {
            uint8_t unit, axis;
            uint32_t value;
            if (!in.byte(unit) || !in.byte(axis) || !in.u32(value)) return 1;
            kazMeasure measure{unit, axis, int32_t(value)};
            stored = _KAZNSL(context, start, path, &measure);
            break;
        }
        default:
            return kazOk;  // no node tag: nothing stored
    }
    return stored ? kazOk : 1;
}

}  // namespace

int pack_tree(yvContext* context, const kazNode* node, kazStreamWriter* writer) {
    return guarded(context, int(kazNoMemory), [&] { return pack_node(context, node, writer, 0); });
}

}  // namespace defkit

DEFKIT_API uint32_t _KAZSNPS(yvContext* context, kazNode* start, const char* path, uint16_t names_as_ids) {
    if (!state_of(context)) return 0;
    kazNode* node = find_node(context, start, path);
    if (!node) return 0;
    uint64_t size = size_of(node, names_as_ids != 0);
    return size > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(size);
}

DEFKIT_API int _KAZSNPK(yvContext* context, kazNode* start, const char* path, kazStreamWriter* writer) {
    if (!state_of(context) || !writer || !writer->flush) return 1;
    kazNode* node = find_node(context, start, path);
    if (!node) return 1;
    return pack_tree(context, node, writer);
}

DEFKIT_API int _KAZSNW(yvContext* context, kazNode* start, const char* path, void* user, kazFlushProc flush,
                       kazNameToIdProc name_to_id, uint16_t mode) {
    if (!state_of(context) || !flush) return 1;
    kazStreamWriter writer;
    writer.capacity = kazStreamBlock;
    writer.count = 0;
    writer.user = user;
    writer.flush = flush;
    writer.name_to_id = name_to_id;
    writer.mode = mode;
    int status = _KAZSNPK(context, start, path, &writer);
    if (status != kazOk) return status;
    if (writer.count) flush(context, user, writer.count, &writer);
    return kazOk;
}

DEFKIT_API int _KAZSNU(yvContext* context, kazNode* start, const char* path, kazStreamReader* reader) {
    if (!state_of(context) || !reader || !reader->refill || reader->capacity == 0 || reader->capacity > kazStreamBlock)
        return 1;
    Input in{{}, context, reader};  // the number reads hold nothing
    return guarded(context, 1, [&] { return read_node(in, start, path, 0); });
}

DEFKIT_API int _KAZSNR(yvContext* context, kazNode* start, const char* path, void* user, kazRefillProc refill,
                       kazIdToNameProc id_to_name, uint16_t mode) {
    kazStreamReader reader;
    reader.capacity = kazStreamBlock;
    reader.position = 0;
    reader.fill = 0;
    reader.user = user;
    reader.refill = refill;
    reader.id_to_name = id_to_name;
    reader.mode = mode;
    return _KAZSNU(context, start, path, &reader);
}

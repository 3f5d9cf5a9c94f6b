// The trace log "qzs.log" in the current directory, opened for each write, and the dumps written into it;
// also the store's default memory callbacks, its hex dumps and file-name helper.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "bytes.h"
#include "index_file.h"
#include "records.h"

using namespace objstore;

namespace {

// Writes readable dumps of pages, records, structures and descriptors to a log file, and supplies
// small memory, hex and file-name services. Text goes through logf to _QZUTLP, bytes through
// log_hex; each opens the log for appending and closes it again, so mixed output stays in call
// order. _QZUTXC and _QZUTXT walk the fields of a structure or a packed record and leave each
// value to format_value, which can call back into the record dump for a nested record. Dumping
// changes neither the store nor the values shown.
constexpr const char* log_name = "qzs.log";

/// Writes one formatted text to the trace log; answers _QZUTLP's result.
int logf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Text longer than 1023 bytes is cut, not refused. Stored text must be passed as an argument and
// never as the format, since it may contain percent signs.
int logf(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    return _QZUTLP(line);
}

// The first 4096 bytes of the file belong to no page, so offset 4096 is page 1 and 12288 is page
// 3. Zero and negative offsets come back unchanged, which lets the end mark -1 show as -1.
long page_number(int32_t offset) {
    return offset > 0 ? (offset - 4096) / 4096 + 1 : offset;
}

// Prints 16 bytes a line in pairs, with the offset in front and the readable characters behind.
// For 20 bytes the second line starts at (16), shows four bytes and fills up with twelve "xx".
void hex_dump(FILE* out, const uint8_t* data, size_t count) {
    if (!data) {
        std::fputs("NULL\n", out);
        return;
    }
    // One byte more than a line holds; the last is never written and stays the terminator.
    char column[17] = {};
    size_t in_line = 0;
    for (size_t i = 0; i < count; ++i) {
        if (in_line == 0) std::fprintf(out, "        (%3d): ", int(i));
        std::fprintf(out, (i % 2) ? "%02X " : "%02X", data[i]);
        column[in_line] = data[i] >= 32 && data[i] <= 126 ? char(data[i]) : '.';
        if (++in_line == 16) {
            std::fprintf(out, " : %-17s\n", column);
            in_line = 0;
        }
    }
    if (in_line) {
        for (size_t i = in_line; i < 16; ++i) {
            std::fputs((i % 2) ? "xx " : "xx", out);
            // Overwrites characters left from the line before, which would otherwise show behind a
            // short last line.
            column[i] = '.';
        }
        std::fprintf(out, " : %-17s\n", column);
    }
}

void log_hex(const uint8_t* data, size_t count) {
    FILE* out = std::fopen(log_name, "a");
    if (!out) return;
    hex_dump(out, data, count);
    std::fclose(out);
}

// Prints one value by its type word. A length of -1 means the size table's entry for the type and
// -2 means shown; shown also limits the bytes dumped for types without a case of their own. A null
// value is logged as such before anything is read from it.
void format_value(yvContext* context, const uint8_t* value, long length, uint16_t type, int flag, int indent,
                  int shown) {
    // Takes exactly seven characters, so each name that _QZRTNM returns must be at least that
    // long.
    std::string name(_QZRTNM(context, type), 7);
    if (!value) {
        logf("%s  NULLPTR \n", name.c_str());
        return;
    }
    // The upper five bits of the type word are the table index: 0x4800 gives 9.
    if (length == -1) length = _QZRSIZEMAP[type >> 11];
    if (length == -2) length = shown;
    // The array's length is measured from its text, plus one for the terminator, so the length
    // passed in does not matter.
    if (type == qzsTextArr) length = long(strnlen(reinterpret_cast<const char*>(value), 4096)) + 1;
    if (indent > 0) logf("%*s", 2 * indent, "");
    std::string p = name + " ";
    const char* s = p.c_str();
    switch (type) {
        case 0x0000:
        case 0x3000:
            logf("%s %d \n", s, int(load<int8_t>(value)));
            break;
        case 0x0800:
        case 0x3800:
            logf("%s %d \n", s, int(load<int16_t>(value)));
            break;
        case 0x1000:
        case 0x4000:
        case 0x9000:
        case 0x9800:
        case 0xB800:
            logf("%s %ld\n", s, long(load<int32_t>(value)));
            break;
        case 0x1800:
            logf("%s %u \n", s, unsigned(value[0]));
            break;
        case 0x2000:
            logf("%s %u \n", s, unsigned(load<uint16_t>(value)));
            break;
        case 0x2800:
            logf("%s %lu\n", s, static_cast<unsigned long>(load<uint32_t>(value)));
            break;
        case 0x4800:
            logf("%s %f \n", s, double(load<float>(value)));
            break;
        case 0x5000:
            logf("%s %lf \n", s, load<double>(value));
            break;
        case 0x6000:
            logf("%s'%c'\n", s, char(value[0]));
            break;
        case 0x6800:
        case 0x7000:
        case 0x8800: {
            // The order matters: an empty text is told apart before the length is looked at.
            // strnlen keeps the print inside the field when no terminator is there; a field of 5
            // bytes holding "ab" and a zero prints 'ab'.
            if (value[0] == 0)
                logf("%s NULLSTR\n", s);
            else if (length > 0)
                logf("%s'%.*s'\n", s, int(strnlen(reinterpret_cast<const char*>(value), size_t(length))), value);
            else
                logf("%s NULL(%d)\n", s, int(length));
            break;
        }
        case 0x8000:
        case 0xD800: {
            logf("%s \n", s);
            // The value starts with a two-byte count, and the dump includes it: a count of 10
            // dumps 12 bytes. Counts above 255 are cut to 16, giving 18 bytes.
            size_t count = length > 0 ? load<uint16_t>(value) : 0;
            if (count > 255) count = 16;
            log_hex(value, count + 2);
            break;
        }
        case 0xB000:
            // The value is itself a packed record and is dumped by recursion. Only the record dump
            // passes flag 0; the structure dump passes 1 and gets no output here.
            if (flag == 0) _QZUTXR(context, value);
            break;
        case 0xD000:
            // Logs only whether the stored pointer is null, not the address.
            logf(load<void*>(value) ? "%s <NON-NULLP ADDR>\n" : "%s <NULLP ADDR>\n", s);
            break;
        case 0xE000:
            // Seven single bytes, the first two printed together as one four-digit number: 20, 24,
            // 3, 5, 14, 30, 0 gives 2024.03.05 14:30:00.
            logf("%s %02d%02d.%02d.%02d %02d:%02d:%02d\n", s, value[0], value[1], value[2], value[3], value[4],
                 value[5], value[6]);
            break;
        default:
            logf("%s \n", s);
            // At most 32 bytes are shown, and a negative count becomes none.
            log_hex(value, size_t(std::clamp(shown, 0, 32)));
    }
}

}  // namespace

// Answers 0 when the log was written and closed, and -1 for null text or a log that cannot be
// opened.
OBJSTORE_API int _QZUTLP(const char* text) {
    if (!text) return -1;
    FILE* out = std::fopen(log_name, "a");
    if (!out) return -1;
    std::fputs(text, out);
    return std::fclose(out);
}

// The payload must be text ending in a zero byte.
OBJSTORE_API void _QZIRDM(yvContext* context, const uint8_t* payload) {
    if (payload) logf("'%s'\n", reinterpret_cast<const char*>(payload));
}

// Number 0 dumps the file header and the free page list; 1 up to the last page dumps that page.
// Other numbers are logged as out of range.
OBJSTORE_API void _QZIXPD(yvContext* context, qziFile* file, int32_t number) {
    if (!live(file)) return;
    const Header& h = file->header;
    // The leading 4096 bytes are not counted: a file of 20480 bytes has 4 pages.
    long last = (h.file_size - 4096) / 4096;
    if (number == 0) {
        logf("  File Version Tag      = '%s'\n", h.tag);
        logf("  Internal Record Types = '%s'\n", h.letter == 'r' ? "qzs/qzr" : "client-defined");
        logf("  Next C-Struct ClassID = %8ld\n", long(h.next_class));
        logf("  Next ObjectID         = %8ld\n", long(h.next_object));
        logf("  Current Filesize      = %8ld\n", long(h.file_size));
        logf("  Data Page Size (Bytes)= %8ld\n", long(h.page_size));
        logf("  Total # of Data Pages = %8ld\n", last);
        logf("  Next Avail.Free Page  = %8ld\n", page_number(h.first_free));
        logf("  Index Levels          = %8ld\n", long(h.levels));
        // A set flag forbids duplicates, so the texts read the other way round from the switches
        // below.
        logf("  Duplicate Objects     = %s\n", h.duplicates ? "'NOT ALLOWED'" : "'ALLOWED'");
        logf("  Insert/Delete Logging = %s\n", h.logging ? "'ON'" : "'OFF'");
        logf("  Page Shadowing        = %s\n", h.shadowing ? "'ON'" : "'OFF'");
        logf("  Commit Pending Status = %s\n", h.commit_pending ? "'COMMIT ERROR'" : "'NOT PENDING'");
        logf("\n");
        logf("  FileVSN=%ld CodeVSN=%ld\n", version_display(file->file_version), version_display(file->code_version));
        if (h.first_free != -1) {
            logf("  Free Page List: ");
            int32_t offset = h.first_free;
            // Following at most last + 1 links makes the walk end even when a damaged list runs in
            // a circle. Each number is logged before its page is fetched, so a bad link is still
            // visible as the last one printed.
            for (long shown = 0; offset != -1 && shown <= last; ++shown) {
                logf("%3ld,", page_number(offset));
                if ((shown + 1) % 12 == 0) logf("\n  ");
                uint8_t* page = get_page(context, file, offset, 'f');
                if (!page || page[kind_at] != 'f') break;
                // On a free page this place holds the offset of the next free page, with -1 at the
                // end of the list.
                offset = load<int32_t>(page + self_at);
            }
            logf("\n");
        }
        return;
    }
    if (number < 0 || number > last) {
        logf("qzixpd: last page #%ld. requested page #%ld out of range\n", last, long(number));
        return;
    }
    uint8_t* page = get_page(context, file, (number - 1) * 4096 + 4096, 'o');
    if (!page) return;
    int32_t child = load<int32_t>(page + child_at);
    size_t used = load<uint16_t>(page + used_at);
    // The 16 added here and to PGOFF below turns a position within the entry area into the one
    // that is displayed.
    logf("DUMP PageID=%4ld:%c IP=%4ld (childID) Freeptr=%d BPindex=%d\n", long(number),
         page[kind_at] ? char(page[kind_at]) : '?', page_number(child), int(used + 16),
         int(load<uint16_t>(page + slot_at)));
    // Such a page holds raw bytes instead of entries, so it must be left before the entry walk,
    // which would take those bytes for lengths.
    if (child == long_page_mark) {
        log_hex(page + area_at, qziAreaSize);
        return;
    }
    if (page[kind_at] == 'f') {
        logf("\n");
        return;
    }
    size_t position = 0;
    for (int index = 0; position < used; ++index) {
        const uint8_t* entry = page + area_at + position;
        // An entry starts with a four-byte child offset and a two-byte length; the payload follows
        // at byte 6. The logged Len is this length plus 4.
        size_t length = load<uint16_t>(entry + 4);
        logf("[%3d]:PGOFF=%4d pagID=%4ld Len=%4d ", index, int(position + 16), page_number(load<int32_t>(entry)),
             int(length + 4));
        if (file->dump) file->dump(context, entry + 6);
        size_t next = position + entry_size(length);
        // A damaged length could lead the walk off the page, so the next position is checked
        // before anything is read there. The entry with that length has already been logged.
        if (next > qziAreaSize) {
            logf("qzixpg: ERROR pos > qziGENPAGE_FREESPACE, pos=%d\n", int(next));
            return;
        }
        position = next;
    }
    logf("\n");
}

// Dumps a structure in memory by its descriptor. Values kept inside the structure are passed by
// address, while for pointer fields the pointer is loaded first, so a null one prints as NULLPTR.
OBJSTORE_API void _QZUTXC(yvContext* context, const void* structure, const qzsStrcD* desc) {
    if (!structure) {
        _QZUTLP("qzutxc: NULL pointer\n");
        return;
    }
    if (!desc) return;
    logf("C-Struct Type '%s': nflds=%d\n", desc->sdnameP ? desc->sdnameP : "", desc->sdnflds);
    int shown = 0;
    auto* base = static_cast<const uint8_t*>(structure);
    for (int i = 0; i < desc->sdnflds; ++i) {
        const qzsFieldD& f = desc->sdfldP[i];
        // Skipped fields do not use up a number, so F[nn] counts printed fields and may differ
        // from the index in the descriptor.
        if (f.fdmask & qzsFieldNotLoaded) continue;
        logf("  F[%02d]: %-16s ", shown++, f.fdnameP ? f.fdnameP : "unnamed");
        const uint8_t* at = base + f.fdoffs;
        switch (f.fdtype) {
            case qzsTextArr:
                format_value(context, at, -1, f.fdtype, 1, 0, 0);
                break;
            case qzsTextP:
            case qzsDateP:
                format_value(context, load<const uint8_t*>(at), 32, f.fdtype, 1, 0, 32);
                break;
            case qzsBinP:
            case qzsLTextP:
            case qzsLBinP: {
                int32_t length = _QZRBFL(context, desc, structure, i);
                format_value(context, load<const uint8_t*>(at), length, f.fdtype, 1, 0, int(length));
                break;
            }
            case qzsVarChr:
            case qzsVarCBin: {
                const uint8_t* data = load<const uint8_t*>(at);
                // The data begins with its own two-byte count, which is read only when the pointer
                // is not null.
                int count = data ? load<uint16_t>(data) : 0;
                format_value(context, data, count, f.fdtype, 1, 0, count);
                break;
            }
            case qzsVsmDate:
                format_value(context, at, 7, f.fdtype, 1, 0, 7);
                break;
            default:
                format_value(context, at, -1, f.fdtype, 1, 0, _QZRSIZEMAP[f.fdtype >> 11]);
        }
    }
    _QZUTLP("\n");
}

// Dumps a packed record: byte 1 gives the number of values n, and n + 1 directory words follow
// from byte 2. No record length is passed, so the directory must already be known to hold
// together. Answers n, or the log's result when verbose.
OBJSTORE_API int _QZUTXT(yvContext* context, const uint8_t* record, int verbose) {
    if (!record) {
        _QZUTLP("qzutxr: NULL pointer\n");
        return 0;
    }
    int n = record[1];
    if (verbose)
        logf(" RecAddr=0x%lX substoreID=%d nflds=%d\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(record)),
             record[0], n);
    else
        logf(" Record ssID=%d nflds=%d\n", record[0], n);
    int result = 0;
    for (int i = 0; i < n; ++i) {
        uint16_t word = load<uint16_t>(record + 2 + 2 * i);
        uint16_t next = load<uint16_t>(record + 2 + 2 * (i + 1));
        // A word holds the type in its upper five bits and the start in the lower eleven: 0x700C
        // followed by 0x7014 is type 0x7000 from 12 to 20, 8 bytes long. The closing word carries
        // no type and is used whole, so the last value may end beyond 2047.
        int start = word & 0x7FF, end = (i + 1 == n ? next : next & 0x7FF);
        if (verbose)
            logf("    Dir[%2d]=%4d ", i, start);
        else
            logf("    Dir[%2d] ", i);
        // A negative difference must not get through, because format_value gives -1 and -2
        // meanings of their own.
        int length = std::max(end - start, 0);
        uint16_t type = word & 0xF800;
        bool counted =
            type == 0x7000 || type == 0x7800 || type == 0x8000 || type == 0xA000 || type == 0xA800 || type == 0xD800;
        format_value(context, record + start, length, type, 0, 0, counted ? std::min(length, 32) : 0);
    }
    if (verbose) result = logf("    Dir[%2d]=%4d\n", n, int(load<uint16_t>(record + 2 + 2 * n)));
    return verbose ? result : n;
}

OBJSTORE_API int _QZUTXR(yvContext* context, const uint8_t* record) {
    return _QZUTXT(context, record, 0);
}

// Nested descriptors are followed with two more blanks per level. The depth limit ends the
// recursion when a descriptor leads back to itself.
OBJSTORE_API void _QZUTXD(yvContext* context, const qzsStrcD* desc, int depth) {
    if (!desc || depth > 16) return;
    std::string indent(size_t(2 * depth), ' ');
    const char* in = indent.c_str();
    logf("%ssdnameP_qzsStrcD='%s'\n", in, desc->sdnameP ? desc->sdnameP : "unnamed");
    logf("%ssdnflds_qzsStrcD =%d\n", in, desc->sdnflds);
    logf("%ssdnbytes_qzsStrcD=%d\n", in, desc->sdnbytes);
    for (int i = 0; i < desc->sdnflds; ++i) {
        const qzsFieldD& f = desc->sdfldP[i];
        logf("%s  [%2d] %-16s offs=%4d %16s maxl=%3d mask:flag=%d:%ld\n", in, i, f.fdnameP ? f.fdnameP : "unnamed",
             f.fdoffs, _QZRTNM(context, f.fdtype), f.fdmaxl, f.fdmask, long(f.fdflag));
        if (f.fdstrcP) _QZUTXD(context, f.fdstrcP, depth + 1);
    }
}

// --- system services -----------------------------------------------------------------------------------------

OBJSTORE_API void* _SQZSMAL(void* context, size_t size) {
    void* block = _SYVMMAL(static_cast<yvContext*>(context), size);
    // Only blocks of up to 4096 bytes are cleared. Callers must not count on zeros in larger ones.
    if (block && size <= 4096) std::memset(block, 0, size);
    return block;
}
OBJSTORE_API void* _SQZSMRA(void* context, void* block, size_t size) {
    return _SYVMMRL(static_cast<yvContext*>(context), block, size);
}
OBJSTORE_API void _SQZSMFR(void* context, void* block) {
    _SYVMMFR(static_cast<yvContext*>(context), block);
}
OBJSTORE_API void _SQZSMLK(void* context, void* block) {}
OBJSTORE_API void _SQZSMUL(void* context, void* block) {}

// A given stream is written to and left open for its owner; without one the dump is appended to
// the log.
OBJSTORE_API void _SQZSMSH(yvContext* context, const void* data, size_t count, void* stream) {
    if (stream) {
        hex_dump(static_cast<FILE*>(stream), static_cast<const uint8_t*>(data), count);
        return;
    }
    FILE* out = std::fopen(log_name, "a");
    if (!out) return;
    hex_dump(out, static_cast<const uint8_t*>(data), count);
    std::fclose(out);
}

// Plain hex, 32 bytes a line. Without a stream nothing is written, unlike _SQZSMSH, which turns to
// the log.
OBJSTORE_API void _SQZSMDM(yvContext* context, const void* data, size_t count, void* stream) {
    auto* out = static_cast<FILE*>(stream);
    if (!out) return;
    if (!data) {
        std::fputs("NULL\n", out);
        return;
    }
    auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < count; ++i) {
        std::fprintf(out, "%02X", bytes[i]);
        if ((i + 1) % 32 == 0) std::fputc('\n', out);
    }
    // Ends a partly filled line only; 64 bytes have already ended both of their lines in the loop.
    if (count % 32) std::fputc('\n', out);
}

// Replaces the extension of a file name, or adds one, and answers 1, or 0 when an argument is null
// or the result does not fit. The extension must bring its own dot. The name is built in a copy,
// so source and destination may be the same buffer.
OBJSTORE_API int _SQZSCFN(yvContext* context, const char* source, char* destination, size_t size,
                          const char* extension) {
    if (!source || !destination || !extension) return 0;
    std::string name(source);
    size_t slash = name.find_last_of("/\\");
    size_t dot = name.find_last_of('.');
    // A dot counts only after the last slash or backslash: "a.b/c" keeps its directory and just
    // gains the extension, while "data.v1.db" loses ".db" alone.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.erase(dot);
    name += extension;
    // The terminator needs room too: a result of 6 characters takes a size of 7. When it does not
    // fit, the destination stays untouched.
    if (name.size() + 1 > size) return 0;
    std::memcpy(destination, name.c_str(), name.size() + 1);
    return 1;
}

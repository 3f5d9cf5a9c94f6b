// The clipboard, shared with other programs through the host: CF_TEXT as plain UTF-8 text (CR LF here,
// LF outside), CF_BITMAP and CF_DIB as images, registered formats under a name of their own.
#include <QBuffer>
#include <QImage>
#include <QMimeData>

#include <cstring>
#include <map>

#include "qt/host.h"
#include "src/gdi_state.h"
#include "src/state.h"

namespace win {
namespace detail {
namespace {

// A registered format's number is this base plus its index in Clipboard::names.
constexpr UINT first_registered_format = 0xC000;
constexpr const char* mime_prefix = "application/x-querline-";

// Handles in local and fetched belong to the clipboard and are released through free_handle. The
// maps formats and names are two directions of one table: entries are added to both and never
// removed, since a format's number is its index.
struct Clipboard {
    bool open = false;
    HWND opened_by = 0;
    HWND owner = 0;
    // OpenClipboard clears this, publish does not, so it can still be set after closing. Code that
    // may run with the clipboard closed must test open as well.
    bool changed = false;             // set since the last publication
    std::map<UINT, HANDLE> local;     // what this program put there, while it still owns the clipboard
    // Only compared with the host's current pointer, never followed.
    const QMimeData* ours = nullptr;  // what we gave the host last
    std::map<UINT, HANDLE> fetched;   // copies of others' data handed out since the last change
    std::map<std::string, UINT> formats;
    std::vector<std::string> names;
};

Clipboard& board() {
    // Allocated once and never destroyed, so it remains usable during static destruction at exit.
    static auto* c = new Clipboard();
    return *c;
}

// Recognises a takeover by another program without any notice: the host then returns a different
// object from the one published. The local handles stay allocated until EmptyClipboard, but are no
// longer treated as current.
bool owned() {
    Clipboard& c = board();
    return !c.local.empty() && c.ours && host::clipboard_get() == c.ours;
}

// Gives an empty string for standard formats and for numbers not registered here, which callers
// use as the test for a registered format. With three names, 0xC002 gives the third and 0xC003
// gives nothing.
std::string mime_of(UINT format) {
    Clipboard& c = board();
    if (format < first_registered_format || format - first_registered_format >= c.names.size()) return {};
    return mime_prefix + c.names[format - first_registered_format];
}

// A bitmap is a GDI object while the other formats are global memory blocks, so the format decides
// how a handle is released.
void free_handle(UINT format, HANDLE h) {
    if (format == CF_BITMAP)
        DeleteObject(h);
    else
        GlobalFree(h);
}

void clear_fetched() {
    for (auto& [format, h] : board().fetched) free_handle(format, h);
    board().fetched.clear();
}

QImage image_of_bitmap(HBITMAP h) {
    GdiObject* o = gdi_of_type(h, OBJ_BITMAP);
    return o ? o->bitmap->image : QImage();
}

QImage image_of_dib(HGLOBAL h) {
    std::size_t size = GlobalSize(h);
    const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(h));
    QImage image;
    if (bytes && size >= sizeof(BITMAPINFOHEADER)) {
        // A BMP file is a 14-byte file header followed by the DIB.
        QByteArray file(14, '\0');
        file[0] = 'B';
        file[1] = 'M';
        quint32 total = static_cast<quint32>(14 + size);
        std::memcpy(file.data() + 2, &total, 4);
        BITMAPINFOHEADER header;
        std::memcpy(&header, bytes, sizeof header);
        // A zero biClrUsed means the full table for depths up to 8 bits. An 8-bit DIB with a
        // 40-byte header has 256 colours, so its pixels start at 14 + 40 + 1024 = 1078.
        quint32 colours =
            header.biClrUsed ? header.biClrUsed : (header.biBitCount <= 8 ? (1u << header.biBitCount) : 0);
        quint32 offset = 14 + header.biSize + colours * 4;
        std::memcpy(file.data() + 10, &offset, 4);
        file.append(reinterpret_cast<const char*>(bytes), static_cast<int>(size));
        image.loadFromData(file, "BMP");
    }
    GlobalUnlock(h);
    return image;
}

HGLOBAL dib_of_image(const QImage& source) {
    QImage image = source.convertToFormat(QImage::Format_RGB32);
    BITMAPINFOHEADER header;
    header.biWidth = image.width();
    header.biHeight = image.height();
    header.biBitCount = 32;
    // With 32-bit pixels each row is already a multiple of four bytes, so no padding enters the
    // size: 10 by 3 pixels take 120 bytes.
    header.biSizeImage = static_cast<DWORD>(image.width() * image.height() * 4);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, sizeof header + header.biSizeImage);
    if (!h) return 0;
    auto* out = static_cast<std::uint8_t*>(GlobalLock(h));
    std::memcpy(out, &header, sizeof header);
    // A positive biHeight means bottom row first, so rows are written in reverse: of three rows,
    // row 0 goes to place 2.
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(out + sizeof header + static_cast<std::size_t>(image.height() - 1 - y) * image.width() * 4,
                    image.constScanLine(y), static_cast<std::size_t>(image.width()) * 4);
    GlobalUnlock(h);
    return h;
}

std::string block_text(HGLOBAL h) {
    const char* p = static_cast<const char*>(GlobalLock(h));
    // The length is limited by the block's size, so a block without a terminating zero is not read
    // past its end.
    std::string text = p ? std::string(p, strnlen(p, GlobalSize(h))) : std::string();
    GlobalUnlock(h);
    return text;
}

// Text asks for one extra byte for its terminating zero; registered formats are copied without
// one, as their data may be binary.
HGLOBAL block_of(const QByteArray& bytes, bool terminate) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<std::size_t>(bytes.size()) + (terminate ? 1 : 0));
    if (!h) return 0;
    auto* p = static_cast<char*>(GlobalLock(h));
    std::memcpy(p, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (terminate) p[bytes.size()] = 0;
    GlobalUnlock(h);
    return h;
}

void publish() {
    Clipboard& c = board();
    auto* mime = new QMimeData();
    for (auto& [format, h] : c.local) {
        if (format == CF_TEXT || format == CF_OEMTEXT) {
            QString text = QString::fromUtf8(block_text(h).c_str());
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            mime->setText(text);
        } else if (format == CF_BITMAP) {
            mime->setImageData(image_of_bitmap(h));
        } else if (format == CF_DIB) {
            // The map runs in ascending format number, so CF_BITMAP has been handled before CF_DIB
            // and its image takes precedence.
            if (!mime->hasImage()) mime->setImageData(image_of_dib(h));
        } else if (std::string name = mime_of(format); !name.empty()) {
            // QByteArray copies the bytes, so the block can be unlocked straight after.
            mime->setData(QString::fromStdString(name),
                          QByteArray(static_cast<const char*>(GlobalLock(h)), static_cast<int>(GlobalSize(h))));
            GlobalUnlock(h);
        }
    }
    c.ours = mime;
    host::clipboard_set(mime);
}

}  // namespace
}  // namespace detail

using namespace detail;

BOOL OpenClipboard(HWND owner) {
    if (!Startup()) return FALSE;
    Clipboard& c = board();
    // One opening at a time within this program: a second call fails until CloseClipboard, even
    // for the same owner.
    if (c.open) return FALSE;
    c.open = true;
    c.opened_by = owner;
    c.changed = false;
    return TRUE;
}

BOOL CloseClipboard() {
    Clipboard& c = board();
    if (!c.open) return FALSE;
    c.open = false;
    // Publishing waits until here so that other programs get all the formats in one object. An
    // opening that only read leaves the host's clipboard as it was.
    if (c.changed) publish();
    return TRUE;
}

BOOL EmptyClipboard() {
    Clipboard& c = board();
    if (!c.open) return FALSE;
    for (auto& [format, h] : c.local) free_handle(format, h);
    c.local.clear();
    clear_fetched();
    c.owner = c.opened_by;
    // Set even though nothing has been added yet: closing now publishes an empty object, and reads
    // before that look in local instead of at the host.
    c.changed = true;
    return TRUE;
}

// On success the handle passes to the clipboard, which frees it when it is replaced or emptied;
// the caller must not free it. A null handle is refused.
HANDLE SetClipboardData(UINT format, HANDLE data) {
    Clipboard& c = board();
    if (!c.open || !data) return 0;
    // Setting the same handle again must not free it, as it is about to be stored.
    if (auto found = c.local.find(format); found != c.local.end() && found->second != data)
        free_handle(format, found->second);
    c.local[format] = data;
    if (format == CF_BITMAP && !c.local.count(CF_DIB)) {
    }
    c.changed = true;
    return data;
}

// The returned handle remains the clipboard's. For data from the host, the next request for the
// same format frees the earlier copy, so callers must finish with it or copy it first.
HANDLE GetClipboardData(UINT format) {
    Clipboard& c = board();
    if (!c.open) return 0;
    if (owned() || c.changed) {
        auto found = c.local.find(format);
        if (found != c.local.end()) return found->second;
        if (format == CF_DIB)
            if (auto b = c.local.find(CF_BITMAP); b != c.local.end()) {
                HGLOBAL h = dib_of_image(image_of_bitmap(b->second));
                c.fetched[CF_DIB] = h;
                return h;
            }
        return 0;
    }
    if (auto found = c.fetched.find(format); found != c.fetched.end())
        free_handle(format, found->second), c.fetched.erase(found);
    const QMimeData* mime = host::clipboard_get();
    if (!mime) return 0;
    HANDLE result = 0;
    if ((format == CF_TEXT || format == CF_OEMTEXT) && mime->hasText()) {
        QString text = mime->text();
        // Reducing to LF first keeps an existing CR LF from becoming CR CR LF; mixed endings all
        // come out as CR LF.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        result = block_of(text.toUtf8(), true);
    } else if ((format == CF_BITMAP || format == CF_DIB) && mime->hasImage()) {
        QImage image = qvariant_cast<QImage>(mime->imageData());
        if (format == CF_DIB) {
            result = dib_of_image(image);
        } else {
            GdiObject o;
            o.type = OBJ_BITMAP;
            o.bitmap = std::make_shared<Bitmap>();
            o.bitmap->image = image.convertToFormat(QImage::Format_RGB32);
            result = gdi_new(std::move(o));
        }
    } else if (std::string name = mime_of(format); !name.empty() && mime->hasFormat(QString::fromStdString(name))) {
        result = block_of(mime->data(QString::fromStdString(name)), false);
    }
    if (result) c.fetched[format] = result;
    return result;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    if (!Startup()) return FALSE;
    Clipboard& c = board();
    // What this program has put on the clipboard counts at once, also before it closes the clipboard.
    if (owned() || (c.open && c.changed))
        return c.local.count(format) || (format == CF_DIB && c.local.count(CF_BITMAP));
    const QMimeData* mime = host::clipboard_get();
    if (!mime) return FALSE;
    if (format == CF_TEXT || format == CF_OEMTEXT) return mime->hasText();
    if (format == CF_BITMAP || format == CF_DIB) return mime->hasImage();
    std::string name = mime_of(format);
    return !name.empty() && mime->hasFormat(QString::fromStdString(name));
}

// The same name, compared case-sensitively, returns the same number. Numbers follow the order of
// registration and can differ between programs, which is why data is exchanged under the name.
UINT RegisterClipboardFormat(const char* name) {
    if (!name || !*name) return 0;
    Clipboard& c = board();
    std::string key = name;
    auto found = c.formats.find(key);
    if (found != c.formats.end()) return found->second;
    if (c.names.size() >= 0x3FFF) return 0;
    UINT id = first_registered_format + static_cast<UINT>(c.names.size());
    c.names.push_back(key);
    c.formats[key] = id;
    return id;
}

int GetClipboardFormatName(UINT format, char* buffer, int size) {
    Clipboard& c = board();
    if (!buffer || size <= 0 || format < first_registered_format || format - first_registered_format >= c.names.size())
        return 0;
    const std::string& name = c.names[format - first_registered_format];
    // One byte is kept for the terminating zero. A buffer of 5 takes four characters of a longer
    // name and the result is 4.
    int n = std::min<int>(size - 1, static_cast<int>(name.size()));
    std::memcpy(buffer, name.data(), static_cast<size_t>(n));
    buffer[n] = 0;
    return n;
}

static std::vector<UINT> available_formats() {
    std::vector<UINT> formats;
    for (UINT f : {UINT(CF_TEXT), UINT(CF_BITMAP), UINT(CF_DIB)})
        if (IsClipboardFormatAvailable(f)) formats.push_back(f);
    for (std::size_t i = 0; i < board().names.size(); ++i) {
        UINT f = first_registered_format + static_cast<UINT>(i);
        if (IsClipboardFormatAvailable(f)) formats.push_back(f);
    }
    return formats;
}

// Start with 0 and pass each result back in until 0 returns. The list is rebuilt on every call in
// the same order; with just a bitmap set here, the walk is CF_BITMAP, CF_DIB, 0.
UINT EnumClipboardFormats(UINT format) {
    if (!board().open) return 0;
    std::vector<UINT> formats = available_formats();
    if (format == 0) return formats.empty() ? 0 : formats.front();
    auto at = std::find(formats.begin(), formats.end(), format);
    return (at == formats.end() || at + 1 == formats.end()) ? 0 : *(at + 1);
}

int CountClipboardFormats() {
    return static_cast<int>(available_formats().size());
}

HWND GetClipboardOwner() {
    return owned() ? board().owner : 0;
}

}  // namespace win

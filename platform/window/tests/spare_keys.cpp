// Puts characters on unused keys of the X keyboard, and takes them off again, for tests that type them
// with xdotool. xdotool types a character that no key has by binding it to a key for that one keystroke
// and unbinding it at once; a program that reads the keyboard map late (on a busy machine) then finds the
// key empty and types nothing. A character that a key already has is typed with that key.
//   spare_keys bind TEXT        prints the keycodes given to the characters of TEXT (UTF-8) not on a key yet
//   spare_keys clear KEYCODE... leaves those keys empty again
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr xcb_keysym_t unicode_keysyms = 0x01000000;

struct Connection {
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    ~Connection() { xcb_disconnect(x); }
};

struct Mapping {
    xcb_keycode_t first = 0;
    int per_key = 0;
    std::vector<xcb_keysym_t> keysyms;
};

Mapping read_mapping(xcb_connection_t* x) {
    const xcb_setup_t* setup = xcb_get_setup(x);
    Mapping mapping;
    mapping.first = setup->min_keycode;
    const auto count = static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> reply(
        xcb_get_keyboard_mapping_reply(x, xcb_get_keyboard_mapping(x, mapping.first, count), nullptr), &std::free);
    if (!reply) return mapping;
    mapping.per_key = reply->keysyms_per_keycode;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply.get());
    mapping.keysyms.assign(keysyms, keysyms + xcb_get_keyboard_mapping_keysyms_length(reply.get()));
    return mapping;
}

// The keysym of a character: Latin-1 keysyms are their characters, others carry the code point.
xcb_keysym_t keysym_of(char32_t c) {
    if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF)) return c;
    return unicode_keysyms + c;
}

std::vector<char32_t> characters_of(const std::string& text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < text.size(); ++k) c = (c << 6) | (text[i + k] & 0x3F);
        out.push_back(c);
        i += length;
    }
    return out;
}

bool on_a_key(const Mapping& mapping, xcb_keysym_t keysym) {
    for (xcb_keysym_t k : mapping.keysyms)
        if (k == keysym) return true;
    return false;
}

void set_key(xcb_connection_t* x, const Mapping& mapping, xcb_keycode_t keycode, xcb_keysym_t keysym) {
    std::vector<xcb_keysym_t> row(static_cast<std::size_t>(mapping.per_key), 0);
    // Plain and shifted alike, so that the key types the character whatever the Shift key does.
    for (std::size_t column = 0; column < row.size() && column < 2; ++column) row[column] = keysym;
    xcb_change_keyboard_mapping(x, 1, keycode, static_cast<uint8_t>(mapping.per_key), row.data());
}

int bind(xcb_connection_t* x, const std::string& text) {
    Mapping mapping = read_mapping(x);
    if (mapping.per_key == 0) return 1;
    std::size_t key = 0;
    const char* separator = "";
    for (char32_t c : characters_of(text)) {
        const xcb_keysym_t keysym = keysym_of(c);
        if (on_a_key(mapping, keysym)) continue;
        // The next key with nothing on it.
        const auto per_key = static_cast<std::size_t>(mapping.per_key);
        while (key * per_key < mapping.keysyms.size() &&
               !std::all_of(mapping.keysyms.begin() + static_cast<long>(key * per_key),
                            mapping.keysyms.begin() + static_cast<long>((key + 1) * per_key),
                            [](xcb_keysym_t k) { return k == 0; }))
            ++key;
        if (key * per_key >= mapping.keysyms.size()) {
            std::fprintf(stderr, "spare_keys: no unused key is left\n");
            return 1;
        }
        const auto keycode = static_cast<xcb_keycode_t>(mapping.first + key);
        set_key(x, mapping, keycode, keysym);
        mapping.keysyms[key * per_key] = keysym;
        std::printf("%s%d", separator, keycode);
        separator = " ";
        ++key;
    }
    std::printf("\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || (std::strcmp(argv[1], "bind") != 0 && std::strcmp(argv[1], "clear") != 0)) {
        std::fprintf(stderr, "usage: spare_keys bind TEXT | spare_keys clear KEYCODE...\n");
        return 2;
    }
    Connection connection;
    if (xcb_connection_has_error(connection.x)) {
        std::fprintf(stderr, "spare_keys: no X server\n");
        return 1;
    }
    int status = 0;
    if (std::strcmp(argv[1], "bind") == 0) {
        status = bind(connection.x, argv[2]);
    } else {
        const Mapping mapping = read_mapping(connection.x);
        for (int i = 2; i < argc; ++i)
            set_key(connection.x, mapping, static_cast<xcb_keycode_t>(std::atoi(argv[i])), 0);
    }
    // The server has the new map before this program ends, and before the keys that follow are typed.
    std::free(xcb_get_input_focus_reply(connection.x, xcb_get_input_focus(connection.x), nullptr));
    return status;
}

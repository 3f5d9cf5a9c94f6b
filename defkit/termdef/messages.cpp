// The generator's messages: texts read by name from the message file of the platform or built in, the report they
// are written into, and the alert that shows a report.
#include "internal.h"

#include <platform/base/paths.h>
#include <viewkit/viewkit.h>

#include <cstring>
#include <filesystem>

namespace defkit::termdef {
namespace {

constexpr const char* message_type = "string";
constexpr const char* message_node = "string";
// The resource is loaded under message_node, and its text is the child "string" of that node,
// hence the doubled name.
constexpr const char* message_text_path = "string.string";
// The search routine is given the name without extension; the installed copy is opened under its
// full file name.
constexpr const char* message_base_name = "vz_x";  // the window layer's host is X
constexpr const char* message_file_name = "vz_x.res";
constexpr const char* installed_folder = "termdef";  // below the program's data directory
constexpr const char* search_product = "VK";         // the search path is the configuration value VK10
constexpr const char* search_version = "10";
constexpr const char* search_prefix = "vz";
constexpr int search_kind_resource = 1;
// Used for the built-in texts, including when a file text was looked for and not found.
constexpr uint16_t default_charset = 1;
constexpr const char* line_mark = "   ***   ";
constexpr const char* alert_title = "YVT Error";

// A message is looked up by name in the message file and falls back to the built-in text. The code
// matters just for the rows of messages; the constants with code 0 are picked directly.
struct Message {
    int code;
    const char* name;
    const char* text;
};

constexpr Message component_header = {0, "vzgcompdesc", "Resource Name: %s Type: componentfamily.\n"};
constexpr Message bindings_header = {0, "vzgbinddesc", "Resource Name: %s-%s Type: bindings.\n"};
constexpr Message token_line = {0, "vzgbinddeftoken", "Failed to parse token \"%s\".\n"};
constexpr Message no_token_line = {0, "vzgbinddefnotoken", "No key tokens in the binding.\n"};
constexpr Message unknown = {0, "vzgunknown", "Unknown error!!\n"};

// The "%s" marks are filled by position, so the arguments given to report_failure must follow the
// order of the text: for yvtMsgNoFamilyComponent the component comes first, then the family. A
// text from the message file has to keep that order as well.
constexpr Message messages[] = {
    {yvtMsgBindNoCommon, "vzgbindnocommon", "Missing \"common\" entry in component \"%s\".\n"},
    {yvtMsgFamilyNoCommon, "vzgcfnocommon", "Missing \"common\" entry in component %s.\n"},
    {yvtMsgNoFamilyComponent, "vzgcfnocomp", "Component \"%s\" not found\n in \"%s\" componentfamily resource.\n"},
    {yvtMsgMismatch, "vzgcfmismatch",
     "Component \"%s\" does not match with \ncorresponding component \"%s\" \nin \"%s\" componentfamily resource.\n"},
    {yvtMsgFamilyLeaf, "vzgcfleaf", "Non-leaf component \"%s\" is a leaf\nin \"%s\" componentfamily resource.\n"},
    {yvtMsgBindAction, "vzgbindloadaction", "Error while loading action name for entry %s\nin \"%s\" component.\n"},
    {yvtMsgBindString, "vzgbindloadbinding", "Error while loading binding string for entry %s\nin \"%s\" component.\n"},
    {yvtMsgUnknownAction, "vzgbindaction",
     "Failed to find action \"%s\"\nfor an entry in \"%s\"\nin \"%s\" componentfamily resource.\n"},
    {yvtMsgBadBinding, "vzgbinddef",
     "Error while parsing the binding string\n\"%s\"\nof an entry in component \"%s\".\n"},
    {yvtMsgFamilyAction, "vzgcfloadaction", "Error while loading action name for entry %s\nin \"%s\" component.\n"},
    {yvtMsgFamilyCode, "vzgcfloadcode", "Error while loading action code for entry %s\nin \"%s\" component.\n"},
    {yvtMsgNoComponent, "vzgbindnocomp", "Component \"%s\" not found.\n"},
    {yvtMsgNameTooLong, "vzgnametoolong", "Resource Name %s too long.\n"},
};

/// The message's text from the file with its character set, or nullopt.
std::optional<std::string> text_from_file(yvContext* context, kazFile* file, const char* name, uint16_t& charset) {
    kazNode* root = _KAZNCR(context);
    if (!root) return std::nullopt;
    std::string text;
    if (_KAZRGC(context, file, name, message_type, root, message_node) == 0 &&
        node_type(context, root, message_text_path) == kazTypeString)
        text = read_text(context, root, message_text_path, &charset).value_or(std::string());
    _KAZNDY(context, root, nullptr);
    if (text.empty()) return std::nullopt;
    return text;
}

/// The message file along the toolkit's search path, else the one installed with the library.
kazFile* open_message_file(yvContext* context) {
    // The installed path is the starting value, kept when the search cannot be set up or finds
    // nothing. A path that is found replaces it for good: if that file does not open, the result
    // is null and the installed one is not tried.
    std::string path = (base::program_data_dir() / installed_folder / message_file_name).string();
    uiSearchStatus status{};
    uiFileSearch search{};
    if (_SLFINDINIT(&status, &search)) {
        search.product = search_product;
        search.version = search_version;
        search.prefix = search_prefix;
        char found[4096];
        if (_SLFINDFILE(&status, &search, search_kind_resource, message_base_name, 0, 0, found, sizeof found) > 0)
            path = found;
        // The search is disposed of only where _SLFINDINIT succeeded.
        _SLFINDDISPOSE(&search);
    }
    kazFileOptions options{kazFilePath | kazFileAccess, path.c_str(), kazAccessRead, nullptr, nullptr, 0};
    return _KAZFOP(context, &options);
}

// Gives out a heap copy of the message and returns 0 when the text came from a file, 1 for the
// default text. The caller therefore has a text to release with _KAZCFR in both cases; out->text
// is null only when the copy failed.
int message_text(yvContext* context, kazFile* file, const char* name, uiString* out, const char* default_text) {
    *out = uiString{};
    std::string text = default_text ? default_text : "";
    bool from_file = false;
    uint16_t charset = default_charset;
    if (name) {
        // A file passed in is used and left open. Without one the message file is opened and
        // closed again within this call, so each message of a report repeats the search.
        kazFile* opened = file ? nullptr : open_message_file(context);
        if (file || opened)
            if (auto found = text_from_file(context, file ? file : opened, name, charset)) {
                text = std::move(*found);
                from_file = true;
            }
        if (opened) _KAZFCL(context, opened);
    }
    char* copy = copy_name(context, text);
    if (!copy) return 1;
    *out = uiString{copy, int16_t(std::min<size_t>(text.size(), INT16_MAX)), from_file ? charset : default_charset};
    return from_file ? 0 : 1;
}

/// Each "%s" of the template replaced by the next argument; nothing else in it is read.
std::string substitute(std::string_view format, const std::vector<std::string>& arguments) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
            if (next < arguments.size()) out += arguments[next++];
            ++i;
            continue;
        }
        out += format[i];
    }
    return out;
}

std::string message(yvContext* context, const Message& m, const std::vector<std::string>& arguments) {
    uiString text{};
    // The result is ignored because 1 just means that the built-in text was used. A failed copy
    // leaves a null text, which becomes an empty string below.
    message_text(context, nullptr, m.name, &text, m.text);
    std::string out = substitute(text.text ? std::string_view(text.text, size_t(text.length)) : "", arguments);
    // Released after the substitution, which reads the text through a view.
    _KAZCFR(context, const_cast<char*>(text.text));
    return out;
}

// Adds to the end of the report's fixed array and silently cuts what does not fit, keeping one
// byte for the NUL. The array must already hold a terminated text, so report_failure empties it
// before the first call.
void append(yvtReport* report, std::string_view text) {
    size_t length = strnlen(report->text, sizeof report->text);
    size_t room = sizeof report->text - 1 - length;
    size_t n = std::min(room, text.size());
    std::memcpy(report->text + length, text.data(), n);
    report->text[length + n] = '\0';
}

}  // namespace

void report_failure(yvContext* context, yvtReport* report, int code, const std::vector<std::string>& arguments,
                    const std::string& device, const std::string& family, const std::string* token) {
    if (!report) return;
    // These codes concern a component family, whose header names just the family; the others get
    // the bindings header with device and family, such as "Resource Name: vt220-vk2 Type:
    // bindings."
    const bool family_side = code == yvtMsgFamilyNoCommon || code == yvtMsgFamilyAction || code == yvtMsgFamilyCode;
    report->text[0] = '\0';
    // _YVTGEPR shows a report only when this flag is set.
    report->flag = 1;
    append(report, family_side ? message(context, component_header, {family})
                               : message(context, bindings_header, {device, family}));
    // A code without a row in the table is reported with the "unknown" text, so the header is
    // still followed by a message.
    const Message* found = &unknown;
    for (const Message& m : messages)
        if (m.code == code) found = &m;
    append(report, message(context, *found, arguments));
    // A bad binding gets a third line. With token "FOO" it reads: Failed to parse token "FOO". A
    // null or empty token gives the line about missing key tokens.
    if (code == yvtMsgBadBinding)
        append(report,
               token && !token->empty() ? message(context, token_line, {*token}) : message(context, no_token_line, {}));
}

}  // namespace defkit::termdef

using namespace defkit::termdef;

// Running out of memory must not leave this exported function as an exception, so it becomes 1. As
// 1 also stands for the default text, the caller tells the two apart by whether out->text is set.
DEFKIT_API int _YVTUMSG(yvContext* context, kazFile* file, const char* name, uiString* out, const char* default_text) {
    if (!context || !out) return 1;
    try {
        return message_text(context, file, name, out, default_text);
    } catch (const std::bad_alloc&) {
        return 1;
    }
}

DEFKIT_API void _YVTGEPR(yvContext* context, const yvtReport* report) {
    if (!context || !report || !report->flag) return;
    std::string_view text(report->text, strnlen(report->text, sizeof report->text));
    std::string shown;
    // Puts the mark before each line: "A\nB" becomes "   ***   A\n   ***   B\n". A newline at the
    // end of the report adds no empty line, since nothing is left to read after it, while an empty
    // line in the middle does get its mark.
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        shown += line_mark;
        shown += line;
        shown += '\n';
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    uiAlAttrs attributes{};
    attributes.mask = uiAlIcon | uiAlModality | uiAlButtons | uiAlYesLabel | uiAlMessage | uiAlTitle;
    attributes.icon = uiAlertStop;
    attributes.modality = uiAlertApplicationModal;
    attributes.buttons = uiAlertYes;
    attributes.yeslabel = uiString{"OK", uiLengthMeasured, 0};
    // The message points into shown, which therefore has to stay unchanged until the alert is
    // done.
    attributes.message = uiString{shown.c_str(), int16_t(std::min<size_t>(shown.size(), INT16_MAX)), 0};
    attributes.title = uiString{alert_title, uiLengthMeasured, 0};
    uiAlert* alert = _UIALC(context, &attributes);
    if (!alert) return;
    // The alert is run before it is destroyed; its result is not asked for, as there is one
    // button.
    _UIALRU(context, alert, nullptr);
    _UIALD(context, alert);
}

// Keeps typed records in a store file or a database, chosen by the connect text on the command line:
//   objstore_example file:notes.qzs          a store file (created when missing)
//   objstore_example @notes.db               SQLite
//   objstore_example user/pw@postgresql://host:port/db
//   objstore_example @odbc:DSN
// It adds three contacts, reads them back and prints them.
#include <objstore/session.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Stores three contacts through a descriptor table and prints what a fetch gives back. Contact is
// the layout in memory; contact_fields and contact_desc tell the store where its members lie, and
// storing, fetching and freeing the result use the same descriptor. main picks a file or a
// database from the target text, opens a session, registers the class if needed, then stores,
// commits, fetches and shuts down in that order. A step found to have failed goes through fail,
// which supplies the exit status.
struct Contact {
    int32_t id;
    char name[32];
    double balance;
};

// Each row ties a column name to a member by its offset, so a change to Contact needs the same
// change here; the 32 is the size of name.
const qzsFieldD contact_fields[] = {
    {"ID", offsetof(Contact, id), qzsSb4, nullptr, 0, 0, 1},
    {"NAME", offsetof(Contact, name), qzsTextArr, nullptr, 32, 0, 0},
    {"BALANCE", offsetof(Contact, balance), qzsDouble, nullptr, 0, 0, 0},
};
// The 3 must equal the number of rows in contact_fields.
const qzsStrcD contact_desc = {"CONTACTS", 3, sizeof(Contact), contact_fields};

int fail(yvContext* context, qzsSession* session, const char* what) {
    char message[256] = {};
    int16_t code = 0, sub = 0;
    if (session) _QZSERR(context, session, &code, &sub, message, sizeof message);
    std::fprintf(stderr, "%s failed (%d/%d) %s\n", what, code, sub, message);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string target = argc > 1 ? argv[1] : "file:contacts.qzs";
    yvContext* context = _YVCNC();
    qzsOpenOpts options{};
    options.flags = qzsOptKind | qzsOptArraySize;
    options.array_size = 100;
    // Declared outside the branch because options.file_name points into this string and _QZSOPN
    // still gets those options later.
    std::string file;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // file:notes.qzs leaves notes.qzs after five characters.
    if (target.rfind("file:", 0) == 0) {
        file = target.substr(5);
        options.kind = qzsKindFile;
        options.flags |= qzsOptFileName;
        options.file_name = file.c_str();
        _QZSINI(context, &options);
        if (std::FILE* f = std::fopen(file.c_str(), "rb"))
            std::fclose(f);
        else if (_QZSCRE(context, &options) != 1)
            return fail(context, nullptr, "creating the store file");
    } else {
        options.kind = qzsKindDatabase;
        options.flags |= qzsOptLogon;
        options.logon = target.c_str();
        if (_QZSCRE(context, &options) != 1) return fail(context, nullptr, "creating the repository");
    }
    qzsSession* session = _QZSOPN(context, &options);
    if (!session) return fail(context, nullptr, "opening the session");
    // A class is made once; a store that has it already keeps it.
    bool known = _QZSTFD(context, session, "CONTACTS") > 0;
    if (!known && _QZSTCR(context, session, "CONTACTS", "people we write to", &contact_desc) <= 0 &&
        options.kind == qzsKindFile)
        return fail(context, session, "registering the class");

    Contact people[3] = {{1, "Ada Rook", 12.5}, {2, "Bo Lindqvist", -3.25}, {3, "Cy O'Hara", 0}};
    // Room for the struct plus three pointers. They refer to people on the stack, so only the
    // array is freed later.
    auto* array = static_cast<qzsObjArray*>(_QZSMAL(context, session, sizeof(qzsObjArray) + 3 * sizeof(void*)));
    array->count = 3;
    for (int i = 0; i < 3; ++i) array->objects[i] = &people[i];
    if (_QZSAIN(context, session, "CONTACTS", array, &contact_desc, 100, nullptr) != 1)
        return fail(context, session, "storing the contacts");
    _QZSMFR(context, session, array);
    if (_QZSCMT(context, session) != 1) return fail(context, session, "committing");

    qzsQDesc all{0, 1, nullptr};  // every row, in the order of the first field
    qzsObjArray* found = nullptr;
    if (_QZSFET(context, session, "CONTACTS", &found, &contact_desc, &all) != 1)
        return fail(context, session, "reading the contacts");
    for (uint32_t i = 0; i < found->count; ++i) {
        auto* c = static_cast<Contact*>(found->objects[i]);
        std::printf("%3d  %-20s %10.2f\n", c->id, c->name, c->balance);
    }
    _QZSMAF(context, session, found, &contact_desc);
    // The result is kept so that the rest of the teardown still runs before it decides the exit
    // status.
    int closed = _QZSCLS(context, session);
    _QZSTRM(context);
    _YVCND(context);
    return closed == 1 ? 0 : 1;
}

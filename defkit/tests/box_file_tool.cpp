// Saves a dialog laid out with a box into a resource file ("save FILE UNIT", UNIT a coordinate unit kind), or
// loads it into a new window ("load FILE"); both print the box's attributes, its stack tree and the views it
// holds, so that a test can compare what one process saved with what another loaded.
//
// The views inside the box are rows of `members`: a new control is added there with a function that makes it
// and one that describes its attributes.
#include <defkit/box.h>
#include <defkit/defkit.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// One row of the table: `name` is given to the view as its resource name and is also the key
// `describe` looks it up by, so each row needs its own.
struct Member {
    const char* name;
    uiView* (*make)(yvContext*, uiView* box);
    std::string (*describe)(yvContext*, uiView*);
};

// Makes the view without a resource name; `make_dialog` names it for a member and leaves it
// unnamed for the anonymous stack.
uiView* make_label(yvContext* context, uiView* box) {
    uiViewAttrs place{};
    place.mask = uiVwOuterSize;
    place.outerwd = 90;
    place.outerht = 20;
    uiLbAttrs label{};
    label.mask = uiLbLabel;
    label.label = uiString{"Sample rate:", -1, 0};
    return _UILBC(context, box, &place, &label);
}

std::string describe_label(yvContext* context, uiView* view) {
    uiLbAttrs label{};
    label.mask = uiLbLabel;
    if (_UILBG(context, view, &label) != uiOk) return "unreadable";
    // The text is copied into a string of its own before _UILBF gets the attributes back, and a
    // null text reads as an empty label.
    std::string text = "label \"" + std::string(label.label.text ? label.label.text : "") + "\"";
    _UILBF(context, &label);
    return text;
}

const Member members[] = {
    {"rate", make_label, describe_label},
};

// Writes each spring as slot:natural/shrink/stretch/elasticity, so a gap of 12 that stretches
// without limit ends in ":12/0/-1/0". An empty list gives "[]".
std::string springs_of(const wgbxSpring* springs, uint16_t count) {
    std::string text = "[";
    for (uint16_t i = 0; i < count; ++i) {
        const wgbxSpring& s = springs[i];
        char one[64];
        std::snprintf(one, sizeof one, "%s%d:%d/%d/%d/%d", i ? " " : "", s.slot, s.natural, s.shrink, s.stretch,
                      s.elasticity);
        text += one;
    }
    return text + "]";
}

// Prints the stack's own line, then its children in order, each level indented by two more spaces.
// A stack whose attributes can't be read prints nothing, and its children are skipped too.
void describe_stack(yvContext* context, wgbxStack* stack, int depth) {
    wgbxStackAttrs a{};
    a.mask = wgbxStKind | wgbxStSprings | wgbxStView | wgbxStUseBaseline | wgbxStDimensions | wgbxStChildSprings;
    if (_WGBXTG(context, stack, &a) != 0) return;
    // Indexed by the stack's kind, so the order must follow the values of the kind constants; a
    // kind of 4 or more falls back to "?".
    static const char* kinds[] = {"?", "view", "column", "row"};
    std::printf("%*s%s dims %d springs %s", depth * 2, "", kinds[a.kind < 4 ? a.kind : 0], a.dimensions,
                springs_of(a.springs, a.springcnt).c_str());
    if (a.kind == wgbxViewStack) {
        // Zeroed so that an unnamed view prints as nothing. The line then ends in the space after
        // "view", which is how box_resource_test.cpp recognises such stacks; a stack without a
        // view prints "(none)" instead.
        char name[kazResourceNameSize] = {};
        if (a.view) _KAZUVGN(context, a.view, name);
        std::printf(" baseline %d view %s\n", a.usebaseline, a.view ? name : "(none)");
    } else {
        std::printf(" children springs %s\n", springs_of(a.csprings, a.cspringcnt).c_str());
    }
    // Only the two spring lists are handed to _WGBXTF, and only once both have been printed.
    a.mask = wgbxStSprings | wgbxStChildSprings;
    _WGBXTF(context, &a);
    for (wgbxStack* child = _WGBXTFD(context, stack, wgbxRelFirstChild); child;
         child = _WGBXTFD(context, child, wgbxRelNext))
        describe_stack(context, child, depth + 1);
}

// The output of two processes is compared as text, so print only values that survive saving, never
// pointers or anything else that differs between runs.
void describe(yvContext* context, uiView* box) {
    wgbxAttrs a{};
    a.mask = 0xFE;
    _WGBXG(context, box, &a);
    std::printf("box resize %d remap %d policy %d/%d tolerance %d:%u %d:%u direction %d\n", a.canresize, a.canremap,
                a.lpolicy, a.rpolicy, a.wtolerance.unit, a.wtolerance.value, a.htolerance.unit, a.htolerance.value,
                a.layoutdirection);
    describe_stack(context, _WGBXGC(context, box), 0);
    // A member that isn't found still gets a line, so a view lost in loading shows up as a
    // difference.
    for (const Member& member : members)
        if (uiView* view = _KAZUVF(context, box, member.name))
            std::printf("%s: %s\n", member.name, member.describe(context, view).c_str());
        else
            std::printf("%s: missing\n", member.name);
}

uiView* make_dialog(yvContext* context, uiView* content) {
    wgbxAttrs a{};
    a.mask = wgbxCanRemap | wgbxLayoutPolicy | wgbxWidthTolerance | wgbxHeightTolerance;
    a.canremap = 0;
    a.lpolicy = wgbxNaturalBeyondBothTolerances;
    // The tolerances differ in unit, so the saved form has to carry the unit as well as the value.
    a.wtolerance = {wgbxTolPixels, 25};
    a.htolerance = {wgbxTolPercent, 10};
    uiViewAttrs place{};
    place.mask = uiVwInnerSize;
    place.innerwd = 300;
    place.innerht = 200;
    uiView* box = _WGBXC(context, content, &place, &a);
    if (!box) return nullptr;
    _KAZUVSN(context, box, "dialog");
    // A column with a margin of 12 around everything and an unbounded gap before a row of the members.
    wgbxSpring column_springs[] = {
        {wgbxSpSlot | wgbxSpNatural | wgbxSpShrink | wgbxSpStretch, wgbxGapBeforeFirst, 12, 0, -1, 0},
        {wgbxSpSlot | wgbxSpNatural | wgbxSpShrink | wgbxSpStretch, wgbxGapAfterLast, 12, 0, 0, 0},
    };
    // These go to the column's child springs. Each mask leaves out some fields, whose zeros here
    // are only fillers: shrink and stretch on the left, stretch and elasticity on the right.
    wgbxSpring row_margins[] = {
        {wgbxSpSlot | wgbxSpNatural | wgbxSpElasticity, wgbxGapLeft, 12, 0, 0, 5},
        {wgbxSpSlot | wgbxSpNatural | wgbxSpShrink, wgbxGapRight, 12, -1, 0, 0},
    };
    wgbxStackAttrs column{};
    column.mask = wgbxStKind | wgbxStSprings | wgbxStChildSprings;
    column.kind = wgbxColumn;
    // The counts must be kept equal to the lengths of the two arrays.
    column.springcnt = 2;
    column.springs = column_springs;
    column.cspringcnt = 2;
    column.csprings = row_margins;
    if (_WGBXTS(context, _WGBXGC(context, box), &column) != 0) return nullptr;
    wgbxAlignedAttrs row{};
    row.mask = wgbxAlAlignment | wgbxAlSpacing;
    row.alignment = wgbxBaseline;
    row.spacing = 8;
    wgbxStack* members_row = _WGBXAC(context, _WGBXGC(context, box), wgbxLastChild, &row);
    for (const Member& member : members) {
        uiView* view = member.make(context, box);
        if (!view) return nullptr;
        _KAZUVSN(context, view, member.name);
        wgbxStackAttrs stack{};
        stack.mask = wgbxStKind | wgbxStView | wgbxStUseBaseline;
        stack.kind = wgbxViewStack;
        stack.view = view;
        stack.usebaseline = 1;
        if (!_WGBXTC(context, members_row, wgbxLastChild, &stack)) return nullptr;
    }
    // A view stack whose view has no resource name is saved without it, and not rebuilt.
    wgbxStackAttrs anonymous{};
    anonymous.mask = wgbxStKind | wgbxStView;
    anonymous.kind = wgbxViewStack;
    anonymous.view = make_label(context, box);
    _WGBXTC(context, members_row, wgbxLastChild, &anonymous);
    return box;
}

kazFile* open_file(yvContext* context, const char* path, bool create) {
    kazFileOptions options{};
    options.mask = kazFilePath;
    options.path = path;
    return create ? _KAZFCR(context, &options) : _KAZFOP(context, &options);
}

// Each step that can fail has its own exit code, 2 to 6 here, 7 to 9 in `load` and 1 in `main`, so
// the status tells where a run stopped.
int save(yvContext* context, const char* path, uint8_t unit) {
    uiWindow* window = _UIWNC(context, nullptr);
    uiView* box = window ? make_dialog(context, _UIWNGC(context, window)) : nullptr;
    if (!box) return 2;
    describe(context, box);
    // Set before the view is written to the tree, as lengths are stored in this unit. In
    // hundredths of an inch a gap of 12 pixels is 12.5, stored as 13, which is 12.48 pixels and
    // reads back as 12.
    _KAZUKSS(context, unit);
    kazNode* tree = _KAZNCR(context);
    if (_KAZUVSV(context, box, tree, "dialog") != 0) return 3;
    kazFile* file = open_file(context, path, true);
    if (!file || _KAZRCR(context, file, "dialog", "VIEW") != 0) return 4;
    if (_KAZRSC(context, file, "dialog", "VIEW", tree, "dialog") != 0) return 5;
    if (_KAZFCO(context, file) != 0) return 6;
    _KAZFCL(context, file);
    _KAZNDY(context, tree, nullptr);
    return 0;
}

// Takes no unit, because the stored lengths carry theirs.
int load(yvContext* context, const char* path) {
    kazFile* file = open_file(context, path, false);
    if (!file) return 7;
    uiWindow* window = _UIWNC(context, nullptr);
    kazNode* tree = _KAZNCR(context);
    if (_KAZRGC(context, file, "dialog", "VIEW", tree, "dialog") != 0) return 8;
    uiView* box = nullptr;
    if (_KAZUVLD(context, &box, _UIWNGC(context, window), tree, "dialog") != 0 || !box) return 9;
    // File and tree are gone before the box is described, so what is printed comes from the
    // rebuilt views alone.
    _KAZFCL(context, file);
    _KAZNDY(context, tree, nullptr);
    describe(context, box);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 1;
    // The last argument of 0 keeps a platform the caller has already set. This must come before
    // the user interface starts, when Qt picks its platform.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (_SSUIAPST(7, 0, 1) != uiOk) return 1;
    yvContext* context = _YVCNC();
    if (_UIAPST(context, nullptr) != uiOk || _UIWSST(context, nullptr) != uiOk) return 1;
    if (_KAZSU(context, nullptr) != 0 || _KAZUSU(context) != 0 || _KAZUCSI(context) != 0) return 1;
    if (_WGBXSU(context) != 0 || _WGBXREG(context) != 0) return 1;
    // Any word other than "save" loads. A missing or non-numeric unit becomes 0, and the cast
    // keeps the low eight bits, so 256 is 0 too.
    int result = std::strcmp(argv[1], "save") == 0
                     ? save(context, argv[2], static_cast<uint8_t>(argc > 3 ? std::atoi(argv[3]) : 0))
                     : load(context, argv[2]);
    // Shuts down in the reverse order of the start above; the result is kept until then so that
    // failed runs pass through here as well.
    _KAZUSD(context);
    _KAZSD(context);
    _UIWSSH(context);
    _UIAPSH(context);
    _YVCND(context);
    return result;
}

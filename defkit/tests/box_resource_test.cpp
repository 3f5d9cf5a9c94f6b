// The box saved and loaded: by two processes through a resource file, in pixels and in hundredths of an inch;
// the details of its saved form; and damaged saved forms, which must load with an error and never crash.
#include "controls_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>

namespace {

std::string run(const std::string& command, int& status) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    status = pclose(pipe);
    return output;
}

/// The lines of a description, without those of view stacks whose view has no resource name: those are saved
/// without their view and are not rebuilt.
std::string without_unnamed(const std::string& text) {
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line))
        if (line.find(" view ") == std::string::npos || line.back() != ' ') out += line + "\n";
    return out;
}

class BoxResources : public ControlsTest {
  protected:
    /// A box holding a row with a label, saved below root as "dialog".
    uiView* save_dialog() {
        uiView* box = make_box(content, nullptr, 200, 80);
        uiLbAttrs text{};
        text.mask = uiLbLabel;
        text.label = uiString{"Volume", -1, 0};
        uiViewAttrs size{};
        size.mask = uiVwOuterSize;
        size.outerwd = 60;
        size.outerht = 20;
        uiView* label = _UILBC(context, box, &size, &text);
        _KAZUVSN(context, label, "volume");
        wgbxSpring gap{wgbxSpSlot | wgbxSpNatural | wgbxSpStretch, wgbxGapLeft, 6, 0, -1, 0};
        wgbxStackAttrs springs{};
        springs.mask = wgbxStSprings | wgbxStChildSprings;
        springs.springcnt = 1;
        springs.springs = &gap;
        springs.cspringcnt = 1;
        springs.csprings = &gap;
        EXPECT_EQ(_WGBXTS(context, _WGBXGC(context, box), &springs), 0);
        wgbxStack* row = _WGBXTC(context, _WGBXGC(context, box), wgbxLastChild, &springs);
        _WGBXTS(context, view_stack(row, label), &springs);
        EXPECT_EQ(_KAZUVSV(context, box, root, "dialog"), 0) << ::testing::PrintToString(pushed());
        return box;
    }
    /// Loads "dialog" from root into the content view: the registry's code; the view is destroyed again.
    int load_dialog(kazNode* from) {
        uiView* view = nullptr;
        int code = _KAZUVLD(context, &view, content, from, "dialog");
        if (view) {
            _KAZUVDP(context, view);
            _UIVWD(context, view);
            serve();
        }
        return code;
    }
};

TEST_F(BoxResources, ADialogSavedByOneProcessLoadsInAnother) {
    const std::string tool = std::string(QUERLINE_BINARY_DIR) + "/tests/defkit_box_file";
    for (int unit : {kazUnitPixels, kazUnitHundredthsInch}) {
        auto path = std::filesystem::temp_directory_path() /
                    ("defkit-box-" + std::to_string(::getpid()) + "-" + std::to_string(unit) + ".res");
        std::filesystem::remove(path);
        int status = -1;
        std::string saved = run(tool + " save " + path.string() + " " + std::to_string(unit), status);
        ASSERT_EQ(status, 0) << saved;
        std::string loaded = run(tool + " load " + path.string(), status);
        EXPECT_EQ(status, 0);
        EXPECT_NE(saved.find("-1/"), std::string::npos);  // unbounded springs are part of it
        EXPECT_EQ(loaded, without_unnamed(saved)) << "unit " << unit;

        // The springs were stored in the unit asked for, the unbounded ones as -1.
        kazFileOptions options{};
        options.mask = kazFilePath;
        options.path = path.c_str();
        kazFile* file = _KAZFOP(context, &options);
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(_KAZRGC(context, file, "dialog", "VIEW", root, "dialog"), 0);
        kazNode* first = _KAZNFD(context, root, "dialog.attrs.contentstack.springs.@first");
        ASSERT_NE(first, nullptr);
        kazMeasure natural{}, stretch{};
        ASSERT_EQ(_KAZNGL(context, first, "natural", &natural), 0);
        ASSERT_EQ(_KAZNGL(context, first, "stretch", &stretch), 0);
        EXPECT_EQ(natural.unit, unit);
        EXPECT_EQ(natural.value, unit == kazUnitPixels ? 12 : 13);  // 12 pixels at 96 per inch: 12.5 hundredths
        EXPECT_EQ(stretch.value, -1);
        _KAZFCL(context, file);
        std::filesystem::remove(path);
    }
}

TEST_F(BoxResources, SavedFormDetails) {
    save_dialog();
    // A tolerance of another unit fails the attribute save.
    wgbxAttrs odd{};
    odd.mask = wgbxWidthTolerance;
    odd.wtolerance = {7, 1};
    EXPECT_EQ(_WGBXRSA(context, nullptr, &odd, root, "odd"), 1);

    // Without a saved direction the design's is taken.
    ASSERT_EQ(_KAZNDY(context, root, "dialog.attrs.layoutdirection"), 0);
    ASSERT_NE(_KAZNSEW(context, _KAZNCT(context, root, "dialog.designlayout"), "designlayout", uiOrderRightToLeft),
              nullptr);
    uiView* view = nullptr;
    ASSERT_EQ(_KAZUVLD(context, &view, content, root, "dialog"), 0);
    wgbxAttrs got{};
    got.mask = wgbxLayoutDirection;
    ASSERT_EQ(_WGBXG(context, view, &got), 0);
    EXPECT_EQ(got.layoutdirection, uiOrderRightToLeft);

    // A count above what the list holds reads what is there.
    kazNode* row_record = _KAZNFD(context, root, "dialog.attrs.contentstack.childstacks.@first");
    ASSERT_NE(row_record, nullptr);
    ASSERT_NE(_KAZNSUW(context, row_record, "springcnt", 3), nullptr);
    uiView* again = nullptr;
    ASSERT_EQ(_KAZUVLD(context, &again, content, root, "dialog"), 0);
    wgbxStackAttrs row{};
    row.mask = wgbxStSprings;
    ASSERT_EQ(_WGBXTG(context, _WGBXTFD(context, _WGBXGC(context, again), wgbxRelFirstChild), &row), 0);
    EXPECT_EQ(row.springcnt, 1);
    _WGBXTF(context, &row);

    // Unbounded springs stay -1 in a unit whose conversion would round them away.
    _KAZUKSS(context, kazUnitCells);
    ASSERT_EQ(_KAZUVSV(context, again, root, "cells"), 0);
    kazMeasure stretch{};
    ASSERT_EQ(_KAZNGL(context, root, "cells.attrs.contentstack.childstacks.@first.springs.@first.stretch", &stretch),
              0);
    EXPECT_EQ(stretch.unit, kazUnitCells);
    EXPECT_EQ(stretch.value, -1);
    uiView* cells = nullptr;
    ASSERT_EQ(_KAZUVLD(context, &cells, content, root, "cells"), 0);
    row.mask = wgbxStSprings;
    ASSERT_EQ(_WGBXTG(context, _WGBXTFD(context, _WGBXGC(context, cells), wgbxRelFirstChild), &row), 0);
    ASSERT_EQ(row.springcnt, 1);
    EXPECT_EQ(row.springs[0].stretch, -1);
    _WGBXTF(context, &row);
    _KAZUKSS(context, kazUnitPixels);
}

TEST_F(BoxResources, CountsAndIndexesFromAFileAreBounded) {
    save_dialog();
    struct Case {
        const char* path;
        int value;
        int code;  // of the load
    } cases[] = {
        {"dialog.attrs.contentstack.springs.@first.direction", 8, 1},  // no slot 8
        {"dialog.attrs.contentstack.springs.@first.direction", 200, 1},
        {"dialog.attrs.contentstack.springcnt", 65535, 0},  // bounded by the list
        {"dialog.attrs.contentstack.cspringcnt", 9, 0},
    };
    for (const Case& c : cases) {
        kazNode* copy = _KAZNCR(context);
        ASSERT_EQ(_KAZNCP(context, copy, "dialog", root, "dialog"), 0);
        if (std::strstr(c.path, "direction"))
            _KAZNSU1(context, copy, c.path, uint16_t(c.value));
        else
            _KAZNSUW(context, copy, c.path, uint16_t(c.value));
        EXPECT_EQ(load_dialog(copy), c.code) << c.path << " " << c.value;
        _KAZNDY(context, copy, nullptr);
    }
    // A view name of another node type, or longer than any name, finds no view: the stack is skipped.
    kazNode* element = _KAZNFD(context, root, "dialog.attrs.contentstack.childstacks.@first.childstacks.@first");
    ASSERT_NE(element, nullptr);
    ASSERT_NE(_KAZNSB(context, element, "view", 6, "volume"), nullptr);
    EXPECT_EQ(load_dialog(root), 0);
    ASSERT_NE(_KAZNSC(context, element, "view", std::string(300, 'v').c_str()), nullptr);
    EXPECT_EQ(load_dialog(root), 0);
}

struct Bytes {
    std::string data;
    size_t at = 0;
};

void collect(yvContext*, void* user, uint32_t count, kazStreamWriter* writer) {
    static_cast<Bytes*>(user)->data.append(reinterpret_cast<const char*>(writer->data), count);
}

void refill(yvContext*, void* user, uint32_t capacity, kazStreamReader* reader) {
    auto* bytes = static_cast<Bytes*>(user);
    size_t count = std::min<size_t>(capacity, bytes->data.size() - bytes->at);
    std::memcpy(reader->data, bytes->data.data() + bytes->at, count);
    bytes->at += count;
    reader->fill = uint32_t(count);
}

/// Every node below `node`, as paths from `prefix`.
void paths_below(yvContext* context, kazNode* node, const std::string& prefix, std::vector<std::string>& out) {
    for (kazNode* child = _KAZNFD(context, node, "@first"); child; child = _KAZNFD(context, child, "@next")) {
        char name[256] = {};
        uint16_t length = 0;
        char* text = name;
        if (_KAZNNM(context, node, child, sizeof name, &length, &text) != 0) continue;
        std::string path = prefix + "." + name;
        out.push_back(path);
        paths_below(context, child, path, out);
    }
}

TEST_F(BoxResources, DamagedSavedFormsLoadWithAnErrorAndNeverCrash) {
    save_dialog();
    Bytes packed;
    ASSERT_EQ(_KAZSNW(context, root, "dialog", &packed, collect, nullptr, kazStreamPlain), 0);
    ASSERT_EQ(load_dialog(root), 0);

    // Every node of the saved form taken out, or replaced by a value of each of several types.
    std::vector<std::string> paths;
    paths_below(context, _KAZNFD(context, root, "dialog"), "dialog", paths);
    ASSERT_GT(paths.size(), 30u);
    int refused = 0;
    for (const std::string& path : paths) {
        for (int change = 0; change < 5; ++change) {
            kazNode* copy = _KAZNCR(context);
            ASSERT_EQ(_KAZNCP(context, copy, "dialog", root, "dialog"), 0);
            switch (change) {
                case 0:
                    _KAZNDY(context, copy, path.c_str());
                    break;
                case 1:
                    _KAZNSUW(context, copy, path.c_str(), 65535);
                    break;
                case 2:
                    _KAZNSC(context, copy, path.c_str(), "x");
                    break;
                case 3:
                    _KAZNCL(context, copy, path.c_str());
                    break;
                default:
                    _KAZNCT(context, copy, path.c_str());
                    break;
            }
            refused += load_dialog(copy) != 0;
            _KAZNDY(context, copy, nullptr);
        }
    }
    EXPECT_GT(refused, 0);

    // The packed form cut short and overwritten.
    std::mt19937 random(25);
    for (int round = 0; round < 400; ++round) {
        Bytes damaged{packed.data};
        if (round % 2)
            damaged.data.resize(random() % damaged.data.size());
        else
            for (int i = 0, n = 1 + int(random() % 6); i < n; ++i)
                damaged.data[random() % damaged.data.size()] = char(random());
        kazNode* copy = _KAZNCR(context);
        if (_KAZSNR(context, copy, "dialog", &damaged, refill, nullptr, kazStreamPlain) == 0) load_dialog(copy);
        _KAZNDY(context, copy, nullptr);
    }
    clear_errors();
}

}  // namespace

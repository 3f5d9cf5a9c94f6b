// Loading control files and listing their models through the exported names, with a control file built
// from C in this folder.
#include <gtest/gtest.h>
#include <vbxhost/vbxhost.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path controls = fs::path(QUERLINE_BINARY_DIR) / "tests" / "controls";

struct Host : ::testing::Test {
    yvContext* context = nullptr;
    fs::path scratch;
    fs::path log;

    void SetUp() override {
        static bool registered = _SSUIAPST(7, 0, 1) == uiOk;
        ASSERT_TRUE(registered);
        context = _YVCNC();
        ASSERT_EQ(_UIAPST(context, nullptr), uiOk);
        scratch = fs::temp_directory_path() / ("vbxhost-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(scratch);
        log = scratch / "calls.log";
        setenv("VBXTEST_LOG", log.c_str(), 1);
        unsetenv("VBXTEST_FAIL");
    }
    void TearDown() override {
        unsetenv("VBXTEST_LOG");
        unsetenv("VBXTEST_FAIL");
        fs::remove_all(scratch);
        ASSERT_EQ(_UIAPSH(context), uiOk);
        EXPECT_EQ(_YVCND(context), 0);
    }

    std::vector<std::string> calls() const {
        std::ifstream in(log);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Lists the classes of `file`; the names, or the status as the only element prefixed with '#'.
    std::vector<std::string> classes(const std::string& file) {
        uiString name{const_cast<char*>(file.c_str()), int16_t(file.size()), uiCharsetLiteral};
        int16_t count = -1;
        uiString* array = reinterpret_cast<uiString*>(1);
        auto status = _UIVBCNE(context, &name, &count, &array);
        if (status != uivbOk) {
            EXPECT_EQ(count, 0);
            EXPECT_EQ(array, nullptr);
            return {"#" + std::to_string(status)};
        }
        std::vector<std::string> names;
        for (int16_t i = 0; i < count; ++i) names.emplace_back(array[i].text, size_t(array[i].length));
        EXPECT_EQ(_UIVBCNF(context, count, array), uivbOk);
        return names;
    }
};

TEST_F(Host, ListsModelsInRegistrationOrderAndTerminatesOnce) {
    auto file = (controls / "models.VBX").string();
    EXPECT_EQ(classes(file), (std::vector<std::string>{"Dial", "DialSmall", "Meter", "Painter"}));
    EXPECT_EQ(calls(), (std::vector<std::string>{"init", "term"}));
    // A name without '.' gets the suffix.
    EXPECT_EQ(classes((controls / "models").string()).size(), 4u);
    EXPECT_EQ(calls().size(), 4u);
}

TEST_F(Host, FailedInitialisationHandsOutWhatWasRegistered) {
    setenv("VBXTEST_FAIL", "1", 1);
    EXPECT_EQ(classes((controls / "models.VBX").string()), (std::vector<std::string>{"Dial"}));
    EXPECT_EQ(calls(), (std::vector<std::string>{"init", "term"}));
}

TEST_F(Host, RefusesFilesThatAreNotControlsOfThisMachine) {
    const std::string unusable = "#" + std::to_string(uivbFileUnusable);
    // Text with the suffix.
    std::ofstream(scratch / "text.VBX") << "MZ this is not a shared object\n";
    // This machine's control, with its machine number changed: refused before any of it is loaded.
    std::ifstream in(controls / "models.VBX", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 20u);
    bytes[18] = char(bytes[18] ^ 0x55);
    std::ofstream(scratch / "foreign.VBX", std::ios::binary) << bytes;
    // A truncated header.
    std::ofstream(scratch / "short.VBX", std::ios::binary) << bytes.substr(0, 10);

    for (auto name : {"text.VBX", "foreign.VBX", "short.VBX", "missing.VBX"})
        EXPECT_EQ(classes((scratch / name).string()), std::vector<std::string>{unusable}) << name;
    EXPECT_EQ(classes(""), std::vector<std::string>{unusable});
    // A name that is too long is refused, never cut to a shorter name that might exist.
    auto long_name = (controls / "models.VBX").string() + std::string(130, 'x');
    EXPECT_EQ(classes(long_name), std::vector<std::string>{unusable});
    EXPECT_TRUE(calls().empty());
}

TEST(HostInterface, VersionAndRegistrationWithoutHook) {
    EXPECT_EQ(VBGETVERSION(), VB_HOST_VERSION);
    VBMODEL model{};
    EXPECT_EQ(VBREGISTERMODEL(0, &model), 1);
    EXPECT_EQ(VBREGISTERMODEL(0, nullptr), 0);
}

}  // namespace

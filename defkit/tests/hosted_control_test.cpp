// A control of the real custom-control host saved and loaded through the resource manager's bridge; the host is
// linked here, so it is loaded from the start.
#include "serial_fixture.h"

#include <vbxhost/vbxhost.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A control file named in a resource is looked for along VBXHOST_PATH, never by a path of its own.
const std::string controls = (std::filesystem::path(QUERLINE_BINARY_DIR) / "controls").string();
const std::string gauge_file = "gauge.VBX";

struct HostedControl : SerialTest {
    void SetUp() override {
        setenv("VBXHOST_PATH", controls.c_str(), 1);
        SerialTest::SetUp();
        kazClassOps ops{0x77, _KAZUUSV, _KAZUUSA, _KAZUULV, nullptr, _KAZUULA, sizeof(kazVbAttrs), _KAZUUFR};
        uiString name{"VBXControl", -1, 0};
        ASSERT_EQ(_KAZUCSS(context, &name, &ops), 0);
        content = _UIWNGC(context, make_window());
    }
    uiView* content = nullptr;
};

TEST_F(HostedControl, AGaugeIsSavedWithItsControlFileAndLoadsAgain) {
    uivbAttrs attributes{};
    attributes.mask = uivbFile | uivbClassName;
    attributes.file = uiString{gauge_file.c_str(), -1, 0};
    attributes.class_name = uiString{"Gauge", -1, 0};
    uiViewAttrs generic{};
    uiView* gauge = _UIVBC(context, content, &generic, &attributes);
    ASSERT_NE(gauge, nullptr);
    ASSERT_EQ(_KAZUVSV(context, gauge, root, "gauge"), 0);
    yvString file{};
    ASSERT_EQ(_KAZNGSG(context, root, "gauge.attrs.vbxname", &file), 0);
    EXPECT_EQ(std::string(file.text, file.length), gauge_file);
    _KAZCFR(context, file.text);

    uiView* loaded = nullptr;
    ASSERT_EQ(_KAZUVLD(context, &loaded, content, root, "gauge"), 0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(_UIVWGC(context, loaded), _UIVBVC());
    uivbAttrs read{};
    read.mask = uivbFile;
    ASSERT_EQ(_UIVBG(context, loaded, &read), 0);
    EXPECT_EQ(std::string(read.file.text), gauge_file);
    _UIVBF(context, &read);
}

}  // namespace

// Hosted controls and document containers, saved and loaded through the bridges to libraries that the resource
// manager never loads itself; the stand-in libraries register themselves when a test "loads" them.
#include "libraries/test_libraries.h"
#include "serial_fixture.h"

#include <platform/window/api.h>

#include <string>

namespace {

struct Bridges : SerialTest {
    void SetUp() override {
        SerialTest::SetUp();
        ASSERT_EQ(win::GetModuleHandle("VBXHOST"), 0) << "an earlier test left the host loaded";
        ASSERT_EQ(win::GetModuleHandle("DOCCNTR"), 0);
        content = _UIWNGC(context, make_window());
        register_class("VBXControl",
                       {0x77, _KAZUUSV, _KAZUUSA, _KAZUULV, nullptr, _KAZUULA, sizeof(kazVbAttrs), _KAZUUFR});
        register_class("doccontainer",
                       {0x77, _KAZUYSV, _KAZUYSA, _KAZUYLV, nullptr, _KAZUYLA, sizeof(kazDcAttrs), _KAZUYFA});
    }
    void register_class(const char* name, kazClassOps ops) {
        uiString text{name, -1, 0};
        ASSERT_EQ(_KAZUCSS(context, &text, &ops), 0);
    }
    /// The resource manager's last stop, and a fresh start for the rest of the test.
    void stop_and_restart() {
        _KAZNDY(context, root, nullptr);
        _KAZUSD(context);
        _KAZSD(context);
        ASSERT_EQ(_KAZSU(context, nullptr), 0);
        ASSERT_EQ(_KAZUSU(context), 0);
        root = _KAZNCR(context);
    }
    bool class_registered(const char* name) {
        uiString text{name, -1, 0};
        return _UIVCFD(context, &text) != nullptr;
    }
    kazVbAttrs control_record() {
        kazVbAttrs record{};
        record.mask = kazVbFileName | kazVbValueProperty | kazVbRunMode;
        record.filename = uiString{"GAUGE.VBX", -1, 0};
        record.valprop = 3;
        record.runmode = 1;
        return record;
    }
    /// A saved hosted control: generic attributes and the record above.
    void save_control_record(const char* name) {
        uiViewAttrs generic{};
        generic.mask = uiVwPosition | uiVwInnerSize;
        generic.innerwd = 90;
        generic.innerht = 30;
        ASSERT_EQ(_KAZUGSA(context, nullptr, &generic, root, name), 0);
        kazVbAttrs record = control_record();
        ASSERT_EQ(_KAZUUSA(context, nullptr, &record, root, name), 0);
    }
    int children(uiView* view) {
        int count = 0;
        for (uiView* child = _UIVWGZ(context, view); child; child = _UIVWGA(context, child)) ++count;
        return count;
    }
    uiView* content = nullptr;
};

TEST_F(Bridges, WithoutTheHostAHostedControlNeitherSavesNorLoadsButItsRecordDoes) {
    save_control_record("gauge");
    kazVbAttrs read{};
    ASSERT_EQ(_KAZUULA(context, nullptr, &read, root, "gauge"), 0);
    EXPECT_EQ(read.mask, uint32_t(kazVbFileName | kazVbValueProperty | kazVbRunMode));
    EXPECT_EQ(std::string(read.filename.text), "GAUGE.VBX");
    EXPECT_EQ(read.valprop, 3);
    EXPECT_EQ(read.runmode, 1);
    EXPECT_EQ(_KAZUUFR(context, &read), 0);
    EXPECT_EQ(read.filename.text, nullptr);

    uiView* loaded = content;
    EXPECT_EQ(_KAZUULV(context, &loaded, content, root, "gauge"), kazSerCustomControl);
    EXPECT_EQ(loaded, nullptr);
    EXPECT_EQ(children(content), 0);

    clear_errors();
    EXPECT_EQ(_KAZUUSV(context, make_view(content), root, "live"), kazSerCustomControl);
    EXPECT_EQ(_KAZNTY(context, root, "live.genattrs"), kazTypeRecord);
    EXPECT_EQ(pushed(), std::vector<int>{kazToolkitFailed});

    ASSERT_NE(_KAZNCT(context, _KAZNCT(context, root, "bare"), "genattrs"), nullptr);
    EXPECT_EQ(_KAZUULA(context, nullptr, &read, root, "bare"), kazSerCustomControl);  // no "attrs"
    EXPECT_EQ(win::GetModuleHandle("VBXHOST"), 0);                                    // nothing was loaded on the way
}

TEST_F(Bridges, AHostedControlKeepsItsFileNameAndTheLastStopUnregistersAHostNobodyElseHolds) {
    uint16_t host = test_host_load(context);
    ASSERT_NE(host, 0);
    save_control_record("gauge");
    uiView* control = nullptr;
    ASSERT_EQ(_KAZUULV(context, &control, content, root, "gauge"), 0);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(_UIVWGP(context, control), content);
    EXPECT_EQ(win::GetModuleUsage(host), 2);  // the application's use and the resource manager's

    ASSERT_EQ(_KAZUVSV(context, control, root, "again"), 0);
    yvString file{};
    ASSERT_EQ(_KAZNGSG(context, root, "again.attrs.vbxname", &file), 0);
    EXPECT_EQ(std::string(file.text, file.length), "GAUGE.VBX");
    _KAZCFR(context, file.text);
    uint16_t value = 0;
    EXPECT_EQ(_KAZNGUW(context, root, "again.attrs.valprop", &value), 0);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(_KAZNGBO(context, root, "again.attrs.isrunmode", &value), 0);
    EXPECT_EQ(value, 1);

    // The application lets go of the host; the resource manager's reference keeps it until its last stop.
    win::FreeLibrary(host);
    EXPECT_NE(win::GetModuleHandle("VBXHOST"), 0);
    EXPECT_TRUE(class_registered("VBXControl"));
    stop_and_restart();
    EXPECT_EQ(win::GetModuleHandle("VBXHOST"), 0);
    EXPECT_FALSE(class_registered("VBXControl"));
}

TEST_F(Bridges, AHostTheApplicationStillHoldsKeepsItsClassAtTheLastStop) {
    uint16_t host = test_host_load(context);
    save_control_record("gauge");
    uiView* control = nullptr;
    ASSERT_EQ(_KAZUULV(context, &control, content, root, "gauge"), 0);
    stop_and_restart();
    EXPECT_EQ(win::GetModuleUsage(host), 1);
    EXPECT_TRUE(class_registered("VBXControl"));
    win::FreeLibrary(host);
}

TEST_F(Bridges, ADocumentContainerComesBackWithWhatTheLibraryReports) {
    uint16_t library = test_documents_load(context);
    ASSERT_NE(library, 0);
    kazDcMenuItem items[2] = {{kazDcItemType | kazDcItemId, -2, 7, 0, 0}, {kazDcItemEnabled, 0, 0, 0, 1}};
    uiString classes[] = {{"Sheet", -1, 0}, {"Chart", -1, 0}};
    kazDcAttrs record{};
    record.mask = kazDcActivationStyle | kazDcMenuItems | kazDcHostAppName | kazDcClasses | kazDcDoInOut;
    record.activationstyle = 2;
    record.nmenuitems = 2;
    record.menuitems = items;
    record.hostappname = uiString{"Ledger", -1, 0};
    record.nclasses = 2;
    record.classes = classes;
    record.doinout = 1;
    uiViewAttrs generic{};
    ASSERT_EQ(_KAZUGSA(context, nullptr, &generic, root, "container"), 0);
    ASSERT_EQ(_KAZUYSA(context, nullptr, &record, root, "container"), 0);
    ASSERT_NE(_KAZNSC(context, root, "container.type", "doccontainer"), nullptr);
    kazNode* attrs = _KAZNFD(context, root, "container.attrs");
    std::string keys = key_names(context, attrs);  // the counted lists stand among the other keys
    EXPECT_EQ(keys, "activationstyle mitemcnt mitemarr hostappname classcnt classarr doinout ");

    // "mitemcnt" bounds the walk but does not make items up.
    ASSERT_NE(_KAZNSUW(context, root, "container.attrs.mitemcnt", 3), nullptr);
    kazDcAttrs read{};
    ASSERT_EQ(_KAZUYLA(context, nullptr, &read, root, "container"), 0);
    ASSERT_EQ(read.nmenuitems, 2);
    EXPECT_EQ(read.menuitems[0].mask, uint32_t(kazDcItemType | kazDcItemId));
    EXPECT_EQ(read.menuitems[0].type, -2);
    EXPECT_EQ(read.menuitems[0].id, 7);
    EXPECT_EQ(read.menuitems[1].mask, uint32_t(kazDcItemEnabled));
    ASSERT_EQ(read.nclasses, 2);
    EXPECT_EQ(std::string(read.classes[0].text), "Sheet");
    EXPECT_EQ(_KAZUYFA(context, &read), 0);
    EXPECT_EQ(read.classes, nullptr);
    ASSERT_NE(_KAZNSUW(context, root, "container.attrs.classcnt", 0), nullptr);
    ASSERT_EQ(_KAZUYLA(context, nullptr, &read, root, "container"), 0);
    EXPECT_TRUE(read.mask & kazDcClasses) << "a count of 0 is an empty list";
    EXPECT_EQ(read.nclasses, 0);
    EXPECT_EQ(_KAZUYFA(context, &read), 0);
    ASSERT_NE(_KAZNSUW(context, root, "container.attrs.classcnt", 2), nullptr);

    uiView* view = nullptr;
    ASSERT_EQ(_KAZUVLD(context, &view, content, root, "container"), 0);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(_KAZUVSV(context, view, root, "again"), 0);
    EXPECT_EQ(_KAZNNC(context, root, "again.attrs.mitemarr"), 2);
    EXPECT_EQ(_KAZNNC(context, root, "again.attrs.classarr"), 2);
    EXPECT_EQ(_KAZNTY(context, root, "again.attrs.hostappname"), kazTypeString);
    EXPECT_EQ(_KAZNTY(context, root, "again.attrs.doinout"), 0u) << "the library cannot report it";

    // The object's property record holds its container view and title; applying it back replaces the title.
    kazDcProps properties{};
    properties.mask = kazDcPropViews | kazDcPropUpdateTitle;
    properties.nviews = 1;
    properties.views = &view;
    properties.updatetitle = uiString{"Quarter", -1, 0};
    ASSERT_EQ(_KAZUYSQ(context, nullptr, &properties, root, "props"), 0);
    EXPECT_EQ(_KAZNNC(context, root, "props.attrs.itemarr"), 1);
    ASSERT_EQ(_KAZUYLP(context, test_documents_object(), 0, root, "props"), 0);
    ASSERT_EQ(_KAZUYSP(context, test_documents_object(), root, "applied"), 0);
    yvString title{};
    ASSERT_EQ(_KAZNGSG(context, root, "applied.attrs.updatetitle", &title), 0);
    EXPECT_EQ(std::string(title.text, title.length), "Quarter");
    _KAZCFR(context, title.text);
    uint16_t count = 0;
    EXPECT_EQ(_KAZNGUW(context, root, "applied.attrs.itemcnt", &count), 0);
    EXPECT_EQ(count, 1);

    win::FreeLibrary(library);
    stop_and_restart();
    EXPECT_FALSE(class_registered("doccontainer"));
}

TEST_F(Bridges, WithoutTheDocumentLibraryOnlyRecordsWork) {
    kazDcProps properties{};
    properties.mask = kazDcPropUpdateTitle;
    properties.updatetitle = uiString{"Draft", -1, 0};
    ASSERT_EQ(_KAZUYSQ(context, nullptr, &properties, root, "props"), 0);
    ASSERT_NE(_KAZNSUW(context, root, "props.attrs.itemcnt", 2), nullptr);
    ASSERT_NE(_KAZNCT(context, _KAZNCL(context, root, "props.attrs.itemarr"), "@tail"), nullptr);
    kazDcProps read{};
    EXPECT_EQ(_KAZUYLQ(context, nullptr, &read, root, "props"), 0);
    EXPECT_EQ(read.nviews, 0);
    EXPECT_EQ(std::string(read.updatetitle.text), "Draft");
    EXPECT_EQ(_KAZUYFP(context, &read), 0);
    EXPECT_EQ(_KAZUYSP(context, test_documents_object(), root, "live"), kazSerDocument);
    EXPECT_EQ(_KAZUYLP(context, test_documents_object(), 0, root, "props"), kazSerDocument);

    // A tenant's size loads only whole.
    kazDcTenant tenant{};
    tenant.mask = kazDcTenantFileName | kazDcTenantSize | kazDcTenantEditable;
    tenant.filename = uiString{"budget.sheet", -1, 0};
    tenant.wd = 200;
    tenant.ht = 120;
    tenant.editable = 1;
    ASSERT_EQ(_KAZUYST(context, nullptr, &tenant, root, "tenant"), 0);
    kazDcTenant loaded{};
    ASSERT_EQ(_KAZUYLT(context, nullptr, &loaded, root, "tenant"), 0);
    EXPECT_EQ(loaded.mask, tenant.mask);
    EXPECT_EQ(loaded.wd, 200);
    EXPECT_EQ(std::string(loaded.filename.text), "budget.sheet");
    EXPECT_EQ(_KAZUYFT(context, &loaded), 0);
    ASSERT_EQ(_KAZNDY(context, root, "tenant.attrs.ht"), 0);
    ASSERT_EQ(_KAZUYLT(context, nullptr, &loaded, root, "tenant"), 0);
    EXPECT_EQ(loaded.mask, uint32_t(kazDcTenantFileName | kazDcTenantEditable));
    EXPECT_EQ(_KAZUYFT(context, &loaded), 0);
}

}  // namespace

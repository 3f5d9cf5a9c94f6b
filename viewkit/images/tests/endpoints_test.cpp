// Sources and consumers: creation, the state machines, description defaults and negotiation.
#include "image_fixture.h"

namespace {

using namespace images_test;

// Passed as user data to the callbacks below. They read it on each call, so a test can change an
// answer or the width while the source exists.
struct Counters {
    int starts = 0, ends = 0, destroys = 0;
    int16_t width = 4;
    uiStatus negotiate_answer = uiOk;
    uiStatus initialise_answer = uiOk;
};

// Writes its fields without looking at what was asked for. The width comes from the counters, so a
// test can produce an invalid description by setting it to 0.
uiStatus count_start(void* u, uiImageDesc* d) {
    auto* c = static_cast<Counters*>(u);
    ++c->starts;
    d->width = c->width;
    d->height = 2;
    d->type = uiImageRgb;
    d->mask |= uiImdDepth;
    d->redbits = 3;  // ignored: this source's filter does not answer depth, whatever its start claims
    return uiOk;
}
uiStatus count_limit(const uiImageRect*, void*) {
    return uiOk;
}
uiStatus count_read(uint8_t*, void*) {
    return uiOk;
}
uiStatus count_end(void* u) {
    ++static_cast<Counters*>(u)->ends;
    return uiOk;
}
uiStatus count_destroy(void* u) {
    ++static_cast<Counters*>(u)->destroys;
    return uiOk;
}
uiStatus count_initialise(void* u) {
    return static_cast<Counters*>(u)->initialise_answer;
}
uiStatus count_negotiate(const uiImageDesc*, void* u, uiImageDesc*) {
    return static_cast<Counters*>(u)->negotiate_answer;
}
uiStatus no_tags(uiImageTags*, void*) {
    return uiOk;
}
// Succeeds without offering a dc, so what the state tests see from _UIIMSGN is the state check
// alone.
uiStatus no_direct_rows(void*, uiImageDirect* direct) {
    direct->dc = 0;
    return uiOk;
}

// Leaves out two operations on purpose: without a filter only size and type count as answered, and
// without describe a query for the size fails. The table keeps the address of the counters, which
// must therefore outlive each source made from it.
uiImageSourceAttrs counting_table(Counters& c) {
    uiImageSourceAttrs a{};
    a.mask = uiImsInitialise | uiImsStart | uiImsLimit | uiImsRead | uiImsEnd | uiImsDestroy | uiImsUserData |
             uiImsNegotiate | uiImsRows;
    a.initialise = count_initialise;
    a.start = count_start;
    a.limit = count_limit;
    a.read = count_read;
    a.end = count_end;
    a.destroy = count_destroy;
    a.negotiate = count_negotiate;
    a.rows = no_direct_rows;
    a.userdata = &c;
    return a;
}

using Endpoints = StartedApp;

TEST_F(Endpoints, CreationRefusesReadOnlyFieldsAndFailedInitialisation) {
    Counters c;
    uiImageSourceAttrs a = counting_table(c);
    // Each bit is set alone and cleared again, so one refusal cannot hide the other and the table
    // is usable afterwards.
    for (uint32_t read_only : {uint32_t(uiImsSize), uint32_t(uiImsType)}) {
        a.mask |= read_only;
        EXPECT_EQ(_UIIMSC(context, &a), nullptr);
        a.mask &= ~read_only;
    }
    a.mask |= uiImsDepth | uiImsColorTable;  // ignored
    uiImageSource* s = _UIIMSC(context, &a);
    ASSERT_NE(s, nullptr);
    _UIIMSD(context, s);
    // The table points at the counters, so this changes what the next creation gets without
    // rebuilding the table.
    c.initialise_answer = uiNoMemory;
    EXPECT_EQ(_UIIMSC(context, &a), nullptr);
    // The one destroy call belongs to the source deleted above. A source whose initialisation
    // failed does not get its destroy operation called.
    EXPECT_EQ(c.destroys, 1);
}

TEST_F(Endpoints, SourceStatesAreKept) {
    Counters c;
    uiImageSourceAttrs a = counting_table(c);
    uiImageSource* s = _UIIMSC(context, &a);
    uint8_t row[64];
    uiImageRect r{0, 0, 4, 2};
    // Asks for more than the source answers, so the checks after the start can tell defaults from
    // the values that count_start wrote.
    uiImageDesc d = request(uiImdSize | uiImdType | uiImdDepth | uiImdColorCount | uiImdColorTable);
    uiImageDirect direct{uiImdirDc, 0, 0, nullptr, nullptr};
    EXPECT_EQ(_UIIMSL(context, s, &r), uiWrongState);  // limit before start
    EXPECT_EQ(_UIIMSN(context, s), uiWrongState);      // end while idle
    EXPECT_EQ(_UIIMSGN(context, s, &direct), uiWrongState);
    ASSERT_EQ(_UIIMST(context, s, &d), uiOk);
    EXPECT_EQ(_UIIMSGN(context, s, &direct), uiOk);  // direct access instead of rows: only before the limit
    // Without a filter only size and type are answered; the rest are defaults.
    EXPECT_EQ(d.redbits, 8);
    EXPECT_EQ(d.indexbits, 0);
    EXPECT_EQ(d.colortable, nullptr);
    // A source that is already started refuses a second start.
    EXPECT_EQ(_UIIMST(context, s, &d), uiWrongState);
    EXPECT_EQ(_UIIMSB(context, s, row), uiWrongState);  // read before limit
    EXPECT_EQ(_UIIMSL(context, s, &r), uiOk);
    EXPECT_EQ(_UIIMSB(context, s, row), uiOk);
    EXPECT_EQ(_UIIMSGN(context, s, &direct), uiWrongState);
    uiImageDesc theirs = request(uiImdSize | uiImdType);
    EXPECT_EQ(_UIIMSIN(context, s, &theirs, &d), uiFailed);  // negotiation is over once rows are limited
    // The read pointer is null from the value initialisation, and the mask names it, so setting
    // these attributes removes the operation.
    uiImageSourceAttrs no_read{};
    no_read.mask = uiImsRead;
    ASSERT_EQ(_UIIMSS(context, s, &no_read), uiOk);
    EXPECT_EQ(_UIIMSB(context, s, row), uiFailed);  // an operation taken away is missing, not called
    _UIIMSD(context, s);                            // a reading source is ended, then destroyed
    EXPECT_EQ(c.ends, 1);
    EXPECT_EQ(c.destroys, 1);
}

// The start callback itself succeeds here and the engine then rejects the zero width. It must call
// end to balance that start, or the source would stay started and refuse the next one.
TEST_F(Endpoints, InvalidDescriptionEndsTheSourceAgain) {
    Counters c;
    c.width = 0;
    uiImageSourceAttrs a = counting_table(c);
    uiImageSource* s = _UIIMSC(context, &a);
    uiImageDesc d = request(uiImdSize | uiImdType);
    EXPECT_EQ(_UIIMST(context, s, &d), uiFailed);
    EXPECT_EQ(c.ends, 1);
    c.width = 3;
    EXPECT_EQ(_UIIMST(context, s, &d), uiOk);  // idle again, so it can start
    _UIIMSD(context, s);
}

TEST_F(Endpoints, DepthDefaultsFollowTheType) {
    struct Case {
        uint16_t type, red, index;
    } cases[] = {
        {uiImageGrey, 0, 8}, {uiImageBilevel, 0, 1}, {uiImageRgb, 8, 0}, {uiImageIndex, 8, 0}, {uiImageQuad, 8, 0}};
    for (const Case& k : cases) {
        // Begins with all fields zero, so the nonzero depths checked below can only come from
        // apply_defaults.
        uiImageDesc d{};
        d.type = k.type;
        viewkit::images::apply_defaults(d, uiImdDepth | uiImdColorCount, 0);
        EXPECT_EQ(d.redbits, k.red) << k.type;
        EXPECT_EQ(d.indexbits, k.index) << k.type;
        // Names type and depth only; the size is still zero, and valid accepts that because the
        // mask does not claim it.
        d.mask = uiImdType | uiImdDepth;
        EXPECT_TRUE(viewkit::images::valid(d)) << k.type;
    }
}

TEST_F(Endpoints, AttributesTagsAndNegotiation) {
    Counters c;
    uiImageSourceAttrs a = counting_table(c);
    a.mask |= uiImsTags;
    a.gettags = no_tags;  // release missing
    uiImageSource* s = _UIIMSC(context, &a);
    uiImageSourceAttrs got{};
    // Both bits stand for values stored at creation, so they can be answered while the source is
    // idle.
    got.mask = uiImsStart | uiImsUserData;
    EXPECT_EQ(_UIIMSG(context, s, &got), uiOk);  // operations only: no describe needed
    EXPECT_EQ(got.userdata, &c);
    // The size has to come from the source itself, and this one has no describe operation to ask.
    got.mask = uiImsSize;
    EXPECT_EQ(_UIIMSG(context, s, &got), uiFailed);
    uiImageSourceAttrs set{};
    set.mask = uiImsType;
    EXPECT_EQ(_UIIMSS(context, s, &set), uiCreationOnly);

    // Filled with a nonzero count and a non-null pointer beforehand, so the checks below prove
    // that the refused call clears both. A caller that ignores the status then finds an empty
    // list.
    uiImageTags tags{1, 5, reinterpret_cast<uiImageTag*>(&c)};
    EXPECT_EQ(_UIIMSI(context, s, &tags), uiWrongState);
    EXPECT_EQ(tags.count, 0);
    EXPECT_EQ(tags.tags, nullptr);

    uiImageDesc mine = request(uiImdSize | uiImdType), theirs = request(uiImdSize | uiImdType);
    EXPECT_EQ(_UIIMSIN(context, s, &theirs, &mine), uiFailed);  // not started
    ASSERT_EQ(_UIIMST(context, s, &mine), uiOk);
    // An arbitrary status that must come back unchanged, not be turned into uiFailed.
    c.negotiate_answer = 77;  // a refusal reaches the caller
    EXPECT_EQ(_UIIMSIN(context, s, &theirs, &mine), 77);
    _UIIMSD(context, s);
}

TEST_F(Endpoints, ConsumerStates) {
    MemoryConsumer memory(context);
    uiImageConsumer* k = memory.get();
    // No source takes part, so the test fills in by hand the description that a source would have
    // proposed.
    uiImageDesc d = request(uiImdSize | uiImdType);
    d.width = 2;
    d.height = 1;
    d.type = uiImageGrey;
    uiImageDesc other{};
    EXPECT_EQ(_UIIMKIN(context, k, &other, &d), uiFailed);  // not started: 1, not 9
    EXPECT_EQ(_UIIMKN(context, k), uiWrongState);
    ASSERT_EQ(_UIIMKT(context, k, nullptr, &d), uiOk);
    EXPECT_EQ(_UIIMKL(context, k, nullptr), uiOk);  // no write-line operation
    EXPECT_EQ(_UIIMKT(context, k, nullptr, &d), uiWrongState);
    // Ending works once the consumer has been started, whereas the same call above was refused
    // while it was idle.
    EXPECT_EQ(_UIIMKN(context, k), uiOk);
}

}  // namespace

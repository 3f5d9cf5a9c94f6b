// The import and export dialogs, loaded from the built resource file and worked with injected mouse clicks and
// keys while their modal runs wait; the sound and image results are handed to the libraries and the files they
// write are judged by sox and ImageMagick.
#include "io_dialogs_fixture.h"
#include "io_dialogs_script.h"

#include <codeclib/codeclib.h>
#include <defkit/serial.h>
#include <platform/window/api.h>
#include <platform/window/messages.h>
#include <platform/window/styles.h>
#include <platform/window/testing.h>
#include <soundlib/soundlib.h>
#include <videolib/videolib.h>
#include <viewkit/buttons.h>
#include <viewkit/fields.h>
#include <viewkit/lists.h>
#include <viewkit/windows.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// An unreadable list and an empty one both come back as an empty vector, so a caller that checks
// for items catches either case. The texts are read under the mask for items, and the count is
// valid only after the get call has returned uiOk.
std::vector<std::string> items_of(yvContext* context, uiView* list) {
    uiPlAttrs attributes{};
    attributes.mask = uiPlItems;
    std::vector<std::string> items;
    if (_UIPLG(context, list, &attributes) != uiOk) return items;
    for (uint16_t i = 0; i < attributes.itemcnt; ++i) items.emplace_back(attributes.items[i].text);
    // The strings were copied into the vector above, so they outlive the attribute record that is
    // released here.
    _UIPLF(context, &attributes);
    return items;
}

// Helpers that find a control by its resource name and then work it or read it. They look the
// control up again on each call instead of keeping the view, and they are meant to be called from
// script steps, while the dialog's modal run is waiting.
class IoDialogs : public DialogLibraries {
  protected:
    void SetUp() override {
        MediaWidgets::SetUp();
        // Both variables must be set before the libraries start, because SDL reads its driver
        // choice when its audio is opened. The disk driver writes played sound to a file in the
        // test's own folder, so no sound device is needed.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (dir.path() / "played.raw").c_str(), 1);
        // An ASSERT inside the helper returns from the helper alone. The wrapper passes the stop
        // on to SetUp, so a library that did not start ends the test here.
        ASSERT_NO_FATAL_FAILURE(start_all_libraries());
    }
    // The libraries are stopped before the base fixture is torn down, since the shut-down calls
    // still take its context. Only the widget library's status is checked here.
    void TearDown() override {
        EXPECT_EQ(stop_all_libraries(), mmOk);
        MediaWidgets::TearDown();
    }

    // The dialog handle is read as the general instance record, which is where the window pointer
    // is kept.
    uiWindow* window_of(mmmwIoDialog* dialog) { return reinterpret_cast<mmmwInstance*>(dialog)->window; }
    // A method that returns a value cannot use ASSERT, so a name that is not found is recorded as
    // a failure with that name and the null view is handed on to the caller.
    uiView* control(mmmwIoDialog* dialog, const char* name) {
        uiView* view = _KAZUVF(context, _UIWNGC(context, window_of(dialog)), name);
        EXPECT_NE(view, nullptr) << name;
        return view;
    }
    win::HWND native(uiView* view) { return static_cast<win::HWND>(_UI0MGVH(context, view)); }

    /// A click in the middle of the control.
    void click(mmmwIoDialog* dialog, const char* name) {
        win::HWND hwnd = native(control(dialog, name));
        win::RECT area{};
        // A client rectangle starts at 0,0, so right and bottom are the width and height. A
        // control of 80 by 24 is clicked at 40,12.
        win::GetClientRect(hwnd, &area);
        win::testing::Click(hwnd, area.right / 2, area.bottom / 2);
    }
    /// The steps that choose the item of the pop-up list from the keyboard, as a person would: the list takes
    /// the focus, the first arrow opens it, the arrows move from the current item to the wanted one and Return
    /// closes it.
    Steps choose(mmmwIoDialog* dialog, const char* name, std::string item) {
        // The steps run from the timer long after this method has returned, so they capture by
        // copy. For the name only the pointer is copied, so it must point to text that lasts
        // through the run, such as a literal. Splitting the work into steps gives the dialog a
        // timer tick to react between focus, opening, moving and closing.
        return {[=, this] { _UIFST(context, control(dialog, name)); }, [] { win::testing::Key(win::VK_DOWN); },
                [=, this] {
                    uiView* list = control(dialog, name);
                    win::HWND hwnd = native(list);
                    // A failed ASSERT leaves just this step. The script goes on, and the last step
                    // then reports that the selection is not the wanted one.
                    ASSERT_NE(win::SendMessage(hwnd, win::CB_GETDROPPEDSTATE, 0, 0), 0) << name << " did not open";
                    std::vector<std::string> items = items_of(context, list);
                    auto at = std::find(items.begin(), items.end(), item);
                    ASSERT_NE(at, items.end()) << item << " is not in " << name;
                    const int wanted = static_cast<int>(at - items.begin());
                    int current = static_cast<int>(win::SendMessage(hwnd, win::CB_GETCURSEL, 0, 0));
                    // The position is counted here and not read again after each key. In a list of
                    // Automatic, Mu-law, Linear, going from 0 to Linear sends two Downs, and going
                    // from there to Mu-law sends one Up. If the item is already current, no key is
                    // sent.
                    for (; current != wanted; current += wanted > current ? 1 : -1) {
                        win::testing::Key(wanted > current ? win::VK_DOWN : win::VK_UP);
                        win::testing::Pump();
                    }
                },
                [] { win::testing::Key(win::VK_RETURN, "\r"); },
                [=, this] { EXPECT_EQ(selected_text(dialog, name), item); }};
    }
    // This is the toolkit's own idea of whether the control is enabled. The native window keeps a
    // separate state, which the image export test compares as well.
    bool enabled(mmmwIoDialog* dialog, const char* name) {
        uiViewAttrs attributes{};
        attributes.mask = uiVwEnabled;
        _UIVWG(context, control(dialog, name), &attributes);
        return attributes.enabled != 0;
    }
    // Visibility is asked of the native window, not of the toolkit's attributes, so the answer is
    // about what is on the screen and makes sense only while the dialog is up.
    bool mapped(mmmwIoDialog* dialog, const char* name) { return win::IsWindowVisible(native(control(dialog, name))); }
    std::string selected_text(mmmwIoDialog* dialog, const char* name) {
        // The buffer starts zeroed, so a call that writes nothing yields an empty string and the
        // comparison in the test fails cleanly.
        char text[300] = {};
        _MMTUPGS_POPLISTGETSTR(context, control(dialog, name), text);
        return text;
    }
    // The keys go to whatever has the focus. The tests type straight away in a first step, where
    // the dialog has put the focus in the file field; after choose() the focus is in a list and
    // must first be moved back.
    void type_file(const std::string& path) { win::testing::Type(path); }
    // The picture is for people to look at and is not compared with anything. It goes to the build
    // folder, not the test's own folder, and the folder is created on first use.
    void save_shot(mmmwIoDialog* dialog, const std::string& name) {
        std::string folder = QUERLINE_BINARY_DIR "/tests/mediawid-dialogs";
        std::filesystem::create_directories(folder);
        win::testing::SaveWindowImage(static_cast<win::HWND>(_UI0MGWH(context, window_of(dialog))),
                                      folder + "/" + name + ".png");
    }
};

// One dialog's functions in a common shape, so that a single loop can test dialogs whose attribute
// types differ. The tag serves as the trace text, the expected instance tag and the name of the
// saved picture.
struct Member {
    const char* tag;
    mmmwIoDialog* (*create)(yvContext*, const mmmwWinAttr*, const void*);
    mmStatus (*run)(yvContext*, mmmwIoDialog*, uint16_t*);
    void (*destroy)(yvContext*, mmmwIoDialog*);
    const char* title;
    std::vector<const char*> lists;
};

// Adapts a typed creation function to the untyped signature in Member. The function is a template
// argument, so the result is a plain function pointer with no captured state. The pointer passed
// in must be null or point to the matching Attr, as nothing checks the cast.
template <typename Attr, mmmwIoDialog* (*Create)(yvContext*, const mmmwWinAttr*, const Attr*)>
mmmwIoDialog* make(yvContext* context, const mmmwWinAttr* window, const void* attributes) {
    return Create(context, window, static_cast<const Attr*>(attributes));
}

// The lists named here must exist in the dialog's resource and hold at least one item when it
// opens. The format list is in every row because the test reads it by name for each dialog.
const Member members[] = {
    {"MMII", make<mmiiAttr, _MMIIC>, _MMIIRU, _MMIID, "Import Picture", {"formatid_pl", "qfactor_pl"}},
    {"MMIE",
     make<mmieAttr, _MMIEC>,
     _MMIERU,
     _MMIED,
     "Export Picture",
     {"formatid_pl", "datatype_pl", "codec_pl", "qfactor_pl"}},
    {"MMSI", make<mmsiAttr, _MMSIC>, _MMSIRU, _MMSID, "Open Sound", {"formatid_pl"}},
    {"MMSE",
     make<mmseAttr, _MMSEC>,
     _MMSERU,
     _MMSED,
     "Save Sound As",
     {"formatid_pl", "encoding_pl", "datatype_pl", "codec_pl", "rate_pl"}},
    {"MMVI", make<mmviAttr, _MMVIC>, _MMVIRU, _MMVID, "Open Video", {"formatid_pl"}},
};

TEST_F(IoDialogs, EveryDialogLoadsShowsItsListsAndEscapeCancels) {
    for (const Member& member : members) {
        SCOPED_TRACE(member.tag);
        mmmwIoDialog* dialog = member.create(context, nullptr, nullptr);
        ASSERT_NE(dialog, nullptr);
        EXPECT_STREQ(reinterpret_cast<mmmwInstance*>(dialog)->tag.letters, member.tag);
        mmmwWinAttr window{};
        window.mask = mmmwAttrTitle;
        ASSERT_EQ(_MMMWG(context, dialog, &window), mmOk);
        EXPECT_STREQ(window.title.text, member.title);
        _MMMWF(context, &window);
        // 7 is neither of the values a run reports, so a later 0 or 1 proves that the run wrote
        // the flag. The other tests start it the same way.
        uint16_t cancelled = 7;
        std::vector<std::string> first_items;
        bool lists_filled = true;
        // The script has to be built before the run, because the run does not return until the
        // dialog closes and the timer must already be set by then. The variables its steps capture
        // by reference are declared above it so that they outlive it.
        Script script(context, window_of(dialog),
                      {[&] {
                           first_items = items_of(context, control(dialog, "formatid_pl"));
                           for (const char* name : member.lists)
                               lists_filled = lists_filled && !items_of(context, control(dialog, name)).empty();
                           // Without a client source the file row has its caption and no radios.
                           EXPECT_TRUE(mapped(dialog, "file_lb"));
                           EXPECT_FALSE(mapped(dialog, "file_rd"));
                           EXPECT_FALSE(mapped(dialog, "client_pb"));
                           // Nothing has been typed yet, and without a source there is nothing to
                           // confirm.
                           EXPECT_FALSE(enabled(dialog, "ok_pb"));
                           save_shot(dialog, member.tag);
                       },
                       [] { win::testing::Key(win::VK_ESCAPE); }});
        ASSERT_EQ(member.run(context, dialog, &cancelled), mmOk);
        // True only if the Escape step was reached, so a run that ended by itself beforehand would
        // show up here.
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(cancelled, 1);
        EXPECT_TRUE(lists_filled);
        EXPECT_FALSE(first_items.empty());
        member.destroy(context, dialog);
    }
}

TEST_F(IoDialogs, ImageImportTakesATypedFileAndReportsFormatAndQuality) {
    mmmwIoDialog* dialog = _MMIIC(context, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    uint16_t cancelled = 7;
    std::vector<std::string> qualities;
    // Each flag starts as the opposite of what is expected, so a step that never ran fails the
    // checks below instead of passing by chance.
    bool ok_after_typing = false, ok_after_deleting = true;
    Script script(context, window_of(dialog),
                  {[&] {
                       qualities = items_of(context, control(dialog, "qfactor_pl"));
                       EXPECT_EQ(selected_text(dialog, "qfactor_pl"), "Good");
                       EXPECT_EQ(selected_text(dialog, "formatid_pl"), "Automatic");
                       type_file("x");
                   },
                   [&] {
                       // One typed character is enough to enable OK, and deleting it disables the
                       // button again. Each state is read one step after its key, so that the
                       // dialog has handled the key by then.
                       ok_after_typing = enabled(dialog, "ok_pb");
                       win::testing::Key(win::VK_BACK);
                   },
                   [&] {
                       ok_after_deleting = enabled(dialog, "ok_pb");
                       type_file("holiday.png");
                   },
                   [&] {
                       // Enter with Shift held does not confirm.
                       win::testing::SetModifiers(true, false, false);
                       win::testing::Key(win::VK_RETURN);
                       win::testing::SetModifiers(false, false, false);
                   },
                   [&] { win::testing::Key(win::VK_RETURN); }});
    ASSERT_EQ(_MMIIRU(context, dialog, &cancelled), mmOk);
    EXPECT_EQ(cancelled, 0);
    EXPECT_TRUE(ok_after_typing);
    EXPECT_FALSE(ok_after_deleting);
    EXPECT_EQ(qualities, (std::vector<std::string>{"Excellent", "Very good", "Good", "Fair", "Poor"}));

    mmiiAttr result{};
    result.mask = mmmwIoResult;
    ASSERT_EQ(_MMIIG(context, dialog, &result), mmOk);
    // The mask is compared whole, not bit by bit, so an unexpected extra field fails too. An
    // automatic format shows as a missing bit, while the quality is reported even when untouched:
    // Good is 127, and Excellent in the second run is 255.
    EXPECT_EQ(result.result.mask, uint32_t(mmmwResultReference | mmiiResultQuality));  // automatic: no format
    EXPECT_EQ(result.result.reference.kind, uint32_t(mmrpKindFile));
    EXPECT_STREQ(result.result.reference.file.text, "holiday.png");
    EXPECT_EQ(result.result.quality, 127);
    _MMIIF(context, &result);

    // A second run keeps the file; a chosen format and quality are reported.
    Script again(context, window_of(dialog),
                 Steps{[&] { EXPECT_TRUE(enabled(dialog, "ok_pb")); }} + choose(dialog, "formatid_pl", "TIFF picture") +
                     choose(dialog, "qfactor_pl", "Excellent") + Steps{[&] { click(dialog, "ok_pb"); }});
    // The first script lives until the end of the test and its timer keeps counting during this
    // run. The twelve steps here take about half a second at 40 ms each, well within the 50 ticks,
    // about two seconds, that the first script waits before it closes the window.
    ASSERT_EQ(_MMIIRU(context, dialog, &cancelled), mmOk);
    EXPECT_EQ(cancelled, 0);
    // The old record was released above, so the next get call starts from an empty one with just
    // the mask set.
    result = mmiiAttr{};
    result.mask = mmmwIoResult;
    ASSERT_EQ(_MMIIG(context, dialog, &result), mmOk);
    EXPECT_EQ(result.result.mask, uint32_t(mmmwResultReference | mmmwResultFormat | mmiiResultQuality));
    EXPECT_STREQ(result.result.type, "TIFF");
    EXPECT_EQ(result.result.quality, 255);
    EXPECT_STREQ(result.result.reference.file.text, "holiday.png");
    _MMIIF(context, &result);
    _MMIID(context, dialog);
}

/// The application's own chooser: hands out a file reference, or cancels, or fails, as the test says.
struct Chooser {
    enum Answer { deliver, cancel, fail } answer = deliver;
    int asked = 0;
    int released = 0;
    // On failure it returns before touching the reference, so there is nothing to give back. On a
    // cancel it has already filled the reference in, and the dialog is expected to release that
    // one as well.
    static uint16_t get(void* data, mmrpRef* reference, uint16_t* cancelled) {
        auto* chooser = static_cast<Chooser*>(data);
        ++chooser->asked;
        if (chooser->answer == fail) return 77;
        reference->kind = mmrpKindFile;
        reference->file = uiString{"from-the-application.wav", -1, 0};
        if (chooser->answer == cancel) *cancelled = 1;
        return 0;
    }
    // The reference points to a literal and owns nothing, so releasing it just needs counting.
    static void release(void* data, mmrpRef*) { ++static_cast<Chooser*>(data)->released; }
};

TEST_F(IoDialogs, AClientSourceIsChosenWithTheMouseAndItsFailureEndsTheRun) {
    // The dialog is given this object's address as callback data, so it must live as long as the
    // dialog can ask for a reference. The steps change its answer between clicks.
    Chooser chooser;
    mmsiAttr attributes{};
    attributes.mask = mmmwIoClientSource;
    attributes.client =
        mmmwClientSource{uiString{"A take from the mixer", -1, 0}, Chooser::get, Chooser::release, &chooser};
    mmmwIoDialog* dialog = _MMSIC(context, nullptr, &attributes);
    ASSERT_NE(dialog, nullptr);
    uint16_t cancelled = 7;
    bool ok_before = true, ok_after_cancel = true, ok_after_choice = false, file_field_enabled = true;
    Script script(context, window_of(dialog),
                  {[&] {
                       EXPECT_FALSE(mapped(dialog, "file_lb"));
                       EXPECT_TRUE(mapped(dialog, "client_rd"));
                       EXPECT_FALSE(enabled(dialog, "client_pb"));
                       // The client button stays disabled until its radio is chosen. Choosing it
                       // also turns the file field off, which the next step reads.
                       click(dialog, "client_rd");
                   },
                   [&] {
                       ok_before = enabled(dialog, "ok_pb");
                       file_field_enabled = enabled(dialog, "file_fi");
                       EXPECT_TRUE(enabled(dialog, "client_pb"));
                       chooser.answer = Chooser::cancel;
                       click(dialog, "client_pb");
                   },
                   [&] {
                       ok_after_cancel = enabled(dialog, "ok_pb");
                       chooser.answer = Chooser::deliver;
                       click(dialog, "client_pb");
                   },
                   [&] {
                       ok_after_choice = enabled(dialog, "ok_pb");
                       save_shot(dialog, "MMSI-client");
                       click(dialog, "ok_pb");
                   }});
    ASSERT_EQ(_MMSIRU(context, dialog, &cancelled), mmOk);
    EXPECT_EQ(cancelled, 0);
    EXPECT_FALSE(ok_before);
    EXPECT_FALSE(file_field_enabled);
    EXPECT_FALSE(ok_after_cancel);
    EXPECT_TRUE(ok_after_choice);
    EXPECT_EQ(chooser.asked, 2);
    EXPECT_EQ(chooser.released, 2);  // the cancelled choice and the copied one

    mmsiAttr got{};
    got.mask = mmmwIoResult | mmmwIoClientSource;
    ASSERT_EQ(_MMSIG(context, dialog, &got), mmOk);
    // Sound results use the sound library's flags instead of a dialog mask. Here the reference is
    // the only one set, because the format was left automatic.
    EXPECT_EQ(got.result.flags, uint32_t(mmosAttrReference));
    EXPECT_STREQ(got.result.reference.file.text, "from-the-application.wav");
    EXPECT_STREQ(got.client.label.text, "A take from the mixer");
    _MMSIF(context, &got);

    chooser.answer = Chooser::fail;
    cancelled = 7;
    // The button can be clicked at once because the dialog kept the client radio chosen from the
    // run before. The callback's 77 must come out of the run unchanged, without the cancel flag
    // being written.
    Script failing(context, window_of(dialog), {[&] { click(dialog, "client_pb"); }});
    EXPECT_EQ(_MMSIRU(context, dialog, &cancelled), 77);
    EXPECT_EQ(cancelled, 7);  // not written

    // Without the client source the next run shows the file row's caption again, and the file is the source.
    attributes.client.get = nullptr;
    // The mask still names the client source, so this call replaces it, and a null get function
    // means that there is none.
    ASSERT_EQ(_MMSIS(context, dialog, &attributes), mmOk);
    Script closing(context, window_of(dialog), {[&] {
                       EXPECT_TRUE(mapped(dialog, "file_lb"));
                       EXPECT_FALSE(mapped(dialog, "client_rd"));
                       EXPECT_TRUE(enabled(dialog, "file_fi"));  // the file source again
                       EXPECT_TRUE(enabled(dialog, "file_pb"));
                       win::PostMessage(static_cast<win::HWND>(_UI0MGWH(context, window_of(dialog))), win::WM_CLOSE, 0,
                                        0);
                   }});
    EXPECT_EQ(_MMSIRU(context, dialog, &cancelled), mmOk);
    EXPECT_EQ(cancelled, 1);
    _MMSID(context, dialog);
}

TEST_F(IoDialogs, AuWithMuLawOffersEightBitTypesAndItsResultWritesAMuLawFile) {
    std::string source_path = (dir.path() / "tone.wav").string();
    // The source is 11025 Hz, stereo and 16 bits. The first case takes its rate and channels from
    // here, while mu-law brings the samples down to 8 bits, hence 11025 2 8 u-law. A missing sox
    // fails the test at this line.
    ASSERT_EQ(std::system(("sox -q -n -r 11025 -c 2 -b 16 '" + source_path + "' synth 0.25 sine 440").c_str()), 0);
    struct Case {
        const char* name;
        const char* data_type_item;  // null: left as the dialog offers it, automatic
        const char* rate_item;
        int32_t data_type, rate;
        const char* soxi;  // rate, channels, bits and encoding of the written file
    } cases[] = {
        // What is left automatic comes from the sound copied in, within what mu-law holds.
        {"left.au", nullptr, nullptr, mmosUnspecified, mmosUnspecified, "11025 2 8 u-law"},
        {"picked.au", "8-bit mono", "8 kHz", mmosMono8, mmosRate8000, "8000 1 8 u-law"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string target_path = (dir.path() / c.name).string();
        mmmwIoDialog* dialog = _MMSEC(context, nullptr, nullptr);
        ASSERT_NE(dialog, nullptr);
        uint16_t cancelled = 7;
        std::vector<std::string> encodings, mu_law_types, linear_types;
        Steps picks;
        // A null item adds no steps, so that list keeps its automatic entry. The picks run after
        // Mu-law is chosen, because the choice of encoding changes which data types are offered.
        if (c.data_type_item) picks = choose(dialog, "datatype_pl", c.data_type_item);
        if (c.rate_item) picks = picks + choose(dialog, "rate_pl", c.rate_item);
        // The path is typed first, while the file field still has the focus. Linear is chosen
        // before Mu-law so that the type list is seen both with and without the 16-bit entries.
        Script script(context, window_of(dialog),
                      Steps{[&] { type_file(target_path); }} + choose(dialog, "formatid_pl", "AU sound") + Steps{[&] {
                          encodings = items_of(context, control(dialog, "encoding_pl"));
                      }} + choose(dialog, "encoding_pl", "Linear") +
                          Steps{[&] { linear_types = items_of(context, control(dialog, "datatype_pl")); }} +
                          choose(dialog, "encoding_pl", "Mu-law") +
                          Steps{[&] { mu_law_types = items_of(context, control(dialog, "datatype_pl")); }} + picks +
                          Steps{[&] {
                              save_shot(dialog, "MMSE");
                              click(dialog, "ok_pb");
                          }});
        ASSERT_EQ(_MMSERU(context, dialog, &cancelled), mmOk);
        ASSERT_EQ(cancelled, 0);
        EXPECT_EQ(encodings, (std::vector<std::string>{"Automatic", "Mu-law", "Linear"}));
        EXPECT_EQ(linear_types, (std::vector<std::string>{"Automatic", "8-bit mono", "8-bit stereo", "16-bit mono",
                                                          "16-bit stereo"}));
        EXPECT_EQ(mu_law_types, (std::vector<std::string>{"Automatic", "8-bit mono", "8-bit stereo"}));

        mmseAttr got{};
        got.mask = mmmwIoResult;
        ASSERT_EQ(_MMSEG(context, dialog, &got), mmOk);
        mmosObjAttrs& result = got.result;
        // Unlike the import dialogs, this one sets the flags for rate and data type even when they
        // are automatic, and the value is then mmosUnspecified. The picked case gives mmosMono8
        // and mmosRate8000 instead.
        EXPECT_EQ(result.flags, uint32_t(mmosAttrReference | mmosAttrType | mmosAttrMode | mmosAttrRate |
                                         mmosAttrDataType | mmosAttrEncoding | mmosAttrCompression));
        EXPECT_STREQ(result.type, "AUFF");
        EXPECT_EQ(result.encoding, mmosMuLaw);
        EXPECT_EQ(result.data_type, c.data_type);
        EXPECT_EQ(result.rate, c.rate);
        EXPECT_EQ(result.compression, mmclCodecNone);
        EXPECT_STREQ(result.reference.file.text, target_path.c_str());

        // The result goes to the sound library as the dialog hands it back.
        mmosObjAttrs source_attributes{};
        source_attributes.flags = mmosAttrReference;
        source_attributes.reference.kind = mmrpKindFile;
        source_attributes.reference.file = uiString{source_path.c_str(), -1, 0};
        mmosObject* source = _MMOSOC(context, &source_attributes);
        ASSERT_NE(source, nullptr);
        // The result is a reference into got and its path text belongs to that record, so got is
        // released only after this object is finished with.
        mmosObject* target = _MMOSOC(context, &result);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(_MMOSCP(context, target, source, 0, uint32_t(-1), 0), mmOk);
        // Both objects are destroyed before soxi reads the file, so it looks at a file the library
        // has finished writing.
        _MMOSOD(context, target);
        _MMOSOD(context, source);
        _MMSEF(context, &got);
        _MMSED(context, dialog);

        std::string form;
        // soxi is asked for one property per call, and the answers are joined with spaces in the
        // order of the expected text, for example 8000 1 8 u-law.
        for (const char* option : {"-r", "-c", "-b", "-e"}) {
            FILE* soxi = popen(("soxi " + std::string(option) + " '" + target_path + "'").c_str(), "r");
            ASSERT_NE(soxi, nullptr);
            char line[128] = {};
            // The answer is noted before the pipe is closed, so the ASSERT after it cannot leave
            // the pipe open.
            const bool answered = std::fgets(line, sizeof line, soxi) != nullptr;
            pclose(soxi);
            ASSERT_TRUE(answered) << option;
            form += (form.empty() ? "" : " ") + std::string(line, std::strcspn(line, "\n"));
        }
        EXPECT_EQ(form, c.soxi);
    }
}

TEST_F(IoDialogs, AnImageExportedThroughTheDialogReadsBackWithEqualPixels) {
    std::string original = (dir.path() / "card.png").string();
    std::string exported = (dir.path() / "card.tif").string();
    // TrueColor and depth 8 fix the card's pixel form, so that ImageMagick does not pick a palette
    // or another depth for it.
    ASSERT_EQ(std::system(("convert -size 40x30 gradient:navy-gold -fill crimson -draw 'circle 20,15 20,4' "
                           "-type TrueColor -depth 8 '" +
                           original + "'")
                              .c_str()),
              0);
    mmmwIoDialog* dialog = _MMIEC(context, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    uint16_t cancelled = 7;
    std::vector<std::string> codecs;
    Script script(context, window_of(dialog),
                  choose(dialog, "formatid_pl", "TIFF picture") +
                      Steps{[&] {
                                codecs = items_of(context, control(dialog, "codec_pl"));
                                EXPECT_FALSE(enabled(dialog, "qfactor_pl"));  // the codec takes no quality
                                EXPECT_FALSE(win::IsWindowEnabled(native(control(dialog, "qfactor_pl"))));
                                // Choosing the format left the focus in the list, so it goes back
                                // to the file field before the path is typed.
                                _UIFST(context, control(dialog, "file_fi"));
                                type_file(exported);
                            },
                            [&] {
                                save_shot(dialog, "MMIE");
                                win::testing::Key(win::VK_RETURN);
                            }});
    ASSERT_EQ(_MMIERU(context, dialog, &cancelled), mmOk);
    ASSERT_EQ(cancelled, 0);
    EXPECT_EQ(codecs, (std::vector<std::string>{"None"}));
    mmieAttr got{};
    got.mask = mmmwIoResult;
    ASSERT_EQ(_MMIEG(context, dialog, &got), mmOk);
    const mmieResult& result = got.result;
    // The data type was not touched, yet its bit is set and the value is -1. That value is handed
    // to the image library unchanged below.
    EXPECT_EQ(result.mask, uint32_t(mmmwResultReference | mmmwResultFormat | mmieResultCodec | mmieResultDataType));
    EXPECT_STREQ(result.type, "TIFF");
    EXPECT_EQ(result.data_type, -1);

    mmilMediaRecord in{};
    in.mask = mmilMediaReference;
    in.reference.kind = mmrpKindFile;
    in.reference.file = uiString{original.c_str(), -1, 0};
    uiImageSource* source = _MMILSRC(context, &in);
    ASSERT_NE(source, nullptr);
    mmilMediaRecord out{};
    out.mask = mmilMediaReference | mmilMediaType | mmilMediaCodec | mmilMediaDataType;
    // This copies the reference record, but the path text still belongs to got, so got is released
    // after the consumer has been destroyed.
    out.reference = result.reference;
    std::memcpy(out.type, result.type, sizeof out.type);
    out.codec = result.codec;
    out.data_type = result.data_type;
    uiImageConsumer* consumer = _MMILKC(context, &out);
    ASSERT_NE(consumer, nullptr);
    EXPECT_EQ(_UIIMCP(context, consumer, source, nullptr, nullptr, nullptr), uiOk);
    // The consumer goes before compare reads the exported file, so that the writing is over by
    // then.
    _UIIMKD(context, consumer);
    _UIIMSD(context, source);
    _MMIEF(context, &got);
    _MMIED(context, dialog);

    // compare prints its metric to standard error, so that is joined to the pipe, and null: throws
    // the difference picture away. AE counts the differing pixels, so 0 means that the export lost
    // nothing.
    FILE* compare = popen(("compare -metric AE '" + original + "' '" + exported + "' null: 2>&1").c_str(), "r");
    ASSERT_NE(compare, nullptr);
    char differing[64] = {};
    ASSERT_NE(std::fgets(differing, sizeof differing, compare), nullptr);
    pclose(compare);
    EXPECT_STREQ(differing, "0");
}

TEST_F(IoDialogs, VideoImportListsAutomaticAndAviAndACloseCancels) {
    mmmwIoDialog* dialog = _MMVIC(context, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    mmviAttr label{};
    label.mask = mmmwIoFileLabel;
    label.file_label = uiString{"Which film?", -1, 0};
    // The label is set before the first run and read back after it, which shows that a run does
    // not disturb it.
    ASSERT_EQ(_MMVIS(context, dialog, &label), mmOk);
    uint16_t cancelled = 7;
    std::vector<std::string> formats;
    Script script(
        context, window_of(dialog),
        Steps{[&] {
            // The format list is read before an item is chosen. The focus then returns to the file
            // field, so that Return confirms the dialog and does not act on the list.
            formats = items_of(context, control(dialog, "formatid_pl"));
            type_file("clip.avi");
        }} + choose(dialog, "formatid_pl", "AVI video") +
            Steps{[&] { _UIFST(context, control(dialog, "file_fi")); }, [&] { win::testing::Key(win::VK_RETURN); }});
    ASSERT_EQ(_MMVIRU(context, dialog, &cancelled), mmOk);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(formats, (std::vector<std::string>{"Automatic", "AVI video"}));
    mmviAttr got{};
    got.mask = mmmwIoResult | mmmwIoFileLabel;
    ASSERT_EQ(_MMVIG(context, dialog, &got), mmOk);
    EXPECT_EQ(got.result.mask, uint32_t(mmmwResultReference | mmmwResultFormat));
    EXPECT_STREQ(got.result.type, "AVIF");
    EXPECT_STREQ(got.file_label.text, "Which film?");
    _MMVIF(context, &got);

    Script closing(
        context, window_of(dialog),
        {[&] { win::PostMessage(static_cast<win::HWND>(_UI0MGWH(context, window_of(dialog))), win::WM_CLOSE, 0, 0); }});
    // The flag still holds 0 from the first run, so the 1 below can only come from this one.
    ASSERT_EQ(_MMVIRU(context, dialog, &cancelled), mmOk);
    EXPECT_EQ(cancelled, 1);
    _MMVID(context, dialog);
}

TEST_F(IoDialogs, CreationFailsWithoutTheLibraryOrItsWindow) {
    // Only the widget library is stopped; the others keep running. It is started again below with
    // other resources, so TearDown finds it running and its shut-down can still return mmOk.
    ASSERT_EQ(_MMMWSD(context), mmOk);
    EXPECT_EQ(_MMIIC(context, nullptr, nullptr), nullptr);  // not started
    use_resources("resource \"mmMSG:DIRECTION\" type \"msg_string\" {\n  content text \"to_right\"\n}\n");
    // The start succeeds with just the one message in the resources, so a missing dialog window
    // shows only when that dialog is created.
    ASSERT_EQ(_MMMWST(context), mmOk);
    EXPECT_EQ(_MMSEC(context, nullptr, nullptr), nullptr);  // no window in this file
    // Destroying a null dialog must simply return, so a caller can pass on the result of a failed
    // creation.
    _MMIID(context, nullptr);
}

}  // namespace

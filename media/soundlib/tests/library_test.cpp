// Start, settings, the format registry and the sound objects' state machine.
#include <gtest/gtest.h>

#include "sound_fixture.h"

#include <platform/media/wave_devices.h>
#include <cstdlib>
#include <filesystem>

namespace {

using namespace sound_test;

class Library : public SoundLibrary {};

// The second argument of the table call comes back as the flags of each entry, and the order
// checked here is the one the table lists formats in. The caller gives the table back with
// `_MMOSFTD`.
TEST_F(Library, RegistryHoldsTheFourFormatsInOrder) {
    mmosFormatTable* table = _MMOSFTC(context, 5);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->count, 4);
    const char* types[] = {"AUFF", "AIFC", "AIFF", "WAVE"};
    const char* extensions[] = {"au", "afc", "aff", "wav"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(table->entries[i].type, types[i]);
        EXPECT_STREQ(table->entries[i].extension, extensions[i]);
        EXPECT_EQ(table->entries[i].flags, 5u);
        EXPECT_EQ(table->entries[i].reserved, 15u);
    }
    EXPECT_EQ(table->entries[1].compression_count, 7);
    // Compression codes are packed four characters each, so eight bytes hold two, "NONE" and
    // "MSAD". The explicit length keeps the comparison from depending on a terminator.
    EXPECT_EQ(std::string(table->entries[3].compressions, 8), "NONEMSAD");
    _MMOSFTD(context, table);

    mmosFormatEntry entry{};
    entry.flags = 0x77;
    // Only the first four characters of the name count, so "WAVEx" finds WAVE. The lookup leaves
    // `flags` as the caller set it, which is why the entry needs its flags set before it is
    // registered.
    ASSERT_EQ(_MMOSFFG(context, "WAVEx", &entry), mmOk);
    EXPECT_EQ(entry.flags, 0x77u);
    EXPECT_STREQ(entry.description, "WAV  - PCM WAVE Format");
    EXPECT_EQ(_MMOSFFG(context, "OGGS", &entry), mmBadArgument);
    entry.flags = mmosEntryAll;
    EXPECT_EQ(_MMOSFRG(context, &entry), mmFailed);  // "WAVE" is taken
    // The entry still carries the taken type, yet the answer is the missing-mask code: without the
    // ops flag the entry is turned down for that first.
    entry.flags = mmosEntryType | mmosEntryDescription;
    EXPECT_EQ(_MMOSFRG(context, &entry), mmMaskMissing);
}

TEST_F(Library, ManyRegisteredFormatsKeepTheirEntries) {
    mmosFormatEntry entry{};
    ASSERT_EQ(_MMOSFFG(context, "AIFF", &entry), mmOk);
    // The entry still holds AIFF's extension from the lookup, but its flag is left out, so the
    // registry must go by the flags and not by what the field contains.
    entry.flags = mmosEntryType | mmosEntryDescription | mmosEntryOps;
    for (int i = 0; i < 20; ++i) {
        // Gives X000 to X019, four characters and a terminator each. The names have to differ
        // because a type already registered is refused.
        std::snprintf(entry.type, sizeof entry.type, "X%03d", i);
        ASSERT_EQ(_MMOSFRG(context, &entry), mmOk);
    }
    mmosFormatTable* table = _MMOSFTC(context, 0);
    ASSERT_EQ(table->count, 24);
    // Four built-in formats take indexes 0 to 3, so the twentieth new one sits at 4 + 19 = 23.
    EXPECT_STREQ(table->entries[23].type, "X019");
    EXPECT_STREQ(table->entries[23].extension, "");  // no extension flag: cleared
    _MMOSFTD(context, table);
}

// The row for 7600 Hz proves the order of trial: it is within 6 percent of both 7418 and 8000, and
// the lower one must win. 24000 is nearly 9 percent away from 22050 and so has no code.
TEST_F(Library, RateCodesAndCombinations) {
    // A file's rate becomes the first code within 6 percent of it, trying the lowest first.
    struct Case {
        std::uint32_t hz;
        std::int32_t code;
    } cases[] = {
        {7600, mmosRate7418}, {46000, mmosRate44100}, {5563, mmosRate5563}, {30000, 0}, {24000, 0}, {96000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz);
        // A complete AU file of 26 bytes: a 24-byte header giving data offset 24, data size 2,
        // encoding 2 (8-bit linear) and one channel, then two sample bytes. The rate field at
        // offset 16 is left zero for the next line.
        Bytes au = {'.', 's', 'n', 'd', 0, 0, 0, 24, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0};
        // AU fields are big-endian, so the highest byte goes first: 7600 is 0x1DB0 and becomes 00
        // 00 1D B0.
        for (int i = 0; i < 4; ++i) au[16 + i] = static_cast<std::uint8_t>(c.hz >> (24 - 8 * i));
        write_file(path("rate.au"), au);
        mmosObject* object = open(path("rate.au"));
        // A rate without a code makes the open itself fail, so there is no object to query or
        // destroy.
        if (!c.code) {
            EXPECT_EQ(object, nullptr);
            continue;
        }
        ASSERT_NE(object, nullptr);
        mmosObjAttrs got{};
        got.flags = mmosAttrRate;
        _MMOSOG(context, object, &got);
        EXPECT_EQ(got.rate, c.code);
        _MMOSOD(context, object);
    }
    EXPECT_EQ(_MMSURM2V(mmosRate5563), 5563u);
    EXPECT_EQ(_MMSURM2V(3), 0u);
    // This check answers 1 or 0 and not a status code, so an unknown format such as "OGGS" is
    // simply 0.
    EXPECT_EQ(_MMOSOCK(context, "AUFF", mmosRate8000, mmosMuLaw, mmosMono16, 0), 0);
    EXPECT_EQ(_MMOSOCK(context, "AUFF", mmosRate8000, mmosMuLaw, mmosMono8, 0), 1);
    EXPECT_EQ(_MMOSOCK(context, "AIFF", mmosRate8000, mmosMuLaw, mmosMono8, 0), 0);
    // With compression 1, WAVE accepts mono 8-bit data and refuses mono 16-bit, so the data type
    // decides here as it does for mu-law above.
    EXPECT_EQ(_MMOSOCK(context, "WAVE", mmosRate8000, mmosLinear, mmosMono8, 1), 1);
    EXPECT_EQ(_MMOSOCK(context, "WAVE", mmosRate8000, mmosLinear, mmosMono16, 1), 0);
    EXPECT_EQ(_MMOSOCK(context, "AIFC", mmosRate8000, mmosLinear, mmosMono8, 1), 0);  // MSAD is not an AIFC codec
    EXPECT_EQ(_MMOSOCK(context, "OGGS", mmosRate8000, mmosLinear, mmosMono8, 0), 0);
}

TEST_F(Library, SettingsAreCheckedAndStartsCounted) {
    mmosSettings settings{};
    settings.flags = mmosSetOutput;
    mmosDeviceInfo info{};
    ASSERT_EQ(_MMOSIG(context, &info), mmOk);
    // Outputs are numbered from 0, which makes the count itself the first invalid number.
    settings.output = info.output_count;  // one past the last
    EXPECT_EQ(_MMOSST(context, &settings), mmBadArgument);
    _MMOSIF(context, &info);
    settings.flags = mmosSetRate;
    // Two rate codes joined together are not a rate; one code or `mmosUnspecified` is accepted.
    settings.rate = mmosRate11025 | mmosRate22050;
    EXPECT_EQ(_MMOSS(context, &settings), mmWrongState);
    settings.rate = mmosUnspecified;
    EXPECT_EQ(_MMOSS(context, &settings), mmOk);
    // The flags select which fields are filled in. Type and encoding were not set in this test, so
    // what comes back are the defaults.
    settings.flags = mmosSetRate | mmosSetType | mmosSetEncoding;
    ASSERT_EQ(_MMOSG(context, &settings), mmOk);
    EXPECT_EQ(settings.data_type, mmosMono8);
    EXPECT_EQ(settings.encoding, mmosLinear);
    // The failed start left one start, which the fixture stops.
    ASSERT_EQ(_MMOSST(context, nullptr), mmOk);
    // This stop pairs with the start just above; the fixture's own start is still counted and is
    // stopped in `TearDown`.
    ASSERT_EQ(_MMOSSD(context), mmOk);
    uint16_t v[6] = {};
    _MMOSQV(context, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    EXPECT_EQ(std::vector<uint16_t>(v, v + 6), (std::vector<uint16_t>{2, 0, 5, 7, 0, 4}));
}

TEST_F(Library, TheVolumeGoesToBothChannelsAndReadsBack) {
    const std::uint32_t before = media::wave_default_volume();  // the process's, which later tests play at
    mmosSettings settings{};
    settings.flags = mmosSetVolume;
    // Covers both ends, the smallest step and the middle. For 128, 128 * 257 is 0x8080 for one
    // channel, and the second factor repeats it for the other: 0x80808080.
    for (std::uint8_t volume : {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{128}, std::uint8_t{255}}) {
        settings.volume = volume;
        ASSERT_EQ(_MMOSS(context, &settings), mmOk);
        // 255 is full scale, so the byte fills both halves of each channel's 16-bit gain.
        EXPECT_EQ(media::wave_default_volume(), std::uint32_t{volume} * 257u * 0x10001u) << int(volume);
        // A fresh zeroed struct shows that the volume comes from the library and not from the
        // value just stored.
        mmosSettings read{};
        read.flags = mmosSetVolume;
        ASSERT_EQ(_MMOSG(context, &read), mmOk);
        EXPECT_EQ(read.volume, volume);
    }
    media::set_wave_default_volume(before);
}

TEST_F(Library, TheUsabilityTestOpensTheDevice) {
    // The disk driver makes its file when a device opens: the test tried the device, and closed it again.
    const std::filesystem::path opened = dir.path() / "opened.raw";
    // Replaces the output path set by the fixture, so the file can only appear if this call opens
    // the device.
    setenv("SDL_DISKAUDIOFILE", opened.c_str(), 1);
    // The answer is 0 for usable and 1 for not. The last argument, which can receive the object
    // being played, may be null.
    EXPECT_EQ(_MMLLBU(context, mmllCurrentDevice, mmllOutput, nullptr), 0);
    EXPECT_TRUE(std::filesystem::exists(opened));
    // A device that opens at no rate, for want of its file's folder, is not held by anyone: usable.
    setenv("SDL_DISKAUDIOFILE", (dir.path() / "missing" / "x.raw").c_str(), 1);
    EXPECT_EQ(_MMLLBU(context, mmllCurrentDevice, mmllOutput, nullptr), 0);
    EXPECT_EQ(_MMLLBU(context, 9, mmllOutput, nullptr), 1) << "no such device";
}

TEST_F(Library, ObjectsFollowTheStreamStates) {
    mmosObjAttrs none{};
    // Without a reference flag there is nothing to open, so creation gives null.
    EXPECT_EQ(_MMOSOC(context, &none), nullptr);
    mmosObjAttrs bad = file_attributes(path("x.wav"));
    bad.flags |= mmosAttrType | mmosAttrMode | mmosAttrPosition;
    std::memcpy(bad.type, "WAVE", 4);
    bad.mode = mmosOpenCreate;
    bad.position = 5;
    EXPECT_EQ(_MMOSOC(context, &bad), nullptr);

    mmosObject* object = create(path("states.wav"), "WAVE", mmosRate11025, mmosStereo16);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(_MMOSOFS(context, object), mmWrongState);
    // 2000 bytes in frames of 4 make 500 samples, the length that the position checks below rely
    // on.
    ASSERT_EQ(put_all(object, Bytes(2000, 0x11), 4), mmOk);
    mmosObjAttrs change{};
    change.flags = mmosAttrRate;
    change.rate = mmosRate8000;
    EXPECT_EQ(_MMOSOS(context, object, &change), mmFailed);
    change.flags = mmosAttrPosition;
    // A position past the end is not an error here: 1000 is cut to 500 and the value used is
    // written back into the caller's struct.
    change.position = 1000;
    EXPECT_EQ(_MMOSOS(context, object, &change), mmOk);
    EXPECT_EQ(change.position, 500u);
    mmosStreamFormat format{};
    ASSERT_EQ(_MMOSOST(context, object, &format, 0, mmosReadMode), mmOk);
    // An object has one stream at a time; a second start is refused while the first is open.
    EXPECT_EQ(_MMOSOST(context, object, &format, 0, mmosReadMode), mmFailed);
    Bytes frames(40);
    ASSERT_EQ(_MMOSOFT(context, object, 10, frames.data()), mmOk);
    EXPECT_EQ(_MMOSOPT(context, object, 10, frames.data()), mmWrongState);
    // 20000 frames of 4 bytes would be 80000.
    EXPECT_EQ(_MMOSOFT(context, object, 20000, frames.data()), mmWrongState);  // beyond 65000 bytes
    _MMOSOD(context, object);                                                  // finishes the open stream itself

    mmosObjAttrs at_end = file_attributes(path("states.wav"));
    at_end.flags |= mmosAttrPosition;
    // Opening is stricter than setting the attribute: a position equal to the length is accepted,
    // but 501 is refused and not cut back.
    at_end.position = 500;
    object = _MMOSOC(context, &at_end);
    ASSERT_NE(object, nullptr);
    _MMOSOD(context, object);
    at_end.position = 501;
    EXPECT_EQ(_MMOSOC(context, &at_end), nullptr);
    EXPECT_EQ(_MMOSOST(context, nullptr, &format, 0, 0), mmMissing);
}

// A format whose handler cannot tell the data length: starting a stream hands on the handler's own result.
TEST_F(Library, AStartPassesOnTheLengthQuerysFailure) {
    // A real AIFF file is needed because the new format borrows AIFF's other handlers to open it.
    mmosObject* made = create(path("told.aiff"), "AIFF", mmosRate8000, mmosMono8);
    ASSERT_NE(made, nullptr);
    _MMOSOD(context, made);
    mmosFormatEntry entry{};
    ASSERT_EQ(_MMOSFFG(context, "AIFF", &entry), mmOk);
    entry.flags = mmosEntryType | mmosEntryDescription | mmosEntryOps;
    std::memcpy(entry.type, "XLEN", 5);
    // Replaces one handler in the copied table. It fails only when the length is asked for, and
    // with a code unlike the general `mmFailed`, so the test can tell whose result it receives.
    entry.ops.get_extra = [](yvContext*, void*, mmosExtraInfo* extra) -> mmStatus {
        return extra->flags & mmosExtraLength ? mmNoMemory : mmOk;
    };
    ASSERT_EQ(_MMOSFRG(context, &entry), mmOk);
    mmosObjAttrs attributes = file_attributes(path("told.aiff"));
    // The contents are plain AIFF, so the type has to be named for the altered handlers to be
    // used.
    attributes.flags |= mmosAttrType;
    std::memcpy(attributes.type, "XLEN", 5);
    mmosObject* object = _MMOSOC(context, &attributes);
    ASSERT_NE(object, nullptr);
    mmosStreamFormat format{};
    EXPECT_EQ(_MMOSOST(context, object, &format, 0, mmosReadMode), mmNoMemory);
    mmosObjAttrs position{};
    // Setting a position also needs the length, but this call reports the handler's failure as its
    // own general code.
    position.flags = mmosAttrPosition;
    EXPECT_EQ(_MMOSOS(context, object, &position), mmFailed) << "setting attributes answers 1";
    _MMOSOD(context, object);
}

TEST_F(Library, SoundsLiveInMemoryToo) {
    // The buffer starts at size 0 and grows as the sound is written.
    mmmmBuffer* buffer = _MMMMSA(context, 0, nullptr);
    ASSERT_NE(buffer, nullptr);
    mmosObjAttrs a{};
    a.flags = mmosAttrReference | mmosAttrType | mmosAttrMode | mmosAttrRate | mmosAttrDataType;
    a.reference.kind = mmrpKindMemory;
    a.reference.buffer = buffer;
    std::memcpy(a.type, "AIFF", 4);
    a.mode = mmosOpenCreate;
    a.rate = mmosRate8000;
    a.data_type = mmosMono8;
    mmosObject* object = _MMOSOC(context, &a);
    ASSERT_NE(object, nullptr);
    Bytes samples(300);
    // The values wrap after 255, so 300 samples contain every byte value.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint8_t>(i);
    ASSERT_EQ(put_all(object, samples, 1), mmOk);
    _MMOSOD(context, object);
    // Measured after the object is destroyed, when the file is complete: 574 bytes besides the
    // samples, 874 in all.
    EXPECT_EQ(_MMMMGS(context, buffer), 574u + 300);
    // Mode, type and rate keep their old values in the struct, but with their flags gone they are
    // ignored and the existing sound is opened.
    a.flags = mmosAttrReference;
    object = _MMOSOC(context, &a);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(fetch_all(object, 1), samples);
    _MMOSOD(context, object);
    // The caller owns the buffer and frees it only after the object that refers to it is gone.
    _MMMMSF(context, buffer);
}

}  // namespace

#pragma once
// A document window with the image library and the widget library started, and image files made by ImageMagick
// as sources that the fixture destroys at the end.

#include "mediawid_fixture.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

class ImageViewTest : public MediaWidgets {
  protected:
    void SetUp() override {
        MediaWidgets::SetUp();
        ASSERT_EQ(_MMILST(context), mmOk);
        ASSERT_EQ(_MMMWST(context), mmOk);
        uiWindowAttrs attributes{};
        attributes.mask = uiWnType | uiWnSize;
        attributes.type = uiWindowDocument;
        attributes.wd = 600;
        attributes.ht = 400;
        window = _UIWNC(context, &attributes);
        ASSERT_NE(window, nullptr);
        content = _UIWNGC(context, window);
    }
    void TearDown() override {
        _UIWND(context, window);
        uint16_t stopped = 0;
        _UIWSRNB(context, &stopped);
        for (uiImageSource* source : sources) _UIIMSD(context, source);
        EXPECT_EQ(_MMMWSD(context), mmOk);
        EXPECT_EQ(_MMILSD(context), mmOk);
        MediaWidgets::TearDown();
    }

    uiImageSource* image_file(const std::string& name, const std::string& arguments) {
        std::filesystem::path file = dir.path() / name;
        EXPECT_TRUE(media_test::run("convert " + arguments + " " + media_test::shell_word(file.string())));
        names.push_back(file.string());
        mmilMediaRecord record{};
        record.mask = mmilMediaReference;
        record.reference.kind = mmrpKindFile;
        record.reference.file = uiString{names.back().c_str(), -1, 0};
        uiImageSource* source = _MMILSRC(context, &record);
        if (source) sources.push_back(source);
        return source;
    }

    uiView* show(uiImageSource* source, int16_t screen_resolution) {
        mmivAttr attributes{};
        attributes.mask = mmivImage | mmivScreenResolution;
        attributes.image = source;
        attributes.screen_resolution = screen_resolution;
        uiViewAttrs generic{};
        return _MMIVC(context, content, &generic, &attributes);
    }

    std::pair<int, int> inner_size(uiView* view) {
        uiViewAttrs attributes{};
        attributes.mask = uiVwInnerSize;
        EXPECT_EQ(_UIVWG(context, view, &attributes), uiOk);
        return {attributes.innerwd, attributes.innerht};
    }

    /// A consumer writing an image file in a format of the image library ("PNGF", "TIFF"); the caller destroys it.
    uiImageConsumer* file_consumer(const std::string& path, const char* format = "PNGF") {
        mmilMediaRecord record{};
        record.mask = mmilMediaReference | mmilMediaType;
        record.reference.kind = mmrpKindFile;
        record.reference.file = uiString{path.c_str(), -1, 0};
        std::memcpy(record.type, format, 5);
        return _MMILKC(context, &record);
    }

    /// An image view of the given picture area below the window's content view; null when it cannot be made.
    uiView* sized_view(mmivAttr& attributes, int16_t width, int16_t height) {
        uiViewAttrs generic{};
        generic.mask = uiVwInnerSize;
        generic.innerwd = width;
        generic.innerht = height;
        return _MMIVC(context, content, &generic, &attributes);
    }

    /// Maps the view, shows the window and serves what waits, so that the view is painted.
    void show_window(uiView* view) {
        _UIVWMP(context, view);
        ASSERT_EQ(_UIWNSH(context, window), uiOk);
        uint16_t stopped = 0;
        _UIWSRNB(context, &stopped);
    }

    /// The pixels the view hands on (red, green, blue, top-down), through an output consumer set for it.
    std::vector<std::uint8_t> handed_on(uiView* view) {
        std::string out = (dir.path() / "handed on.png").string();
        uiImageConsumer* consumer = file_consumer(out);
        mmivAttr set{};
        set.mask = mmivOutput;
        set.output = consumer;
        EXPECT_EQ(_MMIVS(context, view, &set), mmOk);
        EXPECT_EQ(_MMIVKN(context, view), mmOk);
        _UIIMKD(context, consumer);
        std::filesystem::remove(out + ".rgb");
        return media_test::magick_rgb(out, dir.path());
    }

    uiWindow* window = nullptr;
    uiView* content = nullptr;
    std::vector<uiImageSource*> sources;
    std::vector<std::string> names;
};

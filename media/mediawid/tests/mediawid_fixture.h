#pragma once
// A context with the toolkit's window system (offscreen), the resource manager and the media libraries' shared
// record; the widget library itself is started by each test.

#include <defkit/defkit.h>
#include <imagelib/imagelib.h>
#include <mediawid/mediawid.h>
#include <viewkit/viewkit.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "media_samples.h"

class MediaWidgets : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        unsetenv("mm20");
        static bool registered = _SSUIAPST(7, 0, 1) == uiOk;
        ASSERT_TRUE(registered);
        context = _YVCNC();
        ASSERT_NE(context, nullptr);
        ASSERT_EQ(_UIAPST(context, nullptr), uiOk);
        ASSERT_EQ(_UIWSST(context, nullptr), uiOk);
        ASSERT_EQ(_KAZSU(context, nullptr), 0);
        ASSERT_EQ(_MMLSC(context), mmOk);
    }
    void TearDown() override {
        unsetenv("mm20");
        EXPECT_EQ(_MMLSD(context), mmOk);
        _KAZSD(context);
        EXPECT_EQ(_UIWSSH(context), uiOk);
        EXPECT_EQ(_UIAPSH(context), uiOk);
        _YVCND(context);
    }

    mmmwAppBlock* block() { return static_cast<mmmwAppBlock*>(_MMLSG(context)->widgets); }

    /// Compiles a resource text into dir/mmmw.res with defkit-rc and makes dir the library's search path.
    void use_resources(const std::string& text) {
        std::string source = (dir.path() / "mmmw.rctext").string();
        std::ofstream(source) << "file {\n  language \"US\"\n}\n" << text;
        std::string command = std::string(QUERLINE_BINARY_DIR "/bin/defkit-rc compile '") + source + "' -o '" +
                              (dir.path() / "mmmw.res").string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        setenv("mm20", dir.path().c_str(), 1);
    }

    yvContext* context = nullptr;
    media_test::TempDir dir;
};

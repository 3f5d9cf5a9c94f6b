/*
 * Takes one context through starting, using and stopping its heap and error stack by the _SS
 * calls, comparing some answers with the unprefixed functions on the same state. The context is
 * destroyed last, once both are stopped.
 */
#include <gtest/gtest.h>
#include <viewkit/viewkit.h>

namespace {

// The toolkit's names give exactly what the support layer gives, failures included.
TEST(Forwarders, AnswerAsTheSupportLayer) {
    yvContext* context = _SSYVCNC();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(_SS_SYVMMAL(context, 16), nullptr);  // no heap yet
    EXPECT_EQ(_SS_SYVMMSH(context), _SYVMMSH(context));
    ASSERT_EQ(_SS_SYVMMST(context), 0);
    void* block = _SS_SYVMMAL(context, 32);
    EXPECT_NE(block, nullptr);
    EXPECT_EQ(_SS_SYVMMAL(context, 0), nullptr);
    _SS_SYVMMFR(context, block);
    // The block is freed but the heap is still started, and that alone keeps the context from
    // being destroyed.
    EXPECT_EQ(_SSYVCND(context), yvContextInUse);

    EXPECT_EQ(_SSYVHAC(context, 0, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(_SSYVERGCD(context), _YVERGCD(context));
    ASSERT_EQ(_SSYVERST(context), 0);
    yvErrRecord error{yvErrFacility, yvErrCodeOutOfRange, 0, nullptr};
    EXPECT_EQ(_SSYVERPU(context, &error), yvErrCodeOutOfRange);
    EXPECT_EQ(_SSYVERGCD(context), _YVERGCD(context));
    EXPECT_EQ(_SSYVERDE(context), 1u);
    _SSYVERCL(context);
    EXPECT_EQ(_SSYVERDE(context), 0u);
    EXPECT_EQ(_SSYVERSH(context), 0);
    EXPECT_EQ(_SS_SYVMMSH(context), 0);
    EXPECT_EQ(_SSYVCND(context), 0);
}

}  // namespace

// Result-code names, the frame's exceptions and the checked result of the registration road.
#include "QVR_CHostServices.h"
#include "QVR_CheckedResult.h"
#include "QVR_Exception.h"
#include "QVR_Results.h"

#include "HostFixtures.h"
#include "QVRHost_HostObject.h"

#include <gtest/gtest.h>

namespace
{
// One code and the name AsStringResult must give for it.
struct SNameCase
{
    int32_t code;
    const char* name;
};

class ResultNames : public ::testing::TestWithParam<SNameCase>
{
};

TEST_P(ResultNames, EveryCodeHasItsNameAndEveryOtherValueIsUnknown)
{
    EXPECT_EQ(QVR::AsStringResult(GetParam().code), GetParam().name);
}

// Every code from -20001 to -20046 is named except -20029. Zero is QVR_SUCCESS. Positive values,
// values outside that range and codes from other tables give "<unknown error code>".
INSTANTIATE_TEST_SUITE_P(Table, ResultNames,
                         ::testing::Values(SNameCase{0, "QVR_SUCCESS"},
                                           SNameCase{-20001, "QVR_ERROR_INVALID_PARAMETER_ID"},
                                           SNameCase{-20004, "QVR_ERROR_NULL_OBJECT"},
                                           SNameCase{-20028, "QVR_RESULT_NEW_PACKET_POSTED"},
                                           SNameCase{-20030, "QVR_ERROR_PLUGIN_NULL_PARAMETER"},
                                           SNameCase{-20046, "QVR_ERROR_ARGUMENT_BUFFER_OVERFLOW"},
                                           SNameCase{-20029, "<unknown error code>"}, // the gap in the table
                                           SNameCase{1, "<unknown error code>"},
                                           SNameCase{-19999, "<unknown error code>"},
                                           SNameCase{-20047, "<unknown error code>"},
                                           SNameCase{YCB_E_UNEXPECTED, "<unknown error code>"}));

// " func:" and " line:" are appended only when their parts are non-empty, so an empty function
// name leaves just the line.
TEST(FrameExceptions, WhatTextJoinsDescriptionFunctionAndLineWhenGiven)
{
    EXPECT_STREQ(QVR::Exception::Any("lost", "Describe", "12").what(), "lost func:Describe line:12");
    EXPECT_STREQ(QVR::Exception::Any("lost", "", "12").what(), "lost line:12");
    EXPECT_STREQ(QVR::Exception::Any("lost", "Describe").what(), "lost func:Describe");
    EXPECT_STREQ(QVR::Exception::Any("lost").what(), "lost");
}

// The what() text is the code's name followed by its signed decimal value in parentheses, even for
// a code with no name.
TEST(FrameExceptions, ResultErrorNamesItsCodeInSignedDecimal)
{
    const QVR::Exception::ResultError error(QVR_ERROR_NULL_OBJECT);
    EXPECT_STREQ(error.what(), "QVR_ERROR_NULL_OBJECT (-20004)");
    EXPECT_EQ(error.Result(), QVR_ERROR_NULL_OBJECT);
    EXPECT_EQ(QVR::Exception::ResultError::FormatResult(5), "<unknown error code> (5)");
}

// Each test gets a host, so the checked result's trace lines can be read from its log.
class CheckedResult : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        mHost = QVRHost::HostObject::Create();
        QVR_CHostServices::Set(mHost->Unknown());
    }
    void TearDown() override
    {
        QVR_CHostServices::Set(nullptr);
        mHost->Release();
    }
    QVRHost::HostObject* mHost = nullptr;
};

// Construction from success and assignment of success neither throw nor trace, and LastError stays
// 0.
TEST_F(CheckedResult, SuccessPassesSilently)
{
    QVR_CheckedResult result(QVR_SUCCESS);
    result = QVR_SUCCESS;
    EXPECT_NO_THROW(result.Check());
    EXPECT_EQ(result.LastError(), 0);
    EXPECT_TRUE(mHost->Log().TraceLines().empty());
}

// Assigning a failure does not throw by itself; Check throws. Afterwards the failure is kept in
// LastError, the current result is back to success, and exactly one line has been traced.
TEST_F(CheckedResult, AFailureIsKeptTracedAndThrownWithTheCurrentResultReset)
{
    QVR_CheckedResult result(QVR_SUCCESS);
    result = QVR_ERROR_UNIMPLEMENTED;
    try
    {
        result.Check();
        FAIL() << "a failing result did not throw";
    }
    catch (const QVR::Exception::ResultError& error)
    {
        EXPECT_EQ(error.Result(), QVR_ERROR_UNIMPLEMENTED);
    }
    EXPECT_EQ(result.LastError(), QVR_ERROR_UNIMPLEMENTED);
    EXPECT_EQ(result.Result(), QVR_SUCCESS);
    const auto trace = mHost->Log().TraceLines();
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0].priority, 0x04000000);
    EXPECT_EQ(trace[0].text, "QVR_CheckedResult - throwing QVR_ERROR_UNIMPLEMENTED (-20009)");
}

TEST_F(CheckedResult, ConstructionFromAFailureThrowsAtOnce)
{
    // Construction from a failure throws at once, with no separate Check needed.
    EXPECT_THROW(QVR_CheckedResult{QVR_ERROR_NULL_OBJECT}, QVR::Exception::ResultError);
}
} // namespace

// The effect-parameters base: value roads, coefficient generation, names, notifications, lifecycle.
#include "ModelInstanceFixture.h"

#include "QVRHost_HostPageTable.h"
#include "QVR_CEffectParameters.h"
#include "YCBIdentifiers.h"

#include <functional>

namespace
{
using QVRTest::ModelInstanceTest;
using namespace TestModel;

constexpr uint32_t cPreviewNotification = 0x4F6C7077; // 'Olpw'

TEST_F(ModelInstanceTest, opening_posts_every_packet_before_the_private_block_is_seeded_from_them)
{
    // Opening has already posted the record once, so its serial is 1, with gain 5.0 for the
    // default normalized 0.5 and feedback 0.25.
    const SRecord posted = LatestRecord();
    EXPECT_EQ(posted.mSerial, 1);
    EXPECT_FLOAT_EQ(posted.mGain, 5.0f);
    EXPECT_DOUBLE_EQ(posted.mFeedback, 0.25);
    EXPECT_EQ(Instance().LatestPacket(eFieldBypass), std::vector<uint8_t>(4, 0));

    const std::vector<uint8_t>* block = Instance().PrivateBlock(eFieldState);
    // Null and size are asserted before memcpy, so the copy never reads a missing or short block.
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->size(), sizeof(SState));
    SState state{};
    std::memcpy(&state, block->data(), sizeof state);
    // The state's mStart holds a byte-for-byte copy of the posted record, which shows the block
    // was seeded after the post.
    EXPECT_EQ(std::memcmp(&state.mStart, &posted, sizeof posted), 0);
    EXPECT_FLOAT_EQ(state.mSmoothedGain, 5.0f);
}

TEST_F(ModelInstanceTest, a_set_changes_nothing_until_the_host_answers_and_then_posts_on_the_next_generation)
{
    // A set is only a request: the stored value stays 0.5 and no change is counted until
    // RunMainLoop lets the host answer.
    ASSERT_EQ(Parameters().SetParameterNormalizedValue(cGainID, 0.8), QVR_SUCCESS);
    EXPECT_DOUBLE_EQ(Normalized(cGainID), 0.5);
    EXPECT_EQ(Changes(), 0);

    Instance().Host().RunMainLoop();
    EXPECT_DOUBLE_EQ(Normalized(cGainID), 0.8);
    EXPECT_EQ(Changes(), 1);
    EXPECT_EQ(LatestRecord().mSerial, 1) << "nothing is posted before the host asks for coefficients";

    // Posting waits for GenerateCoefficients. Posted gain is the normalized value times 10, so 0.8
    // posts 8.0, and the serial steps from 1 to 2.
    ASSERT_EQ(Instance().GenerateCoefficients(), QVR_SUCCESS);
    EXPECT_FLOAT_EQ(LatestRecord().mGain, 8.0f);
    EXPECT_EQ(LatestRecord().mSerial, 2);
}

TEST_F(ModelInstanceTest, a_record_filed_under_two_identifiers_is_computed_and_posted_once_per_generation)
{
    const uint32_t posts = RecordPosts();
    // Gain and feedback both feed the one record. After both change, one generation posts it a
    // single time with serial 2, gain 0.2 × 10 = 2.0 and feedback 0.9.
    ASSERT_EQ(Parameters().UpdateParameterNormalizedValue(cGainID, 0.2, QVR_eUpdateSource_Host), QVR_SUCCESS);
    ASSERT_EQ(Parameters().UpdateParameterNormalizedValue(cFeedbackID, 0.9, QVR_eUpdateSource_Host),
              QVR_SUCCESS);
    ASSERT_EQ(Instance().GenerateCoefficients(), QVR_SUCCESS);

    EXPECT_EQ(RecordPosts(), posts + 1);
    EXPECT_EQ(LatestRecord().mSerial, 2);
    EXPECT_FLOAT_EQ(LatestRecord().mGain, 2.0f);
    EXPECT_DOUBLE_EQ(LatestRecord().mFeedback, 0.9);

    // A second generation with nothing changed must leave the post count where it was.
    ASSERT_EQ(Instance().GenerateCoefficients(), QVR_SUCCESS);
    EXPECT_EQ(RecordPosts(), posts + 1) << "a clean packet is not posted again";
}

TEST_F(ModelInstanceTest, an_update_to_the_current_value_marks_packets_dirty_without_counting_a_change)
{
    const uint32_t posts = RecordPosts();
    // 0.5 is gain's present value, so no change is counted, yet the following generation still
    // posts the record.
    ASSERT_EQ(Parameters().UpdateParameterNormalizedValue(cGainID, 0.5, QVR_eUpdateSource_Host), QVR_SUCCESS);
    EXPECT_EQ(Changes(), 0);
    ASSERT_EQ(Instance().GenerateCoefficients(), QVR_SUCCESS);
    EXPECT_EQ(RecordPosts(), posts + 1);
}

struct RelativeCase
{
    double start, delta, expected;
};

void PrintTo(const RelativeCase& c, std::ostream* os)
{
    *os << c.start << " + " << c.delta;
}

class RelativeChangeTest : public ModelInstanceTest, public testing::WithParamInterface<RelativeCase>
{
};

// The same delta goes down both roads: the update road applies at once, while the set road applies
// only after the host loop. Both must clamp the sum, e.g. 0.9 + 0.3 gives 1.0 and 0.5 - 2.0 gives
// 0.0.
TEST_P(RelativeChangeTest, both_relative_roads_clamp_the_sum_to_zero_one)
{
    const RelativeCase& c = GetParam();
    ASSERT_EQ(Parameters().UpdateParameterNormalizedValue(cFeedbackID, c.start, QVR_eUpdateSource_Host),
              QVR_SUCCESS);
    ASSERT_EQ(Parameters().UpdateParameterNormalizedRelative(cFeedbackID, c.delta), QVR_SUCCESS);
    EXPECT_DOUBLE_EQ(Normalized(cFeedbackID), c.expected);

    // Feedback is reset to the start value so the set road does not build on the update road's
    // result.
    ASSERT_EQ(Parameters().UpdateParameterNormalizedValue(cFeedbackID, c.start, QVR_eUpdateSource_Host),
              QVR_SUCCESS);
    ASSERT_EQ(Parameters().SetParameterNormalizedRelative(cFeedbackID, c.delta), QVR_SUCCESS);
    Instance().Host().RunMainLoop();
    EXPECT_DOUBLE_EQ(Normalized(cFeedbackID), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Deltas, RelativeChangeTest,
                         testing::Values(RelativeCase{0.9, 0.3, 1.0}, RelativeCase{0.5, -2.0, 0.0},
                                         RelativeCase{0.25, 0.5, 0.75}));

TEST_F(ModelInstanceTest, every_operation_on_an_unknown_identifier_answers_invalid_parameter_id)
{
    QVR_CString text("1.0");
    double value = 0.0;
    int32_t number = 0;
    uint8_t flag = 0;
    QVR_EParameterType type{};
    QVR_IParameter* parameter = nullptr;
    const char* id = "NoSuchID";
    QVR_IYCBEffectParameters_V2& p = Parameters();
    // Every identifier-taking call, plus the index lookup at eNumParameters, must answer
    // QVR_ERROR_INVALID_PARAMETER_ID.
    const std::vector<std::function<int32_t()>> calls = {
        [&] { return p.GetParameterIsAutomatable(id, &flag); },
        [&] { return p.GetParameterNumberOfSteps(id, &number); },
        [&] { return p.GetParameterDefaultNormalizedValue(id, &value); },
        [&] { return p.SetParameterDefaultNormalizedValue(id, 0.5); },
        [&] { return p.GetParameterType(id, &type); },
        [&] { return p.GetParameterOrientation(id, &number); },
        [&] { return p.GetParameter(id, &parameter); },
        [&] { return p.GetParameterIndex(id, &number); },
        [&] { return p.GetParameterIDFromIndex(eNumParameters, &text); },
        [&] { return p.GetParameterValueFromString(id, &value, text); },
        [&] { return p.GetParameterStringFromValue(id, 0.5, &text, 8); },
        [&] { return p.GetParameterValueString(id, &text, 8); },
        [&] { return p.GetParameterNormalizedValue(id, &value); },
        [&] { return p.SetParameterNormalizedValue(id, 0.5); },
        [&] { return p.SetParameterNormalizedRelative(id, 0.1); },
        [&] { return p.TouchParameter(id); },
        [&] { return p.ReleaseParameter(id); },
        [&] { return p.UpdateParameterNormalizedValue(id, 0.5, QVR_eUpdateSource_Host); },
        [&] { return p.UpdateParameterNormalizedRelative(id, 0.1); },
    };
    // The index i streamed with the failure tells which lambda in calls answered wrongly.
    for (size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(calls[i](), QVR_ERROR_INVALID_PARAMETER_ID) << "call " << i;

    // The two that answer success: an empty name, and a touch update the base ignores.
    text = "x";
    // text was preset to "x" so the check can see that the name was actually cleared to empty.
    EXPECT_EQ(p.GetParameterName(id, &text), QVR_SUCCESS);
    EXPECT_STREQ(text.CString(), "");
    EXPECT_EQ(p.UpdateParameterTouch(id, 1), QVR_SUCCESS);
    EXPECT_EQ(Changes(), 0);
}

TEST_F(ModelInstanceTest, a_null_out_pointer_from_the_host_is_refused_not_followed)
{
    // Null out-pointers are answered with QVR_ERROR_NULL_ARGUMENT, except in the name-of-length
    // call, which reports a string-conversion error.
    EXPECT_EQ(Parameters().GetNumberOfParameters(nullptr), QVR_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(Parameters().GetParameterNormalizedValue(cGainID, nullptr), QVR_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(Parameters().GetChunkSize(QVR_CEffectParameters::csChunkID, nullptr), QVR_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(Parameters().GetParameterNameOfLength(cGainID, nullptr, 4),
              QVR_ERROR_INVALID_STRING_CONVERSION);
}

struct NameCase
{
    int32_t length;
    const char* expected;
};

void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << "length " << c.length;
}

class NameOfLengthTest : public ModelInstanceTest, public testing::WithParamInterface<NameCase>
{
};

TEST_P(NameOfLengthTest, picks_the_longest_line_that_fits_else_cuts_the_text)
{
    // "Feedback" carries the shortened name "Feedback" newline "Fdbk".
    QVR_CString name("untouched");
    // name starts as "untouched", so a call that wrote nothing would fail the comparison.
    ASSERT_EQ(Parameters().GetParameterNameOfLength(cFeedbackID, &name, GetParam().length), QVR_SUCCESS);
    EXPECT_STREQ(name.CString(), GetParam().expected);
}

// Lengths 4 and 5 fit only "Fdbk", and 8 or more fit "Feedback". Length 3 fits neither line, so
// the text is cut to "Fee". Zero and negative lengths give an empty name.
INSTANTIATE_TEST_SUITE_P(Lengths, NameOfLengthTest,
                         testing::Values(NameCase{5, "Fdbk"}, NameCase{4, "Fdbk"}, NameCase{3, "Fee"},
                                         NameCase{0, ""}, NameCase{-1, ""}, NameCase{8, "Feedback"},
                                         NameCase{20, "Feedback"}));

TEST_F(ModelInstanceTest, the_preview_notification_reads_its_value_only_from_four_bytes_or_more)
{
    // Exactly sized buffers: reading past either would be caught by the address sanitizer.
    std::vector<uint8_t> shortData(2, 0xFF);
    // Both a 2-byte payload and a null payload are accepted, yet preview stays at 0.0 after the
    // host loop.
    EXPECT_EQ(Parameters().NotificationReceived(cPreviewNotification, shortData.data(), 2), QVR_SUCCESS);
    EXPECT_EQ(Parameters().NotificationReceived(cPreviewNotification, nullptr, 4), QVR_SUCCESS);
    Instance().Host().RunMainLoop();
    EXPECT_EQ(Normalized(cPreviewID), 0.0);

    std::vector<uint8_t> on(4, 0);
    on[0] = 1;
    // A 4-byte payload whose first byte is 1 turns preview on once the host loop has run.
    EXPECT_EQ(Parameters().NotificationReceived(cPreviewNotification, on.data(), 4), QVR_SUCCESS);
    Instance().Host().RunMainLoop();
    EXPECT_EQ(Normalized(cPreviewID), 1.0);

    // A notification with a different identifier is still answered with success.
    EXPECT_EQ(Parameters().NotificationReceived(0x6F746872u, on.data(), 4), QVR_SUCCESS);
}

TEST_F(ModelInstanceTest, updates_pass_to_linked_parameters_only_from_outside_sources_while_touched)
{
    const QVR_CEffectParameters& base = Model();
    // A host update is link-ready only while the parameter is touched. Updates from the plug-in,
    // Host2 or Host3 are never link-ready, and release ends readiness again.
    EXPECT_FALSE(base.IsParameterLinkReady(cGainID, QVR_eUpdateSource_Host));
    ASSERT_EQ(Parameters().TouchParameter(cGainID), QVR_SUCCESS);
    EXPECT_TRUE(base.IsParameterLinkReady(cGainID, QVR_eUpdateSource_Host));
    for (QVR_EUpdateSource own : {QVR_eUpdateSource_PlugIn, QVR_eUpdateSource_Host2, QVR_eUpdateSource_Host3})
        EXPECT_FALSE(base.IsParameterLinkReady(cGainID, own)) << own;
    ASSERT_EQ(Parameters().ReleaseParameter(cGainID), QVR_SUCCESS);
    EXPECT_FALSE(base.IsParameterLinkReady(cGainID, QVR_eUpdateSource_Host));
}

TEST_F(ModelInstanceTest, after_uninitialize_nothing_is_posted_through_the_deleted_controller)
{
    // A pending gain change is made first, so a generation after Uninitialize would have something
    // to post if it ran.
    ASSERT_EQ(Parameters().UpdateParameterNormalizedValue(cGainID, 0.1, QVR_eUpdateSource_Host), QVR_SUCCESS);
    const uint32_t posts = RecordPosts();
    ASSERT_EQ(Parameters().Uninitialize(), QVR_SUCCESS);

    // After Uninitialize, generation is refused as not initialized and posts nothing, the
    // parameter count drops to 0, and the host's reference count returns to 0.
    EXPECT_EQ(Parameters().GenerateCoefficients(), QVR_ERROR_NOT_INITIALIZED);
    EXPECT_EQ(RecordPosts(), posts);
    int32_t count = -1;
    ASSERT_EQ(Parameters().GetNumberOfParameters(&count), QVR_SUCCESS);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(Instance().Host().ReferenceCount(), 0u) << "every host interface is given back";
}

TEST(EffectParametersLife, an_object_released_without_uninitialize_still_gives_back_every_host_interface)
{
    QVRHost::InstanceHost host;
    // The object is made directly rather than through the fixture. The single AddRef and Release
    // pair is its whole reference life here, so the Release must hand back the host's interfaces.
    IYCBUnknown* object = TestModel_Parameters::Create();
    object->AddRef();
    ASSERT_EQ(static_cast<QVR_IYCBEffectParameters_V4*>(object)->Initialize(&host), QVR_SUCCESS);
    EXPECT_GT(host.ReferenceCount(), 0u);
    object->Release();
    EXPECT_EQ(host.ReferenceCount(), 0u);
}

TEST_F(ModelInstanceTest, fields_and_page_tables_a_model_leaves_alone_get_the_base_answers)
{
    // A private block the model does not seed is cleared over whatever the host handed in.
    std::vector<uint8_t> block(12, 0xA5);
    // The model does not seed eFieldRecord, so the 12 bytes of 0xA5 come back as zeros.
    EXPECT_EQ(Parameters().ResetFieldData(eFieldRecord, block.data(), 12), QVR_SUCCESS);
    EXPECT_EQ(block, std::vector<uint8_t>(12, 0));

    // A host page table reaches the library's form, which a model without pages leaves unimplemented.
    const auto& p = *static_cast<QVR_IYCBEffectParameters_V4*>(Instance().Parameters());
    // A null page table is accepted with success. A real host table reaches the base, which
    // answers unimplemented, and the table's own AddRef and Release are balanced around the call.
    EXPECT_EQ(p.UpdatePageTable(0, 0, nullptr, nullptr), QVR_SUCCESS);
    auto* table = new QVRHost::HostPageTable;
    table->AddRef();
    EXPECT_EQ(p.UpdatePageTable(0, 0, nullptr, table), QVR_ERROR_UNIMPLEMENTED);
    table->Release();
}

TEST_F(ModelInstanceTest, the_object_answers_every_interface_version_and_the_base_unknown_with_itself)
{
    EXPECT_EQ(Instance().InterfaceVersion(), 4);
    // Each of V1 through V4 yields the very same object pointer. Each successful query adds a
    // reference, which is released right away.
    for (const _ycbUID* iid : {&IID_IQVREffectParametersV1, &IID_IQVREffectParametersV2,
                               &IID_IQVREffectParametersV3, &IID_IQVREffectParametersV4})
    {
        void* out = nullptr;
        ASSERT_EQ(Parameters().QueryInterface(*iid, &out), QVR_SUCCESS);
        EXPECT_EQ(out, Instance().Parameters());
        static_cast<IYCBUnknown*>(out)->Release();
    }
    void* unknown = nullptr;
    ASSERT_EQ(Parameters().QueryInterface(IID_IYCBUnknown, &unknown), QVR_SUCCESS);
    static_cast<IYCBUnknown*>(unknown)->Release();
    // other is preset to a non-null address so the check sees the refusal write null into it.
    void* other = &other;
    EXPECT_EQ(Parameters().QueryInterface(IID_IQVREffectGUIV1, &other), YCB_E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
}
} // namespace

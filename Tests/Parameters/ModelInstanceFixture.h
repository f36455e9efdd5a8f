#pragma once
/** Fixture: the test model opened as an instance of the stand-in host, with the host's automation loop. */
#include "QVRHost_EffectInstance.h"
#include "QVR_CString.h"
#include "QVR_Results.h"
#include "TestModel_Parameters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace QVRTest
{
/** The component the test model describes: its private block is the one field the host fills. */
inline QVRHost::ComponentRecord TestModelComponent()
{
    QVRHost::ComponentRecord component;
    QVRHost::ContextField state(QVRHost::FieldKind::PrivateData, TestModel::eFieldState);
    state.size = sizeof(TestModel::SState);
    component.fields.push_back(state);
    return component;
}

class ModelInstanceTest : public testing::Test
{
  protected:
    void SetUp() override { ASSERT_EQ(mInstance.Open(), QVR_SUCCESS); }

    QVRHost::EffectInstance& Instance() { return mInstance; }
    QVR_IYCBEffectParameters_V2& Parameters()
    {
        return *static_cast<QVR_IYCBEffectParameters_V2*>(mInstance.Parameters());
    }
    TestModel::TestModel_Parameters& Model()
    {
        return *static_cast<TestModel::TestModel_Parameters*>(
            static_cast<QVR_IYCBEffectParameters_V4*>(mInstance.Parameters()));
    }

    double Normalized(const char* id)
    {
        double value = -1.0;
        EXPECT_EQ(Parameters().GetParameterNormalizedValue(id, &value), QVR_SUCCESS) << id;
        return value;
    }
    /** The host's road for a value: a set request answered on the next run of the main loop. */
    void Set(const char* id, double normalized)
    {
        ASSERT_EQ(Parameters().SetParameterNormalizedValue(id, normalized), QVR_SUCCESS) << id;
        mInstance.RunMainLoop();
    }
    int32_t Changes()
    {
        int32_t count = -1;
        EXPECT_EQ(Parameters().GetNumberOfChanges(&count), QVR_SUCCESS);
        return count;
    }
    TestModel::SRecord LatestRecord()
    {
        TestModel::SRecord record{};
        const std::vector<uint8_t>& bytes = mInstance.LatestPacket(TestModel::eFieldRecord);
        EXPECT_EQ(bytes.size(), sizeof record);
        if (bytes.size() == sizeof record)
            std::memcpy(&record, bytes.data(), sizeof record);
        return record;
    }
    uint32_t RecordPosts()
    {
        return mInstance.Host().Controller().Packets().PostCount(TestModel::eFieldRecord);
    }

  private:
    QVRHost::ComponentRecord mComponent = TestModelComponent();
    QVRHost::EffectInstance mInstance{reinterpret_cast<void*>(&TestModel::TestModel_Parameters::Create),
                                      &mComponent};
};
} // namespace QVRTest

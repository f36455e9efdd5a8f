#pragma once
/** An effect of a bundle run through the stand-in host: opened for a rate and a channel configuration,
    parameters set from their own text, processing in host buffers. */
#include "QVRHost_ComponentChoice.h"
#include "QVRHost_HostedEffect.h"
#include "QVRHost_ParameterAccess.h"
#include "QVRHost_Processor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace QVRTest
{
/** An effect through the host: opened for a rate and channel configuration, processing in host buffers. */
class HostedRun
{
  public:
    void Start(const std::string& bundle, double rate, QVR_EStemFormat in, QVR_EStemFormat out,
               double tempo = 120.0)
    {
        std::string error;
        mHosted = QVRHost::HostedEffect::Open(bundle, {}, error);
        ASSERT_NE(mHosted, nullptr) << error;
        const QVRHost::ComponentRecord* component =
            QVRHost::ChooseComponent(mHosted->Effect(), rate, in, out, error);
        ASSERT_NE(component, nullptr) << error;
        ASSERT_TRUE(mHosted->OpenInstance(*component, rate, tempo, error)) << error;
    }
    /** Parameter values in their own text, then the processor (its private blocks start from them). */
    void Set(const std::string& nameOrID, const std::string& text)
    {
        std::string error;
        const auto parameters = QVRHost::ListParameters(*mHosted->Instance()->Parameters(), error);
        const std::string id = QVRHost::FindParameter(parameters, nameOrID, error);
        ASSERT_FALSE(id.empty()) << error;
        ASSERT_EQ(QVRHost::SetParameterFromText(*mHosted->Instance(), id, text, error), 0) << error;
    }
    void StartProcessing(int32_t buffer)
    {
        std::string error;
        ASSERT_TRUE(mHosted->StartProcessing(buffer, error)) << error;
    }

    /**
     * The signal on every input channel, in host buffers of `buffer` samples; each call gets buffers of
     * exactly its length, so AddressSanitizer sees any access past them. Returns the output channels.
     */
    std::vector<std::vector<float>> Render(const std::vector<float>& signal, size_t buffer)
    {
        QVRHost::Processor& p = Processing();
        std::vector<std::vector<float>> out(static_cast<size_t>(p.OutputChannels()));
        for (size_t start = 0; start < signal.size(); start += buffer)
        {
            const size_t n = std::min(buffer, signal.size() - start);
            std::vector<std::vector<float>> ins(
                static_cast<size_t>(p.InputChannels()),
                std::vector<float>(signal.begin() + start, signal.begin() + start + n));
            std::vector<std::vector<float>> outs(out.size(), std::vector<float>(n, 0.0f));
            std::vector<float*> inPointers, outPointers;
            for (auto& c : ins)
                inPointers.push_back(c.data());
            for (auto& c : outs)
                outPointers.push_back(c.data());
            p.Process(inPointers.data(), outPointers.data(), static_cast<int32_t>(n));
            for (size_t c = 0; c < out.size(); ++c)
                out[c].insert(out[c].end(), outs[c].begin(), outs[c].end());
        }
        return out;
    }

    QVRHost::HostedEffect& Hosted() { return *mHosted; }
    QVRHost::Processor& Processing() { return *mHosted->GetProcessor(); }
    template <class T> T Block(int32_t field)
    {
        T block{};
        EXPECT_EQ(Processing().PrivateBlockSize(field), sizeof(T));
        if (const uint8_t* bytes = Processing().PrivateBlock(field))
            std::memcpy(&block, bytes, sizeof block);
        return block;
    }

  private:
    std::unique_ptr<QVRHost::HostedEffect> mHosted;
};

} // namespace QVRTest

// The delay view's choice of layout by model type and the host's channel formats.
#include "Delay_ViewComponent.h"
#include "QVRRuntimeTypes.h"

#include <gtest/gtest.h>

namespace
{
using Delay::Delay_ViewComponent;
constexpr uint32_t cMono = QVR_eStemFormat_Mono;
constexpr uint32_t cStereo = QVR_eStemFormat_Stereo;

TEST(DelayView, LayoutFileByModelTypeAndChannelFormats)
{
    struct Case
    {
        int32_t model;
        uint32_t output, input;
        const char* file;
    };
    const Case cases[] = {
        {1, cMono, cMono, "OmdrelGUIMono.xml"},
        {1, cMono, cStereo, "OmdrelGUIMono.xml"}, // a mono output chooses the mono layout whatever the input
        {1, cStereo, cMono, ""},                 // the echo registers no mono-to-stereo configuration
        {1, cStereo, cStereo, "OmdrelGUIStereo.xml"},
        {1, 0, 0, "OmdrelGUIStereo.xml"},        // anything else: the stereo table
        {2, cMono, cMono, "SarnocGUIMono.xml"},
        {2, cStereo, cMono, ""},
        {2, cStereo, cStereo, "SarnocGUIStereo.xml"},
        {0, cMono, cMono, "SwellbyGUIMono.xml"},
        {0, cStereo, cMono, "SwellbyGUIMonoStereo.xml"},
        {0, cStereo, cStereo, "SwellbyGUIStereo.xml"},
        {3, cMono, cMono, ""},
        {-1, cMono, cMono, ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(Delay_ViewComponent::LayoutFile(c.model, c.output, c.input), c.file)
            << "model " << c.model << ", output " << c.output << ", input " << c.input;
}
} // namespace

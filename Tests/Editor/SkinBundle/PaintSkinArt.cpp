// Paints the skinned test editor's pictures into a folder: the background and the knob's strip of
// colour-coded frames (each frame one solid colour, so one pixel tells the frame) and the meter's bar.
#include "SkinEditorLayout.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdio>

namespace
{
juce::Colour Rgb(uint32_t rgb)
{
    return juce::Colour(0xff000000u | rgb);
}

bool WritePng(const juce::File& file, const juce::Image& image)
{
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream(image, out);
}

juce::Image Solid(int width, int height, uint32_t rgb)
{
    juce::Image image(juce::Image::ARGB, width, height, true);
    image.clear(image.getBounds(), Rgb(rgb));
    return image;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const juce::File folder(juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]));
    if (!folder.createDirectory())
        return 1;
    using namespace SkinEditor;
    if (!WritePng(folder.getChildFile("background.png"), Solid(cWidth, cHeight, cBackground)))
        return 1;
    if (!WritePng(folder.getChildFile("meter.png"), Solid(cMeterWidth, cMeterHeight, cMeterColour)) ||
        !WritePng(folder.getChildFile("meter_clip.png"),
                  Solid(cMeterWidth, cMeterClipHeight, cMeterClipColour)))
        return 1;
    for (int i = 0; i < cFrames; ++i)
        if (!WritePng(folder.getChildFile(juce::String::formatted("knob_%03d.png", i)),
                      Solid(cKnobSize, cKnobSize, FrameColour(i))))
            return 1;
    return 0;
}

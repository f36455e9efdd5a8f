#pragma once
/** Reading back an editor's window in a window test. A capture that fails is a test failure, never an empty
    picture that a test would read as a dark window (a meter with no segment lit, a knob at no frame). */
#include "QVRHost_HostEditor.h"
#include "QVRHost_XWindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace QVRTest
{
/**
 * The editor's window as the X server shows it, into `image`; false, with a test failure that gives the
 * reason, when the window cannot be read back (no window, a window not shown, the server refusing) or the
 * picture has no pixels. Only a test's first failed capture is reported: those after it, in a test that polls
 * the window, add nothing to the failure.
 */
inline bool CaptureWindow(QVRHost::HostEditor& editor, QVRHost::RgbImage& image)
{
    image = {};
    std::string error;
    if (editor.Capture(&image, &error) && image.width > 0 && image.height > 0 &&
        image.pixels.size() == static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
        return true;
    if (error.empty())
        error = "the picture is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                " pixels";
    image = {};
    static const ::testing::TestInfo* reported = nullptr;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (test == nullptr || test != reported)
    {
        reported = test;
        ADD_FAILURE() << "the editor's window could not be captured: " << error;
    }
    return false;
}

/** The pixels of the area (x, y, width, height) of a captured picture, row by row; none, with a test failure,
    when the area does not lie inside a picture (a failed capture has been reported already). */
inline std::vector<uint32_t> PixelsInPicture(const QVRHost::RgbImage& image, int x, int y, int width,
                                             int height)
{
    std::vector<uint32_t> pixels;
    if (x < 0 || y < 0 || width < 0 || height < 0 || x + width > image.width || y + height > image.height)
    {
        if (image.width > 0)
            ADD_FAILURE() << "the area (" << x << ", " << y << ") " << width << " x " << height
                          << " is not inside the " << image.width << " x " << image.height << " picture";
        return pixels;
    }
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column)
            pixels.push_back(image.At(column, row));
    return pixels;
}
} // namespace QVRTest

#pragma once
/** PNG files of captured editor windows. */
#include "QVRHost_XWindow.h"

#include <string>

namespace QVRHost
{

/** Writes an 8-bit RGB PNG. False, with the reason in *error, when the file cannot be written. */
bool WritePng(const std::string& path, const RgbImage& image, std::string* error);

/** Reads a PNG into RGB (alpha dropped). False, with the reason in *error, when it cannot be read. */
bool ReadPng(const std::string& path, RgbImage* image, std::string* error);

} // namespace QVRHost

#pragma once
/** Text forms of what a bundle described, for the qvrhost commands. */
#include "QVRHost_Description.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace QVRHostTool
{
/** 'abcd' when all four characters are printable, else 0x hexadecimal. */
std::string FourCC(uint32_t code);
/** "mono", "stereo", ... or the hexadecimal code. */
std::string StemFormatName(int32_t format);
/** "44.1/48 kHz", ... for a sample-rate mask. */
std::string RateFamilyName(int32_t mask);
/** "QVR_ERROR_NULL_OBJECT (-20004)" style. */
std::string ResultText(int32_t result);

void PrintDescription(std::ostream& out, const QVRHost::DescriptionRecord& description);
} // namespace QVRHostTool

#pragma once
/** The distortion models, as the category classes, the editor and its layout tables number them. */

namespace Distortion
{
enum EDistortionModelType : int
{
    eDistortionModelType_Morvainster = 0, ///< op-amp distortion, second circuit variant
    eDistortionModelType_Grindelwick = 1, ///< op-amp distortion, first circuit variant
    eDistortionModelType_Kestrowell = 2,  ///< overdrive
    eDistortionModelType_Lumtane = 3,     ///< boost
    eDistortionModelType_Gorsewick = 4,   ///< four-transistor fuzz
};
} // namespace Distortion

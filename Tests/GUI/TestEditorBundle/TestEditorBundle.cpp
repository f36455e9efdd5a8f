// A bundle built only for tests: one effect whose editor fills its view with a known colour chosen by
// its "Colour" parameter and writes a label in DejaVu Sans below, and whose icon provider names two
// pictures. The parameter object is the frame's, with a bool and a float parameter.
#include "QVR_CBinaryDisplayDelegate.h"
#include "QVR_CBinaryTaperDelegate.h"
#include "QVR_CEffectGUI_Icon.h"
#include "QVR_CEffectGUI_Juce.h"
#include "QVR_CEffectParameters.h"
#include "QVR_CLinearTaperDelegate.h"
#include "QVR_CNumberDisplayDelegate.h"
#include "QVR_CParameter.h"
#include "QVR_EntryPoints.h"
#include "QVR_ICollection.h"
#include "QVR_IEffectDescriptor.h"
#include "QVR_JuceContentView.h"
#include "QVR_Results.h"
#include "TestEditorColours.h"

#include <cstring>

namespace
{
using namespace QVRTestEditor;

// ORs a full alpha byte onto a 0xRRGGBB value so it becomes an opaque juce colour, for example
// 0x3366CC becomes 0xff3366CC.
juce::Colour Opaque(uint32_t rgb)
{
    return juce::Colour(0xff000000u | rgb);
}

// Registers the two parameters with the frame's parameter manager when EffectInit runs, before any
// editor can look them up by ID.
class CTestParameters final : public QVR_CEffectParameters
{
  public:
    // Casts to the version 4 parameters interface first, so the IYCBUnknown pointer returned is
    // the one reached through that interface.
    static IYCBUnknown* Create() { return static_cast<QVR_IYCBEffectParameters_V4*>(new CTestParameters); }

    int32_t EffectInit() override
    {
        // Colour is a bool that starts false, so a fresh instance matches the view's starting
        // background of cColourOff.
        auto* colour = new QVR_CParameter<bool>(cColourID, QVR_CString("Colour"), false,
                                                QVR_CBinaryTaperDelegate<bool>(),
                                                QVR_CBinaryDisplayDelegate<bool>("Off", "On"), true);
        // Two steps match the two values a bool can take.
        colour->SetNumberOfSteps(2);
        colour->SetType(QVR_eParameterType_Discrete);
        mParameterManager.AddParameter(colour);
        // Gain starts at 0.5 on a linear taper from 0.0 to 1.0; the editor never reads it.
        mParameterManager.AddParameter(new QVR_CParameter<float>(
            cGainID, QVR_CString("Gain"), 0.5f, QVR_CLinearTaperDelegate<float, 0>(0.0f, 1.0f),
            QVR_CNumberDisplayDelegate<float, 2, 0>(), true));
        return QVR_SUCCESS;
    }
};

class CTestView final : public QVR_JuceContentView
{
  public:
    // The view starts in the off colour before any parameter update arrives; the fixed size from
    // the shared header lets the tests find the label band and the background.
    explicit CTestView(QVR_CEffectGUI* gui) : QVR_JuceContentView(Opaque(cColourOff), gui)
    {
        setSize(cWidth, cHeight);
    }

    /** Takes the background from the "Colour" parameter. */
    void ShowColourParameter()
    {
        // If there are no parameters, or the lookup fails or gives null, `on` stays false and the
        // background falls back to the off colour.
        QVR_IParameter* parameter = nullptr;
        bool on = false;
        if (GetParameters() && GetParameters()->GetParameter(cColourID, &parameter) == QVR_SUCCESS &&
            parameter)
            parameter->GetValueAsBool(&on);
        setColour(csBackgroundColourId, Opaque(on ? cColourOn : cColourOff));
        // Setting the colour alone does not redraw, so repaint is needed for a window read-back to
        // see the change.
        repaint();
    }

    void paint(juce::Graphics& g) override
    {
        // The base paint fills the background first, so the label lands on top of it; at the
        // 160-pixel height the label box spans rows 120 to 160.
        QVR_JuceContentView::paint(g);
        g.setColour(juce::Colours::white);
        g.setFont(juce::Font("DejaVu Sans", 20.0f, juce::Font::bold));
        g.drawText("Test Editor", 0, cLabelTop, getWidth(), getHeight() - cLabelTop,
                   juce::Justification::centred);
    }
};

class CTestEditor final : public QVR_CEffectGUI_Juce
{
  public:
    // Casts through the GUI interface so the IYCBUnknown pointer returned is the one reached
    // through that base.
    static IYCBUnknown* Create() { return static_cast<QVR_IYCBEffectGUI*>(new CTestEditor); }

    // Only updates to "Colour" change the view; the dynamic_cast gives null when there is no root
    // view yet, and then nothing happens. Every call reports success.
    int32_t ParameterUpdated(const char* id) override
    {
        if (auto* view = dynamic_cast<CTestView*>(GetRootView()); view && std::strcmp(id, cColourID) == 0)
            view->ShowColourParameter();
        return QVR_SUCCESS;
    }

  protected:
    // This view is the root that ParameterUpdated casts back to CTestView.
    void CreateViewContents() override { SetRootView(new CTestView(this)); }
};

class CTestIcon final : public QVR_CEffectGUI_Icon
{
  public:
    static IYCBUnknown* Create() { return static_cast<QVR_IYCBEffectGUI_Icon*>(new CTestIcon); }

    // Only the console icon type is offered.
    bool SupportsType(QVR_EIconGUIType type) override { return type == QVR_eIconGUIType_Console; }
    int32_t NumOfLayers(QVR_EIconGUIType) override { return 2; }
    // Layer 1 is the selection layer and gets the selected picture; layer 0 gets the plain one.
    bool IsLayerASelection(QVR_EIconGUIType, int32_t layer) override { return layer == 1; }
    const char* GetPNGName(QVR_EIconGUIType, int32_t layer) override
    {
        return layer == 1 ? cIconSelectedName : cIconName;
    }
};
} // namespace

// Describes one effect and hands its three creation functions to the host, each tagged with its
// kind; returns QVR_ERROR_NULL_OBJECT when no descriptor can be made, and otherwise returns the
// result of AddEffect.
int32_t GetEffectDescriptions(QVR_ICollection* collection)
{
    QVR_IEffectDescriptor* effect = collection->NewDescriptor();
    if (effect == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    effect->AddName("QVR Test Editor");
    // The creation functions are passed as untyped pointers, and the proc-ptr kind tells them
    // apart.
    effect->AddProcPtr(reinterpret_cast<void*>(&CTestParameters::Create), QVR_eProcPtr_EffectParameters);
    effect->AddProcPtr(reinterpret_cast<void*>(&CTestEditor::Create), QVR_eProcPtr_EffectGUI);
    effect->AddProcPtr(reinterpret_cast<void*>(&CTestIcon::Create), QVR_eProcPtr_EffectGUIIcon);
    const int32_t result = collection->AddEffect("com.example.test.editor", effect);
    // Manufacturer and version are set whatever AddEffect returned.
    collection->SetManufacturerName("Tolbren");
    collection->SetPackageVersion(1);
    return result;
}
